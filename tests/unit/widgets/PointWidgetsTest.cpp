// The point and star widgets, made from their layouts through the class registry: the balance
// counts up in 1.2 s and down in 0.6 s whatever the frame rate, 0 shows at once, numbers carry
// thousands separators; the cost shows "free" or "paid" and the number; the result score counts
// up in 2 s and never down.
#include <string>

#include "PlayFixture.h"
#include "app/RegisterNodeLoader.h"
#include "engine/layout/TimelineManager.h"
#include "engine/scene/Scene.h"
#include "engine/text/LabelBMFont.h"
#include "play/GameDlgResultScore.h"
#include "widgets/HomeMyPoint.h"
#include "widgets/HomeReadyGamePoint.h"
#include "widgets/HomeReadyGameStarRate.h"

namespace {

// Each test gets an empty running scene and loads its widgets into it, so that the director's
// frames drive their counting.
class PointWidgetsTest : public PlayFixture {
  protected:
    void SetUp() override {
        PlayFixture::SetUp();
        scene = engine::Scene::create();
        director->runWithScene(scene);
        frame();
    }
    template <class T>
    T* load(const char* file) {
        // The result is null both when loading fails and when the layout's root is of another
        // class. A function that returns a value cannot use ASSERT, so callers must check the
        // pointer themselves before using it.
        auto* widget = dynamic_cast<T*>(RegisterNodeLoader::Inst()->loadNodeFromLayout(file));
        EXPECT_NE(widget, nullptr) << file;
        if (widget) scene->addChild(widget);
        return widget;
    }
    // Takes the score widget as well, because GameDlgResultScore converts to HomeMyPoint.
    static std::string text(HomeMyPoint* point) { return point->getLabel()->getString(); }
    static std::string running(engine::Node* node) {
        auto* manager = engine::TimelineManager::of(node);
        // A node without timelines yields a readable string, so a comparison fails with a message
        // instead of following a null pointer.
        return manager ? manager->getRunningSequenceName() : "(no timelines)";
    }
    // Frames of `dt` seconds until `seconds` have passed.
    void runAt(double dt, double seconds) {
        // The frame count is rounded, not cut off: 0.3 / 0.1 comes out just below 3 in floating
        // point, and without the added 0.5 only two frames would run.
        clock.setStep(dt);
        for (int i = 0; i < int(seconds / dt + 0.5); ++i)
            director->mainLoop();
        // Back to the usual step, so later frames in the same test are not run at the special
        // rate.
        clock.setStep(kStep);
    }

    engine::Scene* scene = nullptr;
};

TEST_F(PointWidgetsTest, TheBalanceRisesIn1_2SecondsAndFallsIn0_6AtAnyFrameRate) {
    HomeMyPoint* point = load<HomeMyPoint>("home_mypoint.ccbi");
    ASSERT_NE(point, nullptr);
    ASSERT_NE(point->getLabel(), nullptr);
    for (double dt : {1.0 / 60.0, 1.0 / 30.0, 0.1}) {
        // Set without counting, so every frame rate starts from the same 0.
        point->setPoint(0, false);
        point->setPoint(500, true);
        EXPECT_EQ(text(point), "0");
        runAt(dt, 0.6);
        // Half of the 1.2 s has passed, so half of the way from 0 to 500 is shown.
        EXPECT_NEAR(point->getShownValue(), 250.0, 1.0) << dt;
        runAt(dt, 0.6);
        EXPECT_EQ(text(point), "500") << dt;
        point->setPoint(100, true);
        runAt(dt, 0.3);
        // Falling from 500 to 100 takes 0.6 s; after 0.3 s the value is 500 - 200 = 300.
        EXPECT_NEAR(point->getShownValue(), 300.0, 1.0) << dt;
        runAt(dt, 0.3);
        EXPECT_EQ(text(point), "100") << dt;
        // Further frames after the end must not carry the value past its target.
        runAt(dt, 0.5);
        EXPECT_EQ(point->getShownValue(), 100.0);
    }
}

TEST_F(PointWidgetsTest, ZeroShowsAtOnceAndLargeNumbersAreGrouped) {
    HomeMyPoint* point = load<HomeMyPoint>("home_mypoint.ccbi");
    ASSERT_NE(point, nullptr);
    point->setPoint(1234567, false);
    EXPECT_EQ(text(point), "1,234,567");
    // Counting is asked for here, yet 0 must show before any frame has run.
    point->setPoint(0, true);
    EXPECT_EQ(text(point), "0");
    EXPECT_EQ(point->getShownValue(), 0.0);
    // Later frames must not bring back a count from the old balance.
    runFrames(10);
    EXPECT_EQ(text(point), "0");
    point->setPoint(999, false);
    EXPECT_EQ(text(point), "999");
    point->setPoint(1000, false);
    EXPECT_EQ(text(point), "1,000");
}

TEST_F(PointWidgetsTest, ACostShowsFreeOrPaidWithItsNumber) {
    HomeReadyGamePoint* cost = load<HomeReadyGamePoint>("home_readygame_point.ccbi");
    ASSERT_NE(cost, nullptr);
    ASSERT_NE(cost->getLabel(), nullptr);
    cost->setPoint(300);
    EXPECT_EQ(running(cost), "paid");
    EXPECT_EQ(cost->getLabel()->getString(), "300");
    for (int price : {0, -5}) {
        // A marker text: if it is still there afterwards, the free state did not write to the
        // label. A negative price counts as free, just like 0.
        cost->getLabel()->setString("unchanged");
        cost->setPoint(price);
        EXPECT_EQ(running(cost), "free") << price;
        EXPECT_EQ(cost->getLabel()->getString(), "unchanged");
    }
    HomeReadyGameStarRate* stars = load<HomeReadyGameStarRate>("home_readygame_starrate.ccbi");
    ASSERT_NE(stars, nullptr);
    for (const char* name : {"star0", "star1", "star2", "star3"}) {
        EXPECT_TRUE(stars->changeAnimation(name));
        EXPECT_EQ(running(stars), name);
    }
    // A name without a matching sequence is reported by false.
    EXPECT_FALSE(stars->changeAnimation("star4"));
}

TEST_F(PointWidgetsTest, TheResultScoreCountsUpInTwoSecondsAndNeverDown) {
    GameDlgResultScore* score = load<GameDlgResultScore>("game_dlg_result_score.ccbi");
    ASSERT_NE(score, nullptr);
    score->setPoint(0, false);
    score->setPoint(12000, true);
    runSeconds(1.0);
    // One of the two seconds has passed, so half of 12000 is shown.
    EXPECT_NEAR(score->getShownValue(), 6000.0, 1.0);
    runSeconds(1.0);
    EXPECT_EQ(text(score), "12,000");
    score->setPoint(5000, true);
    runSeconds(1.0);
    // The lower target of 5000 is not counted down to; the shown value stays at the 12000 already
    // reached.
    EXPECT_EQ(score->getShownValue(), 12000.0);
    EXPECT_EQ(text(score), "12,000");
}

}  // namespace
