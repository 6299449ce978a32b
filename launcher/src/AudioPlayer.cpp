/*
 * Plays one sound at a time as a stream: a worker thread decodes and converts it into a ring
 * buffer of device-format bytes, and the mix bus drains the ring from the audio thread. `play`
 * sets up the state, fills the ring a little when the length is known, then starts the worker;
 * `release` undoes this in reverse. `mMutex` guards what the threads share, while decoder,
 * converter and staging buffer are used without it and so belong to one producing thread at a
 * time. Positions come from the frames handed over less the device latency, or from a virtual
 * clock moved by `advance`.
 */
#include "launcher/AudioPlayer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "AudioPlayerDecoder.h"
#include "engine/base/Log.h"
#include "engine/platform/SteadyClock.h"

namespace launcher {
namespace {
const char* const kTag = "NuGameAudioPlayer";
// How far the worker decodes ahead of the device, and how much it decodes at a time: enough to
// ride out a busy moment of the machine, little enough to cost nothing in memory.
constexpr int kRingDivisor = 2;  // half a second
constexpr int kBlockFrames = 2048;
// Decoded before `play` returns, so the device's first buffers find samples waiting.
constexpr std::size_t kPrefillFrames = 2048;
}  // namespace

AudioPlayer::AudioPlayer() = default;

AudioPlayer::~AudioPlayer() {
    leaveBus();
}

// The worker is joined before the bus lets go of this object. Once both are done no other thread
// calls into it, which is what the destructor needs.
void AudioPlayer::leaveBus() {
    release();
    if (mRegistered) MixBus::getInstance()->remove(this);
    mRegistered = false;
}

// The previous sound is released first, so a failed call leaves nothing loaded. Volume, clock
// choice and bus registration carry over from one sound to the next.
bool AudioPlayer::play(const std::string& path, bool loop) {
    release();
    MixBus* bus = MixBus::getInstance();
    if (!bus) {
        engine::log::error(kTag, "cannot play '%s': no audio device", path.c_str());
        return false;
    }
    std::string error;
    std::unique_ptr<AudioPlayerDecoder> decoder = AudioPlayerDecoder::open(path, error);
    if (!decoder) {
        engine::log::error(kTag, "cannot play '%s': %s", path.c_str(), error.c_str());
        return false;
    }
    const MixFormat& format = bus->format();
    // One converter changes sample format, channel count and rate together, so the ring holds
    // bytes that can be added to the output as they are.
    SDL_AudioStream* converter =
        SDL_NewAudioStream(decoder->format(), static_cast<Uint8>(decoder->channels()), decoder->rate(),
                           format.format, static_cast<Uint8>(format.channels), format.frequency);
    if (!converter) {
        engine::log::error(kTag, "cannot play '%s': %s", path.c_str(), SDL_GetError());
        return false;
    }
    // Read here because `decoder` is moved away below.
    const bool measured = decoder->isMeasured();
    {
        // The bus may still be calling `mixInto` from an earlier `play`, so the new state must
        // appear to it all at once.
        std::lock_guard<std::mutex> lock(mMutex);
        mDecoder = std::move(decoder);
        mConverter = converter;
        mPath = path;
        // Must be set before `deviceFrames` below, which converts to this rate.
        mFrequency = format.frequency;
        mBytesPerFrame = format.bytesPerFrame();
        mTotalFrames = measured ? deviceFrames(*mDecoder) : 0;
        mLengthKnown = measured;
        mFramesSent = 0;
        mMixedAt = 0.0;
        mLastMixed = 0;
        mHeardFloor = 0.0;
        mLoop = loop;
        mPaused = false;
        mVirtualTime = 0.0;
        // Dividing before multiplying keeps the ring at whole frames: 48000 Hz with 4-byte frames
        // gives 24000 frames, 96000 bytes.
        mRing.assign(static_cast<std::size_t>(format.frequency / kRingDivisor) *
                         static_cast<std::size_t>(mBytesPerFrame),
                     0);
        mRingRead = mRingFill = 0;
        mPassFrames = 0;
        mPassDecoded = mEnded = false;
        mStaging.clear();
        mStagingAt = 0;
        mLoaded = true;
    }
    // A sound that needs no measuring gets its first buffers now; an MP3 gets them from the
    // worker right after its measure.
    while (measured && getFramesBuffered() < kPrefillFrames && topUp()) {
    }
    // Started only after the prefill, since `topUp` works on decoder and staging without a lock.
    mWorker = std::thread(&AudioPlayer::decodeLoop, this);
    if (!mRegistered) {
        bus->add(this);
        mRegistered = true;
    }
    engine::log::debug(kTag, "playing '%s'%s", path.c_str(), loop ? ", looped" : "");
    return true;
}

// Makes the next piece of the current pass; false means the last pass is complete. `out` may stay
// empty with true returned, when the converter has taken input but has nothing to give yet.
bool AudioPlayer::produce(std::vector<std::uint8_t>& out) {
    const int sourceFrameBytes = mDecoder->bytesPerFrame();
    const std::size_t frameBytes = static_cast<std::size_t>(mBytesPerFrame);
    if (SDL_AudioStreamAvailable(mConverter) == 0 && !mPassDecoded) {
        mBlock.resize(static_cast<std::size_t>(kBlockFrames) * static_cast<std::size_t>(sourceFrameBytes));
        int got = mDecoder->read(mBlock.data(), kBlockFrames);
        if (got > 0) {
            SDL_AudioStreamPut(mConverter, mBlock.data(), got * sourceFrameBytes);
        } else {
            // Flushing brings out the tail the converter holds back while it waits for more input.
            SDL_AudioStreamFlush(mConverter);
            mPassDecoded = true;
        }
    }
    const int available = SDL_AudioStreamAvailable(mConverter);
    if (available > 0) {
        out.resize(static_cast<std::size_t>(available));
        int got = SDL_AudioStreamGet(mConverter, out.data(), available);
        // Rounded down to whole frames: with 4-byte frames, 4098 bytes become 4096.
        out.resize(got > 0 ? static_cast<std::size_t>(got) / frameBytes * frameBytes : 0);
    }
    const std::uint64_t left = mTotalFrames - mPassFrames;
    // Cuts what runs past the length: with 1000 frames left, a piece of 1100 keeps 1000. Looped
    // positions are taken modulo the length, so a longer pass would drift away from them.
    if (out.size() / frameBytes > left) out.resize(static_cast<std::size_t>(left) * frameBytes);
    if (mPassDecoded && SDL_AudioStreamAvailable(mConverter) == 0 && out.empty() && left > 0) {
        // The decoder ended a little short of the length: silence makes up the rest.
        out.assign(static_cast<std::size_t>(std::min<std::uint64_t>(left, kBlockFrames)) * frameBytes, 0);
    }
    mPassFrames += out.size() / frameBytes;
    if (mPassFrames < mTotalFrames) return true;
    if (!mLoop) return false;
    mDecoder->rewind();
    // Drops samples left over from the finished pass, which would otherwise sound at the start of
    // the next.
    SDL_AudioStreamClear(mConverter);
    mPassFrames = 0;
    mPassDecoded = false;
    return true;
}

// One step of work: refills the staging buffer once it is used up, then copies what fits into the
// ring. True means another call may get further.
bool AudioPlayer::topUp() {
    if (mStagingAt == mStaging.size()) {
        mStaging.clear();
        mStagingAt = 0;
        if (mEnded) return false;
        mEnded = !produce(mStaging);
        if (mStaging.empty()) return !mEnded;
    }
    // Locked for the copy only; decoding happens before this, so it never holds up the audio
    // thread.
    std::lock_guard<std::mutex> lock(mMutex);
    const std::size_t room = mRing.size() - mRingFill;
    std::size_t move = std::min(room, mStaging.size() - mStagingAt);
    if (move == 0) return false;
    // The copy may wrap: in a ring of 96000 bytes read at 90000 and holding 4000, writing starts
    // at 94000, so 6000 bytes go in as 2000 at the end and 4000 at the front.
    std::size_t write = (mRingRead + mRingFill) % mRing.size();
    std::size_t first = std::min(move, mRing.size() - write);
    std::copy_n(mStaging.data() + mStagingAt, first, mRing.data() + write);
    std::copy_n(mStaging.data() + mStagingAt + first, move - first, mRing.data());
    mRingFill += move;
    mStagingAt += move;
    return true;
}

// Length at the device's rate, rounded to the nearest frame: 100000 frames at 44100 Hz become
// 108844 at 48000 Hz.
std::uint64_t AudioPlayer::deviceFrames(const AudioPlayerDecoder& decoder) const {
    // The worker cuts or pads each pass to exactly this.
    if (decoder.rate() == mFrequency) return decoder.frames();
    return static_cast<std::uint64_t>(
        std::llround(static_cast<double>(decoder.frames()) * mFrequency / decoder.rate()));
}

// Needs `mMutex` held and gives it up while waiting. It also returns when nothing is loaded, so
// callers check `mLoaded` afterwards.
void AudioPlayer::waitForLength(std::unique_lock<std::mutex>& lock) const {
    mMeasured.wait(lock, [this] { return !mLoaded || mLengthKnown; });
}

void AudioPlayer::decodeLoop() {
    if (!mDecoder->isMeasured()) {
        std::string error;
        // Runs without the lock so the mixer is not blocked. `mStopWorker` is not looked at
        // meanwhile, so stopping waits for the measure to finish.
        const bool ok = mDecoder->measure(error);
        if (!ok) engine::log::error(kTag, "cannot measure '%s': %s", mPath.c_str(), error.c_str());
        {
            std::lock_guard<std::mutex> lock(mMutex);
            // A failed measure counts as a known length of 0; otherwise threads in `waitForLength`
            // would wait on.
            mTotalFrames = ok ? deviceFrames(*mDecoder) : 0;
            mLengthKnown = true;
        }
        mMeasured.notify_all();
    }
    // Nothing to play: stay quiet until stopped.
    if (mTotalFrames == 0) mEnded = true;
    for (;;) {
        const bool moved = topUp();
        std::unique_lock<std::mutex> lock(mMutex);
        if (mStopWorker) return;
        if (moved) continue;
        // Waiting until the ring is half empty lets the worker refill in batches rather than wake
        // for each device buffer.
        mRoom.wait(lock, [this] { return mStopWorker || (!mEnded && mRingFill <= mRing.size() / 2); });
        if (mStopWorker) return;
    }
}

void AudioPlayer::stopWorker() {
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Set under the lock so the worker cannot miss the wake-up between testing its condition
        // and going to sleep.
        mStopWorker = true;
    }
    mRoom.notify_all();
    if (mWorker.joinable()) mWorker.join();
    // Reset for the next `play`; after the join no worker is left to read it.
    mStopWorker = false;
}

void AudioPlayer::pause() {
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mLoaded || mPaused) return;
    // Taken before `mPaused` is set, because `heardSeconds` answers the floor itself while paused.
    if (!mVirtual) mHeardFloor = heardSeconds(engine::SteadyClock::now());
    mPaused = true;
}

void AudioPlayer::resume() {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mLoaded) mPaused = false;
}

void AudioPlayer::release() {
    // Comes first because the worker uses decoder and converter without the lock.
    stopWorker();
    std::unique_ptr<AudioPlayerDecoder> decoder;
    SDL_AudioStream* converter = nullptr;
    {
        // The mixer thread takes the same lock, so it no longer sees the samples.
        std::lock_guard<std::mutex> lock(mMutex);
        // Moved out so that its destruction happens after the lock is released.
        decoder = std::move(mDecoder);
        converter = mConverter;
        mConverter = nullptr;
        mLoaded = false;
        mLengthKnown = false;
        mPath.clear();
        mTotalFrames = 0;
        mFramesSent = 0;
        mMixedAt = 0.0;
        mLastMixed = 0;
        mHeardFloor = 0.0;
        mPaused = false;
        mVirtualTime = 0.0;
        // Swapping with an empty vector gives the memory back, which `clear` would not.
        std::vector<std::uint8_t>().swap(mRing);
        mRingRead = mRingFill = 0;
        std::vector<std::uint8_t>().swap(mStaging);
        mStagingAt = 0;
    }
    if (converter) SDL_FreeAudioStream(converter);
}

double AudioPlayer::secondsOf(std::uint64_t frames) const {
    return mFrequency > 0 ? static_cast<double>(frames) / mFrequency : 0.0;
}

double AudioPlayer::getTotalPlayTime() const {
    std::unique_lock<std::mutex> lock(mMutex);
    waitForLength(lock);
    // -1 means nothing is loaded; a sound that could not be measured answers 0.
    return mLoaded ? secondsOf(mTotalFrames) : -1.0;
}

// Estimates what has reached the speaker; the caller holds `mMutex`. With 96000 frames sent at
// 48000 Hz, 0.1 s latency and the last buffer 10 ms ago, it is 2.0 - 0.1 + 0.01 = 1.91 s.
double AudioPlayer::heardSeconds(double steadyNow) const {
    if (mFramesSent == 0) return 0.0;
    if (mPaused) return mHeardFloor;
    MixBus* bus = MixBus::getInstance();
    const double latency = bus ? bus->latencySeconds() : 0.0;
    // Up to one buffer either side of the last one, so a moment just before it reads right too.
    const double ramp = std::clamp(steadyNow - mMixedAt, -secondsOf(mLastMixed), secondsOf(mLastMixed));
    // Just after a buffer is handed over the device holds `latency` seconds of sound, that buffer
    // included, and plays through them at the steady clock's pace.
    const double heard = secondsOf(mFramesSent) - latency + ramp;
    // The floor stops the position from stepping back after a pause: paused at 1.92 s, a raw value
    // of 1.90 s on resuming still reads 1.92. Early on, when less than the latency was sent, the
    // result is 0.
    return std::max(mHeardFloor, std::max(0.0, heard));
}

double AudioPlayer::getCurrentPlayTime() const {
    return getCurrentPlayTimeAt(engine::SteadyClock::now());
}

double AudioPlayer::getCurrentPlayTimeAt(double steadyNow) const {
    std::unique_lock<std::mutex> lock(mMutex);
    waitForLength(lock);
    if (!mLoaded) return 0.0;
    double total = secondsOf(mTotalFrames);
    if (mVirtual) {
        // A looped clock runs on past the length and wraps only when read: 7.5 s into a 3 s sound
        // is 1.5 s.
        if (mLoop && total > 0.0) return std::fmod(mVirtualTime, total);
        return std::min(mVirtualTime, total);
    }
    // Also keeps a zero length out of `fmod`, which would give NaN.
    if (mTotalFrames == 0) return 0.0;
    // A sound played once that has handed over its last frame reports its length.
    if (!mLoop && mFramesSent >= mTotalFrames) return total;
    const double heard = heardSeconds(steadyNow);
    if (mLoop) return std::fmod(heard, total);
    return std::min(heard, total);
}

bool AudioPlayer::isLoaded() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mLoaded;
}

bool AudioPlayer::isPaused() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mLoaded && mPaused;
}

bool AudioPlayer::isPlaying() const {
    std::unique_lock<std::mutex> lock(mMutex);
    waitForLength(lock);
    if (!mLoaded || mPaused) return false;
    if (mLoop) return true;
    if (mVirtual) return mVirtualTime < secondsOf(mTotalFrames);
    return mFramesSent < mTotalFrames;
}

void AudioPlayer::setVolume(float volume) {
    std::lock_guard<std::mutex> lock(mMutex);
    mVolume = std::clamp(volume, 0.0f, 1.0f);
}

float AudioPlayer::getVolume() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mVolume;
}

// Changes only which clock answers position queries; `mixInto` sends sound to the device either
// way.
void AudioPlayer::setVirtualClock(bool useVirtual) {
    std::lock_guard<std::mutex> lock(mMutex);
    mVirtual = useVirtual;
}

void AudioPlayer::advance(double seconds) {
    std::unique_lock<std::mutex> lock(mMutex);
    // Waiting for the length first means no step depends on how quickly the worker measures.
    waitForLength(lock);
    if (!mVirtual || !mLoaded || mPaused || seconds <= 0.0) return;
    mVirtualTime += seconds;
    if (!mLoop) mVirtualTime = std::min(mVirtualTime, secondsOf(mTotalFrames));
}

std::uint64_t AudioPlayer::getFramesSent() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mFramesSent;
}

std::uint64_t AudioPlayer::getFramesBuffered() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mBytesPerFrame > 0 ? mRingFill / static_cast<std::size_t>(mBytesPerFrame) : 0;
}

void AudioPlayer::mixInto(std::uint8_t* stream, int bytes, const MixFormat& format) {
    std::lock_guard<std::mutex> lock(mMutex);
    // Stamped even when nothing is mixed; together with a last count of 0 this holds the estimate
    // still through silence.
    mMixedAt = engine::SteadyClock::now();
    mLastMixed = 0;
    if (!mLoaded || mPaused || mTotalFrames == 0) return;
    std::uint64_t wanted = static_cast<std::uint64_t>(bytes / mBytesPerFrame);
    // The inner minimum keeps the unsigned subtraction from wrapping below zero.
    if (!mLoop) wanted = std::min(wanted, mTotalFrames - std::min(mFramesSent, mTotalFrames));
    // What the worker has not decoded yet stays silent and uncounted: the position is what sounded.
    const std::size_t frames = static_cast<std::size_t>(
        std::min<std::uint64_t>(wanted, mRingFill / static_cast<std::size_t>(mBytesPerFrame)));
    std::size_t move = frames * static_cast<std::size_t>(mBytesPerFrame);
    std::size_t first = std::min(move, mRing.size() - mRingRead);
    MixBus::addSamples(stream, mRing.data() + mRingRead, static_cast<int>(first), format, mVolume);
    if (move > first)
        MixBus::addSamples(stream + first, mRing.data(), static_cast<int>(move - first), format, mVolume);
    mRingRead = (mRingRead + move) % mRing.size();
    mRingFill -= move;
    // Counts on across loop passes; readers take it modulo the length.
    mFramesSent += frames;
    mLastMixed = frames;
    // Room was freed, so the worker tests again whether to refill.
    if (move > 0) mRoom.notify_one();
}

}  // namespace launcher
