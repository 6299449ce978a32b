#pragma once
// The home screen's main layer (the root of "home_main.ccbi"): the song pages of eight cells with
// their page indicator, page turning by buttons and swipes, the point balance and its charge
// effect, the first-run checks (main tutorial bonus, free-song tutorial, daily present) run every
// time the screen is entered, the cross-promotion button, the exit dialog and the fade into the
// play screen once a song has been chosen.
//
// Ownership: bound layout members are retained and released in the destructor; the gesture layer
// and every dialog belong to the scene graph (the dialog pointers kept here are not owned).

#include "bridge/NuGameMsgBox.h"
#include "common/BaseLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/layout/LayoutMemberAssigner.h"
#include "engine/layout/LayoutSelectorResolver.h"
#include "engine/render/LayerGradient.h"
#include "engine/ui/ControlButton.h"
#include "gameplay/Song.h"
#include "home/CommonChargePoint.h"
#include "home/HomeAppJump.h"
#include "home/HomePageIndicator.h"
#include "widgets/HomeMyPoint.h"

namespace engine {
class LayerColor;
}  // namespace engine
class HomeDlgExitGame;
class HomeReadyGame;
class HomeSongItemPanel;

class HomeMainLayer : public BaseLayer,
                      public engine::LayoutSelectorResolver,
                      public engine::LayoutMemberAssigner,
                      public NuGameMsgBoxHandler {
  public:
    ENGINE_CREATE_FUNC(HomeMainLayer)
    ~HomeMainLayer() override;

    static constexpr int kCellsPerPage = 8;
    static constexpr float kPanelX = 107.0f;
    static constexpr float kPanelScale = 0.7f;
    static constexpr float kCellBox = 224.0f;

    // The page shown; kept across scene changes (not across runs of the program).
    static int getLastPageIdx() { return LastPageIdx; }
    static void setLastPageIdx(int page) { LastPageIdx = page; }

    // The index of the last page: n / 8, less one when n is a multiple of 8 (-1 for no items).
    int getPageMaxIndex();
    // Builds `page`; direction -1 comes from the next page, +1 from the previous one, 0 no slide.
    void inflateItemPanel(int page, int direction);
    void createSongItem(Song::ItemInfo* item, int x, int y);
    // Fills the cells of the page shown again from their songs (after a parent turned free play
    // on or off, the badges and prices follow).
    void refreshSongItems();
    void createEmptyItem(int x, int y);

    void onBtnPrev(engine::Ref* sender, unsigned int controlEvent);
    void onBtnNext(engine::Ref* sender, unsigned int controlEvent);
    void onBtnNotice(engine::Ref* sender, unsigned int controlEvent);
    void setPageSwipeFromExternal(bool toRight);
    void setPageItemSelectFromExternal(float x, float y);

    // Opens the ready-game dialog for a song (nothing once a scene switch has begun).
    void showDialogToPlay(Song::ItemInfo* item);
    // Stores the play selection and fades to the play screen; nothing for an invalid play item.
    void playSelectedSong(Song::ItemInfo* item, Song::Level level, float speed);
    void setTransition(bool fadeIn);
    void moveToGameScene(float);

    // The first-run checks: main tutorial bonus and the free-song tutorial dialogs.
    void checkTutorial();
    void onDlgFreeSongTutorial(int result);
    void onDlgFreeSongTutorialFinished(int result);

    // Points and the daily present.
    void addPointWithAni(int amount);
    void showDailyPresentDlg();
    void onDlgDailyPresent(int result);
    void setLatestDailyPresentDay();
    void resetLocalPush();
    // Today as YYYYMMDD from the host's local time (0 when it gives no digits).
    static int getTodayDayNumber();
    // The present of day `day` (1-based) in the current economy; 0 outside the series.
    static int getDailyPresentAmount(int day);
    int getDailyPresentLength() const { return mDailyPresentLength; }

    // Extras: exit dialog, cross-promotion, friend-invite button.
    void onBackBtnClicked() override;
    void onDlgExitGame(int result);
    void onBtnAppJump(engine::Ref* sender, unsigned int controlEvent);
    // The cross-promotion button: the parental gate first, then onBtnAppJump when it is passed.
    void onBtnAppJumpGated(engine::Ref* sender, unsigned int controlEvent);
    void onAppJumpGate(int result);
    void onNuGameMsgBoxResult(int msgId, int button) override;
    void onBtnInviteKatalkFriend(engine::Ref* sender, unsigned int controlEvent);
    void showKatalkFriendRewardDlg();
    void showKatalkFriendRewardDlgFromExternal();

    void onEnter() override;
    void onExit() override;

    engine::MenuHandler onResolveMenuItemSelector(engine::Ref* target, const char* selectorName,
                                                  engine::Node* node) override;
    engine::ControlHandler onResolveControlSelector(engine::Ref* target, const char* selectorName,
                                                    engine::Node* node) override;
    const engine::LayoutMemberTable* getLayoutMembers() const override;

    // What the screen shows, for its own checks and for tests.
    engine::LayerGradient* getSongItemPanel() const { return mSongItemPanel; }
    HomePageIndicator* getPageIndicator() const { return mPageIndicator; }
    HomeMyPoint* getTotalPoint() const { return mLbTotalPoint; }
    CommonChargePoint* getPointChargeEffect() const { return mPointChargeEffect; }
    engine::ControlButton* getInviteButton() const { return mBtnInviteKatalkFriend; }
    HomeSongItemPanel* getGestureLayer() const { return mGestureLayer; }
    HomeReadyGame* getReadyDialog() const { return mReadyGame; }
    HomeDlgExitGame* getExitDialog() const { return mExitDialog; }
    bool isSceneChanging() const { return mSceneChanging; }

  protected:
    HomeMainLayer();

  private:
    static int LastPageIdx;
    int mDailyPresentLength;
    HomeSongItemPanel* mGestureLayer = nullptr;  // not owned: a child while on stage
    engine::RefPtr<engine::LayerGradient> mSongItemPanel;
    engine::RefPtr<HomeAppJump> mBtnAppJump;
    engine::RefPtr<HomePageIndicator> mPageIndicator;
    engine::RefPtr<HomeMyPoint> mLbTotalPoint;
    HomeDlgExitGame* mExitDialog = nullptr;  // not owned
    HomeReadyGame* mReadyGame = nullptr;     // not owned
    engine::RefPtr<CommonChargePoint> mPointChargeEffect;
    engine::RefPtr<engine::ControlButton> mBtnInviteKatalkFriend;
    bool mSceneChanging = false;
    engine::LayerColor* mFadeLayer = nullptr;  // not owned: a child during the fade
};
