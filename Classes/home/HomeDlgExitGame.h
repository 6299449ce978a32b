#pragma once
// The exit confirmation the back key opens on the home screen ("home_dlg_exitgame.ccbi"): OK ends
// the app, close (or the back key again) stays. Besides "mBtnOk" and "mBtnClose" the layout may
// bind a third button, "mBtnTopClose", so that it gets the dialog's touch priority.

#include "common/DlgMessageBox.h"

class HomeDlgExitGame : public DlgMessageBox {
  public:
    ENGINE_CREATE_FUNC(HomeDlgExitGame)
    const engine::LayoutMemberTable* getLayoutMembers() const override;

  protected:
    HomeDlgExitGame() = default;
};
