#pragma once
// The parental gate's rule: two buttons far apart, held down together without a break for
// kHoldSeconds. A grown-up reads the instruction and spans the screen with two thumbs; a small
// child taps, slaps or holds one button, and each of those starts the count again. Letting go
// early kMaxBrokenHolds times, or kTimeoutSeconds without passing, fails the gate.

class ParentGate {
  public:
    static constexpr double kHoldSeconds = 3.0;
    static constexpr int kMaxBrokenHolds = 3;
    static constexpr double kTimeoutSeconds = 30.0;

    enum class State { Waiting, Passed, Failed };

    // A button (0 or 1) went down or up.
    void press(int button, bool down);
    // Stage time goes on.
    void update(double seconds);

    State getState() const { return mState; }
    // 0 to 1: how far the current hold has come.
    double getProgress() const { return mHeld / kHoldSeconds; }
    int getBrokenHolds() const { return mBroken; }

  private:
    bool bothDown() const { return mDown[0] && mDown[1]; }

    bool mDown[2] = {false, false};
    double mHeld = 0.0;
    double mWaited = 0.0;
    int mBroken = 0;
    State mState = State::Waiting;
};
