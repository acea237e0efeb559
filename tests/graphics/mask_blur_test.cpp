// Mask spread and blur: the box pass, the elliptical dilation and the blur
// driver's bounds, radii and refusals.
#include "graphics/graphics-pixels.h"

#include "foundation/foundation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{

TEST(MaskBlur, BoxPassOfOnePixel)
{
    const uint8_t t_src[1] = {255};
    // The three bytes start at 1, not 0, so an output position the pass fails to write shows up as
    // a wrong value.
    uint8_t t_dst[3] = {1, 1, 1};
    EXPECT_EQ(boxBlur(t_src, 1, t_dst, 1, 1, 1, 1, false), 3u);
    // A window of three holding a single 255 averages 85 exactly; the expected 84 pins the
    // downward truncation of the pass.
    for (uint8_t v : t_dst)
        EXPECT_EQ(v, 84);
}

TEST(MaskBlur, BoxPassTransposes)
{
    // Two rows of two: (255, 0) and (0, 255), radius 0, written column-major.
    const uint8_t t_src[4] = {255, 0, 0, 255};
    uint8_t t_dst[4];
    EXPECT_EQ(boxBlur(t_src, 2, t_dst, 0, 0, 2, 2, true), 2u);
    EXPECT_EQ(t_dst[0], 255);
    EXPECT_EQ(t_dst[1], 0);
    EXPECT_EQ(t_dst[2], 0);
    EXPECT_EQ(t_dst[3], 255);
}

// With no weight on the outer window the blended pass is the box pass of
// radius r - 1, one position later; with full weight it comes near radius r.
TEST(MaskBlur, InterpolatingPassBlendsNeighbouringRadii)
{
    const uint8_t t_src[5] = {255, 40, 0, 200, 90};
    // A pass of radius r widens a row by r on both sides, so five pixels become 7 at radius 1 and
    // 9 at radius 2.
    uint8_t t_inner[5 + 2 * 1], t_blend[5 + 2 * 2], t_outer[5 + 2 * 2];
    boxBlur(t_src, 5, t_inner, 1, 1, 5, 1, false);
    EXPECT_EQ(boxBlurInterp(t_src, 5, t_blend, 2, 5, 1, false, 0), 9u);
    EXPECT_EQ(t_blend[0], 0);
    EXPECT_EQ(t_blend[8], 0);
    for (int x = 1; x < 8; x++)
        EXPECT_EQ(t_blend[x], t_inner[x - 1]) << x;
    boxBlur(t_src, 5, t_outer, 2, 2, 5, 1, false);
    // The last argument weights the outermost pixels of the window. The tolerance of 2 allows for
    // that weight and for the rounding of two different passes.
    boxBlurInterp(t_src, 5, t_blend, 2, 5, 1, false, 254);
    for (int x = 0; x < 9; x++)
        EXPECT_NEAR(t_blend[x], t_outer[x], 2) << x;
}

TEST(MaskBlur, DilationCoversTheOpenEllipse)
{
    const uint8_t t_src[1] = {255};
    // Filling with 7 proves that the dilation writes the uncovered zeros itself and does not rely
    // on a cleared buffer.
    std::vector<uint8_t> t_dst(5 * 5, 7);
    uint32_t w, h;
    ASSERT_TRUE(dilateDistanceXY(t_src, 1, t_dst.data(), 2, 2, 1, 1, w, h));
    EXPECT_EQ(w, 5u);
    EXPECT_EQ(h, 5u);
    for (int y = 0; y < 5; y++)
        for (int x = 0; x < 5; x++)
        {
            // A pixel is covered when its offset lies strictly inside the ellipse. With both radii
            // 2, offset (1,1) gives 1/4 + 1/4, below 1, and is set; offset (2,0) gives exactly 1
            // and stays 0. That leaves the middle 3 by 3 block.
            bool t_inside = x >= 1 && x <= 3 && y >= 1 && y <= 3;
            EXPECT_EQ(t_dst[y * 5 + x], t_inside ? 255 : 0) << x << "," << y;
        }
}

TEST(MaskBlur, DilationWithOneRadiusZeroSpreadsAlongTheOther)
{
    const uint8_t t_src[1] = {255};
    std::vector<uint8_t> t_dst(7, 0);
    uint32_t w, h;
    ASSERT_TRUE(dilateDistanceXY(t_src, 1, t_dst.data(), 3, 0, 1, 1, w, h));
    EXPECT_EQ(w, 7u);
    EXPECT_EQ(h, 1u);
    // The zero radius adds no rows, and the open boundary applies along the other axis: offsets up
    // to 2 are set, while offset 3 equals the radius and is not.
    const uint8_t k_expected[7] = {0, 255, 255, 255, 255, 255, 0};
    for (int x = 0; x < 7; x++)
        EXPECT_EQ(t_dst[x], k_expected[x]) << x;
}

// Owns the pixel bytes that mask.image points into. The pointer is taken once, in the constructor,
// so anything that may reallocate the vector must be followed by setting it again, and a copied
// Mask would still point at the original's bytes.
struct Mask
{
    std::vector<uint8_t> bytes;
    TsGBlurMask mask;
    Mask(int32_t p_left, int32_t p_top, uint32_t p_width, uint32_t p_height, uint32_t p_row_bytes) : bytes(p_row_bytes * p_height, 0)
    {
        mask = {bytes.data(), p_left, p_top, p_left + (int32_t)p_width, p_top + (int32_t)p_height, p_row_bytes};
    }
};

TEST(MaskBlur, ZeroSizeCopiesTheMask)
{
    // Rows are 4 bytes apart but only 3 wide. The output is packed, so the byte at index 4 (120)
    // must land at index 3, and the padding bytes 90 and 210 must not appear.
    Mask t_src(10, 20, 3, 2, 4);
    for (int i = 0; i < 8; i++)
        t_src.bytes[i] = (uint8_t)(i * 30);
    TsGBlurMask t_out;
    ASSERT_TRUE(TsGBlurBox(t_src.mask, 0, 0, 0, 0, t_out));
    EXPECT_EQ(t_out.left, 10);
    EXPECT_EQ(t_out.bottom, 22);
    EXPECT_EQ(t_out.row_bytes, 3u);
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 3; x++)
            EXPECT_EQ(t_out.image[y * 3 + x], t_src.bytes[y * 4 + x]);
    // A successful blur hands its image to the caller, who frees it with TsMemoryDeallocate.
    TsMemoryDeallocate(t_out.image);
}

TEST(MaskBlur, BlurGrowsBoundsAndKeepsCoverage)
{
    Mask t_src(0, 0, 4, 4, 4);
    for (uint8_t &b : t_src.bytes)
        b = 255;
    TsGBlurMask t_out;
    // Sizes 3 and 2 grow the 4 by 4 mask to 10 by 8, the 80 bytes summed below.
    ASSERT_TRUE(TsGBlurBox(t_src.mask, 3, 2, 0, 0, t_out));
    EXPECT_EQ(t_out.left, -3);
    EXPECT_EQ(t_out.right, 7);
    EXPECT_EQ(t_out.top, -2);
    EXPECT_EQ(t_out.bottom, 6);
    uint32_t t_sum = 0;
    for (uint32_t i = 0; i < 10 * 8; i++)
        t_sum += t_out.image[i];
    // Box passes keep the total coverage, less their truncation.
    EXPECT_LE(t_sum, 16u * 255);
    // The input sums to 4080, so truncation may lose at most a tenth, down to 3672.
    EXPECT_GE(t_sum, 16u * 255 * 9 / 10);
    EXPECT_EQ(t_out.image[0], 0);
    TsMemoryDeallocate(t_out.image);
}

TEST(MaskBlur, FullSpreadGivesTheHardDilatedShape)
{
    Mask t_src(0, 0, 1, 1, 1);
    t_src.bytes[0] = 255;
    TsGBlurMask t_out;
    // Spread 1 turns the whole size into dilation and leaves nothing to blur, hence only 0 or 255.
    // In the middle row, x = 5 is offset 2 from the centre and set; x = 6 is offset 3, on the open
    // boundary, and clear.
    ASSERT_TRUE(TsGBlurBox(t_src.mask, 3, 3, 1, 1, t_out));
    EXPECT_EQ(t_out.right - t_out.left, 7);
    for (uint32_t i = 0; i < 49; i++)
        EXPECT_TRUE(t_out.image[i] == 0 || t_out.image[i] == 255);
    EXPECT_EQ(t_out.image[3 * 7 + 3], 255);
    EXPECT_EQ(t_out.image[3 * 7 + 5], 255);
    EXPECT_EQ(t_out.image[3 * 7 + 6], 0);
    TsMemoryDeallocate(t_out.image);
}

TEST(MaskBlur, NegativeSizesBlurByTheirMagnitude)
{
    Mask t_src(0, 0, 2, 2, 2);
    t_src.bytes = {255, 255, 255, 255};
    // Assigning the list may move the vector's storage, so the view is pointed at it again.
    t_src.mask.image = t_src.bytes.data();
    TsGBlurMask t_neg, t_pos;
    ASSERT_TRUE(TsGBlurBox(t_src.mask, -2.5f, -1.0f, 0, 0, t_neg));
    ASSERT_TRUE(TsGBlurBox(t_src.mask, 2.5f, 1.0f, 0, 0, t_pos));
    EXPECT_EQ(t_neg.left, t_pos.left);
    EXPECT_EQ(t_neg.bottom, t_pos.bottom);
    // Comparing width times height bytes in one go relies on output rows having no padding.
    EXPECT_EQ(0, memcmp(t_neg.image, t_pos.image, (t_pos.right - t_pos.left) * (t_pos.bottom - t_pos.top)));
    TsMemoryDeallocate(t_neg.image);
    TsMemoryDeallocate(t_pos.image);
}

TEST(MaskBlur, BoundsOnlyAndRefusals)
{
    // A null image asks for the grown bounds alone: the call succeeds and allocates nothing, so
    // there is nothing to free.
    TsGBlurMask t_bounds = {nullptr, 0, 0, 5, 5, 5}, t_out;
    ASSERT_TRUE(TsGBlurBox(t_bounds, 2, 2, 0, 0, t_out));
    EXPECT_EQ(t_out.image, nullptr);
    EXPECT_EQ(t_out.left, -2);
    EXPECT_EQ(t_out.right, 7);

    Mask t_empty(0, 0, 0, 0, 0);
    // An empty vector may return null from data(), which would select the bounds-only case; any
    // non-null pointer makes this a real mask of zero area.
    t_empty.mask.image = (uint8_t *)"";
    EXPECT_FALSE(TsGBlurBox(t_empty.mask, 0, 0, 0, 0, t_out));
    EXPECT_EQ(t_out.image, nullptr);

    Mask t_one(0, 0, 1, 1, 1);
    EXPECT_FALSE(TsGBlurBox(t_one.mask, 1e9f, 1e9f, 0, 0, t_out));
    // 3e38 is still a finite float, so a check for infinity alone would let it through to the
    // integer conversion.
    EXPECT_FALSE(TsGBlurBox(t_one.mask, 3e38f, 1, 0, 0, t_out));
    EXPECT_FALSE(TsGBlurBox(t_one.mask, INFINITY, 1, 0, 0.5f, t_out));
    EXPECT_FALSE(TsGBlurBox(t_one.mask, 1, -INFINITY, 1, 1, t_out));
    // NaN sizes blur by nothing.
    ASSERT_TRUE(TsGBlurBox(t_one.mask, NAN, NAN, 0.5f, 0.5f, t_out));
    EXPECT_EQ(t_out.right - t_out.left, 1);
    TsMemoryDeallocate(t_out.image);
    // The right edge already sits at INT32_MAX, so growing it by 4 would overflow.
    TsGBlurMask t_far = {t_one.bytes.data(), INT32_MAX - 1, 0, INT32_MAX, 1, 1};
    EXPECT_FALSE(TsGBlurBox(t_far, 4, 4, 0, 0, t_out));
    // Right is less than left: the width is -1, which would become a huge count if taken as
    // unsigned.
    TsGBlurMask t_inverted = {t_one.bytes.data(), 5, 0, 4, 1, 1};
    EXPECT_FALSE(TsGBlurBox(t_inverted, 1, 1, 0, 0, t_out));
}

} // namespace

namespace
{

// Random masks, sizes and spreads: the result covers exactly the grown
// bounds, and no pass writes outside it (the sanitizer build checks).
TEST(MaskBlur, RandomMasks)
{
    // The fixed seed makes a failing round repeatable.
    std::mt19937 t_rng(107);
    for (int t_round = 0; t_round < 60; t_round++)
    {
        uint32_t w = 1 + t_rng() % 12, h = 1 + t_rng() % 12, t_stride = w + t_rng() % 3;
        // The cast comes before the subtraction because the generator's result is unsigned and
        // would wrap; origins run from -50 to 49.
        Mask t_src((int32_t)(t_rng() % 100) - 50, (int32_t)(t_rng() % 100) - 50, w, h, t_stride);
        for (uint8_t &b : t_src.bytes)
            b = t_rng() % 3 == 0 ? 0 : (uint8_t)t_rng();
        // Sizes run from -10.0 to 9.9 in tenths, so negative, zero and fractional radii all come
        // up.
        float t_x_size = (float)((int)(t_rng() % 200) - 100) / 10.0f, t_y_size = (float)((int)(t_rng() % 200) - 100) / 10.0f;
        // About half the rounds use the same spread on both axes; the others draw the vertical one
        // separately, from 0 to 1.
        float t_x_spread = (float)(t_rng() % 11) / 10.0f, t_y_spread = t_rng() % 2 ? t_x_spread : (float)(t_rng() % 11) / 10.0f;
        TsGBlurMask t_out;
        ASSERT_TRUE(TsGBlurBox(t_src.mask, t_x_size, t_y_size, t_x_spread, t_y_spread, t_out));
        EXPECT_EQ(t_out.row_bytes, (uint32_t)(t_out.right - t_out.left));
        EXPECT_GE(t_out.right - t_out.left, (int32_t)w);
        // Symmetric growth.
        EXPECT_EQ(t_src.mask.left - t_out.left, t_out.right - t_src.mask.right);
        EXPECT_EQ(t_src.mask.top - t_out.top, t_out.bottom - t_src.mask.bottom);
        TsMemoryDeallocate(t_out.image);
    }
}

} // namespace
