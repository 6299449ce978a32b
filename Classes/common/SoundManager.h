#pragma once
// The game's sound front: screens queue ordinary effects here and one queued effect starts per
// frame, so a burst of taps gives one click and effects never start in floods. It also starts
// effects by name (and stops the last instance of a name), drives the background music and plays
// song previews on the host's audio player. Everything that starts a sound obeys the master switch
// Constants::Define::PlaySound.

#include <deque>
#include <map>
#include <string>

class SoundManager {
  public:
    static SoundManager* Inst();

    // Queues `file` unless it is already the last entry of the queue.
    void enqueueEffect(const char* file);
    // The per-frame drain, called by every screen's main layer. During a fade two main layers are
    // on stage; the queue still drains once per frame (the director's frame count decides).
    void updateGame(float dt);
    // Starts the first queued effect, if any.
    void playQueuedEffect();
    // Starts `file` once and remembers its sound id under the file name.
    void playEffect(const char* file);
    // Stops the most recent instance of `file`, if it was ever played.
    void stopEffect(const char* file);
    void stopAllEffect();
    // Empties the queue without playing anything.
    void removeAll();

    // mode 0 pause, 1 resume, 2 stop and start `file` looping from the start, 3 stop; others nothing.
    void playBGM(const char* file, int mode);
    void setBGMVolume(float volume);

    // The looping preview on the host's audio player, and its stop (pause, then release).
    void playPreviewSong(const char* file);
    void stopPreviewSong(const char* file);

    // What is queued, first to play first (for the screens' own checks and for tests).
    const std::deque<std::string>& queuedEffects() const { return mQueue; }

  private:
    SoundManager() = default;

    std::deque<std::string> mQueue;
    std::map<std::string, unsigned int> mEffectInstances;
    long long mLastDrainFrame = -1;
};
