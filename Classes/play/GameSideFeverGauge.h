#pragma once
// A side gauge of seven do-re-mi steps, lit from the bottom. It starts empty whenever it enters
// the stage.

#include <vector>

#include "common/GameObject.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Sprite.h"

class GameSideFeverGauge : public GameObject {
  public:
    ENGINE_CREATE_FUNC(GameSideFeverGauge)

    // Binds the step sprites "mSprDo", "mSprRe", "mSprMi", "mSprPa", "mSprSol", "mSprRa", "mSprSi".
    const engine::LayoutMemberTable* getLayoutMembers() const override;

    // Shows the first `steps` steps from the bottom and hides the rest.
    void setGauge(int steps);
    // Lists the steps Do first and hides all seven.
    void initControl();
    const std::vector<engine::Sprite*>& getSteps() const { return mSteps; }

    void onEnter() override;

  protected:
    GameSideFeverGauge() = default;

  private:
    engine::RefPtr<engine::Sprite> mSpr[7];
    std::vector<engine::Sprite*> mSteps;  // the bound steps, Do first; borrowed from mSpr
};
