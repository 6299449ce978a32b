#pragma once
// Named broadcasts inside the game ("come_to_background", "come_to_foreground").
//
// An observer is an object plus one of its member functions taking the posted object (often
// null). Posting calls every observer of the name in the order they were added. Observers
// added during a post hear the next one; observers removed during a post are not called again.
// An observer that is an engine object is retained while it is being called, so it may remove
// itself (and go) from inside its own call; it is not retained otherwise.

#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/FastDelegate.h"
#include "engine/base/Ref.h"

namespace engine {

class NotificationCenter {
  public:
    using Callback = FastDelegate<void(Ref*)>;

    static NotificationCenter* getInstance();

    // Adds `target->method` for `name`. With `sender` set, only posts of that object reach it.
    // Adding the same target for the same name twice keeps the first.
    template <class T, class Base>
    void addObserver(T* target, void (Base::*method)(Ref*), const std::string& name, Ref* sender = nullptr) {
        Ref* ref = nullptr;
        if constexpr (std::is_base_of_v<Ref, T>) ref = target;
        add(static_cast<void*>(target), ref, Callback(target, method), name, sender);
    }
    void removeObserver(const void* target, const std::string& name);
    // Answers how many were removed.
    int removeAllObservers(const void* target);
    void removeEveryObserver();

    void postNotification(const std::string& name, Ref* object = nullptr);

    std::size_t observerCount(const std::string& name) const;

  private:
    struct Observer {
        unsigned long id;
        void* target;  // not owned
        Ref* ref;      // the target as an engine object, or null
        Callback callback;
        std::string name;
        Ref* sender;  // not owned
    };
    NotificationCenter() = default;
    void add(void* target, Ref* ref, const Callback& callback, const std::string& name, Ref* sender);

    std::vector<Observer> mObservers;
    unsigned long mNextId = 1;
};

}  // namespace engine
