#pragma once
// The pause dialog: resume (also its close button and the back key) or go home. It talks to the
// play screen only through numbered messages: 1 opened, 2 resume, 3 home.

#include "common/DialogBase.h"

class GameDlgPause : public DialogBase {
  public:
    ENGINE_CREATE_FUNC(GameDlgPause)

    static constexpr int kMsgOpened = 1;
    static constexpr int kMsgResume = 2;
    static constexpr int kMsgHome = 3;

    // Shows "game_dlg_pause.ccbi" over `layer`; null (logged, nothing attached) when it fails.
    static GameDlgPause* createDialog(engine::Node* layer);

    // Tells the play screen the code (when the dialog is shown over one), then hides if asked.
    void sendMsgToMainLayer(int code, bool hide);

    void onBtnResume(engine::Ref* sender, unsigned int controlEvent);
    void onBtnClose(engine::Ref* sender, unsigned int controlEvent);
    void onBtnHome(engine::Ref* sender, unsigned int controlEvent);
    void onBackBtnClicked() override;

    const engine::LayoutMemberTable* getLayoutMembers() const override;
    engine::ControlHandler onResolveControlSelector(engine::Ref* target, const char* selectorName,
                                                    engine::Node* node) override;
    // Tells the play screen it opened (1) and queues "game_dlg_pause.mp3".
    void onEnter() override;

  protected:
    GameDlgPause() = default;
};
