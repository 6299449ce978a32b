/*
 * Collects settings, play counts, high scores and recent playing times into one flat JSON object.
 * A setting or score that was never stored is written as 0 or false, so its key is present either
 * way, and an entry already there under the same key is overwritten.
 */
#include "launcher/ParentsProgress.h"

#include <string>

#include "NuGameProperty.h"
#include "common/UserInfoManager.h"
#include "gameplay/GameDataManager.h"
#include "gameplay/ParentSettings.h"
#include "gameplay/PlayRecords.h"

namespace launcher {

void addParentsProgress(Json::Value& progress) {
    NuGameProperty* store = NuGameProperty::sharedInstance();
    for (const char* key : {ParentSettings::kAudioOffsetKey, ParentSettings::kMusicVolumeKey,
                            ParentSettings::kEffectsVolumeKey, ParentSettings::kDailyLimitKey})
        progress[key] = store->getInt(key, 0);
    for (const char* key : {ParentSettings::kGentleKey, ParentSettings::kFreePlayKey})
        progress[key] = store->getBool(key, false);
    for (Song::ItemInfo* item : GameDataManager::Inst()->getItemInfoList()) {
        if (!item) continue;
        progress[PlayRecords::kPlayCountPrefix + item->id] = PlayRecords::playCount(item->id);
        for (const auto& entry : item->levels) {
            // The high score's key is built from the note id, so a level without one has nothing
            // to look up.
            if (entry.second.noteId.empty()) continue;
            const std::string key =
                UserInfoManager::highScoreKey(ParentSettings::highScoreId(entry.second.noteId, true).c_str());
            progress[key] = store->getInt(key.c_str(), 0);
        }
    }
    // Entries of 0 or less are skipped, so fewer than 14 days may be written.
    for (int day : PlayRecords::lastDays(14))
        if (day > 0)
            progress[PlayRecords::kPlaySecondsPrefix + std::to_string(day)] =
                PlayRecords::secondsPlayedOn(day);
}

}  // namespace launcher
