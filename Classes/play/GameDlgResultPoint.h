#pragma once
// The result dialog's song price, which can show the points being spent on a replay.

#include "widgets/HomeReadyGamePoint.h"

class GameDlgResultPoint : public HomeReadyGamePoint {
  public:
    ENGINE_CREATE_FUNC(GameDlgResultPoint)

    // Adds "game_pointout.ccbi" (scale 0.6 at (28, -2)) and queues "home_game_start.mp3".
    void playSpendPointAni();

  protected:
    GameDlgResultPoint() = default;
};
