// The engine's services end in their one order at the end of a run. With a scene on stage whose
// nodes stop their sounds and drop their observers as they leave, pictures and frames in the
// caches, a bitmap font, the built-in programs and a cached layout, tearing everything down
// reaches no service that went before and frees every GL texture while the context is still
// current; a service reached after the end stops the process and names itself. Each case runs in
// a process of its own, as the end is for good.

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "RenderTestSupport.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/Services.h"
#include "engine/layout/LayoutDocumentCache.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/LabelBMFont.h"
#include "support/TestPaths.h"

namespace {

using namespace engine;

constexpr int kTexturesLeft = 3;

int liveGLTextures() {
    int n = 0;
    for (GLuint name = 1; name < (1u << 12); ++name)
        n += glIsTexture(name) ? 1 : 0;
    return n;
}

// A node as the game's layers are: it listens for a notification while on stage, and stops its
// sounds and stops listening as it leaves.
class SoundingNode : public Node {
  public:
    ENGINE_CREATE_FUNC(SoundingNode)
    void onEnter() override {
        Node::onEnter();
        NotificationCenter::getInstance()->addObserver(this, &SoundingNode::heard, "services_test");
    }
    void onExit() override {
        AudioEngine::getInstance()->stopAllEffects();
        NotificationCenter::getInstance()->removeAllObservers(this);
        Node::onExit();
    }
    void heard(Ref*) {}
};

// A run as the launcher has it, ended as the launcher ends it; exits 0 when every GL texture
// went with the services.
[[noreturn]] void runAndEnd() {
    Services::start();
    rendertest::Context& gl = rendertest::context();
    const std::string picture =
        rendertest::writePicture("services.png", 8, 8, [](int, int) { return rendertest::kRed; });
    Texture2D* texture = TextureCache::getInstance()->addImage(picture);
    SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::create(texture, Rect(0, 0, 4, 4)),
                                                    "quarter");
    LayoutDocumentCache::getInstance()->addFromText("services.ccbi", R"({"root": {"class": "Node"}})");

    Scene* scene = Scene::create();
    scene->addChild(Sprite::create(picture));
    scene->addChild(Sprite::createWithSpriteFrameName("quarter"));
    scene->addChild(SoundingNode::create());
    scene->addChild(
        LabelBMFont::create("123", testing_support::sourceDir() + "/assets/fonts/font_number.fnt"));
    Director* director = Director::getInstance();
    director->setRenderer(gl.renderer.get());
    director->runWithScene(scene);
    director->mainLoop();
    director->mainLoop();

    // An outside service (as the launcher's sound hook) that still uses the engine as it goes.
    static int outside = 0;
    Services::add("SoundHook", &outside, [](void*) {
        AudioEngine::getInstance()->stopAllEffects();
        Director::getInstance()->getScheduler();
    });

    director->setRenderer(nullptr);
    gl.renderer.reset();
    Services::end();
    const int left = liveGLTextures();
    gl.window.reset();
    std::exit(left == 0 ? 0 : kTexturesLeft);
}

class ServicesOrderTest : public ::testing::Test {
  protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(ServicesOrderTest, EndingARunReachesNoServiceThatWentBeforeAndFreesEveryTexture) {
    EXPECT_EXIT(runAndEnd(), ::testing::ExitedWithCode(0),
                "torn down: SoundHook, Director, AudioEngine, LayoutDocumentCache, NodeLoaderLibrary, "
                "BitmapFontCache, SpriteFrameCache, TextureCache, ShaderCache, GLStateCache, "
                "NotificationCenter, PoolManager, "
                "FileUtils");
}

TEST_F(ServicesOrderTest, AServiceReachedAfterTheEndStopsTheProcessAndSaysWhich) {
    EXPECT_DEATH(
        {
            Services::start();
            Services::end();
            TextureCache::getInstance();
        },
        "TextureCache was used after it was torn down");
    EXPECT_DEATH(
        {
            Services::end();
            Director::getInstance();
        },
        "Director was used after it was torn down");
    EXPECT_DEATH(
        {
            Services::end();
            Services::checkReachable("SoundHook");
        },
        "SoundHook was used after it was torn down");
}

}  // namespace
