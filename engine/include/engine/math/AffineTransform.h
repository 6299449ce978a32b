#pragma once
// A 2D affine transform:
//     x' = a * x + c * y + tx
//     y' = b * x + d * y + ty
// Node transforms are built from these; `concat(t1, t2)` applies t1 first, then t2.

#include "engine/math/Point.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"

namespace engine {

struct AffineTransform {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f;

    constexpr AffineTransform() = default;
    constexpr AffineTransform(float pa, float pb, float pc, float pd, float ptx, float pty)
        : a(pa), b(pb), c(pc), d(pd), tx(ptx), ty(pty) {}

    static constexpr AffineTransform identity() { return {}; }
    static constexpr AffineTransform makeTranslation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static constexpr AffineTransform makeScale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Counter-clockwise by `radians` (the mathematical sense; node rotation is clockwise).
    static AffineTransform makeRotation(float radians);

    constexpr Point apply(const Point& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Transforms a direction: no translation.
    constexpr Size apply(const Size& s) const {
        return {a * s.width + c * s.height, b * s.width + d * s.height};
    }
    // The axis-aligned bounds of the transformed rectangle.
    Rect apply(const Rect& r) const;

    // This transform followed by `then`.
    AffineTransform concat(const AffineTransform& then) const;
    // The inverse; a singular transform (zero scale) answers itself unchanged.
    AffineTransform invert() const;
    AffineTransform translate(float x, float y) const;
    AffineTransform scale(float sx, float sy) const;
    AffineTransform rotate(float radians) const;

    bool isIdentity() const { return *this == identity(); }
    bool operator==(const AffineTransform& o) const {
        return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
    }
    bool operator!=(const AffineTransform& o) const { return !(*this == o); }
};

}  // namespace engine
