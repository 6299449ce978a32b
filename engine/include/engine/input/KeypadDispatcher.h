#pragma once
// Delivers the back and menu keys to every registered key handler, in order of registration.
// Registration changes during a delivery take effect after it; a handler removed during a
// delivery is not called again in it. A handler that is an engine object is retained while
// registered.

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/input/KeypadDelegate.h"

namespace engine {

class Ref;

class KeypadDispatcher {
  public:
    enum class Key { Back, Menu };

    KeypadDispatcher() = default;
    ~KeypadDispatcher();
    KeypadDispatcher(const KeypadDispatcher&) = delete;
    KeypadDispatcher& operator=(const KeypadDispatcher&) = delete;

    void addDelegate(KeypadDelegate* delegate);
    void removeDelegate(KeypadDelegate* delegate);
    void removeAllDelegates();
    bool isRegistered(const KeypadDelegate* delegate) const;

    // Answers whether any handler received the key.
    bool dispatchKey(Key key);

  private:
    struct Change {
        KeypadDelegate* delegate;
        bool add;
    };
    void apply(const Change& change);

    struct Entry {
        KeypadDelegate* delegate;  // null once removed
        RefPtr<Ref> ref;           // the delegate as an engine object, or null
    };
    std::vector<Entry> mDelegates;
    std::vector<Change> mChanges;
    bool mLocked = false;
};

}  // namespace engine
