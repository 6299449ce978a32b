#pragma once
// The free-song tutorial ("home_dlg_freesongtutorial.ccbi"): the ready-game dialog offered by
// itself with the first catalog song, without a preview. When it leaves the stage it tells its
// handler 1 when the game was started and 0 when the player closed it. Once the start sequence
// has begun it reports 1 even if close was pressed during the download before.

#include "engine/base/FastDelegate.h"
#include "home/HomeReadyGame.h"

class HomeDlgFreeSongTutorial : public HomeReadyGame {
  public:
    ENGINE_CREATE_FUNC(HomeDlgFreeSongTutorial)

    // Shows "home_dlg_freesongtutorial.ccbi" over `parent`; null (logged) when it fails.
    static DialogBase* createDialog(engine::Node* parent);

    void setHandler(FastDelegate<void(int)> handler) { mHandler = handler; }
    bool isClosed() const { return mClosed; }

    void playPreviewSong(bool play) override {}
    void onBtnClose(engine::Ref* sender, unsigned int controlEvent) override;
    void onBackBtnClicked() override;
    void onEnter() override;
    void onExit() override;

  protected:
    HomeDlgFreeSongTutorial() = default;

  private:
    bool mClosed = false;
    FastDelegate<void(int)> mHandler;
};
