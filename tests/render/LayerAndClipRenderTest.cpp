// Colour and gradient layers, stencil clipping (nested, inverted, alpha-cut, and the ninth
// layer that is refused), nested scissors, render textures and frame animation.

#include <gtest/gtest.h>

#include <string>

#include "RenderTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Image.h"
#include "engine/render/LayerColor.h"
#include "engine/render/LayerGradient.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace {

using namespace engine;
using namespace rendertest;

using LayerAndClipRenderTest = NodePixelTest;

// Draws small node trees and raw fills through the renderer and checks single pixels read back,
// with y running upwards and colours packed as red, green, blue, alpha from the top byte down.
// Most cases hang nodes under the shared root and call drawFrame. Others call the renderer
// directly, and there each frame, scissor, stencil layer and render-texture pass must be closed in
// the reverse order of opening. Many probes sit just inside or outside an edge, so a clip that is
// slightly off shows up. Blended colours get a small tolerance for rounding.
TEST_F(LayerAndClipRenderTest, ColourLayerCoversTheWindowAndBlendsByOpacity) {
    LayerColor* full = LayerColor::create(Color4B(0, 0, 255, 255));
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->getContentSize().width, 960);
    EXPECT_EQ(full->getContentSize().height, 640);
    root->addChild(full);
    // Added after the blue layer, so it is drawn over it and blends with it.
    root->addChild(box(100, 100, 50, 50, Color4B(255, 0, 0, 128)));
    drawFrame();
    EXPECT_EQ(hex(px(0, 0)), hex(kBlue));
    EXPECT_EQ(hex(px(959, 639)), hex(kBlue));
    std::uint32_t dim = px(120, 120);
    // Red is 255 * 128 / 255 = 128, and the blue beneath keeps the remaining 127.
    EXPECT_NEAR(static_cast<int>(dim >> 24), 128, 1) << hex(dim);
    EXPECT_NEAR(static_cast<int>((dim >> 8) & 0xFF), 127, 1) << hex(dim);
    // The box covers x 100 to 149, so 150 is the first column outside it.
    EXPECT_EQ(hex(px(150, 120)), hex(kBlue));
}

TEST_F(LayerAndClipRenderTest, GradientRunsFromStartAtTheTopToEndAtTheBottom) {
    LayerGradient* g = LayerGradient::create(Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 255));
    root->addChild(g);
    drawFrame();
    std::uint32_t top = px(480, 639), bottom = px(480, 0), middle = px(480, 320);
    // Pixels are sampled at their centres, slightly inside the gradient's ends, so the pure end
    // colour is not demanded.
    EXPECT_GE(static_cast<int>(top >> 24), 250) << hex(top);
    EXPECT_LE(static_cast<int>((top >> 8) & 0xFF), 5) << hex(top);
    EXPECT_GE(static_cast<int>((bottom >> 8) & 0xFF), 250) << hex(bottom);
    EXPECT_NEAR(static_cast<int>(middle >> 24), 127, 3) << hex(middle);
    // Sideways: start on the left.
    g->setVector(Point(1, 0));
    drawFrame();
    EXPECT_GE(static_cast<int>(px(0, 320) >> 24), 250);
    // With the vector pointing right, the end colour has moved from the bottom to the right edge.
    EXPECT_GE(static_cast<int>((px(959, 320) >> 8) & 0xFF), 250);
}

TEST_F(LayerAndClipRenderTest, TwoNestedClipsShowOnlyTheirIntersection) {
    // The outer clip covers 100 to 299 on both axes and the inner one 200 to 399, which leaves 200
    // to 299 in common.
    ClippingNode* outer = ClippingNode::create(box(100, 100, 200, 200));
    ClippingNode* inner = ClippingNode::create(box(200, 200, 200, 200));
    // The content fills the window, so the clips alone decide where red appears.
    inner->addChild(LayerColor::create(Color4B(255, 0, 0, 255)));
    outer->addChild(inner);
    root->addChild(outer);
    drawFrame();
    EXPECT_EQ(hex(px(250, 250)), hex(kRed));
    EXPECT_EQ(hex(px(299, 299)), hex(kRed));
    EXPECT_EQ(hex(px(150, 150)), hex(kBlack)) << "inside the outer clip only";
    EXPECT_EQ(hex(px(350, 350)), hex(kBlack)) << "inside the inner clip only";
    // The first column past the outer clip, though still within the inner one.
    EXPECT_EQ(hex(px(300, 250)), hex(kBlack));
    // Each stencil layer opened during the frame has been closed again.
    EXPECT_EQ(gl->getStencilLayerCount(), 0);

    // Inverted: the content shows everywhere but the stencil shape.
    outer->setInverted(true);
    inner->setStencil(box(0, 0, 960, 640));
    inner->setInverted(true);
    inner->removeAllChildren();
    root->removeAllChildren();
    ClippingNode* hole = ClippingNode::create(box(100, 100, 200, 200));
    // The same square as the outer clip above, now cut out: (150, 150) lies in the hole and (50,
    // 50) beyond it.
    hole->setInverted(true);
    hole->addChild(LayerColor::create(Color4B(0, 255, 0, 255)));
    root->addChild(hole);
    drawFrame();
    EXPECT_EQ(hex(px(150, 150)), hex(kBlack));
    EXPECT_EQ(hex(px(50, 50)), hex(kGreen));
}

TEST_F(LayerAndClipRenderTest, AlphaThresholdCutsTheStencilFromAPicture) {
    // Left half opaque, right half transparent.
    std::string file = writePicture("half.png", 20, 20, [](int x, int) { return x < 10 ? kWhite : 0u; });
    Sprite* mask = Sprite::create(file);
    mask->setAnchorPoint(Point(0, 0));
    // The mask covers x 100 to 119, and its opaque half ends at 109. The probes at 105 and 115
    // keep clear of the boundary between the halves.
    mask->setPosition(100, 100);
    ClippingNode* clip = ClippingNode::create(mask);
    // Mask pixels with alpha 0 fall below the threshold and leave no mark in the stencil.
    clip->setAlphaThreshold(0.5f);
    clip->addChild(LayerColor::create(Color4B(255, 0, 0, 255)));
    root->addChild(clip);
    drawFrame();
    EXPECT_EQ(hex(px(105, 110)), hex(kRed));
    EXPECT_EQ(hex(px(115, 110)), hex(kBlack));
    clip->setAlphaThreshold(1.0f);
    drawFrame();
    EXPECT_EQ(hex(px(115, 110)), hex(kRed)) << "at 1 the whole quad clips";
}

TEST_F(LayerAndClipRenderTest, ANinthNestedClipIsRefusedAndDrawsUnclipped) {
    std::string logged;
    // The sink writes to a local string by reference, so it has to be removed before that string
    // goes out of scope.
    int sink =
        log::addSink([&](LogPriority, const std::string&, const std::string& text) { logged += text; });
    Node* parent = root;
    for (int i = 0; i < 9; ++i) {
        // Eight full-window clips, then a small ninth.
        ClippingNode* clip = ClippingNode::create(i < 8 ? box(0, 0, 960, 640) : box(0, 0, 10, 10));
        parent->addChild(clip);
        // Each clip becomes the parent of the next, so the nesting grows one level per round and
        // the content ends up in the innermost clip.
        parent = clip;
    }
    parent->addChild(LayerColor::create(Color4B(255, 0, 0, 255)));
    drawFrame();
    log::removeSink(sink);
    // This point is far outside the 10 x 10 stencil, so red here means the ninth clip had no
    // effect while the eight around it let the content through.
    EXPECT_EQ(hex(px(500, 500)), hex(kRed)) << "the ninth clip cannot clip";
    EXPECT_NE(logged.find("8 layers"), std::string::npos) << logged;

    // With eight, the innermost still clips.
    root->removeAllChildren();
    parent = root;
    for (int i = 0; i < 8; ++i) {
        // The small clip now comes at index 7 and is the eighth layer, the deepest that still
        // works.
        ClippingNode* clip = ClippingNode::create(i < 7 ? box(0, 0, 960, 640) : box(0, 0, 10, 10));
        parent->addChild(clip);
        parent = clip;
    }
    parent->addChild(LayerColor::create(Color4B(255, 0, 0, 255)));
    drawFrame();
    EXPECT_EQ(hex(px(5, 5)), hex(kRed));
    EXPECT_EQ(hex(px(500, 500)), hex(kBlack));
}

TEST_F(LayerAndClipRenderTest, NestedScissorsIntersect) {
    gl->beginFrame();
    gl->pushScissor(Rect(100, 100, 200, 200));
    gl->pushScissor(Rect(200, 200, 200, 200));
    EXPECT_TRUE(gl->isScissorActive());
    Rect r = gl->getScissorRect();
    EXPECT_EQ(r.origin.x, 200);
    // Only x 200 to 299 is common to both rectangles, so the width is 300 - 200 = 100.
    EXPECT_EQ(r.size.width, 100);
    gl->fillRect(Rect(0, 0, 960, 640), Color4B(255, 0, 0, 255), AffineTransform::identity());
    // Popping brings back the outer rectangle alone, so the green fill reaches all of 100 to 299.
    gl->popScissor();
    gl->fillRect(Rect(0, 0, 960, 640), Color4B(0, 255, 0, 128), AffineTransform::identity());
    gl->popScissor();
    EXPECT_FALSE(gl->isScissorActive());
    gl->endFrame();
    // Red, then half green over it; the outer-only part has half green over black.
    EXPECT_NEAR(static_cast<int>(px(250, 250) >> 24), 127, 1) << hex(px(250, 250));
    EXPECT_NEAR(static_cast<int>((px(250, 250) >> 16) & 0xFF), 128, 1) << hex(px(250, 250));
    // Setting the alpha byte leaves the check to the colour alone; green at alpha 128 over black
    // gives 0x80.
    EXPECT_EQ(hex(px(150, 150) | 0xFF), "008000FF");
    // Inside the second rectangle but outside the first, so it would be red if the inner scissor
    // had replaced the outer one.
    EXPECT_EQ(hex(px(350, 350)), hex(kBlack));
    EXPECT_EQ(hex(px(50, 50)), hex(kBlack));
}

TEST_F(LayerAndClipRenderTest, RenderTextureIsDrawnIntoThenShownUpright) {
    RenderTexture* rt = RenderTexture::create(64, 32);
    ASSERT_NE(rt, nullptr);
    // The texture draws through this renderer, so it is set before the pass begins.
    rt->setRenderer(gl);
    // Row 0 is the top of the picture: red and green above, blue and white below. Four different
    // corners reveal a flip on either axis.
    std::string file = writePicture("quads.png", 8, 4, [](int x, int y) {
        return y < 2 ? (x < 4 ? kRed : kGreen) : (x < 4 ? kBlue : kWhite);
    });
    Sprite* picture = Sprite::create(file);
    // Nearest-pixel sampling keeps the colour blocks sharp when the picture is enlarged eight
    // times.
    picture->getTexture()->setAliasTexParameters();
    picture->setAnchorPoint(Point(0, 0));
    // 8 x 4 times 8 is 64 x 32, which fills the render texture exactly.
    picture->setScale(8);
    // The sprite is given no parent, so the case holds its own reference until the drawing is
    // finished.
    picture->retain();

    gl->beginFrame();
    rt->beginWithClear(0, 0, 0, 0);
    picture->visit(*gl, AffineTransform::identity());
    rt->end();
    gl->endFrame();
    picture->release();

    Image offscreen;
    ASSERT_TRUE(rt->readImage(offscreen));
    EXPECT_EQ(hex(offscreen.pixelAt(4, 4)), hex(kRed));  // top left of the picture
    // Image rows count downwards, so (60, 28) is near the bottom right corner.
    EXPECT_EQ(hex(offscreen.pixelAt(60, 28)), hex(kWhite));

    rt->setPosition(500, 300);
    rt->getTexture()->setAliasTexParameters();
    root->addChild(rt);
    drawFrame();
    // Centred at (500, 300): the picture spans x 468..531, y 284..315.
    EXPECT_EQ(hex(px(470, 313)), hex(kRed));
    EXPECT_EQ(hex(px(529, 313)), hex(kGreen));
    EXPECT_EQ(hex(px(470, 286)), hex(kBlue));
    EXPECT_EQ(hex(px(529, 286)), hex(kWhite));
    // Two columns left of the picture's first one at 468.
    EXPECT_EQ(hex(px(466, 300)), hex(kBlack));
}

TEST_F(LayerAndClipRenderTest, ScreenClippingDoesNotReachIntoARenderTexture) {
    RenderTexture* rt = RenderTexture::create(32, 32);
    ASSERT_NE(rt, nullptr);
    rt->setRenderer(gl);
    gl->beginFrame();
    // Order matters: the shape is drawn between beginStencilLayer and beginStencilContent, and
    // what follows is clipped to it until endStencilLayer.
    ASSERT_TRUE(gl->beginStencilLayer(false, 1.0f));
    gl->fillRect(Rect(0, 0, 4, 4), Color4B(255, 255, 255, 255), AffineTransform::identity());
    gl->beginStencilContent();
    gl->pushScissor(Rect(0, 0, 2, 2));
    rt->beginWithClear(0, 0, 0, 0);
    // Inside the render texture, the screen's stencil layer is set aside; end brings it back, as
    // the count of 1 below shows.
    EXPECT_EQ(gl->getStencilLayerCount(), 0);
    // Fills the whole texture, far beyond both the 4 x 4 stencil and the 2 x 2 scissor on the
    // screen.
    gl->fillRect(Rect(0, 0, 32, 32), Color4B(0, 0, 255, 255), AffineTransform::identity());
    rt->end();
    EXPECT_EQ(gl->getStencilLayerCount(), 1);
    // Back on the screen, the clip is in force again.
    gl->fillRect(Rect(0, 0, 960, 640), Color4B(255, 0, 0, 255), AffineTransform::identity());
    gl->popScissor();
    gl->endStencilLayer();
    gl->endFrame();
    Image picture;
    ASSERT_TRUE(rt->readImage(picture));
    EXPECT_EQ(hex(picture.pixelAt(20, 20)), hex(kBlue));
    // Row 31 is the bottom, so this is the corner where the screen's clips would have been.
    EXPECT_EQ(hex(picture.pixelAt(0, 31)), hex(kBlue));
    EXPECT_EQ(hex(px(1, 1)), hex(kRed));
    // Within the 4 x 4 stencil, so only the restored scissor can keep this pixel black.
    EXPECT_EQ(hex(px(3, 3)), hex(kBlack)) << "outside the scissor";
    EXPECT_EQ(hex(px(100, 100)), hex(kBlack));
}

TEST_F(LayerAndClipRenderTest, BatchNodeKeepsToItsTexture) {
    std::string a = writePicture("batch_a.png", 8, 8, [](int, int) { return kRed; });
    std::string b = writePicture("batch_b.png", 8, 8, [](int, int) { return kGreen; });
    SpriteBatchNode* batch = SpriteBatchNode::create(a, 29);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getCapacity(), 29u);
    for (int i = 0; i < 18; ++i)
        batch->addChild(Sprite::create(a));
    // This sprite uses another texture, so the batch does not take it and the count stays at 18.
    batch->addChild(Sprite::create(b));
    EXPECT_EQ(batch->getChildrenCount(), 18u);
    root->addChild(batch);
    drawFrame();
    // All eighteen sprites go out in one draw call because they share a texture.
    EXPECT_EQ(gl->getDrawCallsLastFrame(), 1u);
    EXPECT_EQ(SpriteBatchNode::create(scratchDir() + "/absent.png"), nullptr);
}

TEST_F(LayerAndClipRenderTest, AnimateShowsEachFrameForItsDelay) {
    Texture2D* texture = TextureCache::getInstance()->addImage(
        writePicture("strip.png", 12, 4, [](int x, int) { return x < 4 ? kRed : (x < 8 ? kGreen : kBlue); }));
    ASSERT_NE(texture, nullptr);
    Animation* animation = Animation::create();
    for (int i = 0; i < 3; ++i)
        animation->addSpriteFrame(SpriteFrame::create(texture, Rect(i * 4.0f, 0, 4, 4)));
    animation->setDelayPerUnit(1.0f / 24.0f);
    EXPECT_FLOAT_EQ(animation->getDuration(), 3.0f / 24.0f);
    Sprite* sprite = Sprite::createWithSpriteFrame(animation->getFrames()[0]);
    Animate* animate = Animate::create(animation);
    ASSERT_NE(animate, nullptr);
    animate->startWithTarget(sprite);
    // After n steps the frame index is n / 60 * 24 = 0.4 * n, rounded down and held at 2. So n = 2
    // gives 0.8 and frame 0, n = 3 gives 1.2 and frame 1, and n = 5 lands exactly on the start of
    // frame 2. The very first step counts as a full 1/60 s.
    const struct {
        int frames;  // 60 Hz frames after the start
        std::size_t shown;
    } steps[] = {{1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 2}, {7, 2}, {8, 2}};
    int done = 0;
    for (const auto& s : steps) {
        // The count carries over between rows, so each row adds only the steps missing since the
        // last one.
        while (done < s.frames) {
            animate->step(1.0f / 60.0f);
            ++done;
        }
        EXPECT_EQ(sprite->displayFrame(), animation->getFrames()[s.shown])
            << "after " << s.frames << " frames";
    }
    EXPECT_TRUE(animate->isDone()) << "3 frames of 1/24 s end within the eighth 60 Hz frame";
    // An animation without frames has nothing to show, so no action is made for it.
    EXPECT_EQ(Animate::create(Animation::create()), nullptr);
}

}  // namespace
