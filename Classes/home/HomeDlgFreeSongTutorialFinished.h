#pragma once
// The congratulation after the free-song tutorial ("home_dlg_freesongtutorial_finished_android.ccbi",
// or "home_dlg_freesongtutorial_finished.ccbi" in the larger economy): OK 1, close or back key 0.

#include "common/DlgMessageBox.h"

class HomeDlgFreeSongTutorialFinished : public DlgMessageBox {
  public:
    ENGINE_CREATE_FUNC(HomeDlgFreeSongTutorialFinished)
    void onEnter() override;

  protected:
    HomeDlgFreeSongTutorialFinished() = default;
};
