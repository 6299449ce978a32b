/*
 * Runs the audio calibration as a small state machine: start resets the measurement and plays the
 * metronome, update advances the player and hands over the taps, and the end of the clicks leads
 * to Done. Only in Done does OK store an offset. The player exists only while the metronome runs,
 * and stopMetronome is the one place that ends it.
 */
#include "home/HomeDlgParentCalibration.h"

#include "common/SoundManager.h"
#include "engine/platform/FileUtils.h"
#include "gameplay/ParentSettings.h"
#include "play/GameMoviePlayerForAndroid.h"

HomeDlgParentCalibration::HomeDlgParentCalibration() {
    addSelector("onBtnStart:", engine::ControlHandler(this, &HomeDlgParentCalibration::onBtnStart));
    addSelector("onBtnTap:", engine::ControlHandler(this, &HomeDlgParentCalibration::onBtnTap));
}

HomeDlgParentCalibration::~HomeDlgParentCalibration() {
    stopMetronome();
}

double HomeDlgParentCalibration::getClock() const {
    return mPlayer ? mPlayer->getCurrentPlayTime() : 0.0;
}

void HomeDlgParentCalibration::onBtnStart(engine::Ref*, unsigned int) {
    // A second press during a run is ignored, while one after Done measures afresh.
    if (mStep == Step::Running) return;
    SoundManager::Inst()->playBGM("", 0);
    mCalibration.reset();
    mPendingTaps = 0;
    mPlayer = std::make_unique<GameMoviePlayerForAndroid>();
    const std::string path =
        engine::FileUtils::getInstance()->fullPathForFilename(AudioCalibration::kMetronomeFile);
    mPlayer->playFile(path, AudioCalibration::endTime());
    mStep = Step::Running;
    refresh();
}

void HomeDlgParentCalibration::onBtnTap(engine::Ref*, unsigned int) {
    // Only counted here; update gives the tap its time once the player's clock has moved on.
    if (mStep == Step::Running) ++mPendingTaps;
}

void HomeDlgParentCalibration::update(float dt) {
    if (mStep != Step::Running || !mPlayer) return;
    mPlayer->update(double(dt));
    // A tap counts at the clock of the frame after it, as a lane tap is judged.
    for (; mPendingTaps > 0; --mPendingTaps)
        mCalibration.addTap(mPlayer->getCurrentPlayTime());
    if (mPlayer->getCurrentPlayTime() > AudioCalibration::endTime() || mPlayer->getState() == 2) {
        stopMetronome();
        mStep = Step::Done;
    }
    refresh();
}

void HomeDlgParentCalibration::stopMetronome() {
    // Called from update, onExit and the destructor, so a repeated call must do nothing; otherwise
    // the home music would be resumed twice.
    if (!mPlayer) return;
    mPlayer->releasePlayer();
    mPlayer.reset();
    SoundManager::Inst()->playBGM("", 1);
}

void HomeDlgParentCalibration::refresh() {
    setLabel("mLbTaps", std::to_string(mCalibration.usableTaps()));
    std::string result = "-";
    if (mStep == Step::Running) result = "...";
    if (mStep == Step::Done) {
        // offsetMs may have no value, in which case the label asks for another try.
        const std::optional<int> ms = mCalibration.offsetMs();
        result = ms ? std::to_string(*ms) + " ms" : text("parents_calibration_again", "Try again");
    }
    setLabel("mLbResult", result);
}

void HomeDlgParentCalibration::onBtnOk(engine::Ref* sender, unsigned int controlEvent) {
    // OK during a run or before one stores nothing, but still goes on to the base dialog.
    if (mStep == Step::Done) {
        if (const std::optional<int> ms = mCalibration.offsetMs()) ParentSettings::setAudioOffsetMs(*ms);
    }
    HomeParentsDialog::onBtnOk(sender, controlEvent);
}

void HomeDlgParentCalibration::onExit() {
    stopMetronome();
    HomeParentsDialog::onExit();
}
