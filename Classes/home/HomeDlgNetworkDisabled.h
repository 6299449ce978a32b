#pragma once
// The message dialog of "home_dlg_networkdisabled.ccbi": a download failed or its file could not be used.
// Either button just closes it. It is a plain message box; the class exists so that its layout can name it as
// root.

#include "common/DlgMessageBox.h"

class HomeDlgNetworkDisabled : public DlgMessageBox {
  public:
    ENGINE_CREATE_FUNC(HomeDlgNetworkDisabled)

  protected:
    HomeDlgNetworkDisabled() = default;
};
