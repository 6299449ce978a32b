/*
 * Claims an unused random folder name on construction, writes files below it, and deletes the tree
 * on destruction; an empty path marks a folder that could not be made.
 */
#include "support/TempDataDir.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>

namespace testing_support {

TempDataDir::TempDataDir(const std::string& tag) {
    namespace fs = std::filesystem;
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = fs::temp_directory_path() / ("beatling-" + tag + "-" + std::to_string(random()));
        std::error_code error;
        // True only when this call made the folder; an existing name or an error gives false and
        // the loop draws another number.
        if (fs::create_directory(candidate, error)) {
            mPath = candidate.string();
            return;
        }
    }
}

const TempDataDir& TempDataDir::forProgram(const std::string& tag) {
    // Destroyed with the program's statics, which removes the folders.
    static std::map<std::string, std::unique_ptr<TempDataDir>> folders;
    std::unique_ptr<TempDataDir>& folder = folders[tag];
    // Only a tag's first request makes a folder; later ones share it.
    if (!folder) folder = std::make_unique<TempDataDir>(tag);
    return *folder;
}

TempDataDir::~TempDataDir() {
    std::error_code error;
    if (!mPath.empty()) std::filesystem::remove_all(mPath, error);
}

std::string TempDataDir::write(const std::string& relative, const std::string& contents) const {
    namespace fs = std::filesystem;
    fs::path full = fs::path(mPath) / relative;
    // An ofstream does not create missing parent folders.
    fs::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary);
    out << contents;
    return full.string();
}

}  // namespace testing_support
