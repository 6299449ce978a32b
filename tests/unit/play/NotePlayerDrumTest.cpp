#include <algorithm>
#include <vector>
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "support/NotePlayerFixture.h"

namespace {

class NotePlayerDrumTest : public NotePlayerFixture {
  protected:
    // Taps the screen at a point (design coordinates, origin bottom left) through the dispatcher.
    void tap(float x, float y, double time = engine::Touch::kNoTime) {
        engine::Touch* touch = engine::Touch::create();
        touch->setTouchInfo(1, engine::Point(x, 640.0f - y), 640.0f);
        touch->setTime(time);
        auto* dispatcher = engine::Director::getInstance()->getTouchDispatcher();
        dispatcher->touchesBegan({touch});
        dispatcher->touchesEnded({touch});
        collectSounds();
    }
};

TEST_F(NotePlayerDrumTest, ASectionWithTwinMarksShowsTheDrumForEndMinusStart) {
    chart.notes = {note(1.0, 1, 200, 200, 4), note(1.0, 2, 200, 200, 4), note(4.7, 1, 200, 200, 19),
                   note(4.7, 2, 200, 200, 19)};
    start(1.0);
    int shown = 0;
    struct Counter {
        int* n;
        void onShow() { ++*n; }
    } counter{&shown};
    player->setShowDrunNoteListener(NotePlayer::ShowDrumNoteListener(&counter, &Counter::onShow));
    GameNoteDrum* drum = player->getDrumNote();
    ASSERT_NE(drum, nullptr);
    EXPECT_FALSE(drum->isVisible());
    EXPECT_EQ(drum->getPosition(), engine::Point(480.0f, 280.0f));
    runUntil(1.0 - kStep);
    EXPECT_FALSE(drum->isVisible());
    frame();
    EXPECT_TRUE(drum->isVisible());
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(drum->getRequiredHits(), 7) << "two counted hits per second of 3.7 s";
    EXPECT_EQ(running(drum->getChar()), "intro");
    EXPECT_EQ(drum->getProgress()->getProgress(), 3.7f);
    for (const Song::Note& n : player->getNotes())
        EXPECT_TRUE(n.enqueued);

    // Taps in the central zone: each animates and drums, one per 0.1 s of stage time counts.
    tap(480.0f, 320.0f);
    tap(480.0f, 320.0f);
    EXPECT_EQ(count("game_note_drum.mp3"), 2);
    EXPECT_EQ(running(drum->getChar()), "hit2");
    EXPECT_EQ(drum->getHitCount(), 1);
    EXPECT_EQ(player->getDrumHitCount(), 1);
    EXPECT_EQ(scores.getScore(), 100);
    EXPECT_EQ(scores.getScoreInfo().combo, 0) << "drum hits touch neither combo nor counts";
    EXPECT_EQ(scores.getHitTypeCnt(3), 0);
    // A tap on a lane, outside the zone, is not the drum's.
    tap(100.0f, 150.0f);
    EXPECT_EQ(count("game_note_drum.mp3"), 2);
    for (int i = 0; i < 7; ++i) {
        for (int f = 0; f < 7; ++f)
            frame();
        tap(480.0f, 320.0f);
    }
    EXPECT_EQ(drum->getHitCount(), 8);

    // Time up: a one-second outro with the cheer, during which taps are not taken.
    while (!drum->isInOutro())
        frame();
    EXPECT_NEAR(playTime, 4.7, 2 * kStep);
    EXPECT_EQ(running(drum->getChar()), "outro");
    EXPECT_NE(drum->getOutroEffect(), nullptr);
    EXPECT_EQ(count("game_cheer3.mp3"), 1);
    tap(480.0f, 320.0f);
    EXPECT_EQ(drum->getHitCount(), 8);
    EXPECT_EQ(player->getDrumHitCount(), 8);  // what the play summary reports
    while (drum->isVisible() && playTime < 7.0)
        frame();
    EXPECT_FALSE(drum->isVisible());
    EXPECT_NEAR(playTime, 5.7, 2 * kStep);
    EXPECT_EQ(drum->getOutroEffect(), nullptr);
}

// Taps that carry their own moments are spaced by those moments, however many reach one frame;
// without them every tap of a frame happens at the frame.
TEST_F(NotePlayerDrumTest, TapsWithTheirOwnMomentsAreSpacedByThem) {
    chart.notes = {note(1.0, 1, 200, 200, 4), note(1.0, 2, 200, 200, 4), note(4.7, 1, 200, 200, 19),
                   note(4.7, 2, 200, 200, 19)};
    start(1.0);
    GameNoteDrum* drum = player->getDrumNote();
    ASSERT_NE(drum, nullptr);
    runUntil(1.0);
    ASSERT_TRUE(drum->isVisible());
    const double frameAt = engine::Director::getInstance()->getFrameTime();
    for (double after : {0.0, 0.05, 0.12})
        tap(480.0f, 320.0f, frameAt + after);
    EXPECT_EQ(drum->getHitCount(), 2) << "0 and 0.12 s count; 0.05 s is too soon after the first";
    frame();
    for (int i = 0; i < 3; ++i)
        tap(480.0f, 320.0f);
    EXPECT_EQ(drum->getHitCount(), 2) << "untimed, all three are at the frame, under 0.1 s after 0.12 s";
}

TEST_F(NotePlayerDrumTest, ASectionTappedTooSlowlyEndsWithoutTheCheer) {
    chart.notes = {note(1.0, 1, 200, 200, 4), note(2.0, 1, 200, 200, 8)};
    start(1.0);
    runUntil(1.0);
    tap(480.0f, 320.0f);
    runUntil(2.1);
    EXPECT_TRUE(player->getDrumNote()->isInOutro());
    EXPECT_EQ(count("game_cheer3.mp3"), 0);
}

TEST_F(NotePlayerDrumTest, AMarkWithoutPartnerShowsNothing) {
    chart.notes = {note(1.0, 1, 1, 1, 4), note(1.5, 1, 200, 200, 6)};
    start(1.0);
    runUntil(2.0);
    EXPECT_FALSE(player->getDrumNote()->isVisible());
    EXPECT_TRUE(player->getNotes()[1].enqueued);
}

TEST_F(NotePlayerDrumTest, APendingDrumMarkHoldsTheCursorAndIsStillTakenWhenDue) {
    // A note right after the section's start mark is created before the mark is due; the mark
    // must still start its own section, paired with its own end mark.
    chart.notes = {note(10.0, 1, 200, 200, 40), note(10.3, 2, 1, 1, 41), note(13.0, 1, 200, 200, 52),
                   note(20.0, 1, 200, 200, 80), note(21.0, 1, 200, 200, 84)};
    start(1.0);
    runUntil(9.5);
    EXPECT_EQ(active().size(), 1u) << "the note after the mark is on screen";
    EXPECT_EQ(player->getCursor(), 0) << "the mark that is not due holds the cursor";
    runUntil(10.0);
    GameNoteDrum* drum = player->getDrumNote();
    EXPECT_TRUE(drum->isVisible());
    EXPECT_EQ(drum->getProgress()->getProgress(), 3.0f);
    EXPECT_FALSE(player->getNotes()[3].enqueued) << "the next section is left for later";
}

TEST_F(NotePlayerDrumTest, HeldNotesBehindAPendingMarkAreEachSpawnedOnce) {
    // While the mark holds the cursor back, each scan for a held note's points starts at the mark:
    // the points of the held note before it in the lane, already taken, must be passed over, or
    // that earlier held note is made again on every frame and the later one never.
    chart.notes = {note(10.0, 1, 200, 200, 40), note(10.2, 2, 300, 300, 41),  note(10.35, 2, 300, 300, 42),
                   note(10.5, 2, 300, 300, 43), note(10.65, 2, 300, 300, 44), note(13.0, 1, 200, 200, 52)};
    start(1.0);
    runUntil(9.9);
    ASSERT_EQ(player->getCursor(), 0) << "the mark that is not due holds the cursor";
    auto heldStarts = [&] {
        std::vector<double> starts;
        for (NoteNode* n : active())
            starts.push_back(n->note.time);
        std::sort(starts.begin(), starts.end());
        return starts;
    };
    EXPECT_EQ(heldStarts(), (std::vector<double>{10.2, 10.5}));
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_EQ(player->getCursor(), 0);
    EXPECT_EQ(heldStarts(), (std::vector<double>{10.2, 10.5})) << "a held note was made again";
}

}  // namespace
