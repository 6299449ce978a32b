#include "launcher/AudioPlayer.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace launcher {
namespace {
const char* const kTag = "NuGameAudioPlayer";
}

AudioPlayer::AudioPlayer() = default;

AudioPlayer::~AudioPlayer() {
    release();
    if (mRegistered) MixBus::instance()->remove(this);
}

bool AudioPlayer::play(const std::string& path, bool loop) {
    release();
    MixBus* bus = MixBus::instance();
    if (!bus) {
        engine::log::error(kTag, "cannot play '%s': no audio device", path.c_str());
        return false;
    }
    // Decoded to the device's format, so mixing is a plain add.
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        engine::log::error(kTag, "cannot play '%s': %s", path.c_str(), Mix_GetError());
        return false;
    }
    const MixFormat& format = bus->format();
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mChunk = chunk;
        mPath = path;
        mFrequency = format.frequency;
        mBytesPerFrame = format.bytesPerFrame();
        mTotalFrames = chunk->alen / static_cast<unsigned>(mBytesPerFrame);
        mFramesSent = 0;
        mLoop = loop;
        mPaused = false;
        mVirtualTime = 0.0;
    }
    if (!mRegistered) {
        bus->add(this);
        mRegistered = true;
    }
    engine::log::debug(kTag, "playing '%s' (%.3f s%s)", path.c_str(), getTotalPlayTime(),
                       loop ? ", looped" : "");
    return true;
}

void AudioPlayer::pause() {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mChunk) mPaused = true;
}

void AudioPlayer::resume() {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mChunk) mPaused = false;
}

void AudioPlayer::release() {
    Mix_Chunk* chunk = nullptr;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        chunk = mChunk;
        mChunk = nullptr;
        mPath.clear();
        mTotalFrames = 0;
        mFramesSent = 0;
        mPaused = false;
        mVirtualTime = 0.0;
    }
    // The mixer thread takes the same lock, so it no longer sees the chunk.
    if (chunk) Mix_FreeChunk(chunk);
}

double AudioPlayer::secondsOf(std::uint64_t frames) const {
    return mFrequency > 0 ? static_cast<double>(frames) / mFrequency : 0.0;
}

double AudioPlayer::getTotalPlayTime() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mChunk ? secondsOf(mTotalFrames) : -1.0;
}

double AudioPlayer::getCurrentPlayTime() const {
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mChunk) return 0.0;
    double total = secondsOf(mTotalFrames);
    if (mVirtual) {
        if (mLoop && total > 0.0) return std::fmod(mVirtualTime, total);
        return std::min(mVirtualTime, total);
    }
    if (mTotalFrames == 0) return 0.0;
    if (mLoop) return secondsOf(mFramesSent % mTotalFrames);
    return secondsOf(std::min(mFramesSent, mTotalFrames));
}

bool AudioPlayer::isLoaded() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mChunk != nullptr;
}

bool AudioPlayer::isPaused() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mChunk && mPaused;
}

bool AudioPlayer::isPlaying() const {
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mChunk || mPaused) return false;
    if (mLoop) return true;
    if (mVirtual) return mVirtualTime < secondsOf(mTotalFrames);
    return mFramesSent < mTotalFrames;
}

void AudioPlayer::setVolume(float volume) {
    std::lock_guard<std::mutex> lock(mMutex);
    mVolume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioPlayer::setVirtualClock(bool useVirtual) {
    std::lock_guard<std::mutex> lock(mMutex);
    mVirtual = useVirtual;
}

void AudioPlayer::advance(double seconds) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mVirtual || !mChunk || mPaused || seconds <= 0.0) return;
    mVirtualTime += seconds;
    if (!mLoop) mVirtualTime = std::min(mVirtualTime, secondsOf(mTotalFrames));
}

std::uint64_t AudioPlayer::getFramesSent() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mFramesSent;
}

void AudioPlayer::mixInto(std::uint8_t* stream, int bytes, const MixFormat& format) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mChunk || mPaused || mTotalFrames == 0) return;
    int framesWanted = bytes / mBytesPerFrame;
    int offset = 0;
    while (framesWanted > 0) {
        std::uint64_t at = mFramesSent % mTotalFrames;
        if (!mLoop && mFramesSent >= mTotalFrames) break;
        std::uint64_t left = mTotalFrames - at;
        int frames =
            static_cast<int>(std::min<std::uint64_t>(left, static_cast<std::uint64_t>(framesWanted)));
        MixBus::addSamples(stream + offset, mChunk->abuf + at * mBytesPerFrame, frames * mBytesPerFrame,
                           format, mVolume);
        mFramesSent += static_cast<std::uint64_t>(frames);
        offset += frames * mBytesPerFrame;
        framesWanted -= frames;
    }
}

}  // namespace launcher
