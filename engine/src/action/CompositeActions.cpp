/*
 * Builds actions out of other actions: one after another, all at once, a set number of times or
 * without end. Apart from the endless one, each turns its own progress into elapsed time, works
 * out from that the progress of its inner actions, and calls their update. An inner action is
 * started before its first update and stopped after an update with 1, or when the outer action is
 * stopped early. Cloning an outer action clones the inner ones as well, because they hold running
 * state.
 */
#include "engine/action/CompositeActions.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {
namespace {

// Null entries are dropped here, so the loops over the parts need no null test.
std::vector<RefPtr<FiniteTimeAction>> present(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<RefPtr<FiniteTimeAction>> out;
    for (FiniteTimeAction* a : actions)
        if (a) out.push_back(a);
    return out;
}

std::vector<FiniteTimeAction*> cloned(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    std::vector<FiniteTimeAction*> out;
    for (const RefPtr<FiniteTimeAction>& a : actions)
        out.push_back(static_cast<FiniteTimeAction*>(a->clone()));
    return out;
}

// Progress of a part from 0 to 1. With elapsed 1.5, start 1 and duration 2 it is 0.5 / 2 = 0.25. A
// part without length gives 1 whatever the elapsed time, so the caller must first make sure that
// its turn has come.
float localProgress(double elapsed, double start, float duration) {
    if (duration <= 0.0f || elapsed + kActionTimeEpsilon >= start + duration) return 1.0f;
    // A part that begins on this very frame has not progressed yet, whatever float dust says.
    if (elapsed - start < kActionTimeEpsilon) return 0.0f;
    return static_cast<float>(std::clamp((elapsed - start) / duration, 0.0, 1.0));
}

}  // namespace

// --- Sequence -----------------------------------------------------------------------------------

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return finishCreate(new Sequence(actions), true);
}

// mEnds holds the time at which each part ends, counted from the start of the sequence: durations
// 1, 0.5 and 2 give 1, 1.5 and 3.5. The last end is the whole duration.
Sequence::Sequence(const std::vector<FiniteTimeAction*>& actions) : mActions(present(actions)) {
    double total = 0.0;
    for (const RefPtr<FiniteTimeAction>& a : mActions) {
        total += a->getDuration();
        mEnds.push_back(total);
    }
    initWithDuration(static_cast<float>(total));
}

Sequence::~Sequence() = default;

Sequence* Sequence::clone() const {
    return finishCreate(new Sequence(cloned(mActions)), true);
}

// No part is started here. update starts each one when its turn comes, so it begins from the state
// the parts before it left on the target.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mNext = 0;
    mCurrentStarted = false;
}

// Only the current part can need stopping: earlier ones were stopped as they finished and later
// ones have not started.
void Sequence::stop() {
    if (mNext < mActions.size() && mCurrentStarted) mActions[mNext]->stop();
    mCurrentStarted = false;
    ActionInterval::stop();
}

// One call may pass several parts. With ends 1, 1.5 and 3.5, a jump from 0 to 2 seconds finishes
// the first two and gives the third (2 - 1.5) / 2 = 0.25.
void Sequence::update(float t) {
    // Remembered because a part's update may stop this sequence; a changed mTarget then ends the
    // loop before another part is started.
    Node* target = mTarget;
    double now = t >= 1.0f ? mDuration : static_cast<double>(t) * mDuration;
    bool atEnd = t >= 1.0f;
    while (mNext < mActions.size()) {
        FiniteTimeAction* part = mActions[mNext];
        double start = mNext == 0 ? 0.0 : mEnds[mNext - 1];
        if (!atEnd && now + kActionTimeEpsilon < start) break;
        if (!mCurrentStarted) {
            part->startWithTarget(target);
            mCurrentStarted = true;
        }
        // At the end every remaining part gets exactly 1, so none is left short by rounding.
        float local = atEnd ? 1.0f : localProgress(now, start, part->getDuration());
        part->update(local);
        if (local < 1.0f || mTarget != target) break;  // still running, or the part stopped us
        part->stop();
        mCurrentStarted = false;
        ++mNext;
    }
}

// --- Spawn --------------------------------------------------------------------------------------

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return finishCreate(new Spawn(actions), true);
}

// Lasts as long as its longest part; with no parts the duration is 0.
Spawn::Spawn(const std::vector<FiniteTimeAction*>& actions) : mActions(present(actions)) {
    float longest = 0.0f;
    for (const RefPtr<FiniteTimeAction>& a : mActions)
        longest = std::max(longest, a->getDuration());
    mFinished.assign(mActions.size(), false);
    initWithDuration(longest);
}

Spawn::~Spawn() = default;

Spawn* Spawn::clone() const {
    return finishCreate(new Spawn(cloned(mActions)), true);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mFinished.assign(mActions.size(), false);
    for (const RefPtr<FiniteTimeAction>& a : mActions)
        a->startWithTarget(target);
}

void Spawn::stop() {
    for (std::size_t i = 0; i < mActions.size(); ++i)
        if (!mFinished[i]) mActions[i]->stop();
    ActionInterval::stop();
}

// Parts finish at their own times. With durations 1 and 3, at 1.5 seconds the first gets 1 and is
// stopped, while the second gets 0.5. mFinished keeps a finished part from being updated or
// stopped again.
void Spawn::update(float t) {
    double now = t >= 1.0f ? mDuration : static_cast<double>(t) * mDuration;
    for (std::size_t i = 0; i < mActions.size(); ++i) {
        if (mFinished[i]) continue;
        float local = t >= 1.0f ? 1.0f : localProgress(now, 0.0, mActions[i]->getDuration());
        mActions[i]->update(local);
        if (local >= 1.0f) {
            mActions[i]->stop();
            mFinished[i] = true;
        }
    }
}

// --- Repeat -------------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    if (!ENGINE_ASSERT(action != nullptr, "Repeat of a null action")) return nullptr;
    return finishCreate(new Repeat(action, times), true);
}

Repeat::Repeat(FiniteTimeAction* action, unsigned int times) : mInner(action), mTimes(times) {
    initWithDuration(action->getDuration() * static_cast<float>(times));
}

Repeat::~Repeat() = default;

Repeat* Repeat::clone() const {
    return create(static_cast<FiniteTimeAction*>(mInner->clone()), mTimes);
}

// With zero times the inner action is never started, and stop, which compares the same two counts,
// leaves it alone as well.
void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mCompleted = 0;
    if (mTimes > 0) mInner->startWithTarget(target);
}

void Repeat::stop() {
    if (mCompleted < mTimes) mInner->stop();
    ActionInterval::stop();
}

// First completes the runs that are due, then updates the one in progress. With a span of 2 and 3
// times, t = 0.75 is 4.5 seconds: two runs are due and the third gets (4.5 - 4) / 2 = 0.25.
void Repeat::update(float t) {
    if (mTimes == 0) return;
    Node* target = mTarget;
    double span = mInner->getDuration();
    double now = t >= 1.0f ? static_cast<double>(mDuration) : static_cast<double>(t) * mDuration;
    // A span of 0 makes all runs due at once, which also avoids dividing by zero.
    unsigned int due =
        t >= 1.0f || span <= 0.0
            ? mTimes
            : std::min(mTimes, static_cast<unsigned int>(std::floor((now + kActionTimeEpsilon) / span)));
    while (mCompleted < due) {
        mInner->update(1.0f);
        mInner->stop();
        ++mCompleted;
        // Not started again after the last run, so stop has nothing left to end.
        if (mCompleted < mTimes) mInner->startWithTarget(target);
    }
    if (mCompleted < mTimes) mInner->update(localProgress(now, mCompleted * span, static_cast<float>(span)));
}

// --- RepeatForever ------------------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!ENGINE_ASSERT(action != nullptr, "RepeatForever of a null action")) return nullptr;
    return finishCreate(new RepeatForever(action), true);
}

RepeatForever::RepeatForever(ActionInterval* action) : mInner(action) {
    initWithDuration(action->getDuration());
}

RepeatForever::~RepeatForever() = default;

RepeatForever* RepeatForever::clone() const {
    return create(static_cast<ActionInterval*>(mInner->clone()));
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mInner->startWithTarget(target);
}

void RepeatForever::stop() {
    mInner->stop();
    ActionInterval::stop();
}

// Works on step rather than update, since there is no end to measure progress against. Time past
// the end of a round goes into the next: a 1 second action that has reached 1.05 is restarted and
// stepped by 0.05, so rounds do not drift.
void RepeatForever::step(float dt) {
    Node* target = mTarget;
    mInner->step(dt);
    // A changed target means the inner step stopped this action; restarting the inner one would
    // bring it back to life.
    if (!mInner->isDone() || mTarget != target) return;
    double overflow = mInner->getElapsed() - mInner->getDuration();
    mInner->stop();
    mInner->startWithTarget(target);
    // A zero-length inner action would otherwise spin: it runs once per frame.
    if (overflow > kActionTimeEpsilon && mInner->getDuration() > 0.0f)
        mInner->step(static_cast<float>(overflow));
}

}  // namespace engine
