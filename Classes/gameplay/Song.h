#pragma once
// The records of the song catalog and of the charts, and the small enumerations the whole
// gameplay core shares. `Song` only groups them; it has no instances.
//
// The numbers of the enumerations are the ones the catalog and chart documents carry, so the
// chart's plain integers can be compared with them (`note.type == int(Song::NoteType::Drum)`).

#include <map>
#include <string>
#include <vector>

// The judgement a hit travels with: 0 none (outside every window), 1 miss, 2 good, 3 perfect.
enum HitType : int { HitNone = 0, HitMiss = 1, HitGood = 2, HitPerfect = 3 };

struct Song {
    // A lane. Code that places notes treats every value other than Left as the right lane.
    enum class Direction : int { Left = 1, Right = 2 };

    // A difficulty.
    enum class Level : int { Easy = 1, Normal = 2, Hard = 3 };

    // The level's name in picture names, store keys and logs ("easy", "normal", "hard"); empty for
    // any other value.
    static const char* levelName(Level level) {
        switch (level) {
            case Level::Easy:
                return "easy";
            case Level::Normal:
                return "normal";
            case Level::Hard:
                return "hard";
        }
        return "";
    }
    // The level a name gives ("easy", "normal", "hard"), or 0 when it names none.
    static int levelFromName(const std::string& name) {
        for (Level level : {Level::Easy, Level::Normal, Level::Hard})
            if (name == levelName(level)) return static_cast<int>(level);
        return 0;
    }

    // The badge a catalog entry can carry.
    enum class ItemMark : int { None = 0, Best = 1, Event = 2, New = 3 };

    // The look, sound and score of a note. None only flashes an empty lane.
    enum class NoteType : int {
        None = 0,
        Normal1 = 1,
        Normal2 = 2,
        Normal3 = 3,
        SpecialHeart = 100,
        SpecialStar = 101,
        Drum = 200,
        Continuous = 300,
    };

    // A downloadable file. The url is also the key under which the content services store and
    // find it; an empty checksum leaves the file out of the update check.
    struct DownloadItem {
        std::string url;
        std::string checksum;
        int size = 0;
    };

    // One difficulty of a catalog entry: which chart to load and where it is.
    struct NoteLevelInfo {
        Level level = Level(0);
        std::string noteId;
        DownloadItem noteFile;
    };

    // One catalog entry (one song).
    struct ItemInfo {
        std::string id;
        std::string artist;
        std::string title;
        std::string itemMark;  // the raw badge word; GameDataManager::getItemMark reads it
        int point = 0;         // the price; 0 or less is free
        DownloadItem coverFile;
        DownloadItem iconFile;
        DownloadItem screenshotInfo;
        DownloadItem screenshotFile;
        DownloadItem previewSong;
        std::vector<DownloadItem> screenshotList;
        std::string movieId;
        DownloadItem movieFile;
        DownloadItem songFile;
        std::map<Level, NoteLevelInfo> levels;
    };

    // The media of a song, shared by every entry naming the same movie id. The song file is the
    // audio whose position drives the play clock.
    struct MovieInfo {
        std::string movieId;
        DownloadItem movieFile;
        DownloadItem songFile;
    };

    // What part a chart note plays: a single tap, a special (heart or star), a mark of a drum
    // section, or a point of a held note.
    enum class NoteCategory : int { Normal = 1, Special = 100, Drum = 200, Continuous = 300 };

    // One chart note.
    struct Note {
        int direction = 0;      // a Direction
        int category = 0;       // a NoteCategory
        int type = 0;           // a NoteType
        int timeSlot = 0;       // position on the chart's grid; equal slots are simultaneous
        bool enqueued = false;  // set once the note player has taken the note from the chart
        double time = 0.0;      // play-clock seconds at which the note reaches the hit line
    };

    // One chart. songLength and startInterpolation are carried but nothing plays by them.
    struct NoteInfo {
        std::string id;  // also the key of the chart's high score
        int beat = 0;
        double bpm = 0.0;
        double songLength = 0.0;
        double startInterpolation = 0.0;
        std::vector<Note> notes;  // in document order, which is non-decreasing time
    };

    // What is being played. The pointers point into GameDataManager and are not owned; valid is
    // true only when all three were found.
    struct PlayItem {
        const ItemInfo* itemInfo = nullptr;
        const MovieInfo* movieInfo = nullptr;
        const NoteInfo* noteInfo = nullptr;
        Level level = Level(0);
        bool valid = false;
    };
};
