/*
 * Actions that do their whole work in a single update and ignore the progress passed in. Those
 * that change the target do nothing when there is none. Clones are built from the same stored
 * settings.
 */
#include "engine/action/InstantActions.h"

#include "engine/scene/Node.h"

namespace engine {

Show* Show::create() {
    return finishCreate(new Show(), true);
}
Show* Show::clone() const {
    return create();
}
void Show::update(float) {
    if (mTarget) mTarget->setVisible(true);
}

Hide* Hide::create() {
    return finishCreate(new Hide(), true);
}
Hide* Hide::clone() const {
    return create();
}
void Hide::update(float) {
    if (mTarget) mTarget->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() {
    return finishCreate(new ToggleVisibility(), true);
}
ToggleVisibility* ToggleVisibility::clone() const {
    return create();
}
// Flips whatever the visibility is at that moment, so running it twice restores the first state.
void ToggleVisibility::update(float) {
    if (mTarget) mTarget->setVisible(!mTarget->isVisible());
}

Place* Place::create(const Point& position) {
    return finishCreate(new Place(position), true);
}
Place* Place::clone() const {
    return create(mPosition);
}
void Place::update(float) {
    if (mTarget) mTarget->setPosition(mPosition);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return finishCreate(new RemoveSelf(cleanup), true);
}
RemoveSelf* RemoveSelf::clone() const {
    return create(mCleanup);
}
void RemoveSelf::update(float) {
    if (mTarget) mTarget->removeFromParentAndCleanup(mCleanup);
}

// The clone gets the same callback together with the holder that goes with it.
CallFunc* CallFunc::clone() const {
    return finishCreate(new CallFunc(mCallback, mHolder), true);
}
// Runs without looking at the target, unlike CallFuncN below, which needs one to pass on.
void CallFunc::update(float) {
    mCallback();
}

CallFuncN* CallFuncN::clone() const {
    return finishCreate(new CallFuncN(mCallback, mHolder), true);
}
void CallFuncN::update(float) {
    if (mTarget) mCallback(mTarget);
}

CallFuncO::CallFuncO(const FastDelegate<void(Ref*)>& callback, Ref* payload, const CallTargetHolder& holder)
    : mCallback(callback), mPayload(payload), mHolder(holder) {}
CallFuncO::~CallFuncO() = default;
CallFuncO* CallFuncO::clone() const {
    return finishCreate(new CallFuncO(mCallback, mPayload, mHolder), true);
}
// Passes the stored payload, not the target the action runs on.
void CallFuncO::update(float) {
    mCallback(mPayload);
}

}  // namespace engine
