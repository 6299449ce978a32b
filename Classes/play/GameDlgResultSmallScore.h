#pragma once
// A judgement count or the longest combo on the result dialog; counts as the balance does.

#include "widgets/HomeMyPoint.h"

class GameDlgResultSmallScore : public HomeMyPoint {
  public:
    ENGINE_CREATE_FUNC(GameDlgResultSmallScore)

  protected:
    GameDlgResultSmallScore() = default;
};
