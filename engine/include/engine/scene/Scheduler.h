#pragma once
// The scheduler: per-frame updates and timers, driven by the director once per frame.
//
// A target is the object a callback belongs to; timers and updates are grouped by target so
// they can be paused, resumed and removed together. While a callback runs, its target is
// retained, so a node may remove (and release) itself from inside its own callback.
//
// Changes made during `update` (scheduling, unscheduling, pausing) are safe: an unscheduled
// callback is not called again, even later in the same frame; newly scheduled callbacks start
// with the next frame. Timer arithmetic keeps the remainder, so a 3 s interval at 1/60 s per
// frame fires on frames 180, 360, ... and never drifts.

#include <climits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/FastDelegate.h"

namespace engine {

class Ref;

// Timers scheduled with this repeat count fire until unscheduled.
constexpr unsigned int kRepeatForever = 0xfffffffeu;

class Scheduler {
  public:
    using Callback = FastDelegate<void(float)>;

    // Updates at this priority (or lower) run before every other update: the action manager
    // uses it so actions step before nodes' own updates.
    static constexpr int kPrioritySystem = INT_MIN;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // A timer: `callback` is called after `delay`, then every `interval` seconds (every frame
    // when 0), `repeat` more times (kRepeatForever: until unscheduled), with the time elapsed
    // since its previous call. Scheduling the same callback again for the same target changes
    // its interval and restarts it. `paused` applies only when the target has nothing else
    // scheduled; otherwise the target's current state holds.
    void schedule(const Callback& callback, Ref* target, float interval, unsigned int repeat, float delay,
                  bool paused);
    void schedule(const Callback& callback, Ref* target, float interval, bool paused);
    void unschedule(const Callback& callback, Ref* target);
    bool isScheduled(const Callback& callback, const Ref* target) const;

    // The target's per-frame update, at `priority` (lower first; same priority: first come).
    void scheduleUpdate(const Callback& callback, Ref* target, int priority, bool paused);
    void unscheduleUpdate(const Ref* target);
    bool hasUpdate(const Ref* target) const;

    // Removes the target's timers and update.
    void unscheduleAllForTarget(const Ref* target);
    // Removes everything; with `keepSystem`, system-priority updates stay.
    void unscheduleAll(bool keepSystem = true);

    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(const Ref* target) const;

    // Scales the time every callback receives (1 by default; 0 freezes timers).
    void setTimeScale(float scale) { mTimeScale = scale; }
    float getTimeScale() const { return mTimeScale; }

    // One frame: updates by priority, then timers in the order they were scheduled.
    void update(float dt);

    std::size_t timerCount() const;
    std::size_t updateCount() const;

  private:
    struct Entry;
    struct TargetRecord;

    TargetRecord& record(Ref* target, bool paused);
    TargetRecord* findRecord(const Ref* target) const;
    Entry* findTimer(const Callback& callback, const Ref* target) const;
    void kill(Entry* entry);
    void collectGarbage();
    void call(Entry& entry, float elapsed);

    std::vector<std::unique_ptr<Entry>> mUpdates;  // sorted by priority, then arrival
    std::vector<std::unique_ptr<Entry>> mTimers;   // in order of scheduling
    std::vector<std::unique_ptr<Entry>> mPending;  // scheduled during update
    std::unordered_map<const Ref*, std::unique_ptr<TargetRecord>> mTargets;
    float mTimeScale = 1.0f;
    bool mUpdating = false;
    bool mHasDead = false;
};

}  // namespace engine
