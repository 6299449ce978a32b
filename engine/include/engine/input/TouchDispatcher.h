#pragma once
// Hands touches to handlers.
//
// Targeted handlers are asked in ascending priority value (equal values: first registered
// first). For a new touch, each is asked until one claims it; a claimer that swallows keeps
// the touch from every later handler. Moves, ends and cancels go to the handlers that claimed
// the touch. Standard handlers (also by priority) then receive the touches nobody swallowed.
//
// Handlers added, removed or re-prioritised while a dispatch is running take effect after it;
// a handler removed during a dispatch is not called again in it. A handler that is an engine
// object is retained while registered.

#include <memory>
#include <vector>

#include "engine/input/TouchDelegate.h"

namespace engine {

class TouchDispatcher {
  public:
    TouchDispatcher();
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    void addStandardDelegate(TouchDelegate* delegate, int priority);
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    void setPriority(int priority, TouchDelegate* delegate);
    // Whether the handler is (or, after the running dispatch, will be) registered.
    bool isRegistered(const TouchDelegate* delegate) const;
    // The handler's priority, or 0 when it is not registered.
    int getPriority(const TouchDelegate* delegate) const;

    // Switched off, the dispatcher drops every touch (scene transitions do this).
    void setDispatchEvents(bool dispatch) { mDispatchEvents = dispatch; }
    bool isDispatchEvents() const { return mDispatchEvents; }

    void touchesBegan(const TouchList& touches);
    void touchesMoved(const TouchList& touches);
    void touchesEnded(const TouchList& touches);
    void touchesCancelled(const TouchList& touches);

    // While a handler is being called: the time of the touch it was handed (the first of a
    // standard handler's list), Touch::kNoTime otherwise. Handlers further down (a button's
    // control callbacks) read the moment of the touch that made them run here.
    double getCurrentTouchTime() const { return mCurrentTime; }

  private:
    struct Handler;
    struct Change;
    void dispatch(const TouchList& touches, int phase);
    void apply(const Change& change);
    void sortHandlers();
    Handler* find(const TouchDelegate* delegate) const;
    void forget(Handler* handler);

    std::vector<std::unique_ptr<Handler>> mTargeted;
    std::vector<std::unique_ptr<Handler>> mStandard;
    std::vector<Change> mChanges;
    unsigned long mNextOrder = 0;
    bool mLocked = false;
    double mCurrentTime = -1.0e300;  // Touch::kNoTime
    bool mDispatchEvents = true;
};

}  // namespace engine
