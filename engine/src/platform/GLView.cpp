/*
 * Maps between window pixels and the design resolution, and turns raw platform touches into Touch
 * objects for the dispatcher. Each change of frame size, design size or policy runs updateScale,
 * which derives the scales and the viewport that the conversions read. A touch stays in mTouches,
 * keyed by its platform id, from its begin until its end or cancel; moves and ends with an unknown
 * id are ignored.
 */
#include "engine/platform/GLView.h"

#include <algorithm>
#include <vector>

#include "engine/input/KeypadDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"

namespace engine {

// With the frame equal to the design size the scale is 1 and there are no bars until a real frame
// size is set.
GLView::GLView() {
    mFrameSize = mDesignSize;
    updateScale();
}

GLView::~GLView() = default;

void GLView::setFrameSize(float width, float height) {
    mFrameSize = Size(width, height);
    updateScale();
}

// Sizes of zero or less are ignored, because updateScale divides by them.
void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0.0f || height <= 0.0f) return;
    mDesignSize = Size(width, height);
    mPolicy = policy;
    updateScale();
}

// ShowAll takes the smaller scale for both axes and centres the result. A 480x320 design in a
// 1136x640 frame has scales 2.37 and 2, so both become 2; the viewport is 960x640 and starts at x
// = (1136 - 960) / 2 = 88.
void GLView::updateScale() {
    // Without a usable frame the scale stays 1, which keeps convertPixelToViewPoint from dividing
    // by zero.
    if (mFrameSize.width <= 0.0f || mFrameSize.height <= 0.0f) {
        mScaleX = mScaleY = 1.0f;
        mViewPort = Rect(Point(), mFrameSize);
        return;
    }
    mScaleX = mFrameSize.width / mDesignSize.width;
    mScaleY = mFrameSize.height / mDesignSize.height;
    if (mPolicy == ResolutionPolicy::ShowAll) mScaleX = mScaleY = std::min(mScaleX, mScaleY);
    float w = mDesignSize.width * mScaleX, h = mDesignSize.height * mScaleY;
    mViewPort = Rect((mFrameSize.width - w) / 2.0f, (mFrameSize.height - h) / 2.0f, w, h);
}

Size GLView::getVisibleSize() const {
    return mDesignSize;
}

Point GLView::getVisibleOrigin() const {
    return Point();
}

Point GLView::convertPixelToViewPoint(const Point& pixel) const {
    // The bars are the same height above and below, so the top-left offset equals the
    // bottom-left one.
    return Point((pixel.x - mViewPort.origin.x) / mScaleX, (pixel.y - mViewPort.origin.y) / mScaleY);
}

Rect GLView::convertDesignRectToPixels(const Rect& rect) const {
    return Rect(rect.origin.x * mScaleX + mViewPort.origin.x, rect.origin.y * mScaleY + mViewPort.origin.y,
                rect.size.width * mScaleX, rect.size.height * mScaleY);
}

TouchDispatcher* GLView::dispatcher() const {
    return mDispatcher ? mDispatcher : Director::getInstance()->getTouchDispatcher();
}

// A finger beyond kMaxTouches is dropped, and as its id is not recorded, its later moves and end
// are ignored as well. An id that is already down keeps its first Touch.
void GLView::handleTouchesBegin(int count, const int ids[], const float xs[], const float ys[], double time) {
    TouchList began;
    for (int i = 0; i < count; ++i) {
        if (mTouches.count(ids[i]) || static_cast<int>(mTouches.size()) >= kMaxTouches) continue;
        Touch* touch = Touch::create();
        touch->setTouchInfo(ids[i], convertPixelToViewPoint(Point(xs[i], ys[i])), mDesignSize.height);
        touch->setTime(time);
        mTouches[ids[i]] = touch;
        began.push_back(touch);
    }
    if (!began.empty()) dispatcher()->touchesBegan(began);
}

void GLView::handleTouchesMove(int count, const int ids[], const float xs[], const float ys[], double time) {
    TouchList moved;
    for (int i = 0; i < count; ++i) {
        auto it = mTouches.find(ids[i]);
        if (it == mTouches.end()) continue;
        it->second->moveTo(convertPixelToViewPoint(Point(xs[i], ys[i])));
        it->second->setTime(time);
        moved.push_back(it->second);
    }
    if (!moved.empty()) dispatcher()->touchesMoved(moved);
}

// Touches leave mTouches before the dispatcher is called, so a handler that calls back into the
// view no longer finds them there, and the same id can begin anew.
void GLView::finishTouches(int count, const int ids[], const float xs[], const float ys[], bool cancelled,
                           double time) {
    TouchList finished;
    // Kept for the handlers' calls, out of the view's list already.
    std::vector<RefPtr<Touch>> held;
    for (int i = 0; i < count; ++i) {
        auto it = mTouches.find(ids[i]);
        if (it == mTouches.end()) continue;
        it->second->moveTo(convertPixelToViewPoint(Point(xs[i], ys[i])));
        it->second->setTime(time);
        finished.push_back(it->second);
        // The move empties the map's entry, so the touch has to be in `finished` before this line.
        held.push_back(std::move(it->second));
        mTouches.erase(it);
    }
    if (finished.empty()) return;
    if (cancelled) {
        dispatcher()->touchesCancelled(finished);
    } else {
        dispatcher()->touchesEnded(finished);
    }
}

void GLView::handleTouchesEnd(int count, const int ids[], const float xs[], const float ys[], double time) {
    finishTouches(count, ids, xs, ys, false, time);
}

void GLView::handleTouchesCancel(int count, const int ids[], const float xs[], const float ys[],
                                 double time) {
    finishTouches(count, ids, xs, ys, true, time);
}

// Ids and positions are copied out first, because finishTouches erases from mTouches and would
// invalidate this loop's iterator.
void GLView::cancelAllTouches() {
    std::vector<int> ids;
    std::vector<float> xs, ys;
    for (auto& [id, touch] : mTouches) {
        ids.push_back(id);
        // Back to pixels so the cancel lands where the finger was.
        Point view = touch->getLocationInView();
        // The inverse of convertPixelToViewPoint, which finishTouches applies again: with scale 2
        // and an offset of 88, view x 10 becomes pixel 108 and then 10 again.
        xs.push_back(view.x * mScaleX + mViewPort.origin.x);
        ys.push_back(view.y * mScaleY + mViewPort.origin.y);
    }
    if (!ids.empty())
        finishTouches(static_cast<int>(ids.size()), ids.data(), xs.data(), ys.data(), true, Touch::kNoTime);
}

void GLView::handleBackKey() {
    Director::getInstance()->getKeypadDispatcher()->dispatchKey(KeypadDispatcher::Key::Back);
}

}  // namespace engine
