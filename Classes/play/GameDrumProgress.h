#pragma once
// The drum section's time display: a bar whose width is the fraction of time left and a hand
// that turns once per second of time left.

#include "common/GameObject.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Sprite.h"

class GameDrumProgress : public GameObject {
  public:
    ENGINE_CREATE_FUNC(GameDrumProgress)

    // Binds "mProgressBar" and "mSec", both sprites.
    const engine::LayoutMemberTable* getLayoutMembers() const override;
    engine::Sprite* getProgressBar() const { return mProgressBar; }
    engine::Sprite* getSec() const { return mSec; }

    void initProgress(float total);
    float getProgress() const { return mTimeLeft; }
    // Counts the time down, never below 0, and shows it.
    void updateGame(float frameSeconds) override;

    void changeAnimation(const char* name);

  protected:
    GameDrumProgress() = default;

  private:
    float mTimeLeft = 0.0f;
    float mTotalTime = 0.0f;
    engine::RefPtr<engine::Sprite> mProgressBar;
    engine::RefPtr<engine::Sprite> mSec;
};
