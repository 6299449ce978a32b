#pragma once
// One animated property of one node in one timeline sequence: keyframes in increasing time,
// sampled at any time with each keyframe's easing. Pure data and arithmetic, no nodes.

#include <string>
#include <vector>

#include "engine/action/Easing.h"

namespace engine {

enum class TrackProperty { Position, Scale, Rotation, Skew, Opacity, Color, Visible, SpriteFrame };

// A keyframe value. Position, scale and skew use x and y; rotation and opacity use x; colour
// uses x, y, z as red, green, blue; visibility uses flag; sprite frames use frame.
struct KeyValue {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    bool flag = false;
    std::string frame;
};

struct Keyframe {
    float time = 0.0f;
    KeyValue value;
    Easing easing;  // shapes the way from this keyframe to the next
};

struct TimelineTrack {
    TrackProperty property = TrackProperty::Position;
    std::vector<Keyframe> keyframes;

    // True for the properties that hold each value until the next keyframe.
    static bool isDiscrete(TrackProperty property) {
        return property == TrackProperty::Visible || property == TrackProperty::SpriteFrame;
    }

    // The value at `time` (seconds from the start of the sequence): the first value before the
    // first keyframe, the last after the last one, eased in between. An empty track answers a
    // default value.
    KeyValue sample(float time) const;

    // The layout name of a property ("position", "spriteFrame" ...); false when unknown.
    static bool fromName(const std::string& name, TrackProperty& out);
    static const char* name(TrackProperty property);
};

}  // namespace engine
