/*
 * Runs start-up screens inside a test process that also hosts a Java VM. The suite set-up starts
 * the host and registers the game's native callbacks with it; after that, frame() moves media,
 * host callbacks and director forward in a fixed order, and the screen getters look through
 * transitions to the screen inside. Host work finishes in real time, not in frames, so waiting for
 * a patch polls the host queue. Tear-down lets a patch run to its end and clears the sounds,
 * because host and sound manager are shared between tests.
 */
#include "FlowFixture.h"
#include "support/TestPaths.h"

#include <SDL_mixer.h>

#include <chrono>
#include <thread>
#include <vector>

#include "bridge/HostJvm.h"
#include "bridge/NuGamePatcher.h"
#include "common/SoundManager.h"
#include "engine/render/ResourceResolver.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"
#include "support/GameNatives.h"
#include "support/JvmSanitizerOptions.h"

// The host's callbacks into the game that the start-up screens wait for.
extern "C" {
// Declared here so that their addresses can be registered by hand below; the names follow the JNI
// pattern of package, class and method.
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

namespace {

// Gives the patcher someone to report to while patchOnce waits; of the callbacks, just the
// completion is recorded.
class Listener : public NuGamePatcherHandler {
  public:
    const char* onNuPatcherCheckToBeUpdatedFile(const char*) override { return "null\n"; }
    void onNuPatcherEventPopupClosed(bool) override {}
    void onNuPatcherPatchComplete() override { ++completions; }
    void onNuPatcherDownloadStatus(float) override {}
    void onNuPatcherFirstTimeAppInstall() override {}
    int completions = 0;
};

// Each entry pairs a Java method name and signature with its native function, and the signature
// has to match the Java declaration: (ZII)V takes a boolean and two ints, ([B)V a byte array. A
// failed assertion returns from this function alone, so the second class is then left unbound.
void bindGameCallbacks(JNIEnv* env) {
    using testing_support::bindGameNatives;
    using testing_support::gameNative;
    ASSERT_TRUE(bindGameNatives(
        env, "org/beatling/host/NuGamePatcher",
        {gameNative("onCheckToBeUpdatedFile", "(Ljava/lang/String;)Ljava/lang/String;",
                    reinterpret_cast<void*>(&Java_org_beatling_host_NuGamePatcher_onCheckToBeUpdatedFile)),
         gameNative("onEventPopupClosed", "(Z)V",
                    reinterpret_cast<void*>(&Java_org_beatling_host_NuGamePatcher_onEventPopupClosed)),
         gameNative("onPatchComplete", "()V",
                    reinterpret_cast<void*>(&Java_org_beatling_host_NuGamePatcher_onPatchComplete)),
         gameNative("onNotiDownloadStatus", "(II)V",
                    reinterpret_cast<void*>(&Java_org_beatling_host_NuGamePatcher_onNotiDownloadStatus)),
         gameNative("onFirstTimeAppInstall", "()V",
                    reinterpret_cast<void*>(&Java_org_beatling_host_NuGamePatcher_onFirstTimeAppInstall))}));
    ASSERT_TRUE(bindGameNatives(
        env, "org/beatling/media/MoviePlayerProxy",
        {gameNative("nativeNotifyOnPrepareComplete", "(ZII)V",
                    reinterpret_cast<void*>(
                        &Java_org_beatling_media_MoviePlayerProxy_nativeNotifyOnPrepareComplete)),
         gameNative(
             "nativeNotifyOnPlayingInfo", "(ZII)V",
             reinterpret_cast<void*>(&Java_org_beatling_media_MoviePlayerProxy_nativeNotifyOnPlayingInfo)),
         gameNative("nativeNotifyOnMoviePlayerComplete", "()V",
                    reinterpret_cast<void*>(
                        &Java_org_beatling_media_MoviePlayerProxy_nativeNotifyOnMoviePlayerComplete)),
         gameNative("nativeNotifyOnMoviePlayerError", "()V",
                    reinterpret_cast<void*>(
                        &Java_org_beatling_media_MoviePlayerProxy_nativeNotifyOnMoviePlayerError)),
         gameNative("nativeNotifyOnScreenShotReceived", "([B)V",
                    reinterpret_cast<void*>(
                        &Java_org_beatling_media_MoviePlayerProxy_nativeNotifyOnScreenShotReceived))}));
}

}  // namespace

void FlowFixture::SetUpTestSuite() {
    // The host lives as long as the process, and several suites can share this fixture, so a later
    // suite reuses the one already started.
    if (services) return;
    HostOptions options;
    options.tag = "flow";
    options.assetFolders.push_back("/movies");
    options.properties["beatling.contentBase"] = testing_support::sourceDir() + "/content";
    startHost(options);
    // A fatal assertion inside startHost ends that function but not this one; without the check
    // the binding would go on with no working host.
    if (::testing::Test::HasFatalFailure()) return;
    bindGameCallbacks(HostJvm::env());
}

void FlowFixture::SetUp() {
    HostedGameFixture::SetUp();
    // The same applies to the base set-up: services may not be usable if it failed.
    if (HasFatalFailure()) return;
    services->setResolver([](const std::string& name) { return engine::ResourceResolver::fullPath(name); });
    // The sound manager is one shared object, so entries from an earlier test would otherwise show
    // up in queuedEffects().
    SoundManager::Inst()->removeAll();
}

void FlowFixture::TearDown() {
    HostedGameFixture::TearDown();
    // A title on stage started a patch; let it end so the next test starts from a quiet host.
    patchOnce();
    // Done after the patch, so that sounds requested up to that point do not carry over into the
    // next test.
    SoundManager::Inst()->removeAll();
    SoundManager::Inst()->stopAllEffect();
}

void FlowFixture::drainHostQueueOnce() {
    HostJvm::drainHostQueue();
    // Gives the host's threads time to post more work. The pause also sets the time limits of the
    // polling loops: 2000 rounds take at least 10 s, 4000 at least 20 s.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void FlowFixture::patchOnce() {
    // Lives on the stack, so the patcher may refer to it only until this function returns.
    Listener listener;
    NuGamePatcher* patcher = NuGamePatcher::sharedInstance();
    patcher->setHandlerImpl(&listener);
    patcher->initPatcher("cms", "app");
    // Stops at the first completion or after 2000 rounds, at least 10 s, so a host that never
    // answers fails the test instead of hanging it.
    for (int i = 0; i < 2000 && listener.completions == 0; ++i)
        drainHostQueueOnce();
    // Detached before the assertion, which returns on failure and would otherwise leave the
    // patcher with a pointer to a dead listener.
    patcher->setHandlerImpl(nullptr);
    ASSERT_EQ(listener.completions, 1);
}

// The order matters: media moves on first, so what it reports can pass through the host queue and
// reach the screens before the director's step of the same frame. With hostQueue false the
// callbacks stay queued, which lets a test hold them back.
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
    // The director takes up a new scene in its next loop, so one frame is needed before the screen
    // has entered.
    frame();
}

engine::Node* FlowFixture::runningScreen() const {
    engine::Scene* running = director->getRunningScene();
    // A transition is itself the running scene and its screens sit one level deeper, so the
    // incoming scene is looked at instead.
    if (auto* transition = dynamic_cast<engine::TransitionScene*>(running))
        running = transition->getInScene();
    if (!running || running->getChildrenCount() == 0) return nullptr;
    // start() adds the screen as the scene's child, and the first child is taken to be the screen.
    return running->getChildren().front();
}

engine::Node* FlowFixture::nextScreen() const {
    // Looks at the switch that is still pending, so a test can check where a screen leads before
    // another frame runs.
    engine::Scene* next = director->getNextScene();
    if (auto* transition = dynamic_cast<engine::TransitionScene*>(next)) next = transition->getInScene();
    if (!next || next->getChildrenCount() == 0) return nullptr;
    return next->getChildren().front();
}

bool FlowFixture::isFade(engine::Scene* scene, float seconds) {
    auto* transition = dynamic_cast<engine::TransitionScene*>(scene);
    // Accepts any transition scene, not just fades; a null scene gives false through the cast. The
    // durations are compared exactly, so pass the same float value that the transition was created
    // with.
    return transition && transition->getDuration() == seconds;
}

std::vector<std::string> FlowFixture::queuedEffects() {
    const auto& queue = SoundManager::Inst()->queuedEffects();
    // Returns a copy, so the result stays as it was when later frames play or remove entries.
    return std::vector<std::string>(queue.begin(), queue.end());
}

int FlowFixture::soundingEffects() {
    // With -1 SDL_mixer counts the channels in use instead of asking about one; music is not
    // played on a channel and is not included.
    return Mix_Playing(-1);
}
