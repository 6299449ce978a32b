/*
 * Turns a score into seven digit pictures: the layout binds the sprites through onAssignMember,
 * then setScore formats the number and gives each sprite its picture.
 */
#include "play/GameNavScore.h"

#include <cstdio>
#include <cstring>

#include "common/ViewSupport.h"

namespace {
// Indexed by power of ten, the same order as mNum, so both must change together.
const char* const kDigitNames[7] = {"mNum1",     "mNum10",     "mNum100",    "mNum1000",
                                    "mNum10000", "mNum100000", "mNum1000000"};
}

GameNavScore::~GameNavScore() {
    engine::safeRelease(mScoreBase);
    for (engine::Sprite*& digit : mNum)
        engine::safeRelease(digit);
}

bool GameNavScore::onAssignMember(engine::Ref* target, const char* memberName, engine::Node* node) {
    if (target == this) {
        if (std::strcmp(memberName, "mScoreBase") == 0)
            return view_support::bindMember(mScoreBase, node, memberName);
        for (int i = 0; i < 7; ++i)
            if (std::strcmp(memberName, kDigitNames[i]) == 0)
                return view_support::bindMember(mNum[i], node, memberName);
    }
    return GameObject::onAssignMember(target, memberName, node);
}

void GameNavScore::setScore(int score) {
    if (score < 0) score = 0;
    // Seven digits are all there is room for: a larger score shows the largest that fits rather
    // than leaving stale digits.
    if (score > 9999999) score = 9999999;
    char text[16];
    std::snprintf(text, sizeof text, "%07d", score);
    for (int i = 0; i < 7; ++i) {
        char picture[32];
        std::snprintf(picture, sizeof picture, "top_point_%c.png", text[i]);
        // The text runs from the millions down and mNum from the units up, hence the reversed
        // index: 1234 becomes 0001234, whose last character 4 goes to mNum[0].
        view_support::showPicture(mNum[6 - i], picture);
    }
}
