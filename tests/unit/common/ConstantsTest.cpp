#include "common/Constants.h"

#include <gtest/gtest.h>

#include "common/GlobalVars.h"

namespace {

// A guard on what ships: a development switch left on would skip the intro, force the tutorial,
// hand out points or fetch charts unchecked from the development server. (The design size and
// frame rate are checked where they are used: the view's design resolution and the clocks.)
TEST(ConstantsTest, TheShippedBuildHasNoDevelopmentSwitchOn) {
    EXPECT_FALSE(Constants::Define::DevMode);
    EXPECT_TRUE(Constants::Define::PlaySound);
    EXPECT_FALSE(Constants::Define::SkipIntroMovie);
    EXPECT_FALSE(Constants::Define::forcePlayMainTutorial);
    EXPECT_FALSE(GlobalVars::isAddManyPoint());
}

}  // namespace
