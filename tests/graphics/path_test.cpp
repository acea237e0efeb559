// Paths and path drawing: fill rules, winding of the shape helpers, arcs,
// dots and hairlines, stroke widths, immutable copies, the current-path
// rules, paints (stipple, patterns, dashes) and blend modes on shapes.

#include "graphics/graphics-private.h"

#include "context_support.h"

#include <cmath>

using GraphicsPath = DrawingTest;

TEST_F(GraphicsPath, FillRulesOnOverlapsAndNestedShapes)
{
    for (TsGFillRule t_rule : {kTsGFillRuleNonZero, kTsGFillRuleEvenOdd})
    {
        Make(16, 16);
        TsGContextSetFillRule(context, t_rule);
        TsGContextAddRectangle(context, {0, 0, 8, 8});
        TsGContextAddRectangle(context, {4, 4, 8, 8});
        TsGContextFill(context);
        EXPECT_NE(At(1, 1), 0u);
        EXPECT_NE(At(10, 10), 0u);
        EXPECT_EQ(At(5, 5) != 0, t_rule == kTsGFillRuleNonZero);

        // A rectangle inside an ellipse winds the same way.
        Make(16, 16);
        TsGContextSetFillRule(context, t_rule);
        TsGContextAddEllipse(context, {8, 8}, {16, 16}, 0);
        TsGContextAddRectangle(context, {6, 6, 4, 4});
        TsGContextFill(context);
        EXPECT_NE(At(3, 8), 0u);
        EXPECT_EQ(At(8, 8) != 0, t_rule == kTsGFillRuleNonZero);
        EXPECT_EQ(At(0, 0), 0u);
    }
}

TEST_F(GraphicsPath, DotsCoverAQuarterUnitSquare)
{
    TsGContextSetShouldAntialias(context, true);
    TsGContextAddDot(context, {3, 4});
    TsGContextFill(context);
    EXPECT_NEAR(double(Alpha(3, 4)), 255.0 / 16, 3);
    EXPECT_EQ(CountCovered(), 1);

    Make(16, 16);
    TsGContextAddDot(context, {3, 4});
    TsGContextFill(context);
    EXPECT_EQ(CountCovered(), 0);
    EXPECT_TRUE(TsGContextIsValid(context));
}

TEST_F(GraphicsPath, ArcsSweepClockwiseOnScreen)
{
    // The quarter from 0 to 90 degrees runs from the positive x axis down to
    // the positive y axis.
    TsGPathRef t_path;
    ASSERT_TRUE(TsGPathCreateMutable(t_path));
    TsGPathAddArc(t_path, {0, 0}, {20, 20}, 0, 0, 90);
    TsGRectangle t_bounds;
    ASSERT_TRUE(TsGPathGetBounds(t_path, TsGAffineTransformMakeIdentity(), t_bounds));
    EXPECT_NEAR(t_bounds.x, 0, 1e-3);
    EXPECT_NEAR(t_bounds.y, 0, 1e-3);
    EXPECT_GT(t_bounds.width, 9.9);
    EXPECT_GT(t_bounds.height, 9.9);
    TsGPathRelease(t_path);

    // A segment is a closed pie from the centre; a sector on an empty path is
    // the arc closed by its chord, so it leaves the centre corner empty.
    TsGContextSetFillRGBAColor(context, 1, 1, 1, 1);
    TsGContextAddSegment(context, {0, 0}, {30, 30}, 0, 0, 90);
    TsGContextFill(context);
    EXPECT_NE(At(1, 1), 0u);
    EXPECT_NE(At(10, 2), 0u);
    Make(16, 16);
    TsGContextAddSector(context, {0, 0}, {30, 30}, 0, 0, 90);
    TsGContextFill(context);
    EXPECT_EQ(At(1, 1), 0u);
    EXPECT_NE(At(9, 9), 0u);
}

TEST_F(GraphicsPath, StrokeWidthsAndHairlines)
{
    // A hairline is one pixel wide whatever the transform.
    TsGContextScaleCTM(context, 4, 4);
    TsGContextAddLine(context, {0, 1.25f}, {4, 1.25f});
    TsGContextStroke(context);
    EXPECT_EQ(CountCovered(), 16);
    EXPECT_NE(At(0, 5), 0u);

    // Width 1 under antialiasing is widened to 1.01, so a line between two
    // pixel rows covers both of them more than half.
    Make(16, 16);
    TsGContextSetShouldAntialias(context, true);
    TsGContextSetStrokeWidth(context, 1);
    TsGContextAddLine(context, {0, 4}, {16, 4});
    TsGContextStroke(context);
    EXPECT_GT(Alpha(8, 3), 127u);
    EXPECT_GT(Alpha(8, 4), 127u);
    EXPECT_EQ(Alpha(8, 5), 0u);

    Make(16, 16);
    TsGContextSetStrokeWidth(context, 1);
    TsGContextAddLine(context, {0, 4.5f}, {16, 4.5f});
    TsGContextStroke(context);
    EXPECT_EQ(CountCovered(), 16);
}

// Regression: an unantialiased hairline outline with bevelled or rounded
// joins left out its first corner pixel.
TEST_F(GraphicsPath, HairlineOutlinesKeepEveryCorner)
{
    for (TsGJoinStyle t_join : {kTsGJoinStyleBevel, kTsGJoinStyleRound, kTsGJoinStyleMiter})
    {
        Make(16, 16);
        TsGContextSetStrokeJoinStyle(context, t_join);
        TsGContextAddRectangle(context, {2.5f, 3.5f, 9, 5});
        TsGContextStroke(context);
        // The outline of 2..11 by 3..8: 2 · 10 + 2 · 4 pixels.
        EXPECT_EQ(CountCovered(), 28) << t_join;
        for (auto t_corner : {std::pair<int, int>{2, 3}, {11, 3}, {11, 8}, {2, 8}})
            EXPECT_NE(At(t_corner.first, t_corner.second), 0u) << t_join << " at " << t_corner.first << "," << t_corner.second;
    }
}

TEST_F(GraphicsPath, CurrentPathRules)
{
    // A fill with no path draws nothing and keeps the context.
    TsGContextFill(context);
    TsGContextStroke(context);
    TsGContextClip(context);
    EXPECT_TRUE(TsGContextIsValid(context));

    TsGContextBeginPath(context);
    TsGContextBeginPath(context);
    EXPECT_FALSE(TsGContextIsValid(context));
    FillRect({0, 0, 16, 16});
    EXPECT_EQ(CountCovered(), 0);

    // Copying with no current path hands back nothing and invalidates.
    Make(16, 16);
    TsGPathRef t_copy = nullptr;
    TsGContextCopyPath(context, t_copy);
    EXPECT_EQ(t_copy, nullptr);
    EXPECT_FALSE(TsGContextIsValid(context));

    // The operations that are not provided leave the context invalid.
    Make(16, 16);
    TsGContextAddRectangle(context, {0, 0, 1, 1});
    TsGContextFlatten(context);
    EXPECT_FALSE(TsGContextIsValid(context));
}

TEST_F(GraphicsPath, ImmutableCopiesRefuseChanges)
{
    TsGPathRef t_path, t_copy;
    ASSERT_TRUE(TsGPathCreateMutable(t_path));
    TsGPathAddRectangle(t_path, {0, 0, 4, 4});
    ASSERT_TRUE(TsGPathCopy(t_path, t_copy));
    EXPECT_FALSE(TsPathIsMutable(t_copy));
    uindex_t t_verbs = t_copy->verb_count;
    TsGPathLineTo(t_copy, {9, 9});
    EXPECT_FALSE(TsGPathIsValid(t_copy));
    EXPECT_EQ(t_copy->verb_count, t_verbs);

    // An immutable source is handed back itself.
    TsGPathRef t_again;
    EXPECT_FALSE(TsGPathCopy(t_copy, t_again)); // invalid now: no path
    TsGPathRef t_snapshot;
    ASSERT_TRUE(TsGPathCopy(t_path, t_snapshot));
    ASSERT_TRUE(TsGPathCopy(t_snapshot, t_again));
    EXPECT_EQ(t_again, t_snapshot);
    TsGPathRelease(t_again);

    // Adding an invalid path invalidates the receiver.
    TsGPathAddPath(t_path, t_copy);
    EXPECT_FALSE(TsGPathIsValid(t_path));

    // A single reference is made immutable in place.
    TsGPathRef t_single, t_result;
    ASSERT_TRUE(TsGPathCreateMutable(t_single));
    ASSERT_TRUE(TsGPathCopyAndRelease(t_single, t_result));
    EXPECT_EQ(t_result, t_single);
    EXPECT_FALSE(TsPathIsMutable(t_result));
    ASSERT_TRUE(TsGPathMutableCopyAndRelease(t_result, t_single));
    EXPECT_TRUE(TsPathIsMutable(t_single));

    TsGPathRelease(t_single);
    TsGPathRelease(t_snapshot);
    TsGPathRelease(t_copy);
    TsGPathRelease(t_path);
    TsGPathRef t_none = nullptr;
    EXPECT_FALSE(TsGPathCreate(nullptr, nullptr, t_none));
}

TEST_F(GraphicsPath, QuadraticCurvesAndPolygons)
{
    TsGPoint t_triangle[3] = {{0, 0}, {16, 0}, {0, 16}};
    TsGContextAddPolygon(context, t_triangle, 3);
    TsGContextFill(context);
    EXPECT_NE(At(2, 2), 0u);
    EXPECT_EQ(At(14, 14), 0u);

    // A quadratic bulge reaches half way to its control point.
    Make(16, 16);
    TsGContextMoveTo(context, {0, 0});
    TsGContextQuadraticTo(context, {8, 16}, {16, 0});
    TsGContextCloseSubpath(context);
    TsGContextFill(context);
    EXPECT_NE(At(8, 7), 0u);
    EXPECT_EQ(At(8, 9), 0u);
}

TEST_F(GraphicsPath, StippleLightsEveryOtherPixel)
{
    TsGContextSetFillPaintStyle(context, kTsGPaintStyleStippled);
    FillRect({0, 0, 16, 16});
    EXPECT_EQ(CountCovered(), 128);
    EXPECT_EQ(At(0, 0), 0u);
    EXPECT_EQ(At(1, 0), 0xFF000000u);
    EXPECT_EQ(At(0, 1), 0xFF000000u);
    EXPECT_EQ(At(1, 1), 0u);
}

TEST_F(GraphicsPath, PatternsTileAndResampleOnlyWhenScaled)
{
    uint32_t t_tile[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    TsGRaster t_raster{kTsGRasterFormatARGB, 2, 2, 8, t_tile};
    TsGImageRef t_image;
    ASSERT_TRUE(TsGImageCreateWithRaster(t_raster, t_image));

    // Under a translation the tile lands on device pixels unchanged, whatever
    // the filter.
    TsGContextSetFillPattern(context, t_image, TsGAffineTransformMakeIdentity(), kTsGImageFilterHigh);
    FillRect({0, 0, 16, 16});
    EXPECT_EQ(At(0, 0), 0xFFFF0000u);
    EXPECT_EQ(At(3, 0), 0xFF00FF00u);
    EXPECT_EQ(At(14, 15), 0xFF0000FFu);

    // Under a scale of 2 the high filter blends neighbouring tile pixels.
    Make(16, 16);
    TsGContextScaleCTM(context, 2, 2);
    TsGContextSetFillPattern(context, t_image, TsGAffineTransformMakeIdentity(), kTsGImageFilterHigh);
    FillRect({0, 0, 8, 8});
    uint32_t t_edge = At(1, 0);
    EXPECT_NE(t_edge, 0xFFFF0000u);
    EXPECT_NE(t_edge, 0xFF00FF00u);

    // The colour's alpha scales the pattern; a colour set after it removes it.
    Make(16, 16);
    TsGContextSetFillRGBAColor(context, 0, 0, 0, 0.5f);
    TsGContextSetFillPattern(context, t_image, TsGAffineTransformMakeIdentity(), kTsGImageFilterNone);
    FillRect({0, 0, 2, 2});
    EXPECT_NEAR(double(Alpha(0, 0)), 127, 1);
    TsGContextSetFillRGBAColor(context, 0, 0, 1, 1);
    EXPECT_EQ(context->state->fill_pattern, nullptr);

    // The paint style drops a pattern set before it.
    TsGContextSetFillPattern(context, t_image, TsGAffineTransformMakeIdentity(), kTsGImageFilterNone);
    TsGContextSetFillPaintStyle(context, kTsGPaintStyleStippled);
    EXPECT_EQ(context->state->fill_pattern, nullptr);
    TsGImageRelease(t_image);
}

TEST_F(GraphicsPath, Dashes)
{
    TsGContextSetStrokeDashes(context, 0, nullptr, 0);
    EXPECT_TRUE(TsGContextIsValid(context));

    float t_lengths[2] = {2, 2};
    TsGContextSetStrokeWidth(context, 1);
    TsGContextSetStrokeDashes(context, 0, t_lengths, 2);
    TsGContextAddLine(context, {0, 0.5f}, {16, 0.5f});
    TsGContextStroke(context);
    EXPECT_EQ(CountCovered(), 8);
    EXPECT_NE(At(0, 0), 0u);
    EXPECT_EQ(At(2, 0), 0u);

    // A hairline's dashes are user-space lengths: under a scale of 2 each
    // dash covers 4 device pixels.
    Make(16, 16);
    TsGContextScaleCTM(context, 2, 2);
    TsGContextSetStrokeDashes(context, 0, t_lengths, 2);
    TsGContextAddLine(context, {0, 1}, {8, 1});
    TsGContextStroke(context);
    EXPECT_EQ(CountCovered(), 8);
    EXPECT_NE(At(3, 2), 0u);
    EXPECT_EQ(At(4, 2), 0u);

    // Lengths that make no dash pattern stroke solid and keep the context
    // valid, never a Cairo error.
    const float t_bad[][2] = {{0, 0}, {4, -2}, {-1, 3}};
    for (const auto &t_lengths_bad : t_bad)
    {
        Make(16, 16);
        TsGContextSetStrokeWidth(context, 1);
        TsGContextSetStrokeDashes(context, 0, t_lengths_bad, 2);
        TsGContextAddLine(context, {0, 4.5f}, {16, 4.5f});
        TsGContextStroke(context);
        EXPECT_TRUE(TsGContextIsValid(context));
        for (uint32_t x = 0; x < 16; x++)
            EXPECT_EQ(At(x, 4), 0xFF000000u) << t_lengths_bad[0] << " " << t_lengths_bad[1] << " at " << x;
        // Later drawing still lands.
        TsGContextAddRectangle(context, {0, 10, 2, 2});
        TsGContextFill(context);
        EXPECT_NE(At(1, 11), 0u);
    }
}

TEST_F(GraphicsPath, BlendModesOnShapes)
{
    // Source-in through a combiner is bounded: outside the shape the old
    // pixels stay.
    Make(8, 8, 0xFF00FF00);
    TsGContextSetBlendMode(context, kTsGBlendModeSourceIn);
    TsGContextSetFillRGBAColor(context, 1, 0, 0, 1);
    FillRect({0, 0, 4, 8});
    EXPECT_EQ(At(0, 0), 0xFFFF0000u);
    EXPECT_EQ(At(6, 0), 0xFF00FF00u);

    // The other operators Cairo leaves unbounded are bounded here too.
    for (TsGBlendMode t_mode : {kTsGBlendModeSourceOut, kTsGBlendModeDestinationIn, kTsGBlendModeDestinationAtop})
    {
        Make(8, 8, 0x80008000);
        TsGContextSetBlendMode(context, t_mode);
        TsGContextSetFillRGBAColor(context, 1, 0, 0, 0.5f);
        FillRect({0, 0, 4, 8});
        EXPECT_EQ(At(6, 0), 0x80008000u) << t_mode;
        EXPECT_NE(At(0, 0), 0x80008000u) << t_mode;
    }

    // Legacy invert: an uncovered pixel is unchanged, a partly covered one is
    // a mix of the inverted and the old pixel.
    Make(8, 8, 0xFF000000);
    TsGContextSetShouldAntialias(context, true);
    TsGContextSetBlendMode(context, kTsGBlendModeLegacyInvert);
    TsGContextSetFillRGBAColor(context, 1, 1, 1, 1);
    FillRect({0, 0, 2.5f, 8});
    EXPECT_EQ(At(0, 0), 0xFFFFFFFFu);
    uint32_t t_edge = At(2, 0) & 0xFF;
    EXPECT_GT(t_edge, 100u);
    EXPECT_LT(t_edge, 155u);
    EXPECT_EQ(At(4, 0), 0xFF000000u);

    // A translucent colour is drawn at its own alpha, once.
    Make(8, 8, 0);
    TsGContextSetFillRGBAColor(context, 1, 0, 0, 0.5f);
    FillRect({0, 0, 8, 8});
    EXPECT_EQ(At(3, 3), 0x7F7F0000u);

    // Modes without an entry draw source-over.
    Make(8, 8, 0);
    TsGContextSetBlendMode(context, TsGBlendMode(99));
    FillRect({0, 0, 8, 8});
    EXPECT_EQ(At(3, 3), 0xFF000000u);
}

TEST_F(GraphicsPath, OpaqueContexts)
{
    TsGContextRef t_opaque;
    ASSERT_TRUE(TsGContextCreate(8, 8, false, t_opaque));
    TsGContextSetFillRGBAColor(t_opaque, 1, 1, 1, 1);
    TsGContextAddRectangle(t_opaque, {0, 0, 8, 8});
    TsGContextFill(t_opaque);
    TsGContextSetFillRGBAColor(t_opaque, 0, 0, 0, 0.5f);
    TsGContextSetBlendMode(t_opaque, kTsGBlendModeMultiply);
    TsGContextAddRectangle(t_opaque, {0, 0, 4, 8});
    TsGContextFill(t_opaque);
    TsGImageRef t_image;
    ASSERT_TRUE(TsGContextCopyImage(t_opaque, t_image));
    EXPECT_TRUE(TsGImageIsOpaque(t_image));
    uint32_t t_pixel;
    ASSERT_TRUE(TsGImageGetPixel(t_image, 1, 1, t_pixel));
    EXPECT_NEAR(double(t_pixel & 0xFF), 128, 2); // white multiplied by half black
    ASSERT_TRUE(TsGImageGetPixel(t_image, 6, 1, t_pixel));
    EXPECT_EQ(t_pixel & 0xFFFFFF, 0xFFFFFFu);
    TsGImageRelease(t_image);
    TsGContextRelease(t_opaque);
}

TEST_F(GraphicsPath, GradientPaints)
{
    float t_stops[2] = {0, 1};
    uint32_t t_colours[2] = {0xFFFF0000, 0xFF0000FF};
    TsGContextSetFillGradient(context, kTsGGradientFunctionLinear, t_stops, t_colours, 2, false, false, 1,
                              TsGAffineTransformMakeScale(16, 16), kTsGImageFilterNone);
    ASSERT_TRUE(TsGContextIsValid(context));
    ASSERT_NE(context->state->fill_gradient, nullptr);
    FillRect({0, 0, 16, 16});
    uint32_t t_left = At(0, 8), t_right = At(15, 8);
    EXPECT_GT((t_left >> 16) & 0xFF, 200u);
    EXPECT_GT(t_right & 0xFF, 200u);
    EXPECT_EQ(t_left >> 24, 0xFFu);

    // Drawn again, the same gradient gives the same pixels: the draw does not
    // change the shared record.
    std::vector<uint32_t> t_first = pixels;
    FillRect({0, 0, 16, 16});
    EXPECT_EQ(pixels, t_first);

    // A missing colour array leaves the plain colour; a colour drops the gradient.
    TsGContextSetFillGradient(context, kTsGGradientFunctionLinear, t_stops, nullptr, 2, false, false, 1,
                              TsGAffineTransformMakeIdentity(), kTsGImageFilterNone);
    EXPECT_EQ(context->state->fill_gradient, nullptr);
    EXPECT_TRUE(TsGContextIsValid(context));
    TsGContextSetStrokeGradient(context, kTsGGradientFunctionRadial, t_stops, t_colours, 2, false, false, 1,
                                TsGAffineTransformMakeScale(8, 8), kTsGImageFilterLow);
    TsGContextSave(context);
    TsGContextSetStrokeRGBAColor(context, 0, 0, 0, 1);
    EXPECT_EQ(context->state->stroke_gradient, nullptr);
    TsGContextRestore(context);
    EXPECT_NE(context->state->stroke_gradient, nullptr);
}
