/*
 * Finds files by name under an ordered list of root directories, and reads or replaces them whole.
 * Lookups run through fullPathForFilename, which remembers its hits in mCache; changing the roots
 * or writing a file here empties that cache, since either can change which file a name leads to.
 * Roots are stored with a trailing slash, so a root and a name join by plain concatenation.
 * Filesystem errors come back as false, an empty string or the unchanged name.
 */
#include "engine/platform/FileUtils.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/base/Services.h"

namespace engine {
namespace {

const char* const kTag = "FileUtils";
namespace fs = std::filesystem;

// The error_code overload makes a missing or unreachable path answer false instead of throwing. A
// directory answers false too.
bool isRegularFile(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

}  // namespace

// The maker and the deleter both speak void*, so the deleter must cast back to the very type the
// maker built.
FileUtils* FileUtils::getInstance() {
    return static_cast<FileUtils*>(Services::reach(
        Service::Files, []() -> void* { return new FileUtils(); },
        [](void* p) { delete static_cast<FileUtils*>(p); }));
}

std::string FileUtils::withSlash(const std::string& path) {
    if (path.empty() || path.back() == '/') return path;
    return path + "/";
}

// The given order is the search order. Empty strings are dropped, because an empty root would make
// names resolve against the working directory.
void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    mSearchPaths.clear();
    for (const std::string& p : paths)
        if (!p.empty()) mSearchPaths.push_back(withSlash(p));
    mCache.clear();
}

// A root already in the list keeps its place, even when `front` is asked for. The comparison comes
// after the slash is added, so "res" and "res/" count as one root.
void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (path.empty()) return;
    std::string p = withSlash(path);
    for (const std::string& existing : mSearchPaths)
        if (existing == p) return;
    if (front) {
        mSearchPaths.insert(mSearchPaths.begin(), p);
    } else {
        mSearchPaths.push_back(p);
    }
    mCache.clear();
}

void FileUtils::setWritablePath(const std::string& path) {
    mWritablePath = withSlash(path);
    mCache.clear();
}

std::string FileUtils::getWritablePath() const {
    return mWritablePath;
}

bool FileUtils::isAbsolutePath(const std::string& path) const {
    return !path.empty() && path[0] == '/';
}

// The first root that has the file wins, and the writable directory is tried last, so a search
// path hides a file of the same name there. With roots "a/" and "b/", "x.png" is tried as
// "a/x.png", then "b/x.png". A miss returns the name unchanged and is not cached, so a file that
// appears later is still found.
std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty() || isAbsolutePath(name)) return name;
    auto cached = mCache.find(name);
    if (cached != mCache.end()) return cached->second;
    std::vector<const std::string*> roots;
    for (const std::string& p : mSearchPaths)
        roots.push_back(&p);
    if (!mWritablePath.empty()) roots.push_back(&mWritablePath);
    for (const std::string* root : roots) {
        std::string candidate = *root + name;
        if (isRegularFile(candidate)) {
            mCache[name] = candidate;
            return candidate;
        }
    }
    return name;
}

bool FileUtils::isFileExist(const std::string& nameOrPath) const {
    if (nameOrPath.empty()) return false;
    return isRegularFile(fullPathForFilename(nameOrPath));
}

// On failure `out` is left empty and `error`, when given, holds the reason. The size is checked
// before any memory is taken for the contents; a file of exactly `limit` bytes is still accepted.
bool FileUtils::readWholeFile(const std::string& path, std::string& out, std::string* error,
                              std::size_t limit) {
    out.clear();
    auto fail = [&](const std::string& reason) {
        if (error) *error = reason;
        return false;
    };
    if (!isRegularFile(path)) return fail("no such file");
    std::error_code sizeError;
    auto size = fs::file_size(path, sizeError);
    if (sizeError) return fail(sizeError.message());
    if (size > limit) return fail("file is larger than " + std::to_string(limit) + " bytes");
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot open");
    out.resize(static_cast<std::size_t>(size));
    if (size > 0 && !in.read(out.data(), static_cast<std::streamsize>(size))) {
        out.clear();
        return fail("read error");
    }
    return true;
}

bool FileUtils::getFileData(const std::string& nameOrPath, std::string& out, std::string* error,
                            std::size_t limit) const {
    // This text serves the empty name, for which the test below stops before readWholeFile could
    // set a reason.
    std::string reason = "no file name";
    if (!nameOrPath.empty() && readWholeFile(fullPathForFilename(nameOrPath), out, &reason, limit))
        return true;
    out.clear();
    if (error) *error = reason;
    log::error(kTag, "cannot read '%s': %s", nameOrPath.c_str(), reason.c_str());
    return false;
}

std::string FileUtils::getStringFromFile(const std::string& nameOrPath) const {
    std::string text;
    getFileData(nameOrPath, text);
    return text;
}

// Writes a temporary file beside the target and renames it over the target, so a failed write
// leaves the old contents in place. The inner block closes the stream before the rename. `path` is
// used as given, without a search.
bool FileUtils::writeStringToFile(const std::string& contents, const std::string& path) const {
    std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out || !out.write(contents.data(), static_cast<std::streamsize>(contents.size())) ||
            !out.flush()) {
            log::error(kTag, "cannot write '%s'", path.c_str());
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    fs::rename(temporary, path, error);
    if (error) {
        log::error(kTag, "cannot replace '%s': %s", path.c_str(), error.message().c_str());
        fs::remove(temporary, error);
        return false;
    }
    // The new file may lie under an earlier root than the one a cached name points to.
    mCache.clear();
    return true;
}

bool FileUtils::createDirectory(const std::string& path) const {
    std::error_code error;
    fs::create_directories(path, error);
    // create_directories returns false for a directory that already exists, so success is judged
    // by the error code and by what is there now.
    return !error && fs::is_directory(path, error);
}

}  // namespace engine
