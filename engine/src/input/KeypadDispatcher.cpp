#include "engine/input/KeypadDispatcher.h"

#include <algorithm>

#include "engine/base/Ref.h"

namespace engine {
namespace {

Ref* asRef(KeypadDelegate* delegate) {
    return dynamic_cast<Ref*>(delegate);
}

}  // namespace

KeypadDispatcher::~KeypadDispatcher() {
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
    bool registered =
        delegate && std::find(mDelegates.begin(), mDelegates.end(), delegate) != mDelegates.end();
    for (const Change& c : mChanges)
        if (c.delegate == delegate || (!c.delegate && !c.add)) registered = c.add;
    return registered;
}

void KeypadDispatcher::apply(const Change& change) {
    if (!change.add) {
        // Emptied at once so a running delivery skips them; the slots go when it is over.
        for (KeypadDelegate*& slot : mDelegates) {
            if (!slot || (change.delegate && slot != change.delegate)) continue;
            Ref* ref = asRef(slot);
            slot = nullptr;
            if (ref) ref->release();
        }
        if (mLocked) {
            mChanges.push_back(change);
        } else {
            mDelegates.erase(std::remove(mDelegates.begin(), mDelegates.end(), nullptr), mDelegates.end());
        }
        return;
    }
    if (mLocked) {
        mChanges.push_back(change);
        return;
    }
    if (std::find(mDelegates.begin(), mDelegates.end(), change.delegate) != mDelegates.end()) return;
    if (Ref* ref = asRef(change.delegate)) ref->retain();
    mDelegates.push_back(change.delegate);
}

bool KeypadDispatcher::dispatchKeypadMSG(Key key) {
    if (mLocked) return false;
    mLocked = true;
    bool delivered = false;
    for (std::size_t i = 0; i < mDelegates.size(); ++i) {
        KeypadDelegate* d = mDelegates[i];
        if (!d) continue;
        Ref* ref = asRef(d);
        if (ref) ref->retain();
        if (key == Key::Back) d->keyBackClicked();
        if (key == Key::Menu) d->keyMenuClicked();
        if (ref) ref->release();
        delivered = true;
    }
    mLocked = false;
    mDelegates.erase(std::remove(mDelegates.begin(), mDelegates.end(), nullptr), mDelegates.end());
    std::vector<Change> changes;
    changes.swap(mChanges);
    for (const Change& c : changes)
        apply(c);
    return delivered;
}

}  // namespace engine
