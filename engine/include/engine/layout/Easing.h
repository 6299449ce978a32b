#pragma once
// The easing of one keyframe: how a timeline value travels from that keyframe to the next.

#include <string>

namespace engine {

enum class EasingType {
    Instant,  // holds the value, then jumps at the next keyframe
    Linear,
    In,
    Out,
    InOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
    BackIn,
    BackOut,
    BackInOut,
};

struct Easing {
    EasingType type = EasingType::Linear;
    // The rate of the In/Out/InOut kinds, the period of the elastic kinds; unused otherwise.
    float parameter = 0.0f;

    // Maps linear progress t in [0, 1] to eased progress. Instant answers 0 below 1. Elastic and
    // back kinds overshoot outside [0, 1] on purpose.
    float apply(float t) const;

    // The easing for a layout name ("linear", "out", "bounceIn" ...); false for an unknown name.
    // The parameter takes the kind's default (rate 2, period 0.3).
    static bool fromName(const std::string& name, Easing& out);
};

}  // namespace engine
