// The game's folders include one another only down the layers docs/architecture.md draws, so
// each library links after the ones it uses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

// Each layer and the layers it may include.
const std::map<std::string, std::set<std::string>> kMayInclude = {
    {"gameplay", {}},
    {"common", {"gameplay"}},
    {"widgets", {"common", "gameplay"}},
    {"play", {"widgets", "common", "gameplay"}},
    {"start", {"common", "gameplay"}},
    {"home", {"play", "widgets", "common", "gameplay"}},
    {"app", {"home", "start", "play", "widgets", "common", "gameplay"}},
};

// Reads the sources as text, line by line, and gathers all violations before failing, so one run
// lists every wrong include. For example, home may include "play/...", but play including
// "home/..." is reported with its file and line number.
TEST(Layering, EveryIncludeOfTheGamesFoldersPointsDownTheLayers) {
    const fs::path classes = fs::path(testing_support::sourceDir()) / "Classes";
    // Captures the first folder of a quoted include. Angle-bracket includes and quoted names
    // without a folder do not match and are passed over.
    const std::regex include(R"re(^\s*#\s*include\s+"(\w+)/[^"]+")re");
    std::set<std::string> folders;
    std::vector<std::string> wrong;
    int includes = 0;
    for (const auto& entry : fs::directory_iterator(classes)) {
        if (!entry.is_directory()) continue;
        const std::string layer = entry.path().filename().string();
        folders.insert(layer);
        auto allowed = kMayInclude.find(layer);
        // Stops the test at once, because the iterator is dereferenced below and must be valid.
        ASSERT_NE(allowed, kMayInclude.end()) << "a folder with no place among the layers: " << layer;
        for (const auto& file : fs::directory_iterator(entry.path())) {
            std::ifstream in(file.path());
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                std::smatch match;
                if (!std::regex_search(line, match, include)) continue;
                const std::string target = match[1];
                if (!kMayInclude.count(target)) continue;  // engine/, bridge headers and the like
                ++includes;
                // A folder may include itself, although the table does not list it.
                if (target != layer && !allowed->second.count(target))
                    wrong.push_back(layer + "/" + file.path().filename().string() + ":" +
                                    std::to_string(number) + " includes " + target + "/");
            }
        }
    }
    // Each folder was already found in the table, so equal sizes mean that both hold the same
    // names.
    EXPECT_EQ(folders.size(), kMayInclude.size()) << "a layer without its folder";
    // Without this floor, a pattern that matched nothing would let the test pass.
    EXPECT_GT(includes, 100) << "the includes were not found";
    EXPECT_TRUE(wrong.empty()) << testing::PrintToString(wrong);
}

}  // namespace
