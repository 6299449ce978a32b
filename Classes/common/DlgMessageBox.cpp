/*
 * Carries a two-button dialog from touch to teardown. The layout's selector names are bound to the
 * button callbacks; each callback queues a click sound and passes its result to
 * sendMessageToHandler, which calls the handler first and hides the dialog through the adapter
 * afterwards. Entering and leaving the stage register and unregister the adapter's touches.
 */
#include "common/DlgMessageBox.h"

#include <cstring>

#include "common/DialogBaseAdapter.h"
#include "common/SoundManager.h"
#include "engine/base/RefPtr.h"
#include "engine/layout/LayoutMembers.h"

DialogBase* DlgMessageBox::createDialog(engine::Node* parent, const char* file) {
    DialogBaseAdapter* adapter = DialogBaseAdapter::create();
    return adapter ? adapter->showDialog(parent, file) : nullptr;
}

void DlgMessageBox::sendMessageToHandler(int result) {
    // Whoever called this (a button, the back key) keeps this dialog alive; the handler's own
    // object is kept here, as it may hide its own dialog in the call.
    {
        // The local copy stays callable even if the handler calls setHandler on this dialog while
        // it runs.
        const FastDelegate<void(int)> handler = mHandler;
        const engine::RefPtr<engine::Ref> keep(handler.ref());
        handler(result);
    }
    if (mAdapter) mAdapter->hideDialog();
}

void DlgMessageBox::onBackBtnClicked() {
    // The call is virtual, so a subclass's onBtnClose also serves the back key and must cope with
    // a null sender.
    onBtnClose(nullptr, 0);
}

void DlgMessageBox::onBtnClose(engine::Ref* sender, unsigned int controlEvent) {
    SoundManager::Inst()->enqueueEffect("btn_default.mp3");
    sendMessageToHandler(0);
}

void DlgMessageBox::onBtnOk(engine::Ref* sender, unsigned int controlEvent) {
    SoundManager::Inst()->enqueueEffect("btn_default.mp3");
    sendMessageToHandler(1);
}

const engine::LayoutMemberTable* DlgMessageBox::getLayoutMembers() const {
    static const engine::LayoutMembers<DlgMessageBox> members{
        {"mBtnClose", &DlgMessageBox::mButtonMap},
        {"mBtnOk", &DlgMessageBox::mButtonMap},
    };
    return &members;
}

engine::ControlHandler DlgMessageBox::onResolveControlSelector(engine::Ref* target, const char* selectorName,
                                                               engine::Node* node) {
    // The trailing colon is part of the name and the match is exact; any other name gets an empty
    // handler.
    if (std::strcmp(selectorName, "onBtnClose:") == 0)
        return engine::ControlHandler(this, &DlgMessageBox::onBtnClose);
    if (std::strcmp(selectorName, "onBtnOk:") == 0)
        return engine::ControlHandler(this, &DlgMessageBox::onBtnOk);
    return engine::ControlHandler();
}

void DlgMessageBox::onEnter() {
    DialogBase::onEnter();
    // Lower values take touches first: -131 puts this dim layer ahead of an ordinary dialog's
    // -129, and the buttons at -132 come before their own dim layer, which would otherwise swallow
    // their touches.
    if (mAdapter) mAdapter->registerTouches(kAdapterPriority);
    setButtonPriority(kButtonPriority);
}

void DlgMessageBox::onExit() {
    DialogBase::onExit();
    if (mAdapter) mAdapter->unregisterTouches();
}
