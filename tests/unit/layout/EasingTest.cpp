#include <gtest/gtest.h>

#include "engine/layout/Easing.h"

namespace {

using engine::Easing;
using engine::EasingType;

struct EasingCase {
    EasingType type;
    float parameter;
    float t;
    float expected;
};

TEST(EasingTest, KnownCurveValues) {
    const EasingCase cases[] = {
        {EasingType::Linear, 0, 0.25f, 0.25f},    {EasingType::Instant, 0, 0.99f, 0.0f},
        {EasingType::Instant, 0, 1.0f, 1.0f},     {EasingType::In, 2, 0.5f, 0.25f},
        {EasingType::In, 3, 0.5f, 0.125f},        {EasingType::Out, 2, 0.25f, 0.5f},
        {EasingType::InOut, 2, 0.25f, 0.125f},    {EasingType::InOut, 2, 0.75f, 0.875f},
        {EasingType::BounceOut, 0, 1.0f, 1.0f},   {EasingType::BounceOut, 0, 0.2f, 0.3025f},
        {EasingType::BounceIn, 0, 0.8f, 0.6975f}, {EasingType::BackIn, 0, 0.5f, -0.0876975f},
        {EasingType::ElasticOut, 0, 1.0f, 1.0f},  {EasingType::ElasticIn, 0, 0.0f, 0.0f},
    };
    for (const EasingCase& c : cases) {
        Easing e{c.type, c.parameter};
        EXPECT_NEAR(e.apply(c.t), c.expected, 1e-4f) << "type " << static_cast<int>(c.type) << " at " << c.t;
    }
}

TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (int type = 1; type <= static_cast<int>(EasingType::BackInOut); ++type) {
        Easing e{static_cast<EasingType>(type), 0};
        EXPECT_NEAR(e.apply(0.0f), 0.0f, 1e-4f) << type;
        EXPECT_NEAR(e.apply(1.0f), 1.0f, 1e-4f) << type;
    }
}

TEST(EasingTest, NamesMapToTypes) {
    Easing e;
    ASSERT_TRUE(Easing::fromName("bounceOut", e));
    EXPECT_EQ(e.type, EasingType::BounceOut);
    ASSERT_TRUE(Easing::fromName("inOut", e));
    EXPECT_EQ(e.type, EasingType::InOut);
    EXPECT_FALSE(Easing::fromName("BounceOut", e));
    EXPECT_FALSE(Easing::fromName("", e));
}

}  // namespace
