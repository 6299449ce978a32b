/*
 * Runs an inner action of the same duration along a curve: update bends the linear progress and
 * hands the result on, while start and stop are passed straight through. The inner action is
 * driven by update alone, so its own clock is not stepped here.
 */
#include "engine/action/EaseActions.h"

#include "engine/base/Log.h"

namespace engine {

ActionEase* ActionEase::create(ActionInterval* action, EaseType type, float parameter) {
    if (!ENGINE_ASSERT(action != nullptr, "ease of a null action")) return nullptr;
    return finishCreate(new ActionEase(action, type, parameter), true);
}

ActionEase::ActionEase(ActionInterval* action, EaseType type, float parameter)
    : mInner(action), mType(type), mParameter(parameter) {
    initWithDuration(action->getDuration());
}

ActionEase::~ActionEase() = default;

// The inner action is cloned too, so both eases can run at once on different targets.
ActionEase* ActionEase::clone() const {
    return create(static_cast<ActionInterval*>(mInner->clone()), mType, mParameter);
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mInner->startWithTarget(target);
}

void ActionEase::stop() {
    mInner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The ends are exact whatever the curve's float arithmetic gives.
    float eased = t <= 0.0f ? 0.0f : t >= 1.0f ? 1.0f : easing::apply(mType, t, mParameter);
    mInner->update(eased);
}

}  // namespace engine
