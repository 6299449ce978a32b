/*
 * Routes touches to two kinds of delegates: targeted ones, asked about each touch separately, and
 * standard ones, given the remaining touches as one list. A targeted handler that accepts a touch
 * at its beginning claims it and alone decides whether it is swallowed, which hides it from later
 * targeted handlers and from the standard ones. Both lists are sorted by priority, lowest first.
 * During a dispatch they are locked: removals take effect immediately, while other changes wait in
 * a queue that is replayed at the end.
 */
#include "engine/input/TouchDispatcher.h"

#include <algorithm>

#include "engine/base/RefPtr.h"
#include "engine/input/Touch.h"

namespace engine {
namespace {

// The values index kPhases in dispatch(), so both must keep the same order.
enum Phase { kBegan, kMoved, kEnded, kCancelled };

Ref* asRef(TouchDelegate* delegate) {
    return dynamic_cast<Ref*>(delegate);
}

}  // namespace

// Lives on the heap behind a unique_ptr, so a pointer to it stays valid while its list is
// rearranged. It is freed only when sortHandlers() sweeps out removed entries.
struct TouchDispatcher::Handler {
    TouchDelegate* delegate = nullptr;
    RefPtr<Ref> ref;  // the delegate as an engine object, or null
    int priority = 0;
    bool swallows = false;
    bool targeted = false;
    bool removed = false;
    unsigned long order = 0;
    // Touches accepted in onTouchBegan, matched by address; callers must therefore pass the same
    // Touch object through all phases.
    std::vector<Touch*> claimed;
};

// A request to change the lists, applied at once or queued during a dispatch. RemoveAll carries a
// null delegate, and Priority uses only the delegate and the priority.
struct TouchDispatcher::Change {
    enum Kind { Add, Remove, RemoveAll, Priority } kind;
    TouchDelegate* delegate;
    int priority;
    bool swallows;
    bool targeted;
};

TouchDispatcher::TouchDispatcher() = default;

TouchDispatcher::~TouchDispatcher() {
    // Cleared so that the removal below is carried out now and not queued.
    mLocked = false;
    removeAllDelegates();
}

// Skips handlers already marked removed, so a delegate counts as gone as soon as forget() has run,
// even before its entry is erased.
TouchDispatcher::Handler* TouchDispatcher::find(const TouchDelegate* delegate) const {
    for (auto* list : {&mTargeted, &mStandard})
        for (auto& h : *list)
            if (h->delegate == delegate && !h->removed) return h.get();
    return nullptr;
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches) {
    if (delegate) apply({Change::Add, delegate, priority, swallowsTouches, true});
}

void TouchDispatcher::addStandardDelegate(TouchDelegate* delegate, int priority) {
    if (delegate) apply({Change::Add, delegate, priority, false, false});
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    if (delegate) apply({Change::Remove, delegate, 0, false, false});
}

void TouchDispatcher::removeAllDelegates() {
    apply({Change::RemoveAll, nullptr, 0, false, false});
}

void TouchDispatcher::setPriority(int priority, TouchDelegate* delegate) {
    if (delegate) apply({Change::Priority, delegate, priority, false, false});
}

void TouchDispatcher::forget(Handler* h) {
    // Marked at once so the running dispatch skips it; the entry goes when it is unlocked.
    h->removed = true;
    h->claimed.clear();
    // Dropping this reference can destroy the delegate, so it comes last, after the handler is
    // marked removed.
    h->ref = nullptr;
}

void TouchDispatcher::apply(const Change& change) {
    if (mLocked) {
        // Removal is immediate in effect (no further calls); everything else waits.
        if (change.kind == Change::Remove) {
            if (Handler* h = find(change.delegate)) forget(h);
        } else if (change.kind == Change::RemoveAll) {
            for (auto* list : {&mTargeted, &mStandard})
                for (auto& h : *list)
                    if (!h->removed) forget(h.get());
        }
        // Removals are queued too, so that adding and then removing a delegate within one dispatch
        // leaves it unregistered after the replay.
        mChanges.push_back(change);
        return;
    }
    switch (change.kind) {
        case Change::Add: {
            // Both lists are searched, so a delegate is registered once, as targeted or standard;
            // a second add changes nothing, not even the priority.
            if (find(change.delegate)) return;
            auto h = std::make_unique<Handler>();
            h->delegate = change.delegate;
            h->priority = change.priority;
            h->swallows = change.swallows;
            h->targeted = change.targeted;
            h->order = mNextOrder++;
            h->ref = asRef(change.delegate);
            (change.targeted ? mTargeted : mStandard).push_back(std::move(h));
            break;
        }
        case Change::Remove:
            if (Handler* h = find(change.delegate)) forget(h);
            break;
        case Change::RemoveAll:
            for (auto* list : {&mTargeted, &mStandard})
                for (auto& h : *list)
                    if (!h->removed) forget(h.get());
            break;
        case Change::Priority:
            if (Handler* h = find(change.delegate)) h->priority = change.priority;
            break;
    }
    sortHandlers();
}

void TouchDispatcher::sortHandlers() {
    for (auto* list : {&mTargeted, &mStandard}) {
        list->erase(std::remove_if(list->begin(), list->end(), [](const auto& h) { return h->removed; }),
                    list->end());
        // Equal priorities fall back to registration order: priorities 0, -1 and 0, added in that
        // order, are called as second, first, third.
        std::stable_sort(list->begin(), list->end(), [](const auto& a, const auto& b) {
            if (a->priority != b->priority) return a->priority < b->priority;
            return a->order < b->order;
        });
    }
}

// Starts from the live lists and applies the queued changes in order, so the answer during a
// dispatch is what will hold after it. A delegate removed and then added again reports true.
bool TouchDispatcher::isRegistered(const TouchDelegate* delegate) const {
    bool registered = find(delegate) != nullptr;
    for (const Change& c : mChanges) {
        if (c.kind == Change::RemoveAll) registered = false;
        if (c.delegate != delegate) continue;
        if (c.kind == Change::Add) registered = true;
        if (c.kind == Change::Remove) registered = false;
    }
    return registered;
}

int TouchDispatcher::getPriority(const TouchDelegate* delegate) const {
    Handler* h = find(delegate);
    int priority = h ? h->priority : 0;
    for (const Change& c : mChanges)
        if (c.delegate == delegate && (c.kind == Change::Priority || c.kind == Change::Add))
            priority = c.priority;
    return priority;
}

void TouchDispatcher::touchesBegan(const TouchList& touches) {
    dispatch(touches, kBegan);
}

void TouchDispatcher::touchesMoved(const TouchList& touches) {
    dispatch(touches, kMoved);
}

void TouchDispatcher::touchesEnded(const TouchList& touches) {
    dispatch(touches, kEnded);
}

void TouchDispatcher::touchesCancelled(const TouchList& touches) {
    dispatch(touches, kCancelled);
}

void TouchDispatcher::dispatch(const TouchList& touches, int phase) {
    // A dispatch started from inside a handler is dropped whole, since the lists are already being
    // walked.
    if (!mDispatchEvents || touches.empty() || mLocked) return;
    mLocked = true;
    static const Event::Phase kPhases[] = {Event::Phase::Began, Event::Phase::Moved, Event::Phase::Ended,
                                           Event::Phase::Cancelled};
    Event event(kPhases[phase]);
    // Starts as the full list and loses each swallowed touch. If A is swallowed out of A and B,
    // the standard handlers receive only B; if both are, they are not called.
    TouchList remaining = touches;

    for (Touch* touch : touches) {
        mCurrentTime = touch->getTime();
        bool swallowed = false;
        for (std::size_t i = 0; i < mTargeted.size() && !swallowed; ++i) {
            Handler* h = mTargeted[i].get();
            if (h->removed) continue;
            // A handler may unregister and release itself inside its own call.
            const RefPtr<Ref> keep(h->ref);
            if (phase == kBegan) {
                // Returning false declines the touch: the handler hears none of its later phases,
                // and the next handler is asked.
                if (!h->delegate->onTouchBegan(touch, &event)) continue;
                // A handler that went away inside its own call still swallows what it claimed
                // (a dialog closed by a touch must not pass that touch to the screen below).
                if (!h->removed) h->claimed.push_back(touch);
                swallowed = h->swallows;
                continue;
            }
            auto claim = std::find(h->claimed.begin(), h->claimed.end(), touch);
            if (claim == h->claimed.end()) continue;
            // Ended and cancelled finish the claim. It is erased before the callback because a
            // handler that unregisters itself there clears this vector and would leave the
            // iterator dangling.
            if (phase != kMoved) h->claimed.erase(claim);
            // Swallowing applies in each phase, so a claimed touch stays hidden from the handlers
            // below until it ends.
            swallowed = h->swallows;
            if (phase == kMoved) h->delegate->onTouchMoved(touch, &event);
            if (phase == kEnded) h->delegate->onTouchEnded(touch, &event);
            if (phase == kCancelled) h->delegate->onTouchCancelled(touch, &event);
        }
        if (swallowed)
            remaining.erase(std::remove(remaining.begin(), remaining.end(), touch), remaining.end());
    }

    if (!remaining.empty()) {
        // Standard handlers get one call for the whole batch, so the first remaining touch
        // supplies the time.
        mCurrentTime = remaining.front()->getTime();
        for (std::size_t i = 0; i < mStandard.size(); ++i) {
            Handler* h = mStandard[i].get();
            if (h->removed) continue;
            // A handler may unregister and release itself inside its own call.
            const RefPtr<Ref> keep(h->ref);
            if (phase == kBegan) h->delegate->onTouchesBegan(remaining, &event);
            if (phase == kMoved) h->delegate->onTouchesMoved(remaining, &event);
            if (phase == kEnded) h->delegate->onTouchesEnded(remaining, &event);
            if (phase == kCancelled) h->delegate->onTouchesCancelled(remaining, &event);
        }
    }

    // Must come before the replay, or apply() would put the changes back in the queue.
    mLocked = false;
    mCurrentTime = Touch::kNoTime;
    std::vector<Change> changes;
    // Emptied before the replay, so isRegistered() and getPriority() do not count a change both as
    // applied and as pending.
    changes.swap(mChanges);
    for (const Change& c : changes)
        apply(c);
    sortHandlers();
}

}  // namespace engine
