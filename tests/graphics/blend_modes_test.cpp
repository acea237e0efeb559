// Blend modes and ink operations checked against pixman's own Porter-Duff
// and separable blend operators on random premultiplied pixels, and the
// blend-mode and ink tables.
#include "graphics/graphics-pixels.h"

#include <cairo.h>
#include <pixman.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

namespace
{

// 16384 pixels, stored without row padding, so a row is kWidth * 4 = 1024 bytes wherever a stride
// is needed.
constexpr int kWidth = 256, kHeight = 64;

// Source and destination pixels that belong together by index: src[i] is always combined with
// dst[i].
struct RandomPixels
{
    std::vector<uint32_t> src, dst;
    RandomPixels()
    {
        // A fixed seed gives the same pixels in each run, so a failure can be repeated.
        std::mt19937 t_rng(24);
        auto pixel = [&]() {
            uint32_t a = t_rng() % 256;
            // Opaque and clear pixels are where most edge cases sit.
            if (t_rng() % 8 == 0)
                a = 255;
            // This comes after the opaque case and overrides it, so a pixel picked for both ends
            // up clear.
            if (t_rng() % 16 == 0)
                a = 0;
            uint32_t p = a << 24;
            // Each colour channel is drawn from 0 to a, as premultiplied pixels require: an alpha
            // of 128 allows 0 to 128. A clear pixel gets zero in all channels.
            for (int i = 0; i < 3; i++)
                p |= (a != 0 ? t_rng() % (a + 1) : 0) << (8 * i);
            return p;
        };
        for (int i = 0; i < kWidth * kHeight; i++)
        {
            src.push_back(pixel());
            dst.push_back(pixel());
        }
    }
};

// Built on first use and shared by the tests. It is const, so code that composites in place has to
// work on a copy.
const RandomPixels &pixels()
{
    static RandomPixels s_pixels;
    return s_pixels;
}

// Where the engine's arithmetic knowingly differs from the one pixman
// follows: dodge of a black destination and burn of a full destination
// (the engine takes the formula's first case), and soft light on dark
// destinations and dark sources (the engine keeps its older curve).
bool comparable(int32_t p_operation, uint32_t s, uint32_t d, int c)
{
    // Channel 3 is alpha, and the exceptions below concern colour only, so alpha is always
    // compared.
    if (c == 3)
        return true;
    uint32_t sc = (s >> (8 * c)) & 0xff, dc = (d >> (8 * c)) & 0xff, sa = s >> 24, da = d >> 24;
    switch (p_operation)
    {
    case kTsGPixelOperationBlendDodge: return dc != 0;
    case kTsGPixelOperationBlendBurn: return dc != da;
    // The products compare premultiplied values without dividing: the source colour must be at
    // least half of its alpha and the destination colour above a quarter of its own. With sa = 200
    // and sc = 100 the first holds; with da = 200 and dc = 50 the second fails and the channel is
    // skipped.
    case kTsGPixelOperationBlendSoftLight: return 2 * sc >= sa && 4 * dc > da;
    default: return true;
    }
}

// Largest channel difference between the engine's combiner and [p_actual].
int max_difference(int32_t p_operation, const std::vector<uint32_t> &p_actual)
{
    // p_actual must be in the order of pixels(), since results are matched by index. A skipped
    // channel counts as no difference.
    const RandomPixels &t_in = pixels();
    int t_max = 0;
    for (size_t i = 0; i < p_actual.size(); i++)
    {
        // The combiner takes the destination first and the source second.
        uint32_t t_ours = TsGPixelCombine(p_operation, t_in.dst[i], t_in.src[i]);
        for (int c = 0; c < 4; c++)
        {
            if (!comparable(p_operation, t_in.src[i], t_in.dst[i], c))
                continue;
            // The channels become signed before the subtraction; as unsigned values 3 - 5 would
            // wrap to a huge number instead of giving a difference of 2.
            int t_diff = std::abs((int)((t_ours >> (8 * c)) & 0xff) - (int)((p_actual[i] >> (8 * c)) & 0xff));
            if (t_diff > t_max)
                t_max = t_diff;
        }
    }
    return t_max;
}

// Compositing overwrites the destination, so both pixel sets are copied first and the changed copy
// is returned.
std::vector<uint32_t> pixman_composite(pixman_op_t p_op)
{
    std::vector<uint32_t> t_src = pixels().src, t_dst = pixels().dst;
    // The image uses the vector's memory directly, so the vector must not be resized while the
    // image exists.
    pixman_image_t *t_s = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, t_src.data(), kWidth * 4);
    pixman_image_t *t_d = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, t_dst.data(), kWidth * 4);
    pixman_image_composite32(p_op, t_s, nullptr, t_d, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    pixman_image_unref(t_s);
    pixman_image_unref(t_d);
    return t_dst;
}

// The same composite through Cairo, with the operator given as the integer that TsGTransferMode
// carries. CAIRO_FORMAT_ARGB32 is premultiplied and held in native-endian words, so the pixels
// need no conversion.
std::vector<uint32_t> cairo_composite(int32_t p_operator)
{
    std::vector<uint32_t> t_src = pixels().src, t_dst = pixels().dst;
    cairo_surface_t *t_s = cairo_image_surface_create_for_data((unsigned char *)t_src.data(), CAIRO_FORMAT_ARGB32, kWidth, kHeight, kWidth * 4);
    cairo_surface_t *t_d = cairo_image_surface_create_for_data((unsigned char *)t_dst.data(), CAIRO_FORMAT_ARGB32, kWidth, kHeight, kWidth * 4);
    cairo_t *t_cr = cairo_create(t_d);
    cairo_set_operator(t_cr, (cairo_operator_t)p_operator);
    cairo_set_source_surface(t_cr, t_s, 0, 0);
    cairo_paint(t_cr);
    cairo_destroy(t_cr);
    // Cairo may hold back drawing, so the surface is flushed before t_dst is read.
    cairo_surface_flush(t_d);
    // The surfaces borrow the vectors' memory and are destroyed while both vectors still exist.
    cairo_surface_destroy(t_d);
    cairo_surface_destroy(t_s);
    return t_dst;
}

// Pairs an engine operation number with pixman's operator and the largest channel difference
// allowed, in steps of 1/255.
struct PixmanCase
{
    int32_t operation;
    pixman_op_t op;
    int tolerance; // 0 where pixman rounds exactly as the engine does
};

TEST(BlendModes, InkOperationsMatchPixman)
{
    const PixmanCase k_cases[] = {
        {24, PIXMAN_OP_CLEAR, 0}, {25, PIXMAN_OP_SRC, 0}, {26, PIXMAN_OP_DST, 0},
        {27, PIXMAN_OP_OVER, 0}, {28, PIXMAN_OP_OVER_REVERSE, 0}, {29, PIXMAN_OP_IN, 0},
        {30, PIXMAN_OP_IN_REVERSE, 0}, {31, PIXMAN_OP_OUT, 0}, {32, PIXMAN_OP_OUT_REVERSE, 0},
        // pixman rounds the two products of these separately.
        {33, PIXMAN_OP_ATOP, 2}, {34, PIXMAN_OP_ATOP_REVERSE, 2}, {35, PIXMAN_OP_XOR, 2},
        {36, PIXMAN_OP_ADD, 0}, {37, PIXMAN_OP_MULTIPLY, 2}, {38, PIXMAN_OP_SCREEN, 0},
        {39, PIXMAN_OP_OVERLAY, 0}, {40, PIXMAN_OP_DARKEN, 0}, {41, PIXMAN_OP_LIGHTEN, 0},
        {42, PIXMAN_OP_COLOR_DODGE, 2}, {43, PIXMAN_OP_COLOR_BURN, 2}, {44, PIXMAN_OP_HARD_LIGHT, 0},
        {45, PIXMAN_OP_SOFT_LIGHT, 2}, {46, PIXMAN_OP_DIFFERENCE, 2}, {47, PIXMAN_OP_EXCLUSION, 0},
    };
    for (const PixmanCase &c : k_cases)
        EXPECT_LE(max_difference(c.operation, pixman_composite(c.op)), c.tolerance) << "operation " << c.operation;
}

// The mode lookup works between Initialize and Finalize, so each test here gets freshly built
// tables. Lookup finalises them itself, so TearDown then does it a second time, and Finalize has
// to accept that.
struct BlendModesTable : ::testing::Test
{
    void SetUp() override { ASSERT_TRUE(TsGBlendModesInitialize()); }
    void TearDown() override { TsGBlendModesFinalize(); }
};

// Every mode that Cairo applies gives, through Cairo, the result of the
// mode's own pixel operation: the mapping picks the right operator.
TEST_F(BlendModesTable, CairoOperatorsGiveEachModesArithmetic)
{
    // Counts the modes really compared. Without it the test would pass even if the skip below
    // dropped every mode.
    int t_cairo_modes = 0;
    for (int32_t t_mode = 0; t_mode < kTsGBlendModeCount; t_mode++)
    {
        TsGTransferMode t_transfer;
        // The lookup is tested first, so the kind is read only when t_transfer was filled in.
        if (!TsGBlendModeToTransferMode((TsGBlendMode)t_mode, t_transfer) || t_transfer.kind != kTsGTransferKindCairoOperator)
            continue;
        t_cairo_modes++;
        int32_t t_operation = TsGBlendModeGetPixelOperation((TsGBlendMode)t_mode);
        // The operator chosen for Cairo and the engine's own pixel operation come from separate
        // lookups, so a wrong entry in either shows up here; 2 allows for rounding.
        EXPECT_LE(max_difference(t_operation, cairo_composite(t_transfer.cairo_operator)), 2) << "mode " << t_mode;
    }
    EXPECT_EQ(t_cairo_modes, 18);
}

TEST_F(BlendModesTable, Lookup)
{
    TsGTransferMode t_transfer;
    // Besides modes without a transfer, this tries -1 and 1000, which must be refused rather than
    // used as an index.
    for (int32_t t_mode : {11, 24, 25, 26, 27, 54, -1, 1000})
        EXPECT_FALSE(TsGBlendModeToTransferMode((TsGBlendMode)t_mode, t_transfer)) << t_mode;
    // Multiply and the operators Cairo leaves unbounded go through combiners.
    for (int32_t t_mode : {3, 4, 7, 9, 13, 28, 38, 53})
    {
        // An assertion, because after a failed lookup t_transfer could still hold the previous
        // mode's values.
        ASSERT_TRUE(TsGBlendModeToTransferMode((TsGBlendMode)t_mode, t_transfer)) << t_mode;
        EXPECT_EQ(t_transfer.kind, kTsGTransferKindCombiner) << t_mode;
        EXPECT_EQ(t_transfer.operation, TsGBlendModeGetPixelOperation((TsGBlendMode)t_mode));
    }
    ASSERT_TRUE(TsGBlendModeToTransferMode(kTsGBlendModeSoftLight, t_transfer));
    EXPECT_EQ(t_transfer.cairo_operator, (int32_t)CAIRO_OPERATOR_SOFT_LIGHT);
    ASSERT_TRUE(TsGBlendModeToTransferMode(kTsGBlendModeHardLight, t_transfer));
    EXPECT_EQ(t_transfer.cairo_operator, (int32_t)CAIRO_OPERATOR_HARD_LIGHT);
    // Copy is expected to give Cairo's OVER, not its SOURCE operator.
    ASSERT_TRUE(TsGBlendModeToTransferMode(kTsGBlendModeCopy, t_transfer));
    EXPECT_EQ(t_transfer.cairo_operator, (int32_t)CAIRO_OPERATOR_OVER);

    // Once the tables are gone, even the plain source-over lookup must fail.
    TsGBlendModesFinalize();
    EXPECT_FALSE(TsGBlendModeToTransferMode(kTsGBlendModeSourceOver, t_transfer));
}

// These lookups run without the fixture, so they must work when TsGBlendModesInitialize has not
// been called.
TEST(BlendModes, OperationAndInkTables)
{
    EXPECT_EQ(TsGBlendModeGetPixelOperation(kTsGBlendModeLegacyCopy), kTsGPixelOperationSrcCopy);
    // 60 and -1 have no operation of their own and fall back to source-over.
    EXPECT_EQ(TsGBlendModeGetPixelOperation((TsGBlendMode)60), kTsGPixelOperationBlendSrcOver);
    EXPECT_EQ(TsGBlendModeGetPixelOperation((TsGBlendMode)-1), kTsGPixelOperationBlendSrcOver);
    EXPECT_EQ(TsGBlendModeGetPixelOperation(kTsGBlendModeMultiply), kTsGPixelOperationBlendMultiply);
    EXPECT_EQ(TsGBlendModeGetPixelOperation(kTsGBlendModeLegacyTransparent), kTsGPixelOperationTransparent);
    EXPECT_EQ(TsGBlendModeGetPixelOperation(kTsGBlendModeLegacyBlendDst), kTsGPixelOperationBlendDst);

    // An ink without a mode falls back to source-over too, however large its number.
    for (uint32_t t_ink : {3u, 16u, 17u, 29u, 50u, 1000u})
        EXPECT_EQ(TsGBlendModeFromInk(t_ink), kTsGBlendModeSourceOver) << t_ink;
    EXPECT_EQ(TsGBlendModeFromInk(26), kTsGBlendModeClear);
    EXPECT_EQ(TsGBlendModeFromInk(0), kTsGBlendModeLegacyClear);
    EXPECT_EQ(TsGBlendModeFromInk(22), kTsGBlendModeLegacyTransparent);
    EXPECT_EQ(TsGBlendModeFromInk(46), kTsGBlendModeHardLight);
    EXPECT_EQ(TsGBlendModeFromInk(47), kTsGBlendModeSoftLight);
    EXPECT_EQ(TsGBlendModeFromInk(49), kTsGBlendModeExclusion);
    // No ink selects these modes.
    for (uint32_t t_ink = 0; t_ink < 50; t_ink++)
        for (int32_t t_mode : {1, 11, 24, 25, 26, 27, 31})
            EXPECT_NE(TsGBlendModeFromInk(t_ink), t_mode) << t_ink;
}

// Coverage mixes a combiner's result with the old pixel; no coverage leaves
// the pixel alone even where the operation would change it.
TEST(BlendModes, CoverageMixedComposite)
{
    uint32_t t_dst[3] = {0xff204060, 0xff204060, 0xff204060};
    const uint32_t t_src[3] = {0xff000000, 0xff000000, 0xff000000};
    // The three values cover no coverage, full coverage and a mix of both pixels.
    const uint8_t t_mask[3] = {0, 255, 128};
    // The pixel strides are in bytes, 3 pixels * 4 = 12, while the mask has one byte per pixel and
    // so a stride of 3.
    TsGTransferModeComposite(kTsGPixelOperationReverse, t_dst, 12, t_src, 12, t_mask, 3, 3, 1);
    EXPECT_EQ(t_dst[0], 0xff204060u);
    // With a black source, each colour is the inverse of the old one: 0xff - 0x20 = 0xdf, 0xff -
    // 0x40 = 0xbf, 0xff - 0x60 = 0x9f.
    EXPECT_EQ(t_dst[1], 0xffdfbf9fu);
    // d255(128 * 0xdf + 127 * 0x20) and so on, alpha mixed too.
    EXPECT_EQ(t_dst[2], 0xff808080u);
}

// Every operation's coverage-mixed composite is that operation's combiner.
TEST(BlendModes, CoverageMixedCompositeOfEveryOperation)
{
    const RandomPixels &t_in = pixels();
    std::vector<uint8_t> t_mask(kWidth);
    // A third of the mask is 0, a third 255, and the rest takes the values 2, 5 and so on up to
    // 254.
    for (int x = 0; x < kWidth; x++)
        t_mask[x] = (uint8_t)(x % 3 == 0 ? 0 : x % 3 == 1 ? 255 : x);
    for (int32_t t_op = 0; t_op < kTsGPixelOperationCount; t_op++)
    {
        // Each operation starts from a new copy of the first row, because the composite overwrites
        // it.
        std::vector<uint32_t> t_dst(t_in.dst.begin(), t_in.dst.begin() + kWidth);
        TsGTransferModeComposite(t_op, t_dst.data(), kWidth * 4, t_in.src.data(), kWidth * 4, t_mask.data(), 0, kWidth, 1);
        for (int x = 0; x < kWidth; x++)
        {
            uint32_t d = t_in.dst[x], r = TsGPixelCombine(t_op, d, t_in.src[x]), c = t_mask[x], t_expected = 0;
            for (int i = 0; i < 4; i++)
            {
                uint32_t t = ((r >> (8 * i)) & 0xff) * c + ((d >> (8 * i)) & 0xff) * (255 - c);
                // Rounded division by 255 without dividing: for t = 32608, t + 128 is 32736, its
                // high part 127 is added to make 32863, and the shift gives 128.
                t_expected |= ((t + 128 + ((t + 128) >> 8)) >> 8) << (8 * i);
            }
            // The ends are compared with the untouched pixel and the plain combiner result, so
            // they must match exactly. The assertion stops the test at the first wrong pixel.
            ASSERT_EQ(t_dst[x], c == 0 ? d : c == 255 ? r : t_expected) << "operation " << t_op << " pixel " << x;
        }
    }
}

} // namespace
