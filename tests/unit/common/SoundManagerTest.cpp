// The sound front on the real audio engine (SDL's dummy audio driver): the effect queue drops
// immediate repeats and drains one effect per frame, stopping by name stops the latest instance,
// and OGG siblings are found once per path.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <SDL_mixer.h>
#include "bridge/JniUtils.h"
#include "common/SoundManager.h"
#include "common/TamoSoundManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"
#include "support/TempDataDir.h"

namespace {

std::string tempDir() {
    return testing_support::TempDataDir::forProgram("sound").path();
}

// A mono 16-bit WAV of silence, long enough to still sound while the test runs.
std::string writeWav(const std::string& name, int seconds) {
    std::string path = tempDir() + "/" + name;
    const uint32_t rate = 22050, samples = rate * static_cast<uint32_t>(seconds), bytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4), u32(36 + bytes), out.write("WAVEfmt ", 8), u32(16), u16(1), u16(1), u32(rate);
    u32(rate * 2), u16(2), u16(16), out.write("data", 4), u32(bytes);
    std::string silence(bytes, '\0');
    out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
    return path;
}

std::deque<std::string> queue(std::initializer_list<std::string> files) {
    return std::deque<std::string>(files);
}

class SoundManagerTest : public ::testing::Test {
  protected:
    // Build machines have no sound card: play into SDL's dummy device.
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 0); }
    void SetUp() override {
        sound->removeAll();
        engine::Director::getInstance()->startAnimation();
    }
    SoundManager* sound = SoundManager::Inst();
};

TEST_F(SoundManagerTest, ImmediateRepeatsAreDroppedAndOneEffectStartsPerFrame) {
    std::string a = writeWav("a.wav", 1), b = writeWav("b.wav", 1);
    sound->enqueueEffect(a.c_str());
    sound->enqueueEffect(a.c_str());
    sound->enqueueEffect(b.c_str());
    sound->enqueueEffect(a.c_str());
    EXPECT_EQ(sound->queuedEffects(), queue({a, b, a}));

    // Two main layers on stage in one frame still start only one effect.
    engine::Director::getInstance()->mainLoop();
    sound->updateGame(1.0f / 60);
    sound->updateGame(1.0f / 60);
    EXPECT_EQ(sound->queuedEffects(), queue({b, a}));
    engine::Director::getInstance()->mainLoop();
    sound->updateGame(1.0f / 60);
    EXPECT_EQ(sound->queuedEffects(), queue({a}));

    sound->removeAll();
    EXPECT_TRUE(sound->queuedEffects().empty());
    sound->playQueuedEffect();  // nothing queued: nothing happens
    EXPECT_TRUE(sound->queuedEffects().empty());
}

TEST_F(SoundManagerTest, StoppingByNameStopsOnlyTheLatestInstance) {
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    ASSERT_TRUE(audio->isReady());
    std::string click = writeWav("click.wav", 20);
    unsigned first = audio->playEffect(click);
    sound->playEffect(click.c_str());
    const unsigned latest = first + 1;  // the engine numbers its playbacks one after the other
    ASSERT_TRUE(audio->isEffectPlaying(first));
    ASSERT_TRUE(audio->isEffectPlaying(latest));
    sound->stopEffect(click.c_str());
    EXPECT_FALSE(audio->isEffectPlaying(latest)) << "the latest instance plays on";
    EXPECT_TRUE(audio->isEffectPlaying(first));
    sound->stopEffect("never-played.wav");
    audio->stopEffect(first);
    EXPECT_FALSE(audio->isEffectPlaying(first));
}

TEST_F(SoundManagerTest, OggSiblingsAreFoundOncePerPath) {
    std::string dir = tempDir();
    std::ofstream(dir + "/voice.mp3") << "mp3";
    std::ofstream(dir + "/voice.ogg") << "ogg";
    std::ofstream(dir + "/beep.wav") << "wav";
    EXPECT_EQ(TamoSoundManager::convFilePath(dir + "/voice.mp3"), dir + "/voice.ogg");
    EXPECT_EQ(TamoSoundManager::convFilePath(dir + "/beep.wav"), dir + "/beep.wav");
    EXPECT_EQ(TamoSoundManager::convFilePath("ab"), "ab");
    std::filesystem::remove(dir + "/voice.ogg");
    EXPECT_EQ(TamoSoundManager::convFilePath(dir + "/voice.mp3"), dir + "/voice.ogg")
        << "the answer is remembered, not looked up again";
    EXPECT_EQ(TamoSoundManager::convFilePath(dir + "/voice.ogg"), dir + "/voice.ogg");
}

TEST_F(SoundManagerTest, UnloadingAllForgetsEveryLoadedEffect) {
    std::string a = writeWav("u1.wav", 1), b = writeWav("u2.wav", 1);
    TamoSoundManager::unloadAllEffects();
    TamoSoundManager::unloadAllEffects();  // empty: nothing to do
    TamoSoundManager::preloadEffect(a);
    TamoSoundManager::playEffect(b);
    EXPECT_EQ(TamoSoundManager::getLoadedEffectPaths().size(), 2u);
    TamoSoundManager::unloadAllEffects();
    EXPECT_TRUE(TamoSoundManager::getLoadedEffectPaths().empty());
    EXPECT_FALSE(engine::AudioEngine::getInstance()->isEffectLoaded(a));
}

TEST_F(SoundManagerTest, EachMusicModeDoesItsOwnThingAndOthersNothing) {
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    ASSERT_TRUE(audio->isReady());
    std::string tune = writeWav("tune.wav", 30), other = writeWav("other.wav", 30);
    audio->stopBackgroundMusic(true);
    struct Step {
        int mode;
        const char* file;
        bool playing;  // afterwards
        bool loaded;
    } steps[] = {
        {7, nullptr, false, false},  // an unknown mode starts nothing
        {2, "tune", true, true},     // start looping
        {0, nullptr, false, true},   // pause
        {7, nullptr, false, true},   // an unknown mode resumes nothing
        {1, nullptr, true, true},    // resume
        {7, nullptr, true, true},    // an unknown mode stops nothing
        {2, "other", true, true},    // another song instead
        {3, nullptr, false, true},   // stop, keeping the music loaded
        {-1, nullptr, false, true},
    };
    for (const Step& step : steps) {
        const std::string file =
            step.file ? (std::string(step.file) == "tune" ? tune : other) : std::string();
        sound->playBGM(step.file ? file.c_str() : nullptr, step.mode);
        EXPECT_EQ(audio->isBackgroundMusicPlaying(), step.playing) << "mode " << step.mode;
        EXPECT_EQ(audio->isBackgroundMusicLoaded(), step.loaded) << "mode " << step.mode;
    }
    for (float volume : {0.25f, 1.0f, 0.0f}) {
        sound->setBGMVolume(volume);
        EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), volume);
    }
    sound->setBGMVolume(1.0f);
    audio->stopBackgroundMusic(true);
}

// The host's audio player is reached through the bridge; the host trace shows each call the game
// makes, whether or not a host answers.
TEST_F(SoundManagerTest, PreviewsLoopOnTheHostPlayerAndStopByPauseThenRelease) {
    const std::string trace = tempDir() + "/preview-trace.txt";
    std::filesystem::remove(trace);
    JniUtils::setTraceFile(trace);
    sound->playPreviewSong("songs/twinkle/preview.mp3");
    sound->stopPreviewSong("songs/twinkle/preview.mp3");
    JniUtils::setTraceFile("");
    std::ifstream in(trace);
    std::vector<std::string> calls;
    for (std::string line; std::getline(in, line);)
        calls.push_back(line);
    EXPECT_EQ(calls, (std::vector<std::string>{"NuGameAudioPlayer.playAudio(songs/twinkle/preview.mp3, true)",
                                               "NuGameAudioPlayer.pause()", "NuGameAudioPlayer.release()"}));
}

// The layout loader's music: asked for the music that already plays, it carries on where it is
// (the mixer's position tells); a paused one, or another file, starts from the beginning.
TEST_F(SoundManagerTest, LayoutMusicChangesOnlyWhenItDiffersOrHasStopped) {
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    ASSERT_TRUE(audio->isReady());
    std::string tune = writeWav("layout-tune.wav", 30), other = writeWav("layout-other.wav", 30);
    TamoSoundManager::playBackgroundMusic(tune);
    ASSERT_TRUE(audio->isBackgroundMusicPlaying());
    ASSERT_EQ(Mix_SetMusicPosition(12.0), 0) << Mix_GetError();
    const double at = Mix_GetMusicPosition(nullptr);
    ASSERT_GE(at, 11.5);

    TamoSoundManager::playBackgroundMusic(tune);  // the same, still playing: nothing changes
    EXPECT_GE(Mix_GetMusicPosition(nullptr), at);
    EXPECT_EQ(TamoSoundManager::getCurrentBGMPath(), tune);

    audio->pauseBackgroundMusic();
    ASSERT_FALSE(audio->isBackgroundMusicPlaying());
    TamoSoundManager::playBackgroundMusic(tune);  // the same but not playing: starts again
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_LT(Mix_GetMusicPosition(nullptr), 1.0);

    ASSERT_EQ(Mix_SetMusicPosition(12.0), 0);
    TamoSoundManager::playBackgroundMusic(other);  // another file: changes
    EXPECT_EQ(TamoSoundManager::getCurrentBGMPath(), other);
    EXPECT_LT(Mix_GetMusicPosition(nullptr), 1.0);
    audio->stopBackgroundMusic(true);
}

}  // namespace

TEST_F(SoundManagerTest, SpokenLinesAreKnownByTheirNames) {
    struct Case {
        const char* file;
        bool voice;
    } cases[] = {
        {"game_cheer3.mp3", true},
        {"ko/game_cheer8.mp3", true},
        {"game_dlg_result_voice_1.mp3", true},
        {"game_state1.mp3", true},
        {"game_state3.mp3", true},
        {"home_dailybonus_1.mp3", true},
        {"/data/ja/tutorial_10.mp3", true},
        {"tutorial_finished.mp3", false},
        {"game_state9.mp3", false},
        {"game_note_default.wav", false},
        {"home_dailybonus_2.mp3", false},
        {"game_enter_fever.mp3", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SoundManager::isVoice(c.file), c.voice) << c.file;
}

// A voice ducks the music by 8 dB in even steps over its attack, holds it down while it sounds
// and a moment after, then brings it back over the release; an effect that is not a voice
// leaves the music alone. The music's volume as the screens set it stays the ceiling.
TEST_F(SoundManagerTest, MusicDucksUnderAVoiceAndComesBackAfterIt) {
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    ASSERT_TRUE(audio->isReady());
    const float dt = 1.0f / 60;
    auto settle = [&] {
        for (int i = 0; i < 120; ++i)
            sound->updateDucking(dt);
    };
    settle();
    ASSERT_EQ(sound->musicDuckDb(), 0.0f);
    sound->setBGMVolume(0.5f);

    std::string tap = writeWav("game_note_default.wav", 2);
    sound->playEffect(tap.c_str());
    settle();
    EXPECT_EQ(sound->musicDuckDb(), 0.0f) << "a tap is not a voice";
    audio->stopAllEffects();

    std::string voice = writeWav("game_cheer2.wav", 20);
    sound->playEffect(voice.c_str());
    float before = 0.0f;
    int attackFrames = 0;
    while (sound->musicDuckDb() > -SoundManager::kDuckDb && attackFrames < 100) {
        sound->updateDucking(dt);
        const float step = before - sound->musicDuckDb();
        EXPECT_GT(step, 0.0f);
        EXPECT_LE(step, SoundManager::kDuckDb * dt / SoundManager::kDuckAttack + 1e-4f) << "no jump";
        before = sound->musicDuckDb();
        ++attackFrames;
    }
    EXPECT_NEAR(attackFrames * dt, SoundManager::kDuckAttack, 2 * dt);
    settle();
    EXPECT_FLOAT_EQ(sound->musicDuckDb(), -SoundManager::kDuckDb) << "held while the voice sounds";
    EXPECT_NEAR(audio->getBackgroundMusicDuck(), std::pow(10.0f, -0.4f), 1e-4f);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.5f) << "the volume the screen set reads back";

    sound->stopEffect(voice.c_str());
    int frames = 0;
    while (sound->musicDuckDb() < 0.0f && frames < 200) {
        sound->updateDucking(dt);
        ++frames;
    }
    EXPECT_NEAR(frames * dt, SoundManager::kDuckHold + SoundManager::kDuckRelease, 3 * dt);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicDuck(), 1.0f) << "back to the volume the screen set";
    sound->setBGMVolume(1.0f);
}
