/*
 * Measures the time between frames on the monotonic clock, which setting the system time does not
 * move. The first nextDelta has no earlier tick to compare with and answers the nominal step;
 * later ones are held between 0 and mMaxDelta, and time cut off there is not carried into the next
 * delta.
 */
#include "engine/platform/SteadyClock.h"

#include <algorithm>

namespace engine {

SteadyClock::SteadyClock(double nominalStep, double maxDelta)
    : mNominalStep(nominalStep), mMaxDelta(maxDelta) {}

double SteadyClock::now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double SteadyClock::nextDelta() {
    auto now = std::chrono::steady_clock::now();
    mTick = std::chrono::duration<double>(now.time_since_epoch()).count();
    if (!mStarted) {
        mStarted = true;
        mLast = now;
        return mNominalStep;
    }
    double delta = std::chrono::duration<double>(now - mLast).count();
    mLast = now;
    return std::clamp(delta, 0.0, mMaxDelta);
}

}  // namespace engine
