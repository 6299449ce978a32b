#pragma once
// Turns SDL's events into the game's input.
//
// - The left mouse button is one touch (id 0): press, drag, release. Mouse events that SDL
//   makes up from touch-screen fingers are dropped; the fingers come as real touches, each
//   with its own id (1 and up).
// - D and F hold the left lane button, J and K the right one, Space the drum zone. Pressing the
//   second key of a held lane releases and presses it again (two fingers drumming); the lane
//   is released when the last of its keys goes up. Key repeats are ignored.
// - Escape and Backspace are the back key.
// - Minimising the window sends the app to the background, restoring it brings it back (each
//   once, however many events SDL sends).
// - Closing the window or SDL's quit request ends the run.
//
// Coordinates are frame pixels: the window's points times the drawable-to-window ratio.
//
// With a real-time clock every action carries the moment of its event, on the steady clock's
// time line the frames are timed by (engine::SteadyClock): on an X server the key's or button's
// own X time (from the window-system event SDL sends just before, when enabled), which a local
// server keeps on the same monotonic clock; else SDL's timestamp, which is when SDL read the
// event. Both are in milliseconds.

#include <vector>

#include "common/Constants.h"
#include "launcher/InputAction.h"

union SDL_Event;

namespace launcher {

class InputMapper {
  public:
    // The drawable size over the window size (2 on a doubled-density screen, else 1).
    void setPixelRatio(float ratio) { mPixelRatio = ratio; }
    // The frame size in pixels, for the normalised positions of touch-screen fingers.
    void setFrameSize(float width, float height) {
        mFrameWidth = width;
        mFrameHeight = height;
    }

    // Appends what `event` means for the game (often nothing).
    void map(const SDL_Event& event, std::vector<InputAction>& out);
    // Stamp actions with their event's time (real-time runs); off, they carry none.
    void setStamping(bool on) { mStamping = on; }
    // An SDL timestamp on the steady clock's time line, given SDL's tick count and the steady
    // clock's reading at one moment.
    static double steadyTimeOf(unsigned int timestampMs, unsigned int ticksNowMs, double steadyNow);
    // An X server time on the steady clock's line, when the server keeps the same monotonic
    // clock (its time is then within ten seconds before now); otherwise nothing (a negative
    // answer).
    static double steadyTimeOfServer(unsigned int serverMs, double steadyNow);

    bool isInBackground() const { return mBackground; }

  private:
    void mapEvent(const SDL_Event& event, std::vector<InputAction>& out);
    void key(int lane, bool down, bool repeat, std::vector<InputAction>& out);

    float mPixelRatio = 1.0f;
    float mFrameWidth = float(Constants::Define::ScreenWidth);
    float mFrameHeight = float(Constants::Define::ScreenHeight);
    bool mMouseDown = false;
    int mLaneHeld[3] = {0, 0, 0};
    bool mBackground = false;
    bool mStamping = false;
    // The X time of the event SDL is about to hand over, if the window system told it.
    bool mHasServerTime = false;
    unsigned int mServerTime = 0;
};

}  // namespace launcher
