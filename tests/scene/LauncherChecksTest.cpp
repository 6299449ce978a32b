// What the launcher says before and after a run when something cannot work: files it could not
// write found at the start, a content folder that is not there, a run that ended without the
// result it was asked to wait for, and the progress store shown as it really is.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <json/json.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "SceneSupport.h"

namespace {

namespace fs = std::filesystem;

using scenetest::readFile;

class LauncherChecks : public scenetest::ScratchDirTest {
  protected:
    LauncherChecks() : ScratchDirTest("checks") {}

    // Runs the launcher headless, fixed-step, without drawing; the output is stdout and stderr.
    // A run that would wait forever is ended after two minutes (exit 124).
    int launch(const std::string& args, std::string& output) {
        const fs::path log = dir / "run.log";
        std::string command = std::string("SDL_AUDIODRIVER=dummy timeout 120 '") + BEATLING_LAUNCHER +
                              "' --headless --fixed-step --no-draw --data-dir '" + (dir / "data").string() +
                              "' " + args + " > '" + log.string() + "' 2>&1";
        int status = std::system(command.c_str());
        output = readFile(log);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(LauncherChecks, FilesThatCannotBeWrittenAndMissingContentFailAtTheStart) {
    // A regular file where a folder is needed blocks every path beneath it, even for root, whom
    // permission bits would not stop.
    std::ofstream(dir / "plain.txt") << "a file, not a folder";
    const std::string missing = (dir / "no-such-folder").string();
    const std::string underFile = (dir / "plain.txt" / "out.json").string();
    const std::string deepUnderFile = (dir / "plain.txt" / "a" / "b.json").string();
    // says is a fragment looked for anywhere in the output. Some rows pin the option, its path and
    // the reason together, others just the part that tells them apart.
    struct Case {
        std::string args;
        std::string says;
    } cases[] = {
        {"--summary '" + underFile + "'", "--summary '" + underFile + "': cannot be written: " +
                                              (dir / "plain.txt").string() + " is not a folder"},
        {"--summary '" + deepUnderFile + "'", "is not a folder"},
        {"--summary '" + dir.string() + "'", "is a folder, not a file"},
        {"--log '" + underFile + "'", "--log '" + underFile + "': cannot be written"},
        {"--log '" + dir.string() + "'", "--log '" + dir.string() + "': is a folder, not a file"},
        {"--clock-log '" + underFile + "'", "--clock-log"},
        {"--content '" + missing + "'", "--content '" + missing + "': is not a folder"},
        {"--content-dir '" + missing + "'", "--content-dir '" + missing + "': is not a folder"},
    };
    for (const Case& c : cases) {
        std::string output;
        // Apart from the one bad path the command line asks for a complete play, so a launcher
        // that checked its paths late would get as far as starting the game.
        EXPECT_EQ(launch(c.args + " --play twinkle --autoplay --until-result --frames 20000", output), 2)
            << c.args;
        EXPECT_NE(output.find(c.says), std::string::npos) << c.args << ":\n" << output;
        // A game that starts logs nativeInit, so its absence shows that the path was refused
        // before that point.
        EXPECT_EQ(output.find("nativeInit"), std::string::npos) << c.args << ": the game started anyway";
    }
}

// The test makes none of the folders itself. Each output file lies two levels below dir, so
// creating just the last folder would not be enough.
TEST_F(LauncherChecks, OutputFilesGoIntoFoldersThatDoNotExistYet) {
    // Inside the data folder the launcher makes, or any new folder.
    const fs::path summary = dir / "data" / "summaries" / "s.json", log = dir / "logs" / "today" / "run.log";
    std::string output;
    ASSERT_EQ(launch("--play twinkle --autoplay --until-result --frames 20000 --summary '" +
                         summary.string() + "' --log '" + log.string() + "'",
                     output),
              0)
        << output;
    EXPECT_TRUE(fs::is_regular_file(summary)) << output;
    EXPECT_NE(readFile(log).find("play ended"), std::string::npos);
}

// A file that takes the start's check but cannot be written at the end (a full disk: /dev/full
// takes no byte) fails the run just the same, saying which file and why.
TEST_F(LauncherChecks, OutputsThatCannotBeWrittenAtTheEndFailTheRun) {
    for (const char* option : {"--summary", "--clock-log", "--log"}) {
        std::string output;
        EXPECT_EQ(
            launch(std::string(option) + " /dev/full --play twinkle --autoplay --until-result --frames 20000",
                   output),
            2)
            << option << ":\n"
            << output;
        EXPECT_NE(output.find("cannot write"), std::string::npos) << option << ":\n" << output;
        EXPECT_NE(output.find("/dev/full: No space left on device"), std::string::npos) << option << ":\n"
                                                                                        << output;
    }
}

// Offscreen with no input script nobody can press the result's buttons: the run ends at the
// result by itself instead of waiting there forever.
TEST_F(LauncherChecks, AHeadlessRunWithNoInputEndsAtItsResult) {
    std::string output;
    EXPECT_EQ(launch("--play twinkle --autoplay", output), 0) << output;
    EXPECT_NE(output.find("the run ends at the play's result"), std::string::npos) << output;
    EXPECT_NE(output.find("play ended"), std::string::npos) << output;
}

// A paid song on a new player's data has no points behind it: the play screen shows the box
// instead of the play, and a run waiting for the result ends at once, saying why.
TEST_F(LauncherChecks, APlayTheGameRefusesEndsTheRunSayingWhy) {
    std::string output;
    EXPECT_EQ(launch("--play mary --autoplay --until-result", output), 9) << output;
    EXPECT_NE(output.find("the play did not start: the song costs more points than the player has"),
              std::string::npos)
        << output;
}

TEST_F(LauncherChecks, ARunThatEndsWithoutAResultSaysWhy) {
    std::string output;
    // No --play is given, so there is no play that could reach a result and the 20 frames simply
    // run out.
    EXPECT_EQ(launch("--frames 20 --until-result", output), 8) << output;
    EXPECT_NE(
        output.find("--until-result: no play reached its result in 20 director frames: the run reached its "
                    "last frame (--frames or the input script's quit), with no play started"),
        std::string::npos)
        << output;

    // Paused for good on the play screen: the play started but never ended.
    std::ofstream(dir / "input.txt") << "400 back\n";
    // The script has a single back key, so nothing resumes the play in the 200 frames that remain
    // after frame 400.
    EXPECT_EQ(
        launch("--play twinkle --until-result --frames 600 --input '" + (dir / "input.txt").string() + "'",
               output),
        8)
        << output;
    EXPECT_NE(output.find("with a play started that did not end"), std::string::npos) << output;
}

TEST_F(LauncherChecks, DumpProgressPrintsEveryStoredKeyAndNothingElse) {
    fs::create_directories(dir / "data");
    // Tabs separate type, key and value. The nickname holds a backslash and a t, not a real tab,
    // and must come back below with the tab it stands for.
    std::ofstream(dir / "data" / "properties.txt") << "beatling-properties 1\n"
                                                      "int\tpoint\t420\n"
                                                      "bool\tfirst_intro_shown\t1\n"
                                                      "int\thighscore_nosuchsong_hard\t77\n"
                                                      "string\tnickname\tStar \\t kid\n"
                                                      "double\tvolume\t0.5\n";
    std::string output;
    ASSERT_EQ(launch("--dump-progress", output), 0) << output;
    Json::Value progress;
    // The last line that starts with a brace opens the JSON object, after any log lines. If there
    // is none, npos + 1 wraps to 0 and the whole output is parsed.
    ASSERT_TRUE(Json::Reader().parse(output.substr(output.rfind("\n{") + 1), progress)) << output;
    // The size must be checked before the lookups: operator[] on a non-const Json::Value adds a
    // null member for a key it does not find, which would change the count. For the same reason
    // the last check uses isMember.
    EXPECT_EQ(progress.size(), 5u) << progress.toStyledString();
    EXPECT_EQ(progress["point"], 420);
    EXPECT_EQ(progress["first_intro_shown"], true);
    EXPECT_EQ(progress["highscore_nosuchsong_hard"], 77) << "a key of no catalog song is shown too";
    EXPECT_EQ(progress["nickname"], "Star \t kid");
    EXPECT_EQ(progress["volume"], 0.5);
    EXPECT_FALSE(progress.isMember("maintutorial")) << "a key never written is not made up";
}

}  // namespace
