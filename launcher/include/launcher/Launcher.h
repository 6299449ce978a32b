#pragma once
// The desktop app: everything `beatling` does between its command line and its exit code.
//
// Start-up: the data folder, the window (or the offscreen surface when headless), the GL
// renderer, the Java host started in this process (-Xrs, a capped heap, the host jar on the
// class path), the game library loaded by the host through System.load (so JNI_OnLoad runs
// once, as on a phone), the media services registered with the host, then the renderer's
// native initialisation with the surface size and the environment JSON. Then the frame loop
// (see FrameLoop) until the window closes, the game ends the app, the script quits or the frame
// limit is reached.

#include <memory>
#include <string>
#include <vector>

#include "launcher/LaunchOptions.h"

namespace engine {
class Scene;
}

namespace launcher {

// Builds the scene --demo shows from the catalog's song titles; null when it cannot. The demo
// is not part of the game library: the `beatling` executable links it and hands it in here.
using DemoSceneFactory = engine::Scene* (*)(const std::vector<std::string>& titles);
void setDemoSceneFactory(DemoSceneFactory factory);

class Launcher {
  public:
    explicit Launcher(LaunchOptions options);
    ~Launcher();

    // Runs the app; answers the process exit code (see ExitCode).
    int run();

    // Seconds from the start of `run` to the end of the first frame, and the resident memory
    // (kB) then; logged at the end of the run.
    double getStartupSeconds() const;
    long getResidentKilobytesAfterStartup() const;

  private:
    struct State;
    std::unique_ptr<State> mState;
};

// The path of the shared library (or executable) this code was linked into.
std::string currentModulePath();

}  // namespace launcher
