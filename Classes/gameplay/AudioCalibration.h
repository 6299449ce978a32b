#pragma once
// Finding how late the player hears the song player. A metronome file ("parents_metronome.wav")
// clicks kClicks times, kInterval apart, the first at kFirstClick seconds; the player taps along.
// Each tap is matched to its nearest click; taps more than half an interval from every click
// count for nothing. The offset is the median of tap minus click after dropping the taps far from
// the rest (a missed beat, a double tap): those further from the first median than three times
// the spread of the taps, and at least kOutlierFloor. Fewer than kMinTaps usable taps give no
// offset. Times are on the song player's clock, the clock notes are judged against.

#include <optional>
#include <vector>

class AudioCalibration {
  public:
    static constexpr const char* kMetronomeFile = "parents_metronome.wav";
    static constexpr int kClicks = 20;
    static constexpr double kFirstClick = 1.0;
    static constexpr double kInterval = 0.6;
    static constexpr int kMinTaps = 8;
    static constexpr double kOutlierFloor = 0.04;

    static double clickTime(int index) { return kFirstClick + kInterval * index; }
    // When the last click has sounded and a late tap had its chance.
    static double endTime() { return clickTime(kClicks - 1) + kInterval; }

    void reset() { mOffsets.clear(); }
    // A tap at `time` seconds of the metronome's clock.
    void addTap(double time);
    int usableTaps() const { return int(mOffsets.size()); }
    // The offset in whole milliseconds (rounded), or nothing with too few taps.
    std::optional<int> offsetMs() const;

    // The median of `values` after dropping the outliers (see above); nothing when empty.
    static std::optional<double> robustMedian(std::vector<double> values);

  private:
    std::vector<double> mOffsets;  // tap minus nearest click, seconds
};
