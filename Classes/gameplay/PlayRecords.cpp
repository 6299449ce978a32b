/*
 * Keeps play counts and seconds per day in the host property store by reading a counter, adding to
 * it and writing it back. The day comes from the host's local time text; a day of 0 means it could
 * not be read, and then no seconds are stored and none are reported.
 */
#include "gameplay/PlayRecords.h"

#include <cmath>
#include <cstdlib>

#include "bridge/NuGameProperty.h"
#include "bridge/NuGameUtils.h"
#include "gameplay/ParentSettings.h"

namespace {

constexpr int kSecondsPerDay = 24 * 60 * 60;

std::string dayKey(int day) {
    return PlayRecords::kPlaySecondsPrefix + std::to_string(day);
}

// The YYYYMMDD that starts the host's local time text, or 0.
int dayFromLocalTime(const std::string& text) {
    if (text.size() < 8) return 0;
    for (int i = 0; i < 8; ++i)
        if (text[std::size_t(i)] < '0' || text[std::size_t(i)] > '9') return 0;
    return std::atoi(text.substr(0, 8).c_str());
}

int readCount(const std::string& key) {
    const int value = NuGameProperty::sharedInstance()->getInt(key.c_str(), 0);
    // A store that cannot be reached answers -1, which must not lower a sum.
    return value < 0 ? 0 : value;
}

}  // namespace

void PlayRecords::recordFinishedPlay(const std::string& songId, double seconds) {
    recordFinishedPlayOn(songId, seconds, today());
}

void PlayRecords::recordFinishedPlayOn(const std::string& songId, double seconds, int day) {
    NuGameProperty* store = NuGameProperty::sharedInstance();
    const std::string countKey = kPlayCountPrefix + songId;
    store->setInt(countKey.c_str(), readCount(countKey) + 1);
    // The count is already written, so an unknown day loses only the time. The negated comparison
    // also turns away NaN, which lround could not convert.
    if (day <= 0 || !(seconds > 0.0)) return;
    const std::string key = dayKey(day);
    store->setInt(key.c_str(), readCount(key) + int(std::lround(seconds)));
}

int PlayRecords::playCount(const std::string& songId) {
    return readCount(kPlayCountPrefix + songId);
}

int PlayRecords::secondsPlayedOn(int day) {
    return day > 0 ? readCount(dayKey(day)) : 0;
}

int PlayRecords::today() {
    return dayFromLocalTime(NuGameUtils::sharedInstance()->getLocalTimeWithDelta(0));
}

std::vector<int> PlayRecords::lastDays(int count) {
    std::vector<int> days;
    // A count of 3 asks for two days back, one day back and today; 0 or less gives an empty list.
    for (int back = count - 1; back >= 0; --back)
        days.push_back(
            dayFromLocalTime(NuGameUtils::sharedInstance()->getLocalTimeWithDelta(-back * kSecondsPerDay)));
    return days;
}

bool PlayRecords::dailyLimitReached() {
    const int limit = ParentSettings::dailyLimitMinutes();
    // A limit of 30 minutes is reached at exactly 1800 seconds.
    return limit > 0 && secondsPlayedOn(today()) >= limit * 60;
}
