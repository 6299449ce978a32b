#include "home/HomeDlgFreeSongTutorial.h"

#include "common/DialogBaseAdapter.h"
#include "common/SoundManager.h"

DialogBase* HomeDlgFreeSongTutorial::createDialog(engine::Node* parent) {
    DialogBaseAdapter* adapter = DialogBaseAdapter::create();
    return adapter ? adapter->showDialog(parent, "home_dlg_freesongtutorial.ccbi") : nullptr;
}

void HomeDlgFreeSongTutorial::onBtnClose(engine::Ref* sender, unsigned int controlEvent) {
    // While starting, close does nothing, so it must not count as closing either.
    if (!mStarting) mClosed = true;
    HomeReadyGame::onBtnClose(sender, controlEvent);
}

void HomeDlgFreeSongTutorial::onBackBtnClicked() {
    onBtnClose(nullptr, 0);
}

void HomeDlgFreeSongTutorial::onEnter() {
    HomeReadyGame::onEnter();
    mClosed = false;
    SoundManager::Inst()->enqueueEffect("tutorial_7.mp3");
}

void HomeDlgFreeSongTutorial::onExit() {
    HomeReadyGame::onExit();
    // Close pressed during a download and then "keep downloading" still ends in a game: once the
    // start sequence has begun the home screen must not treat the tutorial as closed while it
    // fades to the play screen.
    if (mHandler) mHandler(mStarting || !mClosed ? 1 : 0);
}
