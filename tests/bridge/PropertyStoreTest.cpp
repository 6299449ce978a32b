// The property store through the bridge and the real host: values come back, survive a restart of
// the app (a second JVM reading the same file) and survive a kill in the middle of writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "BridgeJvm.h"
#include "ChildProcess.h"
#include "HostJvm.h"
#include "NuGameProperty.h"

namespace {

// The tests write through the bridge and then read this path from another JVM, so it has to be the
// file the running host keeps its store in.
std::string propertyFile() {
    return bridgetest::dataDir() + "/properties.txt";
}

// Asks the store's own command line in a second JVM, so the answer can come only from the file,
// not from the memory of the host in this process. A missing key gives the text "none", which no
// stored number can be mistaken for.
std::string readIntInFreshProcess(const std::string& file, const std::string& key) {
    std::string out = bridgetest::runToEnd({JAVA_EXECUTABLE, "-Xmx64m", "-cp", HostJvm::hostJarPath(),
                                            "org.beatling.host.PropertyStore", "get-int", file, key, "none"});
    // Calling back() on an empty string is undefined, so a child that printed nothing is checked
    // for first.
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

class PropertyStoreTest : public ::testing::Test {
  protected:
    void SetUp() override { bridgetest::startJvm(); }
    // A WARNING from the VM fails the test even when every value was right.
    void TearDown() override { EXPECT_EQ(bridgetest::vmMessages().find("WARNING"), std::string::npos); }
};

TEST_F(PropertyStoreTest, UnknownKeysAnswerTheDefault) {
    NuGameProperty* store = NuGameProperty::sharedInstance();
    EXPECT_EQ(store->getInt("never_written", 7), 7);
    EXPECT_TRUE(store->getBool("never_written_bool", true));
    EXPECT_FALSE(store->getBool("never_written_bool", false));
    EXPECT_EQ(store->getString("never_written_text", "fallback"), "fallback");
    EXPECT_DOUBLE_EQ(store->getDouble("never_written_double", 2.5), 2.5);
}

TEST_F(PropertyStoreTest, WrittenValuesReadBackAtOnceWithTheirTypes) {
    NuGameProperty* store = NuGameProperty::sharedInstance();
    store->setInt("point", 1200);
    store->setBool("first_intro_shown", true);
    // The note sign takes four bytes in UTF-8 but a surrogate pair in Java, and the tab is also
    // what separates fields in the file, so both must be converted on the way in and back.
    store->setString("name", "\xED\x95\x9C\xEA\xB8\x80 \xF0\x9F\x8E\xB5 tab\there");
    store->setDouble("ratio", -0.125);
    store->setInt("highscore_song\nwith/odd\\key", 42);
    EXPECT_EQ(store->getInt("point", 0), 1200);
    EXPECT_TRUE(store->getBool("first_intro_shown", false));
    EXPECT_EQ(store->getString("name", ""), "\xED\x95\x9C\xEA\xB8\x80 \xF0\x9F\x8E\xB5 tab\there");
    EXPECT_DOUBLE_EQ(store->getDouble("ratio", 0.0), -0.125);
    EXPECT_EQ(store->getInt("highscore_song\nwith/odd\\key", 0), 42);
    store->setInt("point", 900);
    EXPECT_EQ(NuGPGetInt("point", 0), 900);
}

TEST_F(PropertyStoreTest, ValuesSurviveARestart) {
    NuGameProperty* store = NuGameProperty::sharedInstance();
    store->setInt("maintutorial", 2);
    store->setInt("starrate_../../etc_easy", 3);
    // The first host is still running and nothing was flushed or closed: setInt must have reached
    // the file by the time it returns.
    EXPECT_EQ(readIntInFreshProcess(propertyFile(), "maintutorial"), "2");
    EXPECT_EQ(readIntInFreshProcess(propertyFile(), "starrate_../../etc_easy"), "3");
    EXPECT_EQ(readIntInFreshProcess(propertyFile(), "dailypresent"), "none");
}

TEST_F(PropertyStoreTest, AKillInTheMiddleOfWritesLosesNoEarlierWrite) {
    std::string file = bridgetest::dataDir() + "/killed.txt";
    bridgetest::ChildProcess writer({JAVA_EXECUTABLE, "-Xmx64m", "-cp", HostJvm::hostJarPath(),
                                     "org.beatling.host.PropertyStore", "count-up", file, "1"});
    ASSERT_TRUE(writer.started());
    std::string line;
    int last = 0;
    // The loop also ends when the writer stops early; the check of last below then fails the test.
    while (last < 40 && writer.readLine(line))
        last = std::stoi(line);
    writer.kill();
    ASSERT_GE(last, 40);
    // Every write that returned before the kill is there. The writer runs on while its lines wait
    // in the pipe, so the store may hold more than was read, never less, and nothing in between.
    const int stored = std::stoi(readIntInFreshProcess(file, "count_last"));
    EXPECT_GE(stored, last);
    // With last 40 and stored 43 this reads keys 1, 20, 40 and 43; the final one shows that
    // count_last never runs ahead of the key it names.
    for (int n : {1, last / 2, last, stored})
        EXPECT_EQ(readIntInFreshProcess(file, "count_" + std::to_string(n)), std::to_string(n)) << n;
}

TEST_F(PropertyStoreTest, ABrokenFileIsKeptAsideAndTheStoreStartsEmpty) {
    std::string dir = bridgetest::dataDir() + "/broken";
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // JVM opens it.
    std::ofstream(dir + "/properties.txt") << "\xff\xfe garbage that is no property file";
    EXPECT_EQ(readIntInFreshProcess(dir + "/properties.txt", "point"), "none");
    // Reading alone moves the broken file away, and no new one takes its place.
    EXPECT_FALSE(std::filesystem::exists(dir + "/properties.txt"));
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        aside += entry.path().filename().string().rfind("properties.txt.broken-", 0) == 0;
    EXPECT_EQ(aside, 1);
}

}  // namespace
