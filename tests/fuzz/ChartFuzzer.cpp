// Any bytes as a downloaded chart: read into a store that already holds a catalog naming it at
// every level, then the play item the ready-game dialog builds and every note the note player
// walks. The same bytes then go through the readers' own fuzz entry, which reads them as the
// catalog and as the chart of one store, so that charts named by a broken catalog are walked too.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzLog.h"
#include "gameplay/GameDataManager.h"
#include "testing/GameDataFuzz.h"

namespace {

// The seed charts' ids ("mary_easy", "mary_normal", "mary_hard") at the three levels.
const char kCatalog[] = R"({"item_list": [{"id": "mary", "title": "Mary", "movie_id": "mary",
  "levels": [{"level": 1, "note_id": "mary_easy"}, {"level": 2, "note_id": "mary_normal"},
             {"level": 3, "note_id": "mary_hard"}]}]})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quietReaderLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    GameDataManager store;
    store.loadItemData(kCatalog);
    store.loadNoteData(text.c_str());
    // A chart read again replaces itself in place.
    store.loadNoteData(text.c_str());

    double sink = 0;
    for (int level = 0; level <= 4; ++level) {
        Song::PlayItem play = store.getPlayItemByItemId("mary", Song::Level(level));
        if (play.noteInfo == nullptr) continue;
        sink += play.noteInfo->bpm + play.noteInfo->beat + play.noteInfo->songLength;
        for (const Song::Note& note : play.noteInfo->notes)
            sink += note.time + note.direction + note.category + note.type + note.timeSlot;
    }
    volatile double keep = sink;
    (void)keep;
    fuzzGameDataReaders(data, size);
    return 0;
}
