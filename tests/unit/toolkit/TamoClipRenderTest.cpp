// Clip layers, clip nodes, mask sprites and the scroll view's scissor, checked by the pixels the
// headless renderer draws.

#include <gtest/gtest.h>

#include <string>

#include "RenderTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "testing/TamoDemoScene.h"
#include "toolkit/TamoClipLayer.h"
#include "toolkit/TamoClipNode.h"
#include "toolkit/TamoMaskSprite.h"
#include "toolkit/TamoRenderTexturePool.h"
#include "toolkit/TamoScrollView.h"
#include "toolkit/TamoTransition_CrossFade.h"
#include "toolkit/TamoUtil.h"

namespace {

using namespace engine;
using rendertest::hex;

// Colours are packed red, green, blue, alpha from the top byte down. This one equals the clear
// colour set in SetUp, so a pixel that reads back as this value has had nothing visible drawn on
// it.
constexpr std::uint32_t kClear = 0x00000000u;

// Tests here draw in one of two ways. Some hang nodes under root and call drawFrame(), while the
// director runs a scene with no renderer of its own. Others hand gl to the director and let
// mainLoop() draw the running scene.
class TamoClipRenderTest : public rendertest::NodePixelTest {
  protected:
    void SetUp() override {
        NodePixelTest::SetUp();
        gl->setClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        // A running scene holds the mask sprites' shared pictures.
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        Director::getInstance()->mainLoop();
    }
    // The director gives up its renderer before it ends and before the base class takes its own
    // set-up down, so it holds no pointer to gl by then.
    void TearDown() override {
        Director::getInstance()->setRenderer(nullptr);
        Director::getInstance()->end();
        NodePixelTest::TearDown();
    }
    // Makes a one-colour sprite by writing a picture file and loading it back. With the anchor at
    // (0, 0), a position given to the sprite is its lower-left corner, which keeps the pixel sums
    // in the tests simple.
    static Sprite* picture(const std::string& name, int w, int h, std::uint32_t rgba) {
        Sprite* sprite =
            Sprite::create(rendertest::writePicture(name, w, h, [rgba](int, int) { return rgba; }));
        sprite->setAnchorPoint(Point(0.0f, 0.0f));
        return sprite;
    }

    // A plain pointer without a retain of its own; the director keeps the scene alive while it
    // runs. A test that replaces the scene must not use this pointer afterwards.
    Scene* scene = nullptr;
};

// The child covers 80..120 on both axes and the clip layer 0..100, so 80..100 is the part that may
// show.
TEST_F(TamoClipRenderTest, ClipLayerShowsOnlyThePartOfTheChildInsideIt) {
    TamoClipLayer* clip = TamoClipLayer::create(Color4B(0, 0, 0, 0), 100.0f, 100.0f);
    Sprite* child = picture("red40.png", 40, 40, rendertest::kRed);
    child->setPosition(80.0f, 80.0f);
    clip->addChild(child);
    root->addChild(clip);
    drawFrame();
    EXPECT_EQ(hex(px(85, 85)), hex(rendertest::kRed));
    // 99 is the last whole pixel inside the clip, so an edge that is off by one shows up here.
    EXPECT_EQ(hex(px(99, 99)), hex(rendertest::kRed));
    // The three points lie on the child but past the clip's top, its right side or both, so a clip
    // that worked on one axis alone would fail.
    EXPECT_EQ(hex(px(110, 110)), hex(kClear));
    EXPECT_EQ(hex(px(85, 110)), hex(kClear));
    EXPECT_EQ(hex(px(110, 85)), hex(kClear));
    // A touch at (90, 110) of the layer's space is clipped; (90, 90) is not.
    EXPECT_TRUE(child->checkClipped(child->convertToNodeSpace(clip->convertToWorldSpace(Point(90, 110)))));
    // The check takes a point in the child's own space, hence the way through world space. The two
    // points become (10, 30) and (10, 10) of the child; both are within its 40 × 40, so the
    // layer's clipping alone makes the answers differ.
    EXPECT_FALSE(child->checkClipped(child->convertToNodeSpace(clip->convertToWorldSpace(Point(90, 90)))));
}

// The colour given to create() is stored but not painted until setUseBackgroundColor(true). The
// layer covers 200..300, so 250 is its middle and 305 lies just outside.
TEST_F(TamoClipRenderTest, ClipLayerPaintsItsColourOnlyWhenAsked) {
    TamoClipLayer* clip = TamoClipLayer::create(Color4B(0, 0, 255, 255), 100.0f, 100.0f);
    clip->setPosition(200.0f, 200.0f);
    root->addChild(clip);
    drawFrame();
    EXPECT_EQ(hex(px(250, 250)), hex(kClear));
    clip->setUseBackgroundColor(true);
    drawFrame();
    EXPECT_EQ(hex(px(250, 250)), hex(rendertest::kBlue));
    EXPECT_EQ(hex(px(305, 250)), hex(kClear));
}

// Clips nest up to eight deep. Content under a ninth is left out altogether rather than drawn with
// one clip too few.
TEST_F(TamoClipRenderTest, NinthNestedClipDrawsNothing) {
    for (int depth : {8, 9}) {
        // Each depth starts from an empty root; otherwise the red box from the round with eight
        // clips would still be drawn in the round with nine.
        root->removeAllChildren();
        Node* parent = root;
        for (int i = 0; i < depth; ++i) {
            TamoClipLayer* clip = TamoClipLayer::create(Color4B(0, 0, 0, 0), 200.0f, 200.0f);
            parent->addChild(clip);
            parent = clip;
        }
        // The box goes into the innermost clip, so it is subject to all the clips built by the
        // loop. They are equally large and contain the sampled point, so only their number can
        // hide it.
        parent->addChild(box(0, 0, 50, 50, Color4B(255, 0, 0, 255)));
        drawFrame();
        if (depth == 8) {
            EXPECT_EQ(hex(px(20, 20)), hex(rendertest::kRed)) << "eight nested clips still draw";
        } else {
            EXPECT_EQ(hex(px(20, 20)), hex(kClear)) << "the ninth clip draws nothing";
        }
    }
}

// The first child added is the mask and the second the content. A mask pixel lets content through
// when its alpha is above the threshold: alpha 0 fails even at threshold 0, while the band's 112 /
// 255 ≈ 0.44 passes at 0 and fails at 0.5.
TEST_F(TamoClipRenderTest, ClipNodeHidesItsChildrenInTheMasksHole) {
    // 100 × 100: opaque, with a transparent hole (40..60) and a band a little under half
    // transparent (x 80..100, alpha 112 of 255).
    std::string file = rendertest::writePicture("hole.png", 100, 100, [](int x, int y) -> std::uint32_t {
        if (x >= 40 && x < 60 && y >= 40 && y < 60) return 0x00000000u;
        if (x >= 80) return 0xFFFFFF70u;
        return 0xFFFFFFFFu;
    });
    TamoClipNode* clip = TamoClipNode::create();
    Sprite* mask = Sprite::create(file);
    mask->setAnchorPoint(Point(0, 0));
    clip->addChild(mask);
    clip->addChild(box(0, 0, 100, 100, Color4B(0, 255, 0, 255)));
    root->addChild(clip);
    drawFrame();
    EXPECT_EQ(hex(px(10, 10)), hex(rendertest::kGreen));
    EXPECT_EQ(hex(px(50, 50)), hex(kClear)) << "the hole";
    EXPECT_EQ(hex(px(90, 50)), hex(rendertest::kGreen)) << "half transparent still counts at threshold 0";
    EXPECT_EQ(hex(px(150, 50)), hex(kClear));
    // The same node is drawn again with nothing rebuilt, so the new threshold has to take effect
    // on the next frame.
    clip->setAlphaThreshold(0.5f);
    drawFrame();
    EXPECT_EQ(hex(px(10, 10)), hex(rendertest::kGreen));
    EXPECT_EQ(hex(px(90, 50)), hex(kClear)) << "at 0.5 the half-transparent band no longer counts";
}

// A child with a negative z is drawn as it is and is not taken for the mask, although it was added
// first. The mask is then the white 50 × 50 box, the first of the remaining children.
TEST_F(TamoClipRenderTest, ClipNodeDrawsNegativeZChildrenUnclipped) {
    TamoClipNode* clip = TamoClipNode::create();
    clip->addChild(box(0, 0, 300, 20, Color4B(0, 0, 255, 255)), -1);
    clip->addChild(box(0, 0, 50, 50, Color4B(255, 255, 255, 255)));  // the mask
    clip->addChild(box(0, 0, 100, 100, Color4B(255, 0, 0, 255)));
    root->addChild(clip);
    drawFrame();
    // (200, 10) is on the blue strip but far outside the 50 × 50 mask, so the strip cannot have
    // been clipped.
    EXPECT_EQ(hex(px(200, 10)), hex(rendertest::kBlue));
    EXPECT_EQ(hex(px(30, 30)), hex(rendertest::kRed));
    // (70, 70) is inside the 100 × 100 red box and outside the mask.
    EXPECT_EQ(hex(px(70, 70)), hex(kClear));
}

// Without setUseMask(true), turning the stencil setting off does not lead to the soft path:
// usesStencilMode() stays true and the pixels are the same in both rounds.
TEST_F(TamoClipRenderTest, MaskSpriteIsHardEdgedInEitherStencilSetting) {
    // Left half opaque red, right half transparent.
    std::string file = rendertest::writePicture(
        "half.png", 100, 100, [](int x, int) -> std::uint32_t { return x < 50 ? 0xFF0000FFu : 0x00000000u; });
    for (bool stencil : {true, false}) {
        root->removeAllChildren();
        TamoMaskSprite* sprite = TamoMaskSprite::create(file);
        ASSERT_NE(sprite, nullptr);
        // This is read on a new sprite before the setter runs, so it shows the default and not the
        // value chosen by the loop.
        EXPECT_TRUE(sprite->isUseStencilMask()) << "the class-wide default";
        sprite->setUseStencilMask(stencil);
        sprite->setAnchorPoint(Point(0, 0));
        sprite->addChild(picture("blue100.png", 100, 100, rendertest::kBlue));
        EXPECT_TRUE(sprite->usesStencilMode());
        root->addChild(sprite);
        drawFrame();
        EXPECT_EQ(hex(px(20, 50)), hex(rendertest::kBlue)) << "stencil " << stencil;
        // The blue child spans the full 100 units, so only the transparent half of the mask can
        // keep it from showing at x = 80.
        EXPECT_EQ(hex(px(80, 50)), hex(kClear)) << "stencil " << stencil;
    }
}

// Here the mask's alpha scales the children instead of switching them on or off, which a stencil
// cannot do. The children are first drawn into an offscreen picture, which is then shown through
// the mask.
TEST_F(TamoClipRenderTest, SoftMaskThroughTheOffscreenPicture) {
    // Opaque red on the left, a quarter alpha on the right.
    std::string file = rendertest::writePicture(
        "soft.png", 100, 100, [](int x, int) -> std::uint32_t { return x < 50 ? 0xFF0000FFu : 0xFF000040u; });
    TamoMaskSprite* sprite = TamoMaskSprite::create(file);
    sprite->setUseStencilMask(false);
    sprite->setUseMask(true);
    sprite->setClearStart(true);
    sprite->setAnchorPoint(Point(0, 0));
    Sprite* blue = picture("blue100b.png", 100, 100, rendertest::kBlue);
    // Green is half as wide as blue and added later, so it covers blue on the opaque side and
    // leaves blue alone on the quarter-alpha side.
    Sprite* green = picture("green50.png", 50, 100, rendertest::kGreen);
    sprite->addChild(blue);
    sprite->addChild(green);
    EXPECT_FALSE(sprite->usesStencilMode());
    EXPECT_TRUE(sprite->hasClippingArea());
    root->addChild(sprite);
    drawFrame();
    // The offscreen picture exists once a frame has been drawn, and that drawing also clears the
    // dirty flag.
    ASSERT_NE(sprite->getRenderTexture(), nullptr);
    EXPECT_FALSE(sprite->isDirty());
    // The opaque side shows the children as they are; the mask's own red never shows.
    EXPECT_EQ(hex(px(20, 50)), hex(rendertest::kGreen));
    // On the quarter-alpha side the children come through a quarter strong: a soft edge.
    EXPECT_EQ(hex(px(70, 50)), hex(0x00004040u));
    // The mask's alpha here is 0x40, so full blue becomes 255 × 64 / 255 = 64 = 0x40, and the
    // alpha written is 0x40 as well. The colour is thus already multiplied by the alpha.
    EXPECT_EQ(hex(px(95, 50)), hex(0x00004040u));
    EXPECT_EQ(hex(px(120, 50)), hex(kClear));
}

// Sprites of equal size borrow the same offscreen picture within a frame. That works only if each
// one's result reaches the screen before the next sprite draws into the picture.
TEST_F(TamoClipRenderTest, TwoMaskSpritesOfOneSizeShareOnePicture) {
    std::string file = rendertest::writePicture("square.png", 50, 50, [](int, int) { return 0xFFFFFFFFu; });
    TamoMaskSprite* first = TamoMaskSprite::create(file);
    TamoMaskSprite* second = TamoMaskSprite::create(file);
    for (TamoMaskSprite* sprite : {first, second}) {
        sprite->setUseStencilMask(false);
        sprite->setUseMask(true);
        sprite->setClearStart(true);
        sprite->setAnchorPoint(Point(0, 0));
        root->addChild(sprite);
    }
    // Moved 200 units to the right so that the two results do not overlap on screen.
    second->setPosition(200.0f, 0.0f);
    first->addChild(box(0, 0, 50, 50, Color4B(255, 0, 0, 255)));
    first->addChild(box(0, 0, 25, 25, Color4B(255, 0, 0, 255)));
    second->addChild(box(0, 0, 50, 50, Color4B(0, 0, 255, 255)));
    second->addChild(box(0, 0, 25, 25, Color4B(0, 0, 255, 255)));
    drawFrame();
    EXPECT_EQ(first->getRenderTexture(), second->getRenderTexture());
    // The pool hangs on the director's running scene as a user object, not on the root being
    // drawn. This is why the fixture needs a running scene.
    auto* pool =
        dynamic_cast<TamoRenderTexturePool*>(scene->getUserObject(TamoRenderTexturePool::kUserObjectKey));
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->size(), 1u);
    EXPECT_EQ(hex(px(40, 40)), hex(rendertest::kRed));
    // x = 240 is 40 inside the second sprite. Red here, or blue at (40, 40), would mean that one
    // sprite's contents had leaked into the other's through the shared picture.
    EXPECT_EQ(hex(px(240, 40)), hex(rendertest::kBlue));
}

// The outer view shows 0..200 and the inner one 100..300, so only 100..200 on both axes may be
// drawn. An inner scissor that replaced the outer one would let (250, 150) through.
TEST_F(TamoClipRenderTest, NestedScrollViewsDrawInTheIntersection) {
    TamoScrollView* outer = TamoScrollView::create(Size(200.0f, 200.0f));
    outer->setContentSize(Size(200.0f, 200.0f));
    TamoScrollView* inner = TamoScrollView::create(Size(200.0f, 200.0f));
    inner->setContentSize(Size(200.0f, 200.0f));
    inner->addChild(box(0, 0, 200, 200, Color4B(255, 0, 0, 255)));
    outer->addChild(inner);
    inner->setPosition(100.0f, 100.0f);
    root->addChild(outer);
    drawFrame();
    EXPECT_EQ(hex(px(150, 150)), hex(rendertest::kRed));
    EXPECT_EQ(hex(px(250, 150)), hex(kClear)) << "outside the outer view";
    EXPECT_EQ(hex(px(150, 250)), hex(kClear)) << "outside the outer view";
    EXPECT_EQ(hex(px(50, 50)), hex(kClear)) << "outside the inner view";
}

// The picture writer counts rows from the top and px() counts from the bottom, so red must be
// found at the larger y. A result drawn upside down would swap the two colours.
TEST_F(TamoClipRenderTest, ResizedSpriteShowsTheImageStretchedAndUpright) {
    // 20 × 10: red top half, blue bottom half.
    Sprite* source =
        Sprite::create(rendertest::writePicture("halves.png", 20, 10, [](int, int y) -> std::uint32_t {
            return y < 5 ? rendertest::kRed : rendertest::kBlue;
        }));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(TamoUtil::newResizedSprite(source, 100, 60), nullptr) << "no renderer on the director";
    // The resized sprite is made by drawing the source, so the director needs a renderer first.
    // Without one the call just above gives null.
    Director::getInstance()->setRenderer(gl);
    Sprite* resized = TamoUtil::newResizedSprite(source, 100, 60);
    ASSERT_NE(resized, nullptr);
    EXPECT_EQ(resized->getReferenceCount(), 2u) << "retained for the caller, and autoreleased";
    EXPECT_EQ(resized->getContentSize(), Size(100.0f, 60.0f));
    // The new size is the sprite's own content size and does not come from scaling the node.
    EXPECT_FLOAT_EQ(resized->getScale(), 1.0f);
    resized->setAnchorPoint(Point(0, 0));
    root->addChild(resized);
    // Gives back the caller's reference once root holds the sprite; without this the sprite would
    // leak.
    resized->release();
    EXPECT_EQ(TamoUtil::newResizedSprite(nullptr, 10, 10), nullptr);
    drawFrame();
    EXPECT_EQ(hex(px(50, 50)), hex(rendertest::kRed)) << "the top stays on top";
    EXPECT_EQ(hex(px(50, 10)), hex(rendertest::kBlue));
    EXPECT_EQ(hex(px(95, 55)), hex(rendertest::kRed)) << "stretched over the whole width";
    EXPECT_EQ(hex(px(105, 30)), hex(kClear));
}

// The director draws through gl here, so px() reads what mainLoop() left behind and drawFrame() is
// not needed. (480, 320) is the middle of the 960 × 640 stage.
TEST_F(TamoClipRenderTest, CrossFadeBlendsTheOutgoingPictureIntoTheIncomingOne) {
    Director* director = Director::getInstance();
    director->setRenderer(gl);
    scene->addChild(LayerColor::create(Color4B(255, 0, 0, 255)));
    director->mainLoop();
    EXPECT_EQ(hex(px(480, 320)), hex(rendertest::kRed));

    Scene* next = Scene::create();
    next->addChild(LayerColor::create(Color4B(0, 0, 255, 255)));
    TamoTransition_CrossFade* fade = TamoTransition_CrossFade::create(0.5f, next);
    ASSERT_NE(fade, nullptr);
    fade->retain();  // the director lets it go when it is done
    director->replaceScene(fade);
    for (int i = 0; i < 16; ++i)
        director->mainLoop();  // about half way
    EXPECT_TRUE(fade->hasPictures());
    ASSERT_NE(fade->getChildByTag(static_cast<int>(TamoTransition_CrossFade::kLayerTag)), nullptr);
    // Red sits in the top byte and blue in the third. An even blend gives each about 127, so a
    // floor of 60 proves that both pictures take part without fixing the exact step.
    std::uint32_t middle = px(480, 320);
    int red = static_cast<int>(middle >> 24), blue = static_cast<int>((middle >> 8) & 0xFF);
    EXPECT_GT(red, 60) << hex(middle);
    EXPECT_GT(blue, 60) << hex(middle);
    for (int i = 0; i < 30; ++i)
        director->mainLoop();
    EXPECT_EQ(director->getRunningScene(), next);
    // The extra retain keeps the transition alive past its end, so it can still be asked whether
    // it removed its blending layer.
    EXPECT_EQ(fade->getChildByTag(static_cast<int>(TamoTransition_CrossFade::kLayerTag)), nullptr);
    EXPECT_EQ(hex(px(480, 320)), hex(rendertest::kBlue));
    fade->release();
}

// Once its picture is taken, the outgoing scene is done: it leaves the stage, is cleaned up and
// let go at once, and what only it used (its textures) is dropped before the incoming picture is
// drawn, so the two scenes never need their memory at the same time.
TEST_F(TamoClipRenderTest, CrossFadeLetsTheOutgoingSceneGoBeforeItDrawsTheIncomingOne) {
    // Reports its own destruction through a flag in the test, which can be read safely after the
    // node itself is gone. The pointer must be set before the node can die, since the destructor
    // writes through it.
    struct Witness : Node {
        ~Witness() override { *gone = true; }
        bool* gone = nullptr;
    };
    Director* director = Director::getInstance();
    director->setRenderer(gl);
    const std::string picture =
        rendertest::writePicture("only_outgoing.png", 32, 32, [](int, int) { return rendertest::kRed; });
    bool gone = false;
    Scene* first = Scene::create();
    auto* witness = new Witness();
    witness->gone = &gone;
    witness->autorelease();
    // This sprite is the only user of the picture, so the texture has no other reason to stay in
    // the cache once the sprite is gone.
    witness->addChild(Sprite::create(picture));
    first->addChild(witness);
    director->replaceScene(first);
    director->mainLoop();
    // The picture's path is also its cache key. Finding the texture now gives the later null its
    // meaning.
    ASSERT_NE(TextureCache::getInstance()->getTextureForKey(picture), nullptr);
    ASSERT_TRUE(first->isRunning());

    Scene* next = Scene::create();
    next->addChild(LayerColor::create(Color4B(0, 0, 255, 255)));
    TamoTransition_CrossFade* fade = TamoTransition_CrossFade::create(0.5f, next);
    ASSERT_NE(fade, nullptr);
    director->replaceScene(fade);
    director->mainLoop();  // the transition starts: both pictures are taken
    ASSERT_TRUE(fade->hasPictures());
    EXPECT_TRUE(gone) << "the outgoing scene is still held";
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey(picture), nullptr) << "its texture is still kept";
    // By now the transition's outgoing scene is an empty one; the real one, witness included, has
    // been destroyed. The pointer first must not be used from here on.
    EXPECT_EQ(fade->getOutScene()->getChildrenCount(), 0u);
    for (int i = 0; i < 40; ++i)
        director->mainLoop();
    EXPECT_EQ(director->getRunningScene(), next);
    EXPECT_EQ(hex(px(480, 320)), hex(rendertest::kBlue));
}

// Runs the demo from end to end: the rows drawn, a tap that picks one, and a scroll that must stay
// within the frame.
TEST_F(TamoClipRenderTest, DemoSceneShowsAScrollingListOfSongsThatTakesTaps) {
    Director* director = Director::getInstance();
    director->setRenderer(gl);
    std::vector<std::string> titles;
    for (int i = 0; i < 12; ++i)
        titles.push_back("Song " + std::to_string(i + 1));
    TamoDemoScene* demo = TamoDemoScene::create(titles);
    ASSERT_NE(demo, nullptr);
    director->replaceScene(demo);
    director->mainLoop();
    director->mainLoop();
    ASSERT_EQ(director->getRunningScene(), demo);
    TamoTableView* table = demo->getTable();
    // 432 / 72 = 6, so cells exist for rows 0 to 5 only and row 11 has none until it is scrolled
    // into view.
    EXPECT_EQ(table->getCellsInUse().size(), 6u) << "432 units of 72-unit rows";
    EXPECT_NE(table->cellAtIndex(0), nullptr);
    EXPECT_EQ(table->cellAtIndex(11), nullptr);

    // The list's top-left corner in the window: the frame is centred, the list 12 units inside.
    Rect list = table->getViewRect();
    EXPECT_EQ(list.size, Size(560.0f, 432.0f));
    int x = static_cast<int>(list.getMinX()) + 300;
    // Row 0 hangs from the list's top edge, so its middle is 72 / 2 = 36 below that edge.
    int topRow = static_cast<int>(list.getMaxY()) - 36;
    EXPECT_EQ(hex(px(x, topRow)), hex(0x569CD6FFu)) << "row 0 at the top, in its colour";
    EXPECT_EQ(hex(px(x, static_cast<int>(list.getMaxY()) + 6)), hex(0x14141EFFu)) << "the frame's margin";

    // A tap on row 1 picks it.
    engine::Touch* touch = engine::Touch::create();
    touch->retain();
    // Touches count y from the top of the window, hence 640 minus the height. Row 1 has its middle
    // at 72 + 36 = 108 below the list's top.
    touch->setTouchInfo(1, Point(static_cast<float>(x), 640.0f - (list.getMaxY() - 108.0f)), 640.0f);
    director->getTouchDispatcher()->touchesBegan({touch});
    director->getTouchDispatcher()->touchesEnded({touch});
    touch->release();
    EXPECT_EQ(demo->getSelectedIndex(), 1);
    EXPECT_EQ(demo->getSelectedTitle(), "Song 2");
    director->mainLoop();
    EXPECT_EQ(hex(px(x, static_cast<int>(list.getMaxY()) - 108)), hex(0xFFC828FFu))
        << "the picked row is gold";

    // A drag scrolls the list; rows outside the frame are never drawn outside it.
    table->setContentOffset(table->getContentOffset() + Point(0.0f, 300.0f));
    director->mainLoop();
    // After 300 units the view spans 300 to 732 below the first row's top, which is rows 4 to 10.
    EXPECT_NE(table->cellAtIndex(7), nullptr);
    // Row 4 starts at 288, so 12 units of it stick out above the list's edge. This point, 6 above
    // the edge, would show that row if the scissor did not cut it.
    EXPECT_EQ(hex(px(x, static_cast<int>(list.getMaxY()) + 6)), hex(0x14141EFFu));
}

}  // namespace
