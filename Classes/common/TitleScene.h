#pragma once
// The screen whose layout is "title_main.ccbi"; its root is the TitleMainLayer.

#include "common/BaseScene.h"
#include "engine/scene/Scene.h"

class TitleScene : public BaseScene {
  public:
    ENGINE_CREATE_FUNC(TitleScene)

    // An engine scene holding a new title screen, ready for the director.
    static engine::Scene* scene();

  protected:
    TitleScene() { mLayoutFile = "title_main.ccbi"; }
};
