/*
 * Feeds argument lists to parseLaunchOptions and checks the options or the error that comes back.
 * The result carries an ok flag, the options and an error text, so tests of good input assert ok
 * before they look at any option. Further tests cover the defaults, the conversion of command-line
 * frames to another frame rate, and the usage text. Refused command lines are rows of a table that
 * a single parameterised test runs one by one.
 */
#include <gtest/gtest.h>

#include "launcher/LaunchOptions.h"

namespace {

using launcher::parseLaunchOptions;

TEST(LaunchOptions, ReadsEveryKindOfOption) {
    // Values are given in both accepted spellings, as the next argument and after "=", with
    // --screenshot using each once.
    auto result = parseLaunchOptions({"--headless",
                                      "--fixed-step",
                                      "--seed",
                                      "42",
                                      "--frames=60",
                                      "--screenshot",
                                      "59:out.png",
                                      "--screenshot=0:first.png",
                                      "--data-dir",
                                      "d",
                                      "--content",
                                      "http://127.0.0.1:8080/c",
                                      "--input",
                                      "in.txt",
                                      "--lang",
                                      "ko",
                                      "--log",
                                      "run.log",
                                      "--autoplay",
                                      "--until-result",
                                      "--summary",
                                      "s.json",
                                      "--dump-progress",
                                      "--msgbox-answers",
                                      "1,0"});
    ASSERT_TRUE(result.ok) << result.error;
    const auto& o = result.options;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.fixedStep);
    EXPECT_EQ(42u, o.seed.value());
    EXPECT_EQ(60, o.frames.value());
    // A repeated --screenshot adds to the list in command-line order instead of replacing the
    // earlier one, and frame 0 is a valid frame.
    ASSERT_EQ(2u, o.screenshots.size());
    EXPECT_EQ(59, o.screenshots[0].frame);
    EXPECT_EQ("out.png", o.screenshots[0].file);
    EXPECT_EQ(0, o.screenshots[1].frame);
    EXPECT_EQ("d", o.dataDir);
    EXPECT_EQ("http://127.0.0.1:8080/c", o.content);
    EXPECT_EQ("in.txt", o.inputScript);
    EXPECT_EQ("ko", o.lang);
    EXPECT_EQ("run.log", o.logFile);
    EXPECT_TRUE(o.autoplay && o.untilResult && o.dumpProgress);
    EXPECT_EQ("s.json", o.summaryFile);
    // The extra parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_EQ((std::vector<int>{1, 0}), o.msgBoxAnswers);
}

TEST(LaunchOptions, DefaultsToAWindowThatRunsUntilClosed) {
    auto result = parseLaunchOptions({});
    ASSERT_TRUE(result.ok);
    EXPECT_FALSE(result.options.headless);
    // An option that was not given is an empty optional, which differs from any number a user
    // could pass; calling value() on it would throw.
    EXPECT_FALSE(result.options.frames.has_value());
    EXPECT_FALSE(result.options.seed.has_value());
    EXPECT_TRUE(result.options.dataDir.empty());
}

// --fps sets the frame interval; the frames of the command line stay sixtieths of a second.
TEST(LaunchOptions, TheFrameRateSetsTheStepAndFramesKeepTheirMoment) {
    auto plain = parseLaunchOptions({});
    ASSERT_TRUE(plain.ok);
    EXPECT_EQ(60, plain.options.fps);
    // Compared exactly: the float 1/60 widened to double is not the same number as the double 1.0
    // / 60.0, so a step computed in double would fail here.
    EXPECT_EQ(double(1.0f / 60.0f), plain.options.frameStep()) << "the step the game has always taken";
    EXPECT_EQ(1234, plain.options.runFrame(1234));
    const struct {
        int fps;
        long sixtieth;
        long frame;
    } rows[] = {{30, 600, 300}, {30, 21, 11}, {144, 600, 1440}, {144, 1, 2}, {24, 5, 2}, {240, 7, 28}};
    for (const auto& row : rows) {
        auto result = parseLaunchOptions({"--fps", std::to_string(row.fps)});
        ASSERT_TRUE(result.ok) << result.error;
        // The tolerance leaves room for a step held in float precision.
        EXPECT_NEAR(1.0 / row.fps, result.options.frameStep(), 1e-7) << row.fps;
        EXPECT_EQ(row.frame, result.options.runFrame(row.sixtieth)) << row.fps << " fps, " << row.sixtieth;
    }
}

// One refused command line together with the text its error must contain.
struct BadLine {
    std::vector<std::string> args;
    const char* mentions;  // the error names this
};

// Needs no set-up of its own; it only gives the parameterised test its row type.
class LaunchOptionsRejects : public testing::TestWithParam<BadLine> {};

TEST_P(LaunchOptionsRejects, WithAMessageNamingTheOption) {
    auto result = parseLaunchOptions(GetParam().args);
    EXPECT_FALSE(result.ok);
    // Only a part of the message is matched, and the full text is printed when it is not found.
    EXPECT_NE(std::string::npos, result.error.find(GetParam().mentions)) << result.error;
}

// The frame rates 23 and 241 lie one outside the accepted range, and the long seed is too large
// for a 64-bit number. Some rows fail through a combination: --no-draw alone is refused with a
// mention of --headless, and with --headless it still cannot go together with a screenshot, which
// needs drawing. "1,,2" shows that an empty entry in a list is refused, not skipped.
INSTANTIATE_TEST_SUITE_P(
    Table, LaunchOptionsRejects,
    testing::Values(
        BadLine{{"--frames", "0"}, "--frames"}, BadLine{{"--frames", "12x"}, "--frames"},
        BadLine{{"--frames", "-5"}, "--frames"}, BadLine{{"--frames"}, "needs a value"},
        BadLine{{"--fps", "23"}, "--fps"}, BadLine{{"--fps", "241"}, "--fps"},
        BadLine{{"--fps", "60.5"}, "--fps"}, BadLine{{"--seed", "-1"}, "--seed"},
        BadLine{{"--seed", "99999999999999999999999"}, "--seed"},
        BadLine{{"--screenshot", "59"}, "FRAME:FILE"}, BadLine{{"--screenshot", "x:out.png"}, "frame number"},
        BadLine{{"--screenshot", "3:out.jpg"}, ".png"}, BadLine{{"--content", "ftp://host/x"}, "http"},
        BadLine{{"--content", "file:///etc"}, "http"}, BadLine{{"--lang", "english!"}, "--lang"},
        BadLine{{"--headless=yes"}, "takes no value"}, BadLine{{"--fullscreen"}, "unknown option"},
        BadLine{{"frames"}, "unexpected argument"}, BadLine{{"--no-draw"}, "--headless"},
        BadLine{{"--headless", "--no-draw", "--screenshot", "1:a.png"}, "drawing"},
        BadLine{{"--msgbox-answers", "1,,2"}, "--msgbox-answers"}));

TEST(LaunchOptions, UsageListsEveryOptionAndTheExitCodes) {
    std::string usage = launcher::launchUsage("beatling");
    // An option added to this list must also appear in the usage text, or the test fails and names
    // it.
    for (const char* name : {"--headless", "--fixed-step", "--seed", "--frames", "--screenshot", "--data-dir",
                             "--content", "--input", "--lang", "--log", "--summary", "--help"})
        EXPECT_NE(std::string::npos, usage.find(name)) << name;
    EXPECT_NE(std::string::npos, usage.find("Exit codes"));
}

}  // namespace
