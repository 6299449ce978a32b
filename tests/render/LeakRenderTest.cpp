// Pictures that are made, drawn and dropped again must give back their memory: the Texture2D
// objects, the GL texture names and (for render textures) the framebuffers. Each case runs many
// frames through the director and the real renderer and checks that the counts come back to
// where they started, so a picture kept alive by anything (the draw queue, a cache, a label)
// shows as a count that grows with the frames.

#include <GLES2/gl2.h>
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdio>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "support/TestPaths.h"

namespace {

using namespace engine;
using namespace rendertest;

const std::string kBundledFont = testing_support::sourceDir() + "/assets/fonts/NanumSquareRoundB.ttf";

// GL names in use, found by asking GL about every name up to a bound far above what these
// tests make.
constexpr GLuint kNameBound = 1u << 15;

int liveGLTextures() {
    int n = 0;
    for (GLuint name = 1; name < kNameBound; ++name)
        n += glIsTexture(name) ? 1 : 0;
    return n;
}

int liveFramebuffers() {
    int n = 0;
    for (GLuint name = 1; name < kNameBound; ++name)
        n += (glIsFramebuffer(name) ? 1 : 0) + (glIsRenderbuffer(name) ? 1 : 0);
    return n;
}

struct Counts {
    std::size_t textures;
    int glTextures;
    int framebuffers;
};

Counts counts() {
    return {Texture2D::getLiveCount(), liveGLTextures(), liveFramebuffers()};
}

class LeakRenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gl = context().renderer.get();
        Director* director = Director::getInstance();
        director->end();
        director->setRenderer(gl);
        scene = Scene::create();
        director->runWithScene(scene);
        frame();
        before = counts();
    }
    void TearDown() override {
        Director::getInstance()->setRenderer(nullptr);
        Director::getInstance()->end();
        LabelBMFont::purgeCachedData();
        TextureCache::getInstance()->removeAllTextures();
    }
    // One whole frame: update, draw, and the end-of-frame release of autoreleased objects.
    void frame() { Director::getInstance()->mainLoop(); }

    void expectBackToStart(const char* what) {
        Counts after = counts();
        EXPECT_EQ(after.textures, before.textures) << what << ": Texture2D objects still alive";
        EXPECT_EQ(after.glTextures, before.glTextures) << what << ": GL textures not deleted";
        EXPECT_EQ(after.framebuffers, before.framebuffers) << what << ": framebuffers not deleted";
    }

    GLRenderer* gl = nullptr;
    Scene* scene = nullptr;
    Counts before{};
};

constexpr int kRounds = 40;

// Grey, half see-through pixels for a picture made in memory: one that is all clear would not be
// drawn at all.
const unsigned char* greyPixels(int width, int height) {
    static std::vector<unsigned char> pixels;
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 128);
    return pixels.data();
}

// Heap memory in use by this program (the driver's included), in KB. Counting what is in use
// rather than resident pages keeps memory freed by an earlier case from hiding a later leak.
long heapInUseKB() {
    struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

// The driver's copy of a texture lives outside anything the engine can count, so this case
// watches the program's heap: once the driver has warmed up, making, drawing and dropping a
// 480 x 320 picture (600 KB) every other frame must not make the program grow. Under the address
// sanitizer freed memory is held back on purpose, so the figure says nothing there.
TEST_F(LeakRenderTest, DroppedPicturesGiveTheirMemoryBackFrameAfterFrame) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer keeps freed memory";
#endif
    auto round = [this] {
        Image image;
        ASSERT_TRUE(image.initWithRGBA(480, 320, greyPixels(480, 320), true));
        Sprite* sprite = Sprite::createWithTexture(Texture2D::createWithImage(image));
        ASSERT_NE(sprite, nullptr);
        sprite->setPosition(480, 320);
        scene->addChild(sprite);
        frame();
        scene->removeChild(sprite);
        frame();
    };
    constexpr int kWarmUp = 60, kMeasured = 60;
    for (int i = 0; i < kWarmUp; ++i)
        round();
    long start = heapInUseKB();
    for (int i = 0; i < kMeasured; ++i)
        round();
    long grownKB = heapInUseKB() - start;
    // Keeping each picture would add about 36 MB here.
    EXPECT_LT(grownKB, 12 * 1024) << "the program grew " << grownKB / kMeasured << " KB per picture";
    expectBackToStart("in-memory pictures");
}

TEST_F(LeakRenderTest, PictureMadeInMemoryIsFreedOnceItsSpriteIsGone) {
    for (int i = 0; i < kRounds; ++i) {
        Image image;
        ASSERT_TRUE(image.initWithRGBA(480, 320, greyPixels(480, 320), true));
        Sprite* sprite = Sprite::createWithTexture(Texture2D::createWithImage(image));
        ASSERT_NE(sprite, nullptr);
        sprite->setPosition(480, 320);
        scene->addChild(sprite);
        frame();
        ASSERT_EQ(gl->getQuadsLastFrame(), 1u);
        scene->removeChild(sprite);
        frame();
    }
    expectBackToStart("in-memory pictures");
}

TEST_F(LeakRenderTest, CachedPictureIsFreedWhenRemovedFromTheCache) {
    std::string file = writePicture("big.png", 480, 320, [](int, int) { return kBlue; });
    before = counts();
    for (int i = 0; i < kRounds; ++i) {
        Sprite* sprite = Sprite::create(file);
        ASSERT_NE(sprite, nullptr);
        sprite->setPosition(480, 320);
        scene->addChild(sprite);
        frame();
        ASSERT_EQ(hex(gl->readPixel(480, 320)), hex(kBlue));
        scene->removeChild(sprite);
        TextureCache::getInstance()->removeTextureForKey(file);
        frame();
    }
    expectBackToStart("cached pictures");
}

// A loading screen: a few hundred sprites of one picture and a progress label whose text
// changes every frame. Frame after frame the program must stay the same size.
TEST_F(LeakRenderTest, BusyScreenWithAProgressLabelStaysTheSameSize) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer keeps freed memory";
#endif
    Image image;
    ASSERT_TRUE(image.initWithRGBA(64, 64, greyPixels(64, 64), true));
    Texture2D* picture = Texture2D::createWithImage(image);
    ASSERT_NE(picture, nullptr);
    for (int i = 0; i < 300; ++i) {
        Sprite* sprite = Sprite::createWithTexture(picture);
        sprite->setPosition(static_cast<float>(i * 3), static_cast<float>(i * 2));
        scene->addChild(sprite);
    }
    LabelTTF* label = LabelTTF::create("0.00%", kBundledFont, 24);
    ASSERT_NE(label, nullptr);
    label->setPosition(480, 320);
    scene->addChild(label);
    auto frameWithProgress = [&](int n) {
        char text[32];
        std::snprintf(text, sizeof(text), "%.2f%%", n * 0.2);
        label->setString(text);
        frame();
    };
    constexpr int kWarmUp = 150, kMeasured = 150;
    for (int n = 0; n < kWarmUp; ++n)
        frameWithProgress(n);
    long start = heapInUseKB();
    for (int n = kWarmUp; n < kWarmUp + kMeasured; ++n)
        frameWithProgress(n);
    EXPECT_EQ(gl->getQuadsLastFrame(), 301u);
    long grownKB = heapInUseKB() - start;
    // Frames the driver never lets go of would add about 40 MB here.
    EXPECT_LT(grownKB, 8 * 1024) << "the program grew " << grownKB / kMeasured << " KB per frame";
}

TEST_F(LeakRenderTest, LabelWhoseTextChangesEveryFrameKeepsOnePicture) {
    LabelTTF* label = LabelTTF::create("0.00%", kBundledFont, 24);
    ASSERT_NE(label, nullptr);
    label->setPosition(480, 320);
    scene->addChild(label);
    frame();
    Counts withLabel = counts();
    ASSERT_EQ(withLabel.textures, before.textures + 1);
    for (int i = 1; i <= 400; ++i) {
        char text[32];
        std::snprintf(text, sizeof(text), "%.2f%%", i * 0.25);
        label->setString(text);
        frame();
        ASSERT_EQ(Texture2D::getLiveCount(), withLabel.textures) << "after frame " << i;
    }
    EXPECT_EQ(label->getString(), "100.00%");
    EXPECT_EQ(liveGLTextures(), withLabel.glTextures);
    scene->removeChild(label);
    frame();
    expectBackToStart("system-font label");
}

TEST_F(LeakRenderTest, RenderTextureGivesBackItsPictureAndFramebuffer) {
    for (int i = 0; i < kRounds; ++i) {
        RenderTexture* target = RenderTexture::create(480, 320);
        ASSERT_NE(target, nullptr);
        target->beginWithClear(0, 1, 0, 1);
        target->end();
        target->setPosition(480, 320);
        scene->addChild(target);
        frame();
        ASSERT_EQ(hex(gl->readPixel(480, 320)), hex(kGreen));
        scene->removeChild(target);
        frame();
    }
    expectBackToStart("render textures");
}

TEST_F(LeakRenderTest, BitmapFontLabelSharesItsFontPicture) {
    writePicture("digits.png", 32, 16, [](int, int) { return kWhite; });
    std::string fnt = scratchDir() + "/digits.fnt";
    std::FILE* f = std::fopen(fnt.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs(
        "common lineHeight=10 base=8 scaleW=32 scaleH=16 pages=1\n"
        "page id=0 file=\"digits.png\"\n"
        "char id=49 x=0 y=0 width=4 height=6 xoffset=1 yoffset=2 xadvance=6 page=0\n"
        "char id=48 x=8 y=0 width=6 height=8 xoffset=0 yoffset=1 xadvance=8 page=0\n",
        f);
    std::fclose(f);
    for (int i = 0; i < kRounds; ++i) {
        LabelBMFont* label = LabelBMFont::create("10", fnt);
        ASSERT_NE(label, nullptr);
        label->setPosition(480, 320);
        scene->addChild(label);
        for (int n = 0; n < 5; ++n) {
            label->setString(std::string(static_cast<std::size_t>(n + 1), n % 2 ? '1' : '0'));
            frame();
            ASSERT_EQ(gl->getQuadsLastFrame(), static_cast<unsigned>(n + 1));
        }
        ASSERT_EQ(Texture2D::getLiveCount(), before.textures + 1) << "one shared font picture";
        scene->removeChild(label);
        frame();
    }
    LabelBMFont::purgeCachedData();
    TextureCache::getInstance()->removeUnusedTextures();
    frame();
    expectBackToStart("bitmap-font labels");
}

}  // namespace
