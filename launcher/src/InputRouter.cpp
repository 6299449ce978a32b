/*
 * Carries InputActions into the engine's GLView and the launcher's callbacks. apply() dispatches
 * on the action's kind; keys become touches at fixed design positions, and touch() converts design
 * coordinates to frame pixels before calling the view. While mBackground is set, touches, keys and
 * Back are dropped, but Resize and Quit still work.
 */
#include "launcher/InputRouter.h"

#include "engine/platform/GLView.h"

namespace launcher {
namespace {

struct KeyTouch {
    int id;
    float x, y;
};

// Press and release of a key get the same touch id, so the view can match the end to its begin.
KeyTouch keyTouch(GameKey key) {
    switch (key) {
        case GameKey::LeftLane:
            return {InputRouter::kLeftLaneTouch, InputRouter::kLeftLaneButtonX, InputRouter::kLaneButtonY};
        case GameKey::RightLane:
            return {InputRouter::kRightLaneTouch, InputRouter::kRightLaneButtonX, InputRouter::kLaneButtonY};
        case GameKey::Drum:
        default:
            return {InputRouter::kDrumTouch, InputRouter::kDrumZoneX, InputRouter::kDrumZoneY};
    }
}

}  // namespace

void InputRouter::touch(InputAction::Kind kind, int id, float x, float y, bool design, double time) {
    if (!mView) return;
    if (design) {
        const engine::Rect& port = mView->getViewPortRect();
        float px = port.origin.x + x * mView->getScaleX();
        // Design y grows upward from the bottom, frame y downward from the top. With scale 2,
        // viewport origin (100, 0) and frame height 720, design (50, 100) becomes (200, 520).
        float py = mView->getFrameSize().height - (port.origin.y + y * mView->getScaleY());
        x = px;
        y = py;
    }
    switch (kind) {
        case InputAction::Kind::TouchBegin:
            mView->handleTouchesBegin(1, &id, &x, &y, time);
            break;
        case InputAction::Kind::TouchMove:
            mView->handleTouchesMove(1, &id, &x, &y, time);
            break;
        case InputAction::Kind::TouchEnd:
            mView->handleTouchesEnd(1, &id, &x, &y, time);
            break;
        default:
            mView->handleTouchesCancel(1, &id, &x, &y, time);
            break;
    }
}

void InputRouter::apply(const InputAction& action) {
    switch (action.kind) {
        case InputAction::Kind::TouchBegin:
        case InputAction::Kind::TouchMove:
        case InputAction::Kind::TouchEnd:
        case InputAction::Kind::TouchCancel:
            if (!mBackground) touch(action.kind, action.id, action.x, action.y, action.design, action.time);
            return;
        case InputAction::Kind::KeyPress:
        case InputAction::Kind::KeyRelease: {
            if (mBackground) return;
            KeyTouch k = keyTouch(action.key);
            touch(action.kind == InputAction::Kind::KeyPress ? InputAction::Kind::TouchBegin
                                                             : InputAction::Kind::TouchEnd,
                  k.id, k.x, k.y, true, action.time);
            return;
        }
        case InputAction::Kind::Back:
            if (!mBackground && mView) mView->handleBackKey();
            return;
        case InputAction::Kind::Background:
            if (mBackground) return;
            // Set before the calls below, so input applied from within them is already dropped.
            // Held touches are cancelled here because their ends will be ignored while in the
            // background.
            mBackground = true;
            if (mView) mView->cancelAllTouches();
            if (onBackground) onBackground();
            return;
        case InputAction::Kind::Foreground:
            if (!mBackground) return;
            mBackground = false;
            if (onForeground) onForeground();
            return;
        case InputAction::Kind::Resize:
            // A zero or negative size is ignored. The view is resized first, so onResize runs with
            // the new frame size in place.
            if (action.x > 0 && action.y > 0) {
                if (mView) mView->setFrameSize(action.x, action.y);
                if (onResize) onResize(action.x, action.y);
            }
            return;
        case InputAction::Kind::Quit:
            mQuit = true;
            return;
    }
}

}  // namespace launcher
