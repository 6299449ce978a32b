// Gentle judging and the audio offset on the note player: one note, one tap at a set distance in
// time from the note, judged at the default speed (512 points a second on this chart: perfect
// within about 59 ms, good within about 117 ms, and a note 117 ms late has already failed).
#include "gameplay/ParentSettings.h"
#include "support/NotePlayerFixture.h"

namespace {

class ParentJudgement : public NotePlayerFixture {
  protected:
    void TearDown() override {
        ParentSettings::overrideGentle(std::nullopt);
        ParentSettings::overrideAudioOffsetMs(std::nullopt);
        NotePlayerFixture::TearDown();
    }

    // What a left tap `error` seconds after the note's time (negative: before) comes to in the
    // frame that judges it: 3 perfect, 2 good, 1 the note had already failed, 0 nothing.
    int tapAt(double error, double speed = 1.0) {
        chart.notes = {note(3.0, 1, 1, 1, 8)};
        scores.resetAll();
        start(speed);
        while (active().empty())
            frame();
        // Jump the clock so that the note stands where `error` puts it in the judging frame.
        const double toLine = (640.0 - NotePlayer::kHitLineY) / player->getLaneSpeed();
        const double spawnedAt = playTime;
        player->touchLeftController(NotePlayer::kEventTouchDown);
        playTime = spawnedAt + toLine + error - kStep;
        frame();
        for (int hit = 3; hit >= 1; --hit)
            if (scores.getHitTypeCnt(hit) == 1) return hit;
        return 0;
    }
};

TEST_F(ParentJudgement, GentleWindowsWidenEarlyAndLateAndTheFailLineMovesWithThem) {
    const struct {
        int ms;
        int normal;
        int gentle;
    } cases[] = {
        {0, 3, 3},     // on time
        {80, 2, 3},    // late: good, gentle perfect (under 100 ms)
        {-80, 2, 3},   // early, the same
        {150, 1, 2},   // late: already failed; gentle good (under 200 ms), the note had not failed
        {-150, 0, 2},  // early: outside every window; gentle good
        {-300, 0, 0},  // too early for both
    };
    for (const auto& c : cases) {
        ParentSettings::overrideGentle(false);
        EXPECT_EQ(tapAt(c.ms / 1000.0), c.normal) << c.ms << " ms, normal";
        EXPECT_FALSE(NotePlayer::getJudging().gentle);
        ParentSettings::overrideGentle(true);
        EXPECT_EQ(tapAt(c.ms / 1000.0), c.gentle) << c.ms << " ms, gentle";
        EXPECT_TRUE(NotePlayer::getJudging().gentle);
    }
}

TEST_F(ParentJudgement, GentleWindowsAreTheSameTimesAtEverySpeed) {
    ParentSettings::overrideGentle(true);
    for (double speed : {1.0, 2.0, 3.0}) {
        EXPECT_EQ(tapAt(0.095, speed), 3) << speed;
        EXPECT_EQ(tapAt(-0.105, speed), 2) << speed;
        EXPECT_EQ(tapAt(0.195, speed), 2) << speed;
        EXPECT_EQ(tapAt(-0.205, speed), 0) << speed;
    }
}

TEST_F(ParentJudgement, AnUnhitGentleNoteFailsTwoHundredMillisecondsLate) {
    ParentSettings::overrideGentle(true);
    chart.notes = {note(3.0, 1, 1, 1, 8)};
    start(1.0);
    const double v = player->getLaneSpeed();
    while (scores.getHitTypeCnt(1) == 0 && playTime < 5.0)
        frame();
    ASSERT_EQ(scores.getHitTypeCnt(1), 1);
    // The frame that failed it moved the note just past 0.2 s of travel below the line.
    const double below = NotePlayer::kHitLineY - double(active().front()->view->getPositionY());
    EXPECT_GT(below, 0.2 * v);
    EXPECT_LT(below, 0.2 * v + v * kStep + 1.0);
}

TEST_F(ParentJudgement, TapsNinetyMillisecondsLateAreGoodWithoutTheOffsetAndPerfectWithIt) {
    EXPECT_EQ(tapAt(0.090), 2);
    ParentSettings::overrideAudioOffsetMs(90);
    EXPECT_EQ(tapAt(0.090), 3);
    EXPECT_NEAR(NotePlayer::getJudging().offsetPoints(), 0.090 * player->getLaneSpeed(), 1e-9);
    // The offset moves the whole window: on time is now early.
    EXPECT_EQ(tapAt(0.0), 2);
    // And a note waits that much longer before it fails: 150 ms late is only 60 ms off.
    EXPECT_EQ(tapAt(0.150), 2);
}

TEST_F(ParentJudgement, ThePlainRulesComeBackWhenThePlayerGoes) {
    ParentSettings::overrideGentle(true);
    ParentSettings::overrideAudioOffsetMs(120);
    tapAt(0.0);
    player.reset();
    EXPECT_FALSE(NotePlayer::getJudging().gentle);
    EXPECT_EQ(NotePlayer::getJudging().offsetPoints(), 0.0);
    EXPECT_EQ(NotePlayer::hitTypeAt(40.0, 0), 2) << "the 1x windows again";
}

}  // namespace
