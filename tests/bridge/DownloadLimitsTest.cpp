// Limits on what a content server can make a download do: no more bytes than the catalog
// promises, no endless trickle, no relative URL that leaves the content base, and a word when
// content comes unprotected from another machine.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "BridgeJvm.h"
#include "LoopbackServer.h"
#include "NuGameContentProxy.h"
#include "NuGamePatcher.h"
#include "TitleStandIn.h"

namespace {

using bridgetest::LoopbackServer;
using bridgetest::Route;

// Keeps the last state other than 1 for each URL. State 1 is dropped, so an entry in the map is
// what tells download() that a URL has come to its end.
class FinalStates : public NuGameContentProxyHandler {
  public:
    void onNuGameContentProxyDownloadState(const char* url, unsigned long long, unsigned long long,
                                           DownloadState state) override {
        if (state != 1) last[url] = state;
    }
    // Keyed by the URL exactly as it was asked for. Entries are not cleared within a test, so a
    // test asks for each URL once; a second download would find the old state and not wait.
    std::map<std::string, int> last;
};

class DownloadLimitsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        bridgetest::startJvm();
        proxy->addHandler(&states, 0);
        // The base ends in a slash, so "songs/a.mp3" becomes "/appdata/songs/a.mp3" on the
        // loopback server.
        bridgetest::setHostProperty("beatling.contentBase", server.url("/appdata/"));
    }
    void TearDown() override {
        server.release();
        // The proxy is a shared instance that outlives the fixture, so the handler has to come off
        // before states is destroyed.
        proxy->removeHandler(&states, 0);
        bridgetest::setHostProperty("beatling.stallSeconds", "");
        EXPECT_EQ(bridgetest::vmMessages().find("WARNING"), std::string::npos);
    }
    // Downloads a URL and answers its final state (0 when none came).
    int download(const std::string& url, const std::string& checksum = "") {
        EXPECT_TRUE(proxy->download(url.c_str(), checksum.c_str(), true)) << url;
        // The state arrives through a queued callback, so the queue is drained here until an entry
        // for this URL appears. If the wait gives up, the answer is 0, which differs from the 2, 5
        // and 6 the tests expect.
        bridgetest::drainUntil([&] { return states.last.count(url) > 0; });
        return states.last.count(url) ? states.last[url] : 0;
    }

    NuGameContentProxy* proxy = NuGameContentProxy::sharedInstance();
    LoopbackServer server;
    FinalStates states;
};

// Every route serves the same 3000 bytes, so the size promised is the only thing that differs:
// 3000 lets a file through, while 100 must stop it although the server states its length honestly.
TEST_F(DownloadLimitsTest, NoMoreBytesThanTheCatalogPromises) {
    const std::string body(3000, 'x');
    for (const char* path :
         {"/appdata/songs/honest.mp3", "/appdata/songs/bloated.mp3", "/appdata/songs/unsized.mp3",
          "/appdata/songs/patched.mp3", "/appdata/songs/patched-bloated.mp3"})
        server.route(path, {200, body});
    // The catalog promises 3000 bytes for two files and 100 for two others; one has no size.
    server.route("/appdata/catalog.json",
                 {200,
                  "{\"item_list\":[{\"id\":\"a\",\"song_file\":{\"url\":\"songs/honest.mp3\",\"size\":3000},"
                  "\"movie_file\":{\"url\":\"songs/bloated.mp3\",\"size\":100},"
                  "\"icon_file\":{\"url\":\"songs/unsized.mp3\"},"
                  "\"levels\":[{\"level\":1,\"note_id\":\"a_easy\",\"note_file\":{\"url\":\"songs/"
                  "a_easy.json\"}}]}]}"});
    bridgetest::TitleStandIn title;
    // The title's choice of files carries sizes of its own. These two files are not in the
    // catalog, so their limit can come only from here.
    title.answer =
        "[{\"url\":\"songs/patched.mp3\",\"checksum\":\"\",\"size\":3000},"
        "{\"url\":\"songs/patched-bloated.mp3\",\"checksum\":\"\",\"size\":100}]";
    // The patch runs before the downloads because it is what brings the catalog, with the sizes
    // they are held to, into the host.
    ASSERT_TRUE(bridgetest::patchOnce(title));
    NuGamePatcher* patcher = NuGamePatcher::sharedInstance();
    EXPECT_NE(patcher->getPatchFilePath("songs/patched.mp3"), "");
    EXPECT_EQ(patcher->getPatchFilePath("songs/patched-bloated.mp3"), "") << "more than its size was kept";

    EXPECT_EQ(download("songs/honest.mp3"), 2);
    EXPECT_EQ(download("songs/bloated.mp3"), 5);
    // Failing is not enough: no file may be left that the URL maps to.
    EXPECT_EQ(proxy->getFilePathFromUrl("songs/bloated.mp3"), "");
    EXPECT_EQ(download("songs/unsized.mp3"), 2) << "a file without a size is bounded only by the hard limit";
}

TEST_F(DownloadLimitsTest, AServerThatDripsEndsAsTimedOut) {
    // Every byte comes well within the read timeout, but a kilobyte would take minutes.
    bridgetest::setHostProperty("beatling.stallSeconds", "1");
    // The last value is dripMs: a byte every 200 ms is five a second, so no read waits as long as
    // the one second set above, yet all 5000 bytes would take about 1000 seconds.
    server.route("/appdata/songs/drip.mp3", Route{200, std::string(5000, 'd'), -1, false, false, 200});
    EXPECT_EQ(download("songs/drip.mp3"), 6);
    EXPECT_EQ(proxy->getFilePathFromUrl("songs/drip.mp3"), "");
}

TEST_F(DownloadLimitsTest, RelativeUrlsResolveAsOnTheWebAndNeverLeaveTheBase) {
    // The three paths outside the base are served as well, so a URL that got out would end in
    // state 2 and be noticed, not be hidden behind a 404.
    for (const char* path : {"/appdata/songs/a.mp3", "/appdata/songs/a.mp3?v=2", "/secret.mp3",
                             "/appdata/../secret.mp3", "/appdatax/secret.mp3"})
        server.route(path, {200, path});
    // Dots are resolved before the check: "./songs/../songs/a.mp3" is plain "songs/a.mp3" and
    // passes, while "songs/../../secret.mp3" climbs above the base. "%2e%2e" is ".." in its
    // escaped form and must count as such. "../appdatax/" begins with the same letters as the
    // base, so comparing without the closing slash would let it in. A raw space is not allowed in
    // a URL.
    struct Case {
        const char* url;
        int state;
        const char* reached;  // the request the server saw, or null for none
    } cases[] = {
        {"songs/a.mp3", 2, "/appdata/songs/a.mp3"},
        {"./songs/../songs/a.mp3", 2, "/appdata/songs/a.mp3"},
        {"songs/a.mp3?v=2", 2, "/appdata/songs/a.mp3?v=2"},
        {"../secret.mp3", 5, nullptr},
        {"songs/../../secret.mp3", 5, nullptr},
        {"songs/%2e%2e/%2e%2e/secret.mp3", 5, nullptr},
        {"../appdatax/secret.mp3", 5, nullptr},
        {"songs/a b.mp3", 5, nullptr},
    };
    for (const Case& c : cases) {
        // Two cases reach the same path, so each compares with the count before it: the second
        // finds 1 and expects 2.
        int before = c.reached ? server.hits(c.reached) : 0;
        EXPECT_EQ(download(c.url), c.state) << c.url;
        if (c.reached) {
            EXPECT_EQ(server.hits(c.reached), before + 1) << c.url;
        }
    }
    // No request at all may have gone out, neither with the dots resolved nor with them sent as
    // they stand.
    for (const char* path : {"/secret.mp3", "/appdata/../secret.mp3", "/appdatax/secret.mp3"})
        EXPECT_EQ(server.hits(path), 0) << path;
}

TEST_F(DownloadLimitsTest, PlainHttpToAnotherMachineIsWorthOneWarning) {
    const std::string warning = "content comes over plain http from";
    bridgetest::StderrCapture log;
    server.route("/appdata/songs/near.mp3", {200, "near"});
    EXPECT_EQ(download("songs/near.mp3"), 2);
    EXPECT_EQ(log.count(warning), 0) << "this machine's own server needs no warning";

    // A name that never resolves: the download fails, the warning comes before it, once.
    bridgetest::setHostProperty("beatling.contentBase", "http://content.invalid/appdata/");
    // Two different URLs on one host give the warning two chances to appear, and the count below
    // allows one.
    EXPECT_EQ(download("songs/far1.mp3"), 6);
    EXPECT_EQ(download("songs/far2.mp3"), 6);
    EXPECT_EQ(log.count(warning + " content.invalid"), 1) << log.text();
}

}  // namespace
