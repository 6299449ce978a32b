#pragma once
// Sound effects and one music channel, on SDL2_mixer (WAV, OGG and MP3).
//
// Effects: `playEffect` answers a sound id for that one playing instance; stopping an id stops
// that instance only, never another sound that later took its mixer channel. Decoded effects
// stay cached by path until unloaded. Music: one track at a time, decoded by streaming; stopping
// keeps the loaded track so it can start again at once.
//
// With no sound device (SDL_AUDIODRIVER=dummy on build machines) everything still runs: sounds
// are decoded and "play" in real time into nothing. When audio cannot start at all, every call
// does nothing and `playEffect` answers 0, which is never a valid id.

#include <map>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class AudioEngine {
  public:
    static AudioEngine* getInstance();
    // Stops everything, frees every sound and closes the device.
    static void end();

    bool isReady() const { return mReady; }

    // Effects. A path is a resource name or a host path.
    unsigned int playEffect(const std::string& path, bool loop = false);
    void stopEffect(unsigned int soundId);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    // True while the instance is sounding (paused counts as not finished).
    bool isEffectPlaying(unsigned int soundId) const;
    // When every channel is busy, a new effect takes the channel of the one that has sounded
    // longest (loops excepted); this counts how often that happened.
    int getEffectsCutShort() const { return mEffectsCutShort; }
    // Decodes now; false when the file is missing or not a sound.
    bool preloadEffect(const std::string& path);
    // Decodes on a worker thread; the effect is ready once `playEffect` or `preloadEffect`
    // next asks for it (they wait for the worker if it is still busy).
    void preloadEffectAsync(const std::string& path);
    void unloadEffect(const std::string& path);
    bool isEffectLoaded(const std::string& path) const;
    void setEffectsVolume(float volume);  // 0..1
    float getEffectsVolume() const { return mEffectsVolume; }

    // Music.
    bool preloadBackgroundMusic(const std::string& path);
    void playBackgroundMusic(const std::string& path, bool loop = true);
    // Stops the track; its data stays loaded unless `releaseData`.
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    // True while music is sounding: not stopped, not finished, not paused.
    bool isBackgroundMusicPlaying() const;
    bool isBackgroundMusicLoaded() const { return mMusic != nullptr; }
    void setBackgroundMusicVolume(float volume);  // 0..1
    float getBackgroundMusicVolume() const { return mMusicVolume; }
    // A gain on top of the volume (0..1), for lowering the music under a voice: the music plays
    // at volume × duck, and the volume reads back as it was set.
    void setBackgroundMusicDuck(float gain);
    float getBackgroundMusicDuck() const { return mMusicDuck; }

  private:
    AudioEngine();
    ~AudioEngine();
    Mix_Chunk* chunkFor(const std::string& fullPath);
    void collectAsync(const std::string& fullPath);
    int takeOldestChannel(Mix_Chunk* chunk, bool loop, const std::string& path);

    struct Pending;
    bool mReady = false;
    std::map<std::string, Mix_Chunk*> mChunks;
    std::map<std::string, Pending*> mPending;
    std::vector<unsigned int> mChannelOwner;  // sound id per mixer channel, 0 = none
    std::vector<bool> mChannelLoops;          // whether that channel's effect loops
    int mEffectsCutShort = 0;                 // effects that took the channel of an older one
    unsigned int mNextId = 1;
    float mEffectsVolume = 1.0f;

    Mix_Music* mMusic = nullptr;
    std::string mMusicPath;
    float mMusicVolume = 1.0f;
    float mMusicDuck = 1.0f;
};

}  // namespace engine
