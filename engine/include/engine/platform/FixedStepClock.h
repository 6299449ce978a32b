#pragma once
// A clock that advances by the same step every frame (1/60 s by default). Its time line is the
// sum of the steps given out, so a stamped event means the same moment on every run.

#include "engine/platform/FrameClock.h"

namespace engine {

class FixedStepClock : public FrameClock {
  public:
    explicit FixedStepClock(double step = 1.0 / 60.0) : mStep(step) {}
    double nextDelta() override {
        mTime += mStep;
        return mStep;
    }
    double tickTime() const override { return mTime; }
    double getStep() const { return mStep; }
    void setStep(double step) { mStep = step; }

  private:
    double mStep;
    double mTime = 0.0;
};

}  // namespace engine
