#pragma once
// Sounds of layout timelines: plays the compressed OGG file next to a requested sound when there
// is one (each distinct path costs one file-system check), and remembers which effects it loaded
// so that they can be unloaded together.

#include <map>
#include <set>
#include <string>

class TamoSoundManager {
  public:
    // The path to give the audio engine: the full path of the ".ogg" sibling when it exists,
    // else `path` unchanged.
    static std::string convFilePath(const std::string& path);

    static unsigned int playEffect(const std::string& path, bool loop);
    static unsigned int playEffect(const std::string& path) { return playEffect(path, false); }
    static void preloadEffect(const std::string& path);
    static void preloadEffectAsync(const std::string& path);
    static void unloadEffect(const std::string& path);
    static void unloadAllEffects();

    static void preloadBackgroundMusic(const std::string& path);
    static void playBackgroundMusic(const std::string& path, bool loop, bool onlyIfChanged, bool preload);
    static void playBackgroundMusic(const std::string& path) { playBackgroundMusic(path, true, true, false); }
    // Stops the music (its data stays loaded), then pauses the music channel.
    static void stopBackgroundMusic();
    static void pauseBackgroundMusic();
    static void resumeBackgroundMusic();
    static void stopAllEffects();
    static void stopEffect(unsigned int soundId);
    static void setBackgroundMusicVolume(float volume);
    static float getBackgroundMusicVolume();

    static bool isSoundFileExist(const std::string& path);

    // The (converted) effect paths loaded through this class and not yet unloaded.
    static const std::set<std::string>& getLoadedEffectPaths() { return g_SoundManagerLoadedEffectPaths; }
    // The (converted) path of the music last started through this class; empty at start.
    static const std::string& getCurrentBGMPath() { return g_strCurrentBGMPath; }

  private:
    static std::map<std::string, std::string> g_mapPath2NewPath;  // requested -> used ("" no OGG)
    static std::set<std::string> g_SoundManagerLoadedEffectPaths;
    static std::string g_strCurrentBGMPath;
};
