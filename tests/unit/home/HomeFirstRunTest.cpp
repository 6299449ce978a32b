// What the home screen does by itself on entry: the free-song tutorial and its congratulation,
// and the daily present, at most once per calendar day.

#include "HomeFixture.h"
#include "bridge/NuGameContentProxy.h"
#include "bridge/NuGameMsgBox.h"
#include "bridge/NuGameProperty.h"
#include "common/UserInfoManager.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/text/LabelBMFont.h"
#include "engine/ui/ControlButton.h"
#include "gameplay/GameDataManager.h"
#include "home/CommonChargePoint.h"
#include "home/HomeAppJump.h"
#include "home/HomeDlgCancelDownload.h"
#include "home/HomeDlgDailyPresent.h"
#include "home/HomeDlgExitGame.h"
#include "home/HomeDlgFreeSongTutorial.h"
#include "home/HomeDlgFreeSongTutorialFinished.h"
#include "home/HomeMainLayer.h"
#include "widgets/HomeMyPoint.h"

namespace {

class HomeFirstRunTest : public HomeFixture {};

TEST_F(HomeFirstRunTest, DailyPresentIsOfferedOncePerCalendarDay) {
    UserInfoManager* user = UserInfoManager::Inst();
    const int today = HomeMainLayer::getTodayDayNumber();
    ASSERT_GT(today, 20000101);
    user->setDailyPresentDay(2);
    user->setLatestDailyPresentDay(today - 1);
    user->setPoint(1000);

    HomeMainLayer* layer = enterHome();
    ASSERT_NE(layer, nullptr);
    auto* present = find<HomeDlgDailyPresent>(layer);
    ASSERT_NE(present, nullptr);
    for (int day = 1; day <= 3; ++day) {
        ASSERT_NE(present->getDaySprite(day, false), nullptr);
        EXPECT_TRUE(present->getDaySprite(day, false)->isVisible()) << day;
        EXPECT_TRUE(present->getDaySprite(day, true)->isVisible()) << day;
    }
    present->onBtnOk(nullptr, 0);
    EXPECT_EQ(user->getPoint(), 1300);  // the third day gives 300
    EXPECT_EQ(user->getDailyPresentDay(), 3);
    EXPECT_EQ(user->getLatestDailyPresentDay(), today);
    EXPECT_TRUE(layer->getPointChargeEffect()->isVisible());
    runFrames(80);  // the balance counts up in 1.2 s
    EXPECT_EQ(layer->getTotalPoint()->getLabel()->getString(), "1,300");

    // The same day nothing more; later days neither, the series is over.
    layer = enterHome();
    EXPECT_EQ(find<HomeDlgDailyPresent>(layer), nullptr);
    user->setLatestDailyPresentDay(today - 1);
    layer = enterHome();
    EXPECT_EQ(find<HomeDlgDailyPresent>(layer), nullptr);
}

TEST_F(HomeFirstRunTest, ClosingThePresentAwardsNothingAndItComesBack) {
    UserInfoManager* user = UserInfoManager::Inst();
    const int today = HomeMainLayer::getTodayDayNumber();
    user->setDailyPresentDay(0);
    user->setLatestDailyPresentDay(today - 1);
    HomeMainLayer* layer = enterHome();
    auto* present = find<HomeDlgDailyPresent>(layer);
    ASSERT_NE(present, nullptr);
    EXPECT_TRUE(present->getDaySprite(1, false)->isVisible());
    EXPECT_FALSE(present->getDaySprite(2, false)->isVisible());
    EXPECT_FALSE(present->getDaySprite(3, true)->isVisible());
    present->onBtnClose(nullptr, 0);
    EXPECT_EQ(user->getPoint(), 0);
    EXPECT_EQ(user->getDailyPresentDay(), 0);
    layer = enterHome();
    present = find<HomeDlgDailyPresent>(layer);
    ASSERT_NE(present, nullptr);
    present->onBtnOk(nullptr, 0);
    EXPECT_EQ(user->getPoint(), 100);
}

TEST_F(HomeFirstRunTest, FreeSongTutorialThenCongratulationThenPresentOnlyTheNextDay) {
    UserInfoManager* user = UserInfoManager::Inst();
    user->setMainTutorialState(1);
    user->setFreeSongTutorialState(0);
    user->setLatestDailyPresentDay(0);
    user->setDailyPresentDay(0);

    HomeMainLayer* layer = enterHome();
    EXPECT_EQ(user->getMainTutorialState(), 2);
    auto* tutorial = find<HomeDlgFreeSongTutorial>(layer);
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->getItemInfo(), GameDataManager::Inst()->getItemInfoList().front());
    EXPECT_EQ(find<HomeDlgDailyPresent>(layer), nullptr);

    tutorial->onBackBtnClicked();  // closing opens the congratulation at once
    frame();
    EXPECT_EQ(user->getFreeSongTutorialState(), 1);
    auto* congratulation = find<HomeDlgFreeSongTutorialFinished>(layer);
    ASSERT_NE(congratulation, nullptr);
    congratulation->onBtnOk(nullptr, 0);
    EXPECT_EQ(user->getFreeSongTutorialState(), 2);
    EXPECT_EQ(user->getPoint(), 300);
    EXPECT_EQ(user->getLatestDailyPresentDay(), HomeMainLayer::getTodayDayNumber());

    layer = enterHome();
    EXPECT_EQ(find<HomeDlgFreeSongTutorial>(layer), nullptr);
    EXPECT_EQ(find<HomeDlgDailyPresent>(layer), nullptr);
}

// Closing the tutorial during its download and then keeping the download going still ends in
// a game: the home screen must not open the congratulation while it fades to the play screen.
TEST_F(HomeFirstRunTest, TutorialThatEndsInAGameReportsStartedEvenAfterACloseDuringTheDownload) {
    UserInfoManager* user = UserInfoManager::Inst();
    user->setFreeSongTutorialState(0);
    // A first run has nothing downloaded yet, whatever earlier plays in this process fetched:
    // with the song already stored the host answers "present" and no download ever ends.
    const Song::ItemInfo* first = GameDataManager::Inst()->getItemInfoList().front();
    for (const Song::DownloadItem* file : {&first->songFile, &first->movieFile})
        NuGameContentProxy::sharedInstance()->deleteFile(file->url.c_str());
    HomeMainLayer* layer = enterHome();
    auto* tutorial = find<HomeDlgFreeSongTutorial>(layer);
    ASSERT_NE(tutorial, nullptr);
    tutorial->onBtnStart(nullptr, 0);
    ASSERT_EQ(tutorial->getStep(), HomeReadyGame::StepSongFile);
    struct EndWatcher : NuGameContentProxyHandler {
        bool ended = false;
        void onNuGameContentProxyDownloadState(const char*, unsigned long long, unsigned long long,
                                               DownloadState state) override {
            ended = ended || state == 2 || state == 4;
        }
    } watcher;
    NuGameContentProxy::sharedInstance()->addHandler(&watcher, 0);
    tutorial->onBtnClose(nullptr, 0);
    auto* box = find<HomeDlgCancelDownload>(tutorial);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(tutorial->isClosed());
    // The player answers after the host has ended the cancelled download.
    EXPECT_TRUE(runUntil([&] { return watcher.ended; }));
    NuGameContentProxy::sharedInstance()->removeHandler(&watcher, 0);
    box->onBtnClose(nullptr, 0);  // keep downloading
    ASSERT_TRUE(runUntil([&] { return layer->isSceneChanging(); }));
    EXPECT_EQ(user->getFreeSongTutorialState(), 0);
    EXPECT_EQ(find<HomeDlgFreeSongTutorialFinished>(layer), nullptr);
}

TEST_F(HomeFirstRunTest, AMessageBoxAnswerAfterTheHomeScreenIsGoneReachesNobody) {
    HomeMainLayer* layer = HomeMainLayer::create();
    layer->retain();
    layer->onBtnAppJump(nullptr, 0);  // the sibling app is not installed here: the offer is shown
    const int seqId = NuGameMsgBox::getCurrentSeqId();
    EXPECT_EQ(NuGameMsgBox::sharedInstance()->getSeqId2Info(seqId, false).first, layer);
    layer->release();
    director->mainLoop();  // the release pool lets go of the layer
    EXPECT_EQ(NuGameMsgBox::sharedInstance()->getSeqId2Info(seqId, false).first, nullptr);
    runFrames(3);  // the host's answer, if it gives one, arrives and is dropped
}

TEST_F(HomeFirstRunTest, CrossPromotionPictureAnimatesAtTwentyFourFramesASecond) {
    HomeMainLayer* layer = enterHome();
    auto* jump = find<HomeAppJump>(layer);
    ASSERT_NE(jump, nullptr);
    auto* picture = find<engine::Sprite>(jump);
    ASSERT_NE(picture, nullptr);
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    EXPECT_TRUE(picture->isFrameDisplayed(frames->findSpriteFrame("jump0001.png")));
    runFrames(15);  // 0.25 s: the seventh picture
    EXPECT_TRUE(picture->isFrameDisplayed(frames->findSpriteFrame("jump0007.png")));
    runFrames(45);  // 1.0 s: past the eighteenth (0.75 s), round again to the seventh
    EXPECT_TRUE(picture->isFrameDisplayed(frames->findSpriteFrame("jump0007.png")));
}

TEST_F(HomeFirstRunTest, BackKeyOpensTheExitDialogExceptDuringTheFadeToPlay) {
    HomeMainLayer* layer = enterHome();
    layer->onBackBtnClicked();
    auto* exit = find<HomeDlgExitGame>(layer);
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(layer->getExitDialog(), exit);
    exit->onBtnClose(nullptr, 0);
    frame();
    EXPECT_EQ(layer->getExitDialog(), nullptr);
    EXPECT_EQ(find<HomeDlgExitGame>(layer), nullptr);

    layer->setTransition(false);
    layer->onBackBtnClicked();
    EXPECT_EQ(find<HomeDlgExitGame>(layer), nullptr);
    EXPECT_FALSE(layer->getInviteButton()->isVisible());
}

}  // namespace
