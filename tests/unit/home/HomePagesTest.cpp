// The song pages: page count, padding with empty cells, turning with wrap-around by buttons and
// swipes, the page dots, the cells' badges and stars, and taps that open the ready dialog.

#include <algorithm>

#include "HomeFixture.h"
#include "common/UserInfoManager.h"
#include "engine/layout/TimelineManager.h"
#include "engine/render/LayerGradient.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/text/LabelBMFont.h"
#include "gameplay/GameDataManager.h"
#include "home/HomeMainLayer.h"
#include "home/HomePageIndicator.h"
#include "home/HomeReadyGame.h"
#include "home/HomeSongItem.h"
#include "home/HomeSongItemPanel.h"
#include "home/HomeTopAni.h"
#include "support/NodeSearch.h"
#include "support/TouchScript.h"

namespace {

class HomePagesTest : public HomeFixture {
  protected:
    // The song cells of the page shown, in slot order.
    std::vector<HomeSongItem*> cells() {
        std::vector<HomeSongItem*> result;
        for (engine::Node* node : home()->getSongItemPanel()->getChildren())
            if (auto* cell = dynamic_cast<HomeSongItem*>(node)) result.push_back(cell);
        return result;
    }
    std::string firstCellId() {
        std::vector<HomeSongItem*> shown = cells();
        return shown.empty() ? std::string() : shown.front()->getSongItem()->id;
    }
};

TEST_F(HomePagesTest, LastPageIndexFollowsTheCatalogSize) {
    const struct {
        int items;
        int lastPage;
    } table[] = {{0, -1}, {1, 0}, {8, 0}, {9, 1}, {16, 1}, {17, 2}};
    HomeMainLayer* layer = HomeMainLayer::create();
    for (const auto& row : table) {
        loadCatalog(catalogText(row.items));
        EXPECT_EQ(layer->getPageMaxIndex(), row.lastPage) << row.items << " items";
    }
}

TEST_F(HomePagesTest, PartialLastPageIsPaddedToEightCells) {
    loadCatalog(catalogText(17));
    HomeMainLayer* layer = enterHome();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->getSongItemPanel(), nullptr);
    EXPECT_EQ(cells().size(), 8u);
    EXPECT_EQ(firstCellId(), "twinkle_0");
    // Cells sit on the 4 x 2 grid, row by row.
    EXPECT_EQ(cells()[5]->getPosition(), engine::Point(176 + 240 * 1, 394 - 240));

    HomeMainLayer::setLastPageIdx(1);
    layer->onBtnNext(nullptr, 0);
    EXPECT_EQ(HomeMainLayer::getLastPageIdx(), 2);
    EXPECT_EQ(layer->getSongItemPanel()->getChildrenCount(), 8u);
    ASSERT_EQ(cells().size(), 1u);
    // catalogText cycles through the demo songs, so item 16 is demo song 16 mod their count.
    const Json::Value demo = demoItems();
    EXPECT_EQ(firstCellId(), demo[Json::ArrayIndex(16) % demo.size()]["id"].asString() + "_16");
    EXPECT_FLOAT_EQ(layer->getSongItemPanel()->getScale(), 0.7f);
}

TEST_F(HomePagesTest, PrevAndNextWrapAroundAndSlideFromTheirSide) {
    loadCatalog(catalogText(17));
    HomeMainLayer* layer = enterHome();
    ASSERT_NE(layer, nullptr);
    engine::Node* panel = layer->getSongItemPanel();

    layer->onBtnPrev(nullptr, 0);
    EXPECT_EQ(HomeMainLayer::getLastPageIdx(), 2);
    EXPECT_FLOAT_EQ(panel->getPosition().x, 107.0f - 15.0f);
    layer->onBtnNext(nullptr, 0);
    EXPECT_EQ(HomeMainLayer::getLastPageIdx(), 0);
    EXPECT_FLOAT_EQ(panel->getPosition().x, 107.0f + 15.0f);
    EXPECT_EQ(firstCellId(), "twinkle_0");
    runFrames(30);
    EXPECT_FLOAT_EQ(panel->getPosition().x, 107.0f);

    // Three dots centred on the indicator, the selected one on the page shown.
    HomePageIndicator* dots = layer->getPageIndicator();
    ASSERT_NE(dots, nullptr);
    EXPECT_EQ(dots->getChildrenCount(), 4u);
    EXPECT_EQ(dots->getFirstX(), 15 - (35 * 3 - 5) / 2);
    layer->onBtnNext(nullptr, 0);
    runFrames(20);
    ASSERT_NE(dots->getSelectedDot(), nullptr);
    EXPECT_FLOAT_EQ(dots->getSelectedDot()->getPosition().x, float(dots->getFirstX() + 35));
}

TEST_F(HomePagesTest, QuickSwipeTurnsThePageAndSteepOneDoesNot) {
    loadCatalog(catalogText(9));
    HomeMainLayer* layer = enterHome();
    ASSERT_NE(layer, nullptr);
    layer->onBtnNext(nullptr, 0);  // page 1: one cell top left, the rest empty
    ASSERT_EQ(HomeMainLayer::getLastPageIdx(), 1);
    testing_support::TouchScript touches(director->getTouchDispatcher());

    // 200 points of vertical travel is no swipe, and being far from its start no tap either.
    touches.began(1, engine::Point(600, 300));
    runFrames(12);
    touches.ended(1, engine::Point(500, 100));
    EXPECT_EQ(HomeMainLayer::getLastPageIdx(), 1);
    EXPECT_EQ(find<HomeReadyGame>(layer), nullptr);

    // Beginning outside the swipe area never turns the page.
    touches.began(2, engine::Point(600, 600));
    runFrames(12);
    touches.ended(2, engine::Point(450, 600));
    EXPECT_EQ(HomeMainLayer::getLastPageIdx(), 1);

    // 100 points left and 150 lower in 0.2 s: a swipe to the left, the next page (wrapping).
    touches.began(3, engine::Point(600, 250));
    runFrames(12);
    touches.ended(3, engine::Point(500, 100));
    EXPECT_EQ(HomeMainLayer::getLastPageIdx(), 0);
}

TEST_F(HomePagesTest, TapOnACellOpensTheReadyDialogAndTheGapSelectsNothing) {
    HomeMainLayer* layer = enterHome();
    ASSERT_NE(layer, nullptr);
    // Cell centres on screen: x = 107 + 0.7 * (176 + 240c), y = 130 + 0.7 * (394 - 240r).
    const float gapX = (107 + 0.7f * 176 + 107 + 0.7f * 416) / 2.0f;
    layer->setPageItemSelectFromExternal(gapX, 640.0f - (130 + 0.7f * 394));
    EXPECT_EQ(find<HomeReadyGame>(layer), nullptr);

    testing_support::TouchScript touches(director->getTouchDispatcher());
    touches.tap(1, engine::Point(107 + 0.7f * 416, 130 + 0.7f * 154));  // column 1, row 1
    HomeReadyGame* dialog = find<HomeReadyGame>(layer);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->getItemInfo(), nullptr);
    EXPECT_EQ(dialog->getItemInfo()->id, GameDataManager::Inst()->getItemInfoList()[5]->id);
    EXPECT_EQ(dialog->getTitleLabel()->getString(), dialog->getItemInfo()->title);
}

TEST_F(HomePagesTest, CellsShowFreeBadgeMarkAndBestStars) {
    UserInfoManager::Inst()->setStarRate("mary", 1, 2);
    UserInfoManager::Inst()->setStarRate("mary", 3, 3);
    HomeMainLayer* layer = enterHome();
    ASSERT_NE(layer, nullptr);
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    std::vector<HomeSongItem*> shown = cells();
    ASSERT_EQ(shown.size(), 8u);
    for (HomeSongItem* cell : shown) {
        const Song::ItemInfo* item = cell->getSongItem();
        SCOPED_TRACE(item->id);
        EXPECT_EQ(cell->getFreeBadge()->isVisible(), item->point <= 0);
        // A paid song shows its price (a coin and the number) where the free badge would be.
        ASSERT_NE(cell->getPriceBadge(), nullptr);
        EXPECT_EQ(cell->getPriceBadge()->isVisible(), item->point > 0);
        if (item->point > 0) {
            EXPECT_EQ(cell->getPriceLabel()->getString(), std::to_string(item->point));
            // The number stays inside its badge, right of the coin.
            std::vector<engine::Sprite*> badge;
            testing_support::collect(cell->getPriceBadge(), badge);
            ASSERT_FALSE(badge.empty());
            const engine::Rect box = testing_support::worldBox(badge[0]);
            const engine::Rect number = testing_support::worldBox(cell->getPriceLabel());
            EXPECT_GE(number.getMinX(), box.getMinX() + 0.3f * box.size.width);
            EXPECT_LE(number.getMaxX(), box.getMaxX());
            EXPECT_GE(number.getMinY(), box.getMinY());
            EXPECT_LE(number.getMaxY(), box.getMaxY());
        }
        const bool marked = item->itemMark == "best" || item->itemMark == "event" || item->itemMark == "new";
        EXPECT_EQ(cell->getItemMark()->isVisible(), marked);
        const bool best =
            cell->getItemMark()->isFrameDisplayed(frames->findSpriteFrame("home_item_mark_best.png"));
        EXPECT_EQ(best, item->itemMark == "best");
        EXPECT_TRUE(cell->getStarPoint()->isVisible());
        const char* stars = item->id == "mary" ? "home_songitem_star3.png" : "home_songitem_star0.png";
        EXPECT_TRUE(cell->getStarPoint()->isFrameDisplayed(frames->findSpriteFrame(stars)));
    }
    UserInfoManager::Inst()->setStarRate("mary", 1, 0);
    UserInfoManager::Inst()->setStarRate("mary", 3, 0);
}

}  // namespace

namespace {

TEST_F(HomePagesTest, DecorationSwaysBothWaysCycleAfterCycle) {
    HomeMainLayer* layer = enterHome();
    auto* decoration = find<HomeTopAni>(layer);
    ASSERT_NE(decoration, nullptr);
    ASSERT_NE(decoration->getSprite(0), nullptr);
    ASSERT_NE(decoration->getSprite(1), nullptr);
    for (int cycle = 0; cycle < 2; ++cycle) {
        SCOPED_TRACE(cycle);
        runFrames(30);  // the end of the first quarter: leaning fully to either side
        EXPECT_NEAR(decoration->getSprite(0)->getSkewX(), 8.0f, 0.5f);
        EXPECT_NEAR(decoration->getSprite(1)->getSkewX(), -8.0f, 0.5f);
        EXPECT_NEAR(decoration->getSprite(0)->getPosition().x, -5.0f, 0.5f);
        runFrames(60);  // the third quarter: the other side
        EXPECT_NEAR(decoration->getSprite(0)->getSkewX(), -8.0f, 0.5f);
        EXPECT_NEAR(decoration->getSprite(1)->getSkewX(), 8.0f, 0.5f);
        runFrames(30);
    }
}

}  // namespace
