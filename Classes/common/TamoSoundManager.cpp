/*
 * Sends every requested path through convFilePath before it reaches the audio engine, so playing,
 * preloading and unloading the same sound agree on one converted path. The set of loaded effects
 * holds those converted paths, which lets unloadAllEffects hand them to the engine as they are.
 * The path cache, that set and the current music path are static and shared by all callers.
 */
#include "common/TamoSoundManager.h"

#include <sys/stat.h>

#include "engine/audio/AudioEngine.h"
#include "engine/render/ResourceResolver.h"

std::map<std::string, std::string> TamoSoundManager::g_mapPath2NewPath;
std::set<std::string> TamoSoundManager::g_SoundManagerLoadedEffectPaths;
std::string TamoSoundManager::g_strCurrentBGMPath;

namespace {
engine::AudioEngine* audio() {
    return engine::AudioEngine::getInstance();
}

bool fileExists(const std::string& path) {
    struct stat info;
    // stat also succeeds for directories, so the mode check limits the answer to regular files.
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}
}  // namespace

std::string TamoSoundManager::convFilePath(const std::string& path) {
    auto known = g_mapPath2NewPath.find(path);
    // An empty cached value records an earlier miss, and the requested path is then answered
    // without another file check.
    if (known != g_mapPath2NewPath.end()) return known->second.empty() ? path : known->second;
    // The last four characters are taken to be a dot and a three-letter extension: "bgm/title.mp3"
    // becomes "bgm/title.ogg". A path shorter than four characters is tried as it stands.
    std::string candidate = path.size() < 4 ? path : path.substr(0, path.size() - 4) + ".ogg";
    std::string full = engine::ResourceResolver::fullPath(candidate);
    if (fileExists(full)) {
        // The full path is also cached as its own conversion, so passing a result back in returns
        // it unchanged.
        g_mapPath2NewPath[full] = full;
        g_mapPath2NewPath[path] = full;
        return full;
    }
    // The miss is remembered too, so an OGG file that appears later is not noticed while this
    // entry stays in the map.
    g_mapPath2NewPath[path] = std::string();
    return path;
}

unsigned int TamoSoundManager::playEffect(const std::string& path, bool loop) {
    std::string converted = convFilePath(path);
    g_SoundManagerLoadedEffectPaths.insert(converted);
    return audio()->playEffect(converted, loop);
}

void TamoSoundManager::preloadEffect(const std::string& path) {
    std::string converted = convFilePath(path);
    audio()->preloadEffect(converted);
    g_SoundManagerLoadedEffectPaths.insert(converted);
}

void TamoSoundManager::preloadEffectAsync(const std::string& path) {
    std::string converted = convFilePath(path);
    audio()->preloadEffectAsync(converted);
    g_SoundManagerLoadedEffectPaths.insert(converted);
}

void TamoSoundManager::unloadEffect(const std::string& path) {
    std::string converted = convFilePath(path);
    audio()->unloadEffect(converted);
    g_SoundManagerLoadedEffectPaths.erase(converted);
}

void TamoSoundManager::unloadAllEffects() {
    while (!g_SoundManagerLoadedEffectPaths.empty()) {
        // The name is copied because erasing destroys the set's own string. Removing one entry
        // each round is what ends the loop.
        std::string first = *g_SoundManagerLoadedEffectPaths.begin();
        audio()->unloadEffect(first);
        g_SoundManagerLoadedEffectPaths.erase(first);
    }
}

void TamoSoundManager::preloadBackgroundMusic(const std::string& path) {
    audio()->preloadBackgroundMusic(convFilePath(path));
}

void TamoSoundManager::playBackgroundMusic(const std::string& path, bool loop, bool onlyIfChanged,
                                           bool preload) {
    std::string converted = convFilePath(path);
    // Asking for the track that is already playing lets it run on. The playing check is needed
    // because stopping leaves the recorded path in place; without it, the same track could not be
    // started again after a stop.
    if (onlyIfChanged && converted == g_strCurrentBGMPath && audio()->isBackgroundMusicPlaying()) return;
    g_strCurrentBGMPath = converted;
    if (preload) audio()->preloadBackgroundMusic(converted);
    audio()->playBackgroundMusic(converted, loop);
}

void TamoSoundManager::stopBackgroundMusic() {
    audio()->stopBackgroundMusic(false);
    audio()->pauseBackgroundMusic();
}

void TamoSoundManager::pauseBackgroundMusic() {
    audio()->pauseBackgroundMusic();
}
void TamoSoundManager::resumeBackgroundMusic() {
    audio()->resumeBackgroundMusic();
}
void TamoSoundManager::stopAllEffects() {
    audio()->stopAllEffects();
}
void TamoSoundManager::stopEffect(unsigned int soundId) {
    audio()->stopEffect(soundId);
}
void TamoSoundManager::setBackgroundMusicVolume(float volume) {
    audio()->setBackgroundMusicVolume(volume);
}
float TamoSoundManager::getBackgroundMusicVolume() {
    return audio()->getBackgroundMusicVolume();
}

bool TamoSoundManager::isSoundFileExist(const std::string& path) {
    std::string converted = convFilePath(path);
    // After a miss the conversion gives back the requested path, so this then tests the original
    // file rather than an OGG one.
    return fileExists(engine::ResourceResolver::fullPath(converted));
}
