#pragma once
// The screen whose layout is "tutorial_main.ccbi"; its root is the TutorialMainLayer.

#include "common/BaseScene.h"
#include "engine/scene/Scene.h"

class TutorialScene : public BaseScene {
  public:
    ENGINE_CREATE_FUNC(TutorialScene)

  protected:
    TutorialScene() { mLayoutFile = "tutorial_main.ccbi"; }
};
