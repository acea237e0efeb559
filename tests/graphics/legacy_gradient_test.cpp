// Legacy gradient fills: the fixed-point set-up, the seven kinds' positions,
// spread, ramp lookup, plain and 2x2 sampling, and the shader's spans.
#include "graphics/graphics.h"
#include "graphics/graphics-pixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{

constexpr uint32_t kRed = 0xffff0000, kBlue = 0xff0000ff, kGreen = 0xff00ff00;

struct Gradient
{
    TsGGradientRef ref = nullptr;
    Gradient(TsGGradientFunction p_function, std::vector<float> p_stops, std::vector<uint32_t> p_colours, TsGAffineTransform p_transform,
             uint32_t p_filter = 0, bool p_mirror = false, bool p_wrap = false, uint32_t p_repeats = 1)
    {
        EXPECT_TRUE(TsGGradientCreate(p_function, p_stops.data(), p_colours.data(), (uint32_t)p_stops.size(), p_mirror, p_wrap, p_repeats, p_transform,
                                      (TsGImageFilter)p_filter, ref));
    }
    ~Gradient() { TsGGradientRelease(ref); }

    // Device pixels [x, x + width) of row y drawn through [p_matrix].
    std::vector<uint32_t> row(int32_t x, int32_t y, uint32_t width, TsGAffineTransform p_matrix = TsGAffineTransformMakeIdentity())
    {
        std::vector<uint32_t> t_pixels(width, 0xdeadbeef);
        EXPECT_TRUE(TsGGradientShadePixels(ref, p_matrix, x, y, width, 1, t_pixels.data(), (int32_t)width * 4));
        return t_pixels;
    }
};

const TsGAffineTransform kScale100 = {100, 0, 0, 100, 0, 0};

TEST(LegacyGradient, FixedPointSetUp)
{
    Gradient t_gradient(kTsGGradientFunctionLinear, {0, 1}, {kRed, kBlue}, kScale100);
    TsGradientCombiner *g = TsGradientFillCreateCombiner(t_gradient.ref, kScale100, TsGRectangleMake(0, 0, 50, 50), 51);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->u_step_per_pixel, 655);
    EXPECT_EQ(g->u_step_per_row, 0);
    EXPECT_EQ(g->v_step_per_pixel, 0);
    EXPECT_EQ(g->v_step_per_row, 655);
    EXPECT_EQ(g->row_u, 327);
    EXPECT_EQ(g->row_v, 327);
    EXPECT_EQ(g->ramp[0].offset, 0u);
    EXPECT_EQ(g->ramp[1].offset, 65535u);
    EXPECT_EQ(g->ramp[0].scale, 0xff000000u / 65535);
    EXPECT_EQ(g->ramp[1].scale, 0xff00u);
    TsGradientFillDestroyCombiner(g);

    // No combiner for an unknown function or filter, or an empty ramp.
    Gradient t_bad_function((TsGGradientFunction)7, {0, 1}, {kRed, kBlue}, kScale100);
    EXPECT_EQ(TsGradientFillCreateCombiner(t_bad_function.ref, kScale100, TsGRectangleMake(0, 0, 5, 5), 6), nullptr);
    Gradient t_bad_filter(kTsGGradientFunctionLinear, {0, 1}, {kRed, kBlue}, kScale100, 4);
    EXPECT_EQ(TsGradientFillCreateCombiner(t_bad_filter.ref, kScale100, TsGRectangleMake(0, 0, 5, 5), 6), nullptr);
    Gradient t_empty(kTsGGradientFunctionLinear, {}, {}, kScale100);
    EXPECT_EQ(TsGradientFillCreateCombiner(t_empty.ref, kScale100, TsGRectangleMake(0, 0, 5, 5), 6), nullptr);
    std::vector<uint32_t> t_untouched(3, 7);
    EXPECT_FALSE(TsGGradientShadePixels(t_empty.ref, TsGAffineTransformMakeIdentity(), 0, 0, 3, 1, t_untouched.data(), 12));
    EXPECT_EQ(t_untouched[0], 7u);
}

TEST(LegacyGradient, LinearRampAndEnds)
{
    TsGAffineTransform t_transform = {100, 0, 0, 100, 10, 0};
    Gradient t_gradient(kTsGGradientFunctionLinear, {0, 1}, {kRed, kBlue}, t_transform);
    std::vector<uint32_t> t_row = t_gradient.row(0, 3, 130);
    // Before the origin the first colour, from pixel 110 the last.
    EXPECT_EQ(t_row[0], kRed);
    EXPECT_EQ(t_row[9], kRed);
    EXPECT_EQ(t_row[110], kBlue);
    EXPECT_EQ(t_row[129], kBlue);
    // Halfway: u = 327 + 655 * 50 = 33077, t = 128.
    EXPECT_EQ(t_row[60], 0xff7f0080u);
}

TEST(LegacyGradient, HardEdgeAndOneStop)
{
    Gradient t_edge(kTsGGradientFunctionLinear, {0, 0.5f, 0.5f, 1}, {kRed, kRed, kBlue, kBlue}, kScale100);
    std::vector<uint32_t> t_row = t_edge.row(0, 0, 100);
    EXPECT_EQ(t_row[49], kRed);
    EXPECT_EQ(t_row[50], kBlue);

    for (int t_function = 0; t_function <= 6; t_function++)
    {
        Gradient t_one((TsGGradientFunction)t_function, {0.3f}, {0x80402010}, kScale100);
        // The shader gives premultiplied colour: d255(0x40 * 0x80) = 0x20 ...
        for (uint32_t p : t_one.row(-20, -7, 40))
            EXPECT_EQ(p, 0x80201008u) << t_function;
    }
}

TEST(LegacyGradient, ParallelVectorsSitAtPositionZero)
{
    Gradient t_gradient(kTsGGradientFunctionLinear, {0, 1}, {kRed, kBlue}, {100, 50, 2, 1, 0, 0});
    for (uint32_t p : t_gradient.row(0, 0, 20))
        EXPECT_EQ(p, kRed);
}

// Positions along the u axis of a linear gradient through the spread rules.
struct SpreadCase
{
    bool mirror, wrap;
    uint32_t repeats;
    int32_t pixel;     // device x of a 100-pixel ramp
    uint32_t expected; // colour there
};

TEST(LegacyGradient, MirrorWrapAndRepeats)
{
    const SpreadCase k_cases[] = {
        // Wrap repeats every ramp; mirror and wrap reflect.
        {false, true, 1, 105, 0xfff2000d},
        {true, true, 1, 105, 0xff0e00f1},
        // Without wrap, past the end: the last colour for an odd repeat
        // count, the first for an even one (0 included).
        {true, false, 1, 150, kBlue},
        {true, false, 2, 150, kRed},
        {true, false, 0, 150, kRed},
        {true, false, 3, 150, kBlue},
        // Counts 0 and 1 are one ramp; 2 runs it twice within the length.
        {false, false, 0, 25, 0xffbf0040},
        {false, false, 1, 25, 0xffbf0040},
        {false, false, 2, 25, 0xff7e0081},
        {true, false, 2, 75, 0xff82007d},
    };
    for (const SpreadCase &c : k_cases)
    {
        Gradient t_gradient(kTsGGradientFunctionLinear, {0, 1}, {kRed, kBlue}, kScale100, 0, c.mirror, c.wrap, c.repeats);
        EXPECT_EQ(t_gradient.row(c.pixel, 0, 1)[0], c.expected) << c.mirror << c.wrap << c.repeats << " at " << c.pixel;
    }
}

TEST(LegacyGradient, RadialConicalAndSpiralPositions)
{
    // Radial without wrap: beyond the unit circle the last colour.
    Gradient t_radial(kTsGGradientFunctionRadial, {0, 1}, {kRed, kBlue}, {100, 0, 0, 100, 50, 50});
    EXPECT_LE(t_radial.row(50, 50, 1)[0] & 0xff, 2u);
    EXPECT_EQ(t_radial.row(50 + 71, 50 + 71, 1)[0], kBlue);
    EXPECT_EQ(t_radial.row(50, 50 + 100, 1)[0], kBlue);

    // Conical: 0 on the positive u axis, about half on the negative axis.
    Gradient t_conical(kTsGGradientFunctionConical, {0, 1}, {0xff000000, 0xffffffff}, {100, 0, 0, 100, 50, 50});
    EXPECT_EQ(t_conical.row(80, 50, 1)[0], 0xff000000u);
    uint32_t t_left = t_conical.row(20, 50, 1)[0] & 0xff;
    EXPECT_NEAR((int)t_left, 127, 2);
    // Just above the positive axis (the smallest negative angles): near the
    // far end of the ramp.
    EXPECT_GE(t_conical.row(99, 49, 1)[0] & 0xff, 250u);

    // Spiral positions stay within one ramp.
    Gradient t_spiral(kTsGGradientFunctionSpiral, {0, 1}, {0xff000000, 0xffffffff}, {10, 0, 0, 10, 0, 0});
    for (uint32_t p : t_spiral.row(-50, 30, 100))
        EXPECT_EQ(p >> 24, 0xffu);
}

TEST(LegacyGradient, DiamondXYAndSqrtXY)
{
    Gradient t_diamond(kTsGGradientFunctionDiamond, {0, 1}, {kRed, kBlue}, {100, 0, 0, 100, 0, 0});
    // The larger of |u| and |v|: the same colour along a square's edge.
    EXPECT_EQ(t_diamond.row(-30, 10, 1)[0], t_diamond.row(-30, -20, 1)[0]);
    Gradient t_xy(kTsGGradientFunctionXY, {0, 1}, {kRed, kBlue}, {100, 0, 0, 100, 0, 0});
    EXPECT_EQ(t_xy.row(0, 50, 1)[0], kRed);
    Gradient t_sqrt(kTsGGradientFunctionSqrtXY, {0, 1}, {kRed, kBlue}, {100, 0, 0, 100, 0, 0});
    Gradient t_linear(kTsGGradientFunctionLinear, {0, 1}, {kRed, kBlue}, {100, 0, 0, 100, 0, 0});
    EXPECT_EQ(t_sqrt.row(49, 49, 1)[0], t_linear.row(49, 0, 1)[0]);
}

TEST(LegacyGradient, CoverageAndDestination)
{
    Gradient t_gradient(kTsGGradientFunctionLinear, {0}, {0xff204080}, kScale100);
    Gradient t_clear(kTsGGradientFunctionLinear, {0}, {0x00ffffff}, kScale100);
    for (Gradient *t_which : {&t_gradient, &t_clear})
    {
        TsGradientCombiner *g = TsGradientFillCreateCombiner(t_which->ref, kScale100, TsGRectangleMake(0, 0, 4, 1), 5);
        ASSERT_NE(g, nullptr);
        uint32_t t_row[3] = {0xff102030, 0xff102030, 0xff102030};
        const uint8_t t_mask[3] = {0, 255, 128};
        g->base.bits = t_row;
        g->base.combine(&g->base, 0, 3, t_mask);
        // No coverage keeps the destination; a clear colour adds nothing.
        EXPECT_EQ(t_row[0], 0xff102030u);
        EXPECT_EQ(t_row[1], t_which == &t_gradient ? 0xff204080u : 0xff102030u);
        if (t_which == &t_gradient)
        {
            // a = 128: d255(0x20 * 128) + d255(0x10 * 127) and so on.
            EXPECT_EQ(t_row[2], 0xff183058u);
        }
        g->base.combine(&g->base, 2, 2, t_mask);
        TsGradientFillDestroyCombiner(g);
    }
}

TEST(LegacyGradient, TwoByTwoSamplingAverages)
{
    Gradient t_plain(kTsGGradientFunctionLinear, {0, 1}, {0xff000000, 0xffffffff}, kScale100);
    Gradient t_good(kTsGGradientFunctionLinear, {0, 1}, {0xff000000, 0xffffffff}, kScale100, 2);
    std::vector<uint32_t> t_row = t_good.row(0, 0, 100);
    // Samples at x + 1/4 and x + 3/4: u = 163 + 327 k for k = 2x, 2x + 1.
    for (int x : {0, 10, 50, 98})
    {
        uint32_t t_sum = 0;
        for (int k : {2 * x, 2 * x + 1})
        {
            uint32_t u = 163 + 327 * k;
            t_sum += (u * 65281u) >> 24;
        }
        EXPECT_EQ(t_row[x] & 0xff, (2 * t_sum) / 4) << x;
        EXPECT_EQ(t_row[x] >> 24, 0xffu);
    }
    // The plain row differs only by rounding.
    std::vector<uint32_t> t_plain_row = t_plain.row(0, 0, 100);
    EXPECT_NEAR((int)(t_row[50] & 0xff), (int)(t_plain_row[50] & 0xff), 1);
}

// The record keeps its own transform: drawing it twice under one device
// matrix gives the same pixels both times.
TEST(LegacyGradient, DrawingTwiceLeavesTheRecordAlone)
{
    Gradient t_gradient(kTsGGradientFunctionLinear, {0, 1}, {kRed, kBlue}, {50, 0, 0, 50, 0, 0});
    TsGAffineTransform t_matrix = {2, 0, 0, 2, 5, 0};
    std::vector<uint32_t> t_first = t_gradient.row(0, 4, 120, t_matrix);
    std::vector<uint32_t> t_second = t_gradient.row(0, 4, 120, t_matrix);
    EXPECT_EQ(t_first, t_second);
    // Under the doubled matrix the ramp spans device pixels 5 to 105.
    EXPECT_EQ(t_first[4], kRed);
    EXPECT_EQ(t_first[106], kBlue);
}

// Spans as wide as the clip and past it are shaded in pieces, never past
// the buffers (the sanitizer build checks the memory).
TEST(LegacyGradient, ShaderSpansWiderThanTheRectangle)
{
    for (uint32_t t_filter : {0u, 2u})
    {
        Gradient t_gradient(kTsGGradientFunctionLinear, {0, 1}, {kRed, kBlue}, kScale100, t_filter);
        TsGLegacyGradientShaderRef t_shader;
        ASSERT_TRUE(TsGGradientToShader(t_gradient.ref, TsGRectangleMake(0.5f, 0.5f, 10, 3), t_shader));
        std::vector<uint32_t> t_before(40, 0x12345678);
        TsGLegacyGradientShaderShadeSpan(t_shader, 0, 0, t_before.data(), 40);
        EXPECT_EQ(t_before[0], 0x12345678u);
        ASSERT_TRUE(TsGLegacyGradientShaderSetContext(t_shader, TsGAffineTransformMakeIdentity(), 10));
        std::vector<uint32_t> t_span(40, 0), t_reference(40, 0);
        TsGLegacyGradientShaderShadeSpan(t_shader, 0, 1, t_span.data(), 11);
        TsGLegacyGradientShaderShadeSpan(t_shader, 0, 2, t_span.data(), 40);
        TsGLegacyGradientShaderRelease(t_shader);
        ASSERT_TRUE(TsGGradientShadePixels(t_gradient.ref, TsGAffineTransformMakeIdentity(), 0, 2, 40, 1, t_reference.data(), 160));
        EXPECT_EQ(t_span, t_reference);
    }
}

TEST(LegacyGradient, RetainAndRelease)
{
    TsGGradientRef t_ref;
    const float k_stops[2] = {0, 1};
    const uint32_t k_colours[2] = {kRed, kBlue};
    ASSERT_TRUE(TsGGradientCreate(kTsGGradientFunctionRadial, k_stops, k_colours, 2, false, false, 1, kScale100, (TsGImageFilter)0, t_ref));
    EXPECT_EQ(TsGGradientRetain(t_ref), t_ref);
    TsGGradientRelease(t_ref);
    std::vector<uint32_t> t_pixels(4);
    EXPECT_TRUE(TsGGradientShadePixels(t_ref, TsGAffineTransformMakeIdentity(), 0, 0, 2, 2, t_pixels.data(), 8));
    TsGGradientRelease(t_ref);
    TsGGradientRelease(nullptr);
}

} // namespace

namespace
{

// Random records, transforms and spans, extreme values included: every
// pixel written is inside the span, and nothing faults (the sanitizer build
// checks arithmetic and memory).
TEST(LegacyGradient, RandomRecordsStayInBounds)
{
    std::mt19937 t_rng(121);
    const float k_extremes[] = {0.0f, 1.0f, -1.0f, 1e-3f, 3e4f, -3e4f, 1e9f, -1e9f, 3e38f, NAN, INFINITY};
    auto any_float = [&]() {
        return t_rng() % 3 == 0 ? k_extremes[t_rng() % (sizeof(k_extremes) / sizeof(k_extremes[0]))] : (float)((int)(t_rng() % 2001) - 1000) / 7.0f;
    };
    for (int t_round = 0; t_round < 300; t_round++)
    {
        uint32_t t_count = t_rng() % 5;
        std::vector<float> t_stops;
        std::vector<uint32_t> t_colours;
        for (uint32_t i = 0; i < t_count; i++)
        {
            t_stops.push_back(t_rng() % 4 == 0 ? any_float() : (float)(t_rng() % 1001) / 1000.0f);
            t_colours.push_back(t_rng());
        }
        TsGAffineTransform t_transform = {any_float(), any_float(), any_float(), any_float(), any_float(), any_float()};
        TsGAffineTransform t_matrix = {any_float(), any_float(), any_float(), any_float(), any_float(), any_float()};
        if (t_round % 2 == 0)
            t_matrix = TsGAffineTransformMakeIdentity();
        Gradient t_gradient((TsGGradientFunction)(t_rng() % 8), t_stops, t_colours, t_transform, t_rng() % 4, t_rng() % 2 != 0, t_rng() % 2 != 0,
                            t_rng() % 4 == 0 ? t_rng() : t_rng() % 5);
        uint32_t t_width = 1 + t_rng() % 40;
        std::vector<uint32_t> t_pixels(t_width + 2, 0xabababab);
        int32_t t_x = (int32_t)(t_rng() % 2001) - 1000, t_y = (int32_t)(t_rng() % 2001) - 1000;
        TsGGradientShadePixels(t_gradient.ref, t_matrix, t_x, t_y, t_width, 1, t_pixels.data() + 1, (int32_t)t_width * 4);
        EXPECT_EQ(t_pixels.front(), 0xababababu);
        EXPECT_EQ(t_pixels.back(), 0xababababu);
    }
}

} // namespace

namespace
{

// What a combine leaves over a clear row at full coverage: rows [y, y +
// height) of pixels [x, x + width), one combine a row.
std::vector<uint32_t> CombinedArea(TsGGradientRef p_gradient, const TsGAffineTransform &p_transform, int32_t x, int32_t y, uint32_t width,
                                   uint32_t height)
{
    std::vector<uint32_t> t_area((size_t)width * height, 0), t_row(x + width, 0);
    std::vector<uint8_t> t_mask(width, 255);
    TsGradientCombiner *g = TsGradientFillCreateCombiner(p_gradient, p_transform, TsGRectangleMake(x, y, width, height), width + 1);
    EXPECT_NE(g, nullptr);
    if (g == nullptr)
        return t_area;
    g->base.stride = 0;
    int32_t t_row_at = y;
    for (uint32_t r = 0; r < height; r++)
    {
        g->base.advance(&g->base, y + (int32_t)r - t_row_at);
        t_row_at = y + (int32_t)r;
        std::fill(t_row.begin(), t_row.end(), 0u);
        g->base.bits = t_row.data();
        g->base.combine(&g->base, x, x + (int32_t)width, t_mask.data());
        std::copy(t_row.begin() + x, t_row.end(), t_area.begin() + (size_t)r * width);
    }
    g->base.end(&g->base);
    TsGradientFillDestroyCombiner(g);
    return t_area;
}

// Shaded areas, large enough for the shader to read its ramp from a table
// part of the way down, agree pixel for pixel with the combine: every kind
// and filter, mirror, wrap and repeats, ramps in and out of order, rows
// alike and rows that differ.
TEST(LegacyGradient, ShadedAreasAgreeWithTheCombine)
{
    std::mt19937 t_rng(4121);
    const std::vector<std::vector<float>> k_ramps = {{0.25f}, {0, 1}, {0.1f, 0.9f}, {0, 0.5f, 1}, {0, 0.2f, 0.2f, 1}, {0.8f, 0.1f, 0.5f},
                                                     {0, 0.3f, 0.6f, 1}, {0, 0.375f, 1}};
    const TsGAffineTransform k_transforms[] = {{90, 0, 0, 90, 40, 30}, {0, 70, 70, 0, -20, 60}, {60, 35, -35, 60, 80, 80},
                                               {-120, 0, 0, 40, 150, -10}, {0, 0, 0, 80, 10, 10}, {200, 0, 0, 200, 0, 0}};
    for (int t_round = 0; t_round < 120; t_round++)
    {
        const std::vector<float> &t_stops = k_ramps[t_round % k_ramps.size()];
        std::vector<uint32_t> t_colours;
        for (size_t i = 0; i < t_stops.size(); i++)
            // Neighbouring stops close in colour, or far apart.
            t_colours.push_back(t_round % 3 == 0 ? 0xff000000u | (uint32_t)(0x101010 * (i + 1)) : t_rng());
        uint32_t t_kind = t_rng() % 7, t_filter = t_rng() % 4;
        bool t_mirror = t_rng() % 2 != 0, t_wrap = t_rng() % 2 != 0;
        uint32_t t_repeats = t_rng() % 4;
        const TsGAffineTransform &t_transform = k_transforms[t_rng() % (sizeof(k_transforms) / sizeof(k_transforms[0]))];
        Gradient t_gradient((TsGGradientFunction)t_kind, t_stops, t_colours, t_transform, t_filter, t_mirror, t_wrap, t_repeats);
        int32_t x = (int32_t)(t_rng() % 50), y = (int32_t)(t_rng() % 101) - 50;
        uint32_t t_width = 150 + t_rng() % 60, t_height = t_filter == 0 ? 480 : 120;
        std::vector<uint32_t> t_shaded((size_t)t_width * t_height, 0xdeadbeef);
        ASSERT_TRUE(TsGGradientShadePixels(t_gradient.ref, TsGAffineTransformMakeIdentity(), x, y, t_width, t_height, t_shaded.data(),
                                           (int32_t)t_width * 4));
        std::vector<uint32_t> t_combined = CombinedArea(t_gradient.ref, t_transform, x, y, t_width, t_height);
        size_t t_first = 0;
        while (t_first < t_shaded.size() && t_shaded[t_first] == t_combined[t_first])
            t_first++;
        EXPECT_EQ(t_first, t_shaded.size()) << "round " << t_round << " kind " << t_kind << " filter " << t_filter << " pixel "
                                            << t_first % t_width << "," << t_first / t_width;
    }
}


// A ramp position that lands exactly on an inner stop takes the colour of
// the segment the search comes from: the end of the one before rounds one
// step short of the stop's colour. Positions falling along each row meet
// the middle stop from above, many rows down.
TEST(LegacyGradient, InnerStopMetFromAboveAgreesWithTheCombine)
{
    const TsGAffineTransform k_transform = {-32768, 0, 1, 1, 20000, 0};
    Gradient t_gradient(kTsGGradientFunctionLinear, {0, 0.5f, 1}, {kRed, kBlue, kGreen}, k_transform);
    const uint32_t k_width = 8200, k_height = 20;
    std::vector<uint32_t> t_shaded((size_t)k_width * k_height, 0xdeadbeef);
    ASSERT_TRUE(TsGGradientShadePixels(t_gradient.ref, TsGAffineTransformMakeIdentity(), 0, 0, k_width, k_height, t_shaded.data(),
                                       (int32_t)k_width * 4));
    std::vector<uint32_t> t_combined = CombinedArea(t_gradient.ref, k_transform, 0, 0, k_width, k_height);
    EXPECT_TRUE(t_shaded == t_combined);
    // Position 39999 + row - x: the middle stop (32767) at x = 7232 + row,
    // reached from 32768, in the segment after it.
    for (uint32_t r : {0u, 10u, 19u})
    {
        EXPECT_EQ(t_shaded[r * k_width + 7232 + r], kBlue) << r;
        EXPECT_NE(t_shaded[r * k_width + 7233 + r], kBlue) << r;
    }
}

} // namespace
