/*
 * Tests a held note's view by itself, without running a song. Each test loads the view from its
 * layout onto the stage, sets its hold with setShowTime() or places the tail directly, and then
 * drives touch time, failure, fever or the scheduler. The results are read from the tail's
 * position, the body's scale, the pictures shown and the ready flags.
 */
#include "support/NotePlayerFixture.h"

namespace {

// A held note's view on its own, made from "game_note_cont.ccbi".
class GameNoteContTest : public NotePlayerFixture {
  protected:
    // Loads the view, puts it on the stage and only then drains the pool, so that the stage
    // already has it as a child. It returns null after recording a failure, so callers must assert
    // on the result before using it. The body height is checked because the expected scales below
    // divide by 132.
    GameNoteCont* make() {
        auto* view = dynamic_cast<GameNoteCont*>(
            RegisterNodeLoader::Inst()->loadNodeFromLayout("game_note_cont.ccbi"));
        EXPECT_NE(view, nullptr);
        if (view == nullptr) return nullptr;
        stage->addChild(view);
        drainPool();
        EXPECT_NE(view->getBody(), nullptr);
        EXPECT_NE(view->getTail(), nullptr);
        EXPECT_NE(view->getCover(), nullptr);
        EXPECT_EQ(view->getBody()->getContentSize().height, 132.0f) << "the body picture is 132 points tall";
        return view;
    }
};

TEST_F(GameNoteContTest, ReleaseJudgementByTailHeightAtEverySpeed) {
    struct Case {
        double speed;
        float tailY;
        int want;
    };
    // The lower the tail at release, the better. The top result ends at 30, 37.5 and 45 points for
    // speeds 1, 2 and 3, and the middle one at twice that; a tail exactly on a limit gets the
    // worse result. Speed 2.5 is not interpolated: that would put the limit at 41.25 and give 3
    // for a tail at 30, where 2 is expected.
    const Case cases[] = {{1.0, 29.9f, 3}, {1.0, 30.0f, 2}, {1.0, 59.9f, 2}, {1.0, 60.0f, 1},
                          {2.0, 37.4f, 3}, {2.0, 37.5f, 2}, {2.0, 75.0f, 1}, {3.0, 44.9f, 3},
                          {3.0, 89.9f, 2}, {3.0, 90.0f, 1}, {2.5, 30.0f, 2}};
    GameNoteCont* view = make();
    ASSERT_NE(view, nullptr);
    for (const Case& c : cases) {
        // The speed is set through a static call rather than on the view, so it has to be in place
        // before checkUpHitType().
        NotePlayer::setPlayItem(Song::PlayItem(), c.speed);
        view->getTail()->setPositionY(c.tailY);
        EXPECT_EQ(view->checkUpHitType(), c.want) << c.speed << " " << c.tailY;
    }
}

TEST_F(GameNoteContTest, LayoutAndShrinkingFollowTheHold) {
    GameNoteCont* view = make();
    ASSERT_NE(view, nullptr);
    view->setShowTime(1.3125, 1.0f, 512.0);  // 672 points of hold
    // The hold is 1.3125 * 512 = 672 points, and one body height is taken off: 672 / 132 - 1 =
    // 4.09. The body is then 540 points tall, and the tail sits 4 points below that, at 536.
    EXPECT_NEAR(view->getBody()->getScaleY(), 672.0 / 132.0 - 1.0, 1e-6);
    EXPECT_EQ(view->getTail()->getPositionY(), 536.0f);
    EXPECT_EQ(view->getTail()->getPositionX(), 0.0f);
    EXPECT_TRUE(shows(view->getHead(), "cont_node_normal.png"));
    view->setIdentyChangePos(40.0);
    view->setTouchedTime(0.1);
    EXPECT_EQ(view->getTail()->getPositionY(), 498.0f);
    EXPECT_FALSE(view->isReadyToFail());
    // 1.4 s is more than the 1.3125 s hold, whereas 0.1 s was not.
    view->setTouchedTime(1.4);
    EXPECT_TRUE(view->isReadyToFail()) << "held past the hold time";
}

TEST_F(GameNoteContTest, AShortHoldGetsANegativeScaleThenZeroAndAFailedNoteStandsStill) {
    GameNoteCont* view = make();
    ASSERT_NE(view, nullptr);
    // This hold is only 51.2 points, shorter than the body picture, so the scale is 51.2 / 132 -
    // 1, about -0.61. The first touch update brings it to zero and leaves the tail where it was.
    view->setShowTime(0.1, 1.0f, 512.0);
    EXPECT_LT(view->getBody()->getScaleY(), 0.0f);
    const float tail = view->getTail()->getPositionY();
    view->setIdentyChangePos(8.0);
    view->setTouchedTime(0.02);
    EXPECT_EQ(view->getBody()->getScaleY(), 0.0f);
    EXPECT_EQ(view->getTail()->getPositionY(), tail);

    view->setFail();
    EXPECT_TRUE(shows(view->getBody(), "cont_node_body_fail.png"));
    // The touched time is read after the failure, so the check that follows isolates the later
    // call.
    const double touched = view->getTouchedTime();
    view->setTouchedTime(5.0);
    EXPECT_EQ(view->getTouchedTime(), touched) << "a failed note ignores the hold";
    EXPECT_FALSE(view->isReadyToFail());
}

// During fever a held note wears the fever pictures, head to tail, until it fails or the fever
// ends.
TEST_F(GameNoteContTest, AFeverDressesTheWholeHeldNoteUntilItFailsOrTheFeverEnds) {
    GameNoteCont* view = make();
    ASSERT_NE(view, nullptr);
    view->setShowTime(1.0, 1.0f, 512.0);
    view->setFever(true);
    EXPECT_TRUE(shows(view->getHead(), "fever_node.png"));
    EXPECT_TRUE(shows(view->getBody(), "fever_cont_node_body.png"));
    EXPECT_TRUE(shows(view->getTail(), "fever_cont_node_tail.png"));
    view->setFever(false);
    EXPECT_TRUE(shows(view->getHead(), "cont_node_normal.png"));
    EXPECT_TRUE(shows(view->getTail(), "cont_node_tail.png"));
    view->setFever(true);
    // The fever is still on here, so this proves that failure overrides the fever pictures.
    view->setFail();
    EXPECT_TRUE(shows(view->getHead(), "cont_node_normal_fail.png"))
        << "a failed note looks failed in a fever";
    EXPECT_TRUE(shows(view->getBody(), "cont_node_body_fail.png"));
}

TEST_F(GameNoteContTest, ANoteIsReleasedFiveSecondsAfterItsHoldWhateverHappens) {
    GameNoteCont* view = make();
    ASSERT_NE(view, nullptr);
    view->setShowTime(1.0, 1.0f, 512.0);
    EXPECT_FALSE(view->getCover()->isVisible()) << "the cover hides on entering the stage";
    auto* scheduler = engine::Director::getInstance()->getScheduler();
    // The limit is 1 s of hold plus 5 s, or 360 frames. After 359 frames the note must still be
    // kept; the three more below pass the limit with room for float rounding in the summed steps.
    for (int i = 0; i < 60 * 6 - 1; ++i)
        scheduler->update(1.0f / 60.0f);
    EXPECT_FALSE(view->isReadyToRelease());
    for (int i = 0; i < 3; ++i)
        scheduler->update(1.0f / 60.0f);
    EXPECT_TRUE(view->isReadyToRelease());
}

}  // namespace
