/*
 * Changes node properties gradually over a fixed duration. startWithTarget records the node's
 * current value, and update computes the new value from that record and t rather than from the
 * previous frame, so rounding errors do not build up. The To kinds aim at a given value and the By
 * kinds add to or multiply the starting one. clone copies only the settings, so a copy takes its
 * own start value when it is started. The update methods defined here do nothing without a target.
 */
#include "engine/action/IntervalActions.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {
namespace {

// t is not clamped, so an eased progress outside 0 to 1 goes beyond a or b.
float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// Rounds to the nearest integer and then clamps, so an overshooting curve saturates at 0 or 255
// instead of wrapping round: 260 becomes 255, not 4.
std::uint8_t toByte(float value) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

// --- Moves --------------------------------------------------------------------------------------

MoveTo* MoveTo::create(float duration, const Point& position) {
    return finishCreate(new MoveTo(duration, position), true);
}
MoveTo::MoveTo(float duration, const Point& position) : mEnd(position) {
    initWithDuration(duration);
}
MoveTo* MoveTo::clone() const {
    return create(mDuration, mEnd);
}
// The delta depends on where the node is now, so it is worked out at each start and not in the
// constructor.
void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mStart = target->getPosition();
    mDelta = mEnd - mStart;
}
void MoveTo::update(float t) {
    // The end is set exactly, not as start + delta, so the node lands on the given point.
    if (mTarget) mTarget->setPosition(t >= 1.0f ? mEnd : mStart + mDelta * t);
}

MoveBy* MoveBy::create(float duration, const Point& delta) {
    return finishCreate(new MoveBy(duration, delta), true);
}
MoveBy::MoveBy(float duration, const Point& delta) : mDelta(delta) {
    initWithDuration(duration);
}
MoveBy* MoveBy::clone() const {
    return create(mDuration, mDelta);
}
// Reading the position at each start makes repeated runs continue from where the last one ended.
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mStart = target->getPosition();
}
void MoveBy::update(float t) {
    if (mTarget) mTarget->setPosition(mStart + mDelta * t);
}

// --- Scales -------------------------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}
ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return finishCreate(new ScaleTo(duration, scaleX, scaleY), true);
}
ScaleTo::ScaleTo(float duration, float scaleX, float scaleY) : mEndX(scaleX), mEndY(scaleY) {
    initWithDuration(duration);
}
ScaleTo* ScaleTo::clone() const {
    return create(mDuration, mEndX, mEndY);
}
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mStartX = target->getScaleX();
    mStartY = target->getScaleY();
}
// The end values are set directly at t = 1, since start + (end - start) may miss the end by a
// rounding error.
void ScaleTo::update(float t) {
    if (!mTarget) return;
    mTarget->setScaleX(t >= 1.0f ? mEndX : lerp(mStartX, mEndX, t));
    mTarget->setScaleY(t >= 1.0f ? mEndY : lerp(mStartY, mEndY, t));
}

ScaleBy* ScaleBy::create(float duration, float scale) {
    return create(duration, scale, scale);
}
ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    return finishCreate(new ScaleBy(duration, scaleX, scaleY), true);
}
ScaleBy::ScaleBy(float duration, float scaleX, float scaleY) : mFactorX(scaleX), mFactorY(scaleY) {
    initWithDuration(duration);
}
ScaleBy* ScaleBy::clone() const {
    return create(mDuration, mFactorX, mFactorY);
}
void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mStartX = target->getScaleX();
    mStartY = target->getScaleY();
}
// The factor applies to the scale found at the start: from 2 with factor 3, the middle gives 4 and
// the end 6. A starting scale of 0 stays 0.
void ScaleBy::update(float t) {
    if (!mTarget) return;
    mTarget->setScaleX(lerp(mStartX, mStartX * mFactorX, t));
    mTarget->setScaleY(lerp(mStartY, mStartY * mFactorY, t));
}

// --- Rotations ----------------------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) {
    return finishCreate(new RotateTo(duration, degrees), true);
}
RotateTo::RotateTo(float duration, float degrees) : mEnd(degrees) {
    initWithDuration(duration);
}
RotateTo* RotateTo::clone() const {
    return create(mDuration, mEnd);
}
// Picks the shorter way round. From 350 to 10 degrees the difference is -340, which becomes +20,
// so the node turns on to 370 instead of going back through 180. A difference of exactly 180
// either way keeps its sign.
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Whole turns are removed first. The sign is kept, so the start lies between -360 and 360.
    mStart = std::fmod(target->getRotation(), 360.0f);
    mDelta = std::fmod(mEnd - mStart, 360.0f);
    if (mDelta > 180.0f) mDelta -= 360.0f;
    if (mDelta < -180.0f) mDelta += 360.0f;
}
// The final angle is equal to the requested one up to whole turns, so it may read 370 where 10 was
// asked for.
void RotateTo::update(float t) {
    if (mTarget) mTarget->setRotation(mStart + mDelta * t);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return finishCreate(new RotateBy(duration, degrees), true);
}
RotateBy::RotateBy(float duration, float degrees) : mDelta(degrees) {
    initWithDuration(duration);
}
RotateBy* RotateBy::clone() const {
    return create(mDuration, mDelta);
}
// The rotation is taken as it is, without reducing it, and the delta may be more than a full turn:
// 720 spins the node twice.
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mStart = target->getRotation();
}
void RotateBy::update(float t) {
    if (mTarget) mTarget->setRotation(mStart + mDelta * t);
}

// --- Skews --------------------------------------------------------------------------------------

SkewTo* SkewTo::create(float duration, float skewX, float skewY) {
    return finishCreate(new SkewTo(duration, skewX, skewY), true);
}
SkewTo::SkewTo(float duration, float skewX, float skewY) : mEndX(skewX), mEndY(skewY) {
    initWithDuration(duration);
}
SkewTo* SkewTo::clone() const {
    return create(mDuration, mEndX, mEndY);
}
void SkewTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mStartX = target->getSkewX();
    mStartY = target->getSkewY();
}
// Like ScaleTo, this lands on the exact end values rather than on an interpolated sum.
void SkewTo::update(float t) {
    if (!mTarget) return;
    mTarget->setSkewX(t >= 1.0f ? mEndX : lerp(mStartX, mEndX, t));
    mTarget->setSkewY(t >= 1.0f ? mEndY : lerp(mStartY, mEndY, t));
}

SkewBy* SkewBy::create(float duration, float deltaX, float deltaY) {
    return finishCreate(new SkewBy(duration, deltaX, deltaY), true);
}
SkewBy::SkewBy(float duration, float deltaX, float deltaY) : mDeltaX(deltaX), mDeltaY(deltaY) {
    initWithDuration(duration);
}
SkewBy* SkewBy::clone() const {
    return create(mDuration, mDeltaX, mDeltaY);
}
void SkewBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mStartX = target->getSkewX();
    mStartY = target->getSkewY();
}
// The deltas are added to the skew found at the start, so t = 0.5 applies half of each.
void SkewBy::update(float t) {
    if (!mTarget) return;
    mTarget->setSkewX(mStartX + mDeltaX * t);
    mTarget->setSkewY(mStartY + mDeltaY * t);
}

// --- Opacity and colour -------------------------------------------------------------------------

FadeIn* FadeIn::create(float duration) {
    return finishCreate(new FadeIn(duration), true);
}
FadeIn::FadeIn(float duration) {
    initWithDuration(duration);
}
FadeIn* FadeIn::clone() const {
    return create(mDuration);
}
// The fade runs from 0 to 255 whatever opacity the node had, so a half-visible node drops to 0 at
// t = 0. FadeTo is the one that starts from the current opacity.
void FadeIn::update(float t) {
    if (mTarget) mTarget->setOpacity(toByte(255.0f * t));
}

FadeOut* FadeOut::create(float duration) {
    return finishCreate(new FadeOut(duration), true);
}
FadeOut::FadeOut(float duration) {
    initWithDuration(duration);
}
FadeOut* FadeOut::clone() const {
    return create(mDuration);
}
// Begins at full opacity in the same way, ignoring the node's current value.
void FadeOut::update(float t) {
    if (mTarget) mTarget->setOpacity(toByte(255.0f * (1.0f - t)));
}

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    return finishCreate(new FadeTo(duration, opacity), true);
}
FadeTo::FadeTo(float duration, std::uint8_t opacity) : mEnd(opacity) {
    initWithDuration(duration);
}
FadeTo* FadeTo::clone() const {
    return create(mDuration, mEnd);
}
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mStart = target->getOpacity();
}
// Interpolation is done in float and rounded once: from 100 to 201, t = 0.5 gives 150.5 and then
// 151.
void FadeTo::update(float t) {
    if (mTarget) mTarget->setOpacity(toByte(lerp(mStart, mEnd, t)));
}

TintTo* TintTo::create(float duration, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return finishCreate(new TintTo(duration, Color3B(red, green, blue)), true);
}
TintTo::TintTo(float duration, const Color3B& color) : mEnd(color) {
    initWithDuration(duration);
}
TintTo* TintTo::clone() const {
    // Built directly from the stored colour, because create takes three separate channels.
    return finishCreate(new TintTo(mDuration, mEnd), true);
}
void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mStart = target->getColor();
}
void TintTo::update(float t) {
    if (!mTarget) return;
    mTarget->setColor(Color3B(toByte(lerp(mStart.r, mEnd.r, t)), toByte(lerp(mStart.g, mEnd.g, t)),
                              toByte(lerp(mStart.b, mEnd.b, t))));
}

TintBy* TintBy::create(float duration, short deltaRed, short deltaGreen, short deltaBlue) {
    return finishCreate(new TintBy(duration, deltaRed, deltaGreen, deltaBlue), true);
}
// The deltas are signed, so a channel can be darkened as well as brightened.
TintBy::TintBy(float duration, short deltaRed, short deltaGreen, short deltaBlue)
    : mDeltaR(deltaRed), mDeltaG(deltaGreen), mDeltaB(deltaBlue) {
    initWithDuration(duration);
}
TintBy* TintBy::clone() const {
    return create(mDuration, mDeltaR, mDeltaG, mDeltaB);
}
void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mStart = target->getColor();
}
// Clamping applies to the result and not to the delta. A channel at 200 with delta 100 reaches 255
// at t = 0.55 and stays there for the rest of the run.
void TintBy::update(float t) {
    if (!mTarget) return;
    mTarget->setColor(Color3B(toByte(mStart.r + mDeltaR * t), toByte(mStart.g + mDeltaG * t),
                              toByte(mStart.b + mDeltaB * t)));
}

// Has a duration but no update here, which makes it useful as a gap between the parts of a
// Sequence.
DelayTime* DelayTime::create(float duration) {
    return finishCreate(new DelayTime(duration), true);
}
DelayTime::DelayTime(float duration) {
    initWithDuration(duration);
}
DelayTime* DelayTime::clone() const {
    return create(mDuration);
}

}  // namespace engine
