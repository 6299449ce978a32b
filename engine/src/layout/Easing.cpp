#include "engine/layout/Easing.h"

#include <cmath>
#include <utility>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBackOvershoot = 1.70158f;

float bounceTime(float t) {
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

}  // namespace

float Easing::apply(float t) const {
    const float rate = parameter > 0.0f ? parameter : 2.0f;
    const float period = parameter > 0.0f ? parameter : 0.3f;
    switch (type) {
        case EasingType::Instant:
            return t >= 1.0f ? 1.0f : 0.0f;
        case EasingType::Linear:
            return t;
        case EasingType::In:
            return std::pow(t, rate);
        case EasingType::Out:
            return std::pow(t, 1.0f / rate);
        case EasingType::InOut:
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * std::pow(t, rate);
            return 1.0f - 0.5f * std::pow(2.0f - t, rate);
        case EasingType::ElasticIn: {
            if (t <= 0.0f || t >= 1.0f) return t;
            const float s = period / 4.0f;
            t -= 1.0f;
            return -std::pow(2.0f, 10.0f * t) * std::sin((t - s) * 2.0f * kPi / period);
        }
        case EasingType::ElasticOut: {
            if (t <= 0.0f || t >= 1.0f) return t;
            const float s = period / 4.0f;
            return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * 2.0f * kPi / period) + 1.0f;
        }
        case EasingType::ElasticInOut: {
            if (t <= 0.0f || t >= 1.0f) return t;
            const float p = parameter > 0.0f ? parameter : 0.3f * 1.5f;
            const float s = p / 4.0f;
            t = t * 2.0f - 1.0f;
            if (t < 0.0f) return -0.5f * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * 2.0f * kPi / p);
            return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * 2.0f * kPi / p) * 0.5f + 1.0f;
        }
        case EasingType::BounceIn:
            return 1.0f - bounceTime(1.0f - t);
        case EasingType::BounceOut:
            return bounceTime(t);
        case EasingType::BounceInOut:
            if (t < 0.5f) return (1.0f - bounceTime(1.0f - t * 2.0f)) * 0.5f;
            return bounceTime(t * 2.0f - 1.0f) * 0.5f + 0.5f;
        case EasingType::BackIn:
            return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot);
        case EasingType::BackOut:
            t -= 1.0f;
            return t * t * ((kBackOvershoot + 1.0f) * t + kBackOvershoot) + 1.0f;
        case EasingType::BackInOut: {
            const float s = kBackOvershoot * 1.525f;
            t *= 2.0f;
            if (t < 1.0f) return (t * t * ((s + 1.0f) * t - s)) / 2.0f;
            t -= 2.0f;
            return (t * t * ((s + 1.0f) * t + s)) / 2.0f + 1.0f;
        }
    }
    return t;
}

bool Easing::fromName(const std::string& name, Easing& out) {
    static const std::pair<const char*, EasingType> kNames[] = {
        {"instant", EasingType::Instant},
        {"linear", EasingType::Linear},
        {"in", EasingType::In},
        {"out", EasingType::Out},
        {"inOut", EasingType::InOut},
        {"elasticIn", EasingType::ElasticIn},
        {"elasticOut", EasingType::ElasticOut},
        {"elasticInOut", EasingType::ElasticInOut},
        {"bounceIn", EasingType::BounceIn},
        {"bounceOut", EasingType::BounceOut},
        {"bounceInOut", EasingType::BounceInOut},
        {"backIn", EasingType::BackIn},
        {"backOut", EasingType::BackOut},
        {"backInOut", EasingType::BackInOut},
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
