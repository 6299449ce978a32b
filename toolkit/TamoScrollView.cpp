/*
 * Scrolls and zooms a container node inside a fixed view, moving it by changing its position. One
 * finger drags, two fingers pinch, and a release hands the recent speed to the inertia, which
 * steps each axis through its own scheduled method until it rests or has sprung back from an edge.
 * Drags, inertia steps and zooms all go through setContentOffset, which limits the overscroll and
 * tells the delegate; animated scrolls move the container by an action and report separately. The
 * layer's own size is the view, while the public content size belongs to the container.
 */
#include "toolkit/TamoScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/action/ActionTween.h"
#include "engine/action/CompositeActions.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/input/Touch.h"
#include "engine/render/GLRenderer.h"
#include "toolkit/TamoUtil.h"

using engine::Node;
using engine::Point;
using engine::Rect;
using engine::Size;

namespace {

// g(t) = 1 − (1 − t)³: the distance curve of the inertia, in units of the constant A.
double easeOutCubic(double t) {
    // It runs from g(0) = 0 to g(1) = 1, with g(0.5) = 0.875. Its slope is 3(1 − t)², which
    // stepInertia uses to turn a speed into a place on the curve and back.
    return t * t * t - 3.0 * t * t + 3.0 * t;
}

float clampf(float value, float low, float high) {
    return std::max(low, std::min(value, high));
}

}  // namespace

TamoScrollView* TamoScrollView::create() {
    TamoScrollView* view = new TamoScrollView();
    return engine::finishCreate(view, view->init());
}

TamoScrollView* TamoScrollView::create(const Size& viewSize, Node* container) {
    TamoScrollView* view = new TamoScrollView();
    return engine::finishCreate(view, view->initWithViewSize(viewSize, container));
}

TamoScrollView* TamoScrollView::create(const Size& viewSize, float minZoom, float maxZoom, Node* container) {
    TamoScrollView* view = new TamoScrollView();
    return engine::finishCreate(view, view->initWithViewSize(viewSize, minZoom, maxZoom, container));
}

bool TamoScrollView::init() {
    return initWithViewSize(Size(200.0f, 200.0f), nullptr);
}

bool TamoScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!engine::Layer::init()) return false;
    // Must be set before addChild below, which recognises the container by this pointer and puts
    // it in the layer itself.
    mContainer = container;
    if (!mContainer) {
        mContainer = engine::Layer::create();
        mContainer->ignoreAnchorPointForPosition(false);
        mContainer->setAnchorPoint(Point(0.0f, 0.0f));
    }
    setViewSize(viewSize);
    // One touch at a time, without keeping touches from the handlers after this one.
    setTouchMode(engine::TouchMode::OneByOne);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    mTouches.clear();
    // Initialisation clears the delegate, so one has to be set afterwards.
    mDelegate = nullptr;
    mClipping = true;
    mContainer->setPosition(Point(0.0f, 0.0f));
    mTouchLength = 0.0f;
    addChild(mContainer);
    return true;
}

bool TamoScrollView::initWithViewSize(const Size& viewSize, float minZoom, float maxZoom, Node* container) {
    // The shorter overload does the whole set-up; the zoom limits are stored only once it has
    // succeeded and do not change the container's current scale.
    if (!initWithViewSize(viewSize, container)) return false;
    mMinScale = minZoom;
    mMaxScale = maxZoom;
    mZoomEnabled = true;
    return true;
}

TamoScrollView::~TamoScrollView() {
    for (engine::Touch* touch : mTouches)
        touch->release();
}

// --- set-up ---------------------------------------------------------------------------------

void TamoScrollView::setViewSize(const Size& size) {
    mViewSize = size;
    // The call names the base class because this class's setContentSize resizes the container
    // instead.
    engine::Layer::setContentSize(size);
}

void TamoScrollView::setContainer(Node* container) {
    // A null container is refused, so the present one stays in place.
    if (!container) return;
    removeAllChildrenWithCleanup(true);
    mContainer = container;
    mContainer->ignoreAnchorPointForPosition(false);
    mContainer->setAnchorPoint(Point(0.0f, 0.0f));
    addChild(mContainer);
    setViewSize(mViewSize);
}

const Size& TamoScrollView::getContentSize() const {
    return mContainer ? mContainer->getContentSize() : engine::Layer::getContentSize();
}

void TamoScrollView::setContentSize(const Size& size) {
    // While a layout file is being read, the size it sets is that of the visible window. At other
    // times it is that of the content, and without a container it is ignored.
    if (mLoadingFromLayout) {
        setViewSize(size);
        return;
    }
    if (mContainer) mContainer->setContentSize(size);
}

void TamoScrollView::addChild(Node* child) {
    if (child) addChild(child, child->getZOrder(), child->getTag());
}

void TamoScrollView::addChild(Node* child, int zOrder) {
    if (child) addChild(child, zOrder, child->getTag());
}

void TamoScrollView::addChild(Node* child, int zOrder, int tag) {
    if (!child) return;
    // Every child is anchored at its lower left, whatever it had before, so its position means
    // that corner.
    child->ignoreAnchorPointForPosition(false);
    child->setAnchorPoint(Point(0.0f, 0.0f));
    if (child == mContainer) {
        engine::Layer::addChild(child, zOrder, tag);
    } else if (mContainer) {
        // Ordinary children go into the container, so they scroll and zoom with it. Without a
        // container the child is not added.
        mContainer->addChild(child, zOrder, tag);
    }
}

// --- offsets --------------------------------------------------------------------------------

Point TamoScrollView::getContentOffset() const {
    return mContainer ? mContainer->getPosition() : Point();
}

Point TamoScrollView::maxContainerOffset() const {
    float scaleY = mContainer ? mContainer->getScaleY() : 1.0f;
    // Normally 0, which shows the bottom of the content. Content shorter than the view raises it:
    // a view of 300 and content of 200 give 100, the same as the minimum, which pins the content
    // to the top.
    return Point(0.0f, std::max(mViewSize.height - getContentSize().height * scaleY, 0.0f));
}

Point TamoScrollView::minContainerOffset() const {
    float scaleX = mContainer ? mContainer->getScaleX() : 1.0f;
    float scaleY = mContainer ? mContainer->getScaleY() : 1.0f;
    const Size& content = getContentSize();
    // The lowest y lines up the tops: a view of 300 and content of 500 give −200, and −200 + 500 =
    // 300. Horizontally, narrower content is held at 0, so it stays at the left.
    return Point(std::min(mViewSize.width - content.width * scaleX, 0.0f),
                 mViewSize.height - content.height * scaleY);
}

void TamoScrollView::setContentOffset(const Point& offset, bool animated) {
    // The animated path passes the target on as it is; the limits below apply only to direct
    // moves.
    if (animated) {
        setContentOffsetInDuration(offset, kAnimatedScrollDuration);
        return;
    }
    float scaleX = mContainer ? mContainer->getScaleX() : 1.0f;
    float scaleY = mContainer ? mContainer->getScaleY() : 1.0f;
    Point low = minContainerOffset();
    Point high = maxContainerOffset();
    // Allows overscroll by the bounce margins, which grow with the zoom. Head and tail change
    // sides between the axes because y points up: the top of the content shows at the lowest y.
    // With a low of −200, a head height of 50 and scale 1, y may fall to −250.
    Point clamped(clampf(offset.x, low.x - scaleX * mTailBounceWidth, high.x + scaleX * mHeadBounceWidth),
                  clampf(offset.y, low.y - scaleY * mHeadBounceHeight, high.y + scaleY * mTailBounceHeight));
    if (mContainer) mContainer->setPosition(clamped);
    if (mDelegate) mDelegate->scrollViewDidScroll(this);
}

void TamoScrollView::setContentOffsetInDuration(const Point& offset, float seconds) {
    if (!mContainer) return;
    mContainer->runAction(
        engine::Sequence::create(engine::MoveTo::create(seconds, offset),
                                 engine::CallFuncN::create(this, &TamoScrollView::stoppedAnimatedScroll)));
    // The action moves the container without passing through setContentOffset, so a scheduled
    // method reports the scroll to the delegate until stoppedAnimatedScroll ends it.
    schedule(&TamoScrollView::performedAnimatedScroll);
}

void TamoScrollView::performedAnimatedScroll(float dt) {
    // A drag reports its own moves through setContentOffset, so these reports end when one begins.
    if (mDragging) {
        unschedule(&TamoScrollView::performedAnimatedScroll);
        return;
    }
    if (mDelegate) mDelegate->scrollViewDidScroll(this);
}

void TamoScrollView::stoppedAnimatedScroll(Node* node) {
    unschedule(&TamoScrollView::performedAnimatedScroll);
    if (mDelegate) mDelegate->scrollViewDidScroll(this);
}

void TamoScrollView::relocateContainer(bool animated) {
    Point offset = getContentOffset();
    Point low = minContainerOffset();
    Point high = maxContainerOffset();
    Point clamped = offset;
    // Limits only the axes that may scroll, and to the plain bounds without the bounce margins. A
    // container already within them is not moved, and the delegate hears nothing.
    if (mDirection == kDirectionBoth || mDirection == kDirectionHorizontal)
        clamped.x = std::max(low.x, std::min(offset.x, high.x));
    if (mDirection == kDirectionBoth || mDirection == kDirectionVertical)
        clamped.y = std::max(low.y, std::min(offset.y, high.y));
    if (clamped != offset) setContentOffset(clamped, animated);
}

void TamoScrollView::stopScrollAnimation() {
    unschedule(&TamoScrollView::computeScrollY);
    unschedule(&TamoScrollView::computeScrollX);
    // Has to be ended by hand: stopping the actions below also drops the closing callback that
    // would have done it. The scroll end listener is not told.
    unschedule(&TamoScrollView::performedAnimatedScroll);
    if (mContainer) mContainer->stopAllActions();
}

void TamoScrollView::checkAndDoUnOverScroll() {
    Point offset = getContentOffset();
    Point low = minContainerOffset();
    Point high = maxContainerOffset();
    // Chooses a starting speed that uses up exactly the distance d. The curve has A(1 − t)³ left
    // to run at speed 3A(1 − t)², so v = 3A(|d| / A)^(2/3). For d = A / 8 this is 0.75 A, which
    // stepInertia reads as t = 0.5, with A / 8 to go. The state carries the direction: 1 towards
    // larger offsets, −1 towards smaller.
    auto springBack = [](float c, float min, float max, int& state, float& velocity, float& initial) {
        float d = 0.0f;
        if (c < min) {
            state = 1;
            d = min - c;
        } else if (c > max) {
            state = -1;
            d = max - c;
        } else {
            // An axis within its bounds keeps its state and speed and is not scheduled.
            return false;
        }
        velocity = initial = static_cast<float>(
            3.0 * kInertiaAcceleration * std::pow(std::fabs(d) / kInertiaAcceleration, 2.0 / 3.0) * state);
        return true;
    };
    if (springBack(offset.y, low.y, high.y, mVerticalBounceState, mVerticalVelocity,
                   mVerticalInitialVelocity))
        schedule(&TamoScrollView::computeScrollY);
    if (springBack(offset.x, low.x, high.x, mHorizontalBounceState, mHorizontalVelocity,
                   mHorizontalInitialVelocity))
        schedule(&TamoScrollView::computeScrollX);
}

void TamoScrollView::pause(engine::Ref* sender) {
    if (!mContainer) return;
    mContainer->pauseSchedulerAndActions();
    // Reaches the container and its direct children only. The inertia is scheduled on the scroll
    // view itself, so this does not hold it.
    for (Node* child : mContainer->getChildren())
        child->pauseSchedulerAndActions();
}

void TamoScrollView::resume(engine::Ref* sender) {
    if (!mContainer) return;
    for (Node* child : mContainer->getChildren())
        child->resumeSchedulerAndActions();
    mContainer->resumeSchedulerAndActions();
}

// --- inertia --------------------------------------------------------------------------------

bool TamoScrollView::isVerticalInertiaRunning() const {
    return isScheduled(&TamoScrollView::computeScrollY);
}

bool TamoScrollView::isHorizontalInertiaRunning() const {
    return isScheduled(&TamoScrollView::computeScrollX);
}

void TamoScrollView::computeScrollY(float dt) {
    runInertia(1, dt);
}

void TamoScrollView::computeScrollX(float dt) {
    runInertia(0, dt);
}

void TamoScrollView::runInertia(int axis, float dt) {
    // Axis 1 is vertical and 0 is horizontal, here and in stepInertia.
    const auto step = axis == 1 ? &TamoScrollView::computeScrollY : &TamoScrollView::computeScrollX;
    // A finger took over: the inertia ends without telling the listener, since the content has not
    // come to rest.
    if (mDragging) {
        unschedule(step);
        return;
    }
    if (stepInertia(axis, dt)) return;
    // Unscheduled before the listener is called, so a new scroll started from the listener is not
    // cancelled here.
    unschedule(step);
    if (!mScrollEndListener) return;
    if (axis == 1)
        mScrollEndListener->onVerticalScrollEnd(this);
    else
        mScrollEndListener->onHorizontalScrollEnd(this);
}

bool TamoScrollView::stepInertia(int axis, float dt) {
    float& velocity = axis == 1 ? mVerticalVelocity : mHorizontalVelocity;
    float& initial = axis == 1 ? mVerticalInitialVelocity : mHorizontalInitialVelocity;
    int& state = axis == 1 ? mVerticalBounceState : mHorizontalBounceState;
    Point offset = getContentOffset();
    Point low = minContainerOffset();
    Point high = maxContainerOffset();
    float c = axis == 1 ? offset.y : offset.x;
    float min = axis == 1 ? low.y : low.x;
    float max = axis == 1 ? high.y : high.x;

    // The constant takes the sign of the initial speed, so the ratio below is positive in both
    // directions. The two speeds must therefore be set together; with opposite signs the ratio
    // would be cut to 0 and the curve would end at once.
    const double a = initial >= 0.0f ? kInertiaAcceleration : -kInertiaAcceleration;
    // Recovers the place on the curve from the speed instead of storing a time: 0.75 a gives 1 −
    // √0.25 = 0.5. A speed of 0 gives 1, the end of the curve, and so no movement.
    double tau0 = 1.0 - std::sqrt(std::max(velocity / (3.0 * a), 0.0));
    // Capped at the end of the curve, so a long frame cannot run past it.
    double tau = std::min(tau0 + dt, 1.0);
    bool outOfBounds = c < min || c > max;
    // Past an edge and not yet springing back, each step keeps 80 % of the speed. A spring is not
    // damped, because its speed was computed to end at the edge.
    double damping = (state != 0 || !outOfBounds) ? 1.0 : 0.8;
    // From 0.5 with dt = 0.1 the step is a(0.936 − 0.875) = 0.061 a, and the speed left below is
    // 3a · 0.4² = 0.48 a.
    double step = a * (easeOutCubic(tau) - easeOutCubic(tau0));

    Point target = offset;
    (axis == 1 ? target.y : target.x) = static_cast<float>(c + step);
    setContentOffset(target, false);
    // Read back because setContentOffset may have stopped the move at the bounce limit; the
    // distance really covered decides what follows.
    Point moved = getContentOffset();
    float now = axis == 1 ? moved.y : moved.x;

    // Less than one unit of movement counts as standing still, whether the curve ran out or the
    // limit blocked it.
    if (std::fabs(now - c) < 1.0f) {
        if (state != 0) {
            Point rest = getContentOffset();
            (axis == 1 ? rest.y : rest.x) = state > 0 ? min : max;
            setContentOffset(rest, false);
            state = 0;
            return false;
        }
        if (outOfBounds) {
            // Came to rest beyond an edge: turn round and start a spring with the speed that
            // checkAndDoUnOverScroll would choose for the same distance. Returning true keeps the
            // step scheduled.
            state = c < min ? 1 : -1;
            float d = (state > 0 ? min : max) - c;
            velocity = initial = static_cast<float>(3.0 * kInertiaAcceleration *
                                                    std::pow(std::fabs(d / a), 2.0 / 3.0) * state);
            return true;
        }
        return false;
    }
    velocity = static_cast<float>(3.0 * a * (1.0 - tau) * (1.0 - tau) * damping);
    return true;
}

// --- zoom -----------------------------------------------------------------------------------

float TamoScrollView::getZoomScale() const {
    return mContainer ? mContainer->getScale() : 1.0f;
}

void TamoScrollView::setZoomScale(float scale) {
    // Compares with the requested scale before limiting it, so a request beyond a limit still goes
    // through the whole method.
    if (!mZoomEnabled || !mContainer || scale == mContainer->getScale()) return;
    // The fixed point of the zoom is the pinch midpoint once a pinch has set mTouchLength,
    // otherwise the middle of the view.
    Point centre =
        mTouchLength != 0.0f ? mTouchPoint : Point(mViewSize.width / 2.0f, mViewSize.height / 2.0f);
    centre = convertToWorldSpace(centre);
    Point inContainer = mContainer->convertToNodeSpace(centre);
    mContainer->setScale(clampf(scale, mMinScale, mMaxScale));
    // How far the chosen content point slid while scaling. With the view at the world's origin, a
    // container at 0 and the centre at 100, going from scale 1 to 2 moves that point to 200;
    // adding −100 to the position brings it back under the centre.
    Point difference = centre - mContainer->convertToWorldSpace(inContainer);
    if (mDelegate) mDelegate->scrollViewDidZoom(this);
    setContentOffset(mContainer->getPosition() + difference, false);
}

void TamoScrollView::setZoomScale(float scale, bool animated) {
    if (!mZoomEnabled) return;
    if (animated) {
        setZoomScaleInDuration(scale, kAnimatedScrollDuration);
    } else {
        setZoomScale(scale);
    }
}

void TamoScrollView::setZoomScaleInDuration(float scale, float seconds) {
    if (!mZoomEnabled) return;
    if (seconds <= 0.0f) {
        setZoomScale(scale);
        return;
    }
    if (scale == getZoomScale()) return;
    // The key must match the one in updateTweenAction, which passes each value to setZoomScale, so
    // the limits hold throughout the animation.
    runAction(engine::ActionTween::create(seconds, "zoomScale", getZoomScale(), scale));
}

void TamoScrollView::updateTweenAction(float value, const std::string& key) {
    if (key == "zoomScale") setZoomScale(value);
}

// --- drawing --------------------------------------------------------------------------------

Rect TamoScrollView::getViewRect() const {
    return TamoUtil::getWorldRect(this, mViewSize);
}

Rect TamoScrollView::getClippingRect() const {
    return Rect(Point(), mViewSize);
}

void TamoScrollView::visit(engine::Renderer& renderer, const engine::AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    auto* gl = dynamic_cast<engine::GLRenderer*>(&renderer);
    if (!mClipping || !gl) {
        engine::Layer::visit(renderer, parentToWorld);
        return;
    }
    // The renderer's scissor stack intersects the view with any scissor already in force (a view
    // inside another clipping view) and restores the outer one afterwards.
    mScissorRestored = gl->isScissorActive();
    gl->pushScissor(getViewRect());
    engine::Layer::visit(renderer, parentToWorld);
    gl->popScissor();
}

// --- touches --------------------------------------------------------------------------------

bool TamoScrollView::isTracked(engine::Touch* touch) const {
    return std::find(mTouches.begin(), mTouches.end(), touch) != mTouches.end();
}

bool TamoScrollView::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    if (!isVisible()) return false;
    // Once a drag is under way no further finger is accepted, so a pinch has to begin before the
    // first finger has moved past the threshold.
    if (mTouches.size() >= 3 || mTouchMoved || !getViewRect().containsPoint(touch->getLocation()))
        return false;
    if (!isTracked(touch)) {
        touch->retain();
        mTouches.push_back(touch);
    }
    if (mTouches.size() == 1) {
        mTouchPoint = convertTouchToNodeSpace(touch);
        mTouchMoved = false;
        // Also stops running inertia: runInertia sees the flag at its next step and unschedules
        // itself.
        mDragging = true;
        mScrollDistance = Point();
        mTouchLength = 0.0f;
        mLastTime = TamoUtil::getMillisecondNow();
        mDragSamples.clear();
        mLastInterval = 0;
        mVerticalVelocity = 0.0f;
        mHorizontalVelocity = 0.0f;
    } else if (mTouches.size() == 2) {
        mTouchPoint = (convertTouchToNodeSpace(mTouches[0]) + convertTouchToNodeSpace(mTouches[1])) * 0.5f;
        // Measured in the container's space, that is, divided by its current scale; the pinch in
        // onTouchMoved relies on this.
        mTouchLength = mContainer->convertTouchToNodeSpace(mTouches[0])
                           .getDistance(mContainer->convertTouchToNodeSpace(mTouches[1]));
        mDragging = false;
    }
    return true;
}

void TamoScrollView::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    if (!isVisible() || !isTracked(touch)) return;
    if (mTouches.size() == 1 && mDragging) {
        Point position = convertTouchToNodeSpace(touch);
        Point delta = position - mTouchPoint;
        // The locked axis is cleared before the threshold test, so sideways movement cannot start
        // a vertical scroll.
        if (mDirection == kDirectionVertical) delta.x = 0.0f;
        if (mDirection == kDirectionHorizontal) delta.y = 0.0f;
        if (!mTouchMoved) {
            if (TamoUtil::pointsToInches(delta.getLength()) < kStartThresholdInches) return;
            // The move that starts the drag only arms it; the content follows from the next one.
            delta = Point();
        }
        // Updated even when the finger is outside the view, so the content does not jump when it
        // comes back in.
        mTouchPoint = position;
        mTouchMoved = true;
        if (!getViewRect().containsPoint(touch->getLocation())) return;
        Point newOffset = mContainer->getPosition() + delta;
        mDragSamples.emplace_back(delta, mLastInterval);
        // Only the last three moves count towards the fling, so it follows the end of the gesture
        // and not its average.
        while (mDragSamples.size() > 3)
            mDragSamples.pop_front();
        mScrollDistance = delta;
        setContentOffset(newOffset, false);
        long long now = TamoUtil::getMillisecondNow();
        mLastInterval = static_cast<int>(now - mLastTime);
        mLastTime = now;
    } else if (mTouches.size() == 2 && !mDragging && mTouchLength != 0.0f) {
        float length = mContainer->convertTouchToNodeSpace(mTouches[0])
                           .getDistance(mContainer->convertTouchToNodeSpace(mTouches[1]));
        // The starting length needs no update, because container distances shrink as the scale
        // grows. Fingers going from 100 to 150 apart at scale 1 give 1.5; held still, they now
        // measure 100, and 1.5 · 100 / 100 stays 1.5.
        setZoomScale(getZoomScale() * length / mTouchLength);
    }
}

void TamoScrollView::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    if (!isVisible() || !isTracked(touch)) return;
    // After a pinch mDragging stays false until all fingers are up, so the last finger neither
    // scrolls nor flings.
    if (mTouches.size() == 1 && mDragging) {
        Point sumDelta;
        int sumMs = 0;
        for (const auto& sample : mDragSamples) {
            sumDelta += sample.first;
            sumMs += sample.second;
        }
        // At least 1 ms, which avoids a division by zero when there are no samples or no time has
        // passed. Moves adding up to 30 in 50 ms give 30 · 1000 / 50 = 600 units per second.
        float ms = static_cast<float>(std::max(sumMs, 1));
        mVerticalVelocity = clampf(sumDelta.y * 1000.0f / ms, -kMaxFlingVelocity, kMaxFlingVelocity);
        mHorizontalVelocity = clampf(sumDelta.x * 1000.0f / ms, -kMaxFlingVelocity, kMaxFlingVelocity);
        mVerticalInitialVelocity = mVerticalVelocity;
        mHorizontalInitialVelocity = mHorizontalVelocity;
        mVerticalBounceState = 0;
        mHorizontalBounceState = 0;
        // Both axes are started even at zero speed, so content left past an edge still springs
        // back. An axis at rest within its bounds ends at its first step, so the listener is told
        // after a plain tap as well.
        schedule(&TamoScrollView::computeScrollY);
        schedule(&TamoScrollView::computeScrollX);
    }
    mTouches.erase(std::find(mTouches.begin(), mTouches.end(), touch));
    touch->release();
    if (mTouches.empty()) {
        mDragging = false;
        mTouchMoved = false;
    }
}

void TamoScrollView::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
    if (!isVisible() || !isTracked(touch)) return;
    // Unlike a release, a cancelled touch starts no inertia.
    mTouches.erase(std::find(mTouches.begin(), mTouches.end(), touch));
    touch->release();
    if (mTouches.empty()) {
        mDragging = false;
        mTouchMoved = false;
    }
}

void TamoScrollView::setTouchEnabled(bool enabled) {
    engine::Layer::setTouchEnabled(enabled);
    if (!enabled) {
        // Forgets the gesture in progress and gives back its references, so that an old finger
        // does not count towards the three when touches are enabled again.
        mDragging = false;
        mTouchMoved = false;
        for (engine::Touch* touch : mTouches)
            touch->release();
        mTouches.clear();
    }
}
