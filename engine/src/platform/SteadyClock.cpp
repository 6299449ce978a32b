/*
 * Gives the seconds since the previous call from a monotonic clock, with the nominal step for the
 * first call.
 */
#include "engine/platform/SteadyClock.h"

#include <algorithm>

namespace engine {

SteadyClock::SteadyClock(double nominalStep, double maxDelta)
    : mNominalStep(nominalStep), mMaxDelta(maxDelta) {}

double SteadyClock::nextDelta() {
    auto now = std::chrono::steady_clock::now();
    if (!mStarted) {
        mStarted = true;
        mLast = now;
        return mNominalStep;
    }
    double delta = std::chrono::duration<double>(now - mLast).count();
    mLast = now;
    // With a maximum of 0.1, a three-second pause yields 0.1; the rest is dropped, since mLast has
    // already moved on.
    return std::clamp(delta, 0.0, mMaxDelta);
}

}  // namespace engine
