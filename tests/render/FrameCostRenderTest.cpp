// What a frame costs the rasteriser and the driver: the pixels its quads cover (each counted
// inside the screen only, hidden batches not at all) and the GL state calls that reach the
// driver. Counts, not timings: the same scene gives the same numbers on every machine.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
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
    // Only a picture that says it fades over the one before is drawn in one pass with it.
    drawFrame();
    EXPECT_EQ(2 * kScreen, gl->getCoveredPixelsLastFrame());
    EXPECT_EQ(2u, gl->getDrawCallsLastFrame());
    over->setFadesOverPicture(true);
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
             Sprite* coming = picture(checks, 520, 300, 1.3f, 150);
             coming->setFadesOverPicture(true);
             r->addChild(coming);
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
         // The largest solid square about its middle, 179 pixels (the corners' arcs meet it 10
         // pixels in, and filtering takes one more).
         kScreen - 179 * 179 + 200 * 200, kScreen + 200 * 200},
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

// Where a picture (or a part of an atlas) is clear and where it is solid: what lets a quad be
// drawn without its empty margins and hole, and its body hide what is under it.
TEST_F(FrameCostRenderTest, APictureKnowsWhereItIsClearAndWhereItIsSolid) {
    using Box = Texture2D::Box;
    auto ring = [](int x, int y) {  // solid from 8 to 18 pixels from (20, 20), else clear
        const int d2 = (x - 20) * (x - 20) + (y - 20) * (y - 20);
        return d2 > 18 * 18 || d2 < 8 * 8 ? 0u : 0xC04080FFu;
    };
    struct Case {
        const char* what;
        int width, height;
        std::function<std::uint32_t(int, int)> pixel;
        Box asked;
        bool any;
        Box seen;
        bool hole, solid;
        Box holeBox, solidBox;
    };
    const Case cases[] = {
        {"a see-through label in clear margins",
         40,
         20,
         [](int x, int y) { return x >= 10 && x < 30 && y >= 5 && y < 15 ? 0x80808080u : 0u; },
         {0, 0, 39, 19},
         true,
         {10, 5, 29, 14},
         false,
         false,
         {},
         {}},
        {"a ring", 41, 41, ring, {0, 0, 40, 40}, true, {2, 2, 38, 38}, true, false, {15, 15, 25, 25}, {}},
        {"a solid body in a see-through rim",
         30,
         30,
         [](int x, int y) { return x < 3 || y < 3 || x >= 27 || y >= 27 ? 0xFFFFFF40u : 0x204060FFu; },
         {0, 0, 29, 29},
         true,
         {0, 0, 29, 29},
         false,
         true,
         {},
         {3, 3, 25, 25}},  // about pixel 14
        {"nothing but clear",
         20,
         20,
         [](int, int) { return 0u; },
         {0, 0, 19, 19},
         false,
         {},
         false,
         false,
         {},
         {}},
        {"the clear half of an atlas",
         40,
         20,
         [](int x, int) { return x < 20 ? 0u : 0x00FF00FFu; },
         {0, 0, 19, 19},
         false,
         {},
         false,
         false,
         {},
         {}},
        {"a frame across both halves, asked beyond the picture",
         40,
         20,
         [](int x, int) { return x < 20 ? 0u : 0x00FF00FFu; },
         {12, -1, 45, 20},
         true,
         {20, 0, 39, 19},
         false,
         true,
         {},
         {20, 0, 38, 18}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Texture2D* texture =
            TextureCache::getInstance()->addImage(writePicture("parts.png", c.width, c.height, c.pixel));
        ASSERT_NE(nullptr, texture);
        const Texture2D::Parts parts = texture->partsOf(c.asked.x0, c.asked.y0, c.asked.x1, c.asked.y1);
        auto same = [](const Box& a, const Box& b) {
            return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
        };
        auto text = [](const Box& b) {
            return std::to_string(b.x0) + "," + std::to_string(b.y0) + ".." + std::to_string(b.x1) + "," +
                   std::to_string(b.y1);
        };
        EXPECT_EQ(c.any, parts.any);
        if (c.any) {
            EXPECT_TRUE(same(c.seen, parts.seen)) << text(parts.seen);
        }
        EXPECT_EQ(c.hole, parts.hole);
        if (c.hole && parts.hole) {
            EXPECT_TRUE(same(c.holeBox, parts.holeBox)) << text(parts.holeBox);
        }
        EXPECT_EQ(c.solid, parts.solid);
        if (c.solid && parts.solid) {
            EXPECT_TRUE(same(c.solidBox, parts.solidBox)) << text(parts.solidBox);
        }
        TextureCache::getInstance()->removeTexture(texture);
    }
}

// A see-through picture is drawn without what shows only clear texels; the frame looks as it
// does with those texels barely seen (alpha 1), which nothing may leave out.
TEST_F(FrameCostRenderTest, WhatAPictureLeavesClearIsNotDrawnAndTheFrameLooksTheSame) {
    const std::string gradient = writePicture("gradient.png", 960, 640, [](int x, int y) {
        return 0xFF000000u | static_cast<std::uint32_t>((x * 255 / 959) << 16) |
               static_cast<std::uint32_t>((y * 255 / 639) << 8) | 0xFFu;
    });
    // `clear` is what the picture has where it shows nothing.
    using Pixels = std::function<std::uint32_t(int, int, std::uint32_t clear)>;
    const Pixels label = [](int x, int y, std::uint32_t clear) {  // 200 x 100, margins of 50 and 20
        return x >= 50 && x < 150 && y >= 20 && y < 80 ? 0xF0E0108Cu : clear;
    };
    const Pixels ring = [](int x, int y, std::uint32_t clear) {  // 200 x 200, 40 wide, soft inside
        const double d = std::hypot(x - 99.5, y - 99.5);
        return d > 95 || d < 55 ? clear : d < 60 ? 0x60306080u : 0x3070E0FFu;
    };
    const Pixels nothing = [](int, int, std::uint32_t clear) { return clear; };
    struct Case {
        const char* what;
        const Pixels* pixels;
        int width, height;
        float x, y, scale, rotation;
        std::uint64_t most;   // covered beyond the screen picture, at most
        std::uint64_t least;  // and at least
    };
    const Case cases[] = {
        // The seen texels and one more each way, which filtering draws in: 102 x 62.
        {"a label's clear margins, drawn pixel for pixel", &label, 200, 100, 480, 320, 1.0f, 0.0f, 102 * 62,
         102 * 62},
        // The ring's bounds (190 texels) and one more each way; its hole's largest square less a
        // texel, 76 texels: 249.6^2 - 98.8^2 = 52,538 pixels, give or take its edges.
        {"a ring's hole and corners, scaled", &ring, 200, 200, 400, 300, 1.3f, 0.0f, 53100, 52000},
        {"a ring turned a quarter", &ring, 200, 200, 400, 300, 1.0f, 90.0f, 31400, 30800},  // 192^2 - 76^2
        {"a turned ring cannot be cut", &ring, 200, 200, 400, 300, 1.0f, 30.0f, 200 * 200, 200 * 200},
        {"nothing but clear", &nothing, 100, 100, 480, 320, 1.0f, 0.0f, 0, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image frames[2];
        std::uint64_t covered[2];
        for (int barely = 0; barely < 2; ++barely) {
            const std::uint32_t clear = barely ? 0x00000001u : 0u;
            const std::string file = writePicture("clear" + std::to_string(n++) + ".png", c.width, c.height,
                                                  [&](int x, int y) { return (*c.pixels)(x, y, clear); });
            covered[barely] = coveredBy([&](Node* r) {
                Sprite* under = Sprite::create(gradient);
                under->setPosition(480, 320);
                r->addChild(under);
                Sprite* over = Sprite::create(file);
                over->setPosition(c.x, c.y);
                over->setScale(c.scale);
                over->setRotation(c.rotation);
                r->addChild(over);
            });
            ASSERT_TRUE(gl->readDesignArea(frames[barely]));
        }
        EXPECT_LE(covered[0], kScreen + c.most);
        EXPECT_GE(covered[0], kScreen + c.least);
        // Barely seen texels are drawn: the whole quad, on the screen.
        EXPECT_EQ(kScreen + std::uint64_t(std::llround(c.width * c.height * c.scale * c.scale)), covered[1]);
        // Clear texels and barely seen ones differ by a step of a channel at most.
        EXPECT_LE(difference(frames[0], frames[1]).first, 1);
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
