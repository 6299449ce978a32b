/*
 * Checks the basic geometry and colour values: which points a rectangle contains, how rectangles
 * meet and join, point arithmetic, and the change from byte to float colours.
 */
#include "engine/math/Rect.h"

#include <gtest/gtest.h>

#include "engine/math/Color.h"

namespace {

using engine::Point;
using engine::Rect;

TEST(Rect, ContainsPointsOnItsEdgesButNotBeyond) {
    // The arguments are origin and size, so this spans x 10 to 40 and y 20 to 60, with the far
    // corner (40, 60) still inside.
    Rect r(10, 20, 30, 40);
    const struct {
        Point p;
        bool inside;
    } cases[] = {{{10, 20}, true},  {{40, 60}, true},  {{25, 40}, true},    {{9.9f, 30}, false},
                 {{41, 30}, false}, {{20, 19}, false}, {{20, 60.1f}, false}};
    for (const auto& c : cases)
        EXPECT_EQ(r.containsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
}

TEST(Rect, IntersectionAndUnion) {
    Rect a(0, 0, 10, 10), b(5, 5, 10, 10), c(20, 20, 1, 1);
    EXPECT_TRUE(a.intersectsRect(b));
    EXPECT_FALSE(a.intersectsRect(c));
    // The union is the bounding box of both, gap included: c ends at 20 + 1 = 21.
    EXPECT_EQ(a.unionWithRect(c), Rect(0, 0, 21, 21));
    EXPECT_FLOAT_EQ(b.getMidX(), 10);
    EXPECT_FLOAT_EQ(b.getMaxY(), 15);
}

TEST(Point, VectorOperations) {
    Point a(3, 4), b(1, -2);
    EXPECT_EQ(a + b, Point(4, 2));
    EXPECT_EQ(a - b, Point(2, 6));
    EXPECT_EQ(a * 2, Point(6, 8));
    EXPECT_FLOAT_EQ(a.getLength(), 5);
    EXPECT_FLOAT_EQ(a.dot(b), -5);
    EXPECT_FLOAT_EQ(a.cross(b), -10);
    EXPECT_TRUE(a.normalize().fuzzyEquals(Point(0.6f, 0.8f), 1e-6f));
    // A zero vector has no direction and stays zero instead of dividing by its length.
    EXPECT_EQ(Point().normalize(), Point());
    EXPECT_TRUE(Point(1, 0).rotateByAngle(Point(), 3.14159265f / 2).fuzzyEquals(Point(0, 1), 1e-6f));
    EXPECT_EQ(Point(0, 0).lerp(Point(10, 20), 0.25f), Point(2.5f, 5));
}

TEST(Color, ConvertsBytesToFloats) {
    engine::Color4F c(engine::Color4B(255, 0, 51, 102));
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 0.0f);
    // Bytes are divided by 255: 51 / 255 = 0.2.
    EXPECT_FLOAT_EQ(c.b, 0.2f);
    EXPECT_FLOAT_EQ(c.a, 0.4f);
}

}  // namespace
