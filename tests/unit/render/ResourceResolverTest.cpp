// One search list for the whole game: folders added through ResourceResolver and through
// FileUtils are the same list, so every reader finds the same file for the same name.

#include "engine/render/ResourceResolver.h"

#include <gtest/gtest.h>

#include "engine/platform/FileUtils.h"
#include "support/TempDataDir.h"

namespace {

using engine::FileUtils;
using engine::ResourceResolver;

// FileUtils is one shared instance, so the fixture saves its folder list and writable path,
// empties the list for the test and puts both back at the end.
class ResourceResolverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        savedPaths = files->getSearchPaths();
        savedWritable = files->getWritablePath();
        files->setSearchPaths({});
        // song.mp3 is in no search folder; it is found only because the writable path points at
        // this directory.
        files->setWritablePath(data.path());
    }
    void TearDown() override {
        // The resolver drops its folders before the saved list goes back, so its clearing cannot
        // touch the restored list.
        ResourceResolver::clearSearchPaths();
        files->setSearchPaths(savedPaths);
        files->setWritablePath(savedWritable);
    }
    FileUtils* files = FileUtils::getInstance();
    testing_support::TempDataDir assets, data;
    std::vector<std::string> savedPaths;
    std::string savedWritable;
};

TEST_F(ResourceResolverTest, BothAnswerTheSameFileForEveryName) {
    // The same name goes into two folders with different contents, so the text read later shows
    // which file was opened.
    assets.write("images/both.png", "images");
    assets.write("fonts/both.png", "fonts");
    assets.write("fonts/font.fnt", "font");
    data.write("song.mp3", "downloaded");
    ResourceResolver::addSearchPath(assets.path() + "/images");
    files->addSearchPath(assets.path() + "/fonts");
    EXPECT_EQ(files->getSearchPaths().size(), 2u);

    struct Case {
        const char* name;
        std::string expected;
    } cases[] = {
        {"both.png", assets.path() + "/images/both.png"},  // the first folder added wins
        {"font.fnt", assets.path() + "/fonts/font.fnt"},
        {"song.mp3", data.path() + "/song.mp3"},  // then the data directory
        {"missing.png", "missing.png"},
    };
    // Both classes are asked for each name; a name found nowhere comes back unchanged, not empty.
    for (const Case& c : cases) {
        EXPECT_EQ(ResourceResolver::fullPath(c.name), c.expected) << c.name;
        EXPECT_EQ(files->fullPathForFilename(c.name), c.expected) << c.name;
    }
    std::string text;
    ASSERT_TRUE(files->getFileData("both.png", text));
    EXPECT_EQ(text, "images");
    // No file exists at this path: an absolute name passes through without a search.
    EXPECT_EQ(ResourceResolver::fullPath("/an/absolute/path.png"), "/an/absolute/path.png");
}

TEST_F(ResourceResolverTest, ClearingTakesBackOnlyTheFoldersAddedHere) {
    assets.write("images/a.png", "a");
    assets.write("fonts/b.fnt", "b");
    files->addSearchPath(assets.path() + "/fonts");
    ResourceResolver::addSearchPath(assets.path() + "/images");
    // The trailing slash must not make a new entry: fonts plus images gives 2, not 3.
    ResourceResolver::addSearchPath(assets.path() + "/images/");  // the same folder once
    EXPECT_EQ(files->getSearchPaths().size(), 2u);
    ASSERT_EQ(files->fullPathForFilename("a.png"), assets.path() + "/images/a.png");

    // Only images goes. The fonts folder came in through FileUtils, so b.fnt still resolves
    // through both classes and one entry remains.
    ResourceResolver::clearSearchPaths();
    EXPECT_EQ(ResourceResolver::fullPath("a.png"), "a.png");
    EXPECT_EQ(files->fullPathForFilename("a.png"), "a.png");
    EXPECT_EQ(ResourceResolver::fullPath("b.fnt"), assets.path() + "/fonts/b.fnt");
    ASSERT_EQ(files->getSearchPaths().size(), 1u);
}

}  // namespace
