#pragma once
// Actions made of actions: one after another, side by side, repeated.
//
// The composite holds its parts (RefPtr) and runs them on its own target. Timing is exact: a part ends on
// the frame where the composite's elapsed time reaches the part's end, and an instant part
// (a call, a show) happens on the frame its start is reached.

#include <initializer_list>
#include <vector>

#include "engine/action/Action.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Sequence : public ActionInterval {
  public:
    // Null entries are skipped, so `Sequence::create(a, b, nullptr)` works as well.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... Actions>
    static Sequence* create(FiniteTimeAction* first, Actions... rest) {
        return create(std::vector<FiniteTimeAction*>{first, static_cast<FiniteTimeAction*>(rest)...});
    }
    explicit Sequence(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;
    Sequence* clone() const override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  private:
    std::vector<RefPtr<FiniteTimeAction>> mActions;
    std::vector<double> mEnds;  // cumulative end time of each part
    std::size_t mNext = 0;      // first part not finished
    bool mCurrentStarted = false;
};

class Spawn : public ActionInterval {
  public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... Actions>
    static Spawn* create(FiniteTimeAction* first, Actions... rest) {
        return create(std::vector<FiniteTimeAction*>{first, static_cast<FiniteTimeAction*>(rest)...});
    }
    explicit Spawn(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;
    Spawn* clone() const override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  private:
    std::vector<RefPtr<FiniteTimeAction>> mActions;
    std::vector<bool> mFinished;
};

// Runs an action `times` times in a row.
class Repeat : public ActionInterval {
  public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    Repeat(FiniteTimeAction* action, unsigned int times);
    ~Repeat() override;
    Repeat* clone() const override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    FiniteTimeAction* getInnerAction() const { return mInner; }

  private:
    RefPtr<FiniteTimeAction> mInner;
    unsigned int mTimes;
    unsigned int mCompleted = 0;
};

// Runs an action again and again until stopped; time left over at the end of one run carries
// into the next, so loops do not drift.
class RepeatForever : public ActionInterval {
  public:
    static RepeatForever* create(ActionInterval* action);
    explicit RepeatForever(ActionInterval* action);
    ~RepeatForever() override;
    RepeatForever* clone() const override;

    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    ActionInterval* getInnerAction() const { return mInner; }

  private:
    RefPtr<ActionInterval> mInner;
};

}  // namespace engine
