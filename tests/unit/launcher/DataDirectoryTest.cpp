/*
 * Checks how the data folder is chosen and then made ready for use. The values that would come
 * from the environment are passed to resolve() as arguments, so the rules can be tried without
 * changing the process; prepare() works on the disk, inside a scratch folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "launcher/DataDirectory.h"
#include "support/TempDataDir.h"

namespace {

using launcher::DataDirectory;

TEST(DataDirectory, FollowsTheXdgRules) {
    EXPECT_EQ("/x/data/beatling", DataDirectory::resolve("", "/x/data", "/home/p"));
    // Unset, empty or relative XDG_DATA_HOME falls back to ~/.local/share.
    EXPECT_EQ("/home/p/.local/share/beatling", DataDirectory::resolve("", nullptr, "/home/p"));
    EXPECT_EQ("/home/p/.local/share/beatling", DataDirectory::resolve("", "", "/home/p"));
    EXPECT_EQ("/home/p/.local/share/beatling", DataDirectory::resolve("", "rel/data", "/home/p"));
    // A folder given outright wins over both others and comes back unchanged, without the
    // "beatling" part.
    EXPECT_EQ("given", DataDirectory::resolve("given", "/x/data", "/home/p"));
    // With no base to build on, the result is empty, and prepare() refuses an empty path.
    EXPECT_EQ("", DataDirectory::resolve("", nullptr, nullptr));
}

TEST(DataDirectory, PreparesANestedFolderAndRefusesAFile) {
    namespace fs = std::filesystem;
    testing_support::TempDataDir scratch("datadir");
    const fs::path base = scratch.path();
    std::string error;
    ASSERT_TRUE(DataDirectory::prepare((base / "a" / "b").string(), error)) << error;
    EXPECT_TRUE(fs::is_directory(base / "a" / "b"));
    EXPECT_TRUE(fs::is_empty(base / "a" / "b"));  // the write probe is gone

    // The temporary stream closes at the end of the statement, so the file is complete before
    // prepare() meets it.
    std::ofstream(base / "plain") << "x";
    EXPECT_FALSE(DataDirectory::prepare((base / "plain").string(), error));
    EXPECT_NE(std::string::npos, error.find("plain"));
    EXPECT_FALSE(DataDirectory::prepare("", error));
}

}  // namespace
