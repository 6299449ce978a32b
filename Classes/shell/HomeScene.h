#pragma once
// The screen whose layout is "home_main.ccbi"; its root is the HomeMainLayer.

#include "engine/scene/Scene.h"
#include "shell/BaseScene.h"

class HomeScene : public BaseScene {
  public:
    ENGINE_CREATE_FUNC(HomeScene)

  protected:
    HomeScene() { mLayoutFile = "home_main.ccbi"; }
};
