#pragma once
// The play screen's main layer (the root of "game_main.ccbi"): it runs one play from the ready
// cue to the result. Each frame it advances the stage clock, applies a pending state switch,
// advances the song player and, while playing, hands the song player's play time to the note
// player. It owns the play's score manager, note player and song player, shows score, combo and
// fever on the heads-up display, pauses and resumes (with a three-beep countdown), charges the
// song's price when a play ends, opens the result dialog and goes back to the home screen.
//
// Ownership: the score manager, the note player and the song player are owned (made per play,
// deleted when the next play is set up or with the layer). Bound layout members and the preloaded
// panels are retained; the dialogs belong to the scene graph.

#include <memory>
#include <optional>

#include "common/BaseLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/layout/LayoutMemberAssigner.h"
#include "engine/layout/LayoutSelectorResolver.h"
#include "engine/text/LabelTTF.h"
#include "gameplay/GameStateBase.h"
#include "play/GameDlgEventHandler.h"
#include "play/GameMoviePlayerEventHandler.h"
#include "play/GameNavScore.h"
#include "play/GameSideFeverGauge.h"
#include "play/PlaySummary.h"

namespace engine {
class LayerColor;
class Node;
}  // namespace engine
class GameComboPanel;
class GameMoviePlayer;
class GameResumeCountDown;
class GameScoreManager;
class NotePlayer;

class GameMainLayer : public GameStateBase,
                      public BaseLayer,
                      public engine::LayoutMemberAssigner,
                      public engine::LayoutSelectorResolver,
                      public GameMoviePlayerEventHandler,
                      public GameDlgEventHandler {
  public:
    ENGINE_CREATE_FUNC(GameMainLayer)
    ~GameMainLayer() override;

    static constexpr float kCountdownSeconds = 3.0f;

    // The per-frame function (scheduled on entering the stage).
    virtual void updateGame(float frameSeconds);

    engine::MenuHandler onResolveMenuItemSelector(engine::Ref* target, const char* selectorName,
                                                  engine::Node* node) override;
    engine::ControlHandler onResolveControlSelector(engine::Ref* target, const char* selectorName,
                                                    engine::Node* node) override;
    const engine::LayoutMemberTable* getLayoutMembers() const override;
    void onEnter() override;
    void onExit() override;
    void onBackBtnClicked() override;
    void onGameMoviePlayerPlayState(EventState state) override;

    void onGameStateChanged(GameState from, GameState to) override {}
    void onGameStateNone(bool entering) override {}
    void onGameStateInit(bool entering) override;
    void onGameStateReady(bool entering) override;
    void onGameStateStart(bool entering) override;
    void onGameStateEnd(bool entering) override;
    void onGameStateExit(bool entering) override;

    void onGameScoreChanged(int score);
    void onGameComboChanged(int combo, bool fever);
    void onFeverStateChanged(bool on);
    void hideComboPanelByExternal();

    // 1 opened (pause), 2 resume (countdown), 3 home (end without result); others are kept only.
    void onPauseDlgMsg(int code) override;
    // 0 home, 1 replay.
    void onResultDlgMsg(int code) override;
    void onResultDlgCountUpFinished() override;

    void onResumeAnimationCompleted();
    void playResumeBeep1(float);
    void playResumeBeep2(float);
    void playResumeBeep3(float);

    void onBtnPause(engine::Ref* sender, unsigned int controlEvent);
    void onBtnLeftTouch(engine::Ref* sender, unsigned int controlEvent);
    void onBtnRightTouch(engine::Ref* sender, unsigned int controlEvent);
    // The moment of the touch being dispatched on the play clock; none for a touch without a
    // time of its own (it counts as happening at the next frame).
    std::optional<double> touchPlayTime() const;

    // The app goes to the background / comes back. Going away always stops the song and the
    // stage clock; during play it also opens the pause dialog, which stays open on return.
    // Outside play what was stopped starts again on return.
    void onAppEnterBackground();
    void onAppEnterForeground();

    void preloadComboPanel();
    void preloadFeverPanel();
    void showFeverEffectBG(bool on);
    void processFeverGaugeAndSound();
    void setTransition(bool in);
    void removeIntroFade();
    void moveToPrevScene();

    // What the play has come to so far.
    PlaySummary getPlaySummary() const;
    // Why the play on this screen did not start (a box said so instead), or empty.
    const std::string& getRefusal() const { return mRefusal; }

    // What the play is doing, for the launcher's bot and tests.
    GameScoreManager* getScoreManager() const { return scoreManager.get(); }
    NotePlayer* getNotePlayer() const { return notePlayer.get(); }
    GameMoviePlayer* getMoviePlayer() const { return moviePlayer.get(); }
    int getLastPauseMessage() const { return lastPauseMessage; }
    bool isResumeCountdownRunning() const { return resumeCountdownRunning; }
    float getResumeCountdownTime() const { return resumeCountdownTime; }
    GameResumeCountDown* getResumeCountDown() const { return mResumeCountDown; }
    bool isSongCompleted() const { return songCompleted; }
    GameComboPanel* getComboPanel() const { return comboPanel; }
    GameComboPanel* getFeverComboPanel() const { return feverComboPanel; }
    engine::Node* getFeverPanel() const { return feverPanel; }
    engine::Node* getCoverBaseNode() const { return mCoverBaseNode; }
    bool isLeaving() const { return mLeaving; }

    // The layout of the dialog a play screen shows instead of a play once the day's play time
    // is used up (the parents' break screen).
    static constexpr const char* kBreakLayout = "home_dlg_breaktime.ccbi";

  protected:
    GameMainLayer();

  private:
    void cancelResumeCountdown();
    // Shows `layout`'s message box instead of a play that may not start; nothing is charged and
    // closing it goes home.
    void refusePlay(const char* layout, const char* reason);
    void onRefusalClosed(int result);
    // Only the first request to leave switches scenes.
    bool mLeaving = false;
    // When this play's result dialog opened (a director frame) and whether it has counted up.
    long mResultFrame = -1;
    std::string mRefusal;  // why the play did not start, once a box said so
    bool mResultCountUpFinished = false;

    engine::RefPtr<engine::Node> mBaseNote;
    engine::RefPtr<engine::Node> mEffectBaseNode;
    engine::RefPtr<engine::Node> mCoverBaseNode;
    engine::RefPtr<engine::Node> mFeverEffectBaseNode;
    engine::RefPtr<GameNavScore> mNavScore;
    engine::RefPtr<GameSideFeverGauge> mSideFeverGaugeLeft;
    engine::RefPtr<GameSideFeverGauge> mSideFeverGaugeRight;
    engine::RefPtr<engine::Node> mNoteLineBaseLeft;
    engine::RefPtr<engine::Node> mNoteLineBaseRight;
    engine::RefPtr<engine::LabelTTF> mLbTestNoteCnt;

    engine::Node* feverPanel = nullptr;
    GameComboPanel* comboPanel = nullptr;
    GameComboPanel* feverComboPanel = nullptr;
    // Owned: made when a play is set up, replaced by the next one's, gone with the screen.
    std::unique_ptr<GameMoviePlayer> moviePlayer;
    std::unique_ptr<GameScoreManager> scoreManager;
    // The selected song's records, looked up as the play is set up (Init) and kept for it: the
    // catalog is read again only on the title screen, never while this screen lives.
    Song::PlayItem playItem;
    std::unique_ptr<NotePlayer> notePlayer;
    bool songCompleted = false;
    int lastPauseMessage = 0;
    bool resumeCountdownRunning = false;
    float resumeCountdownTime = 0.0f;
    engine::LayerColor* introFade = nullptr;  // a child while the screen fades in; not retained

    GameResumeCountDown* mResumeCountDown = nullptr;  // retained while the countdown runs
    engine::Node* mReadyGo = nullptr;                 // the last ready-go cue, retained until the next play
    // What going to the background stopped that coming back must start again.
    bool mBackgroundStoppedAudio = false;
    bool mBackgroundStoppedClock = false;
};
