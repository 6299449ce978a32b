/*
 * Passes each combo value on to the counter bound from the layout. Until mComboNumber is bound,
 * setCombo does nothing. Member names it does not know go to GameObject, and the destructor
 * releases both bound nodes.
 */
#include "play/GameComboPanel.h"

#include <cstring>

#include "common/ViewSupport.h"
#include "play/GameComboNumber.h"

GameComboPanel::~GameComboPanel() {
    engine::safeRelease(mComboNumber);
    engine::safeRelease(mBaseNode);
}

bool GameComboPanel::onAssignMember(engine::Ref* target, const char* memberName, engine::Node* node) {
    if (target == this) {
        if (std::strcmp(memberName, "mComboNumber") == 0)
            return view_support::bindMember(mComboNumber, node, memberName);
        if (std::strcmp(memberName, "mBaseNode") == 0)
            return view_support::bindMember(mBaseNode, node, memberName);
    }
    return GameObject::onAssignMember(target, memberName, node);
}

void GameComboPanel::setCombo(int combo) {
    if (mComboNumber != nullptr) mComboNumber->setCombo(combo);
}
