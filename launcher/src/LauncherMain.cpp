#include "launcher/LauncherMain.h"

#include <SDL.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "launcher/LaunchOptions.h"
#include "launcher/Launcher.h"

int beatlingMain(int argc, char** argv) {
    std::string program = argc > 0 && argv[0] ? argv[0] : "beatling";
    std::size_t slash = program.rfind('/');
    if (slash != std::string::npos) program = program.substr(slash + 1);
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    launcher::ParseResult parsed = launcher::parseLaunchOptions(args);
    if (!parsed.ok) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), parsed.error.c_str());
        return launcher::kExitUsage;
    }
    if (parsed.options.help) {
        std::printf("%s", launcher::launchUsage(program).c_str());
        return launcher::kExitOk;
    }
    // SIGTERM (and SIGINT) end the game at once, wherever it is: in start-up, while the host
    // waits on a server, in a frame. Every store write is atomic, so nothing written is lost;
    // SDL's own handler would only queue a quit event that nothing reads outside the frame loop.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction end = {};
    end.sa_handler = [](int signal) { _exit(128 + signal); };
    sigemptyset(&end.sa_mask);
    sigaction(SIGTERM, &end, nullptr);
    sigaction(SIGINT, &end, nullptr);
    launcher::Launcher app(parsed.options);
    return app.run();
}
