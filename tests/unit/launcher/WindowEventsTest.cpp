// The window's events as the desktop launcher and the browser page wire them: through the
// router to the frame clock, the renderer and the input mapper.
#include "launcher/WindowEvents.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/platform/FrameClock.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/GLWindow.h"
#include "launcher/InputAction.h"
#include "launcher/InputMapper.h"
#include "launcher/InputRouter.h"
#include "support/HeadlessSurface.h"

namespace {

using launcher::InputAction;

// Counts resets in place of keeping real time, so the test can see exactly which events restart
// the clock.
struct CountingClock : engine::FrameClock {
    double nextDelta() override { return 1.0 / 60.0; }
    void reset() override { ++resets; }
    int resets = 0;
};

// Sets only the kind and the two coordinates; other fields keep the defaults of InputAction.
InputAction action(InputAction::Kind kind, float x = 0.0f, float y = 0.0f) {
    InputAction a;
    a.kind = kind;
    a.x = x;
    a.y = y;
    return a;
}

TEST(WindowEvents, ComingBackRestartsTheClockAndANewSizeReachesTheRendererAndTheMapper) {
    // The surface comes first because the renderer's init needs a current GL context, and being
    // declared first it is also destroyed last.
    std::unique_ptr<engine::GLWindow> window = testing_support::openHeadlessSurface();
    ASSERT_TRUE(window) << "no headless GL surface";
    engine::GLRenderer renderer;
    ASSERT_TRUE(renderer.init());
    CountingClock clock;
    launcher::InputMapper mapper;
    launcher::InputRouter router;
    // From here on the events reach clock, renderer and mapper through the router alone; the test
    // calls none of them directly to pass on a change.
    launcher::routeWindowEvents(router, nullptr, clock, renderer, mapper);

    router.apply(action(InputAction::Kind::Background));
    EXPECT_TRUE(router.isInBackground());
    EXPECT_EQ(clock.resets, 0) << "going away leaves the clock";
    router.apply(action(InputAction::Kind::Foreground));
    EXPECT_FALSE(router.isInBackground());
    EXPECT_EQ(clock.resets, 1) << "the time away is no frame's step";

    // A resize carries the new width in x and the new height in y.
    router.apply(action(InputAction::Kind::Resize, 480.0f, 320.0f));
    EXPECT_EQ(renderer.getFrameWidth(), 480);
    EXPECT_EQ(renderer.getFrameHeight(), 320);
    // A finger's normalised place becomes pixels of the new size.
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 7;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    std::vector<InputAction> out;
    mapper.map(finger, out);
    ASSERT_EQ(out.size(), 1u);
    // 0.5 of 480 is 240, and 0.25 of 320 is 80; a mapper still on an older size would give other
    // pixels.
    EXPECT_EQ(out[0].x, 240.0f);
    EXPECT_EQ(out[0].y, 80.0f);
}

}  // namespace
