#pragma once
// The swaying decoration at the top of the home screen: two sprites that lean and shift in
// opposite directions, a cycle every 2 s, for as long as the screen is shown.

#include "common/GameObject.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Sprite.h"

class HomeTopAni : public GameObject {
  public:
    ENGINE_CREATE_FUNC(HomeTopAni)

    // Starts one cycle on both sprites.
    void timerToAnimate();
    // One cycle on `sprite`: lean by 8 degrees and shift by 5 points to one side, back, to the
    // other side, back (0.5 s each); `direction` picks which side comes first.
    void animationWithSprite(engine::Sprite* sprite, bool direction);

    void onEnter() override;
    const engine::LayoutMemberTable* getLayoutMembers() const override;

    engine::Sprite* getSprite(int index) const { return index == 0 ? mSpr01 : mSpr02; }

  protected:
    HomeTopAni() = default;

  private:
    engine::RefPtr<engine::Sprite> mSpr01;
    engine::RefPtr<engine::Sprite> mSpr02;
};
