#pragma once
// The result of one play: what the result dialog shows and stores.

#include <map>

struct ScoreInfo {
    int starRate = 0;  // 1 to 3 once GameScoreManager::calcStarRate has run
    int score = 0;
    int maxCombo = 0;
    int combo = 0;  // the current combo
    // Judgement counts by hit type; miss, good and perfect are always present.
    std::map<int, int> hitTypeCounts{{1, 0}, {2, 0}, {3, 0}};
};
