/*
 * Runs the gate as a small state machine: tapDigit and mash lead from Asking to Passed or Resting,
 * and update counts the rest down to Asking again or lets an unanswered question run out to
 * Failed. The caller's streak is held by reference, so wrong answers and the pause left are
 * written straight into it.
 */
#include "gameplay/ParentGate.h"

#include <algorithm>
#include <utility>

ParentGate::ParentGate(std::function<int(int)> random, Streak& streak)
    : mRandom(std::move(random)), mStreak(streak) {
    ask();
    if (mStreak.restLeft > 0.0) mState = State::Resting;
}

double ParentGate::pauseAfter(int wrongAnswers) {
    if (wrongAnswers <= 0) return 0.0;
    double pause = kFirstPause;
    // One wrong answer gives 4 s, two 8, three 16, four 32; the fifth doubles to 64 and is cut to
    // 60 below.
    for (int i = 1; i < wrongAnswers && pause < kLongestPause; ++i)
        pause *= 2.0;
    return std::min(pause, kLongestPause);
}

void ParentGate::ask() {
    mNumber = 0;
    for (int i = 0; i < kDigits; ++i) {
        const int digit = mRandom ? mRandom(9) : 0;
        // A draw of 0 to 8 becomes a digit 1 to 9, so draws 6, 3, 1, 0 make 7421; the clamp keeps
        // this true for a draw out of range.
        mNumber = mNumber * 10 + 1 + std::clamp(digit, 0, 8);
    }
    mEntry.clear();
    mAsked = 0.0;
}

void ParentGate::wrong() {
    ++mStreak.wrongAnswers;
    mStreak.restLeft = pauseAfter(mStreak.wrongAnswers);
    mState = State::Resting;
    ask();
}

void ParentGate::tapDigit(int digit) {
    if (mState != State::Asking) return;
    if (digit < 0 || digit > 9) return mash();
    mEntry += char('0' + digit);
    if (int(mEntry.size()) < kDigits) return;
    if (mEntry == std::to_string(mNumber)) {
        mStreak = Streak();
        mState = State::Passed;
    } else {
        wrong();
    }
}

void ParentGate::mash() {
    if (mState == State::Asking) wrong();
}

void ParentGate::update(double seconds) {
    if (seconds <= 0.0) return;
    if (mState == State::Resting) {
        // Steps of 1/60 s do not add up to a whole pause exactly.
        mStreak.restLeft = mStreak.restLeft - seconds > 1e-9 ? mStreak.restLeft - seconds : 0.0;
        if (mStreak.restLeft == 0.0) {
            mState = State::Asking;
            mAsked = 0.0;
        }
    } else if (mState == State::Asking) {
        // Taps do not reset this time, so a half-typed number runs out too.
        mAsked += seconds;
        if (mAsked >= kTimeoutSeconds) mState = State::Failed;
    }
}

std::string ParentGate::inWords(int number, const std::function<std::string(const std::string&)>& word) {
    const std::string digits = std::to_string(number);
    if (digits.size() != 4 || digits.find('0') != std::string::npos) return digits;
    std::string text = word("parents_gate_number");
    // 7421 looks up thousands_7, hundreds_4 and tens_21; the last two digits share one text.
    const std::string parts[3] = {word(std::string("parents_gate_thousands_") + digits[0]),
                                  word(std::string("parents_gate_hundreds_") + digits[1]),
                                  word("parents_gate_tens_" + digits.substr(2))};
    if (text.empty()) return digits;
    for (int i = 0; i < 3; ++i) {
        if (parts[i].empty()) return digits;
        const std::string mark = "{" + std::to_string(i) + "}";
        const std::string::size_type at = text.find(mark);
        if (at != std::string::npos) text.replace(at, mark.size(), parts[i]);
    }
    return text;
}
