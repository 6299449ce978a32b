#pragma once
// How the renderer, the font readers and the audio engine turn a resource name ("bgm.mp3",
// "home_appjump.plist") into a host path, and read its bytes.
//
// There is one search list for the whole game: FileUtils' (its search paths in order, then its
// writable data directory). This class only forwards to it, so a folder added here is seen by
// every reader that goes through FileUtils, and one added to FileUtils is seen here. An
// absolute path is used as it stands (downloaded files come as host paths); a name found
// nowhere is answered unchanged.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class ResourceResolver {
  public:
    // Appends a folder to FileUtils' search paths (a folder already there keeps its place).
    static void addSearchPath(const std::string& directory);
    // Takes the folders added through addSearchPath out of FileUtils' search paths again; the
    // ones set on FileUtils directly stay.
    static void clearSearchPaths();

    // The host path for a name, as FileUtils::fullPathForFilename answers it.
    static std::string fullPath(const std::string& name);

    // Reads a whole file. Fails (false, with a reason) when it is missing, unreadable or larger
    // than `limit` bytes, so a broken file can never make us allocate without bound.
    static bool readFile(const std::string& path, std::vector<unsigned char>& bytes, std::string* error,
                         std::size_t limit = 64u << 20);

    // Reads a whole file as readFile does and hands its bytes to `parse`, which answers whether
    // they hold what the caller reads (and, when not, why). A reason from `parse` comes back with
    // the path in front, so a logged refusal says which file was broken.
    using BytesParser = std::function<bool(const unsigned char* data, std::size_t size, std::string* error)>;
    static bool readAndParse(const std::string& path, std::size_t limit, const BytesParser& parse,
                             std::string* error);
};

}  // namespace engine
