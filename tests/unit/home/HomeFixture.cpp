#include "HomeFixture.h"

#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include <jni.h>

#include "HostJvm.h"
#include "NuGameAudioPlayer.h"
#include "NuGameContentProxy.h"
#include "engine/render/GLWindow.h"
#include "engine/render/ResourceResolver.h"
#include "engine/scene/Scene.h"
#include "gameplay/GameDataManager.h"
#include "gameplay/StageTimeManager.h"
#include "home/HomeMainLayer.h"
#include "launcher/MediaServices.h"
#include "shell/HomeScene.h"
#include "shell/SoundManager.h"
#include "shell/UserInfoManager.h"

// In the sanitizer build: the VM keeps allocations until the process ends and handles its own
// segmentation faults (implicit null checks), neither of which is a fault of ours.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0:handle_segv=0:allow_user_segv_handler=1";
}

std::string HomeFixture::dataDir;

// The bridge's own callbacks that the home screen waits for. The game library is linked into this
// test program rather than loaded by the host, so the host cannot find them by name; they are
// bound explicitly.
extern "C" JNIEXPORT void JNICALL Java_org_beatling_host_NuGameContentProxy_onNuGameContentProxyDownloadState(
    JNIEnv* env, jclass cls, jstring url, jlong downloaded, jlong total, jint state);
extern "C" JNIEXPORT void JNICALL Java_org_beatling_host_NuGameMsgBox_onNuGameMsgBoxResult(JNIEnv* env,
                                                                                           jclass cls,
                                                                                           jint seqId,
                                                                                           jint button);

namespace {
bool bindNative(const char* className, const char* name, const char* signature, void* function) {
    JNIEnv* env = HostJvm::env();
    jclass cls = env->FindClass(className);
    if (!cls) return false;
    JNINativeMethod method{const_cast<char*>(name), const_cast<char*>(signature), function};
    const bool bound = env->RegisterNatives(cls, &method, 1) == 0;
    env->DeleteLocalRef(cls);
    return bound;
}
}  // namespace

namespace {
std::unique_ptr<engine::GLWindow> window;
launcher::MediaServices* services = nullptr;
}  // namespace

void HomeFixture::SetUpTestSuite() {
    if (services) return;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    window = engine::GLWindow::create(engine::GLWindow::Options());
    ASSERT_TRUE(window) << "no headless GL surface";
    for (const char* folder : {"", "/images", "/fonts", "/sounds"})
        engine::ResourceResolver::addSearchPath(std::string(BEATLING_SOURCE_DIR) + "/assets" + folder);
    engine::ResourceResolver::addSearchPath(std::string(BEATLING_SOURCE_DIR) + "/tests/unit/home/data");

    static char pattern[] = "/tmp/beatling-home-XXXXXX";
    dataDir = mkdtemp(pattern) ? pattern : "";
    ASSERT_FALSE(dataDir.empty());
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    });
    HostJvmOptions options;
    options.classPath = {HostJvm::hostJarPath()};
    options.properties["beatling.dataDir"] = dataDir;
    options.properties["beatling.contentBase"] = std::string(BEATLING_SOURCE_DIR) + "/content";
    std::string error;
    ASSERT_NE(HostJvm::start(options, &error), nullptr) << error;
    services = new launcher::MediaServices();
    services->setFixedStep(true);
    services->setDrawing(false);
    ASSERT_TRUE(services->registerNatives(HostJvm::env(), error)) << error;

    ASSERT_TRUE(
        bindNative("org/beatling/host/NuGameContentProxy", "onNuGameContentProxyDownloadState",
                   "(Ljava/lang/String;JJI)V",
                   reinterpret_cast<void*>(
                       &Java_org_beatling_host_NuGameContentProxy_onNuGameContentProxyDownloadState)));
    ASSERT_TRUE(
        bindNative("org/beatling/host/NuGameMsgBox", "onNuGameMsgBoxResult", "(II)V",
                   reinterpret_cast<void*>(&Java_org_beatling_host_NuGameMsgBox_onNuGameMsgBoxResult)));
}

void HomeFixture::SetUp() {
    DirectorFixture::SetUp();
    ASSERT_NE(services, nullptr);
    SoundManager::Inst()->removeAll();
    StageTimeManager::Inst()->restart();
    HomeMainLayer::LastPageIdx = 0;
    // A returning player: both tutorials done, today's present (if any) already taken.
    UserInfoManager* user = UserInfoManager::Inst();
    user->setMainTutorialState(2);
    user->setFreeSongTutorialState(2);
    user->setLatestDailyPresentDay(HomeMainLayer::getTodayDayNumber());
    user->setPoint(0);
    loadCatalog(catalogText(0, demoItems()));
}

void HomeFixture::TearDown() {
    DirectorFixture::TearDown();
    HostJvm::drainHostQueue();
    NuGameAudioPlayer::sharedInstance()->release();
    SoundManager::Inst()->removeAll();
}

Json::Value HomeFixture::demoItems() {
    std::ifstream in(std::string(BEATLING_SOURCE_DIR) + "/content/catalog.json");
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    EXPECT_TRUE(Json::parseFromStream(builder, in, &root, &errors)) << errors;
    return root["item_list"];
}

std::string HomeFixture::catalogText(int count, const Json::Value& extra) {
    const Json::Value demo = demoItems();
    Json::Value root;
    Json::Value& list = root["item_list"] = Json::Value(Json::arrayValue);
    for (int k = 0; k < count; ++k) {
        Json::Value item = demo[Json::ArrayIndex(k) % demo.size()];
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
            if (name && url == name && (state == 2 || state == 3)) done = true;
        }
    } watcher;
    watcher.url = url;
    constexpr int kTag = 9;
    NuGameContentProxy* proxy = NuGameContentProxy::sharedInstance();
    proxy->addHandler(&watcher, kTag);
    const bool started = proxy->download(url.c_str(), checksum.c_str(), true, kTag);
    const bool arrived = started && runUntil([&] { return watcher.done; });
    proxy->removeHandler(&watcher, kTag);
    return arrived;
}

bool HomeFixture::runUntil(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
