// Random drawing: long random sequences of context operations with hostile
// values (NaN, infinities, huge and negative sizes, singular transforms,
// unbalanced saves, restores, begins and ends) over pixels fenced by guard
// words: nothing may crash or write outside the pixels.

#include "graphics/graphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
// The memory is 28 rows of 27 words: 4 guard rows, 20 pixel rows and 4 guard rows, with 3 guard
// words after the 24 pixels of a row. A write just left of a row lands in the guard words that end
// the row before it, so one set of columns covers both sides.
constexpr uint32_t kWidth = 24, kHeight = 20, kGuardColumns = 3, kGuardRows = 4;
constexpr uint32_t kGuard = 0xDEADBEEF;

// Picks an index from 0 to 42: those below 14 choose a special value, the other 29 give an
// ordinary number between -10 and 40. About a third of the arguments are thus special, and the
// rest lie on or near the 24 by 20 pixels.
float Hostile(std::mt19937 &p_random)
{
    // 3e38 is close to the float limit, so doubling it overflows to infinity; the square of 1e-30
    // underflows to zero.
    static const float s_values[] = {0, 1, -1, 0.5f, 7.25f, -13, 30, 1e6f, -1e9f, 3e38f, NAN, INFINITY, -INFINITY, 1e-30f};
    std::uniform_int_distribution<int> t_pick(0, 3 * int(sizeof(s_values) / sizeof(s_values[0])));
    int t_index = t_pick(p_random);
    if (t_index < int(sizeof(s_values) / sizeof(s_values[0])))
        return s_values[t_index];
    return std::uniform_real_distribution<float>(-10, 40)(p_random);
}
} // namespace

TEST(GraphicsRandomDrawing, HostileSequencesStayInsideThePixels)
{
    ASSERT_TRUE(TsGraphicsInitialize());
    TsGFont t_font{};
    ASSERT_TRUE(TsGPlatformFontCreate("DejaVu Sans", false, false, 10, t_font.font));
    // Two pixels of four bytes make the stride of 8. The tile mixes opaque, translucent and fully
    // transparent pixels.
    uint32_t t_tile[4] = {0xFF102030, 0x80402010, 0, 0xFFFFFFFF};
    TsGRaster t_raster{kTsGRasterFormatARGB, 2, 2, 8, t_tile};
    TsGImageRef t_image;
    ASSERT_TRUE(TsGImageCreateWithRaster(t_raster, t_image));
    uint8_t t_alpha[9] = {0, 50, 100, 150, 200, 250, 255, 1, 2};
    TsGRaster t_mask_raster{kTsGRasterFormatA8, 3, 3, 3, t_alpha};

    const uint32_t t_stride_words = kWidth + kGuardColumns;
    // The seed is fixed so that a failing round can be run again.
    std::mt19937 t_random(42);
    // Each of the 40 * 150 = 6000 steps adds to one of these two counts. The check at the end,
    // valid steps above three times the restarts, therefore holds only with fewer than 1500
    // restarts.
    int t_restarts = 0, t_valid_steps = 0;
    for (int t_round = 0; t_round < 40; t_round++)
    {
        // Everything starts as guard and then only the pixels are zeroed; the first pixel is word
        // 4 * 27 = 108.
        std::vector<uint32_t> t_memory(size_t(t_stride_words) * (kHeight + 2 * kGuardRows), kGuard);
        uint32_t *t_pixels = t_memory.data() + size_t(kGuardRows) * t_stride_words;
        for (uint32_t y = 0; y < kHeight; y++)
            for (uint32_t x = 0; x < kWidth; x++)
                t_pixels[y * t_stride_words + x] = 0;
        TsGContextRef c;
        ASSERT_TRUE(TsGContextCreateWithPixels(kWidth, kHeight, t_stride_words * 4, t_pixels, t_round % 2 == 0, c));
        // Both bounds are included, and 27 reaches the default branch. A new case needs a higher
        // upper bound to be drawn.
        std::uniform_int_distribution<int> t_operation(0, 27);
        for (int t_step = 0; t_step < 150; t_step++)
        {
            float a = Hostile(t_random), b = Hostile(t_random), w = Hostile(t_random), h = Hostile(t_random);
            switch (t_operation(t_random))
            {
            case 0: TsGContextSave(c); break;
            case 1: TsGContextRestore(c); break;
            case 2: TsGContextTranslateCTM(c, a, b); break;
            case 3: TsGContextScaleCTM(c, a, b); break;
            case 4: TsGContextRotateCTM(c, a); break;
            case 5: TsGContextClipToRect(c, {a, b, w, h}); break;
            case 6: TsGContextSetClipToRect(c, {a, b, w, h}); break;
            case 7: TsGContextAddRectangle(c, {a, b, w, h}); TsGContextFill(c); break;
            case 8: TsGContextAddEllipse(c, {a, b}, {w, h}, 0); TsGContextFillAndStroke(c); break;
            case 9: TsGContextAddArc(c, {a, b}, {w, h}, 0, Hostile(t_random), Hostile(t_random)); TsGContextStroke(c); break;
            case 10: TsGContextSetStrokeWidth(c, a); break;
            case 11: { float d[3] = {a, b, w}; TsGContextSetStrokeDashes(c, h, d, 3); break; }
            case 12: TsGContextSetShouldAntialias(c, t_step % 2 == 0); break;
            // The remainder keeps the mode number within 0 to 59: -13 gives 13 and 1e6 gives 40.
            // NaN and infinities take the step number instead, because their remainder is NaN and
            // converting that to int is undefined.
            case 13: TsGContextSetBlendMode(c, TsGBlendMode(std::isfinite(a) ? int(std::fmod(fabsf(a), 60.0f)) : t_step % 60)); break;
            case 14: TsGContextSetOpacity(c, a); break;
            case 15: TsGContextSetFillPattern(c, t_image, TsGAffineTransform{a, 0, 0, b, w, h}, kTsGImageFilterHigh); break;
            case 16: TsGContextSetFillPaintStyle(c, kTsGPaintStyleStippled); break;
            case 17: TsGContextDrawImage(c, t_image, {a, b, w, h}, TsGImageFilter(t_step % 4)); break;
            case 18: TsGContextDrawImageWithCenter(c, t_image, {0.5f, 0.5f, 1, 1}, {a, b, w, h}, kTsGImageFilterLow); break;
            case 19: TsGContextDrawPixels(c, t_mask_raster, {a, b, w, h}, kTsGImageFilterMedium); break;
            case 20: TsGContextBegin(c, t_step % 3 == 0); break;
            // Nothing pairs this with a begin: it may come with no group open, and groups may
            // still be open when the round releases the context.
            case 21: TsGContextEnd(c); break;
            case 22:
            {
                TsGBitmapEffects e{};
                // The low five bits of the step number, so the flags run through all 32
                // combinations while every effect record stays filled in.
                e.flags = uint8_t(t_step & 0x1F);
                e.drop_shadow = TsGShadowEffect{0x80000000, kTsGBlendModeMultiply, w, 0.5f, a, b, t_step % 2 == 0};
                e.outer_glow = TsGOuterGlowEffect{0xFFFFFF00, kTsGBlendModeScreen, h, 0.3f, false};
                e.inner_shadow = TsGShadowEffect{0x80FF0000, kTsGBlendModeSourceOver, w, 0, b, a, false};
                e.inner_glow = TsGInnerGlowEffect{0xFF00FF00, kTsGBlendModeLegacyXor, h, 1, t_step % 2 == 1};
                e.color_overlay = TsGColorOverlayEffect{0x800000FF, kTsGBlendModeDifference};
                TsGContextBeginWithEffects(c, {a, b, w, h}, e);
                break;
            }
            case 23:
            {
                // Five UTF-16 units, passed as 10 bytes without the terminating zero; a Hebrew
                // letter sits between Latin ones.
                const char16_t t_text[] = u"Wq \u05E9x";
                TsGContextDrawPlatformText(c, t_text, 10, {a, b}, t_font, false);
                break;
            }
            case 24:
            {
                float t_stops[2] = {0, 1};
                uint32_t t_colours[2] = {0xFFFF0000, 0x400000FF};
                TsGContextSetFillGradient(c, TsGGradientFunction(t_step % 7), t_stops, t_colours, 2, t_step % 2 == 0, false, 2,
                                          TsGAffineTransform{w, 0, 0, h, a, b}, kTsGImageFilterNone);
                break;
            }
            case 25:
            {
                TsGRegionRef r;
                if (TsGRegionCreate(r))
                {
                    // The coordinate is brought within -100 to 100 before the cast, since
                    // converting a float that does not fit an int32_t is undefined. Only NaN
                    // differs from itself, and it becomes 0.
                    EXPECT_TRUE(TsGRegionAddRect(r, {int32_t(fmaxf(-100, fminf(100, a == a ? a : 0))), 2, 9, 7}));
                    TsGContextClipToRegion(c, r);
                    TsGRegionDestroy(r);
                }
                break;
            }
            case 26: TsGContextResetCTM(c); break;
            default: TsGContextAddDot(c, {a, b}); TsGContextClip(c); break;
            }
            // An invalid context ignores everything: start a fresh one over
            // the same pixels so that the sequence goes on drawing.
            if (!TsGContextIsValid(c))
            {
                // The old context goes first because the create call overwrites the only handle to
                // it.
                TsGContextRelease(c);
                ASSERT_TRUE(TsGContextCreateWithPixels(kWidth, kHeight, t_stride_words * 4, t_pixels, t_round % 2 == 0, c));
                t_restarts++;
            }
            else
                t_valid_steps++;
        }
        // Released before the guards are read, so that writes made during the release are checked
        // too.
        TsGContextRelease(c);
        for (uint32_t y = 0; y < kHeight + 2 * kGuardRows; y++)
            for (uint32_t x = 0; x < t_stride_words; x++)
            {
                // Coordinates here count from the start of the memory, guard rows included: a
                // failure reported at 24,4 is the word just right of the first pixel row.
                bool t_inside = y >= kGuardRows && y < kGuardRows + kHeight && x < kWidth;
                if (!t_inside)
                {
                    ASSERT_EQ(t_memory[size_t(y) * t_stride_words + x], kGuard) << "round " << t_round << " at " << x << "," << y;
                }
            }
    }
    // Most steps ran on a valid context.
    EXPECT_GT(t_valid_steps, 3 * t_restarts);
    TsGImageRelease(t_image);
    TsGPlatformFontRelease(t_font.font);
}
