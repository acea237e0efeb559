// Colour quantisation: optimal palettes and their size limits, the median
// cut, the web-safe palette, colour lists, nearest-colour mapping with and
// without dither, transparent entries and the alpha dither.

#include "images/quantise.h"

#include "image_peer.h"

#include <set>

using image_peer::Bitmap;

namespace
{

// Feeds small bitmaps built from literal alpha, red, green, blue words to the palette generators,
// the colour mapper and the alpha dither, and checks the results against fixed values or bounds. A
// generated palette goes on to the mapper together with a count, and that count says how many
// entries take part, whatever the length of the array. Colours are compared as the 32-bit word
// that Word makes from the channels. Palette and Indexed release what the calls hand back, also
// when a failed ASSERT leaves the test early.
TsColor Color(uint8_t r, uint8_t g, uint8_t b)
{
    // Times 257 puts the byte into both halves of the 16-bit channel: 0x80 becomes 0x8080 and 255
    // becomes 65535, so a shift right by 8 gives the byte back.
    return TsColor{0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | b, uint16_t(r * 257), uint16_t(g * 257),
                   uint16_t(b * 257), 0};
}

// Built from the channels alone, without reading the pixel field, so that ExpectValidPalette can
// hold one against the other.
uint32_t Word(const TsColor &c)
{
    return 0xFF000000u | uint32_t(c.red >> 8) << 16 | uint32_t(c.green >> 8) << 8 | (c.blue >> 8);
}

// Every entry a valid colour: channels the 8-bit value times 257 and the
// pixel word made of them.
void ExpectValidPalette(const TsColor *p_palette, uint32_t p_count)
{
    for (uint32_t i = 0; i < p_count; i++)
    {
        // A 16-bit value divides by 257 exactly when its two bytes are equal: 0x8080 passes,
        // 0x8000 leaves 129.
        EXPECT_EQ(p_palette[i].red % 257, 0) << i;
        EXPECT_EQ(p_palette[i].green % 257, 0) << i;
        EXPECT_EQ(p_palette[i].blue % 257, 0) << i;
        EXPECT_EQ(p_palette[i].pixel, Word(p_palette[i])) << i;
    }
}

// Owns a generated array. Null asks the generator for a new one, since a pointer already set is
// filled in place; a stack array must not be put here, because the destructor would free it.
struct Palette
{
    TsColor *colors = nullptr;
    ~Palette() { TsMemoryDeleteArray(colors); }
};

struct Indexed
{
    TsImageIndexedBitmap *bitmap = nullptr;
    ~Indexed() { TsImageFreeIndexedBitmap(bitmap); }
};

} // namespace

TEST(Quantise, FewColoursComeBackSortedByBlueThenGreenThenRed)
{
    // Five distinct visible colours, with red and green twice. That is below the 256 asked for, so
    // each must come back unmerged.
    std::vector<uint32_t> t_pixels = {0xFF0000FF, 0xFFFF0000, 0xFF00FF00, 0xFF010000, 0xFF00FF00,
                                      0xFF000001, 0x00123456, 0xFFFF0000};
    Bitmap t_bitmap(image_peer::Make(4, 2, t_pixels));
    Palette t_palette;
    ASSERT_TRUE(TsImageGenerateOptimalPaletteWithWeightedPixels(t_bitmap.bitmap, 256, t_palette.colors));
    // Blue, then green, then red ascending; the transparent pixel is not counted.
    std::vector<uint32_t> t_expected = {0xFF010000, 0xFFFF0000, 0xFF00FF00, 0xFF000001, 0xFF0000FF};
    for (size_t i = 0; i < t_expected.size(); i++)
        EXPECT_EQ(Word(t_palette.colors[i]), t_expected[i]) << i;
    // The array has 256 entries for five colours, so the 251 after them must be valid colours too.
    ExpectValidPalette(t_palette.colors, 256);
}

TEST(Quantise, OneColourIsTheWeightedMean)
{
    // Red is 3 x 255 / 4 = 191.25, giving 191, and blue 255 / 4 = 63.75, giving 64: the mean is
    // rounded, not cut off.
    Bitmap t_bitmap(image_peer::Make(2, 2, {0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFF0000FF}));
    Palette t_palette;
    ASSERT_TRUE(TsImageGenerateOptimalPaletteWithWeightedPixels(t_bitmap.bitmap, 1, t_palette.colors));
    EXPECT_EQ(Word(t_palette.colors[0]), 0xFFBF0040u); // (191, 0, 64)
}

TEST(Quantise, TransparentPixelsNeverInfluenceThePalette)
{
    std::vector<uint32_t> t_pixels = image_peer::SmoothPicture(32, 16);
    Bitmap t_plain(image_peer::Make(32, 16, t_pixels));
    // The bound grows by one with each push while i grows by two, so the loop ends after 512
    // pushes, at 1024 words. The 32 x 24 bitmap has 768 pixels: the 512 of the plain picture and
    // 256 clear ones.
    for (size_t i = 0; i < t_pixels.size(); i += 2)
        t_pixels.push_back(i * 2654435761u & 0x00FFFFFFu); // alpha 0, any colour
    Bitmap t_with_clear(image_peer::Make(32, 24, t_pixels));
    Palette a, b;
    ASSERT_TRUE(TsImageGenerateOptimalPaletteWithWeightedPixels(t_plain.bitmap, 12, a.colors));
    ASSERT_TRUE(TsImageGenerateOptimalPaletteWithWeightedPixels(t_with_clear.bitmap, 12, b.colors));
    // Compared entry by entry, so the order of the palette has to agree as well as its colours.
    for (int i = 0; i < 12; i++)
        EXPECT_EQ(Word(a.colors[i]), Word(b.colors[i])) << i;
}

TEST(Quantise, PaletteSizeLimits)
{
    std::vector<uint32_t> t_pixels = image_peer::SmoothPicture(64, 64);
    Bitmap t_bitmap(image_peer::Make(64, 64, t_pixels));
    for (uint32_t n : {2u, 16u, 100u, 256u})
    {
        Palette t_palette;
        ASSERT_TRUE(TsImageGenerateOptimalPaletteWithWeightedPixels(t_bitmap.bitmap, n, t_palette.colors));
        ExpectValidPalette(t_palette.colors, n);
        std::set<uint32_t> t_distinct;
        for (uint32_t i = 0; i < n; i++)
            t_distinct.insert(Word(t_palette.colors[i]));
        // Entries may coincide, so only half must differ: at least 50 of 100.
        EXPECT_GE(t_distinct.size(), n / 2) << n; // the cut uses its entries
        Indexed t_indexed;
        // Dither is on for 16 colours only, which also checks that spread errors never push an
        // index out of range.
        ASSERT_TRUE(TsImageQuantizeImageBitmap(t_bitmap.bitmap, t_palette.colors, n, n == 16, false, t_indexed.bitmap));
        EXPECT_EQ(t_indexed.bitmap->palette_size, n);
        // Reads the data as one run without the stride, which covers the picture only while a row
        // takes exactly its 64 bytes.
        for (uint32_t i = 0; i < 64 * 64; i++)
            ASSERT_LT(t_indexed.bitmap->data[i], n);
    }
    // The caller's array is filled in place.
    TsColor t_own[4];
    TsColor *t_pointer = t_own;
    ASSERT_TRUE(TsImageGenerateOptimalPaletteWithWeightedPixels(t_bitmap.bitmap, 4, t_pointer));
    EXPECT_EQ(t_pointer, t_own);
    // A size of 0 gives nothing.
    TsColor *t_none = nullptr;
    EXPECT_FALSE(TsImageGenerateOptimalPaletteWithWeightedPixels(t_bitmap.bitmap, 0, t_none));
    EXPECT_EQ(t_none, nullptr);
    // More than 256 colours cannot be a palette.
    Palette t_big;
    ASSERT_TRUE(TsMemoryNewArray(300, t_big.colors));
    Indexed t_indexed;
    EXPECT_FALSE(TsImageQuantizeImageBitmap(t_bitmap.bitmap, t_big.colors, 300, false, false, t_indexed.bitmap));
}

TEST(Quantise, MedianCutGivesAtMostTheAskedColours)
{
    std::vector<TsWeightedPixel> t_pixels;
    // Red and green repeat after 256 steps, but blue has dropped by 128 by then, so all 500
    // colours differ. Blue ends at 255 - 249 = 6 and does not wrap. The weights run 1 to 5 and add
    // up to 1500.
    for (int i = 0; i < 500; i++)
        t_pixels.push_back(TsWeightedPixel{uint8_t(i), uint8_t(i * 7), uint8_t(255 - i / 2), uint32_t(1 + i % 5)});
    TsWeightedPixel *t_colors = nullptr;
    ASSERT_TRUE(TsImageMedianCutQuantization(t_pixels.data(), 500, 8, t_colors));
    uint64_t t_total = 0;
    for (int i = 0; i < 8; i++)
        t_total += t_colors[i].weight;
    uint64_t t_expected = 0;
    // Summed after the cut from the same array, so the cut may reorder its input but must leave
    // the weights as they were.
    for (const TsWeightedPixel &p : t_pixels)
        t_expected += p.weight;
    EXPECT_EQ(t_total, t_expected); // every pixel in exactly one box
    TsMemoryDeleteArray(t_colors);
}

TEST(Quantise, WebSafePalette)
{
    uint32_t t_count = 0;
    Palette t_palette;
    ASSERT_TRUE(TsImageGenerateWebsafePalette(t_count, t_palette.colors));
    // Has to stop the test on a wrong count, because the checks below index up to entry 215.
    ASSERT_EQ(t_count, 216u);
    // The entries checked fit an index of 36r + 6g + b, each counting steps of 51 down from white:
    // entry 1 lowers blue once, entry 6 lowers green once, and 215 = 180 + 30 + 5 is black.
    EXPECT_EQ(Word(t_palette.colors[0]), 0xFFFFFFFFu);
    EXPECT_EQ(Word(t_palette.colors[1]), 0xFFFFFFCCu);
    EXPECT_EQ(Word(t_palette.colors[6]), 0xFFFFCCFFu);
    EXPECT_EQ(Word(t_palette.colors[215]), 0xFF000000u);
    ExpectValidPalette(t_palette.colors, 216);
}

TEST(Quantise, ColourLists)
{
    // One bad line refuses the whole list, and so does an empty line between two colours. A single
    // newline at the end closes the last line and adds no colour.
    struct Case
    {
        const char *text;
        bool ok;
        uint32_t count;
        uint32_t first, last;
    } s_cases[] = {
        {"255,0,0\nblue\n0,128,0", true, 3, 0xFFFF0000, 0xFF008000},
        {"255,0,0\nno such colour\n0,128,0", false, 0, 0, 0},
        {"", false, 0, 0, 0},
        {"white\n", true, 1, 0xFFFFFFFF, 0xFFFFFFFF},
        {"black\n\nwhite", false, 0, 0, 0},
    };
    for (const Case &t_case : s_cases)
    {
        TsStringRef t_text = nullptr;
        ASSERT_TRUE(TsStringCreateWithCString(t_case.text, t_text));
        uint32_t t_count = 0;
        TsColor *t_palette = nullptr;
        bool t_ok = TsImageParseColourList(t_text, t_count, t_palette);
        TsValueRelease(t_text);
        EXPECT_EQ(t_ok, t_case.ok) << t_case.text;
        // Follows the actual result, not the expected one, so a list accepted by mistake still has
        // its palette freed.
        if (t_ok)
        {
            EXPECT_EQ(t_count, t_case.count) << t_case.text;
            EXPECT_EQ(Word(t_palette[0]), t_case.first) << t_case.text;
            EXPECT_EQ(Word(t_palette[t_count - 1]), t_case.last) << t_case.text;
            ExpectValidPalette(t_palette, t_count);
            TsMemoryDeleteArray(t_palette);
        }
    }
}

TEST(Quantise, NearestColourTiesKeepTheLowerIndex)
{
    TsColor t_palette[6] = {Color(0, 0, 0),   Color(255, 255, 255), Color(100, 0, 0),
                            Color(0, 0, 200), Color(0, 200, 0),     Color(120, 0, 0)};
    EXPECT_EQ(TsImageMapColorToPalette(0xFF6E0000, t_palette, 6), 2u); // 110: 10 from both 2 and 5
    // 0x70 is 112: 12 from entry 2 but 8 from entry 5, so the higher index wins once it is
    // strictly nearer.
    EXPECT_EQ(TsImageMapColorToPalette(0xFF700000, t_palette, 6), 5u);
    EXPECT_EQ(TsImageMapColorToPalette(0xFFFFFFFF, t_palette, 6), 1u);
    // With no entries the answer is still 0, so a caller must check the count before using it as
    // an index.
    EXPECT_EQ(TsImageMapColorToPalette(0xFFFFFFFF, t_palette, 0), 0u);

    // The same rules through the bitmap path: the tie goes to 2 again, and (0, 200, 1) is one step
    // of blue from entry 4.
    Bitmap t_bitmap(image_peer::Make(2, 1, {0xFF6E0000, 0xFF00C801}));
    Indexed t_indexed;
    ASSERT_TRUE(TsImageQuantizeImageBitmap(t_bitmap.bitmap, t_palette, 6, false, false, t_indexed.bitmap));
    EXPECT_EQ(t_indexed.bitmap->data[0], 2);
    EXPECT_EQ(t_indexed.bitmap->data[1], 4);
}

TEST(Quantise, TransparentPixelsTakeAnAppendedEntry)
{
    // One array serves both sizes: a count of 3 sees only reds 0, 1 and 2, a count of 256 sees
    // them all.
    TsColor t_palette[256];
    for (int i = 0; i < 256; i++)
        t_palette[i] = Color(uint8_t(i), 0, 0);
    Bitmap t_bitmap(image_peer::Make(3, 1, {0xFF050000, 0x00FFFFFF, 0xFF070000}));
    Indexed t_indexed;
    ASSERT_TRUE(TsImageQuantizeImageBitmap(t_bitmap.bitmap, t_palette, 3, true, true, t_indexed.bitmap));
    EXPECT_EQ(t_indexed.bitmap->palette_size, 4u);
    // The new entry goes after the given ones, so its index is the old count.
    EXPECT_EQ(t_indexed.bitmap->transparent_index, 3u);
    EXPECT_EQ(t_indexed.bitmap->data[1], 3);
    // Without the flag the pixel maps by its colour.
    Indexed t_plain;
    ASSERT_TRUE(TsImageQuantizeImageBitmap(t_bitmap.bitmap, t_palette, 3, false, false, t_plain.bitmap));
    // The clear pixel's hidden colour is white, and among reds 0, 1 and 2 the brightest is
    // nearest.
    EXPECT_EQ(t_plain.bitmap->data[1], 2);
    // A full palette leaves no room for the entry.
    Indexed t_full;
    EXPECT_FALSE(TsImageQuantizeImageBitmap(t_bitmap.bitmap, t_palette, 256, false, true, t_full.bitmap));
}

TEST(Quantise, DitheredGreyIsHalfBlackHalfWhite)
{
    std::vector<uint32_t> t_pixels(40 * 30, 0xFF808080);
    Bitmap t_bitmap(image_peer::Make(40, 30, t_pixels));
    TsColor t_palette[2] = {Color(0, 0, 0), Color(255, 255, 255)};
    Indexed t_indexed;
    ASSERT_TRUE(TsImageQuantizeImageBitmap(t_bitmap.bitmap, t_palette, 2, true, false, t_indexed.bitmap));
    EXPECT_EQ(t_indexed.bitmap->data[0], 1); // 255 is nearer to 128 than 0 is
    uint32_t t_white = 0;
    for (uint32_t i = 0; i < 40 * 30; i++)
        t_white += t_indexed.bitmap->data[i];
    // White should take about 128 / 255 of the 1200 pixels, some 602; the limits are 540 and 660.
    // The indices are 0 or 1, so their sum counts the white pixels.
    EXPECT_GT(t_white, 40u * 30 * 45 / 100);
    EXPECT_LT(t_white, 40u * 30 * 55 / 100);
    // Without dither every pixel is white.
    Indexed t_plain;
    ASSERT_TRUE(TsImageQuantizeImageBitmap(t_bitmap.bitmap, t_palette, 2, false, false, t_plain.bitmap));
    for (uint32_t i = 0; i < 40 * 30; i++)
        ASSERT_EQ(t_plain.bitmap->data[i], 1);
}

TEST(Quantise, AlphaDither)
{
    std::vector<uint32_t> t_pixels(8 * 4, 0x80336699);
    Bitmap t_bitmap(image_peer::Make(8, 4, t_pixels));
    ASSERT_TRUE(t_bitmap->has_alpha);
    ASSERT_TRUE(TsImageDitherAlphaInPlace(t_bitmap.bitmap));
    // 128 rounds up to 255 and spreads -127: the next pixel gets
    // 128 + (7 x -127 + 8) / 16 = 73, which becomes 0.
    EXPECT_EQ(t_bitmap.At(0, 0), 0xFF336699u);
    EXPECT_EQ(t_bitmap.At(1, 0), 0x00336699u);
    uint32_t t_opaque = 0;
    for (uint32_t p : image_peer::Pixels(t_bitmap.bitmap))
    {
        ASSERT_TRUE((p >> 24) == 0 || (p >> 24) == 255);
        // Only alpha may change: a pixel that turns clear keeps its colour bits.
        ASSERT_EQ(p & 0x00FFFFFF, 0x336699u);
        t_opaque += (p >> 24) == 255;
    }
    // Alpha 128 over 32 pixels averages to about 16 opaque ones, and the limits allow four either
    // way.
    EXPECT_GE(t_opaque, 12u);
    EXPECT_LE(t_opaque, 20u);
    // has_alpha stands for partial alpha, of which none is left; has_transparency stays set for
    // the pixels that became 0.
    EXPECT_FALSE(t_bitmap->has_alpha);
    EXPECT_TRUE(t_bitmap->has_transparency);
}
