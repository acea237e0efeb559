// Drawing checked pixel by pixel against models written from the drawing
// rules themselves, not from what the drawing code produced: source
// rectangles of images mapped onto their destinations, solid colours
// premultiplied with rounding on every drawing path, gradient rows counted
// from the clip bounds, degenerate dashes and gradients, soft light, bounds
// in float arithmetic, sectors joined to a closed subpath, unknown filters,
// and layer effects under scale, fractional translation and rotation.

#include "graphics/graphics-private.h"

#include "context_support.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace
{
// The library's division by 255: (t + 128 + ((t + 128) >> 8)) >> 8.
uint32_t Div255(uint32_t t)
{
    return (t + 128 + ((t + 128) >> 8)) >> 8;
}

uint32_t ModelPremultiply(uint32_t p_alpha, uint32_t p_red, uint32_t p_green, uint32_t p_blue)
{
    return (p_alpha << 24) | (Div255(p_red * p_alpha) << 16) | (Div255(p_green * p_alpha) << 8) | Div255(p_blue * p_alpha);
}

// A float component whose ×255, truncated, is exactly [p_byte].
float Component(uint32_t p_byte)
{
    return (float(p_byte) + 0.5f) / 255.0f;
}

// A 10 × 10 opaque image whose every pixel differs: red is the column,
// green the row.
constexpr uint32_t kBackground = 0xFF102030;
uint32_t ImagePixel(int x, int y)
{
    return 0xFF000000u | uint32_t(x * 20 + 5) << 16 | uint32_t(y * 20 + 5) << 8 | 0x99u;
}

TsGImageRef MakeImage()
{
    static uint32_t s_pixels[100];
    for (int y = 0; y < 10; y++)
        for (int x = 0; x < 10; x++)
            s_pixels[y * 10 + x] = ImagePixel(x, y);
    TsGRaster t_raster{kTsGRasterFormatARGB, 10, 10, 40, s_pixels};
    TsGImageRef t_image = nullptr;
    EXPECT_TRUE(TsGImageCreateWithRaster(t_raster, t_image));
    return t_image;
}

// Nearest sampling of source S drawn onto destination D under transform T:
// the pixel whose centre, mapped back through T and from D onto S, falls in
// the image; a centre outside D, or mapping outside the image, keeps the
// background. Returns -1 for background, else the image pixel's index.
int ModelSample(const TsGRectangle &S, const TsGRectangle &D, double p_scale, double p_tx, double p_ty, int x, int y)
{
    double t_ux = (x + 0.5 - p_tx) / p_scale, t_uy = (y + 0.5 - p_ty) / p_scale;
    if (t_ux < D.x || t_ux >= D.x + D.width || t_uy < D.y || t_uy >= D.y + D.height)
        return -1;
    double t_sx = S.x + (t_ux - D.x) * S.width / D.width, t_sy = S.y + (t_uy - D.y) * S.height / D.height;
    if (t_sx < 0 || t_sx >= 10 || t_sy < 0 || t_sy >= 10)
        return -1;
    return int(floor(t_sy)) * 10 + int(floor(t_sx));
}
} // namespace

using GraphicsDrawingModel = DrawingTest;

TEST_F(GraphicsDrawingModel, SourceRectanglesMapOntoTheDestination)
{
    struct Case
    {
        TsGRectangle source, destination;
        float scale, tx, ty;
    };
    const Case t_cases[] = {
        {{5, 0, 10, 10}, {0, 0, 10, 10}, 1, 0, 0},      // past the right edge: columns 5-9 at x 0-4
        {{-5, 0, 10, 10}, {0, 0, 10, 10}, 1, 0, 0},     // past the left edge
        {{0, 5, 10, 10}, {0, 0, 10, 10}, 1, 0, 0},      // past the bottom
        {{0, -5, 10, 10}, {0, 0, 10, 10}, 1, 0, 0},     // past the top
        {{-64, -64, 138, 138}, {1, 2, 30, 30}, 1, 0, 0}, // past every edge, scaled down
        {{-3, -2, 16, 14}, {2, 1, 32, 16}, 1, 0, 0},    // past every edge, scaled up
        {{1.25f, 0, 2.5f, 1}, {0, 0, 10, 1}, 1, 0, 0},  // fractional: 1 1 1 2 2 2 2 3 3 3
        {{8.5f, 0, 3, 1}, {0, 3, 6, 2}, 1, 0, 0},       // fractional and past the edge
        {{0.5f, 1.5f, 5, 3}, {3, 3, 20, 12}, 1, 0, 0},  // fractional, scaled up
        {{5, -4, 10, 10}, {0, 0, 10, 10}, 2, 1, 3},     // under the context's transform
        {{-2.5f, 3, 5, 4}, {1, 1, 5, 4}, 1.5f, 0.3f, 0.7f},
    };
    TsGImageRef t_image = MakeImage();
    for (const Case &c : t_cases)
    {
        Make(36, 36, kBackground);
        TsGContextTranslateCTM(context, c.tx, c.ty);
        TsGContextScaleCTM(context, c.scale, c.scale);
        TsGContextDrawRectOfImage(context, t_image, c.source, c.destination, kTsGImageFilterNone);
        ASSERT_TRUE(TsGContextIsValid(context));
        int t_wrong = 0;
        for (int y = 0; y < 36; y++)
            for (int x = 0; x < 36; x++)
            {
                int t_index = ModelSample(c.source, c.destination, c.scale, c.tx, c.ty, x, y);
                uint32_t t_expected = t_index < 0 ? kBackground : ImagePixel(t_index % 10, t_index / 10);
                if (At(x, y) != t_expected && t_wrong++ < 3)
                    ADD_FAILURE() << "source {" << c.source.x << ", " << c.source.y << ", " << c.source.width << ", " << c.source.height
                                  << "} at (" << x << ", " << y << "): " << std::hex << At(x, y) << " expected " << t_expected;
            }
    }

    // The fractional row of the example, column by column.
    Make(10, 1, kBackground);
    TsGContextDrawRectOfImage(context, t_image, {1.25f, 0, 2.5f, 1}, {0, 0, 10, 1}, kTsGImageFilterNone);
    const int t_columns[10] = {1, 1, 1, 2, 2, 2, 2, 3, 3, 3};
    for (int x = 0; x < 10; x++)
        EXPECT_EQ(At(x, 0), ImagePixel(t_columns[x], 0)) << x;
    TsGImageRelease(t_image);
}

TEST_F(GraphicsDrawingModel, AlphaImagePartsStayWhereTheyLand)
{
    // An alpha-only image is coverage for the fill colour; a fractional
    // source part covers only its destination.
    static uint8_t s_coverage[10] = {10, 40, 80, 120, 160, 200, 230, 250, 255, 5};
    TsGRaster t_raster{kTsGRasterFormatA8, 10, 1, 12, s_coverage};
    TsGImageRef t_image = nullptr;
    ASSERT_TRUE(TsGImageCreateWithRaster(t_raster, t_image));
    struct Case
    {
        TsGRectangle source, destination;
    };
    const Case t_cases[] = {{{1.5f, 0, 2, 1}, {0, 0, 4, 1}}, {{8.5f, 0, 3, 1}, {2, 0, 6, 1}}, {{-2, 0, 4, 1}, {0, 0, 8, 1}}};
    for (const Case &c : t_cases)
    {
        Make(12, 1);
        TsGContextSetShouldAntialias(context, false);
        TsGContextSetFillRGBAColor(context, 1, 0, 0, 1);
        TsGContextDrawRectOfImage(context, t_image, c.source, c.destination, kTsGImageFilterNone);
        ASSERT_TRUE(TsGContextIsValid(context));
        for (int x = 0; x < 12; x++)
        {
            double t_u = x + 0.5;
            uint32_t t_expected = 0;
            if (t_u >= c.destination.x && t_u < c.destination.x + c.destination.width)
            {
                double t_s = c.source.x + (t_u - c.destination.x) * c.source.width / c.destination.width;
                if (t_s >= 0 && t_s < 10)
                {
                    uint32_t t_cover = s_coverage[int(floor(t_s))];
                    t_expected = t_cover << 24 | t_cover << 16;
                }
            }
            EXPECT_EQ(At(x, 0), t_expected) << "source x " << c.source.x << " pixel " << x;
        }
    }
    TsGImageRelease(t_image);
}

TEST_F(GraphicsDrawingModel, SolidColoursPremultiplyWithRounding)
{
    // Every (alpha, value) pair, filled on a transparent pixel: the pixel is
    // the colour premultiplied as c·a / 255 rounded.
    Make(256, 256);
    TsGContextSetShouldAntialias(context, false);
    for (uint32_t a = 0; a < 256; a++)
        for (uint32_t v = 0; v < 256; v++)
        {
            TsGContextSetFillRGBAColor(context, Component(v), Component(255 - v), Component(v / 2), Component(a));
            FillRect({float(v), float(a), 1, 1});
        }
    ASSERT_TRUE(TsGContextIsValid(context));
    int t_wrong = 0;
    for (uint32_t a = 0; a < 256; a++)
        for (uint32_t v = 0; v < 256; v++)
        {
            uint32_t t_expected = a == 0 ? 0 : ModelPremultiply(a, v, 255 - v, v / 2);
            if (At(v, a) != t_expected && t_wrong++ < 5)
                ADD_FAILURE() << "alpha " << a << " value " << v << ": " << std::hex << At(v, a) << " expected " << t_expected;
        }
    EXPECT_EQ(t_wrong, 0);
}

TEST_F(GraphicsDrawingModel, SolidColoursOnEveryPath)
{
    // Stroke, device mask, alpha-only image, stippled fill (combined apart)
    // and source copy: each lands the rounded premultiplied colour.
    const uint32_t t_values[] = {0, 1, 2, 63, 64, 127, 128, 129, 191, 200, 254, 255};
    enum Path
    {
        kStroke,
        kDeviceMask,
        kAlphaImage,
        kCopy,
        kLegacySrcOver,
        kPathCount
    };
    static uint8_t s_opaque = 255;
    TsGRaster t_raster{kTsGRasterFormatA8, 1, 1, 4, &s_opaque};
    TsGImageRef t_coverage = nullptr;
    ASSERT_TRUE(TsGImageCreateWithRaster(t_raster, t_coverage));
    for (int t_path = 0; t_path < kPathCount; t_path++)
    {
        Make(256, 12);
        TsGContextSetShouldAntialias(context, false);
        TsGContextSetStrokeWidth(context, 1);
        if (t_path == kCopy)
            TsGContextSetBlendMode(context, kTsGBlendModeCopy);
        if (t_path == kLegacySrcOver)
            TsGContextSetBlendMode(context, TsGBlendModeFromInk(7)); // srcOr, through its combiner
        for (uint32_t a = 0; a < 256; a++)
            for (uint32_t i = 0; i < 12; i++)
            {
                uint32_t v = t_values[i];
                float x = float(a), y = float(i);
                TsGContextSetFillRGBAColor(context, Component(v), Component(v ^ 0x55), Component(255 - v), Component(a));
                TsGContextSetStrokeRGBAColor(context, Component(v), Component(v ^ 0x55), Component(255 - v), Component(a));
                switch (t_path)
                {
                case kStroke:
                    TsGContextAddLine(context, {x, y + 0.5f}, {x + 1, y + 0.5f});
                    TsGContextStroke(context);
                    break;
                case kDeviceMask:
                {
                    void *t_data;
                    ASSERT_TRUE(TsMemoryNew(1, t_data));
                    *static_cast<uint8_t *>(t_data) = 255;
                    TsGMaskRef t_mask;
                    ASSERT_TRUE(TsGMaskCreateWithInfoAndRelease({kTsGDeviceMaskFormat8Bit, int32_t(a), int32_t(i), 1, 1, t_data}, t_mask));
                    TsGContextDrawDeviceMask(context, t_mask, 0, 0);
                    TsGMaskRelease(t_mask);
                    break;
                }
                case kAlphaImage:
                    TsGContextDrawImage(context, t_coverage, {x, y, 1, 1}, kTsGImageFilterNone);
                    break;
                default:
                    FillRect({x, y, 1, 1});
                }
            }
        ASSERT_TRUE(TsGContextIsValid(context)) << t_path;
        int t_wrong = 0;
        for (uint32_t a = 0; a < 256; a++)
            for (uint32_t i = 0; i < 12; i++)
            {
                uint32_t v = t_values[i];
                uint32_t t_expected = a == 0 ? 0 : ModelPremultiply(a, v, v ^ 0x55, 255 - v);
                if (At(a, i) != t_expected && t_wrong++ < 3)
                    ADD_FAILURE() << "path " << t_path << " alpha " << a << " value " << v << ": " << std::hex << At(a, i) << " expected "
                                  << t_expected;
            }
        EXPECT_EQ(t_wrong, 0) << "path " << t_path;
    }
    TsGImageRelease(t_coverage);

    // A legacy ink sees the rounded colour: srcXor of 0x7F800000 over
    // 0xFF808080. The source's red 128 premultiplies to 64, which unpremultiplies
    // to 128 again; 128 xor 128 is 0 and the colour channels that are 0 leave
    // the destination's 128 alone: d255(128 · 128 + 127 · 0) = 64 in red.
    Make(1, 1, 0xFF808080);
    TsGContextSetBlendMode(context, TsGBlendModeFromInk(6));
    TsGContextSetFillRGBAColor(context, Component(128), 0, 0, Component(127));
    FillRect({0, 0, 1, 1});
    EXPECT_EQ(At(0, 0), 0xFF408080u);
}

namespace
{
// The legacy linear gradient of two opaque stops, filter 0, no spread,
// shaded at device pixel (x, y) with rows counted from row [p_top].
struct GradientModel
{
    int32_t a, b, c, d, ox, oy;
    uint32_t colours[2];
    uint32_t offsets[2];

    uint32_t At(int32_t x, int32_t y, int32_t p_top) const
    {
        int32_t det = c * b - d * a;
        int32_t u_px = (-65535 * d) / det, u_row = (65535 * c) / det;
        int64_t t_dy = int64_t(p_top) - oy;
        int32_t row_u = int32_t((int64_t(65535) * (int64_t(c) * t_dy + int64_t(d) * ox)) / det);
        int32_t v_px = (65535 * b) / det, v_row = (-65535 * a) / det;
        (void)v_px, (void)v_row;
        row_u += (u_px + u_row) >> 1;
        int32_t u = row_u + (y - p_top) * u_row + x * u_px;
        if (u <= int32_t(offsets[0]))
            return colours[0];
        if (u >= int32_t(offsets[1]))
            return colours[1];
        uint32_t t_scale = 0xFF000000u / (offsets[1] - offsets[0]);
        uint32_t t = (uint32_t(u - int32_t(offsets[0])) * t_scale) >> 24;
        uint32_t t_result = 0;
        for (int k = 0; k < 32; k += 8)
        {
            uint32_t p = (colours[0] >> k) & 0xFF, q = (colours[1] >> k) & 0xFF;
            t_result |= Div255(p * (255 - t) + q * t) << k;
        }
        return t_result;
    }
};
} // namespace

TEST_F(GraphicsDrawingModel, GradientRowsCountFromTheClip)
{
    // One gradient filled at several shape positions, within a clip: each
    // pixel has the colour of its device position, whatever the shape.
    const float t_stops[2] = {0, 1};
    const uint32_t t_colours[2] = {0xFF0A64C8, 0xFFF01E32};
    const TsGAffineTransform t_transform{37, 11, -13, 29, 3.7f, 2.2f};
    GradientModel t_model{37, 11, -13, 29, 3, 2, {t_colours[0], t_colours[1]}, {0, 65535}};
    const TsGRectangle t_shapes[] = {{0, 0, 40, 40}, {3, 5, 6, 7}, {17, 1, 5, 30}, {1, 23, 30, 3}, {29, 31, 9, 8}};
    const TsGRectangle t_clips[] = {{0, 0, 40, 40}, {2, 3, 35, 33}};
    for (const TsGRectangle &t_clip : t_clips)
        for (const TsGRectangle &t_shape : t_shapes)
        {
            Make(40, 40);
            TsGContextClipToRect(context, t_clip);
            TsGContextSetFillGradient(context, kTsGGradientFunctionLinear, t_stops, t_colours, 2, false, false, 0, t_transform,
                                      kTsGImageFilterNone);
            FillRect(t_shape);
            ASSERT_TRUE(TsGContextIsValid(context));
            int t_wrong = 0;
            TsGRectangle t_area = TsGRectangleIntersection(t_shape, t_clip);
            for (int y = 0; y < 40; y++)
                for (int x = 0; x < 40; x++)
                {
                    bool t_inside = x >= t_area.x && x < t_area.x + t_area.width && y >= t_area.y && y < t_area.y + t_area.height;
                    uint32_t t_expected = t_inside ? t_model.At(x, y, int32_t(t_clip.y)) : 0;
                    if (At(x, y) != t_expected && t_wrong++ < 3)
                        ADD_FAILURE() << "shape at (" << t_shape.x << ", " << t_shape.y << ") clip top " << t_clip.y << " pixel (" << x << ", "
                                      << y << "): " << std::hex << At(x, y) << " expected " << t_expected;
                }
        }
}

TEST_F(GraphicsDrawingModel, DegenerateGradientsSkipOnlyTheirShape)
{
    const float t_stops[2] = {0, 1};
    const uint32_t t_colours[2] = {0xFF0000FF, 0xFFFF0000};
    struct Case
    {
        int32_t function;
        uint32_t count;
        int32_t filter;
    };
    const Case t_cases[] = {{7, 2, 0}, {0, 0, 0}, {0, 2, 4}, {-1, 2, 0}};
    for (const Case &c : t_cases)
    {
        Make(8, 8);
        TsGContextSetFillGradient(context, TsGGradientFunction(c.function), t_stops, t_colours, c.count, false, false, 0,
                                  TsGAffineTransform{8, 0, 0, 8, 0, 0}, TsGImageFilter(c.filter));
        FillRect({0, 0, 8, 4});
        EXPECT_TRUE(TsGContextIsValid(context)) << c.function << " " << c.count << " " << c.filter;
        EXPECT_EQ(CountCovered(), 0);
        // The next shape draws.
        TsGContextSetFillRGBAColor(context, 0, 1, 0, 1);
        FillRect({0, 4, 8, 4});
        EXPECT_EQ(At(3, 5), 0xFF00FF00u);
        EXPECT_EQ(CountCovered(), 32);
    }
}

namespace
{
// Soft light of one channel as the ink combiners define it, at the scale
// 255 · 255 before the final rounding division (divisions truncate).
int64_t ModelSoftLight(int64_t sc, int64_t sa, int64_t dc, int64_t da)
{
    int64_t xs = sc * (255 - da), xd = dc * (255 - sa), b;
    if (2 * sc < sa)
        b = da == 0 ? 0 : dc * (sa * da + (sa - 2 * sc) * (da - dc)) / da;
    else if (8 * dc < da)
        b = dc * (sa * da * da - (da - dc) * (3 * da - 8 * dc) * (2 * sc - sa)) / (da * da);
    else
        b = sa * dc + (2 * sc - sa) * (int64_t(llround(sqrt(double(dc * da)))) - dc);
    return xs + xd + b;
}
} // namespace

TEST(GraphicsSoftLight, FollowsTheFormulaThroughNegativeIntermediates)
{
    // Valid premultiplied pairs where the second case's bracket goes below 0
    // are included: B takes from the other terms before the sum is rounded.
    int t_checked = 0, t_negative_b = 0, t_wrong = 0;
    for (uint32_t sa = 0; sa < 256; sa += 3)
        for (uint32_t sc = 0; sc <= sa; sc += 5)
            for (uint32_t da = 0; da < 256; da += 7)
                for (uint32_t dc = 0; dc <= da; dc += 2)
                {
                    int64_t v = ModelSoftLight(sc, sa, dc, da);
                    int64_t b = v - int64_t(sc) * (255 - da) - int64_t(dc) * (255 - sa);
                    t_negative_b += b < 0;
                    uint32_t t_channel = v < 0 ? 0 : Div255(uint32_t(v)) & 0xFF;
                    uint32_t s = sa << 24 | sc << 16 | sc << 8 | sc, d = da << 24 | dc << 16 | dc << 8 | dc;
                    uint32_t r = TsGPixelCombine(kTsGPixelOperationBlendSoftLight, d, s);
                    uint32_t t_alpha = (sa + da - Div255(sa * da)) & 0xFF;
                    uint32_t t_expected = t_alpha << 24 | t_channel << 16 | t_channel << 8 | t_channel;
                    if (r != t_expected && t_wrong++ < 5)
                        ADD_FAILURE() << "S " << sa << "," << sc << " D " << da << "," << dc << ": " << std::hex << r << " expected " << t_expected;
                    t_checked++;
                }
    EXPECT_EQ(t_wrong, 0);
    EXPECT_GT(t_negative_b, 0);
    EXPECT_GT(t_checked, 100000);
}

TEST(GraphicsGeometryModel, BoundsUseFloatArithmetic)
{
    const TsGRectangle t_cases[] = {{0.1f, 0, 99.9f, 10}, {0.3f, 0.7f, 2.7f, 5.3f}, {-0.1f, -99.9f, 0.2f, 99.8f},
                                    {1e7f, 3, 0.5f, 1}, {2.5f, 2.5f, 1e-8f, 1}};
    for (const TsGRectangle &r : t_cases)
    {
        volatile float t_right = r.x + r.width, t_bottom = r.y + r.height;
        int32_t t_left = int32_t(floorf(r.x)), t_top = int32_t(floorf(r.y));
        TsGIntegerRectangle t_bounds = TsGRectangleGetBounds(r);
        EXPECT_EQ(t_bounds.x, t_left);
        EXPECT_EQ(t_bounds.y, t_top);
        EXPECT_EQ(int64_t(t_bounds.width), int64_t(ceilf(t_right)) - t_left) << r.x << " + " << r.width;
        EXPECT_EQ(int64_t(t_bounds.height), int64_t(ceilf(t_bottom)) - t_top) << r.y << " + " << r.height;
        TsGIRectangle t_hull = TsGRectangleComputeHull(r);
        EXPECT_EQ(t_hull.right, int32_t(ceilf(t_right)));
        EXPECT_EQ(t_hull.bottom, int32_t(ceilf(t_bottom)));
    }
    EXPECT_EQ(TsGRectangleGetBounds({0.1f, 0, 99.9f, 10}).width, 100u);
}

TEST_F(GraphicsDrawingModel, SectorAfterAClosedSubpathJoinsByALine)
{
    // After a closed rectangle the current point is where it began, (2, 2);
    // the sector's arc is joined by a line from there.
    TsGPathRef t_path;
    ASSERT_TRUE(TsGPathCreateMutable(t_path));
    TsGPathAddRectangle(t_path, {2, 2, 4, 4});
    uindex_t t_verbs = t_path->verb_count, t_points = t_path->point_count;
    TsGPathAddSector(t_path, {20, 10}, {10, 10}, 0, 0, 90);
    ASSERT_GE(t_path->verb_count, t_verbs + 3);
    EXPECT_EQ(t_path->verbs[t_verbs], kTsGPathVerbMove);
    EXPECT_EQ(t_path->points[t_points].x, 2);
    EXPECT_EQ(t_path->points[t_points].y, 2);
    EXPECT_EQ(t_path->verbs[t_verbs + 1], kTsGPathVerbLine);
    EXPECT_FLOAT_EQ(t_path->points[t_points + 1].x, 25);
    EXPECT_FLOAT_EQ(t_path->points[t_points + 1].y, 10);
    EXPECT_EQ(t_path->verbs[t_path->verb_count - 1], kTsGPathVerbClose);
    TsGPathRelease(t_path);

    // On an empty path it starts at the arc.
    ASSERT_TRUE(TsGPathCreateMutable(t_path));
    TsGPathAddSector(t_path, {20, 10}, {10, 10}, 0, 0, 90);
    EXPECT_EQ(t_path->verbs[0], kTsGPathVerbMove);
    EXPECT_FLOAT_EQ(t_path->points[0].x, 25);
    EXPECT_EQ(t_path->verbs[1], kTsGPathVerbCubic);
    TsGPathRelease(t_path);
}

TEST_F(GraphicsDrawingModel, UnknownFiltersKeepTheDefaults)
{
    // A filter value outside 0 to 3 resamples as no filter: nearest pixels,
    // no blending, for images and for patterns. (The scales put no pixel
    // centre on a source pixel's edge.)
    TsGImageRef t_image = MakeImage();
    Make(30, 30, kBackground);
    TsGContextDrawImage(context, t_image, {0, 0, 22, 22}, TsGImageFilter(7));
    int t_wrong = 0;
    for (int y = 0; y < 30; y++)
        for (int x = 0; x < 30; x++)
        {
            int t_index = ModelSample({0, 0, 10, 10}, {0, 0, 22, 22}, 1, 0, 0, x, y);
            uint32_t t_expected = t_index < 0 ? kBackground : ImagePixel(t_index % 10, t_index / 10);
            t_wrong += At(x, y) != t_expected;
        }
    EXPECT_EQ(t_wrong, 0);

    Make(30, 30);
    TsGContextSetFillPattern(context, t_image, TsGAffineTransformMakeScale(2.2f, 2.2f), TsGImageFilter(9));
    FillRect({0, 0, 22, 22});
    t_wrong = 0;
    for (int y = 0; y < 22; y++)
        for (int x = 0; x < 22; x++)
        {
            int t_index = ModelSample({0, 0, 10, 10}, {0, 0, 22, 22}, 1, 0, 0, x, y);
            t_wrong += At(x, y) != ImagePixel(t_index % 10, t_index / 10);
        }
    EXPECT_EQ(t_wrong, 0);
    TsGImageRelease(t_image);
}

namespace
{
// Draws the layer content: a triangle and a rectangle in one opaque colour.
void DrawContent(TsGContextRef p_context)
{
    TsGContextSetFillRGBAColor(p_context, Component(0x20), Component(0xA0), Component(0x40), 1);
    const TsGPoint t_triangle[3] = {{4, 3}, {17, 6}, {7, 15}};
    TsGContextAddPolygon(p_context, t_triangle, 3);
    TsGContextFill(p_context);
    TsGContextAddRectangle(p_context, {10.5f, 10.25f, 5, 4});
    TsGContextFill(p_context);
}

void ApplyTransform(TsGContextRef p_context, float p_scale, float p_tx, float p_ty, float p_degrees)
{
    TsGContextTranslateCTM(p_context, p_tx, p_ty);
    TsGContextScaleCTM(p_context, p_scale, p_scale);
    TsGContextRotateCTM(p_context, p_degrees);
}

// Source over of premultiplied [p_source] onto [p_destination].
uint32_t ModelOver(uint32_t p_destination, uint32_t p_source)
{
    uint32_t t_inverse = 255 - (p_source >> 24), t_result = 0;
    for (int k = 0; k < 32; k += 8)
        t_result |= (((p_source >> k) & 0xFF) + Div255(((p_destination >> k) & 0xFF) * t_inverse)) << k;
    return t_result;
}

// An opaque colour through a coverage byte.
uint32_t ModelCovered(uint32_t p_colour, uint32_t p_coverage)
{
    return p_coverage << 24 | Div255(((p_colour >> 16) & 0xFF) * p_coverage) << 16 | Div255(((p_colour >> 8) & 0xFF) * p_coverage) << 8 |
           Div255((p_colour & 0xFF) * p_coverage);
}
} // namespace

TEST_F(GraphicsDrawingModel, LayerEffectsUnderTransforms)
{
    // A hard drop shadow (size 0, spread 0) is the content's coverage moved
    // by the offset mapped through the transform, each component truncated,
    // scaled by the shadow's alpha + 1 and shifted by 8, in the shadow's
    // colour made opaque; the content goes over it. A colour overlay scales
    // the content's own coverage the same way and goes over the content.
    struct Case
    {
        float scale, tx, ty, degrees;
    };
    const Case t_cases[] = {{1, 0, 0, 0}, {2, 0, 0, 0}, {1.5f, 0.3f, 0.6f, 0}, {1, 0.5f, 0.25f, 0}, {1.25f, 20, 1.7f, 25}, {1, 16, 4, 90}};
    const uint32_t t_shadow_colour = 0x9F3060C0, t_overlay_colour = 0x60E01080;
    const float t_offset_x = 5, t_offset_y = 3;
    for (const Case &c : t_cases)
        for (int t_effect = 0; t_effect < 2; t_effect++)
        {
            // The content alone, as the layer's pixels.
            Make(48, 48);
            ApplyTransform(context, c.scale, c.tx, c.ty, c.degrees);
            DrawContent(context);
            std::vector<uint32_t> t_content = pixels;

            Make(48, 48);
            ApplyTransform(context, c.scale, c.tx, c.ty, c.degrees);
            TsGBitmapEffects t_effects{};
            if (t_effect == 0)
            {
                t_effects.flags = kTsGBitmapEffectsDropShadow;
                t_effects.drop_shadow = TsGShadowEffect{t_shadow_colour, kTsGBlendModeSourceOver, 0, 0, t_offset_x, t_offset_y, false};
            }
            else
            {
                t_effects.flags = kTsGBitmapEffectsColorOverlay;
                t_effects.color_overlay = TsGColorOverlayEffect{t_overlay_colour, kTsGBlendModeSourceOver};
            }
            TsGContextBeginWithEffects(context, {0, 0, 20, 20}, t_effects);
            DrawContent(context);
            TsGContextEnd(context);
            ASSERT_TRUE(TsGContextIsValid(context));

            // The offset mapped through the transform (size, no translation).
            double t_radians = c.degrees * M_PI / 180;
            float t_a = c.scale * float(cos(t_radians)), t_b = c.scale * float(sin(t_radians));
            float t_c = -t_b, t_d = t_a;
            int32_t t_dx = int32_t(t_a * t_offset_x + t_c * t_offset_y), t_dy = int32_t(t_b * t_offset_x + t_d * t_offset_y);
            int t_wrong = 0;
            for (int y = 0; y < 48; y++)
                for (int x = 0; x < 48; x++)
                {
                    uint32_t t_own = t_content[size_t(y) * 48 + x], t_expected;
                    if (t_effect == 0)
                    {
                        int sx = x - t_dx, sy = y - t_dy;
                        uint32_t m = sx >= 0 && sy >= 0 && sx < 48 && sy < 48 ? t_content[size_t(sy) * 48 + sx] >> 24 : 0;
                        uint32_t t_cover = (m * ((t_shadow_colour >> 24) + 1)) >> 8;
                        t_expected = ModelOver(ModelCovered(t_shadow_colour, t_cover), t_own);
                    }
                    else
                    {
                        uint32_t t_cover = ((t_own >> 24) * ((t_overlay_colour >> 24) + 1)) >> 8;
                        t_expected = ModelOver(t_own, ModelCovered(t_overlay_colour, t_cover));
                    }
                    if (At(x, y) != t_expected && t_wrong++ < 3)
                        ADD_FAILURE() << "scale " << c.scale << " translation " << c.tx << ", " << c.ty << " rotation " << c.degrees << " effect "
                                      << t_effect << " at (" << x << ", " << y << "): " << std::hex << At(x, y) << " expected " << t_expected;
                }
        }
}
