#pragma once
// The message dialog of "home_dlg_canceldownload.ccbi": close was pressed during a download. OK cancels (the
// ready dialog stays idle), close keeps downloading (the preparation starts again). It is a plain message
// box; the class exists so that its layout can name it as root.

#include "common/DlgMessageBox.h"

class HomeDlgCancelDownload : public DlgMessageBox {
  public:
    ENGINE_CREATE_FUNC(HomeDlgCancelDownload)

  protected:
    HomeDlgCancelDownload() = default;
};
