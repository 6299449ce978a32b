/*
 * Plays effects, music and song previews, and lowers the music while a voice sounds. Effects
 * either wait in a queue that updateGame drains by one per frame, or start directly through
 * playEffect, which records the sound ids of voices. updateDucking drops the ids that have ended
 * and moves the gain towards its target, and applyMusicGain hands that gain to both the background
 * music and the preview player.
 */
#include "common/SoundManager.h"

#include <algorithm>
#include <cmath>

#include "bridge/NuGameAudioPlayer.h"
#include "common/Constants.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"
#include "gameplay/ParentSettings.h"

namespace {
engine::AudioEngine* audio() {
    return engine::AudioEngine::getInstance();
}

// The spoken lines, by file name without folder and extension.
bool spoken(const std::string& name) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    auto starts = [&](const char* prefix) { return name.rfind(prefix, 0) == 0; };
    if (starts("game_cheer") || starts("game_dlg_result_voice_")) return true;
    if (starts("tutorial_")) return name != "tutorial_finished";  // that one is a jingle
    return name == "game_state1" || name == "game_state3" || name == "home_dailybonus_1";
}
}  // namespace

bool SoundManager::isVoice(const std::string& file) {
    // The folder goes first and the extension after it, so a dot in a folder name does no harm:
    // "en/game_cheer1.mp3" becomes "game_cheer1".
    std::string name =
        file.substr(file.find_last_of('/') == std::string::npos ? 0 : file.find_last_of('/') + 1);
    std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) name.erase(dot);
    return spoken(name);
}

SoundManager* SoundManager::Inst() {
    static SoundManager* instance = new SoundManager();
    return instance;
}

void SoundManager::enqueueEffect(const char* file) {
    if (!Constants::Define::PlaySound || !file) return;
    // Only the last entry is compared, so a, a, b, a is queued as a, b, a.
    if (!mQueue.empty() && mQueue.back() == file) return;
    mQueue.emplace_back(file);
}

void SoundManager::updateGame(float dt) {
    // Every main layer on stage calls this each frame; only the first call of a frame drains.
    long long frame = static_cast<long long>(engine::Director::getInstance()->getTotalFrames());
    // A second call within the same frame also skips the ducking, which would otherwise advance
    // twice.
    if (frame == mLastDrainFrame) return;
    mLastDrainFrame = frame;
    playQueuedEffect();
    updateDucking(dt);
}

void SoundManager::updateDucking(float dt) {
    mVoices.erase(std::remove_if(mVoices.begin(), mVoices.end(),
                                 [](unsigned int id) { return !audio()->isEffectPlaying(id); }),
                  mVoices.end());
    if (!mVoices.empty())
        mSinceVoice = 0.0f;
    else
        mSinceVoice += dt;
    // The hold keeps the target at -8 dB for 0.15 s after the last voice. With dt 0.016 the gain
    // falls by about 1.07 dB a frame and rises by about 0.26 dB; max and min stop it exactly on
    // the target.
    const float target = mSinceVoice <= kDuckHold ? -kDuckDb : 0.0f;
    const float before = mDuckDb;
    if (mDuckDb > target)
        mDuckDb = std::max(target, mDuckDb - dt * kDuckDb / kDuckAttack);
    else if (mDuckDb < target)
        mDuckDb = std::min(target, mDuckDb + dt * kDuckDb / kDuckRelease);
    if (mDuckDb != before) applyMusicGain();
}

void SoundManager::applyMusicGain() {
    // Converts decibels to an amplitude factor: 0 dB gives 1, -8 dB about 0.4. With the parent's
    // volume at 50, the preview player then gets about 0.2.
    const float gain = std::pow(10.0f, mDuckDb / 20.0f);
    audio()->setBackgroundMusicDuck(gain);
    NuGameAudioPlayer::sharedInstance()->setVolume(float(ParentSettings::musicVolume()) / 100.0f * gain);
}

void SoundManager::playQueuedEffect() {
    if (mQueue.empty()) return;
    // Copied because pop_front destroys the queued string.
    std::string file = mQueue.front();
    mQueue.pop_front();
    playEffect(file.c_str());
}

void SoundManager::playEffect(const char* file) {
    if (!Constants::Define::PlaySound || !file) return;
    unsigned int id = audio()->playEffect(file, false);
    // A newer instance replaces the older id, so stopEffect can no longer reach the older one by
    // name.
    mEffectInstances[file] = id;
    // An id of 0 is not tracked as a voice, so it cannot duck the music.
    if (id && isVoice(file)) mVoices.push_back(id);
}

void SoundManager::stopEffect(const char* file) {
    if (!file) return;
    auto it = mEffectInstances.find(file);
    if (it != mEffectInstances.end()) audio()->stopEffect(it->second);
}

void SoundManager::stopAllEffect() {
    audio()->stopAllEffects();
}

void SoundManager::removeAll() {
    mQueue.clear();
}

void SoundManager::playBGM(const char* file, int mode) {
    if (!Constants::Define::PlaySound) return;
    switch (mode) {
        case 0:
            audio()->pauseBackgroundMusic();
            break;
        case 1:
            audio()->resumeBackgroundMusic();
            break;
        case 2:
            // With a null file, mode 2 only stops the current music.
            audio()->stopBackgroundMusic(false);
            if (file) audio()->playBackgroundMusic(file, true);
            break;
        case 3:
            audio()->stopBackgroundMusic(false);
            break;
        default:
            break;
    }
}

void SoundManager::setBGMVolume(float volume) {
    audio()->setBackgroundMusicVolume(volume);
}

void SoundManager::playPreviewSong(const char* file) {
    // Starting depends on the master switch, while stopping a preview or an effect does not.
    if (Constants::Define::PlaySound) NuGameAudioPlayer::sharedInstance()->playAudio(file, true);
}

void SoundManager::stopPreviewSong(const char* /*file*/) {
    NuGameAudioPlayer::sharedInstance()->pause();
    NuGameAudioPlayer::sharedInstance()->release();
}
