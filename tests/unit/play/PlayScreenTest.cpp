// The play screen from its layout, through a whole short song with the real host: the states in
// order, the price charged at every end, the result dialog's count-up and what it stores, pause
// and resume with the three-beep countdown (also a pause during the countdown), abandoning,
// replay, and the back key on the screen and on each dialog.
#include <json/json.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "app/GameApplication.h"
#include "bridge/NuGameAudioPlayer.h"
#include "bridge/NuGameMsgBox.h"
#include "bridge/NuGameProperty.h"
#include "common/BaseLayer.h"
#include "common/DialogBaseAdapter.h"
#include "common/DlgMessageBox.h"
#include "common/GameScene.h"
#include "common/UserInfoManager.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/render/Image.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/LabelBMFont.h"
#include "engine/ui/ControlButton.h"
#include "gameplay/GameDataManager.h"
#include "gameplay/GameScoreManager.h"
#include "gameplay/ParentSettings.h"
#include "gameplay/PlayRecords.h"
#include "gameplay/StageTimeManager.h"
#include "home/HomeDlgBreakTime.h"
#include "home/HomeDlgNeedPoint.h"
#include "home/HomeDlgNetworkDisabled.h"
#include "home/HomeMainLayer.h"
#include "launcher/MediaServices.h"
#include "play/GameComboPanel.h"
#include "play/GameDlgPause.h"
#include "play/GameDlgResult.h"
#include "play/GameDlgResultGentleBadge.h"
#include "play/GameDlgResultScore.h"
#include "play/GameDlgResultSmallScore.h"
#include "play/GameMainLayer.h"
#include "play/GameMoviePlayer.h"
#include "play/GameNavScore.h"
#include "play/GameNoteNormal.h"
#include "play/GameResumeCountDown.h"
#include "play/GameSideFeverGauge.h"
#include "play/NotePlayer.h"
#include "support/NodeSearch.h"
#include "support/TouchScript.h"

namespace {

std::string catalog(int price) {
    return R"({"item_list": [{"id": "tiny", "title": "Tiny's Tune", "point": )" + std::to_string(price) +
           R"(, "movie_id": "tiny", "song_file": {"url": "songs/tiny/song.wav"},
    "icon_file": {"url": "songs/tiny/icon.png"},
    "screenshot_list": [{"url": "songs/tiny/s1.png"}, {"url": "songs/tiny/s2.png"}],
    "levels": [{"level": 1, "note_id": "tiny_easy", "note_file": {"url": "songs/tiny/tiny_easy.json"}}]}]})";
}

const char* const kChart = R"({"note_info": {"id": "tiny_easy", "beat": 4, "bpm": 120, "song_length": 3,
    "notes": [{"d": 1, "c": 1, "t": 1, "f": 0, "s": 1.5}, {"d": 2, "c": 1, "t": 1, "f": 1, "s": 2.0}]}})";

class PlayScreenTest : public PlayFixture {
  protected:
    static void SetUpTestSuite() {
        PlayFixture::SetUpTestSuite();
        storeSilence("songs/tiny/song.wav", 3.0);
        storeCopy("songs/tiny/icon.png", "content/songs/twinkle/icon.png");
        storeCopy("songs/tiny/s1.png", "content/songs/twinkle/screenshot1.png");
        storeCopy("songs/tiny/s2.png", "content/songs/twinkle/screenshot2.png");
    }
    void SetUp() override {
        PlayFixture::SetUp();
        GameDataManager::Inst()->loadNoteData(kChart);
        setPrice(100);
        user->setPoint(1000);
        user->setFreeSongTutorialState(1);
        store->setInt("highscore_tiny_easy", 0);
        store->setInt("starrate_tiny_easy", 0);
    }
    void TearDown() override {
        NotePlayer::setPlayItem(Song::PlayItem(), 1.0);
        PlayFixture::TearDown();
    }
    void setPrice(int price) {
        GameDataManager::Inst()->loadItemData(catalog(price).c_str());
        NotePlayer::setPlayItem(GameDataManager::Inst()->getPlayItemByItemId("tiny", Song::Level::Easy), 1.0);
    }

    // The play screen as home starts it, not yet run.
    void openPlay() {
        scene = engine::Scene::create();
        GameScene* screen = GameScene::create();
        scene->addChild(screen);
        director->runWithScene(scene);
        layer = dynamic_cast<GameMainLayer*>(screen->getBaseNode());
        ASSERT_NE(layer, nullptr);
    }
    // The play screen as home starts it, run until the play has started.
    void startPlay() {
        ASSERT_TRUE(NotePlayer::getPlayItem().valid);
        ASSERT_NO_FATAL_FAILURE(openPlay());
        ASSERT_TRUE(runUntil([&] { return state() == GameState::Start; }, 10));
    }
    GameState state() const { return layer->getCurrentGameState(); }
    double playTime() const { return layer->getMoviePlayer()->getCurrentPlayTime(); }
    static double audio() { return NuGameAudioPlayer::sharedInstance()->getCurrentPlayTime(); }

    template <class Pred>
    bool runUntil(Pred done, int maxFrames) {
        for (int i = 0; i < maxFrames && !done(); ++i)
            frame();
        return done();
    }
    template <class T>
    T* dialogOn(engine::Node* parent) const {
        for (engine::Node* child : parent->getChildren())
            if (auto* adapter = dynamic_cast<DialogBaseAdapter*>(child))
                for (engine::Node* inner : adapter->getChildren())
                    if (auto* dialog = dynamic_cast<T*>(inner)) return dialog;
        return nullptr;
    }
    GameDlgPause* pauseDialog() const { return dialogOn<GameDlgPause>(layer); }
    void checkBackgroundInReadyAndStart(const std::function<void()>& away, const std::function<void()>& back);
    GameDlgResult* resultDialog() const { return dialogOn<GameDlgResult>(layer); }
    void back() { director->getKeypadDispatcher()->dispatchKey(engine::KeypadDispatcher::Key::Back); }
    // A real tap at the middle of a dialog button (once the dialog has popped in).
    void tap(DialogBase* dialog, const char* button) {
        runFrames(15);
        engine::ControlButton* control = dialog->getButtonMap().at(button);
        const engine::Size size = control->getContentSize();
        engine::Point at = control->convertToWorldSpace(engine::Point(size.width / 2, size.height / 2));
        touches.tap(1, at);
    }
    bool leftForHome() {
        if (!layer->isLeaving()) return false;
        runFrames(40);  // the 0.4 s fade
        return director->getRunningScene() != scene;
    }
    void playToResult() {
        ASSERT_TRUE(runUntil([&] { return resultDialog() != nullptr; }, 400));
    }

    UserInfoManager* user = UserInfoManager::Inst();
    NuGameProperty* store = NuGameProperty::sharedInstance();
    engine::Scene* scene = nullptr;
    GameMainLayer* layer = nullptr;
    testing_support::TouchScript touches{engine::Director::getInstance()->getTouchDispatcher()};
};

TEST_F(PlayScreenTest, ASongPlaysFromReadyToResultAndIsPaidFor) {
    ASSERT_NO_FATAL_FAILURE(startPlay());
    EXPECT_EQ(count("game_state1.mp3"), 1);  // the ready-go cue
    EXPECT_FALSE(StageTimeManager::Inst()->isPaused());
    EXPECT_EQ(layer->getCoverBaseNode()->getChildrenCount(), 3u);  // the slideshow and its two pictures
    layer->getScoreManager()->addScore(12345);
    EXPECT_EQ(user->getPoint(), 1000);

    // The usage log got the play, apostrophes taken out of the texts.
    std::ifstream log(dataDir + "/weblog.jsonl");
    std::string line, last;
    while (std::getline(log, line))
        if (line.find("play_song") != std::string::npos) last = line;
    Json::Value event;
    ASSERT_TRUE(Json::Reader().parse(last, event)) << last;
    EXPECT_EQ(event["event"].asString(), "play_song");
    EXPECT_EQ(event["song_id"].asString(), "tiny");
    EXPECT_EQ(event["song_title"].asString(), "Tinys Tune");
    EXPECT_EQ(event["song_level"].asString(), "easy");
    EXPECT_EQ(event["song_speed"].asString(), "1x");

    ASSERT_NO_FATAL_FAILURE(playToResult());
    EXPECT_EQ(state(), GameState::End);
    EXPECT_GT(playTime(), 3.0);
    EXPECT_LT(playTime(), 3.0 + 2 * kStep);
    EXPECT_EQ(user->getPoint(), 900);
    EXPECT_EQ(layer->getScoreManager()->getHitTypeCnt(HitMiss), 2);  // nobody played
    runFrames(60);
    EXPECT_EQ(user->getPoint(), 900);  // charged once
}

TEST_F(PlayScreenTest, TheResultCountsUpAndStoresTheHighScoreAndTheStars) {
    ASSERT_NO_FATAL_FAILURE(startPlay());
    EXPECT_EQ(layer->getPlaySummary().resultFrame, -1);
    EXPECT_FALSE(layer->getPlaySummary().ended);
    layer->getScoreManager()->addScore(12345);
    ASSERT_NO_FATAL_FAILURE(playToResult());
    GameDlgResult* result = resultDialog();
    // The summary has what the dialog will show, and the frame in which it opened.
    const long opened = static_cast<long>(director->getTotalFrames()) - 1;  // the frame just run
    PlaySummary summary = layer->getPlaySummary();
    EXPECT_TRUE(summary.ended);
    EXPECT_EQ(summary.songId, "tiny");
    EXPECT_EQ(summary.level, Song::Level::Easy);
    EXPECT_EQ(summary.speed, 1);
    EXPECT_EQ(summary.score, 12345);
    EXPECT_EQ(summary.miss, 2);
    EXPECT_EQ(summary.judgements(), 2);
    EXPECT_EQ(summary.resultFrame, opened);
    EXPECT_FALSE(summary.countUpFinished);
    ASSERT_NE(result->getScoreLabel(), nullptr);
    EXPECT_EQ(result->getScoreLabel()->getLabel()->getString(), "0");
    EXPECT_EQ(store->getInt("highscore_tiny_easy", 0), 12345);
    EXPECT_EQ(result->getHighScoreLabel()->getString(), "12,345");
    EXPECT_TRUE(result->getNewRecordBadge()->isVisible());
    EXPECT_EQ(count("game_dlg_result_voice_1.mp3"), 1);
    EXPECT_EQ(count("game_dlg_result_shows.mp3"), 1);
    engine::SpriteFrame* easy =
        engine::SpriteFrameCache::getInstance()->findSpriteFrame("game_dlg_result_icon_panel_easy.png");
    EXPECT_TRUE(easy && result->getSongLevel()->isFrameDisplayed(easy));
    // As large as a 32-pixel icon shown 5.6 times, whatever the file's own pixel size.
    engine::Sprite* icon = result->getSongIcon();
    ASSERT_TRUE(icon && icon->getTexture());
    EXPECT_FLOAT_EQ(icon->getScaleX() * float(icon->getTexture()->getPixelsWide()), 32.0f * 5.6f);

    runSeconds(1.0);
    EXPECT_NEAR(result->getScoreLabel()->getShownValue(), 12345 / 2.0, 150.0);
    // The misses count from 0.6 s on, for 1.2 s.
    EXPECT_GT(result->getCountLabel(HitMiss)->getShownValue(), 0.0);
    EXPECT_LT(result->getCountLabel(HitMiss)->getShownValue(), 1.0);
    runSeconds(1.0);
    EXPECT_EQ(result->getScoreLabel()->getLabel()->getString(), "12,345");
    EXPECT_EQ(result->getCountLabel(HitMiss)->getLabel()->getString(), "2");
    EXPECT_EQ(result->getCountLabel(HitPerfect)->getLabel()->getString(), "0");

    const int stars = layer->getScoreManager()->getScoreInfo().starRate;
    ASSERT_GE(stars, 1);
    EXPECT_EQ(store->getInt("starrate_tiny_easy", 0), 0);  // the stars come at 2.5 s
    EXPECT_FALSE(layer->getPlaySummary().countUpFinished);
    runSeconds(0.6);
    EXPECT_EQ(store->getInt("starrate_tiny_easy", 0), stars);
    EXPECT_EQ(count("game_dlg_result_star" + std::to_string(stars) + ".wav"), 1);
    summary = layer->getPlaySummary();
    EXPECT_TRUE(summary.countUpFinished);
    EXPECT_EQ(summary.stars, stars);
    EXPECT_EQ(summary.resultFrame, opened);
}

// The record rule on its own: the dialog over a plain layer with a real score manager.
TEST_F(PlayScreenTest, TheNewRecordBadgeShowsOnlyForAHigherScoreAndBetterStarsAloneAreStored) {
    engine::Scene* plain = engine::Scene::create();
    director->runWithScene(plain);
    frame();
    const struct {
        int stored, score;
        bool record;
    } cases[] = {{0, 500, true}, {500, 500, false}, {900, 500, false}, {499, 500, true}};
    for (const auto& c : cases) {
        store->setInt("highscore_tiny_easy", c.stored);
        store->setInt("starrate_tiny_easy", 3);  // better than this play's
        effects.clear();
        GameScoreManager scores;
        scores.setPlayItem(NotePlayer::getPlayItem());
        scores.addScore(c.score);
        GameDlgResult* result = GameDlgResult::createDialog(plain);
        ASSERT_NE(result, nullptr);
        result->setScoreManager(&scores);
        frame();
        EXPECT_EQ(result->getNewRecordBadge()->isVisible(), c.record) << c.stored;
        EXPECT_EQ(store->getInt("highscore_tiny_easy", 0), c.record ? c.score : c.stored);
        EXPECT_EQ(count("game_dlg_result_voice_1.mp3"), c.record ? 1 : 0);
        int others = 0;
        for (int voice = 2; voice <= 6; ++voice)
            others += count("game_dlg_result_voice_" + std::to_string(voice) + ".mp3");
        EXPECT_EQ(others, c.record ? 0 : 1);
        runSeconds(2.6);
        EXPECT_EQ(store->getInt("starrate_tiny_easy", 0), 3);  // shown, not stored
        result->getAdapter()->hideDialog();
        frame();
    }
}

TEST_F(PlayScreenTest, PauseFreezesThePlayAndResumeComesAfterThreeBeeps) {
    ASSERT_NO_FATAL_FAILURE(startPlay());
    runSeconds(1.0);
    back();
    GameDlgPause* pause = pauseDialog();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(layer->getLastPauseMessage(), 1);
    EXPECT_TRUE(StageTimeManager::Inst()->isPaused());
    frame();
    EXPECT_EQ(count("game_dlg_pause.mp3"), 1);
    const double heldClock = playTime(), heldAudio = audio();
    runSeconds(2.0);
    EXPECT_EQ(playTime(), heldClock);
    EXPECT_EQ(audio(), heldAudio);
    layer->onBtnPause(nullptr, 32);  // a second press while open: nothing
    EXPECT_EQ(dialogOn<GameDlgPause>(layer), pause);

    back();  // the back key on the pause dialog resumes
    EXPECT_EQ(pauseDialog(), nullptr);
    ASSERT_TRUE(layer->isResumeCountdownRunning());
    ASSERT_NE(layer->getResumeCountDown(), nullptr);
    back();  // ignored during the countdown
    EXPECT_EQ(pauseDialog(), nullptr);
    runSeconds(2.1);
    EXPECT_EQ(count("game_dlg_pause_beep.wav"), 3);
    EXPECT_EQ(playTime(), heldClock);
    EXPECT_TRUE(runUntil([&] { return layer->getResumeCountDown() == nullptr; }, 120));
    EXPECT_FALSE(StageTimeManager::Inst()->isPaused());
    runFrames(30);
    EXPECT_NEAR(playTime(), heldClock + 0.5, 2 * kStep);
    EXPECT_NEAR(audio(), heldAudio + 0.5, 2 * kStep);
    EXPECT_EQ(count("game_dlg_pause_beep.wav"), 3);
}

TEST_F(PlayScreenTest, APauseDuringTheCountdownCancelsItAndTheGameStaysPaused) {
    ASSERT_NO_FATAL_FAILURE(startPlay());
    runSeconds(0.5);
    back();
    back();
    ASSERT_TRUE(layer->isResumeCountdownRunning());
    runSeconds(1.5);
    const int beeps = count("game_dlg_pause_beep.wav");
    EXPECT_EQ(beeps, 2);
    const double held = playTime();
    layer->onAppEnterBackground();  // the app leaves mid-countdown: the pause dialog opens
    ASSERT_NE(pauseDialog(), nullptr);
    EXPECT_FALSE(layer->isResumeCountdownRunning());
    EXPECT_EQ(layer->getResumeCountDown(), nullptr);
    layer->onAppEnterForeground();
    runSeconds(4.0);
    EXPECT_EQ(count("game_dlg_pause_beep.wav"), beeps);
    EXPECT_TRUE(StageTimeManager::Inst()->isPaused());
    EXPECT_EQ(playTime(), held);
    EXPECT_NE(pauseDialog(), nullptr);
    tap(pauseDialog(), "mBtnResume");
    EXPECT_TRUE(runUntil([&] { return !StageTimeManager::Inst()->isPaused(); }, 240));
    EXPECT_EQ(count("game_dlg_pause_beep.wav"), beeps + 3);
}

TEST_F(PlayScreenTest, ThePauseButtonStaysPressableDuringTheCountdown) {
    ASSERT_NO_FATAL_FAILURE(startPlay());
    runSeconds(0.5);
    back();
    back();
    ASSERT_TRUE(layer->isResumeCountdownRunning());
    runSeconds(1.0);
    const double held = playTime();
    touches.tap(1, engine::Point(900, 590));  // a real tap on the pause button, over the countdown
    frame();
    ASSERT_NE(pauseDialog(), nullptr);
    EXPECT_FALSE(layer->isResumeCountdownRunning());
    EXPECT_EQ(layer->getResumeCountDown(), nullptr);
    runSeconds(3.0);
    EXPECT_TRUE(StageTimeManager::Inst()->isPaused());
    EXPECT_EQ(playTime(), held);
}

TEST_F(PlayScreenTest, AbandoningFromThePauseDialogIsPaidForAndShowsNoResult) {
    user->setFreeSongTutorialState(0);
    ASSERT_NO_FATAL_FAILURE(startPlay());
    runSeconds(1.0);
    back();
    ASSERT_NE(pauseDialog(), nullptr);
    tap(pauseDialog(), "mBtnHome");
    EXPECT_EQ(pauseDialog(), nullptr);
    frame();
    frame();
    EXPECT_EQ(user->getPoint(), 900);
    EXPECT_EQ(resultDialog(), nullptr);
    EXPECT_TRUE(layer->getPlaySummary().ended);
    EXPECT_EQ(layer->getPlaySummary().resultFrame, -1);  // no result dialog to wait for
    EXPECT_EQ(user->getFreeSongTutorialState(), 1);
    EXPECT_TRUE(leftForHome());
}

TEST_F(PlayScreenTest, ANegativePriceCreditsThePlayer) {
    setPrice(-50);
    ASSERT_NO_FATAL_FAILURE(startPlay());
    back();
    ASSERT_NE(pauseDialog(), nullptr);
    tap(pauseDialog(), "mBtnHome");
    runFrames(2);
    EXPECT_EQ(user->getPoint(), 1050);
}

TEST_F(PlayScreenTest, ReplayPlaysTheSongAgainAndChargesAgain) {
    ASSERT_NO_FATAL_FAILURE(startPlay());
    ASSERT_NO_FATAL_FAILURE(playToResult());
    EXPECT_EQ(user->getPoint(), 900);
    tap(resultDialog(), "mBtnReplay");
    EXPECT_TRUE(resultDialog()->isReplaying());
    frame();
    EXPECT_EQ(count("home_game_start.mp3"), 1);  // the points going, shown on the price
    runSeconds(0.9);
    EXPECT_NE(resultDialog(), nullptr);
    ASSERT_TRUE(runUntil([&] { return state() == GameState::Start; }, 30));
    EXPECT_EQ(resultDialog(), nullptr);
    EXPECT_EQ(layer->getScoreManager()->getScore(), 0);
    ASSERT_NO_FATAL_FAILURE(playToResult());
    EXPECT_EQ(user->getPoint(), 800);
    back();  // the back key on the result dialog goes home
    frame();
    EXPECT_TRUE(leftForHome());
}

TEST_F(PlayScreenTest, ReplayWaitsForTheFirstSongsEndAndForEnoughPoints) {
    user->setFreeSongTutorialState(0);
    ASSERT_NO_FATAL_FAILURE(startPlay());
    ASSERT_NO_FATAL_FAILURE(playToResult());
    tap(resultDialog(), "mBtnReplay");
    runSeconds(1.5);
    EXPECT_FALSE(resultDialog()->isReplaying());
    EXPECT_EQ(state(), GameState::End);

    user->setFreeSongTutorialState(1);
    user->setPoint(50);
    tap(resultDialog(), "mBtnReplay");  // the need-point box, when its layout has one
    EXPECT_FALSE(resultDialog()->isReplaying());
    runSeconds(1.5);
    EXPECT_EQ(state(), GameState::End);
    EXPECT_NE(resultDialog(), nullptr);
}

// The day's limit holds wherever a play starts: a play under way when the limit is reached
// finishes with its result, its replay gives a break instead, and a play screen opened past the
// limit (as the launcher's --play does) shows the break, charges nothing and goes home.
TEST_F(PlayScreenTest, ThePlayTimeLimitLetsAPlayFinishAndStopsEveryStartAfterIt) {
    const std::string today = PlayRecords::kPlaySecondsPrefix + std::to_string(PlayRecords::today());
    ParentSettings::setDailyLimitMinutes(15);
    store->setInt(today.c_str(), 15 * 60 - 1);  // one second left
    ASSERT_NO_FATAL_FAILURE(startPlay());
    ASSERT_NO_FATAL_FAILURE(playToResult());
    EXPECT_TRUE(PlayRecords::dailyLimitReached());
    EXPECT_EQ(user->getPoint(), 900) << "the play that was under way was played and paid for";
    EXPECT_EQ(dialogOn<HomeDlgBreakTime>(resultDialog()), nullptr) << "the result shows first";
    tap(resultDialog(), "mBtnReplay");
    EXPECT_FALSE(resultDialog()->isReplaying());
    frame();
    EXPECT_NE(dialogOn<HomeDlgBreakTime>(resultDialog()), nullptr);
    runSeconds(1.5);
    EXPECT_EQ(state(), GameState::End);
    EXPECT_EQ(user->getPoint(), 900);

    ASSERT_NO_FATAL_FAILURE(openPlay());
    runFrames(2);
    auto* rest = dialogOn<HomeDlgBreakTime>(layer);
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(layer->getNotePlayer(), nullptr) << "no play was set up";
    runSeconds(1.0);
    EXPECT_EQ(NuGameAudioPlayer::sharedInstance()->getCurrentPlayTime(), 0.0) << "the song never started";
    tap(rest, "mBtnOk");
    frame();
    EXPECT_TRUE(leftForHome());
    EXPECT_EQ(user->getPoint(), 900) << "nothing charged";
    ParentSettings::setDailyLimitMinutes(0);
    store->setInt(today.c_str(), 0);
}

// A play that cannot be paid for, or whose chart has nothing to play, does not start wherever
// it is started from: its box shows (need points, broken content), nothing is charged, and
// closing the box goes home.
TEST_F(PlayScreenTest, APlayWithoutTheBalanceOrWithNothingToPlayDoesNotStartAndCostsNothing) {
    struct Case {
        int points;
        const char* chart;
        const char* box;  // the layout of the box that shows
    };
    const Case cases[] = {
        {50, kChart, "home_dlg_needpoint.ccbi"},
        {1000, R"({"note_info": {"id": "tiny_easy", "beat": 4, "bpm": 120, "song_length": 3, "notes": []}})",
         "home_dlg_networkdisabled.ccbi"},
    };
    for (const Case& c : cases) {
        user->setPoint(c.points);
        ASSERT_TRUE(GameDataManager::Inst()->loadNoteData(c.chart));
        setPrice(100);
        ASSERT_NO_FATAL_FAILURE(openPlay());
        runFrames(2);
        auto* box = dialogOn<DlgMessageBox>(layer);
        ASSERT_NE(box, nullptr) << c.box;
        EXPECT_EQ(std::string(c.box) == "home_dlg_needpoint.ccbi",
                  dynamic_cast<HomeDlgNeedPoint*>(box) != nullptr);
        EXPECT_EQ(std::string(c.box) == "home_dlg_networkdisabled.ccbi",
                  dynamic_cast<HomeDlgNetworkDisabled*>(box) != nullptr);
        EXPECT_EQ(layer->getNotePlayer(), nullptr) << c.box;
        runSeconds(1.0);
        EXPECT_EQ(audio(), 0.0) << c.box << ": the song never started";
        box->onBtnClose(nullptr, 0);
        frame();
        EXPECT_TRUE(leftForHome()) << c.box;
        EXPECT_EQ(user->getPoint(), c.points) << c.box << ": nothing charged";
    }
    GameDataManager::Inst()->loadNoteData(kChart);
}

// A store that cannot be written (here a folder in its place) loses the play's results: the
// result says so, and a message box tells the player once in a run, not at every play.
TEST_F(PlayScreenTest, WhenTheStoreCannotBeWrittenTheResultSaysSoAndOneBoxTellsThePlayer) {
    const std::string file = dataDir + "/properties.txt";
    ASSERT_TRUE(std::filesystem::remove(file));
    ASSERT_TRUE(std::filesystem::create_directory(file));
    const int boxesBefore = NuGameMsgBox::getCurrentSeqId();
    ASSERT_NO_FATAL_FAILURE(startPlay());
    ASSERT_NO_FATAL_FAILURE(playToResult());
    EXPECT_FALSE(store->isSaving());
    ASSERT_NE(resultDialog()->getNotSavedLabel(), nullptr);
    EXPECT_TRUE(resultDialog()->getNotSavedLabel()->isVisible());
    EXPECT_EQ(NuGameMsgBox::getCurrentSeqId(), boxesBefore + 1);
    tap(resultDialog(), "mBtnReplay");
    ASSERT_TRUE(runUntil([&] { return state() == GameState::Start; }, 120));
    ASSERT_NO_FATAL_FAILURE(playToResult());
    EXPECT_NE(resultDialog()->getNotSavedLabel(), nullptr);
    runSeconds(3.0);
    EXPECT_EQ(NuGameMsgBox::getCurrentSeqId(), boxesBefore + 1) << "told once";

    // Once the store can be written again, the next result has nothing to say.
    std::filesystem::remove(file);
    user->setPoint(1000);
    EXPECT_TRUE(store->isSaving());
    tap(resultDialog(), "mBtnReplay");
    ASSERT_TRUE(runUntil([&] { return state() == GameState::Start; }, 120));
    ASSERT_NO_FATAL_FAILURE(playToResult());
    EXPECT_EQ(resultDialog()->getNotSavedLabel(), nullptr);
}

TEST_F(PlayScreenTest, TheBackKeyOutsidePlayDoesNothing) {
    ASSERT_NO_FATAL_FAILURE(openPlay());
    for (int i = 0; i < 6 && state() != GameState::Start; ++i) {
        back();
        EXPECT_EQ(pauseDialog(), nullptr) << int(state());
        frame();
    }
    EXPECT_EQ(state(), GameState::Start);
}

}  // namespace

namespace {

// Sends the app away and back (by `away` and `back`) once in Ready and once in Start: the song
// stops in both, only a play opens the pause dialog, and it stays paused on return.
void PlayScreenTest::checkBackgroundInReadyAndStart(const std::function<void()>& away,
                                                    const std::function<void()>& back) {
    ASSERT_NO_FATAL_FAILURE(openPlay());
    ASSERT_TRUE(runUntil([&] { return state() == GameState::Ready; }, 6));
    const double started = audio();
    away();  // the song has started, the play not yet
    services->advance(1.0);
    EXPECT_EQ(audio(), started) << "the song plays on in the background";
    EXPECT_EQ(pauseDialog(), nullptr);
    back();
    services->advance(0.5);
    EXPECT_NEAR(audio(), started + 0.5, 1e-9);

    ASSERT_TRUE(runUntil([&] { return state() == GameState::Start; }, 3));
    runSeconds(0.5);
    away();
    EXPECT_NE(pauseDialog(), nullptr);
    back();  // the play stays paused under its dialog
    const double held = audio();
    runSeconds(1.0);
    EXPECT_EQ(audio(), held) << "the play went on after coming back";
    EXPECT_TRUE(StageTimeManager::Inst()->isPaused());
}

TEST_F(PlayScreenTest, GoingToTheBackgroundStopsTheSongInEveryStateAndPausesOnlyAPlay) {
    checkBackgroundInReadyAndStart([&] { layer->onAppEnterBackground(); },
                                   [&] { layer->onAppEnterForeground(); });
}

TEST_F(PlayScreenTest, TheScreenFadesInAndTheComboPanelsFollowTheCombo) {
    ASSERT_NO_FATAL_FAILURE(startPlay());
    auto fade = [&]() -> engine::Node* {
        for (engine::Node* child : layer->getChildren())
            if (child->getZOrder() >= 10000 && !dynamic_cast<DialogBaseAdapter*>(child)) return child;
        return nullptr;
    };
    ASSERT_NE(fade(), nullptr);
    runSeconds(0.35);
    EXPECT_EQ(fade(), nullptr);

    ASSERT_NE(layer->getComboPanel(), nullptr);
    ASSERT_NE(layer->getFeverComboPanel(), nullptr);
    EXPECT_FALSE(layer->getComboPanel()->isVisible());
    layer->onGameComboChanged(5, false);
    EXPECT_TRUE(layer->getComboPanel()->isVisible());
    EXPECT_FALSE(layer->getFeverComboPanel()->isVisible());
    layer->onGameComboChanged(6, true);
    EXPECT_FALSE(layer->getComboPanel()->isVisible());
    EXPECT_TRUE(layer->getFeverComboPanel()->isVisible());
    ASSERT_NE(layer->getFeverPanel(), nullptr);
    EXPECT_TRUE(layer->getFeverPanel()->isVisible());
    layer->onGameComboChanged(0, false);
    EXPECT_FALSE(layer->getComboPanel()->isVisible());
    EXPECT_FALSE(layer->getFeverComboPanel()->isVisible());
    EXPECT_FALSE(layer->getFeverPanel()->isVisible());
}

// The same through the application object, as the launcher (or a phone) sends the app away.
TEST_F(PlayScreenTest, TheApplicationsBackgroundAndForegroundStopTheSongInReadyAndPauseAPlay) {
    GameApplication* app = GameApplication::getInstance();
    std::unique_ptr<GameApplication> own;
    if (!app) {
        own = std::make_unique<GameApplication>();
        app = own.get();
    }
    ASSERT_EQ(GameApplication::getInstance(), app);
    checkBackgroundInReadyAndStart([&] { app->applicationDidEnterBackground(); },
                                   [&] { app->applicationWillEnterForeground(); });
}

// Any way onto the play screen without a playable song (none chosen, a song whose chart was
// never loaded) leads straight back home, and nothing of a play starts.
TEST_F(PlayScreenTest, AnInvalidPlayItemGoesBackHome) {
    Song::PlayItem noChart = GameDataManager::Inst()->getPlayItemByItemId("tiny", Song::Level::Hard);
    ASSERT_FALSE(noChart.valid);
    for (const Song::PlayItem& item : {Song::PlayItem(), noChart}) {
        NotePlayer::setPlayItem(item, 1.0);
        ASSERT_NO_FATAL_FAILURE(openPlay());
        runFrames(2);
        EXPECT_EQ(layer->getScoreManager(), nullptr);
        EXPECT_EQ(layer->getNotePlayer(), nullptr);
        EXPECT_TRUE(leftForHome()) << "the play screen stayed up without a song";
        EXPECT_TRUE(dynamic_cast<HomeMainLayer*>(BaseLayer::getRunningLayer()))
            << "the screen it left for is not home";
    }
}

// A replay sets up a fresh play on the same screen: what the first play put on stage (its note
// views, pools, drum and its ready-go cue) goes, so the replay's stage at its start is the
// first play's stage at its start, node for node.
TEST_F(PlayScreenTest, AReplayStartsOnAStageWithNothingLeftOfTheFirstPlay) {
    std::function<int(engine::Node*)> nodes = [&](engine::Node* node) {
        int n = 1;
        for (engine::Node* child : node->getChildren())
            n += nodes(child);
        return n;
    };
    ASSERT_NO_FATAL_FAILURE(startPlay());
    runSeconds(0.5);  // past the screen's fade-in, which only the first play has
    const int atFirstStart = nodes(layer);
    ASSERT_NO_FATAL_FAILURE(playToResult());
    EXPECT_GT(nodes(layer), atFirstStart) << "the result dialog is up";
    tap(resultDialog(), "mBtnReplay");
    ASSERT_TRUE(runUntil([&] { return state() == GameState::Init || state() == GameState::Ready; }, 200));
    ASSERT_TRUE(runUntil([&] { return state() == GameState::Start; }, 600));
    runSeconds(0.5);
    EXPECT_EQ(nodes(layer), atFirstStart) << "the first play left nodes behind";
}

// --- what a child sees of fever and of a replay -----------------------------------------------

using testing_support::collect;

// The lit steps of a side gauge: every visible sprite but its frame, the first child.
int litSteps(GameSideFeverGauge* gauge) {
    int lit = 0;
    const auto& children = gauge->getChildren();
    for (std::size_t i = 1; i < children.size(); ++i)
        if (children[i]->isVisible()) ++lit;
    return lit;
}

bool shows(engine::Sprite* sprite, const char* frame) {
    engine::SpriteFrame* wanted = engine::SpriteFrameCache::getInstance()->findSpriteFrame(frame);
    return wanted && sprite && sprite->isFrameDisplayed(wanted);
}

TEST_F(PlayScreenTest, TheSideGaugesFillOnTheWayToFeverAndAFeverLightsThemAndTheLanesAndDressesTheNotes) {
    ASSERT_NO_FATAL_FAILURE(startPlay());
    std::vector<GameSideFeverGauge*> gauges;
    collect(layer, gauges);
    ASSERT_EQ(gauges.size(), 2u);
    GameScoreManager* scores = layer->getScoreManager();
    const int threshold = GameScoreManager::feverThreshold(Song::Level::Easy);
    struct Case {
        int combo;  // combo steps added so far
        int lit;
    };
    for (const Case& c :
         {Case{0, 0}, Case{threshold / 4, 2}, Case{threshold / 2, 4}, Case{threshold - 1, 7}}) {
        scores->resetCombo();
        if (c.combo > 0) scores->addCombo(c.combo);
        ASSERT_FALSE(scores->isFever());
        for (GameSideFeverGauge* gauge : gauges)
            EXPECT_EQ(litSteps(gauge), c.lit) << "after " << c.combo << " of " << threshold << " combo steps";
    }

    scores->setFever(true);
    frame();
    for (GameSideFeverGauge* gauge : gauges)
        EXPECT_EQ(litSteps(gauge), 7) << "all seven steps during fever";
    ASSERT_NE(layer->getFeverPanel(), nullptr);
    scores->addCombo(1);
    EXPECT_TRUE(layer->getFeverPanel()->isVisible());
    // Each side of the screen is covered by solid pieces of another colour: lit, and nothing
    // under them drawn.
    std::vector<engine::LayerColor*> lit, all;
    collect(layer->getFeverPanel(), lit);
    collect(layer, all);
    ASSERT_EQ(lit.size(), 4u) << "a lit piece over each lane's top and each side";
    for (engine::LayerColor* fever : lit) {
        EXPECT_EQ(int(fever->getOpacity()), 255);
        const engine::Point at = fever->convertToWorldSpace(engine::Point(0, 0));
        int covered = 0;
        for (engine::LayerColor* lane : all) {
            if (std::find(lit.begin(), lit.end(), lane) != lit.end()) continue;
            const engine::Point laneAt = lane->convertToWorldSpace(engine::Point(0, 0));
            if (laneAt.x != at.x || laneAt.y != at.y || !(lane->getContentSize() == fever->getContentSize()))
                continue;
            ++covered;
            EXPECT_FALSE(lane->getColor() == fever->getColor()) << "the lit lane has a colour of its own";
        }
        EXPECT_EQ(covered, 1) << "a lit lane lies exactly over a lane at x " << at.x << ", y " << at.y;
    }

    // The chart's first note (left, 1.5 s) comes down during the fever in its fever picture.
    std::vector<GameNoteNormal*> notes;
    ASSERT_TRUE(runUntil(
        [&] {
            notes.clear();
            collect(layer, notes);
            return !notes.empty();
        },
        120));
    EXPECT_TRUE(shows(notes[0]->getNoteSprite(), "fever_node.png"));
    scores->setFever(false);
    EXPECT_TRUE(shows(notes[0]->getNoteSprite(), "normal_node_01.png"))
        << "the fever's end takes its look away";
    for (GameSideFeverGauge* gauge : gauges)
        EXPECT_LT(litSteps(gauge), 7);
}

// The last play's score goes the moment the replay starts: no frame shows it without the dialog.
TEST_F(PlayScreenTest, AReplayNeverShowsTheLastScoreAgain) {
    ASSERT_NO_FATAL_FAILURE(startPlay());
    layer->getScoreManager()->addScore(4321);
    ASSERT_NO_FATAL_FAILURE(playToResult());
    std::vector<GameNavScore*> navs;
    collect(layer, navs);
    ASSERT_EQ(navs.size(), 1u);
    ASSERT_TRUE(shows(navs[0]->getDigit(3), "top_point_4.png"));
    tap(resultDialog(), "mBtnReplay");
    ASSERT_TRUE(runUntil([&] { return resultDialog() == nullptr; }, 120));
    for (int power = 0; power < 7; ++power)
        EXPECT_TRUE(shows(navs[0]->getDigit(power), "top_point_0.png")) << "digit " << power;
    EXPECT_FALSE(layer->getComboPanel()->isVisible());
}

// An icon file with more pixels than the 32 the screens are drawn for shows at the same size
// with all its pixels, so it is sharp.
TEST_F(PlayScreenTest, ALargeSongIconShowsAtTheResultsIconSizeWithAllItsPixels) {
    const int pixels = 160;
    std::vector<unsigned char> rgba(std::size_t(pixels) * pixels * 4, 200);
    engine::Image icon;
    ASSERT_TRUE(icon.initWithRGBA(pixels, pixels, rgba.data(), false));
    ASSERT_TRUE(icon.saveToPng(storePath("songs/tiny/icon_large.png")));
    std::string text = catalog(100);
    text.replace(text.find("songs/tiny/icon.png"), std::strlen("songs/tiny/icon.png"),
                 "songs/tiny/icon_large.png");
    GameDataManager::Inst()->loadItemData(text.c_str());
    NotePlayer::setPlayItem(GameDataManager::Inst()->getPlayItemByItemId("tiny", Song::Level::Easy), 1.0);
    ASSERT_NO_FATAL_FAILURE(startPlay());
    ASSERT_NO_FATAL_FAILURE(playToResult());
    engine::Sprite* shown = resultDialog()->getSongIcon();
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->getTexture()->getPixelsWide(), pixels);
    const engine::Point left = shown->convertToWorldSpace(engine::Point(0, 0));
    const engine::Point right = shown->convertToWorldSpace(engine::Point(shown->getContentSize().width, 0));
    // As wide as the 32-pixel icon at 5.6 times in the dialog.
    engine::Node* parent = shown->getParent();
    const float drawnFor = parent->convertToWorldSpace(engine::Point(32.0f * 5.6f, 0)).x -
                           parent->convertToWorldSpace(engine::Point(0, 0)).x;
    EXPECT_NEAR(right.x - left.x, drawnFor, 0.5f) << "the icon's shown width";
}

// Gentle judging on the play screen: the result shows the badge and keeps the gentle high score
// apart; a plain play shows no badge. Free play charges nothing.
TEST_F(PlayScreenTest, AGentlePlayShowsItsBadgeAndKeepsItsHighScoreApartAndFreePlayChargesNothing) {
    store->setInt("highscore_gentle_tiny_easy", 0);
    ParentSettings::setGentle(true);
    ParentSettings::setFreePlay(true);
    ASSERT_NO_FATAL_FAILURE(startPlay());
    layer->getScoreManager()->addScore(4321);
    ASSERT_NO_FATAL_FAILURE(playToResult());
    auto badgeOf = [](GameDlgResult* result) -> GameDlgResultGentleBadge* {
        for (engine::Node* child : result->getChildren())
            if (auto* found = dynamic_cast<GameDlgResultGentleBadge*>(child)) return found;
        return nullptr;
    };
    GameDlgResultGentleBadge* badge = badgeOf(resultDialog());
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->isVisible());
    EXPECT_EQ(store->getInt("highscore_gentle_tiny_easy", 0), 4321);
    EXPECT_EQ(store->getInt("highscore_tiny_easy", 0), 0);
    EXPECT_EQ(user->getPoint(), 1000) << "free play";
    ParentSettings::setGentle(false);
    ParentSettings::setFreePlay(false);

    ASSERT_NO_FATAL_FAILURE(startPlay());
    ASSERT_NO_FATAL_FAILURE(playToResult());
    badge = badgeOf(resultDialog());
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->isVisible());
    EXPECT_EQ(user->getPoint(), 900);
}

}  // namespace
