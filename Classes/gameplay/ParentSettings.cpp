#include "gameplay/ParentSettings.h"

#include <algorithm>

#include "bridge/NuGameProperty.h"

namespace {

constexpr int kMaxDailyMinutes = 24 * 60;
std::optional<int> g_offsetOverride;
std::optional<bool> g_gentleOverride;

NuGameProperty* store() {
    return NuGameProperty::sharedInstance();
}

// A stored number outside its range (a store that cannot be reached answers -1) reads as the
// default, so a broken store never silences the game or shifts its judging.
int readInRange(const char* key, int low, int high, int fallback) {
    const int value = store()->getInt(key, fallback);
    return value < low || value > high ? fallback : value;
}

}  // namespace

int ParentSettings::audioOffsetMs() {
    if (g_offsetOverride) return *g_offsetOverride;
    const int ms = readInRange(kAudioOffsetKey, -kMaxAudioOffsetMs, kMaxAudioOffsetMs, 0);
    // -1 is also what a store that cannot be reached answers; a millisecond is far below what
    // anyone hears, so it reads as no offset rather than shifting every judgement.
    return ms == -1 ? 0 : ms;
}

void ParentSettings::setAudioOffsetMs(int ms) {
    store()->setInt(kAudioOffsetKey, std::clamp(ms, -kMaxAudioOffsetMs, kMaxAudioOffsetMs));
}

bool ParentSettings::gentle() {
    if (g_gentleOverride) return *g_gentleOverride;
    return store()->getBool(kGentleKey, false);
}

void ParentSettings::setGentle(bool on) {
    store()->setBool(kGentleKey, on);
}

int ParentSettings::musicVolume() {
    return readInRange(kMusicVolumeKey, 0, 100, 100);
}

void ParentSettings::setMusicVolume(int percent) {
    store()->setInt(kMusicVolumeKey, std::clamp(percent, 0, 100));
}

int ParentSettings::effectsVolume() {
    return readInRange(kEffectsVolumeKey, 0, 100, 100);
}

void ParentSettings::setEffectsVolume(int percent) {
    store()->setInt(kEffectsVolumeKey, std::clamp(percent, 0, 100));
}

bool ParentSettings::freePlay() {
    return store()->getBool(kFreePlayKey, false);
}

void ParentSettings::setFreePlay(bool on) {
    store()->setBool(kFreePlayKey, on);
}

int ParentSettings::dailyLimitMinutes() {
    return readInRange(kDailyLimitKey, 0, kMaxDailyMinutes, 0);
}

void ParentSettings::setDailyLimitMinutes(int minutes) {
    store()->setInt(kDailyLimitKey, std::clamp(minutes, 0, kMaxDailyMinutes));
}

void ParentSettings::overrideAudioOffsetMs(std::optional<int> ms) {
    g_offsetOverride = ms;
}

void ParentSettings::overrideGentle(std::optional<bool> on) {
    g_gentleOverride = on;
}
