/*
 * Hands the combo to the GameComboNumber bound from the layout, which does the drawing; without
 * one, setCombo does nothing.
 */
#include "play/GameComboPanel.h"

#include "engine/layout/LayoutMembers.h"
#include "play/GameComboNumber.h"

const engine::LayoutMemberTable* GameComboPanel::getLayoutMembers() const {
    static const engine::LayoutMembers<GameComboPanel> members{
        {"mComboNumber", &GameComboPanel::mComboNumber},
        {"mBaseNode", &GameComboPanel::mBaseNode},
    };
    return &members;
}

void GameComboPanel::setCombo(int combo) {
    if (mComboNumber != nullptr) mComboNumber->setCombo(combo);
}
