#pragma once
// The result dialog's score: counts only upwards, over 2 s whatever the score.

#include "widgets/HomeMyPoint.h"

class GameDlgResultScore : public HomeMyPoint {
  public:
    ENGINE_CREATE_FUNC(GameDlgResultScore)

    static constexpr double kCountSeconds = 2.0;

    void update(float dt) override;

  protected:
    GameDlgResultScore() = default;
};
