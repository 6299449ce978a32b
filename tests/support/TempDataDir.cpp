#include "support/TempDataDir.h"

#include <filesystem>
#include <fstream>
#include <random>

namespace testing_support {

TempDataDir::TempDataDir() {
    namespace fs = std::filesystem;
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = fs::temp_directory_path() / ("beatling-test-" + std::to_string(random()));
        std::error_code error;
        if (fs::create_directory(candidate, error)) {
            mPath = candidate.string();
            return;
        }
    }
}

TempDataDir::~TempDataDir() {
    std::error_code error;
    if (!mPath.empty()) std::filesystem::remove_all(mPath, error);
}

std::string TempDataDir::write(const std::string& relative, const std::string& contents) const {
    namespace fs = std::filesystem;
    fs::path full = fs::path(mPath) / relative;
    fs::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary);
    out << contents;
    return full.string();
}

}  // namespace testing_support
