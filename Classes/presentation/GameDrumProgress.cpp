/*
 * Counts a section's time down and mirrors it on two bound nodes, either of which may be missing.
 * initProgress sets the length, then updateGame takes off the elapsed seconds and redraws.
 */
#include "presentation/GameDrumProgress.h"

#include "gameplay/NotePlayer.h"

GameDrumProgress::~GameDrumProgress() {
    if (mProgressBar != nullptr) mProgressBar->release();
    if (mSec != nullptr) mSec->release();
}

void GameDrumProgress::setParts(engine::Node* progressBar, engine::Node* sec) {
    // Retained before the old parts are released, so binding the same node again cannot free it in
    // between.
    if (progressBar != nullptr) progressBar->retain();
    if (sec != nullptr) sec->retain();
    if (mProgressBar != nullptr) mProgressBar->release();
    if (mSec != nullptr) mSec->release();
    mProgressBar = progressBar;
    mSec = sec;
}

void GameDrumProgress::initProgress(float total) {
    mTotalTime = total;
    mTimeLeft = total;
}

void GameDrumProgress::updateGame(float frameSeconds) {
    mTimeLeft -= frameSeconds;
    if (mTimeLeft < 0.0f) mTimeLeft = 0.0f;
    // A section of no length shows an empty bar rather than dividing by zero.
    if (mProgressBar != nullptr) mProgressBar->setScaleX(mTotalTime > 0.0f ? mTimeLeft / mTotalTime : 0.0f);
    // With 2.25 s left the angle is -810 degrees, and it climbs to 0 as time runs out.
    if (mSec != nullptr) mSec->setRotation(mTimeLeft * -360.0f);
}

void GameDrumProgress::changeAnimation(const char* name) {
    if (name == nullptr) return;
    mLastAnimation = name;
    NotePlayer::runTimeline(this, name);
}
