/*
 * Checks that easing curves turn a time from 0 to 1 into the expected progress, within 0.0001.
 * Single points and both ends are sampled through Easing::apply, and names are turned into types
 * through Easing::fromName.
 */
#include <gtest/gtest.h>

#include "engine/action/Easing.h"

namespace {

using engine::EaseType;
using engine::Easing;

struct EasingCase {
    EaseType type;
    float parameter;
    float t;
    float expected;
};

TEST(EasingTest, KnownCurveValues) {
    // RateIn raises t to the parameter: 0.5 squared is 0.25. RateOut takes the root: 0.25 to the
    // power 1/2 is 0.5. BounceIn mirrors BounceOut, so its value at 0.8 is 1 - 0.3025 = 0.6975.
    // BackIn dips below zero on its way.
    const EasingCase cases[] = {
        {EaseType::Linear, 0, 0.25f, 0.25f},     {EaseType::Instant, 0, 0.99f, 0.0f},
        {EaseType::Instant, 0, 1.0f, 1.0f},      {EaseType::RateIn, 2, 0.5f, 0.25f},
        {EaseType::RateIn, 3, 0.5f, 0.125f},     {EaseType::RateOut, 2, 0.25f, 0.5f},
        {EaseType::RateInOut, 2, 0.25f, 0.125f}, {EaseType::RateInOut, 2, 0.75f, 0.875f},
        {EaseType::BounceOut, 0, 1.0f, 1.0f},    {EaseType::BounceOut, 0, 0.2f, 0.3025f},
        {EaseType::BounceIn, 0, 0.8f, 0.6975f},  {EaseType::BackIn, 0, 0.5f, -0.0876975f},
        {EaseType::ElasticOut, 0, 1.0f, 1.0f},   {EaseType::ElasticIn, 0, 0.0f, 0.0f},
    };
    for (const EasingCase& c : cases) {
        Easing e{c.type, c.parameter};
        EXPECT_NEAR(e.apply(c.t), c.expected, 1e-4f) << "type " << static_cast<int>(c.type) << " at " << c.t;
    }
}

TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    // The bound is BackInOut, so a type numbered after it would not be covered.
    for (int type = 1; type <= static_cast<int>(EaseType::BackInOut); ++type) {
        Easing e{static_cast<EaseType>(type), 0};
        EXPECT_NEAR(e.apply(0.0f), 0.0f, 1e-4f) << type;
        EXPECT_NEAR(e.apply(1.0f), 1.0f, 1e-4f) << type;
    }
}

TEST(EasingTest, NamesMapToTypes) {
    Easing e;
    ASSERT_TRUE(Easing::fromName("bounceOut", e));
    EXPECT_EQ(e.type, EaseType::BounceOut);
    ASSERT_TRUE(Easing::fromName("inOut", e));
    EXPECT_EQ(e.type, EaseType::RateInOut);
    // Names are case-sensitive.
    EXPECT_FALSE(Easing::fromName("BounceOut", e));
    EXPECT_FALSE(Easing::fromName("", e));
}

}  // namespace
