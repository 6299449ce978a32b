// Downloads through the bridge and the real host against a loopback HTTP server: checksums,
// progress, failures as state codes, cancel, callbacks only when the queue is drained, and files
// that stay inside the content store whatever the URL says.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BridgeJvm.h"
#include "LoopbackServer.h"
#include "NuGameContentProxy.h"

namespace {

using bridgetest::LoopbackServer;
using bridgetest::Route;

// One download callback as it arrived. The URL is copied, so a report stays readable after the
// callback has returned.
struct Report {
    std::string url;
    unsigned long long done, total;
    // As the tests below show: 1 is progress, 2 stored, 3 already there, 4 cancelled, 5 failed and
    // 6 server unreachable.
    int state;
};

// Keeps the reports in order of arrival, which the tests on cancelling and asking again depend on.
class Recorder : public NuGameContentProxyHandler {
  public:
    void onNuGameContentProxyDownloadState(const char* url, unsigned long long done, unsigned long long total,
                                           DownloadState state) override {
        reports.push_back({url, done, total, state});
    }
    // Looks from the newest report backwards and skips progress; 0 means that no end has been
    // reported yet. An end left over from an earlier request for the same URL counts too, so a
    // test that asks again clears the reports first or waits with count instead.
    int finalState(const std::string& url) const {
        for (auto it = reports.rbegin(); it != reports.rend(); ++it)
            if (it->url == url && it->state != 1) return it->state;
        return 0;
    }
    int count(const std::string& url, int state) const {
        int n = 0;
        for (const Report& r : reports)
            n += (r.url == url && r.state == state);
        return n;
    }
    std::vector<Report> reports;
};

// Reads in binary mode, so the bytes compare exactly. A file that cannot be opened gives an empty
// text, which then differs from the expected body.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// 300000 letters, the same on each call, so checksums agree between calls. The alphabet repeats
// every 26 bytes and the halfway point, 150000, falls on a 'g', so a second half wrongly taken
// from the start of the body would not match.
std::string bigBody() {
    std::string body;
    for (int i = 0; i < 300000; ++i)
        body.push_back(static_cast<char>('a' + i % 26));
    return body;
}

class ContentDownloadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        bridgetest::startJvm();
        // Tag 0 is where downloads asked for without a tag report.
        proxy->addHandler(&recorder, 0);
    }
    void TearDown() override {
        // Lets go of answers the server still holds back, so that no transfer is left waiting for
        // them.
        server.release();
        // The proxy is shared and outlives the fixture, so it must drop its pointer before the
        // recorder is destroyed.
        proxy->removeHandler(&recorder, 0);
        EXPECT_EQ(bridgetest::vmMessages().find("WARNING"), std::string::npos);
    }
    // Drains the callback queue until the URL has an end of whatever kind; the caller then checks
    // which one it was.
    bool finish(const std::string& url) {
        return bridgetest::drainUntil([&] { return recorder.finalState(url) != 0; });
    }
    std::string storeDir() const {
        // Resolves links and dots so that stored paths can be compared by prefix, and unlike
        // canonical accepts a directory that does not exist yet.
        return std::filesystem::weakly_canonical(bridgetest::dataDir() + "/content").string();
    }

    // Set while the fixture is constructed, before SetUp starts the VM.
    NuGameContentProxy* proxy = NuGameContentProxy::sharedInstance();
    LoopbackServer server;
    Recorder recorder;
};

TEST_F(ContentDownloadTest, AVerifiedFileArrivesWithProgressAndOnlyWhenTheQueueIsDrained) {
    std::string body = bigBody();
    server.route("/songs/first.mp3", {200, body});
    std::string url = server.url("/songs/first.mp3");
    ASSERT_TRUE(proxy->download(url.c_str(), bridgetest::md5Hex(body).c_str(), true));

    // The file lands while nobody drains; the game hears nothing until its frame drains the queue.
    std::string path;
    // Polls for up to 3000 rounds of 5 ms, about 15 seconds, and on purpose does not drain.
    for (int i = 0; i < 3000 && path.empty(); ++i, bridgetest::sleepMs(5))
        path = proxy->getFilePathFromUrl(url.c_str());
    ASSERT_FALSE(path.empty());
    // Must be checked before finish, which drains the queue and delivers the reports.
    EXPECT_TRUE(recorder.reports.empty());

    ASSERT_TRUE(finish(url));
    EXPECT_EQ(recorder.finalState(url), 2);
    EXPECT_GE(recorder.count(url, 1), 1);
    EXPECT_EQ(recorder.reports.back().done, body.size());
    EXPECT_EQ(recorder.reports.back().total, body.size());
    EXPECT_EQ(readFile(path), body);
    // Searching backwards from position 0 can only match at the very start, so this asks whether
    // the path begins with the store's directory.
    EXPECT_EQ(path.rfind(storeDir() + "/", 0), 0u) << path;
    EXPECT_EQ(path.find("first"), std::string::npos) << "the URL's text must not name the file";

    // Asked again with its checksum, the file is already there.
    recorder.reports.clear();
    ASSERT_TRUE(proxy->download(url.c_str(), bridgetest::md5Hex(body).c_str(), true));
    ASSERT_TRUE(finish(url));
    EXPECT_EQ(recorder.finalState(url), 3);
    // Still one hit: the second request was answered from the store without asking the server.
    EXPECT_EQ(server.hits("/songs/first.mp3"), 1);
}

TEST_F(ContentDownloadTest, FailuresAreReportedAndStoreNothing) {
    const std::string body = "chart data that should never be stored";
    // Each case breaks one thing only. The two error answers carry the correct checksum of their
    // own body, so the status alone must fail them. The short one announces 138 bytes and sends 38
    // with a matching checksum, so the length must. The last is a complete answer with the wrong
    // checksum.
    struct Case {
        const char* path;
        Route route;
        std::string checksum;
    } cases[] = {
        {"/missing.json", {404, "gone"}, bridgetest::md5Hex("gone")},
        {"/broken.json", {500, body}, bridgetest::md5Hex(body)},
        {"/short.json", {200, body, static_cast<long>(body.size()) + 100}, bridgetest::md5Hex(body)},
        {"/wrong.json", {200, body}, bridgetest::md5Hex("something else")},
    };
    for (const Case& c : cases) {
        server.route(c.path, c.route);
        std::string url = server.url(c.path);
        ASSERT_TRUE(proxy->download(url.c_str(), c.checksum.c_str(), true)) << c.path;
        ASSERT_TRUE(finish(url)) << c.path;
        EXPECT_EQ(recorder.finalState(url), 5) << c.path;
        EXPECT_EQ(proxy->getFilePathFromUrl(url.c_str()), "") << c.path;
    }
}

TEST_F(ContentDownloadTest, AServerThatNeverAnswersCountsAsUnreachable) {
    // The server holds this answer back until it is released, which does not happen before the end
    // is checked, so the end has to come from the host giving up.
    server.route("/stall.mp3", Route{200, "x", -1, true});
    std::string url = server.url("/stall.mp3");
    ASSERT_TRUE(proxy->download(url.c_str(), "", true));
    ASSERT_TRUE(finish(url));
    // Told apart from state 5, which stands for an answer that arrived but was refused.
    EXPECT_EQ(recorder.finalState(url), 6);
    EXPECT_EQ(proxy->getFilePathFromUrl(url.c_str()), "");
}

TEST_F(ContentDownloadTest, CancelWhileWaitingForTheServerEndsAsCancelled) {
    server.route("/slow.mp3", Route{200, "x", -1, true});
    std::string url = server.url("/slow.mp3");
    ASSERT_TRUE(proxy->download(url.c_str(), "", true));
    // The server stays silent afterwards too, so the cancelled end cannot depend on its answer.
    EXPECT_TRUE(proxy->cancelDownload(url.c_str()));
    ASSERT_TRUE(finish(url));
    EXPECT_EQ(recorder.finalState(url), 4);
}

TEST_F(ContentDownloadTest, CancelInMidDownloadStopsItAndForgetsTheTag) {
    std::string body = bigBody();
    // The last flag makes the server stop halfway through the body until it is released, which
    // leaves time to cancel.
    server.route("/held.mp3", Route{200, body, -1, false, true});
    std::string url = server.url("/held.mp3");
    // The recorder now listens under two tags, 0 from SetUp and 4 here.
    proxy->addHandler(&recorder, 4);
    ASSERT_TRUE(proxy->download(url.c_str(), bridgetest::md5Hex(body).c_str(), true, 4));
    // Waiting for a first progress report makes sure that the transfer is really under way when
    // the cancel comes.
    ASSERT_TRUE(bridgetest::drainUntil([&] { return recorder.count(url, 1) > 0; }));
    EXPECT_EQ(proxy->getTagFromUrl(url), 4);
    bridgetest::StderrCapture log;
    EXPECT_TRUE(proxy->cancelAllDownloads(4));
    ASSERT_TRUE(finish(url));
    EXPECT_EQ(recorder.finalState(url), 4);
    EXPECT_EQ(log.count("failed"), 0) << "a cancel is said as one:\n" << log.text();
    EXPECT_EQ(log.count("cancelled: " + url), 1) << log.text();
    // The record is gone once the end has been delivered, and an unknown URL answers tag 0.
    EXPECT_EQ(proxy->getTagFromUrl(url), 0);
    EXPECT_EQ(proxy->getFilePathFromUrl(url.c_str()), "");
    EXPECT_FALSE(proxy->cancelDownload(url.c_str())) << "a finished download has nothing to cancel";
    // TearDown only removes the registration under tag 0, so this one has to go here.
    proxy->removeHandler(&recorder, 4);
}

TEST_F(ContentDownloadTest, AskingAgainRightAfterACancelStartsAFreshDownload) {
    // Two transfers held by a server that does not answer keep every download worker busy, so the
    // cancelled download below has certainly not ended when the same file is asked for again.
    server.route("/busy1.mp3", Route{200, "x", -1, true});
    server.route("/busy2.mp3", Route{200, "x", -1, true});
    std::string busy1 = server.url("/busy1.mp3"), busy2 = server.url("/busy2.mp3");
    ASSERT_TRUE(proxy->download(busy1.c_str(), "", true));
    ASSERT_TRUE(proxy->download(busy2.c_str(), "", true));

    std::string body = bigBody();
    server.route("/again.mp3", {200, body});
    std::string url = server.url("/again.mp3");
    ASSERT_TRUE(proxy->download(url.c_str(), bridgetest::md5Hex(body).c_str(), true));
    // The first request is still queued behind the busy workers, so for a moment the cancelled
    // request and its successor exist for the same URL.
    EXPECT_TRUE(proxy->cancelDownload(url.c_str()));
    ASSERT_TRUE(proxy->download(url.c_str(), bridgetest::md5Hex(body).c_str(), true));
    // Frees the two workers, which can then get to the requests for the file.
    server.release();

    // Waits for state 2 rather than for any end, because the first request's cancel would already
    // satisfy finish.
    ASSERT_TRUE(bridgetest::drainUntil([&] { return recorder.count(url, 2) > 0; }))
        << "the second request never reported its end";
    ASSERT_TRUE(finish(busy1) && finish(busy2));
    EXPECT_EQ(recorder.count(url, 4), 1) << "the cancelled request reports its cancel once";
    EXPECT_EQ(recorder.count(url, 2), 1);
    // -1 stands for not seen.
    int cancelAt = -1, doneAt = -1, progressAfterCancel = 0;
    for (int i = 0; i < static_cast<int>(recorder.reports.size()); ++i) {
        const Report& r = recorder.reports[i];
        if (r.url != url) continue;
        EXPECT_TRUE(r.state == 1 || r.state == 2 || r.state == 4) << "state " << r.state;
        if (r.state == 4) cancelAt = i;
        if (r.state == 2) doneAt = i;
        // Progress that follows the cancel can only belong to the second request.
        if (r.state == 1 && cancelAt >= 0) ++progressAfterCancel;
    }
    EXPECT_LT(cancelAt, doneAt) << "the cancel belongs to the first request and comes first";
    EXPECT_GE(progressAfterCancel, 1);
    EXPECT_EQ(recorder.reports[doneAt].done, body.size());
    EXPECT_EQ(readFile(proxy->getFilePathFromUrl(url.c_str())), body);
    EXPECT_EQ(server.hits("/again.mp3"), 1) << "the cancelled request never reached the server";
}

TEST_F(ContentDownloadTest, ATaggedRequestMadeAgainAfterACancelKeepsReachingItsHandlers) {
    // As the ready dialog's "keep downloading" does: cancel by tag, then ask again with that tag.
    server.route("/busy1.mp3", Route{200, "x", -1, true});
    server.route("/busy2.mp3", Route{200, "x", -1, true});
    std::string busy1 = server.url("/busy1.mp3"), busy2 = server.url("/busy2.mp3");
    ASSERT_TRUE(proxy->download(busy1.c_str(), "", true));
    ASSERT_TRUE(proxy->download(busy2.c_str(), "", true));

    // A recorder of its own on tag 7 shows which tag a report went to; the fixture's recorder
    // would only hear those of tag 0.
    Recorder tagged;
    proxy->addHandler(&tagged, 7);
    std::string body = bigBody();
    server.route("/tagged.mp3", {200, body});
    std::string url = server.url("/tagged.mp3");
    const std::string sum = bridgetest::md5Hex(body);
    ASSERT_TRUE(proxy->download(url.c_str(), sum.c_str(), true, 7));
    // The first request's end arrives after the second has been made for the same URL. It must not
    // remove the record the second one needs, or the final report would go to tag 0.
    proxy->cancelAllDownloads(7);
    ASSERT_TRUE(proxy->download(url.c_str(), sum.c_str(), true, 7));
    server.release();

    EXPECT_TRUE(bridgetest::drainUntil([&] { return tagged.count(url, 2) > 0; }))
        << "the new request's end went to another tag";
    ASSERT_TRUE(finish(busy1) && finish(busy2));
    EXPECT_EQ(tagged.count(url, 4), 1);
    EXPECT_EQ(proxy->getTagFromUrl(url), 0) << "the record goes with the new request's end";
    proxy->removeHandler(&tagged, 7);
}

// A download stopped halfway goes on from where it stopped when the server takes range requests,
// and starts over, still whole and checked, when it does not.
TEST_F(ContentDownloadTest, AStoppedDownloadGoesOnWithARangeRequestWhenTheServerAllowsIt) {
    const std::string body = bigBody();
    const std::string sum = bridgetest::md5Hex(body);
    // 150000 of the 300000 bytes. The server that takes ranges then sends the other 150000, and
    // the one that does not sends all 300000 again.
    const long half = static_cast<long>(body.size() / 2);
    struct Case {
        const char* path;
        bool ranges;
        long secondBytes;  // what the server sends the second time
    } cases[] = {{"/resume/ranged.mp3", true, static_cast<long>(body.size()) - half},
                 {"/resume/whole.mp3", false, static_cast<long>(body.size())}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        LoopbackServer held;  // its own server: the first answer stops halfway until released
        Route route{200, body, -1, false, true};
        route.ranges = c.ranges;
        held.route(c.path, route);
        const std::string url = held.url(c.path);
        ASSERT_TRUE(proxy->download(url.c_str(), sum.c_str(), true));
        // The size so far is polled without draining, for at least 6 seconds before giving up. The
        // cancel must not come before the server has sent its whole half, or the resume point
        // below would vary.
        for (int i = 0; i < 3000 && proxy->getDownloadedSize(url.c_str()) < half; ++i)
            bridgetest::sleepMs(2);
        ASSERT_EQ(proxy->getDownloadedSize(url.c_str()), half);
        ASSERT_TRUE(proxy->cancelDownload(url.c_str()));
        ASSERT_TRUE(finish(url));
        ASSERT_EQ(recorder.finalState(url), 4);
        EXPECT_EQ(held.lastRange(c.path), "") << "the first request asks for the whole file";
        EXPECT_EQ(held.bodyBytesSent(c.path), half);
        // Without this the second answer would stop halfway as well.
        held.release();

        // The cancelled end of the first request would otherwise satisfy finish at once.
        recorder.reports.clear();
        ASSERT_TRUE(proxy->download(url.c_str(), sum.c_str(), true));
        ASSERT_TRUE(finish(url));
        EXPECT_EQ(recorder.finalState(url), 2);
        EXPECT_EQ(held.hits(c.path), 2);
        // The host asks for the rest, "bytes=150000-", in both cases, since it cannot know
        // beforehand whether the server takes ranges.
        EXPECT_EQ(held.lastRange(c.path), "bytes=" + std::to_string(half) + "-");
        // Counts the latest answer only, not the sum of both.
        EXPECT_EQ(held.bodyBytesSent(c.path), c.secondBytes);
        // Progress counts the whole file, including the half that was already there.
        EXPECT_EQ(recorder.reports.back().done, body.size());
        EXPECT_EQ(recorder.reports.back().total, body.size());
        EXPECT_EQ(readFile(proxy->getFilePathFromUrl(url.c_str())), body);
        // Nothing of the stopped transfer is left in the store once the file is whole.
        for (const auto& entry : std::filesystem::directory_iterator(storeDir()))
            EXPECT_NE(entry.path().extension(), ".part") << entry.path();
    }
}

TEST_F(ContentDownloadTest, UrlsCannotReachOutsideTheStore) {
    server.route("/../../escape.txt", {200, "escaped"});
    std::string dotted = server.url("/../../escape.txt");
    ASSERT_TRUE(proxy->download(dotted.c_str(), bridgetest::md5Hex("escaped").c_str(), true));
    ASSERT_TRUE(finish(dotted));
    // The download itself succeeds. The dots in the URL just have no say in where the file is
    // stored.
    EXPECT_EQ(recorder.finalState(dotted), 2);
    std::string path = proxy->getFilePathFromUrl(dotted.c_str());
    EXPECT_EQ(path.rfind(storeDir() + "/", 0), 0u) << path;
    EXPECT_FALSE(std::filesystem::exists(bridgetest::dataDir() + "/escape.txt"));

    // Foreign schemes and absolute paths are refused outright.
    for (const char* url : {"file:///etc/hostname", "/etc/hostname", "ftp://127.0.0.1/x", "jar:file:/x!/y"}) {
        // A refused URL is still accepted as a request; the refusal comes as state 5 through the
        // queue, like other failures.
        ASSERT_TRUE(proxy->download(url, "", true)) << url;
        ASSERT_TRUE(finish(url)) << url;
        EXPECT_EQ(recorder.finalState(url), 5) << url;
        EXPECT_EQ(proxy->getFilePathFromUrl(url), "") << url;
    }

    // With a local content root, catalog URLs map into the root and never out of it.
    std::string root = bridgetest::dataDir() + "/root";
    std::filesystem::create_directories(root + "/songs");
    // The temporary stream closes at the end of the statement, so the text is on disk before it is
    // asked for.
    std::ofstream(root + "/songs/local.json") << "local chart";
    // Lies right beside the root, so the climbing paths below lead to a file that exists. They
    // have to fail because they leave the root, not because nothing is there.
    std::ofstream(bridgetest::dataDir() + "/secret.txt") << "secret";
    bridgetest::setHostProperty("beatling.contentBase", root);
    bridgetest::setHostProperty("beatling.contentUrlPrefix", "http://content.example/appdata/");
    // The same file asked for in two ways: by its full URL, whose prefix is replaced by the root,
    // and by a path relative to the root.
    for (const char* good : {"http://content.example/appdata/songs/local.json", "songs/local.json"}) {
        ASSERT_TRUE(proxy->download(good, bridgetest::md5Hex("local chart").c_str(), true)) << good;
        ASSERT_TRUE(finish(good)) << good;
        EXPECT_EQ(recorder.finalState(good), 2) << good;
        EXPECT_EQ(readFile(proxy->getFilePathFromUrl(good)), "local chart") << good;
    }
    for (const char* bad :
         {"http://content.example/appdata/../secret.txt", "../secret.txt", "songs/../../secret.txt"}) {
        // The first loses its prefix and becomes "../secret.txt"; the third goes down into songs
        // and then up twice, which comes to the same place.
        ASSERT_TRUE(proxy->download(bad, "", true)) << bad;
        ASSERT_TRUE(finish(bad)) << bad;
        EXPECT_EQ(recorder.finalState(bad), 5) << bad;
        EXPECT_EQ(proxy->getFilePathFromUrl(bad), "") << bad;
    }
}

}  // namespace
