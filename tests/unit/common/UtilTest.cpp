/*
 * Checks the helper that groups the digits of a number string with commas, and the one that turns
 * percentages into a point, measured against the window or a node's content size.
 */
#include <gtest/gtest.h>

#include "common/Util.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace {

TEST(UtilTest, ConvertToMoneyGroupsDigitsInThrees) {
    const char* cases[][2] = {
        {"1234567", "1,234,567"},   {"1000", "1,000"}, {"999", "999"}, {"0", "0"},
        {"1000000", "1,000,000"},   {"123", "123"},    {"12", "12"},   {"", ""},
        {"-1234", "-1,234"},        {"-123", "-123"},  // the sign is not a digit
        {"-1000000", "-1,000,000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Util::convertToMoney(c[0]), c[1]) << c[0];
}

TEST(UtilTest, CcpPercentOfTheWindowAndOfANode) {
    // Half of each axis is (480, 320), so the window measures 960 by 640 here.
    EXPECT_EQ(Util::ccpPercent(50, 50), engine::Point(480, 320));
    EXPECT_EQ(Util::ccpPercent(0, 100), engine::Point(0, 640));

    engine::PoolManager::getInstance()->push();
    engine::Node* node = engine::Node::create();
    node->setContentSize(engine::Size(200, 80));
    EXPECT_EQ(Util::ccpPercent(25, 50, node), engine::Point(50, 40));
    // A null node gives the origin; it does not fall back to the window.
    EXPECT_EQ(Util::ccpPercent(25, 50, nullptr), engine::Point(0, 0));
    engine::PoolManager::getInstance()->pop();
}

}  // namespace
