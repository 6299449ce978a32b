#pragma once
// A frame clock the test sets by hand: every frame answers the current step until changed.

#include "engine/platform/FrameClock.h"

namespace testing_support {

class ManualClock : public engine::FrameClock {
  public:
    explicit ManualClock(double step = 1.0 / 60.0) : mStep(step) {}
    double nextDelta() override {
        ++mTicks;
        return mStep;
    }
    void setStep(double step) { mStep = step; }
    int ticks() const { return mTicks; }

  private:
    double mStep;
    int mTicks = 0;
};

}  // namespace testing_support
