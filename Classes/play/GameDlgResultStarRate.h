#pragma once
// The result dialog's stars ("star0" to "star3").

#include "widgets/HomeReadyGameStarRate.h"

class GameDlgResultStarRate : public HomeReadyGameStarRate {
  public:
    ENGINE_CREATE_FUNC(GameDlgResultStarRate)

  protected:
    GameDlgResultStarRate() = default;
};
