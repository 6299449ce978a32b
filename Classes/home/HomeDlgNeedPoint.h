#pragma once
// The message dialog of "home_dlg_needpoint.ccbi": the balance is below the song's cost. OK closes the ready
// dialog, close keeps it. It is a plain message box; the class exists so that its layout can name it as root.

#include "common/DlgMessageBox.h"

class HomeDlgNeedPoint : public DlgMessageBox {
  public:
    ENGINE_CREATE_FUNC(HomeDlgNeedPoint)

  protected:
    HomeDlgNeedPoint() = default;
};
