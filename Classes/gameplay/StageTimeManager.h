#pragma once
// The stage clock: the sum of the frame times while the game is not paused.
//
// It times the fever, the drum's hit spacing and the song player. It reads no clock of its own:
// the play screen hands it each frame's duration, so a test can drive it by hand. Time that
// passes while paused is lost, not made up later.

class StageTimeManager {
  public:
    // The clock of the process, created on first use and never destroyed.
    static StageTimeManager* Inst();

    StageTimeManager() = default;
    virtual ~StageTimeManager() = default;

    // Advances by one frame; a paused frame adds nothing and leaves an elapsed time of 0.
    void updateGame(double frameSeconds);

    double getCurrTime() const { return currTime; }
    // The time the last updateGame added.
    double getElapsedTime() const { return elapsedTime; }
    bool isPaused() const { return paused; }

    // A flag, not a count: two pauses are undone by one resume.
    void pause() { paused = true; }
    void resume() { paused = false; }
    void pauseOrResume() { paused = !paused; }

    // Back to 0; a paused clock stays paused.
    void reset();
    // Back to 0 and running.
    void restart();

    // A duration in game time, for code that schedules by the stage clock. Game time runs at
    // the speed of real time, so this is the identity.
    double convertGameTime(double seconds) const { return seconds; }

  private:
    double currTime = 0.0;
    double elapsedTime = 0.0;
    bool paused = false;
};
