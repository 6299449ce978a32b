/*
 * Runs the game's audio, movie and message box calls through a real Java virtual machine into the
 * launcher's native media services. The suite starts the host once, registers one MediaServices
 * object with it and hands that object to all tests, so its state carries over between them. Time
 * moves only when a test calls advance, which makes positions and lengths exact enough to compare.
 * Callbacks meant for the game pile up in a Java queue, which the movie test empties and counts
 * around each step.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "MediaFiles.h"
#include "app/GameApplication.h"
#include "app/NativeInit.h"
#include "bridge/HostJvm.h"
#include "bridge/MoviePlayerProxy.h"
#include "bridge/NuGameAudioPlayer.h"
#include "launcher/MediaServices.h"

namespace {

using launcher::MediaServices;

// The real Java host in this process, with the launcher's media services registered: the game's
// bridge calls go through the host classes into the services, as in the app.
class MediaServicesHost : public testing::Test {
  protected:
    // Runs once before the first test. The fixed step and the headless message box are set before
    // the natives are registered, so no call from Java can find the services in another mode.
    static void SetUpTestSuite() {
        // The last argument, 0, leaves a driver already chosen in the environment as it is.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        HostJvmOptions options;
        options.classPath.push_back(HostJvm::hostJarPath());
        options.checkJni = true;
        options.properties["beatling.dataDir"] = media_files::tempPath("host-data");
        std::string error;
        ASSERT_NE(nullptr, HostJvm::start(options, &error)) << error;
        services = new MediaServices();
        services->setFixedStep(true);
        services->messageBox().setHeadless(true);
        ASSERT_TRUE(services->registerNatives(HostJvm::env(), error)) << error;
        movie = media_files::tempPath("intro.mp4");
        ASSERT_TRUE(media_files::writeMp4(movie, 32, 32, 10, 3, false, &error)) << error;
        // Knows a single name; any other resolves to no path, which the missing-movie case relies
        // on. The lambda can use the movie path without capturing it because it is a static
        // member.
        services->setResolver(
            [](const std::string& name) { return name == "intro.mp4" ? movie : std::string(); });
    }
    static void TearDownTestSuite() { std::remove(movie.c_str()); }

    // Callbacks the host has queued for the game.
    static int pendingCallbacks() {
        JNIEnv* env = HostJvm::env();
        jclass queue = env->FindClass("org/beatling/host/HostQueue");
        jmethodID pending = env->GetStaticMethodID(queue, "pending", "()I");
        int count = env->CallStaticIntMethod(queue, pending);
        // A pending Java exception must be cleared before more JNI calls are made. It is turned
        // into -1, a count no expectation accepts, so the test fails instead of reading a
        // meaningless number.
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
            count = -1;
        }
        // Native code that was not called from Java has no frame whose return would free local
        // references, so they are dropped by hand.
        env->DeleteLocalRef(queue);
        return count;
    }
    // Empties the queue so that the next count covers only what follows; how many entries were
    // drained does not matter.
    static void clearQueue() {
        JNIEnv* env = HostJvm::env();
        jclass queue = env->FindClass("org/beatling/host/HostQueue");
        jmethodID drain = env->GetStaticMethodID(queue, "drain", "()I");
        env->CallStaticIntMethod(queue, drain);
        if (env->ExceptionCheck()) env->ExceptionClear();
        env->DeleteLocalRef(queue);
    }

    // One object serves the whole suite, since the natives are registered once and the Java side
    // keeps reaching it through them.
    static inline MediaServices* services = nullptr;
    static inline std::string movie;
};

TEST_F(MediaServicesHost, TheGamesAudioCallsReachThePlayerThroughTheHost) {
    std::string wav = media_files::tempPath("song.wav");
    ASSERT_TRUE(media_files::writeWav(wav, 44100, 2, 44100 * 2));
    NuGameAudioPlayer* player = NuGameAudioPlayer::sharedInstance();
    player->playAudio(wav.c_str(), false);
    // 88200 sample frames at 44100 Hz make 2 s.
    EXPECT_NEAR(2.0, player->getTotalPlayTime(), 1e-4);
    for (int i = 0; i < 60; ++i)
        services->advance(1.0 / 60.0);
    EXPECT_NEAR(1.0, player->getCurrentPlayTime(), 1e-9);
    player->pause();
    // Time given to a paused player is dropped, not saved up: after the resume the next half
    // second leads from 1.0 to 1.5.
    services->advance(0.5);
    EXPECT_NEAR(1.0, player->getCurrentPlayTime(), 1e-9);
    player->resume();
    services->advance(0.5);
    EXPECT_NEAR(1.5, player->getCurrentPlayTime(), 1e-9);
    player->release();
    // With nothing loaded the length reads as -1, which cannot be mistaken for an empty sound.
    EXPECT_EQ(-1.0, player->getTotalPlayTime());
    std::remove(wav.c_str());
}

TEST_F(MediaServicesHost, AMissingMovieReportsAtOnceAndAPlayedOneWhenItEnds) {
    clearQueue();
    MoviePlayerProxy* proxy = MoviePlayerProxy::sharedInstance();
    proxy->setViewMode(5);
    EXPECT_EQ(5, services->getViewMode());
    proxy->loadMovie("first_intro_missing.mp4");
    EXPECT_EQ(1, pendingCallbacks());  // the error, queued for the next frame
    clearQueue();

    proxy->loadMovie("intro.mp4");
    clearQueue();  // the preparation report
    proxy->play();
    EXPECT_TRUE(services->isMovieShowing());
    int frames = 0;
    // The movie has 3 pictures at 10 per second, so about 18 steps of 1/60 s are expected; the
    // limit of 600 keeps a movie that never ends from hanging the test. Each step advances the
    // clock first and then calls update, which is given the JNI environment.
    while (services->isMovieShowing() && frames < 600) {
        services->advance(1.0 / 60.0);
        services->update(HostJvm::env());
        ++frames;
    }
    EXPECT_NEAR(services->movie().getDuration() * 60, frames, 1.0);
    // One entry can only be the completion because the queue was emptied after the load.
    EXPECT_EQ(1, pendingCallbacks());  // the completion
    clearQueue();
    proxy->endMoviePlayer();
    EXPECT_FALSE(services->isMovieShowing());
}

TEST_F(MediaServicesHost, AHeadlessMessageBoxAnswersFromTheScriptThenWithTheLastButton) {
    // A single scripted answer for two boxes: the first call uses it up and the second has to fall
    // back to the last button, index 1 of 2.
    services->messageBox().setScriptedAnswers({0});
    JNIEnv* env = HostJvm::env();
    jclass cls = env->FindClass("org/beatling/host/MediaServices");
    jmethodID show = env->GetStaticMethodID(cls, "showMessageBox",
                                            "(Ljava/lang/String;Ljava/lang/String;[Ljava/lang/String;)I");
    jclass stringClass = env->FindClass("java/lang/String");
    jobjectArray buttons = env->NewObjectArray(2, stringClass, nullptr);
    env->SetObjectArrayElement(buttons, 0, env->NewStringUTF("Install"));
    env->SetObjectArrayElement(buttons, 1, env->NewStringUTF("Later"));
    jstring title = env->NewStringUTF("Title");
    jstring text = env->NewStringUTF("Message");
    int first = env->CallStaticIntMethod(cls, show, title, text, buttons);
    // Checked before the next JNI call, as calling on with an exception pending is not allowed.
    ASSERT_FALSE(env->ExceptionCheck());
    int second = env->CallStaticIntMethod(cls, show, title, text, buttons);
    ASSERT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(0, first);
    EXPECT_EQ(1, second);
    // The count runs over the life of the shared services, so a box shown by another test of this
    // suite would change it.
    EXPECT_EQ(2, services->messageBox().getShownCount());
}

// Off the play screen, the app going away pauses the song preview and coming back resumes it;
// the position holds meanwhile.
TEST_F(MediaServicesHost, TheAppInTheBackgroundHoldsTheHostAudioPlayer) {
    // The application is a single instance for the process, so it is created only if nothing has
    // done so yet.
    if (!GameApplication::getInstance()) nativeInit(960, 640, "{}");
    GameApplication* app = GameApplication::getInstance();
    ASSERT_NE(nullptr, app);
    std::string wav = media_files::tempPath("preview.wav");
    ASSERT_TRUE(media_files::writeWav(wav, 44100, 2, 44100 * 3));
    NuGameAudioPlayer* player = NuGameAudioPlayer::sharedInstance();
    player->playAudio(wav.c_str(), true);
    services->advance(0.5);

    app->applicationDidEnterBackground();
    EXPECT_TRUE(services->audio().isPaused());
    // This second falls while the app is away and must not count: the position stays at 0.5, and
    // the quarter second after the return brings it to 0.75.
    services->advance(1.0);
    EXPECT_NEAR(0.5, player->getCurrentPlayTime(), 1e-9);

    app->applicationWillEnterForeground();
    EXPECT_FALSE(services->audio().isPaused());
    services->advance(0.25);
    EXPECT_NEAR(0.75, player->getCurrentPlayTime(), 1e-9);
    player->release();
    std::remove(wav.c_str());
}

}  // namespace
