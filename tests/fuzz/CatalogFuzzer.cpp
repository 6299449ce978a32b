// Any bytes as a downloaded song catalog: read into a store of its own, then every look-up the
// home and ready-game screens make over what was read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzLog.h"
#include "gameplay/GameDataManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quietReaderLog();
    // The store reads C texts, as the download hands them over: the text ends at a zero byte.
    const std::string text(reinterpret_cast<const char*>(data), size);
    GameDataManager store;
    store.loadItemData(text.c_str());

    std::size_t sink = store.getItemListText().size();
    for (Song::ItemInfo* item : store.getItemInfoList()) {
        sink += store.getItemInfoById(item->id) != nullptr;
        sink += store.getMovieInfoById(item->movieId) != nullptr;
        sink += std::size_t(GameDataManager::getItemMark(item->itemMark.c_str()));
        sink += GameDataManager::isFreeItem(item->point);
        for (int level = 0; level <= 4; ++level) {
            Song::PlayItem play = store.getPlayItemByItemId(item->id, Song::Level(level));
            sink += play.itemInfo != nullptr;
        }
    }
    // Read twice: a second catalog replaces the first, and must not keep pointers into it.
    store.loadItemData(text.c_str());
    sink += store.getItemInfoList().size();
    volatile std::size_t keep = sink;
    (void)keep;
    return 0;
}
