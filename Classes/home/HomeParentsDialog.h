#pragma once
// The base of the parents' area dialogs (the gate, the settings, calibration, the progress page
// and the break screen): a message box whose layout names its parts by kind. Every button member
// ("mBtn...") joins the button map, so it keeps the dialog's touch priority; every bitmap-font
// label member ("mLb...") and every other node member ("mNode...") is kept by name; a label
// bound as "text:<key>" shows the string table's text of <key> in the player's language.

#include <map>
#include <string>

#include "common/DlgMessageBox.h"

namespace engine {
class LabelBMFont;
}

class HomeParentsDialog : public DlgMessageBox {
  public:
    ~HomeParentsDialog() override;

    bool onAssignMember(engine::Ref* target, const char* memberName, engine::Node* node) override;

    engine::LabelBMFont* getLabel(const std::string& name) const;
    engine::Node* getNode(const std::string& name) const;
    // Sets a bound label's text; nothing when the layout lacks the label.
    void setLabel(const std::string& name, const std::string& text);

    // The string table's text of `key`, or `fallback` when no table has it.
    static std::string text(const std::string& key, const std::string& fallback);

  protected:
    HomeParentsDialog() = default;

  private:
    std::map<std::string, engine::LabelBMFont*> mLabels;  // retained
    std::map<std::string, engine::Node*> mNodes;          // retained
};
