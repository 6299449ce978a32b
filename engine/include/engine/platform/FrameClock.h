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
    // The moment of the last nextDelta, in seconds on this clock's own time line: the time input
    // events are stamped with (see Touch::getTime), so an event's age at a frame is the frame's
    // tick minus the event's time.
    virtual double tickTime() const { return 0.0; }
};

}  // namespace engine
