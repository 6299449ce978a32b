// Nine-slice sprites: corners keep their size, edges and centre stretch; an empty inset means
// thirds; a rotated atlas frame slices the same as an upright one.

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/Scale9Sprite.h"

namespace {

using namespace engine;
using namespace rendertest;

// 9 x 9: red corners, green edges, blue centre (3 x 3 cells).
std::uint32_t cells(int x, int y) {
    // Integer division gives the cell: 0..2 is 0, 3..5 is 1, 6..8 is 2. Pixel (4, 1) lies in the
    // middle column and the top row, so just edgeY holds and it is green.
    int cx = x / 3, cy = y / 3;
    bool edgeX = cx != 1, edgeY = cy != 1;
    if (edgeX && edgeY) return kRed;
    if (edgeX || edgeY) return kGreen;
    return kBlue;
}

class Scale9RenderTest : public PixelTest {
  protected:
    void TearDown() override {
        PixelTest::TearDown();
        // The base class empties the texture cache alone; frames left here would carry over into
        // the next test.
        SpriteFrameCache::getInstance()->removeSpriteFrames();
    }
    // (x, y) is the lower left corner of a 90 x 30 sprite. Its corners must cover 0..2 and 87..89
    // across, 0..2 and 27..29 up. Plain scaling would make each corner 30 x 10, and the probe at
    // (4, 4) would then be red instead of blue. (90, 15) is the first pixel past the right edge.
    void expectStretched(int x, int y, const char* what) {
        EXPECT_EQ(hex(gl->readPixel(x + 1, y + 1)), hex(kRed)) << what;  // bottom-left corner
        EXPECT_EQ(hex(gl->readPixel(x + 2, y + 2)), hex(kRed)) << what;
        EXPECT_EQ(hex(gl->readPixel(x + 88, y + 28)), hex(kRed)) << what;   // top-right corner
        EXPECT_EQ(hex(gl->readPixel(x + 45, y + 1)), hex(kGreen)) << what;  // bottom edge
        EXPECT_EQ(hex(gl->readPixel(x + 1, y + 15)), hex(kGreen)) << what;  // left edge
        EXPECT_EQ(hex(gl->readPixel(x + 45, y + 15)), hex(kBlue)) << what;  // centre
        EXPECT_EQ(hex(gl->readPixel(x + 4, y + 4)), hex(kBlue)) << what;    // corners stay 3 x 3
        EXPECT_EQ(hex(gl->readPixel(x + 90, y + 15)), hex(kBlack)) << what;
    }
};

TEST_F(Scale9RenderTest, CornersKeepTheirSizeWhileTheRestStretches) {
    Texture2D* texture = TextureCache::getInstance()->addImage(writePicture("nine.png", 9, 9, cells));
    ASSERT_NE(texture, nullptr);
    // Nearest sampling: linear filtering would mix neighbouring cells where the picture is
    // stretched, and the exact comparisons would fail.
    texture->setAliasTexParameters();
    // A third of 9 is 3, so both inset forms must slice at the same places.
    for (const Rect& insets : {Rect(3, 3, 3, 3), Rect()}) {
        Scale9Sprite* s =
            Scale9Sprite::createWithSpriteFrame(SpriteFrame::create(texture, Rect(0, 0, 9, 9)), insets);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getOriginalSize().width, 9);
        s->setPreferredSize(Size(90, 30));
        s->setAnchorPoint(Point(0, 0));
        s->setPosition(100, 100);
        EXPECT_EQ(s->getQuads().size(), 9u);
        draw(s);
        expectStretched(100, 100, insets.size.width > 0 ? "insets 3" : "empty insets");
    }
}

TEST_F(Scale9RenderTest, RotatedFrameSlicesUpright) {
    // The 9 x 9 cells stored a quarter turn clockwise at (4, 0) of a 16 x 9 atlas.
    Texture2D* texture =
        TextureCache::getInstance()->addImage(writePicture("nine_turned.png", 16, 9, [](int x, int y) {
            if (x < 4 || x >= 13) return 0u;
            // The upright top left (0, 0) is stored at the top right: sx = 8, sy = 0 gives
            // cells(0, 0).
            int sx = x - 4, sy = y;  // stored (sx, sy) holds upright (sy, 8 - sx)
            return cells(sy, 8 - sx);
        }));
    texture->setAliasTexParameters();
    SpriteFrame* frame = SpriteFrame::create(texture, Rect(4, 0, 9, 9), true, Point(), Size(9, 9));
    Scale9Sprite* s = Scale9Sprite::createWithSpriteFrame(frame);
    s->setPreferredSize(Size(90, 30));
    s->setAnchorPoint(Point(0, 0));
    s->setPosition(300, 300);
    draw(s);
    expectStretched(300, 300, "rotated");
}

TEST_F(Scale9RenderTest, SmallerThanItsCornersShrinksThem) {
    Texture2D* texture = TextureCache::getInstance()->addImage(writePicture("nine_small.png", 9, 9, cells));
    texture->setAliasTexParameters();
    Scale9Sprite* s = Scale9Sprite::createWithSpriteFrame(SpriteFrame::create(texture, Rect(0, 0, 9, 9)));
    // The corners need 3 + 3 = 6 points but get 4, so they would stick out or overlap unless
    // shrunk. The quads are checked directly, without drawing a frame.
    s->setPreferredSize(Size(4, 4));
    for (const Quad& q : s->getQuads()) {
        EXPECT_GE(q.bl.x, 0);
        EXPECT_LE(q.tr.x, 4);
        EXPECT_LE(q.tr.y, 4);
    }
    EXPECT_EQ(Scale9Sprite::createWithSpriteFrameName("no_such_frame.png"), nullptr);
}

TEST_F(Scale9RenderTest, ImageMenuItemShowsItsSelectedLook) {
    std::string normal = writePicture("item_normal.png", 40, 20, [](int, int) { return kRed; });
    std::string pressed = writePicture("item_pressed.png", 40, 20, [](int, int) { return kGreen; });
    MenuItemImage* item = MenuItemImage::create(normal, pressed);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize().width, 40);
    item->setAnchorPoint(Point(0, 0));
    item->setPosition(200, 200);
    draw(item);
    EXPECT_EQ(hex(gl->readPixel(210, 210)), hex(kRed));
    item->selected();
    draw(item);
    EXPECT_EQ(hex(gl->readPixel(210, 210)), hex(kGreen));
    // Leaves the selected state first, so that the red seen next comes from the disabled item
    // falling back to its normal picture.
    item->unselected();
    item->setEnabled(false);  // no disabled look: the normal one shows
    draw(item);
    EXPECT_EQ(hex(gl->readPixel(210, 210)), hex(kRed));
    // The pressed picture exists, so the missing normal one is enough to make create() give null.
    EXPECT_EQ(MenuItemImage::create(scratchDir() + "/no_item.png", pressed), nullptr);
}

}  // namespace
