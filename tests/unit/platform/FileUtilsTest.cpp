/*
 * Exercises file lookup, reading and writing against temporary directories. The fixture points the
 * shared FileUtils at two search paths and a writable directory, and the tests then check lookup
 * order, absolute paths, failure reporting and replacement of existing files.
 */
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>

#include "support/TempDataDir.h"

namespace {

using engine::FileUtils;

// FileUtils is a singleton, so its paths are saved before each test and put back afterwards;
// otherwise later tests would look in this test's temporary directories.
class Files : public ::testing::Test {
  protected:
    void SetUp() override {
        saved = files->getSearchPaths();
        savedWritable = files->getWritablePath();
        files->setSearchPaths({assets.path() + "/first", assets.path() + "/second"});
        files->setWritablePath(data.path());
    }
    void TearDown() override {
        files->setSearchPaths(saved);
        files->setWritablePath(savedWritable);
    }
    FileUtils* files = FileUtils::getInstance();
    testing_support::TempDataDir assets, data;
    std::vector<std::string> saved;
    std::string savedWritable;
};

TEST_F(Files, SearchPathsAreTriedInOrderThenTheWritableDirectory) {
    // The second directory's copy is written first, so creation order cannot explain why the first
    // one wins.
    assets.write("second/both.txt", "second");
    assets.write("first/both.txt", "first");
    assets.write("second/only-second.txt", "2");
    data.write("downloaded.txt", "data");
    EXPECT_EQ(files->fullPathForFilename("both.txt"), assets.path() + "/first/both.txt");
    EXPECT_EQ(files->getStringFromFile("both.txt"), "first");
    EXPECT_EQ(files->getStringFromFile("only-second.txt"), "2");
    EXPECT_EQ(files->getStringFromFile("downloaded.txt"), "data");
    // A name that is not found comes back unchanged, so the result alone does not prove that a
    // file exists.
    EXPECT_EQ(files->fullPathForFilename("missing.txt"), "missing.txt");
    EXPECT_FALSE(files->isFileExist("missing.txt"));
    EXPECT_TRUE(files->isFileExist("downloaded.txt"));
    EXPECT_EQ(files->getWritablePath(), data.path() + "/");
}

TEST_F(Files, AbsolutePathsAreUsedAsTheyStand) {
    std::string path = data.write("sub/song.json", "{\"notes\":[]}");
    EXPECT_EQ(files->fullPathForFilename(path), path);
    std::string text;
    EXPECT_TRUE(files->getFileData(path, text));
    EXPECT_EQ(text, "{\"notes\":[]}");
    EXPECT_FALSE(files->isFileExist(data.path() + "/sub")) << "a directory is not a file";
}

TEST_F(Files, FailedReadsSayWhyAndLeaveNothing) {
    data.write("big.bin", std::string(100, 'x'));
    std::string text = "stale", why;
    // The limit is 10 bytes and the file has 100. The old content of text must go too, so that a
    // caller cannot mistake it for the file's.
    EXPECT_FALSE(files->getFileData("big.bin", text, &why, 10));
    EXPECT_TRUE(text.empty());
    EXPECT_NE(why.find("larger"), std::string::npos);
    EXPECT_FALSE(files->getFileData("nowhere.bin", text, &why));
    EXPECT_EQ(why, "no such file");
    data.write("empty.txt", "");
    // An empty file is a success; only the return value tells it from a failed read.
    EXPECT_TRUE(files->getFileData("empty.txt", text, &why));
    EXPECT_TRUE(text.empty());
}

TEST_F(Files, WritesReplaceTheFileWhole) {
    std::string path = data.path() + "/props.json";
    EXPECT_TRUE(files->writeStringToFile("one", path));
    EXPECT_TRUE(files->writeStringToFile("two", path));
    EXPECT_EQ(files->getStringFromFile(path), "two");
    EXPECT_FALSE(files->isFileExist(path + ".tmp"));
    // Missing parent directories are not created; the write reports failure.
    EXPECT_FALSE(files->writeStringToFile("x", data.path() + "/no/such/dir/file"));
}

}  // namespace
