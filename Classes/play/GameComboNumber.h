#pragma once
// The combo counter: up to three digits, leading zeros hidden, kept centred by moving the base
// node the digits hang from. A combo past three digits shows 999.

#include "common/GameObject.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Sprite.h"

class GameComboNumber : public GameObject {
  public:
    ENGINE_CREATE_FUNC(GameComboNumber)

    // Binds "mBaseNode" (any node) and the digit sprites "mNum1", "mNum10", "mNum100".
    const engine::LayoutMemberTable* getLayoutMembers() const override;
    engine::Node* getBaseNode() const { return mBaseNode; }
    engine::Sprite* getDigit(int power) const { return power >= 0 && power < 3 ? mNum[power] : nullptr; }

    // Shows the combo in the "combo_%d.png" pictures, 33 points a digit.
    virtual void setCombo(int combo);
    // The general routine: the value in the pictures named by `format`, shifted by the width of
    // each hidden leading digit.
    void setComboInternal(int value, const char* format, float digitWidth);
    int getDiff() const { return mDiff; }

    // Takes the base node's position as the position of a three-digit number.
    void onEnter() override;

  protected:
    GameComboNumber() = default;

  private:
    engine::RefPtr<engine::Node> mBaseNode;
    engine::Point mBasePosition;
    engine::RefPtr<engine::Sprite> mNum[3];  // mNum1, mNum10, mNum100
    int mDiff = 0;
};
