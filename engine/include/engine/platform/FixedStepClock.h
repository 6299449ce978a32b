#pragma once
// A clock that advances by the same step every frame (1/60 s by default).

#include "engine/platform/FrameClock.h"

namespace engine {

class FixedStepClock : public FrameClock {
  public:
    explicit FixedStepClock(double step = 1.0 / 60.0) : mStep(step) {}
    double nextDelta() override { return mStep; }
    double getStep() const { return mStep; }
    void setStep(double step) { mStep = step; }

  private:
    double mStep;
};

}  // namespace engine
