/*
 * Turns SDL events into InputAction entries and, when mStamping is on, dates them on the steady
 * clock. map() is the entry point: it notes X server times, lets mapEvent() append the translated
 * actions to the caller's list, then stamps just the entries added by that call. mapEvent() hands
 * lane keys to key(), which counts how many keys hold a lane. The mouse button, lane counts,
 * background flag and last server time persist between calls, so events must be passed in the
 * order SDL delivers them.
 */
#include "launcher/InputMapper.h"

#include <SDL.h>
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
// The X event types, before their macros are taken away from the names of our own actions.
namespace {
constexpr int kXKeyPress = KeyPress;
constexpr int kXKeyRelease = KeyRelease;
constexpr int kXButtonPress = ButtonPress;
constexpr int kXButtonRelease = ButtonRelease;
constexpr int kXMotionNotify = MotionNotify;
}  // namespace
#undef KeyPress
#undef KeyRelease
#undef ButtonPress
#undef ButtonRelease
#undef MotionNotify
#endif

#include "engine/platform/SteadyClock.h"

namespace launcher {
namespace {

InputAction touch(InputAction::Kind kind, int id, float x, float y) {
    InputAction action;
    action.kind = kind;
    action.id = id;
    action.x = x;
    action.y = y;
    return action;
}

InputAction simple(InputAction::Kind kind) {
    InputAction action;
    action.kind = kind;
    return action;
}

// -1 when the key means nothing to the game's lanes.
int laneOf(SDL_Keycode key) {
    // The result indexes mLaneHeld and is turned into a GameKey by key(), so these numbers must
    // change together. Two keys may share a lane, which is why key() counts them.
    switch (key) {
        case SDLK_d:
        case SDLK_f:
            return 0;
        case SDLK_j:
        case SDLK_k:
            return 1;
        case SDLK_SPACE:
            return 2;
        default:
            return -1;
    }
}

// Finger ids from SDL are large numbers that differ per device; the game's touch ids are small.
// Mouse is 0; fingers get 1 and up by their SDL id modulo a range that never reaches the ids
// the launcher keeps for keys.
int fingerId(SDL_FingerID finger) {
    // The unsigned cast keeps the remainder from going negative: an SDL id of -1 gives 63, hence
    // touch id 64. Results run from 1 to 64.
    return 1 + static_cast<int>(static_cast<unsigned long long>(finger) % 64);
}

}  // namespace

// Converts an SDL millisecond stamp to steady-clock seconds by subtracting the event's age. With a
// stamp of 4294967290 and a tick count of 4, the age wraps to 10, so the event is placed 10 ms
// before steadyNow.
double InputMapper::steadyTimeOf(unsigned int timestampMs, unsigned int ticksNowMs, double steadyNow) {
    // Unsigned arithmetic keeps the age right across the counter's wrap; an event is never
    // taken as later than now.
    const unsigned int age = ticksNowMs - timestampMs;
    return age > 0x7fffffffu ? steadyNow : steadyNow - double(age) / 1000.0;
}

// Reads an X server stamp as the low 32 bits of the steady clock in milliseconds, and returns -1
// when the two don't agree. A stamp 5 ms ahead of now wraps to an age of 4294967291, far above the
// 10000 limit, so it is refused just like one more than ten seconds old.
double InputMapper::steadyTimeOfServer(unsigned int serverMs, double steadyNow) {
    // The 64-bit step matters: converting a double too large for unsigned int directly is
    // undefined, while narrowing from unsigned long long simply drops the high bits.
    const auto nowMs = static_cast<unsigned int>(static_cast<unsigned long long>(steadyNow * 1000.0));
    const unsigned int age = nowMs - serverMs;
    return age <= 10000u ? steadyNow - double(age) / 1000.0 : -1.0;
}

void InputMapper::map(const SDL_Event& event, std::vector<InputAction>& out) {
#if defined(SDL_VIDEO_DRIVER_X11)
    // The raw X event yields no action itself. Its server time is kept for the key or mouse event
    // that follows, and a newer raw event overwrites an unused one.
    if (event.type == SDL_SYSWMEVENT) {
        const SDL_SysWMmsg* message = event.syswm.msg;
        if (message && message->subsystem == SDL_SYSWM_X11) {
            const XEvent& x = message->msg.x11.event;
            if (x.type == kXKeyPress || x.type == kXKeyRelease) {
                mServerTime = static_cast<unsigned int>(x.xkey.time);
                mHasServerTime = true;
            } else if (x.type == kXButtonPress || x.type == kXButtonRelease) {
                mServerTime = static_cast<unsigned int>(x.xbutton.time);
                mHasServerTime = true;
            } else if (x.type == kXMotionNotify) {
                mServerTime = static_cast<unsigned int>(x.xmotion.time);
                mHasServerTime = true;
            }
        }
        return;
    }
#endif
    const bool serverTime =
        mHasServerTime &&
        (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP || event.type == SDL_MOUSEBUTTONDOWN ||
         event.type == SDL_MOUSEBUTTONUP || event.type == SDL_MOUSEMOTION);
    // Used up before translation, so a key that maps to nothing can't leave its time behind for a
    // later event.
    if (serverTime) mHasServerTime = false;
    const std::size_t before = out.size();
    mapEvent(event, out);
    if (!mStamping || out.size() == before) return;
    const double now = engine::SteadyClock::now();
    double time = serverTime ? steadyTimeOfServer(mServerTime, now) : -1.0;
    // Reached for events without a server time, such as fingers, and for server times that
    // steadyTimeOfServer() refused with -1.
    if (time < 0.0) time = steadyTimeOf(event.common.timestamp, SDL_GetTicks(), now);
    for (std::size_t i = before; i < out.size(); ++i)
        out[i].time = time;
}

void InputMapper::mapEvent(const SDL_Event& event, std::vector<InputAction>& out) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL can also report a finger as a synthetic mouse. Those events are dropped because
            // the finger cases below already handle the touch, which would otherwise arrive twice.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
            // mMouseDown pairs each begin with one end: a second press is ignored, motion counts
            // only while held, and a release without a press is dropped.
            if (mMouseDown) return;
            mMouseDown = true;
            out.push_back(touch(InputAction::Kind::TouchBegin, 0,
                                static_cast<float>(event.button.x) * mPixelRatio,
                                static_cast<float>(event.button.y) * mPixelRatio));
            return;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || !mMouseDown) return;
            out.push_back(touch(InputAction::Kind::TouchMove, 0,
                                static_cast<float>(event.motion.x) * mPixelRatio,
                                static_cast<float>(event.motion.y) * mPixelRatio));
            return;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
            if (!mMouseDown) return;
            mMouseDown = false;
            out.push_back(touch(InputAction::Kind::TouchEnd, 0,
                                static_cast<float>(event.button.x) * mPixelRatio,
                                static_cast<float>(event.button.y) * mPixelRatio));
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            InputAction::Kind kind = event.type == SDL_FINGERDOWN ? InputAction::Kind::TouchBegin
                                     : event.type == SDL_FINGERUP ? InputAction::Kind::TouchEnd
                                                                  : InputAction::Kind::TouchMove;
            // SDL gives finger positions as fractions of the window, so they scale by the frame
            // size (0.5 of a 1280-wide frame is 640), whereas mouse positions need only the pixel
            // ratio.
            out.push_back(touch(kind, fingerId(event.tfinger.fingerId), event.tfinger.x * mFrameWidth,
                                event.tfinger.y * mFrameHeight));
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = event.type == SDL_KEYDOWN;
            SDL_Keycode code = event.key.keysym.sym;
            if (code == SDLK_ESCAPE || code == SDLK_BACKSPACE || code == SDLK_AC_BACK) {
                // Acts on the first press alone; auto-repeat would otherwise send a stream of Back
                // actions while the key is held.
                if (down && !event.key.repeat) out.push_back(simple(InputAction::Kind::Back));
                return;
            }
            int lane = laneOf(code);
            if (lane >= 0) key(lane, down, event.key.repeat != 0, out);
            return;
        }
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    // Minimizing may bring both events. The flag lets just the first through, so
                    // Background and Foreground strictly alternate.
                    if (!mBackground) {
                        mBackground = true;
                        out.push_back(simple(InputAction::Kind::Background));
                    }
                    return;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    if (mBackground) {
                        mBackground = false;
                        out.push_back(simple(InputAction::Kind::Foreground));
                    }
                    return;
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    InputAction resize = simple(InputAction::Kind::Resize);
                    // A Resize action carries the new width in x and height in y, in pixels.
                    resize.x = static_cast<float>(event.window.data1) * mPixelRatio;
                    resize.y = static_cast<float>(event.window.data2) * mPixelRatio;
                    out.push_back(resize);
                    return;
                }
                case SDL_WINDOWEVENT_CLOSE:
                    out.push_back(simple(InputAction::Kind::Quit));
                    return;
                default:
                    return;
            }
        case SDL_QUIT:
            out.push_back(simple(InputAction::Kind::Quit));
            return;
        default:
            return;
    }
}

// Sends a press or release for a lane; the action has no position, which InputRouter supplies.
// Example: D down sends press (count 1), F down sends release and press (count 2), D up sends
// nothing (count 1), F up sends release (count 0).
void InputMapper::key(int lane, bool down, bool repeat, std::vector<InputAction>& out) {
    // Auto-repeat must not reach the counter, or the lane would need more releases than it gets
    // and stay held.
    if (repeat) return;
    int& held = mLaneHeld[lane];
    InputAction action;
    action.key = lane == 0 ? GameKey::LeftLane : lane == 1 ? GameKey::RightLane : GameKey::Drum;
    if (down) {
        // The second key of a held lane taps it again, so two fingers can drum on D and F.
        if (held++ > 0) {
            action.kind = InputAction::Kind::KeyRelease;
            out.push_back(action);
        }
        action.kind = InputAction::Kind::KeyPress;
    } else {
        if (held == 0) return;  // the press happened before the window had focus
        if (--held > 0) return;
        action.kind = InputAction::Kind::KeyRelease;
    }
    out.push_back(action);
}

}  // namespace launcher
