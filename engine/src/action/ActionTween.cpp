/*
 * Sends a value running from mFrom to mTo, with its key, to a target that is also an
 * ActionTweenDelegate. Starting finds the delegate; without one, update sends nothing.
 */
#include "engine/action/ActionTween.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

ActionTween* ActionTween::create(float duration, const std::string& key, float from, float to) {
    return finishCreate(new ActionTween(duration, key, from, to), true);
}

ActionTween::ActionTween(float duration, const std::string& key, float from, float to)
    : mKey(key), mFrom(from), mTo(to) {
    initWithDuration(duration);
}

ActionTween* ActionTween::clone() const {
    return create(mDuration, mKey, mFrom, mTo);
}

void ActionTween::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mDelegate = dynamic_cast<ActionTweenDelegate*>(target);
    ENGINE_ASSERT(mDelegate != nullptr, "tween target does not take tweened values: " + mKey);
}

void ActionTween::update(float t) {
    // The end sends mTo itself, free of rounding; from 10 to 20, a t of 0.25 sends 12.5.
    if (mDelegate && mTarget) mDelegate->updateTweenAction(t >= 1.0f ? mTo : mFrom + (mTo - mFrom) * t, mKey);
}

}  // namespace engine
