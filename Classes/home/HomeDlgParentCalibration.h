#pragma once
// Audio offset calibration ("home_dlg_parent_calibration.ccbi"). Start ("onBtnStart:") plays the
// metronome on the song player, the player that plays every song, so the offset is measured on
// the clock notes are judged against; the home music pauses meanwhile. Each press of the big pad
// ("onBtnTap:", on touch down) is timed, as a lane tap is, in the next frame; when the clicks are
// over the offset (AudioCalibration) shows in "mLbResult" and the tap count in "mLbTaps". OK
// stores the offset (when there is one) as "audio_offset_ms" and tells 1; close or back leave the
// stored offset as it was and tell 0.

#include <memory>

#include "gameplay/AudioCalibration.h"
#include "home/HomeParentsDialog.h"

class GameMoviePlayerForAndroid;

class HomeDlgParentCalibration : public HomeParentsDialog {
  public:
    ENGINE_CREATE_FUNC(HomeDlgParentCalibration)
    ~HomeDlgParentCalibration() override;

    static constexpr const char* kLayoutFile = "home_dlg_parent_calibration.ccbi";

    enum class Step { Idle, Running, Done };
    Step getStep() const { return mStep; }
    const AudioCalibration& getCalibration() const { return mCalibration; }
    // The metronome's clock, seconds; 0 before the start.
    double getClock() const;

    void onBtnStart(engine::Ref* sender, unsigned int controlEvent);
    void onBtnTap(engine::Ref* sender, unsigned int controlEvent);
    void onBtnOk(engine::Ref* sender, unsigned int controlEvent) override;

    void refresh() override;
    void onExit() override;
    void update(float dt) override;

  protected:
    HomeDlgParentCalibration();

  private:
    void stopMetronome();

    Step mStep = Step::Idle;
    AudioCalibration mCalibration;
    std::unique_ptr<GameMoviePlayerForAndroid> mPlayer;
    int mPendingTaps = 0;
};
