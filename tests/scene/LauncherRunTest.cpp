/*
 * Runs the built launcher as a separate process and judges it from outside, by its exit code, its
 * printed output and the files it leaves. Each test gets a scratch folder, and launch() turns its
 * arguments into a shell command, waits for the end and hands back code and text together. The
 * data folder outlives a single launch, so a later run in the same test starts from the progress
 * an earlier one stored; the intro movie test relies on this, and the whole-song test deletes the
 * folder to avoid it. Input scripts are lines of a frame number and an event.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "support/TempDataDir.h"

namespace {

namespace fs = std::filesystem;

// A code of -1 means that the shell ended without an exit status. No test expects that value, so
// it cannot pass for one of the launcher's own failure codes.
struct RunResult {
    int code = -1;
    std::string output;  // standard output and error together
};

class LauncherRun : public testing::Test {
  protected:
    void SetUp() override {
        scratch = std::make_unique<testing_support::TempDataDir>("scene");
        dir = scratch->path();
    }
    void TearDown() override { scratch.reset(); }

    // Runs the launcher headless with its own data folder; arguments are ours, never outside text.
    RunResult launch(const std::string& args) {
        std::string log = (dir / "run.log").string();
        // Unlike the fixed options here, --fixed-step and --no-draw are left to the caller,
        // because the screenshot tests need drawing. File names inside args must come already
        // quoted, since the shell splits that text.
        std::string command = std::string("SDL_AUDIODRIVER=dummy '") + BEATLING_LAUNCHER +
                              "' --headless --data-dir '" + (dir / "data").string() + "' " + args + " > '" +
                              log + "' 2>&1";
        RunResult run;
        int status = std::system(command.c_str());
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // The next launch overwrites run.log, so the text is copied into the result. That lets a
        // test hold several runs side by side.
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        run.output = text.str();
        return run;
    }

    std::string file(const std::string& name) const { return (dir / name).string(); }

    static int count(const std::string& text, const std::string& what) {
        int n = 0;
        // The search goes on one character after each hit, so overlapping hits count as well: "aa"
        // is found twice in "aaa".
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }

    // Lives from SetUp to TearDown, so all launches of one test share dir, its data folder and its
    // run.log.
    std::unique_ptr<testing_support::TempDataDir> scratch;
    fs::path dir;
};

TEST_F(LauncherRun, AFixedStepScreenshotIsTheDesignSizeAndTheSameEveryRun) {
    // Frames are numbered from 0, so 59 is the last of the 60.
    RunResult first = launch("--fixed-step --frames 60 --screenshot 59:'" + file("a.png") + "'");
    ASSERT_EQ(0, first.code) << first.output;
    // This run uses the first one's data folder. Sixty frames are one second, well short of the
    // six-second first-run movie, so the intro is not yet stored as shown and both runs start with
    // the same movie.
    RunResult second = launch("--fixed-step --frames 60 --screenshot 59:'" + file("b.png") + "'");
    ASSERT_EQ(0, second.code) << second.output;
    engine::Image a, b;
    std::string error;
    ASSERT_TRUE(a.initWithFile(file("a.png"), &error)) << error;
    ASSERT_TRUE(b.initWithFile(file("b.png"), &error)) << error;
    EXPECT_EQ(960, a.getWidth());
    EXPECT_EQ(640, a.getHeight());
    EXPECT_EQ(a.getData(), b.getData());
}

TEST_F(LauncherRun, StartsTheHostLoadsTheGameOnceAndRunsTheFramesAsked) {
    RunResult run = launch("--fixed-step --no-draw --frames 30");
    ASSERT_EQ(0, run.code) << run.output;
    // The count must be exactly one: a plain find would also pass if the game were loaded twice.
    EXPECT_EQ(1, count(run.output, "nativeInit : first..")) << run.output;
    EXPECT_EQ(0, count(run.output, "nativeInit : second.."));
    EXPECT_NE(std::string::npos, run.output.find("ended after 30 director frames")) << run.output;
    EXPECT_TRUE(fs::exists(dir / "data"));
    // The progress comes from the host's property store, reached over JNI, and no frame runs.
    RunResult dump = launch("--fixed-step --no-draw --dump-progress");
    ASSERT_EQ(0, dump.code) << dump.output;
    EXPECT_NE(std::string::npos, dump.output.find("\n{")) << dump.output;
    EXPECT_EQ(std::string::npos, dump.output.find("\"starrate_twinkle_hard\""))
        << "never written: " << dump.output;
    EXPECT_EQ(std::string::npos, dump.output.find("director frames")) << dump.output;
}

TEST_F(LauncherRun, TheBackgroundStopsDirectorFramesUntilTheAppComesBack) {
    // Frames 0 to 4 reach the director, 5 to 14 do not, and 15 to 19 do again, the quit frame
    // included: 5 + 5 = 10. The limit of 100 frames would show in the count if the quit did not
    // work.
    std::ofstream(file("script.txt")) << "5 background\n15 foreground\n19 quit\n";
    RunResult run = launch("--fixed-step --no-draw --frames 100 --input '" + file("script.txt") + "'");
    ASSERT_EQ(0, run.code) << run.output;
    // 20 frames ran; the 10 in the background did not reach the director.
    EXPECT_NE(std::string::npos, run.output.find("ended after 10 director frames")) << run.output;
}

// The first run shows the first-run movie for its six seconds of fixed-step time, its end
// reaches the intro screen through the host queue, and the intro is then stored as shown; the
// next run plays the other movie.
TEST_F(LauncherRun, TheIntroMovieEndsOnTimeAndTheNextRunPlaysTheShortOne) {
    // At 60 frames a second 300 frames are five seconds, one short of the movie's end.
    RunResult early = launch("--fixed-step --no-draw --frames 300");
    ASSERT_EQ(0, early.code) << early.output;
    EXPECT_NE(std::string::npos, early.output.find("playing first_intro.mp4")) << early.output;
    RunResult earlyDump = launch("--no-draw --dump-progress");
    // This passes for a key that is absent as well as for one stored as false; either way the
    // intro does not count as shown.
    EXPECT_EQ(std::string::npos, earlyDump.output.find("\"first_intro_shown\" : true")) << earlyDump.output;

    // The movie starts over, since the run before did not finish it. It needs 360 frames, and the
    // other 60 leave time for its end to pass through the host queue and be stored.
    RunResult done = launch("--fixed-step --no-draw --frames 420");
    ASSERT_EQ(0, done.code) << done.output;
    EXPECT_NE(std::string::npos, done.output.find("movie finished after 6.000 s")) << done.output;
    RunResult doneDump = launch("--no-draw --dump-progress");
    EXPECT_NE(std::string::npos, doneDump.output.find("\"first_intro_shown\" : true")) << doneDump.output;

    RunResult later = launch("--fixed-step --no-draw --frames 30");
    ASSERT_EQ(0, later.code) << later.output;
    EXPECT_NE(std::string::npos, later.output.find("playing intro.mp4")) << later.output;
}

// A whole shipped song, fetched by the host from the bundled content, played by the bot until its
// result: every note perfect, three stars, and the same summary on every fixed-step run.
TEST_F(LauncherRun, TheBotPlaysAWholeSongToAThreeStarResult) {
    // The 20000 frames are just a ceiling. The run stops at the result, and one that never got
    // there would end with code 8 instead of 0.
    const std::string args =
        "--fixed-step --no-draw --play twinkle:hard --autoplay --until-result --frames 20000";
    RunResult first = launch(args + " --summary '" + file("a.json") + "'");
    ASSERT_EQ(0, first.code) << first.output;
    std::ifstream in(file("a.json"));
    std::stringstream text;
    text << in.rdbuf();
    const std::string summary = text.str();
    EXPECT_NE(std::string::npos, summary.find("\"song\" : \"twinkle\"")) << summary;
    // With no miss and no good judgement, perfect is all that is left. The searches include the
    // spaces around the colon, so they depend on how the summary is laid out.
    EXPECT_NE(std::string::npos, summary.find("\"miss\" : 0")) << summary;
    EXPECT_NE(std::string::npos, summary.find("\"good\" : 0")) << summary;
    EXPECT_NE(std::string::npos, summary.find("\"stars\" : 3")) << summary;

    // The first run stored its high score, and the summary also tells whether a play set a new
    // record. Without a fresh data folder the second summary could differ for that reason alone.
    fs::remove_all(dir / "data");
    RunResult second = launch(args + " --summary '" + file("b.json") + "'");
    ASSERT_EQ(0, second.code) << second.output;
    std::ifstream again(file("b.json"));
    std::stringstream secondText;
    secondText << again.rdbuf();
    EXPECT_EQ(summary, secondText.str());
}

TEST_F(LauncherRun, BadCommandLinesAndScriptsEndWithTheirCodeAndAClearMessage) {
    // The code tells the kind of failure: 2 for the command line, 6 for a screenshot never taken,
    // 7 for the input script, 8 for a missing result and 9 for a song that cannot be played.
    struct Row {
        std::string args;
        int code;
        const char* says;
    };
    std::ofstream(file("bad.txt")) << "1 back\n2 wiggle\n";
    // In the screenshot row three frames run, 0 to 2, so frame 3 never comes. It is the first
    // number out of range.
    std::vector<Row> rows = {
        {"--frames 0", 2, "--frames"},
        {"--screenshot 5", 2, "FRAME:FILE"},
        {"--whatever", 2, "unknown option"},
        {"--no-draw --frames 5 --input '" + file("bad.txt") + "'", 7, "line 2"},
        {"--no-draw --frames 5 --input '" + file("missing.txt") + "'", 7, "cannot read"},
        {"--fixed-step --frames 3 --screenshot 3:'" + file("late.png") + "'", 6, "before frame 3"},
        {"--no-draw --frames 5 --play nosuchsong", 9, "no song with that id"},
        {"--play twinkle:extreme", 2, "easy, normal or hard"},
        {"--play twinkle --level extreme", 2, "easy, normal or hard"},
        {"--play twinkle --speed 4", 2, "1, 2 or 3"},
        {"--level hard", 2, "need --play"},
        {"--demo nothing", 2, "toolkit"},
        {"--no-draw --frames 5 --until-result", 8, "ended after 5"},
    };
    for (const Row& row : rows) {
        RunResult run = launch(row.args);
        EXPECT_EQ(row.code, run.code) << row.args << "\n" << run.output;
        EXPECT_NE(std::string::npos, run.output.find(row.says)) << row.args << "\n" << run.output;
    }
}

// The toolkit's demo lists the catalog's titles in a table that a finger scrolls.
TEST_F(LauncherRun, TheToolkitDemoShowsTheCatalogTitlesAndScrollsThemByDrag) {
    RunResult still =
        launch("--fixed-step --demo toolkit --frames 40 --screenshot 39:'" + file("a.png") + "'");
    ASSERT_EQ(0, still.code) << still.output;
    // Twelve is the number of demo songs, so adding one to the catalog changes this text.
    EXPECT_NE(std::string::npos, still.output.find("toolkit demo with 12 titles")) << still.output;
    // The finger goes from y 200 to 320 in three moves of 40 and lifts at frame 9. The picture is
    // taken 30 frames later, well after the drag itself.
    std::ofstream(file("drag.txt")) << "5 down 480 200\n6 move 480 240\n7 move 480 280\n8 move 480 320\n"
                                       "9 up 480 320\n";
    RunResult dragged = launch("--fixed-step --demo toolkit --frames 40 --input '" + file("drag.txt") +
                               "' --screenshot 39:'" + file("b.png") + "'");
    ASSERT_EQ(0, dragged.code) << dragged.output;
    engine::Image a, b;
    std::string error;
    ASSERT_TRUE(a.initWithFile(file("a.png"), &error)) << error;
    ASSERT_TRUE(b.initWithFile(file("b.png"), &error)) << error;
    // The two runs differ just in the input script, and fixed-step pictures repeat exactly, so a
    // difference comes from the drag. Neither the direction nor the distance of the scroll is
    // checked.
    EXPECT_NE(a.getData(), b.getData());
}

}  // namespace
