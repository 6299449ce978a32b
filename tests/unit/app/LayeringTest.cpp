// Every folder of the product includes others only down the layers docs/architecture.md draws,
// names the folder of what it includes from elsewhere ("bridge/JniCall.h", never a bare
// "JniCall.h"), and links in CMake exactly the libraries its code includes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

// One row of the layer table. The permissions are direct, not inherited: an area that may include
// another gets nothing that other one may include unless it is listed here too. The area itself is
// left out of its own list, because readIncludes accepts own-area includes before it consults the
// list.
struct Area {
    // Written without a trailing slash, since areaOf adds one when it compares prefixes.
    std::string folder;                // below the source tree
    // An empty name exempts the area from the link test; its includes are still checked.
    std::string library;               // the CMake library its sources build, or empty
    std::set<std::string> mayInclude;  // other areas
};

// The three lowest areas, which the layers built on top of them may all include.
const std::set<std::string> kBase = {"engine", "bridge", "toolkit"};

// Takes the set by value, so passing kBase extends a copy and leaves the shared constant as it
// was. A name already present is simply absorbed.
std::set<std::string> with(std::set<std::string> set, std::initializer_list<const char*> more) {
    for (const char* name : more)
        set.insert(name);
    return set;
}

// Each area, keyed by the name its includes use ("gameplay/Song.h" is the gameplay layer's).
const std::map<std::string, Area>& areas() {
    // Built once, on the first call from a running test, by which time the namespace-level kBase
    // it copies from has been initialised.
    static const std::map<std::string, Area> table = {
        {"engine", {"engine", "", {}}},
        {"bridge", {"bridge", "beatling_bridge", {"engine"}}},
        {"toolkit", {"toolkit", "beatling_toolkit", {"engine"}}},
        {"gameplay", {"Classes/gameplay", "beatling_gameplay", kBase}},
        {"common", {"Classes/common", "beatling_common", with(kBase, {"gameplay"})}},
        {"widgets", {"Classes/widgets", "beatling_widgets", with(kBase, {"common", "gameplay"})}},
        {"play", {"Classes/play", "beatling_play", with(kBase, {"widgets", "common", "gameplay"})}},
        {"start", {"Classes/start", "beatling_start", with(kBase, {"common", "gameplay"})}},
        {"home", {"Classes/home", "beatling_home", with(kBase, {"play", "widgets", "common", "gameplay"})}},
        {"app",
         {"Classes/app", "beatling_app",
          with(kBase, {"home", "start", "play", "widgets", "common", "gameplay"})}},
        {"testing", {"testing", "beatling_testing", with(kBase, {"gameplay"})}},
        {"launcher",
         {"launcher", "",
          with(kBase, {"gameplay", "common", "widgets", "play", "start", "home", "app", "testing"})}},
        {"web",
         {"web", "",
          with(kBase,
               {"gameplay", "common", "widgets", "play", "start", "home", "app", "testing", "launcher"})}},
        {"layoutlint", {"tools/layoutlint", "", {"engine"}}},
    };
    return table;
}

// The area a file of the tree belongs to, or empty.
std::string areaOf(const fs::path& relative) {
    // The generic form uses forward slashes on every platform, as the folders in the table do.
    const std::string path = relative.generic_string();
    // The longest matching folder wins, so an area nested inside another would claim its own
    // files. The added slash keeps "Classes/play" from matching a sibling whose name merely starts
    // the same way: "Classes/play/X.cpp" matches "Classes/play/", while "Classes/player/X.cpp"
    // does not.
    std::string best;
    for (const auto& [name, area] : areas())
        if (path.rfind(area.folder + "/", 0) == 0 &&
            area.folder.size() > (best.empty() ? 0 : areas().at(best).folder.size()))
            best = name;
    // Still empty when no folder matched, which readIncludes reports as a homeless file.
    return best;
}

// The comparison is exact, so files with another extension, such as .hpp, are not scanned at all.
bool isSource(const fs::path& path) {
    const std::string ext = path.extension().string();
    return ext == ".h" || ext == ".cpp" || ext == ".c";
}

// The product's C++ files: everything but the tests, the build and the content.
std::vector<fs::path> productSources(const fs::path& root) {
    std::vector<fs::path> files;
    // This list is separate from areas(): a new top-level folder has to be added to both, or its
    // files are never read. Folders such as Classes and tools are scanned whole, so a source file
    // there outside each known area turns up as homeless.
    for (const char* top :
         {"engine", "bridge", "toolkit", "Classes", "testing", "launcher", "web", "tools"}) {
        // A missing folder is passed over here because the iterator would throw on it; the first
        // test reports areas whose folder does not exist.
        if (!fs::exists(root / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top))
            if (entry.is_regular_file() && isSource(entry.path())) files.push_back(entry.path());
    }
    return files;
}

// What one scan of the tree yields. The three lists hold readable messages or paths and should end
// up empty; the map feeds the comparison with CMake.
struct Findings {
    std::vector<std::string> upward, unnamed, homeless;
    std::map<std::string, std::set<std::string>> uses;  // area -> the other areas it includes
    // Counts each quoted include found, even those resolved beside the includer, so a test can
    // tell a clean tree from a scan that read nothing.
    int includes = 0;
};

Findings readIncludes(const fs::path& root) {
    // Matches quoted includes only; system headers in angle brackets are ignored. The raw string
    // needs its "re" delimiter because the pattern itself contains a parenthesis followed by a
    // quote, which would end a plain raw string early.
    const std::regex include(R"re(^\s*#\s*include\s+"([^"]+)")re");
    Findings found;
    for (const fs::path& file : productSources(root)) {
        const fs::path relative = fs::relative(file, root);
        const std::string area = areaOf(relative);
        // Without an area there are no permissions to check against, so the file is reported once
        // and its includes are not read.
        if (area.empty()) {
            found.homeless.push_back(relative.generic_string());
            continue;
        }
        std::ifstream in(file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch match;
            if (!std::regex_search(line, match, include)) continue;
            ++found.includes;
            const std::string target = match[1];
            const std::string where = relative.generic_string() + ":" + std::to_string(number);
            // Has to come before the test for a bare name, or a header included from its own
            // folder would be reported as unnamed.
            if (fs::exists(file.parent_path() / target)) continue;  // beside the includer: its own area
            // For "bridge/JniCall.h" this is "bridge". For a bare "JniCall.h" there is no slash
            // and the whole name is kept, so the next condition tests for the slash separately.
            const std::string first = target.substr(0, target.find('/'));
            if (target.find('/') == std::string::npos || !areas().count(first)) {
                found.unnamed.push_back(where + " includes \"" + target + "\"");
                continue;
            }
            // Own-area includes stay out of the map, so no library is expected to link itself.
            if (first == area) continue;
            // Recorded before the permission check, so a forbidden include still counts as a use
            // when the links are compared.
            found.uses[area].insert(first);
            if (!areas().at(area).mayInclude.count(first))
                found.upward.push_back(where + " includes " + first + "/");
        }
    }
    return found;
}

// Each product library's beatling_* dependencies, as its CMakeLists.txt declares them.
std::map<std::string, std::set<std::string>> declaredLinks(const fs::path& root) {
    std::map<std::string, std::set<std::string>> links;
    // The first group is the library's name, the second its arguments up to the first closing
    // parenthesis, across line breaks.
    const std::regex call(R"(beatling_add_library\(\s*(\w+)([^)]*)\))");
    const std::regex word(R"(\S+)");
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const fs::path relative = fs::relative(entry.path(), root);
        // The first path component decides whether a file lies in the build or tests tree:
        // "Classes/app/CMakeLists.txt" gives "Classes" and is kept.
        const std::string first = relative.begin()->string();
        if (first == "build" || first == "tests" || entry.path().filename() != "CMakeLists.txt") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        // Kept in a named string because the regex iterators point into it throughout the loop; a
        // temporary would be gone by then.
        const std::string all = text.str();
        for (std::sregex_iterator it(all.begin(), all.end(), call), end; it != end; ++it) {
            const std::string args = (*it)[2];
            bool inDeps = false;
            // Indexing creates the entry even when no dependency follows, so a library that
            // declares none is still found as declared.
            auto& deps = links[(*it)[1]];
            for (std::sregex_iterator w(args.begin(), args.end(), word); w != end; ++w) {
                const std::string token = w->str();
                // Keywords switch collecting on and off. With "SOURCE_DIRS . DEPS beatling_engine
                // PRIVATE_DEPS beatling_bridge" the dot is skipped and both libraries are
                // collected, public and private alike.
                if (token == "DEPS" || token == "PRIVATE_DEPS") {
                    inDeps = true;
                } else if (token == "INCLUDE" || token == "SOURCE_DIRS") {
                    inDeps = false;
                } else if (inDeps && token.rfind("beatling_", 0) == 0) {
                    deps.insert(token);
                }
            }
        }
    }
    return links;
}

TEST(Layering, EveryIncludePointsDownTheLayersAndNamesItsFolder) {
    const fs::path root = testing_support::sourceDir();
    const Findings found = readIncludes(root);
    // A floor, because the empty-list checks below would also pass if the scan had read no files.
    EXPECT_GT(found.includes, 1000) << "the includes were not found";
    EXPECT_TRUE(found.homeless.empty()) << "files of no area: " << testing::PrintToString(found.homeless);
    EXPECT_TRUE(found.upward.empty()) << testing::PrintToString(found.upward);
    EXPECT_TRUE(found.unnamed.empty())
        << "include another folder's header by its folder: " << testing::PrintToString(found.unnamed);
    for (const auto& [name, area] : areas())
        EXPECT_TRUE(fs::is_directory(root / area.folder)) << "an area without its folder: " << area.folder;
}

// Compares in both directions: a linked library that no include uses fails just as an included one
// that is not linked.
TEST(Layering, EachLibraryLinksExactlyWhatItsCodeIncludes) {
    const fs::path root = testing_support::sourceDir();
    const Findings found = readIncludes(root);
    const auto links = declaredLinks(root);
    // The engine's row has no library name, which keeps it out of the loop below, so its target is
    // named here for the areas that include it.
    auto libraryOf = [](const std::string& area) {
        return area == "engine" ? std::string("beatling_engine") : areas().at(area).library;
    };
    int checked = 0;
    for (const auto& [name, area] : areas()) {
        if (area.library.empty()) continue;
        auto declared = links.find(area.library);
        // Must be fatal, as the iterator is dereferenced below.
        ASSERT_NE(declared, links.end()) << area.library << " is declared nowhere";
        std::set<std::string> wanted;
        // An area that includes no other has no entry, and then its library must link nothing of
        // the product.
        auto uses = found.uses.find(name);
        if (uses != found.uses.end())
            for (const std::string& used : uses->second)
                wanted.insert(libraryOf(used));
        // Targets whose name begins with beatling_engine count as one, since an include only shows
        // that engine/ is used and not which of them provides it.
        std::set<std::string> linked;
        for (const std::string& dep : declared->second)
            if (dep.rfind("beatling_engine", 0) == 0)
                linked.insert("beatling_engine");
            else
                linked.insert(dep);
        EXPECT_EQ(linked, wanted) << area.library << " links what its includes do not use, or misses one";
        ++checked;
    }
    // Ten of the fourteen areas name a library; engine, launcher, web and layoutlint do not.
    EXPECT_GE(checked, 10);
}

}  // namespace
