#pragma once
// A clock on the system's monotonic time. Deltas are capped so a stall (a debugger, a slow
// disk) does not throw the game forward by seconds.

#include <chrono>

#include "engine/platform/FrameClock.h"

namespace engine {

class SteadyClock : public FrameClock {
  public:
    explicit SteadyClock(double nominalStep = 1.0 / 60.0, double maxDelta = 0.25);
    double nextDelta() override;
    void reset() override { mStarted = false; }
    // Seconds of the system's monotonic clock at the last tick.
    double tickTime() const override { return mTick; }
    // The system's monotonic clock now, in the seconds tickTime uses.
    static double now();

  private:
    double mNominalStep;
    double mMaxDelta;
    bool mStarted = false;
    std::chrono::steady_clock::time_point mLast;
    double mTick = 0.0;
};

}  // namespace engine
