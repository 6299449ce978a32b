/*
 * Keeps the score, combo and fever of a play and passes changes on to listeners. A scored note
 * first adds its points, then extends the combo; combo steps fill a counter that starts fever, and
 * updateGame ends it when its time is up. Hits are counted separately through addHitType, and
 * calcStarRate reads only those counts. playItem's level sets the thresholds, so it has to be in
 * place before notes are scored.
 */
#include "gameplay/GameScoreManager.h"

#include <climits>

GameScoreManager::GameScoreManager() {
    resetAll();
}

const std::map<Song::NoteType, NoteVal>& GameScoreManager::scoreTable() {
    static const std::map<Song::NoteType, NoteVal> table{
        {Song::NoteType::Normal1, {20, true}},      {Song::NoteType::Normal2, {20, true}},
        {Song::NoteType::Normal3, {20, true}},      {Song::NoteType::SpecialHeart, {200, true}},
        {Song::NoteType::SpecialStar, {200, true}}, {Song::NoteType::Drum, {100, true}},
        {Song::NoteType::Continuous, {20, true}},
    };
    return table;
}

int GameScoreManager::feverThreshold(Song::Level level) {
    switch (level) {
        case Song::Level::Easy:
            return 20;
        case Song::Level::Normal:
            return 30;
        case Song::Level::Hard:
            return 40;
    }
    return 0;
}

void GameScoreManager::updateGame(float seconds) {
    if (!fever) return;
    feverTime += seconds;
    if (feverTime > kFeverSeconds) setFever(false);
}

void GameScoreManager::addScoreByNote(Song::Note note, int hitType, bool, bool noCombo) {
    const auto& table = scoreTable();
    auto row = table.find(Song::NoteType(note.type));
    // An unlisted note type changes neither score nor combo.
    if (row == table.end()) return;
    const int base = row->second.score;
    // The half bonus is taken in single precision and truncated.
    const int perfectBonus = hitType == HitPerfect ? int(float(base) * 0.5f) : 0;
    // The combo before this note counts: a perfect SpecialHeart at combo 10 earns 200 + 100 + 1000
    // = 1300, or 2800 in fever. The note that starts fever is still paid at the normal rate.
    const int combo = scoreInfo.combo;
    const long long comboBonus = combo > 0 ? static_cast<long long>(combo) * (fever ? 250 : 100) : 0;
    const long long points = base + perfectBonus + comboBonus;
    addScore(points > INT_MAX ? INT_MAX : int(points));
    if (!row->second.addsCombo) {
        resetCombo();
    } else if (!noCombo) {
        addCombo(1);
    }
}

void GameScoreManager::addScoreByDrum() {
    addScore(100);
}

void GameScoreManager::addScore(int points) {
    // Long fever runs grow the bonus quadratically; the score stops at the largest int rather
    // than wrapping to a negative number.
    const long long sum = static_cast<long long>(scoreInfo.score) + points;
    scoreInfo.score = sum > INT_MAX ? INT_MAX : (sum < INT_MIN ? INT_MIN : int(sum));
    scoreListener(scoreInfo.score);
}

void GameScoreManager::addCombo(int steps) {
    const int threshold = feverThreshold(playItem.level);
    // The counter rests during fever, and setFever clears it at both start and end, so the next
    // fever needs the full threshold again.
    if (!fever) {
        feverCount += steps;
        if (feverCount >= threshold) setFever(true);
    }
    scoreInfo.combo += steps;
    if (scoreInfo.combo >= scoreInfo.maxCombo) scoreInfo.maxCombo = scoreInfo.combo;
    comboListener(scoreInfo.combo, fever);
}

void GameScoreManager::resetCombo() {
    // Also empties a partly filled gauge, and tells the fever listener even if fever was off.
    setFever(false);
    scoreInfo.combo = 0;
    comboListener(0, fever);
}

void GameScoreManager::setFever(bool on) {
    feverTime = 0.0f;
    fever = on;
    feverCount = 0;
    feverListener(on);
}

void GameScoreManager::addHitType(int hitType) {
    scoreInfo.hitTypeCounts[hitType] += 1;
}

int GameScoreManager::getHitTypeCnt(int hitType) const {
    auto it = scoreInfo.hitTypeCounts.find(hitType);
    return it == scoreInfo.hitTypeCounts.end() ? 0 : it->second;
}

int GameScoreManager::getFeverGauge() const {
    if (fever) return 8;
    if (feverCount <= 0) return 0;
    const float threshold = float(feverThreshold(playItem.level));
    // Finds the highest eighth reached. With a threshold of 30 an eighth is 3.75, so 3 steps give
    // 0, 4 give 1 and 29 give 7.
    for (int i = 8; i >= 1; --i) {
        if (float(feverCount) >= threshold * 0.125f * float(i)) return i;
    }
    return 0;
}

int GameScoreManager::calcStarRate() {
    const double miss = getHitTypeCnt(HitMiss);
    const double good = getHitTypeCnt(HitGood);
    const double perfect = getHitTypeCnt(HitPerfect);
    const double total = miss + good + perfect;
    // The fractions are single-precision constants widened to double; the products are taken
    // in double. This decides the borderline plays (11 perfects of 20 miss 0.55 at normal).
    auto f = [](float fraction) { return double(fraction); };
    int stars = 1;
    switch (playItem.level) {
        case Song::Level::Easy:
            // Easy ignores perfects: of 20 hits, up to 4 misses give three stars and up to 10 give
            // two.
            if (miss <= total * f(0.2f))
                stars = 3;
            else if (miss <= total * 0.5)
                stars = 2;
            break;
        case Song::Level::Normal:
            if (miss <= total * f(0.1f) && perfect >= total * f(0.55f))
                stars = 3;
            else if (miss <= total * f(0.2f) && perfect >= total * f(0.45f))
                stars = 2;
            break;
        case Song::Level::Hard:
            // Of 20 hits, three stars need at most 1 miss and 14 perfects. Two stars need 13
            // perfects, not 12, because 0.6f widens to slightly more than 0.6.
            if (miss <= total * f(0.05f) && perfect >= total * f(0.7f))
                stars = 3;
            else if (miss <= total * f(0.1f) && perfect >= total * f(0.6f))
                stars = 2;
            break;
    }
    scoreInfo.starRate = stars;
    return stars;
}

// Calls no listener, so displays are not told of the reset; playItem is kept.
void GameScoreManager::resetAll() {
    fever = false;
    feverCount = 0;
    feverTime = 0.0f;
    scoreInfo = ScoreInfo();
}
