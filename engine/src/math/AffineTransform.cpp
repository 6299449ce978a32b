/*
 * Builds, combines and inverts 2D affine matrices that map x to a*x + c*y + tx and y to b*x + d*y
 * + ty; translate, scale and rotate all go through concat.
 */
#include "engine/math/AffineTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

AffineTransform AffineTransform::makeRotation(float radians) {
    float s = std::sin(radians), co = std::cos(radians);
    return {co, s, -s, co, 0, 0};
}

// The upright box around the four moved corners: a unit square turned 45 degrees comes out about
// 1.41 wide and high.
Rect AffineTransform::apply(const Rect& r) const {
    Point p1 = apply(Point(r.getMinX(), r.getMinY()));
    Point p2 = apply(Point(r.getMaxX(), r.getMinY()));
    Point p3 = apply(Point(r.getMinX(), r.getMaxY()));
    Point p4 = apply(Point(r.getMaxX(), r.getMaxY()));
    float minX = std::min({p1.x, p2.x, p3.x, p4.x}), maxX = std::max({p1.x, p2.x, p3.x, p4.x});
    float minY = std::min({p1.y, p2.y, p3.y, p4.y}), maxY = std::max({p1.y, p2.y, p3.y, p4.y});
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// This transform acts first, then t.
AffineTransform AffineTransform::concat(const AffineTransform& t) const {
    return {a * t.a + b * t.c, a * t.b + b * t.d,          c * t.a + d * t.c,
            c * t.b + d * t.d, tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty};
}

// A zero determinant has no inverse, and the matrix comes back unchanged.
AffineTransform AffineTransform::invert() const {
    float det = a * d - b * c;
    if (det == 0.0f) return *this;
    float k = 1.0f / det;
    return {k * d, -k * b, -k * c, k * a, k * (c * ty - d * tx), k * (b * tx - a * ty)};
}

// The new step acts before the existing transform: on a scale by 2, translate(3, 0) moves the
// origin to (6, 0).
AffineTransform AffineTransform::translate(float x, float y) const {
    return makeTranslation(x, y).concat(*this);
}

AffineTransform AffineTransform::scale(float sx, float sy) const {
    return makeScale(sx, sy).concat(*this);
}

AffineTransform AffineTransform::rotate(float radians) const {
    return makeRotation(radians).concat(*this);
}

}  // namespace engine
