// Where the renderer's quads land and how they are cut, without GL: areas, covering, upright
// rectangles, pieces and their texture coordinates, texel axes and the cut around a hider.

#include "engine/render/ScreenGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace engine;

// The last two fields are width and height, as the scissor case further down shows: {100, 100, 50,
// 20} has an area of 50 * 20 = 1000.
const ScissorBox kScreen{0, 0, 960, 640};
// Together with kScreen this maps one design point to one pixel, so the expected pixel values
// below can be read straight from the quads' design coordinates.
const Mat4 kDesign = Mat4::ortho(0, 960, 0, 640);

// A picture quad over [x0, x1] x [y0, y1] design points, turned about its middle by `degrees`.
Quad quadOver(float x0, float y0, float x1, float y1, float degrees = 0.0f) {
    Quad q = Quad::picture(Rect(x0, y0, x1 - x0, y1 - y0), 0, 0, 1, 1);
    // Without a turn the corners stay exactly as given, with no rounding from sine and cosine. The
    // tests on touching edges and exact coordinates rely on that.
    if (degrees != 0.0f) {
        const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        // The rightmost step acts first: the middle moves to the origin, the quad turns there,
        // then it moves back. A quarter turn of 100..300 x 100..200 about (200, 150) therefore
        // lands on 150..250 x 50..250.
        q.transform(AffineTransform::makeTranslation(cx, cy)
                        .rotate(degrees * 3.14159265f / 180.0f)
                        .translate(-cx, -cy));
    }
    return q;
}

ScreenQuad onScreen(const Quad& q, const Mat4& mvp = kDesign, const ScissorBox& viewport = kScreen) {
    return ScreenQuad::project(mvp, q, viewport);
}

TEST(ScreenGeometry, AQuadCoversTheAreaItHasInsideTheBox) {
    struct Case {
        const char* what;
        Quad quad;
        ScissorBox box;
        double area;
    };
    // Areas are in pixels after clipping to the box. Half off the left keeps 50 of 100 columns, 50
    // * 10 = 500. Turned by 45 degrees, the 100 x 100 square reaches about 71 pixels from (450,
    // 250), still inside the screen, so it keeps its full 10000.
    const Case cases[] = {
        {"inside", quadOver(10, 10, 110, 60), kScreen, 5000},
        {"half off the left", quadOver(-50, 0, 50, 10), kScreen, 500},
        {"wholly off", quadOver(1000, 0, 1100, 10), kScreen, 0},
        {"larger than the screen", quadOver(-500, -500, 1500, 1500), kScreen, 960.0 * 640.0},
        {"turned a quarter", quadOver(100, 100, 300, 200, 90), kScreen, 20000},
        {"turned by 45 degrees", quadOver(400, 200, 500, 300, 45), kScreen, 10000},
        {"cut by a scissor", quadOver(0, 0, 960, 640), ScissorBox{100, 100, 50, 20}, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(c.area, clippedArea(onScreen(c.quad), c.box), 0.01);
    }
    // A frame twice the design size: every point is two pixels each way.
    EXPECT_NEAR(
        20000,
        clippedArea(onScreen(quadOver(10, 10, 110, 60), kDesign, {0, 0, 1920, 1280}), {0, 0, 1920, 1280}),
        0.01);
}

TEST(ScreenGeometry, AQuadCoversABoxOnlyWhenTheWholeBoxIsInsideIt) {
    EXPECT_TRUE(covers(onScreen(quadOver(-10, -10, 970, 650)), kScreen));
    EXPECT_TRUE(covers(onScreen(quadOver(0, 0, 960, 640)), kScreen)) << "edges that meet count";
    EXPECT_FALSE(covers(onScreen(quadOver(1, 0, 960, 640)), kScreen));
    // The quad's half width is 490, but at 10 degrees a screen corner lies 480 * cos 10 + 320 *
    // sin 10, about 528, along the quad's own axis, so it falls outside. The next quad has a half
    // width of 880 and leaves ample room.
    EXPECT_FALSE(covers(onScreen(quadOver(-10, -10, 970, 650, 10)), kScreen)) << "turned: corners stick out";
    EXPECT_TRUE(covers(onScreen(quadOver(-400, -400, 1360, 1040, 10)), kScreen));
}

// A quad passes when its edges end up parallel to the screen's, even after a quarter turn. The
// rejected ones each break one condition: slant, colour, perspective or area.
TEST(ScreenGeometry, OnlyUprightOneColourQuadsWithoutPerspectiveAreScreenRectangles) {
    ScreenRect rect;
    ASSERT_TRUE(asScreenRect(onScreen(quadOver(100, 50, 300, 150)), quadOver(100, 50, 300, 150), rect));
    EXPECT_NEAR(100, rect.bounds.x0, 1e-3);
    EXPECT_NEAR(150, rect.bounds.y1, 1e-3);
    const Quad quarter = quadOver(100, 100, 300, 200, 90);
    ASSERT_TRUE(asScreenRect(onScreen(quarter), quarter, rect));
    // The 200 x 100 quad has swapped its sides about (200, 150), so the bounds are 150..250 across
    // and start at 50 in height.
    EXPECT_NEAR(150, rect.bounds.x0, 1e-3);
    EXPECT_NEAR(250, rect.bounds.x1, 1e-3);
    EXPECT_NEAR(50, rect.bounds.y0, 1e-3);

    const Quad slanted = quadOver(100, 100, 300, 200, 30);
    EXPECT_FALSE(asScreenRect(onScreen(slanted), slanted, rect));
    Quad twoColours = quadOver(100, 100, 300, 200);
    // One differing corner is enough: a single fill colour could no longer stand for the quad.
    twoColours.tr.r = 0;
    EXPECT_FALSE(asScreenRect(onScreen(twoColours), twoColours, rect));
    Mat4 perspective = kDesign;
    // This entry makes w depend on x: about 1.01 at x = 100 and 1.03 at x = 300. The corners then
    // no longer share one w.
    perspective.m[3] = 0.0001f;
    EXPECT_FALSE(asScreenRect(onScreen(quadOver(100, 100, 300, 200), perspective),
                              quadOver(100, 100, 300, 200), rect));
    const Quad flat = quadOver(100, 100, 300, 100);
    EXPECT_FALSE(asScreenRect(onScreen(flat), flat, rect)) << "no area";
}

TEST(ScreenGeometry, APieceShowsThePartOfTheTextureUnderIt) {
    Quad q = Quad::picture(Rect(100, 100, 200, 100), 0.25f, 0.5f, 0.75f, 1.0f);
    ScreenRect rect;
    ASSERT_TRUE(asScreenRect(onScreen(q), q, rect));
    // The piece runs from a quarter to three quarters of the quad in both directions. With u over
    // 0.25..0.75 that gives 0.25 + 0.25 * 0.5 = 0.375 and 0.625; with v over 0.5..1 it gives 0.625
    // and 0.875.
    const Quad piece = pieceOf(q, rect, {150, 125, 250, 175});
    EXPECT_FLOAT_EQ(150, piece.bl.x);
    EXPECT_FLOAT_EQ(175, piece.tr.y);
    EXPECT_FLOAT_EQ(0.375f, piece.bl.u);
    EXPECT_FLOAT_EQ(0.625f, piece.tr.u);
    EXPECT_FLOAT_EQ(0.625f, piece.bl.v);
    EXPECT_FLOAT_EQ(0.875f, piece.tr.v);
    EXPECT_EQ(q.bl.a, piece.tr.a) << "the colour is the quad's";
}

TEST(ScreenGeometry, TexelAxesFollowTheQuadsEdgesOrAFrameTurnedInItsAtlas) {
    TexelAxes axes;
    ASSERT_TRUE(texelAxesOf(Quad::picture(Rect(0, 0, 10, 10), 0.25f, 0.5f, 0.75f, 1.0f), 64, 32, axes));
    EXPECT_FALSE(axes.turned);
    // The values are texels, not texture fractions: u starts at 0.25 * 64 = 16 and spans 0.5 * 64
    // = 32; v starts at 0.5 * 32 = 16 and spans 0.5 * 32 = 16.
    EXPECT_DOUBLE_EQ(16, axes.xAt);
    EXPECT_DOUBLE_EQ(32, axes.xPer);
    EXPECT_DOUBLE_EQ(16, axes.yAt);
    EXPECT_DOUBLE_EQ(16, axes.yPer);

    // Stored turned: along the quad's bottom edge the texture's v changes, along its side u.
    Quad turned = Quad::picture(Rect(0, 0, 10, 10), 0, 0, 1, 1);
    turned.bl.u = 0, turned.bl.v = 0;
    turned.br.u = 0, turned.br.v = 1;
    turned.tl.u = 1, turned.tl.v = 0;
    turned.tr.u = 1, turned.tr.v = 1;
    ASSERT_TRUE(texelAxesOf(turned, 64, 32, axes));
    EXPECT_TRUE(axes.turned);
    // xPer still belongs to the texture's x, a full 64 texels, although u now changes along the
    // quad's side instead of its bottom edge.
    EXPECT_DOUBLE_EQ(64, axes.xPer);

    Quad sheared = Quad::picture(Rect(0, 0, 10, 10), 0, 0, 1, 1);
    // Now u changes along the bottom edge (0 to 1) and along the side as well (0 to 0.5), so
    // neither edge follows a single texture axis and no axes can be given.
    sheared.tl.u = 0.5f;
    sheared.tr.u = 1.5f;
    EXPECT_FALSE(texelAxesOf(sheared, 64, 32, axes));
}

TEST(ScreenGeometry, ThePiecesAroundAMiddleMakeUpTheRestAndLeaveOutTheEmptyOnes) {
    struct Case {
        const char* what;
        PixelRect middle;
        int pieces;
    };
    // The middles all lie within this rectangle. Where a middle touches an edge, the strip on that
    // side would have no area and must not reach the callback; a middle equal to the whole means
    // no calls at all.
    const PixelRect whole{0, 0, 100, 50};
    const Case cases[] = {
        {"inside", {20, 10, 60, 30}, 4},
        {"on the bottom edge", {20, 0, 60, 30}, 3},
        {"across the whole width", {0, 10, 100, 30}, 2},
        {"in a corner", {0, 0, 60, 30}, 2},
        {"all of it", {0, 0, 100, 50}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int count = 0;
        double area = 0;
        aroundMiddle(whole, c.middle, [&](const PixelRect& p) {
            ++count;
            area += p.area();
        });
        EXPECT_EQ(c.pieces, count);
        // Count and area together catch overlaps and gaps: for the inside case the four strips
        // must add up to 5000 - 40 * 20 = 4200.
        EXPECT_DOUBLE_EQ(whole.area() - c.middle.area(), area);
    }
}

TEST(ScreenGeometry, AnOpaqueRectangleCutsWhatItHidesOutOfAQuadWhenTheOverlapIsWorthIt) {
    struct Case {
        const char* what;
        Quad quad;
        PixelRect hider;
        std::size_t pieces;
        double saved;
    };
    const double kWorth = worth::kCut;
    // The strip hides 50 of 200 columns, saving 5000 pixels and leaving parts 50 and 100 wide. The
    // small overlap is 10 * 100 = 1000 pixels, below what a cut is worth, so the quad comes back
    // as one piece with nothing saved. The slanted quad is also returned whole, although the hider
    // covers it entirely.
    const Case cases[] = {
        {"a strip across the middle", quadOver(100, 100, 300, 200), {150, 0, 200, 640}, 2, 50 * 100},
        {"a box inside", quadOver(100, 100, 300, 200), {150, 120, 250, 180}, 4, 100 * 60},
        {"all of it", quadOver(100, 100, 300, 200), {0, 0, 960, 640}, 0, 200 * 100},
        {"an overlap too small", quadOver(100, 100, 300, 200), {290, 100, 310, 200}, 1, 0},
        {"a slanted quad is left whole", quadOver(100, 100, 300, 200, 30), {0, 0, 960, 640}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Quad> out;
        std::vector<Placement> places;
        const ScreenQuad screen = onScreen(c.quad);
        const double saved = cutAway(kDesign, kScreen, c.quad, {screen, clippedArea(screen, kScreen)},
                                     c.hider, kWorth, out, places);
        EXPECT_NEAR(c.saved, saved, 0.01);
        // The two lists run in parallel: places[i] describes out[i], also when the quad is passed
        // on uncut.
        ASSERT_EQ(out.size(), places.size());
        ASSERT_EQ(c.pieces, out.size());
        double left = 0;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const Quad& piece = out[i];
            const ScreenQuad on = onScreen(piece);
            EXPECT_DOUBLE_EQ(clippedArea(on, kScreen), places[i].area)
                << "each piece is placed where it lands";
            left += places[i].area;
            ScreenRect r;
            // Uncut quads are skipped here because they may still overlap the hider. For the
            // others one axis without overlap is enough, and the tolerance lets a piece share an
            // edge with the hider.
            if (c.saved > 0 && asScreenRect(on, piece, r)) {
                const double overlapX = std::min(r.bounds.x1, c.hider.x1) - std::max(r.bounds.x0, c.hider.x0);
                const double overlapY = std::min(r.bounds.y1, c.hider.y1) - std::max(r.bounds.y0, c.hider.y0);
                EXPECT_TRUE(overlapX <= 1e-3 || overlapY <= 1e-3) << "no piece lies under the hider";
            }
        }
        // What is left plus what was saved must equal the quad's visible area, so pieces neither
        // overlap one another nor lose a part that should still show.
        EXPECT_NEAR(clippedArea(onScreen(c.quad), kScreen) - c.saved, left, 0.01);
    }
}

}  // namespace
