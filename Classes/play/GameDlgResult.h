#pragma once
// The result dialog, shown when a song has been played to its end. It counts up the score (2 s)
// and the judgement counts (staggered by 0.2 s), stores a new high score (a badge and a voice
// say so) and a better star rating, shows the stars after 2.5 s, the song's icon and level, and
// offers replay or home. It talks to the play screen through numbered messages: 0 home,
// 1 replay.

#include "common/DialogBase.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "play/GameDlgResultPoint.h"
#include "play/GameDlgResultScore.h"
#include "play/GameDlgResultSmallScore.h"
#include "play/GameDlgResultStarRate.h"

class GameScoreManager;

class GameDlgResult : public DialogBase {
  public:
    ENGINE_CREATE_FUNC(GameDlgResult)

    static constexpr int kMsgHome = 0;
    static constexpr int kMsgReplay = 1;

    // Shows "game_dlg_result.ccbi" over `layer`; null (logged, nothing attached) when it fails.
    static GameDlgResult* createDialog(engine::Node* layer);

    // Borrows the play's score manager and starts the result sequence.
    void setScoreManager(GameScoreManager* manager);
    void setInfo();
    void setNumberInfo();
    void setNumberInfoPerfect(float);
    void setNumberInfoGood(float);
    void setNumberInfoMiss(float);
    void setNumberInfoMaxCombo(float);
    void setStarRate(float);
    void showAndStoreStarRate();
    static void setStringHelper(engine::LabelBMFont* label, int value, bool money);

    void sendMsgToMainLayer(int code, bool hide);
    void onBtnHome(engine::Ref* sender, unsigned int controlEvent);
    void onBtnClose(engine::Ref* sender, unsigned int controlEvent);
    void onBtnReplay(engine::Ref* sender, unsigned int controlEvent);
    void replayGame(float);
    void onBackBtnClicked() override;

    const engine::LayoutMemberTable* getLayoutMembers() const override;
    engine::ControlHandler onResolveControlSelector(engine::Ref* target, const char* selectorName,
                                                    engine::Node* node) override;
    void onEnter() override;

    // What the dialog shows, for the play screen's own checks and for tests.
    GameDlgResultScore* getScoreLabel() const { return mLbScore; }
    GameDlgResultSmallScore* getCountLabel(int hitType) const;
    GameDlgResultSmallScore* getMaxComboLabel() const { return mLbMaxCombo; }
    engine::Sprite* getNewRecordBadge() const { return mSprNewRecord; }
    engine::Sprite* getSongIcon() const { return mSprSongIcon; }
    engine::Sprite* getSongLevel() const { return mSprSongLevel; }
    engine::LabelBMFont* getHighScoreLabel() const { return mLbHighScore; }
    GameDlgResultStarRate* getStarRateWidget() const { return mStarRate; }
    GameDlgResultPoint* getNeedPointWidget() const { return mNeedPoint; }
    bool isReplaying() const { return mReplaying; }
    // The line that says the play's results could not be saved; null while they were.
    engine::LabelBMFont* getNotSavedLabel() const { return mLbNotSaved; }
    // Whether the staged presentation is over: the score and the counts have finished counting
    // (2 s) and the star rating has been shown and stored (2.5 s after opening).
    bool isCountUpFinished() const { return mCountUpFinished; }

  protected:
    GameDlgResult() = default;

  private:
    // When the store did not take the results: the dialog says so, and the first time in a run a
    // message box tells the player that progress is not being saved.
    void noteIfNotSaved();

    engine::LabelBMFont* mLbNotSaved = nullptr;  // a child of the dialog
    engine::RefPtr<GameDlgResultStarRate> mStarRate;
    engine::RefPtr<GameDlgResultPoint> mNeedPoint;
    engine::RefPtr<engine::Sprite> mSprNewRecord;
    engine::RefPtr<engine::Sprite> mSprSongIcon;
    engine::RefPtr<engine::Sprite> mSprSongLevel;
    engine::RefPtr<engine::Node> mScoreRoot;
    engine::RefPtr<engine::LabelBMFont> mLbHighScore;
    engine::RefPtr<GameDlgResultScore> mLbScore;
    engine::RefPtr<GameDlgResultSmallScore> mLbPerfect;
    engine::RefPtr<GameDlgResultSmallScore> mLbGood;
    engine::RefPtr<GameDlgResultSmallScore> mLbMiss;
    engine::RefPtr<GameDlgResultSmallScore> mLbMaxCombo;
    GameScoreManager* mScoreManager = nullptr;  // not owned: the play screen's
    bool mReplaying = false;
    bool mCountUpFinished = false;
};
