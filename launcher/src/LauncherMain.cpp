/*
 * Turns the command line into launch options, then either stops early, with an error on stderr or
 * the usage text on stdout, or runs a Launcher and returns its result.
 */
#include "launcher/LauncherMain.h"

#include <cstdio>
#include <string>
#include <vector>

#include "launcher/LaunchOptions.h"
#include "launcher/Launcher.h"

int beatlingMain(int argc, char** argv) {
    std::string program = argc > 0 && argv[0] ? argv[0] : "beatling";
    std::size_t slash = program.rfind('/');
    if (slash != std::string::npos) program = program.substr(slash + 1);
    // With argc at 0 both iterators equal argv, giving an empty list.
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
    launcher::Launcher app(parsed.options);
    return app.run();
}
