#pragma once
// A node of a one-shot effect layout that hides itself when any timeline of its layout ends.

#include "common/GameObject.h"

class GameObjectAutoHide : public GameObject {
  public:
    ENGINE_CREATE_FUNC(GameObjectAutoHide)
    void onTimelineCompleted(const char* sequenceName) override;

  protected:
    GameObjectAutoHide() = default;
};
