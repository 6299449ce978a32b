#pragma once
// The exit confirmation with a rate-the-app button ("mBtnRateUs"): it opens the app's own store
// page and remembers ("exitgame_with_rate") that the player went there; the dialog stays open.

#include "home/HomeDlgExitGame.h"

class HomeDlgExitGameWithRate : public HomeDlgExitGame {
  public:
    ENGINE_CREATE_FUNC(HomeDlgExitGameWithRate)

    virtual void onBtnRateUs(engine::Ref* sender, unsigned int controlEvent);

    const engine::LayoutMemberTable* getLayoutMembers() const override;
    engine::ControlHandler onResolveControlSelector(engine::Ref* target, const char* selectorName,
                                                    engine::Node* node) override;

  protected:
    HomeDlgExitGameWithRate() = default;
};
