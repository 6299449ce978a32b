/*
 * Componentwise arithmetic on a width and height pair, without clamping or checks, so a result may
 * be negative or, after division by zero, not finite.
 */
#pragma once
// A width and height in points (content sizes, the design resolution) or pixels (frame size).

#include "engine/math/Point.h"

namespace engine {

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    // Explicit, like the operator back to Point below, so an extent and a position are never mixed
    // without a visible conversion.
    constexpr explicit Size(const Point& p) : width(p.x), height(p.y) {}

    constexpr Size operator+(const Size& o) const { return {width + o.width, height + o.height}; }
    // Either side can go negative: {480, 320} - {500, 300} gives {-20, 20}.
    constexpr Size operator-(const Size& o) const { return {width - o.width, height - o.height}; }
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
    constexpr explicit operator Point() const { return {width, height}; }

    static constexpr Size zero() { return {0.0f, 0.0f}; }
};

}  // namespace engine
