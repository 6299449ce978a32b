/*
 * Sets up the state the home screen tests share and drives the screen frame by frame. The suite
 * setup starts the Java host once and registers the native callbacks; each test's setup then
 * resets the singletons and static values that outlive a test and loads a catalog. Tests enter the
 * home scene and step it with frame(), which fetch() and runUntil() also rely on to let host
 * callbacks reach the game. Catalogs are built as JSON text and go through the game's own loader,
 * so a test can swap in another size before or after entering the scene.
 */
#include "HomeFixture.h"
#include "support/TestPaths.h"

#include <chrono>
#include <fstream>
#include <thread>

#include <jni.h>

#include "bridge/HostJvm.h"
#include "bridge/NuGameAudioPlayer.h"
#include "bridge/NuGameContentProxy.h"
#include "common/HomeScene.h"
#include "common/SoundManager.h"
#include "common/UserInfoManager.h"
#include "engine/render/ResourceResolver.h"
#include "engine/scene/Scene.h"
#include "gameplay/GameDataManager.h"
#include "gameplay/StageTimeManager.h"
#include "home/HomeMainLayer.h"
#include "support/GameNatives.h"
#include "support/JvmSanitizerOptions.h"

// The bridge's own callbacks that the home screen waits for.
extern "C" JNIEXPORT void JNICALL Java_org_beatling_host_NuGameContentProxy_onNuGameContentProxyDownloadState(
    JNIEnv* env, jclass cls, jstring url, jlong downloaded, jlong total, jint state);
extern "C" JNIEXPORT void JNICALL Java_org_beatling_host_NuGameMsgBox_onNuGameMsgBoxResult(JNIEnv* env,
                                                                                           jclass cls,
                                                                                           jint seqId,
                                                                                           jint button);

void HomeFixture::SetUpTestSuite() {
    // A host that is already running is kept, so the setup below happens once even if several
    // suites use this fixture.
    if (services) return;
    HostOptions options;
    options.tag = "home";
    options.assetFolders.push_back("/strings");  // the gate's numbers are words from the tables
    options.properties["beatling.contentBase"] = testing_support::sourceDir() + "/content";
    startHost(options);
    if (::testing::Test::HasFatalFailure()) return;
    engine::ResourceResolver::addSearchPath(testing_support::sourceDir() + "/tests/unit/home/data");

    using testing_support::bindGameNatives;
    using testing_support::gameNative;
    JNIEnv* env = HostJvm::env();
    // The signature string has to match the C++ parameters: a string, two longs (JJ) and an int
    // (I), returning void.
    ASSERT_TRUE(bindGameNatives(
        env, "org/beatling/host/NuGameContentProxy",
        {gameNative("onNuGameContentProxyDownloadState", "(Ljava/lang/String;JJI)V",
                    reinterpret_cast<void*>(
                        &Java_org_beatling_host_NuGameContentProxy_onNuGameContentProxyDownloadState))}));
    ASSERT_TRUE(bindGameNatives(
        env, "org/beatling/host/NuGameMsgBox",
        {gameNative("onNuGameMsgBoxResult", "(II)V",
                    reinterpret_cast<void*>(&Java_org_beatling_host_NuGameMsgBox_onNuGameMsgBoxResult))}));
}

void HomeFixture::SetUp() {
    HostedGameFixture::SetUp();
    if (HasFatalFailure()) return;
    SoundManager::Inst()->removeAll();
    StageTimeManager::Inst()->restart();
    // The page index is static and would otherwise carry over from the previous test.
    HomeMainLayer::setLastPageIdx(0);
    // A returning player: both tutorials done, today's present (if any) already taken.
    UserInfoManager* user = UserInfoManager::Inst();
    user->setMainTutorialState(2);
    user->setFreeSongTutorialState(2);
    user->setLatestDailyPresentDay(HomeMainLayer::getTodayDayNumber());
    user->setPoint(0);
    // A count of 0 adds no numbered copies, so the catalog holds just the demo items under their
    // plain ids, such as "twinkle".
    loadCatalog(catalogText(0, demoItems()));
}

void HomeFixture::TearDown() {
    HostedGameFixture::TearDown();
    // Callbacks still queued run now, rather than in the first frame of the next test.
    HostJvm::drainHostQueue();
    NuGameAudioPlayer::sharedInstance()->release();
    SoundManager::Inst()->removeAll();
}

Json::Value HomeFixture::demoItems() {
    std::ifstream in(testing_support::sourceDir() + "/content/catalog.json");
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    // A failed parse is recorded but does not stop the function, which has to return a value.
    EXPECT_TRUE(Json::parseFromStream(builder, in, &root, &errors)) << errors;
    return root["item_list"];
}

std::string HomeFixture::catalogText(int count, const Json::Value& extra) {
    const Json::Value demo = demoItems();
    Json::Value root;
    Json::Value& list = root["item_list"] = Json::Value(Json::arrayValue);
    for (int k = 0; k < count; ++k) {
        // The index wraps around the demo list, so a count above 0 needs at least one demo item.
        Json::Value item = demo[Json::ArrayIndex(k) % demo.size()];
        // The running number keeps repeated songs distinct: the first copy of "twinkle" becomes
        // "twinkle_0".
        item["id"] = item["id"].asString() + "_" + std::to_string(k);
        list.append(item);
    }
    for (const Json::Value& item : extra)
        list.append(item);
    return Json::FastWriter().write(root);
}

void HomeFixture::loadCatalog(const std::string& text) {
    GameDataManager::Inst()->loadItemData(text.c_str());
}

HomeMainLayer* HomeFixture::enterHome() {
    engine::Scene* scene = engine::Scene::create();
    mHomeScene = HomeScene::create();
    scene->addChild(mHomeScene);
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
    // home() searches the director's running scene, so a frame runs before the lookup.
    frame();
    return home();
}

HomeMainLayer* HomeFixture::home() const {
    engine::Node* scene = director->getRunningScene();
    return scene ? find<HomeMainLayer>(scene) : nullptr;
}

engine::Node* HomeFixture::runningScene() const {
    return director->getRunningScene();
}

void HomeFixture::frame() {
    // Time moves first and callbacks are delivered next, so the main loop sees their effects in
    // this same frame.
    services->advance(1.0 / 60.0);
    HostJvm::drainHostQueue();
    director->mainLoop();
}

bool HomeFixture::hostAudioPlaying() {
    return services->audio().isPlaying();
}

bool HomeFixture::fetch(const std::string& url, const std::string& checksum) {
    struct Watcher : NuGameContentProxyHandler {
        std::string url;
        bool done = false;
        void onNuGameContentProxyDownloadState(const char* name, unsigned long long, unsigned long long,
                                               DownloadState state) override {
            // Reports for other files are ignored; state 2 or 3 for this url ends the wait.
            if (name && url == name && (state == 2 || state == 3)) done = true;
        }
    } watcher;
    watcher.url = url;
    constexpr int kTag = 9;
    NuGameContentProxy* proxy = NuGameContentProxy::sharedInstance();
    // Registered before the download starts, so that an early report is not missed.
    proxy->addHandler(&watcher, kTag);
    const bool started = proxy->download(url.c_str(), checksum.c_str(), true, kTag);
    // A download that does not start skips the wait.
    const bool arrived = started && runUntil([&] { return watcher.done; });
    // The watcher lives on this stack frame, so it must be unregistered on every outcome, a
    // timeout included.
    proxy->removeHandler(&watcher, kTag);
    return arrived;
}

bool HomeFixture::runUntil(const std::function<bool()>& done) {
    // The limit is real time, while each frame adds 1/60 s of game time. With a pause of about 1
    // ms per frame, game time can run up to some sixteen times faster than the clock.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The condition is tested first, so one that already holds runs no frame.
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
