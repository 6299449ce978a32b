#pragma once
// The player's saved progress: a typed front over the host's property store. It keeps nothing
// itself; every read goes to the store and every write is stored at once, so screens always see
// what another screen wrote last. When the store cannot be reached, reads give the store's fail
// value (-1) rather than the defaults, and writes are lost.

#include <string>

class UserInfoManager {
  public:
    // The store's keys for the values kept here, the only place they are spelled.
    static constexpr const char* kKeyPoint = "point";
    static constexpr const char* kKeyMainTutorial = "maintutorial";
    static constexpr const char* kKeyFreeSongTutorial = "freesongtutorial";
    static constexpr const char* kKeyDailyPresent = "dailypresent";
    static constexpr const char* kKeyDailyPresentDay = "dailypresent_day";
    // Every fixed key above, for code that lists the whole store.
    static constexpr const char* kFixedKeys[] = {kKeyPoint, kKeyMainTutorial, kKeyFreeSongTutorial,
                                                 kKeyDailyPresent, kKeyDailyPresentDay};
    // "highscore_<chart id>".
    static std::string highScoreKey(const char* chartId);
    // "starrate_<song id>_easy", "_normal", "_hard" for levels 1, 2, 3; no suffix for any other.
    static std::string starRateKey(const char* songId, int level);

    static UserInfoManager* Inst();

    int getPoint();
    // Adds `delta` (negative spends) to the stored balance and answers the new balance. No lower
    // bound: the ready-game dialog checks the balance before a paid song starts.
    int addPoint(int delta);
    int setPoint(int value);

    // The stored states of the two tutorials. The main one: not completed, completed (by the
    // tutorial), then acknowledged by the home screen. The free-song one: not started, started
    // (the first song ended or its dialog was closed), then finished and rewarded.
    enum MainTutorialState : int {
        kMainTutorialNotDone = 0,
        kMainTutorialDone = 1,
        kMainTutorialAcknowledged = 2
    };
    enum FreeSongTutorialState : int {
        kFreeSongTutorialNotStarted = 0,
        kFreeSongTutorialStarted = 1,
        kFreeSongTutorialRewarded = 2
    };

    int getMainTutorialState();
    void setMainTutorialState(int state);
    int getFreeSongTutorialState();
    void setFreeSongTutorialState(int state);

    int getHighScore(const char* chartId);
    // Stores `score` only when it is strictly greater than the stored one.
    void setHighScore(const char* chartId, int score);

    // Per song and level (see starRateKey).
    int getStarRate(const char* songId, int level);
    void setStarRate(const char* songId, int level, int value);

    int getDailyPresentDay();
    void setDailyPresentDay(int count);
    int getLatestDailyPresentDay();
    void setLatestDailyPresentDay(int yyyymmdd);

  private:
    UserInfoManager() = default;
};
