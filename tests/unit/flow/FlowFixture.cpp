/*
 * Runs the game without a display inside the test process, so that tests can step whole screens
 * frame by frame against a real Java host. The first suite to start creates the GL window, a
 * temporary data folder, the Java VM and the media services; later suites reuse them, because they
 * live in static storage. Each test then goes through SetUp, puts a screen on stage with start,
 * moves time with frame and inspects the stage through the query helpers. TearDown finishes a
 * patch round and silences sound, since the host and the sound manager are shared by the tests
 * that follow.
 */
#include "FlowFixture.h"

#include <SDL_mixer.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "HostJvm.h"
#include "NuGamePatcher.h"
#include "engine/render/GLWindow.h"
#include "engine/render/ResourceResolver.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"
#include "launcher/MediaServices.h"
#include "shell/SoundManager.h"

// In the sanitizer build: the VM keeps allocations until the process ends and handles its own
// segmentation faults (implicit null checks), neither of which is a fault of ours.
extern "C" const char* __asan_default_options() {
    // The sanitizer runtime finds this function by its name, so the name and the C linkage have to
    // stay as they are.
    return "detect_leaks=0:handle_segv=0:allow_user_segv_handler=1";
}

// The host's callbacks into the game, bound by hand: the game is linked into this test program
// rather than loaded by the host as a library.
extern "C" {
// C linkage leaves parameter types out of the symbol, so a declaration here that differs from its
// definition would still link and then be called with the wrong arguments. Keep these in step with
// the definitions and with the signature strings in bindGameCallbacks.
jstring Java_org_beatling_host_NuGamePatcher_onCheckToBeUpdatedFile(JNIEnv*, jclass, jstring);
void Java_org_beatling_host_NuGamePatcher_onEventPopupClosed(JNIEnv*, jclass, jboolean);
void Java_org_beatling_host_NuGamePatcher_onPatchComplete(JNIEnv*, jclass);
void Java_org_beatling_host_NuGamePatcher_onNotiDownloadStatus(JNIEnv*, jclass, jint, jint);
void Java_org_beatling_host_NuGamePatcher_onFirstTimeAppInstall(JNIEnv*, jclass);
void Java_org_beatling_media_MoviePlayerProxy_nativeNotifyOnPrepareComplete(JNIEnv*, jclass, jboolean, jint,
                                                                            jint);
void Java_org_beatling_media_MoviePlayerProxy_nativeNotifyOnPlayingInfo(JNIEnv*, jclass, jboolean, jint,
                                                                        jint);
void Java_org_beatling_media_MoviePlayerProxy_nativeNotifyOnMoviePlayerComplete(JNIEnv*, jclass);
void Java_org_beatling_media_MoviePlayerProxy_nativeNotifyOnMoviePlayerError(JNIEnv*, jclass);
void Java_org_beatling_media_MoviePlayerProxy_nativeNotifyOnScreenShotReceived(JNIEnv*, jclass, jbyteArray);
}

// Doubles as the "already set up" mark: SetUpTestSuite returns at once when it is set, and SetUp
// fails the test when it is still null.
launcher::MediaServices* FlowFixture::services = nullptr;

namespace {

// Held at file scope so the GL surface outlives every single test and suite.
std::unique_ptr<engine::GLWindow> window;
std::string dataDir;

// Stands in for the game's patch handler and counts completions, which is what patchOnce waits on.
// The file check returns a string literal, so the pointer stays valid after the call.
class Listener : public NuGamePatcherHandler {
  public:
    const char* onNuPatcherCheckToBeUpdatedFile(const char*) override { return "null\n"; }
    void onNuPatcherEventPopupClosed(bool) override {}
    void onNuPatcherPatchComplete() override { ++completions; }
    void onNuPatcherDownloadStatus(float) override {}
    void onNuPatcherFirstTimeAppInstall() override {}
    int completions = 0;
};

// The JNI struct has plain char pointers, hence the casts; the callers pass string literals, which
// outlive the registration.
JNINativeMethod native(const char* name, const char* signature, void* function) {
    return JNINativeMethod{const_cast<char*>(name), const_cast<char*>(signature), function};
}

// Returns false when the class is not found or the VM refuses a method, for example because a name
// or signature does not match the Java declaration. The local reference is dropped by hand because
// no return to Java follows here to release it.
bool bind(JNIEnv* env, const char* className, std::vector<JNINativeMethod> methods) {
    jclass cls = env->FindClass(className);
    if (!cls) return false;
    bool ok = env->RegisterNatives(cls, methods.data(), static_cast<jint>(methods.size())) == 0;
    env->DeleteLocalRef(cls);
    return ok;
}

// A signature lists the parameters in brackets and then the result: "(ZII)V" takes a boolean and
// two ints and returns nothing, "([B)V" takes a byte array. ASSERT_TRUE leaves the function, so a
// failure on the first class skips the second. Needs a running VM with the host classes on its
// class path.
void bindGameCallbacks(JNIEnv* env) {
    ASSERT_TRUE(
        bind(env, "org/beatling/host/NuGamePatcher",
             {native("onCheckToBeUpdatedFile", "(Ljava/lang/String;)Ljava/lang/String;",
                     reinterpret_cast<void*>(&Java_org_beatling_host_NuGamePatcher_onCheckToBeUpdatedFile)),
              native("onEventPopupClosed", "(Z)V",
                     reinterpret_cast<void*>(&Java_org_beatling_host_NuGamePatcher_onEventPopupClosed)),
              native("onPatchComplete", "()V",
                     reinterpret_cast<void*>(&Java_org_beatling_host_NuGamePatcher_onPatchComplete)),
              native("onNotiDownloadStatus", "(II)V",
                     reinterpret_cast<void*>(&Java_org_beatling_host_NuGamePatcher_onNotiDownloadStatus)),
              native("onFirstTimeAppInstall", "()V",
                     reinterpret_cast<void*>(&Java_org_beatling_host_NuGamePatcher_onFirstTimeAppInstall))}));
    ASSERT_TRUE(bind(
        env, "org/beatling/media/MoviePlayerProxy",
        {native("nativeNotifyOnPrepareComplete", "(ZII)V",
                reinterpret_cast<void*>(
                    &Java_org_beatling_media_MoviePlayerProxy_nativeNotifyOnPrepareComplete)),
         native("nativeNotifyOnPlayingInfo", "(ZII)V",
                reinterpret_cast<void*>(&Java_org_beatling_media_MoviePlayerProxy_nativeNotifyOnPlayingInfo)),
         native("nativeNotifyOnMoviePlayerComplete", "()V",
                reinterpret_cast<void*>(
                    &Java_org_beatling_media_MoviePlayerProxy_nativeNotifyOnMoviePlayerComplete)),
         native("nativeNotifyOnMoviePlayerError", "()V",
                reinterpret_cast<void*>(
                    &Java_org_beatling_media_MoviePlayerProxy_nativeNotifyOnMoviePlayerError)),
         native("nativeNotifyOnScreenShotReceived", "([B)V",
                reinterpret_cast<void*>(
                    &Java_org_beatling_media_MoviePlayerProxy_nativeNotifyOnScreenShotReceived))}));
}

}  // namespace

void FlowFixture::SetUpTestSuite() {
    if (services) return;
    // The last argument 0 keeps a value already in the environment, so a caller can still choose
    // another driver. These have to be set before the window is created.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    window = engine::GLWindow::create(engine::GLWindow::Options());
    ASSERT_TRUE(window) << "no headless GL surface";
    // The empty entry adds the assets folder itself, the others its subfolders.
    for (const char* folder : {"", "/images", "/fonts", "/sounds", "/movies"})
        engine::ResourceResolver::addSearchPath(std::string(BEATLING_SOURCE_DIR) + "/assets" + folder);

    // mkdtemp writes the unique name over the X characters, so this must be a writable array and
    // not a literal. On failure dataDir becomes empty and the assertion below stops the set-up.
    static char pattern[] = "/tmp/beatling-flow-XXXXXX";
    dataDir = mkdtemp(pattern) ? pattern : "";
    ASSERT_FALSE(dataDir.empty());
    // Registered after dataDir was constructed, so it runs before that string is destroyed. The
    // error code overload keeps a failed removal from throwing during exit.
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
    // Follows the VM start because registering its natives needs the JNI environment.
    services = new launcher::MediaServices();
    services->setFixedStep(true);
    services->setDrawing(false);
    ASSERT_TRUE(services->registerNatives(HostJvm::env(), error)) << error;
    bindGameCallbacks(HostJvm::env());
}

void FlowFixture::SetUp() {
    DirectorFixture::SetUp();
    ASSERT_NE(services, nullptr);
    services->setResolver([](const std::string& name) { return engine::ResourceResolver::fullPath(name); });
    SoundManager::Inst()->removeAll();
}

void FlowFixture::TearDown() {
    DirectorFixture::TearDown();
    // A title on stage started a patch; let it end so the next test starts from a quiet host.
    patchOnce();
    SoundManager::Inst()->removeAll();
    SoundManager::Inst()->stopAllEffect();
}

// The short sleep gives the host's other threads time to post more work before the next drain.
void FlowFixture::drainHostQueueOnce() {
    HostJvm::drainHostQueue();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// Drives one full patch round and expects exactly one completion. The wait is bounded: 2000 rounds
// of at least 5 ms give up after some 10 seconds instead of hanging the run.
void FlowFixture::patchOnce() {
    Listener listener;
    NuGamePatcher* patcher = NuGamePatcher::sharedInstance();
    patcher->setHandlerImpl(&listener);
    patcher->initPatcher("cms", "app");
    for (int i = 0; i < 2000 && listener.completions == 0; ++i)
        drainHostQueueOnce();
    // The listener lives on this stack frame, so it is detached before the assertion, which may
    // return early.
    patcher->setHandlerImpl(nullptr);
    ASSERT_EQ(listener.completions, 1);
}

// One step of 1/60 s, so 60 calls make one second of media time. Services and host queue go first,
// so what they deliver is there when the director runs the same frame.
void FlowFixture::frame(bool hostQueue) {
    services->advance(1.0 / 60.0);
    services->update(HostJvm::env());
    if (hostQueue) HostJvm::drainHostQueue();
    director->mainLoop();
}

void FlowFixture::start(engine::Node* screen) {
    ASSERT_NE(screen, nullptr);
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(screen);
    director->runWithScene(scene);
    frame();
}

// During a transition the running scene is the transition itself, so the incoming scene is looked
// at instead. The screen is the scene's first child, which is how start builds it; null means no
// scene or an empty one.
engine::Node* FlowFixture::runningScreen() const {
    engine::Scene* running = director->getRunningScene();
    if (auto* transition = dynamic_cast<engine::TransitionScene*>(running))
        running = transition->getInScene();
    if (!running || running->getChildrenCount() == 0) return nullptr;
    return running->getChildren().front();
}

// Same unwrapping for the scene the director has lined up but not yet made current.
engine::Node* FlowFixture::nextScreen() const {
    engine::Scene* next = director->getNextScene();
    if (auto* transition = dynamic_cast<engine::TransitionScene*>(next)) next = transition->getInScene();
    if (!next || next->getChildrenCount() == 0) return nullptr;
    return next->getChildren().front();
}

// Compares the duration exactly, so pass the same value the game uses. A null scene gives false,
// because the cast of null is null.
bool FlowFixture::isFade(engine::Scene* scene, float seconds) {
    auto* transition = dynamic_cast<engine::TransitionScene*>(scene);
    return transition && transition->getDuration() == seconds;
}

// Returns a copy, so a test can compare it after further frames have changed the queue.
std::vector<std::string> FlowFixture::queuedEffects() {
    const auto& queue = SoundManager::Inst()->queuedEffects();
    return std::vector<std::string>(queue.begin(), queue.end());
}

// With -1 SDL_mixer counts all playing channels; music is not played on a channel and is not
// included.
int FlowFixture::soundingEffects() {
    return Mix_Playing(-1);
}
