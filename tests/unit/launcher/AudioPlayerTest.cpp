/*
 * Holds the player's reported length, position and play state against sound files written by the
 * tests themselves. The fixture hands out the shared bus, whose sample rate sizes the files so
 * that the expected seconds are known in advance. In the real-time tests the device pulls buffers
 * while the test polls, and the answers are compared with a frame counter on the same bus or with
 * the player's own counts. The virtual clock test replaces the device with hand-fed steps. Polling
 * loops are bounded, so a stalled device ends in a failed check.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "MediaFiles.h"
#include "engine/platform/SteadyClock.h"
#include "launcher/AudioPlayer.h"
#include "launcher/MixBus.h"

namespace {

using launcher::AudioPlayer;
using launcher::MixBus;
using launcher::MixFormat;

// Counts the sample frames the device takes, buffer by buffer: the reference the player's
// position is held against.
class DeviceCounter : public launcher::MixSource {
  public:
    // Leaves the buffer untouched, so counting adds no sound to the mix. At 4 bytes per frame, a
    // request for 4096 bytes counts as 1024 frames.
    void mixInto(std::uint8_t*, int bytes, const MixFormat& format) override {
        frames += static_cast<std::uint64_t>(bytes / format.bytesPerFrame());
        last = bytes / format.bytesPerFrame();
        // Raised last, so a waiter that sees the new count also sees this buffer's frames and
        // size.
        ++buffers;
    }
    std::atomic<std::uint64_t> frames{0};
    std::atomic<int> buffers{0};
    std::atomic<int> last{0};
};

// Waits (without asserting on time) until the device has taken `count` more buffers.
bool waitBuffers(DeviceCounter& counter, int count) {
    int until = counter.buffers + count;
    // Gives up after 4000 sleeps of at least a millisecond each and returns false, which callers
    // assert on.
    for (int i = 0; i < 4000 && counter.buffers < until; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return counter.buffers >= until;
}

class AudioPlayerTest : public testing::Test {
  protected:
    void SetUp() override {
        // Build machines have no sound card: play into SDL's dummy driver unless told otherwise.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // SDL picks its driver when audio starts, so the variable has to be set before the bus is
        // asked for.
        bus = MixBus::getInstance();
        // A fatal failure in SetUp keeps the test body from running, so the tests use the pointer
        // unchecked.
        ASSERT_NE(nullptr, bus) << "the dummy audio driver must open";
    }
    MixBus* bus = nullptr;
};

TEST_F(AudioPlayerTest, KnowsTheExactLengthRightAfterPlay) {
    const int rate = bus->format().frequency;
    std::string wav = media_files::tempPath("exact.wav");
    // At 44100 Hz this is 66150 frames, exactly 1.5 seconds.
    ASSERT_TRUE(media_files::writeWav(wav, rate, 2, rate * 3 / 2));
    AudioPlayer player;
    ASSERT_TRUE(player.play(wav, false));
    EXPECT_DOUBLE_EQ(1.5, player.getTotalPlayTime());

    // Another rate is converted to the device's; the length stays within one sample.
    std::string half = media_files::tempPath("half.wav");
    ASSERT_TRUE(media_files::writeWav(half, rate / 2, 1, rate / 4));
    // Playing again without a release replaces the first sound, and looping must not change the
    // reported length.
    ASSERT_TRUE(player.play(half, true));
    EXPECT_NEAR(0.5, player.getTotalPlayTime(), 2.0 / rate);

    std::string ogg = media_files::tempPath("song.ogg");
    std::string error;
    ASSERT_TRUE(media_files::writeOgg(ogg, rate, rate * 3 / 4, &error)) << error;
    ASSERT_TRUE(player.play(ogg, false));
    EXPECT_NEAR(0.75, player.getTotalPlayTime(), 2.0 / rate);
    std::remove(wav.c_str());
    std::remove(half.c_str());
    std::remove(ogg.c_str());
}

TEST_F(AudioPlayerTest, PositionStaysWithinOneBufferOfWhatTheDeviceTookAndPauseHoldsIt) {
    const int rate = bus->format().frequency;
    std::string wav = media_files::tempPath("long.wav");
    ASSERT_TRUE(media_files::writeWav(wav, rate, 2, rate * 30));
    DeviceCounter counter;
    // Added before play so that the counter is already running when the player starts; startFrames
    // later takes off what was counted before.
    bus->add(&counter);
    AudioPlayer player;
    ASSERT_TRUE(player.play(wav, false));
    std::uint64_t startFrames = counter.frames;
    ASSERT_TRUE(waitBuffers(counter, 6));

    double buffer = static_cast<double>(counter.last) / rate;
    double taken = static_cast<double>(counter.frames - startFrames) / rate;
    double position = player.getCurrentPlayTime();
    EXPECT_GT(position, 0.0);
    EXPECT_NEAR(taken, position, buffer + 1e-9);
    // What is heard lags what was handed over by the audio path's delay, at least the device's
    // buffer, and never moves on faster than the steady clock between buffers.
    EXPECT_EQ(counter.last, bus->bufferFrames());
    EXPECT_GE(bus->latencySeconds(), buffer - 1e-12);
    EXPECT_LE(position, taken);
    // Both queries share one reading of the clock, so the time that passes between the two calls
    // does not enter the difference.
    const double now = engine::SteadyClock::now();
    const double moved = player.getCurrentPlayTimeAt(now + buffer / 2) - player.getCurrentPlayTimeAt(now);
    EXPECT_GE(moved, 0.0);
    EXPECT_LE(moved, buffer / 2 + 1e-9);
    EXPECT_TRUE(player.isPlaying());

    player.pause();
    double paused = player.getCurrentPlayTime();
    ASSERT_TRUE(waitBuffers(counter, 4));
    // Exact equality: four more buffers taken by the device must not shift a paused position at
    // all.
    EXPECT_DOUBLE_EQ(paused, player.getCurrentPlayTime());
    EXPECT_FALSE(player.isPlaying());

    player.resume();
    ASSERT_TRUE(waitBuffers(counter, 4));
    // Four buffers went by but only two are demanded, which leaves room for the audio path's
    // delay.
    EXPECT_GE(player.getCurrentPlayTime(), paused + 2 * buffer);

    player.release();
    EXPECT_EQ(-1.0, player.getTotalPlayTime());
    EXPECT_EQ(0.0, player.getCurrentPlayTime());
    // The bus is shared and outlives this test, while the counter lives on its stack, so it must
    // be taken off before the scope ends.
    bus->remove(&counter);
    std::remove(wav.c_str());
}

// Songs stream: the length is exact before a sample is decoded, only a fraction of a second is
// ever held decoded, and the device gets every frame of the length, then the position stops.
TEST_F(AudioPlayerTest, AStreamedMp3HasItsExactLengthHoldsLittleAndPlaysToItsEnd) {
    const int rate = bus->format().frequency;
    struct Case {
        int fileRate;
        int frames;
        bool loop;
    };
    // Three paths: the device's rate for 0.6 seconds, half that rate for 0.5 seconds, which needs
    // conversion, and a 0.5 second loop.
    for (const Case& c :
         {Case{rate, rate * 3 / 5, false}, Case{rate / 2, rate / 4, false}, Case{rate, rate / 2, true}}) {
        SCOPED_TRACE(testing::Message() << c.fileRate << " Hz, " << c.frames << " frames");
        std::string mp3 = media_files::tempPath("song.mp3");
        std::string error;
        ASSERT_TRUE(media_files::writeMp3(mp3, c.fileRate, c.frames, &error)) << error;
        AudioPlayer player;
        ASSERT_TRUE(player.play(mp3, c.loop));
        const double seconds = static_cast<double>(c.frames) / c.fileRate;
        if (c.fileRate == rate)
            EXPECT_DOUBLE_EQ(seconds, player.getTotalPlayTime());
        else
            EXPECT_NEAR(seconds, player.getTotalPlayTime(), 1.0 / rate);
        // Rounded rather than truncated, because seconds times rate can land just under the whole
        // frame count and lose one frame.
        const std::uint64_t total =
            static_cast<std::uint64_t>(std::llround(player.getTotalPlayTime() * rate));
        std::uint64_t mostBuffered = 0;
        // A loop does not end by itself, so it is followed until three lengths were sent; a single
        // run is followed until the player stops.
        for (int i = 0; i < 4000 && (c.loop ? player.getFramesSent() < 3 * total : player.isPlaying()); ++i) {
            mostBuffered = std::max(mostBuffered, player.getFramesBuffered());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_LE(mostBuffered, static_cast<std::uint64_t>(rate / 2));
        if (c.loop) {
            EXPECT_TRUE(player.isPlaying());
            EXPECT_GE(player.getFramesSent(), 3 * total);
            // The frames sent keep growing over the passes, while the position wraps and stays
            // inside one length.
            EXPECT_LT(player.getCurrentPlayTime(), player.getTotalPlayTime());
        } else {
            EXPECT_FALSE(player.isPlaying());
            // MP3 data comes in fixed-size blocks, so decoding can yield more samples than the
            // song has; equality rules out both extra padding and a lost tail.
            EXPECT_EQ(total, player.getFramesSent());
            EXPECT_DOUBLE_EQ(player.getTotalPlayTime(), player.getCurrentPlayTime());
        }
        player.release();
        std::remove(mp3.c_str());
    }
}

TEST_F(AudioPlayerTest, AVirtualClockFollowsTheFixedStepAndStopsAtTheEnd) {
    const int rate = bus->format().frequency;
    std::string wav = media_files::tempPath("virtual.wav");
    ASSERT_TRUE(media_files::writeWav(wav, rate, 2, rate));  // one second
    AudioPlayer player;
    player.setVirtualClock(true);
    ASSERT_TRUE(player.play(wav, false));
    // Thirty steps of 1/60 add up to 0.5 seconds; the tolerance absorbs the rounding of the sum.
    for (int i = 0; i < 30; ++i)
        player.advance(1.0 / 60.0);
    EXPECT_NEAR(0.5, player.getCurrentPlayTime(), 1e-9);
    player.pause();
    // Time fed in during a pause is dropped, not saved up for the resume.
    player.advance(0.25);
    EXPECT_NEAR(0.5, player.getCurrentPlayTime(), 1e-9);
    player.resume();
    // 0.5 plus 2.0 runs past the one second file, so the position is held at the length and
    // playing ends.
    player.advance(2.0);
    EXPECT_DOUBLE_EQ(1.0, player.getCurrentPlayTime());
    EXPECT_FALSE(player.isPlaying());

    // Starts again from zero after the end, still on the virtual clock.
    ASSERT_TRUE(player.play(wav, true));
    player.advance(1.25);
    EXPECT_NEAR(0.25, player.getCurrentPlayTime(), 1e-9);  // a loop wraps
    std::remove(wav.c_str());
}

TEST_F(AudioPlayerTest, AMissingOrBrokenFileLeavesThePlayerEmpty) {
    AudioPlayer player;
    EXPECT_FALSE(player.play(media_files::tempPath("missing.mp3"), false));
    std::string junk = media_files::tempPath("junk.ogg");
    std::FILE* f = std::fopen(junk.c_str(), "wb");
    std::fputs("this is not a sound", f);
    std::fclose(f);
    // This file exists, so unlike the missing one it has to be refused for its contents.
    EXPECT_FALSE(player.play(junk, false));
    EXPECT_FALSE(player.isLoaded());
    EXPECT_EQ(-1.0, player.getTotalPlayTime());
    player.pause();  // nothing loaded: tolerated
    player.resume();
    EXPECT_FALSE(player.isPlaying());
    std::remove(junk.c_str());
}

}  // namespace
