/*
 * Applies input actions to an InputRouter and checks what arrives at the far end. Script text is
 * parsed into actions for numbered frames, the router turns them into touches on the GLView, and
 * the view passes those to its TouchDispatcher; the back key travels through the Director's keypad
 * dispatcher instead. The test sets the frame number on its handlers before it applies the actions
 * of that frame, so each recorded call tells when it came. Resizing and quitting are checked with
 * actions built by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/KeypadDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Director.h"
#include "launcher/InputRouter.h"
#include "launcher/InputScript.h"

namespace {

using launcher::InputRouter;
using launcher::InputScript;

// A touch handler that notes on which frame each phase reached it, and where (GL points).
struct Seen {
    std::string phase;
    long frame;
    int id;
    float x, y;
};

class FrameNotingHandler : public engine::TouchDelegate {
  public:
    // Claiming the touch is what brings its later phases to this handler.
    bool onTouchBegan(engine::Touch* t, engine::Event*) override {
        note("began", t);
        return true;
    }
    void onTouchMoved(engine::Touch* t, engine::Event*) override { note("moved", t); }
    void onTouchEnded(engine::Touch* t, engine::Event*) override { note("ended", t); }
    void onTouchCancelled(engine::Touch* t, engine::Event*) override { note("cancelled", t); }
    // Copies the values out, because the touch object itself changes as the touch moves on.
    void note(const char* phase, engine::Touch* t) {
        seen.push_back({phase, frame, t->getID(), t->getLocation().x, t->getLocation().y});
    }
    long frame = 0;
    std::vector<Seen> seen;
};

class BackCounter : public engine::KeypadDelegate {
  public:
    void keyBackClicked() override { frames.push_back(frame); }
    long frame = 0;
    std::vector<long> frames;
};

TEST(InputRouter, ScriptedInputReachesTouchHandlersOnTheFramesTheScriptNames) {
    // A window twice the design size: script points must still land on design points.
    engine::GLView view;
    // The scale is 2 in both directions, so a script point passed on as a window pixel would
    // arrive at half its value.
    view.setFrameSize(1920, 1280);
    view.setDesignResolutionSize(960, 640, engine::ResolutionPolicy::ShowAll);
    engine::TouchDispatcher dispatcher;
    view.setTouchDispatcher(&dispatcher);
    FrameNotingHandler handler;
    dispatcher.addTargetedDelegate(&handler, 0, true);
    BackCounter back;
    // This dispatcher belongs to the shared Director and outlives the test, so the local delegate
    // is removed again after the loop.
    engine::Director::getInstance()->getKeypadDispatcher()->addDelegate(&back);

    InputScript script;
    std::string error;
    // Touch 2, still down at frame 41, is cancelled by going to the background, and the tap at 42
    // is dropped because the game is still there. The tap at 50 begins on its own frame and ends
    // on the next.
    ASSERT_TRUE(
        script.parse("10 down 100 200\n11 move 120 210\n12 up 120 210\n"
                     "20 press left\n23 release left\n30 back\n"
                     "40 down 300 300 2\n41 background\n42 tap 10 10\n45 foreground\n50 tap 480 320\n",
                     error))
        << error;
    InputRouter router;
    router.setView(&view);
    int backgrounds = 0, foregrounds = 0;
    router.onBackground = [&] { ++backgrounds; };
    router.onForeground = [&] { ++foregrounds; };
    // Runs on past the last script line, so the end of the final tap on frame 51 is seen as well.
    for (long frame = 0; frame < 60; ++frame) {
        handler.frame = back.frame = frame;
        for (const auto& action : script.eventsAt(frame))
            router.apply(action);
    }
    engine::Director::getInstance()->getKeypadDispatcher()->removeDelegate(&back);

    std::vector<std::string> expected = {"began@10", "moved@11",     "ended@12", "began@20", "ended@23",
                                         "began@40", "cancelled@41", "began@50", "ended@51"};
    std::vector<std::string> got;
    for (const Seen& s : handler.seen)
        got.push_back(s.phase + "@" + std::to_string(s.frame));
    ASSERT_EQ(expected, got);
    EXPECT_NEAR(100.0f, handler.seen[0].x, 0.01f);
    EXPECT_NEAR(200.0f, handler.seen[0].y, 0.01f);
    EXPECT_NEAR(120.0f, handler.seen[1].x, 0.01f);
    // The left lane key holds a touch of its own on the lane button.
    EXPECT_EQ(InputRouter::kLeftLaneTouch, handler.seen[3].id);
    EXPECT_NEAR(95.0f, handler.seen[3].x, 0.01f);
    EXPECT_NEAR(260.0f, handler.seen[3].y, 0.01f);
    // The optional last number of a "down" line arrives as the touch id.
    EXPECT_EQ(2, handler.seen[5].id);
    EXPECT_NEAR(480.0f, handler.seen[7].x, 0.01f);
    EXPECT_EQ((std::vector<long>{30}), back.frames);
    EXPECT_EQ(1, backgrounds);
    EXPECT_EQ(1, foregrounds);
}

TEST(InputRouter, QuitAndResizeAreHandedOn) {
    engine::GLView view;
    view.setFrameSize(960, 640);
    InputRouter router;
    router.setView(&view);
    float width = 0, height = 0;
    router.onResize = [&](float w, float h) {
        width = w;
        height = h;
    };
    launcher::InputAction resize;
    resize.kind = launcher::InputAction::Kind::Resize;
    // A resize action carries the new width in x and the new height in y.
    resize.x = 1440;
    resize.y = 960;
    // The view must have the new size as well as the callback being told of it.
    router.apply(resize);
    EXPECT_EQ(1440.0f, view.getFrameSize().width);
    EXPECT_EQ(960.0f, height);
    EXPECT_EQ(1440.0f, width);
    EXPECT_FALSE(router.isQuitRequested());
    launcher::InputAction quit;
    quit.kind = launcher::InputAction::Kind::Quit;
    // Quitting just raises a flag, which the caller has to ask for.
    router.apply(quit);
    EXPECT_TRUE(router.isQuitRequested());
}

}  // namespace
