#pragma once
// Where the director's frame delta comes from. The engine never reads the time by itself: the
// launcher gives it a steady clock, tests and bots a fixed step.

namespace engine {

class FrameClock {
  public:
    virtual ~FrameClock() = default;
    // Seconds since the previous call (the first call answers one nominal frame).
    virtual double nextDelta() = 0;
    // Forgets the time spent while the loop was stopped, so the next delta is a normal one.
    virtual void reset() {}
};

}  // namespace engine
