#pragma once
// The screen whose layout is "tutorial_main.ccbi"; its root is the TutorialMainLayer.

#include "engine/scene/Scene.h"
#include "shell/BaseScene.h"

class TutorialScene : public BaseScene {
  public:
    ENGINE_CREATE_FUNC(TutorialScene)

  protected:
    TutorialScene() { mLayoutFile = "tutorial_main.ccbi"; }
};
