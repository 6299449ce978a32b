/*
 * Drives a scroll view with synthetic touches and stepped frames, and checks its offset, zoom,
 * velocity and callbacks against numbers worked out by hand. A typical test builds a view in the
 * shared scene, drags it with timed touch moves, ends the touch and then runs frames until the
 * inertia stops. Offsets are the container's position with y pointing up, so the most negative y
 * shows the top of the content and 0 shows its bottom. Flings and spring-backs are compared with a
 * closed-form cubic of elapsed time, which is why the clock must advance between touch events.
 */
#include "toolkit/TamoScrollView.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ToolkitTestSupport.h"
#include "engine/input/Touch.h"

namespace {

using engine::Point;
using engine::Size;

// Scale of the inertia curve in units: the stretch from tau 0 to 1 covers kA units. The slope at
// tau 0 is 3 × kA, about 2000 units per second, so faster releases start at a negative tau.
constexpr double kA = 666.6667;

// Distance covered t seconds after a release at speed v, along the inertia's cubic.
double inertiaDistance(double v, double t) {
    // Solves 3 × kA × (1 − tau)² = v for the point where the curve has the release speed. For v =
    // 4000 this gives 1 − √2, about −0.414, leaving about 1.414 s to run. v must be a magnitude,
    // since a negative value has no real root.
    double tau0 = 1.0 - std::sqrt(v / (3.0 * kA));
    // The curve is flat at tau = 1 and climbs again beyond it, so without this cap the distance
    // would go on growing after the motion has ended.
    double tau = std::min(tau0 + t, 1.0);
    // Equal to 1 − (1 − x)³, so the distance still to go shrinks with the cube of the remaining
    // time.
    auto g = [](double x) { return x * x * x - 3.0 * x * x + 3.0 * x; };
    return kA * (g(tau) - g(tau0));
}

class TamoScrollViewTest : public toolkit_test::SceneFixture {
  protected:
    // A 320 × 480 view at the scene's origin over content of the given size.
    TamoScrollView* makeView(Size content) {
        TamoScrollView* view = TamoScrollView::create(Size(320.0f, 480.0f));
        view->setContentSize(content);
        mScene->addChild(view);
        return view;
    }

    // A one-finger drag: down, then each step moves the finger by `step` 10 ms later.
    engine::Touch* drag(TamoScrollView* view, Point from, Point step, int moves) {
        // The touch always gets id 1, so a test that adds fingers during the drag must give them
        // other ids.
        engine::Touch* touch = makeTouch(1, from);
        // EXPECT rather than ASSERT, because the fatal form returns without a value and so cannot
        // be used in a function that returns a pointer.
        EXPECT_TRUE(view->onTouchBegan(touch, nullptr));
        Point at = from;
        for (int i = 0; i < moves; ++i) {
            // The clock moves before the event is delivered, so successive events are 10 ms apart.
            // The release velocity is worked out from these intervals.
            mNow += 10;
            at += step;
            moveTouch(touch, at);
            view->onTouchMoved(touch, nullptr);
        }
        // The finger is still down here; the caller ends or cancels it. The first move past the
        // threshold only arms the drag, so five moves of −40 shift the offset by −160, not −200.
        return touch;
    }

    // Runs frames until both inertia updates have stopped; answers the frames it took.
    int settle(TamoScrollView* view, int limit = 600) {
        int count = 0;
        // The limit keeps inertia that never stops from hanging the test: 600 frames are 10 s at
        // 60 frames per second. A result equal to the limit can mean that the view had not come to
        // rest.
        while ((view->isVerticalInertiaRunning() || view->isHorizontalInertiaRunning()) && count < limit) {
            frame();
            ++count;
        }
        return count;
    }
};

TEST_F(TamoScrollViewTest, DefaultsAndBounds) {
    TamoScrollView* view = TamoScrollView::create();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getViewSize(), Size(200.0f, 200.0f));
    EXPECT_EQ(view->getDirection(), TamoScrollView::kDirectionVertical);
    EXPECT_TRUE(view->hasClippingArea());
    EXPECT_TRUE(view->isTouchEnabled());
    ASSERT_NE(view->getContainer(), nullptr);
    EXPECT_EQ(view->getContainer()->getParent(), view);

    view->setContentSize(Size(500.0f, 1000.0f));
    EXPECT_EQ(view->getContainer()->getContentSize(), Size(500.0f, 1000.0f));
    // View size minus content size: 200 − 500 = −300 and 200 − 1000 = −800.
    EXPECT_EQ(view->minContainerOffset(), Point(-300.0f, -800.0f));
    EXPECT_EQ(view->maxContainerOffset(), Point(0.0f, 0.0f));
    // Short and narrow content: pinned to the top left.
    view->setContentSize(Size(100.0f, 50.0f));
    // Both bounds coincide, so there is nowhere to scroll. With y pointing up, the content is
    // lifted by 200 − 50 = 150 to touch the top, while x stays at 0 rather than becoming 200 −
    // 100.
    EXPECT_EQ(view->minContainerOffset(), Point(0.0f, 150.0f));
    EXPECT_EQ(view->maxContainerOffset(), Point(0.0f, 150.0f));
}

TEST_F(TamoScrollViewTest, ChildrenGoIntoTheContainer) {
    TamoScrollView* view = makeView(Size(320.0f, 1000.0f));
    engine::Node* child = engine::Node::create();
    child->setAnchorPoint(Point(0.5f, 0.5f));
    view->addChild(child, 3, 77);
    EXPECT_EQ(child->getParent(), view->getContainer());
    // Adding the child through the view replaced the centred anchor set above with the bottom left
    // corner.
    EXPECT_EQ(child->getAnchorPoint(), Point(0.0f, 0.0f));
    EXPECT_EQ(child->getTag(), 77);
    EXPECT_EQ(view->getChildrenCount(), 1u);
}

TEST_F(TamoScrollViewTest, OffsetIsClampedToBoundsWidenedByTheMargins) {
    TamoScrollView* view = makeView(Size(320.0f, 2000.0f));
    view->setContentOffset(Point(0.0f, -5000.0f));
    // The lower bound is 480 − 2000 = −1520.
    EXPECT_EQ(view->getContentOffset(), Point(0.0f, -1520.0f));
    view->setContentOffset(Point(40.0f, 300.0f));
    // The content is exactly as wide as the view, so both x bounds are 0 and the requested 40 is
    // dropped.
    EXPECT_EQ(view->getContentOffset(), Point(0.0f, 0.0f));
    view->setHeadBounceHeight(100.0f);
    view->setTailBounceHeight(30.0f);
    view->setContentOffset(Point(0.0f, -5000.0f));
    // The head margin extends the lower bound, −1520 − 100 = −1620; the tail margin extends the
    // upper one, from 0 to 30.
    EXPECT_EQ(view->getContentOffset(), Point(0.0f, -1620.0f));
    view->setContentOffset(Point(0.0f, 300.0f));
    EXPECT_EQ(view->getContentOffset(), Point(0.0f, 30.0f));
}

TEST_F(TamoScrollViewTest, DragStartsPastTheThresholdAndItsFirstMoveIsZero) {
    // Without a view the screen has 160 dots per inch at one pixel per point: 0.04375 inch = 7 points.
    TamoScrollView* view = makeView(Size(320.0f, 2000.0f));
    // Halfway between the bounds −1520 and 0, so no clamping can hide or imitate a movement.
    view->setContentOffset(Point(0.0f, -760.0f));
    engine::Touch* touch = makeTouch(1, Point(100.0f, 240.0f));
    ASSERT_TRUE(view->onTouchBegan(touch, nullptr));
    EXPECT_TRUE(view->isDragging());

    moveTouch(touch, Point(100.0f, 233.6f));  // 0.04 inch
    view->onTouchMoved(touch, nullptr);
    EXPECT_FALSE(view->isTouchMoved());
    EXPECT_EQ(view->getContentOffset().y, -760.0f);

    // 10 points from the start is 0.0625 inch, above the 0.04375 limit. The offset stays put, so
    // the content does not jump by the distance used up in reaching the threshold.
    moveTouch(touch, Point(100.0f, 230.0f));  // past the threshold: arms the drag only
    view->onTouchMoved(touch, nullptr);
    EXPECT_TRUE(view->isTouchMoved());
    EXPECT_EQ(view->getContentOffset().y, -760.0f);

    moveTouch(touch, Point(130.0f, 220.0f));  // follows the finger, vertically only
    view->onTouchMoved(touch, nullptr);
    // Only the 10 points since the arming move count, and the 30 points sideways are discarded
    // because the view scrolls vertically.
    EXPECT_EQ(view->getContentOffset(), Point(0.0f, -770.0f));
    EXPECT_EQ(view->getScrollDistance(), Point(0.0f, -10.0f));
}

TEST_F(TamoScrollViewTest, ShortContentStaysAtTheTopWhateverTheDrag) {
    TamoScrollView* view = makeView(Size(320.0f, 100.0f));
    view->setContentOffset(Point(0.0f, 0.0f));
    // The requested 0 is clamped at once, because both y bounds are 480 − 100 = 380.
    EXPECT_EQ(view->getContentOffset().y, 380.0f);
    engine::Touch* touch = drag(view, Point(100.0f, 200.0f), Point(0.0f, -30.0f), 4);
    EXPECT_EQ(view->getContentOffset().y, 380.0f);
    // The finger had reached y = 80, so this is a jump of 320 the other way, testing the opposite
    // bound as well.
    moveTouch(touch, Point(100.0f, 400.0f));
    view->onTouchMoved(touch, nullptr);
    EXPECT_EQ(view->getContentOffset().y, 380.0f);
    view->onTouchEnded(touch, nullptr);
    settle(view);
    EXPECT_EQ(view->getContentOffset().y, 380.0f);
}

TEST_F(TamoScrollViewTest, ReleaseVelocityComesFromTheLastThreeSamplesAndIsCapped) {
    struct Case {
        float stepPerTenMs;
        float velocity;
    };
    // The samples pair each delta with the interval between the two events before it.
    const Case cases[] = {
        {-10.0f, -1000.0f}, {-30.0f, -3000.0f}, {-40.0f, -4000.0f}, {-60.0f, -4000.0f}, {25.0f, 2500.0f}};
    // A step of −10 in 10 ms is −1000 units per second. The −60 row would give −6000 and is held
    // at −4000 with its sign kept, while −40 lands exactly on the cap.
    for (const Case& c : cases) {
        TamoScrollView* view = makeView(Size(320.0f, 20000.0f));
        // Far from both bounds, −19520 and 0, so the drag is not cut short at an edge.
        view->setContentOffset(Point(0.0f, -10000.0f));
        engine::Touch* touch = drag(view, Point(100.0f, 240.0f), Point(0.0f, c.stepPerTenMs), 5);
        view->onTouchEnded(touch, nullptr);
        EXPECT_FLOAT_EQ(view->getVerticalVelocity(), c.velocity) << c.stepPerTenMs;
        EXPECT_EQ(view->getHorizontalVelocity(), 0.0f);
        EXPECT_TRUE(view->isVerticalInertiaRunning());
        // Takes the still coasting view out of the scene before the next case adds its own.
        view->removeFromParent();
    }
}

TEST_F(TamoScrollViewTest, FlingFollowsTheCubicInTime) {
    TamoScrollView* view = makeView(Size(320.0f, 20000.0f));
    view->setContentOffset(Point(0.0f, -10000.0f));
    engine::Touch* touch = drag(view, Point(100.0f, 400.0f), Point(0.0f, -40.0f), 5);
    // Read before the release, so that the distances below cover the inertia alone and not the
    // drag.
    float released = view->getContentOffset().y;
    view->onTouchEnded(touch, nullptr);
    ASSERT_FLOAT_EQ(view->getVerticalVelocity(), -4000.0f);

    // Distance travelled after n frames of 1/60 s, against the closed form.
    const int checkpoints[] = {15, 30, 60};
    int done = 0;
    for (int n : checkpoints) {
        // Checkpoints are totals, so only the difference is run: 15, 15, then 30 frames. The
        // expected distances are about 833.6, 1376 and 1838 units.
        frames(n - done);
        done = n;
        double expected = inertiaDistance(4000.0, n / 60.0);
        EXPECT_NEAR(released - view->getContentOffset().y, expected, 0.5) << "after " << n << " frames";
    }
    int more = settle(view);
    double seconds = (done + more) / 60.0;
    double travelled = released - view->getContentOffset().y;
    // About 666.6667 × (4000 ÷ 2000)^(3/2) = 1885.6 units over about √2 s; it stops once a frame
    // moves less than one unit, a little before the curve's end.
    EXPECT_NEAR(travelled, 1885.6, 3.0);
    EXPECT_GT(seconds, 1.1);
    EXPECT_LE(seconds, std::sqrt(2.0) + 1.0 / 60.0);
    EXPECT_FALSE(view->isVerticalInertiaRunning());
}

TEST_F(TamoScrollViewTest, SpringBackAfterAFlingPastTheTop) {
    TamoScrollView* view = makeView(Size(320.0f, 2000.0f));
    view->setHeadBounceHeight(100.0f);
    // The drag adds −160 and leaves the offset at −1460, only 60 units short of the edge. A fling
    // that could cover about 1886 units is therefore sure to run into the margin.
    view->setContentOffset(Point(0.0f, -1300.0f));  // 220 units from the top
    engine::Touch* touch = drag(view, Point(100.0f, 400.0f), Point(0.0f, -40.0f), 5);
    view->onTouchEnded(touch, nullptr);
    float lowest = view->getContentOffset().y;
    bool bounced = false;
    // Stepped by hand instead of with settle(), because the deepest offset and the bounce state
    // have to be sampled after each frame; both have passed by the time the view rests.
    for (int i = 0; i < 600 && view->isVerticalInertiaRunning(); ++i) {
        frame();
        lowest = std::min(lowest, view->getContentOffset().y);
        bounced = bounced || view->getVerticalBounceState() == 1;
    }
    EXPECT_TRUE(bounced);
    EXPECT_FLOAT_EQ(lowest, -1620.0f);                // at most 100 beyond the top edge
    EXPECT_EQ(view->getContentOffset().y, -1520.0f);  // and back exactly to it
    EXPECT_FALSE(view->isVerticalInertiaRunning());
}

TEST_F(TamoScrollViewTest, UnOverScrollReturnsInTheCubicsTime) {
    TamoScrollView* view = makeView(Size(320.0f, 2000.0f));
    // The margin has to be set first, otherwise the offset of 80 on the next line would be clamped
    // to 0 and there would be nothing to return from.
    view->setTailBounceHeight(80.0f);
    view->setContentOffset(Point(0.0f, 80.0f));  // 80 past the bottom edge
    view->checkAndDoUnOverScroll();
    // The sign tells the edge: −1 for a return from beyond the bottom, 1 for one from beyond the
    // top.
    EXPECT_EQ(view->getVerticalBounceState(), -1);
    EXPECT_LT(view->getVerticalVelocity(), 0.0f);
    double speed = -view->getVerticalVelocity();
    // The starting speed whose whole curve is exactly 80 units long, from kA × (v ÷ (3 ×
    // kA))^(3/2) = 80. That makes v about 487 units per second.
    EXPECT_NEAR(speed, 3.0 * kA * std::pow(80.0 / kA, 2.0 / 3.0), 0.01);
    frames(6);
    EXPECT_NEAR(80.0 - view->getContentOffset().y, inertiaDistance(speed, 0.1), 0.05);
    // Includes the six frames already run, so the count covers the whole return.
    int count = 6 + settle(view);
    EXPECT_EQ(view->getContentOffset().y, 0.0f);
    // The cubic reaches the bound after |d ÷ A|^(1/3) s (0.49 s for 80 units); the last frames,
    // each moving less than a unit, are cut short by setting the bound exactly.
    EXPECT_LE(count / 60.0, std::cbrt(80.0 / kA) + 1.0 / 60.0);
    EXPECT_GT(count / 60.0, 0.25);
}

TEST_F(TamoScrollViewTest, NewTouchStopsInertia) {
    TamoScrollView* view = makeView(Size(320.0f, 20000.0f));
    view->setContentOffset(Point(0.0f, -10000.0f));
    engine::Touch* first = drag(view, Point(100.0f, 400.0f), Point(0.0f, -40.0f), 5);
    view->onTouchEnded(first, nullptr);
    frames(5);
    engine::Touch* second = makeTouch(2, Point(100.0f, 300.0f));
    ASSERT_TRUE(view->onTouchBegan(second, nullptr));
    frame();
    // Read one frame after the touch, so the test asks for stillness from then on rather than at
    // the very instant of the touch.
    float held = view->getContentOffset().y;
    frames(5);
    EXPECT_EQ(view->getContentOffset().y, held);
    EXPECT_FALSE(view->isVerticalInertiaRunning());
}

TEST_F(TamoScrollViewTest, TouchRefusals) {
    TamoScrollView* view = makeView(Size(320.0f, 2000.0f));
    // Outside the view rectangle.
    EXPECT_FALSE(view->onTouchBegan(makeTouch(9, Point(400.0f, 100.0f)), nullptr));
    EXPECT_EQ(view->trackedTouchCount(), 0u);

    // Two fingers pinch; a third is tracked to no effect; a fourth is refused.
    engine::Touch* a = makeTouch(1, Point(50.0f, 100.0f));
    engine::Touch* b = makeTouch(2, Point(150.0f, 100.0f));
    ASSERT_TRUE(view->onTouchBegan(a, nullptr));
    ASSERT_TRUE(view->onTouchBegan(b, nullptr));
    // The second finger ends the drag that the first one began, even though this view was created
    // without a zoom range.
    EXPECT_FALSE(view->isDragging());
    engine::Touch* c = makeTouch(3, Point(200.0f, 200.0f));
    EXPECT_TRUE(view->onTouchBegan(c, nullptr));
    EXPECT_EQ(view->trackedTouchCount(), 3u);
    EXPECT_FALSE(view->isDragging());
    EXPECT_FALSE(view->onTouchBegan(makeTouch(4, Point(250.0f, 250.0f)), nullptr));
    EXPECT_EQ(view->trackedTouchCount(), 3u);
    view->onTouchEnded(a, nullptr);
    view->onTouchEnded(b, nullptr);
    view->onTouchEnded(c, nullptr);
    EXPECT_EQ(view->trackedTouchCount(), 0u);
    EXPECT_FALSE(view->isVerticalInertiaRunning()) << "a pinch ends without inertia";

    // A finger put down while a drag is moving.
    engine::Touch* dragger = drag(view, Point(100.0f, 300.0f), Point(0.0f, -20.0f), 3);
    ASSERT_TRUE(view->isTouchMoved());
    // The point is inside the view and just one finger is tracked, so it is the moving drag that
    // causes the refusal.
    EXPECT_FALSE(view->onTouchBegan(makeTouch(5, Point(120.0f, 120.0f)), nullptr));
    view->onTouchCancelled(dragger, nullptr);
    EXPECT_FALSE(view->isDragging());
    EXPECT_FALSE(view->isVerticalInertiaRunning()) << "a cancelled drag starts no inertia";

    // An invisible view takes nothing.
    view->setVisible(false);
    EXPECT_FALSE(view->onTouchBegan(makeTouch(6, Point(100.0f, 100.0f)), nullptr));
}

TEST_F(TamoScrollViewTest, PinchZoomsAboutTheFingersCentre) {
    TamoScrollView* view = TamoScrollView::create(Size(200.0f, 200.0f), 0.5f, 2.0f);
    view->setContentSize(Size(400.0f, 400.0f));
    view->setDirection(TamoScrollView::kDirectionBoth);
    mScene->addChild(view);
    view->setContentOffset(Point(-100.0f, -100.0f));
    EXPECT_TRUE(view->isZoomEnabled());

    engine::Touch* a = makeTouch(1, Point(50.0f, 100.0f));
    engine::Touch* b = makeTouch(2, Point(150.0f, 100.0f));
    ASSERT_TRUE(view->onTouchBegan(a, nullptr));
    ASSERT_TRUE(view->onTouchBegan(b, nullptr));
    moveTouch(a, Point(0.0f, 100.0f));
    moveTouch(b, Point(200.0f, 100.0f));
    // Both touches are moved before this single event, and the view reads both positions. The gap
    // grows from 100 to 200, a factor of 2; with the first finger still at x = 50 it would be only
    // 1.5.
    view->onTouchMoved(b, nullptr);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 2.0f);
    // The content point that lay under the centre (100, 100) is still there.
    Point centre = view->getContainer()->convertToWorldSpace(Point(200.0f, 200.0f));
    EXPECT_NEAR(centre.x, 100.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 100.0f, 1e-3f);
    // Keeping content point 200 under the centre at scale 2 needs an offset of 100 − 200 × 2 =
    // −300.
    EXPECT_EQ(view->getContentOffset(), Point(-300.0f, -300.0f));

    // Clamped to the zoom range.
    moveTouch(a, Point(-400.0f, 100.0f));
    moveTouch(b, Point(600.0f, 100.0f));
    // The fingers are now 1000 apart, ten times the first gap, yet the scale stays at the upper
    // limit.
    view->onTouchMoved(b, nullptr);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 2.0f);
}

TEST_F(TamoScrollViewTest, ZoomWithoutPinchUsesTheViewCentreAndAnimates) {
    TamoScrollView* view = TamoScrollView::create(Size(200.0f, 200.0f), 0.5f, 3.0f);
    view->setContentSize(Size(400.0f, 400.0f));
    mScene->addChild(view);
    view->setContentOffset(Point(-100.0f, -100.0f));
    view->setZoomScale(2.0f, true);
    // An animated zoom changes nothing until frames run. It is partway after 5 frames and finished
    // by the 15th, a quarter of a second in.
    EXPECT_FLOAT_EQ(view->getZoomScale(), 1.0f);
    frames(5);
    EXPECT_GT(view->getZoomScale(), 1.0f);
    EXPECT_LT(view->getZoomScale(), 2.0f);
    frames(10);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 2.0f);
    Point centre = view->getContainer()->convertToWorldSpace(Point(200.0f, 200.0f));
    EXPECT_NEAR(centre.x, 100.0f, 1e-2f);
    EXPECT_NEAR(centre.y, 100.0f, 1e-2f);

    TamoScrollView* plain = makeView(Size(320.0f, 1000.0f));
    plain->setZoomScale(2.0f);
    EXPECT_FLOAT_EQ(plain->getZoomScale(), 1.0f) << "zoom is off unless a range was given";
}

TEST_F(TamoScrollViewTest, AnimatedOffsetReachesItsTargetIn015Seconds) {
    TamoScrollView* view = makeView(Size(320.0f, 2000.0f));
    view->setContentOffset(Point(0.0f, -600.0f), true);
    EXPECT_EQ(view->getContentOffset().y, 0.0f);
    frames(4);
    EXPECT_LT(view->getContentOffset().y, 0.0f);
    EXPECT_GT(view->getContentOffset().y, -600.0f);
    // Ten frames in all, about 0.167 s, just past the 0.15 s duration; the check after four
    // frames, about 0.067 s, falls inside it.
    frames(6);
    EXPECT_EQ(view->getContentOffset().y, -600.0f);
    // relocateContainer brings an offset outside the bounds back in.
    view->setHeadBounceHeight(50.0f);
    view->setContentOffset(Point(0.0f, -1560.0f));
    view->relocateContainer(false);
    EXPECT_EQ(view->getContentOffset().y, -1520.0f);
}

TEST_F(TamoScrollViewTest, ClippingQueryUsesTheViewRectangle) {
    TamoScrollView* view = makeView(Size(320.0f, 2000.0f));
    view->setPosition(Point(100.0f, 50.0f));
    engine::Node* child = engine::Node::create();
    child->setContentSize(Size(50.0f, 50.0f));
    view->addChild(child);
    child->setPosition(Point(10.0f, 10.0f));
    // The points are in the child's own space: the child lies at (110, 60) in the scene, so (5, 5)
    // becomes (115, 65), inside the view rectangle. The next point becomes (510, 65), beyond the
    // right edge at 420.
    EXPECT_FALSE(child->checkClipped(Point(5.0f, 5.0f)));
    EXPECT_TRUE(child->checkClipped(Point(400.0f, 5.0f)));
    EXPECT_EQ(view->getViewRect(), engine::Rect(100.0f, 50.0f, 320.0f, 480.0f));
}

// Counts the notifications per axis, so a test can tell a missing report from a repeated one.
class EndRecorder : public TamoScrollEndListener {
  public:
    int horizontal = 0;
    int vertical = 0;
    void onHorizontalScrollEnd(TamoScrollView*) override { ++horizontal; }
    void onVerticalScrollEnd(TamoScrollView*) override { ++vertical; }
};

TEST_F(TamoScrollViewTest, ScrollEndListenerHearsEachAxisComeToRest) {
    EndRecorder ends;
    TamoScrollView* view = makeView(Size(320.0f, 20000.0f));
    // The view is handed the address of a local object, so the recorder must outlive any frame
    // that may still report to it.
    view->setScrollEndListener(&ends);
    view->setContentOffset(Point(0.0f, -10000.0f));
    engine::Touch* touch = drag(view, Point(100.0f, 400.0f), Point(0.0f, -20.0f), 5);
    view->onTouchEnded(touch, nullptr);
    frame();
    // Each axis reports separately: the horizontal one on the first frame after release, while the
    // vertical one is still coasting at about 2000 units per second.
    EXPECT_EQ(ends.horizontal, 1) << "no horizontal speed: at rest at once";
    EXPECT_EQ(ends.vertical, 0);
    settle(view);
    EXPECT_EQ(ends.vertical, 1);
    // The axis that was already at rest is not reported again during the frames the other one
    // needs to stop.
    EXPECT_EQ(ends.horizontal, 1);
}

}  // namespace
