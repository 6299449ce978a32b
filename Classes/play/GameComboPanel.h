#pragma once
// The combo panel, "game_combo2.ccbi" outside fever and "game_combo3.ccbi" during fever: the
// word and the combo counter.

#include "common/GameObject.h"

class GameComboNumber;

class GameComboPanel : public GameObject {
  public:
    ENGINE_CREATE_FUNC(GameComboPanel)
    ~GameComboPanel() override;

    // Binds "mComboNumber" (a GameComboNumber) and "mBaseNode" (any node).
    bool onAssignMember(engine::Ref* target, const char* memberName, engine::Node* node) override;
    GameComboNumber* getComboNumber() const { return mComboNumber; }

    void setCombo(int combo);

  protected:
    GameComboPanel() = default;

  private:
    GameComboNumber* mComboNumber = nullptr;
    engine::Node* mBaseNode = nullptr;
};
