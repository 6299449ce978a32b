/*
 * Turns frame time into progress. An interval adds each dt to mElapsed and passes update a
 * fraction from 0 to 1, while an instant passes 1 in a single step and marks itself done.
 */
#include "engine/action/Action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) {
    mTarget = target;
    mOriginalTarget = target;
}

void Action::stop() {
    mTarget = nullptr;
}

bool ActionInterval::initWithDuration(float duration) {
    mDuration = std::max(0.0f, duration);
    mElapsed = 0.0;
    return true;
}

bool ActionInterval::isDone() const {
    return mElapsed + kActionTimeEpsilon >= mDuration;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    mElapsed = 0.0;
}

float ActionInterval::progressAt(double elapsed) const {
    // A zero duration answers 1 before the division below is reached; with a duration of 2, an
    // elapsed 0.5 gives 0.25.
    if (mDuration <= 0.0f || elapsed + kActionTimeEpsilon >= mDuration) return 1.0f;
    return static_cast<float>(std::clamp(elapsed / mDuration, 0.0, 1.0));
}

void ActionInterval::step(float dt) {
    // The first frame already counts: starting and stepping by dt puts the action dt in.
    mElapsed += dt;
    update(progressAt(mElapsed));
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    mDone = false;
}

void ActionInstant::step(float dt) {
    mDone = true;
    update(1.0f);
}

}  // namespace engine
