// The `beatling` executable: all of the app is in the game library it links, but for the
// toolkit's demo scene, which ships here only.

#include <cstdio>
#include <cstdlib>

#include "launcher/Launcher.h"
#include "launcher/LauncherMain.h"
#include "testing/TamoDemoScene.h"

int main(int argc, char** argv) {
    launcher::setDemoSceneFactory([](const std::vector<std::string>& titles) -> engine::Scene* {
        return TamoDemoScene::create(titles);
    });
    int code = beatlingMain(argc, argv);
    std::fflush(stdout);
    std::fflush(stderr);
    // The Java host's threads are still alive; ending here skips static destructors that could
    // run under them.
    std::_Exit(code);
}
