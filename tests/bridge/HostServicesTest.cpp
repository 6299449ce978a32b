// The real host's small services through their bridges: the local date, ending the app, the web
// log's JSON lines, message boxes and movies without a launcher media service, the audio player's
// fail values, and the queue that carries every callback.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "BridgeJvm.h"
#include "bridge/HostJvm.h"
#include "bridge/MoviePlayerProxy.h"
#include "bridge/NuGameAudioPlayer.h"
#include "bridge/NuGameIServiceAPI.h"
#include "bridge/NuGameLocalPush.h"
#include "bridge/NuGameMsgBox.h"
#include "bridge/NuGameUtils.h"
#include "bridge/NuGameWebLog.h"

namespace {

// A file that is missing or cannot be opened gives an empty list, so callers check the size before
// they index.
std::vector<std::string> lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

class HostServicesTest : public ::testing::Test {
  protected:
    void SetUp() override { bridgetest::startJvm(); }
    void TearDown() override { EXPECT_EQ(bridgetest::vmMessages().find("WARNING"), std::string::npos); }
};

TEST_F(HostServicesTest, LocalTimeStartsWithTodaysDate) {
    std::string before, after, text;
    // When the dates before and after the call agree, the text in between must carry that same
    // date. When they differ, midnight fell within the attempt, and the next one starts on the new
    // day.
    for (int attempt = 0; attempt < 3; ++attempt) {  // around midnight the date may turn in between
        char buffer[16];
        std::time_t now = std::time(nullptr);
        std::strftime(buffer, sizeof buffer, "%Y%m%d", std::localtime(&now));
        before = buffer;
        text = NuGameUtils::sharedInstance()->getLocalTimeWithDelta(0);
        now = std::time(nullptr);
        std::strftime(buffer, sizeof buffer, "%Y%m%d", std::localtime(&now));
        after = buffer;
        if (before == after) break;
    }
    ASSERT_GE(text.size(), 8u);
    // Only the eight digits of year, month and day are compared; whatever follows them is left
    // open.
    EXPECT_EQ(text.substr(0, 8), before);
    EXPECT_GT(NuGameUtils::sharedInstance()->getAppVersion().size(), 0u);
    EXPECT_GT(NuGameUtils::sharedInstance()->getOSVersion().size(), 1u);
    std::string id = NuGameUtils::sharedInstance()->getUniqueDeviceId();
    EXPECT_EQ(id.size(), 36u);
    // The id must be the same each time it is asked for, not made anew by each call.
    EXPECT_EQ(NuGameUtils::sharedInstance()->getUniqueDeviceId(), id);
}

TEST_F(HostServicesTest, TerminateAsksTheLauncherToEnd) {
    // Checked first, so that the true below can come only from terminateApp().
    EXPECT_FALSE(HostJvm::exitRequested());
    NuGameUtils::sharedInstance()->terminateApp();
    EXPECT_TRUE(HostJvm::exitRequested());
}

TEST_F(HostServicesTest, WebLogWritesOneEncodedJsonLinePerEvent) {
    // After the event's name come pairs of key and value, and the null ends the list; without it
    // the call would read on past its arguments. The quote and the line break are there to test
    // the encoding: a raw line break would split this event over two lines and make the count
    // below three.
    NuGameWebLog::sharedInstance()->log("play_song", "song_id", "s\"1", "song_title", "Line\nbreak", nullptr);
    NuGameWebLog::sharedInstance()->log("download_complete", "item_name", "http://x/a.mp3", "item_is_valid",
                                        "valid", nullptr);
    std::vector<std::string> got = lines(bridgetest::dataDir() + "/weblog.jsonl");
    // Exactly two lines, so the log has to be empty when this test starts. The assertion also
    // guards the two indexed reads that follow.
    ASSERT_EQ(got.size(), 2u);
    // The keys stand in the order they were passed, with the event first, so the whole line can be
    // compared as text.
    EXPECT_EQ(got[0], "{\"event\":\"play_song\",\"song_id\":\"s\\\"1\",\"song_title\":\"Line\\nbreak\"}");
    EXPECT_EQ(
        got[1],
        "{\"event\":\"download_complete\",\"item_name\":\"http://x/a.mp3\",\"item_is_valid\":\"valid\"}");

    NuGameLocalPush::sharedInstance()->removeAllLocalPushes();
    EXPECT_EQ(lines(bridgetest::dataDir() + "/localpush.jsonl"),
              std::vector<std::string>{"{\"call\":\"removeAllLocalPushes\"}"});
}

// Notes each answer as a pair of message id and button, so that a second answer would show as
// well.
class Answer : public NuGameMsgBoxHandler {
  public:
    void onNuGameMsgBoxResult(int msgId, int button) override { got.push_back({msgId, button}); }
    std::vector<std::pair<int, int>> got;
};

TEST_F(HostServicesTest, WithoutABoxServiceTheLastButtonAnswersOnTheNextDrain) {
    Answer answer;
    // The buttons count from 0: "Install" is 0 and "Later" is 1, so message 1 must be answered
    // with {1, 1}. The null ends the list of buttons.
    NuGameMsgBox::sharedInstance()->show(&answer, 1, "Sibling app", "Install it?", "Install", "Later",
                                         nullptr);
    EXPECT_TRUE(answer.got.empty()) << "answers wait for the render thread's drain";
    // The wait also keeps the local handler alive until its answer has come.
    ASSERT_TRUE(bridgetest::drainUntil([&] { return !answer.got.empty(); }));
    EXPECT_EQ(answer.got, (std::vector<std::pair<int, int>>{{1, 1}}));
}

// Records the events that say how a load went, in the order they come. Playing info and
// screenshots are ignored, so they cannot disturb the comparison.
class Intro : public MoviePlayerProxyHandler {
  public:
    void onMoviePlayerPrepared(bool, int, int) override { events.push_back("prepared"); }
    void onMoviePlayerPlayingInfo(bool, int, int) override {}
    void onMoviePlayerComplete() override { events.push_back("complete"); }
    void onMoviePlayerError() override { events.push_back("error"); }
    void onScreenShotReceived(void*, int) override {}
    std::vector<std::string> events;
};

TEST_F(HostServicesTest, WithoutAMovieServiceEveryLoadEndsInOneError) {
    Intro intro;
    MoviePlayerProxy* player = MoviePlayerProxy::sharedInstance();
    player->setViewMode(5);
    // The handler is set before the load, so that the error has somewhere to go.
    player->setHandler(&intro);
    player->startMoviePlayer();
    player->loadMovie("intro.mp4");
    player->play();
    EXPECT_TRUE(intro.events.empty());
    // A fixed number of drains, not a wait for the first event: waiting would stop at the first
    // error and miss a second one, or a "complete" after it.
    for (int i = 0; i < 10; ++i)
        bridgetest::drain();
    EXPECT_EQ(intro.events, std::vector<std::string>{"error"});
    player->endMoviePlayer();
    // The player is shared and intro is local, so the handler must be cleared before the test
    // returns.
    player->setHandler(nullptr);
}

// The calls without a result only have to return. Both times answer -1, which cannot be mistaken
// for a real position such as 0.
TEST_F(HostServicesTest, WithoutAnAudioServiceThePlayTimesFailAndTheCallsAreHarmless) {
    NuGameAudioPlayer* audio = NuGameAudioPlayer::sharedInstance();
    audio->pause();
    audio->resume();
    audio->release();
    audio->playAudio("song.ogg", false);
    audio->setVolume(0.5f);
    EXPECT_DOUBLE_EQ(audio->getTotalPlayTime(), -1.0);
    EXPECT_DOUBLE_EQ(audio->getCurrentPlayTime(), -1.0);
}

// Turns the two answers this test asks for into text, the outcome first. A failure with an empty
// value therefore reads "failed ", with the space at its end.
class Social : public NuGameIServiceAPIHandler {
  public:
    void onPlayerRegisterToRealm(bool, bool) override {}
    void onPlayerGetMetaByKey(bool ok, std::string value) override {
        got.push_back((ok ? "ok " : "failed ") + value);
    }
    void onPlayerSetMetaByKey(bool) override {}
    void onPlayerSetMetaExtensionByKey(bool, std::string, std::string) override {}
    void onPlayerClearMetaByKey(bool, std::string) override {}
    void onCounter(bool, std::string, int) override {}
    void onEventList(bool ok, std::string list) override { got.push_back((ok ? "ok " : "failed ") + list); }
    void onEventApply(bool, int, int) override {}
    void onPlayerRegisterToKakao(bool, bool) override {}
    void onPlayerGetMetaByKakaoId(bool, std::string, std::string) override {}
    void onPlayerRegisterToFacebook(bool, bool) override {}
    void onPlayerGetMetaByFacebookId(bool, std::string, std::string) override {}
    std::vector<std::string> got;
};

TEST_F(HostServicesTest, SocialRequestsAnswerAsFailedWithEmptyTexts) {
    Social social;
    NuGameIServiceAPI* service = NuGameIServiceAPI::sharedInstance();
    EXPECT_FALSE(service->isLoggedIn());
    // The first round is asked with no handler set. Its answers are drained away before social is
    // set, so only the second round can be counted.
    service->playerGetMetaByKey("score");
    service->eventList(true);
    EXPECT_TRUE(social.got.empty());
    for (int i = 0; i < 5; ++i)
        bridgetest::drain();  // nobody listens yet: nothing happens
    service->setHandler(&social);
    service->playerGetMetaByKey("score");
    service->eventList(true);
    ASSERT_TRUE(bridgetest::drainUntil([&] { return social.got.size() >= 2; }));
    // Both answers read the same, so this proves their number and content but not which came
    // first.
    EXPECT_EQ(social.got, (std::vector<std::string>{"failed ", "failed "}));
    // The service outlives the local handler, so it must let go of it here.
    service->setHandler(nullptr);
}

}  // namespace
