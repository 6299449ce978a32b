// The start-up patcher through the bridge and the real host against a loopback content server:
// the game chooses the files, progress runs to 100, completion comes exactly once (also with the
// server down, keeping the last good catalog), and the URL -> local file mapping answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BridgeJvm.h"
#include "LoopbackServer.h"
#include "TitleStandIn.h"
#include "bridge/HostJvm.h"
#include "bridge/NuGamePatcher.h"
#include "json/json.h"
#include "support/TestPaths.h"

namespace {

using bridgetest::LoopbackServer;
using bridgetest::TitleStandIn;

// Binary mode keeps the bytes as they are. A file that can't be opened reads as an empty string,
// so comparing it with real content fails.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The address of a loopback port that was just closed: connections are refused.
std::string closedPortBase() {
    auto server = std::make_unique<LoopbackServer>();
    // The string is built before the server is destroyed on return, so it names a port whose
    // listener has closed by the time the caller uses it.
    return server->url("/appdata/");
}

// A chart with one note to play.
std::string chartText(const std::string& id,
                      const std::string& notes = "{\"d\":1,\"c\":1,\"t\":1,\"f\":0,\"s\":1.5}") {
    return "{\"note_info\":{\"id\":\"" + id + "\",\"bpm\":120,\"beat\":4,\"notes\":[" + notes + "]}}";
}

// A catalog item with a song file and one level whose chart is `chartUrl` holding `chart`.
std::string item(const std::string& id, const std::string& chartUrl, const std::string& chart,
                 const std::string& title = "") {
    return "{\"id\":\"" + id + "\",\"title\":\"" + title + "\",\"song_file\":{\"url\":\"songs/" + id +
           ".wav\"},\"levels\":[{\"level\":1,\"note_id\":\"" + id + "_easy\",\"note_file\":{\"url\":\"" +
           chartUrl + "\",\"checksum\":\"" + bridgetest::md5Hex(chart) + "\"}}]}";
}

// Each test gets its own server and title. The patcher comes from sharedInstance() and isn't owned
// by the fixture.
class PatcherTest : public ::testing::Test {
  protected:
    void SetUp() override { bridgetest::startJvm(); }
    void TearDown() override { EXPECT_EQ(bridgetest::vmMessages().find("WARNING"), std::string::npos); }
    // A fatal assertion leaves just this helper, so the test body goes on to its own checks.
    void patch() { ASSERT_TRUE(bridgetest::patchOnce(title)); }

    NuGamePatcher* patcher = NuGamePatcher::sharedInstance();
    LoopbackServer server;
    TitleStandIn title;
};

TEST_F(PatcherTest, PatchesTheChosenFilesAndCompletesOnceAlsoWithTheServerDown) {
    std::string chart = chartText("song1_easy");
    std::string icon = "icon bytes";
    std::string chartUrl = "songs/song1_easy.json";  // relative to the content base, as the catalog has it
    std::string iconUrl = server.url("/appdata/song1.png");
    std::string badUrl = server.url("/appdata/song2.png");
    std::string catalog = "{\"item_list\":[" + item("song1", chartUrl, chart) + "],\"app_pref\":{}}";
    server.route("/appdata/catalog.json", {200, catalog});
    server.route("/appdata/songs/song1_easy.json", {200, chart});
    server.route("/appdata/song1.png", {200, icon});
    server.route("/appdata/song2.png", {200, "tampered"});
    title.answer = "[{\"url\":\"" + chartUrl + "\",\"checksum\":\"" + bridgetest::md5Hex(chart) +
                   "\",\"size\":" + std::to_string(chart.size()) + "},{\"url\":\"" + iconUrl +
                   "\",\"checksum\":\"" + bridgetest::md5Hex(icon) + "\"},{\"url\":\"" + badUrl +
                   "\",\"checksum\":\"" + bridgetest::md5Hex("original") + "\"}]";
    bridgetest::setHostProperty("beatling.contentBase", server.url("/appdata/"));

    patch();
    EXPECT_EQ(title.completions, 1);
    ASSERT_EQ(title.catalogs.size(), 1u);
    EXPECT_EQ(title.catalogs[0], catalog);
    ASSERT_FALSE(title.percents.empty());
    EXPECT_FLOAT_EQ(title.percents.front(), 0.0f);
    EXPECT_FLOAT_EQ(title.percents.back(), 100.0f);
    EXPECT_EQ(patcher->getListConfig(), catalog);
    EXPECT_EQ(patcher->getTextDataFromUrl(chartUrl.c_str()), chart);
    EXPECT_EQ(readFile(patcher->getPatchFilePath(iconUrl.c_str())), icon);
    EXPECT_TRUE(patcher->isPatchFileExist(iconUrl.c_str()));
    EXPECT_EQ(patcher->calcMD5(patcher->getPatchFilePath(iconUrl.c_str()).c_str()), bridgetest::md5Hex(icon));
    EXPECT_EQ(patcher->getPatchFilePath(badUrl.c_str()), "") << "a file that fails its checksum is not kept";
    EXPECT_FALSE(patcher->isPatchFileExist(badUrl.c_str()));

    // Server down: one completion still comes, and the last good catalog stays in use.
    title = TitleStandIn();
    bridgetest::setHostProperty("beatling.contentBase", closedPortBase());
    patch();
    EXPECT_EQ(title.completions, 1);
    EXPECT_EQ(patcher->getListConfig(), catalog);
    EXPECT_EQ(patcher->getTextDataFromUrl(chartUrl.c_str()), chart);

    // A broken catalog from the server does not replace the last good one either.
    title = TitleStandIn();
    server.route("/appdata/catalog.json", {200, "{\"item_list\": [ broken"});
    bridgetest::setHostProperty("beatling.contentBase", server.url("/appdata/"));
    patch();
    EXPECT_EQ(title.completions, 1);
    EXPECT_EQ(patcher->getListConfig(), catalog);
}

// A catalog is kept only with what it proves playable, item by item, and a new chart that cannot
// be played never takes the place of the one it would overwrite.
TEST_F(PatcherTest, ACatalogKeepsOnlyWhatItProvesPlayableAndAFailingItemKeepsItsLastGoodVersion) {
    bridgetest::setHostProperty("beatling.contentBase", server.url("/appdata/"));
    const std::string chart1 = chartText("song1_easy"), chart2 = chartText("song2_easy");
    server.route("/appdata/songs/one.json", {200, chart1});
    server.route("/appdata/songs/two.json", {200, chart2});
    const std::string good = "{\"item_list\":[" + item("song1", "songs/one.json", chart1, "old") + "," +
                             item("song2", "songs/two.json", chart2) + "]}";
    server.route("/appdata/catalog.json", {200, good});
    title.answer = "[{\"url\":\"songs/one.json\",\"checksum\":\"" + bridgetest::md5Hex(chart1) +
                   "\"},{\"url\":\"songs/two.json\",\"checksum\":\"" + bridgetest::md5Hex(chart2) + "\"}]";
    patch();
    ASSERT_EQ(patcher->getListConfig(), good);

    // The right shape with nothing playable in it, or an empty list: neither replaces the last
    // good catalog.
    for (const char* nothing : {"{\"item_list\":[{\"id\":\"x\"}]}", "{\"item_list\":[]}"}) {
        title = TitleStandIn();
        server.route("/appdata/catalog.json", {200, nothing});
        patch();
        EXPECT_EQ(title.completions, 1);
        EXPECT_EQ(patcher->getListConfig(), good) << nothing;
    }

    // Song 1 comes with a new chart at the same address with nothing to play, song 2 is as it
    // was, song 3 has no song file: song 1 keeps its last good version and its chart, song 3
    // is left out.
    const std::string broken = chartText("song1_easy", "");
    server.route("/appdata/songs/one.json", {200, broken});
    const std::string next = "{\"item_list\":[" + item("song1", "songs/one.json", broken, "new") + "," +
                             item("song2", "songs/two.json", chart2) +
                             ",{\"id\":\"song3\",\"levels\":[]}],\"app_pref\":{\"a\":1}}";
    server.route("/appdata/catalog.json", {200, next});
    title = TitleStandIn();
    title.answer = "[{\"url\":\"songs/one.json\",\"checksum\":\"" + bridgetest::md5Hex(broken) + "\"}]";
    patch();
    Json::Value kept;
    ASSERT_TRUE(Json::Reader().parse(patcher->getListConfig(), kept)) << patcher->getListConfig();
    ASSERT_EQ(kept["item_list"].size(), 2u) << patcher->getListConfig();
    EXPECT_EQ(kept["item_list"][0]["id"].asString(), "song1");
    EXPECT_EQ(kept["item_list"][0]["title"].asString(), "old");
    EXPECT_EQ(kept["item_list"][1]["id"].asString(), "song2");
    EXPECT_EQ(kept["app_pref"]["a"].asInt(), 1) << "the rest of the new catalog is taken";
    EXPECT_EQ(patcher->getTextDataFromUrl("songs/one.json"), chart1) << "the playable chart stays";
}

// A catalog past its size (a server's 40 MB) or its count of items is refused before it is
// parsed or kept; the last good one stays, and the host keeps running within its heap.
TEST_F(PatcherTest, ACatalogPastItsSizeOrItemCountIsRefusedAndTheLastGoodOneStays) {
    bridgetest::setHostProperty("beatling.contentBase", server.url("/appdata/"));
    const std::string chart = chartText("song1_easy");
    server.route("/appdata/songs/one.json", {200, chart});
    const std::string good = "{\"item_list\":[" + item("song1", "songs/one.json", chart) + "]}";
    server.route("/appdata/catalog.json", {200, good});
    patch();
    ASSERT_EQ(patcher->getListConfig(), good);
    std::string many;
    for (int i = 0; i <= 1000; ++i)
        many += (i ? "," : "") + item("s" + std::to_string(i), "songs/one.json", chart);
    for (const std::string& big :
         {"{\"item_list\":[" + item("song1", "songs/one.json", chart, std::string(40 << 20, 'x')) + "]}",
          "{\"item_list\":[" + many + "]}"}) {
        title = TitleStandIn();
        server.route("/appdata/catalog.json", {200, big});
        patch();
        EXPECT_EQ(title.completions, 1);
        EXPECT_EQ(patcher->getListConfig(), good) << big.size();
    }
}

// A chart past its size (a server's million notes, 48 MB) is refused before it is read, as the
// game refuses it: it never takes the place of the playable chart at its address, and its item
// keeps its last good version.
TEST_F(PatcherTest, AChartPastItsSizeIsRefusedBeforeItIsReadAndTheLastGoodChartStays) {
    bridgetest::setHostProperty("beatling.contentBase", server.url("/appdata/"));
    const std::string chart = chartText("song1_easy");
    server.route("/appdata/songs/one.json", {200, chart});
    const std::string good = "{\"item_list\":[" + item("song1", "songs/one.json", chart, "old") + "]}";
    server.route("/appdata/catalog.json", {200, good});
    title.answer = "[{\"url\":\"songs/one.json\",\"checksum\":\"" + bridgetest::md5Hex(chart) + "\"}]";
    patch();
    ASSERT_EQ(patcher->getTextDataFromUrl("songs/one.json"), chart);

    // One note to play, and 5 MB of words beside it: a chart in every way but its size.
    const std::string huge = "{\"note_info\":{\"id\":\"song1_easy\",\"bpm\":120,\"beat\":4,\"about\":\"" +
                             std::string(5 << 20, 'x') +
                             "\",\"notes\":[{\"d\":1,\"c\":1,\"t\":1,\"f\":0,\"s\":1.5}]}}";
    server.route("/appdata/songs/one.json", {200, huge});
    server.route("/appdata/catalog.json",
                 {200, "{\"item_list\":[" + item("song1", "songs/one.json", huge, "new") + "]}"});
    title = TitleStandIn();
    title.answer = "[{\"url\":\"songs/one.json\",\"checksum\":\"" + bridgetest::md5Hex(huge) +
                   "\",\"size\":" + std::to_string(huge.size()) + "}]";
    patch();
    EXPECT_EQ(title.completions, 1);
    EXPECT_TRUE(patcher->getTextDataFromUrl("songs/one.json") == chart) << "the playable chart stays";
    EXPECT_EQ(patcher->getListConfig(), good);
}

TEST_F(PatcherTest, AFirstRunWithNoServerStillCompletesOnce) {
    bridgetest::setHostProperty("beatling.contentBase", closedPortBase());
    patch();
    EXPECT_EQ(title.completions, 1);
    // With no server and no earlier catalog there is nothing to offer, so the title isn't asked
    // for a selection, yet the completion still has to arrive.
    EXPECT_TRUE(title.catalogs.empty());
    EXPECT_EQ(patcher->getListConfig(), "");
}

// The file a stopped download of `url` (to end with `checksum`) keeps in the content store, as
// the host names it.
std::string resumePart(const std::string& url, const std::string& checksum) {
    // The VM the test runs (starting it again would give the host a fresh data folder).
    JNIEnv* env = HostJvm::env();
    if (!env) {
        ADD_FAILURE() << "no VM";
        return "";
    }
    jclass store = env->FindClass("org/beatling/host/ContentStore");
    jobject instance = env->CallStaticObjectMethod(
        store, env->GetStaticMethodID(store, "get", "()Lorg/beatling/host/ContentStore;"));
    EXPECT_FALSE(env->ExceptionCheck());
    jstring jurl = env->NewStringUTF(url.c_str());
    jstring jsum = env->NewStringUTF(checksum.c_str());
    jobject path =
        env->CallObjectMethod(instance,
                              env->GetMethodID(store, "resumeFileFor",
                                               "(Ljava/lang/String;Ljava/lang/String;)Ljava/nio/file/Path;"),
                              jurl, jsum);
    EXPECT_FALSE(env->ExceptionCheck());
    jstring text = static_cast<jstring>(env->CallObjectMethod(
        path, env->GetMethodID(env->GetObjectClass(path), "toString", "()Ljava/lang/String;")));
    EXPECT_FALSE(env->ExceptionCheck());
    const char* chars = env->GetStringUTFChars(text, nullptr);
    std::string result = chars;
    env->ReleaseStringUTFChars(text, chars);
    for (jobject local : {static_cast<jobject>(store), instance, static_cast<jobject>(jurl),
                          static_cast<jobject>(jsum), path, static_cast<jobject>(text)})
        env->DeleteLocalRef(local);
    return result;
}

// A download stopped under one catalog keeps its part for going on later; once the catalog in
// use no longer names the file, or names it with another checksum, nothing can go on from the
// part, and the patch removes it. With no catalog at all yet, nothing is judged and all stay.
TEST_F(PatcherTest, PartsOfStoppedDownloadsThatNoFileOfTheCatalogGoesOnFromAreRemoved) {
    const std::string chart = chartText("song1_easy");
    const std::string chartUrl = "songs/song1_easy.json";
    const std::string catalog = "{\"item_list\":[" + item("song1", chartUrl, chart) + "]}";
    const std::string ofTheSong = resumePart("songs/song1.wav", "");                 // the catalog's
    const std::string ofTheChart = resumePart(chartUrl, bridgetest::md5Hex(chart));  // the catalog's
    const std::string ofAnOldChart = resumePart(chartUrl, bridgetest::md5Hex("an older chart"));
    const std::string ofAGoneSong = resumePart("songs/gone.wav", "0123456789abcdef0123456789abcdef");
    const std::string notAPart = std::filesystem::path(ofTheSong).parent_path() / "kept.bin";
    for (const std::string& file : {ofTheSong, ofAnOldChart, ofAGoneSong, notAPart})
        std::ofstream(file, std::ios::binary) << "half a file";

    bridgetest::setHostProperty("beatling.contentBase", closedPortBase());
    patch();
    ASSERT_EQ(patcher->getListConfig(), "");
    for (const std::string& file : {ofTheSong, ofAnOldChart, ofAGoneSong, notAPart})
        EXPECT_TRUE(std::filesystem::exists(file)) << file << ": removed with no catalog to judge by";

    server.route("/appdata/catalog.json", {200, catalog});
    server.route("/appdata/songs/song1_easy.json", {200, chart});
    title = TitleStandIn();
    title.answer = "[{\"url\":\"" + chartUrl + "\",\"checksum\":\"" + bridgetest::md5Hex(chart) + "\"}]";
    bridgetest::setHostProperty("beatling.contentBase", server.url("/appdata/"));
    patch();
    ASSERT_EQ(patcher->getListConfig(), catalog);
    EXPECT_TRUE(std::filesystem::exists(ofTheSong)) << "the part of a file of the catalog goes on later";
    EXPECT_FALSE(std::filesystem::exists(ofTheChart)) << "the chart came whole";
    EXPECT_FALSE(std::filesystem::exists(ofAnOldChart)) << "the part of a file that changed on the server";
    EXPECT_FALSE(std::filesystem::exists(ofAGoneSong)) << "the part of a file the catalog no longer names";
    EXPECT_TRUE(std::filesystem::exists(notAPart));
}

TEST_F(PatcherTest, PatchesFromTheLocalDemoContentRoot) {
    const std::string content = testing_support::sourceDir() + "/content";
    // The base is a plain folder path here, not an http URL, so this run needs no server.
    bridgetest::setHostProperty("beatling.contentBase", content);
    std::ifstream in(content + "/catalog.json");
    Json::Value catalog;
    ASSERT_TRUE(Json::Reader().parse(in, catalog));
    // A reference into catalog, which must stay alive and unchanged while first is in use.
    const Json::Value& first = catalog["item_list"][0];
    // Whole file entries are copied, so each keeps the url and checksum that the loop below
    // compares with the patched file.
    Json::Value selection(Json::arrayValue);
    selection.append(first["icon_file"]);
    selection.append(first["preview_song"]);
    for (const Json::Value& level : first["levels"])
        selection.append(level["note_file"]);
    title.answer = Json::FastWriter().write(selection);

    patch();
    EXPECT_EQ(title.completions, 1);
    ASSERT_EQ(title.catalogs.size(), 1u);
    EXPECT_FLOAT_EQ(title.percents.back(), 100.0f);
    for (const Json::Value& file : selection) {
        std::string url = file["url"].asString();
        std::string path = patcher->getPatchFilePath(url.c_str());
        // Fatal, since an empty path would leave calcMD5() with no file to read; the URL in the
        // message tells which entry failed.
        ASSERT_FALSE(path.empty()) << url;
        EXPECT_EQ(patcher->calcMD5(path.c_str()), file["checksum"].asString()) << url;
    }
    // Reads the first level's chart back as text, which covers the text lookup as well as the path
    // lookup above.
    std::string chart =
        patcher->getTextDataFromUrl(first["levels"][0]["note_file"]["url"].asString().c_str());
    EXPECT_NE(chart.find("note_info"), std::string::npos);
}

}  // namespace
