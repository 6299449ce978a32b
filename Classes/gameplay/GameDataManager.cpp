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
    const char* p = text.c_str();
    while (*p != '\0' && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    return p;
}

int leadingInt(const std::string& text) {
    const char* p = skipBlanks(text);
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        if (value <= INT_MAX) value = value * 10 + (*p - '0');  // past int, clamped below
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return int(value);
}

double leadingDouble(const std::string& text) {
    const char* p = skipBlanks(text);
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
    if (std::fabs(read) < 1.0) return *p == '-' ? -0.0 : 0.0;
    return *p == '-' ? -HUGE_VAL : HUGE_VAL;
#else
    const char* end = text.c_str() + text.size();
    double value = 0.0;
    auto result = std::from_chars(p, end, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: an infinity or zero, with the number's sign.
        const bool negative = *p == '-';
        const char* exponent = std::strpbrk(p, "eE");
        const bool tiny = exponent != nullptr && exponent[1] == '-';
        if (tiny) return negative ? -0.0 : 0.0;
        return negative ? -HUGE_VAL : HUGE_VAL;
    }
    return result.ec == std::errc() ? value : 0.0;
#endif
}

Song::DownloadItem readFile(const Json::Value& object, const char* key) {
    Song::DownloadItem item;
    const Json::Value* file = member(object, key);
    if (file == nullptr) return item;
    item.url = readString(*file, "url");
    item.checksum = readString(*file, "checksum");
    item.size = readInt(*file, "size");
    return item;
}

}  // namespace

GameDataManager* GameDataManager::Inst() {
    static GameDataManager* instance = new GameDataManager();
    return instance;
}

void GameDataManager::loadItemData(const char* text) {
    itemInfoList.clear();
    itemInfos.clear();
    if (text == nullptr) return;

    Json::Value root;
    if (parseDocument(text, "catalog", root)) {
        const Json::Value* list = member(root, "item_list");
        if (list == nullptr || !list->isArray()) {
            engine::log::error(kTag, "catalog has no \"item_list\" array; the catalog is empty");
        } else {
            for (Json::ArrayIndex i = 0; i < list->size(); ++i) {
                const Json::Value& element = (*list)[i];
                Song::ItemInfo info;
                info.id = readString(element, "id");
                info.artist = readString(element, "artist");
                info.title = readString(element, "title");
                info.itemMark = readString(element, "item_mark");
                info.point = readInt(element, "point");
                info.coverFile = readFile(element, "cover_file");
                info.iconFile = readFile(element, "icon_file");
                info.screenshotInfo = readFile(element, "screenshot_info");
                info.screenshotFile = readFile(element, "screenshot_file");
                info.previewSong = readFile(element, "preview_song");
                if (const Json::Value* shots = member(element, "screenshot_list");
                    shots != nullptr && shots->isArray()) {
                    for (Json::ArrayIndex s = 0; s < shots->size(); ++s) {
                        Song::DownloadItem shot;
                        const Json::Value& file = (*shots)[s];
                        shot.url = readString(file, "url");
                        shot.checksum = readString(file, "checksum");
                        shot.size = readInt(file, "size");
                        info.screenshotList.push_back(shot);
                    }
                }
                info.movieId = readString(element, "movie_id");
                info.movieFile = readFile(element, "movie_file");
                info.songFile = readFile(element, "song_file");

                // One movie record per movie id, shared by every item naming it; the later
                // item's files win.
                Song::MovieInfo& movie = movieInfos[info.movieId];
                movie.movieId = info.movieId;
                movie.movieFile = info.movieFile;
                movie.songFile = info.songFile;

                if (const Json::Value* levels = member(element, "levels");
                    levels != nullptr && levels->isArray()) {
                    for (Json::ArrayIndex l = 0; l < levels->size(); ++l) {
                        const Json::Value& levelObject = (*levels)[l];
                        Song::NoteLevelInfo level;
                        level.level = Song::Level(readInt(levelObject, "level"));
                        level.noteId = readString(levelObject, "note_id");
                        level.noteFile = readFile(levelObject, "note_file");
                        info.levels[level.level] = level;
                    }
                }

                Song::ItemInfo& stored = itemInfos[info.id];
                stored = std::move(info);
                itemInfoList.push_back(&stored);
            }
        }
    }
    itemListText = text;
}

void GameDataManager::loadNoteData(const char* text) {
    if (text == nullptr) return;
    Json::Value root;
    if (!parseDocument(text, "chart", root)) return;
    if (!root.isObject()) {
        engine::log::error(kTag, "chart root is not an object; no chart loaded");
        return;
    }

    static const Json::Value kNone;
    const Json::Value* found = member(root, "note_info");
    if (found == nullptr || !found->isObject())
        engine::log::error(kTag, "chart has no \"note_info\" object; its values read as empty");
    const Json::Value& info = found != nullptr ? *found : kNone;

    Song::NoteInfo chart;
    chart.id = readString(info, "id");
    if (const Json::Value* beat = member(info, "beat"); beat != nullptr)
        chart.beat = beat->isString() ? leadingInt(beat->asString()) : toInt(*beat);
    if (const Json::Value* bpm = member(info, "bpm"); bpm != nullptr)
        chart.bpm =
            bpm->isString() ? leadingDouble(bpm->asString()) : (bpm->isNumeric() ? bpm->asDouble() : 0.0);
    chart.startInterpolation = readNumber(info, "start_interpolation");
    chart.songLength = readNumber(info, "song_length");

    if (const Json::Value* notes = member(info, "notes"); notes != nullptr && notes->isArray()) {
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

    Song::NoteInfo& stored = noteInfos[chart.id];
    stored.id = chart.id;
    stored.beat = chart.beat;
    stored.bpm = chart.bpm;
    stored.songLength = chart.songLength;
    stored.startInterpolation = chart.startInterpolation;
    stored.notes = std::move(chart.notes);
}

Song::ItemInfo* GameDataManager::getItemInfoById(std::string id) {
    auto it = itemInfos.find(id);
    return it == itemInfos.end() ? nullptr : &it->second;
}

Song::MovieInfo* GameDataManager::getMovieInfoById(std::string movieId) {
    auto it = movieInfos.find(movieId);
    return it == movieInfos.end() ? nullptr : &it->second;
}

Song::NoteInfo* GameDataManager::getNoteInfoById(std::string noteId) {
    auto it = noteInfos.find(noteId);
    return it == noteInfos.end() ? nullptr : &it->second;
}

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
