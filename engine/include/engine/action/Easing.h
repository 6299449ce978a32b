#pragma once
// Easing curves: maps progress t in 0..1 to eased progress, 0 at 0 and 1 at 1 (elastic and
// back curves overshoot in between). The one set of curves the ease actions and the layout
// timelines' keyframes both use, so a timeline and an action with the same easing move alike.

#include <string>

namespace engine {

enum class EaseType {
    Linear,
    // t^rate; its inverse; both halves.
    RateIn,
    RateOut,
    RateInOut,
    ExponentialIn,
    ExponentialOut,
    ExponentialInOut,
    SineIn,
    SineOut,
    SineInOut,
    // The parameter is the period (0.3 by default).
    ElasticIn,
    ElasticOut,
    ElasticInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
    BackIn,
    BackOut,
    BackInOut,
    // Holds the start value, then jumps at the end (a timeline keyframe that does not travel).
    Instant,
};

// The easing of one timeline keyframe: how a value travels from that keyframe to the next.
struct Easing {
    EaseType type = EaseType::Linear;
    // The rate of the Rate kinds (2 when 0), the period of the elastic kinds (0.3, 0.45 for
    // ElasticInOut, when 0); unused otherwise.
    float parameter = 0.0f;

    // Maps linear progress t in [0, 1] to eased progress. Instant answers 0 below 1. Elastic and
    // back kinds overshoot outside [0, 1] on purpose.
    float apply(float t) const;

    // The easing for a layout name ("linear", "out", "bounceIn" ...); false for an unknown name.
    // "in", "out" and "inOut" are the Rate kinds. The parameter is left at 0 (the kind's default).
    static bool fromName(const std::string& name, Easing& out);
};

namespace easing {

// The curve of `type` at `t`; `parameter` is the rate or the period where the curve has one.
float apply(EaseType type, float t, float parameter = 0.0f);

float rateIn(float t, float rate);
float rateOut(float t, float rate);
float rateInOut(float t, float rate);
float exponentialIn(float t);
float exponentialOut(float t);
float exponentialInOut(float t);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float elasticIn(float t, float period);
float elasticOut(float t, float period);
float elasticInOut(float t, float period);
float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);
float backIn(float t);
float backOut(float t);
float backInOut(float t);

}  // namespace easing
}  // namespace engine
