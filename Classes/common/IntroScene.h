#pragma once
// The screen whose layout is "intro_main.ccbi"; its root is the IntroMainLayer.

#include "common/BaseScene.h"
#include "engine/scene/Scene.h"

class IntroScene : public BaseScene {
  public:
    ENGINE_CREATE_FUNC(IntroScene)

  protected:
    IntroScene() { mLayoutFile = "intro_main.ccbi"; }
};
