#pragma once
// The combo panel, "game_combo2.ccbi" outside fever and "game_combo3.ccbi" during fever: the
// word and the combo counter.

#include "common/GameObject.h"
#include "engine/base/RefPtr.h"
#include "play/GameComboNumber.h"

class GameComboPanel : public GameObject {
  public:
    ENGINE_CREATE_FUNC(GameComboPanel)

    // Binds "mComboNumber" (a GameComboNumber) and "mBaseNode" (any node).
    const engine::LayoutMemberTable* getLayoutMembers() const override;
    GameComboNumber* getComboNumber() const { return mComboNumber; }

    void setCombo(int combo);

  protected:
    GameComboPanel() = default;

  private:
    engine::RefPtr<GameComboNumber> mComboNumber;
    engine::RefPtr<engine::Node> mBaseNode;
};
