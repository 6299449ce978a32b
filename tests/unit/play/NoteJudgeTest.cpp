// The judge on its own: records placed where the lane has them at each frame, taps handed to it,
// its passes run in the note player's order, and what it scored and missed read back. The lane
// runs at 512 points a second: plain judging takes a press within 30 points (58.6 ms) as
// perfect and within 60 (117.2 ms) as good, and fails a note 60 points under the line; gentle
// judging takes 100 ms and 200 ms, and fails a note 200 ms late.
#include "play/NoteJudge.h"

#include <memory>
#include <optional>
#include <vector>

#include "support/NotePlayerFixture.h"

namespace {

constexpr double kLaneSpeed = 512.0;
constexpr double kNoteTime = 2.0;
constexpr int kLeft = int(Song::Direction::Left);
constexpr int kRight = int(Song::Direction::Right);

class NoteJudgeTest : public NotePlayerFixture {
  protected:
    struct Misses : NoteJudge::Listener {
        std::vector<const NoteNode*> records;
        void noteMissed(NoteNode& record) override { records.push_back(&record); }
    };

    void SetUp() override {
        NotePlayerFixture::SetUp();
        Song::PlayItem item;
        item.noteInfo = &chart;
        item.level = Song::Level::Easy;
        item.valid = true;
        scores.setPlayItem(item);
        judge.setScoreManager(&scores);
        judge.setListener(&misses);
    }

    NoteNode* add(Song::Note n, engine::Node* view) {
        stage->addChild(view);
        auto record = std::make_unique<NoteNode>(view, n);
        NoteNode* added = record.get();
        records.insert(std::move(record));
        return added;
    }
    NoteNode* addTap(int direction, double time = kNoteTime) {
        return add(note(time, direction, 1, 1, 4), engine::Node::create());
    }
    // A held note from kNoteTime, `hold` seconds long.
    NoteNode* addHold(double hold) {
        auto* view = dynamic_cast<GameNoteCont*>(
            RegisterNodeLoader::Inst()->loadNodeFromLayout("game_note_cont.ccbi"));
        EXPECT_NE(view, nullptr);
        if (view == nullptr) return nullptr;
        Song::Note start = note(kNoteTime, kLeft, 300, 300, 4),
                   end = note(kNoteTime + hold, kLeft, 300, 300, 6);
        view->setNoteInfo(start, end);
        view->setShowTime(hold, 1.0f, kLaneSpeed);
        return add(start, view);
    }

    // One frame at `now`, as the note player runs it: the taps since the last frame come in,
    // each record moves to where the lane has it and may pass, the taps are judged and scored.
    void frameAt(double now) {
        judge.beginFrame(last, now, judging, kLaneSpeed);
        for (const auto& owned : records) {
            NoteNode* record = owned.get();
            record->addElapsedTime(now - last);
            if (record->canMove)
                record->view->setPositionY(
                    float(Judging::kHitLineY + kLaneSpeed * (record->note.time - now)));
            judge.letPass(*record, dynamic_cast<GameNoteCont*>(record->view), kLaneSpeed * (now - last));
        }
        laneHits = judge.judgeTaps(records);
        scored = judge.scoreHits();
        judge.endFrame();
        last = now;
    }
    // Frames of 1/60 s up to `t`.
    void runTo(double t) {
        while (last + kStep <= t + 1e-9)
            frameAt(last + kStep);
    }

    // What came of the record: 3 or 2 scored, 1 missed, 0 nothing yet.
    int verdict(const NoteNode* record) const {
        for (const HitNote& hit : scored)
            if (hit.node == record) return hit.hitType;
        for (const NoteNode* missed : misses.records)
            if (missed == record) return 1;
        return 0;
    }

    NoteJudge judge;
    Misses misses;
    NoteJudge::Records records;
    Judging judging{false, kLaneSpeed, 0.0};
    double last = 0.0;
    NoteJudge::LaneHits laneHits;
    std::vector<HitNote> scored;
};

TEST_F(NoteJudgeTest, APressAtTheWindowsEdgesEarlyAndLate) {
    const struct Case {
        const char* what;
        bool gentle;
        double frameMs;             // the judging frame, from the note's time
        std::optional<double> tap;  // the tap's own time, from the note's time; none: at the frame
        int want;
    } cases[] = {
        {"on time", false, 0, std::nullopt, 3},
        {"58 ms early", false, -58, std::nullopt, 3},
        {"59 ms early", false, -59, std::nullopt, 2},
        {"117 ms early", false, -117, std::nullopt, 2},
        {"118 ms early: outside, the note waits", false, -118, std::nullopt, 0},
        {"58 ms late", false, 58, 58.0, 3},
        {"117 ms late", false, 117, 117.0, 2},
        {"118 ms late: the note has failed", false, 118, 118.0, 1},
        {"a tap 110 ms late judged at 125 ms, after the fail line", false, 125, 110.0, 2},
        {"a tap 120 ms late judged at 125 ms: failed before it", false, 125, 120.0, 1},
        {"a tap 58 ms late judged at 70 ms: its own time counts", false, 70, 58.0, 3},
        {"gentle, 99 ms early", true, -99, std::nullopt, 3},
        {"gentle, 101 ms early", true, -101, std::nullopt, 2},
        {"gentle, 199 ms early", true, -199, std::nullopt, 2},
        {"gentle, 201 ms early: outside", true, -201, std::nullopt, 0},
        {"gentle, 150 ms late: plain would have failed it", true, 150, 150.0, 2},
        {"gentle, 199 ms late", true, 199, 199.0, 2},
        {"gentle, 201 ms late: failed", true, 201, 201.0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        records.clear();
        misses.records.clear();
        judging.gentle = c.gentle;
        const double now = kNoteTime + c.frameMs / 1000.0;
        last = now - kStep;
        NoteNode* record = addTap(kLeft);
        if (c.tap)
            judge.touch(Song::Direction::Left, NoteJudge::kEventTouchDown, kNoteTime + *c.tap / 1000.0);
        else
            judge.touch(Song::Direction::Left, NoteJudge::kEventTouchDown, std::nullopt);
        frameAt(now);
        EXPECT_EQ(verdict(record), c.want);
        EXPECT_EQ(laneHits.left, c.want >= 2);
        EXPECT_EQ(record->finish, c.want >= 2);
        EXPECT_EQ(record->fail, c.want == 1);
    }
}

TEST_F(NoteJudgeTest, ANoteLetPassFailsOnceAndResetsTheCombo) {
    NoteNode* hit = addTap(kLeft, 1.5);
    NoteNode* passed = addTap(kRight);
    runTo(1.5 - kStep);
    judge.touch(Song::Direction::Left, NoteJudge::kEventTouchDown, std::nullopt);
    runTo(1.5);
    EXPECT_EQ(verdict(hit), 3);
    EXPECT_EQ(scores.getScoreInfo().combo, 1);
    runTo(kNoteTime + 0.117);
    EXPECT_TRUE(misses.records.empty()) << "60 points under the line is still in time";
    runTo(kNoteTime + 0.117 + kStep);
    ASSERT_EQ(misses.records.size(), 1u);
    EXPECT_EQ(misses.records[0], passed);
    EXPECT_TRUE(passed->fail);
    EXPECT_EQ(scores.getScoreInfo().combo, 0);
    runTo(kNoteTime + 1.0);
    EXPECT_EQ(misses.records.size(), 1u) << "a failed note fails once";
}

TEST_F(NoteJudgeTest, APressTakesOnlyItsOwnLaneAndTheEarlierNote) {
    NoteNode* early = addTap(kLeft, kNoteTime - 0.04);
    NoteNode* later = addTap(kLeft);
    NoteNode* right = addTap(kRight);
    runTo(kNoteTime - 0.04 - kStep);
    judge.touch(Song::Direction::Left, NoteJudge::kEventTouchDown, std::nullopt);
    runTo(kNoteTime - 0.04);
    EXPECT_EQ(verdict(early), 3);
    EXPECT_EQ(verdict(later), 0);
    EXPECT_EQ(verdict(right), 0);
    EXPECT_FALSE(laneHits.right);
}

TEST_F(NoteJudgeTest, BothHandsOnADoubleNoteScoreTwoHitsAndOneComboStep) {
    NoteNode* left = addTap(kLeft);
    NoteNode* right = addTap(kRight);
    runTo(kNoteTime - kStep);
    judge.touch(Song::Direction::Left, NoteJudge::kEventTouchDown, std::nullopt);
    judge.touch(Song::Direction::Right, NoteJudge::kEventTouchDown, std::nullopt);
    runTo(kNoteTime);
    EXPECT_EQ(verdict(left), 3);
    EXPECT_EQ(verdict(right), 3);
    EXPECT_TRUE(laneHits.left && laneHits.right);
    EXPECT_EQ(scores.getScoreInfo().combo, 1);
}

TEST_F(NoteJudgeTest, AHoldIsTakenByItsPressAndEndedByItsRelease) {
    const struct Case {
        const char* what;
        double releaseAt;  // from the note's time; negative: never released inside the button
        int want;          // the release's verdict
    } cases[] = {
        // A 1 s hold's tail stands some 376 points over its head and rides down 512 a second.
        {"released as the tail reaches the head", 0.72, 3},
        {"released with the tail some 60 points up", 0.62, 1},
        {"released early", 0.3, 1},
        {"held too long", -1.0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        records.clear();
        misses.records.clear();
        scored.clear();
        last = 0.0;
        NoteNode* hold = addHold(1.0);
        ASSERT_NE(hold, nullptr);
        runTo(kNoteTime - kStep);
        judge.touch(Song::Direction::Left, NoteJudge::kEventTouchDown, std::nullopt);
        runTo(kNoteTime);
        EXPECT_EQ(verdict(hold), 3) << "the press starts the hold";
        EXPECT_EQ(hold->hitCnt, 1);
        EXPECT_FALSE(hold->finish);
        EXPECT_FALSE(hold->canMove);
        if (c.releaseAt >= 0.0) {
            runTo(kNoteTime + c.releaseAt - kStep);
            EXPECT_FALSE(hold->fail) << "still held";
            judge.touch(Song::Direction::Left, NoteJudge::kEventTouchUpInside, std::nullopt);
            runTo(kNoteTime + c.releaseAt);
        } else {
            while (!hold->fail && last < kNoteTime + 3.0)
                frameAt(last + kStep);
        }
        EXPECT_EQ(verdict(hold), c.want);
        EXPECT_EQ(hold->finish, c.want >= 2);
        EXPECT_EQ(hold->fail, c.want == 1);
    }
}

TEST_F(NoteJudgeTest, AHoldPressedBetweenFramesHasBeenHeldSinceThePress) {
    NoteNode* hold = addHold(0.5);
    ASSERT_NE(hold, nullptr);
    runTo(kNoteTime - kStep);
    judge.touch(Song::Direction::Left, NoteJudge::kEventTouchDown, kNoteTime - 0.01);
    runTo(kNoteTime);
    EXPECT_EQ(verdict(hold), 3);
    EXPECT_NEAR(hold->touchKeepTime, 0.01, 1e-9);
}

}  // namespace
