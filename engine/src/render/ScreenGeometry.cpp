/*
 * Works out where textured quads land on the screen, how much of them shows, and how to cut away a
 * part hidden by something else. ScreenQuad::project() takes corners through the matrix to
 * viewport pixels; clippedArea() and covers() measure the result against a box. For cutting,
 * asScreenRect() accepts only quads that are plain rectangles on screen, and pieceOf() turns pixel
 * rectangles back into smaller quads with matching texture coordinates. cutAway() joins these
 * steps.
 */
#include "engine/render/ScreenGeometry.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace engine {

void Quad::transform(const AffineTransform& nodeToWorld) {
    for (V2F_C4B_T2F* v : {&bl, &br, &tl, &tr}) {
        // Both coordinates are computed before either is stored, since each result depends on the
        // old x and y.
        Point p = nodeToWorld.apply(Point(v->x, v->y));
        v->x = p.x;
        v->y = p.y;
    }
}

Quad Quad::picture(const Rect& rect, float u0, float v0, float u1, float v1) {
    const float x0 = rect.getMinX(), y0 = rect.getMinY(), x1 = rect.getMaxX(), y1 = rect.getMaxY();
    // Corners are listed bl, br, tl, tr, not around the edge. White leaves the picture's own
    // colours unchanged when the shader multiplies by it.
    return {{x0, y0, 255, 255, 255, 255, u0, v0},
            {x1, y0, 255, 255, 255, 255, u1, v0},
            {x0, y1, 255, 255, 255, 255, u0, v1},
            {x1, y1, 255, 255, 255, 255, u1, v1}};
}

void Quad::tint(const Color4B& color) {
    for (V2F_C4B_T2F* v : {&bl, &br, &tl, &tr}) {
        v->r = color.r;
        v->g = color.g;
        v->b = color.b;
        v->a = color.a;
    }
}

Mat4 Mat4::identity() {
    Mat4 r{};
    // Elements are stored column by column: row r of column c is m[c * 4 + r], which puts the
    // translation in m[12] and m[13].
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
}

Mat4 Mat4::ortho(float left, float right, float bottom, float top) {
    Mat4 r = identity();
    // Maps left..right and bottom..top to -1..1, so neither range may be empty. For 0..800, m[0]
    // is 0.0025 and m[12] is -1, and x = 800 gives 2 - 1 = 1.
    r.m[0] = 2.0f / (right - left);
    r.m[5] = 2.0f / (top - bottom);
    r.m[10] = -1.0f;
    r.m[12] = -(right + left) / (right - left);
    r.m[13] = -(top + bottom) / (top - bottom);
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r{};
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            // Row of this matrix times column of `o`, so the product applies `o` to a vertex first
            // and this matrix second.
            for (int k = 0; k < 4; ++k)
                sum += m[k * 4 + row] * o.m[col * 4 + k];
            r.m[col * 4 + row] = sum;
        }
    return r;
}

namespace {

// Where `mvp` puts a vertex, in pixels of `viewport`.
PixelPoint toPixel(const Mat4& mvp, const V2F_C4B_T2F& v, const ScissorBox& viewport) {
    const float* m = mvp.m;
    // Vertices have no z, so the third column is left out.
    double x = m[0] * v.x + m[4] * v.y + m[12];
    double y = m[1] * v.x + m[5] * v.y + m[13];
    double w = m[3] * v.x + m[7] * v.y + m[15];
    if (w == 0.0) w = 1.0;
    // Takes -1..1 to the viewport: 0 in a viewport 800 wide starting at 0 becomes (0 + 1) * 0.5 *
    // 800 = 400.
    return {viewport.x + (x / w + 1.0) * 0.5 * viewport.width,
            viewport.y + (y / w + 1.0) * 0.5 * viewport.height};
}

// Keeps the part of a convex polygon on the inner side of one box edge (Sutherland-Hodgman):
// `axis` 0 clips x, 1 clips y; `keepAbove` keeps the side at or above `limit`.
int clipPolygon(const PixelPoint* in, int count, PixelPoint* out, int axis, double limit, bool keepAbove) {
    // `in` and `out` must be different arrays, since points are written while later ones are still
    // to be read. With no points the loop does not run, so the remainder by `count` is never taken
    // with 0.
    int made = 0;
    auto coord = [axis](const PixelPoint& p) { return axis == 0 ? p.x : p.y; };
    auto inside = [&](const PixelPoint& p) { return keepAbove ? coord(p) >= limit : coord(p) <= limit; };
    for (int i = 0; i < count; ++i) {
        const PixelPoint& a = in[i];
        const PixelPoint& b = in[(i + 1) % count];
        const bool aIn = inside(a), bIn = inside(b);
        if (aIn) out[made++] = a;
        if (aIn != bIn) {
            // Just one of the two ends is inside, so their coordinates differ and the divisor is
            // not zero. With limit 10, a at 4 and b at 16, t is 0.5.
            double t = (limit - coord(a)) / (coord(b) - coord(a));
            out[made++] = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
        }
    }
    return made;
}

}  // namespace

ScreenQuad ScreenQuad::project(const Mat4& mvp, const Quad& quad, const ScissorBox& viewport) {
    const float* m = mvp.m;
    // Corners change from the quad's order to the order around its edge, which the clipping and
    // side tests rely on. The last value says that w is exactly 1 for each vertex, so there is no
    // perspective.
    return {toPixel(mvp, quad.bl, viewport), toPixel(mvp, quad.br, viewport), toPixel(mvp, quad.tr, viewport),
            toPixel(mvp, quad.tl, viewport), m[3] == 0.0f && m[7] == 0.0f && m[15] == 1.0f};
}

double clippedArea(const ScreenQuad& quad, const ScissorBox& box) {
    // Perimeter order: bl, br, tr, tl.
    PixelPoint polygon[12] = {quad.bl, quad.br, quad.tr, quad.tl};
    PixelPoint scratch[12];
    int count = 4;
    // The two arrays take turns as input and output; after four cuts the result is back in
    // `polygon`.
    count = clipPolygon(polygon, count, scratch, 0, box.x, true);
    count = clipPolygon(scratch, count, polygon, 0, box.x + box.width, false);
    count = clipPolygon(polygon, count, scratch, 1, box.y, true);
    count = clipPolygon(scratch, count, polygon, 1, box.y + box.height, false);
    double twice = 0.0;
    for (int i = 0; i < count; ++i) {
        const PixelPoint& a = polygon[i];
        const PixelPoint& b = polygon[(i + 1) % count];
        // Shoelace sum: twice the area, negative when the corners run clockwise, hence the fabs
        // below.
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) * 0.5;
}

bool covers(const ScreenQuad& quad, const ScissorBox& box) {
    const PixelPoint p[4] = {quad.bl, quad.br, quad.tr, quad.tl};
    const double corners[4][2] = {{double(box.x), double(box.y)},
                                  {double(box.x + box.width), double(box.y)},
                                  {double(box.x), double(box.y + box.height)},
                                  {double(box.x + box.width), double(box.y + box.height)}};
    // Inside a convex polygon: on the same side of every edge.
    for (const auto& c : corners) {
        int positive = 0, negative = 0;
        for (int i = 0; i < 4; ++i) {
            const PixelPoint& a = p[i];
            const PixelPoint& b = p[(i + 1) % 4];
            // The sign tells the side of the edge a->b the corner lies on. Zero, on the edge
            // itself, counts for neither side, and accepting all-positive or all-negative lets the
            // quad run either way round.
            double cross = (b.x - a.x) * (c[1] - a.y) - (b.y - a.y) * (c[0] - a.x);
            if (cross > 0) ++positive;
            if (cross < 0) ++negative;
        }
        if (positive > 0 && negative > 0) return false;
    }
    return true;
}

void ScreenParallelogram::at(const PixelPoint& p, double& s, double& t) const {
    const double dx = p.x - o.x, dy = p.y - o.y;
    // Solves p = o + s * ex + t * fy. With o (10,10), ex (20,0) and fy (0,40), det is 800 and the
    // point (15,30) gives s = 200 / 800 = 0.25 and t = 400 / 800 = 0.5. det must not be 0, which
    // asParallelogram() checks.
    s = (dx * fy.y - dy * fy.x) / det;
    t = (ex.x * dy - ex.y * dx) / det;
}

bool asParallelogram(const ScreenQuad& screen, const Quad& quad, double slack, ScreenParallelogram& out) {
    const PixelPoint &o = screen.bl, &x = screen.br, &y = screen.tl, &far = screen.tr;
    const PixelPoint ex{x.x - o.x, x.y - o.y}, fy{y.x - o.x, y.y - o.y};
    // The fourth corner has to lie where the other three predict, within `slack` pixels. The
    // texture coordinates must obey the same rule, because points are later interpolated from
    // three corners only.
    if (std::fabs(far.x - (o.x + ex.x + fy.x)) > slack || std::fabs(far.y - (o.y + ex.y + fy.y)) > slack)
        return false;
    if (std::fabs(quad.tr.u - (quad.br.u + quad.tl.u - quad.bl.u)) > 1e-5f ||
        std::fabs(quad.tr.v - (quad.br.v + quad.tl.v - quad.bl.v)) > 1e-5f)
        return false;
    out = {o, ex, fy, ex.x * fy.y - ex.y * fy.x};
    // `out` is filled in even when this is false; a nearly flat shape must not reach at(), which
    // divides by det.
    return std::fabs(out.det) >= 1e-9;
}

bool sameColor(const V2F_C4B_T2F& a, const V2F_C4B_T2F& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool oneColor(const Quad& quad) {
    return sameColor(quad.bl, quad.br) && sameColor(quad.bl, quad.tl) && sameColor(quad.bl, quad.tr);
}

bool asScreenRect(const ScreenQuad& screen, const Quad& quad, ScreenRect& out) {
    // With perspective, equal steps on screen are not equal steps across the quad, so cutting by s
    // and t would go wrong.
    if (!screen.affine) return false;
    constexpr double kSlack = 1e-3;
    if (!asParallelogram(screen, quad, kSlack, out)) return false;
    const PixelPoint &o = out.o, &ex = out.ex, &fy = out.fy;
    const bool upright = std::fabs(ex.y) < kSlack && std::fabs(fy.x) < kSlack;
    // A quarter turn still gives a rectangle, only with ex running along y and fy along x.
    const bool turned = std::fabs(ex.x) < kSlack && std::fabs(fy.y) < kSlack;
    if (!upright && !turned) return false;
    // Pieces take their colour from `bl` alone, so a gradient could not be cut this way.
    if (!oneColor(quad)) return false;
    // Min and max are needed because a mirrored or turned quad has edges that run towards smaller
    // pixels.
    out.bounds = {std::min({o.x, o.x + ex.x, o.x + fy.x}), std::min({o.y, o.y + ex.y, o.y + fy.y}),
                  std::max({o.x, o.x + ex.x, o.x + fy.x}), std::max({o.y, o.y + ex.y, o.y + fy.y})};
    return out.bounds.x1 - out.bounds.x0 > 0 && out.bounds.y1 - out.bounds.y0 > 0;
}

V2F_C4B_T2F pointAt(const Quad& quad, double s, double t) {
    // Starts from a copy of `bl` for its colour; s then runs towards br and t towards tl, and tr
    // is not read.
    V2F_C4B_T2F v = quad.bl;
    v.x = static_cast<float>(quad.bl.x + s * (quad.br.x - quad.bl.x) + t * (quad.tl.x - quad.bl.x));
    v.y = static_cast<float>(quad.bl.y + s * (quad.br.y - quad.bl.y) + t * (quad.tl.y - quad.bl.y));
    v.u = static_cast<float>(quad.bl.u + s * (quad.br.u - quad.bl.u) + t * (quad.tl.u - quad.bl.u));
    v.v = static_cast<float>(quad.bl.v + s * (quad.br.v - quad.bl.v) + t * (quad.tl.v - quad.bl.v));
    return v;
}

Quad pieceBetween(const Quad& quad, double s0, double t0, double s1, double t1) {
    return {pointAt(quad, s0, t0), pointAt(quad, s1, t0), pointAt(quad, s0, t1), pointAt(quad, s1, t1)};
}

Quad pieceOf(const Quad& quad, const ScreenRect& rect, const PixelRect& part) {
    // Starts inside out so that the first corner sets real limits. All four corners are tried
    // because on a mirrored or turned quad the part's low pixel corner need not be the low corner
    // in s and t.
    double s0 = 1, s1 = 0, t0 = 1, t1 = 0;
    for (const PixelPoint p : {PixelPoint{part.x0, part.y0}, PixelPoint{part.x1, part.y0},
                               PixelPoint{part.x0, part.y1}, PixelPoint{part.x1, part.y1}}) {
        double s, t;
        rect.at(p, s, t);
        s0 = std::min(s0, s);
        s1 = std::max(s1, s);
        t0 = std::min(t0, t);
        t1 = std::max(t1, t);
    }
    return pieceBetween(quad, s0, t0, s1, t1);
}

bool texelAxesOf(const Quad& quad, int pixelsWide, int pixelsHigh, TexelAxes& out) {
    const double w = pixelsWide, h = pixelsHigh;
    const double us = quad.br.u - quad.bl.u, ut = quad.tl.u - quad.bl.u;
    const double vs = quad.br.v - quad.bl.v, vt = quad.tl.v - quad.bl.v;
    constexpr double kSlack = 1e-6;
    // u changes only along s and v only along t: the picture lies straight. The other case has
    // them exchanged, as for a picture stored with a quarter turn; anything slanted is refused.
    if (std::fabs(ut) < kSlack && std::fabs(vs) < kSlack)
        out = {false, quad.bl.u * w, us * w, quad.bl.v * h, vt * h};
    else if (std::fabs(us) < kSlack && std::fabs(vt) < kSlack)
        out = {true, quad.bl.u * w, ut * w, quad.bl.v * h, vs * h};
    else
        return false;
    return std::fabs(out.xPer) > kSlack && std::fabs(out.yPer) > kSlack;
}

double cutAway(const Mat4& mvp, const ScissorBox& viewport, const Quad& quad, const Placement& placement,
               const PixelRect& hider, double worthACut, std::vector<Quad>& out,
               std::vector<Placement>& places) {
    // Keeps the quad uncut and reports no saving. `out` and `places` grow together, so equal
    // indexes belong to the same piece.
    auto whole = [&] {
        out.push_back(quad);
        places.push_back(placement);
        return 0.0;
    };
    ScreenRect r;
    if (!asScreenRect(placement.screen, quad, r)) return whole();
    const PixelRect hidden{std::max(r.bounds.x0, hider.x0), std::max(r.bounds.y0, hider.y0),
                           std::min(r.bounds.x1, hider.x1), std::min(r.bounds.y1, hider.y1)};
    // No overlap, or one smaller than `worthACut` square pixels, is not worth the extra quads.
    if (hidden.x1 <= hidden.x0 || hidden.y1 <= hidden.y0 || hidden.area() < worthACut) return whole();
    double after = 0.0;
    // `quad` and `placement` must not be elements of `out` or `places`: they are still read after
    // push_back, which may move the elements.
    aroundMiddle(r.bounds, hidden, [&](const PixelRect& part) {
        out.push_back(pieceOf(quad, r, part));
        const ScreenQuad screen = ScreenQuad::project(mvp, out.back(), viewport);
        places.push_back({screen, clippedArea(screen, viewport)});
        after += places.back().area;
    });
    // The visible area saved: 10000 before and pieces totalling 8400 give 1600.
    return placement.area - after;
}

}  // namespace engine
