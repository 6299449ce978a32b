#include "play/GameMainLayer.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "bridge/NuGameAudioPlayer.h"
#include "bridge/NuGamePatcher.h"
#include "bridge/NuGameWebLog.h"
#include "common/Constants.h"
#include "common/DlgMessageBox.h"
#include "common/GameObject.h"
#include "common/HomeScene.h"
#include "common/SoundManager.h"
#include "common/UserInfoManager.h"
#include "common/Util.h"
#include "common/ViewSupport.h"
#include "engine/action/CompositeActions.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/layout/LayoutMembers.h"
#include "engine/render/LayerColor.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/text/LabelTTF.h"
#include "gameplay/GameDataManager.h"
#include "gameplay/GameScoreManager.h"
#include "gameplay/ParentSettings.h"
#include "gameplay/PlayRecords.h"
#include "gameplay/StageTimeManager.h"
#include "play/GameComboPanel.h"
#include "play/GameDlgPause.h"
#include "play/GameDlgResult.h"
#include "play/GameMoviePlayer.h"
#include "play/GameMoviePlayerForAndroid.h"
#include "play/GameNavScore.h"
#include "play/GameResumeCountDown.h"
#include "play/GameSideFeverGauge.h"
#include "play/NotePlayer.h"

namespace {
constexpr const char* kTag = "GameMainLayer";

// Drops every apostrophe: "Don't" becomes "Dont". Used for the song id and title sent to the web
// log.
std::string withoutApostrophes(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\''), text.end());
    return text;
}

// Above everything the layout and the play add, the dialogs included.
constexpr int kIntroFadeZ = 10000;
}  // namespace

// Out of line: the owned players are complete types only here.
GameMainLayer::GameMainLayer() = default;

GameMainLayer::~GameMainLayer() {
    // In this order: the note player borrows the score manager. The host's audio player was
    // released when the screen left the stage; releasing it again here could stop what the next
    // screen has started on it since.
    notePlayer.reset();  // removes every node it added
    scoreManager.reset();
    moviePlayer.reset();
    for (engine::Node* panel :
         {feverPanel, static_cast<engine::Node*>(comboPanel), static_cast<engine::Node*>(feverComboPanel)})
        if (panel && panel->getParent()) panel->removeFromParentAndCleanup(true);
    engine::safeRelease(feverPanel);
    engine::safeRelease(comboPanel);
    engine::safeRelease(feverComboPanel);
    engine::safeRelease(mResumeCountDown);
    engine::safeRelease(mReadyGo);
}

// --- layout binding -------------------------------------------------------------------------

const engine::LayoutMemberTable* GameMainLayer::getLayoutMembers() const {
    static const engine::LayoutMembers<GameMainLayer> members{
        // The note parent is named either way in layouts; both mean the same node.
        {"mBaseNote", &GameMainLayer::mBaseNote},
        {"mBaseNode", &GameMainLayer::mBaseNote},
        {"mEffectBaseNode", &GameMainLayer::mEffectBaseNode},
        {"mCoverBaseNode", &GameMainLayer::mCoverBaseNode},
        {"mFeverEffectBaseNode", &GameMainLayer::mFeverEffectBaseNode},
        {"mNavScore", &GameMainLayer::mNavScore},
        {"mSideFeverGaugeLeft", &GameMainLayer::mSideFeverGaugeLeft},
        {"mSideFeverGaugeRight", &GameMainLayer::mSideFeverGaugeRight},
        {"mNoteLineBaseLeft", &GameMainLayer::mNoteLineBaseLeft},
        {"mNoteLineBaseRight", &GameMainLayer::mNoteLineBaseRight},
        {"mLbTestNoteCnt", &GameMainLayer::mLbTestNoteCnt},
    };
    return &members;
}

// The layout's menu items get no handler here; its buttons are connected through the control
// selectors below.
engine::MenuHandler GameMainLayer::onResolveMenuItemSelector(engine::Ref*, const char*, engine::Node*) {
    return engine::MenuHandler();
}

engine::ControlHandler GameMainLayer::onResolveControlSelector(engine::Ref*, const char* selectorName,
                                                               engine::Node*) {
    // Selector names carry a trailing colon, and a name must match exactly to be connected.
    if (std::strcmp(selectorName, "onBtnPause:") == 0)
        return engine::ControlHandler(this, &GameMainLayer::onBtnPause);
    if (std::strcmp(selectorName, "onBtnLeftTouch:") == 0)
        return engine::ControlHandler(this, &GameMainLayer::onBtnLeftTouch);
    if (std::strcmp(selectorName, "onBtnRightTouch:") == 0)
        return engine::ControlHandler(this, &GameMainLayer::onBtnRightTouch);
    return engine::ControlHandler();
}

// --- stage and frame ------------------------------------------------------------------------

void GameMainLayer::onEnter() {
    BaseLayer::onEnter();
    setLayerName(Constants::LayerName::Game);
    if (mLbTestNoteCnt) mLbTestNoteCnt->setVisible(false);
    // Background music is silent for as long as this layer is on the stage; onExit sets it to full
    // volume, not to the level found here.
    SoundManager::Inst()->setBGMVolume(0.0f);
    schedule(&GameMainLayer::updateGame);
    // Only a request: updateGame calls moveToNextGameState to take it up, so the play is built in
    // a frame update and not while entering.
    requestNextGameState(GameState::Init);
    setTransition(true);
}

void GameMainLayer::onExit() {
    BaseLayer::onExit();
    SoundManager::Inst()->setBGMVolume(1.0f);
    // The host's player is released on leaving the stage, before the next screen can start
    // anything on it.
    if (moviePlayer) moviePlayer->releasePlayer();
}

void GameMainLayer::updateGame(float frameSeconds) {
    StageTimeManager* clock = StageTimeManager::Inst();
    // The clock advances before the state changes, and the elapsed time is read after both. A
    // change to Init in this frame, which resets the clock, is therefore already seen by the movie
    // player below.
    clock->updateGame(frameSeconds);
    moveToNextGameState();
    const double elapsed = clock->getElapsedTime();
    if (moviePlayer) moviePlayer->update(elapsed);
    if (getCurrentGameState() == GameState::Start) {
        // Notes follow the movie player's own play time, not the stage clock, so they stay with
        // the music; without a movie player they are held at 0.
        const double playTime = moviePlayer ? moviePlayer->getCurrentPlayTime() : 0.0;
        if (notePlayer) notePlayer->processNote(playTime);
        if (scoreManager) scoreManager->updateGame(float(elapsed));
        if (resumeCountdownRunning) {
            // Counts real frame time, because the stage clock stands still until the resume
            // animation ends. Reaching 0 only lets the back key work again; play itself restarts
            // in onResumeAnimationCompleted.
            resumeCountdownTime -= frameSeconds;
            if (resumeCountdownTime < 0.0f) {
                resumeCountdownTime = 0.0f;
                resumeCountdownRunning = false;
            }
        }
    }
    // A copy: a widget's update may add or remove children of this layer.
    std::vector<engine::Node*> children = getChildren();
    for (engine::Node* child : children) {
        if (!child) break;
        // Only direct children that are GameObjects are updated from here; plain nodes are
        // skipped.
        if (auto* object = dynamic_cast<GameObject*>(child)) object->updateGame(frameSeconds);
    }
}

// --- states ---------------------------------------------------------------------------------

void GameMainLayer::onGameStateInit(bool entering) {
    if (!entering) return;
    // The song's records as the catalog has them now; the play keeps them until it ends.
    playItem = NotePlayer::getPlayItem();
    const Song::PlayItem& item = playItem;
    if (!item.valid || !item.itemInfo || !item.noteInfo || !item.movieInfo) {
        // Nothing to play (no song was chosen, or its chart is gone): back home at once.
        engine::log::error(kTag, "no valid song to play; returning home");
        setTransition(false);
        return;
    }
    // Whatever starts a play (home, a replay, the launcher) meets the day's limit, the price and
    // the chart's notes here; a play already under way always finishes. Nothing is charged for
    // a play that does not start.
    if (PlayRecords::dailyLimitReached()) {
        engine::log::debug(kTag, "the day's play time is used up: a break instead of \"%s\"",
                           item.itemInfo->id.c_str());
        refusePlay(kBreakLayout, "the day's play time is used up");
        return;
    }
    const int price = ParentSettings::priceOf(item);
    if (price > 0 && UserInfoManager::Inst()->getPoint() < price) {
        engine::log::error(kTag, "\"%s\" costs %d points and the player has %d: the play does not start",
                           item.itemInfo->id.c_str(), price, UserInfoManager::Inst()->getPoint());
        refusePlay("home_dlg_needpoint.ccbi", "the song costs more points than the player has");
        return;
    }
    if (!GameDataManager::hasNotesToPlay(item.noteInfo)) {
        engine::log::error(kTag, "chart \"%s\" has no notes to play: the play does not start",
                           item.noteInfo->id.c_str());
        refusePlay("home_dlg_networkdisabled.ccbi", "its chart has no notes to play");
        return;
    }
    // The slideshow behind the play shows the song's screenshots from Ready on: decode them in
    // the background now, so the frame that starts the song does not.
    for (const Song::DownloadItem& shot : item.itemInfo->screenshotList)
        engine::TextureCache::getInstance()->preloadImageAsync(
            NuGamePatcher::sharedInstance()->getPatchFilePath(shot.url.c_str()));
    if (Constants::Define::PlaySound) {
        // Decoded in the background while the song starts (Ready), so the play's first taps,
        // drums and cheers find their sounds ready instead of decoding them in the middle of a
        // frame.
        static const char* const kPlaySounds[] = {
            "game_state1.mp3",        "game_note_default.wav", "game_note_cont.mp3", "game_note_fail.mp3",
            "note_touch_special.mp3", "game_state9.mp3",       "game_note_drum.mp3", "game_state3.mp3",
            "game_enter_fever.mp3",   "game_cheer1.mp3",       "game_cheer2.mp3",    "game_cheer3.mp3",
            "game_cheer4.mp3",        "game_cheer5.mp3",       "game_cheer6.mp3",    "game_cheer7.mp3",
            "game_cheer8.mp3"};
        for (const char* sound : kPlaySounds)
            engine::AudioEngine::getInstance()->preloadEffectAsync(sound);
    }

    mResultFrame = -1;
    mResultCountUpFinished = false;
    // The previous play's views, pools and drum go with its note player, which borrows the score
    // manager: it goes first.
    notePlayer.reset();
    scoreManager = std::make_unique<GameScoreManager>();
    scoreManager->setComboListener(GameScoreManager::ComboListener(this, &GameMainLayer::onGameComboChanged));
    scoreManager->setScoreListener(GameScoreManager::ScoreListener(this, &GameMainLayer::onGameScoreChanged));
    scoreManager->setFeverListener(
        GameScoreManager::FeverListener(this, &GameMainLayer::onFeverStateChanged));
    scoreManager->setPlayItem(item);

    notePlayer = std::make_unique<NotePlayer>();
    notePlayer->setGameScoreManager(scoreManager.get());
    notePlayer->setParentNodes(mBaseNote, mEffectBaseNode);
    notePlayer->setNoteLineBase(mNoteLineBaseLeft, mNoteLineBaseRight);
    notePlayer->initPlayer();
    notePlayer->setPause(true);
    notePlayer->setTestCntNode(mLbTestNoteCnt);
    notePlayer->setShowDrunNoteListener(
        NotePlayer::ShowDrumNoteListener(this, &GameMainLayer::hideComboPanelByExternal));
    if (mReadyGo) {
        if (mReadyGo->getParent()) mReadyGo->removeFromParentAndCleanup(true);
        engine::safeRelease(mReadyGo);
    }

    if (moviePlayer) moviePlayer->releasePlayer();
    moviePlayer.reset(GameMoviePlayer::createInstance());
    moviePlayer->setHandler(this);
    moviePlayer->initPlayer();
    if (Constants::Define::IsAndroid) {
        if (auto* android = dynamic_cast<GameMoviePlayerForAndroid*>(moviePlayer.get()))
            android->setImageMovieRoot(mCoverBaseNode);
    }

    preloadComboPanel();
    preloadFeverPanel();
    onGameScoreChanged(0);
    onGameComboChanged(0, false);
    onFeverStateChanged(false);

    StageTimeManager::Inst()->reset();
    StageTimeManager::Inst()->pause();
    SoundManager::Inst()->removeAll();
    songCompleted = false;
    cancelResumeCountdown();
    lastPauseMessage = 0;

    const char* level = Song::levelName(item.level);
    const char* speed = "";
    switch (int(NotePlayer::getSpeed())) {
        case 1:
            speed = "1x";
            break;
        case 2:
            speed = "2x";
            break;
        case 3:
            speed = "3x";
            break;
        default:
            break;
    }
    const std::string id = withoutApostrophes(item.itemInfo->id);
    const std::string title = withoutApostrophes(item.itemInfo->title);
    NuGameWebLog::sharedInstance()->log("play_song", "song_id", id.c_str(), "song_title", title.c_str(),
                                        "song_level", level, "song_speed", speed, nullptr);
    requestNextGameState(GameState::Ready);
}

void GameMainLayer::refusePlay(const char* layout, const char* reason) {
    mRefusal = reason;
    // The screen under the box shows no play: nothing of an earlier play stays in view.
    onGameScoreChanged(0);
    hideComboPanelByExternal();
    auto* box = dynamic_cast<DlgMessageBox*>(DlgMessageBox::createDialog(this, layout));
    if (box)
        box->setHandler(FastDelegate<void(int)>(this, &GameMainLayer::onRefusalClosed));
    else
        setTransition(false);
}

void GameMainLayer::onRefusalClosed(int) {
    setTransition(false);
}

void GameMainLayer::onGameStateReady(bool entering) {
    if (entering && moviePlayer) moviePlayer->playMovie(playItem);
}

void GameMainLayer::onGameStateStart(bool entering) {
    if (!entering) return;
    SoundManager::Inst()->enqueueEffect("game_state1.mp3");
    if (engine::Node* cue = view_support::loadLayout("game_readygo.ccbi")) {
        cue->setPosition(Util::ccpPercent(50, 50, this));
        addChild(cue);
        // The reference is kept so that the next Init can remove the cue if it is still on the
        // layer.
        engine::safeAssign(mReadyGo, cue);
    }
    // Clock, notes and movie time are let go in the same step, so that they share one starting
    // point.
    StageTimeManager::Inst()->resume();
    if (notePlayer) notePlayer->setPause(false);
    if (moviePlayer) moviePlayer->resetElapsedTime();
}

void GameMainLayer::onGameStateEnd(bool entering) {
    if (!entering) return;
    // Every play that ends is paid for, finished or abandoned. The catalog's price is taken as
    // it stands: a price below zero credits the player, which the content server may use for
    // promotions; our own catalog linter keeps prices at zero or above.
    const int price = ParentSettings::priceOf(playItem);
    UserInfoManager::Inst()->addPoint(-price);
    if (songCompleted) {
        songCompleted = false;
        if (playItem.itemInfo)
            PlayRecords::recordFinishedPlay(playItem.itemInfo->id,
                                            moviePlayer ? moviePlayer->getCurrentPlayTime() : 0.0);
        GameDlgResult* result = GameDlgResult::createDialog(this);
        if (result) {
            mResultFrame = static_cast<long>(engine::Director::getInstance()->getTotalFrames());
            result->setScoreManager(scoreManager.get());
            return;
        }
        // No result dialog to show: carry on as if it had been closed.
    }
    requestNextGameState(GameState::Exit);
}

void GameMainLayer::onGameStateExit(bool entering) {
    if (!entering) return;
    UserInfoManager* user = UserInfoManager::Inst();
    if (user->getFreeSongTutorialState() == UserInfoManager::kFreeSongTutorialNotStarted)
        user->setFreeSongTutorialState(UserInfoManager::kFreeSongTutorialStarted);
    setTransition(false);
}

void GameMainLayer::onGameMoviePlayerPlayState(EventState state) {
    // A start reported in any other state, such as after a pause, changes nothing.
    if (state == kPlayStarted && getCurrentGameState() == GameState::Ready) {
        requestNextGameState(GameState::Start);
    } else if (state == kPlayEnded && getCurrentGameState() == GameState::Start &&
               getRequestedGameState() != GameState::End) {
        // Reached only while no End is requested yet, so a song that runs out just after the
        // player chose home does not turn the abandoned play into a finished one.
        songCompleted = true;
        requestNextGameState(GameState::End);
    }
}

// --- heads-up display -----------------------------------------------------------------------

void GameMainLayer::onGameScoreChanged(int score) {
    if (mNavScore) mNavScore->setScore(score);
}

void GameMainLayer::onGameComboChanged(int combo, bool fever) {
    // Both panels are hidden first, so at most one shows, and a combo of 0 leaves none. This also
    // makes the switch between the plain and the fever panel.
    hideComboPanelByExternal();
    if (combo > 0) {
        GameComboPanel* panel = fever ? feverComboPanel : comboPanel;
        if (panel) {
            Util::traverseAndRunAnimation(panel, "Default Timeline");
            panel->setVisible(true);
            panel->setCombo(combo);
        }
    }
    // Called on every combo change, so during fever the background's timeline starts over with
    // each one.
    showFeverEffectBG(fever);
    processFeverGaugeAndSound();
}

void GameMainLayer::processFeverGaugeAndSound() {
    if (!scoreManager) return;
    // The gauge counts eighths of the way to fever; the seven steps fill on the way and all of
    // them stay lit while the fever lasts.
    const int steps = std::min(scoreManager->getFeverGauge(), 7);
    // A gauge value of 3 is passed on as 3, one of 8 as 7, and both sides get the same number.
    for (GameSideFeverGauge* gauge : {mSideFeverGaugeLeft, mSideFeverGaugeRight})
        if (gauge) gauge->setGauge(steps);
}

void GameMainLayer::showFeverEffectBG(bool on) {
    // Without the effect node or its panel, fever simply has no background; the rest of the
    // display goes on.
    if (!mFeverEffectBaseNode || !feverPanel) return;
    if (on) Util::traverseAndRunAnimation(feverPanel, "Default Timeline");
    feverPanel->setVisible(on);
}

void GameMainLayer::onFeverStateChanged(bool on) {
    SoundManager* sound = SoundManager::Inst();
    if (on) {
        // The background is not switched on here: onGameComboChanged does that, as it passes its
        // fever flag on. Switching off happens in both places, so the background goes even without
        // a combo change.
        if (notePlayer) notePlayer->setFever(true);
        sound->enqueueEffect("game_state3.mp3");
        sound->enqueueEffect("game_enter_fever.mp3");
    } else {
        showFeverEffectBG(false);
        if (notePlayer) notePlayer->setFever(false);
        // Fever may end while its opening sound is still playing, so the sound is cut off with it.
        sound->stopEffect("game_enter_fever.mp3");
    }
    processFeverGaugeAndSound();
}

void GameMainLayer::hideComboPanelByExternal() {
    if (comboPanel) comboPanel->setVisible(false);
    if (feverComboPanel) feverComboPanel->setVisible(false);
}

void GameMainLayer::preloadComboPanel() {
    // The fever panel stands 10 points above the plain one; each is loaded once.
    auto preload = [this](GameComboPanel*& slot, const char* file, float y) {
        if (slot) return;
        auto* panel = dynamic_cast<GameComboPanel*>(view_support::loadLayout(file));
        if (!panel) {
            engine::log::error(kTag, "%s gave no combo panel", file);
            return;
        }
        engine::safeAssign(slot, panel);
        panel->setPosition(float(Constants::Define::ScreenWidth / 2), y);
        addChild(panel);
    };
    preload(feverComboPanel, "game_combo3.ccbi", 460.0f);
    preload(comboPanel, "game_combo2.ccbi", 450.0f);
    hideComboPanelByExternal();
}

void GameMainLayer::preloadFeverPanel() {
    // Loaded once, and only when the layout has a node to hold it.
    if (feverPanel || !mFeverEffectBaseNode) return;
    engine::Node* panel = view_support::loadLayout("game_fever.ccbi");
    if (!panel) return;
    engine::safeAssign(feverPanel, panel);
    panel->setPosition(0.0f, 90.0f);
    // Starts hidden; showFeverEffectBG is what brings it up.
    panel->setVisible(false);
    mFeverEffectBaseNode->addChild(panel);
}

// --- pause and resume -----------------------------------------------------------------------

void GameMainLayer::onBtnPause(engine::Ref*, unsigned int) {
    // Pausing is possible only while the song runs, and the last message stops a second dialog
    // from opening over the first.
    if (getCurrentGameState() != GameState::Start || lastPauseMessage == GameDlgPause::kMsgOpened) return;
    // Without its layout no dialog opens, and play simply goes on.
    GameDlgPause::createDialog(this);
}

void GameMainLayer::onBackBtnClicked() {
    // Only the back key is blocked during the countdown. The pause button and going to the
    // background call onBtnPause directly, and the dialog they open cancels the countdown.
    if (resumeCountdownRunning) return;
    onBtnPause(nullptr, 0);
}

std::optional<double> GameMainLayer::touchPlayTime() const {
    // The touch that pressed the button, on the frame clock's time line, moved onto the play
    // clock from the last frame: the play clock has run at the frame clock's pace since then.
    engine::Director* director = engine::Director::getInstance();
    const double touched = director->getTouchDispatcher()->getCurrentTouchTime();
    if (touched == engine::Touch::kNoTime || !notePlayer) return std::nullopt;
    return notePlayer->getPlayTime() + (touched - director->getFrameTime());
}

void GameMainLayer::onBtnLeftTouch(engine::Ref*, unsigned int controlEvent) {
    if (!notePlayer) return;
    if (const std::optional<double> at = touchPlayTime())
        notePlayer->touchLeftController(controlEvent, *at);
    else
        notePlayer->touchLeftController(controlEvent);
}

void GameMainLayer::onBtnRightTouch(engine::Ref*, unsigned int controlEvent) {
    if (!notePlayer) return;
    if (const std::optional<double> at = touchPlayTime())
        notePlayer->touchRightController(controlEvent, *at);
    else
        notePlayer->touchRightController(controlEvent);
}

void GameMainLayer::cancelResumeCountdown() {
    // Each beep is unscheduled by its own method, so none sounds after the countdown is gone.
    unschedule(&GameMainLayer::playResumeBeep1);
    unschedule(&GameMainLayer::playResumeBeep2);
    unschedule(&GameMainLayer::playResumeBeep3);
    if (mResumeCountDown) {
        // The handler is cleared before the node is removed, so a cancelled countdown can no
        // longer call onResumeAnimationCompleted. Having no countdown is fine, which is why Init
        // can call this every time.
        mResumeCountDown->setAniHandler(FastDelegate<void()>());
        if (mResumeCountDown->getParent()) mResumeCountDown->removeFromParentAndCleanup(true);
        engine::safeRelease(mResumeCountDown);
    }
    resumeCountdownRunning = false;
    resumeCountdownTime = 0.0f;
}

void GameMainLayer::onPauseDlgMsg(int code) {
    // Stored before anything else, because onResumeAnimationCompleted reads it, and the branch
    // without a countdown calls that method directly.
    lastPauseMessage = code;
    switch (code) {
        case GameDlgPause::kMsgOpened:
            // Clock and movie stop together; stopping only one would pull the elapsed time and the
            // music apart.
            StageTimeManager::Inst()->pause();
            if (moviePlayer) moviePlayer->pause();
            // A countdown still running would otherwise restart play under the open dialog.
            cancelResumeCountdown();
            break;
        case GameDlgPause::kMsgResume: {
            auto* countdown =
                dynamic_cast<GameResumeCountDown*>(view_support::loadLayout("game_resume_countdown.ccbi"));
            if (!countdown) {
                // Without the countdown nothing would ever resume the play: resume at once.
                engine::log::error(kTag, "game_resume_countdown.ccbi gave no countdown; resuming at once");
                onResumeAnimationCompleted();
                break;
            }
            countdown->setPosition(Util::ccpPercent(50, 50, this));
            // This callback, not the timer set below, restarts the play when the animation has
            // ended.
            countdown->setAniHandler(FastDelegate<void()>(this, &GameMainLayer::onResumeAnimationCompleted));
            addChild(countdown);
            engine::safeAssign(mResumeCountDown, countdown);
            resumeCountdownRunning = true;
            resumeCountdownTime = kCountdownSeconds;
            // Three beeps about a second apart, the first almost at once.
            scheduleOnce(&GameMainLayer::playResumeBeep1, 0.01f);
            scheduleOnce(&GameMainLayer::playResumeBeep2, 1.0f);
            scheduleOnce(&GameMainLayer::playResumeBeep3, 2.0f);
            break;
        }
        case GameDlgPause::kMsgHome:
            if (getCurrentGameState() == GameState::Start) {
                // The movie is silenced at once, and songCompleted stays false, so End leads on to
                // Exit without a result dialog.
                if (moviePlayer) moviePlayer->pause();
                requestNextGameState(GameState::End);
            }
            break;
        default:
            break;
    }
}

void GameMainLayer::onResultDlgMsg(int code) {
    if (code == GameDlgResult::kMsgHome)
        requestNextGameState(GameState::Exit);
    else if (code == GameDlgResult::kMsgReplay) {
        // The last play's score and combo go with the dialog, so they never show over the new play.
        onGameScoreChanged(0);
        hideComboPanelByExternal();
        // The replay stays on this layer: Init builds new score, note and movie players and keeps
        // the loaded panels.
        requestNextGameState(GameState::Init);
    }
}

void GameMainLayer::onResumeAnimationCompleted() {
    engine::safeRelease(mResumeCountDown);  // it removes itself
    // Only an answered "resume" restarts the play; a pause dialog opened since keeps it paused.
    if (lastPauseMessage != GameDlgPause::kMsgResume) return;
    // The counterpart of the two pauses made when the dialog opened; both must restart here, or
    // notes and time would drift apart.
    StageTimeManager::Inst()->resume();
    if (moviePlayer) moviePlayer->resume();
}

void GameMainLayer::playResumeBeep1(float) {
    // Every beep has a method of its own, so that the three can be scheduled and cancelled one by
    // one.
    SoundManager::Inst()->enqueueEffect("game_dlg_pause_beep.wav");
}

void GameMainLayer::playResumeBeep2(float) {
    SoundManager::Inst()->enqueueEffect("game_dlg_pause_beep.wav");
}

void GameMainLayer::playResumeBeep3(float) {
    SoundManager::Inst()->enqueueEffect("game_dlg_pause_beep.wav");
}

void GameMainLayer::onAppEnterBackground() {
    // Leaving the app during a song opens the pause dialog, so the player returns to a held play
    // and not to running notes.
    if (getCurrentGameState() == GameState::Start && lastPauseMessage != GameDlgPause::kMsgOpened)
        onBtnPause(nullptr, 0);
    // An open dialog has already stopped clock and movie through onPauseDlgMsg. The flags below
    // then stay false, and coming back resumes nothing until the player answers.
    if (lastPauseMessage == GameDlgPause::kMsgOpened && getCurrentGameState() == GameState::Start) return;
    // No pause dialog holds the play: stop what runs and start it again on return.
    StageTimeManager* clock = StageTimeManager::Inst();
    // Remembers whether the clock was running, so that returning does not start one that Init or a
    // resume countdown is holding.
    mBackgroundStoppedClock = !clock->isPaused();
    clock->pause();
    mBackgroundStoppedAudio = true;
    NuGameAudioPlayer::sharedInstance()->pause();
}

void GameMainLayer::onAppEnterForeground() {
    if (mBackgroundStoppedClock) StageTimeManager::Inst()->resume();
    if (mBackgroundStoppedAudio) NuGameAudioPlayer::sharedInstance()->resume();
    // Cleared after use, so another return without a stop before it resumes nothing.
    mBackgroundStoppedClock = mBackgroundStoppedAudio = false;
}

// --- transitions ----------------------------------------------------------------------------

void GameMainLayer::setTransition(bool in) {
    // Leaving has no cover of its own: the scene change brings its own fade. Only entering uses
    // the black layer below.
    if (!in) {
        moveToPrevScene();
        return;
    }
    // One cover at a time; the pointer is cleared when the fade has run, and a later call may then
    // add a new one.
    if (introFade) return;
    introFade =
        engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), float(Constants::Define::ScreenWidth),
                                   float(Constants::Define::ScreenHeight));
    if (!introFade) return;
    // The cover starts fully black over everything, fades out in 0.3 s and is then removed by the
    // action's last step.
    addChild(introFade, kIntroFadeZ);
    introFade->runAction(engine::Sequence::create(
        engine::FadeTo::create(0.3f, 0), engine::CallFunc::create(this, &GameMainLayer::removeIntroFade)));
}

void GameMainLayer::removeIntroFade() {
    if (!introFade) return;
    engine::LayerColor* fade = introFade;
    // The member is cleared before the node is removed, so it never points to a removed cover.
    introFade = nullptr;
    fade->removeFromParentAndCleanup(true);
}

void GameMainLayer::moveToPrevScene() {
    // The flag is never reset: once leaving has begun, further calls do nothing and the scene is
    // replaced only once.
    if (mLeaving) return;
    mLeaving = true;
    engine::Scene* scene = engine::Scene::create();
    // Should the home layer fail to be created, the change still goes ahead with an empty scene.
    if (HomeScene* home = HomeScene::create()) scene->addChild(home);
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(0.4f, scene));
}

void GameMainLayer::onResultDlgCountUpFinished() {
    mResultCountUpFinished = true;
}

PlaySummary GameMainLayer::getPlaySummary() const {
    PlaySummary summary;
    const Song::PlayItem& item = playItem;
    if (item.itemInfo) summary.songId = item.itemInfo->id;
    summary.level = item.level;
    summary.speed = static_cast<int>(NotePlayer::getSpeed());
    summary.ended = getCurrentGameState() >= GameState::End;
    summary.resultFrame = mResultFrame;
    summary.countUpFinished = mResultCountUpFinished;
    if (!scoreManager) return summary;
    const ScoreInfo& info = scoreManager->getScoreInfo();
    summary.score = info.score;
    summary.maxCombo = info.maxCombo;
    summary.perfect = scoreManager->getHitTypeCnt(HitPerfect);
    summary.good = scoreManager->getHitTypeCnt(HitGood);
    summary.miss = scoreManager->getHitTypeCnt(HitMiss);
    if (notePlayer) summary.drumHits = notePlayer->getDrumHitCount();
    if (summary.ended) summary.stars = info.starRate > 0 ? info.starRate : scoreManager->calcStarRate();
    return summary;
}
