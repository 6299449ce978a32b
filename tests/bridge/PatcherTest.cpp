// The start-up patcher through the bridge and the real host against a loopback content server:
// the game chooses the files, progress runs to 100, completion comes exactly once (also with the
// server down, keeping the last good catalog), and the URL -> local file mapping answers.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BridgeJvm.h"
#include "LoopbackServer.h"
#include "NuGamePatcher.h"
#include "TitleStandIn.h"
#include "json/json.h"
#include "support/TestPaths.h"

namespace {

using bridgetest::LoopbackServer;
using bridgetest::TitleStandIn;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The address of a loopback port that was just closed: connections are refused.
std::string closedPortBase() {
    auto server = std::make_unique<LoopbackServer>();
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

class PatcherTest : public ::testing::Test {
  protected:
    void SetUp() override { bridgetest::startJvm(); }
    void TearDown() override { EXPECT_EQ(bridgetest::vmMessages().find("WARNING"), std::string::npos); }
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

TEST_F(PatcherTest, AFirstRunWithNoServerStillCompletesOnce) {
    bridgetest::setHostProperty("beatling.contentBase", closedPortBase());
    patch();
    EXPECT_EQ(title.completions, 1);
    EXPECT_TRUE(title.catalogs.empty());
    EXPECT_EQ(patcher->getListConfig(), "");
}

TEST_F(PatcherTest, PatchesFromTheLocalDemoContentRoot) {
    const std::string content = testing_support::sourceDir() + "/content";
    bridgetest::setHostProperty("beatling.contentBase", content);
    std::ifstream in(content + "/catalog.json");
    Json::Value catalog;
    ASSERT_TRUE(Json::Reader().parse(in, catalog));
    const Json::Value& first = catalog["item_list"][0];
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
        ASSERT_FALSE(path.empty()) << url;
        EXPECT_EQ(patcher->calcMD5(path.c_str()), file["checksum"].asString()) << url;
    }
    std::string chart =
        patcher->getTextDataFromUrl(first["levels"][0]["note_file"]["url"].asString().c_str());
    EXPECT_NE(chart.find("note_info"), std::string::npos);
}

}  // namespace
