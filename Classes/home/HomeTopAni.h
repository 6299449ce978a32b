#pragma once
// The swaying decoration at the top of the home screen: two sprites that lean and shift in
// opposite directions, a cycle every 2 s, for as long as the screen is shown.

#include "common/GameObject.h"

namespace engine {
class Sprite;
}

class HomeTopAni : public GameObject {
  public:
    ENGINE_CREATE_FUNC(HomeTopAni)
    ~HomeTopAni() override;

    // Starts one cycle on both sprites.
    void timerToAnimate();
    // One cycle on `sprite`: lean by 8 degrees and shift by 5 points to one side, back, to the
    // other side, back (0.5 s each); `direction` picks which side comes first.
    void animationWithSprite(engine::Sprite* sprite, bool direction);

    void onEnter() override;
    bool onAssignMember(engine::Ref* target, const char* memberName, engine::Node* node) override;

    engine::Sprite* getSprite(int index) const { return index == 0 ? mSpr01 : mSpr02; }

  protected:
    HomeTopAni() = default;

  private:
    engine::Sprite* mSpr01 = nullptr;
    engine::Sprite* mSpr02 = nullptr;
};
