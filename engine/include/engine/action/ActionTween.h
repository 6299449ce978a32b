#pragma once
// Tweens a number under a key from one value to another and hands each value to the target,
// which must implement ActionTweenDelegate (a scroll view's "zoomScale", say).

#include <string>

#include "engine/action/Action.h"

namespace engine {

class ActionTweenDelegate {
  public:
    virtual ~ActionTweenDelegate() = default;
    virtual void updateTweenAction(float value, const std::string& key) = 0;
};

class ActionTween : public ActionInterval {
  public:
    static ActionTween* create(float duration, const std::string& key, float from, float to);
    ActionTween(float duration, const std::string& key, float from, float to);
    ActionTween* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    std::string mKey;
    float mFrom, mTo;
    ActionTweenDelegate* mDelegate = nullptr;  // the target, seen through its tween interface
};

}  // namespace engine
