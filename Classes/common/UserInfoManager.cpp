/*
 * Turns typed reads and writes of the player's progress into integer entries of the property
 * store. Fixed values use the constant keys, while scores and star rates build theirs from a
 * prefix and an id. The store is fetched for each access, and an entry that was never written is
 * read with a default of 0.
 */
#include "common/UserInfoManager.h"

#include <algorithm>
#include <climits>
#include <string>

#include "bridge/NuGameProperty.h"
#include "gameplay/Song.h"

namespace {

NuGameProperty* store() {
    return NuGameProperty::sharedInstance();
}

std::string keyWith(const char* prefix, const char* id) {
    // A null id gives the bare prefix, so all null ids share one entry.
    return std::string(prefix) + (id ? id : "");
}

}  // namespace

std::string UserInfoManager::highScoreKey(const char* chartId) {
    return keyWith("highscore_", chartId);
}

std::string UserInfoManager::starRateKey(const char* songId, int level) {
    std::string key = keyWith("starrate_", songId);
    const char* name = Song::levelName(Song::Level(level));
    // An empty level name adds no suffix: song "abc" gives "starrate_abc_normal" at level 2 but
    // "starrate_abc" at a level without a name.
    return *name ? key + "_" + name : key;
}

UserInfoManager* UserInfoManager::Inst() {
    static UserInfoManager* instance = new UserInfoManager();
    return instance;
}

int UserInfoManager::getPoint() {
    return store()->getInt(kKeyPoint, 0);
}

int UserInfoManager::addPoint(int delta) {
    // No sum wraps round: a balance stops at the ends of what it can hold.
    const long long wide = static_cast<long long>(store()->getInt(kKeyPoint, 0)) + delta;
    // The sum is taken in long long and then clamped: a balance of 2147483647 plus 10 stays
    // 2147483647 instead of turning negative.
    const int sum = int(std::clamp(wide, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX)));
    store()->setInt(kKeyPoint, sum);
    return sum;
}

int UserInfoManager::setPoint(int value) {
    store()->setInt(kKeyPoint, value);
    return value;
}

int UserInfoManager::getMainTutorialState() {
    return store()->getInt(kKeyMainTutorial, 0);
}
void UserInfoManager::setMainTutorialState(int state) {
    store()->setInt(kKeyMainTutorial, state);
}
int UserInfoManager::getFreeSongTutorialState() {
    return store()->getInt(kKeyFreeSongTutorial, 0);
}
void UserInfoManager::setFreeSongTutorialState(int state) {
    store()->setInt(kKeyFreeSongTutorial, state);
}

int UserInfoManager::getHighScore(const char* chartId) {
    return store()->getInt(highScoreKey(chartId).c_str(), 0);
}

void UserInfoManager::setHighScore(const char* chartId, int score) {
    std::string key = highScoreKey(chartId);
    // An equal score writes nothing, and with no entry yet a score must be above 0 to be stored.
    if (score > store()->getInt(key.c_str(), 0)) store()->setInt(key.c_str(), score);
}

int UserInfoManager::getStarRate(const char* songId, int level) {
    return store()->getInt(starRateKey(songId, level).c_str(), 0);
}

void UserInfoManager::setStarRate(const char* songId, int level, int value) {
    // Unlike setHighScore, this overwrites whatever is stored, even with a lower value.
    store()->setInt(starRateKey(songId, level).c_str(), value);
}

int UserInfoManager::getDailyPresentDay() {
    return store()->getInt(kKeyDailyPresent, 0);
}
void UserInfoManager::setDailyPresentDay(int count) {
    // This entry holds a count; the similarly named "dailypresent_day" holds a date as one number,
    // so the two must not be swapped.
    store()->setInt(kKeyDailyPresent, count);
}
int UserInfoManager::getLatestDailyPresentDay() {
    return store()->getInt(kKeyDailyPresentDay, 0);
}
void UserInfoManager::setLatestDailyPresentDay(int yyyymmdd) {
    store()->setInt(kKeyDailyPresentDay, yyyymmdd);
}
