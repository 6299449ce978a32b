#pragma once
// The generic two-button message dialog, and the base of the game's simple dialogs. It tells
// its result handler 1 for OK and 0 for close (the close button or the back key), then hides.
// A message box sits above ordinary dialogs: its dim layer and buttons take touches first.

#include "common/DialogBase.h"
#include "engine/base/FastDelegate.h"

class DlgMessageBox : public DialogBase {
  public:
    ENGINE_CREATE_FUNC(DlgMessageBox)

    static constexpr int kAdapterPriority = -131;
    static constexpr int kButtonPriority = -132;

    // Shows the dialog in `file` over `parent` through a new adapter; null (logged, nothing
    // attached) when the file gives no dialog.
    static DialogBase* createDialog(engine::Node* parent, const char* file);

    void setHandler(FastDelegate<void(int)> handler) { mHandler = handler; }
    // Tells the handler (if any) while the dialog is still attached, then hides the dialog.
    void sendMessageToHandler(int result);

    void onBackBtnClicked() override;
    virtual void onBtnClose(engine::Ref* sender, unsigned int controlEvent);
    virtual void onBtnOk(engine::Ref* sender, unsigned int controlEvent);

    const engine::LayoutMemberTable* getLayoutMembers() const override;
    engine::ControlHandler onResolveControlSelector(engine::Ref* target, const char* selectorName,
                                                    engine::Node* node) override;

    void onEnter() override;
    void onExit() override;

  protected:
    DlgMessageBox() = default;

    FastDelegate<void(int)> mHandler;
};
