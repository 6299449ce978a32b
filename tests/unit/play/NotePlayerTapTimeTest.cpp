// Taps that carry their own moment on the play clock: judged where the note stood at that
// moment, so the frame rate that delivers them changes nothing. The fixture's chart scrolls at
// 512 points a second at 1x: perfect within 58.6 ms, good within 117.2 ms, and a note 117.2 ms
// late has failed.
#include "support/NotePlayerFixture.h"

namespace {

class TapTime : public NotePlayerFixture {
  protected:
    // A left press `error` seconds from a note at 3 s, given with its time in the frame before
    // the one that follows it, at frames of `step` seconds: 3 perfect, 2 good, 1 miss.
    int pressAt(double error, double step, bool timed = true) {
        chart.notes = {note(3.0, 1, 1, 1, 8)};
        scores.resetAll();
        start(1.0);
        const double tap = 3.0 + error;
        while (playTime + step < tap)
            frame(step);
        if (timed)
            player->touchLeftController(NotePlayer::kEventTouchDown, tap);
        else
            player->touchLeftController(NotePlayer::kEventTouchDown);
        while (playTime < 3.5)
            frame(step);
        for (int hit = 3; hit >= 1; --hit)
            if (scores.getHitTypeCnt(hit) == 1) return hit;
        return 0;
    }
};

TEST_F(TapTime, ATimedTapIsJudgedByItsOwnOffsetAtEveryFrameRate) {
    const struct {
        int ms;
        int want;
    } rows[] = {{0, 3},    {52, 3},  {-52, 3},  {65, 2},   {-65, 2}, {111, 2},
                {-111, 2}, {124, 1}, {-124, 1}, {-300, 1}, {30, 3},  {-30, 3}};
    for (const auto& row : rows)
        for (double step : {1.0 / 30.0, 1.0 / 60.0, 1.0 / 144.0, 1.0 / 24.0})
            EXPECT_EQ(row.want, pressAt(row.ms / 1000.0, step))
                << row.ms << " ms at " << 1.0 / step << " fps";
}

TEST_F(TapTime, TheSameTapsJudgedAtTheFrameThatTakesThemChangeWithTheFrameRate) {
    // Without their times the taps near a bound land on its other side at some frame rates.
    int differing = 0;
    for (int ms : {52, -52, 65, -65, 111, -111, 124, -124}) {
        const int at30 = pressAt(ms / 1000.0, 1.0 / 30.0, false);
        const int at144 = pressAt(ms / 1000.0, 1.0 / 144.0, false);
        differing += at30 != at144;
        EXPECT_EQ(pressAt(ms / 1000.0, 1.0 / 30.0), pressAt(ms / 1000.0, 1.0 / 144.0)) << ms;
    }
    EXPECT_GE(differing, 2);
}

TEST_F(TapTime, ATimeOutsideTheFramesSpanIsTakenAtItsNearerEnd) {
    // A time in the future counts as this frame; one long past as the last frame.
    chart.notes = {note(3.0, 1, 1, 1, 8)};
    start(1.0);
    runUntil(3.0 - kStep);
    player->touchLeftController(NotePlayer::kEventTouchDown, 99.0);
    frame();
    EXPECT_EQ(1, scores.getHitTypeCnt(3));
    chart.notes = {note(3.0, 1, 1, 1, 8)};
    scores.resetAll();
    start(1.0);
    runUntil(3.0);
    player->touchLeftController(NotePlayer::kEventTouchDown, -99.0);
    frame();
    EXPECT_EQ(1, scores.getHitTypeCnt(3)) << "taken at the last frame, on the note";
}

// A held note pressed between two frames has been held since the tap: its hold (1.3125 s here)
// counts from then, so it runs out in the first frame after the tap plus the hold, not a frame
// later as it would counted from the frame that judged the press.
TEST_F(TapTime, AHeldNoteCountsItsHoldFromTheTap) {
    const double step = 1.0 / 30.0, tap = 1.975;  // between the frames at 1.967 s and 2.0 s
    chart.notes = {note(2.0, 1, 300, 300, 8), note(3.0, 1, 300, 300, 12)};
    start(1.0);
    while (playTime + step < tap)
        frame(step);
    player->touchLeftController(NotePlayer::kEventTouchDown, tap);
    frame(step);
    ASSERT_EQ(1u, active().size());
    NoteNode* record = active()[0];
    ASSERT_EQ(1, record->hitCnt);
    EXPECT_EQ(1, scores.getHitTypeCnt(3));
    EXPECT_NEAR(playTime - tap, record->touchKeepTime, 1e-9);
    while (!record->fail && playTime < 5.0)
        frame(step);
    EXPECT_GT(playTime, tap + 1.3125);
    EXPECT_LT(playTime, tap + 1.3125 + step);
}

}  // namespace
