/*
 * Guards the search paths of FileUtils with a mutex and reads files with error texts that name the
 * path. Folders added here are remembered, so that clearing removes them and leaves the others.
 * readFile and readAndParse do not call fullPath themselves; a caller with a bare name resolves it
 * first.
 */
#include "engine/render/ResourceResolver.h"

#include <algorithm>
#include <mutex>

#include "engine/platform/FileUtils.h"

namespace engine {

namespace {
// The folders this class added to FileUtils, so clearSearchPaths can take back only those.
struct State {
    // Held during each search path change and lookup made through this class; it also guards the
    // list below.
    std::mutex mutex;
    std::vector<std::string> added;
};
State& state() {
    static State s;
    return s;
}
// Gives "res" and "res/" the same spelling, so the comparisons by string treat them as one folder.
std::string withSlash(const std::string& directory) {
    if (directory.empty() || directory.back() == '/') return directory;
    return directory + '/';
}
}  // namespace

void ResourceResolver::addSearchPath(const std::string& directory) {
    if (directory.empty()) return;
    std::lock_guard<std::mutex> lock(state().mutex);
    FileUtils* files = FileUtils::getInstance();
    std::string dir = withSlash(directory);
    const std::vector<std::string>& paths = files->getSearchPaths();
    // This has to be tested before the add, after which the folder would be found in any case. A
    // folder that was already present is not recorded, so clearSearchPaths leaves it in place.
    bool known = std::find(paths.begin(), paths.end(), dir) != paths.end();
    files->addSearchPath(dir);
    if (!known) state().added.push_back(dir);
}

void ResourceResolver::clearSearchPaths() {
    std::lock_guard<std::mutex> lock(state().mutex);
    FileUtils* files = FileUtils::getInstance();
    std::vector<std::string> kept;
    for (const std::string& path : files->getSearchPaths())
        if (std::find(state().added.begin(), state().added.end(), path) == state().added.end())
            kept.push_back(path);
    files->setSearchPaths(kept);
    state().added.clear();
}

std::string ResourceResolver::fullPath(const std::string& name) {
    std::lock_guard<std::mutex> lock(state().mutex);
    return FileUtils::getInstance()->fullPathForFilename(name);
}

// The output is emptied first, so after a failure it holds no bytes of an earlier read.
bool ResourceResolver::readFile(const std::string& path, std::vector<unsigned char>& bytes,
                                std::string* error, std::size_t limit) {
    bytes.clear();
    std::string data, reason;
    if (!FileUtils::readWholeFile(path, data, &reason, limit)) {
        if (error) *error = "'" + path + "': " + reason;
        return false;
    }
    bytes.assign(data.begin(), data.end());
    return true;
}

bool ResourceResolver::readAndParse(const std::string& path, std::size_t limit, const BytesParser& parse,
                                    std::string* error) {
    std::vector<unsigned char> bytes;
    std::string reason;
    if (!readFile(path, bytes, &reason, limit)) {
        // The reason from readFile already contains the path, so it is passed on as it is. A
        // parser sees only bytes, so its reason gets the path put in front below.
        if (error) *error = reason;
        return false;
    }
    if (!parse(bytes.data(), bytes.size(), &reason)) {
        if (error) *error = "'" + path + "': " + reason;
        return false;
    }
    return true;
}

}  // namespace engine
