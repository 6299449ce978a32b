/*
 * Mixes the host's own players into the sound device's output after SDL_mixer has done its mix,
 * and estimates how far that output runs ahead of what is heard. Players register with add() and
 * remove(); on the audio thread postMix() first times the buffer, then lets each source add its
 * samples. One mutex guards the source list, while the latency goes to other threads through an
 * atomic value.
 */
#include "launcher/MixBus.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Services.h"
#include "engine/platform/SteadyClock.h"

namespace launcher {
namespace {
const char* const kTag = "MixBus";
}

// Bytes for one sample of every channel: 4 for 16-bit stereo, 8 for float stereo. 0 marks a format
// that cannot be mixed, and getInstance() refuses it.
int MixFormat::bytesPerFrame() const {
    if (format == AUDIO_S16SYS) return 2 * channels;
    if (format == AUDIO_F32SYS) return 4 * channels;
    return 0;
}

// Made on first use and torn down with the engine's services, before the audio engine: the hook
// is taken off under the device's lock, so the audio thread never calls a freed bus.
MixBus* MixBus::getInstance() {
    engine::Services::checkReachable("MixBus");
    // The static runs its initializer once, so a null result is final: a device that becomes ready
    // later is not tried again.
    static MixBus* bus = []() -> MixBus* {
        engine::AudioEngine* audio = engine::AudioEngine::getInstance();
        if (!audio->isReady()) {
            engine::log::error(kTag, "no audio device: the host's players stay silent");
            return nullptr;
        }
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        if (Mix_QuerySpec(&frequency, &format, &channels) == 0) {
            engine::log::error(kTag, "the mixer is not open: %s", Mix_GetError());
            return nullptr;
        }
        MixBus* made = new MixBus();
        made->mFormat.frequency = frequency;
        made->mFormat.format = format;
        made->mFormat.channels = channels;
        if (made->mFormat.bytesPerFrame() == 0) {
            engine::log::error(kTag, "the device format 0x%x is not one the players can mix", format);
            delete made;
            return nullptr;
        }
        Mix_SetPostMix(&MixBus::postMix, made);
        engine::Services::add("MixBus", made, [](void* self) {
            Mix_SetPostMix(nullptr, nullptr);
            delete static_cast<MixBus*>(self);
        });
        return made;
    }();
    return bus;
}

// Adding a source twice has no effect; otherwise it would be mixed twice per buffer.
void MixBus::add(MixSource* source) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (std::find(mSources.begin(), mSources.end(), source) == mSources.end()) mSources.push_back(source);
}

// postMix() holds the same lock while it mixes, so once this returns the source is no longer in
// use and may be freed. For the same reason mixInto() must not call add() or remove().
void MixBus::remove(MixSource* source) {
    std::lock_guard<std::mutex> lock(mMutex);
    mSources.erase(std::remove(mSources.begin(), mSources.end(), source), mSources.end());
}

// The lead is the sound handed over minus the time passed. At 48000 Hz with 1024-frame buffers
// (21.3 ms), two buffers asked for at once give a lead of 42.7 ms. It runs outside the lock, so
// its counters belong to the audio thread alone.
void MixBus::measure(int frames) {
    constexpr double kWindowSeconds = 1.0;
    const double now = engine::SteadyClock::now();
    const double rate = double(mFormat.frequency);
    const double buffer = double(frames) / rate;
    mBufferFrames.store(frames);
    if (!mStarted) {
        mStarted = true;
        mStartedAt = now;
        mDeviceFrames = 0;
    }
    mDeviceFrames += std::uint64_t(frames);
    double lead = double(mDeviceFrames) / rate - (now - mStartedAt);
    if (lead < buffer) {
        // The device ran dry (or never queued more than this buffer): count again from here.
        mStartedAt = now - (double(mDeviceFrames) / rate - buffer);
        lead = buffer;
    }
    // Leads that are older and no smaller can never be the least again. Dropping them keeps the
    // queue rising, with the least lead of the last second at the front; the entry just added
    // keeps it from becoming empty.
    while (!mLeads.empty() && mLeads.back().second >= lead)
        mLeads.pop_back();
    mLeads.emplace_back(now, lead);
    while (mLeads.front().first < now - kWindowSeconds)
        mLeads.pop_front();
    // Eased toward the least lead, so the song's position never jumps when it changes.
    const double target = std::max(buffer, mLeads.front().second);
    const double was = mLatency.load();
    // The first value is taken whole, later ones move 1/64 of the gap: from 50 ms toward 34 ms the
    // first step is 0.25 ms.
    mLatency.store(was < buffer ? target : was + (target - was) / 64.0);
}

void MixBus::postMix(void* self, std::uint8_t* stream, int bytes) {
    MixBus* bus = static_cast<MixBus*>(self);
    if (bus->mFormat.bytesPerFrame() > 0) bus->measure(bytes / bus->mFormat.bytesPerFrame());
    std::lock_guard<std::mutex> lock(bus->mMutex);
    for (MixSource* source : bus->mSources)
        source->mixInto(stream, bytes, bus->mFormat);
}

void MixBus::addSamples(std::uint8_t* to, const std::uint8_t* from, int bytes, const MixFormat& format,
                        float volume) {
    if (format.format == AUDIO_S16SYS) {
        int count = bytes / 2;
        std::int16_t* out = reinterpret_cast<std::int16_t*>(to);
        const std::int16_t* in = reinterpret_cast<const std::int16_t*>(from);
        for (int i = 0; i < count; ++i) {
            // The sum is made in int so it cannot wrap: 30000 plus 10000 at volume 0.5 is 35000,
            // which is clamped to 32767.
            int sum = out[i] + static_cast<int>(in[i] * volume);
            out[i] = static_cast<std::int16_t>(std::clamp(sum, -32768, 32767));
        }
    } else if (format.format == AUDIO_F32SYS) {
        int count = bytes / 4;
        float* out = reinterpret_cast<float*>(to);
        const float* in = reinterpret_cast<const float*>(from);
        for (int i = 0; i < count; ++i)
            out[i] = std::clamp(out[i] + in[i] * volume, -1.0f, 1.0f);
    }
}

}  // namespace launcher
