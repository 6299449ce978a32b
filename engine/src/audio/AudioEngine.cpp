/*
 * Plays sound effects and one background track through SDL_mixer. Effects are decoded once and
 * cached by full path in mChunks; background loads wait in mPending until someone needs the sound,
 * and collectAsync then moves them to the cache. Each started effect gets an id, and mChannelOwner
 * records which id was last put on which channel. If the device could not be opened, mReady stays
 * false and the playing and loading methods do nothing.
 */
#include "engine/audio/AudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <future>

#include "engine/base/Log.h"
#include "engine/base/Services.h"
#include "engine/render/ResourceResolver.h"

namespace engine {

// Work that may run off the main thread. The browser build has no threads: there the sound is
// decoded when it is first needed, on the main thread.
#if defined(__EMSCRIPTEN__)
constexpr std::launch kBackgroundLaunch = std::launch::deferred;
#else
constexpr std::launch kBackgroundLaunch = std::launch::async;
#endif

namespace {
const char* kTag = "AudioEngine";
// Channels start at 16 and double when all are busy: 16, 32, 64.
constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 64;

// Volumes outside 0..1 (NaN included) are clamped.
float clampVolume(float volume) {
    // Written as a negated comparison because comparing NaN gives false, which sends it to 0 as
    // well.
    if (!(volume >= 0.0f)) return 0.0f;
    return volume > 1.0f ? 1.0f : volume;
}

// Scales 0..1 to the mixer's 0..MIX_MAX_VOLUME, which is 128, so 0.5 becomes 64.
int toMixVolume(float volume) {
    if (!(volume >= 0.0f)) volume = 0.0f;  // also catches NaN
    if (volume > 1.0f) volume = 1.0f;
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}
}  // namespace

// One background load. Its result is null when the file could not be loaded, and get() may be
// called only once.
struct AudioEngine::Pending {
    std::future<Mix_Chunk*> chunk;
};

AudioEngine* AudioEngine::getInstance() {
    return static_cast<AudioEngine*>(Services::reach(
        Service::Audio, []() -> void* { return new AudioEngine(); },
        [](void* p) { delete static_cast<AudioEngine*>(p); }));
}

void AudioEngine::end() {
    Services::drop(Service::Audio);
}

// A failure undoes the steps that had succeeded and leaves mReady false, so the destructor has
// nothing to close.
AudioEngine::AudioEngine() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::error(kTag, "cannot start SDL audio: %s", SDL_GetError());
        return;
    }
    int wanted = MIX_INIT_OGG | MIX_INIT_MP3;
    int got = Mix_Init(wanted);
    // A missing decoder is only logged, since other formats can still play.
    if ((got & wanted) != wanted) log::error(kTag, "some decoders are missing: %s", Mix_GetError());
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log::error(kTag, "cannot open the audio device: %s", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(kInitialChannels);
    // 0 means that no effect owns the channel. An entry is not cleared when its sound runs out, so
    // an id here does not prove that it is still playing.
    mChannelOwner.assign(kInitialChannels, 0);
    mChannelLoops.assign(kInitialChannels, false);
    mReady = true;
    log::debug(kTag, "audio on '%s'", SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?");
}

// Playback stops before any data is freed, and the chunks and music go before the mixer is closed.
AudioEngine::~AudioEngine() {
    if (!mReady) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& entry : mPending) {
        // Waits for a load still under way, so no background work is left when the mixer shuts
        // down.
        Mix_Chunk* chunk = entry.second->chunk.get();
        if (chunk) Mix_FreeChunk(chunk);
        delete entry.second;
    }
    for (auto& entry : mChunks)
        Mix_FreeChunk(entry.second);
    if (mMusic) Mix_FreeMusic(mMusic);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Moves a finished background load into the cache, waiting for it if it is still running. Without
// a pending load it returns at once.
void AudioEngine::collectAsync(const std::string& fullPath) {
    auto it = mPending.find(fullPath);
    if (it == mPending.end()) return;
    Mix_Chunk* chunk = it->second->chunk.get();
    delete it->second;
    mPending.erase(it);
    if (!chunk) return;
    // The cache keeps the chunk it already has, which may be playing, and the second copy is
    // freed.
    if (mChunks.count(fullPath))
        Mix_FreeChunk(chunk);
    else
        mChunks[fullPath] = chunk;
}

// Pending work is collected first, so a sound being loaded in the background is not decoded a
// second time.
Mix_Chunk* AudioEngine::chunkFor(const std::string& fullPath) {
    collectAsync(fullPath);
    auto it = mChunks.find(fullPath);
    if (it != mChunks.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(fullPath.c_str());
    if (!chunk) {
        log::error(kTag, "cannot load sound '%s': %s", fullPath.c_str(), Mix_GetError());
        return nullptr;
    }
    mChunks[fullPath] = chunk;
    return chunk;
}

// Returns the id of the new sound, or 0 when nothing was started. A first play of an uncached
// effect decodes it here and holds up the caller.
unsigned int AudioEngine::playEffect(const std::string& path, bool loop) {
    if (!mReady) return 0;
    Mix_Chunk* chunk = chunkFor(ResourceResolver::fullPath(path));
    if (!chunk) return 0;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 && static_cast<int>(mChannelOwner.size()) < kMaxChannels) {
        // Every channel is busy: add more rather than drop the sound.
        int count = static_cast<int>(mChannelOwner.size()) * 2;
        if (count > kMaxChannels) count = kMaxChannels;
        Mix_AllocateChannels(count);
        mChannelOwner.resize(static_cast<size_t>(count), 0);
        mChannelLoops.resize(static_cast<size_t>(count), false);
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0) channel = takeOldestChannel(chunk, loop, path);
    if (channel < 0 || channel >= static_cast<int>(mChannelOwner.size())) return 0;
    // Set on each play because channels added just above have not been through setEffectsVolume.
    Mix_Volume(channel, toMixVolume(mEffectsVolume));
    unsigned int id = mNextId++;
    // Skips 0 when the counter wraps, as 0 stands for no sound.
    if (mNextId == 0) mNextId = 1;
    mChannelOwner[static_cast<size_t>(channel)] = id;
    mChannelLoops[static_cast<size_t>(channel)] = loop;
    return id;
}

// All 64 channels busy happens only when game time runs faster than the sound (a fixed-step run
// plays a whole song in a few seconds): the effect that has sounded longest gives way to the new
// one, as a mixer's voice stealing does. Loops are never cut. Said once, counted at the end.
int AudioEngine::takeOldestChannel(Mix_Chunk* chunk, bool loop, const std::string& path) {
    int oldest = -1;
    for (size_t channel = 0; channel < mChannelOwner.size(); ++channel) {
        const unsigned int owner = mChannelOwner[channel];
        if (owner == 0 || mChannelLoops[channel]) continue;
        // Ids grow with every effect started (wrapping after four billion), so the smallest is
        // the one that has played longest.
        if (oldest < 0 || owner < mChannelOwner[static_cast<size_t>(oldest)])
            oldest = static_cast<int>(channel);
    }
    ++mEffectsCutShort;
    if (mEffectsCutShort == 1)
        log::warn(kTag, "all %d channels busy: the oldest effect gives way to '%s' (counted from now on)",
                  static_cast<int>(mChannelOwner.size()), path.c_str());
    if (oldest < 0) return -1;
    Mix_HaltChannel(oldest);
    // The old id is cleared so it no longer matches this channel, even if the new sound fails to
    // start.
    mChannelOwner[static_cast<size_t>(oldest)] = 0;
    return Mix_PlayChannel(oldest, chunk, loop ? -1 : 0);
}

// An id that has been replaced on its channel matches nothing, so stopping it late does not cut
// off the newer sound.
void AudioEngine::stopEffect(unsigned int soundId) {
    if (!mReady || soundId == 0) return;
    for (size_t channel = 0; channel < mChannelOwner.size(); ++channel) {
        if (mChannelOwner[channel] == soundId) {
            Mix_HaltChannel(static_cast<int>(channel));
            mChannelOwner[channel] = 0;
        }
    }
}

void AudioEngine::stopAllEffects() {
    if (!mReady) return;
    Mix_HaltChannel(-1);
    for (unsigned int& owner : mChannelOwner)
        owner = 0;
}

void AudioEngine::pauseAllEffects() {
    if (mReady) Mix_Pause(-1);
}

void AudioEngine::resumeAllEffects() {
    if (mReady) Mix_Resume(-1);
}

bool AudioEngine::isEffectPlaying(unsigned int soundId) const {
    if (!mReady || soundId == 0) return false;
    // The owner entry outlives the sound, so the mixer is asked as well. A paused effect still
    // counts as playing.
    for (size_t channel = 0; channel < mChannelOwner.size(); ++channel)
        if (mChannelOwner[channel] == soundId) return Mix_Playing(static_cast<int>(channel)) != 0;
    return false;
}

bool AudioEngine::preloadEffect(const std::string& path) {
    if (!mReady) return false;
    return chunkFor(ResourceResolver::fullPath(path)) != nullptr;
}

// The background work only produces a chunk; mChunks and mPending are changed by the calling
// thread alone. The path is captured by value because the work can outlast this call.
void AudioEngine::preloadEffectAsync(const std::string& path) {
    if (!mReady) return;
    std::string full = ResourceResolver::fullPath(path);
    if (mChunks.count(full) || mPending.count(full)) return;
    Pending* pending = new Pending();
    // Decoding only reads the file and converts samples to the device format; it touches no
    // mixer state, so it may run off the main thread.
    pending->chunk = std::async(kBackgroundLaunch, [full]() -> Mix_Chunk* {
        Mix_Chunk* chunk = Mix_LoadWAV(full.c_str());
        if (!chunk) log::error(kTag, "cannot load sound '%s' in the background", full.c_str());
        return chunk;
    });
    // mPending owns the record until collectAsync or the destructor deletes it.
    mPending[full] = pending;
}

void AudioEngine::unloadEffect(const std::string& path) {
    if (!mReady) return;
    std::string full = ResourceResolver::fullPath(path);
    // A pending load is finished first, so that it is freed below rather than turning up in the
    // cache later.
    collectAsync(full);
    auto it = mChunks.find(full);
    if (it == mChunks.end()) return;
    // A chunk must not be freed while a channel still plays it.
    for (size_t channel = 0; channel < mChannelOwner.size(); ++channel) {
        if (Mix_GetChunk(static_cast<int>(channel)) == it->second) {
            Mix_HaltChannel(static_cast<int>(channel));
            mChannelOwner[channel] = 0;
        }
    }
    Mix_FreeChunk(it->second);
    mChunks.erase(it);
}

// A load still pending counts as loaded, though it may yet fail.
bool AudioEngine::isEffectLoaded(const std::string& path) const {
    std::string full = ResourceResolver::fullPath(path);
    return mChunks.count(full) != 0 || mPending.count(full) != 0;
}

// The volume is stored even without a device; with one, it also changes the effects already
// playing.
void AudioEngine::setEffectsVolume(float volume) {
    mEffectsVolume = clampVolume(volume);
    if (mReady) Mix_Volume(-1, toMixVolume(mEffectsVolume));
}

// The new track is loaded before the old one is freed, so a failed load leaves the current music
// as it was. Asking for the track already held keeps it and does not interrupt it.
bool AudioEngine::preloadBackgroundMusic(const std::string& path) {
    if (!mReady) return false;
    std::string full = ResourceResolver::fullPath(path);
    if (mMusic && mMusicPath == full) return true;
    Mix_Music* music = Mix_LoadMUS(full.c_str());
    if (!music) {
        log::error(kTag, "cannot load music '%s': %s", full.c_str(), Mix_GetError());
        return false;
    }
    if (mMusic) {
        Mix_HaltMusic();
        Mix_FreeMusic(mMusic);
    }
    mMusic = music;
    mMusicPath = full;
    return true;
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    if (!mReady || !preloadBackgroundMusic(path)) return;
    // 0 plays the track once; -1 repeats it until stopped.
    if (Mix_PlayMusic(mMusic, loop ? -1 : 0) != 0) {
        log::error(kTag, "cannot play music '%s': %s", path.c_str(), Mix_GetError());
        return;
    }
    // The track volume and the duck gain are multiplied: 0.8 and 0.5 give 0.4, which is 51 on the
    // mixer's scale.
    Mix_VolumeMusic(toMixVolume(mMusicVolume * mMusicDuck));
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    if (!mReady) return;
    Mix_HaltMusic();
    if (releaseData && mMusic) {
        Mix_FreeMusic(mMusic);
        mMusic = nullptr;
        // Cleared along with the pointer, so the path never names music that has been freed.
        mMusicPath.clear();
    }
}

void AudioEngine::pauseBackgroundMusic() {
    if (mReady) Mix_PauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    if (mReady) Mix_ResumeMusic();
}

void AudioEngine::rewindBackgroundMusic() {
    if (mReady && Mix_PlayingMusic()) Mix_RewindMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    // The mixer reports paused music as playing, hence the second test.
    return mReady && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    mMusicVolume = clampVolume(volume);
    if (mReady) Mix_VolumeMusic(toMixVolume(mMusicVolume * mMusicDuck));
}

// Kept apart from the music volume, so setting the gain back to 1 restores the level the caller
// chose.
void AudioEngine::setBackgroundMusicDuck(float gain) {
    mMusicDuck = clampVolume(gain);
    if (mReady) Mix_VolumeMusic(toMixVolume(mMusicVolume * mMusicDuck));
}

}  // namespace engine
