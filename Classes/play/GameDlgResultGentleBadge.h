#pragma once
// The small badge of the result dialog ("game_dlg_result_gentle.ccbi") that shows a play was
// judged gently; hidden after any other play.

#include "common/GameObject.h"

class GameDlgResultGentleBadge : public GameObject {
  public:
    ENGINE_CREATE_FUNC(GameDlgResultGentleBadge)
    void onEnter() override;

  protected:
    GameDlgResultGentleBadge() = default;
};
