// How the home dialogs look to a child: a tapped level button and its stars swell and come back
// to the size the layout drew them at, the ready dialog's header keeps its close button off its
// balance and hides the home balance behind it, no empty progress strip waits in it, and the
// daily present's first day sits among the days still to come.

#include <string>
#include <vector>

#include "HomeFixture.h"
#include "common/UserInfoManager.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/ui/ControlButton.h"
#include "gameplay/GameDataManager.h"
#include "home/HomeDlgDailyPresent.h"
#include "home/HomeMainLayer.h"
#include "home/HomeReadyGame.h"
#include "support/NodeSearch.h"
#include "support/TouchScript.h"
#include "widgets/HomeMyPoint.h"
#include "widgets/HomeReadyGameStarRate.h"

namespace {

engine::Point worldCentre(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Point(size.width / 2, size.height / 2));
}

using testing_support::collect;
using testing_support::worldBox;

class HomeLooksTest : public HomeFixture {
  protected:
    HomeReadyGame* open(const std::string& id) {
        HomeMainLayer* layer = home() ? home() : enterHome();
        Song::ItemInfo* item = GameDataManager::Inst()->getItemInfoById(id);
        if (!layer || !item) return nullptr;
        layer->showDialogToPlay(item);
        runFrames(20);  // the dialog pops in
        return find<HomeReadyGame>(layer);
    }
    testing_support::TouchScript touches{engine::Director::getInstance()->getTouchDispatcher()};
};

TEST_F(HomeLooksTest, TappedLevelButtonsAndTheirStarsComeBackToTheirDrawnSize) {
    HomeReadyGame* dialog = open("thisoldman");
    ASSERT_NE(dialog, nullptr);
    std::vector<HomeReadyGameStarRate*> stars;
    collect(dialog, stars);
    ASSERT_EQ(stars.size(), 3u);
    const std::vector<const char*> buttons = {"mBtnNormal", "mBtnHard", "mBtnEasy", "mBtnHard", "mBtnHard"};
    std::vector<float> drawn;
    for (const char* name : {"mBtnEasy", "mBtnNormal", "mBtnHard"})
        drawn.push_back(dialog->getButtonMap().at(name)->getScale());
    const float starScale = stars[0]->getScale();
    ASSERT_LT(drawn[0], 0.9f) << "the layout draws the level buttons smaller than their pictures";
    // Quick taps, some while the last pulse still runs.
    for (const char* name : buttons) {
        touches.tap(1, worldCentre(dialog->getButtonMap().at(name)));
        runFrames(4);
    }
    runFrames(30);
    int i = 0;
    for (const char* name : {"mBtnEasy", "mBtnNormal", "mBtnHard"})
        EXPECT_FLOAT_EQ(dialog->getButtonMap().at(name)->getScale(), drawn[i++]) << name;
    for (HomeReadyGameStarRate* row : stars)
        EXPECT_FLOAT_EQ(row->getScale(), starScale);
    EXPECT_EQ(dialog->getLevel(), 3);
}

TEST_F(HomeLooksTest, TheReadyDialogsHeaderKeepsApartAndNoEmptyStripWaitsInIt) {
    HomeReadyGame* dialog = open("twinkle");
    ASSERT_NE(dialog, nullptr);
    engine::ControlButton* close = dialog->getButtonMap().at("mBtnClose");
    ASSERT_NE(dialog->getTotalPoint(), nullptr);
    std::vector<engine::Sprite*> balancePanel;
    collect(dialog->getTotalPoint(), balancePanel);
    ASSERT_FALSE(balancePanel.empty());
    EXPECT_FALSE(worldBox(close).intersectsRect(worldBox(balancePanel[0])))
        << "the close button lies on the dialog's balance";
    // The dialog's balance covers the home screen's, so one balance shows.
    std::vector<engine::Sprite*> homePanel;
    collect(home()->getTotalPoint(), homePanel);
    ASSERT_FALSE(homePanel.empty());
    const engine::Rect mine = worldBox(balancePanel[0]), behind = worldBox(homePanel[0]);
    EXPECT_NEAR(mine.origin.x, behind.origin.x, 1.0f);
    EXPECT_NEAR(mine.origin.y, behind.origin.y, 1.0f);
    EXPECT_NEAR(mine.size.width, behind.size.width, 1.0f);
    // Before a download nothing of the progress strip is drawn, its rounded track neither.
    ASSERT_NE(dialog->getProgressTrack(), nullptr);
    EXPECT_FALSE(dialog->getProgressTrack()->isVisible());
    EXPECT_FALSE(dialog->getProgressEnd()->isVisible());
    std::vector<engine::LayerColor*> layers;
    collect(dialog, layers);
    for (engine::LayerColor* strip : layers) {
        if (strip == dialog->getCoverImgRoot() || !strip->isVisible()) continue;
        EXPECT_EQ(worldBox(strip).size.width, 0.0f) << "a strip of " << strip->getContentSize().width;
    }
}

// The song's large icon fills the ready dialog's picture frame as a 32-pixel icon would, with all
// its pixels: neither blown up nor shown seven times too large.
TEST_F(HomeLooksTest, TheReadyDialogShowsTheSongsIconAtItsFramesSizeWithAllItsPixels) {
    enterHome();
    const Song::ItemInfo* item = GameDataManager::Inst()->getItemInfoById("twinkle");
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(fetch(item->iconFile.url, item->iconFile.checksum));
    HomeReadyGame* dialog = open("twinkle");
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->getCoverImgRoot(), nullptr);
    std::vector<engine::Sprite*> pictures;
    collect(dialog->getCoverImgRoot(), pictures);
    ASSERT_EQ(pictures.size(), 1u);
    engine::Sprite* icon = pictures[0];
    ASSERT_GT(icon->getTexture()->getPixelsWide(), 32) << "the demo icons have more pixels than 32";
    const float shown = icon->convertToWorldSpace(engine::Point(icon->getContentSize().width, 0)).x -
                        icon->convertToWorldSpace(engine::Point(0, 0)).x;
    engine::Node* frame = dialog->getCoverImgRoot();
    const float drawnFor = frame->convertToWorldSpace(engine::Point(32.0f, 0)).x -
                           frame->convertToWorldSpace(engine::Point(0, 0)).x;
    EXPECT_NEAR(shown, drawnFor, 0.5f);
}

TEST_F(HomeLooksTest, TheFirstDaysPresentSitsAmongTheDaysToCome) {
    UserInfoManager* user = UserInfoManager::Inst();
    user->setDailyPresentDay(0);
    user->setLatestDailyPresentDay(HomeMainLayer::getTodayDayNumber() - 1);
    HomeMainLayer* layer = enterHome();
    ASSERT_NE(layer, nullptr);
    auto* present = find<HomeDlgDailyPresent>(layer);
    ASSERT_NE(present, nullptr);
    ASSERT_TRUE(present->getDaySprite(1, false)->isVisible());
    ASSERT_FALSE(present->getDaySprite(2, false)->isVisible());
    engine::SpriteFrame* box = engine::SpriteFrameCache::getInstance()->findSpriteFrame("dlg_day_box.png");
    ASSERT_NE(box, nullptr);
    std::vector<engine::Sprite*> sprites;
    collect(present, sprites);
    std::vector<engine::Rect> boxes;
    for (engine::Sprite* sprite : sprites)
        if (sprite->isVisible() && sprite->isFrameDisplayed(box) && sprite->getOpacity() > 0 &&
            sprite != present->getDaySprite(1, false))
            boxes.push_back(worldBox(sprite));
    EXPECT_EQ(boxes.size(), 3u) << "every day of the series has its place, today's too";
    for (std::size_t a = 0; a < boxes.size(); ++a)
        for (std::size_t b = a + 1; b < boxes.size(); ++b)
            EXPECT_FALSE(boxes[a].intersectsRect(boxes[b]));
}

}  // namespace
