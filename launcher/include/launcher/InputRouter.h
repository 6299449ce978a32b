#pragma once
// Hands the launcher's input actions to the game: touches and keys to the GL view (which feeds
// the engine's touch dispatcher and key handlers), background and foreground to the app.
//
// - Script touches come in design points (origin bottom left) and are turned into frame pixels
//   through the view's letterbox, so a script means the same spot at any window size.
// - The lane keys and the drum key hold a touch of their own on the middle of the left lane
//   button (95, 260), the right lane button (865, 260) and the drum zone (480, 320).
// - While the app is in the background touches and keys are dropped; going there cancels
//   every touch still down.

#include <functional>

#include "common/Constants.h"
#include "launcher/InputAction.h"

namespace engine {
class GLView;
}

namespace launcher {

class InputRouter {
  public:
    // Touch ids the keys use; no finger or script touch has them.
    static constexpr int kLeftLaneTouch = 100;
    static constexpr int kRightLaneTouch = 101;
    static constexpr int kDrumTouch = 102;
    // Where those touches land, in design points (origin bottom left): the middle of each lane
    // button and of the drum zone, which is the middle of the screen.
    static constexpr float kLeftLaneButtonX = 95.0f;
    static constexpr float kRightLaneButtonX = 865.0f;
    static constexpr float kLaneButtonY = 260.0f;
    static constexpr float kDrumZoneX = float(Constants::Define::ScreenWidth / 2);
    static constexpr float kDrumZoneY = float(Constants::Define::ScreenHeight / 2);

    void setView(engine::GLView* view) { mView = view; }  // not owned

    std::function<void()> onBackground;
    std::function<void()> onForeground;
    std::function<void(float width, float height)> onResize;

    void apply(const InputAction& action);

    bool isInBackground() const { return mBackground; }
    bool isQuitRequested() const { return mQuit; }

  private:
    void touch(InputAction::Kind kind, int id, float x, float y, bool design, double time);

    engine::GLView* mView = nullptr;
    bool mBackground = false;
    bool mQuit = false;
};

}  // namespace launcher
