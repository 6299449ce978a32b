/*
 * Checks how notes live on the lanes: how fast they scroll, when they appear, where they fail and
 * leave, and which nodes they are drawn from. A test fills the fixture's chart and then calls
 * start() with a speed setting, so the chart has to be complete before that call. From there
 * frame() and runUntil() move playTime on, and the results are read back from the active notes,
 * their views, the scores and the counts of loads and sounds. The player works on its own notes,
 * so a change such as a bonus mark shows in getNotes() while the chart stays as it was.
 */
#include <cmath>

#include "support/NotePlayerFixture.h"
#include "toolkit/TamoRandomSeed.h"

namespace {

using NotePlayerScrollTest = NotePlayerFixture;

// The expected scroll time is four beats divided by a factor for the beat, then by 1 + (speed - 1)
// / 2. For beat 4 at 120 bpm, 4 * 0.5 s / 1.6 gives 1.25 s, and crossing 640 points in that time
// is 512 points a second; speed 3 halves the time and doubles the lane speed.
TEST_F(NotePlayerScrollTest, ScrollSpeedFollowsBeatBpmAndSpeedSetting) {
    struct Case {
        int beat;
        double bpm, speed;
        double wantScrollTime;
        // Zero means the lane speed is not checked for that row.
        double wantLaneSpeed;
    };
    const Case cases[] = {
        {4, 120.0, 1.0, 1.25, 512.0},
        {4, 120.0, 2.0, 1.25 / 1.5, 768.0},
        {4, 120.0, 3.0, 0.625, 1024.0},
        {2, 120.0, 1.0, 4 * 0.5 / double(1.3f), 0.0},
        {8, 90.0, 1.0, 4 * (60.0 / 90.0) / double(1.9f), 0.0},
        {3, 60.0, 1.0, 4.0, 160.0},
    };
    for (const Case& c : cases) {
        chart.beat = c.beat;
        chart.bpm = c.bpm;
        start(c.speed);
        EXPECT_NEAR(player->getScrollTime(), c.wantScrollTime, 1e-6) << c.beat << " " << c.speed;
        // A note travels from 640 down to the hit line at 150, which is 490 / 640 = 0.765625 of
        // the full scroll.
        EXPECT_NEAR(player->getTravelTime(), 0.765625 * c.wantScrollTime, 1e-6);
        if (c.wantLaneSpeed > 0.0) {
            EXPECT_NEAR(player->getLaneSpeed(), c.wantLaneSpeed, 1e-4);
        }
    }
}

TEST_F(NotePlayerScrollTest, ANoteSpawnsAtTheTopAndCrossesTheHitLineAtItsTime) {
    for (double speed : {1.0, 2.0, 3.0}) {
        chart.notes = {note(4.0, 1, 1, 1, 8)};
        start(speed);
        const double travel = player->getTravelTime();
        int spawnFrame = -1;
        // The bound of 240 frames, 4 s, ends the loop when nothing spawns, and spawnFrame then
        // stays -1 and fails the check below.
        for (int k = 1; k <= 240 && spawnFrame < 0; ++k) {
            frame();
            if (!active().empty()) spawnFrame = k;
        }
        // The first frame whose play time is at least the note's time minus the travel time.
        EXPECT_EQ(spawnFrame, int(std::ceil((4.0 - travel) * 60.0 - 1e-9))) << speed;
        ASSERT_EQ(active().size(), 1u);
        engine::Node* view = active()[0]->view;
        EXPECT_EQ(view->getPositionX(), 149.0f);
        EXPECT_EQ(view->getPositionY(), 640.0f);
        EXPECT_EQ(view->getParent(), noteLayer);
        const double spawnedAt = playTime;
        runUntil(4.0);
        // The view starts at 640 in the frame that creates it, however late that frame is, so the
        // distance is counted from spawnedAt and not from the ideal spawn time.
        const double want = 640.0 - player->getLaneSpeed() * (playTime - spawnedAt);
        EXPECT_NEAR(view->getPositionY(), want, 1e-3);
        // Created a frame late at most, so at the note's time it is within one frame's travel of
        // the line.
        EXPECT_NEAR(view->getPositionY(), 150.0, player->getLaneSpeed() / 60.0 + 1e-3) << speed;
        player.reset();
    }
}

TEST_F(NotePlayerScrollTest, MissedNotesFailBelowTheFailLineAndLeaveBelowTheScreen) {
    chart.notes = {note(1.0, 2, 1, 2, 4)};
    start(1.0);
    runUntil(1.0);
    ASSERT_EQ(active().size(), 1u);
    auto* view = dynamic_cast<GameNoteNormal*>(active()[0]->view);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getPositionX(), 809.0f);
    EXPECT_TRUE(shows(view->getNoteSprite(), "normal_node_02.png"));
    // The player drops the view once it leaves the screen; this reference keeps it valid for the
    // checks after the active list is empty.
    view->retain();
    // The fail line at 90 is 60 points under the hit line, about 117 ms late at 512 points a
    // second.
    while (view->getPositionY() >= 90.0f)
        frame();
    EXPECT_TRUE(view->isFailed());
    EXPECT_TRUE(shows(view->getNoteSprite(), "normal_node_02_fail.png"));
    EXPECT_EQ(scores.getHitTypeCnt(1), 1);
    EXPECT_EQ(count("game_note_fail.mp3"), 1);
    while (!active().empty())
        frame();
    EXPECT_LT(view->getPositionY() + 66.0f, 0.0f);
    EXPECT_EQ(view->getParent(), nullptr);
    view->release();
}

TEST_F(NotePlayerScrollTest, AJumpBackOfThePlayClockMovesNotesUp) {
    chart.notes = {note(2.0, 1, 1, 1, 8)};
    start(1.0);
    runUntil(1.5);
    ASSERT_EQ(active().size(), 1u);
    const float before = active()[0]->view->getPositionY();
    // The next frame adds kStep again, so the clock ends exactly 0.1 s back: 0.1 * 512 = 51.2
    // points up.
    playTime -= 0.1 + kStep;
    frame();
    EXPECT_NEAR(active()[0]->view->getPositionY(), before + 51.2f, 1e-3);
}

TEST_F(NotePlayerScrollTest, APausedPlayerStandsStillAndKeepsItsTouchFlags) {
    chart.notes = {note(1.0, 1, 1, 1, 4)};
    start(1.0);
    // Two frames early the note is about 17 points above the line, near enough for the press to
    // count as a hit.
    runUntil(1.0 - 2 * kStep);
    const float y = active()[0]->view->getPositionY();
    player->setPause(true);
    player->touchLeftController(NotePlayer::kEventTouchDown);
    frame();
    EXPECT_EQ(active()[0]->view->getPositionY(), y);
    EXPECT_EQ(scores.getScore(), 0);
    player->setPause(false);
    frame();
    EXPECT_EQ(scores.getHitTypeCnt(3) + scores.getHitTypeCnt(2), 1)
        << "the press made while paused is judged";
}

TEST_F(NotePlayerScrollTest, ThreeBonusNotesSpreadOverTheSongAndNoneInSmallCharts) {
    // With four candidates the three draws may land on one note twice; with twenty they cannot.
    struct Case {
        int candidates;
        int least, most;
    };
    // Three candidates give no bonus at all; four is the smallest count here that does.
    for (const Case& c : {Case{3, 0, 0}, Case{4, 1, 3}, Case{20, 3, 3}}) {
        chart.notes.clear();
        for (int i = 0; i < c.candidates; ++i)
            chart.notes.push_back(note(1.0 + i, 1 + i % 2, 1, 1, i));
        // A double note is never a candidate.
        chart.notes.push_back(note(50.0, 1, 1, 2, 99));
        chart.notes.push_back(note(50.0, 2, 1, 2, 99));
        // A fixed seed makes the draws repeatable; it is cleared at the end so that later tests do
        // not inherit it.
        TamoRandomSeed::set(42);
        start(1.0);
        int special = 0;
        for (const Song::Note& n : player->getNotes()) {
            if (n.category != 100) continue;
            ++special;
            EXPECT_TRUE(n.type == 100 || n.type == 101);
            EXPECT_LT(n.time, 50.0);
        }
        EXPECT_GE(special, c.least) << c.candidates;
        EXPECT_LE(special, c.most) << c.candidates;
        for (const Song::Note& n : chart.notes)
            EXPECT_EQ(n.category, 1) << "the stored chart is not changed";
        player.reset();
    }
    TamoRandomSeed::clear();
}

TEST_F(NotePlayerScrollTest, PoolsAreBuiltOnceAndHandOutTheirNodesInTurn) {
    start(1.0);
    EXPECT_EQ(loads["game_note_bar_base.ccbi"], 6);
    EXPECT_EQ(loads["game_note_normal_hit.ccbi"], 2);
    EXPECT_EQ(loads["game_note_hit_perfect.ccbi"], 2);
    EXPECT_EQ(loads["game_note_drum_easy.ccbi"], 1) << "an easy play: easy's own drum";
    EXPECT_EQ(laneLeft->getChildrenCount(), 3u);
    GameAnimationPool* pool = player->getLineBarPool(1);
    ASSERT_EQ(pool->getNodes().size(), 3u);
    std::vector<engine::Node*> order;
    // Six draws from three nodes go round twice, so a node still in use is handed out again by the
    // fourth draw.
    for (int i = 0; i < 6; ++i)
        order.push_back(pool->getNextNode());
    EXPECT_EQ(order[0], pool->getNodes()[0]);
    EXPECT_EQ(order[1], pool->getNodes()[1]);
    EXPECT_EQ(order[2], pool->getNodes()[2]);
    EXPECT_EQ(order[3], order[0]);
    EXPECT_EQ(order[5], order[2]);
    for (engine::Node* node : pool->getNodes())
        EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(player->getHitFlyingPool(2)->getNodes()[0]->getPositionX(), 492.0f);
    // getNextNode() can give null, so its result needs a check before use.
    EXPECT_EQ(player->getJudgeLabelPool(7)->getNextNode(), nullptr);

    // A replay's player takes its predecessor's nodes away.
    const std::size_t effectsBefore = effectLayer->getChildrenCount();
    start(1.0);
    EXPECT_EQ(effectLayer->getChildrenCount(), effectsBefore);
    EXPECT_EQ(laneLeft->getChildrenCount(), 3u);
    EXPECT_EQ(noteLayer->getChildrenCount(), 1u) << "one drum";
    player.reset();
    EXPECT_EQ(noteLayer->getChildrenCount(), 0u);
    EXPECT_EQ(effectLayer->getChildrenCount(), 0u);
}

TEST_F(NotePlayerScrollTest, ANoteWhoseLayoutFailsWaitsOnTheChart) {
    chart.notes = {note(1.0, 1, 1, 1, 4)};
    failLayouts.insert("game_note_normal.ccbi");
    start(1.0);
    // At 1x the note is due about 0.957 s before its time, near 0.043 s, so by 0.5 s its creation
    // has failed on many frames. It must stay not enqueued, or the frame after the layout works
    // again would pass it over.
    runUntil(0.5);
    EXPECT_TRUE(active().empty());
    EXPECT_FALSE(player->getNotes()[0].enqueued);
    failLayouts.clear();
    frame();
    EXPECT_EQ(active().size(), 1u);
}

}  // namespace
