#pragma once
// The launcher's autoplay bot: a perfect player for runs, demos and benchmarks.
//
// It knows the chart of the play selection and reads the song player's play time, as a player
// reads the screen, and it acts only as a player's fingers do: touches through the touch
// dispatcher on the two lane buttons and the drum zone. It never calls into the note player or
// the score manager. A note is pressed on the frame whose play time is nearest its chart time;
// a note in each lane at one time is pressed with both hands in the same frame; a held note is
// held down until its end point's time and let go there; the drum is tapped as often as its
// counting allows (one counted hit per 0.1 s of stage time) while its section lasts.
// Elsewhere, and while the play is not running, it does nothing.

#include <cstddef>
#include <vector>

#include "launcher/InputRouter.h"

namespace engine {
class Touch;
}
class GameMainLayer;

namespace launcher {

class AutoplayBot {
  public:
    AutoplayBot() = default;
    ~AutoplayBot();
    AutoplayBot(const AutoplayBot&) = delete;
    AutoplayBot& operator=(const AutoplayBot&) = delete;

    // Lane buttons' and drum zone's touch points, in design points (origin bottom left).
    static constexpr float kLeftLaneX = InputRouter::kLeftLaneButtonX;
    static constexpr float kRightLaneX = InputRouter::kRightLaneButtonX;
    static constexpr float kLaneY = InputRouter::kLaneButtonY;
    static constexpr float kDrumX = InputRouter::kDrumZoneX;
    static constexpr float kDrumY = InputRouter::kDrumZoneY;

    // One frame's touches, given before the frame runs (the frame's delta is `step`).
    void step(GameMainLayer* game, double step);

    // Every press and release comes this many seconds after the note's time (negative: before).
    void setLateBy(double seconds) { mLate = seconds; }

    int getPresses() const { return mPresses; }
    int getDrumTaps() const { return mDrumTaps; }

  private:
    // One press of a lane: down at `down`, up at `up` (play-clock seconds).
    struct Press {
        int lane = 0;  // 0 left, 1 right
        double down = 0.0;
        double up = 0.0;
        bool held = false;
    };
    struct DrumSection {
        double from = 0.0;
        double to = 0.0;
    };

    void plan();
    void reset();
    void touchDown(int lane);
    void touchUp(int lane);
    void tapDrum();

    GameMainLayer* mGame = nullptr;  // the play screen the plan was made for; not owned
    const void* mChart = nullptr;    // the chart the plan was made from; not owned
    std::vector<Press> mPlan;        // in order of press time
    std::vector<DrumSection> mDrums;
    std::size_t mNext = 0;          // the first press not yet made
    int mHeldUntil[2] = {-1, -1};   // the plan index a lane is held for, or −1
    engine::Touch* mTouch[2] = {};  // the finger on each lane, retained while down
    double mLastTime = -1.0;        // the play time seen last frame
    double mLastDrumTap = -1.0;     // stage time of the last drum tap
    int mPresses = 0;
    int mDrumTaps = 0;
    double mLate = 0.0;
};

}  // namespace launcher
