/*
 * Maps a time fraction to eased progress and looks curves up by name. apply chooses the curve by
 * type and uses parameter as its rate or period; a parameter of 0 or less means none was given and
 * selects a default. fromName fills both fields from a curve's name.
 */
#include "engine/layout/Easing.h"

#include <utility>

#include "engine/action/Easing.h"

namespace engine {

float Easing::apply(float t) const {
    // The curves themselves are the ones the ease actions use, so a timeline and an action with
    // the same easing move alike.
    const float rate = parameter > 0.0f ? parameter : 2.0f;
    switch (type) {
        case EasingType::Instant:
            // A step: progress stays at 0 until the end, so a t of 0.99 gives 0 and a t of 1 gives
            // 1.
            return t >= 1.0f ? 1.0f : 0.0f;
        case EasingType::Linear:
            return t;
        case EasingType::In:
            return easing::rateIn(t, rate);
        case EasingType::Out:
            return easing::rateOut(t, rate);
        case EasingType::InOut:
            return easing::rateInOut(t, rate);
        case EasingType::ElasticIn:
            return easing::elasticIn(t, parameter > 0.0f ? parameter : 0.3f);
        case EasingType::ElasticOut:
            return easing::elasticOut(t, parameter > 0.0f ? parameter : 0.3f);
        case EasingType::ElasticInOut:
            // The default here is 0.45, half as long again as for the one-sided curves.
            return easing::elasticInOut(t, parameter > 0.0f ? parameter : 0.3f * 1.5f);
        case EasingType::BounceIn:
            return easing::bounceIn(t);
        case EasingType::BounceOut:
            return easing::bounceOut(t);
        case EasingType::BounceInOut:
            return easing::bounceInOut(t);
        case EasingType::BackIn:
            return easing::backIn(t);
        case EasingType::BackOut:
            return easing::backOut(t);
        case EasingType::BackInOut:
            return easing::backInOut(t);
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
            // Cleared so that a value left in out by an earlier use does not carry over; the curve
            // then takes its default.
            out.parameter = 0.0f;
            return true;
        }
    }
    // On an unknown name out is left as it was. The match is exact, so "InOut" does not find
    // "inOut".
    return false;
}

}  // namespace engine
