#pragma once
// The application base: one per process. The platform creates the game's subclass, calls
// `run` once its drawing surface is ready, and reports the app leaving for the background and
// coming back; the game answers through the three hooks.

namespace engine {

class Application {
  public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The one application, or null before it is made.
    static Application* getInstance();

    // The start-up: the game sets up the director and runs its first scene.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Calls `applicationDidFinishLaunching` the first time; later calls do nothing. Answers
    // whether the start-up succeeded.
    bool run();
    bool hasLaunched() const { return mLaunched; }

  private:
    bool mLaunched = false;
    bool mLaunchResult = false;
};

}  // namespace engine
