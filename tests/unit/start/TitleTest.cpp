// The title: it leaves once it has been up three seconds and patching has ended (at most 30 s
// of waiting for the patcher), for the tutorial or home, once; the progress bar; and the
// patcher's file selection with the cross-promotion record.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "FlowFixture.h"
#include "app/GameApplication.h"
#include "common/HomeScene.h"
#include "common/TitleScene.h"
#include "common/TutorialScene.h"
#include "common/UserInfoManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/Application.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/TransitionScene.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "engine/ui/Scale9Sprite.h"
#include "gameplay/GameDataManager.h"
#include "start/TitleMainLayer.h"
#include "start/TitleProgressBar.h"
#include "support/ManualClock.h"

namespace {

// Shares one hand-driven wait clock among the title tests. Each test picks the tutorial state,
// starts the title, steps frames with the host's reports let through or held back, and then looks
// at which scene the director runs or has pending.
class TitleTest : public FlowFixture {
  protected:
    // The wait for the patcher is measured on real time; here it follows the fixed step.
    void SetUp() override {
        // The base fixture is set up first, then the title gets a pointer to this fixture's clock.
        // That has to happen before startTitle(), so that the wait is measured on the manual clock
        // from its beginning.
        FlowFixture::SetUp();
        TitleMainLayer::setPatchWaitClock(&waitClock);
    }
    void TearDown() override {
        // The clock is set through a static call but lives in this fixture object, which
        // GoogleTest destroys after each test. Without the reset the title class would keep a
        // pointer to a dead clock.
        TitleMainLayer::setPatchWaitClock(nullptr);
        FlowFixture::TearDown();
    }
    // The state must be stored before the scene starts, since it decides where the title leads: 0
    // goes to the tutorial, 1 and 2 go to home. The result is null when the running layer is not
    // the title, so callers assert it first.
    TitleMainLayer* startTitle(int tutorialState) {
        UserInfoManager::Inst()->setMainTutorialState(tutorialState);
        start(TitleScene::create());
        return dynamic_cast<TitleMainLayer*>(BaseLayer::getRunningLayer());
    }
    // Frames until a transition runs; the count, or -1 after `limit`.
    int framesUntilFade(int limit, bool hostQueue) {
        // The count starts at 1 and includes the frame in which the transition became the running
        // scene. With hostQueue false the host's reports stay undelivered for the whole wait.
        for (int i = 1; i <= limit; ++i) {
            frame(hostQueue);
            if (dynamic_cast<engine::TransitionScene*>(director->getRunningScene())) return i;
        }
        return -1;
    }
    testing_support::ManualClock waitClock;
};

TEST_F(TitleTest, PatchingDoneAfterOneSecondStillShowsTheTitleForThreeSeconds) {
    // Loading null empties the item list, so the items found after patching can only have been
    // loaded during this test.
    GameDataManager::Inst()->loadItemData(nullptr);
    TitleMainLayer* title = startTitle(0);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(BaseLayer::getCurrLayer(), "title");
    EXPECT_EQ(NuGamePatcher::sharedInstance()->getHandler(), title);

    runFrames(60, false);  // the host's reports wait until one second has passed
    ASSERT_TRUE(drainUntil([&] { return title->isPatchDone(); }));
    EXPECT_EQ(title->getPatchStep(), 1);
    EXPECT_FALSE(GameDataManager::Inst()->getItemInfoList().empty()) << "the patched catalog is loaded";
    ASSERT_NE(title->getProgressBar(), nullptr);
    EXPECT_EQ(title->getProgressBar()->getPercentLabel()->getString(), "100%");

    // The 61 added below are the 60 frames already run and one for the start. A count of 119 gives
    // 180 frames, which is three seconds at 60 frames a second. A result of -1 gives 60 and fails
    // the lower bound.
    int frames = framesUntilFade(200, true);
    EXPECT_GE(frames + 61, 179);
    EXPECT_LE(frames + 61, 182) << "three seconds after the title came up";
    EXPECT_TRUE(isFade(director->getRunningScene(), 0.2f));
    // The running scene is still the transition at this point; runningScreen() looks through it to
    // the screen being faded in.
    EXPECT_NE(dynamic_cast<TutorialScene*>(runningScreen()), nullptr) << "the main tutorial is not done";
    EXPECT_TRUE(engine::AudioEngine::getInstance()->isBackgroundMusicPlaying());
}

TEST_F(TitleTest, PatchingDoneAfterTenSecondsLeavesAtOnceAndOnlyOnce) {
    TitleMainLayer* title = startTitle(2);
    ASSERT_NE(title, nullptr);
    // Ten seconds lie between the two limits: past the three seconds the title must stay, short of
    // the thirty it waits for the patcher. Only the held-back reports can be what keeps it here.
    runFrames(600, false);
    // The step also reads 1 in the test above, where patching has already ended, so the step alone
    // does not tell whether the patch is done; isPatchDone() does.
    EXPECT_EQ(title->getPatchStep(), 1);
    EXPECT_EQ(director->getNextScene(), nullptr);
    EXPECT_FALSE(dynamic_cast<engine::TransitionScene*>(director->getRunningScene()));

    ASSERT_TRUE(drainUntil([&] { return director->getNextScene() != nullptr; }));
    engine::Scene* next = director->getNextScene();
    EXPECT_TRUE(isFade(next, 0.2f));
    EXPECT_NE(dynamic_cast<HomeScene*>(nextScreen()), nullptr) << "the main tutorial is done";

    // A completion reported again, and any further step, change nothing.
    title->onNuPatcherPatchComplete();
    title->processPatchStep(0.0f);
    // Comparing the pointer, not just the kind of scene, shows that no second transition to home
    // has replaced the first.
    EXPECT_EQ(director->getNextScene(), next);
}

TEST_F(TitleTest, APatcherThatNeverEndsIsGivenUpAfterThirtySecondsWithTheLastGoodCatalog) {
    patchOnce();  // the host has a catalog from an earlier start
    // The list in memory is emptied while the host keeps its catalog from patchOnce(). Items
    // present at the end of the test must therefore have been loaded when the title gave up
    // waiting.
    GameDataManager::Inst()->loadItemData(nullptr);
    ASSERT_TRUE(GameDataManager::Inst()->getItemInfoList().empty());
    TitleMainLayer* title = startTitle(1);
    ASSERT_NE(title, nullptr);

    // The host's completion never reaches the game; 30 s pass on the wait clock.
    int frames = framesUntilFade(2000, false);
    // Thirty seconds are 1800 frames, so 1799 counted frames and the one for the start hit it
    // exactly. The limit of 2000 leaves room beyond that, and a -1 would give 0 and fail here.
    EXPECT_GE(frames + 1, 1799);
    EXPECT_LE(frames + 1, 1802);
    EXPECT_NE(dynamic_cast<HomeScene*>(runningScreen()), nullptr);
    EXPECT_FALSE(GameDataManager::Inst()->getItemInfoList().empty());
}

TEST_F(TitleTest, TheProgressBarShowsWholePercentsAndGrowsTheGaugeToItsDesignedWidth) {
    TitleMainLayer* title = startTitle(0);
    ASSERT_NE(title, nullptr);
    TitleProgressBar* bar = title->getProgressBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->getGauge(), nullptr);
    ASSERT_NE(bar->getPercentLabel(), nullptr);
    const float full = bar->getFullGaugeWidth();
    const float height = bar->getGauge()->getContentSize().height;
    EXPECT_FLOAT_EQ(full, 512.0f);
    // Before any progress is set the gauge has no width and is hidden, not drawn as an empty stub.
    EXPECT_EQ(bar->getGaugeWidth(), 0.0f);
    EXPECT_FALSE(bar->getGauge()->isVisible());
    EXPECT_EQ(bar->getMessageLabel()->getString(), "");

    struct Case {
        float percent;
        const char* text;
    } cases[] = {{45.5f, "45%"},   {100.0f, "100%"}, {0.0f, "0%"},
                 {3.14159f, "3%"}, {99.9f, "99%"},   {12.0f, "12%"}};
    // The cases run on the same bar one after another, so the gauge also has to shrink, as from
    // 100 to 0 and from 99.9 to 12.
    for (const Case& c : cases) {
        bar->setProgress(c.percent);
        // The label changes at once, before any frame runs, and drops the fraction instead of
        // rounding: 99.9 shows as 99%, so 100% appears only when the progress is really complete.
        EXPECT_EQ(bar->getPercentLabel()->getString(), c.text);
        // Eight frames are about 0.13 s, enough for the 0.1 s growth to finish before the width is
        // measured.
        runFrames(8, false);  // the gauge grows over 0.1 s
        // The gauge uses the exact percentage although the label is cut: 45.5 percent of 512 is
        // 232.96, not the 230.4 that 45 percent would give.
        const float width = c.percent / 100.0f * full;
        EXPECT_NEAR(bar->getGaugeWidth(), width, 1e-3f) << c.text;
        EXPECT_EQ(bar->getGauge()->isVisible(), c.percent > 0.0f) << c.text;
        // Its rounded ends keep their shape: it grows in width, never stretched, and its height
        // stays; only a gauge shorter than its two ends is narrowed as a whole.
        EXPECT_FLOAT_EQ(bar->getGauge()->getContentSize().height, height) << c.text;
        EXPECT_FLOAT_EQ(bar->getGauge()->getScaleY(), 1.0f) << c.text;
        // Two ends as wide as the gauge is high need a width of at least the height. Only from
        // there on must the horizontal scale be 1; a narrower gauge, such as the 16.1 points at
        // 3.14159 percent, may be scaled.
        if (width >= height) {
            EXPECT_FLOAT_EQ(bar->getGauge()->getScaleX(), 1.0f) << c.text;
        }
    }
}

// The title is created but never started, as choosing the files needs no running scene.
TEST_F(TitleTest, ThePatcherIsAskedForTheCheckedFilesOfEveryItemInCatalogOrder) {
    TitleMainLayer* title = TitleMainLayer::create();
    ASSERT_NE(title, nullptr);
    const char* catalog = R"({
      // comments are allowed
      "item_list": [
        {"id": "s1", "cover_file": {"url": "c1", "checksum": "x1", "size": 1},
         "preview_song": {"url": "p1", "checksum": ""}, "icon_file": {"url": "i1", "checksum": "x3"},
         "screenshot_list": [{"url": "s1a", "checksum": "x4"}, {"url": "s1b"}],
         "song_file": {"url": "song1", "checksum": "x5"}, "movie_file": {"url": "m1", "checksum": "x8"},
         "levels": [{"note_file": {"url": "n1e", "checksum": "x6"}}, {"note_file": {"url": "n1n", "checksum": "x7"}}]},
        {"id": "s2", "cover_file": {"url": "c2", "checksum": "y1"}, "preview_song": {"url": "p2", "checksum": "y2"},
         "icon_file": {"url": "i2", "checksum": "y3"}, "levels": "none"},
        "not an item"
      ]})";
    // For each item the order is cover, preview, icon, screenshots, then the note file of each
    // level. Entries with an empty or absent checksum drop out (p1, s1b), and so do the song and
    // movie files even with one (song1, m1). Levels that are not a list and an item that is not an
    // object are passed over without losing the rest. Other fields such as the size are kept.
    EXPECT_STREQ(
        title->onNuPatcherCheckToBeUpdatedFile(catalog),
        R"([{"checksum":"x1","size":1,"url":"c1"},{"checksum":"x3","url":"i1"},)"
        R"({"checksum":"x4","url":"s1a"},{"checksum":"x6","url":"n1e"},{"checksum":"x7","url":"n1n"},)"
        R"({"checksum":"y1","url":"c2"},{"checksum":"y2","url":"p2"},{"checksum":"y3","url":"i2"}])"
        "\n");
    // A catalog nested past the reader's limit is refused like any other text that is not JSON.
    const std::string deep(100000, '[');
    // Broken text, an empty list, a list of the wrong type and a root that is not an object all
    // give the same answer, JSON null and a line break, never an empty array.
    for (std::string nothing : {std::string("not JSON {"), std::string("{\"item_list\": []}"),
                                std::string("{\"item_list\": {}}"), std::string("[1, 2]"), deep})
        EXPECT_STREQ(title->onNuPatcherCheckToBeUpdatedFile(nothing.c_str()), "null\n")
            << nothing.substr(0, 20);
}

TEST_F(TitleTest, TheCrossPromotionRecordFollowsTheDeviceLanguage) {
    GameApplication app;
    TitleMainLayer* title = TitleMainLayer::create();
    ASSERT_NE(title, nullptr);
    const char* catalog = R"({"app_pref": {"home_appjump": {"android": {
        "en": {"appid": "a-en", "market": "m-en", "pkgname": "p-en", "urlscheme": "u-en"},
        "ko": {"appid": "a-ko", "market": "m-ko", "pkgname": "p-ko", "urlscheme": "u-ko"},
        "ja": {"appid": "a-ja", "market": 7}}}}})";
    // Japanese comes after Korean on purpose of the check: its number for the market and its
    // absent fields must read as empty, neither left over from the Korean record nor filled in
    // from English. French has no record at all, and only then is the English one used.
    struct Case {
        const char* locale;
        const char* appid;
        const char* market;
        const char* pkgname;
        const char* urlscheme;
    } cases[] = {{"ko_KR.UTF-8", "a-ko", "m-ko", "p-ko", "u-ko"},
                 {"ja_JP.UTF-8", "a-ja", "", "", ""},
                 {"fr_FR.UTF-8", "a-en", "m-en", "p-en", "u-en"}};
    // The record is fetched once and read again after each call, so the title must refill this
    // same object.
    AppLaunchInfo* launch = GameDataManager::Inst()->getHomeAppLaunchInfo();
    for (const Case& c : cases) {
        engine::Application::setLocaleOverride(c.locale);
        // The returned file list is ignored; the catalog has no items, and the record is filled
        // all the same.
        title->onNuPatcherCheckToBeUpdatedFile(catalog);
        EXPECT_EQ(launch->appid, c.appid) << c.locale;
        EXPECT_EQ(launch->market, c.market) << c.locale;
        EXPECT_EQ(launch->pkgname, c.pkgname) << c.locale;
        EXPECT_EQ(launch->urlscheme, c.urlscheme) << c.locale;
    }
    // The override is set through a static call and outlasts this test, so the last case's locale
    // is not left in place.
    engine::Application::setLocaleOverride("");
}

}  // namespace
