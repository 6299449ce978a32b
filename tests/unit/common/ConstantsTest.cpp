/*
 * Pins the build's constants, so that a changed screen size, development switch, server folder or
 * layer name fails here.
 */
#include "common/Constants.h"

#include <gtest/gtest.h>

#include <string>

#include "common/GlobalVars.h"

namespace {

TEST(ConstantsTest, TheBuildPlaysTheFullDesignAreaAtSixtyFramesWithSoundAndNoDevSwitches) {
    EXPECT_EQ(Constants::Define::ScreenWidth, 960);
    EXPECT_EQ(Constants::Define::ScreenHeight, 640);
    // An exact comparison works because both sides are the same float, the one nearest to 1/60.
    EXPECT_EQ(Constants::Define::FrameRate, 0.016666668f);
    EXPECT_FALSE(Constants::Define::DevMode);
    EXPECT_TRUE(Constants::Define::PlaySound);
    EXPECT_FALSE(Constants::Define::SkipIntroMovie);
    EXPECT_FALSE(Constants::Define::forcePlayMainTutorial);
    EXPECT_TRUE(Constants::Define::IsAndroid);
    EXPECT_FALSE(GlobalVars::AddManyPoint);
}

TEST(ConstantsTest, ContentServerBasesEndInTheirFolders) {
    const std::string content = Constants::Define::ContentServerBase;
    const std::string dev = Constants::Define::DevServerBase;
    // The last 18 characters are compared, the length of the expected folder. A shorter base would
    // make the subtraction wrap round, and substr would throw.
    EXPECT_EQ(content.substr(content.size() - 18), "/appdata/drumfest/");
    EXPECT_EQ(dev.substr(dev.size() - 6), "/data/");
    EXPECT_FALSE(std::string(Constants::Define::CmsId).empty());
    EXPECT_FALSE(std::string(Constants::Define::AppId).empty());
}

TEST(ConstantsTest, LayerNames) {
    // STREQ compares the characters; comparing the pointers would depend on where the literals are
    // stored.
    EXPECT_STREQ(Constants::LayerName::Game, "game");
    EXPECT_STREQ(Constants::LayerName::Home, "home");
    EXPECT_STREQ(Constants::LayerName::Tutorial, "tutorial");
    EXPECT_STREQ(Constants::LayerName::Title, "title");
    EXPECT_STREQ(Constants::LayerName::Intro, "intro");
    EXPECT_STREQ(Constants::LayerName::None, "none");
}

}  // namespace
