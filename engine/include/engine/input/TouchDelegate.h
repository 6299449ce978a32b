#pragma once
// The two kinds of touch handler.
//
// Targeted: one touch at a time. `onTouchBegan` answers whether the handler claims the touch;
// only a claimer gets its moves, end or cancel. Standard: every touch that no targeted handler
// swallowed, as a list, for each phase.

#include <vector>

namespace engine {

class Event;
class Touch;

using TouchList = std::vector<Touch*>;

class TouchDelegate {
  public:
    virtual ~TouchDelegate() = default;

    virtual bool onTouchBegan(Touch* touch, Event* event) { return false; }
    virtual void onTouchMoved(Touch* touch, Event* event) {}
    virtual void onTouchEnded(Touch* touch, Event* event) {}
    virtual void onTouchCancelled(Touch* touch, Event* event) {}

    virtual void onTouchesBegan(const TouchList& touches, Event* event) {}
    virtual void onTouchesMoved(const TouchList& touches, Event* event) {}
    virtual void onTouchesEnded(const TouchList& touches, Event* event) {}
    virtual void onTouchesCancelled(const TouchList& touches, Event* event) {}
};

}  // namespace engine
