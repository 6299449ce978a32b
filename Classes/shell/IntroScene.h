#pragma once
// The screen whose layout is "intro_main.ccbi"; its root is the IntroMainLayer.

#include "engine/scene/Scene.h"
#include "shell/BaseScene.h"

class IntroScene : public BaseScene {
  public:
    ENGINE_CREATE_FUNC(IntroScene)

  protected:
    IntroScene() { mLayoutFile = "intro_main.ccbi"; }
};
