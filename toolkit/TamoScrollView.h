#pragma once
// A scrolling viewport: a layer of fixed view size that shows a larger content node (the
// container) through a clipping window.
//
// One finger drags the container after a small start threshold (0.04375 inch); lifting it keeps
// the content moving with a decelerating inertia of its own per axis (a cubic ease-out from the
// release velocity, capped at 4000 units per second). The content may run past its edges only by
// the head and tail bounce margins (all 0 at first) and then springs back to the edge. Two
// fingers zoom the container about their midpoint when zoom is on. Content shorter than the view
// sits with its top at the view's top; narrower content sits at the left.
//
// The content offset is the container's position in the view's space (the container's anchor is
// its bottom-left corner). The view retains its container as its only direct child; the delegate
// and the scroll-end listener are not owned. Time for drag velocities comes from
// TamoUtil::getMillisecondNow; inertia steps take the frame time the scheduler gives.

#include <deque>
#include <utility>
#include <vector>

#include "engine/action/ActionTween.h"
#include "engine/layout/LayoutNodeLoadedListener.h"
#include "engine/scene/Layer.h"
#include "toolkit/TamoScrollEndListener.h"
#include "toolkit/TamoScrollViewDelegate.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

class TamoScrollView : public engine::Layer,
                       public engine::LayoutNodeLoadedListener,
                       public engine::ActionTweenDelegate {
  public:
    enum Direction { kDirectionHorizontal = 0, kDirectionVertical = 1, kDirectionBoth = 2 };

    // The release speed is capped to this, in units per second.
    static constexpr float kMaxFlingVelocity = 4000.0f;
    // The inertia's deceleration constant: a release at v travels A × (v ÷ 3A)^(3/2) units.
    static constexpr float kInertiaAcceleration = 666.6667f;
    // A drag starts once the finger has moved this far.
    static constexpr float kStartThresholdInches = 0.04375f;
    // The duration of an animated offset change.
    static constexpr float kAnimatedScrollDuration = 0.15f;

    // A 200 × 200 view with a plain layer as container.
    static TamoScrollView* create();
    static TamoScrollView* create(const engine::Size& viewSize, engine::Node* container = nullptr);
    static TamoScrollView* create(const engine::Size& viewSize, float minZoom, float maxZoom,
                                  engine::Node* container = nullptr);

    bool init() override;
    virtual bool initWithViewSize(const engine::Size& viewSize, engine::Node* container = nullptr);
    virtual bool initWithViewSize(const engine::Size& viewSize, float minZoom, float maxZoom,
                                  engine::Node* container = nullptr);
    ~TamoScrollView() override;

    // --- set-up -----------------------------------------------------------------------------
    void setViewSize(const engine::Size& size);
    const engine::Size& getViewSize() const { return mViewSize; }
    // Replaces the container (null is ignored); every other child goes with clean-up.
    void setContainer(engine::Node* container);
    engine::Node* getContainer() const { return mContainer; }
    // The container's size (the scrollable content), not the view's.
    const engine::Size& getContentSize() const;
    void setContentSize(const engine::Size& size) override;
    // While a layout reader builds the view, a content size sets the view size instead.
    void setLoadingFromLayout(bool loading) { mLoadingFromLayout = loading; }
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override { mLoadingFromLayout = false; }

    virtual void setDirection(int direction) { mDirection = direction; }
    int getDirection() const { return mDirection; }
    virtual void setHeadBounceHeight(float value) { mHeadBounceHeight = value; }
    virtual void setTailBounceHeight(float value) { mTailBounceHeight = value; }
    virtual void setHeadBounceWidth(float value) { mHeadBounceWidth = value; }
    virtual void setTailBounceWidth(float value) { mTailBounceWidth = value; }
    float getHeadBounceHeight() const { return mHeadBounceHeight; }
    float getTailBounceHeight() const { return mTailBounceHeight; }
    float getHeadBounceWidth() const { return mHeadBounceWidth; }
    float getTailBounceWidth() const { return mTailBounceWidth; }

    void setDelegate(TamoScrollViewDelegate* delegate) { mDelegate = delegate; }  // not owned
    TamoScrollViewDelegate* getDelegate() const { return mDelegate; }
    void setScrollEndListener(TamoScrollEndListener* listener) {
        mScrollEndListener = listener;
    }  // not owned

    // Children go into the container (the container itself goes into the view), with their
    // anchor counting for their position and set to (0, 0).
    void addChild(engine::Node* child) override;
    void addChild(engine::Node* child, int zOrder) override;
    void addChild(engine::Node* child, int zOrder, int tag) override;

    // --- offsets ----------------------------------------------------------------------------
    engine::Point getContentOffset() const;
    engine::Point maxContainerOffset() const;
    engine::Point minContainerOffset() const;
    // Moves the container at once (clamped to the bounds widened by the bounce margins) or, when
    // animated, over 0.15 s (unclamped); the delegate hears of every move.
    void setContentOffset(const engine::Point& offset, bool animated = false);
    void setContentOffsetInDuration(const engine::Point& offset, float seconds);
    // Brings the offset back inside its bounds along the axes of the direction.
    void relocateContainer(bool animated);
    virtual void stopScrollAnimation();
    // Starts the spring-back of every axis that lies outside its bounds.
    virtual void checkAndDoUnOverScroll();

    void pause(engine::Ref* sender);
    void resume(engine::Ref* sender);

    // --- zoom -------------------------------------------------------------------------------
    virtual void setZoomEnabled(bool enabled) { mZoomEnabled = enabled; }
    bool isZoomEnabled() const { return mZoomEnabled; }
    float getZoomScale() const;
    // Scales the container (clamped to the zoom range) about the pinch centre, or the view's
    // centre when no pinch is going on, keeping that point over the same content.
    void setZoomScale(float scale);
    void setZoomScale(float scale, bool animated);
    void setZoomScaleInDuration(float scale, float seconds);
    // Applies each value of the "zoomScale" tween.
    void updateTweenAction(float value, const std::string& key) override;

    // --- state ------------------------------------------------------------------------------
    bool isDragging() const { return mDragging; }
    bool isTouchMoved() const { return mTouchMoved; }
    std::size_t trackedTouchCount() const { return mTouches.size(); }
    float getVerticalVelocity() const { return mVerticalVelocity; }
    float getHorizontalVelocity() const { return mHorizontalVelocity; }
    int getVerticalBounceState() const { return mVerticalBounceState; }
    int getHorizontalBounceState() const { return mHorizontalBounceState; }
    bool isVerticalInertiaRunning() const;
    bool isHorizontalInertiaRunning() const;
    const engine::Point& getScrollDistance() const { return mScrollDistance; }

    // --- drawing and touches ----------------------------------------------------------------
    // The view's rectangle in world space.
    engine::Rect getViewRect() const;
    bool hasClippingArea() const override { return mClipping; }
    engine::Rect getClippingRect() const override;
    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentToWorld) override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    void setTouchEnabled(bool enabled) override;

    // The inertia steps, scheduled every frame after a release (public so that tests and bots can
    // reason about them; the scheduler calls them).
    void computeScrollY(float dt);
    void computeScrollX(float dt);

  protected:
    TamoScrollView() = default;

    void performedAnimatedScroll(float dt);
    void stoppedAnimatedScroll(engine::Node* node);
    bool isTracked(engine::Touch* touch) const;
    // One inertia step along an axis (0 = x, 1 = y); answers whether the axis keeps moving.
    bool stepInertia(int axis, float dt);
    // The scheduled inertia of an axis: steps it, and ends it (telling the listener when the
    // axis came to rest) once it stops or a drag takes over.
    void runInertia(int axis, float dt);

    TamoScrollViewDelegate* mDelegate = nullptr;  // not owned
    bool mDragging = false;
    engine::Node* mContainer = nullptr;  // retained as the view's child
    bool mTouchMoved = false;
    bool mClipping = false;
    engine::Point mScrollDistance;
    engine::Point mTouchPoint;
    float mTouchLength = 0.0f;
    std::vector<engine::Touch*> mTouches;  // retained
    float mMinScale = 0.0f;
    float mMaxScale = 0.0f;
    engine::Size mViewSize;
    bool mScissorRestored = false;
    float mHeadBounceWidth = 0.0f;
    float mTailBounceWidth = 0.0f;
    float mHeadBounceHeight = 0.0f;
    float mTailBounceHeight = 0.0f;
    long long mLastTime = 0;
    int mLastInterval = 0;
    float mVerticalVelocity = 0.0f;
    float mVerticalInitialVelocity = 0.0f;
    int mVerticalBounceState = 0;
    float mHorizontalVelocity = 0.0f;
    float mHorizontalInitialVelocity = 0.0f;
    int mHorizontalBounceState = 0;
    bool mZoomEnabled = false;
    std::deque<std::pair<engine::Point, int>> mDragSamples;  // (delta, interval in ms), at most 3
    int mDirection = kDirectionVertical;
    TamoScrollEndListener* mScrollEndListener = nullptr;  // not owned
    bool mLoadingFromLayout = false;                      // while a layout reader builds the view
};
