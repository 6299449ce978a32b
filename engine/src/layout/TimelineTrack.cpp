#include "engine/layout/TimelineTrack.h"

#include <cmath>
#include <utility>

namespace engine {

KeyValue TimelineTrack::sample(float time) const {
    if (keyframes.empty()) return KeyValue();
    // The last value wins at its own time, so two keyframes at one time make a jump.
    if (time >= keyframes.back().time) return keyframes.back().value;
    if (time <= keyframes.front().time) return keyframes.front().value;

    // The segment whose start is the last keyframe at or before `time`. Tracks are short (a
    // handful of keys), so a linear scan beats anything cleverer.
    std::size_t i = 0;
    while (i + 1 < keyframes.size() && keyframes[i + 1].time <= time)
        ++i;
    const Keyframe& from = keyframes[i];
    const Keyframe& to = keyframes[i + 1];
    if (isDiscrete(property)) return from.value;

    const float span = to.time - from.time;
    const float linear = span > 0.0f ? (time - from.time) / span : 1.0f;
    const float t = from.easing.apply(linear);
    KeyValue value;
    value.x = from.value.x + (to.value.x - from.value.x) * t;
    value.y = from.value.y + (to.value.y - from.value.y) * t;
    value.z = from.value.z + (to.value.z - from.value.z) * t;
    value.flag = from.value.flag;
    return value;
}

namespace {

const std::pair<const char*, TrackProperty> kTrackNames[] = {
    {"position", TrackProperty::Position}, {"scale", TrackProperty::Scale},
    {"rotation", TrackProperty::Rotation}, {"skew", TrackProperty::Skew},
    {"opacity", TrackProperty::Opacity},   {"color", TrackProperty::Color},
    {"visible", TrackProperty::Visible},   {"spriteFrame", TrackProperty::SpriteFrame},
};

}  // namespace

bool TimelineTrack::fromName(const std::string& name, TrackProperty& out) {
    for (const auto& [text, property] : kTrackNames) {
        if (name == text) {
            out = property;
            return true;
        }
    }
    return false;
}

const char* TimelineTrack::name(TrackProperty property) {
    for (const auto& [text, p] : kTrackNames) {
        if (p == property) return text;
    }
    return "?";
}

}  // namespace engine
