/*
 * Turns single-finger touches into the callbacks given to setGesture. A touch beginning inside the
 * area starts tracking and zeroes the elapsed time, which update advances while the layer is
 * entered. The end of the touch then picks swipe, tap or neither.
 */
#include "home/HomeSongItemPanel.h"

#include <cmath>

#include "engine/input/Touch.h"

bool HomeSongItemPanel::init() {
    if (!engine::Layer::init()) return false;
    setTouchMode(engine::TouchMode::AllAtOnce);
    return true;
}

void HomeSongItemPanel::setGesture(FastDelegate<void(bool)> swipe, FastDelegate<void(float, float)> tap) {
    mSwipe = swipe;
    mTap = tap;
}

void HomeSongItemPanel::onEnter() {
    engine::Layer::onEnter();
    setTouchEnabled(true);
    scheduleUpdate();
}

void HomeSongItemPanel::onExit() {
    unscheduleUpdate();
    engine::Layer::onExit();
}

void HomeSongItemPanel::update(float dt) {
    mElapsed += dt;
}

void HomeSongItemPanel::onTouchesBegan(const engine::TouchList& touches, engine::Event*) {
    if (touches.size() != 1) return;
    const engine::Point p = touches.front()->getLocationInView();
    if (p.x >= kAreaX && p.x <= kAreaX + kAreaWidth && p.y >= kAreaY && p.y <= kAreaY + kAreaHeight) {
        mTracking = true;
        mStart = p;
        mElapsed = 0.0;
    }
}

void HomeSongItemPanel::onTouchesEnded(const engine::TouchList& touches, engine::Event*) {
    if (touches.size() != 1) return;
    const engine::Point end = touches.front()->getLocationInView();
    const float dx = end.x - mStart.x;
    const float dy = end.y - mStart.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    if (mTracking) {
        mTracking = false;
        const int verticalTravel = int(dy);  // truncated toward zero
        // When no frame has passed since the touch began, the speed counts as infinite instead of
        // dividing by zero.
        const double speed = mElapsed > 0.0 ? distance / mElapsed : HUGE_VAL;
        // 100 points in 0.25 s is 400 points a second and swipes; in 0.5 s it is 200 and does not.
        if (std::abs(verticalTravel) <= 199 && speed > 230.0 && mSwipe && distance > 40.0f) {
            mSwipe(dx > 0.0f);
            return;
        }
    }
    // A travel of 20 to 40 points is too long for a tap and too short for a swipe.
    if (mTap && distance < 20.0f) mTap(end.x, end.y);
}

void HomeSongItemPanel::onTouchesCancelled(const engine::TouchList&, engine::Event*) {
    mTracking = false;
    mStart = engine::Point(0.0f, 0.0f);
}
