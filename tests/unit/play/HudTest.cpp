/*
 * Checks the score, combo and fever gauge widgets and the judgement labels as the player sees
 * them: which pictures show, which are hidden and where they stand. Most tests load a real layout
 * through make(), which puts it on the fixture's stage, then set values and read the sprites back.
 * The timeline test instead plays a note and takes its label from the note player's pool.
 */
#include <cstdio>
#include <string>

#include <vector>

#include "common/Util.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "play/GameComboNumber.h"
#include "play/GameComboPanel.h"
#include "play/GameNavScore.h"
#include "play/GameSideFeverGauge.h"
#include "support/NodeSearch.h"
#include "support/NotePlayerFixture.h"

namespace {

// The heads-up widgets, made from the play screen's own layouts and put on the stage.
class HudTest : public NotePlayerFixture {
  protected:
    // Loads a layout and casts its root to the expected class. A wrong type is reported here but
    // does not stop the test, because ASSERT macros cannot be used in a function that returns a
    // value; callers therefore assert on the pointer themselves.
    template <class T>
    T* make(const char* file) {
        engine::Node* node = RegisterNodeLoader::Inst()->loadNodeFromLayout(file);
        auto* widget = dynamic_cast<T*>(node);
        EXPECT_NE(widget, nullptr) << file;
        if (widget != nullptr) stage->addChild(widget);
        // Drained only after addChild, so that the stage's reference keeps the widget alive once
        // the pool lets go of it.
        drainPool();
        return widget;
    }
    // Formats one digit into a picture name. The buffer holds 31 characters and longer names would
    // be cut short; the names used here are about half that.
    static std::string digitPicture(const char* format, int digit) {
        char name[32];
        std::snprintf(name, sizeof name, format, digit);
        return name;
    }
};

TEST_F(HudTest, TheScoreShowsSevenDigitsAndClampsBeyondThem) {
    auto* score = make<GameNavScore>("game_navscore.ccbi");
    ASSERT_NE(score, nullptr);
    struct Case {
        int score;
        const char* digits;
    };
    // Each clamped score follows a smaller one, so a display that ignored it (and kept the
    // digits before) would show those.
    const Case cases[] = {{30, "0000030"},       {-5, "0000000"},     {1234567, "1234567"},
                          {10000000, "9999999"}, {920, "0000920"},    {2147483647, "9999999"},
                          {9999998, "9999998"},  {9999999, "9999999"}};
    for (const Case& c : cases) {
        score->setScore(c.score);
        for (int i = 0; i < 7; ++i) {
            // getDigit() counts from the units while the expected text reads from the left, hence
            // 6 - i. For 30, the '3' at i = 5 is digit 1, the tens.
            engine::Sprite* digit = score->getDigit(6 - i);
            ASSERT_NE(digit, nullptr) << "the layout binds every digit";
            EXPECT_TRUE(shows(digit, digitPicture("top_point_%d.png", c.digits[i] - '0').c_str()))
                << c.score << " digit " << i;
            EXPECT_TRUE(digit->isVisible());
        }
    }
}

TEST_F(HudTest, TheComboHidesLeadingZerosAndStaysCentred) {
    auto* panel = make<GameComboPanel>("game_combo2.ccbi");
    ASSERT_NE(panel, nullptr);
    GameComboNumber* number = panel->getComboNumber();
    ASSERT_NE(number, nullptr) << "the panel binds its counter";
    ASSERT_NE(number->getBaseNode(), nullptr);
    // Read before the first setCombo(), because the shifts below are measured from this resting
    // place. They must not add up: 7 moves the base 66 to the left, and 45 after it leaves it at
    // 33, not 99.
    const float baseX = number->getBaseNode()->getPositionX();
    struct Case {
        int combo;
        const char* digits;  // hundreds, tens, units; '-' hidden
        int shift;
    };
    // Each hidden digit is worth a shift of 33, so 7 hides two and gives 66. Zero still shows its
    // units digit, and 1000 is clamped to 999.
    const Case cases[] = {{7, "--7", 66}, {45, "-45", 33}, {120, "120", 0}, {0, "--0", 66}, {1000, "999", 0}};
    for (const Case& c : cases) {
        panel->setCombo(c.combo);
        for (int i = 0; i < 3; ++i) {
            engine::Sprite* digit = number->getDigit(2 - i);
            ASSERT_NE(digit, nullptr);
            EXPECT_EQ(digit->isVisible(), c.digits[i] != '-') << c.combo << " digit " << i;
            if (c.digits[i] != '-') {
                EXPECT_TRUE(shows(digit, digitPicture("combo_%d.png", c.digits[i] - '0').c_str())) << c.combo;
            }
        }
        EXPECT_EQ(number->getDiff(), c.shift) << c.combo;
        EXPECT_EQ(number->getBaseNode()->getPositionX(), baseX - float(c.shift)) << c.combo;
    }
}

TEST_F(HudTest, TheSideGaugeStartsEmptyAndLightsFromTheBottom) {
    auto* gauge = make<GameSideFeverGauge>("game_side_fevergauge.ccbi");
    ASSERT_NE(gauge, nullptr);
    ASSERT_EQ(gauge->getSteps().size(), 7u);
    for (engine::Sprite* step : gauge->getSteps()) {
        ASSERT_NE(step, nullptr);
        EXPECT_FALSE(step->isVisible());
    }
    // Steps with an index below the value are lit, so 3 lights 0 to 2. A value of 9 lights all
    // seven and -1 none; coming straight after the full gauge, -1 also shows that lit steps go
    // dark again.
    for (int steps : {3, 0, 7, 9, -1}) {
        gauge->setGauge(steps);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(gauge->getSteps()[i]->isVisible(), i < steps) << steps;
    }
    gauge->setGauge(5);
    // Holds the gauge while it has no parent, since removal could otherwise destroy it. Once the
    // stage has it back, the extra reference is dropped.
    gauge->retain();
    gauge->removeFromParent();
    stage->addChild(gauge);
    gauge->release();
    for (engine::Sprite* step : gauge->getSteps())
        EXPECT_FALSE(step->isVisible()) << "empty again on re-entry";
}

TEST_F(HudTest, EffectNodesHideThemselvesWhenTheirTimelineEnds) {
    chart.notes = {note(1.0, 1, 1, 1, 4)};
    start(1.0);
    touchAt(1.0, true, false);
    // Pool 3 holds the labels for a perfect, which the tap exactly on the note has just earned.
    engine::Node* label = player->getJudgeLabelPool(3)->getNodes()[0];
    ASSERT_TRUE(label->isVisible());
    ASSERT_EQ(running(label), "Default Timeline");
    // The limit of 600 frames, 10 s, ends the loop if the label never hides, and the check below
    // then fails.
    for (int i = 0; i < 600 && label->isVisible(); ++i)
        frame();
    EXPECT_FALSE(label->isVisible()) << "the judgement label hid itself at the end of its timeline";
}

// A judgement label, placed where the note player puts it (its lane's x, 250), shows under the hit
// circle for as long as it is seen: never where the next note comes down its lane (above the
// circle, whose radius is 64 around y 150), so never over a note of its own colour, never on the
// side gauges (which start above the circles) and always on the screen.
TEST_F(HudTest, JudgementLabelsShowUnderTheHitCircleAndOnTheScreen) {
    for (const char* file :
         {"game_note_hit_perfect.ccbi", "game_note_hit_good.ccbi", "game_note_hit_miss.ccbi"}) {
        for (float lane : {149.0f, 809.0f}) {
            SCOPED_TRACE(std::string(file) + " at " + std::to_string(int(lane)));
            engine::Node* label = make<engine::Node>(file);
            ASSERT_NE(label, nullptr);
            label->setPosition(engine::Point(lane, 250.0f));
            Util::traverseAndRunAnimation(label, "Default Timeline");
            std::vector<engine::Sprite*> pictures;
            testing_support::collect(label, pictures);
            ASSERT_FALSE(pictures.empty());
            int seen = 0;
            for (int i = 0; i < 40; ++i) {
                // No note player is started in this test, so the scheduler is stepped by hand to
                // move the timeline on.
                engine::Director::getInstance()->getScheduler()->update(float(kStep));
                for (engine::Sprite* picture : pictures) {
                    // A hidden or fully transparent picture cannot cover anything, so its box does
                    // not count.
                    if (!picture->isVisible() || picture->getOpacity() == 0) continue;
                    ++seen;
                    const engine::Rect box = testing_support::worldBox(picture);
                    // The circle's lower edge is at 150 - 64 = 86, so the pictures must sit well
                    // below the label's own position at y 250.
                    EXPECT_LT(box.getMaxY(), 150.0f - 64.0f) << "frame " << i;
                    EXPECT_GE(box.getMinY(), 0.0f) << "frame " << i;
                    EXPECT_GE(box.getMinX(), 0.0f) << "frame " << i;
                    EXPECT_LE(box.getMaxX(), 960.0f) << "frame " << i;
                    // Earlier frames may be smaller while the label pops in; i = 16 comes after 17
                    // steps, about 0.28 s.
                    if (i >= 16) {
                        EXPECT_GE(box.size.width, 120.0f) << "once it has popped in, large enough to read";
                    }
                }
            }
            // Guards against passing without having checked a box. It counts pictures seen over
            // all 40 frames, so one frame can add several.
            EXPECT_GT(seen, 10);
            // Takes the label off the stage before the next lane or file is loaded.
            label->removeFromParent();
        }
    }
}

}  // namespace
