#pragma once
// An owning reference to an engine object: holds one reference for as long as it points at the
// object, so an owner says what it keeps by the type of the member instead of by matching
// retain and release calls in its constructor, its setters and its destructor.
//
//     RefPtr<Texture2D> mTexture;            // a member that keeps its texture
//     mTexture = texture;                    // retains the new one, releases the old one
//     RefPtr<Ref> keep(target);              // keeps a callback's target for this scope
//     target->call();                        // may remove the target from the tree
//
// Assigning the object it already holds changes nothing; moving hands the reference on and
// leaves the source empty. `adopt` takes over a reference the caller already holds (a `new`
// object's first one) instead of adding one.

#include <cstddef>
#include <type_traits>
#include <utility>

#include "engine/base/Ref.h"

namespace engine {

template <class T>
class RefPtr {
  public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* object) : mObject(object) {
        if (mObject) mObject->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.mObject) {}
    RefPtr(RefPtr&& other) noexcept : mObject(std::exchange(other.mObject, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    RefPtr(const RefPtr<U>& other) : RefPtr(other.get()) {}
    ~RefPtr() {
        if (mObject) mObject->release();
    }

    RefPtr& operator=(T* object) {
        reset(object);
        return *this;
    }
    RefPtr& operator=(const RefPtr& other) {
        reset(other.mObject);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) {
            T* old = std::exchange(mObject, std::exchange(other.mObject, nullptr));
            if (old) old->release();
        }
        return *this;
    }

    // Holds `object` instead (retained), then lets the old one go; the old one is released last,
    // so an object that holds the only reference to its replacement's owner stays safe.
    void reset(T* object = nullptr) {
        if (object == mObject) return;
        if (object) object->retain();
        T* old = std::exchange(mObject, object);
        if (old) old->release();
    }

    // A RefPtr that takes over one reference the caller holds already.
    static RefPtr adopt(T* object) {
        RefPtr p;
        p.mObject = object;
        return p;
    }

    T* get() const { return mObject; }
    T* operator->() const { return mObject; }
    T& operator*() const { return *mObject; }
    operator T*() const { return mObject; }

  private:
    T* mObject = nullptr;
};

}  // namespace engine
