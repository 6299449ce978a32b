/*
 * Drives the game's native entry point and checks what the first call sets up, what later calls
 * leave alone, and how moving to the background and back stops and restarts the frame loop. The
 * application, the director and the captured log lines belong to the whole process, so tests
 * running together share them. Each test therefore begins with startApp, which performs the first
 * initialisation only if it has not happened yet, and measures counters against a value read
 * beforehand. Notifications are observed through small counting listeners, and the GL test brings
 * its own surface and renderer and puts the previous renderer back.
 */
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "app/NativeInit.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/platform/GLView.h"
#include "engine/render/GLRenderer.h"
#include "engine/scene/Director.h"
#include "support/HeadlessSurface.h"

namespace {

// Counts the notifications delivered to it. The tests keep listeners on the stack, so each must be
// removed from the notification center before its test returns.
class Listener : public engine::Ref {
  public:
    void heard(engine::Ref*) { ++count; }
    int count = 0;
};

// Every "main" line of the process, from before the first renderer initialisation on.
std::vector<std::string>& mainLines() {
    // Static because the sink that fills it is never removed and outlives the test that installed
    // it.
    static std::vector<std::string> lines;
    return lines;
}

// A process has one application. Each test starts it the way the host does unless an earlier
// test of the same process already did.
GameApplication* startApp() {
    static bool started = false;
    if (!started) {
        started = true;
        // Installed before nativeInit, or the line of the first call would be missed.
        engine::log::addSink([](engine::LogPriority, const std::string& tag, const std::string& text) {
            if (tag == "main") mainLines().push_back(text);
        });
        EXPECT_EQ(nullptr, GameApplication::getInstance());
        // Set ahead of nativeInit so that the override is already in place when the application is
        // created.
        GameApplication::setRandomSeedOverride(7);
        nativeInit(1920, 1280, R"({"language":"ko","app_version":"1.0","dup":"first","dup":"last","n":3})");
    }
    return GameApplication::getInstance();
}

// Keeps the order of logging, so the front is the oldest call and the back the latest.
std::vector<std::string> nativeInitLines() {
    std::vector<std::string> got;
    for (const std::string& line : mainLines())
        if (line.rfind("nativeInit", 0) == 0) got.push_back(line);
    return got;
}

TEST(NativeInit, TheFirstCallMakesTheApplicationAndLaterCallsOnlyRebuild) {
    GameApplication* app = startApp();
    // Taken after startApp, since another test may already have made further calls. If this test
    // runs first, the count goes from 1 to 2.
    std::size_t linesBefore = nativeInitLines().size();
    ASSERT_NE(nullptr, app);
    engine::Director* director = engine::Director::getInstance();
    ASSERT_NE(nullptr, director->getOpenGLView());
    EXPECT_EQ(1920.0f, director->getOpenGLView()->getFrameSize().width);
    EXPECT_EQ(960.0f, director->getOpenGLView()->getDesignResolutionSize().width);
    // Either will do: the first scene may still be waiting for a frame, or an earlier test may
    // have run the loop and made it the running one.
    EXPECT_NE(nullptr, director->getNextScene() ? director->getNextScene() : director->getRunningScene());
    EXPECT_FLOAT_EQ(1.0f / 60.0f, static_cast<float>(director->getAnimationInterval()));

    Listener listener;
    engine::NotificationCenter::getInstance()->addObserver(&listener, &Listener::heard,
                                                           "event_come_to_foreground");
    // Size and language both differ from the first call, so the checks below would show if either
    // were taken over.
    nativeInit(800, 600, R"({"language":"en"})");
    EXPECT_EQ(app, GameApplication::getInstance());
    EXPECT_EQ(1, listener.count);
    // The second call neither resizes the view nor reads the new environment.
    EXPECT_EQ(1920.0f, director->getOpenGLView()->getFrameSize().width);
    EXPECT_STREQ("ko", app->getKey2Str("language", "none"));
    engine::NotificationCenter::getInstance()->removeAllObservers(&listener);

    std::vector<std::string> lines = nativeInitLines();
    // One more line than before, the oldest saying "first.." and the newest "second..", with
    // "first.." appearing once however many calls the process has made.
    ASSERT_EQ(linesBefore + 1, lines.size());
    EXPECT_EQ("nativeInit : first..", lines.front());
    EXPECT_EQ("nativeInit : second..", lines.back());
    EXPECT_EQ(1, std::count(lines.begin(), lines.end(), std::string("nativeInit : first..")));
}

TEST(NativeInit, TheEnvironmentKeepsTextsWithDefaultsAndLastValues) {
    GameApplication* app = startApp();
    ASSERT_NE(nullptr, app);
    // Sets the values this test reads itself, so it does not rely on what an earlier test left in
    // the environment.
    app->setEnvJson(R"({"app_version":"1.0","dup":"first","dup":"last","n":3})");
    EXPECT_STREQ("1.0", app->getKey2Str("app_version", "x"));
    EXPECT_STREQ("last", app->getKey2Str("dup", "x"));  // a key given twice keeps the last value
    // A JSON number is answered as text.
    EXPECT_STREQ("3", app->getKey2Str("n", "x"));
    const char* fallback = "fallback";
    // Compares pointers, not characters: a missing key must hand back the very default that was
    // passed in.
    EXPECT_EQ(fallback, app->getKey2Str("missing", fallback));

    // Neither text that does not parse nor valid JSON that is not an object may change the number
    // of entries.
    std::size_t before = app->getEnvCount();
    app->setEnvJson("not json {");
    app->setEnvJson("[1, 2]");
    EXPECT_EQ(before, app->getEnvCount());
    app->setKey2Str("app_version", "2.0");
    EXPECT_STREQ("2.0", app->getKey2Str("app_version", "x"));
}

TEST(NativeInit, BackgroundStopsTheLoopAndForegroundRestartsIt) {
    GameApplication* app = startApp();
    ASSERT_NE(nullptr, app);
    Listener away, back;
    auto* center = engine::NotificationCenter::getInstance();
    center->addObserver(&away, &Listener::heard, "come_to_background");
    center->addObserver(&back, &Listener::heard, "come_to_foreground");
    engine::Director* director = engine::Director::getInstance();
    // One frame while the loop is running gives the baseline for the two comparisons below.
    director->mainLoop();
    unsigned int frames = director->getTotalFrames();

    app->applicationDidEnterBackground();
    EXPECT_FALSE(director->isAnimating());
    // Calling the loop by hand while it is stopped must not count a frame; after the return to the
    // foreground the same call adds exactly one.
    director->mainLoop();
    EXPECT_EQ(frames, director->getTotalFrames());
    EXPECT_EQ(1, away.count);

    app->applicationWillEnterForeground();
    EXPECT_TRUE(director->isAnimating());
    director->mainLoop();
    EXPECT_EQ(frames + 1, director->getTotalFrames());
    EXPECT_EQ(1, back.count);
    center->removeAllObservers(&away);
    center->removeAllObservers(&back);
}

// A new GL context (the second initialisation) starts from the director's GL defaults, whatever
// the lost one was left in: the 2D projection, blending on, no depth test, no scissor.
TEST(NativeInit, TheSecondCallResetsTheDirectorsGlDefaults) {
    GameApplication* app = startApp();
    ASSERT_NE(nullptr, app);
    // The GL calls below need a current context. Being declared before the renderer, the surface
    // is also destroyed after it.
    std::unique_ptr<engine::GLWindow> surface = testing_support::openHeadlessSurface();
    ASSERT_NE(surface, nullptr) << "no headless GL surface";
    engine::GLRenderer renderer;
    ASSERT_TRUE(renderer.init());
    engine::Director* director = engine::Director::getInstance();
    engine::Renderer* before = director->getRenderer();
    director->setRenderer(&renderer);

    // Puts each checked state into the opposite of its default, so the checks can only pass if
    // nativeInit sets them again.
    director->setProjection(engine::Projection::ThreeD);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_SCISSOR_TEST);
    nativeInit(1920, 1280, "{}");
    EXPECT_EQ(director->getProjection(), engine::Projection::TwoD);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    // The renderer is a local object, so the director must not keep pointing at it after the test.
    director->setRenderer(before);
}

}  // namespace
