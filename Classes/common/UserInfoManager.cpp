#include "common/UserInfoManager.h"

#include <string>

#include "NuGameProperty.h"
#include "gameplay/Song.h"

namespace {

NuGameProperty* store() {
    return NuGameProperty::sharedInstance();
}

std::string keyWith(const char* prefix, const char* id) {
    return std::string(prefix) + (id ? id : "");
}

std::string starRateKey(const char* songId, int level) {
    std::string key = keyWith("starrate_", songId);
    const char* name = Song::levelName(Song::Level(level));
    return *name ? key + "_" + name : key;
}

}  // namespace

UserInfoManager* UserInfoManager::Inst() {
    static UserInfoManager* instance = new UserInfoManager();
    return instance;
}

int UserInfoManager::getPoint() {
    return store()->getInt("point", 0);
}

int UserInfoManager::addPoint(int delta) {
    int sum = store()->getInt("point", 0) + delta;
    store()->setInt("point", sum);
    return sum;
}

int UserInfoManager::setPoint(int value) {
    store()->setInt("point", value);
    return value;
}

int UserInfoManager::getMainTutorialState() {
    return store()->getInt("maintutorial", 0);
}
void UserInfoManager::setMainTutorialState(int state) {
    store()->setInt("maintutorial", state);
}
int UserInfoManager::getFreeSongTutorialState() {
    return store()->getInt("freesongtutorial", 0);
}
void UserInfoManager::setFreeSongTutorialState(int state) {
    store()->setInt("freesongtutorial", state);
}

int UserInfoManager::getHighScore(const char* chartId) {
    return store()->getInt(keyWith("highscore_", chartId).c_str(), 0);
}

void UserInfoManager::setHighScore(const char* chartId, int score) {
    std::string key = keyWith("highscore_", chartId);
    if (score > store()->getInt(key.c_str(), 0)) store()->setInt(key.c_str(), score);
}

int UserInfoManager::getStarRate(const char* songId, int level) {
    return store()->getInt(starRateKey(songId, level).c_str(), 0);
}

void UserInfoManager::setStarRate(const char* songId, int level, int value) {
    store()->setInt(starRateKey(songId, level).c_str(), value);
}

int UserInfoManager::getDailyPresentDay() {
    return store()->getInt("dailypresent", 0);
}
void UserInfoManager::setDailyPresentDay(int count) {
    store()->setInt("dailypresent", count);
}
int UserInfoManager::getLatestDailyPresentDay() {
    return store()->getInt("dailypresent_day", 0);
}
void UserInfoManager::setLatestDailyPresentDay(int yyyymmdd) {
    store()->setInt("dailypresent_day", yyyymmdd);
}
