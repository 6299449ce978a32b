// The judging rules as a value: the windows at each speed and in gentle judging, strict bounds,
// the audio offset moving the whole window, and the fail line.
#include <gtest/gtest.h>

#include "gameplay/Judging.h"

namespace {

Judging plain(double speed, double laneSpeed = 512.0) {
    Judging judging;
    judging.speed = speed;
    judging.laneSpeed = laneSpeed;
    return judging;
}

TEST(Judging, APressIsJudgedByItsDistanceFromTheLineInTheSpeedsWindows) {
    Judging gentle = plain(3.0, 400.0);  // gentle: 40 and 80 points at 400 points a second
    gentle.gentle = true;
    Judging late = plain(1.0);  // heard 50 ms late: judged where the note was 25.6 points higher
    late.audioOffset = 0.05;
    const struct {
        Judging judging;
        double y;
        int want;
    } rows[] = {
        {plain(1.0), 150.0, 3}, {plain(1.0), 179.9, 3}, {plain(1.0), 180.0, 2}, {plain(1.0), 209.9, 2},
        {plain(1.0), 210.0, 0}, {plain(1.0), 120.1, 3}, {plain(1.0), 90.5, 2},  {plain(1.0), 89.9, 0},
        {plain(2.0), 187.4, 3}, {plain(2.0), 187.5, 2}, {plain(2.0), 224.9, 2}, {plain(2.0), 225.0, 0},
        {plain(3.0), 194.9, 3}, {plain(3.0), 195.0, 2}, {plain(3.0), 239.9, 2}, {plain(3.0), 240.0, 0},
        {plain(3.0), 95.0, 2},  {plain(3.0), 89.9, 0},  {plain(1.5), 185.0, 2},  // any other speed: 1x
        {gentle, 189.9, 3},     {gentle, 190.0, 2},     {gentle, 229.9, 2},     {gentle, 230.0, 0},
        {gentle, 70.1, 2},      {gentle, 69.9, 0},      {late, 150.0, 3},       {late, 155.0, 2},
        {late, 124.5, 3},       {late, 64.5, 2},        {late, 64.3, 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.want, row.judging.pressAt(row.y))
            << "speed " << row.judging.speed << (row.judging.gentle ? " gentle" : "") << " offset "
            << row.judging.audioOffset << " at y " << row.y;
}

TEST(Judging, TheFailLineFollowsGentleWindowsAndTheOffset) {
    EXPECT_EQ(90.0, plain(1.0).failLineY());
    EXPECT_EQ(90.0, plain(3.0).failLineY()) << "the late side is cut at 60 points at every speed";
    Judging gentle = plain(2.0, 500.0);
    gentle.gentle = true;
    EXPECT_DOUBLE_EQ(50.0, gentle.failLineY());
    gentle.audioOffset = -0.02;
    EXPECT_DOUBLE_EQ(60.0, gentle.failLineY());
    EXPECT_DOUBLE_EQ(-10.0, gentle.offsetPoints());
}

TEST(Judging, AReleaseBeyondTheWindowsGetsWhatTheCallerSays) {
    EXPECT_EQ(Judging::kMiss, plain(1.0).hitTypeAt(60.0, Judging::kMiss));
    EXPECT_EQ(Judging::kGood, plain(1.0).hitTypeAt(59.9, Judging::kMiss));
    EXPECT_EQ(Judging::kPerfect, plain(1.0).hitTypeAt(-5.0, Judging::kMiss));
}

}  // namespace
