#pragma once
// Parsed layout documents by file name. A file is read and parsed on its first use only; every
// later load builds from the cached document, so widgets that spawn many times a second (note
// views, hit effects) cost no file access and no parsing.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/layout/LayoutDocument.h"

namespace engine {

class LayoutDocumentCache {
  public:
    // Reads a layout file's text by its name; answers false when there is no such file.
    using FileReader = std::function<bool(const std::string& name, std::string& text)>;

    static LayoutDocumentCache* getInstance();

    // The document for a file name, or null when it cannot be read or is not a valid layout
    // (the reason is logged once, with the file and the JSON path). Failures are remembered
    // too, so a broken file is not re-read on every spawn.
    std::shared_ptr<const LayoutDocument> get(const std::string& fileName);

    // Parses `text` as if it were the file `fileName` and caches the result; for tests and
    // generated layouts.
    std::shared_ptr<const LayoutDocument> addFromText(const std::string& fileName, const std::string& text);

    bool isCached(const std::string& fileName) const;
    // Forgets one document, or all of them (the next load reads the file again).
    void remove(const std::string& fileName);
    void clear();

    // Replaces how files are read (by default through the engine's file search paths).
    void setFileReader(FileReader reader);

    // Counts files actually read and parsed; lets tests and benchmarks prove that the cache works.
    int parseCount() const { return mParseCount; }

    // Reads and parses without caching or logging, for the linter: answers the document (or null)
    // and every diagnostic.
    std::shared_ptr<const LayoutDocument> parseFile(const std::string& fileName,
                                                    std::vector<LayoutDiagnostic>& diagnostics);

  private:
    LayoutDocumentCache();

    std::shared_ptr<const LayoutDocument> parseAndLog(const std::string& fileName, const std::string& text);

    mutable std::mutex mMutex;
    std::unordered_map<std::string, std::shared_ptr<const LayoutDocument>> mDocuments;
    FileReader mReader;
    int mParseCount = 0;
};

}  // namespace engine
