/*
 * Checks the scoring rules of a play: points per hit, the combo, fever, the star rating and the
 * order in which listeners are told. Most tests set a play item first, because its level decides
 * the fever threshold and the rating table. Some then write the combo straight into the score
 * record, which skips the steps and listener calls a real combo would cause. Judgement counts and
 * points are separate inputs: addHitType feeds the rating, addScoreByNote feeds score and combo.
 */
#include "gameplay/GameScoreManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Types below 100 get category 1 and the others use their own type number as category, so
// Song::NoteType(7) becomes type 7 in category 1.
Song::Note note(Song::NoteType type) {
    Song::Note n;
    n.type = int(type);
    n.category = int(type) < 100 ? 1 : int(type);
    return n;
}

// Fills in the level alone; item, movie and chart are left at their defaults, as the tests here
// need none of them.
Song::PlayItem playAt(Song::Level level) {
    Song::PlayItem item;
    item.level = level;
    return item;
}

// Listens the way the play screen does and records the order of the calls.
struct Listener {
    // One list for all three callbacks, so a test can compare the order across listeners and not
    // only the values.
    std::vector<std::string> calls;
    void onScore(int score) { calls.push_back("score " + std::to_string(score)); }
    void onCombo(int combo, bool fever) {
        calls.push_back("combo " + std::to_string(combo) + (fever ? " fever" : ""));
    }
    void onFever(bool fever) { calls.push_back(fever ? "fever on" : "fever off"); }

    // Registers this object's address, so it has to stay in place while the scores report to it.
    void attach(GameScoreManager& scores) {
        scores.setScoreListener(GameScoreManager::ScoreListener(this, &Listener::onScore));
        scores.setComboListener(GameScoreManager::ComboListener(this, &Listener::onCombo));
        scores.setFeverListener(GameScoreManager::FeverListener(this, &Listener::onFever));
    }
};

TEST(GameScoreManagerTest, AFreshResult) {
    GameScoreManager scores;
    const ScoreInfo& info = scores.getScoreInfo();
    EXPECT_EQ(info.starRate, 0);
    EXPECT_EQ(info.score, 0);
    EXPECT_EQ(info.combo, 0);
    EXPECT_EQ(info.maxCombo, 0);
    // The three judgements are present with count 0 from the start, so at() does not throw.
    ASSERT_EQ(info.hitTypeCounts.size(), 3u);
    for (int hit = 1; hit <= 3; ++hit)
        EXPECT_EQ(info.hitTypeCounts.at(hit), 0);
    EXPECT_FALSE(scores.isFever());
}

// Points are a base by type, plus half of it for judgement 3, plus the combo before the hit times
// 100, or times 250 in fever. The special heart at combo 30 in fever gives 200 + 100 + 30 * 250 =
// 7800; the good hit at combo 9 gives 20 + 9 * 100 = 920. The hit raises the combo only after it
// was scored.
TEST(GameScoreManagerTest, HitScoresByTypeJudgementAndCombo) {
    struct Case {
        Song::NoteType type;
        int hit;
        int comboBefore;
        bool fever;
        int want;
    };
    const Case cases[] = {
        {Song::NoteType::Normal1, 3, 0, false, 30},         // the first hit of a play
        {Song::NoteType::Normal2, 2, 9, false, 920},        // good at combo 9
        {Song::NoteType::SpecialHeart, 3, 30, true, 7800},  // perfect special at combo 30 in fever
        {Song::NoteType::SpecialStar, 2, 0, false, 200},
        {Song::NoteType::Drum, 3, 1, false, 250},
        {Song::NoteType::Continuous, 3, 2, true, 530},
        {Song::NoteType::Normal3, 1, 0, false, 20},  // only 3 earns the half bonus
    };
    for (const Case& c : cases) {
        GameScoreManager scores;
        scores.setPlayItem(playAt(Song::Level::Hard));
        if (c.fever) scores.setFever(true);
        // Written directly, so that neither fever nor a listener is triggered on the way.
        scores.getScoreInfo().combo = c.comboBefore;
        scores.addScoreByNote(note(c.type), c.hit, false, false);
        EXPECT_EQ(scores.getScore(), c.want) << int(c.type) << " hit " << c.hit;
        EXPECT_EQ(scores.getScoreInfo().combo, c.comboBefore + 1) << int(c.type);
    }
}

// An unknown type must leave everything alone: no points, no combo step and no listener call.
TEST(GameScoreManagerTest, ATypeOutsideTheTableNeitherScoresNorTouchesTheCombo) {
    GameScoreManager scores;
    Listener listener;
    listener.attach(scores);
    scores.getScoreInfo().combo = 4;
    scores.addScoreByNote(note(Song::NoteType::None), 3, false, false);
    scores.addScoreByNote(note(Song::NoteType(7)), 3, false, false);
    EXPECT_EQ(scores.getScore(), 0);
    EXPECT_EQ(scores.getScoreInfo().combo, 4);
    EXPECT_TRUE(listener.calls.empty());
}

// The last argument true scores the note, 20 + 10 = 30, but leaves the combo at 0. addScoreByDrum
// then adds a flat 100 without counting a judgement.
TEST(GameScoreManagerTest, NoComboScoresWithoutAStepAndDrumHitsOnlyScore) {
    GameScoreManager scores;
    scores.addScoreByNote(note(Song::NoteType::Normal1), 3, false, true);
    EXPECT_EQ(scores.getScore(), 30);
    EXPECT_EQ(scores.getScoreInfo().combo, 0);
    scores.addScoreByDrum();
    EXPECT_EQ(scores.getScore(), 130);
    EXPECT_EQ(scores.getScoreInfo().combo, 0);
    EXPECT_EQ(scores.getHitTypeCnt(3), 0);
}

// The first hit scores 30 at combo 0, the second 30 + 100 at combo 1. Nothing stops the same note
// from counting twice, so both judgement and combo reach 2.
TEST(GameScoreManagerTest, AHeldNoteJudgedTwiceAddsTwoJudgementsAndTwoSteps) {
    GameScoreManager scores;
    scores.setPlayItem(playAt(Song::Level::Easy));
    for (int i = 0; i < 2; ++i) {
        scores.addHitType(3);
        scores.addScoreByNote(note(Song::NoteType::Continuous), 3, false, false);
    }
    EXPECT_EQ(scores.getHitTypeCnt(3), 2);
    EXPECT_EQ(scores.getScoreInfo().combo, 2);
    EXPECT_EQ(scores.getScore(), 30 + 130);
}

// The loop stops one hit short of the threshold. On Easy the 20th hit is still scored at the
// normal rate, 20 + 19 * 100 = 1920, and switches fever on; the 21st earns 20 + 20 * 250 = 5020.
// The fever count is back at 0 once fever runs, and a level outside the table has threshold 0.
TEST(GameScoreManagerTest, FeverStartsOnTheThresholdStepOfEachLevel) {
    const std::pair<Song::Level, int> levels[] = {
        {Song::Level::Easy, 20}, {Song::Level::Normal, 30}, {Song::Level::Hard, 40}};
    for (const auto& [level, threshold] : levels) {
        EXPECT_EQ(GameScoreManager::feverThreshold(level), threshold);
        GameScoreManager scores;
        scores.setPlayItem(playAt(level));
        for (int i = 1; i < threshold; ++i)
            scores.addScoreByNote(note(Song::NoteType::Normal1), 2, false, false);
        EXPECT_FALSE(scores.isFever()) << threshold;
        const int before = scores.getScore();
        scores.addScoreByNote(note(Song::NoteType::Normal1), 2, false, false);
        EXPECT_TRUE(scores.isFever()) << threshold;
        EXPECT_EQ(scores.getScore() - before, 20 + (threshold - 1) * 100)
            << "the starting hit is scored before";
        const int inFever = scores.getScore();
        scores.addScoreByNote(note(Song::NoteType::Normal1), 2, false, false);
        EXPECT_EQ(scores.getScore() - inFever, 20 + threshold * 250) << "the next hit earns 250 a step";
        EXPECT_EQ(scores.getFeverCount(), 0);
    }
    EXPECT_EQ(GameScoreManager::feverThreshold(Song::Level(0)), 0);
}

TEST(GameScoreManagerTest, TheFeverListenerHearsBeforeTheComboListener) {
    GameScoreManager scores;
    scores.setPlayItem(playAt(Song::Level::Easy));
    Listener listener;
    // These 19 steps happen before the listener is attached, so only the 20th, which starts fever,
    // is recorded.
    for (int i = 0; i < 19; ++i)
        scores.addCombo(1);
    listener.attach(scores);
    scores.addCombo(1);
    const std::vector<std::string> want = {"fever on", "combo 20 fever"};
    EXPECT_EQ(listener.calls, want);
}

// The first reset comes with no fever running and still reports "fever off", so listeners must
// accept it without a matching "fever on". The best combo, 20 + 3 = 23, outlives the reset while
// combo and fever count return to 0.
TEST(GameScoreManagerTest, AMissEndsFeverAndComboAndTellsFeverOffEveryTime) {
    GameScoreManager scores;
    scores.setPlayItem(playAt(Song::Level::Easy));
    Listener listener;
    listener.attach(scores);
    scores.addCombo(5);
    scores.resetCombo();
    scores.addCombo(20);
    ASSERT_TRUE(scores.isFever());
    scores.addCombo(3);
    scores.resetCombo();
    EXPECT_FALSE(scores.isFever());
    EXPECT_EQ(scores.getFeverCount(), 0);
    EXPECT_EQ(scores.getScoreInfo().combo, 0);
    EXPECT_EQ(scores.getScoreInfo().maxCombo, 23);
    const std::vector<std::string> want = {"combo 5",        "fever off",      "combo 0",   "fever on",
                                           "combo 20 fever", "combo 23 fever", "fever off", "combo 0"};
    EXPECT_EQ(listener.calls, want);
}

TEST(GameScoreManagerTest, FeverEndsAfterMoreThanFiveSecondsOfStageTime) {
    GameScoreManager scores;
    scores.setPlayItem(playAt(Song::Level::Normal));
    scores.updateGame(10.0f);
    EXPECT_EQ(scores.getFeverTime(), 0.0f) << "the timer only runs in fever";
    scores.setFever(true);
    scores.getScoreInfo().combo = 31;
    // Five steps of 1.0f add up to exactly 5.0f without rounding, so this tests the limit itself:
    // fever ends only when the time is greater than 5.
    for (int i = 0; i < 5; ++i)
        scores.updateGame(1.0f);
    EXPECT_TRUE(scores.isFever()) << "exactly 5 s is not over";
    scores.updateGame(0.016f);
    EXPECT_FALSE(scores.isFever());
    EXPECT_EQ(scores.getScoreInfo().combo, 31) << "the combo goes on";
    EXPECT_EQ(scores.getFeverTime(), 0.0f);
}

// The gauge is count * 8 / threshold, rounded down. On Normal 26 gives 208 / 30 = 6 and 27 gives
// 216 / 30 = 7; on Hard 4 of 40 is still 0. While fever runs the gauge shows the full 8, whatever
// the count.
TEST(GameScoreManagerTest, FeverGaugeCountsEighthsOfTheThreshold) {
    struct Case {
        Song::Level level;
        int count;
        int want;
    };
    const Case cases[] = {
        {Song::Level::Hard, 5, 1},    {Song::Level::Hard, 4, 0},    {Song::Level::Hard, 39, 7},
        {Song::Level::Hard, 0, 0},    {Song::Level::Easy, 2, 0},    {Song::Level::Easy, 3, 1},
        {Song::Level::Easy, 10, 4},   {Song::Level::Normal, 29, 7}, {Song::Level::Normal, 26, 6},
        {Song::Level::Normal, 27, 7},
    };
    for (const Case& c : cases) {
        GameScoreManager scores;
        scores.setPlayItem(playAt(c.level));
        scores.addCombo(c.count);
        EXPECT_EQ(scores.getFeverGauge(), c.want) << int(c.level) << " count " << c.count;
    }
    GameScoreManager scores;
    scores.setFever(true);
    EXPECT_EQ(scores.getFeverGauge(), 8);
}

// Neighbouring rows differ by a judgement or so, to pin the limits: on Normal 2/6/12 earns three
// stars and 2/7/11 two. The same 2/6/12 earns only one star on Hard. A play without any judgement
// rates 3, and level 0 rates 1 even with ten perfects.
TEST(GameScoreManagerTest, StarRatingsFollowTheLevelTableInSinglePrecision) {
    struct Case {
        Song::Level level;
        int miss, good, perfect;
        int want;
    };
    const Case cases[] = {
        {Song::Level::Easy, 0, 0, 0, 3},    {Song::Level::Normal, 0, 0, 0, 3},
        {Song::Level::Hard, 0, 0, 0, 3},    {Song::Level::Easy, 2, 8, 0, 3},
        {Song::Level::Easy, 3, 7, 0, 2},    {Song::Level::Easy, 5, 5, 0, 2},
        {Song::Level::Easy, 6, 4, 0, 1},    {Song::Level::Normal, 2, 6, 12, 3},
        {Song::Level::Normal, 2, 7, 11, 2}, {Song::Level::Normal, 2, 9, 9, 2},
        {Song::Level::Normal, 2, 10, 8, 1}, {Song::Level::Normal, 5, 0, 15, 1},
        {Song::Level::Hard, 2, 6, 12, 1},   {Song::Level::Hard, 1, 5, 14, 3},
        {Song::Level::Hard, 1, 6, 13, 2},   {Song::Level::Hard, 2, 6, 12, 1},
        {Song::Level::Hard, 2, 5, 13, 2},   {Song::Level(0), 0, 0, 10, 1},
    };
    for (const Case& c : cases) {
        GameScoreManager scores;
        scores.setPlayItem(playAt(c.level));
        for (int i = 0; i < c.miss; ++i)
            scores.addHitType(1);
        for (int i = 0; i < c.good; ++i)
            scores.addHitType(2);
        for (int i = 0; i < c.perfect; ++i)
            scores.addHitType(3);
        // Called once the judgements are in and before the rating, which is both returned and
        // stored in the score record.
        scores.calcMaxScore();
        EXPECT_EQ(scores.calcStarRate(), c.want)
            << "level " << int(c.level) << " " << c.miss << "/" << c.good << "/" << c.perfect;
        EXPECT_EQ(scores.getScoreInfo().starRate, c.want);
    }
}

TEST(GameScoreManagerTest, ResetAllGivesAFreshResultAndKeepsTheListeners) {
    GameScoreManager scores;
    Listener listener;
    listener.attach(scores);
    // A judgement outside 1 to 3 gets a counter of its own; the reset removes it, leaving the
    // usual three. Asking for the count of 7 afterwards gives 0 and does not add it again.
    scores.addHitType(7);
    EXPECT_EQ(scores.getHitTypeCnt(7), 1);
    scores.addScoreByNote(note(Song::NoteType::Normal1), 3, false, false);
    scores.resetAll();
    EXPECT_EQ(scores.getScore(), 0);
    EXPECT_EQ(scores.getHitTypeCnt(7), 0);
    EXPECT_EQ(scores.getScoreInfo().hitTypeCounts.size(), 3u);
    // Drops the calls made so far, so that the one left shows the listener is still attached after
    // the reset. The value reported is the total, which started again from 0.
    listener.calls.clear();
    scores.addScore(5);
    EXPECT_EQ(listener.calls, std::vector<std::string>{"score 5"});
}

// Only 647 points are left below the largest int, and this hit is worth 300 + 100000 * 250 =
// 25000300, so the sum has to stop at 2147483647.
TEST(GameScoreManagerTest, TheScoreStopsAtTheLargestIntInsteadOfWrapping) {
    GameScoreManager scores;
    scores.addScore(2147483000);
    scores.setFever(true);
    scores.getScoreInfo().combo = 100000;
    scores.addScoreByNote(note(Song::NoteType::SpecialStar), 3, false, false);
    EXPECT_EQ(scores.getScore(), 2147483647);
}

}  // namespace
