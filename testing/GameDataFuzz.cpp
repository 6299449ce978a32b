#include "GameDataFuzz.h"

#include <string>

#include "gameplay/GameDataManager.h"

int fuzzGameDataReaders(const std::uint8_t* data, std::size_t size) {
    // The readers take C texts: the bytes end at the first zero byte, as a text would.
    const std::string text =
        data != nullptr ? std::string(reinterpret_cast<const char*>(data), size) : std::string();
    GameDataManager store;
    // The same text as the player's library, before and after a catalog: its songs stay listed
    // after the catalog's through the reload, and ids the catalog has are left to the catalog.
    store.loadLibraryData(text.c_str());
    store.loadItemData(text.c_str());
    store.loadNoteData(text.c_str());

    int notes = 0;
    for (Song::ItemInfo* item : store.getItemInfoList()) {
        for (int level = 0; level <= 4; ++level) {
            Song::PlayItem play = store.getPlayItemByItemId(item->id, Song::Level(level));
            if (play.valid) notes += int(play.noteInfo->notes.size());
        }
        GameDataManager::getItemMark(item->itemMark.c_str());
    }
    // Walk what the note player would walk, so that a bad record shows up under the sanitizers.
    volatile int sink = notes;
    (void)sink;
    return int(store.getItemInfoList().size());
}
