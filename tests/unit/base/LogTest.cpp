/*
 * Captures log output through a sink and checks what arrives: priority, tag and formatted text,
 * the minimum-priority filter, and the message of a failed assertion. The fixture adds the sink
 * before each test and removes it afterwards, collecting the lines in a vector.
 */
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::LogPriority;

struct Captured {
    LogPriority priority;
    std::string tag, text;
};

class LogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The lambda holds this, so the sink has to be removed before the fixture object is
        // destroyed.
        sink = engine::log::addSink([this](LogPriority p, const std::string& tag, const std::string& text) {
            lines.push_back({p, tag, text});
        });
    }
    void TearDown() override {
        engine::log::removeSink(sink);
        // The minimum outlives the fixture; left at Error, it would drop the debug line that
        // another test expects.
        engine::log::setMinimumPriority(LogPriority::Debug);
    }
    int sink = 0;
    std::vector<Captured> lines;
};

TEST_F(LogTest, LinesCarryTheirPriorityTagAndFormattedText) {
    engine::log::debug("main", "nativeInit : %s..", "first");
    engine::log::error("NuGameMsgBox", "code %d", 7);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].priority, LogPriority::Debug);
    EXPECT_EQ(lines[0].tag, "main");
    EXPECT_EQ(lines[0].text, "nativeInit : first..");
    EXPECT_EQ(lines[1].priority, LogPriority::Error);
    EXPECT_EQ(lines[1].text, "code 7");
}

TEST_F(LogTest, LinesBelowTheMinimumAreDropped) {
    engine::log::setMinimumPriority(LogPriority::Error);
    engine::log::debug("main", "quiet");
    engine::log::error("main", "loud");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "loud");
}

TEST_F(LogTest, AnAssertionNamesTheFileTheOperationAndTheLine) {
    void* member = nullptr;
    bool ok = ENGINE_ASSERT_MEMBER(member, "mLbTitle");
    // Must stay directly below the assertion, since it works out that line's number by subtracting
    // one from its own.
    int line = __LINE__ - 1;
    EXPECT_FALSE(ok);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].priority, LogPriority::Error);
    const std::string& text = lines[0].text;
    EXPECT_NE(text.find("mLbTitle"), std::string::npos) << text;
    EXPECT_NE(text.find("LogTest.cpp"), std::string::npos) << text;
    // TestBody is the method in which GoogleTest puts the code of a TEST_F, so it is the function
    // name the message carries.
    EXPECT_NE(text.find("TestBody"), std::string::npos) << text;
    EXPECT_NE(text.find("line " + std::to_string(line)), std::string::npos) << text;
    EXPECT_TRUE(ENGINE_ASSERT(true, "never logged"));
    EXPECT_EQ(lines.size(), 1u);
}

}  // namespace
