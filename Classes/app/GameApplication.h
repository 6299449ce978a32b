#pragma once
// The application object: exactly one per process, made by the renderer's native entry point
// (see NativeInit.h). It starts the engine's director and the first screen, reacts to the app
// going to the background and coming back, and keeps the host's environment as an ordered map
// of texts (stored, never read by the game).

#include <map>
#include <optional>
#include <string>

#include "engine/platform/Application.h"

namespace engine {
class Scene;
}

class GameMainLayer;
class HomeMainLayer;

class GameApplication : public engine::Application {
  public:
    GameApplication();
    ~GameApplication() override;

    // The one application (null before the native entry made it).
    static GameApplication* getInstance();

    // Start-up: seeds the random numbers, attaches the GL view with the 2D projection, sets the
    // 960 x 640 show-all design resolution, the statistics display and the frame interval, and
    // runs the first screen without a transition.
    bool applicationDidFinishLaunching() override;
    // Stops the frame loop, pauses the music and the host's audio player, posts
    // "come_to_background".
    void applicationDidEnterBackground() override;
    // Restarts the frame loop, resumes the music (and the host's audio player off the play
    // screen), posts "come_to_foreground".
    void applicationWillEnterForeground() override;
    // The app was brought forward through a link; only the home screen reacts.
    void applicationOpenedThroughLink();

    // Parses `json`; for each member of the top-level object, in the reader's order, calls
    // `setKey2Str` with the member's value as text. Text that does not parse changes nothing.
    void setEnvJson(const std::string& json);
    virtual void setKey2Str(const std::string& key, const std::string& value);
    // The stored text, or `defaultValue` when the key is absent. The pointer stays valid until
    // the key is overwritten.
    const char* getKey2Str(const std::string& key, const char* defaultValue) const;
    std::size_t getEnvCount() const { return mEnv.size(); }

    // Reproducible runs (the desktop launcher's --seed) replace the time as the random seed.
    static void setRandomSeedOverride(std::optional<long> seed);

  private:
    engine::Scene* createFirstScene();

    std::map<std::string, std::string> mEnv;
};

// The running main layer when it is the play screen's, else null.
GameMainLayer* getGameLayer();
// The running main layer when it is the home screen's, else null.
HomeMainLayer* getHomeLayer();
