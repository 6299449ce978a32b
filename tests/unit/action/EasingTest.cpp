/*
 * Checks the easing curves as plain functions of time, without nodes or a scene. One test compares
 * chosen curves with values worked out by hand at inner points, and the other checks only the two
 * ends, but for the whole range of curve types.
 */
#include "engine/action/Easing.h"

#include <gtest/gtest.h>

namespace {

using engine::EaseType;

struct Sample {
    EaseType type;
    // The exponent for the Rate curves and the period for the Elastic ones; rows whose curve takes
    // no parameter pass 0.
    float parameter;
    float t;
    float expected;  // hand-computed from the curve's formula
};

TEST(Easing, CurvesAtSamplePoints) {
    // The In and InOut rows follow from the Out curve: BounceIn at 0.5 is 1 - 0.765625 = 0.234375,
    // and BounceInOut at 0.75 is 0.5 + 0.765625 / 2 = 0.8828125.
    const Sample samples[] = {
        {EaseType::Linear, 0, 0.3f, 0.3f},
        {EaseType::RateIn, 2, 0.5f, 0.25f},
        {EaseType::RateOut, 2, 0.25f, 0.5f},
        {EaseType::RateOut, 5, 0.5f, 0.87055056f},  // 0.5^(1/5)
        {EaseType::RateInOut, 2, 0.25f, 0.125f},
        {EaseType::RateInOut, 2, 0.75f, 0.875f},
        {EaseType::RateInOut, 5, 0.5f, 0.5f},
        {EaseType::ExponentialIn, 0, 0.5f, 0.03125f},
        {EaseType::ExponentialOut, 0, 0.5f, 0.96875f},
        {EaseType::ExponentialInOut, 0, 0.25f, 0.015625f},
        {EaseType::SineIn, 0, 0.5f, 0.29289322f},
        {EaseType::SineOut, 0, 0.5f, 0.70710678f},
        {EaseType::SineInOut, 0, 0.5f, 0.5f},
        {EaseType::BounceOut, 0, 0.5f, 0.765625f},
        {EaseType::BounceOut, 0, 0.2f, 0.3025f},
        {EaseType::BounceIn, 0, 0.5f, 0.234375f},
        {EaseType::BounceInOut, 0, 0.75f, 0.8828125f},
        {EaseType::BackIn, 0, 0.5f, -0.0876975f},
        {EaseType::BackOut, 0, 0.5f, 1.0876975f},
        {EaseType::ElasticOut, 0.3f, 0.5f, 1.015625f},
        {EaseType::ElasticIn, 0.3f, 0.5f, -0.015625f},
    };
    for (const Sample& s : samples)
        EXPECT_NEAR(engine::easing::apply(s.type, s.t, s.parameter), s.expected, 1e-5f)
            << static_cast<int>(s.type) << " at " << s.t;
}

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Relies on the enumerators being consecutive, with Linear first and BackInOut last; a type
    // placed outside that range is not tested.
    for (int type = static_cast<int>(EaseType::Linear); type <= static_cast<int>(EaseType::BackInOut);
         ++type) {
        float parameter = 2.0f;
        // A bare 2^(10(t - 1)) is about 0.001 at t = 0, far beyond this tolerance, so exponential
        // curves must pin their ends.
        EXPECT_NEAR(engine::easing::apply(static_cast<EaseType>(type), 0.0f, parameter), 0.0f, 1e-5f) << type;
        EXPECT_NEAR(engine::easing::apply(static_cast<EaseType>(type), 1.0f, parameter), 1.0f, 1e-5f) << type;
    }
}

}  // namespace
