#pragma once
// The process-wide store of the song catalog and the charts.
//
// The title screen hands it the catalog text after content patching, the ready-game dialog a
// chart's text after that chart's download; the store does no file input or output itself. It
// answers look-ups by id and builds the play item a song is started with.
//
// Lifetimes: loadItemData replaces the whole catalog, so every ItemInfo pointer taken before it
// is invalid afterwards. Movie records and charts accumulate for the life of the store and are
// overwritten by id, so MovieInfo and NoteInfo pointers stay valid as long as the store lives.
//
// Bad input never throws and never crashes: an unreadable catalog leaves the catalog empty, an
// unreadable chart leaves the store unchanged, and each is logged at error priority.

#include <map>
#include <string>
#include <vector>

#include "NuGameAppLaunch.h"
#include "gameplay/Song.h"

class GameDataManager {
  public:
    // What a chart may hold; loadNoteData refuses a chart beyond any of these (and says which),
    // so an absurd chart can neither exhaust memory nor stall the frames of a play. The host's
    // patcher holds new charts to the same figures.
    static constexpr std::size_t kMaxChartBytes = 4 * 1024 * 1024;
    static constexpr std::size_t kMaxNotes = 20000;
    static constexpr int kMaxNotesPerSecond = 30;
    static constexpr double kMaxSongSeconds = 1200.0;
    // A catalog text past kMaxCatalogBytes is not read (the catalog is empty); items past
    // kMaxCatalogItems are left out. The host's patcher keeps no catalog past either.
    static constexpr std::size_t kMaxCatalogBytes = 2 * 1024 * 1024;
    static constexpr unsigned kMaxCatalogItems = 1000;
    // The largest price, up or down, a catalog item may have; an item beyond it is left out.
    static constexpr int kMaxPrice = 100000;

    // The store of the process, created on first use and never destroyed.
    static GameDataManager* Inst();

    // A store of its own, for tools and tests; the game uses Inst().
    GameDataManager() = default;
    virtual ~GameDataManager() = default;
    GameDataManager(const GameDataManager&) = delete;
    GameDataManager& operator=(const GameDataManager&) = delete;

    // Replaces the catalog from a catalog document ("item_list"). A null text only empties it.
    void loadItemData(const char* text);
    // Replaces the songs of the player's own library from the library's catalog document (the
    // same shape, made on this machine by the song importer). They are listed after the
    // catalog's songs and stay through every later loadItemData; one whose id the catalog has
    // is left out (the catalog's song wins). Their relative URLs become "library:" URLs, which
    // the host serves from the library folder; other URLs are dropped, so a library song never
    // fetches anything. A null or unreadable text empties the library.
    void loadLibraryData(const char* text);
    // The URL of the library's catalog document, which the host serves from the library folder.
    static constexpr const char* kLibraryCatalog = "library:catalog.json";
    // Adds or replaces one chart from a chart document ("note_info"); a chart beyond the limits
    // above is refused and the store left as it was. Answers whether the chart was taken.
    bool loadNoteData(const char* text);
    // Why a chart is beyond the limits, or "" when it is within them.
    static std::string chartLimitProblem(const Song::NoteInfo& chart);
    // Whether a chart has anything to play: a chart without notes is refused at the play's start.
    static bool hasNotesToPlay(const Song::NoteInfo* chart) { return chart && !chart->notes.empty(); }

    // The catalog in document order, then the library's songs; an id listed twice appears twice
    // (both point to one entry).
    std::vector<Song::ItemInfo*>& getItemInfoList() { return itemInfoList; }
    // The last catalog text given to loadItemData.
    const std::string& getItemListText() const { return itemListText; }

    Song::ItemInfo* getItemInfoById(std::string id);
    Song::MovieInfo* getMovieInfoById(std::string movieId);
    Song::NoteInfo* getNoteInfoById(std::string noteId);

    // The play item of a song at a level; valid only when the item, its movie record and the
    // level's chart are all in the store. Partial results keep what was found.
    Song::PlayItem getPlayItemByItemId(std::string id, Song::Level level);

    // "best", "event", "new" give their badge; any other word, the empty one included, None.
    // The comparison is exact and case-sensitive.
    static Song::ItemMark getItemMark(const char* word);
    // A price of 0 or less is free.
    static bool isFreeItem(int point);

    // The sibling app the home screen can open; the title screen fills it from the catalog's
    // cross-promotion settings. Empty texts until then.
    AppLaunchInfo* getHomeAppLaunchInfo() { return &mHomeAppLaunchInfo; }

  private:
    std::string itemListText;
    std::vector<Song::ItemInfo*> itemInfoList;
    AppLaunchInfo mHomeAppLaunchInfo;
    std::map<std::string, Song::ItemInfo> itemInfos;
    size_t catalogCount = 0;  // the catalog's songs at the front of itemInfoList
    std::vector<std::string> libraryOrder;
    std::map<std::string, Song::ItemInfo> libraryInfos;
    void listLibrary();
    std::map<std::string, Song::MovieInfo> movieInfos;
    std::map<std::string, Song::NoteInfo> noteInfos;
};
