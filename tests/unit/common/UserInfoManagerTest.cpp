// The player's progress through UserInfoManager, on the real host property store in a fresh data
// folder: defaults of a fresh install, the balance arithmetic, the high-score rule and the keys.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <climits>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "HostJvm.h"
#include "NuGameProperty.h"
#include "common/UserInfoManager.h"
#include "support/HostProperty.h"
#include "support/JvmSanitizerOptions.h"
#include "support/TempDataDir.h"

namespace {

// Runs the tests on one JVM, which gtest starts through SetUpTestSuite before the first test.
// SetUp then moves the property store to an empty folder, so no balance or score carries over from
// an earlier test.
class UserInfoManagerTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (HostJvm::vm()) return;
        dir = testing_support::TempDataDir::forProgram("progress").path();
        HostJvmOptions options;
        options.classPath = {HostJvm::hostJarPath()};
        options.checkJni = true;
        options.properties["beatling.dataDir"] = dir;
        std::string error;
        // An ASSERT leaves only this function, so the message has to carry the start-up error
        // here, where it is still known.
        ASSERT_NE(HostJvm::start(options, &error), nullptr) << error;
    }
    // Every test is a fresh install: a data folder of its own, whatever ran before it.
    void SetUp() override {
        // The counter is raised before use, so the folders are dir/1, dir/2 and so on. It is
        // static because gtest builds a new fixture object for each test; a plain member would
        // restart at 0 and put every test in folder 1.
        const std::string mine = dir + "/" + std::to_string(++tests);
        std::filesystem::create_directories(mine);
        ASSERT_TRUE(testing_support::setHostProperty("beatling.dataDir", mine));
    }

    static inline std::string dir;
    static inline int tests = 0;
    // These pointers are fetched when gtest constructs the fixture, which is after the JVM has
    // started but before SetUp changes the folder. The tests therefore rely on neither object
    // holding on to values from the previous folder.
    UserInfoManager* user = UserInfoManager::Inst();
    NuGameProperty* store = NuGameProperty::sharedInstance();
};

TEST_F(UserInfoManagerTest, AFreshInstallStartsFromZero) {
    EXPECT_EQ(user->getPoint(), 0);
    EXPECT_EQ(user->getMainTutorialState(), 0);
    EXPECT_EQ(user->getFreeSongTutorialState(), 0);
    EXPECT_EQ(user->getHighScore("chart1"), 0);
    EXPECT_EQ(user->getStarRate("song1", 1), 0);
    EXPECT_EQ(user->getDailyPresentDay(), 0);
    EXPECT_EQ(user->getLatestDailyPresentDay(), 0);
    EXPECT_FALSE(store->getBool("first_intro_shown", false));
}

TEST_F(UserInfoManagerTest, PointsAddAndSpendWithoutALowerBound) {
    EXPECT_EQ(user->setPoint(1200), 1200);
    EXPECT_EQ(user->addPoint(300), 1500);
    // Reading the store directly under the key shows that the new balance was written, not just
    // returned.
    EXPECT_EQ(store->getInt("point", 0), 1500);
    EXPECT_EQ(user->addPoint(-500), 1000);
    EXPECT_EQ(user->getPoint(), 1000);
    EXPECT_EQ(user->addPoint(-1100), -100);
    EXPECT_EQ(store->getInt("point", 0), -100);
    // No sum wraps round: the balance stops at the ends of what it holds.
    user->setPoint(INT_MAX - 10);
    // The plain sum would pass INT_MAX by 90, so the result is held at INT_MAX; the negative case
    // below mirrors it.
    EXPECT_EQ(user->addPoint(100), INT_MAX);
    user->setPoint(INT_MIN + 10);
    EXPECT_EQ(user->addPoint(-100), INT_MIN);
    EXPECT_EQ(store->getInt("point", 0), INT_MIN);
}

TEST_F(UserInfoManagerTest, AHighScoreIsStoredOnlyWhenStrictlyGreater) {
    user->setHighScore("song1_normal", 5000);
    EXPECT_EQ(store->getInt("highscore_song1_normal", 0), 5000);
    // An equal score and then a lower one both leave 5000 in place; only 5001 replaces it.
    user->setHighScore("song1_normal", 5000);
    user->setHighScore("song1_normal", 4999);
    EXPECT_EQ(user->getHighScore("song1_normal"), 5000);
    user->setHighScore("song1_normal", 5001);
    EXPECT_EQ(user->getHighScore("song1_normal"), 5001);
}

TEST_F(UserInfoManagerTest, StarRatesUseTheLevelSuffix) {
    struct Case {
        int level;
        const char* key;
    } cases[] = {{1, "starrate_abc_easy"},
                 {2, "starrate_abc_normal"},
                 {3, "starrate_abc_hard"},
                 {0, "starrate_abc"},
                 {4, "starrate_abc"}};
    // The value rises with each case, so a result left by an earlier case cannot pass for the
    // current one. Levels 0 and 4 share the key without a suffix: the first writes 4 there and the
    // second replaces it with 5.
    int value = 1;
    for (const Case& c : cases) {
        user->setStarRate("abc", c.level, value);
        // The default of -7 is never written, so a missing key cannot look like a stored rate.
        EXPECT_EQ(store->getInt(c.key, -7), value) << c.level;
        EXPECT_EQ(user->getStarRate("abc", c.level), value) << c.level;
        ++value;
    }
}

TEST_F(UserInfoManagerTest, KeysAreCaseSensitiveAndTypedByTheirSetter) {
    user->setStarRate("Song", 2, 3);
    EXPECT_EQ(user->getStarRate("song", 2), 0);
    EXPECT_EQ(user->getStarRate("Song", 2), 3);
    user->setMainTutorialState(1);
    user->setFreeSongTutorialState(2);
    user->setDailyPresentDay(3);
    // The two daily present keys differ only by a suffix, so they get clearly different values to
    // expose a mix-up.
    user->setLatestDailyPresentDay(20260131);
    EXPECT_EQ(store->getInt("maintutorial", 0), 1);
    EXPECT_EQ(store->getInt("freesongtutorial", 0), 2);
    EXPECT_EQ(store->getInt("dailypresent", 0), 3);
    EXPECT_EQ(store->getInt("dailypresent_day", 0), 20260131);
}

}  // namespace
