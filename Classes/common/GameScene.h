#pragma once
// The screen whose layout is "game_main.ccbi"; its root is the GameMainLayer.

#include "common/BaseScene.h"
#include "engine/scene/Scene.h"

class GameScene : public BaseScene {
  public:
    ENGINE_CREATE_FUNC(GameScene)

  protected:
    GameScene() { mLayoutFile = "game_main.ccbi"; }
};
