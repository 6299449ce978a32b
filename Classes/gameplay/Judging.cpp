/*
 * Turns a note's height into a judgement: pressAt first rejects notes below the fail line, then
 * measures the rest against the windows through hitTypeAt.
 */
#include "gameplay/Judging.h"

#include <cmath>

double Judging::perfectPoints() const {
    if (gentle) return laneSpeed * kGentlePerfectSeconds;
    if (speed == 2.0) return 37.5;
    if (speed == 3.0) return 45.0;
    return 30.0;
}

double Judging::goodPoints() const {
    if (gentle) return laneSpeed * kGentleGoodSeconds;
    if (speed == 2.0) return 75.0;
    if (speed == 3.0) return 90.0;
    return 60.0;
}

int Judging::hitTypeAt(double distance, int outside) const {
    if (distance < perfectPoints()) return kPerfect;
    if (distance < goodPoints()) return kGood;
    return outside;
}

double Judging::failLineY() const {
    // With gentle judging at laneSpeed 300 the line is 150 - 60 = 90; an offset of 0.1 s lowers it
    // to 60.
    const double line = gentle ? kHitLineY - laneSpeed * kGentleGoodSeconds : kFailLineY;
    return line - offsetPoints();
}

int Judging::pressAt(double y) const {
    if (y < failLineY()) return 0;
    return hitTypeAt(std::fabs(y + offsetPoints() - kHitLineY), 0);
}
