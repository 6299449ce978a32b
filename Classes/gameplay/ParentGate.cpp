/*
 * Button events keep the two flags and count broken holds, while update adds up the time; neither
 * changes anything once the gate has passed or failed.
 */
#include "gameplay/ParentGate.h"

void ParentGate::press(int button, bool down) {
    if (mState != State::Waiting || button < 0 || button > 1) return;
    const bool wasHolding = bothDown();
    mDown[button] = down;
    if (wasHolding && !bothDown()) {
        mHeld = 0.0;
        if (++mBroken >= kMaxBrokenHolds) mState = State::Failed;
    }
}

void ParentGate::update(double seconds) {
    if (mState != State::Waiting || seconds <= 0.0) return;
    mWaited += seconds;
    if (bothDown()) {
        mHeld += seconds;
        if (mHeld >= kHoldSeconds) {
            mHeld = kHoldSeconds;
            mState = State::Passed;
            return;
        }
    }
    // Checked after the hold, so a hold completed in the same step as the timeout passes.
    if (mWaited >= kTimeoutSeconds) mState = State::Failed;
}
