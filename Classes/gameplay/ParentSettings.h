#pragma once
// What a parent sets in the parents' area, kept in the host property store: the audio offset
// found by calibration, gentle judging, music and effects volume, free play and a daily
// play-time limit. Every value read goes to the store (nothing is cached), and every default is
// the game as it plays without a parent's hand: no offset, normal judging, full volume, songs at
// their price, no limit. The launcher may set the offset and gentle judging for one run; such a
// value wins over the stored one and is never written.

#include <optional>
#include <string>

#include "gameplay/Song.h"

class ParentSettings {
  public:
    static constexpr const char* kAudioOffsetKey = "audio_offset_ms";
    static constexpr const char* kGentleKey = "gentle_mode";
    static constexpr const char* kMusicVolumeKey = "music_volume";
    static constexpr const char* kEffectsVolumeKey = "effects_volume";
    static constexpr const char* kFreePlayKey = "free_play";
    static constexpr const char* kDailyLimitKey = "daily_limit_minutes";

    // The offsets calibration may find and a parent may store, in ms.
    static constexpr int kMaxAudioOffsetMs = 500;
    // The daily limits a parent steps through, in minutes; 0 is no limit.
    static constexpr int kDailyLimitSteps[] = {0, 15, 30, 45, 60, 90, 120};

    // Milliseconds by which the player hears the song late; positive: a tap that long after a
    // note's time is on time. Stored values outside ±kMaxAudioOffsetMs read as 0.
    static int audioOffsetMs();
    static void setAudioOffsetMs(int ms);
    static bool gentle();
    static void setGentle(bool on);
    // Percent, 0 to 100; 100 when never set or out of range.
    static int musicVolume();
    static void setMusicVolume(int percent);
    static int effectsVolume();
    static void setEffectsVolume(int percent);
    static bool freePlay();
    static void setFreePlay(bool on);
    // Minutes of play a day after which home offers a break instead of a song; 0 for none.
    static int dailyLimitMinutes();
    static void setDailyLimitMinutes(int minutes);

    // What a song costs now: nothing during free play, else its catalog price.
    static int priceOf(int catalogPrice) { return freePlay() ? 0 : catalogPrice; }
    // What the song of a play costs now (nothing for a play of no catalog song).
    static int priceOf(const Song::PlayItem& play) {
        return priceOf(play.itemInfo ? play.itemInfo->point : 0);
    }
    // The identifier a play's high score is kept under: gentle plays keep theirs apart
    // ("highscore_gentle_<chart>"), so a parent sees both.
    static std::string highScoreId(const std::string& chartId, bool gentlePlay) {
        return gentlePlay ? "gentle_" + chartId : chartId;
    }

    // One run's values (the launcher's --audio-offset and --gentle); nullopt clears them.
    static void overrideAudioOffsetMs(std::optional<int> ms);
    static void overrideGentle(std::optional<bool> on);
};
