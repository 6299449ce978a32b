#pragma once
// The message that ends the first-run tutorial in the existing-user economy
// ("tutorial_dlg_complete.ccbi"); it cheers as it opens.

#include "common/DlgMessageBox.h"

class TutorialDlgComplete : public DlgMessageBox {
  public:
    ENGINE_CREATE_FUNC(TutorialDlgComplete)

    // Queues "tutorial_finished.mp3" once the message box is up.
    void onEnter() override;

  protected:
    TutorialDlgComplete() = default;
};
