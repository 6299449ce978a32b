#pragma once
// The ready-game dialog ("home_readygame.ccbi"): the chosen song's title, picture, cost and the
// stars reached per level, its preview playing, the level and speed choice (remembered per song
// once a game starts), and the start: the balance check, the download of the song's audio and of
// the chosen level's chart through the host's downloader, the chart load, the spent-points effect
// and the hand-over to the home layer, which switches to the play screen.
//
// Steps: 0 idle, 1 downloading the audio, 2 downloading the chart, 3 starting. Any failure on the
// way (a download that fails or cannot start, a chart that does not load as the song's chart, a
// finished chart with no local file) cancels the downloads, returns to step 0 and opens the
// network dialog; the ready dialog stays open.

#include <map>
#include <string>

#include "bridge/NuGameContentProxy.h"
#include "common/DialogBase.h"
#include "engine/base/RefPtr.h"
#include "engine/render/LayerColor.h"
#include "engine/text/LabelBMFont.h"
#include "gameplay/Song.h"
#include "widgets/HomeMyPoint.h"
#include "widgets/HomeReadyGamePoint.h"
#include "widgets/HomeReadyGameStarRate.h"

namespace engine {
class ControlButton;
}  // namespace engine

class HomeReadyGame : public DialogBase, public NuGameContentProxyHandler {
  public:
    ENGINE_CREATE_FUNC(HomeReadyGame)
    ~HomeReadyGame() override;

    enum ReadyStep { StepIdle = 0, StepSongFile = 1, StepNoteFile = 2, StepStart = 3 };

    // The download tag of this dialog's downloads and handler.
    static constexpr int kDownloadTag = 0;

    // Shows "home_readygame.ccbi" over `parent`; null (logged, nothing attached) when it fails.
    static DialogBase* createDialog(engine::Node* parent);

    void setItemInfo(Song::ItemInfo* item);

    void onBtnSpeed1X(engine::Ref* sender, unsigned int controlEvent);
    void onBtnSpeed2X(engine::Ref* sender, unsigned int controlEvent);
    void onBtnSpeed3X(engine::Ref* sender, unsigned int controlEvent);
    void onBtnEasy(engine::Ref* sender, unsigned int controlEvent);
    void onBtnNormal(engine::Ref* sender, unsigned int controlEvent);
    void onBtnHard(engine::Ref* sender, unsigned int controlEvent);
    void onBtnStart(engine::Ref* sender, unsigned int controlEvent);
    // What the speed and level buttons do: while the dialog waits for a choice, a click sound,
    // the new choice and its button shown selected.
    void chooseSpeed(int speed);
    void chooseLevel(int level);

    void changeSpeedBtnImg(bool animate);
    void changeLevelBtnImg(bool animate);
    void changeBtnImgByCondition(engine::ControlButton* button, bool selected, const char* normalImage,
                                 const char* selectedImage, bool animate);
    void scaleControl(engine::Node* node);
    void changeStarRate();
    void changeStarRateByCondition(HomeReadyGameStarRate* widget, int level);

    static int getLatestSelectedSpeed(const std::string& id);
    static int getLatestSelectedLevel(const std::string& id);
    static void setLatestSelectedSpeed(const std::string& id, int speed);
    static void setLatestSelectedLevel(const std::string& id, int level);
    // true: take the stored choices for the song; false: store the current ones.
    void controlPrevSelected(bool restore);

    void readyGame();
    void processReady(int step);
    void resetDownloadState();
    void preStartGame();
    void onDlgCancelDownloadMsg(int result);
    void onDlgNeedPointMsg(int result);

    void onBackBtnClicked() override;
    void onNuGameContentProxyDownloadState(const char* name, unsigned long long downloaded,
                                           unsigned long long total, DownloadState state) override;
    virtual void playPreviewSong(bool play);
    virtual void onBtnClose(engine::Ref* sender, unsigned int controlEvent);
    virtual void startGame(float);

    void onEnter() override;
    void onExit() override;
    const engine::LayoutMemberTable* getLayoutMembers() const override;
    engine::ControlHandler onResolveControlSelector(engine::Ref* target, const char* selectorName,
                                                    engine::Node* node) override;

    // What the dialog holds and shows, for its own checks and for tests.
    Song::ItemInfo* getItemInfo() const { return mItem; }
    int getLevel() const { return mLevel; }
    int getSpeed() const { return mSpeed; }
    int getStep() const { return mStep; }
    bool isStarting() const { return mStarting; }
    engine::LabelBMFont* getDownloadLabel() const { return mLbDownload; }
    engine::LabelBMFont* getTitleLabel() const { return mLbTitle; }
    engine::LayerColor* getProgressBar() const { return mProgress; }
    // The bar's rounded track (shown once a download has begun) and the round end that follows
    // the bar; null when the layout has none.
    engine::Node* getProgressTrack() const { return mNodeProgressTrack; }
    engine::Node* getProgressEnd() const { return mSprProgressEnd; }
    engine::LayerColor* getCoverImgRoot() const { return mCoverImgRoot; }
    HomeMyPoint* getTotalPoint() const { return mLbTotalPoint; }
    HomeReadyGamePoint* getPointWidget() const { return mLbPoint; }

  protected:
    HomeReadyGame() = default;

    // Opens one of the ready dialog's message boxes over it, its dim layer covering the screen.
    DialogBase* openMessageBox(const char* file);
    // Starts one download of this dialog; a download that cannot start resets to the network
    // dialog and answers false.
    bool startDownload(const std::string& url, const std::string& checksum, bool flag);
    // The bar at `ratio` of its length, its track and its round end with it.
    void showProgress(float ratio);

    engine::RefPtr<engine::LayerColor> mCoverImgRoot;
    engine::RefPtr<engine::LabelBMFont> mLbTitle;
    engine::RefPtr<engine::LabelBMFont> mLbDownload;
    engine::RefPtr<HomeMyPoint> mLbTotalPoint;
    engine::RefPtr<engine::LayerColor> mProgress;
    engine::RefPtr<engine::Node> mNodeProgressTrack;
    engine::RefPtr<engine::Node> mSprProgressEnd;
    float mProgressEndX = 0.0f;  // the round end's x at an empty bar
    engine::RefPtr<HomeReadyGamePoint> mLbPoint;
    engine::RefPtr<HomeReadyGameStarRate> mStarRateEasy;
    engine::RefPtr<HomeReadyGameStarRate> mStarRateNormal;
    engine::RefPtr<HomeReadyGameStarRate> mStarRateHard;
    int mLevel = 1;
    int mSpeed = 1;
    Song::ItemInfo* mItem = nullptr;  // not owned
    int mStep = StepIdle;
    std::string mAwaitedUrl;  // the one file the current step waits for
    bool mStarting = false;
    std::map<engine::Node*, float> mRestScale;  // the scale each pulsed node came with
};
