#pragma once
// The parental gate ("home_dlg_parent_gate.ccbi"): two buttons at the far sides of the screen,
// "mBtnHoldLeft" and "mBtnHoldRight", to be held down together for three seconds while a bar
// ("mNodeProgress", scaled along x) fills. Passing tells the handler 1; failing (see ParentGate),
// the close button or the back key tell it 0. Whatever the gate guards runs only on 1.

#include "gameplay/ParentGate.h"
#include "home/HomeParentsDialog.h"

class HomeDlgParentGate : public HomeParentsDialog {
  public:
    ENGINE_CREATE_FUNC(HomeDlgParentGate)

    static constexpr const char* kLayoutFile = "home_dlg_parent_gate.ccbi";

    // Opens the gate over `parent`; `handler` hears 1 when it was passed, else 0.
    static HomeDlgParentGate* guard(engine::Node* parent, FastDelegate<void(int)> handler);

    const ParentGate& getGate() const { return mGate; }

    void onBtnHoldLeft(engine::Ref* sender, unsigned int controlEvent);
    void onBtnHoldRight(engine::Ref* sender, unsigned int controlEvent);

    void refresh() override;
    void update(float dt) override;

  protected:
    HomeDlgParentGate();

  private:
    void press(int button, unsigned int controlEvent);

    ParentGate mGate;
    bool mAnswered = false;
};
