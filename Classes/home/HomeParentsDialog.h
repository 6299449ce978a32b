#pragma once
// The base of the parents' area dialogs (the gate, the settings, calibration, the progress page
// and the break screen): a message box whose layout names its parts by kind. Every button member
// ("mBtn...") joins the button map, so it keeps the dialog's touch priority; every bitmap-font
// label member ("mLb...") and every other node member ("mNode...") is kept by name; a label
// bound as "text:<key>" shows the string table's text of <key> in the player's language.
// Subclasses name their button callbacks in a table (addSelector), show their state in refresh()
// (also when they enter the stage) and do per-frame work in update(), which runs while they are
// on stage.

#include <map>
#include <string>

#include "common/DlgMessageBox.h"
#include "engine/base/RefPtr.h"
#include "engine/text/LabelBMFont.h"

class HomeParentsDialog : public DlgMessageBox {
  public:
    bool onAssignMember(engine::Ref* target, const char* memberName, engine::Node* node) override;
    engine::ControlHandler onResolveControlSelector(engine::Ref* target, const char* selectorName,
                                                    engine::Node* node) override;
    void onEnter() override;
    void onExit() override;
    // Shows the dialog's state; called when it enters the stage.
    virtual void refresh() {}

    engine::LabelBMFont* getLabel(const std::string& name) const;
    engine::Node* getNode(const std::string& name) const;
    // Sets a bound label's text; nothing when the layout lacks the label.
    void setLabel(const std::string& name, const std::string& text);

    // Shows the dialog of class T (its layout T::kLayoutFile) over `parent`, telling `handler` its
    // result; null (logged) when the layout gives no such dialog.
    template <class T>
    static T* open(engine::Node* parent, FastDelegate<void(int)> handler = FastDelegate<void(int)>()) {
        auto* dialog = dynamic_cast<T*>(DlgMessageBox::createDialog(parent, T::kLayoutFile));
        if (dialog) dialog->setHandler(handler);
        return dialog;
    }

    // The string table's text of `key`, or `fallback` when no table has it.
    static std::string text(const std::string& key, const std::string& fallback);

  protected:
    HomeParentsDialog() = default;
    // The layout's callback `selector` ("onBtnStart:") calls `handler`.
    void addSelector(const char* selector, engine::ControlHandler handler) { mSelectors[selector] = handler; }

  private:
    std::map<std::string, engine::ControlHandler> mSelectors;
    std::map<std::string, engine::RefPtr<engine::LabelBMFont>> mLabels;
    std::map<std::string, engine::RefPtr<engine::Node>> mNodes;
};
