#pragma once
// The game's sound front: screens queue ordinary effects here and one queued effect starts per
// frame, so a burst of taps gives one click and effects never start in floods. It also starts
// effects by name (and stops the last instance of a name), drives the background music and plays
// song previews on the host's audio player. Everything that starts a sound obeys the master switch
// Constants::Define::PlaySound.
//
// While a spoken line (a cheer, a call, a result voice, the narration) sounds, the music ducks:
// the song on the host's player and the background music go down by kDuckDb, reaching it in
// kDuckAttack seconds, and come back over kDuckRelease seconds once the voice has ended (after
// kDuckHold, so that lines in a row keep the music down). The gain moves in equal decibel steps
// every frame; the volumes the screens and a parent set stay the ceiling (the background music's
// volume reads back as set, the ducking is a gain on top of it).

#include <deque>
#include <map>
#include <string>
#include <vector>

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

    // Whether a sound file is a spoken line, which the music ducks under (by its file name,
    // whatever the folder of its language).
    static bool isVoice(const std::string& file);
    static constexpr float kDuckDb = 8.0f;
    static constexpr float kDuckAttack = 0.12f;
    static constexpr float kDuckHold = 0.15f;
    static constexpr float kDuckRelease = 0.5f;
    // The music's ducking now, in dB (0 when a voice has not ducked it, -kDuckDb at most).
    float musicDuckDb() const { return mDuckDb; }
    // Moves the ducking on by dt seconds and hands the new gain to the music (updateGame does
    // this once a frame).
    void updateDucking(float dt);

    // What is queued, first to play first (for the screens' own checks and for tests).
    const std::deque<std::string>& queuedEffects() const { return mQueue; }

  private:
    SoundManager() = default;

    std::deque<std::string> mQueue;
    std::map<std::string, unsigned int> mEffectInstances;
    long long mLastDrainFrame = -1;
    void applyMusicGain();
    std::vector<unsigned int> mVoices;  // sound ids of the voices that may still sound
    float mDuckDb = 0.0f;
    float mSinceVoice = 1e9f;  // seconds since the last voice ended (none yet)
};
