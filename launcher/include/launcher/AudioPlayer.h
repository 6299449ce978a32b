#pragma once
// The host's audio player: song audio and previews (.mp3, .ogg, .wav), one sound at a time, on
// a stream of its own beside the engine's effects and music.
//
// `play` opens the file and returns; a worker thread measures it (the exact total length in
// sample frames at the device rate, a millisecond or two for a song) and then decodes it a
// block at a time, a little ahead of the device: a song never stalls the frame that starts it
// and never sits in memory whole. What needs the length (total, position, playing) waits for
// the measure, so the length is exact from the first question. The position is what is heard:
// the sample frames handed to the device, less what the audio path holds between the mixer and
// the speaker (MixBus::latencySeconds), moving on with the steady clock between the device's
// buffers, so it is smooth from frame to frame. It advances only while playing and holds while
// paused. A looping sound's position wraps at its length; a sound played once stops at its
// length and then reports that length.
//
// With a virtual clock (fixed-step runs) the position instead advances by the deltas given to
// `advance`, so a run gives the same positions on every machine; the sound still plays.
//
// Calls come from the render thread; the device thread only mixes.

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "launcher/MixBus.h"

struct _SDL_AudioStream;

namespace launcher {

class AudioPlayerDecoder;

class AudioPlayer : public MixSource {
  public:
    AudioPlayer();
    ~AudioPlayer() override;
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    // Replaces whatever plays. False (logged) when the file is missing, not a sound, or there is
    // no audio device; the player is then empty.
    bool play(const std::string& path, bool loop);
    // Both keep the position; with nothing loaded they do nothing.
    void pause();
    void resume();
    // Stops and forgets the sound.
    void release();
    // Stops and takes the player off the sound hook for good (the end of the run, before the
    // hook is torn down).
    void leaveBus();

    // Seconds; -1 when nothing is loaded.
    double getTotalPlayTime() const;
    // Seconds from the start of the sound; 0 when nothing is loaded.
    double getCurrentPlayTime() const;
    // The same at a moment of the steady clock (engine::SteadyClock::now), for a caller that has
    // to match it with another reading.
    double getCurrentPlayTimeAt(double steadyNow) const;
    bool isLoaded() const;
    bool isPaused() const;
    // Loaded, not paused and not at the end of a sound played once.
    bool isPlaying() const;
    void setVolume(float volume);  // 0..1
    float getVolume() const;

    void setVirtualClock(bool useVirtual);
    bool isVirtualClock() const { return mVirtual; }
    // Advances the virtual position (only with a virtual clock, only while playing).
    void advance(double seconds);

    // Sample frames handed to the device since `play` (tests compare it with the device's count).
    std::uint64_t getFramesSent() const;

    void mixInto(std::uint8_t* stream, int bytes, const MixFormat& format) override;

    // Sample frames decoded ahead of the device, waiting to be mixed.
    std::uint64_t getFramesBuffered() const;

  private:
    double secondsOf(std::uint64_t frames) const;
    // The heard position, unwrapped and uncut (the lock held).
    double heardSeconds(double steadyNow) const;
    // Holds `lock` until the worker has measured the sound (at once when nothing is loaded).
    void waitForLength(std::unique_lock<std::mutex>& lock) const;
    // The decoder's length at the device rate.
    std::uint64_t deviceFrames(const AudioPlayerDecoder& decoder) const;
    // The worker: keeps the ring topped up until stopped.
    void decodeLoop();
    // Moves decoded samples into the ring as far as it has room, decoding a block when none
    // wait; false when nothing moved (the ring is full, or the sound has ended).
    bool topUp();
    // The next block of device-format samples of the current pass into `out`, cut or padded to
    // the exact length; false once a sound played once has given its last.
    bool produce(std::vector<std::uint8_t>& out);
    void stopWorker();

    mutable std::mutex mMutex;
    std::condition_variable mRoom;              // the device took samples, or the worker is to stop
    mutable std::condition_variable mMeasured;  // the worker knows the length
    bool mLengthKnown = false;
    std::unique_ptr<AudioPlayerDecoder> mDecoder;  // worker side once started
    _SDL_AudioStream* mConverter = nullptr;        // decoder format to device format
    std::thread mWorker;
    bool mStopWorker = false;
    bool mLoaded = false;
    // Device-format samples between the worker and the device.
    std::vector<std::uint8_t> mRing;
    std::size_t mRingRead = 0;
    std::size_t mRingFill = 0;
    // Worker side: the pass being decoded, and decoded samples not yet in the ring.
    std::uint64_t mPassFrames = 0;
    bool mPassDecoded = false;
    bool mEnded = false;
    std::vector<std::uint8_t> mBlock;
    std::vector<std::uint8_t> mStaging;
    std::size_t mStagingAt = 0;
    std::string mPath;
    std::uint64_t mTotalFrames = 0;
    std::uint64_t mFramesSent = 0;  // frames mixed, counting every loop
    // The device's last buffer: when it was asked for and how many of our frames it took.
    double mMixedAt = 0.0;
    std::uint64_t mLastMixed = 0;
    // The position never goes back below this (what was heard when the sound was paused).
    double mHeardFloor = 0.0;
    int mFrequency = 0;
    int mBytesPerFrame = 0;
    bool mLoop = false;
    bool mPaused = false;
    float mVolume = 1.0f;
    bool mVirtual = false;
    double mVirtualTime = 0.0;
    bool mRegistered = false;
};

}  // namespace launcher
