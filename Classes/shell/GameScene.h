#pragma once
// The screen whose layout is "game_main.ccbi"; its root is the GameMainLayer.

#include "engine/scene/Scene.h"
#include "shell/BaseScene.h"

class GameScene : public BaseScene {
  public:
    ENGINE_CREATE_FUNC(GameScene)

  protected:
    GameScene() { mLayoutFile = "game_main.ccbi"; }
};
