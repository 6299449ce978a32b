// Easy's drum section: one big friendly drum instead of the drummer, and not drumming costs the
// child nothing.
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "play/DrumLook.h"
#include "support/NotePlayerFixture.h"

namespace {

// The tests share one chart, with a drum section between two pairs of taps. The drum note comes
// from the player, so start() has to run before drumPicture() is used.
class EasyDrumTest : public NotePlayerFixture {
  protected:
    void SetUp() override {
        // The base fixture is set up before its chart is filled in. The last number of each note
        // is 24 times its time in seconds (2.5 s gives 60, 7.5 s gives 180), so moving a note
        // means changing both.
        NotePlayerFixture::SetUp();
        // Two taps, a drum section from 3 s to 6 s, two taps.
        chart.notes = {note(2.0, 1, 1, 1, 48),      note(2.5, 2, 1, 1, 60),  note(3.0, 1, 200, 200, 72),
                       note(6.0, 1, 200, 200, 144), note(7.0, 1, 1, 1, 168), note(7.5, 2, 1, 1, 180)};
    }
    // Presses and lifts in one go at the middle of the 960x640 design, through the director's
    // dispatcher. No frame runs here, so the caller steps one before looking at the animation.
    void tapDrum() {
        engine::Touch* touch = engine::Touch::create();
        touch->setTouchInfo(1, engine::Point(480.0f, 640.0f - 320.0f), 640.0f);
        auto* dispatcher = engine::Director::getInstance()->getTouchDispatcher();
        dispatcher->touchesBegan({touch});
        dispatcher->touchesEnded({touch});
        collectSounds();
    }
    // Takes the first child of the drum's character node. Null means no character, no children, or
    // a first child that is not a sprite; the drum note itself is not checked and must exist.
    engine::Sprite* drumPicture() {
        GameDrumChar* face = player->getDrumNote()->getChar();
        return face != nullptr && !face->getChildren().empty()
                   ? dynamic_cast<engine::Sprite*>(face->getChildren()[0])
                   : nullptr;
    }
};

TEST_F(EasyDrumTest, EasyShowsTheBigFriendlyDrumAndTheOtherLevelsTheDrummer) {
    const struct {
        Song::Level level;
        const char* layout;
        const char* picture;
    } cases[] = {{Song::Level::Easy, "game_note_drum_easy.ccbi", "game_drum_big.png"},
                 {Song::Level::Normal, "game_note_drum.ccbi", "game_char_idle.png"},
                 {Song::Level::Hard, "game_note_drum.ccbi", "game_char_idle.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        // Counts start afresh for each level, so the sum of 1 below shows that the other drum
        // layout was not loaded as well.
        loads.clear();
        start(1.0, c.level);
        EXPECT_EQ(drum_look::layoutFor(c.level), std::string(c.layout));
        EXPECT_EQ(loads[c.layout], 1);
        EXPECT_EQ(loads["game_note_drum.ccbi"] + loads["game_note_drum_easy.ccbi"], 1);
        ASSERT_NE(player->getDrumNote(), nullptr);
        EXPECT_TRUE(shows(drumPicture(), c.picture));
        EXPECT_NE(player->getDrumNote()->getProgress(), nullptr);
    }
}

TEST_F(EasyDrumTest, WithoutEasysOwnDrumTheDrummerComes) {
    // Makes Easy's layout fail to load, so the one used by Normal and Hard has to step in.
    failLayouts.insert("game_note_drum_easy.ccbi");
    start(1.0, Song::Level::Easy);
    ASSERT_NE(player->getDrumNote(), nullptr);
    EXPECT_EQ(loads["game_note_drum.ccbi"], 1);
    EXPECT_TRUE(shows(drumPicture(), "game_char_idle.png"));
}

// The drum laughs at every tap and waits, breathing, between them.
TEST_F(EasyDrumTest, TheDrumLaughsWhenTappedAndWaitsBetweenTaps) {
    start(1.0, Song::Level::Easy);
    GameNoteDrum* drum = player->getDrumNote();
    // One step past the start of the section, the drum is up and its intro is still running.
    runUntil(3.0 + kStep);
    ASSERT_TRUE(drum->isVisible());
    EXPECT_EQ(running(drum->getChar()), "intro");
    runUntil(3.5);
    EXPECT_EQ(running(drum->getChar()), "idle") << "the intro goes on to the waiting drum";
    tapDrum();
    frame();
    EXPECT_EQ(running(drum->getChar()), "hit1");
    EXPECT_TRUE(shows(drumPicture(), "game_drum_big_hit.png"));
    // About 0.3 s after the tap the laugh has played out.
    runUntil(3.8);
    EXPECT_EQ(running(drum->getChar()), "idle");
    EXPECT_TRUE(shows(drumPicture(), "game_drum_big.png"));
    EXPECT_EQ(player->getDrumHitCount(), 1);
}

// A child who never touches the drum: every note around it is perfect, the combo runs on through
// the section and the play rates three stars.
TEST_F(EasyDrumTest, NotDrummingCostsNoNoteNoComboAndNoStar) {
    start(1.0, Song::Level::Easy);
    touchAt(2.0, true, false);
    touchAt(2.5, false, true);
    // Stops inside the section to make sure the drum really was up and left alone.
    runUntil(5.0);
    EXPECT_TRUE(player->getDrumNote()->isVisible());
    touchAt(7.0, true, false);
    touchAt(7.5, false, true);
    runUntil(9.0);
    EXPECT_FALSE(player->getDrumNote()->isVisible());
    EXPECT_EQ(player->getDrumHitCount(), 0);
    // Type 3 is a perfect and type 1 a miss. Four perfects with a combo of 4 mean the ignored drum
    // neither added a miss nor broke the run between 2.5 s and 7 s.
    EXPECT_EQ(scores.getHitTypeCnt(3), 4);
    EXPECT_EQ(scores.getHitTypeCnt(1), 0);
    EXPECT_EQ(scores.getScoreInfo().combo, 4);
    EXPECT_EQ(scores.getScoreInfo().maxCombo, 4);
    EXPECT_EQ(scores.calcStarRate(), 3);
}

}  // namespace
