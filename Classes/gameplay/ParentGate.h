#pragma once
// The parental gate's rule: a four-digit number written in words ("seven thousand four hundred
// twenty-one") whose digits are to be tapped on a number pad. A grown-up reads it and taps four
// keys; a small child who cannot read can only guess, and a child who mashes the screen does
// what a grown-up never does: a touch beside the keys, a second finger or palm on the screen, a
// touch held or dragged. Each of those, like a wrong number, is a wrong answer: the pad rests
// for a pause that grows with every wrong answer in a row (kFirstPause, doubled, at most
// kLongestPause) and a new number is drawn. The pause outlives the gate (Streak): closing and
// opening it again does not skip it. Only a right answer ends the streak.
//
// The numbers use the digits 1 to 9 only, so every place has a word and no reader stumbles over
// a silent zero; the pad still has its 0, one of eleven ways to be wrong.

#include <functional>
#include <string>

class ParentGate {
  public:
    static constexpr int kDigits = 4;
    static constexpr double kFirstPause = 4.0;
    static constexpr double kLongestPause = 60.0;
    // Asked this long without an answer, the gate gives up and closes.
    static constexpr double kTimeoutSeconds = 60.0;

    enum class State { Asking, Resting, Passed, Failed };

    // What carries from one gate to the next while the game runs.
    struct Streak {
        int wrongAnswers = 0;  // in a row
        double restLeft = 0.0;
    };

    // `random(n)` gives a number from 0 to n - 1; `streak` is kept by the caller and outlives
    // the gate. A gate opened during a pause starts resting.
    ParentGate(std::function<int(int)> random, Streak& streak);

    // A key of the pad (0 to 9) was tapped on its own.
    void tapDigit(int digit);
    // A touch the pad does not count: beside the keys, a second finger, held or dragged.
    void mash();
    // Stage time goes on.
    void update(double seconds);

    State getState() const { return mState; }
    int getNumber() const { return mNumber; }
    // The digits tapped so far for this number.
    const std::string& getEntry() const { return mEntry; }
    // Seconds until the pad takes taps again; 0 while asking.
    double getRestLeft() const { return mStreak.restLeft; }
    int getWrongAnswers() const { return mStreak.wrongAnswers; }
    // The pause that follows the given count of wrong answers in a row.
    static double pauseAfter(int wrongAnswers);

    // `number` (digits 1 to 9) in words: `word(key)` gives the string table's text of
    // "parents_gate_thousands_<d>", "parents_gate_hundreds_<d>" and "parents_gate_tens_<dd>",
    // joined by the pattern "parents_gate_number" ("{0} {1} {2}").
    static std::string inWords(int number, const std::function<std::string(const std::string&)>& word);

  private:
    void ask();
    void wrong();

    std::function<int(int)> mRandom;
    Streak& mStreak;  // not owned
    State mState = State::Asking;
    int mNumber = 0;
    std::string mEntry;
    double mAsked = 0.0;
};
