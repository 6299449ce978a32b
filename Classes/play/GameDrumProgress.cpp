/*
 * Counts a section's time down and draws it: initProgress sets the length, then updateGame takes
 * each frame's time off and moves the bar and the hand.
 */
#include "play/GameDrumProgress.h"

#include <cstring>

#include "common/ViewSupport.h"

GameDrumProgress::~GameDrumProgress() {
    engine::safeRelease(mProgressBar);
    engine::safeRelease(mSec);
}

bool GameDrumProgress::onAssignMember(engine::Ref* target, const char* memberName, engine::Node* node) {
    if (target == this) {
        if (std::strcmp(memberName, "mProgressBar") == 0)
            return view_support::bindMember(mProgressBar, node, memberName);
        if (std::strcmp(memberName, "mSec") == 0) return view_support::bindMember(mSec, node, memberName);
    }
    // Names not bound here go on to the base class, as do other targets.
    return GameObject::onAssignMember(target, memberName, node);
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
    // The angle rises towards 0 as time runs out: with 2 of 8 seconds left, the bar is at 0.25 and
    // the hand at -720 degrees.
    if (mSec != nullptr) mSec->setRotation(mTimeLeft * -360.0f);
}

void GameDrumProgress::changeAnimation(const char* name) {
    view_support::runTimeline(this, name);
}
