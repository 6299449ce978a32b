/*
 * Draws a combo value with three digit sprites, indexed by power of ten, and moves their base node
 * to make up for hidden leading digits. onEnter has to run before the first setCombo, because each
 * shift is measured from the position it records.
 */
#include "play/GameComboNumber.h"

#include <cstdio>

#include "common/ViewSupport.h"
#include "engine/layout/LayoutMembers.h"

const engine::LayoutMemberTable* GameComboNumber::getLayoutMembers() const {
    static const engine::LayoutMembers<GameComboNumber> members{
        {"mBaseNode", &GameComboNumber::mBaseNode},
        {"mNum1", &GameComboNumber::mNum, 0},
        {"mNum10", &GameComboNumber::mNum, 1},
        {"mNum100", &GameComboNumber::mNum, 2},
    };
    return &members;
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
    // The unpadded length n counts the digits to show; 0 has length 1, so a single zero stays
    // visible.
    const int n = std::snprintf(plain, sizeof plain, "%d", value);
    for (int i = 0; i < 3; ++i) {
        char picture[64];
        std::snprintf(picture, sizeof picture, format, padded[i] - '0');
        // The padded text runs from hundreds to ones and mNum the other way, hence 2 - i.
        view_support::showPicture(mNum[2 - i], picture);
    }
    for (int power = 0; power < 3; ++power)
        if (mNum[power] != nullptr) mNum[power]->setVisible(n > power);
    // At 33 points a digit, 7 shifts by 66, 42 by 33 and 100 by 0.
    const int shift = int(digitWidth * float(3 - n));
    if (mBaseNode != nullptr) mBaseNode->setPositionX(mBasePosition.x - float(shift));
    mDiff = shift;
}
