// Sprites on the headless renderer: exact coverage, atlas frames (rotated and trimmed),
// opacity and z order, batching, GL rebuild and screenshots.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace {

using namespace engine;
using namespace rendertest;

// An 8 x 4 picture with four coloured quadrants, so any turn or flip shows.
std::uint32_t quadrants(int x, int y) {
    // y counts from the top row, as in writePicture(). (5, 1) is right and top, so green.
    bool left = x < 4, top = y < 2;
    if (top) return left ? kRed : kGreen;
    return left ? kBlue : kWhite;
}

class SpriteRenderTest : public NodePixelTest {
  protected:
    void TearDown() override {
        NodePixelTest::TearDown();
        SpriteFrameCache::getInstance()->removeSpriteFrames();
    }
};

TEST_F(SpriteRenderTest, SpriteFromFileCoversExactlyItsRectangle) {
    std::string file = writePicture("red.png", 10, 6, [](int, int) { return kRed; });
    Sprite* sprite = Sprite::create(file);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize().width, 10);
    // With the anchor at the lower left the sprite covers x 100..109 and y 200..205. The black
    // probes lie one pixel beyond each side, so a shift or growth by a single pixel fails.
    sprite->setAnchorPoint(Point(0, 0));
    sprite->setPosition(100, 200);
    root->addChild(sprite);
    drawFrame();
    EXPECT_EQ(hex(px(100, 200)), hex(kRed));
    EXPECT_EQ(hex(px(109, 205)), hex(kRed));
    EXPECT_EQ(hex(px(99, 200)), hex(kBlack));
    EXPECT_EQ(hex(px(110, 200)), hex(kBlack));
    EXPECT_EQ(hex(px(100, 199)), hex(kBlack));
    EXPECT_EQ(hex(px(100, 206)), hex(kBlack));
}

TEST_F(SpriteRenderTest, RotatedAndTrimmedAtlasFramesDrawUpright) {
    // The atlas: "upright.png" as drawn at (0,0); "turned.png" stored a quarter turn clockwise
    // at (8,0), covering 4 x 8; "trimmed.png" at (12,0), 8 x 4 inside a 16 x 16 source.
    std::string picture = writePicture("notes.png", 32, 8, [](int x, int y) {
        if (x < 8) return y < 4 ? quadrants(x, y) : 0u;
        // The stored top right pixel (11, 0) reads quadrants(0, 0), the upright top left. Columns
        // 8..11 and rows 0..7 hold the turned picture.
        if (x < 12) return quadrants(y, 3 - (x - 8));  // upright (ux, uy) stored at (3 - uy, ux)
        if (x < 20) return y < 4 ? quadrants(x - 12, y) : 0u;
        return 0u;
    });
    std::string plist = scratchDir() + "/notes.plist";
    std::FILE* f = std::fopen(plist.c_str(), "w");
    // turned.png states its upright size {8,4} although it occupies 4 x 8 in the atlas; the
    // rotated key says that the sides are swapped. The picture is named without a directory and
    // lies beside the plist.
    std::fputs(
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
        "<key>upright.png</key><dict><key>frame</key><string>{{0,0},{8,4}}</string></dict>"
        "<key>turned.png</key><dict><key>frame</key><string>{{8,0},{8,4}}</string>"
        "<key>rotated</key><true/></dict>"
        "<key>trimmed.png</key><dict><key>frame</key><string>{{12,0},{8,4}}</string>"
        "<key>offset</key><string>{2,-3}</string><key>sourceSize</key><string>{16,16}</string></dict>"
        "</dict><key>metadata</key><dict><key>textureFileName</key><string>notes.png</string></dict>"
        "</dict></plist>",
        f);
    std::fclose(f);
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist));
    // The path is that of the picture the plist names, so this reaches the texture the frames
    // share. Nearest sampling keeps each quadrant a solid colour when the sprites are scaled by
    // ten.
    TextureCache::getInstance()->addImage(picture)->setAliasTexParameters();

    const char* names[] = {"upright.png", "turned.png"};
    for (int i = 0; i < 2; ++i) {
        Sprite* s = Sprite::createWithSpriteFrameName(names[i]);
        ASSERT_NE(s, nullptr) << names[i];
        EXPECT_EQ(s->getContentSize().width, 8) << names[i];
        EXPECT_EQ(s->getContentSize().height, 4) << names[i];
        s->setAnchorPoint(Point(0, 0));
        s->setScale(10);
        s->setPosition(100 + i * 200, 100);
        root->addChild(s);
    }
    Sprite* trimmed = Sprite::createWithSpriteFrameName("trimmed.png");
    ASSERT_NE(trimmed, nullptr);
    EXPECT_EQ(trimmed->getContentSize().width, 16);
    EXPECT_EQ(trimmed->getContentSize().height, 16);
    trimmed->setAnchorPoint(Point(0, 0));
    trimmed->setPosition(600, 100);
    root->addChild(trimmed);
    drawFrame();

    for (int i = 0; i < 2; ++i) {
        // Each sprite is 80 x 40 pixels, so a quadrant is 40 x 20 and the probes fall well inside.
        // The turned frame has to give the same four colours as the upright one.
        int x = 100 + i * 200;
        // Screen y grows upwards: the picture's top row is at the top of the sprite.
        EXPECT_EQ(hex(px(x + 10, 130)), hex(kRed)) << names[i];
        EXPECT_EQ(hex(px(x + 70, 130)), hex(kGreen)) << names[i];
        EXPECT_EQ(hex(px(x + 10, 110)), hex(kBlue)) << names[i];
        EXPECT_EQ(hex(px(x + 70, 110)), hex(kWhite)) << names[i];
    }
    // Trimmed: the 8 x 4 pixels sit at ((16 - 8) / 2 + 2, (16 - 4) / 2 - 3) = (6, 3).
    EXPECT_EQ(hex(px(606, 103 + 3)), hex(kRed));
    // The picture covers x 606..613 and y 103..106. The four black probes sit one pixel outside it
    // but within the 16 x 16 source area, where the trimmed margin draws nothing.
    EXPECT_EQ(hex(px(613, 103)), hex(kWhite));
    EXPECT_EQ(hex(px(605, 104)), hex(kBlack));
    EXPECT_EQ(hex(px(614, 104)), hex(kBlack));
    EXPECT_EQ(hex(px(608, 102)), hex(kBlack));
    EXPECT_EQ(hex(px(608, 107)), hex(kBlack));
}

TEST_F(SpriteRenderTest, FlipMirrorsThePicture) {
    std::string file = writePicture("quads.png", 8, 4, quadrants);
    Sprite* s = Sprite::create(file);
    ASSERT_NE(s, nullptr);
    s->getTexture()->setAliasTexParameters();
    s->setAnchorPoint(Point(0, 0));
    s->setScale(10);
    s->setPosition(100, 100);
    // Flipping both ways equals a half turn, so opposite corners trade places. With one flip
    // missing, the upper left probe would show green or blue instead of white.
    s->setFlipX(true);
    s->setFlipY(true);
    root->addChild(s);
    drawFrame();
    EXPECT_EQ(hex(px(110, 130)), hex(kWhite));
    EXPECT_EQ(hex(px(170, 110)), hex(kRed));
}

TEST_F(SpriteRenderTest, OpacityBlendsAndZOrderDecidesWhatIsOnTop) {
    std::string red = writePicture("r.png", 20, 20, [](int, int) { return kRed; });
    std::string blue = writePicture("b.png", 20, 20, [](int, int) { return kBlue; });
    Sprite* under = Sprite::create(red);
    Sprite* over = Sprite::create(blue);
    // Anchored at their centres, the 20 x 20 sprites cover x 290..309 and 295..314. Column 300 is
    // covered by both, 292 by red alone, 312 by blue alone.
    under->setPosition(300, 300);
    over->setPosition(305, 300);
    // The upper sprite is added first, so insertion order alone would put red on top; the probe
    // passes when z decides.
    root->addChild(over, 2);
    root->addChild(under, 1);
    drawFrame();
    EXPECT_EQ(hex(px(300, 300)), hex(kBlue));
    root->reorderChild(under, 3);
    drawFrame();
    EXPECT_EQ(hex(px(300, 300)), hex(kRed));
    EXPECT_EQ(hex(px(312, 300)), hex(kBlue));
    // Half-transparent red over blue: premultiplied blending mixes the two.
    under->setOpacity(128);
    drawFrame();
    // 128 / 255 is about 0.502: red gives 255 x 0.502 = 128, and blue keeps 255 x 0.498 = 127. The
    // tolerance of one absorbs rounding in the blend.
    std::uint32_t mixed = px(300, 300);
    EXPECT_NEAR(static_cast<int>(mixed >> 24), 128, 1) << hex(mixed);
    EXPECT_NEAR(static_cast<int>((mixed >> 8) & 0xFF), 127, 1) << hex(mixed);
    // Over the black background only the red half shows.
    EXPECT_NEAR(static_cast<int>(px(292, 300) >> 24), 128, 1);
    // The tint multiplies channel by channel: red 255 x 0 and green 0 x 255 both give 0.
    under->setColor(Color3B(0, 255, 0));
    drawFrame();
    EXPECT_NEAR(static_cast<int>((px(292, 300) >> 16) & 0xFF), 0, 0) << "a red picture tinted green is black";
}

TEST_F(SpriteRenderTest, SharedTexturesBatchIntoOneDrawCall) {
    std::string a = writePicture("atlas_a.png", 16, 16, [](int, int) { return kRed; });
    std::string b = writePicture("atlas_b.png", 16, 16, [](int, int) { return kGreen; });
    for (int i = 0; i < 1000; ++i) {
        // The four source strips start at x 0, 4, 8 and 12 of the 16-pixel picture. Different
        // rectangles of one texture must not break the batch; a change of texture does.
        Sprite* s = Sprite::create(a, Rect((i % 4) * 4, 0, 4, 4));
        s->setPosition(static_cast<float>(i % 900), static_cast<float>(i % 600));
        root->addChild(s);
    }
    drawFrame();
    EXPECT_EQ(gl->getDrawCallsLastFrame(), 1u);
    EXPECT_EQ(gl->getQuadsLastFrame(), 1000u);

    root->removeAllChildren();
    // Three runs by z: atlas a (z 0), atlas b (z 1), atlas a (z 2): three draws, not thirty.
    for (int run = 0; run < 3; ++run)
        for (int i = 0; i < 10; ++i)
            root->addChild(Sprite::create(run == 1 ? b : a), run);
    drawFrame();
    EXPECT_EQ(gl->getDrawCallsLastFrame(), 3u);
    // Interleaved one by one, every sprite starts a new run.
    root->removeAllChildren();
    for (int i = 0; i < 10; ++i)
        root->addChild(Sprite::create(i % 2 ? b : a), i);
    drawFrame();
    EXPECT_EQ(gl->getDrawCallsLastFrame(), 10u);
}

TEST_F(SpriteRenderTest, FrameStatisticsShowDrawCallsWhenSwitchedOn) {
    std::string file = writePicture("stats.png", 8, 8, [](int, int) { return kRed; });
    for (int i = 0; i < 5; ++i)
        root->addChild(Sprite::create(file));
    Director::getInstance()->setDisplayStats(true);
    // The text reports the frame before, so one frame with statistics must be finished before a
    // second can show its counts. Five sprites, one backdrop and one text quad make the 7.
    drawFrame();
    drawFrame();
    // The Director is shared between tests, so leaving this on would add draws to later ones.
    Director::getInstance()->setDisplayStats(false);
    // The previous frame: one draw for the sprites, one for the backdrop, one for the text.
    EXPECT_NE(gl->getStatsText().find("3 draws  7 quads"), std::string::npos) << gl->getStatsText();
    // The sprites are centred on (0, 0) and reach x 3 and y 3, so this pixel cannot be theirs.
    EXPECT_NE(hex(px(6, 10)), hex(kBlack)) << "the text shows at the bottom left";
    drawFrame();
    EXPECT_EQ(gl->getDrawCallsLastFrame(), 1u);
}

TEST_F(SpriteRenderTest, ReplacingTheTextureResetsTheRect) {
    std::string small = writePicture("small.png", 4, 4, [](int, int) { return kRed; });
    std::string large = writePicture("large.png", 30, 10, [](int, int) { return kGreen; });
    Sprite* s = Sprite::create(small);
    // setTexture() must throw this rectangle away: had 2 x 2 stayed, the probe at (29, 9) would be
    // black.
    s->setTextureRect(Rect(0, 0, 2, 2));
    s->setTexture(TextureCache::getInstance()->addImage(large));
    EXPECT_EQ(s->getTextureRect().size.width, 30);
    EXPECT_EQ(s->getContentSize().height, 10);
    s->setAnchorPoint(Point(0, 0));
    root->addChild(s);
    drawFrame();
    EXPECT_EQ(hex(px(29, 9)), hex(kGreen));
    EXPECT_EQ(hex(px(30, 9)), hex(kBlack));
}

TEST_F(SpriteRenderTest, CachesDropOnlyWhatNothingUses) {
    TextureCache* textures = TextureCache::getInstance();
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    std::string kept = writePicture("kept.png", 4, 4, [](int, int) { return kRed; });
    std::string dropped = writePicture("dropped.png", 4, 4, [](int, int) { return kGreen; });
    Sprite* user = Sprite::create(kept);
    root->addChild(user);
    ASSERT_NE(textures->addImage(dropped), nullptr);
    EXPECT_EQ(textures->getTextureCount(), 2u);
    // A loose picture serves as a frame of its own name.
    SpriteFrame* loose = frames->getSpriteFrameByName(dropped);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->getRect().size.width, 4);
    EXPECT_EQ(frames->getSpriteFrameByName(scratchDir() + "/nothing.png"), nullptr);

    // The pool may still hold objects made above, which would make them look used. The root has a
    // reference of its own and keeps `user`, and with it the texture of kept.png.
    PoolManager::getInstance()->getCurrentPool()->clear();  // the end of the frame
    textures->removeUnusedTextures();
    EXPECT_EQ(textures->getTextureCount(), 2u) << "the loose frame still holds its picture";
    // Frames must go before textures: the loose frame holds its picture, so the count falls in the
    // second texture sweep, not in the first.
    frames->removeUnusedSpriteFrames();
    // findSpriteFrame() looks in the cache without loading; getSpriteFrameByName() would build the
    // frame again from the file, which is still on disk.
    EXPECT_EQ(frames->findSpriteFrame(dropped), nullptr);
    textures->removeUnusedTextures();
    EXPECT_EQ(textures->getTextureCount(), 1u);
    EXPECT_EQ(textures->getTextureForKey(kept), user->getTexture());
    EXPECT_EQ(textures->getTextureForKey(dropped), nullptr);
}

TEST_F(SpriteRenderTest, AlphaTestProgramDropsFaintPixelsUntilRestored) {
    // Left half faint (alpha 64), right half opaque, all white.
    std::string file =
        writePicture("faint.png", 20, 10, [](int x, int) { return x < 10 ? 0xFFFFFF40u : kWhite; });
    Sprite* s = Sprite::create(file);
    s->setAnchorPoint(Point(0, 0));
    s->setPosition(100, 100);
    root->addChild(s);
    s->setShaderProgram(gl->getProgram(GLProgram::kPositionTextureColorAlphaTest));
    // The left half has alpha 64 / 255 = 0.25, below the reference, and is discarded. Blending
    // alone would leave dark grey at the first probe rather than black.
    s->setAlphaReference(0.5f);
    drawFrame();
    EXPECT_EQ(hex(px(105, 105)), hex(kBlack));
    EXPECT_EQ(hex(px(115, 105)), hex(kWhite));
    // Null brings back the default program. White at alpha 64 over black then gives 255 x 64 / 255
    // = 64.
    s->setShaderProgram(nullptr);
    EXPECT_EQ(s->getShaderProgram(), gl->getProgram(GLProgram::kPositionTextureColor));
    drawFrame();
    EXPECT_NEAR(static_cast<int>(px(105, 105) >> 24), 64, 1) << hex(px(105, 105));
}

TEST_F(SpriteRenderTest, BrokenAtlasesAddNoFrames) {
    auto writeAtlas = [](const std::string& name, const std::string& picture, const std::string& frame) {
        std::string path = scratchDir() + "/" + name;
        std::FILE* f = std::fopen(path.c_str(), "w");
        std::string text =
            "<plist><dict><key>frames</key><dict><key>f.png</key><dict><key>frame</key><string>" + frame +
            "</string></dict></dict><key>metadata</key><dict><key>textureFileName</key>"
            "<string>" +
            picture + "</string></dict></dict></plist>";
        std::fputs(text.c_str(), f);
        std::fclose(f);
        return path;
    };
    writePicture("small_atlas.png", 8, 8, [](int, int) { return kRed; });
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    // A variable of this name does not hide the namespace: a name before :: is looked up among
    // namespaces, types and templates alone.
    std::string log;
    // The sink writes into the local string by reference, so it must be removed before that string
    // goes out of scope.
    int sink =
        log::addSink([&](LogPriority, const std::string&, const std::string& text) { log += text + "\n"; });
    EXPECT_FALSE(
        cache->addSpriteFramesWithFile(writeAtlas("nopicture.plist", "absent.png", "{{0,0},{4,4}}")));
    // The frame runs from 4 to 12 in an 8-pixel picture and must be refused. The last atlas uses
    // {{4,4},{4,4}}, which ends exactly at 8 and is accepted.
    EXPECT_FALSE(
        cache->addSpriteFramesWithFile(writeAtlas("toolarge.plist", "small_atlas.png", "{{4,4},{8,8}}")));
    EXPECT_FALSE(cache->addSpriteFramesWithFile(scratchDir() + "/absent.plist"));
    log::removeSink(sink);
    EXPECT_EQ(cache->findSpriteFrame("f.png"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameCount(), 0u);
    EXPECT_NE(log.find("absent.png"), std::string::npos) << log;
    EXPECT_NE(log.find("outside"), std::string::npos) << log;
    EXPECT_TRUE(cache->addSpriteFramesWithFile(writeAtlas("fine.plist", "small_atlas.png", "{{4,4},{4,4}}")));
    EXPECT_NE(cache->findSpriteFrame("f.png"), nullptr);
}

TEST_F(SpriteRenderTest, MissingPicturesGiveNoSprite) {
    EXPECT_EQ(Sprite::create(scratchDir() + "/absent.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("absent_frame.png"), nullptr);
    std::string junk = scratchDir() + "/junk.png";
    std::FILE* f = std::fopen(junk.c_str(), "w");
    // The PNG signature is right, so a check of the first bytes alone would accept the file; the
    // decoder has to fail on what follows.
    std::fputs("\x89PNG\r\n\x1a\n but nothing after", f);
    std::fclose(f);
    EXPECT_EQ(Sprite::create(junk), nullptr);
}

TEST_F(SpriteRenderTest, RebuildAfterContextLossDrawsTheSame) {
    std::string file = writePicture("rebuild.png", 8, 4, quadrants);
    Sprite* s = Sprite::create(file);
    s->getTexture()->setAliasTexParameters();
    s->setScale(10);
    s->setPosition(480, 320);
    root->addChild(s);
    drawFrame();
    Image before;
    ASSERT_TRUE(gl->readDesignArea(before));
    // The texture must come back with its nearest sampling: linear filtering after the rebuild
    // would blur the quadrant borders at this scale, and the two images would differ.
    gl->rebuild();
    drawFrame();
    Image after;
    ASSERT_TRUE(gl->readDesignArea(after));
    EXPECT_EQ(before.getData(), after.getData());
    // Rules out a match between two empty frames: the sprite covers x 440..519 and y 300..339, and
    // this point is in its red quadrant.
    EXPECT_EQ(hex(px(450, 330)), hex(kRed));
}

TEST_F(SpriteRenderTest, ScreenshotsAreTopRowFirstAndIdenticalBetweenRuns) {
    gl->setClearColor(0, 0, 1, 1);
    std::string file = writePicture("band.png", 960, 10, [](int, int) { return kRed; });
    Sprite* band = Sprite::create(file);
    band->setAnchorPoint(Point(0, 1));
    band->setPosition(0, 640);  // along the top edge
    root->addChild(band);
    Sprite* tilted = Sprite::create(writePicture("tilt.png", 40, 40, quadrants));
    tilted->setPosition(480, 320);
    // At 33 degrees the edges cross the pixel grid, so the comparison also covers slanted edges.
    tilted->setRotation(33);
    root->addChild(tilted);

    std::vector<std::vector<char>> shots;
    for (int run = 0; run < 2; ++run) {
        drawFrame();
        std::string path = scratchDir() + "/shot" + std::to_string(run) + ".png";
        ASSERT_TRUE(gl->screenshot(path));
        std::ifstream in(path, std::ios::binary);
        shots.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The renderer outlives the test, and other tests expect black around what they draw.
    gl->setClearColor(0, 0, 0, 1);
    EXPECT_FALSE(shots[0].empty());
    EXPECT_EQ(shots[0], shots[1]);
    Image shot;
    ASSERT_TRUE(shot.initWithFile(scratchDir() + "/shot0.png"));
    EXPECT_EQ(shot.getWidth(), 960);
    EXPECT_EQ(shot.getHeight(), 640);
    // Image row 0 is the top one, whereas readPixel() counts from the bottom: the band at design y
    // 630..639 appears in rows 0..9.
    EXPECT_EQ(hex(shot.pixelAt(10, 0)), hex(kRed));
    EXPECT_EQ(hex(shot.pixelAt(10, 639)), hex(kBlue));
}

}  // namespace
