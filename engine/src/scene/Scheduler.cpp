/*
 * Runs per-frame updates and interval timers for targets; mUpdates, mTimers and mPending own the
 * entries, while a record per target points into them. update() scales the frame time, walks the
 * updates in ascending priority, then the timers in the order they were added. During that walk
 * new entries wait in mPending and removed ones are only marked dead, so a callback that schedules
 * or unschedules does not shift the lists under the loop. Once the walk ends, pending entries are
 * merged and dead ones freed.
 */
#include "engine/scene/Scheduler.h"

#include <algorithm>

#include "engine/base/RefPtr.h"

namespace engine {
namespace {
// Frame deltas arrive as floats: 18 steps of 1/60 s sum to 0.30000001 or 0.29999998 depending
// on rounding. Timers and actions compare with this tolerance so fixed steps land on the frame
// a person would count.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

struct Scheduler::TargetRecord {
    bool paused = false;
    std::vector<Entry*> timers;
    Entry* update = nullptr;
};

struct Scheduler::Entry {
    Callback callback;
    Ref* target = nullptr;  // not owned; retained only while its callback runs
    TargetRecord* record = nullptr;
    bool isUpdate = false;
    int priority = 0;
    double interval = 0.0;
    double delay = 0.0;
    // Counts the calls after the first: 0 fires once, 2 fires three times.
    unsigned int repeat = kRepeatForever;
    unsigned int timesFired = 0;
    double elapsed = 0.0;
    // Set by kill(). The memory stays until collectGarbage(), so a reference held by the running
    // walk remains valid.
    bool dead = false;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

// The paused argument counts only when the target gets a new record; an existing one keeps its
// state, even after its last entry was unscheduled singly. Records sit behind pointers, so
// Entry::record stays valid while mTargets grows.
Scheduler::TargetRecord& Scheduler::record(Ref* target, bool paused) {
    auto it = mTargets.find(target);
    if (it != mTargets.end()) return *it->second;
    auto rec = std::make_unique<TargetRecord>();
    rec->paused = paused;
    TargetRecord& ref = *rec;
    mTargets.emplace(target, std::move(rec));
    return ref;
}

Scheduler::TargetRecord* Scheduler::findRecord(const Ref* target) const {
    auto it = mTargets.find(target);
    return it == mTargets.end() ? nullptr : it->second.get();
}

Scheduler::Entry* Scheduler::findTimer(const Callback& callback, const Ref* target) const {
    TargetRecord* rec = findRecord(target);
    if (!rec) return nullptr;
    for (Entry* e : rec->timers)
        if (!e->dead && e->callback == callback) return e;
    return nullptr;
}

void Scheduler::schedule(const Callback& callback, Ref* target, float interval, unsigned int repeat,
                         float delay, bool paused) {
    if (callback.empty() || !target) return;
    TargetRecord& rec = record(target, paused);
    Entry* e = findTimer(callback, target);
    // Scheduling the same callback and target again rearms the existing entry, restarting its
    // clock and count, instead of adding a second timer.
    if (!e) {
        auto entry = std::make_unique<Entry>();
        e = entry.get();
        e->callback = callback;
        e->target = target;
        e->record = &rec;
        rec.timers.push_back(e);
        (mUpdating ? mPending : mTimers).push_back(std::move(entry));
    }
    e->interval = std::max(0.0f, interval);
    e->repeat = repeat;
    e->delay = std::max(0.0f, delay);
    e->timesFired = 0;
    e->elapsed = 0.0;
}

void Scheduler::schedule(const Callback& callback, Ref* target, float interval, bool paused) {
    schedule(callback, target, interval, kRepeatForever, 0.0f, paused);
}

void Scheduler::unschedule(const Callback& callback, Ref* target) {
    if (Entry* e = findTimer(callback, target)) kill(e);
}

bool Scheduler::isScheduled(const Callback& callback, const Ref* target) const {
    return findTimer(callback, target) != nullptr;
}

void Scheduler::scheduleUpdate(const Callback& callback, Ref* target, int priority, bool paused) {
    if (callback.empty() || !target) return;
    TargetRecord& rec = record(target, paused);
    // A target has at most one update. An identical request keeps its place in the order; a new
    // callback or priority needs a new entry, because priority decides the position in mUpdates.
    if (rec.update) {
        if (rec.update->priority == priority && rec.update->callback == callback) return;
        kill(rec.update);
    }
    auto entry = std::make_unique<Entry>();
    Entry* e = entry.get();
    e->callback = callback;
    e->target = target;
    e->record = &rec;
    e->isUpdate = true;
    e->priority = priority;
    rec.update = e;
    if (mUpdating) {
        mPending.push_back(std::move(entry));
    } else {
        // upper_bound goes behind entries of equal priority, so ties run in scheduling order:
        // adding 0 to -1, 0, 5 gives -1, 0, new 0, 5.
        auto at = std::upper_bound(mUpdates.begin(), mUpdates.end(), priority,
                                   [](int p, const std::unique_ptr<Entry>& x) { return p < x->priority; });
        mUpdates.insert(at, std::move(entry));
    }
}

void Scheduler::unscheduleUpdate(const Ref* target) {
    TargetRecord* rec = findRecord(target);
    if (rec && rec->update) kill(rec->update);
}

bool Scheduler::hasUpdate(const Ref* target) const {
    TargetRecord* rec = findRecord(target);
    return rec && rec->update;
}

// Unlinks the entry from its record at once, so lookups no longer find it and the same callback
// can be scheduled afresh, while its list still owns it.
void Scheduler::kill(Entry* e) {
    if (e->dead) return;
    e->dead = true;
    mHasDead = true;
    TargetRecord* rec = e->record;
    if (!rec) return;
    if (rec->update == e) rec->update = nullptr;
    auto it = std::find(rec->timers.begin(), rec->timers.end(), e);
    if (it != rec->timers.end()) rec->timers.erase(it);
}

void Scheduler::unscheduleAllForTarget(const Ref* target) {
    auto it = mTargets.find(target);
    if (it == mTargets.end()) return;
    TargetRecord* rec = it->second.get();
    while (!rec->timers.empty())
        kill(rec->timers.back());
    if (rec->update) kill(rec->update);
    // Dead entries keep a stale record pointer; nothing reads it once an entry is dead.
    mTargets.erase(it);
}

void Scheduler::unscheduleAll(bool keepSystem) {
    // Targets are gathered first because unscheduleAllForTarget() erases from mTargets, which
    // would invalidate the loop over it. With keepSystem, a system-priority update survives
    // together with its record and paused flag, but that target's timers still go.
    std::vector<const Ref*> targets;
    for (auto& [target, rec] : mTargets) {
        while (!rec->timers.empty())
            kill(rec->timers.back());
        if (rec->update && !(keepSystem && rec->update->priority <= kPrioritySystem)) kill(rec->update);
        if (!rec->update) targets.push_back(target);
    }
    for (const Ref* t : targets)
        unscheduleAllForTarget(t);
}

void Scheduler::pauseTarget(Ref* target) {
    if (TargetRecord* rec = findRecord(target)) rec->paused = true;
}

void Scheduler::resumeTarget(Ref* target) {
    if (TargetRecord* rec = findRecord(target)) rec->paused = false;
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    TargetRecord* rec = findRecord(target);
    return rec && rec->paused;
}

void Scheduler::call(Entry& e, float elapsed) {
    // Holds a reference so the target outlives the call even if the callback drops the last other
    // one. The raw pointer must still be valid here, so a target has to be unscheduled before it
    // is destroyed.
    const RefPtr<Ref> target(e.target);
    const Callback callback = e.callback;  // the entry may be killed by the call
    callback(elapsed);
}

void Scheduler::update(float dt) {
    if (mHasDead) collectGarbage();
    dt *= mTimeScale;
    mUpdating = true;

    for (std::size_t i = 0; i < mUpdates.size(); ++i) {
        Entry& e = *mUpdates[i];
        if (e.dead || (e.record && e.record->paused)) continue;
        call(e, dt);
    }

    for (std::size_t i = 0; i < mTimers.size(); ++i) {
        Entry& e = *mTimers[i];
        if (e.dead || (e.record && e.record->paused)) continue;
        // Reached only by unpaused timers, so time spent paused does not count towards the
        // interval.
        e.elapsed += dt;
        bool waitingForDelay = e.timesFired == 0 && e.delay > 0.0;
        // The delay replaces the interval for the first call rather than adding to it: delay 2 and
        // interval 0.5 fire at 2, 2.5, 3. With both at 0 the timer fires on each update.
        double due = waitingForDelay ? e.delay : e.interval;
        if (e.elapsed + kTimeEpsilon < due) continue;
        // Taken before the remainder is split off. With interval 0.5 and frames of 0.2, the third
        // frame passes 0.6 and carries 0.1, so the next call comes two frames later with 0.5.
        // After one frame of 3.0 the carry is capped at 0.5, giving one early call instead of
        // five.
        float passed = static_cast<float>(e.elapsed);
        // Keep the remainder so intervals do not drift; never build a backlog of calls.
        e.elapsed = due > 0.0 ? std::min(e.elapsed - due, std::max(e.interval, 0.0)) : 0.0;
        // Firing within the tolerance can leave a tiny negative remainder, which is dropped here.
        if (e.elapsed < kTimeEpsilon) e.elapsed = 0.0;
        ++e.timesFired;
        bool last = e.repeat != kRepeatForever && e.timesFired > e.repeat;
        // Killing before the call lets the last callback schedule itself again: it finds no live
        // timer and gets a new entry, which a kill after the call would not touch.
        if (last) kill(&e);
        call(e, passed);
    }

    mUpdating = false;
    // Entries scheduled during the walk join here and first run on the next update. One already
    // unscheduled by a later callback is skipped and freed by the clear below.
    for (auto& entry : mPending) {
        if (entry->dead) continue;
        if (entry->isUpdate) {
            int priority = entry->priority;
            auto at =
                std::upper_bound(mUpdates.begin(), mUpdates.end(), priority,
                                 [](int p, const std::unique_ptr<Entry>& x) { return p < x->priority; });
            mUpdates.insert(at, std::move(entry));
        } else {
            mTimers.push_back(std::move(entry));
        }
    }
    mPending.clear();
    if (mHasDead) collectGarbage();
}

void Scheduler::collectGarbage() {
    // Erasing during the walk would shift indexes and free the entry whose callback is running.
    if (mUpdating) return;
    auto dead = [](const std::unique_ptr<Entry>& e) { return !e || e->dead; };
    mUpdates.erase(std::remove_if(mUpdates.begin(), mUpdates.end(), dead), mUpdates.end());
    mTimers.erase(std::remove_if(mTimers.begin(), mTimers.end(), dead), mTimers.end());
    mPending.erase(std::remove_if(mPending.begin(), mPending.end(), dead), mPending.end());
    mHasDead = false;
}

std::size_t Scheduler::timerCount() const {
    std::size_t n = 0;
    // Pending entries count too, so a timer added inside a callback is included at once.
    for (auto* list : {&mTimers, &mPending})
        for (auto& e : *list)
            if (!e->dead && !e->isUpdate) ++n;
    return n;
}

std::size_t Scheduler::updateCount() const {
    std::size_t n = 0;
    for (auto* list : {&mUpdates, &mPending})
        for (auto& e : *list)
            if (!e->dead && e->isUpdate) ++n;
    return n;
}

}  // namespace engine
