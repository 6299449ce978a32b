#pragma once
// Reference-counted base of every engine object that lives in the scene graph.
//
// A new object starts with a count of 1, owned by whoever created it. `autorelease` hands that
// ownership to the current release pool, which the director drains after every frame: an object
// that nobody retained by then is destroyed. Parents retain their children; owners retain the
// members they bind from layouts.

#include <cstdint>

namespace engine {

class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Drops one reference; destroys the object when none is left.
    void release();
    // Schedules one release for the end of the current frame and answers this object.
    Ref* autorelease();

    unsigned int getReferenceCount() const { return mReferenceCount; }

  protected:
    Ref();

  private:
    unsigned int mReferenceCount = 1;
};

// Retains the new value, releases the old one; safe when both are the same object.
template <class T>
void safeAssign(T*& slot, T* value) {
    if (slot == value) return;
    if (value) value->retain();
    if (slot) slot->release();
    slot = value;
}

template <class T>
void safeRelease(T*& slot) {
    if (slot) {
        slot->release();
        slot = nullptr;
    }
}

// The end of two-phase creation, which every create function of the engine, the toolkit and the
// game goes through: an object whose initialisation succeeded goes to the release pool and is
// answered; one whose initialisation failed is destroyed and null is answered. Objects with no
// initialisation that can fail pass `true`.
template <class T>
T* finishCreate(T* object, bool initialised) {
    if (initialised) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

}  // namespace engine

// The two-phase creation most classes share: `create()` constructs, runs `init()` and finishes
// through engine::finishCreate.
#define ENGINE_CREATE_FUNC(Type)                               \
    static Type* create() {                                    \
        Type* object = new Type();                             \
        return ::engine::finishCreate(object, object->init()); \
    }
