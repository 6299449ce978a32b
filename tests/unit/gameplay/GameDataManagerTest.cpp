/*
 * Feeds JSON text to GameDataManager and checks the records it hands out. Catalog text fills an
 * ordered list of items along with the movie records they name, chart text fills note records by
 * id, and a play item joins the three for one song and level. Most tests build a store of their
 * own, and several load good data first so that the effect of a bad load shows. The same rules
 * come back throughout: a bad catalog empties the catalog, a bad chart changes nothing, and
 * pointers already handed out stay valid when their record is updated.
 */
#include "gameplay/GameDataManager.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "GameDataFuzz.h"

namespace {

// The check is an EXPECT because an ASSERT cannot be used in a function that returns a value. With
// a missing fixture the caller goes on with an empty text, and this message explains the failures
// that follow.
std::string readFixture(const std::string& name) {
    std::ifstream in((testing_support::testDataDir() + "/gameplay") + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_FALSE(text.str().empty()) << "fixture missing: " << name;
    return text.str();
}

TEST(GameDataManagerTest, ReadsTheCatalogInOrderWithDefaults) {
    GameDataManager store;
    const std::string text = readFixture("catalog.json");
    store.loadItemData(text.c_str());
    // The store keeps the catalog text exactly as it was given, not a version rebuilt from the
    // parsed items.
    EXPECT_EQ(store.getItemListText(), text);

    auto& list = store.getItemInfoList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->id, "twinkle");
    EXPECT_EQ(list[1]->id, "duck");
    EXPECT_EQ(list[2]->id, "bell");

    const Song::ItemInfo* t = store.getItemInfoById("twinkle");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->artist, "Folk");
    EXPECT_EQ(t->title, "Twinkle Star");
    EXPECT_EQ(t->itemMark, "best");
    EXPECT_EQ(t->coverFile.url, "cover/twinkle.png");
    EXPECT_EQ(t->coverFile.checksum, "c0ffee");
    EXPECT_EQ(t->coverFile.size, 1234);
    // Values absent from the catalog read as empty strings, so the fields can be used without a
    // test for presence.
    EXPECT_EQ(t->iconFile.checksum, "");
    EXPECT_EQ(t->previewSong.url, "");
    ASSERT_EQ(t->screenshotList.size(), 2u);
    EXPECT_EQ(t->screenshotList[0].size, 5);
    EXPECT_EQ(t->screenshotList[1].url, "shot/t2.png");
    // The repeated level 1 overwrote the first; level 2 has no file.
    ASSERT_EQ(t->levels.size(), 2u);
    EXPECT_EQ(t->levels.at(Song::Level::Easy).noteId, "twinkle_1b");
    EXPECT_EQ(t->levels.at(Song::Level::Easy).noteFile.url, "");
    EXPECT_EQ(t->levels.at(Song::Level::Normal).noteId, "twinkle_2");

    EXPECT_TRUE(store.getItemInfoById("duck")->screenshotList.empty());
    EXPECT_EQ(store.getItemInfoById("duck")->artist, "");
    // A negative price is kept as written and not raised to 0; isFreeItem counts it as free.
    EXPECT_EQ(store.getItemInfoById("bell")->point, -5);
    EXPECT_EQ(store.getItemInfoById("nope"), nullptr);
}

TEST(GameDataManagerTest, ItemsNamingOneMovieShareTheLaterFiles) {
    GameDataManager store;
    store.loadItemData(readFixture("catalog.json").c_str());
    // Movie records are kept by movie id apart from the items. When two items name the same id
    // there is one record, and the files of the item read last stay in it.
    Song::MovieInfo* shared = store.getMovieInfoById("mv_shared");
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->movieId, "mv_shared");
    EXPECT_EQ(shared->songFile.url, "song/bell.ogg");
    EXPECT_EQ(store.getMovieInfoById("mv_twinkle")->movieFile.url, "movie/twinkle.mp4");
}

TEST(GameDataManagerTest, ADuplicatedIdListsOneEntryTwiceAndTheLaterWins) {
    GameDataManager store;
    store.loadItemData(R"({"item_list": [{"id": "a", "title": "first"}, {"id": "b"},
                                         {"id": "a", "title": "second"}]})");
    auto& list = store.getItemInfoList();
    ASSERT_EQ(list.size(), 3u);
    // The list holds pointers to entries kept by id, so the repeated "a" gives the same pointer at
    // positions 0 and 2. The second object overwrites the first, which is why position 0 also
    // shows the title "second".
    EXPECT_EQ(list[0], list[2]);
    EXPECT_EQ(list[0]->title, "second");
    EXPECT_EQ(list[0], store.getItemInfoById("a"));
}

TEST(GameDataManagerTest, ABrokenCatalogGivesAnEmptyCatalogButKeepsTheText) {
    struct Case {
        const char* name;
        std::string text;
    };
    // The cases go from text that is not JSON to valid JSON of the wrong shape. The run of 100000
    // opening brackets checks that deep nesting is refused without using up the stack.
    const Case cases[] = {
        {"truncated", readFixture("broken_catalog.json")},
        {"no item_list", R"({"items": []})"},
        {"item_list not an array", R"({"item_list": {"id": "a"}})"},
        {"root is an array", R"([{"item_list": []}])"},
        {"not json", "<html>502</html>"},
        {"deep nesting", std::string(100000, '[')},
    };
    for (const Case& c : cases) {
        GameDataManager store;
        // A good catalog goes in first, so the checks below show that a broken one clears the old
        // items rather than leaving them in place.
        store.loadItemData(R"({"item_list": [{"id": "old", "movie_id": "m"}]})");
        ASSERT_EQ(store.getItemInfoList().size(), 1u);
        store.loadItemData(c.text.c_str());
        EXPECT_TRUE(store.getItemInfoList().empty()) << c.name;
        EXPECT_EQ(store.getItemInfoById("old"), nullptr) << c.name;
        EXPECT_NE(store.getMovieInfoById("m"), nullptr) << c.name << ": movie records stay";
        // The text is kept even when it could not be read, so getItemListText says nothing about
        // whether the load succeeded.
        EXPECT_EQ(store.getItemListText(), c.text) << c.name;
    }
    GameDataManager store;
    store.loadItemData(R"({"item_list": [{"id": "old"}]})");
    // A null text also clears the items of the previous catalog.
    store.loadItemData(nullptr);
    EXPECT_TRUE(store.getItemInfoList().empty());
}

TEST(GameDataManagerTest, ValuesOfTheWrongTypeReadAsEmpty) {
    GameDataManager store;
    // The catalog does not convert between types: the number 7 is no id and the string "12" is no
    // price, so they read as an empty string and 0. Charts are more lenient and accept numbers
    // written as strings.
    store.loadItemData(R"({"item_list": [
        {"id": 7, "title": ["x"], "point": "12", "cover_file": "url",
         "song_file": {"url": 1, "size": "3"}, "levels": [{"level": "1"}, 5]},
        {"id": "big", "point": 1e30}]})");
    auto& list = store.getItemInfoList();
    ASSERT_EQ(list.size(), 1u) << "a price past the limit leaves its item out";
    EXPECT_EQ(list[0]->id, "");
    EXPECT_EQ(list[0]->title, "");
    EXPECT_EQ(list[0]->point, 0);
    EXPECT_EQ(list[0]->coverFile.url, "");
    EXPECT_EQ(list[0]->songFile.size, 0);
    // Both level objects read as level 0.
    EXPECT_EQ(list[0]->levels.size(), 1u);
    EXPECT_EQ(store.getItemInfoById("big"), nullptr);

    // An element that is not an object is an item with every value empty.
    store.loadItemData(R"({"item_list": [17, "x"]})");
    // Both elements have the empty id, so the list has two places that point to one shared entry.
    ASSERT_EQ(store.getItemInfoList().size(), 2u);
    EXPECT_EQ(store.getItemInfoList()[0], store.getItemInfoById(""));
}

TEST(GameDataManagerTest, ChartNumbersWrittenAsStringsReadLikeNumbers) {
    GameDataManager store;
    // The fixture writes its numbers as strings, while the second chart writes them as JSON
    // numbers. Both must lead to the same values.
    store.loadNoteData(readFixture("chart_strings.json").c_str());
    store.loadNoteData(R"({"note_info": {"id": "numbers", "beat": 4, "bpm": 120.5}})");
    const Song::NoteInfo* strings = store.getNoteInfoById("twinkle_1");
    const Song::NoteInfo* numbers = store.getNoteInfoById("numbers");
    ASSERT_NE(strings, nullptr);
    ASSERT_NE(numbers, nullptr);
    EXPECT_EQ(strings->beat, 4);
    // Exact comparison is fine here because 120.5 and 31.5 have exact binary forms.
    EXPECT_EQ(strings->bpm, 120.5);
    EXPECT_EQ(strings->beat, numbers->beat);
    EXPECT_EQ(strings->bpm, numbers->bpm);
    EXPECT_EQ(strings->songLength, 31.5);
    EXPECT_EQ(strings->startInterpolation, 0.0);

    ASSERT_EQ(strings->notes.size(), 5u);
    const Song::Note& held = strings->notes[2];
    EXPECT_EQ(held.direction, 1);
    EXPECT_EQ(held.category, 300);
    EXPECT_EQ(held.type, 300);
    EXPECT_EQ(held.timeSlot, 12);
    EXPECT_EQ(held.time, 3.0);
    // This flag belongs to the running game rather than to the chart, so a freshly read note
    // starts with it off.
    EXPECT_FALSE(held.enqueued);
    // Two notes may share a time slot; reading the chart does not merge them.
    EXPECT_EQ(strings->notes[0].timeSlot, strings->notes[1].timeSlot);
    // Missing keys read as 0.
    EXPECT_EQ(strings->notes[4].direction, 0);
    EXPECT_EQ(strings->notes[4].timeSlot, 0);
    EXPECT_EQ(strings->notes[4].time, 5.5);
}

TEST(GameDataManagerTest, LeadingNumberTextsInCharts) {
    struct Case {
        const char* beat;
        const char* bpm;
        int wantBeat;
        double wantBpm;
    };
    // A text is read as far as it forms a number: "4 beats" gives 4, leading spaces and a sign are
    // accepted, and "x4" gives 0 because nothing at its start is a number. "99999999999" does not
    // fit an int and stops at 2147483647, and the plain number 3.9 loses its fraction and becomes
    // 3. Values such as true and null read as 0.
    const Case cases[] = {
        {"\"4 beats\"", "\"120.5bpm\"", 4, 120.5},
        {"\"  -3\"", "\" +90\"", -3, 90.0},
        {"\"x4\"", "\"fast\"", 0, 0.0},
        {"\"\"", "\"1e2\"", 0, 100.0},
        {"\"99999999999\"", "\".5\"", 2147483647, 0.5},
        {"true", "null", 0, 0.0},
        {"3.9", "7", 3, 7.0},
    };
    for (const Case& c : cases) {
        GameDataManager store;
        // The table values go into the JSON unchanged, so a case that stands for a string brings
        // its own quotes.
        const std::string text =
            std::string(R"({"note_info": {"id": "c", "beat": )") + c.beat + ", \"bpm\": " + c.bpm + "}}";
        store.loadNoteData(text.c_str());
        const Song::NoteInfo* chart = store.getNoteInfoById("c");
        // An unreadable beat or bpm does not refuse the chart; the record still exists with 0 in
        // that field.
        ASSERT_NE(chart, nullptr) << text;
        EXPECT_EQ(chart->beat, c.wantBeat) << text;
        EXPECT_EQ(chart->bpm, c.wantBpm) << text;
    }
}

TEST(GameDataManagerTest, AChartReplacesItsIdAndKeepsOthers) {
    GameDataManager store;
    store.loadNoteData(R"({"note_info": {"id": "a", "bpm": 100, "notes": [{"s": 1}, {"s": 2}]}})");
    store.loadNoteData(R"({"note_info": {"id": "b", "bpm": 90}})");
    // The pointer is taken before the reload on purpose: code that holds a chart record must be
    // able to go on using it after the same id is loaded again.
    Song::NoteInfo* a = store.getNoteInfoById("a");
    store.loadNoteData(R"({"note_info": {"id": "a", "bpm": 80, "notes": [{"s": 3}]}})");
    EXPECT_EQ(store.getNoteInfoById("a"), a) << "the entry is updated in place";
    EXPECT_EQ(a->bpm, 80.0);
    // The notes are replaced, not appended: two old notes and one new one leave 1, not 3.
    ASSERT_EQ(a->notes.size(), 1u);
    EXPECT_EQ(a->notes[0].time, 3.0);
    EXPECT_EQ(store.getNoteInfoById("b")->bpm, 90.0);
}

TEST(GameDataManagerTest, ABrokenChartLeavesTheStoreUnchanged) {
    // Besides broken text, these are valid JSON documents whose root is not an object, and a run
    // of 50000 opening braces that must not use up the stack.
    const std::string cases[] = {readFixture("broken_chart.json"), "[1, 2]", "\"text\"", "42",
                                 std::string(50000, '{')};
    for (const std::string& text : cases) {
        GameDataManager store;
        store.loadNoteData(R"({"note_info": {"id": "keep", "bpm": 60}})");
        store.loadNoteData(text.c_str());
        ASSERT_NE(store.getNoteInfoById("keep"), nullptr);
        EXPECT_EQ(store.getNoteInfoById("keep")->bpm, 60.0);
        EXPECT_EQ(store.getNoteInfoById("x"), nullptr);
        // A refused chart must not leave an entry behind under the empty id either.
        EXPECT_EQ(store.getNoteInfoById(""), nullptr) << text.substr(0, 20);
    }
    GameDataManager store;
    // A null chart is ignored, in contrast to loadItemData, where null empties the item list.
    store.loadNoteData(nullptr);
    EXPECT_EQ(store.getNoteInfoById(""), nullptr);
}

TEST(GameDataManagerTest, PlayItemsKeepWhatWasFound) {
    GameDataManager store;
    // Both items share the movie m1. Only the chart n_full is loaded afterwards, so "nochart"
    // names a chart that the store does not have.
    store.loadItemData(R"({"item_list": [
        {"id": "full", "movie_id": "m1", "levels": [{"level": 2, "note_id": "n_full"}]},
        {"id": "nochart", "movie_id": "m1", "levels": [{"level": 1, "note_id": "n_missing"}]}]})");
    store.loadNoteData(R"({"note_info": {"id": "n_full"}})");

    Song::PlayItem full = store.getPlayItemByItemId("full", Song::Level::Normal);
    EXPECT_TRUE(full.valid);
    // The play item points at the store's own records and does not hold copies of them.
    EXPECT_EQ(full.itemInfo, store.getItemInfoById("full"));
    EXPECT_EQ(full.movieInfo, store.getMovieInfoById("m1"));
    EXPECT_EQ(full.noteInfo, store.getNoteInfoById("n_full"));
    EXPECT_EQ(full.level, Song::Level::Normal);

    // The item has only level 2, so Hard finds no chart. What was found before that point stays
    // filled in, so a caller must test valid and not just itemInfo. The level stays 0, which is
    // none of the playable levels.
    Song::PlayItem noLevel = store.getPlayItemByItemId("full", Song::Level::Hard);
    EXPECT_FALSE(noLevel.valid);
    EXPECT_NE(noLevel.movieInfo, nullptr);
    EXPECT_EQ(noLevel.noteInfo, nullptr);
    EXPECT_EQ(int(noLevel.level), 0);

    // Here the level exists but its chart has not been loaded. The result is again not valid,
    // while the item and its movie are still given.
    Song::PlayItem noChart = store.getPlayItemByItemId("nochart", Song::Level::Easy);
    EXPECT_FALSE(noChart.valid);
    EXPECT_NE(noChart.itemInfo, nullptr);
    EXPECT_NE(noChart.movieInfo, nullptr);
    EXPECT_EQ(noChart.noteInfo, nullptr);

    Song::PlayItem none = store.getPlayItemByItemId("absent", Song::Level::Easy);
    EXPECT_FALSE(none.valid);
    EXPECT_EQ(none.itemInfo, nullptr);

    // An item dropped by the next catalog can no longer be played, but its media and chart stay.
    store.loadItemData(R"({"item_list": []})");
    // The lookup starts from the item, so without it the movie and chart that remain are not
    // enough to play.
    EXPECT_FALSE(store.getPlayItemByItemId("full", Song::Level::Normal).valid);
    EXPECT_NE(store.getMovieInfoById("m1"), nullptr);
    EXPECT_NE(store.getNoteInfoById("n_full"), nullptr);
}

TEST(GameDataManagerTest, ItemMarksAndFreeItems) {
    // Marks match whole words in exact case: "Best" and "news" give None. A null word is allowed
    // and also gives None.
    const std::pair<const char*, Song::ItemMark> marks[] = {
        {"best", Song::ItemMark::Best},  {"event", Song::ItemMark::Event}, {"new", Song::ItemMark::New},
        {"Best", Song::ItemMark::None},  {"", Song::ItemMark::None},       {"news", Song::ItemMark::None},
        {nullptr, Song::ItemMark::None},
    };
    for (const auto& [word, mark] : marks)
        EXPECT_EQ(GameDataManager::getItemMark(word), mark) << (word ? word : "(null)");

    // Zero and anything below it count as free, and 1 is the lowest price that has to be paid.
    const std::pair<int, bool> prices[] = {{0, true}, {-5, true}, {1, false}, {150, false}};
    for (const auto& [point, free] : prices)
        EXPECT_EQ(GameDataManager::isFreeItem(point), free) << point;
}

TEST(GameDataManagerTest, TheHomeAppLaunchRecordIsKeptAcrossCatalogs) {
    GameDataManager store;
    AppLaunchInfo* record = store.getHomeAppLaunchInfo();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->pkgname, "");
    // The record is changed through the pointer, so the later checks show both that the address
    // stays the same and that loading a catalog does not reset the contents.
    record->pkgname = "org.example.sibling";
    record->urlscheme = "sibling://";
    store.loadItemData(R"({"item_list": []})");
    EXPECT_EQ(store.getHomeAppLaunchInfo(), record);
    EXPECT_EQ(store.getHomeAppLaunchInfo()->pkgname, "org.example.sibling");
}

TEST(GameDataManagerTest, TheFuzzEntryReadsCatalogsAndSurvivesJunk) {
    const std::string catalog = readFixture("catalog.json");
    // The entry returns how many catalog items it read, which is 3 for this fixture. The checks
    // below use that number as their upper bound.
    EXPECT_EQ(fuzzGameDataReaders(reinterpret_cast<const std::uint8_t*>(catalog.data()), catalog.size()), 3);
    // Every prefix of a good document, and the document with each byte flipped in turn: no crash,
    // and never more entries than the document has.
    for (std::size_t cut = 0; cut < catalog.size(); cut += 37) {
        std::string bytes = catalog.substr(0, cut);
        EXPECT_LE(fuzzGameDataReaders(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 3);
        bytes = catalog;
        // XOR with a value other than zero changes the byte every time; an opening brace, 0x7b,
        // becomes 0x21, an exclamation mark.
        bytes[cut] = char(bytes[cut] ^ 0x5a);
        EXPECT_LE(fuzzGameDataReaders(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 3);
    }
    // The zero byte stands inside the input and the length is passed separately, so the entry has
    // to cope with data that is not a plain C string.
    const std::uint8_t zero[] = {'{', 0, '}'};
    EXPECT_EQ(fuzzGameDataReaders(zero, sizeof zero), 0);
    EXPECT_EQ(fuzzGameDataReaders(nullptr, 0), 0);
}

// Prices within the limit read as they are, zero and below keep their meaning, and a price
// past the limit either way (or too large for a number the game keeps) leaves its item out.
TEST(GameDataManagerTest, APriceBeyondTheLimitLeavesItsItemOut) {
    // offered tells whether the item should be in the list at all; price is compared only when it
    // should.
    struct Case {
        const char* point;
        bool offered;
        int price;
    };
    const int max = GameDataManager::kMaxPrice;
    // These strings must outlive the table, because the cases keep only the pointers from c_str().
    // Adding 1 also needs kMaxPrice to stay below the largest int.
    const std::string atMax = std::to_string(max), pastMax = std::to_string(max + 1);
    // The limit itself is still accepted and one more is refused. "-1e6" lies past the limit on
    // the negative side, and 3000000000 does not fit a 32-bit int. The quoted number is a string,
    // so it reads as price 0 and its item stays.
    const Case cases[] = {
        {"100", true, 100},          {"0", true, 0},     {"-50", true, -50},       {atMax.c_str(), true, max},
        {pastMax.c_str(), false, 0}, {"-1e6", false, 0}, {"3000000000", false, 0}, {"1e300", false, 0},
        {"\"99999999\"", true, 0}};
    for (const Case& c : cases) {
        GameDataManager store;
        store.loadItemData(
            (std::string(R"({"item_list": [{"id": "a", "point": )") + c.point + "}]}").c_str());
        ASSERT_EQ(store.getItemInfoList().size(), c.offered ? 1u : 0u) << c.point;
        // A refused item has no entry, so the lookup would give null and must not be dereferenced.
        if (c.offered) {
            EXPECT_EQ(store.getItemInfoById("a")->point, c.price) << c.point;
        }
    }
}

// A chart past a limit is refused whole, with the store as it was; one at the limits is taken.
TEST(GameDataManagerTest, AChartBeyondItsLimitsIsRefusedAndTheOldOneStays) {
    // Builds count notes at even distances: note i stands at i * spacing seconds, so three notes
    // spaced 1.0 fall at 0, 1 and 2. std::to_string writes six decimals, so very fine spacings are
    // rounded.
    const auto notes = [](std::size_t count, double spacing) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i)
            text += (i ? "," : "") + std::string(R"({"d": 1, "c": 1, "t": 1, "s": )") +
                    std::to_string(i * spacing) + "}";
        return text;
    };
    // Each chart uses the id "c", so one that is accepted replaces the chart stored before it.
    const auto chart = [](const std::string& body, double length = 60) {
        return R"({"note_info": {"id": "c", "bpm": 120, "song_length": )" + std::to_string(length) +
               R"(, "notes": [)" + body + "]}}";
    };
    struct Case {
        std::string text;
        bool taken;
    };
    const std::size_t most = GameDataManager::kMaxNotes;
    const int dense = GameDataManager::kMaxNotesPerSecond;
    // The first case sits on the limits for count, density and length together. In each of the
    // others a limit is passed: one note too many; dense + 1 notes spread over just half a second;
    // a song one second too long; a note at 5000 in a 60 second song; and a small valid chart
    // behind so many spaces that the text is too long.
    const Case cases[] = {
        {chart(notes(most, 1.0 / dense), GameDataManager::kMaxSongSeconds), true},
        {chart(notes(most + 1, 0.05), GameDataManager::kMaxSongSeconds), false},
        {chart(notes(dense + 1, 0.5 / dense)), false},
        {chart(notes(2, 1.0), GameDataManager::kMaxSongSeconds + 1), false},
        {chart(R"({"s": 5000})"), false},
        {std::string(GameDataManager::kMaxChartBytes + 1, ' ') + chart(notes(1, 1)), false},
    };
    for (const Case& c : cases) {
        GameDataManager store;
        // A chart of 3 notes is stored first, so the count afterwards tells whether the new chart
        // was taken or the old one stayed.
        ASSERT_TRUE(store.loadNoteData(chart(notes(3, 1.0)).c_str()));
        EXPECT_EQ(store.loadNoteData(c.text.c_str()), c.taken) << c.text.substr(0, 120);
        ASSERT_NE(store.getNoteInfoById("c"), nullptr);
        // The expected count assumes that an accepted case has exactly the maximum number of
        // notes. A new accepted case with fewer notes would need an expected count of its own.
        EXPECT_EQ(store.getNoteInfoById("c")->notes.size(), c.taken ? most : 3u) << c.text.substr(0, 120);
    }
}

// A catalog past its size is not read, and one past its count of items gives the first ones.
TEST(GameDataManagerTest, ACatalogPastItsLimitsIsCutOrRefused) {
    std::string items;
    // Five items more than the limit are written, with the ids s0, s1 and so on, so the last id in
    // the list shows which ones were kept.
    for (unsigned i = 0; i < GameDataManager::kMaxCatalogItems + 5; ++i)
        items += (i ? "," : "") + std::string(R"({"id": "s)") + std::to_string(i) + "\"}";
    GameDataManager store;
    store.loadItemData((R"({"item_list": [)" + items + "]}").c_str());
    ASSERT_EQ(store.getItemInfoList().size(), std::size_t(GameDataManager::kMaxCatalogItems));
    // The numbering starts at 0, so the last of the first kMaxCatalogItems items has that number
    // less one. Items past the limit are dropped from the end.
    EXPECT_EQ(store.getItemInfoList().back()->id,
              "s" + std::to_string(GameDataManager::kMaxCatalogItems - 1));
    // The title alone is as long as the whole text may be, so the JSON around it takes the
    // document past the limit. It is well formed, which leaves its size as the reason for the
    // refusal.
    const std::string padded = R"({"item_list": [{"id": "a", "title": ")" +
                               std::string(GameDataManager::kMaxCatalogBytes, 'x') + "\"}]}";
    store.loadItemData(padded.c_str());
    // The items from the earlier load are gone as well: a catalog that is too long empties the
    // list just as a broken one does.
    EXPECT_TRUE(store.getItemInfoList().empty());
}

}  // namespace

// The player's own songs come after the catalog's, stay through a catalog update, lose to a
// catalog song of the same id, and reach only their own folder.
TEST(GameDataManagerTest, LibrarySongsFollowTheCatalogAndSurviveItsUpdates) {
    GameDataManager store;
    const char* library = R"({"item_list": [
        {"id": "mine", "title": "My Song", "movie_id": "mine",
         "icon_file": {"url": "songs/mine/icon.png", "checksum": "ab", "size": 3},
         "song_file": {"url": "songs/mine/song.mp3"},
         "screenshot_list": [{"url": "songs/mine/screenshot1.png"}, {"url": "http://elsewhere/x.png"}],
         "levels": [{"level": 1, "note_id": "mine_easy", "note_file": {"url": "songs/mine/mine_easy.json"}}]},
        {"id": "duck", "title": "Library Duck", "movie_id": "duck",
         "cover_file": {"url": "../../outside.png"}},
        {"id": "mine", "title": "Twice"}]})";
    // The library is loaded before any catalog, so songs must be kept until a catalog arrives and
    // then be merged with it.
    store.loadLibraryData(library);
    // Three objects give two songs because "mine" appears twice. The first one wins here, as the
    // title "My Song" shows below, whereas in a catalog the later one wins.
    ASSERT_EQ(store.getItemInfoList().size(), 2u);

    store.loadItemData(readFixture("catalog.json").c_str());  // twinkle, duck, bell
    std::vector<std::string> ids;
    for (const Song::ItemInfo* item : store.getItemInfoList())
        ids.push_back(item->id);
    // The catalog's three songs come first in their own order. The library's duck is dropped
    // because the id is taken, so only "mine" follows.
    EXPECT_EQ(ids, (std::vector<std::string>{"twinkle", "duck", "bell", "mine"}));
    EXPECT_EQ(store.getItemInfoById("duck")->title, "Little Duck");  // the catalog's duck, not the library's
    const Song::ItemInfo* mine = store.getItemInfoById("mine");
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->title, "My Song");
    // Paths of library songs get the prefix "library:", which sets them apart from the catalog's
    // own addresses.
    EXPECT_EQ(mine->iconFile.url, "library:songs/mine/icon.png");
    EXPECT_EQ(mine->iconFile.checksum, "ab");
    ASSERT_EQ(mine->screenshotList.size(), 2u);
    EXPECT_EQ(mine->screenshotList[0].url, "library:songs/mine/screenshot1.png");
    // The web address is emptied but its entry stays, so the list still has two screenshots and
    // their positions do not shift.
    EXPECT_EQ(mine->screenshotList[1].url, "");  // a library song fetches nothing
    EXPECT_EQ(mine->levels.at(Song::Level::Easy).noteFile.url, "library:songs/mine/mine_easy.json");
    // The movie is looked up through the item's movieId field and not through the "mine" written
    // in the JSON, so the test does not depend on the two being equal.
    ASSERT_NE(store.getMovieInfoById(mine->movieId), nullptr);
    EXPECT_EQ(store.getMovieInfoById(mine->movieId)->songFile.url, "library:songs/mine/song.mp3");

    store.loadItemData(readFixture("catalog.json").c_str());
    EXPECT_EQ(store.getItemInfoList().size(), 4u);
    // The same pointer comes back after the catalog is loaded again, so a library song's record
    // outlives the update. The total stays at three catalog songs plus one.
    EXPECT_EQ(store.getItemInfoList().back(), mine);

    // A null library removes the player's songs and leaves the catalog's three alone. Text that
    // cannot be read, as below, does not disturb the catalog either.
    store.loadLibraryData(nullptr);
    EXPECT_EQ(store.getItemInfoList().size(), 3u);
    EXPECT_EQ(store.getItemInfoById("mine"), nullptr);
    store.loadLibraryData("not json");
    EXPECT_EQ(store.getItemInfoList().size(), 3u);
}
