#pragma once
// The three-second countdown shown when a paused play is resumed. While on stage it takes every
// touch (priority 0, swallowing), so nothing underneath can be pressed. When a timeline of its
// layout ends it runs its handler, gives up the touches and removes itself.

#include "common/GameObject.h"
#include "engine/base/FastDelegate.h"

class GameResumeCountDown : public GameObject {
  public:
    ENGINE_CREATE_FUNC(GameResumeCountDown)

    static constexpr int kTouchPriority = 0;

    void setAniHandler(FastDelegate<void()> handler) { aniHandler = handler; }

    void onTimelineCompleted(const char* sequenceName) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override { return true; }
    void onEnter() override;
    void onExit() override;

  protected:
    GameResumeCountDown() = default;

  private:
    FastDelegate<void()> aniHandler;
};
