/*
 * Passes Back and Menu key presses to registered delegates in registration order. While a delivery
 * runs the list is locked: additions are queued, and removals empty their slot at once and are
 * queued as well. When the delivery ends, the queue is replayed in order and empty slots are
 * erased.
 */
#include "engine/input/KeypadDispatcher.h"

#include <algorithm>

#include "engine/base/Ref.h"

namespace engine {

KeypadDispatcher::~KeypadDispatcher() {
    // Unlocked first so that the removal erases the entries directly and does not queue itself.
    mLocked = false;
    removeAllDelegates();
}

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
    if (delegate) apply({delegate, true});
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
    if (delegate) apply({delegate, false});
}

void KeypadDispatcher::removeAllDelegates() {
    apply({nullptr, false});
}

bool KeypadDispatcher::isRegistered(const KeypadDelegate* delegate) const {
    bool registered = delegate && std::any_of(mDelegates.begin(), mDelegates.end(),
                                              [delegate](const Entry& e) { return e.delegate == delegate; });
    // Replays the queue over the current list, the last matching change winning; a null delegate
    // with add false means remove all. Removed and then added again during a delivery therefore
    // gives true.
    for (const Change& c : mChanges)
        if (c.delegate == delegate || (!c.delegate && !c.add)) registered = c.add;
    return registered;
}

void KeypadDispatcher::apply(const Change& change) {
    if (!change.add) {
        // Emptied at once so a running delivery skips them; the slots go when it is over.
        for (Entry& entry : mDelegates) {
            if (!entry.delegate || (change.delegate && entry.delegate != change.delegate)) continue;
            // Out of the list before it goes: its destructor may unregister more.
            RefPtr<Ref> ref = std::move(entry.ref);
            entry.delegate = nullptr;
        }
        if (mLocked) {
            // Queued although the slot is already empty, because it must also cancel an addition
            // queued earlier in the same delivery.
            mChanges.push_back(change);
        } else {
            mDelegates.erase(std::remove_if(mDelegates.begin(), mDelegates.end(),
                                            [](const Entry& e) { return e.delegate == nullptr; }),
                             mDelegates.end());
        }
        return;
    }
    if (mLocked) {
        mChanges.push_back(change);
        return;
    }
    if (isRegistered(change.delegate)) return;
    // The cast gives null for a delegate that is not a Ref; nothing here keeps such a delegate
    // alive, so it must unregister before it is destroyed.
    mDelegates.push_back({change.delegate, RefPtr<Ref>(dynamic_cast<Ref*>(change.delegate))});
}

bool KeypadDispatcher::dispatchKey(Key key) {
    // A key dispatched from inside a handler is dropped, not queued.
    if (mLocked) return false;
    mLocked = true;
    bool delivered = false;
    for (std::size_t i = 0; i < mDelegates.size(); ++i) {
        // A copy: the handler is kept for the length of its call.
        Entry entry = mDelegates[i];
        if (!entry.delegate) continue;
        if (key == Key::Back) entry.delegate->keyBackClicked();
        if (key == Key::Menu) entry.delegate->keyMenuClicked();
        // The result tells that a delegate was present, not that it acted on the key.
        delivered = true;
    }
    mLocked = false;
    std::vector<Change> changes;
    changes.swap(mChanges);
    for (const Change& c : changes)
        apply(c);
    mDelegates.erase(std::remove_if(mDelegates.begin(), mDelegates.end(),
                                    [](const Entry& e) { return e.delegate == nullptr; }),
                     mDelegates.end());
    return delivered;
}

}  // namespace engine
