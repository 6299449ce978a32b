// The launcher's options for the parents' settings of one run.
#include <gtest/gtest.h>

#include "launcher/LaunchOptions.h"

namespace {

using launcher::parseLaunchOptions;

TEST(ParentsOptions, ReadTheOffsetGentleJudgingAndTheBotsLateness) {
    // Values are given both as a separate argument and after an equals sign. The -40 shows that an
    // argument starting with a dash is still taken as the value of the option before it.
    auto result = parseLaunchOptions(
        {"--play", "twinkle", "--autoplay", "--audio-offset", "-40", "--gentle", "--autoplay-late=90"});
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(-40, result.options.audioOffsetMs.value());
    EXPECT_TRUE(result.options.gentle);
    EXPECT_EQ(90, result.options.autoplayLateMs);

    // An empty argument list parses. The offset is an optional, so leaving it out differs from
    // giving 0, while the lateness is a plain number that defaults to 0.
    auto plain = parseLaunchOptions({});
    ASSERT_TRUE(plain.ok);
    EXPECT_FALSE(plain.options.audioOffsetMs.has_value()) << "the stored offset applies";
    EXPECT_FALSE(plain.options.gentle);
    EXPECT_EQ(0, plain.options.autoplayLateMs);
}

TEST(ParentsOptions, RefuseWhatCannotBeAnOffset) {
    // The text in mentions must occur in the error. A lateness of 90, accepted above together with
    // --autoplay, is refused here because --autoplay is absent.
    const struct {
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {{"--audio-offset", "501"}, "--audio-offset"},
        {{"--audio-offset", "12ms"}, "--audio-offset"},
        {{"--audio-offset"}, "needs a value"},
        {{"--gentle=1"}, "takes no value"},
        {{"--autoplay-late", "90"}, "needs --autoplay"},
        {{"--autoplay", "--autoplay-late", "-501"}, "--autoplay-late"},
    };
    for (const auto& c : cases) {
        auto result = parseLaunchOptions(c.args);
        EXPECT_FALSE(result.ok) << c.args[0];
        EXPECT_NE(std::string::npos, result.error.find(c.mentions)) << result.error;
    }
}

TEST(ParentsOptions, AreInTheHelp) {
    const std::string usage = launcher::launchUsage("beatling");
    for (const char* name : {"--audio-offset MS", "--gentle", "--autoplay-late MS"})
        EXPECT_NE(std::string::npos, usage.find(name)) << name;
}

}  // namespace
