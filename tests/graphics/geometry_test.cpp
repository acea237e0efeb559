// Rectangle and transform arithmetic: composition order, the fast path that
// keeps the sign of a scale, and outward rounding to pixels.

#include "graphics/graphics.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The comparison allows an absolute error of 1e-4, since the rotation cases can leave a tiny
// remainder where the exact answer is 0. That tolerance suits the small coordinates used here;
// much larger ones would need a wider one in float.
void ExpectPoint(TsGPoint p_point, float p_x, float p_y)
{
    EXPECT_NEAR(p_point.x, p_x, 1e-4);
    EXPECT_NEAR(p_point.y, p_y, 1e-4);
}

void ExpectIntegerRectangle(TsGIntegerRectangle r, int32_t x, int32_t y, uint32_t w, uint32_t h)
{
    EXPECT_EQ(r.x, x);
    EXPECT_EQ(r.y, y);
    EXPECT_EQ(r.width, w);
    EXPECT_EQ(r.height, h);
}
} // namespace

TEST(GraphicsGeometry, ConcatAppliesTheSecondTransformFirst)
{
    TsGAffineTransform t_translate = TsGAffineTransformMakeTranslation(5, 0);
    TsGAffineTransform t_scale = TsGAffineTransformMakeScale(2, 2);
    // The scale runs first: (1, 1) becomes (2, 2), and adding 5 to x gives (7, 2).
    ExpectPoint(TsGPointApplyAffineTransform({1, 1}, TsGAffineTransformConcat(t_translate, t_scale)), 7, 2);
    // With the arguments swapped the translation runs first and is itself scaled: (1, 1) becomes
    // (6, 1), then (12, 2).
    ExpectPoint(TsGPointApplyAffineTransform({1, 1}, TsGAffineTransformConcat(t_scale, t_translate)), 12, 2);
    // Translate acts after the transform it is given.
    ExpectPoint(TsGPointApplyAffineTransform({1, 1}, TsGAffineTransformTranslate(t_scale, 5, 0)), 7, 2);
    // Scale acts after the transform too, scaling its translation.
    ExpectPoint(TsGPointApplyAffineTransform({1, 1}, TsGAffineTransformScale(t_translate, 2, 3)), 12, 3);
}

TEST(GraphicsGeometry, RotationIsClockwiseOnScreenAndRotatesTranslation)
{
    // Angles are in degrees. The x axis turns onto positive y, which is clockwise where y grows
    // downwards.
    TsGAffineTransform t_rotate = TsGAffineTransformMakeRotation(90);
    ExpectPoint(TsGPointApplyAffineTransform({1, 0}, t_rotate), 0, 1);
    // The rotation acts after the transform it is given, so the origin first moves to (3, 0) and
    // is then turned to (0, 3).
    TsGAffineTransform t_rotated = TsGAffineTransformRotate(TsGAffineTransformMakeTranslation(3, 0), 90);
    ExpectPoint(TsGPointApplyAffineTransform({0, 0}, t_rotated), 0, 3);
}

TEST(GraphicsGeometry, InvertRoundTripsAndSingularGivesNonFinite)
{
    // Translation, rotation and an uneven scale together leave no matrix entry at zero, so the
    // round trip exercises the whole inverse and not just its diagonal.
    TsGAffineTransform t = TsGAffineTransformConcat(TsGAffineTransformMakeRotation(30), TsGAffineTransformMakeTranslation(4, -2));
    t = TsGAffineTransformScale(t, 2, 0.5f);
    TsGPoint t_point = TsGPointApplyAffineTransform({3, 7}, t);
    ExpectPoint(TsGPointApplyAffineTransform(t_point, TsGAffineTransformInvert(t)), 3, 7);
    EXPECT_TRUE(TsGAffineTransformIsInvertible(t));

    // Inverting has no failure result: a zero determinant shows up only as non-finite entries, so
    // callers have to ask IsInvertible.
    TsGAffineTransform t_singular = TsGAffineTransformMakeScale(0, 0);
    TsGAffineTransform t_inverse = TsGAffineTransformInvert(t_singular);
    EXPECT_FALSE(std::isfinite(t_inverse.a));
    EXPECT_FALSE(TsGAffineTransformIsInvertible(t_singular));
}

TEST(GraphicsGeometry, FromRectanglesMapsOneOntoTheOther)
{
    // The scale is 30 / 10 = 3 across and 10 / 20 = 0.5 down. Checking two opposite corners pins
    // both the scale and the offset.
    TsGAffineTransform t = TsGAffineTransformFromRectangles({1, 2, 10, 20}, {5, 5, 30, 10});
    ExpectPoint(TsGPointApplyAffineTransform({1, 2}, t), 5, 5);
    ExpectPoint(TsGPointApplyAffineTransform({11, 22}, t), 35, 15);
}

TEST(GraphicsGeometry, SizeTakesNoTranslationAndNoAbsoluteValue)
{
    TsGAffineTransform t = TsGAffineTransformTranslate(TsGAffineTransformMakeScale(-2, 3), 100, 100);
    // Only the linear part applies: 4 * -2 = -8 and 5 * 3 = 15, with the offset of 100 left out.
    TsGSize t_size = TsGSizeApplyAffineTransform({4, 5}, t);
    EXPECT_FLOAT_EQ(t_size.width, -8);
    EXPECT_FLOAT_EQ(t_size.height, 15);
}

TEST(GraphicsGeometry, RectangleUnderNegativeScaleKeepsItsSign)
{
    // Without rotation the origin and size are scaled directly, so the result is x 0 with width
    // -10, not the normalized x -10 with width 10.
    TsGRectangle r = TsGRectangleApplyAffineTransform({0, 0, 10, 10}, TsGAffineTransformMakeScale(-1, 1));
    EXPECT_FLOAT_EQ(r.x, 0);
    EXPECT_FLOAT_EQ(r.width, -10);
    EXPECT_FLOAT_EQ(r.height, 10);

    // A rotation needs the box around all four corners: (10, 0) goes to (0, 10) and (0, 10) to
    // (-10, 0), so x runs from -10 to 0 and the size is positive.
    r = TsGRectangleApplyAffineTransform({0, 0, 10, 10}, TsGAffineTransformMakeRotation(90));
    EXPECT_NEAR(r.x, -10, 1e-4);
    EXPECT_NEAR(r.y, 0, 1e-4);
    EXPECT_NEAR(r.width, 10, 1e-4);
    EXPECT_NEAR(r.height, 10, 1e-4);
}

TEST(GraphicsGeometry, BoundsRoundOutward)
{
    // The near edge is rounded down and the far edge up, and the size is their difference: 0.5 to
    // 1.5 becomes 0 to 2. A zero width empties both dimensions, even with a height of 7. The
    // mirrored case spans 5.5 to 10, hence 5 to 10.
    struct Case
    {
        TsGRectangle rect;
        TsGIntegerRectangle bounds;
    } t_cases[] = {
        {{0.5f, 0.5f, 1, 1}, {0, 0, 2, 2}},
        {{3.2f, 4, 0, 7}, {3, 4, 0, 0}},
        {{-1.5f, -0.5f, 1, 1}, {-2, -1, 2, 2}},
        {{2, 3, 4, 5}, {2, 3, 4, 5}},
        // A mirrored rectangle is bounded by the pixels it spans.
        {{10, 0, -4.5f, 2}, {5, 0, 5, 2}},
    };
    for (const Case &c : t_cases)
        ExpectIntegerRectangle(TsGRectangleGetBounds(c.rect), c.bounds.x, c.bounds.y, c.bounds.width, c.bounds.height);

    // Huge or non-finite values saturate instead of wrapping.
    TsGIntegerRectangle t_huge = TsGRectangleGetBounds({0, 0, 1e30f, NAN});
    EXPECT_EQ(t_huge.width, 0u);

    // The hull reports edges instead of a size: y from -0.5 to 0.5 widens to -1 and 1.
    TsGIRectangle t_hull = TsGRectangleComputeHull({0.5f, -0.5f, 1, 1});
    EXPECT_EQ(t_hull.left, 0);
    EXPECT_EQ(t_hull.top, -1);
    EXPECT_EQ(t_hull.right, 2);
    EXPECT_EQ(t_hull.bottom, 1);

    // The scaled square spans 1.5 to 3, which rounds outward to 1 and 3, a width of 2.
    ExpectIntegerRectangle(TsGIntegerRectangleGetTransformedBounds({1, 1, 1, 1}, TsGAffineTransformMakeScale(1.5f, 1.5f)), 1, 1, 2, 2);
}

TEST(GraphicsGeometry, Intersections)
{
    // Disjoint inputs keep the larger origin and get size 0; the negative span 10 - 20 must not
    // reach the unsigned width.
    ExpectIntegerRectangle(TsGIntegerRectangleIntersection({0, 0, 10, 10}, {20, 20, 5, 5}), 20, 20, 0, 0);
    ExpectIntegerRectangle(TsGIntegerRectangleIntersection({0, 0, 10, 10}, {5, -5, 10, 10}), 5, 0, 5, 5);
    // Edges near the 32-bit limit do not wrap.
    ExpectIntegerRectangle(TsGIntegerRectangleIntersection({INT32_MAX - 2, 0, 10, 1}, {0, 0, uint32_t(INT32_MAX), 1}), INT32_MAX - 2, 0, 2, 1);

    TsGRectangle r = TsGRectangleIntersection({0, 0, 10, 10}, {5, 5, 10, 10});
    EXPECT_FLOAT_EQ(r.x, 5);
    EXPECT_FLOAT_EQ(r.width, 5);
    r = TsGRectangleIntersection({0, 0, 1, 1}, {5, 5, 1, 1});
    EXPECT_FLOAT_EQ(r.width, 0);
    EXPECT_FLOAT_EQ(r.height, 0);

    TsGIRectangle a = TsGIRectangleMake(0, 0, 10, 10), b = TsGIRectangleMake(20, 5, 30, 8);
    TsGIRectangle u = TsGIRectangleUnion(a, b);
    EXPECT_EQ(u.right, 30);
    EXPECT_EQ(u.bottom, 10);
    // Unlike the forms with a width and height, this one does not clamp: left is 20 and right is
    // 10. Test for emptiness before subtracting edges.
    TsGIRectangle i = TsGIRectangleIntersect(a, b);
    EXPECT_TRUE(TsGIRectangleIsEmpty(i));
    EXPECT_LT(i.right, i.left);
    // The offset gives edges 1, 2, 11, 12; expanding then moves each outward by 3 across and 4
    // down.
    TsGIRectangle e = TsGIRectangleExpand(TsGIRectangleOffset(a, 1, 2), 3, 4);
    EXPECT_EQ(e.left, -2);
    EXPECT_EQ(e.top, -2);
    EXPECT_EQ(e.right, 14);
    EXPECT_EQ(e.bottom, 16);
}
