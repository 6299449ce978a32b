#pragma once
// How the renderer, the font readers and the audio engine turn a resource name ("bgm.mp3",
// "home_appjump.plist") into a host path, and read its bytes.
//
// An absolute path is used as it stands (downloaded files come as host paths). A relative name
// is looked up in each search directory added here, then through FileUtils (the bundled assets
// and the data directory); a name found nowhere is answered unchanged. A resolver installed
// with `setResolver` replaces all of that.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class ResourceResolver {
  public:
    using Resolver = std::function<std::string(const std::string& name)>;

    static void setResolver(Resolver resolver);
    static void addSearchPath(const std::string& directory);
    static void clearSearchPaths();

    // The host path for a name; the name itself when it is found nowhere.
    static std::string fullPath(const std::string& name);

    // Reads a whole file. Fails (false, with a reason) when it is missing, unreadable or larger
    // than `limit` bytes, so a broken file can never make us allocate without bound.
    static bool readFile(const std::string& path, std::vector<unsigned char>& bytes, std::string* error,
                         std::size_t limit = 64u << 20);
};

}  // namespace engine
