#include "engine/render/ResourceResolver.h"

#include <sys/stat.h>

#include <cstdio>
#include <mutex>

#include "engine/platform/FileUtils.h"

namespace engine {

namespace {
struct State {
    std::mutex mutex;
    ResourceResolver::Resolver resolver;
    std::vector<std::string> searchPaths;
};
State& state() {
    static State s;
    return s;
}
bool isFile(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}
}  // namespace

void ResourceResolver::setResolver(Resolver resolver) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().resolver = std::move(resolver);
}

void ResourceResolver::addSearchPath(const std::string& directory) {
    std::lock_guard<std::mutex> lock(state().mutex);
    std::string dir = directory;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    state().searchPaths.push_back(dir);
}

void ResourceResolver::clearSearchPaths() {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().searchPaths.clear();
}

std::string ResourceResolver::fullPath(const std::string& name) {
    Resolver resolver;
    std::vector<std::string> paths;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        resolver = state().resolver;
        paths = state().searchPaths;
    }
    if (resolver) return resolver(name);
    if (name.empty() || name[0] == '/') return name;
    for (const std::string& dir : paths) {
        std::string candidate = dir + name;
        if (isFile(candidate)) return candidate;
    }
    // Then the game's own search paths (bundled assets, then the data directory).
    return FileUtils::getInstance()->fullPathForFilename(name);
}

bool ResourceResolver::readFile(const std::string& path, std::vector<unsigned char>& bytes,
                                std::string* error, std::size_t limit) {
    bytes.clear();
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        if (error) *error = "cannot open '" + path + "'";
        return false;
    }
    unsigned char chunk[65536];
    bool ok = true;
    while (true) {
        size_t n = std::fread(chunk, 1, sizeof(chunk), file);
        if (n == 0) break;
        if (bytes.size() + n > limit) {
            if (error) *error = "'" + path + "' is larger than " + std::to_string(limit) + " bytes";
            ok = false;
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    if (ok && std::ferror(file)) {
        if (error) *error = "cannot read '" + path + "'";
        ok = false;
    }
    std::fclose(file);
    if (!ok) bytes.clear();
    return ok;
}

}  // namespace engine
