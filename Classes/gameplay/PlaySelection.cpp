/*
 * Keeps a catalog song as its id and looks its records up afresh on each resolve; an empty id
 * makes resolve return the stored item instead.
 */
#include "gameplay/PlaySelection.h"

#include <utility>

#include "gameplay/GameDataManager.h"

PlaySelection::PlaySelection(std::string songId, Song::Level level, double speed)
    : mSongId(std::move(songId)), mLevel(level), mSpeed(speed) {}

PlaySelection PlaySelection::of(const Song::PlayItem& item, double speed) {
    if (item.itemInfo == nullptr) {
        PlaySelection made;
        made.mLevel = item.level;
        made.mSpeed = speed;
        // The id stays empty here, which is what leads resolve to this copy.
        made.mUnlisted = item;
        return made;
    }
    return PlaySelection(item.itemInfo->id, item.level, speed);
}

Song::PlayItem PlaySelection::resolve() const {
    if (mSongId.empty()) return mUnlisted;
    return GameDataManager::Inst()->getPlayItemByItemId(mSongId, mLevel);
}
