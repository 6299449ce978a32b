/*
 * Shows a number on three digit sprites and moves their base node to make up for hidden leading
 * digits. onEnter records the node's position, and setComboInternal always shifts from that
 * record, so repeated calls do not add up. The position therefore has to be recorded before the
 * first number is set.
 */
#include "play/GameComboNumber.h"

#include <cstdio>
#include <cstring>

#include "common/ViewSupport.h"

GameComboNumber::~GameComboNumber() {
    engine::safeRelease(mBaseNode);
    for (engine::Sprite*& digit : mNum)
        engine::safeRelease(digit);
}

bool GameComboNumber::onAssignMember(engine::Ref* target, const char* memberName, engine::Node* node) {
    if (target == this) {
        if (std::strcmp(memberName, "mBaseNode") == 0)
            return view_support::bindMember(mBaseNode, node, memberName);
        if (std::strcmp(memberName, "mNum1") == 0) return view_support::bindMember(mNum[0], node, memberName);
        if (std::strcmp(memberName, "mNum10") == 0)
            return view_support::bindMember(mNum[1], node, memberName);
        if (std::strcmp(memberName, "mNum100") == 0)
            return view_support::bindMember(mNum[2], node, memberName);
    }
    return GameObject::onAssignMember(target, memberName, node);
}

void GameComboNumber::onEnter() {
    GameObject::onEnter();
    if (mBaseNode != nullptr) mBasePosition = mBaseNode->getPosition();
}

void GameComboNumber::setCombo(int combo) {
    setComboInternal(combo, "combo_%d.png", 33.0f);
}

void GameComboNumber::setComboInternal(int value, const char* format, float digitWidth) {
    if (format == nullptr) return;
    // Three digits are all there is room for: a larger value shows 999 rather than leaving stale
    // digits. A negative one has no digits to show and changes nothing.
    if (value < 0) return;
    if (value > 999) value = 999;
    char padded[8];
    std::snprintf(padded, sizeof padded, "%03d", value);
    char plain[8];
    const int n = std::snprintf(plain, sizeof plain, "%d", value);
    // The padded text runs from hundreds to ones and mNum from ones to hundreds, hence the
    // reversed index: 42 becomes "042", and its 0 goes to mNum[2].
    for (int i = 0; i < 3; ++i) {
        char picture[64];
        std::snprintf(picture, sizeof picture, format, padded[i] - '0');
        view_support::showPicture(mNum[2 - i], picture);
    }
    // n is the count of digits without padding. For 42 it is 2, so powers 0 and 1 show and power 2
    // hides.
    for (int power = 0; power < 3; ++power)
        if (mNum[power] != nullptr) mNum[power]->setVisible(n > power);
    // At 33 points a digit, 42 shifts by 33 and 7 by 66.
    const int shift = int(digitWidth * float(3 - n));
    if (mBaseNode != nullptr) mBaseNode->setPositionX(mBasePosition.x - float(shift));
    mDiff = shift;
}
