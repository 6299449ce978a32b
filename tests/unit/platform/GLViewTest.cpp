/*
 * Checks how a view maps a 960 by 640 design onto frames of other shapes, and how platform touches
 * travel back through that mapping. The plain tests set a frame and a ShowAll design, then compare
 * scale, viewport and conversions with worked numbers. The touch tests hang a dispatcher with one
 * delegate on the view, feed it pixel arrays and read what the delegate recorded. Frame, design
 * size and dispatcher are set before the first touch goes in.
 */
#include "engine/platform/GLView.h"

#include <gtest/gtest.h>

#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "support/DirectorFixture.h"

namespace {

using namespace engine;

struct Fit {
    float frameW, frameH;
    float scale;
    Rect viewport;
};

TEST(GLView, ShowAllScalesUniformlyAndLetterboxes) {
    // The scale is the smaller of the two ratios, and the spare pixels are split evenly. For
    // 1280x720 the ratios are 1.333 and 1.125, so 1.125 gives a width of 1080 and a bar of (1280 -
    // 1080) / 2 = 100 on either side.
    const Fit cases[] = {
        {960, 640, 1.0f, Rect(0, 0, 960, 640)},
        {1920, 1280, 2.0f, Rect(0, 0, 1920, 1280)},
        {1280, 720, 1.125f, Rect(100, 0, 1080, 720)},                  // wider: bars left and right
        {800, 800, 0.8333333f, Rect(0, 133.33333f, 800, 533.33333f)},  // taller: bars above and below
    };
    for (const Fit& c : cases) {
        GLView view;
        view.setFrameSize(c.frameW, c.frameH);
        view.setDesignResolutionSize(960, 640, ResolutionPolicy::ShowAll);
        EXPECT_NEAR(view.getScaleX(), c.scale, 1e-5f) << c.frameW << "x" << c.frameH;
        EXPECT_EQ(view.getScaleX(), view.getScaleY());
        const Rect& vp = view.getViewPortRect();
        EXPECT_NEAR(vp.origin.x, c.viewport.origin.x, 1e-3f);
        EXPECT_NEAR(vp.origin.y, c.viewport.origin.y, 1e-3f);
        EXPECT_NEAR(vp.size.width, c.viewport.size.width, 1e-3f);
        EXPECT_NEAR(vp.size.height, c.viewport.size.height, 1e-3f);
        EXPECT_EQ(view.getVisibleSize(), Size(960, 640));
        EXPECT_EQ(view.getFrameSize(), Size(c.frameW, c.frameH));
    }
}

TEST(GLView, ConvertsPixelsToDesignPointsAndBack) {
    GLView view;
    view.setFrameSize(1280, 720);
    view.setDesignResolutionSize(960, 640, ResolutionPolicy::ShowAll);
    // The left bar comes off before the division: (640 - 100) / 1.125 = 480, and 360 / 1.125 =
    // 320. The rectangle below runs the same sum backwards.
    Point p = view.convertPixelToViewPoint(Point(100 + 540, 360));
    EXPECT_NEAR(p.x, 480, 1e-3f);
    EXPECT_NEAR(p.y, 320, 1e-3f);
    Rect box = view.convertDesignRectToPixels(Rect(0, 0, 480, 320));
    EXPECT_EQ(box, Rect(100, 0, 540, 360));
}

// GoogleTest wants one fixture class per suite, so the TEST_F cases need a suite name apart from
// the plain GLView tests.
class GLViewTouches : public testing_support::DirectorFixture {};

TEST_F(GLViewTouches, PlatformTouchesArriveInDesignPoints) {
    struct Grab : TouchDelegate {
        Point view, gl;
        // An end adds 1 and a cancel adds 10, so the total tells which came: 1 after the end, 11
        // once the second touch is cancelled.
        int ended = 0;
        // Returning true claims the touch; a targeted delegate hears of the end or cancel only for
        // touches it has claimed.
        bool onTouchBegan(Touch* t, Event*) override {
            view = t->getLocationInView();
            gl = t->getLocation();
            return true;
        }
        void onTouchEnded(Touch*, Event*) override { ++ended; }
        void onTouchCancelled(Touch*, Event*) override { ended += 10; }
    } grab;
    TouchDispatcher dispatcher;
    dispatcher.addTargetedDelegate(&grab, 0, true);
    GLView view;
    view.setFrameSize(1280, 720);
    view.setDesignResolutionSize(960, 640, ResolutionPolicy::ShowAll);
    view.setTouchDispatcher(&dispatcher);

    int id = 3;
    float x = 100 + 112.5f, y = 45;  // pixels, top left: design (100, 40) in view space
    view.handleTouchesBegin(1, &id, &x, &y);
    EXPECT_NEAR(grab.view.x, 100, 1e-3f);
    EXPECT_NEAR(grab.view.y, 40, 1e-3f);
    EXPECT_NEAR(grab.gl.y, 600, 1e-3f);
    EXPECT_EQ(view.activeTouchCount(), 1u);
    view.handleTouchesEnd(1, &id, &x, &y);
    EXPECT_EQ(grab.ended, 1);
    EXPECT_EQ(view.activeTouchCount(), 0u);

    // Id 3 is free again after its end, so this begins a new touch for the cancel to find.
    view.handleTouchesBegin(1, &id, &x, &y);
    view.cancelAllTouches();
    EXPECT_EQ(grab.ended, 11);
    EXPECT_EQ(view.activeTouchCount(), 0u);
}

// A platform event's moment rides on its touch to every handler, and a button's callbacks find
// it on the dispatcher while the touch is being handed out; an event without one has none.
TEST_F(GLViewTouches, AnEventsMomentReachesTheHandlersWithItsTouch) {
    struct Handler : TouchDelegate {
        TouchDispatcher* dispatcher = nullptr;
        std::vector<double> times, seen;
        bool onTouchBegan(Touch* t, Event*) override {
            times.push_back(t->getTime());
            seen.push_back(dispatcher->getCurrentTouchTime());
            return true;
        }
        void onTouchEnded(Touch* t, Event*) override {
            times.push_back(t->getTime());
            seen.push_back(dispatcher->getCurrentTouchTime());
        }
    } handler;
    TouchDispatcher dispatcher;
    handler.dispatcher = &dispatcher;
    dispatcher.addTargetedDelegate(&handler, 0, true);
    GLView view;
    view.setFrameSize(960, 640);
    view.setDesignResolutionSize(960, 640, ResolutionPolicy::ShowAll);
    view.setTouchDispatcher(&dispatcher);
    int id = 1;
    float x = 10, y = 10;
    view.handleTouchesBegin(1, &id, &x, &y, 12.5);
    view.handleTouchesEnd(1, &id, &x, &y, 12.75);
    // Left without a moment, this touch must carry kNoTime. The comparison below uses ==, so that
    // constant has to equal itself, which a NaN would not.
    view.handleTouchesBegin(1, &id, &x, &y);
    EXPECT_EQ((std::vector<double>{12.5, 12.75, Touch::kNoTime}), handler.times);
    EXPECT_EQ(handler.times, handler.seen);
    EXPECT_EQ(Touch::kNoTime, dispatcher.getCurrentTouchTime()) << "outside a dispatch";
}

}  // namespace
