#pragma once
// The animated picture of the cross-promotion button on the home screen. Every time it enters the
// stage it builds its 18-frame animation ("jump0001.png" to "jump0018.png" of "home_appjump.plist",
// 24 frames a second, forever). The press itself comes from a separate button of the home layout.

#include "common/GameObject.h"

class HomeAppJump : public GameObject {
  public:
    ENGINE_CREATE_FUNC(HomeAppJump)

    void loadSprite();
    void onEnter() override;

  protected:
    HomeAppJump() = default;
};
