/*
 * Turns the JSON texts of the song catalog, the player's library and single charts into Song
 * records kept in maps by id, and joins them into play items. Catalog and library items go through
 * the same readItem, and both loaders end in listLibrary, which puts the library's songs behind
 * the catalog's in one shared list. A chart is built aside and reaches the store only after
 * passing its limits. The list holds pointers into the item maps, so list and maps have to change
 * together. getPlayItemByItemId only looks things up, so catalog and chart must be loaded before
 * it.
 */
#include "gameplay/GameDataManager.h"

#include <json/json.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <utility>

#include "engine/base/Log.h"
#include "gameplay/JsonRead.h"

namespace {

const char* const kTag = "GameDataManager";

using json_read::readInt;
using json_read::readNumber;
using json_read::readString;
using json_read::toInt;

// Every read goes through here: indexing a value of another type would throw.
const Json::Value* member(const Json::Value& object, const char* key) {
    return json_read::find(object, key);
}

bool parseDocument(const char* text, const char* what, Json::Value& root) {
    return json_read::parseDocument(text, kTag, what, root);
}

// Leading-number reading of a text: blanks, then a sign, then digits; whatever follows is
// ignored and no number at all gives 0. Done by hand rather than with the C library so that the
// process locale cannot change what a chart means.
const char* skipBlanks(const std::string& text) {
    // The text's closing null stops this loop and the digit loop in leadingInt, so neither needs a
    // length. The pointer returned is good only while the text lives unchanged.
    const char* p = text.c_str();
    // isspace is undefined for negative values, which bytes of UTF-8 text can be where char is
    // signed; hence the cast.
    while (*p != '\0' && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    return p;
}

// "12abc" gives 12, "-7" gives -7, and "abc" gives 0 because the digit loop never runs.
int leadingInt(const std::string& text) {
    const char* p = skipBlanks(text);
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        // Digits stop counting once the value has passed INT_MAX, so it never exceeds 21474836479
        // and cannot overflow long long, however long the text is.
        if (value <= INT_MAX) value = value * 10 + (*p - '0');  // past int, clamped below
    }
    // The sign goes on before the clamp, so "-2147483648" comes out exactly as INT_MIN.
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return int(value);
}

double leadingDouble(const std::string& text) {
    const char* p = skipBlanks(text);
    // from_chars takes no leading plus, so it is skipped here. In "+-5" it stays, which makes the
    // reading fail and give 0 instead of -5.
    if (*p == '+' && p[1] != '-') ++p;
#if defined(__EMSCRIPTEN__)
    // The browser's C++ library reads no doubles with from_chars: strtod reads the same forms (the
    // C locale is the only one there), less hexadecimal, which from_chars reads as its leading 0.
    const char* digits = *p == '-' ? p + 1 : p;
    if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) return *p == '-' ? -0.0 : 0.0;
    errno = 0;
    char* stop = nullptr;
    const double read = std::strtod(p, &stop);
    if (stop == p) return 0.0;
    if (errno != ERANGE) return read;
    // strtod reports ERANGE for both directions: overflow returns a huge value and underflow one
    // close to zero, so the size of the result tells them apart.
    if (std::fabs(read) < 1.0) return *p == '-' ? -0.0 : 0.0;
    return *p == '-' ? -HUGE_VAL : HUGE_VAL;
#else
    const char* end = text.c_str() + text.size();
    double value = 0.0;
    auto result = std::from_chars(p, end, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: an infinity or zero, with the number's sign.
        const bool negative = *p == '-';
        // On a range error from_chars leaves value untouched, so the direction is taken from the
        // exponent's sign: "1e-400" gives zero, "1e400" an infinity.
        const char* exponent = std::strpbrk(p, "eE");
        const bool tiny = exponent != nullptr && exponent[1] == '-';
        if (tiny) return negative ? -0.0 : 0.0;
        return negative ? -HUGE_VAL : HUGE_VAL;
    }
    return result.ec == std::errc() ? value : 0.0;
#endif
}

// The prefix of the library's files: the host serves "library:songs/x/icon.png" from the
// library folder of the data directory.
const char* const kLibraryScheme = "library:";

// A library URL for a library catalog's relative one ("songs/x/song.mp3"); anything else (an
// address, an absolute path, a climb out of the folder) gives the empty text.
std::string libraryUrl(const std::string& url) {
    // The colon test also drops a text that already starts with "library:", so the prefix is never
    // doubled. Two dots are refused anywhere, which drops a file name such as "a..b" too.
    if (url.empty() || url[0] == '/' || url[0] == '\\' || url.find(':') != std::string::npos ||
        url.find("..") != std::string::npos)
        return std::string();
    return kLibraryScheme + url;
}

Song::DownloadItem readDownload(const Json::Value& file, bool library) {
    Song::DownloadItem item;
    item.url = readString(file, "url");
    if (library) item.url = libraryUrl(item.url);
    item.checksum = readString(file, "checksum");
    item.size = readInt(file, "size");
    return item;
}

// A missing key gives a default DownloadItem, so a song without, say, a movie file is still read.
Song::DownloadItem readFile(const Json::Value& object, const char* key, bool library) {
    const Json::Value* file = member(object, key);
    return file == nullptr ? Song::DownloadItem() : readDownload(*file, library);
}

// One song of a catalog document; a library song's movie id is kept apart from the catalog's.
// A price past the limit would read as another number (or as free) and could wrap the balance
// round: such an item is not offered at all.
bool priceBeyondLimit(const Json::Value& element) {
    const Json::Value* price = member(element, "point");
    // The comparison is made on the double, before readInt turns the price into an int. The limit
    // itself is allowed: 100000 and -100000 pass, 100001 does not. A missing or non-numeric price
    // is not judged here.
    if (price == nullptr || !price->isNumeric() || std::fabs(price->asDouble()) <= GameDataManager::kMaxPrice)
        return false;
    engine::log::error(kTag,
                       "catalog item \"%s\": a price of %g is beyond %d either way; the item is left out",
                       readString(element, "id").c_str(), price->asDouble(), GameDataManager::kMaxPrice);
    return true;
}

Song::ItemInfo readItem(const Json::Value& element, bool library) {
    Song::ItemInfo info;
    info.id = readString(element, "id");
    info.artist = readString(element, "artist");
    info.title = readString(element, "title");
    info.itemMark = readString(element, "item_mark");
    info.point = readInt(element, "point");
    info.coverFile = readFile(element, "cover_file", library);
    info.iconFile = readFile(element, "icon_file", library);
    info.screenshotInfo = readFile(element, "screenshot_info", library);
    info.screenshotFile = readFile(element, "screenshot_file", library);
    info.previewSong = readFile(element, "preview_song", library);
    if (const Json::Value* shots = member(element, "screenshot_list"); shots != nullptr && shots->isArray()) {
        for (Json::ArrayIndex s = 0; s < shots->size(); ++s)
            info.screenshotList.push_back(readDownload((*shots)[s], library));
    }
    info.movieId = readString(element, "movie_id");
    // Catalog and library share movieInfos. Without the prefix a library song with movie id "m1"
    // would overwrite the catalog's "m1" record and its files.
    if (library) info.movieId = kLibraryScheme + info.movieId;
    info.movieFile = readFile(element, "movie_file", library);
    info.songFile = readFile(element, "song_file", library);
    if (const Json::Value* levels = member(element, "levels"); levels != nullptr && levels->isArray()) {
        for (Json::ArrayIndex l = 0; l < levels->size(); ++l) {
            const Json::Value& levelObject = (*levels)[l];
            Song::NoteLevelInfo level;
            level.level = Song::Level(readInt(levelObject, "level"));
            level.noteId = readString(levelObject, "note_id");
            level.noteFile = readFile(levelObject, "note_file", library);
            // When a song lists the same level twice, the later entry replaces the earlier one.
            info.levels[level.level] = level;
        }
    }
    return info;
}

}  // namespace

GameDataManager* GameDataManager::Inst() {
    // The static is set up once, even if several threads make the first call. The object is never
    // deleted, so it can still be used while other statics are being destroyed at exit.
    static GameDataManager* instance = new GameDataManager();
    return instance;
}

void GameDataManager::loadItemData(const char* text) {
    // The list points into itemInfos, so both are emptied together. movieInfos and noteInfos are
    // left alone because their records outlive a catalog.
    itemInfoList.clear();
    itemInfos.clear();
    if (text == nullptr) {
        // The library's songs were cleared from the list as well; this puts them back and sets
        // catalogCount to 0.
        listLibrary();
        return;
    }

    Json::Value root;
    if (const std::size_t bytes = std::strlen(text); bytes > kMaxCatalogBytes) {
        engine::log::error(kTag, "catalog refused: %zu bytes, more than %zu; the catalog is empty", bytes,
                           kMaxCatalogBytes);
    } else if (parseDocument(text, "catalog", root)) {
        const Json::Value* list = member(root, "item_list");
        if (list == nullptr || !list->isArray()) {
            engine::log::error(kTag, "catalog has no \"item_list\" array; the catalog is empty");
        } else {
            if (list->size() > kMaxCatalogItems)
                engine::log::error(kTag, "catalog lists %u items: the first %u are read", list->size(),
                                   kMaxCatalogItems);
            // The limit counts places in the document, not accepted items: one left out for its
            // price still uses up one of the 1000.
            for (Json::ArrayIndex i = 0; i < list->size() && i < kMaxCatalogItems; ++i) {
                if (priceBeyondLimit((*list)[i])) continue;
                Song::ItemInfo info = readItem((*list)[i], false);

                // One movie record per movie id, shared by every item naming it; the later
                // item's files win.
                Song::MovieInfo& movie = movieInfos[info.movieId];
                movie.movieId = info.movieId;
                movie.movieFile = info.movieFile;
                movie.songFile = info.songFile;

                // A std::map never moves its entries, so &stored stays valid while later items are
                // added. For a repeated id the later item overwrites the entry, and both places in
                // the list then show the later data.
                Song::ItemInfo& stored = itemInfos[info.id];
                stored = std::move(info);
                itemInfoList.push_back(&stored);
            }
        }
    }
    // The text is kept even when it was refused or could not be parsed; a null text returns
    // earlier and leaves the previous one in place.
    itemListText = text;
    listLibrary();
}

void GameDataManager::loadLibraryData(const char* text) {
    // The pointers behind catalogCount lead into libraryInfos, so they are cut off before that map
    // is cleared. With 3 catalog and 2 library songs the list shrinks from 5 to 3.
    itemInfoList.resize(catalogCount);  // the catalog's songs stay, the library's go
    libraryOrder.clear();
    libraryInfos.clear();
    Json::Value root;
    if (text != nullptr && *text != '\0' && parseDocument(text, "library", root)) {
        const Json::Value* list = member(root, "item_list");
        if (list != nullptr && list->isArray()) {
            for (Json::ArrayIndex i = 0; i < list->size(); ++i) {
                if (priceBeyondLimit((*list)[i])) continue;
                Song::ItemInfo info = readItem((*list)[i], true);
                // The first of two equal ids wins here, unlike in the catalog. The test comes
                // before the movie record is written, so a skipped duplicate cannot replace the
                // files of the song that was kept.
                if (info.id.empty() || libraryInfos.count(info.id)) continue;
                Song::MovieInfo& movie = movieInfos[info.movieId];
                movie.movieId = info.movieId;
                movie.movieFile = info.movieFile;
                movie.songFile = info.songFile;
                // The id is copied before info is moved from. libraryOrder keeps the document's
                // order, which the map, sorted by id, would lose.
                libraryOrder.push_back(info.id);
                libraryInfos[info.id] = std::move(info);
            }
        } else {
            engine::log::error(kTag, "the library has no \"item_list\" array; it lists no songs");
        }
    }
    listLibrary();
}

// Expects itemInfoList to hold catalog entries only, since its size becomes catalogCount. Calling
// it twice without trimming the list in between would count library songs as catalog songs and
// list them again.
void GameDataManager::listLibrary() {
    catalogCount = itemInfoList.size();
    for (const std::string& id : libraryOrder) {
        // The clash is tested at every listing and the library's entry is kept, so a hidden song
        // shows up again once a later catalog no longer has its id.
        if (itemInfos.count(id)) {
            engine::log::debug(
                kTag, "the library's song \"%s\" has the id of a catalog song: the catalog's is shown",
                id.c_str());
            continue;
        }
        itemInfoList.push_back(&libraryInfos[id]);
    }
}

// Reports the first limit broken, in the order note count, song length, then the notes one by one.
std::string GameDataManager::chartLimitProblem(const Song::NoteInfo& chart) {
    if (chart.notes.size() > kMaxNotes)
        return std::to_string(chart.notes.size()) + " notes, more than " + std::to_string(kMaxNotes);
    // Written as "not within" instead of "greater than" so that a NaN, for which every comparison
    // is false, is refused too.
    if (!(chart.songLength <= kMaxSongSeconds))
        return "a song length of " + std::to_string(chart.songLength) + " s, more than " +
               std::to_string(int(kMaxSongSeconds)) + " s";
    // Counts per whole second of the song, not over a sliding window: 30 notes at 4.9 s and 30 at
    // 5.1 s both pass, while a 31st between 5.0 and 6.0 is refused. The map keeps the counts right
    // for notes out of time order.
    std::map<long long, int> perSecond;
    for (const Song::Note& note : chart.notes) {
        if (!(note.time <= kMaxSongSeconds))
            return "a note at " + std::to_string(note.time) + " s, past " +
                   std::to_string(int(kMaxSongSeconds)) + " s";
        if (++perSecond[static_cast<long long>(std::floor(note.time))] > kMaxNotesPerSecond)
            return "more than " + std::to_string(kMaxNotesPerSecond) + " notes in the second from " +
                   std::to_string(static_cast<long long>(std::floor(note.time))) + " s";
    }
    return std::string();
}

bool GameDataManager::loadNoteData(const char* text) {
    if (text == nullptr) return false;
    const std::size_t bytes = std::strlen(text);
    // Measured before parsing, so an oversized text never gets expanded into a JSON tree.
    if (bytes > kMaxChartBytes) {
        engine::log::error(kTag, "chart refused: %zu bytes, more than %zu; no chart loaded", bytes,
                           kMaxChartBytes);
        return false;
    }
    Json::Value root;
    if (!parseDocument(text, "chart", root)) return false;
    if (!root.isObject()) {
        engine::log::error(kTag, "chart root is not an object; no chart loaded");
        return false;
    }

    // Stands in for a missing "note_info", so the reads below need no special case. The load goes
    // on and can store a chart without notes, for which hasNotesToPlay answers false.
    static const Json::Value kNone;
    const Json::Value* found = member(root, "note_info");
    if (found == nullptr || !found->isObject())
        engine::log::error(kTag, "chart has no \"note_info\" object; its values read as empty");
    const Json::Value& info = found != nullptr ? *found : kNone;

    Song::NoteInfo chart;
    chart.id = readString(info, "id");
    // The beat may be a number or a text; a text such as "4/4" gives its leading 4.
    if (const Json::Value* beat = member(info, "beat"); beat != nullptr)
        chart.beat = beat->isString() ? leadingInt(beat->asString()) : toInt(*beat);
    if (const Json::Value* bpm = member(info, "bpm"); bpm != nullptr)
        chart.bpm =
            bpm->isString() ? leadingDouble(bpm->asString()) : (bpm->isNumeric() ? bpm->asDouble() : 0.0);
    chart.startInterpolation = readNumber(info, "start_interpolation");
    chart.songLength = readNumber(info, "song_length");

    if (const Json::Value* notes = member(info, "notes"); notes != nullptr && notes->isArray()) {
        // chartLimitProblem checks the count again, but testing here avoids reserving and filling
        // a list that would be refused anyway.
        if (notes->size() > kMaxNotes) {
            engine::log::error(kTag, "chart \"%s\" refused: %u notes, more than %zu; no chart loaded",
                               chart.id.c_str(), notes->size(), kMaxNotes);
            return false;
        }
        chart.notes.reserve(notes->size());
        unsigned outOfOrder = 0, firstOutOfOrder = 0;
        for (Json::ArrayIndex i = 0; i < notes->size(); ++i) {
            const Json::Value& n = (*notes)[i];
            Song::Note note;
            note.direction = readInt(n, "d");
            note.category = readInt(n, "c");
            note.type = readInt(n, "t");
            note.timeSlot = readInt(n, "f");
            note.time = readNumber(n, "s");
            note.enqueued = false;
            // Each note is compared with the one just before it, so the times 1, 5, 3, 4 count
            // once, with index 2 as the first. The notes are not sorted. The increment comes last
            // in the condition, so it runs only for notes out of order.
            if (!chart.notes.empty() && note.time < chart.notes.back().time && outOfOrder++ == 0)
                firstOutOfOrder = unsigned(i);
            chart.notes.push_back(note);
        }
        // The note player walks the notes in time order; a chart out of order plays some notes
        // late. One line per chart says so.
        if (outOfOrder > 0)
            engine::log::error(kTag,
                               "chart \"%s\": %u notes come before the note above them in time (first: %u)",
                               chart.id.c_str(), outOfOrder, firstOutOfOrder);
    }

    const std::string problem = chartLimitProblem(chart);
    if (!problem.empty()) {
        engine::log::error(kTag, "chart \"%s\" refused: %s; no chart loaded", chart.id.c_str(),
                           problem.c_str());
        return false;
    }
    // An existing record is overwritten in place, so NoteInfo pointers held elsewhere see the new
    // chart. Pointers or iterators into its old notes are no longer valid.
    Song::NoteInfo& stored = noteInfos[chart.id];
    stored.id = chart.id;
    stored.beat = chart.beat;
    stored.bpm = chart.bpm;
    stored.songLength = chart.songLength;
    stored.startInterpolation = chart.startInterpolation;
    stored.notes = std::move(chart.notes);
    return true;
}

Song::ItemInfo* GameDataManager::getItemInfoById(std::string id) {
    // The catalog is asked first, matching listLibrary: for an id in both, the list and this
    // look-up give the same song.
    auto it = itemInfos.find(id);
    if (it != itemInfos.end()) return &it->second;
    auto own = libraryInfos.find(id);
    return own == libraryInfos.end() ? nullptr : &own->second;
}

Song::MovieInfo* GameDataManager::getMovieInfoById(std::string movieId) {
    auto it = movieInfos.find(movieId);
    return it == movieInfos.end() ? nullptr : &it->second;
}

Song::NoteInfo* GameDataManager::getNoteInfoById(std::string noteId) {
    auto it = noteInfos.find(noteId);
    return it == noteInfos.end() ? nullptr : &it->second;
}

// Goes from item to movie to the level's chart and returns at the first gap, before valid is set.
// The result points into the store, so its itemInfo must not be used after the next loadItemData,
// or after loadLibraryData for a library song.
Song::PlayItem GameDataManager::getPlayItemByItemId(std::string id, Song::Level level) {
    Song::PlayItem result;
    const Song::ItemInfo* item = getItemInfoById(id);
    if (item == nullptr) return result;
    result.itemInfo = item;
    const Song::MovieInfo* movie = getMovieInfoById(item->movieId);
    if (movie == nullptr) return result;
    result.movieInfo = movie;
    auto levelIt = item->levels.find(level);
    if (levelIt == item->levels.end()) return result;
    const Song::NoteInfo* chart = getNoteInfoById(levelIt->second.noteId);
    if (chart == nullptr) return result;
    result.noteInfo = chart;
    result.level = level;
    result.valid = true;
    return result;
}

Song::ItemMark GameDataManager::getItemMark(const char* word) {
    if (word == nullptr) return Song::ItemMark::None;
    if (std::strcmp(word, "best") == 0) return Song::ItemMark::Best;
    if (std::strcmp(word, "event") == 0) return Song::ItemMark::Event;
    if (std::strcmp(word, "new") == 0) return Song::ItemMark::New;
    return Song::ItemMark::None;
}

bool GameDataManager::isFreeItem(int point) {
    return point <= 0;
}
