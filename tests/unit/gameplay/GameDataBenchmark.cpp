// Reading a large catalog and a dense chart: both must stay well under a frame budget's worth
// of start-up time (the target is 50 ms each).
#include <benchmark/benchmark.h>

#include <string>

#include "gameplay/GameDataManager.h"

namespace {

// Each item gets its own movie id, two screenshots and three levels, so the reader builds a
// separate movie record per item: item 0 is "song0" with movie "msong0" and charts "song0_1" to
// "song0_3".
std::string bigCatalog(int items) {
    std::string text = "{\"item_list\": [";
    for (int i = 0; i < items; ++i) {
        const std::string id = "song" + std::to_string(i);
        if (i > 0) text += ',';
        text +=
            "{\"id\": \"" + id + "\", \"artist\": \"Folk\", \"title\": \"Title " + id +
            "\", \"item_mark\": \"new\", \"point\": 100, \"icon_file\": {\"url\": \"icon/" + id +
            ".png\", \"checksum\": \"0123456789abcdef\", \"size\": 4096}, \"screenshot_list\": [{\"url\": "
            "\"shot/" +
            id + "_1.png\"}, {\"url\": \"shot/" + id + "_2.png\"}], \"movie_id\": \"m" + id +
            "\", \"song_file\": {\"url\": \"song/" + id + ".ogg\", \"size\": 1000000}, \"levels\": [";
        for (int level = 1; level <= 3; ++level) {
            if (level > 1) text += ',';
            text += "{\"level\": " + std::to_string(level) + ", \"note_id\": \"" + id + "_" +
                    std::to_string(level) + "\", \"note_file\": {\"url\": \"note/" + id + ".json\"}}";
        }
        text += "]}";
    }
    return text + "]}";
}

// Directions alternate 1, 2 and types cycle 1, 2, 3. Times start at 2.0 and rise by 0.05, so the
// last of 5000 notes sits at 2.0 + 4999 * 0.05 = 251.95.
std::string bigChart(int notes) {
    std::string text = "{\"note_info\": {\"id\": \"dense\", \"beat\": 4, \"bpm\": 120, \"notes\": [";
    for (int i = 0; i < notes; ++i) {
        if (i > 0) text += ',';
        text += "{\"d\": " + std::to_string(1 + i % 2) + ", \"c\": 1, \"t\": " + std::to_string(1 + i % 3) +
                ", \"f\": " + std::to_string(i) + ", \"s\": " + std::to_string(2.0 + i * 0.05) + "}";
    }
    return text + "]}}";
}

// The text is built outside the timed loop. The store is too, so the first pass fills it and later
// passes load the same ids over existing entries.
void BM_LoadCatalog10000(benchmark::State& state) {
    const std::string text = bigCatalog(10000);
    GameDataManager store;
    for (auto _ : state) {
        store.loadItemData(text.c_str());
        benchmark::DoNotOptimize(store.getItemInfoList().data());
    }
}
BENCHMARK(BM_LoadCatalog10000)->Unit(benchmark::kMillisecond);

// Each pass replaces the one chart "dense"; handing the lookup to DoNotOptimize keeps its result
// in use.
void BM_LoadChart5000(benchmark::State& state) {
    const std::string text = bigChart(5000);
    GameDataManager store;
    for (auto _ : state) {
        store.loadNoteData(text.c_str());
        benchmark::DoNotOptimize(store.getNoteInfoById("dense"));
    }
}
BENCHMARK(BM_LoadChart5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
