// A soak of the worst a device does to the game: the app is killed (SIGKILL, no chance to clean
// up) at a random moment of a real-time play (and, in between, of a fixed-step play, which writes
// its results within a second), again and again. Between kills a complete play
// stores its results; after every kill the progress store must read back as a restarted app
// reads it, with every write that was acknowledged before still there, and the next play must
// start and finish as if nothing had happened.
//
// A short run by default; a longer one by hand, for instance over whole songs:
//   BEATLING_SOAK_KILLS=50 BEATLING_SOAK_SECONDS=80 ctest -R KillSoak
// BEATLING_SOAK_SEED repeats a run (its seed is printed).
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <json/json.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "SceneSupport.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

long envNumber(const char* name, long fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::atol(value) : fallback;
}

using scenetest::readFile;

class KillSoak : public scenetest::ScratchDirTest {
  protected:
    KillSoak() : ScratchDirTest("soak") {}

    // Starts the launcher headless on this test's data folder with its output in run.log.
    pid_t start(const std::vector<std::string>& args) {
        std::vector<std::string> argv = {BEATLING_LAUNCHER, "--headless", "--no-draw", "--data-dir",
                                         (dir / "data").string()};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> raw;
        for (std::string& a : argv)
            raw.push_back(a.data());
        raw.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string log = (dir / "run.log").string();
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t pid = -1;
        if (posix_spawn(&pid, BEATLING_LAUNCHER, &actions, nullptr, raw.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }
    int finish(pid_t pid) {
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The progress store as a restarted app reads it; false when it cannot be read.
    bool progress(Json::Value& keys) {
        if (finish(start({"--dump-progress"})) != 0) return false;
        const std::string output = readFile(dir / "run.log");
        std::size_t at = output.rfind("\n{");
        return at != std::string::npos && Json::Reader().parse(output.substr(at + 1), keys) &&
               keys.isObject();
    }
};

TEST_F(KillSoak, KillsAtRandomMomentsOfAPlayLoseNoAcknowledgedWrite) {
    const long kills = envNumber("BEATLING_SOAK_KILLS", 4);
    const long windowMs = envNumber("BEATLING_SOAK_SECONDS", 3) * 1000;
    const unsigned seed = static_cast<unsigned>(envNumber("BEATLING_SOAK_SEED", std::random_device()()));
    std::mt19937 random(seed);
    RecordProperty("seed", static_cast<int>(seed));
    SCOPED_TRACE("BEATLING_SOAK_SEED=" + std::to_string(seed));

    // A player who has been here before.
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "properties.txt")
        << "beatling-properties 1\nint\tpoint\t700\nbool\tfirst_intro_shown\t1\nint\tmaintutorial\t2\n"
           "int\tfreesongtutorial\t2\nint\thighscore_mary_hard\t12345\n";
    Json::Value acknowledged;
    ASSERT_TRUE(progress(acknowledged)) << readFile(dir / "run.log");

    const char* const levels[] = {"easy", "normal", "hard"};
    for (long round = 0; round < kills; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round + 1) + " of " + std::to_string(kills));
        // A whole play that stores its high score and stars: once the run has ended, acknowledged.
        const std::string level = levels[random() % 3];
        ASSERT_EQ(finish(start({"--fixed-step", "--play", "twinkle:" + level, "--autoplay", "--until-result",
                                "--frames", "20000"})),
                  0)
            << readFile(dir / "run.log");
        ASSERT_TRUE(progress(acknowledged)) << readFile(dir / "run.log");
        ASSERT_TRUE(acknowledged.isMember("highscore_twinkle_" + level)) << acknowledged.toStyledString();

        // A real-time play, killed without warning somewhere in it; every other round a fixed-step
        // play, which reaches its result (and its writes) within the first second or so.
        const bool realTime = round % 2 == 0;
        const long window = realTime ? windowMs : 1200;
        const long at =
            200 + static_cast<long>(random() % static_cast<unsigned long>(std::max(1L, window - 200)));
        std::vector<std::string> args = {"--play", "twinkle:" + std::string(levels[random() % 3]),
                                         "--autoplay"};
        if (!realTime) args.insert(args.end(), {"--fixed-step", "--until-result", "--frames", "20000"});
        pid_t play = start(args);
        ASSERT_GT(play, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(at));
        kill(play, SIGKILL);
        waitpid(play, nullptr, 0);

        Json::Value after;
        ASSERT_TRUE(progress(after)) << "the store does not read back after a kill at " << at << " ms:\n"
                                     << readFile(dir / "run.log");
        for (const std::string& key : acknowledged.getMemberNames()) {
            ASSERT_TRUE(after.isMember(key)) << key << " was lost by a kill at " << at << " ms";
            // A play the kill did not reach may still have beaten a score, never lowered one, and
            // may have added itself to the play records, never taken one away.
            if (key.rfind("highscore_", 0) == 0 || key.rfind("starrate_", 0) == 0 ||
                key.rfind("playcount_", 0) == 0 || key.rfind("playseconds_", 0) == 0)
                EXPECT_GE(after[key].asInt(), acknowledged[key].asInt())
                    << key << " after a kill at " << at << " ms";
            else
                EXPECT_EQ(after[key], acknowledged[key]) << key << " after a kill at " << at << " ms";
        }
        for (const auto& entry : fs::directory_iterator(dir / "data"))
            EXPECT_EQ(entry.path().filename().string().find(".broken-"), std::string::npos)
                << entry.path() << ": the store was found damaged after a kill at " << at << " ms";
        acknowledged = after;
    }
}

// SIGTERM ends the game at once whatever it is doing: starting, waiting on a content server that
// never answers, playing. It ends with the signal's code, and the store reads back as it was.
TEST_F(KillSoak, SigtermEndsTheGameAtOnceAtAnyMoment) {
    // A server that takes connections and never answers.
    const int server = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(server, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(listen(server, 16), 0);
    ASSERT_EQ(getsockname(server, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string silent = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";

    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "properties.txt") << "beatling-properties 1\nint\tpoint\t700\n";
    struct Case {
        const char* what;
        std::vector<std::string> args;
        long afterMs;
    };
    const Case cases[] = {
        {"starting", {"--play", "twinkle", "--autoplay"}, 30},
        {"waiting on a silent server", {"--content", silent, "--play", "twinkle"}, 2500},
        {"playing", {"--play", "twinkle", "--autoplay"}, 3000},
    };
    for (const Case& c : cases) {
        pid_t game = start(c.args);
        ASSERT_GT(game, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(c.afterMs));
        const auto sent = std::chrono::steady_clock::now();
        kill(game, SIGTERM);
        int status = 0;
        pid_t ended = 0;
        while ((ended = waitpid(game, &status, WNOHANG)) == 0 &&
               std::chrono::steady_clock::now() - sent < std::chrono::seconds(5))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (ended == 0) {
            kill(game, SIGKILL);
            waitpid(game, nullptr, 0);
        }
        ASSERT_EQ(ended, game) << c.what << ": still running 5 s after SIGTERM\n"
                               << readFile(dir / "run.log");
        // Ended by the signal: its code from the game's handler, or the signal itself before the
        // handler is in place.
        EXPECT_TRUE((WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) ||
                    (WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM))
            << c.what << ": status " << status << "\n"
            << readFile(dir / "run.log");
        EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(2)) << c.what;
        Json::Value keys;
        ASSERT_TRUE(progress(keys)) << c.what;
        EXPECT_EQ(keys["point"].asInt(), 700) << c.what;
    }
    close(server);
}

}  // namespace
