#pragma once
// Actions change a node over time: the action manager steps every running action once per
// frame with the frame's delta.
//
// `Action` is the base; `FiniteTimeAction` has a duration; `ActionInterval` spreads `update(t)`
// over its duration with t from 0 to 1; `ActionInstant` does its work once. Every action can be
// cloned, so a composed action can be built once and run on many nodes.
//
// Timing is exact on fixed steps: an action of duration d completes on the first frame where
// the summed deltas reach d (a 0.3 s fade at 1/60 s per frame completes on frame 18).

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
  public:
    static constexpr int kInvalidTag = -1;

    // A fresh, unstarted copy.
    virtual Action* clone() const = 0;

    virtual bool isDone() const { return true; }
    // Called when the action manager starts running this action on `target`.
    virtual void startWithTarget(Node* target);
    // Called when the action finishes or is stopped; the target is forgotten.
    virtual void stop();
    // One frame of `dt` seconds.
    virtual void step(float dt) {}
    // Progress: 0 at the start, 1 at the end (eases may overshoot in between).
    virtual void update(float t) {}

    Node* getTarget() const { return mTarget; }
    Node* getOriginalTarget() const { return mOriginalTarget; }
    int getTag() const { return mTag; }
    void setTag(int tag) { mTag = tag; }

  protected:
    Action() = default;

    Node* mTarget = nullptr;          // not owned; the action manager retains it
    Node* mOriginalTarget = nullptr;  // not owned
    int mTag = kInvalidTag;
};

class FiniteTimeAction : public Action {
  public:
    float getDuration() const { return mDuration; }
    void setDuration(float duration) { mDuration = duration; }

  protected:
    float mDuration = 0.0f;
};

class ActionInterval : public FiniteTimeAction {
  public:
    bool initWithDuration(float duration);

    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    double getElapsed() const { return mElapsed; }

    // Progress for the time elapsed, clamped to 0..1 (1 once the duration is reached within
    // the timing tolerance).
    float progressAt(double elapsed) const;

  protected:
    double mElapsed = 0.0;
};

class ActionInstant : public FiniteTimeAction {
  public:
    bool isDone() const override { return mDone; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

  protected:
    bool mDone = false;
};

// The tolerance on summed float deltas that makes fixed steps land on the expected frame.
constexpr double kActionTimeEpsilon = 1e-6;

}  // namespace engine
