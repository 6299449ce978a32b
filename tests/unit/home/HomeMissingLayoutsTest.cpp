// A dialog of the home screen whose layout cannot be loaded (a damaged or missing file) opens
// nothing: no dim layer is left over the screen to swallow every touch, and the screen goes on
// answering the player as if the dialog had been closed (a tutorial step or a question that
// cannot be shown settles the way a close would).

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "HomeFixture.h"
#include "bridge/NuGameContentProxy.h"
#include "common/DialogBaseAdapter.h"
#include "common/UserInfoManager.h"
#include "engine/layout/LayoutDocumentCache.h"
#include "gameplay/GameDataManager.h"
#include "home/HomeDlgCancelDownload.h"
#include "home/HomeDlgDailyPresent.h"
#include "home/HomeDlgExitGame.h"
#include "home/HomeDlgFreeSongTutorial.h"
#include "home/HomeDlgFreeSongTutorialFinished.h"
#include "home/HomeMainLayer.h"
#include "home/HomeReadyGame.h"

namespace {

class HomeMissingLayoutsTest : public HomeFixture {
  protected:
    // Layout files read as missing from now on, the others as they are.
    void makeMissing(const std::set<std::string>& files) {
        engine::LayoutDocumentCache* cache = engine::LayoutDocumentCache::getInstance();
        cache->setFileReader([files](const std::string& name, std::string& text) {
            if (files.count(name)) return false;
            std::vector<unsigned char> bytes;
            if (!engine::ResourceResolver::readFile(engine::ResourceResolver::fullPath(name), bytes, nullptr))
                return false;
            text.assign(bytes.begin(), bytes.end());
            return true;
        });
        cache->clear();
    }
    void TearDown() override {
        engine::LayoutDocumentCache::getInstance()->setFileReader(nullptr);
        engine::LayoutDocumentCache::getInstance()->clear();
        HomeFixture::TearDown();
    }
    // Nothing dims the screen, and the back key still opens the exit dialog (or, when that is the
    // missing one, the song dialog still opens).
    void expectUsable(HomeMainLayer* layer, bool exitMissing) {
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(find<DialogBaseAdapter>(layer), nullptr) << "a dim layer with no dialog covers the screen";
        EXPECT_FALSE(layer->isSceneChanging());
        if (!exitMissing) {
            layer->onBackBtnClicked();
            EXPECT_NE(find<HomeDlgExitGame>(layer), nullptr) << "the back key no longer answers";
        } else {
            layer->showDialogToPlay(GameDataManager::Inst()->getItemInfoList().front());
            EXPECT_NE(find<HomeReadyGame>(layer), nullptr) << "a song can no longer be opened";
        }
    }
};

TEST_F(HomeMissingLayoutsTest, EachMissingDialogLeavesTheHomeScreenUsable) {
    UserInfoManager* user = UserInfoManager::Inst();
    struct Case {
        const char* name;
        std::set<std::string> missing;
        std::function<void()> before;  // makes the home screen want the dialog on entry
        std::function<void(HomeMainLayer*)> open;
        bool exitMissing;
    } cases[] = {
        {"daily present",
         {"home_dlg_dailypresent.ccbi", "home_dlg_dailypresent_android.ccbi"},
         [&] { user->setLatestDailyPresentDay(HomeMainLayer::getTodayDayNumber() - 1); },
         [](HomeMainLayer*) {},
         false},
        {"exit",
         {"home_dlg_exitgame.ccbi"},
         [] {},
         [](HomeMainLayer* layer) { layer->onBackBtnClicked(); },
         true},
        {"song dialog",
         {"home_readygame.ccbi"},
         [] {},
         [](HomeMainLayer* layer) {
             layer->showDialogToPlay(GameDataManager::Inst()->getItemInfoList().front());
             EXPECT_EQ(find<HomeReadyGame>(layer), nullptr);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int points = user->getPoint();
        makeMissing(c.missing);
        c.before();
        HomeMainLayer* layer = enterHome();
        ASSERT_NE(layer, nullptr);
        c.open(layer);
        frame();
        EXPECT_EQ(find<HomeDlgDailyPresent>(layer), nullptr);
        EXPECT_EQ(find<HomeDlgFreeSongTutorial>(layer), nullptr);
        EXPECT_EQ(user->getPoint(), points) << "nothing is awarded for a dialog nobody saw";
        // The other dialogs still load: only the missing file is missing.
        makeMissing({});
        expectUsable(layer, c.exitMissing);
        // Back to a returning player for the next case.
        user->setFreeSongTutorialState(2);
        user->setLatestDailyPresentDay(HomeMainLayer::getTodayDayNumber());
    }
}

// The free-song tutorial that cannot open counts as closed by the player: the next step of the
// tutorial (its congratulation) follows at once, as it does after a close.
TEST_F(HomeMissingLayoutsTest, AMissingFreeSongTutorialSettlesAsIfClosed) {
    UserInfoManager* user = UserInfoManager::Inst();
    user->setFreeSongTutorialState(0);
    const int points = user->getPoint();
    makeMissing({"home_dlg_freesongtutorial.ccbi"});
    HomeMainLayer* layer = enterHome();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(find<HomeDlgFreeSongTutorial>(layer), nullptr);
    EXPECT_EQ(user->getFreeSongTutorialState(), 1);
    auto* congratulation = find<HomeDlgFreeSongTutorialFinished>(layer);
    ASSERT_NE(congratulation, nullptr) << "the tutorial stopped where the missing dialog was";
    congratulation->onBtnOk(nullptr, 0);
    EXPECT_EQ(user->getFreeSongTutorialState(), 2);
    EXPECT_GT(user->getPoint(), points);
    frame();
    expectUsable(layer, false);
}

// The "stop downloading?" box that cannot open counts as closed: the download goes on and the
// song starts, instead of the dialog standing idle with its download cancelled.
TEST_F(HomeMissingLayoutsTest, AMissingCancelBoxSettlesAsIfClosed) {
    HomeMainLayer* layer = enterHome();
    ASSERT_NE(layer, nullptr);
    Song::ItemInfo* item = GameDataManager::Inst()->getItemInfoById("rowboat");
    ASSERT_NE(item, nullptr);
    for (const Song::DownloadItem* file : {&item->songFile, &item->movieFile})
        NuGameContentProxy::sharedInstance()->deleteFile(file->url.c_str());
    layer->showDialogToPlay(item);
    auto* dialog = find<HomeReadyGame>(layer);
    ASSERT_NE(dialog, nullptr);
    dialog->onBtnStart(nullptr, 0);
    ASSERT_EQ(dialog->getStep(), HomeReadyGame::StepSongFile);
    makeMissing({"home_dlg_canceldownload.ccbi"});
    dialog->onBtnClose(nullptr, 0);
    EXPECT_EQ(find<HomeDlgCancelDownload>(dialog), nullptr);
    EXPECT_NE(dialog->getStep(), HomeReadyGame::StepIdle) << "the download was dropped";
    EXPECT_TRUE(runUntil([&] { return layer->isSceneChanging(); })) << "the song never started";
}

}  // namespace
