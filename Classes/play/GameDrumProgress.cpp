/*
 * Counts a section's remaining seconds down and draws them as a bar and a turning hand.
 * initProgress must set the total first; updateGame then takes each frame's seconds off.
 */
#include "play/GameDrumProgress.h"

#include "common/ViewSupport.h"
#include "engine/layout/LayoutMembers.h"

const engine::LayoutMemberTable* GameDrumProgress::getLayoutMembers() const {
    static const engine::LayoutMembers<GameDrumProgress> members{
        {"mProgressBar", &GameDrumProgress::mProgressBar},
        {"mSec", &GameDrumProgress::mSec},
    };
    return &members;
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
    // With 2.5 s left the angle is -900 degrees, two and a half turns, so the hand reaches 0
    // exactly as time runs out.
    if (mSec != nullptr) mSec->setRotation(mTimeLeft * -360.0f);
}

void GameDrumProgress::changeAnimation(const char* name) {
    view_support::runTimeline(this, name);
}
