#pragma once
// The title screen's main layer (root of "title_main.ccbi"). While it is up the host's content
// patcher brings the catalog and the listed files up to date; the layer shows the progress,
// picks the patcher's files, loads the new catalog into the song model and leaves for the
// tutorial (first run) or the home screen once two things have happened: three seconds on
// screen and the end of patching.
//
// A patcher that never reports its end does not keep the player here: after 30 s of real time
// (measured on a clock of its own, so fixed-step runs that race ahead of the host still wait
// for it) the layer carries on with the catalog the host already has (the last good copy). The first end of
// patching counts; a repeated completion is ignored, and so is any trigger once the switch to
// the next screen has begun.

#include <string>

#include "bridge/NuGamePatcher.h"
#include "common/BaseLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/layout/LayoutMemberAssigner.h"
#include "engine/platform/SteadyClock.h"
#include "start/TitleProgressBar.h"

class TitleMainLayer : public BaseLayer, public NuGamePatcherHandler, public engine::LayoutMemberAssigner {
  public:
    ENGINE_CREATE_FUNC(TitleMainLayer)

    // How long the title waits for the patcher's completion before it carries on, in seconds of
    // real time.
    static constexpr double kPatchTimeout = 30.0;
    // The clock that measures the wait (not owned); null restores the real one. For tests.
    static void setPatchWaitClock(engine::FrameClock* clock) { mPatchWaitClock = clock; }
    // How long the title stays at least, in seconds.
    static constexpr float kMinimumShowTime = 3.0f;

    // One of the two leaving conditions is met; the second one leaves.
    void processPatchStep(float dt);
    // The tutorial when the main tutorial is not done (or always with forcePlayMainTutorial),
    // else home; a 0.2 s fade, then "bgm.mp3" from the start, looping. Only the first call acts.
    void moveToNextScene();

    const char* onNuPatcherCheckToBeUpdatedFile(const char* catalogJson) override;
    // The files of a patched catalog the app keeps current (covers, previews, icons, screenshots,
    // charts), as the patcher's compact JSON answer; also fills the home screen's cross-promotion
    // record for the device language.
    static std::string patchFileSelection(const char* catalogJson);
    void onNuPatcherEventPopupClosed(bool) override {}
    void onNuPatcherPatchComplete() override;
    void onNuPatcherDownloadStatus(float percent) override;
    void onNuPatcherFirstTimeAppInstall() override {}

    const engine::LayoutMemberTable* getLayoutMembers() const override;
    void onEnter() override;
    void onExit() override;
    // Besides the base layer's frame work, measures the wait for the patcher.
    void update(float dt) override;

    int getPatchStep() const { return mPatchStep; }
    bool isPatchDone() const { return mPatchDone; }
    TitleProgressBar* getProgressBar() const { return mProgress; }

  protected:
    TitleMainLayer() = default;

  private:
    // The patcher did not report its end in time: continue with the host's last good catalog.
    void onPatchTimeout();
    // Gives a non-empty catalog text to the song model.
    static void loadCatalog(const std::string& text);

    int mPatchStep = 0;
    engine::RefPtr<TitleProgressBar> mProgress;
    std::string mUpdateFiles;  // the last answer of onNuPatcherCheckToBeUpdatedFile
    bool mPatchDone = false;   // completion (or the timeout) has been handled
    bool mLeaving = false;     // the switch to the next screen has begun
    double mPatchWait = 0.0;   // real seconds since the title came up
    engine::SteadyClock mRealClock;

    static inline engine::FrameClock* mPatchWaitClock = nullptr;  // not owned
};
