#pragma once
// The window's events, wired to the game: going to the background and coming back reach the app
// (coming back restarts the frame clock, so the time away is no frame's step), a new size
// reaches the renderer and the input mapper. The desktop launcher and the browser page wire
// their router with it alike.

namespace engine {
class FrameClock;
class GLRenderer;
class GLView;
}  // namespace engine

namespace launcher {

class InputMapper;
class InputRouter;

// Sets the router's view and its background, foreground and resize handlers; the clock, the
// renderer and the mapper are not owned and must outlive the router's use of them.
void routeWindowEvents(InputRouter& router, engine::GLView* view, engine::FrameClock& clock,
                       engine::GLRenderer& renderer, InputMapper& mapper);

}  // namespace launcher
