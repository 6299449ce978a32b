/*
 * Tracks one touch: setTouchInfo starts it with current, previous and start point equal, and
 * moveTo shifts the current point into the previous one, leaving the start alone.
 */
#include "engine/input/Touch.h"

namespace engine {

Touch* Touch::create() {
    Touch* touch = new Touch();
    return finishCreate(touch, true);
}

void Touch::setTouchInfo(int id, const Point& viewPoint, float viewHeight) {
    mId = id;
    mViewHeight = viewHeight;
    mPoint = mPreviousPoint = mStartPoint = viewPoint;
}

void Touch::moveTo(const Point& viewPoint) {
    mPreviousPoint = mPoint;
    mPoint = viewPoint;
}

}  // namespace engine
