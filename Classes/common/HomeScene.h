#pragma once
// The screen whose layout is "home_main.ccbi"; its root is the HomeMainLayer.

#include "common/BaseScene.h"
#include "engine/scene/Scene.h"

class HomeScene : public BaseScene {
  public:
    ENGINE_CREATE_FUNC(HomeScene)

  protected:
    HomeScene() { mLayoutFile = "home_main.ccbi"; }
};
