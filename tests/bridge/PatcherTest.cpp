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
    std::string chart = "{\"note_info\":[]}";
    std::string icon = "icon bytes";
    std::string chartUrl = "songs/song1_easy.json";  // relative to the content base, as the catalog has it
    std::string iconUrl = server.url("/appdata/song1.png");
    std::string badUrl = server.url("/appdata/song2.png");
    std::string catalog = "{\"item_list\":[{\"id\":\"song1\"}],\"app_pref\":{}}";
    // The routes stand for the content base plus the relative names: "/appdata/" and
    // "songs/song1_easy.json" meet in the second route, while the two images are asked for by full
    // URL.
    server.route("/appdata/catalog.json", {200, catalog});
    server.route("/appdata/songs/song1_easy.json", {200, chart});
    server.route("/appdata/song1.png", {200, icon});
    server.route("/appdata/song2.png", {200, "tampered"});
    // The selection has three entries: the chart with checksum and size, the icon with a checksum
    // and no size, and a file whose checksum is that of "original" although the server sends
    // "tampered".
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
    // Progress has to reach 100 even though one of the three files is rejected.
    EXPECT_FLOAT_EQ(title.percents.back(), 100.0f);
    EXPECT_EQ(patcher->getListConfig(), catalog);
    EXPECT_EQ(patcher->getTextDataFromUrl(chartUrl.c_str()), chart);
    EXPECT_EQ(readFile(patcher->getPatchFilePath(iconUrl.c_str())), icon);
    EXPECT_TRUE(patcher->isPatchFileExist(iconUrl.c_str()));
    EXPECT_EQ(patcher->calcMD5(patcher->getPatchFilePath(iconUrl.c_str()).c_str()), bridgetest::md5Hex(icon));
    // An empty path is the answer for a URL with no local file.
    EXPECT_EQ(patcher->getPatchFilePath(badUrl.c_str()), "") << "a file that fails its checksum is not kept";
    EXPECT_FALSE(patcher->isPatchFileExist(badUrl.c_str()));

    // Server down: one completion still comes, and the last good catalog stays in use.
    title = TitleStandIn();
    // The new title starts from zero completions; without that, patchOnce() would take the earlier
    // completion for this run's. The fixture's server is still up, so the outage comes from the
    // base pointing at a closed port.
    bridgetest::setHostProperty("beatling.contentBase", closedPortBase());
    patch();
    EXPECT_EQ(title.completions, 1);
    EXPECT_EQ(patcher->getListConfig(), catalog);
    // The new title selects no files, so this text has to come from the first run's download.
    EXPECT_EQ(patcher->getTextDataFromUrl(chartUrl.c_str()), chart);

    // A broken catalog from the server does not replace the last good one either.
    title = TitleStandIn();
    // The status is still 200, so the body alone can show that this catalog is unusable.
    server.route("/appdata/catalog.json", {200, "{\"item_list\": [ broken"});
    bridgetest::setHostProperty("beatling.contentBase", server.url("/appdata/"));
    patch();
    EXPECT_EQ(title.completions, 1);
    EXPECT_EQ(patcher->getListConfig(), catalog);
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
