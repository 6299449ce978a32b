// What a child meets between the start-up screens: one press of the back key during the fade
// from the title to home acts once, and the tutorial's arrows beside its first picture leave the
// picture's lanes uncovered.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "FlowFixture.h"
#include "common/TitleScene.h"
#include "common/TutorialScene.h"
#include "common/UserInfoManager.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/TransitionScene.h"
#include "engine/ui/ControlButton.h"
#include "home/HomeDlgExitGame.h"
#include "home/HomeMainLayer.h"
#include "start/TutorialMainLayer.h"
#include "start/TutorialNextArrow.h"
#include "support/NodeSearch.h"

namespace {

using testing_support::collect;
using testing_support::worldBox;
using testing_support::worldRect;

class ScreensTouchTest : public FlowFixture {};

TEST_F(ScreensTouchTest, OneBackPressDuringTheFadeFromTitleToHomeActsOnce) {
    UserInfoManager::Inst()->setMainTutorialState(2);
    UserInfoManager::Inst()->setLatestDailyPresentDay(HomeMainLayer::getTodayDayNumber());
    UserInfoManager::Inst()->setFreeSongTutorialState(2);
    start(TitleScene::create());
    runFrames(200);  // the title stays three seconds
    ASSERT_TRUE(drainUntil([&] { return director->getNextScene() != nullptr; }));
    frame();
    ASSERT_NE(dynamic_cast<engine::TransitionScene*>(director->getRunningScene()), nullptr);
    frame();
    director->getKeypadDispatcher()->dispatchKey(engine::KeypadDispatcher::Key::Back);
    runFrames(40);  // the fade ends
    auto* home = dynamic_cast<HomeMainLayer*>(BaseLayer::getRunningLayer());
    ASSERT_NE(home, nullptr);
    std::vector<HomeDlgExitGame*> asked;
    collect(director->getRunningScene(), asked);
    EXPECT_EQ(asked.size(), 1u) << "the press opens the exit question once and leaves it open";
}

TEST_F(ScreensTouchTest, TheTutorialArrowsLeaveTheLanesOfItsFirstPictureUncovered) {
    UserInfoManager::Inst()->setMainTutorialState(0);
    start(TutorialScene::create());
    auto* tutorial = dynamic_cast<TutorialMainLayer*>(BaseLayer::getRunningLayer());
    ASSERT_NE(tutorial, nullptr);
    runFrames(30);
    ASSERT_EQ(tutorial->getPage(), 1);
    engine::Sprite* picture = tutorial->getCurrentPicture();
    ASSERT_NE(picture, nullptr);
    // The first picture is the play screen: lanes 160 points wide centred at x 149 and 809.
    const float height = picture->getContentSize().height;
    for (TutorialNextArrow* arrow : {tutorial->getArrowNext(), tutorial->getArrowPrev()}) {
        ASSERT_NE(arrow, nullptr);
        std::vector<engine::Sprite*> drawn;
        collect(arrow, drawn);
        ASSERT_FALSE(drawn.empty());
        for (float lane : {149.0f, 809.0f}) {
            const engine::Rect strip = worldRect(picture, engine::Rect(lane - 80, 0, 160, height));
            EXPECT_FALSE(worldBox(drawn[0]).intersectsRect(strip)) << "an arrow covers the lane at " << lane;
        }
        // Nor any of the picture, wherever the arrow is in its bobbing.
        for (int i = 0; i < 60; ++i) {
            runFrames(1);
            EXPECT_FALSE(worldBox(drawn[0]).intersectsRect(worldBox(picture))) << "frame " << i;
        }
    }
    // The skip button above keeps off the picture too.
    EXPECT_FALSE(worldBox(tutorial->getSkipButton()).intersectsRect(worldBox(picture)));
}

}  // namespace
