// The audio engine on SDL2_mixer with real decoding, under SDL's dummy audio driver.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "support/TempDataDir.h"
#include "support/TestPaths.h"

namespace {

using engine::AudioEngine;

// Writes a 16-bit mono PCM WAV of a sine tone.
void writeWav(const std::string& path, double seconds, double frequency) {
    const uint32_t rate = 22050;
    // Two seconds at 22050 Hz make 44100 samples, hence 88200 bytes of data.
    const uint32_t samples = static_cast<uint32_t>(seconds * rate);
    // The peak of 8000 stays well inside the 16-bit range, so the tone does not clip.
    std::vector<int16_t> pcm(samples);
    for (uint32_t i = 0; i < samples; ++i)
        pcm[i] = static_cast<int16_t>(8000 * std::sin(2 * M_PI * frequency * i / rate));
    FILE* f = std::fopen(path.c_str(), "wb");
    // A fatal assertion leaves only this helper; the caller carries on after it.
    ASSERT_NE(f, nullptr);
    // Both writers store the host's byte order, which matches the format's little-endian fields on
    // a little-endian machine.
    auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
    uint32_t dataBytes = samples * 2;
    std::fwrite("RIFF", 1, 4, f);
    // The size of all that follows this field: 4 bytes for "WAVE", 24 for the format chunk with
    // its header and 8 for the data header make 36, plus the samples. A two-second tone gives
    // 88236.
    u32(36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    // Length of the format chunk's body, the six fields up to the bits per sample.
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    // Bytes per second: one channel of two-byte samples, so 44100.
    u32(rate * 2);
    // Bytes per sample frame, then bits per sample.
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(dataBytes);
    std::fwrite(pcm.data(), 2, pcm.size(), f);
    std::fclose(f);
}

// Shares one engine and one folder of sound files among its tests. The files are written once for
// the suite and the engine is ended once after it, while the teardown of each test silences
// whatever is still playing so that the next one starts with free channels.
class AudioEngineTest : public ::testing::Test {
  protected:
    // The driver has to be chosen before the first getInstance call in SetUp, as SDL reads the
    // variable when audio is opened. The final 0 keeps a driver that the surroundings have already
    // set.
    static void SetUpTestSuite() {
        // No sound card on build machines: SDL's dummy driver plays into nothing in real time.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        sDir = testing_support::TempDataDir::forProgram("audio").path();
        ASSERT_FALSE(sDir.empty());
        writeWav(sDir + "/tone.wav", 2.0, 440);
        writeWav(sDir + "/beep.wav", 2.0, 880);
        FILE* f = std::fopen((sDir + "/broken.wav").c_str(), "wb");
        std::fputs("RIFF\x10\0\0\0WAVEnot really a sound", f);
        std::fclose(f);
    }
    static void TearDownTestSuite() { AudioEngine::end(); }
    // A failed assertion here keeps the test body from running against an engine that is not
    // ready.
    void SetUp() override {
        audio = AudioEngine::getInstance();
        ASSERT_TRUE(audio->isReady()) << "the dummy audio driver should always open";
    }
    // Music is also released from memory, but effects are only stopped, so a sound loaded by one
    // test may still be loaded in the next.
    void TearDown() override {
        audio->stopAllEffects();
        audio->stopBackgroundMusic(true);
    }
    std::string path(const char* name) { return sDir + "/" + name; }

    static std::string sDir;
    // Borrowed from the engine's singleton; the fixture never deletes it.
    AudioEngine* audio = nullptr;
};
std::string AudioEngineTest::sDir;

TEST_F(AudioEngineTest, EffectPlaysAndStopsByItsId) {
    // Zero is the answer for failure, so a usable id is never 0.
    unsigned int id = audio->playEffect(path("tone.wav"));
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(audio->isEffectPlaying(id));
    EXPECT_TRUE(audio->isEffectLoaded(path("tone.wav")));
    audio->stopEffect(id);
    EXPECT_FALSE(audio->isEffectPlaying(id));
}

TEST_F(AudioEngineTest, StoppingAnIdStopsOnlyThatInstance) {
    // Looped, so it cannot fall silent by itself and only the stop can explain that it no longer
    // plays.
    unsigned int first = audio->playEffect(path("tone.wav"), true);
    unsigned int second = audio->playEffect(path("beep.wav"));
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);
    audio->stopEffect(first);
    EXPECT_FALSE(audio->isEffectPlaying(first));
    EXPECT_TRUE(audio->isEffectPlaying(second));

    // A new sound may take the channel the stopped one had; the old id must not reach it.
    unsigned int third = audio->playEffect(path("tone.wav"));
    ASSERT_NE(third, 0u);
    // Stopping an id that has already been stopped must do nothing, even if its channel now
    // carries another sound.
    audio->stopEffect(first);
    EXPECT_TRUE(audio->isEffectPlaying(third));
    EXPECT_TRUE(audio->isEffectPlaying(second));
    audio->stopAllEffects();
    EXPECT_FALSE(audio->isEffectPlaying(second));
    EXPECT_FALSE(audio->isEffectPlaying(third));
}

TEST_F(AudioEngineTest, ManySimultaneousEffectsAllGetIds) {
    std::vector<unsigned int> ids;
    // The same two-second file each time, started in quick succession, so all 24 are still
    // sounding when they are checked.
    for (int i = 0; i < 24; ++i)
        ids.push_back(audio->playEffect(path("beep.wav")));
    for (unsigned int id : ids) {
        EXPECT_NE(id, 0u);
        EXPECT_TRUE(audio->isEffectPlaying(id));
    }
}

// More effects than channels (a fixed-step run plays faster than the sound): every new effect
// still sounds, in the channel of the one that has sounded longest; a loop is never cut.
TEST_F(AudioEngineTest, WithEveryChannelBusyTheOldestEffectGivesWayButNoLoop) {
    // The counter runs on across tests, so only the difference is compared.
    const int before = audio->getEffectsCutShort();
    const unsigned int loop = audio->playEffect(path("tone.wav"), true);
    std::vector<unsigned int> ids;
    // The loop and the first 63 beeps fill 64 channels. The three further beeps each need one that
    // is taken, so the three oldest beeps, at indexes 0 to 2, are cut and 3 to 65 play on. The
    // loop is older than all of them and must survive.
    for (int i = 0; i < 63 + 3; ++i)
        ids.push_back(audio->playEffect(path("beep.wav")));
    for (unsigned int id : ids)
        EXPECT_NE(id, 0u);
    EXPECT_EQ(audio->getEffectsCutShort() - before, 3);
    EXPECT_TRUE(audio->isEffectPlaying(loop));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(audio->isEffectPlaying(ids[static_cast<size_t>(i)]))
            << "effect " << i << " is among the oldest";
    for (size_t i = 3; i < ids.size(); ++i)
        EXPECT_TRUE(audio->isEffectPlaying(ids[i])) << "effect " << i;
}

TEST_F(AudioEngineTest, MissingOrBrokenSoundsAnswerNoId) {
    EXPECT_EQ(audio->playEffect(path("absent.wav")), 0u);
    EXPECT_EQ(audio->playEffect(path("broken.wav")), 0u);
    EXPECT_FALSE(audio->preloadEffect(path("broken.wav")));
    EXPECT_FALSE(audio->isEffectLoaded(path("broken.wav")));
    EXPECT_FALSE(audio->preloadBackgroundMusic(path("absent.mp3")));
}

TEST_F(AudioEngineTest, PreloadInBackgroundThenUnload) {
    audio->preloadEffectAsync(path("beep.wav"));
    // Asked at once, with no wait in between, so the engine has to count a sound as loaded as soon
    // as its background preload has been requested.
    EXPECT_TRUE(audio->isEffectLoaded(path("beep.wav")));
    unsigned int id = audio->playEffect(path("beep.wav"));
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(audio->isEffectPlaying(id));
    // Unloading a sound that is playing stops it first.
    audio->unloadEffect(path("beep.wav"));
    EXPECT_FALSE(audio->isEffectLoaded(path("beep.wav")));
    EXPECT_FALSE(audio->isEffectPlaying(id));
}

TEST_F(AudioEngineTest, MusicPausesResumesAndStopsKeepingItsData) {
    ASSERT_TRUE(audio->preloadBackgroundMusic(path("tone.wav")));
    audio->playBackgroundMusic(path("tone.wav"), true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    // Without an argument the stop keeps the music's data, so it can be played again; passing
    // true, as further down, releases it.
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(audio->isBackgroundMusicLoaded());
    audio->playBackgroundMusic(path("tone.wav"), false);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic(true);
    EXPECT_FALSE(audio->isBackgroundMusicLoaded());
}

TEST_F(AudioEngineTest, EveryShippedFormatDecodesAndPlays) {
    // WAV made above, OGG from the test data, MP3 as the game ships its sounds.
    const std::string files[] = {path("tone.wav"), testing_support::testDataDir() + "/render/tone.ogg",
                                 testing_support::sourceDir() + "/assets/sounds/btn_default.mp3"};
    // Each file goes through both paths, as an effect and as music, since a format has to work in
    // either role.
    for (const std::string& file : files) {
        unsigned int id = audio->playEffect(file);
        EXPECT_NE(id, 0u) << file;
        EXPECT_TRUE(audio->isEffectPlaying(id)) << file;
        audio->stopEffect(id);
        audio->playBackgroundMusic(file, false);
        EXPECT_TRUE(audio->isBackgroundMusicPlaying()) << file;
        // Releases the music so that the check for the next file cannot be satisfied by this one.
        audio->stopBackgroundMusic(true);
    }
}

TEST_F(AudioEngineTest, MusicVolumeIsClampedToTheUnitRange) {
    // Pairs of the volume set and the volume expected back: values within 0 to 1 are kept, -1
    // becomes 0 and 3 becomes 1.
    const float cases[][2] = {{0.5f, 0.5f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {-1.0f, 0.0f}, {3.0f, 1.0f}};
    for (const auto& c : cases) {
        audio->setBackgroundMusicVolume(c[0]);
        EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), c[1]) << "set " << c[0];
    }
    // The volume belongs to the shared engine and the teardown does not reset it, so full volume
    // is restored here.
    audio->setBackgroundMusicVolume(1.0f);
}

}  // namespace
