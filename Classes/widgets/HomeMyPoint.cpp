/*
 * Counts a number label towards a target. setPoint stores the target and the whole difference in
 * mStep, and update adds a share of it per frame until the target is reached, rewriting the label
 * through setText.
 */
#include "widgets/HomeMyPoint.h"

#include <algorithm>
#include <cstdio>

#include "common/Util.h"
#include "engine/layout/LayoutMembers.h"
#include "engine/text/LabelBMFont.h"

const engine::LayoutMemberTable* HomeMyPoint::getLayoutMembers() const {
    static const engine::LayoutMembers<HomeMyPoint> members{
        {"mLbTotalPoint", &HomeMyPoint::mLbTotalPoint},
    };
    return &members;
}

void HomeMyPoint::setPoint(int value, bool animate) {
    // Zero skips the count: with all three values at 0, the code below finds no difference left to
    // animate.
    if (value == 0) {
        mShownValue = mTargetValue = mStep = 0.0;
        if (mLbTotalPoint) mLbTotalPoint->setString("0");
    }
    mTargetValue = value;
    if (animate) {
        mStep = mTargetValue - mShownValue;
    } else {
        mShownValue = mTargetValue;
        setText();
    }
}

void HomeMyPoint::setText() {
    if (!mLbTotalPoint) return;
    char digits[32];
    std::snprintf(digits, sizeof digits, "%d", int(mShownValue));
    mLbTotalPoint->setString(Util::convertToMoney(digits));
}

void HomeMyPoint::update(float dt) {
    if (mStep >= 0.0) {
        if (mShownValue >= mTargetValue) return;
        // From 100 to 700 mStep is 600, so a frame of 0.1 s adds 50; min stops the last frame from
        // overshooting.
        mShownValue = std::min(mTargetValue, mShownValue + mStep * (dt / kRiseSeconds));
    } else {
        if (mShownValue <= mTargetValue) return;
        mShownValue = std::max(mTargetValue, mShownValue + mStep * (dt / kFallSeconds));
    }
    setText();
}

void HomeMyPoint::onEnter() {
    GameObject::onEnter();
    scheduleUpdate();
}

void HomeMyPoint::onExit() {
    unscheduleUpdate();
    GameObject::onExit();
}
