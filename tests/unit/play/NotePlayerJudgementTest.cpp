/*
 * Presses and releases the lanes at chosen play times and checks the grade, score, combo, sounds
 * and views that follow. A touch call only leaves a flag, which the next frame judges, and a note
 * that was hit leaves the active list one frame later still, so the tests step frames between a
 * touch and their checks. Grades are counted as 1 for a miss, 2 for good and 3 for perfect. The
 * held note tests share a setup that has already pressed the head.
 */
#include "support/NotePlayerFixture.h"

namespace {

using NotePlayerJudgementTest = NotePlayerFixture;

// The parameters are the speed setting, the note's height when the press is judged and the
// expected grade, where 0 means that the press takes no note.
class JudgementWindows : public NotePlayerFixture,
                         public ::testing::WithParamInterface<std::tuple<double, float, int>> {};

TEST_P(JudgementWindows, PressAtHeight) {
    const auto [speed, y, want] = GetParam();
    chart.notes = {note(3.0, 1, 1, 1, 8)};
    start(speed);
    // Spawn the note, then jump the clock so that it stands exactly at y in the judging frame.
    while (active().empty())
        frame();
    const double spawnedAt = playTime;
    // A note starts at 640 and falls at the lane's speed, so dt is its fall time to y: at 1x, 512
    // points a second, y = 180 gives 460 / 512 = 0.898 s. The clock is then set one step short
    // because frame() adds the step itself.
    const double dt = (640.0 - double(y)) / player->getLaneSpeed();
    player->touchLeftController(NotePlayer::kEventTouchDown);
    playTime = spawnedAt + dt - kStep;
    frame();
    int got = 0;
    for (int hit = 1; hit <= 3; ++hit)
        if (scores.getHitTypeCnt(hit) == 1) got = hit;
    EXPECT_EQ(got, want) << "speed " << speed << " y " << y;
    if (want == 0) {
        EXPECT_EQ(player->getLineBarPool(1)->getNodes().size(), 3u);
        bool flashed = false;
        for (engine::Node* bar : player->getLineBarPool(1)->getNodes())
            if (bar->isVisible())
                flashed =
                    shows(static_cast<GameNoteBarBase*>(bar)->getDefaultSprite(), "line_normal_none.png");
        EXPECT_TRUE(flashed) << "an empty tap flashes the lane in the empty look";
    }
}

// The hit line is at 150 and the windows reach both ways: at 1x, 119.9 is 30.1 below it and only
// good. At 3x the good window would reach down to 60, but the fail line at 90 cuts it short.
INSTANTIATE_TEST_SUITE_P(EverySpeed, JudgementWindows,
                         ::testing::Values(
                             // 1x: perfect under 30 points from the line, good under 60; bounds are strict.
                             std::make_tuple(1.0, 179.9f, 3), std::make_tuple(1.0, 180.0f, 2),
                             std::make_tuple(1.0, 209.9f, 2), std::make_tuple(1.0, 210.0f, 0),
                             std::make_tuple(1.0, 150.0f, 3), std::make_tuple(1.0, 120.1f, 3),
                             std::make_tuple(1.0, 119.9f, 2), std::make_tuple(1.0, 90.5f, 2),
                             // 2x: 37.5 and 75.
                             std::make_tuple(2.0, 187.4f, 3), std::make_tuple(2.0, 187.5f, 2),
                             std::make_tuple(2.0, 224.9f, 2), std::make_tuple(2.0, 225.0f, 0),
                             // 3x: 45 and 90; a late note below 90 has already failed.
                             std::make_tuple(3.0, 194.9f, 3), std::make_tuple(3.0, 230.0f, 2),
                             std::make_tuple(3.0, 239.9f, 2), std::make_tuple(3.0, 240.0f, 0),
                             std::make_tuple(3.0, 89.0f, 1)));

TEST_F(NotePlayerJudgementTest, BothHandsOnADoubleNoteScoreTwiceWithOneComboStep) {
    chart.notes = {note(1.0, 1, 1, 2, 4), note(1.0, 2, 1, 2, 4)};
    start(1.0);
    touchAt(1.0, true, true);
    EXPECT_EQ(scores.getHitTypeCnt(3), 2);
    EXPECT_EQ(scores.getScoreInfo().combo, 1);
    EXPECT_EQ(scores.getScore(), 30 + 130) << "the second sees the combo the first made";
    EXPECT_EQ(count("game_note_default.wav"), 1) << "the sound queue takes one of a kind per frame";
}

// The score equals that of a double note, since there too the second hit is scored after the
// first; it is the combo, 2 instead of 1, that tells the cases apart.
TEST_F(NotePlayerJudgementTest, SameTimeNotesOfDifferentTypesAreTwoSeparateHits) {
    chart.notes = {note(1.0, 1, 1, 1, 4), note(1.0, 2, 1, 3, 4)};
    start(1.0);
    touchAt(1.0, true, true);
    EXPECT_EQ(scores.getHitTypeCnt(3), 2);
    EXPECT_EQ(scores.getScoreInfo().combo, 2);
    EXPECT_EQ(scores.getScore(), 30 + 130);
}

TEST_F(NotePlayerJudgementTest, OnePressTakesTheEarlierOfTwoNotesInTheWindow) {
    // Two left notes 40 ms apart are both in the good window; the earlier one is taken.
    chart.notes = {note(1.00, 1, 1, 1, 4), note(1.04, 1, 1, 2, 5)};
    start(1.0);
    runUntil(1.0);
    player->touchLeftController(NotePlayer::kEventTouchDown);
    // This frame judges the press and the following one removes the hit note, which leaves just
    // the later note in the list.
    frame();
    frame();
    const auto left = active();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->note.type, 2) << "the later note is still coming";
    EXPECT_EQ(scores.getScoreInfo().combo, 1);
}

TEST_F(NotePlayerJudgementTest, AHitShowsItsBurstLabelFlashAndFlyingEffect) {
    chart.notes = {note(1.0, 1, 1, 3, 4)};
    start(1.0);
    touchAt(1.0, true, false);
    // A new player's pools hand out their first node first, so the first hit of the play is shown
    // by node 0.
    auto* burst = static_cast<GameNoteNormalHit*>(player->getHitNodePool(1)->getNodes()[0]);
    EXPECT_TRUE(burst->isVisible());
    EXPECT_TRUE(shows(burst->getNoteSprite(), "normal_node_03_touch.png"));
    EXPECT_EQ(burst->getPositionX(), 149.0f);
    engine::Node* label = player->getJudgeLabelPool(3)->getNodes()[0];
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->getPosition(), engine::Point(149.0f, 250.0f));
    auto* bar = static_cast<GameNoteBarBase*>(player->getLineBarPool(1)->getNodes()[0]);
    EXPECT_TRUE(shows(bar->getDefaultSprite(), "line_normal_3.png"));
    EXPECT_TRUE(player->getHitFlyingPool(1)->getNodes()[0]->isVisible());
    EXPECT_EQ(running(burst), "Default Timeline");
    EXPECT_EQ(running(label), "Default Timeline");
    frame();
    EXPECT_TRUE(active().empty()) << "a hit note goes at the next movement step";
}

TEST_F(NotePlayerJudgementTest, EveryTenthNoteSoundAddsACheerAndMissesDoNotCount) {
    // Six double notes, taken with both hands (double notes never become bonus notes), and one
    // lone note left to pass in between.
    for (int i = 0; i < 6; ++i) {
        chart.notes.push_back(note(1.0 + 0.5 * i, 1, 1, 1, 4 * i));
        chart.notes.push_back(note(1.0 + 0.5 * i, 2, 1, 1, 4 * i));
        // The lone note is 0.25 s, or 128 points at 1x, from the taps before and after it, well
        // outside the 60 point window, so neither takes it.
        if (i == 2) chart.notes.push_back(note(2.25, 1, 1, 2, 10));
    }
    start(1.0);
    for (int i = 0; i < 6; ++i) {
        touchAt(1.0 + 0.5 * i, true, true);
    }
    runUntil(5.0);
    int cheers = 0;
    for (const std::string& e : effects)
        cheers += e.rfind("game_cheer", 0) == 0;
    EXPECT_EQ(count("game_note_default.wav"), 6);
    EXPECT_EQ(count("game_note_fail.mp3"), 1);
    EXPECT_EQ(cheers, 1);
    // Each of the twelve hit notes counts, though only six sounds are played: the tenth brings the
    // cheer and two are left over. Counting the miss would have made it three.
    EXPECT_EQ(NotePlayer::getCheerCount(), 2);
}

// A held note, left lane, from 2.0 s to 3.0 s at 1x: 1.3125 s of hold, 672 points of body.
class HeldNoteTest : public NotePlayerFixture {
  protected:
    // A fatal failure in here keeps the test body from running, so the tests use record and view
    // unchecked. Neither pointer is owned by this class, and the tests read record only while the
    // note is still active.
    void SetUp() override {
        NotePlayerFixture::SetUp();
        chart.notes = {note(2.0, 1, 300, 300, 8), note(3.0, 1, 300, 300, 12)};
        start(1.0);
        touchAt(2.0, true, false);
        ASSERT_EQ(active().size(), 1u);
        record = active()[0];
        view = dynamic_cast<GameNoteCont*>(record->view);
        ASSERT_NE(view, nullptr);
    }
    NoteNode* record = nullptr;
    GameNoteCont* view = nullptr;
};

TEST_F(HeldNoteTest, PressingTheHeadHoldsTheNoteOnTheLine) {
    EXPECT_EQ(record->hitCnt, 1);
    EXPECT_FALSE(record->canMove);
    EXPECT_TRUE(view->getCover()->isVisible());
    EXPECT_EQ(running(view->getCover()), "intro");
    EXPECT_NEAR(view->getHoldTime(), 1.3125, 1e-6);
    EXPECT_EQ(scores.getHitTypeCnt(3), 1);
    EXPECT_EQ(count("game_note_cont.mp3"), 1);
    const float y = view->getPositionY();
    const float tail = view->getTail()->getPositionY();
    frame();
    EXPECT_EQ(view->getPositionY(), y) << "the head stays";
    // The tail rides down by the lane's scroll of one frame (8.5 points), to whole points.
    EXPECT_LT(view->getTail()->getPositionY(), tail - 6.0f);
    EXPECT_GT(view->getTail()->getPositionY(), tail - 11.0f);
}

TEST_F(HeldNoteTest, ReleasingOnTimeIsAHitAndEndsTheNote) {
    // The hold lasts 1.3125 s from 2.0, so at 3.0 it has not run out yet. The count of 2 is the
    // head's perfect from the setup plus this release.
    touchAt(3.0, true, false, NotePlayer::kEventTouchUpInside);
    EXPECT_EQ(scores.getHitTypeCnt(3), 2);
    EXPECT_EQ(scores.getScoreInfo().combo, 2);
    EXPECT_EQ(count("game_note_default.wav"), 1) << "a released held note sounds like a normal note";
    frame();
    EXPECT_TRUE(active().empty());
}

TEST_F(HeldNoteTest, ReleasingEarlyIsAMissAndTheNoteScrollsOn) {
    runUntil(2.5);
    player->touchLeftController(NotePlayer::kEventTouchUpInside);
    frame();
    EXPECT_TRUE(record->fail);
    // The hold had pinned the head to the line; the miss lets it move again, which the two heights
    // below confirm.
    EXPECT_TRUE(record->canMove);
    EXPECT_TRUE(view->isFailed());
    EXPECT_EQ(running(view->getCover()), "outro_fail");
    EXPECT_TRUE(shows(view->getHead(), "cont_node_normal_fail.png"));
    EXPECT_EQ(scores.getHitTypeCnt(1), 1);
    EXPECT_EQ(scores.getScoreInfo().combo, 0);
    const float y = view->getPositionY();
    frame();
    EXPECT_LT(view->getPositionY(), y);
}

TEST_F(HeldNoteTest, HoldingTooLongFailsByTimeOverAndTheViewGoesHalfASecondLater) {
    // No release inside the button ever comes (released outside): the hold runs out.
    while (!record->fail)
        frame();
    EXPECT_GT(record->touchKeepTime, 1.3125);
    EXPECT_LT(record->touchKeepTime, 1.3125 + 2 * kStep);
    EXPECT_FALSE(view->getHead()->isVisible());
    EXPECT_EQ(scores.getHitTypeCnt(1), 1);
    // The failed note stays in the list for half a second; the limit of one second ends the loop
    // if it never goes.
    const double failedAt = playTime;
    while (!active().empty() && playTime < failedAt + 1.0)
        frame();
    EXPECT_TRUE(active().empty());
    EXPECT_NEAR(playTime - failedAt, 0.5, 2 * kStep);
}

TEST_F(HeldNoteTest, ANewPressDuringTheHoldTakesTheNextNoteNotTheHeldOne) {
    chart.notes.clear();
    // With no other note in play, this press finds nothing to take and must leave the held one
    // alone, with the single hit it got in the setup.
    player->touchLeftController(NotePlayer::kEventTouchDown);
    frame();
    EXPECT_EQ(record->hitCnt, 1) << "still held";
    EXPECT_FALSE(record->finish);
}

TEST_F(NotePlayerJudgementTest, AHeldStartWithoutAnEndNeverShows) {
    // The two held points are in different lanes and so do not pair.
    chart.notes = {note(1.0, 1, 300, 300, 4), note(1.5, 2, 300, 300, 6), note(2.0, 1, 1, 1, 8)};
    start(1.0);
    runUntil(1.6);
    for (NoteNode* record : active())
        EXPECT_NE(record->note.category, 300);
    // An unpaired point is marked as enqueued although no view was made for it, which lets the
    // cursor move on; reaching 2 means that both points were passed.
    EXPECT_TRUE(player->getNotes()[0].enqueued);
    EXPECT_GE(player->getCursor(), 2);
}

}  // namespace
