#pragma once
// The small cog on home that leads to the parents' area ("home_parents_button.ccbi"): its button
// ("onBtnParents:") opens the parental gate over the home screen, and only a passed gate opens
// the settings. From the settings a parent goes to calibration or the progress page and comes
// back to the settings from there; closing the settings returns to home. The gate is asked once
// per visit.

#include "common/GameObject.h"

class HomeParentsButton : public GameObject {
  public:
    ENGINE_CREATE_FUNC(HomeParentsButton)

    void onBtnParents(engine::Ref* sender, unsigned int controlEvent);
    engine::ControlHandler onResolveControlSelector(engine::Ref* target, const char* selectorName,
                                                    engine::Node* node) override;

    // The steps of a visit, also reachable for tests.
    void onGate(int result);
    void openSettings();
    void onSettings(int result);
    void onPage(int result);

  protected:
    HomeParentsButton() = default;

  private:
    // What the dialogs open over: the home layer this button sits on.
    engine::Node* screen();
};
