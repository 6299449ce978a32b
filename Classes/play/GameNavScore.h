#pragma once
// The seven-digit score at the top of the play screen, leading zeros shown, in the
// "top_point_%d.png" digit pictures. A score past seven digits shows 9999999.

#include "common/GameObject.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Sprite.h"

class GameNavScore : public GameObject {
  public:
    ENGINE_CREATE_FUNC(GameNavScore)

    // Binds "mScoreBase" (any node) and the digit sprites "mNum1" (units) to "mNum1000000".
    const engine::LayoutMemberTable* getLayoutMembers() const override;
    // The digit sprite for a power of ten: 0 the units ... 6 the millions.
    engine::Sprite* getDigit(int power) const { return power >= 0 && power < 7 ? mNum[power] : nullptr; }

    // Shows the score; a negative score shows as 0.
    void setScore(int score);

  protected:
    GameNavScore() = default;

  private:
    engine::RefPtr<engine::Node> mScoreBase;
    engine::RefPtr<engine::Sprite> mNum[7];  // mNum1, mNum10, ... mNum1000000
};
