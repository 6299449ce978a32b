#pragma once
// One frame of the app, always in the same order:
//   1. input        the window's events and the scripted events of this frame reach the game
//   2. host queue   the Java host's queued callbacks run (downloads, patching, movie, boxes)
//   3. director     the director's frame: scheduler and actions, scene switch, draw, pool drain
//   4. capture      screenshots asked for at this frame, read before the buffers swap
//   5. present      the buffers swap
// The loop ends when a stage asks for it or after the frame limit.

#include <optional>

namespace launcher {

class FrameStages {
  public:
    virtual ~FrameStages() = default;
    virtual void input(long frame) = 0;
    virtual void hostQueue(long frame) = 0;
    virtual void directorFrame(long frame) = 0;
    virtual void capture(long frame) = 0;
    virtual void present(long frame) = 0;
    // Asked after every frame.
    virtual bool wantsToStop() const = 0;
};

class FrameLoop {
  public:
    explicit FrameLoop(FrameStages& stages) : mStages(stages) {}

    // One frame, then the frame counter goes up.
    void runFrame();
    // Frames until a stage wants to stop or `limit` frames have run in all. Answers the number
    // of frames run by this call.
    long run(std::optional<long> limit);

    // The number of the next frame (0 before the first).
    long getFrame() const { return mFrame; }

  private:
    FrameStages& mStages;
    long mFrame = 0;
};

}  // namespace launcher
