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

// The tick is the moment input is stamped against: the sum of the steps, or the steady clock's
// reading at the frame, even when a stall caps the delta.
TEST(FrameClock, TheTickIsTheFramesMomentOnTheClocksOwnLine) {
    engine::FixedStepClock fixed(0.25);
    EXPECT_EQ(0.0, fixed.tickTime());
    fixed.nextDelta();
    fixed.nextDelta();
    EXPECT_DOUBLE_EQ(0.5, fixed.tickTime());
    engine::SteadyClock steady(1.0 / 60.0, 0.0);
    const double before = engine::SteadyClock::now();
    steady.nextDelta();
    const double tick = steady.tickTime();
    EXPECT_GE(tick, before);
    EXPECT_LE(tick, engine::SteadyClock::now());
}

}  // namespace
