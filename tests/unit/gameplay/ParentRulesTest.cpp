// The rules behind the parents' area that need no screen: the parental gate's question, answers
// and pauses, its numbers in words as the string tables give them, and the calibration's offset
// from a metronome's taps.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>

#include "gameplay/AudioCalibration.h"
#include "gameplay/ParentGate.h"
#include "support/TestPaths.h"

namespace {

void run(ParentGate& gate, double seconds, double step = 1.0 / 60.0) {
    for (double t = 0.0; t < seconds - 1e-9; t += step)
        gate.update(step);
}

void answer(ParentGate& gate, const std::string& digits) {
    for (char c : digits)
        gate.tapDigit(c - '0');
}

// A gate whose numbers come from a seeded generator.
struct SeededGate {
    explicit SeededGate(unsigned seed = 7)
        : engine(seed), gate([this](int n) { return int(engine() % unsigned(n)); }, streak) {}
    std::mt19937 engine;
    ParentGate::Streak streak;
    ParentGate gate;
};

TEST(ParentGateTest, TheNumbersDigitsTappedInOrderPass) {
    SeededGate seeded;
    ParentGate& gate = seeded.gate;
    const std::string number = std::to_string(gate.getNumber());
    ASSERT_EQ(number.size(), std::size_t(ParentGate::kDigits));
    EXPECT_EQ(number.find('0'), std::string::npos) << "every place has a word";
    answer(gate, number.substr(0, 3));
    EXPECT_EQ(gate.getState(), ParentGate::State::Asking);
    EXPECT_EQ(gate.getEntry(), number.substr(0, 3));
    gate.tapDigit(number[3] - '0');
    EXPECT_EQ(gate.getState(), ParentGate::State::Passed);
    gate.mash();
    run(gate, ParentGate::kTimeoutSeconds + 1);
    EXPECT_EQ(gate.getState(), ParentGate::State::Passed) << "a passed gate stays passed";
}

TEST(ParentGateTest, EveryKindOfWrongAnswerRestsThePadAndDrawsANewNumber) {
    SeededGate seeded;
    ParentGate& gate = seeded.gate;
    // A wrong number, a touch beside the keys after one digit, a touch beside them before any.
    const std::vector<std::function<void()>> wrongs = {
        [&] { answer(gate, std::string(4, char('0' + (gate.getNumber() % 10 == 9 ? 8 : 9)))); },
        [&] {
            gate.tapDigit(gate.getNumber() / 1000);
            gate.mash();
        },
        [&] { gate.mash(); },
        [&] { gate.tapDigit(11); },
    };
    std::vector<int> numbers = {gate.getNumber()};
    for (std::size_t i = 0; i < wrongs.size(); ++i) {
        wrongs[i]();
        ASSERT_EQ(gate.getState(), ParentGate::State::Resting) << i;
        EXPECT_EQ(gate.getWrongAnswers(), int(i) + 1);
        const double pause = ParentGate::pauseAfter(int(i) + 1);
        EXPECT_DOUBLE_EQ(gate.getRestLeft(), pause);
        EXPECT_TRUE(gate.getEntry().empty());
        numbers.push_back(gate.getNumber());
        // While the pad rests nothing counts, the right digits neither.
        answer(gate, std::to_string(gate.getNumber()));
        gate.mash();
        run(gate, pause - 0.1);
        EXPECT_EQ(gate.getState(), ParentGate::State::Resting) << i;
        run(gate, 0.2);
        EXPECT_EQ(gate.getState(), ParentGate::State::Asking) << i;
    }
    EXPECT_GT(std::set<int>(numbers.begin(), numbers.end()).size(), 3u) << "each wrong answer draws anew";
    // The pause doubles up to its longest.
    EXPECT_DOUBLE_EQ(ParentGate::pauseAfter(1), ParentGate::kFirstPause);
    EXPECT_DOUBLE_EQ(ParentGate::pauseAfter(2), 2 * ParentGate::kFirstPause);
    EXPECT_DOUBLE_EQ(ParentGate::pauseAfter(40), ParentGate::kLongestPause);
}

TEST(ParentGateTest, ThePauseOutlivesTheGateAndOnlyARightAnswerEndsTheStreak) {
    SeededGate seeded;
    seeded.gate.mash();
    seeded.gate.mash();  // resting already: not counted twice
    run(seeded.gate, 1.0);
    ASSERT_EQ(seeded.gate.getWrongAnswers(), 1);
    // Closing the gate and opening another goes on with the same pause.
    ParentGate again([](int) { return 3; }, seeded.streak);
    EXPECT_EQ(again.getState(), ParentGate::State::Resting);
    EXPECT_NEAR(again.getRestLeft(), ParentGate::kFirstPause - 1.0, 1e-9);
    EXPECT_EQ(again.getNumber(), 4444);
    run(again, ParentGate::kFirstPause);
    again.mash();
    EXPECT_EQ(again.getWrongAnswers(), 2);
    run(again, ParentGate::pauseAfter(2));
    answer(again, "4444");
    EXPECT_EQ(again.getState(), ParentGate::State::Passed);
    EXPECT_EQ(seeded.streak.wrongAnswers, 0);
    EXPECT_EQ(seeded.streak.restLeft, 0.0);
}

TEST(ParentGateTest, AGateLeftUnansweredGivesUp) {
    SeededGate seeded;
    run(seeded.gate, ParentGate::kTimeoutSeconds - 0.5);
    EXPECT_EQ(seeded.gate.getState(), ParentGate::State::Asking);
    run(seeded.gate, 1.0);
    EXPECT_EQ(seeded.gate.getState(), ParentGate::State::Failed);
    seeded.gate.tapDigit(seeded.gate.getNumber() / 1000);
    EXPECT_EQ(seeded.gate.getState(), ParentGate::State::Failed) << "a failed gate never opens";
}

// One language's string table, as the game ships it.
std::map<std::string, std::string> table(const std::string& file) {
    std::ifstream in(testing_support::sourceDir() + "/assets/strings/" + file);
    std::stringstream text;
    text << in.rdbuf();
    std::map<std::string, std::string> entries;
    const std::regex entry("<string name=\"([^\"]+)\">([^<]*)</string>");
    const std::string all = text.str();
    for (std::sregex_iterator it(all.begin(), all.end(), entry), end; it != end; ++it)
        entries[(*it)[1]] = (*it)[2];
    return entries;
}

TEST(ParentGateTest, NumbersReadInWordsInEachLanguage) {
    struct Case {
        const char* file;
        int number;
        const char* words;
    };
    const Case cases[] = {
        {"strings.xml", 7421, "seven thousand four hundred twenty-one"},
        {"strings.xml", 1111, "one thousand one hundred eleven"},
        {"strings.xml", 9999, "nine thousand nine hundred ninety-nine"},
        {"strings-ko.xml", 7421, "칠천사백이십일"},
        {"strings-ko.xml", 1111, "천백십일"},
        {"strings-ja.xml", 7421, "七千四百二十一"},
        {"strings-ja.xml", 1111, "千百十一"},
        {"strings-ja.xml", 2918, "二千九百十八"},
    };
    for (const Case& c : cases) {
        const std::map<std::string, std::string> words = table(c.file);
        ASSERT_FALSE(words.empty()) << c.file;
        const auto word = [&](const std::string& key) {
            auto found = words.find(key);
            return found == words.end() ? std::string() : found->second;
        };
        EXPECT_EQ(ParentGate::inWords(c.number, word), c.words) << c.file << " " << c.number;
    }
    // Without its words a number is written in digits, never left blank.
    EXPECT_EQ(ParentGate::inWords(7421, [](const std::string&) { return std::string(); }), "7421");
}

// Taps on the metronome's clock, `late` seconds after each click.
void tapAlong(AudioCalibration& calibration, double late, int from = 0, int to = AudioCalibration::kClicks) {
    for (int k = from; k < to; ++k)
        calibration.addTap(AudioCalibration::clickTime(k) + late);
}

TEST(AudioCalibrationTest, TapsNinetyMillisecondsLateGiveNinety) {
    AudioCalibration calibration;
    // A little wobble around 90 ms, as a steady hand taps.
    const double wobble[] = {0.004, -0.006, 0.002, -0.003, 0.007, -0.001};
    for (int k = 0; k < AudioCalibration::kClicks; ++k)
        calibration.addTap(AudioCalibration::clickTime(k) + 0.090 + wobble[k % 6]);
    ASSERT_EQ(calibration.usableTaps(), AudioCalibration::kClicks);
    ASSERT_TRUE(calibration.offsetMs());
    EXPECT_NEAR(*calibration.offsetMs(), 90, 2);
}

TEST(AudioCalibrationTest, MissedBeatsAndDoubleTapsDoNotMoveTheOffset) {
    AudioCalibration calibration;
    tapAlong(calibration, 0.090, 0, 14);
    // Outliers: a tap far ahead, two a quarter of a beat late, a double tap.
    calibration.addTap(AudioCalibration::clickTime(15) - 0.25);
    calibration.addTap(AudioCalibration::clickTime(16) + 0.28);
    calibration.addTap(AudioCalibration::clickTime(17) + 0.27);
    calibration.addTap(AudioCalibration::clickTime(18) + 0.090);
    calibration.addTap(AudioCalibration::clickTime(18) + 0.094);
    EXPECT_EQ(*calibration.offsetMs(), 90);
    // The plain median of those taps would have moved.
    EXPECT_EQ(*AudioCalibration::robustMedian({0.09, 0.09, 0.09, 0.4, 0.5}), 0.09);
}

TEST(AudioCalibrationTest, EarlyTapsGiveANegativeOffsetAndTooFewTapsNone) {
    AudioCalibration early;
    tapAlong(early, -0.040);
    EXPECT_EQ(*early.offsetMs(), -40);

    AudioCalibration few;
    tapAlong(few, 0.05, 0, AudioCalibration::kMinTaps - 1);
    EXPECT_FALSE(few.offsetMs());
    // Taps long before the first click or long after the last count nothing.
    few.addTap(0.2);
    few.addTap(AudioCalibration::endTime() + 1.0);
    EXPECT_EQ(few.usableTaps(), AudioCalibration::kMinTaps - 1);
    few.addTap(AudioCalibration::clickTime(12) + 0.05);
    EXPECT_EQ(*few.offsetMs(), 50);
    few.reset();
    EXPECT_EQ(few.usableTaps(), 0);
    EXPECT_FALSE(AudioCalibration::robustMedian({}));
}

}  // namespace
