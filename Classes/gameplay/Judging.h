#pragma once
// How the taps of a play are judged: the windows around the hit line, gentle judging, the
// player's audio offset and where an unhit note fails. A value with no view and no clock; the
// note player holds the one of the play it runs (NotePlayer::getJudging) and asks it about each
// press and release.
//
// Distances are in points from the hit line (y 150). The windows widen with the scroll speed
// (perfect within 30 and good within 60 at 1x, 37.5 and 75 at 2x, 45 and 90 at 3x; any speed
// other than 2 and 3 counts as 1x); gentle judging spans 0.1 s and 0.2 s of the lane's travel at
// every speed. Both bounds are strict. A note is judged where it stood `audioOffset` seconds
// before the tap, and an unhit note fails that much later too.

struct Judging {
    static constexpr double kHitLineY = 150.0;
    static constexpr double kFailLineY = 90.0;
    static constexpr double kGentlePerfectSeconds = 0.1;
    static constexpr double kGentleGoodSeconds = 0.2;
    static constexpr int kPerfect = 3;
    static constexpr int kGood = 2;
    static constexpr int kMiss = 1;

    bool gentle = false;
    double laneSpeed = 0.0;    // points per second
    double audioOffset = 0.0;  // seconds; positive: the player hears the song late
    double speed = 1.0;        // the scroll speed setting: 1.0, 2.0 or 3.0

    double offsetPoints() const { return laneSpeed * audioOffset; }
    // The window bounds in points.
    double perfectPoints() const;
    double goodPoints() const;
    // kPerfect or kGood inside the windows, `outside` beyond them.
    int hitTypeAt(double distance, int outside) const;
    // An unhit note below this y has failed.
    double failLineY() const;
    // The press judgement of a note standing at `y`: kPerfect, kGood or 0. A note that has
    // already failed there (below the fail line) gives 0.
    int pressAt(double y) const;
};
