// The show-all mapping on a 16:9 frame: the 960 x 640 design area is scaled to 1080 x 720 and
// centred, with black bars of 100 pixels left and right.

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/Image.h"
#include "engine/render/LayerColor.h"

namespace {

using namespace engine;
using namespace rendertest;

TEST(LetterboxRenderTest, DesignAreaIsCentredBetweenBlackBars) {
    GLRenderer* gl = context(1280, 720).renderer.get();
    ASSERT_EQ(gl->getFrameWidth(), 1280);
    ASSERT_EQ(gl->getFrameHeight(), 720);
    EXPECT_EQ(gl->getViewport().x, 100);
    EXPECT_EQ(gl->getViewport().width, 1080);
    EXPECT_EQ(gl->getViewport().height, 720);
    PoolManager::getInstance()->push();
    LayerColor* white = LayerColor::create(Color4B(255, 255, 255, 255), 960, 640);
    LayerColor* corner = LayerColor::create(Color4B(255, 0, 0, 255), 10, 10);  // design (0,0)..(10,10)
    gl->beginFrame();
    white->visit(*gl, AffineTransform::identity());
    corner->visit(*gl, AffineTransform::identity());
    gl->endFrame();
    const struct {
        int x, y;
        std::uint32_t expected;
    } probes[] = {
        {0, 360, kBlack},  {99, 360, kBlack},   {100, 360, kWhite},  {640, 719, kWhite},
        {1179, 0, kWhite}, {1180, 360, kBlack}, {1279, 719, kBlack}, {100, 0, kRed},
        {110, 10, kRed},   {112, 12, kWhite},  // 10 points = 11.25 pixels
    };
    for (const auto& p : probes)
        EXPECT_EQ(hex(gl->readPixel(p.x, p.y)), hex(p.expected)) << "pixel " << p.x << "," << p.y;
    // The screenshot holds the design area only.
    Image shot;
    ASSERT_TRUE(gl->readDesignArea(shot));
    EXPECT_EQ(shot.getWidth(), 1080);
    EXPECT_EQ(shot.getHeight(), 720);
    EXPECT_EQ(hex(shot.pixelAt(0, 719)), hex(kRed));
    PoolManager::getInstance()->pop();
}

}  // namespace
