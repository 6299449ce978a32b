#pragma once
// Actions that happen at once: show, hide, place, remove, and calls back into game code.
//
// A call action holds a member function of an object. When that object is an engine object it
// is retained for as long as the action lives, so the call never reaches a destroyed object.

#include <type_traits>

#include "engine/action/Action.h"
#include "engine/base/FastDelegate.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Point.h"

namespace engine {

class Show : public ActionInstant {
  public:
    static Show* create();
    Show* clone() const override;
    void update(float t) override;
};

class Hide : public ActionInstant {
  public:
    static Hide* create();
    Hide* clone() const override;
    void update(float t) override;
};

class ToggleVisibility : public ActionInstant {
  public:
    static ToggleVisibility* create();
    ToggleVisibility* clone() const override;
    void update(float t) override;
};

class Place : public ActionInstant {
  public:
    static Place* create(const Point& position);
    explicit Place(const Point& position) : mPosition(position) {}
    Place* clone() const override;
    void update(float t) override;

  private:
    Point mPosition;
};

// Removes the target from its parent (with cleanup unless told otherwise).
class RemoveSelf : public ActionInstant {
  public:
    static RemoveSelf* create(bool cleanup = true);
    explicit RemoveSelf(bool cleanup) : mCleanup(cleanup) {}
    RemoveSelf* clone() const override;
    void update(float t) override;

  private:
    bool mCleanup;
};

// Keeps the object of a call action alive while the action lives.
class CallTargetHolder {
  public:
    template <class T>
    void hold(T* object) {
        if constexpr (std::is_base_of_v<Ref, T>) mRef = object;
    }

  private:
    RefPtr<Ref> mRef;
};

// Calls `object->method()`.
class CallFunc : public ActionInstant {
  public:
    template <class T, class Base>
    static CallFunc* create(T* object, void (Base::*method)()) {
        auto* action = new CallFunc(FastDelegate<void()>(object, method));
        action->mHolder.hold(object);
        return finishCreate(action, true);
    }
    explicit CallFunc(const FastDelegate<void()>& callback, const CallTargetHolder& holder = {})
        : mCallback(callback), mHolder(holder) {}
    CallFunc* clone() const override;
    void update(float t) override;

  private:
    FastDelegate<void()> mCallback;
    CallTargetHolder mHolder;
};

// Calls `object->method(node)` with the action's target.
class CallFuncN : public ActionInstant {
  public:
    template <class T, class Base>
    static CallFuncN* create(T* object, void (Base::*method)(Node*)) {
        auto* action = new CallFuncN(FastDelegate<void(Node*)>(object, method));
        action->mHolder.hold(object);
        return finishCreate(action, true);
    }
    explicit CallFuncN(const FastDelegate<void(Node*)>& callback, const CallTargetHolder& holder = {})
        : mCallback(callback), mHolder(holder) {}
    CallFuncN* clone() const override;
    void update(float t) override;

  private:
    FastDelegate<void(Node*)> mCallback;
    CallTargetHolder mHolder;
};

// Calls `object->method(payload)`; the payload is retained by the action (and by its clones).
class CallFuncO : public ActionInstant {
  public:
    template <class T, class Base>
    static CallFuncO* create(T* object, void (Base::*method)(Ref*), Ref* payload) {
        auto* action = new CallFuncO(FastDelegate<void(Ref*)>(object, method), payload);
        action->mHolder.hold(object);
        return finishCreate(action, true);
    }
    CallFuncO(const FastDelegate<void(Ref*)>& callback, Ref* payload, const CallTargetHolder& holder = {});
    ~CallFuncO() override;
    CallFuncO* clone() const override;
    void update(float t) override;
    Ref* getObject() const { return mPayload.get(); }

  private:
    FastDelegate<void(Ref*)> mCallback;
    RefPtr<Ref> mPayload;
    CallTargetHolder mHolder;
};

}  // namespace engine
