/*
 * Feeds the stage clock hand-picked frame lengths and reads back the running total and the last
 * frame's length, to pin down what pausing, resetting and restarting do to each.
 */
#include "gameplay/StageTimeManager.h"

#include <gtest/gtest.h>

namespace {

TEST(StageTimeManagerTest, SumsFrameTimesWhileRunning) {
    StageTimeManager clock;
    clock.updateGame(0.016);
    clock.updateGame(0.02);
    EXPECT_DOUBLE_EQ(clock.getCurrTime(), 0.036);
    EXPECT_DOUBLE_EQ(clock.getElapsedTime(), 0.02);
}

TEST(StageTimeManagerTest, APausedFrameAddsNothingAndTheTimeIsLost) {
    StageTimeManager clock;
    clock.updateGame(1.0);
    clock.pause();
    clock.updateGame(0.016);
    EXPECT_EQ(clock.getCurrTime(), 1.0);
    // The paused frame overwrites the last length with zero, so the 1.0 of the frame before does
    // not linger.
    EXPECT_EQ(clock.getElapsedTime(), 0.0);
    clock.resume();
    clock.updateGame(0.5);
    EXPECT_EQ(clock.getCurrTime(), 1.5) << "the clock continues from where it stopped";
    EXPECT_EQ(clock.getElapsedTime(), 0.5);
}

TEST(StageTimeManagerTest, PauseIsAFlagNotACount) {
    StageTimeManager clock;
    clock.pause();
    clock.pause();
    // One resume undoes both pauses; if they were counted, the 0.25 below would be dropped.
    clock.resume();
    clock.updateGame(0.25);
    EXPECT_EQ(clock.getCurrTime(), 0.25);
    clock.pauseOrResume();
    EXPECT_TRUE(clock.isPaused());
    clock.pauseOrResume();
    EXPECT_FALSE(clock.isPaused());
}

TEST(StageTimeManagerTest, ResetKeepsThePauseAndRestartClearsIt) {
    StageTimeManager clock;
    clock.updateGame(2.0);
    clock.pause();
    clock.reset();
    EXPECT_EQ(clock.getCurrTime(), 0.0);
    EXPECT_EQ(clock.getElapsedTime(), 0.0);
    clock.updateGame(1.0);
    EXPECT_EQ(clock.getCurrTime(), 0.0) << "still paused after reset";
    // The total is already 0 here, so reaching 1.0 below shows that the pause was lifted.
    clock.restart();
    clock.updateGame(1.0);
    EXPECT_EQ(clock.getCurrTime(), 1.0);
    EXPECT_EQ(clock.convertGameTime(0.75), 0.75);
}

}  // namespace
