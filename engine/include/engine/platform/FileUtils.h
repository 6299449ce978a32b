#pragma once
// Finding and reading the game's files.
//
// A relative name ("game_main.ccbi", "sounds/bgm.mp3") is looked up in each search path in
// order (the bundled assets first), then in the writable data directory; an absolute path
// (a downloaded file the host gave us) is used as it stands. Reads are bounded so a broken or
// hostile file cannot make the game allocate without limit; failures are logged and answered
// as such, never as an empty success.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
  public:
    static constexpr std::size_t kDefaultReadLimit = 64u << 20;

    static FileUtils* getInstance();

    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return mSearchPaths; }

    // The writable data directory (saved data, downloads); answered with a trailing slash.
    void setWritablePath(const std::string& path);
    std::string getWritablePath() const;

    bool isAbsolutePath(const std::string& path) const;
    // The full path of `name`: itself when absolute, else the first search path (then the
    // writable directory) that has it. A name found nowhere is answered unchanged.
    std::string fullPathForFilename(const std::string& name) const;
    // Whether a regular file exists at the absolute path, or for the name through the search.
    bool isFileExist(const std::string& nameOrPath) const;

    // Reads the whole file at a host path into `out`: the one whole-file reader of the engine,
    // so that no broken or huge file makes anyone allocate without bound. False, with a reason
    // ("no such file", "cannot open", "file is larger than N bytes", "read error"), when it is
    // missing, unreadable or bigger than `limit`; logs nothing.
    static bool readWholeFile(const std::string& path, std::string& out, std::string* error,
                              std::size_t limit = kDefaultReadLimit);
    // Reads the whole file (by name or absolute path) into `out`. False, with a reason, when it
    // is missing, unreadable or bigger than `limit`; the failure is logged.
    bool getFileData(const std::string& nameOrPath, std::string& out, std::string* error = nullptr,
                     std::size_t limit = kDefaultReadLimit) const;
    // The file's text, or empty when it cannot be read (the failure is logged).
    std::string getStringFromFile(const std::string& nameOrPath) const;
    // Writes through a temporary file and a rename, so a crash never leaves half a file.
    bool writeStringToFile(const std::string& contents, const std::string& path) const;
    bool createDirectory(const std::string& path) const;

    // Forgets remembered lookups (after files were added or removed under a search path).
    void purgeCachedEntries() { mCache.clear(); }

  private:
    FileUtils() = default;
    static std::string withSlash(const std::string& path);

    std::vector<std::string> mSearchPaths;  // each with a trailing slash
    std::string mWritablePath;
    mutable std::map<std::string, std::string> mCache;  // only hits are remembered
};

}  // namespace engine
