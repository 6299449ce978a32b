// Layout classes that show pictures need textures, so these tests run on a real headless GL
// surface (SDL's offscreen driver).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>

#include "engine/base/AutoreleasePool.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/NodeLoaderLibrary.h"
#include "engine/layout/TimelineManager.h"
#include "engine/render/GLWindow.h"
#include "engine/render/LayerColor.h"
#include "engine/render/LayerGradient.h"
#include "engine/render/ResourceResolver.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"

namespace {

using namespace engine;

class LayoutPicturesTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        window = GLWindow::create(GLWindow::Options());
        ResourceResolver::addSearchPath(std::string(BEATLING_SOURCE_DIR) + "/assets/images");
        ResourceResolver::addSearchPath(std::string(BEATLING_SOURCE_DIR) + "/assets/fonts");
        ResourceResolver::addSearchPath(std::string(BEATLING_TEST_DATA_DIR) + "/layouts");
    }
    static void TearDownTestSuite() { window.reset(); }
    void SetUp() override {
        ASSERT_TRUE(window) << "no headless GL surface";
        PoolManager::getInstance()->push();
    }
    void TearDown() override { PoolManager::getInstance()->pop(); }

    static std::unique_ptr<GLWindow> window;
};

std::unique_ptr<GLWindow> LayoutPicturesTest::window;

TEST_F(LayoutPicturesTest, SpritesAndColourLayersTakeTheirProperties) {
    LayoutReader reader(nullptr);
    Node* root = reader.readNodeGraphFromFile("pictures.ccbi", nullptr, Size(960, 640));
    ASSERT_TRUE(root);
    auto* layer = dynamic_cast<LayerColor*>(root);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(layer->getOpacity(), 128);

    ASSERT_EQ(root->getChildrenCount(), 4u);
    auto* sprite = dynamic_cast<Sprite*>(root->getChildren()[0]);
    ASSERT_TRUE(sprite);
    SpriteFrame* zero = SpriteFrameCache::getInstance()->getSpriteFrameByName("combo_0.png");
    SpriteFrame* one = SpriteFrameCache::getInstance()->getSpriteFrameByName("combo_1.png");
    ASSERT_TRUE(zero && one) << "the file's sprite sheet was loaded";
    EXPECT_TRUE(sprite->isFrameDisplayed(zero));
    EXPECT_EQ(sprite->getContentSize(), zero->getOriginalSize());
    EXPECT_TRUE(sprite->isFlipX());

    auto* gradient = dynamic_cast<LayerGradient*>(root->getChildren()[1]);
    ASSERT_TRUE(gradient);
    EXPECT_EQ(gradient->getStartColor(), Color3B(255, 0, 0));
    EXPECT_EQ(gradient->getEndOpacity(), 0);

    auto* number = dynamic_cast<LabelBMFont*>(root->getChildren()[2]);
    ASSERT_TRUE(number);
    EXPECT_EQ(number->getString(), "1,234");
    EXPECT_EQ(number->getGlyphCount(), 5u) << "laid out in the file's bitmap font";
    auto* caption = dynamic_cast<LabelTTF*>(root->getChildren()[3]);
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->getString(), "hi");
    EXPECT_GT(caption->getContentSize().width, 0.0f);

    auto* timelines = dynamic_cast<TimelineManager*>(root->getUserObject());
    ASSERT_TRUE(timelines && timelines->runSequence("blink"));
    root->onEnter();
    Director::getInstance()->getScheduler()->update(0.25f);
    EXPECT_TRUE(sprite->isFrameDisplayed(zero));
    Director::getInstance()->getScheduler()->update(0.5f);
    EXPECT_TRUE(sprite->isFrameDisplayed(one)) << "the sprite-frame track switched frames";
    root->onExit();
}

}  // namespace
