// A fixed-step run is the same picture for picture through the intro, the title and into home,
// also when the content server is slow: the frames wait for the host's patching instead of
// racing ahead of it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "SceneSupport.h"
#include "bridge/LoopbackServer.h"
#include "engine/render/Image.h"
#include "support/TempDataDir.h"
#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

using scenetest::readFile;

// The frame the launcher reports home at, or -1.
long homeFrame(const std::string& log) {
    const std::string mark = "on the home screen at frame ";
    std::size_t at = log.find(mark);
    return at == std::string::npos ? -1 : std::atol(log.c_str() + at + mark.size());
}

TEST(ReproducibleStart, IntroTitleAndHomeAreTheSameFramesOnEveryRunWithASlowServer) {
    testing_support::TempDataDir scratch("repro");
    const fs::path dir = scratch.path();
    // The whole content tree, with a catalog that takes longer to come than the title's three
    // seconds of frames take to run.
    bridgetest::LoopbackServer server;
    const fs::path content = fs::path(testing_support::sourceDir()) / "content";
    for (const auto& entry : fs::recursive_directory_iterator(content)) {
        if (!entry.is_regular_file()) continue;
        const std::string path = "/content/" + fs::relative(entry.path(), content).string();
        bridgetest::Route route{200, readFile(entry.path())};
        if (path == "/content/catalog.json") route.delayMs = 5000;
        server.route(path, route);
    }

    // A returning player (the short intro, then home): 2.5 s of intro, 3 s of title, the fade.
    const long lastFrame = 400;
    const long titleFrame = 250;
    for (const char* run : {"a", "b"}) {
        const fs::path data = dir / run / "data";
        fs::create_directories(data);
        std::ofstream(data / "properties.txt")
            << "beatling-properties "
               "1\nbool\tfirst_intro_shown\t1\nint\tmaintutorial\t2\nint\tfreesongtutorial\t2\n";
        const fs::path log = dir / run / "run.log";
        std::string command = std::string("SDL_AUDIODRIVER=dummy '") + BEATLING_LAUNCHER +
                              "' --headless --fixed-step --seed 5 --data-dir '" + data.string() +
                              "' --content " + server.url("/content/") + " --frames " +
                              std::to_string(lastFrame + 1) + " --screenshot " + std::to_string(titleFrame) +
                              ":'" + (dir / run / "title.png").string() + "' --screenshot " +
                              std::to_string(lastFrame) + ":'" + (dir / run / "home.png").string() + "' > '" +
                              log.string() + "' 2>&1";
        int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readFile(log);
    }
    const std::string logA = readFile(dir / "a" / "run.log"), logB = readFile(dir / "b" / "run.log");
    // Home comes after the title's three seconds of frames, however late the catalog was.
    ASSERT_GT(homeFrame(logA), titleFrame) << logA;
    ASSERT_LT(homeFrame(logA), lastFrame) << "the title did not leave after its three seconds:\n" << logA;
    EXPECT_EQ(homeFrame(logA), homeFrame(logB)) << logB;
    EXPECT_EQ(server.hits("/content/catalog.json"), 2);
    for (const char* picture : {"title.png", "home.png"}) {
        engine::Image a, b;
        std::string error;
        ASSERT_TRUE(a.initWithFile((dir / "a" / picture).string(), &error)) << error;
        ASSERT_TRUE(b.initWithFile((dir / "b" / picture).string(), &error)) << error;
        EXPECT_EQ(a.getData(), b.getData()) << picture << " differs between the two runs";
    }
}

}  // namespace
