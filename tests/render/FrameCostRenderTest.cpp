// What a frame costs the rasteriser and the driver: the pixels its quads cover (each counted
// inside the screen only, hidden batches not at all) and the GL state calls that reach the
// driver. Counts, not timings: the same scene gives the same numbers on every machine.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

#include "RenderTestSupport.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/Image.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Scale9Sprite.h"

namespace {

using namespace engine;
using namespace rendertest;

class FrameCostRenderTest : public NodePixelTest {
  protected:
    // Draws a fresh scene that `build` puts under the root and answers the pixels it covered.
    std::uint64_t coveredBy(const std::function<void(Node*)>& build) {
        root->removeAllChildrenWithCleanup(true);
        build(root);
        drawFrame();
        return gl->getCoveredPixelsLastFrame();
    }
};

constexpr std::uint64_t kScreen = 960 * 640;

// The largest difference of a channel between two pictures of the design area, and how many
// channels differ at all.
std::pair<int, std::size_t> difference(const Image& a, const Image& b) {
    int largest = 0;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < a.getData().size() && i < b.getData().size(); ++i) {
        const int d = std::abs(int(a.getData()[i]) - int(b.getData()[i]));
        largest = std::max(largest, d);
        differing += d > 0;
    }
    return {largest, differing};
}

TEST_F(FrameCostRenderTest, CoveredPixelsCountWhatEachQuadPutsOnTheScreen) {
    const Color4B seeThrough(255, 0, 0, 128), solid(0, 0, 255, 255);
    struct Case {
        const char* what;
        std::function<void(Node*)> build;
        std::uint64_t pixels;
        unsigned int draws;
    };
    const Case cases[] = {
        {"a box", [&](Node* r) { r->addChild(box(10, 10, 100, 50, seeThrough)); }, 5000, 1},
        {"half off the screen", [&](Node* r) { r->addChild(box(-50, 0, 100, 10, seeThrough)); }, 500, 1},
        {"wholly off the screen", [&](Node* r) { r->addChild(box(1000, 0, 100, 10, seeThrough)); }, 0, 0},
        {"larger than the screen", [&](Node* r) { r->addChild(box(-500, -500, 2000, 2000, seeThrough)); },
         kScreen, 1},
        {"an opaque layer over a box",
         [&](Node* r) {
             r->addChild(box(10, 10, 100, 50, seeThrough));
             r->addChild(box(0, 0, 960, 640, solid));
         },
         kScreen, 1},
        {"boxes and a picture of other batches under an opaque layer",
         [&](Node* r) {
             r->addChild(box(10, 10, 100, 50, seeThrough));
             r->addChild(Sprite::create(writePicture("under.png", 64, 64, [](int, int) { return kGreen; })));
             r->addChild(box(300, 10, 100, 50, seeThrough));
             r->addChild(box(0, 0, 960, 640, solid));
         },
         kScreen, 1},
        {"a box over an opaque layer",
         [&](Node* r) {
             r->addChild(box(0, 0, 960, 640, solid));
             r->addChild(box(10, 10, 100, 50, seeThrough));
         },
         kScreen + 5000, 1},
        {"a see-through layer over a box",
         [&](Node* r) {
             r->addChild(box(10, 10, 100, 50, seeThrough));
             r->addChild(box(0, 0, 960, 640, Color4B(0, 0, 255, 254)));
         },
         kScreen + 5000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.pixels, coveredBy(c.build));
        EXPECT_EQ(c.draws, gl->getDrawCallsLastFrame());
    }
}

// Batches held back for an opaque screen to hide reach the screen before anything the renderer
// cannot hold back: a box drawn before a scissor is neither cut by that scissor nor hidden by an
// opaque layer that comes after it.
TEST_F(FrameCostRenderTest, WhatIsDrawnBeforeAScissorIsDrawnUnclippedAndStaysSeen) {
    gl->beginFrame();
    gl->fillRect(Rect(10, 10, 100, 50), Color4B(255, 0, 0, 255), AffineTransform::identity());
    gl->pushScissor(Rect(480, 0, 480, 640));
    gl->fillRect(Rect(0, 0, 960, 640), Color4B(0, 0, 255, 255), AffineTransform::identity());
    gl->popScissor();
    gl->endFrame();
    EXPECT_EQ(0xFF0000FFu, gl->readPixel(50, 30));
    EXPECT_EQ(0x0000FFFFu, gl->readPixel(700, 30));
    EXPECT_EQ(2u, gl->getDrawCallsLastFrame());
}

// Hiding and not blending must not change a pixel.
TEST_F(FrameCostRenderTest, AnOpaquePictureHidesWhatIsUnderItAndLooksAsBlendedWould) {
    std::string opaque =
        writePicture("opaque.png", 960, 640, [](int x, int) { return x < 480 ? kGreen : kBlue; });
    std::string halfSeen = writePicture("half.png", 960, 640, [](int, int) { return 0x00FF0080u; });
    for (const std::string& file : {opaque, halfSeen}) {
        SCOPED_TRACE(file);
        root->removeAllChildrenWithCleanup(true);
        root->addChild(box(100, 100, 200, 100, Color4B(255, 0, 0, 255)));
        Sprite* picture = Sprite::create(file);
        ASSERT_NE(nullptr, picture);
        picture->setPosition(480, 320);
        root->addChild(picture);
        drawFrame();
        if (file == opaque) {
            EXPECT_EQ(kScreen, gl->getCoveredPixelsLastFrame());
            EXPECT_EQ(hex(kGreen), hex(px(150, 150)));
            EXPECT_EQ(hex(kBlue), hex(px(700, 150)));
        } else {
            EXPECT_EQ(kScreen + 20000, gl->getCoveredPixelsLastFrame());
            // Half green over the red box, half green over black.
            std::uint32_t over = px(150, 150);
            EXPECT_NEAR(static_cast<int>(over >> 24), 127, 2) << hex(over);
            EXPECT_NEAR(static_cast<int>((over >> 16) & 0xFF), 128, 2) << hex(over);
            EXPECT_EQ(0u, (px(700, 150) >> 24) & 0xFF);
        }
    }
}

// A slideshow fading one picture into the next: one pass of both pictures, looking as the two
// passes, one blended over the other, would (to a step of a channel, here and there).
TEST_F(FrameCostRenderTest, AFadeBetweenTwoScreenPicturesIsOnePassThatLooksAsTwo) {
    std::string first = writePicture("first.png", 960, 640, [](int x, int y) {
        return 0xFF000000u | static_cast<std::uint32_t>((x * 255 / 959) << 16) |
               static_cast<std::uint32_t>((y * 255 / 639) << 8) | 0xFFu;
    });
    std::string second = writePicture("second.png", 960, 640, [](int x, int y) {
        return ((x / 40 + y / 40) % 2 ? 0x20C04000u : 0xF0F0F000u) |
               static_cast<std::uint32_t>(128 + (x % 128));
    });
    Sprite* under = Sprite::create(first);
    Sprite* over = Sprite::create(second);
    ASSERT_NE(nullptr, under);
    ASSERT_NE(nullptr, over);
    under->setPosition(470, 330);
    under->setScale(1.2f);
    over->setPosition(500, 300);
    over->setScale(1.5f);
    over->setRotation(4.0f);
    over->setOpacity(150);
    root->addChild(under);
    root->addChild(over);
    drawFrame();
    EXPECT_EQ(kScreen, gl->getCoveredPixelsLastFrame());
    EXPECT_EQ(1u, gl->getDrawCallsLastFrame());
    Image onePass;
    ASSERT_TRUE(gl->readDesignArea(onePass));

    // The same frame in two passes: what waits is drawn before the second picture comes.
    gl->beginFrame();
    under->visit(*gl, AffineTransform::identity());
    gl->flush();
    over->visit(*gl, AffineTransform::identity());
    Image twoPasses;
    ASSERT_TRUE(gl->readDesignArea(twoPasses));
    gl->endFrame();
    EXPECT_EQ(2 * kScreen, gl->getCoveredPixelsLastFrame());
    EXPECT_EQ(2u, gl->getDrawCallsLastFrame());

    ASSERT_EQ(onePass.getData().size(), twoPasses.getData().size());
    const auto [largest, differing] = difference(onePass, twoPasses);
    // Mixing before the first picture is rounded to 8 bits, and filtering it at coordinates
    // worked out for the screen's corners, move a channel by a step or two, nothing more.
    EXPECT_LE(largest, 2);
    EXPECT_LT(differing, onePass.getData().size() / 3);
}

// Opaque upright rectangles (the play's lanes, a panel) take what they hide out of the quads
// waiting under them, so those pixels are filled once; a quad that adds nothing is not drawn.
// Each scene is held against the same scene drawn with every node handed to the driver before
// the next comes, where nothing can be cut or merged.
TEST_F(FrameCostRenderTest, WhatAnOpaqueRectangleHidesIsNotFilledAndTheFrameLooksTheSame) {
    const std::string gradient = writePicture("gradient.png", 960, 640, [](int x, int y) {
        return 0xFF000000u | static_cast<std::uint32_t>((x * 255 / 959) << 16) |
               static_cast<std::uint32_t>((y * 255 / 639) << 8) | 0xFFu;
    });
    const std::string checks = writePicture("checks.png", 960, 640, [](int x, int y) {
        return ((x / 40 + y / 40) % 2 ? 0x20C04000u : 0xF0F0F000u) |
               static_cast<std::uint32_t>(128 + (x % 128));
    });
    const Color4B lane(48, 40, 64, 255);
    auto picture = [](const std::string& file, float x, float y, float scale, std::uint8_t opacity) {
        Sprite* sprite = Sprite::create(file);
        sprite->setPosition(x, y);
        sprite->setScale(scale);
        sprite->setOpacity(opacity);
        return sprite;
    };
    struct Case {
        const char* what;
        std::function<void(Node*)> build;
        std::uint64_t pixels;  // covered, drawn as one frame
        std::uint64_t apart;   // covered, each node drawn before the next
    };
    const Case cases[] = {
        {"a see-through picture, a strip over part of it",
         [&](Node* r) {
             r->addChild(picture(checks, 480, 320, 0.5f, 255));  // 480 x 320 from (240, 160)
             r->addChild(box(300, 0, 100, 640, lane));
         },
         480 * 320 - 100 * 320 + 100 * 640, 480 * 320 + 100 * 640},
        {"a picture wholly under a strip",
         [&](Node* r) {
             r->addChild(picture(checks, 350, 320, 0.1f, 255));  // 96 x 64
             r->addChild(box(300, 0, 100, 640, lane));
         },
         100 * 640, 96 * 64 + 100 * 640},
        {"a drifting slideshow picture and two lanes",
         [&](Node* r) {
             r->addChild(picture(gradient, 500, 300, 1.3f, 255));
             r->addChild(box(69, 0, 160, 640, lane));
             r->addChild(box(729, 0, 160, 640, lane));
         },
         kScreen, kScreen + 2 * 160 * 640},
        {"a slideshow's fade under two lanes",
         [&](Node* r) {
             r->addChild(picture(gradient, 470, 330, 1.2f, 255));
             r->addChild(picture(checks, 520, 300, 1.3f, 150));
             r->addChild(box(69, 0, 160, 640, lane));
             r->addChild(box(729, 0, 160, 640, lane));
         },
         kScreen, 2 * kScreen + 2 * 160 * 640},
        {"a panel whose middle is opaque over a screen picture",
         [&](Node* r) {
             r->addChild(picture(gradient, 480, 320, 1.0f, 255));
             // An 8-pixel see-through rim around an opaque middle, cut 16 pixels in.
             const std::string rimmed = writePicture("rimmed.png", 64, 64, [](int x, int y) {
                 const bool rim = x < 8 || y < 8 || x >= 56 || y >= 56;
                 return rim ? 0x80808040u : 0xE0C0A0FFu;
             });
             Scale9Sprite* panel = Scale9Sprite::create(rimmed, Rect(16, 16, 32, 32));
             panel->setPreferredSize(Size(400, 300));
             panel->setPosition(480, 320);
             r->addChild(panel);
         },
         kScreen - 368 * 268 + 400 * 300, kScreen + 400 * 300},
        {"a picture with round corners and a solid middle over a screen picture",
         [&](Node* r) {
             r->addChild(picture(gradient, 480, 320, 1.0f, 255));
             const std::string rounded = writePicture("rounded.png", 200, 200, [](int x, int y) {
                 const int dx = std::max({0, 30 - x, x - 169}), dy = std::max({0, 30 - y, y - 169});
                 return dx * dx + dy * dy > 30 * 30 ? 0u : 0x3060C0FFu;
             });
             r->addChild(picture(rounded, 300, 300, 1.0f, 255));
         },
         kScreen - 150 * 150 + 200 * 200, kScreen + 200 * 200},
        {"a picture faded to nothing",
         [&](Node* r) {
             r->addChild(box(0, 0, 960, 640, lane));
             r->addChild(picture(checks, 480, 320, 1.0f, 0));
         },
         kScreen, kScreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.pixels, coveredBy(c.build));
        Image merged;
        ASSERT_TRUE(gl->readDesignArea(merged));

        gl->beginFrame();
        for (Node* child : root->getChildren()) {
            child->visit(*gl, AffineTransform::identity());
            gl->flush();
        }
        Image apart;
        ASSERT_TRUE(gl->readDesignArea(apart));
        gl->endFrame();
        EXPECT_EQ(c.apart, gl->getCoveredPixelsLastFrame());

        // Pieces sample the picture where the whole quad would have; a fade mixes before it
        // rounds (see above): a step or two of a channel here and there, nothing more.
        const auto [largest, differing] = difference(merged, apart);
        EXPECT_LE(largest, 2);
        EXPECT_LT(differing, merged.getData().size() / 3);
    }
}

TEST_F(FrameCostRenderTest, AFrameThatRepeatsTheLastSetsNoStateAndAChangeSetsOnlyWhatChanged) {
    std::string file = writePicture("dot.png", 16, 16, [](int, int) { return 0xFFFFFF80u; });
    Sprite* sprite = Sprite::create(file);
    ASSERT_NE(nullptr, sprite);
    sprite->setPosition(200, 200);
    root->addChild(box(10, 10, 50, 50, Color4B(255, 0, 0, 128)));
    root->addChild(sprite);
    GLStateCache* cache = GLStateCache::getInstance();
    drawFrame();
    const std::uint64_t requested = cache->getStateCallsRequested();
    drawFrame();
    EXPECT_GT(cache->getStateCallsRequested(), requested);
    // Two batches: the frame ends as the last began, so the colour batch switches program,
    // texture and blend function back, and the picture's batch switches them again.
    EXPECT_EQ(6u, gl->getStateCallsLastFrame());

    root->removeAllChildrenWithCleanup(true);
    root->addChild(box(10, 10, 50, 50, Color4B(255, 0, 0, 128)));
    drawFrame();
    drawFrame();
    EXPECT_EQ(0u, gl->getStateCallsLastFrame());
    // Moving the box changes vertices only: still no state.
    root->getChildren()[0]->setPosition(20, 20);
    drawFrame();
    EXPECT_EQ(0u, gl->getStateCallsLastFrame());

    // A lost context remembers nothing: the next frame sets everything it uses again.
    cache->invalidate();
    drawFrame();
    EXPECT_GT(gl->getStateCallsLastFrame(), 5u);
}

}  // namespace
