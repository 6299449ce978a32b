#pragma once
// The launcher's autoplay bot: on the play screen it presses a lane when a note will be at the
// hit line in the next frame, releases a held note when its tail reaches the line, and drums
// while the drum shows, so a whole song plays itself perfectly (runs, demos, benchmarks).
// Elsewhere it does nothing.

class GameMainLayer;

namespace launcher {

class AutoplayBot {
  public:
    // One frame's decisions, taken before the frame runs (the frame's delta is `step`).
    void step(GameMainLayer* game, double step);

    int getPresses() const { return mPresses; }
    int getDrumTaps() const { return mDrumTaps; }

  private:
    long mFrame = 0;
    int mPresses = 0;
    int mDrumTaps = 0;
};

}  // namespace launcher
