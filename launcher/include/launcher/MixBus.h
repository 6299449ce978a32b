#pragma once
// The launcher's own sounds (the host's audio player, a movie's sound track) mixed into the
// device output after the engine's effects and music, through SDL2_mixer's post-mix hook. This
// keeps them off the engine's mixer channels, which the engine pauses and halts as a whole.
//
// Sources are called on the audio thread with each output buffer; they add their samples and
// count what they sent, which is how positions stay exact to one buffer.

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace launcher {

// The device's output format, as the mixer opened it.
struct MixFormat {
    int frequency = 0;
    std::uint16_t format = 0;  // SDL's AUDIO_S16SYS or AUDIO_F32SYS
    int channels = 0;
    int bytesPerFrame() const;
    bool valid() const { return frequency > 0 && channels > 0 && bytesPerFrame() > 0; }
};

class MixSource {
  public:
    virtual ~MixSource() = default;
    // Adds up to `bytes` of samples into `stream` (device format), on the audio thread.
    virtual void mixInto(std::uint8_t* stream, int bytes, const MixFormat& format) = 0;
};

class MixBus {
  public:
    // Opens the audio device through the engine's audio engine when it is not open yet and
    // installs the hook. Null when there is no audio at all (logged).
    static MixBus* getInstance();

    const MixFormat& format() const { return mFormat; }
    void add(MixSource* source);
    // After this returns the source is never called again.
    void remove(MixSource* source);

    // What the audio path adds between the mixer and the speaker, in seconds: at least the device
    // buffer SDL opened (the size of each buffer the device asks for), and more when the device
    // keeps more queued, measured as how far the frames handed over run ahead of the steady
    // clock since the device started (the least lead over the last second of buffers, so it
    // moves a little at a time; an underrun starts the count again). SDL reports no driver
    // latency of its own.
    double latencySeconds() const { return mLatency.load(); }
    // The device buffer in frames (0 before the device first asked for one).
    int bufferFrames() const { return mBufferFrames.load(); }

    // Adds `count` samples of `from` into `to` with saturation (device format).
    static void addSamples(std::uint8_t* to, const std::uint8_t* from, int bytes, const MixFormat& format,
                           float volume = 1.0f);

  private:
    MixBus() = default;
    static void postMix(void* self, std::uint8_t* stream, int bytes);
    // The device's timing, on the audio thread, with each buffer of `frames`.
    void measure(int frames);

    MixFormat mFormat;
    std::mutex mMutex;
    std::vector<MixSource*> mSources;  // not owned
    // Audio thread only: the lead of the frames handed over.
    bool mStarted = false;
    double mStartedAt = 0.0;
    std::uint64_t mDeviceFrames = 0;
    // The leads of the last second's buffers that may still be the least (each smaller than
    // every later one), with the moment of each.
    std::deque<std::pair<double, double>> mLeads;
    std::atomic<double> mLatency{0.0};
    std::atomic<int> mBufferFrames{0};
};

}  // namespace launcher
