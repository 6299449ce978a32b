// The bridge mechanism against a recording host (a jar that logs every static call and lacks some
// classes and methods on purpose): arguments and answers travel unchanged, missing pieces give the
// fail values with the right log lines, callbacks reach their handlers or nobody.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "BridgeJvm.h"
#include "bridge/JniCall.h"
#include "bridge/MoviePlayerProxy.h"
#include "bridge/NuGameAppLaunch.h"
#include "bridge/NuGameAudioPlayer.h"
#include "bridge/NuGameBoard.h"
#include "bridge/NuGameContentProxy.h"
#include "bridge/NuGameIServiceAPI.h"
#include "bridge/NuGameKakaoLink.h"
#include "bridge/NuGameMediaPlayer.h"
#include "bridge/NuGameMsgBox.h"
#include "bridge/NuGamePatcher.h"
#include "bridge/NuGameProperty.h"
#include "bridge/NuGameUtils.h"
#include "bridge/NuGameWebLog.h"

// Declared by hand so that the tests can call the library's load hook directly, as a VM does when
// it loads the library. The C linkage has to match the exported name.
extern "C" jint JNI_OnLoad(JavaVM* vm, void* reserved);

namespace {

// The package in JNI's slash form, to which a test adds a class name. MoviePlayerProxy lives in
// another package, so its test spells out the whole name.
const char* const kHost = "org/beatling/host/";

// Answers the calls the host has logged and empties its log, so each expectation sees just the
// calls made since the last take. The fail text matches no expectation, so a host that cannot be
// reached is not mistaken for one that was never called.
std::string takeCalls() {
    return jnicall::callStatic<std::string>("test", "org/beatling/host/CallLog", "take",
                                            "()Ljava/lang/String;", std::string("<unreachable>"));
}

// Calls a host class's native method the way the host does, through the VM.
template <typename R, typename... Args>
R hostCallsBack(const std::string& cls, const char* method, const char* signature, R fail,
                const Args&... args) {
    // The answer is the native method's own when the call goes through, and `fail` when it does
    // not. A test can tell the two apart by passing a `fail` that the native method would not
    // answer.
    return jnicall::callStatic<R>("test", cls.c_str(), method, signature, fail, args...);
}
// For callbacks without an answer. The success flag is checked here because some tests expect that
// nobody hears the callback; without the check, a misspelt method or signature would satisfy them
// too.
template <typename... Args>
void hostCallsBackVoid(const std::string& cls, const char* method, const char* signature,
                       const Args&... args) {
    EXPECT_TRUE(jnicall::callStaticVoid("test", cls.c_str(), method, signature, args...)) << method;
}

// Runs before any VM exists when ctest gives it a process of its own.
TEST(BridgeWithoutVm, CallsFailWithTheirFailValueAndSaySo) {
    // The case needs a process in which no VM is registered, so a run that shares its process with
    // the other tests skips it rather than fails.
    if (JniUtils::getJavaVM()) GTEST_SKIP() << "a VM was started earlier in this process";
    bridgetest::LogCapture log;
    // The default passed here is 0 and the answer is still -1: a call that cannot be made gives
    // the fail value, not the caller's default.
    EXPECT_EQ(NuGameProperty::sharedInstance()->getInt("point", 0), -1);
    EXPECT_DOUBLE_EQ(NuGameAudioPlayer::sharedInstance()->getCurrentPlayTime(), -1.0);
    EXPECT_TRUE(log.contains("NuGameProperty", "Failed to get the environment: no Java VM is registered"));
    EXPECT_TRUE(log.contains("NuGameAudioPlayer", "Failed to get the environment: no Java VM is registered"));
}

// The bridge objects are shared instances that outlive each test, so a test that registers a
// handler from its own stack has to unregister it before it ends.
class BridgeMechanismTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Runs before each test of the fixture, so it is also called when the VM is already up.
        bridgetest::startJvm({RECORDING_HOST_JAR});
        // Throws away what an earlier test left in the host's log.
        takeCalls();
    }
    // A single WARNING among the VM's messages fails the test, even if its own expectations all
    // held.
    void TearDown() override { EXPECT_EQ(bridgetest::vmMessages().find("WARNING"), std::string::npos); }
};

TEST_F(BridgeMechanismTest, LoadingTheLibraryAsksForJni14) {
    // JNI versions carry the major number in the upper 16 bits and the minor in the lower: 1 *
    // 65536 + 4 = 65540 is version 1.4.
    EXPECT_EQ(JNI_OnLoad(JniUtils::getJavaVM(), nullptr), 65540);
}

TEST_F(BridgeMechanismTest, OperationsPassTheirArgumentsAndAnswerWhatTheHostAnswers) {
    // The pairs end at the first null, whether it stands for a key or a value. Here song_level has
    // a null value, so neither it nor song_speed behind it reaches the host, but the event itself
    // is still sent.
    NuGameWebLog::sharedInstance()->log("play_song", "song_id", "s1", "song_title", "Twinkle \xE2\x98\x85",
                                        "song_level", nullptr, "song_speed", "1x", nullptr);
    EXPECT_EQ(takeCalls(),
              "NuGameWebLog.addLogArgs(song_id, s1)\n"
              "NuGameWebLog.addLogArgs(song_title, Twinkle \xE2\x98\x85)\n"
              "NuGameWebLog.sendLog(play_song)");

    // Four different values, so a mixed-up field shows in the log: isInstalled sends the second
    // and third, installApp the first and fourth.
    AppLaunchInfo info{"googlemarket", "org.example.sibling", "sibling://", "app-42"};
    EXPECT_TRUE(NuGameAppLaunch::sharedInstance()->isInstalled(info));
    EXPECT_FALSE(NuGameAppLaunch::sharedInstance()->installApp(info));
    EXPECT_EQ(takeCalls(),
              "NuGameAppLaunch.isInstalled(org.example.sibling, sibling://)\n"
              "NuGameAppLaunch.installApp(googlemarket, app-42)");
    // The host answers this one with its two arguments joined and logs nothing, which is why the
    // next take does not show it.
    EXPECT_EQ(NuGameAppLaunch::sharedInstance()->getProperPkgName(info), "org.example.sibling|sibling://");

    NuGameIServiceAPI* service = NuGameIServiceAPI::sharedInstance();
    // The app id becomes the prefix of the keys in the calls below: "score" travels as
    // "app1/score", and an empty key as "app1" without a slash.
    service->setAppId("app1");
    service->playerGetMetaByKey("score");
    service->playerGetMetaByKey("");
    // The null fourth argument is replaced by the prefixed key, so app1/a appears twice.
    service->playerSetMetaExtensionByKey("a", "x", "y", nullptr, "z");
    // Only the third argument is a key here; the others travel without the prefix.
    service->playerGetMetaByKakaoId("p", "q", "k", "r");
    EXPECT_EQ(takeCalls(),
              "NuGameIServiceAPI.playerGetMetaByKey(app1/score)\n"
              "NuGameIServiceAPI.playerGetMetaByKey(app1)\n"
              "NuGameIServiceAPI.playerSetMetaExtensionByKey(app1/a, x, y, app1/a, z)\n"
              "NuGameIServiceAPI.playerGetMetaByKakaoId(p, q, app1/k, r)");

    // The null in fourth place shows up in the host's log as an empty list.
    NuGameBoard::sharedInstance()->showBoardPage("a", "b", "c", nullptr, true, "e", "f", "g");
    MoviePlayerProxy::sharedInstance()->setViewMode(5);
    NuGameMediaPlayer player;
    player.playMovie("m.npk", true);
    EXPECT_EQ(takeCalls(),
              "NuGameBoard.showBoardPage(a, b, c, [], true, e, f, g)\n"
              "MoviePlayerProxy.setViewMode(5)\n"
              "NuGameMediaPlayer.playMovie(m.npk, true)");
    EXPECT_EQ(player.getCurrentPlayTime(), 0);

    NuGameUtils* utils = NuGameUtils::sharedInstance();
    EXPECT_EQ(utils->getNetworkState(), 3);
    EXPECT_DOUBLE_EQ(utils->timeFrom1970(), 1.5e9);
    // The host puts a plus sign between its two arguments, so "+-7" shows that the negative delta
    // kept its sign.
    EXPECT_EQ(utils->getTimeWithDelta("20250131", -7), "20250131+-7");
    // Larger than 32 bits can hold: cut to its lower half, 5000000000 would come back as
    // 705032704.
    EXPECT_EQ(NuGameContentProxy::sharedInstance()->getFreeSpace(), 5000000000ull);
    EXPECT_FALSE(NuGameContentProxy::sharedInstance()->checkFreeSpace(6000000000ull));
    EXPECT_EQ(takeCalls(), "NuGameContentProxy.checkFreeSpace(6000000000)");
    // The host answers with the length it saw, in UTF-16 units: one for the first character and
    // two for the second make 3. The second takes four bytes in UTF-8, a form that JNI's modified
    // UTF-8 does not have, so the bridge cannot hand these bytes to NewStringUTF as they are.
    EXPECT_EQ(NuGamePatcher::sharedInstance()->getPatchFilePath("\xED\x95\x9C\xF0\x9F\x8E\xB5"), "/store/3")
        << "one BMP character and one surrogate pair";
}

TEST_F(BridgeMechanismTest, AMissingClassOrMethodLogsAndGivesTheFailValue) {
    // An earlier test in the same process may already have set off the report about the store, so
    // it is reset before the log is expected to show it.
    NuGameProperty::resetUnreachableReport();
    bridgetest::LogCapture log;
    // Each default in these four reads differs from the fail value of its type, so an answer that
    // fell back to the default would be noticed.
    EXPECT_EQ(NuGameProperty::sharedInstance()->getInt("point", 7), -1);
    EXPECT_FALSE(NuGameProperty::sharedInstance()->getBool("first_intro_shown", true));
    EXPECT_EQ(NuGameProperty::sharedInstance()->getString("name", "x"), "");
    EXPECT_DOUBLE_EQ(NuGameProperty::sharedInstance()->getDouble("ratio", 2.0), -1.0);
    EXPECT_TRUE(log.contains("NuGameProperty", "Failed to find class of org/beatling/host/NuGameProperty"));
    EXPECT_TRUE(log.contains("NuGameProperty",
                             "The property store cannot be reached: progress is neither read nor saved"));

    EXPECT_DOUBLE_EQ(NuGameAudioPlayer::sharedInstance()->getTotalPlayTime(), -1.0);
    EXPECT_DOUBLE_EQ(NuGameAudioPlayer::sharedInstance()->getCurrentPlayTime(), -1.0);
    EXPECT_TRUE(
        log.contains("NuGameAudioPlayer", "Failed to find class of org/beatling/host/NuGameAudioPlayer"));

    // The second kind of failure: the class is there, but the method is not.
    NuGameUtils::sharedInstance()->terminateApp();
    EXPECT_TRUE(log.contains("NuGameUtils", "Failed to find static method id of terminateApp"));
    EXPECT_EQ(NuGameUtils::sharedInstance()->getLocalTimeWithDelta(0), "");
    // The bridge has to clear the Java exception, because JNI calls such as FindClass must not be
    // made while one is pending, and the calls below go through the same thread.
    EXPECT_EQ(NuGameUtils::sharedInstance()->getCountryCode(), "") << "a host method that throws fails too";

    // A link with no message box makes no call at all; with one it reaches for the host class.
    NuGameKakaoLink::sharedInstance()->openAppLinkWithMsgBox("a", "b", "c", "d", nullptr);
    // This has to be checked before the call with a box, since the same capture goes on and that
    // call writes the very line that must be absent here.
    EXPECT_FALSE(
        log.contains("NuGameKakaoLink", "Failed to find class of org/beatling/host/NuGameKakaoLink"));
    NuGameKakaoLinkMsgBox box{"t", "m", "ok", "cancel"};
    NuGameKakaoLink::sharedInstance()->openAppLinkWithMsgBox("a", "b", "c", "d", &box);
    EXPECT_TRUE(log.contains("NuGameKakaoLink", "Failed to find class of org/beatling/host/NuGameKakaoLink"));

    // The game goes on: the VM is still usable afterwards.
    EXPECT_EQ(NuGameUtils::sharedInstance()->getNetworkState(), 3);
}

TEST_F(BridgeMechanismTest, AClassAndMethodAreLookedUpOnceUntilTheHostLoadsTheLibraryAgain) {
    // Earlier tests, and the take in SetUp, have filled the lookup cache. Emptying it first makes
    // the counts below independent of the order in which tests run.
    JniUtils::forgetLookups();
    const long before = JniUtils::lookupCount();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(NuGameUtils::sharedInstance()->getNetworkState(), 3);
    // Class and method together count as one lookup.
    EXPECT_EQ(JniUtils::lookupCount(), before + 1) << "three calls, one lookup";
    takeCalls();
    // The second take is served from the cache; the first had to look its method up again because
    // of the forgetLookups above.
    takeCalls();
    EXPECT_EQ(JniUtils::lookupCount(), before + 2) << "another class and method, one more";

    // A missing method is never kept: every call looks for it again, and fails again.
    bridgetest::LogCapture log;
    NuGameUtils::sharedInstance()->terminateApp();
    NuGameUtils::sharedInstance()->terminateApp();
    const std::vector<std::string> lines = log.lines();
    // A captured line reads as the tag, a colon and the message, and must match in full to be
    // counted.
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "NuGameUtils: Failed to find static method id of terminateApp"),
              2);

    // The host loads the library again: what was kept is looked up afresh, and still works.
    JNI_OnLoad(JniUtils::getJavaVM(), nullptr);
    EXPECT_EQ(NuGameUtils::sharedInstance()->getNetworkState(), 3);
    // The two failed searches for terminateApp did not count: the total stood at before + 2, and
    // the one fresh lookup after the reload makes it before + 3.
    EXPECT_EQ(JniUtils::lookupCount(), before + 3);
}

TEST_F(BridgeMechanismTest, TheHostTraceShowsEveryCallWithItsArguments) {
    std::string path = bridgetest::dataDir() + "/trace.txt";
    // The trace is a setting of the whole bridge, not of one object, so it has to be switched off
    // again before other tests make their calls.
    JniUtils::setTraceFile(path);
    NuGameWebLog::sharedInstance()->log("download_complete", "item_name", "http://x/a.mp3", nullptr);
    NuGameProperty::sharedInstance()->getInt("point", 0);
    NuGameAudioPlayer::sharedInstance()->setVolume(0.5f);
    JniUtils::setTraceFile("");
    std::ifstream in(path);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // This host has no NuGameProperty or NuGameAudioPlayer class, and yet both calls are listed:
    // the trace shows what the game asked for, whether or not the host could answer. The
    // comparison covers the whole file, so an extra line fails as well.
    EXPECT_EQ(all,
              "NuGameWebLog.addLogArgs(item_name, http://x/a.mp3)\n"
              "NuGameWebLog.sendLog(download_complete)\n"
              "NuGameProperty.getInt(point, 0)\n"
              "NuGameAudioPlayer.setVolume(0.5)\n");
    takeCalls();
}

TEST_F(BridgeMechanismTest, AThreadThatWasNeverAttachedIsAttachedAndSucceeds) {
    int answer = 0;
    // A JNIEnv belongs to one thread, and the VM knows nothing of a thread started by std::thread.
    // The bridge must attach it before the call; otherwise the answer would not be 3.
    std::thread worker([&] { answer = NuGameUtils::sharedInstance()->getNetworkState(); });
    // Joining first makes the worker's write to `answer` visible here without a lock.
    worker.join();
    EXPECT_EQ(answer, 3);
}

// Records what the patcher passes on. The two empty overrides are events this test does not raise.
class TitleStandIn : public NuGamePatcherHandler {
  public:
    const char* onNuPatcherCheckToBeUpdatedFile(const char* catalog) override {
        // Copied into a string, so the test does not depend on how long the caller keeps the
        // catalog text alive.
        seen = catalog;
        // A literal outlives the call, which matters because the caller reads the answer through a
        // bare pointer after this method has returned.
        return "[{\"url\":\"u\"}]";
    }
    void onNuPatcherEventPopupClosed(bool) override {}
    void onNuPatcherPatchComplete() override { ++completions; }
    void onNuPatcherDownloadStatus(float percent) override { percents.push_back(percent); }
    void onNuPatcherFirstTimeAppInstall() override {}
    std::string seen;
    int completions = 0;
    std::vector<float> percents;
};

TEST_F(BridgeMechanismTest, PatcherCallbacksReachTheHandlerOrNobody) {
    const std::string cls = std::string(kHost) + "NuGamePatcher";
    const char* check = "(Ljava/lang/String;)Ljava/lang/String;";
    // With no handler set, the native method itself answers an empty text. The fail value is "x",
    // so a call that never got through would look different.
    EXPECT_EQ(hostCallsBack<std::string>(cls, "onCheckToBeUpdatedFile", check, std::string("x"), "{}"), "");

    TitleStandIn title;
    // The patcher is handed the address of a local object, so the handler must be cleared before
    // this test returns.
    NuGamePatcher::sharedInstance()->setHandlerImpl(&title);
    EXPECT_EQ(
        hostCallsBack<std::string>(cls, "onCheckToBeUpdatedFile", check, std::string(), "{\"item_list\":[]}"),
        "[{\"url\":\"u\"}]");
    EXPECT_EQ(title.seen, "{\"item_list\":[]}");
    // The host reports the amount done and the total, and the handler gets a percentage: 50 of 200
    // is 25.
    hostCallsBackVoid(cls, "onNotiDownloadStatus", "(II)V", 50, 200);
    // A total of zero is reported as 100 percent instead of being divided by.
    hostCallsBackVoid(cls, "onNotiDownloadStatus", "(II)V", 0, 0);
    hostCallsBackVoid(cls, "onPatchComplete", "()V");
    EXPECT_EQ(title.percents, (std::vector<float>{25.0f, 100.0f}));
    EXPECT_EQ(title.completions, 1);

    NuGamePatcher::sharedInstance()->setHandlerImpl(nullptr);
    hostCallsBackVoid(cls, "onPatchComplete", "()V");
    // Still 1: the completion sent after the handler was cleared was accepted by the bridge but
    // reached nobody.
    EXPECT_EQ(title.completions, 1);
}

// Turns each callback into a line of text, so that one comparison checks order and content
// together.
class MovieWatcher : public MoviePlayerProxyHandler {
  public:
    void onMoviePlayerPrepared(bool ok, int a, int b) override {
        events.push_back("prepared " + std::to_string(a));
    }
    void onMoviePlayerPlayingInfo(bool, int, int) override {}
    void onMoviePlayerComplete() override { events.push_back("complete"); }
    void onMoviePlayerError() override { events.push_back("error"); }
    void onScreenShotReceived(void* bytes, int length) override {
        // The bytes come with a length and need not end in a zero, so the string is built from
        // both. It is a copy, so nothing here points into the caller's buffer later.
        events.push_back("shot " +
                         std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(length)));
    }
    std::vector<std::string> events;
};

TEST_F(BridgeMechanismTest, MovieCallbacksStopWhenTheHandlerIsCleared) {
    const std::string cls = "org/beatling/media/MoviePlayerProxy";
    MovieWatcher intro;
    MoviePlayerProxy::sharedInstance()->setHandler(&intro);
    hostCallsBackVoid(cls, "nativeNotifyOnPrepareComplete", "(ZII)V", true, 7, 9);
    // The screenshot callback takes a byte array, so this test builds one and makes the call with
    // plain JNI. The environment is valid for the current thread only.
    JNIEnv* env = JniUtils::getEnv("test");
    jbyteArray shot = env->NewByteArray(3);
    const jbyte bytes[] = {'p', 'n', 'g'};
    env->SetByteArrayRegion(shot, 0, 3, bytes);
    jclass proxy = env->FindClass(cls.c_str());
    env->CallStaticVoidMethod(
        proxy, env->GetStaticMethodID(proxy, "nativeNotifyOnScreenShotReceived", "([B)V"), shot);
    // A plain JNI call reports a Java exception only through this check, unlike the helper, which
    // answers whether it succeeded.
    EXPECT_FALSE(env->ExceptionCheck());
    // Native code that is not called from Java gets no automatic release of its local references
    // when it returns, so they are given back by hand.
    env->DeleteLocalRef(shot);
    env->DeleteLocalRef(proxy);
    hostCallsBackVoid(cls, "nativeNotifyOnMoviePlayerComplete", "()V");
    MoviePlayerProxy::sharedInstance()->setHandler(nullptr);
    hostCallsBackVoid(cls, "nativeNotifyOnMoviePlayerComplete", "()V");
    // There is one "complete" although the host sent two: the second came after the handler was
    // cleared.
    EXPECT_EQ(intro.events, (std::vector<std::string>{"prepared 7", "shot png", "complete"}));
}

class Answers : public NuGameMsgBoxHandler {
  public:
    // The first number is the id the caller chose in show, not the sequence id that travels to the
    // host and back.
    void onNuGameMsgBoxResult(int msgId, int button) override {
        got.push_back(std::to_string(msgId) + ":" + std::to_string(button));
    }
    std::vector<std::string> got;
};

TEST_F(BridgeMechanismTest, MessageBoxesTakeSequenceIdsAndAnswerTheirOwnHandlers) {
    const std::string cls = std::string(kHost) + "NuGameMsgBox";
    NuGameMsgBox* box = NuGameMsgBox::sharedInstance();
    Answers first, second, gone;
    // The counter is shared by the whole process and earlier boxes may have moved it, so the test
    // starts from its present value.
    int before = NuGameMsgBox::getCurrentSeqId();
    // The button labels end at the null. The box below has no labels at all, and so sends no
    // addBtn.
    box->show(&first, 1, "Sibling", "Get it?", "OK", "Later", nullptr);
    box->show(&second, 2, "T", "M", nullptr);
    box->show(&gone, 3, "T", "M", "Only", nullptr);
    // Each show takes the next id. If the counter stood at 4, the three boxes get 5, 6 and 7.
    int n = before + 1;
    EXPECT_EQ(takeCalls(),
              "NuGameMsgBox.reset()\nNuGameMsgBox.addBtn(OK)\nNuGameMsgBox.addBtn(Later)\n"
              "NuGameMsgBox.showMsgBox(Sibling, Get it?, " +
                  std::to_string(n) +
                  ", 1)\n"
                  "NuGameMsgBox.reset()\n"
                  "NuGameMsgBox.showMsgBox(T, M, " +
                  std::to_string(n + 1) +
                  ", 2)\n"
                  "NuGameMsgBox.reset()\nNuGameMsgBox.addBtn(Only)\n"
                  "NuGameMsgBox.showMsgBox(T, M, " +
                  std::to_string(n + 2) + ", 3)");
    box->unregisterHandler(&gone);  // its screen went away before the answer
    // The boxes are answered in another order than they were shown, so only the sequence id can
    // lead each answer to its handler.
    hostCallsBackVoid(cls, "onNuGameMsgBoxResult", "(II)V", n + 1, 0);
    hostCallsBackVoid(cls, "onNuGameMsgBoxResult", "(II)V", n, 1);
    hostCallsBackVoid(cls, "onNuGameMsgBoxResult", "(II)V", n, 0);       // already answered
    hostCallsBackVoid(cls, "onNuGameMsgBoxResult", "(II)V", n + 2, 0);   // unregistered
    hostCallsBackVoid(cls, "onNuGameMsgBoxResult", "(II)V", 999999, 0);  // never shown
    EXPECT_EQ(first.got, (std::vector<std::string>{"1:1"}));
    EXPECT_EQ(second.got, (std::vector<std::string>{"2:0"}));
    EXPECT_TRUE(gone.got.empty());
}

class Downloads : public NuGameContentProxyHandler {
  public:
    void onNuGameContentProxyDownloadState(const char* url, unsigned long long, unsigned long long,
                                           DownloadState state) override {
        // The state is written as its number: "=1" for progress, "=2" for a finished download.
        got.push_back(std::string(url) + "=" + std::to_string(state));
    }
    std::vector<std::string> got;
};

TEST_F(BridgeMechanismTest, ContentProxyRoutesReportsByTag) {
    const std::string cls = std::string(kHost) + "NuGameContentProxy";
    // A URL, two Java longs and an int. The byte counts are passed as long long below to match the
    // two J entries.
    const char* sig = "(Ljava/lang/String;JJI)V";
    NuGameContentProxy* proxy = NuGameContentProxy::sharedInstance();
    Downloads tag0, tag3;
    proxy->addHandler(&tag0, 0);
    // Registering the same handler again for the same tag adds nothing, hence two entries after
    // three calls.
    proxy->addHandler(&tag0, 0);
    proxy->addHandler(&tag3, 3);
    EXPECT_EQ(proxy->getHandlerList().size(), 2u);

    proxy->download("http://x/plain.mp3", "c0", true);
    // Answers true even though it sends nothing to the host, as the log below shows.
    EXPECT_TRUE(proxy->cancelAllDownloads(0));
    EXPECT_EQ(takeCalls(), "NuGameContentProxy.download(http://x/plain.mp3, c0, true)")
        << "downloads without a tag are not cancelled by tag";

    proxy->download("http://x/song.mp3", "c1", true, 3);
    takeCalls();
    hostCallsBackVoid(cls, "onNuGameContentProxyDownloadState", sig, "http://x/song.mp3", 5LL, 10LL, 1);
    // State 2 ends the download, and with it the record that ties the URL to tag 3. The same
    // report sent once more finds no record and goes to the handlers of tag 0.
    hostCallsBackVoid(cls, "onNuGameContentProxyDownloadState", sig, "http://x/song.mp3", 10LL, 10LL, 2);
    hostCallsBackVoid(cls, "onNuGameContentProxyDownloadState", sig, "http://x/song.mp3", 10LL, 10LL, 2);
    EXPECT_EQ(tag3.got, (std::vector<std::string>{"http://x/song.mp3=1", "http://x/song.mp3=2"}));
    EXPECT_EQ(tag0.got, (std::vector<std::string>{"http://x/song.mp3=2"}));

    proxy->download("http://x/a.json", "c2", true, 3);
    proxy->download("http://x/b.json", "c3", true, 3);
    takeCalls();
    EXPECT_TRUE(proxy->cancelAllDownloads(3));
    EXPECT_EQ(takeCalls(),
              "NuGameContentProxy.cancelDownload(http://x/a.json)\nNuGameContentProxy.cancelDownload(http://"
              "x/b.json)");
    EXPECT_EQ(proxy->getTagFromUrl("http://x/a.json"), 3) << "records stay until the host reports the end";

    // The proxy outlives this test and holds bare pointers to both handlers, so each is removed
    // under the tag it was added with.
    proxy->removeHandler(&tag0, 0);
    proxy->removeHandler(&tag3, 3);
    EXPECT_TRUE(proxy->getHandlerList().empty());
}

class SharedMovieHandler : public NuGameMediaPlayerEventHandler {
  public:
    void onNuGameMediaPlayerPlayState(EventState state) override { states.push_back(state); }
    std::vector<int> states;
};

TEST_F(BridgeMechanismTest, MediaPlayersShareOneHandler) {
    const std::string cls = std::string(kHost) + "NuGameMediaPlayer";
    NuGameMediaPlayer a, b;
    SharedMovieHandler first, last;
    a.setHandler(&first);
    // There is one handler for all players, not one for each: this replaces the handler set
    // through `a`.
    b.setHandler(&last);
    hostCallsBackVoid(cls, "onNuGameMediaPlayerPlayState", "(I)V", 4);
    EXPECT_TRUE(first.states.empty());
    EXPECT_EQ(last.states, std::vector<int>{4});
    // Clearing through one player silences the other as well, so `last` does not see the state 1
    // that follows.
    a.setHandler(nullptr);
    hostCallsBackVoid(cls, "onNuGameMediaPlayerPlayState", "(I)V", 1);
    EXPECT_EQ(last.states, std::vector<int>{4});
}

}  // namespace
