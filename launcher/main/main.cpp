// The `beatling` executable: all of the app is in the game library it links.

#include <cstdio>
#include <cstdlib>

#include "launcher/LauncherMain.h"

int main(int argc, char** argv) {
    int code = beatlingMain(argc, argv);
    std::fflush(stdout);
    std::fflush(stderr);
    // The Java host's threads are still alive; ending here skips static destructors that could
    // run under them.
    std::_Exit(code);
}
