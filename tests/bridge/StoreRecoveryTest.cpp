// What the host's stores do with damage left by crashes, bad disks and bad servers: a property
// file with broken lines keeps every readable key, temporary files of killed writes are swept,
// and a catalog of the wrong shape never replaces the last good one.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BridgeJvm.h"
#include "ChildProcess.h"
#include "LoopbackServer.h"
#include "TitleStandIn.h"
#include "bridge/HostJvm.h"
#include "bridge/NuGameContentProxy.h"
#include "bridge/NuGamePatcher.h"
#include "bridge/NuGameProperty.h"
#include "json/json.h"

namespace fs = std::filesystem;

namespace {

// Every key of a property file, as a restarted app would read it.
Json::Value dumpInFreshProcess(const std::string& file) {
    // A separate process has to load the file from disk, so values held in this test's JVM can't
    // hide a loss. Output that isn't JSON fails the test and is shown in the message.
    std::string out = bridgetest::runToEnd({JAVA_EXECUTABLE, "-Xmx64m", "-cp", HostJvm::hostJarPath(),
                                            "org.beatling.host.PropertyStore", "dump", file});
    Json::Value keys;
    EXPECT_TRUE(Json::Reader().parse(out, keys)) << out;
    return keys;
}

std::vector<std::string> namesIn(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> names;
    // An empty prefix matches every entry. The directory order is unspecified, so callers
    // expecting several names must sort them.
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) names.push_back(entry.path().filename());
    return names;
}

// The id of a process that has ended: nothing runs under it any more.
pid_t endedProcessId() {
    pid_t child = fork();
    // _exit() skips the exit handlers and buffered output that the child inherited from the test
    // process.
    if (child == 0) _exit(0);
    // Until it is waited for, an ended child remains as a zombie and its id still counts as taken.
    waitpid(child, nullptr, 0);
    return child;
}

class StoreRecoveryTest : public ::testing::Test {
  protected:
    void SetUp() override { bridgetest::startJvm(); }
    void TearDown() override { EXPECT_EQ(bridgetest::vmMessages().find("WARNING"), std::string::npos); }
};

TEST_F(StoreRecoveryTest, APropertyFileWithBrokenLinesKeepsEveryReadableKey) {
    const std::string header = "beatling-properties 1\n";
    const std::string good =
        "int\tpoint\t1200\nbool\tfirst_intro_shown\t1\nint\thighscore_twinkle_easy\t98000\n";
    // The same keys as the store writes them now, each line with its CRC-32.
    const std::string checked =
        "beatling-properties 2\nint\tpoint\t1200\t31de9948\nbool\tfirst_intro_shown\t1\t5e6de3f7\n"
        "int\thighscore_twinkle_easy\t98000\tb82080c2\n";
    struct Case {
        const char* name;
        std::string text;
        int keys;        // readable keys
        bool keptAside;  // the damaged original is kept next to the store
    } cases[] = {
        {"a byte-order mark", "\xEF\xBB\xBF" + header + good, 3, false},
        {"Windows line ends",
         "beatling-properties 1\r\nint\tpoint\t1200\r\nbool\tfirst_intro_shown\t1\r\n"
         "int\thighscore_twinkle_easy\t98000\r\n",
         3, false},
        {"one undecodable byte",
         header + "int\tpoint\t1200\nint\tstarrate_tw\xC3\x28_easy\t3\n"
                  "bool\tfirst_intro_shown\t1\nint\thighscore_twinkle_easy\t98000\n",
         3, true},
        {"a line cut short", header + good + "int\tmaintutor", 3, true},
        {"an unknown type", header + "long\tx\t1\n" + good, 3, true},
        {"a damaged header", "beatling-prop\xFF\n" + good, 3, true},
        {"a blank line", header + "\n" + good, 3, false},
        // The first format has no check per line, but a value that does not read as its type,
        // or a last line the end of the file cut off, is still no value.
        {"a NUL in a number", header + good + "int\tmaintutorial\t12" + std::string(1, '\0') + "45\n", 3,
         true},
        {"a number cut short at the end", header + good + "int\tmaintutorial\t1234", 3, true},
        {"a flag that is not one", header + good + "bool\tgentle_mode\tyes\n", 3, true},
        // The checked format: each line's check catches a cut, a split or a changed digit.
        {"checked lines", checked, 3, false},
        {"a checked value cut short", checked + "int\tmaintutorial\t1234\tc8c61da3\n", 3, true},
        {"a checked value with a changed digit", checked + "int\tmaintutorial\t12346\tc8c61da3\n", 3, true},
        {"a checked line split in two", checked + "int\tmaintutorial\t12\n345\tc8c61da3\n", 3, true},
        {"a checked line without its check", checked + "int\tmaintutorial\t12345\n", 3, true},
        // A damaged header costs no checked line: each line's own check proves it.
        {"checked lines under a damaged header",
         std::string("beatling-propert\xFF"
                     "es 2\n") +
             checked.substr(22),
         3, true},
        {"checked lines under a flipped header bit", "beatling-prkperties 2\n" + checked.substr(22), 3, true},
        {"checked lines under a header cut off", checked.substr(10), 3, true},
    };
    int index = 0;
    for (const Case& c : cases) {
        std::string dir = bridgetest::dataDir() + "/case" + std::to_string(index++);
        fs::create_directories(dir);
        std::ofstream(dir + "/properties.txt", std::ios::binary) << c.text;
        Json::Value keys = dumpInFreshProcess(dir + "/properties.txt");
        EXPECT_EQ(static_cast<int>(keys.size()), c.keys) << c.name << ": " << keys.toStyledString();
        EXPECT_EQ(keys["point"].asInt(), 1200) << c.name;
        EXPECT_TRUE(keys["first_intro_shown"].asBool()) << c.name;
        EXPECT_EQ(keys["highscore_twinkle_easy"].asInt(), 98000) << c.name;
        std::vector<std::string> aside = namesIn(dir, "properties.txt.broken-");
        EXPECT_EQ(aside.size(), c.keptAside ? 1u : 0u) << c.name;
        if (!aside.empty()) {
            std::ifstream in(dir + "/" + aside[0], std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.text)
                << c.name << ": not the original";
        }
        EXPECT_TRUE(fs::exists(dir + "/properties.txt")) << c.name;
    }
}

// A store file larger than the limit is read as a stream up to it (what fits is kept, the
// original is kept aside), in a host whose heap is far smaller than the file; a write that would
// pass the limit is refused and changes nothing.
TEST_F(StoreRecoveryTest, AStoreOfAnySizeReadsWithinItsLimitAndNoWritePassesIt) {
    const std::string dir = bridgetest::dataDir() + "/huge";
    fs::create_directories(dir);
    {
        std::ofstream out(dir + "/properties.txt", std::ios::binary);
        out << "beatling-properties 1\nint\tpoint\t1200\nint\tmaintutorial\t2\n";
        const std::string filler(1000, 'x');
        for (int i = 0; i < 40000; ++i)  // about 40 MB
            out << "string\tfiller_" << i << "\t" << filler << "\n";
    }
    Json::Value keys = dumpInFreshProcess(dir + "/properties.txt");
    EXPECT_EQ(keys["point"].asInt(), 1200);
    EXPECT_EQ(keys["maintutorial"].asInt(), 2);
    EXPECT_LT(keys.size(), 40000u);
    EXPECT_EQ(namesIn(dir, "properties.txt.broken-").size(), 1u);

    // Writes: one that fits goes in, one that would pass the limit is refused.
    NuGameProperty* store = NuGameProperty::sharedInstance();
    store->setString("small", "fits");
    store->setString("large", std::string(5 * 1024 * 1024, 'y').c_str());
    EXPECT_EQ(store->getString("small", ""), "fits");
    EXPECT_EQ(store->getString("large", "none"), "none");
    Json::Value saved = dumpInFreshProcess(bridgetest::dataDir() + "/properties.txt");
    EXPECT_EQ(saved["small"].asString(), "fits");
    EXPECT_FALSE(saved.isMember("large"));
}

// A pipe or a folder in the store's place is refused at once: nothing is read from it (a pipe
// would block for ever), nothing is written over it.
TEST_F(StoreRecoveryTest, APipeOrAFolderInTheStoresPlaceIsRefusedAtOnce) {
    for (const char* kind : {"pipe", "folder"}) {
        const std::string dir = bridgetest::dataDir() + "/" + kind;
        fs::create_directories(dir);
        const std::string file = dir + "/properties.txt";
        if (std::string(kind) == "pipe")
            ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
        else
            fs::create_directories(file);
        EXPECT_EQ(dumpInFreshProcess(file).size(), 0u) << kind;
        std::string out =
            bridgetest::runToEnd({JAVA_EXECUTABLE, "-cp", HostJvm::hostJarPath(),
                                  "org.beatling.host.PropertyStore", "set-int", file, "point", "5"});
        EXPECT_EQ(fs::is_regular_file(file), false) << kind << ": " << out;
    }
}

TEST_F(StoreRecoveryTest, TheGameReadsAndKeepsTheKeysOfADamagedStore) {
    // The store of this test's data folder opens at the first call below.
    std::ofstream(bridgetest::dataDir() + "/properties.txt", std::ios::binary)
        << "\xEF\xBB\xBF"
           "beatling-properties 1\nint\tpoint\t700\nint\tbad\xFF\t1\nint\tmaintutorial\t2\n";
    NuGameProperty* store = NuGameProperty::sharedInstance();
    // Read through the bridge, so the in-process store has to get past both the byte-order mark
    // and the bad line.
    EXPECT_EQ(store->getInt("point", 0), 700);
    EXPECT_EQ(store->getInt("maintutorial", 0), 2);
    // This write makes the store save its file again; the dump below reads the result.
    store->setInt("freesongtutorial", 1);
    // The rewritten file has every key that could be read, and no damage.
    Json::Value keys = dumpInFreshProcess(bridgetest::dataDir() + "/properties.txt");
    // The three keys are the two that survived and the new one; the entry with the undecodable
    // byte is gone.
    EXPECT_EQ(keys.size(), 3u) << keys.toStyledString();
    EXPECT_EQ(keys["point"].asInt(), 700);
    EXPECT_EQ(keys["maintutorial"].asInt(), 2);
    EXPECT_EQ(keys["freesongtutorial"].asInt(), 1);
}

TEST_F(StoreRecoveryTest, TemporaryFilesOfEndedProcessesAreSweptWhenTheStoresOpen) {
    const std::string dir = bridgetest::dataDir();
    const std::string content = dir + "/content";
    fs::create_directories(content);
    // The temporary names carry a process id, and the sweep is judged by whether that process
    // still runs. This id has ended, the one below has not.
    const std::string dead = std::to_string(endedProcessId());
    const std::string alive = std::to_string(getppid());  // runs as long as this test does
    for (const std::string& name :
         std::vector<std::string>{"properties.txt.tmp" + dead, "properties.txt.tmp" + alive})
        std::ofstream(dir + "/" + name) << "half a write";
    // The first three names hold a process id and a second number. The last has a single number,
    // so it names no running writer and is expected to go as well.
    for (const std::string& name :
         std::vector<std::string>{".part-" + dead + "-123.tmp", ".catalog-" + dead + "-9.tmp",
                                  ".part-" + alive + "-5.tmp", ".part-123.tmp"})
        std::ofstream(content + "/" + name) << "half a download";
    // A finished download without a temporary name must survive the sweep.
    std::ofstream(content + "/kept.mp3") << "a finished download";

    // Opening the stores (a read of each) sweeps what no running process is writing.
    NuGameProperty::sharedInstance()->getInt("point", 0);
    // The URL has no file here and the answer is ignored; the call is made to open the content
    // store.
    NuGameContentProxy::sharedInstance()->getFilePathFromUrl("songs/x.mp3");
    EXPECT_EQ(namesIn(dir, "properties.txt.tmp"), std::vector<std::string>{"properties.txt.tmp" + alive});
    // The empty prefix lists the whole folder, so an unexpected extra file fails the comparison
    // too. Sorting puts the name with the leading dot first.
    std::vector<std::string> left = namesIn(content, "");
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".part-" + alive + "-5.tmp", "kept.mp3"}));
}

TEST_F(StoreRecoveryTest, ACatalogOfTheWrongShapeKeepsTheLastGoodOne) {
    bridgetest::LoopbackServer server;
    bridgetest::setHostProperty("beatling.contentBase", server.url("/appdata/"));
    const std::string good =
        "{\"item_list\":[{\"id\":\"twinkle\",\"title\":\"Twinkle\",\"song_file\":{\"url\":\"songs/twinkle/"
        "song.mp3\"},"
        "\"levels\":[{\"level\":1,\"note_id\":\"twinkle_easy\",\"note_file\":{\"url\":\"songs/twinkle/"
        "easy.json\"}}]}]}";
    server.route("/appdata/catalog.json", {200, good});
    bridgetest::TitleStandIn first;
    ASSERT_TRUE(bridgetest::patchOnce(first));
    ASSERT_EQ(NuGamePatcher::sharedInstance()->getListConfig(), good);

    struct Case {
        const char* text;
        const char* why;  // what the host says
    } cases[] = {
        {"[]", "the catalog is not a JSON object"},
        {"{}", "the catalog has no \"item_list\" array"},
        {"{\"item_list\": 5}", "the catalog has no \"item_list\" array"},
        {"{\"item_list\": []}", "the catalog lists no songs"},
        {"{\"item_list\": [5]}", "no item of the catalog is playable (item 0: not an object)"},
        {"{\"item_list\": [{\"id\":\"a\"}, {\"title\":\"no id\"}]}",
         "no item of the catalog is playable (item 0 \"a\": no song file)"},
        {"{\"item_list\": [{\"id\": 7}]}", "no item of the catalog is playable (item 0: no id)"},
        // The right shape and nothing to play: an item with its song but no chart.
        {"{\"item_list\": [{\"id\":\"x\",\"song_file\":{\"url\":\"x.mp3\"},\"levels\":[{\"level\":1}]}]}",
         "no item of the catalog is playable (item 0 \"x\": no level with a chart)"},
    };
    for (const Case& c : cases) {
        server.route("/appdata/catalog.json", {200, c.text});
        bridgetest::TitleStandIn title;
        bridgetest::StderrCapture log;
        ASSERT_TRUE(bridgetest::patchOnce(title)) << c.text;
        EXPECT_EQ(NuGamePatcher::sharedInstance()->getListConfig(), good) << c.text;
        ASSERT_EQ(title.catalogs.size(), 1u) << c.text;
        EXPECT_EQ(title.catalogs[0], good) << c.text << ": the game is offered the last good catalog";
        EXPECT_EQ(log.count(c.why), 1) << c.text << " logged:\n" << log.text();
    }
    // As a restarted app without a network sees it.
    std::ifstream saved(bridgetest::dataDir() + "/content/catalog.json");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), good);
}

}  // namespace
