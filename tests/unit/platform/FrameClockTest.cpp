/*
 * Checks the frame clocks through nextDelta(): the fixed one repeats its step until setStep()
 * changes it, and the steady one starts nominal, then caps.
 */
#include <gtest/gtest.h>

#include "engine/platform/FixedStepClock.h"
#include "engine/platform/SteadyClock.h"

namespace {

TEST(FrameClock, FixedStepAnswersTheSameStepEveryFrame) {
    engine::FixedStepClock clock;
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(clock.nextDelta(), 1.0 / 60.0);
    clock.setStep(0.5);
    EXPECT_DOUBLE_EQ(clock.nextDelta(), 0.5);
}

TEST(FrameClock, SteadyClockStartsWithOneNominalFrameAndCapsStalls) {
    engine::SteadyClock clock(1.0 / 30.0, 0.0);  // a cap of 0 turns every later delta into 0
    EXPECT_DOUBLE_EQ(clock.nextDelta(), 1.0 / 30.0);
    // With that cap the result is exact however long the machine took between calls.
    EXPECT_DOUBLE_EQ(clock.nextDelta(), 0.0);
    clock.reset();
    EXPECT_DOUBLE_EQ(clock.nextDelta(), 1.0 / 30.0) << "after a reset the time away is forgotten";
}

}  // namespace
