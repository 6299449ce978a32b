#pragma once
// A layer of a one-shot effect layout that hides itself when any timeline of its layout ends.

#include "engine/layout/TimelineDelegate.h"
#include "engine/scene/Layer.h"

class GameLayerObjectAutoHide : public engine::Layer, public engine::TimelineDelegate {
  public:
    ENGINE_CREATE_FUNC(GameLayerObjectAutoHide)

    void onTimelineCompleted(const char* sequenceName) override;
    // Becomes the delegate of the animation manager its layout left on it; drops it on leaving.
    void onEnter() override;
    void onExit() override;

  protected:
    GameLayerObjectAutoHide() = default;
};
