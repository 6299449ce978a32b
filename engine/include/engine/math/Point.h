#pragma once
// A 2D vector in points: positions, offsets, anchor points and touch locations.

#include <cmath>

namespace engine {

struct Point {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Point() = default;
    constexpr Point(float px, float py) : x(px), y(py) {}

    constexpr Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
    constexpr Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
    constexpr Point operator-() const { return {-x, -y}; }
    constexpr Point operator*(float s) const { return {x * s, y * s}; }
    constexpr Point operator/(float s) const { return {x / s, y / s}; }
    Point& operator+=(const Point& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Point& operator-=(const Point& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Point& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Point& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Point& o) const { return !(*this == o); }

    // Equal within `tolerance` on both axes.
    bool fuzzyEquals(const Point& o, float tolerance) const {
        return std::fabs(x - o.x) <= tolerance && std::fabs(y - o.y) <= tolerance;
    }

    constexpr float dot(const Point& o) const { return x * o.x + y * o.y; }
    constexpr float cross(const Point& o) const { return x * o.y - y * o.x; }
    constexpr float getLengthSq() const { return dot(*this); }
    float getLength() const { return std::sqrt(getLengthSq()); }
    float getDistance(const Point& o) const { return (*this - o).getLength(); }
    float getDistanceSq(const Point& o) const { return (*this - o).getLengthSq(); }
    // Angle from the x axis in radians, counter-clockwise.
    float getAngle() const { return std::atan2(y, x); }
    // The unit vector in the same direction; the zero vector stays zero.
    Point normalize() const {
        float length = getLength();
        return length == 0.0f ? Point() : Point(x / length, y / length);
    }
    // Perpendicular, turned a quarter counter-clockwise.
    constexpr Point getPerp() const { return {-y, x}; }
    // Rotated counter-clockwise by `radians` around the origin.
    Point rotateByAngle(const Point& pivot, float radians) const {
        float c = std::cos(radians), s = std::sin(radians);
        Point d = *this - pivot;
        return pivot + Point(d.x * c - d.y * s, d.x * s + d.y * c);
    }
    constexpr Point lerp(const Point& to, float alpha) const { return *this * (1.0f - alpha) + to * alpha; }

    static constexpr Point zero() { return {0.0f, 0.0f}; }
};

constexpr Point operator*(float s, const Point& p) {
    return p * s;
}

}  // namespace engine
