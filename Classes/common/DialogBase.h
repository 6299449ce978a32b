#pragma once
// The base of every modal dialog: a layout-bound object shown through a DialogBaseAdapter,
// on the back-key stack while on stage. Its buttons (the button map, filled by member binding)
// get a touch priority below the dim layer's, so they stay pressable while it blocks the rest.

#include <map>
#include <string>

#include "common/BackBtnHandler.h"
#include "common/GameObject.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/ControlButton.h"

class DialogBaseAdapter;

class DialogBase : public GameObject, public BackBtnHandler {
  public:
    // The priority of the buttons of ordinary dialogs.
    static constexpr int kButtonPriority = -130;

    void setAdapter(DialogBaseAdapter* adapter) { mAdapter = adapter; }
    DialogBaseAdapter* getAdapter() const { return mAdapter; }

    // The bound buttons by member name.
    using ButtonMap = std::map<std::string, engine::RefPtr<engine::ControlButton>>;
    const ButtonMap& getButtonMap() const { return mButtonMap; }

    void onBackBtnClicked() override {}
    void onEnter() override;
    void onExit() override;

  protected:
    DialogBase() = default;

    // Binds a layout member as a button of the map, as a table line naming mButtonMap does: logs
    // the member assertion and keeps no entry when the node is not a button control. Answers
    // true (the name was ours).
    bool assignButton(const char* memberName, engine::Node* node);
    void setButtonPriority(int priority);

    DialogBaseAdapter* mAdapter = nullptr;  // not owned: the adapter holds this dialog
    ButtonMap mButtonMap;                   // a table's lines name it for a dialog's buttons
};
