/*
 * Shows the pause dialog over a screen and turns its buttons and the back key into codes for that
 * screen. Opening reports itself from onEnter; the resume, close and back paths all end in
 * onBtnResume, so they share one code. Each report goes through sendMsgToMainLayer, which finds
 * the listener through the dialog's adapter.
 */
#include "play/GameDlgPause.h"

#include <cstring>

#include "common/DialogBaseAdapter.h"
#include "common/SoundManager.h"
#include "engine/layout/LayoutMembers.h"
#include "play/GameDlgEventHandler.h"

GameDlgPause* GameDlgPause::createDialog(engine::Node* layer) {
    DialogBaseAdapter* adapter = DialogBaseAdapter::create();
    if (!adapter) return nullptr;
    DialogBase* dialog = adapter->showDialog(layer, "game_dlg_pause.ccbi");
    auto* pause = dynamic_cast<GameDlgPause*>(dialog);
    if (dialog && !pause) adapter->hideDialog();  // some other dialog class: not ours to keep
    return pause;
}

// The code goes out before the dialog hides, so the listener hears it while the dialog is still
// up. A screen that is no GameDlgEventHandler hears nothing, yet the hide still happens; without
// an adapter neither does.
void GameDlgPause::sendMsgToMainLayer(int code, bool hide) {
    if (mAdapter) {
        if (auto* game = dynamic_cast<GameDlgEventHandler*>(mAdapter->getMainLayer()))
            game->onPauseDlgMsg(code);
        if (hide) mAdapter->hideDialog();
    }
}

void GameDlgPause::onBtnResume(engine::Ref*, unsigned int) {
    sendMsgToMainLayer(kMsgResume, true);
}

void GameDlgPause::onBtnClose(engine::Ref* sender, unsigned int controlEvent) {
    onBtnResume(sender, controlEvent);
}

void GameDlgPause::onBtnHome(engine::Ref*, unsigned int) {
    sendMsgToMainLayer(kMsgHome, true);
}

void GameDlgPause::onBackBtnClicked() {
    onBtnClose(nullptr, 0);
}

const engine::LayoutMemberTable* GameDlgPause::getLayoutMembers() const {
    static const engine::LayoutMembers<GameDlgPause> members{
        {"mBtnClose", &GameDlgPause::mButtonMap},
        {"mBtnResume", &GameDlgPause::mButtonMap},
        {"mBtnHome", &GameDlgPause::mButtonMap},
    };
    return &members;
}

engine::ControlHandler GameDlgPause::onResolveControlSelector(engine::Ref* target, const char* selectorName,
                                                              engine::Node* node) {
    // The names must match exactly, trailing colon included; a name not listed here goes on to the
    // base class.
    if (std::strcmp(selectorName, "onBtnResume:") == 0)
        return engine::ControlHandler(this, &GameDlgPause::onBtnResume);
    if (std::strcmp(selectorName, "onBtnClose:") == 0)
        return engine::ControlHandler(this, &GameDlgPause::onBtnClose);
    if (std::strcmp(selectorName, "onBtnHome:") == 0)
        return engine::ControlHandler(this, &GameDlgPause::onBtnHome);
    return DialogBase::onResolveControlSelector(target, selectorName, node);
}

void GameDlgPause::onEnter() {
    DialogBase::onEnter();
    // False keeps the dialog up, since this message only announces it.
    sendMsgToMainLayer(kMsgOpened, false);
    SoundManager::Inst()->enqueueEffect("game_dlg_pause.mp3");
}
