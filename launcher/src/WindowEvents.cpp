/*
 * Connects the router's window events to the application, the frame clock, the renderer and the
 * input mapper.
 */
#include "launcher/WindowEvents.h"

#include "app/GameApplication.h"
#include "engine/platform/FrameClock.h"
#include "engine/render/GLRenderer.h"
#include "launcher/InputMapper.h"
#include "launcher/InputRouter.h"

namespace launcher {

// The callbacks hold clock, renderer and mapper by reference, so these must outlive the router's
// use of them.
void routeWindowEvents(InputRouter& router, engine::GLView* view, engine::FrameClock& clock,
                       engine::GLRenderer& renderer, InputMapper& mapper) {
    router.setView(view);
    router.onBackground = [] {
        if (GameApplication* app = GameApplication::getInstance()) app->applicationDidEnterBackground();
    };
    router.onForeground = [&clock] {
        // Reset first, so the application resumes on a clock that has already been restarted.
        clock.reset();
        if (GameApplication* app = GameApplication::getInstance()) app->applicationWillEnterForeground();
    };
    router.onResize = [&renderer, &mapper](float w, float h) {
        renderer.setFrameSize(static_cast<int>(w), static_cast<int>(h));
        mapper.setFrameSize(w, h);
    };
}

}  // namespace launcher
