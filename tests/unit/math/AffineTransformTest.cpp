/*
 * Checks the affine transform against results worked out by hand: mapping points, chaining,
 * inverting and bounding a rectangle. The cases fix the conventions other code depends on, namely
 * the order of the six matrix values, the direction of rotation and which operand of concat() acts
 * first.
 */
#include "engine/math/AffineTransform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::AffineTransform;
using engine::Point;
using engine::Rect;

constexpr float kPi = 3.14159265358979323846f;

struct ApplyCase {
    const char* name;
    AffineTransform transform;
    Point in;
    Point out;
};

TEST(AffineTransform, AppliesToPoints) {
    // The general case tells the matrix order apart: x is 1*1 + 3*1 + 5 = 9 and y is 2*1 + 4*1 + 6
    // = 12.
    const ApplyCase cases[] = {
        {"identity", AffineTransform::identity(), {3, 4}, {3, 4}},
        {"translation", AffineTransform::makeTranslation(10, -5), {3, 4}, {13, -1}},
        {"scale", AffineTransform::makeScale(2, 3), {3, 4}, {6, 12}},
        {"quarter turn", AffineTransform::makeRotation(kPi / 2), {1, 0}, {0, 1}},
        {"half turn", AffineTransform::makeRotation(kPi), {2, 3}, {-2, -3}},
        {"general", AffineTransform(1, 2, 3, 4, 5, 6), {1, 1}, {9, 12}},
    };
    for (const auto& c : cases) {
        Point p = c.transform.apply(c.in);
        EXPECT_NEAR(p.x, c.out.x, 1e-5f) << c.name;
        EXPECT_NEAR(p.y, c.out.y, 1e-5f) << c.name;
    }
}

TEST(AffineTransform, ConcatAppliesTheFirstThenTheSecond) {
    AffineTransform scale = AffineTransform::makeScale(2, 2);
    AffineTransform move = AffineTransform::makeTranslation(10, 0);
    // Scaling first takes (1, 1) to (2, 2) and then (12, 2); moving first takes it to (11, 1) and
    // then (22, 2).
    EXPECT_EQ(scale.concat(move).apply(Point(1, 1)), Point(12, 2));
    EXPECT_EQ(move.concat(scale).apply(Point(1, 1)), Point(22, 2));
    // translate() acts in the local space: it happens before the transform itself.
    EXPECT_EQ(scale.translate(10, 0).apply(Point(1, 1)), Point(22, 2));
}

TEST(AffineTransform, InverseUndoesTheTransform) {
    AffineTransform t = AffineTransform::makeRotation(0.7f).concat(AffineTransform(2, 0.5f, -1, 3, 7, -4));
    AffineTransform back = t.invert();
    for (Point p : {Point(0, 0), Point(1, 2), Point(-30, 45.5f)}) {
        Point q = back.apply(t.apply(p));
        EXPECT_NEAR(q.x, p.x, 1e-4f);
        EXPECT_NEAR(q.y, p.y, 1e-4f);
    }
    // A singular transform cannot be inverted and is answered unchanged rather than with NaNs.
    AffineTransform flat = AffineTransform::makeScale(0, 1);
    EXPECT_EQ(flat.invert(), flat);
}

TEST(AffineTransform, RectBoundsCoverTheTransformedCorners) {
    Rect r(0, 0, 10, 20);
    // A quarter turn sends (x, y) to (-y, x), so the height of 20 becomes the x range -20 to 0.
    // The tolerance is needed because the cosine of a float half pi is not exactly zero.
    Rect rotated = AffineTransform::makeRotation(kPi / 2).apply(r);
    EXPECT_NEAR(rotated.getMinX(), -20, 1e-4f);
    EXPECT_NEAR(rotated.getMaxX(), 0, 1e-4f);
    EXPECT_NEAR(rotated.getMinY(), 0, 1e-4f);
    EXPECT_NEAR(rotated.getMaxY(), 10, 1e-4f);
    Rect moved = AffineTransform::makeTranslation(5, 5).concat(AffineTransform::makeScale(2, 1)).apply(r);
    EXPECT_EQ(moved, Rect(10, 5, 20, 20));
}

}  // namespace
