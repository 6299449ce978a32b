// The rules behind the parents' area that need no screen: the parental gate's hold and the
// calibration's offset from a metronome's taps.
#include <gtest/gtest.h>

#include "gameplay/AudioCalibration.h"
#include "gameplay/ParentGate.h"

namespace {

void run(ParentGate& gate, double seconds, double step = 1.0 / 60.0) {
    for (double t = 0.0; t < seconds - 1e-9; t += step)
        gate.update(step);
}

TEST(ParentGateTest, BothButtonsHeldTogetherForThreeSecondsPass) {
    ParentGate gate;
    gate.press(0, true);
    run(gate, 2.0);
    EXPECT_EQ(gate.getProgress(), 0.0) << "one hand counts nothing";
    gate.press(1, true);
    run(gate, 2.9);
    EXPECT_EQ(gate.getState(), ParentGate::State::Waiting);
    EXPECT_NEAR(gate.getProgress(), 2.9 / 3.0, 0.01);
    run(gate, 0.2);
    EXPECT_EQ(gate.getState(), ParentGate::State::Passed);
    EXPECT_EQ(gate.getProgress(), 1.0);
    gate.press(0, false);
    EXPECT_EQ(gate.getState(), ParentGate::State::Passed) << "a passed gate stays passed";
}

TEST(ParentGateTest, LettingGoStartsAgainAndTheThirdBrokenHoldFails) {
    ParentGate gate;
    for (int attempt = 1; attempt <= ParentGate::kMaxBrokenHolds; ++attempt) {
        EXPECT_EQ(gate.getState(), ParentGate::State::Waiting) << attempt;
        gate.press(0, true);
        gate.press(1, true);
        run(gate, 2.5);
        gate.press(attempt % 2, false);  // either hand
        EXPECT_EQ(gate.getProgress(), 0.0);
        EXPECT_EQ(gate.getBrokenHolds(), attempt);
        gate.press(1 - attempt % 2, false);
    }
    EXPECT_EQ(gate.getState(), ParentGate::State::Failed);
    gate.press(0, true);
    gate.press(1, true);
    run(gate, 4.0);
    EXPECT_EQ(gate.getState(), ParentGate::State::Failed) << "a failed gate never opens";
}

TEST(ParentGateTest, TappingAndSlappingNeverPassAndTheGateGivesUpAfterThirtySeconds) {
    ParentGate gate;
    // A child's slaps: both hands at once, but never for long.
    for (int slap = 0; slap < 2; ++slap) {
        gate.press(0, true);
        gate.press(1, true);
        run(gate, 0.3);
        gate.press(0, false);
        gate.press(1, false);
        run(gate, 0.5);
    }
    EXPECT_EQ(gate.getState(), ParentGate::State::Waiting);
    gate.press(5, true);  // no such button
    run(gate, ParentGate::kTimeoutSeconds);
    EXPECT_EQ(gate.getState(), ParentGate::State::Failed);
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
