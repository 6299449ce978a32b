/*
 * Samples hand-built tracks at chosen times to pin down how values arise between keyframes. Each
 * test fills a track's property and keyframes, then reads sample(), checking numeric tracks for
 * blending, easing and holding at the ends, and discrete ones for switching exactly at a
 * keyframe's time. The keyframes are given in rising time.
 */
#include <gtest/gtest.h>

#include "engine/layout/TimelineTrack.h"

namespace {

using namespace engine;

Keyframe key(float time, float x, float y = 0, EaseType easing = EaseType::Linear, float parameter = 0) {
    Keyframe k;
    k.time = time;
    k.value.x = x;
    k.value.y = y;
    k.easing = {easing, parameter};
    return k;
}

TEST(TimelineTrackTest, InterpolatesBetweenKeyframesAndHoldsOutside) {
    TimelineTrack track;
    track.property = TrackProperty::Position;
    track.keyframes = {key(0.5f, 10, 100), key(1.5f, 30, 0), key(2.0f, 30, 50)};
    // Times before the first key or after the last hold the end values. At 1.25 the first segment
    // is 0.75 done, so x is 10 + 0.75 * 20 = 25 and y is 100 - 75 = 25.
    const struct {
        float time, x, y;
    } samples[] = {
        {0.0f, 10, 100}, {0.5f, 10, 100}, {1.0f, 20, 50}, {1.25f, 25, 25},
        {1.5f, 30, 0},   {1.75f, 30, 25}, {9.0f, 30, 50},
    };
    for (const auto& s : samples) {
        KeyValue v = track.sample(s.time);
        EXPECT_NEAR(v.x, s.x, 1e-4f) << s.time;
        EXPECT_NEAR(v.y, s.y, 1e-4f) << s.time;
    }
}

TEST(TimelineTrackTest, EasingOfTheEarlierKeyframeShapesTheSegment) {
    TimelineTrack track;
    track.property = TrackProperty::Scale;
    // Halfway through the first segment the eased progress is 0.5 squared, 0.25; taking the second
    // key's linear easing instead would give 0.5.
    track.keyframes = {key(0, 0, 0, EaseType::RateIn, 2), key(1, 1, 1), key(2, 3, 3)};
    EXPECT_NEAR(track.sample(0.5f).x, 0.25f, 1e-5f);  // eased in, rate 2
    EXPECT_NEAR(track.sample(1.5f).x, 2.0f, 1e-5f);   // second segment is linear
}

TEST(TimelineTrackTest, InstantEasingJumpsAtTheNextKeyframe) {
    TimelineTrack track;
    track.property = TrackProperty::Rotation;
    track.keyframes = {key(0, 0, 0, EaseType::Instant), key(1, 90)};
    EXPECT_FLOAT_EQ(track.sample(0.999f).x, 0.0f);
    EXPECT_FLOAT_EQ(track.sample(1.0f).x, 90.0f);
}

TEST(TimelineTrackTest, DiscreteTracksHoldEachValue) {
    TimelineTrack track;
    track.property = TrackProperty::SpriteFrame;
    Keyframe a;
    a.time = 0;
    a.value.frame = "a.png";
    Keyframe b;
    b.time = 0.5f;
    b.value.frame = "b.png";
    track.keyframes = {a, b};
    EXPECT_EQ(track.sample(0.49f).frame, "a.png");
    EXPECT_EQ(track.sample(0.5f).frame, "b.png");
    EXPECT_EQ(track.sample(3.0f).frame, "b.png");

    TimelineTrack visible;
    visible.property = TrackProperty::Visible;
    Keyframe hidden;
    // This key sets no flag, so the check at 0.2 relies on the default being false.
    hidden.time = 0;
    Keyframe shown;
    shown.time = 0.25f;
    shown.value.flag = true;
    visible.keyframes = {hidden, shown};
    EXPECT_FALSE(visible.sample(0.2f).flag);
    EXPECT_TRUE(visible.sample(0.3f).flag);
}

}  // namespace
