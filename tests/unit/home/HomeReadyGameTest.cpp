// The ready-game dialog: choices remembered per song, the balance check, the real download of a
// song's audio and chart from the content root, the hand-over to the play screen, and the
// failures that end at the network dialog.

#include <filesystem>
#include <fstream>
#include <sstream>

#include "HomeFixture.h"
#include "NuGamePatcher.h"
#include "NuGameProperty.h"
#include "common/Constants.h"
#include "common/DialogBaseAdapter.h"
#include "common/GameScene.h"
#include "common/UserInfoManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/LayerColor.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/text/LabelBMFont.h"
#include "engine/ui/ControlButton.h"
#include "engine/ui/Scale9Sprite.h"
#include "gameplay/GameDataManager.h"
#include "home/HomeDlgCancelDownload.h"
#include "home/HomeDlgFreeSongTutorial.h"
#include "home/HomeDlgNeedPoint.h"
#include "home/HomeDlgNetworkDisabled.h"
#include "home/HomeMainLayer.h"
#include "home/HomeReadyGame.h"
#include "play/GameObjectAutoHide.h"
#include "play/NotePlayer.h"
#include "widgets/HomeMyPoint.h"

namespace {

// Drives the ready dialog by calling its button handlers directly, then steps game frames until
// the dialog or the scene reaches the expected state. Most downloads run through the content host,
// while chosen tests also hand the dialog download reports themselves to fix the exact byte
// counts, file or result. The choices, the balance and the play selection live in shared
// singletons, so a test sets the values it depends on before the step that reads them. A handler's
// own effect is checked at once, but a closed dialog is looked for only after another frame.
class HomeReadyGameTest : public HomeFixture {
  protected:
    // Uses the home screen already running, or enters home when there is none, so a test can open
    // several dialogs in a row. It returns a value, so it can only use EXPECT: a failure is
    // recorded, null comes back, and the caller must stop with its own ASSERT. Null also comes
    // back when home showed something other than the ready dialog.
    HomeReadyGame* open(const std::string& id) {
        HomeMainLayer* layer = home() ? home() : enterHome();
        Song::ItemInfo* item = GameDataManager::Inst()->getItemInfoById(id);
        EXPECT_NE(item, nullptr) << id;
        if (!layer || !item) return nullptr;
        layer->showDialogToPlay(item);
        return find<HomeReadyGame>(layer);
    }
    // Returns a copy, so a test can change the id, an address or a chart without touching the demo
    // catalog. An unknown id gives a null Json value.
    static Json::Value demoItem(const std::string& id) {
        for (const Json::Value& item : demoItems())
            if (item["id"].asString() == id) return item;
        return Json::Value();
    }
    // Reads the log again at each call, so it holds what was written up to that moment. A log that
    // cannot be opened gives an empty string, in which a search finds nothing.
    static std::string webLog() {
        std::ifstream in(dataDir + "/weblog.jsonl");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(HomeReadyGameTest, DownloadsTheSongAndChartThenStoresThePlaySelectionAndSwitchesToPlay) {
    HomeReadyGame* dialog = open("twinkle");
    ASSERT_NE(dialog, nullptr);
    // Level and speed 1 are what the dialog shows with no choice stored for the song.
    EXPECT_EQ(dialog->getLevel(), 1);
    EXPECT_EQ(dialog->getSpeed(), 1);
    EXPECT_FLOAT_EQ(dialog->getProgressBar()->getScaleX(), 0.0f);
    // Normal and 2X both differ from the starting 1, so the later checks for 2 cannot pass by
    // default.
    dialog->onBtnNormal(nullptr, 0);
    dialog->onBtnSpeed2X(nullptr, 0);
    dialog->onBtnStart(nullptr, 0);
    // The step changes inside the button handler, before any frame has run.
    EXPECT_EQ(dialog->getStep(), HomeReadyGame::StepSongFile);

    ASSERT_TRUE(runUntil([&] { return dialog->getStep() == HomeReadyGame::StepStart; }));
    EXPECT_EQ(dialog->getDownloadLabel()->getString(), "Load Completed");
    EXPECT_FLOAT_EQ(dialog->getProgressBar()->getScaleX(), 1.0f);
    EXPECT_TRUE(dialog->isStarting());
    EXPECT_NE(webLog().find("\"download_complete\""), std::string::npos);
    EXPECT_NE(webLog().find("songs/twinkle/song.mp3"), std::string::npos);
    // A free song starts 0.5 s after the chart is loaded: the choices are not stored before.
    EXPECT_EQ(NuGameProperty::sharedInstance()->getInt("latest_level_twinkle", 1), 1);

    // The delay after the chart and the scene change both need frames, so the test waits for the
    // play scene itself before it reads the selection.
    ASSERT_TRUE(runUntil([&] { return find<GameScene>(runningScene()) != nullptr; }));
    ASSERT_NE(NotePlayer::getPlayItem().itemInfo, nullptr);
    EXPECT_EQ(NotePlayer::getPlayItem().itemInfo->id, "twinkle");
    EXPECT_EQ(NotePlayer::getPlayItem().level, Song::Level::Normal);
    ASSERT_NE(NotePlayer::getPlayItem().noteInfo, nullptr);
    // The chart's id joins the song's id and the level, which shows that the chosen level picked
    // the chart.
    EXPECT_EQ(NotePlayer::getPlayItem().noteInfo->id, "twinkle_normal");
    EXPECT_DOUBLE_EQ(NotePlayer::getSpeed(), 2.0);
    // Both choices are stored as numbers: Normal is 2 and the 2X speed is 2. The fallback of 1
    // makes a missing key fail here.
    EXPECT_EQ(NuGameProperty::sharedInstance()->getInt("latest_level_twinkle", 1), 2);
    EXPECT_EQ(NuGameProperty::sharedInstance()->getInt("latest_speed_twinkle", 1), 2);

    // Back home, the song's dialog comes up with the last choice.
    enterHome();
    HomeReadyGame* again = open("twinkle");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getLevel(), 2);
    EXPECT_EQ(again->getSpeed(), 2);
    // Changing the choice and closing stores nothing.
    again->onBtnHard(nullptr, 0);
    // Hard was pressed but the song was not started, so the stored level must still be the 2 from
    // the first run.
    again->onBtnClose(nullptr, 0);
    frame();
    EXPECT_EQ(find<HomeReadyGame>(home()), nullptr);
    EXPECT_EQ(NuGameProperty::sharedInstance()->getInt("latest_level_twinkle", 1), 2);
}

TEST_F(HomeReadyGameTest, PaidSongShowsThePointsSpentAndStartsOneSecondAfterTheChart) {
    // The balance is set before the dialog opens. With a cost of 300 the counter must head for 500
    // - 300 = 200, while the stored balance stays at 500.
    UserInfoManager::Inst()->setPoint(500);
    HomeReadyGame* dialog = open("frerejacques");  // costs 300
    ASSERT_NE(dialog, nullptr);
    dialog->onBtnStart(nullptr, 0);
    ASSERT_TRUE(runUntil([&] { return dialog->getStep() == HomeReadyGame::StepStart; }));
    EXPECT_NE(find<GameObjectAutoHide>(dialog), nullptr);  // the spent-points effect
    EXPECT_DOUBLE_EQ(dialog->getTotalPoint()->getTargetValue(), 200.0);
    EXPECT_EQ(UserInfoManager::Inst()->getPoint(), 500);  // charged by the play screen, not here
    dialog->onBtnClose(nullptr, 0);                       // ignored while starting
    // At 60 frames a second, 54 frames are 0.9 s, just short of the one-second delay. The 8
    // further frames below make 62, about 1.03 s, just past it. The pair holds the delay from both
    // sides.
    runFrames(54);
    EXPECT_FALSE(home()->isSceneChanging());
    // The same pointer proves that the close press did not remove the dialog during the wait.
    EXPECT_EQ(find<HomeReadyGame>(home()), dialog);
    runFrames(8);
    EXPECT_TRUE(home()->isSceneChanging());
    // The dialog goes in the same stretch of frames in which the scene change begins.
    EXPECT_EQ(find<HomeReadyGame>(home()), nullptr);
    // Under the fade, home's balance is the one the dialog showed last, never the old number.
    runFrames(3);
    EXPECT_EQ(home()->getTotalPoint()->getLabel()->getString(), "200");
}

TEST_F(HomeReadyGameTest, PreviewPlaysWhileTheDialogIsOpenButNotInTheTutorial) {
    const Json::Value preview = demoItem("rowboat")["preview_song"];
    // The preview is fetched before the dialog opens, so it is already local and the sound can be
    // checked straight after open() without waiting for a download.
    ASSERT_TRUE(fetch(preview["url"].asString(), preview["checksum"].asString()));
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();

    HomeReadyGame* dialog = open("rowboat");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(hostAudioPlaying());
    // Home's music is turned down to 0 under the preview, and closing the dialog must bring it
    // back to 1.
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.0f);
    dialog->onBtnClose(nullptr, 0);
    frame();
    EXPECT_FALSE(hostAudioPlaying());
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 1.0f);

    auto* tutorial = dynamic_cast<HomeDlgFreeSongTutorial*>(HomeDlgFreeSongTutorial::createDialog(home()));
    ASSERT_NE(tutorial, nullptr);
    // The tutorial gets the same song, whose preview is known to be local and playable, so the
    // silence below cannot come from a missing file.
    tutorial->setItemInfo(GameDataManager::Inst()->getItemInfoById("rowboat"));
    EXPECT_FALSE(hostAudioPlaying());
}

TEST_F(HomeReadyGameTest, ChoiceButtonsShowTheSelectedImageAndAStoredChoiceIsRestoredWithoutAPulse) {
    // The choices must be in the store before open(), because the dialog takes them up while it is
    // being filled with the song.
    NuGameProperty::sharedInstance()->setInt("latest_speed_thisoldman", 3);
    NuGameProperty::sharedInstance()->setInt("latest_level_thisoldman", 1);
    HomeReadyGame* dialog = open("thisoldman");
    ASSERT_NE(dialog, nullptr);
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    // Compares the frame pointer on the button with the one in the shared sprite cache, so it
    // tells which picture is used and not merely how it looks. A member name missing from the
    // button map throws and fails the test.
    auto shows = [&](const char* member, const char* frame) {
        engine::ControlButton* button = dialog->getButtonMap().at(member);
        return button->getBackgroundSpriteForState(engine::kControlStateNormal)->getSpriteFrame() ==
               frames->findSpriteFrame(frame);
    };
    EXPECT_EQ(dialog->getSpeed(), 3);
    EXPECT_TRUE(shows("mBtnSpeed3X", "home_dlg_ready_speed3_t.png"));
    EXPECT_TRUE(shows("mBtnSpeed1X", "home_dlg_ready_speed1.png"));
    EXPECT_TRUE(shows("mBtnEasy", "home_dlg_easy_t.png"));
    EXPECT_TRUE(shows("mBtnHard", "home_dlg_hard.png"));
    frame();
    // A pulse would have begun to change the scale after one frame, so exactly 1 means that
    // restoring a choice does not animate it.
    EXPECT_FLOAT_EQ(dialog->getButtonMap().at("mBtnSpeed3X")->getScale(), 1.0f);

    dialog->onBtnSpeed1X(nullptr, 0);
    dialog->onBtnHard(nullptr, 0);
    // Each group must hold one selected picture: the new button gains it and the old one falls
    // back to its plain picture.
    EXPECT_TRUE(shows("mBtnSpeed1X", "home_dlg_ready_speed1_t.png"));
    EXPECT_TRUE(shows("mBtnSpeed3X", "home_dlg_ready_speed3.png"));
    EXPECT_TRUE(shows("mBtnHard", "home_dlg_hard_t.png"));
    EXPECT_TRUE(shows("mBtnEasy", "home_dlg_easy.png"));
    // Six frames are 0.1 s, early enough to catch the button while it is still enlarged.
    runFrames(6);  // the pressed choice pulses
    EXPECT_GT(dialog->getButtonMap().at("mBtnSpeed1X")->getScale(), 1.0f);
}

// A ready dialog whose layout lacks every member still fills, starts and downloads.
TEST_F(HomeReadyGameTest, DialogWithoutItsMembersStillWorks) {
    HomeMainLayer* layer = enterHome();
    DialogBaseAdapter* adapter = DialogBaseAdapter::create();
    // The layout is loaded by name through the adapter instead of through home, which would open
    // the usual one.
    auto* dialog = dynamic_cast<HomeReadyGame*>(adapter->showDialog(layer, "home_readygame_bare.ccbi"));
    ASSERT_NE(dialog, nullptr);
    // Confirms that the layout really is bare. With a progress bar present the rest would prove
    // nothing.
    ASSERT_EQ(dialog->getProgressBar(), nullptr);
    dialog->setItemInfo(GameDataManager::Inst()->getItemInfoById("hotcrossbuns"));
    dialog->onBtnHard(nullptr, 0);
    dialog->onBtnStart(nullptr, 0);
    EXPECT_EQ(dialog->getStep(), HomeReadyGame::StepSongFile);
    // A report of 1 byte out of 2 asks for a label and a bar that are not there, and it must pass
    // without touching them.
    dialog->onNuGameContentProxyDownloadState("songs/hotcrossbuns/song.mp3", 1, 2, 1);
    ASSERT_TRUE(runUntil([&] { return layer->isSceneChanging(); }));
    ASSERT_NE(NotePlayer::getPlayItem().noteInfo, nullptr);
    // The level choice still takes effect without its button pictures: the hard chart is the one
    // handed over.
    EXPECT_EQ(NotePlayer::getPlayItem().noteInfo->id, "hotcrossbuns_hard");
}

TEST_F(HomeReadyGameTest, ProgressShowsPercentAndBar) {
    HomeReadyGame* dialog = open("rowboat");
    ASSERT_NE(dialog, nullptr);
    dialog->onBtnStart(nullptr, 0);
    ASSERT_EQ(dialog->getStep(), HomeReadyGame::StepSongFile);
    // 1234567 of 2000000 is 0.617. The label drops the fraction and says 61%, while the bar keeps
    // the exact share as its scale.
    dialog->onNuGameContentProxyDownloadState("songs/rowboat/song.mp3", 1234567, 2000000, 1);
    EXPECT_EQ(dialog->getDownloadLabel()->getString(), "Download 61%");
    EXPECT_NEAR(dialog->getProgressBar()->getScaleX(), 0.617f, 0.001f);
    // 425 of 1000 is 42.5%, which again must show as 42 and not be rounded up.
    dialog->onNuGameContentProxyDownloadState("songs/rowboat/song.mp3", 425, 1000, 1);
    EXPECT_EQ(dialog->getDownloadLabel()->getString(), "Download 42%");
}

TEST_F(HomeReadyGameTest, NeedPointBoxWhenTheBalanceIsBelowTheCost) {
    HomeReadyGame* dialog = open("mary");  // costs 100
    ASSERT_NE(dialog, nullptr);
    // 99 is one below the cost of 100. It is set after the dialog has opened, so the check must
    // read the balance at the moment Start is pressed.
    UserInfoManager::Inst()->setPoint(99);
    dialog->onBtnStart(nullptr, 0);
    auto* box = find<HomeDlgNeedPoint>(dialog);
    ASSERT_NE(box, nullptr);
    // The preparation has not begun, so the player can press Start again once the box is closed.
    EXPECT_EQ(dialog->getStep(), HomeReadyGame::StepIdle);
    box->onBtnClose(nullptr, 0);  // keeps the ready dialog
    frame();
    EXPECT_EQ(find<HomeDlgNeedPoint>(dialog), nullptr);
    ASSERT_EQ(find<HomeReadyGame>(home()), dialog);

    dialog->onBtnStart(nullptr, 0);
    box = find<HomeDlgNeedPoint>(dialog);
    ASSERT_NE(box, nullptr);
    box->onBtnOk(nullptr, 0);  // closes the ready dialog too
    frame();
    EXPECT_EQ(find<HomeReadyGame>(home()), nullptr);

    // A balance equal to the cost is enough.
    UserInfoManager::Inst()->setPoint(100);
    // The box's OK closed the earlier dialog, so its pointer must not be used again and a new
    // dialog is opened.
    dialog = open("mary");
    ASSERT_NE(dialog, nullptr);
    dialog->onBtnStart(nullptr, 0);
    EXPECT_EQ(find<HomeDlgNeedPoint>(dialog), nullptr);
    EXPECT_EQ(dialog->getStep(), HomeReadyGame::StepSongFile);
}

TEST_F(HomeReadyGameTest, CloseDuringADownloadAsksAndKeepDownloadingStartsAgain) {
    HomeReadyGame* dialog = open("londonbridge");
    ASSERT_NE(dialog, nullptr);
    UserInfoManager::Inst()->setPoint(500);
    dialog->onBtnStart(nullptr, 0);
    ASSERT_EQ(dialog->getStep(), HomeReadyGame::StepSongFile);
    // A report made by hand fixes the progress at 14%, whatever the real download has reached by
    // now.
    dialog->onNuGameContentProxyDownloadState("songs/londonbridge/song.mp3", 14, 100, 1);
    ASSERT_EQ(dialog->getDownloadLabel()->getString(), "Download 14%");
    dialog->onBtnClose(nullptr, 0);
    auto* box = find<HomeDlgCancelDownload>(dialog);
    ASSERT_NE(box, nullptr);
    // The step goes back to idle as soon as the question appears, not only once it is answered.
    EXPECT_EQ(dialog->getStep(), HomeReadyGame::StepIdle);
    EXPECT_EQ(dialog->getDownloadLabel()->getString(), "Stopped") << "the label says what is true";
    // The bar keeps what arrived, in its track, its round end where the bar ends.
    EXPECT_TRUE(dialog->getProgressTrack()->isVisible());
    ASSERT_TRUE(dialog->getProgressEnd()->isVisible());
    const engine::LayerColor* bar = dialog->getProgressBar();
    // The bar grows from its left edge, so at 14% its end lies at the bar's x plus 0.14 of its
    // full width, and the round end must sit there within half a point.
    EXPECT_NEAR(dialog->getProgressEnd()->getPositionX(),
                bar->getPositionX() + bar->getContentSize().width * 0.14f, 0.5f);
    box->onBtnClose(nullptr, 0);  // keep downloading: the preparation starts again
    EXPECT_EQ(dialog->getStep(), HomeReadyGame::StepSongFile);
    // The restarted download must be interruptible in the same way, so the second close asks
    // again.
    dialog->onBtnClose(nullptr, 0);
    box = find<HomeDlgCancelDownload>(dialog);
    ASSERT_NE(box, nullptr);
    box->onBtnOk(nullptr, 0);  // cancel: the dialog stays, idle
    frame();
    EXPECT_EQ(find<HomeReadyGame>(home()), dialog);
    EXPECT_EQ(dialog->getStep(), HomeReadyGame::StepIdle);
}

// Closing and keeping the download restarts it, so the song file can be reported twice: once by
// the cancelled request and once by the new one. The second report arrives while the chart is
// awaited and must not be read as the chart.
TEST_F(HomeReadyGameTest, ALateReportOfTheSongFileIsNotTakenForTheChart) {
    HomeReadyGame* dialog = open("rowboat");
    ASSERT_NE(dialog, nullptr);
    Song::ItemInfo* item = GameDataManager::Inst()->getItemInfoById("rowboat");
    ASSERT_NE(item, nullptr);
    // The file that carries the song depends on the platform, and reports are matched by address,
    // so the test has to name the one this build waits for.
    const std::string song = (Constants::Define::IsAndroid ? item->songFile : item->movieFile).url;
    // Both files are removed, so a copy left by an earlier test cannot move the step on before the
    // reports below do.
    for (const std::string& url : {item->songFile.url, item->movieFile.url})
        NuGameContentProxy::sharedInstance()->deleteFile(url.c_str());
    dialog->onBtnStart(nullptr, 0);
    ASSERT_EQ(dialog->getStep(), HomeReadyGame::StepSongFile);
    dialog->onNuGameContentProxyDownloadState("songs/other/song.mp3", 1, 1, kDownloadDone);
    EXPECT_EQ(dialog->getStep(), HomeReadyGame::StepSongFile) << "another file's report moved the step";
    // This report names the awaited file, so the step moves from the song to the chart. The same
    // report sent again below must change nothing.
    dialog->onNuGameContentProxyDownloadState(song.c_str(), 1, 1, kDownloadDone);
    ASSERT_EQ(dialog->getStep(), HomeReadyGame::StepNoteFile);
    dialog->onNuGameContentProxyDownloadState(song.c_str(), 1, 1, kDownloadDone);
    EXPECT_EQ(find<HomeDlgNetworkDisabled>(dialog), nullptr);
    EXPECT_EQ(dialog->getStep(), HomeReadyGame::StepNoteFile);
    // The real download is left to finish, which shows that the repeated report did not stall the
    // preparation.
    EXPECT_TRUE(runUntil([&] { return home()->isSceneChanging(); })) << "the song never started";
}

// Each broken song ends at the network dialog with the ready dialog idle and home still running.
// A download that fails before anything arrived leaves no empty track behind the network box.
TEST_F(HomeReadyGameTest, AFailedDownloadLeavesNoEmptyTrack) {
    HomeReadyGame* dialog = open("rowboat");
    ASSERT_NE(dialog, nullptr);
    dialog->onBtnStart(nullptr, 0);
    ASSERT_EQ(dialog->getStep(), HomeReadyGame::StepSongFile);
    EXPECT_TRUE(dialog->getProgressTrack()->isVisible()) << "the track shows while downloading";
    // Both counts are 0: nothing arrived and no total is known, so there is no share to draw. The
    // last argument reports a failure.
    dialog->onNuGameContentProxyDownloadState("songs/rowboat/song.mp3", 0, 0, 6);
    EXPECT_EQ(dialog->getStep(), HomeReadyGame::StepIdle);
    EXPECT_NE(find<HomeDlgNetworkDisabled>(dialog), nullptr);
    EXPECT_FALSE(dialog->getProgressTrack()->isVisible());
}

// Each case copies one working song and changes a single thing, so the failure can only come from
// that change.
TEST_F(HomeReadyGameTest, FailedDownloadsAndWrongChartsGoToTheNetworkDialog) {
    Json::Value missing = demoItem("hotcrossbuns");
    missing["id"] = "missing_song";
    missing["song_file"]["url"] = "songs/missing/song.mp3";
    Json::Value wrongChart = demoItem("hotcrossbuns");
    wrongChart["id"] = "wrong_chart";
    // The whole chart entry is taken over from another song, so the download itself can succeed
    // and the mismatch shows only when the chart is read.
    wrongChart["levels"][0]["note_file"] = demoItem("mary")["levels"][0]["note_file"];
    Json::Value brokenChart = demoItem("hotcrossbuns");
    brokenChart["id"] = "broken_chart";
    brokenChart["levels"][0]["note_file"] = brokenChart["preview_song"];  // audio, not a chart
    Json::Value noUrl = demoItem("hotcrossbuns");
    noUrl["id"] = "no_url";  // a download that cannot even start
    noUrl["song_file"]["url"] = "";
    Json::Value extra(Json::arrayValue);
    for (const Json::Value& item : {missing, wrongChart, brokenChart, noUrl})
        extra.append(item);
    // The catalog must be loaded before home is entered, because open() looks the new ids up in
    // it.
    loadCatalog(catalogText(0, extra));
    enterHome();

    for (const char* id : {"missing_song", "wrong_chart", "broken_chart", "no_url"}) {
        SCOPED_TRACE(id);
        HomeReadyGame* dialog = open(id);
        ASSERT_NE(dialog, nullptr);
        dialog->onBtnStart(nullptr, 0);
        ASSERT_TRUE(runUntil([&] { return find<HomeDlgNetworkDisabled>(dialog) != nullptr; }));
        EXPECT_EQ(dialog->getStep(), HomeReadyGame::StepIdle);
        EXPECT_FALSE(dialog->isStarting());
        // One second is longer than the 0.5 s after which a free song would start, so a start left
        // pending would show up here.
        runFrames(60);
        EXPECT_EQ(find<HomeReadyGame>(home()), dialog);
        EXPECT_FALSE(home()->isSceneChanging());
        EXPECT_EQ(find<GameScene>(runningScene()), nullptr);
        // The box is closed first and then the dialog, followed by a frame, so the next round does
        // not find this round's dialog.
        find<HomeDlgNetworkDisabled>(dialog)->onBtnOk(nullptr, 0);
        dialog->onBtnClose(nullptr, 0);
        frame();
    }
}

// The host reports the chart as finished, yet no local file answers for it (it went between the
// report and the game's turn): the download ends in the network dialog, not in silence.
TEST_F(HomeReadyGameTest, AFinishedChartWithNoLocalFileOpensTheNetworkDialog) {
    Json::Value gone = demoItem("hotcrossbuns");
    gone["id"] = "chart_gone";
    gone["levels"][0]["note_file"]["url"] = "songs/gone/gone_easy.json";
    Json::Value extra(Json::arrayValue);
    extra.append(gone);
    loadCatalog(catalogText(0, extra));
    enterHome();
    HomeReadyGame* dialog = open("chart_gone");
    ASSERT_NE(dialog, nullptr);
    // Jumps straight to the chart step, so the song file plays no part in this test.
    dialog->processReady(HomeReadyGame::StepNoteFile);
    ASSERT_EQ(dialog->getStep(), HomeReadyGame::StepNoteFile);
    const std::string url = "songs/gone/gone_easy.json";
    // The case depends on this: an empty path means there is no local file for the chart, although
    // the report below calls it finished.
    ASSERT_EQ(NuGamePatcher::sharedInstance()->getPatchFilePath(url.c_str()), "");
    dialog->onNuGameContentProxyDownloadState(url.c_str(), 100, 100, 2);
    EXPECT_NE(find<HomeDlgNetworkDisabled>(dialog), nullptr);
    EXPECT_EQ(dialog->getStep(), HomeReadyGame::StepIdle);
    EXPECT_FALSE(dialog->isStarting());
    runFrames(30);  // the host's own report of the missing file changes nothing
    EXPECT_EQ(find<GameScene>(runningScene()), nullptr);
    EXPECT_NE(find<HomeDlgNetworkDisabled>(dialog), nullptr);
}

}  // namespace
