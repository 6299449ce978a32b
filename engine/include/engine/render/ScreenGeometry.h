#pragma once
// Where the renderer's quads land on the target, and how they are cut: plain arithmetic on
// quads, matrices and pixel boxes, with no GL in it, so every rule the renderer draws by can be
// tested on its own.
//
//     const ScreenQuad on = ScreenQuad::project(mvp, quad, viewport);   // once per quad
//     double pixels = clippedArea(on, drawable);                        // its fill work
//     ScreenRect rect;
//     if (asScreenRect(on, quad, rect)) ...                             // an upright rectangle
//
// A quad's own extent runs (s, t) from 0 to 1: s from its bottom left corner to its bottom
// right, t from its bottom left to its top left. Pixels count from the target's bottom left.

#include <cstdint>
#include <vector>

#include "engine/math/AffineTransform.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/GLStateCache.h"

namespace engine {

struct V2F_C4B_T2F {
    float x, y;
    std::uint8_t r, g, b, a;
    float u, v;
};

// Corners: bottom left, bottom right, top left, top right.
struct Quad {
    V2F_C4B_T2F bl, br, tl, tr;

    // Moves the corners from node space to where `nodeToWorld` puts them.
    void transform(const AffineTransform& nodeToWorld);
    // Gives every corner `color`.
    void tint(const Color4B& color);

    // A white, opaque quad over `rect` (world points) showing the texture from (u0, v0) at its
    // bottom left to (u1, v1) at its top right.
    static Quad picture(const Rect& rect, float u0, float v0, float u1, float v1);
};

// A 4x4 column-major matrix, as GL takes it.
struct Mat4 {
    float m[16];
    static Mat4 identity();
    static Mat4 ortho(float left, float right, float bottom, float top);
    Mat4 operator*(const Mat4& o) const;
};

struct PixelPoint {
    double x, y;
};

// A rectangle of pixels, edges along the rows and columns: [x0, x1] x [y0, y1].
struct PixelRect {
    double x0, y0, x1, y1;
    double area() const { return (x1 - x0) * (y1 - y0); }
};

// The corners of a quad where a matrix puts them on a target, in the target's pixels.
struct ScreenQuad {
    PixelPoint bl, br, tr, tl;
    // The matrix keeps w at 1 (no perspective): straight edges stay evenly laid out.
    bool affine = true;

    static ScreenQuad project(const Mat4& mvp, const Quad& quad, const ScissorBox& viewport);
};

// The area in pixels of the quad cut to `box`.
double clippedArea(const ScreenQuad& quad, const ScissorBox& box);
// Whether the quad contains the whole of `box`.
bool covers(const ScreenQuad& quad, const ScissorBox& box);

// A quad that lies on screen as a parallelogram with its texture laid on evenly (every sprite,
// scaled, moved or turned): its bottom left at `o`, the steps to its bottom right and top left.
struct ScreenParallelogram {
    PixelPoint o, ex, fy;
    double det;

    // Where pixel `p` lies on the quad, as (s, t).
    void at(const PixelPoint& p, double& s, double& t) const;
};

// Whether the quad is such a parallelogram: its top right within `slack` pixels of where the
// other three corners put it, and its texture coordinates as even.
bool asParallelogram(const ScreenQuad& screen, const Quad& quad, double slack, ScreenParallelogram& out);

// A parallelogram that is an upright rectangle on screen (turned by a quarter or not), one
// colour: what an unturned sprite, a label's letter or a colour layer hands over.
struct ScreenRect : ScreenParallelogram {
    PixelRect bounds;
};

bool asScreenRect(const ScreenQuad& screen, const Quad& quad, ScreenRect& out);

bool sameColor(const V2F_C4B_T2F& a, const V2F_C4B_T2F& b);
// Whether all four corners have one colour.
bool oneColor(const Quad& quad);

// The corner of `quad` at (s, t): position and texture coordinates laid on evenly, bl's colour.
V2F_C4B_T2F pointAt(const Quad& quad, double s, double t);
// The part of `quad` between (s0, t0) and (s1, t1) of its own extent.
Quad pieceBetween(const Quad& quad, double s0, double t0, double s1, double t1);
// The part of `quad` (on screen as `rect`) over the pixels `part` inside it.
Quad pieceOf(const Quad& quad, const ScreenRect& rect, const PixelRect& part);

// How a quad's extent meets its texture: texel columns (x) and rows (y) run along s and t, or
// along t and s for a frame stored turned in its atlas. x = xAt + s * xPer (t when turned), y
// alike.
struct TexelAxes {
    bool turned;
    double xAt, xPer, yAt, yPer;
};

// The texel axes of a quad showing a texture of `pixelsWide` x `pixelsHigh`; false when its
// texture coordinates are not laid on along its edges.
bool texelAxesOf(const Quad& quad, int pixelsWide, int pixelsHigh, TexelAxes& out);

// Hands `piece` the rectangles that make up `whole` less `middle` inside it: below, above, left
// and right of it, the empty ones left out. Works on pixels and on (s, t) alike.
template <typename Piece>
void aroundMiddle(const PixelRect& whole, const PixelRect& middle, Piece&& piece) {
    const PixelRect parts[4] = {{whole.x0, whole.y0, whole.x1, middle.y0},
                                {whole.x0, middle.y1, whole.x1, whole.y1},
                                {whole.x0, middle.y0, middle.x0, middle.y1},
                                {middle.x1, middle.y0, whole.x1, middle.y1}};
    for (const PixelRect& p : parts)
        if (p.x1 > p.x0 && p.y1 > p.y0) piece(p);
}

// Where a quad lands on its target: its corners, and the pixels it covers there.
struct Placement {
    ScreenQuad screen;
    double area;
};

// What of `quad` (placed on `viewport` as `placement`) an opaque pixel rectangle leaves to be
// seen, appended to `out` with the pieces' placements to `places`, and how many pixels that
// saves: 0 (and `quad` itself appended) when the two overlap by less than `worthACut` pixels or
// the quad is no upright rectangle. Each piece is projected once, with `mvp`.
double cutAway(const Mat4& mvp, const ScissorBox& viewport, const Quad& quad, const Placement& placement,
               const PixelRect& hider, double worthACut, std::vector<Quad>& out,
               std::vector<Placement>& places);

// How much work a quad must promise before the renderer looks closer at it, in pixels of the
// target. Below these a quad is drawn as it comes: looking costs CPU in every frame, and a small
// saving of fill does not pay it back. The play's frame-cost figures (tools/bench/frame_cost.sh)
// and the pixel counts pinned in tests/render/FrameCostRenderTest.cpp move when one does.
namespace worth {
// A quad, or an opaque hider, smaller than 64 x 64: no look at its texels for an opaque middle
// or clear margins, no cut of what waits under it.
constexpr double kLook = 4096.0;
// The overlap a hider must have with a waiting quad for that quad to be drawn in the pieces
// around it (each piece is one more quad for the driver).
constexpr double kCut = 2048.0;
// The clear pixels a picture drawn in parts must leave out when its middle does not hide.
constexpr double kLeavingOut = 1024.0;
// A picture this large (128 x 128) may hide what is under it with its solid middle.
constexpr double kCore = 16384.0;
}  // namespace worth

}  // namespace engine
