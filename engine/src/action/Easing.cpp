/*
 * Computes easing curves that map linear progress t to eased progress. The free functions hold the
 * formulas, and the free apply picks one by type, handing the parameter on as it stands.
 * Easing::apply sits on top and first replaces a parameter of zero or less by a default, which is
 * what a curve looked up by fromName relies on. The functions share no changing state.
 */
#include "engine/action/Easing.h"

#include <cmath>
#include <utility>

namespace engine::easing {
namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kBackOvershoot = 1.70158f;
constexpr float kDefaultPeriod = 0.3f;
}  // namespace

float rateIn(float t, float rate) {
    return std::pow(t, rate);
}

// The inverse power of rateIn. A rate of 0 would divide by zero, so it falls back to linear.
float rateOut(float t, float rate) {
    return rate == 0.0f ? t : std::pow(t, 1.0f / rate);
}

// Two mirrored halves that meet at 0.5. With rate 2, t = 0.25 gives 0.5 * 0.5^2 = 0.125 and t =
// 0.75 gives 1 - 0.125 = 0.875.
float rateInOut(float t, float rate) {
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * std::pow(t, rate);
    return 1.0f - 0.5f * std::pow(2.0f - t, rate);
}

// The formula alone gives 2^-10, about 0.001, at t = 0, so the start is returned as an exact 0.
// The other exponential curves pin their ends for the same reason.
float exponentialIn(float t) {
    return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
}

float exponentialOut(float t) {
    return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
}

float exponentialInOut(float t) {
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * std::pow(2.0f, 10.0f * (t - 1.0f));
    return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (t - 1.0f)));
}

float sineIn(float t) {
    return 1.0f - std::cos(t * kPi / 2.0f);
}

float sineOut(float t) {
    return std::sin(t * kPi / 2.0f);
}

float sineInOut(float t) {
    return -0.5f * (std::cos(kPi * t) - 1.0f);
}

// A sine wave that grows as t nears 1. The quarter-period shift s puts the sine at -1 when t
// reaches 1, so the curve arrives at its end value without a jump.
float elasticIn(float t, float period) {
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    if (period <= 0.0f) period = kDefaultPeriod;
    float s = period / 4.0f;
    t -= 1.0f;
    return -std::pow(2.0f, 10.0f * t) * std::sin((t - s) * 2.0f * kPi / period);
}

float elasticOut(float t, float period) {
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    if (period <= 0.0f) period = kDefaultPeriod;
    float s = period / 4.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * 2.0f * kPi / period) + 1.0f;
}

// After rescaling, t runs from -1 to 1. At the middle, t = 0, the sine is -1 and both branches
// give 0.5, so the halves join.
float elasticInOut(float t, float period) {
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    if (period <= 0.0f) period = kDefaultPeriod * 1.5f;
    float s = period / 4.0f;
    t = t * 2.0f - 1.0f;
    if (t < 0.0f) return -0.5f * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * 2.0f * kPi / period);
    return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * 2.0f * kPi / period) * 0.5f + 1.0f;
}

float bounceOut(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float bounceIn(float t) {
    return 1.0f - bounceOut(1.0f - t);
}

float bounceInOut(float t) {
    if (t < 0.5f) return 0.5f * bounceIn(t * 2.0f);
    return 0.5f * bounceOut(t * 2.0f - 1.0f) + 0.5f;
}

// Dips below zero before rising, while t is under s / (s + 1), about 0.63. At t = 0.5 the result
// is about -0.088.
float backIn(float t) {
    const float s = kBackOvershoot;
    return t * t * ((s + 1.0f) * t - s);
}

float backOut(float t) {
    const float s = kBackOvershoot;
    t -= 1.0f;
    return t * t * ((s + 1.0f) * t + s) + 1.0f;
}

// Each half covers only half the distance, and the overshoot constant is enlarged for it.
float backInOut(float t) {
    const float s = kBackOvershoot * 1.525f;
    t *= 2.0f;
    if (t < 1.0f) return (t * t * ((s + 1.0f) * t - s)) / 2.0f;
    t -= 2.0f;
    return (t * t * ((s + 1.0f) * t + s)) / 2.0f + 1.0f;
}

float apply(EaseType type, float t, float p) {
    switch (type) {
        case EaseType::Linear:
            return t;
        case EaseType::RateIn:
            return rateIn(t, p);
        case EaseType::RateOut:
            return rateOut(t, p);
        case EaseType::RateInOut:
            return rateInOut(t, p);
        case EaseType::ExponentialIn:
            return exponentialIn(t);
        case EaseType::ExponentialOut:
            return exponentialOut(t);
        case EaseType::ExponentialInOut:
            return exponentialInOut(t);
        case EaseType::SineIn:
            return sineIn(t);
        case EaseType::SineOut:
            return sineOut(t);
        case EaseType::SineInOut:
            return sineInOut(t);
        case EaseType::ElasticIn:
            return elasticIn(t, p);
        case EaseType::ElasticOut:
            return elasticOut(t, p);
        case EaseType::ElasticInOut:
            return elasticInOut(t, p);
        case EaseType::BounceIn:
            return bounceIn(t);
        case EaseType::BounceOut:
            return bounceOut(t);
        case EaseType::BounceInOut:
            return bounceInOut(t);
        case EaseType::BackIn:
            return backIn(t);
        case EaseType::BackOut:
            return backOut(t);
        case EaseType::BackInOut:
            return backInOut(t);
        case EaseType::Instant:
            return t >= 1.0f ? 1.0f : 0.0f;
    }
    return t;
}

}  // namespace engine::easing

namespace engine {

// A parameter of zero or less means the default for the type: power 2 for the rate curves, so
// RateIn at 0.5 gives 0.25, and a period for the elastic ones. Types without a parameter ignore p.
float Easing::apply(float t) const {
    float p = parameter;
    if (p <= 0.0f) {
        switch (type) {
            case EaseType::RateIn:
            case EaseType::RateOut:
            case EaseType::RateInOut:
                p = 2.0f;
                break;
            case EaseType::ElasticIn:
            case EaseType::ElasticOut:
                p = 0.3f;
                break;
            case EaseType::ElasticInOut:
                p = 0.3f * 1.5f;
                break;
            default:
                break;
        }
    }
    return easing::apply(type, t, p);
}

// Matching is exact and case-sensitive. On success the parameter is reset to 0, which makes
// Easing::apply use its default; on failure out is left untouched.
bool Easing::fromName(const std::string& name, Easing& out) {
    static const std::pair<const char*, EaseType> kNames[] = {
        {"instant", EaseType::Instant},
        {"linear", EaseType::Linear},
        {"in", EaseType::RateIn},
        {"out", EaseType::RateOut},
        {"inOut", EaseType::RateInOut},
        {"elasticIn", EaseType::ElasticIn},
        {"elasticOut", EaseType::ElasticOut},
        {"elasticInOut", EaseType::ElasticInOut},
        {"bounceIn", EaseType::BounceIn},
        {"bounceOut", EaseType::BounceOut},
        {"bounceInOut", EaseType::BounceInOut},
        {"backIn", EaseType::BackIn},
        {"backOut", EaseType::BackOut},
        {"backInOut", EaseType::BackInOut},
    };
    for (const auto& [text, type] : kNames) {
        if (name == text) {
            out.type = type;
            out.parameter = 0.0f;
            return true;
        }
    }
    return false;
}

}  // namespace engine
