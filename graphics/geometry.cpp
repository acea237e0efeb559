// Points, sizes, rectangles and affine transforms: the plain records every
// drawing operation passes by value, their arithmetic and the outward
// rounding to whole pixels.

#include "graphics/graphics.h"
#include "graphics/graphics-private.h"

#include <cmath>
#include <utility>

// Maps points, sizes and rectangles through transforms where x' = a*x + c*y + tx and y' = b*x +
// d*y + ty, and turns float rectangles into pixel ones. Near edges are floored and far edges
// raised, and both pass through the saturating conversion below. Integer rectangles come in two
// forms: an origin with an unsigned size, whose functions clamp or reorder edges to keep the size
// valid, and four plain edges, which may end up crossed. No state is shared between calls.
int32_t TsGFloatToInt32(double p_value)
{
    // Float results are truncated to integers; values out of range (or NaN)
    // saturate rather than invoke undefined conversions.
    if (std::isnan(p_value))
        return 0;
    if (p_value >= 2147483647.0)
        return INT32_MAX;
    if (p_value <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(p_value);
}

TsGAffineTransform TsGAffineTransformMakeIdentity()
{
    return TsGAffineTransform{1, 0, 0, 1, 0, 0};
}

TsGAffineTransform TsGAffineTransformMakeTranslation(float p_tx, float p_ty)
{
    return TsGAffineTransform{1, 0, 0, 1, p_tx, p_ty};
}

TsGAffineTransform TsGAffineTransformMakeScale(float p_sx, float p_sy)
{
    return TsGAffineTransform{p_sx, 0, 0, p_sy, 0, 0};
}

// A positive angle turns the x axis towards the y axis: 90 degrees takes (1, 0) to about (0, 1).
TsGAffineTransform TsGAffineTransformMakeRotation(float p_degrees)
{
    float t_radians = p_degrees * float(M_PI) / 180.0f;
    // Rounding leaves a tiny sine even at 180 degrees, so b and c are not exactly 0 and rectangles
    // take the four-corner path in TsGRectangleApplyAffineTransform.
    float t_cos = cosf(t_radians);
    float t_sin = sinf(t_radians);
    return TsGAffineTransform{t_cos, t_sin, -t_sin, t_cos, 0, 0};
}

// The result applies t2 first and t1 second, so order matters. With t1 scaling by 2 and t2 moving
// x by 10, tx is 20 and x = 1 goes to 22; swapped, tx is 10 and it goes to 12.
TsGAffineTransform TsGAffineTransformConcat(const TsGAffineTransform &t1, const TsGAffineTransform &t2)
{
    TsGAffineTransform r;
    r.a = t1.a * t2.a + t1.c * t2.b;
    r.b = t1.b * t2.a + t1.d * t2.b;
    r.c = t1.a * t2.c + t1.c * t2.d;
    r.d = t1.b * t2.c + t1.d * t2.d;
    r.tx = t1.a * t2.tx + t1.c * t2.ty + t1.tx;
    r.ty = t1.b * t2.tx + t1.d * t2.ty + t1.ty;
    return r;
}

// The move happens after the transform, in its output space: adding 10 to a scale by 2 gives tx
// 10, not 20.
TsGAffineTransform TsGAffineTransformTranslate(const TsGAffineTransform &p_transform, float p_dx, float p_dy)
{
    TsGAffineTransform r = p_transform;
    r.tx += p_dx;
    r.ty += p_dy;
    return r;
}

// Scales the output of the transform, so the translation grows too: tx 10 scaled by 2 becomes 20.
TsGAffineTransform TsGAffineTransformScale(const TsGAffineTransform &t, float p_sx, float p_sy)
{
    return TsGAffineTransform{p_sx * t.a, p_sy * t.b, p_sx * t.c, p_sy * t.d, p_sx * t.tx, p_sy * t.ty};
}

// The rotation comes last and turns about the output origin, so an existing translation is rotated
// as well.
TsGAffineTransform TsGAffineTransformRotate(const TsGAffineTransform &p_transform, float p_degrees)
{
    return TsGAffineTransformConcat(TsGAffineTransformMakeRotation(p_degrees), p_transform);
}

TsGAffineTransform TsGAffineTransformInvert(const TsGAffineTransform &t)
{
    float t_det = t.a * t.d - t.c * t.b;
    TsGAffineTransform r;
    r.a = t.d / t_det;
    r.b = -t.b / t_det;
    r.c = -t.c / t_det;
    r.d = t.a / t_det;
    r.tx = (t.c / t_det) * t.ty - (t.d / t_det) * t.tx;
    r.ty = (t.b / t_det) * t.tx - (t.a / t_det) * t.ty;
    return r;
}

// The source sides must not be 0. From x 10, width 20 to x 100, width 40 the scale is 2 and tx is
// 100 - 10 * 2 = 80, so 10 goes to 100 and 30 to 140.
TsGAffineTransform TsGAffineTransformFromRectangles(const TsGRectangle &p_from, const TsGRectangle &p_to)
{
    float t_sx = p_to.width / p_from.width;
    float t_sy = p_to.height / p_from.height;
    return TsGAffineTransform{t_sx, 0, 0, t_sy, p_to.x - p_from.x * t_sx, p_to.y - p_from.y * t_sy};
}

// The comparison is exact, so a transform that is off by rounding alone does not count as
// identity.
bool TsGAffineTransformIsIdentity(const TsGAffineTransform &t)
{
    return t.a == 1 && t.b == 0 && t.c == 0 && t.d == 1 && t.tx == 0 && t.ty == 0;
}

bool TsGAffineTransformIsInvertible(const TsGAffineTransform &t)
{
    double t_det = double(t.a) * t.d - double(t.c) * t.b;
    // The translation plays no part in the determinant, so an infinite or NaN tx or ty has to be
    // caught separately.
    return std::isfinite(t_det) && t_det != 0 && std::isfinite(t.tx) && std::isfinite(t.ty);
}

TsGPoint TsGPointApplyAffineTransform(const TsGPoint &p, const TsGAffineTransform &t)
{
    return TsGPoint{t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty};
}

// A size is the difference of two points, so the translation cancels out and is left aside.
// Mirroring can make the result negative.
TsGSize TsGSizeApplyAffineTransform(const TsGSize &s, const TsGAffineTransform &t)
{
    return TsGSize{t.a * s.width + t.c * s.height, t.b * s.width + t.d * s.height};
}

TsGRectangle TsGRectangleApplyAffineTransform(const TsGRectangle &r, const TsGAffineTransform &t)
{
    // Without rotation or skew the sizes keep their sign: x 10, width 20 scaled by -1 gives x -10,
    // width -20. TsGRectangleGetBounds accepts such a rectangle.
    if (t.b == 0 && t.c == 0)
        return TsGRectangle{t.a * r.x + t.tx, t.d * r.y + t.ty, t.a * r.width, t.d * r.height};

    TsGPoint t_corners[4] = {
        TsGPointApplyAffineTransform(TsGPoint{r.x, r.y}, t),
        TsGPointApplyAffineTransform(TsGPoint{r.x + r.width, r.y}, t),
        TsGPointApplyAffineTransform(TsGPoint{r.x, r.y + r.height}, t),
        TsGPointApplyAffineTransform(TsGPoint{r.x + r.width, r.y + r.height}, t),
    };
    // A turned rectangle is replaced by the upright box around its corners, so it can grow: a unit
    // square at 45 degrees becomes about 1.414 wide.
    float t_min_x = t_corners[0].x, t_max_x = t_corners[0].x;
    float t_min_y = t_corners[0].y, t_max_y = t_corners[0].y;
    for (int i = 1; i < 4; i++)
    {
        t_min_x = fminf(t_min_x, t_corners[i].x);
        t_max_x = fmaxf(t_max_x, t_corners[i].x);
        t_min_y = fminf(t_min_y, t_corners[i].y);
        t_max_y = fmaxf(t_max_y, t_corners[i].y);
    }
    return TsGRectangle{t_min_x, t_min_y, t_max_x - t_min_x, t_max_y - t_min_y};
}

TsGRectangle TsGRectangleIntersection(const TsGRectangle &r1, const TsGRectangle &r2)
{
    TsGRectangle r;
    r.x = fmaxf(r1.x, r2.x);
    r.y = fmaxf(r1.y, r2.y);
    // Rectangles that do not meet give size 0, not a negative one: 0 to 10 against 20 to 30 gives
    // x 20, width 0.
    r.width = fmaxf(0, fminf(r1.x + r1.width, r2.x + r2.width) - r.x);
    r.height = fmaxf(0, fminf(r1.y + r1.height, r2.y + r2.height) - r.y);
    return r;
}

TsGIntegerRectangle TsGIntegerRectangleIntersection(const TsGIntegerRectangle &r1, const TsGIntegerRectangle &r2)
{
    // 64-bit so that far edges near the 32-bit limits do not wrap.
    int64_t t_left = r1.x > r2.x ? r1.x : r2.x;
    int64_t t_top = r1.y > r2.y ? r1.y : r2.y;
    int64_t t_right1 = int64_t(r1.x) + r1.width, t_right2 = int64_t(r2.x) + r2.width;
    int64_t t_bottom1 = int64_t(r1.y) + r1.height, t_bottom2 = int64_t(r2.y) + r2.height;
    int64_t t_right = t_right1 < t_right2 ? t_right1 : t_right2;
    int64_t t_bottom = t_bottom1 < t_bottom2 ? t_bottom1 : t_bottom2;
    // Disjoint inputs leave the far edge before the near one; pulling it back gives size 0, where
    // the unsigned cast would otherwise wrap.
    if (t_right < t_left)
        t_right = t_left;
    if (t_bottom < t_top)
        t_bottom = t_top;
    return TsGIntegerRectangle{int32_t(t_left), int32_t(t_top), uint32_t(t_right - t_left), uint32_t(t_bottom - t_top)};
}

TsGIntegerRectangle TsGRectangleGetBounds(const TsGRectangle &p_rectangle)
{
    // A negative size (a mirrored rectangle) is bounded by the edges it spans,
    // so that its size never wraps to a huge unsigned value.
    // The far edges are summed in float, as the rectangle holds them.
    float t_far_x_float = p_rectangle.x + p_rectangle.width, t_far_y_float = p_rectangle.y + p_rectangle.height;
    double t_x = p_rectangle.x, t_y = p_rectangle.y;
    double t_far_x = t_far_x_float, t_far_y = t_far_y_float;
    // Empty input must stop here, since rounding outward would give it area: x 1.5 with width 0
    // would floor to 1 and rise to 2, one pixel wide.
    if (p_rectangle.width == 0 || p_rectangle.height == 0 || std::isnan(t_far_x) || std::isnan(t_far_y))
        return TsGIntegerRectangle{TsGFloatToInt32(floor(t_x)), TsGFloatToInt32(floor(t_y)), 0, 0};
    // For x 10 and width -4.5 the far edge is 5.5; after the swap the bounds run from 5 to 10, a
    // width of 5.
    if (t_far_x < t_x)
        std::swap(t_x, t_far_x);
    if (t_far_y < t_y)
        std::swap(t_y, t_far_y);
    // The edges are held in 64 bits because their difference can reach 4294967295, which fits the
    // unsigned size but not int32_t.
    int64_t t_left = TsGFloatToInt32(floor(t_x)), t_top = TsGFloatToInt32(floor(t_y));
    int64_t t_right = TsGFloatToInt32(ceil(t_far_x)), t_bottom = TsGFloatToInt32(ceil(t_far_y));
    return TsGIntegerRectangle{int32_t(t_left), int32_t(t_top), uint32_t(t_right - t_left), uint32_t(t_bottom - t_top)};
}

TsGIntegerRectangle TsGIntegerRectangleGetTransformedBounds(const TsGIntegerRectangle &p_rectangle, const TsGAffineTransform &p_transform)
{
    TsGRectangle t_rect{float(p_rectangle.x), float(p_rectangle.y), float(p_rectangle.width), float(p_rectangle.height)};
    return TsGRectangleGetBounds(TsGRectangleApplyAffineTransform(t_rect, p_transform));
}

// Unlike TsGRectangleGetBounds, this neither reorders the edges of a negative size nor treats an
// empty rectangle apart. x 1.2 with width 2.5 gives 1 to 4.
TsGIRectangle TsGRectangleComputeHull(const TsGRectangle &r)
{
    float t_right = r.x + r.width, t_bottom = r.y + r.height;
    return TsGIRectangle{TsGFloatToInt32(floor(double(r.x))), TsGFloatToInt32(floor(double(r.y))), TsGFloatToInt32(ceil(double(t_right))),
                         TsGFloatToInt32(ceil(double(t_bottom)))};
}

TsGIRectangle TsGIRectangleMake(int32_t p_left, int32_t p_top, int32_t p_right, int32_t p_bottom)
{
    return TsGIRectangle{p_left, p_top, p_right, p_bottom};
}

// Empty rectangles are not skipped: joining 0, 0, 0, 0 with one spanning 10 to 20 gives 0 to 20.
TsGIRectangle TsGIRectangleUnion(const TsGIRectangle &r1, const TsGIRectangle &r2)
{
    return TsGIRectangle{r1.left < r2.left ? r1.left : r2.left, r1.top < r2.top ? r1.top : r2.top,
                         r1.right > r2.right ? r1.right : r2.right, r1.bottom > r2.bottom ? r1.bottom : r2.bottom};
}

// Disjoint inputs are not clamped: 0 to 10 against 20 to 30 gives left 20 and right 10, so an
// empty result shows as right not beyond left.
TsGIRectangle TsGIRectangleIntersect(const TsGIRectangle &r1, const TsGIRectangle &r2)
{
    return TsGIRectangle{r1.left > r2.left ? r1.left : r2.left, r1.top > r2.top ? r1.top : r2.top,
                         r1.right < r2.right ? r1.right : r2.right, r1.bottom < r2.bottom ? r1.bottom : r2.bottom};
}

namespace
{
// Edges moved past the 32-bit range stop at its ends rather than wrap.
int32_t SaturatingAdd(int32_t p_value, int64_t p_delta)
{
    int64_t t_result = int64_t(p_value) + p_delta;
    return t_result > INT32_MAX ? INT32_MAX : (t_result < INT32_MIN ? INT32_MIN : int32_t(t_result));
}
} // namespace

// Each edge stops on its own, so a rectangle pushed against the limit gets narrower and cannot be
// moved back to its old size.
TsGIRectangle TsGIRectangleOffset(const TsGIRectangle &r, int32_t p_dx, int32_t p_dy)
{
    return TsGIRectangle{SaturatingAdd(r.left, p_dx), SaturatingAdd(r.top, p_dy), SaturatingAdd(r.right, p_dx), SaturatingAdd(r.bottom, p_dy)};
}

// Negative amounts shrink the rectangle and may cross its edges. The widening comes before the
// negation because -INT32_MIN does not fit in 32 bits.
TsGIRectangle TsGIRectangleExpand(const TsGIRectangle &r, int32_t p_dx, int32_t p_dy)
{
    return TsGIRectangle{SaturatingAdd(r.left, -int64_t(p_dx)), SaturatingAdd(r.top, -int64_t(p_dy)), SaturatingAdd(r.right, p_dx),
                         SaturatingAdd(r.bottom, p_dy)};
}

void TsGAffineTransformToCairoMatrix(const TsGAffineTransform &t, cairo_matrix_t &r_matrix)
{
    TsGCairo().cairo_matrix_init(&r_matrix, t.a, t.b, t.c, t.d, t.tx, t.ty);
}

void TsGAffineTransformFromCairoMatrix(const cairo_matrix_t &p_matrix, TsGAffineTransform &r_transform)
{
    // Cairo's yx is b and its xy is c. Its doubles are narrowed to float, so a matrix computed by
    // Cairo may lose precision here.
    r_transform = TsGAffineTransform{float(p_matrix.xx), float(p_matrix.yx), float(p_matrix.xy),
                                     float(p_matrix.yy), float(p_matrix.x0), float(p_matrix.y0)};
}
