#include "common/SoundManager.h"

#include "bridge/NuGameAudioPlayer.h"
#include "common/Constants.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"

namespace {
engine::AudioEngine* audio() {
    return engine::AudioEngine::getInstance();
}
}  // namespace

SoundManager* SoundManager::Inst() {
    static SoundManager* instance = new SoundManager();
    return instance;
}

void SoundManager::enqueueEffect(const char* file) {
    if (!Constants::Define::PlaySound || !file) return;
    if (!mQueue.empty() && mQueue.back() == file) return;
    mQueue.emplace_back(file);
}

void SoundManager::updateGame(float /*dt*/) {
    // Every main layer on stage calls this each frame; only the first call of a frame drains.
    long long frame = static_cast<long long>(engine::Director::getInstance()->getTotalFrames());
    if (frame == mLastDrainFrame) return;
    mLastDrainFrame = frame;
    playQueuedEffect();
}

void SoundManager::playQueuedEffect() {
    if (mQueue.empty()) return;
    std::string file = mQueue.front();
    mQueue.pop_front();
    playEffect(file.c_str());
}

void SoundManager::playEffect(const char* file) {
    if (!Constants::Define::PlaySound || !file) return;
    mEffectInstances[file] = audio()->playEffect(file, false);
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
    if (Constants::Define::PlaySound) NuGameAudioPlayer::sharedInstance()->playAudio(file, true);
}

void SoundManager::stopPreviewSong(const char* /*file*/) {
    NuGameAudioPlayer::sharedInstance()->pause();
    NuGameAudioPlayer::sharedInstance()->release();
}
