/*
 * Loads layout files, parses them and shares the immutable results by file name. get() reads and
 * parses on the first request and remembers the outcome, including failure; addFromText() stores a
 * document from memory under a name. parseFile() goes around the cache and returns its diagnostics
 * to the caller, not to the log. A mutex guards the map, the reader and the parse counter.
 */
#include "engine/layout/LayoutDocumentCache.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/base/Services.h"
#include "engine/render/ResourceResolver.h"

namespace engine {
namespace {

constexpr const char* kTag = "layout";
// 16 shifted left by 20 is 16,777,216 bytes; a file of exactly that size still passes the check in
// get().
constexpr std::size_t kMaxFileBytes = 16u << 20;  // no layout comes near; refuses absurd files

// Through the engine's search paths, like every other resource.
bool readPlainFile(const std::string& name, std::string& text) {
    std::vector<unsigned char> bytes;
    std::string error;
    if (!ResourceResolver::readFile(ResourceResolver::fullPath(name), bytes, &error, kMaxFileBytes))
        return false;
    text.assign(bytes.begin(), bytes.end());
    return true;
}

}  // namespace

LayoutDocumentCache* LayoutDocumentCache::getInstance() {
    return static_cast<LayoutDocumentCache*>(Services::reach(
        Service::Layouts, []() -> void* { return new LayoutDocumentCache(); },
        [](void* p) { delete static_cast<LayoutDocumentCache*>(p); }));
}

LayoutDocumentCache::LayoutDocumentCache() : mReader(readPlainFile) {}

// Called with mMutex held, and log sinks run synchronously, so a sink that calls back into this
// cache would deadlock.
std::shared_ptr<const LayoutDocument> LayoutDocumentCache::parseAndLog(const std::string& fileName,
                                                                       const std::string& text) {
    std::vector<LayoutDiagnostic> diagnostics;
    auto document = LayoutDocument::parse(text, fileName, diagnostics);
    for (const LayoutDiagnostic& d : diagnostics)
        log::write(d.error ? LogPriority::Error : LogPriority::Warn, kTag, d.format(fileName));
    if (!document) log::error(kTag, "%s: layout refused", fileName.c_str());
    return document;
}

std::shared_ptr<const LayoutDocument> LayoutDocumentCache::get(const std::string& fileName) {
    // Held through reading and parsing, so two threads asking for the same file parse it once. The
    // reader must not call back into the cache.
    std::lock_guard<std::mutex> lock(mMutex);
    auto it = mDocuments.find(fileName);
    // May be null: a file that failed before is not tried again until remove(), clear() or
    // addFromText() changes its entry.
    if (it != mDocuments.end()) return it->second;

    std::string text;
    std::shared_ptr<const LayoutDocument> document;
    if (fileName.empty() || !mReader || !mReader(fileName, text)) {
        log::error(kTag, "%s: layout file not found", fileName.c_str());
    } else if (text.size() > kMaxFileBytes) {
        log::error(kTag, "%s: layout file too large (%zu bytes)", fileName.c_str(), text.size());
    } else {
        ++mParseCount;
        document = parseAndLog(fileName, text);
    }
    mDocuments.emplace(fileName, document);
    return document;
}

std::shared_ptr<const LayoutDocument> LayoutDocumentCache::addFromText(const std::string& fileName,
                                                                       const std::string& text) {
    std::lock_guard<std::mutex> lock(mMutex);
    ++mParseCount;
    auto document = parseAndLog(fileName, text);
    // Replaces an earlier entry, even with null when parsing fails; callers holding the old
    // document keep it alive through their shared_ptr.
    mDocuments[fileName] = document;
    return document;
}

// Also true for a name whose load failed, since the null result is stored.
bool LayoutDocumentCache::isCached(const std::string& fileName) const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mDocuments.count(fileName) > 0;
}

void LayoutDocumentCache::remove(const std::string& fileName) {
    std::lock_guard<std::mutex> lock(mMutex);
    mDocuments.erase(fileName);
}

void LayoutDocumentCache::clear() {
    std::lock_guard<std::mutex> lock(mMutex);
    mDocuments.clear();
}

// An empty reader restores the default one. Documents already cached stay as they are.
void LayoutDocumentCache::setFileReader(FileReader reader) {
    std::lock_guard<std::mutex> lock(mMutex);
    mReader = reader ? std::move(reader) : FileReader(readPlainFile);
}

std::shared_ptr<const LayoutDocument> LayoutDocumentCache::parseFile(
    const std::string& fileName, std::vector<LayoutDiagnostic>& diagnostics) {
    std::string text;
    FileReader reader;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Copied so the reading and parsing run without the lock, and a concurrent setFileReader()
        // cannot replace the function during its call.
        reader = mReader;
    }
    if (!reader || !reader(fileName, text)) {
        diagnostics.push_back({true, "$", "file not found"});
        return nullptr;
    }
    return LayoutDocument::parse(text, fileName, diagnostics);
}

}  // namespace engine
