#pragma once
// The records of finished plays, for the parents' progress page and the daily limit: how often
// each song was played ("playcount_<song>") and how many seconds were played on each local day
// ("playseconds_<YYYYMMDD>"). A play adds to them once, when it has been played to its end; a
// play left through the pause dialog adds nothing. Each value is written to the host property
// store at once, like every other progress key, so it survives the app being killed.

#include <string>
#include <vector>

class PlayRecords {
  public:
    static constexpr const char* kPlayCountPrefix = "playcount_";
    static constexpr const char* kPlaySecondsPrefix = "playseconds_";

    // A play of `songId` lasting `seconds` has been played to its end today.
    static void recordFinishedPlay(const std::string& songId, double seconds);
    static void recordFinishedPlayOn(const std::string& songId, double seconds, int day);

    static int playCount(const std::string& songId);
    static int secondsPlayedOn(int day);
    // Today as YYYYMMDD from the host's local time, and the `count` days up to today, oldest
    // first; 0 for a day the host cannot tell.
    static int today();
    static std::vector<int> lastDays(int count);
    // Whether the daily limit a parent set has been reached today (never without a limit).
    static bool dailyLimitReached();
};
