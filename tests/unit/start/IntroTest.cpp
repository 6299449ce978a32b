// The intro: which movie plays, the first run's next arrow with its fade, the cut to the title on
// later runs, and that the switch happens once whatever else arrives during it.
#include <gtest/gtest.h>

#include <string>

#include "FlowFixture.h"
#include "bridge/NuGameProperty.h"
#include "common/IntroScene.h"
#include "common/TitleScene.h"
#include "engine/base/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/TransitionScene.h"
#include "launcher/MediaServices.h"
#include "start/IntroMainLayer.h"
#include "start/TitleMainLayer.h"
#include "start/TutorialNextArrow.h"
#include "support/TouchScript.h"

namespace {

const engine::Point kArrow(880, 80);

class IntroTest : public FlowFixture {
  protected:
    IntroMainLayer* startIntro(bool shownBefore) {
        NuGameProperty::sharedInstance()->setBool("first_intro_shown", shownBefore);
        start(IntroScene::create());
        return dynamic_cast<IntroMainLayer*>(BaseLayer::getRunningLayer());
    }
    // Frames until the title is the running screen; the count, or -1 after `limit`.
    int framesUntilTitle(int limit) {
        for (int i = 1; i <= limit; ++i) {
            frame();
            if (dynamic_cast<TitleScene*>(runningScreen())) return i;
        }
        return -1;
    }
    // The title runs and no transition stands in between.
    bool cutToTitle() const {
        return dynamic_cast<TitleScene*>(runningScreen()) &&
               !dynamic_cast<engine::TransitionScene*>(director->getRunningScene());
    }
    NuGameProperty* store = NuGameProperty::sharedInstance();
};

TEST_F(IntroTest, TheFirstRunsArrowFadesToTheTitleOnceHoweverOftenItIsPressed) {
    IntroMainLayer* intro = startIntro(false);
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(BaseLayer::getCurrLayer(), "intro");
    EXPECT_FALSE(intro->isFirstIntroShown());
    EXPECT_TRUE(intro->isMoviePlaying());
    EXPECT_TRUE(services->isMovieShowing());
    ASSERT_NE(intro->getNextArrow(), nullptr);
    EXPECT_TRUE(intro->getNextArrow()->isVisible());

    runFrames(60);  // one second into a six-second movie
    EXPECT_EQ(director->getNextScene(), nullptr);
    EXPECT_FALSE(store->getBool("first_intro_shown", false)) << "stored only when leaving";

    testing_support::TouchScript touches(director->getTouchDispatcher());
    touches.tap(1, kArrow);
    engine::Scene* next = director->getNextScene();
    ASSERT_TRUE(isFade(next, 0.2f));
    EXPECT_NE(dynamic_cast<TitleScene*>(nextScreen()), nullptr);
    EXPECT_TRUE(store->getBool("first_intro_shown", false));
    EXPECT_FALSE(intro->isMoviePlaying());

    // A second tap and the movie's end during the switch start nothing more.
    touches.tap(2, kArrow);
    intro->onMoviePlayerComplete();
    intro->onComeToForeground(nullptr);
    EXPECT_EQ(director->getNextScene(), next);

    engine::Scene* title = static_cast<engine::TransitionScene*>(next)->getInScene();
    runFrames(20);
    EXPECT_EQ(director->getRunningScene(), title);
    EXPECT_NE(dynamic_cast<TitleMainLayer*>(BaseLayer::getRunningLayer()), nullptr);
    EXPECT_FALSE(services->isMovieShowing()) << "the movie view closes with the intro";
}

TEST_F(IntroTest, LaterRunsPlayTheShortMovieWithoutArrowAndCutToTheTitleAtItsEnd) {
    IntroMainLayer* intro = startIntro(true);
    ASSERT_NE(intro, nullptr);
    EXPECT_TRUE(intro->isFirstIntroShown());
    ASSERT_NE(intro->getNextArrow(), nullptr);
    EXPECT_FALSE(intro->getNextArrow()->isVisible());

    testing_support::TouchScript touches(director->getTouchDispatcher());
    touches.tap(1, kArrow);
    EXPECT_EQ(director->getNextScene(), nullptr) << "no skipping on later runs";

    // "intro.mp4" lasts 2.5 s: its end, reported by the movie player, leads on.
    int frames = framesUntilTitle(600);
    EXPECT_GE(frames, 148);
    EXPECT_LE(frames, 155);
    EXPECT_TRUE(cutToTitle());
    EXPECT_TRUE(store->getBool("first_intro_shown", false));
}

TEST_F(IntroTest, AMovieThatCannotPlayLeadsToTheTitleLikeItsEnd) {
    services->setResolver([](const std::string&) { return std::string(); });
    IntroMainLayer* intro = startIntro(true);
    ASSERT_NE(intro, nullptr);
    EXPECT_GE(framesUntilTitle(3), 0) << "the host reports the missing movie at once";
    EXPECT_TRUE(cutToTitle());
}

TEST_F(IntroTest, ComingBackFromTheBackgroundSkipsTheRestOfTheMovie) {
    IntroMainLayer* intro = startIntro(true);
    ASSERT_NE(intro, nullptr);
    runFrames(30);
    EXPECT_EQ(director->getNextScene(), nullptr);
    engine::NotificationCenter::getInstance()->postNotification("come_to_foreground");
    EXPECT_FALSE(intro->isMoviePlaying());
    EXPECT_NE(dynamic_cast<TitleScene*>(nextScreen()), nullptr);
    EXPECT_FALSE(isFade(director->getNextScene(), 0.2f));
    frame();
    EXPECT_TRUE(cutToTitle());
}

}  // namespace
