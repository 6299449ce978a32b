#pragma once
// What the player did, in the launcher's own terms: the window's events and the input script
// both become these, and the frame loop hands them to the game.

namespace launcher {

// The game's two lane buttons and the drum zone, reachable from the keyboard.
enum class GameKey { LeftLane, RightLane, Drum };

struct InputAction {
    enum class Kind {
        TouchBegin,  // x, y: frame pixels, origin top left (or design points, see `design`)
        TouchMove,
        TouchEnd,
        TouchCancel,
        KeyPress,  // key
        KeyRelease,
        Back,        // the device's back key
        Background,  // the app goes to the background
        Foreground,  // the app comes back
        Resize,      // x, y: the new frame size in pixels
        Quit,
    };
    Kind kind = Kind::Quit;
    int id = 0;  // touch id
    float x = 0.0f;
    float y = 0.0f;
    // True when x, y are design points with the origin at the bottom left (the input script's
    // coordinates); false for frame pixels with the origin at the top left (the window's).
    bool design = false;
    GameKey key = GameKey::LeftLane;
    // When it happened, in seconds on the frame clock's time line (engine::FrameClock::tickTime);
    // kNoTime: at the frame that receives it.
    static constexpr double kNoTime = -1.0e300;
    double time = kNoTime;
};

}  // namespace launcher
