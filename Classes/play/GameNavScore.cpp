#include "play/GameNavScore.h"

#include <cstdio>

#include "common/ViewSupport.h"
#include "engine/layout/LayoutMembers.h"

const engine::LayoutMemberTable* GameNavScore::getLayoutMembers() const {
    static const engine::LayoutMembers<GameNavScore> members{
        {"mScoreBase", &GameNavScore::mScoreBase}, {"mNum1", &GameNavScore::mNum, 0},
        {"mNum10", &GameNavScore::mNum, 1},        {"mNum100", &GameNavScore::mNum, 2},
        {"mNum1000", &GameNavScore::mNum, 3},      {"mNum10000", &GameNavScore::mNum, 4},
        {"mNum100000", &GameNavScore::mNum, 5},    {"mNum1000000", &GameNavScore::mNum, 6},
    };
    return &members;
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
