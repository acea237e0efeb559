// The export dispatch: alpha flattened over black, palettes chosen at the
// colour depth their count gives (one entry kept for transparency), every
// pixel mapped to its nearest entry, each format's writer, the PBM mask,
// and quantised GIF and PNG exports read back by PIL.

#include "images/quantize_export.h"

#include "images/quantise.h"
#include "image_peer.h"

#include <cstring>
#include <set>

using image_peer::Bitmap;

namespace
{

TsColor Color(uint8_t r, uint8_t g, uint8_t b)
{
    return TsColor{0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | b, uint16_t(r * 257), uint16_t(g * 257),
                   uint16_t(b * 257), 0};
}

uint32_t Word(const TsColor &c)
{
    return 0xFF000000u | uint32_t(c.red >> 8) << 16 | uint32_t(c.green >> 8) << 8 | (c.blue >> 8);
}

struct Indexed
{
    TsImageIndexedBitmap *bitmap = nullptr;
    ~Indexed() { TsImageFreeIndexedBitmap(bitmap); }
    uint8_t At(uint32_t x, uint32_t y) const { return bitmap->data[size_t(y) * bitmap->stride + x]; }
};

// The index of the entry nearest to [p_pixel] among the first [p_count]
// (squared distance, the lower index on ties): computed here on its own.
uint32_t Nearest(uint32_t p_pixel, const TsColor *p_palette, uint32_t p_count)
{
    uint32_t t_best = 0;
    int64_t t_best_distance = INT64_MAX;
    for (uint32_t i = 0; i < p_count; i++)
    {
        int64_t dr = int64_t((p_pixel >> 16) & 0xFF) - (p_palette[i].red >> 8);
        int64_t dg = int64_t((p_pixel >> 8) & 0xFF) - (p_palette[i].green >> 8);
        int64_t db = int64_t(p_pixel & 0xFF) - (p_palette[i].blue >> 8);
        int64_t d = dr * dr + dg * dg + db * db;
        if (d < t_best_distance)
        {
            t_best_distance = d;
            t_best = i;
        }
    }
    return t_best;
}

// A picture of many colours, some of them see-through when [p_holes].
std::vector<uint32_t> Picture(uint32_t w, uint32_t h, bool p_holes)
{
    std::vector<uint32_t> t_pixels = image_peer::SmoothPicture(w, h);
    if (p_holes)
        for (uint32_t y = 0; y < h; y++)
            for (uint32_t x = 0; x < w; x++)
                if ((x + y) % 7 == 0)
                    t_pixels[size_t(y) * w + x] = 0x00000000;
    return t_pixels;
}

} // namespace

TEST(QuantizeExport, FlatteningCompositesPartialAlphaOverBlack)
{
    struct
    {
        uint32_t in;
        bool keep;
        uint32_t out;
    } const kCases[] = {
        // Pure red at alpha 128: red 255 × 128 / 255 = 128, opaque.
        {0x80FF0000, true, 0xFF800000},
        {0x80FF0000, false, 0xFF800000},
        // 200 × 51 / 255 = 40 exactly; 100 × 51 / 255 = 20; 1 × 51 / 255 = 0.2 rounds to 0.
        {0x33C86401, false, 0xFF281400},
        // 3 × 170 / 255 = 2 exactly; 255 × 1 / 255 = 1.
        {0xAA030303, true, 0xFF020202},
        {0x01FFFFFF, true, 0xFF010101},
        // Fully transparent: kept as 0, or opaque black.
        {0x00123456, true, 0x00000000},
        {0x00123456, false, 0xFF000000},
        {0xFF123456, false, 0xFF123456},
    };
    for (const auto &t_case : kCases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << t_case.in << (t_case.keep ? " keeping" : ""));
        // With one partly transparent pixel beside it, so that the bitmap is flattened.
        Bitmap t_bitmap(image_peer::Make(2, 1, {t_case.in, 0x80808080}));
        TsImageBitmapFlattenAlpha(t_bitmap.bitmap, t_case.keep);
        EXPECT_EQ(t_bitmap.At(0, 0), t_case.out);
        EXPECT_EQ(t_bitmap.At(1, 0), 0xFF404040u);
        EXPECT_FALSE(t_bitmap->has_alpha);
        EXPECT_EQ(t_bitmap->has_transparency, t_case.out >> 24 == 0);
    }
    // Only clear and opaque pixels, transparency kept: left as they are.
    Bitmap t_binary(image_peer::Make(2, 1, {0x00123456, 0xFF654321}));
    TsImageBitmapFlattenAlpha(t_binary.bitmap, true);
    EXPECT_EQ(t_binary.At(0, 0), 0x00123456u);
    EXPECT_TRUE(t_binary->has_transparency);
    TsImageBitmapFlattenAlpha(t_binary.bitmap, false);
    EXPECT_EQ(t_binary.At(0, 0), 0xFF000000u);
    EXPECT_FALSE(t_binary->has_transparency);
}

TEST(QuantizeExport, TheColourCountGivesTheDepthAndTransparencyTakesAnEntry)
{
    EXPECT_EQ(TsImagePaletteDepthForCount(1), 1u);
    EXPECT_EQ(TsImagePaletteDepthForCount(2), 1u);
    EXPECT_EQ(TsImagePaletteDepthForCount(3), 2u);
    EXPECT_EQ(TsImagePaletteDepthForCount(4), 2u);
    EXPECT_EQ(TsImagePaletteDepthForCount(5), 4u);
    EXPECT_EQ(TsImagePaletteDepthForCount(16), 4u);
    EXPECT_EQ(TsImagePaletteDepthForCount(17), 8u);
    EXPECT_EQ(TsImagePaletteDepthForCount(256), 8u);

    struct
    {
        uint32_t count;
        bool holes;
        uint32_t colours;      // entries before the transparent one
        uint32_t palette_size; // all of them
    } const kCases[] = {
        {2, true, 1, 2},    {2, false, 2, 2},     {4, true, 3, 4},     {4, false, 4, 4},
        {16, true, 15, 16}, {16, false, 16, 16},  {17, true, 17, 18},  {17, false, 17, 17},
        {255, true, 255, 256}, {256, true, 255, 256}, {256, false, 256, 256},
    };
    const uint32_t w = 64, h = 48;
    for (const auto &t_case : kCases)
    {
        SCOPED_TRACE(testing::Message() << t_case.count << (t_case.holes ? " colours with holes" : " colours"));
        std::vector<uint32_t> t_pixels = Picture(w, h, t_case.holes);
        Bitmap t_bitmap(image_peer::Make(w, h, t_pixels));
        TsImagePaletteSettings t_settings = {kTsImagePaletteTypeOptimal, nullptr, t_case.count};
        Indexed t_indexed;
        ASSERT_TRUE(TsImageQuantizeColors(t_bitmap.bitmap, t_settings, false, true, t_indexed.bitmap));
        EXPECT_EQ(t_indexed.bitmap->palette_size, t_case.palette_size);
        if (t_case.holes)
            EXPECT_EQ(t_indexed.bitmap->transparent_index, t_case.colours);
        else
            EXPECT_GE(t_indexed.bitmap->transparent_index, t_indexed.bitmap->palette_size);
        // Every visible pixel takes the entry nearest to it, every hole the
        // transparent one.
        for (uint32_t y = 0; y < h; y++)
            for (uint32_t x = 0; x < w; x++)
            {
                uint32_t t_pixel = t_pixels[size_t(y) * w + x];
                if (t_pixel >> 24 == 0)
                    ASSERT_EQ(t_indexed.At(x, y), t_case.colours) << x << "," << y;
                else
                    ASSERT_EQ(t_indexed.At(x, y), Nearest(t_pixel, t_indexed.bitmap->palette, t_case.colours))
                        << x << "," << y;
            }
    }
}

TEST(QuantizeExport, WithoutKeepingTransparencyHolesAreBlackAndEveryEntryIsAColour)
{
    std::vector<uint32_t> t_pixels = Picture(20, 10, true);
    Bitmap t_bitmap(image_peer::Make(20, 10, t_pixels));
    TsImagePaletteSettings t_settings = {kTsImagePaletteTypeOptimal, nullptr, 4};
    Indexed t_indexed;
    ASSERT_TRUE(TsImageQuantizeColors(t_bitmap.bitmap, t_settings, false, false, t_indexed.bitmap));
    EXPECT_EQ(t_indexed.bitmap->palette_size, 4u);
    EXPECT_GE(t_indexed.bitmap->transparent_index, 4u);
    // The holes were flattened to black and mapped like any black pixel.
    uint32_t t_black = Nearest(0xFF000000, t_indexed.bitmap->palette, 4);
    EXPECT_EQ(t_indexed.At(0, 0), t_black);
    EXPECT_EQ(t_indexed.At(7, 0), t_black);
}

TEST(QuantizeExport, TheWebSafePaletteMapsEachChannelToItsNearestMultipleOf51)
{
    const uint32_t w = 64, h = 48;
    std::vector<uint32_t> t_pixels = Picture(w, h, false);
    Bitmap t_bitmap(image_peer::Make(w, h, t_pixels));
    TsImagePaletteSettings t_settings = {kTsImagePaletteTypeWebSafe, nullptr, 0};
    Indexed t_indexed;
    ASSERT_TRUE(TsImageQuantizeColors(t_bitmap.bitmap, t_settings, false, true, t_indexed.bitmap));
    EXPECT_EQ(t_indexed.bitmap->palette_size, 216u);
    // The squared distance adds up per channel, so the nearest web-safe
    // colour rounds each channel to the nearest of 0, 51 ... 255.
    auto t_round = [](uint32_t v) { return (v + 25) / 51 * 51; };
    for (uint32_t y = 0; y < h; y++)
        for (uint32_t x = 0; x < w; x++)
        {
            uint32_t p = t_pixels[size_t(y) * w + x];
            uint32_t t_expected = 0xFF000000u | t_round((p >> 16) & 0xFF) << 16 | t_round((p >> 8) & 0xFF) << 8 | t_round(p & 0xFF);
            ASSERT_EQ(Word(t_indexed.bitmap->palette[t_indexed.At(x, y)]), t_expected) << x << "," << y;
        }
}

TEST(QuantizeExport, GivenColoursAreTakenAsFarAsTheDepthHoldsThem)
{
    std::vector<TsColor> t_colours;
    for (uint32_t i = 0; i < 5; i++)
        t_colours.push_back(Color(uint8_t(i * 60), uint8_t(255 - i * 60), 0));
    std::vector<uint32_t> t_pixels = Picture(16, 16, true);
    Bitmap t_bitmap(image_peer::Make(16, 16, t_pixels));
    // Five colours give 4 bits: all five, then the transparent entry.
    TsImagePaletteSettings t_settings = {kTsImagePaletteTypeCustom, t_colours.data(), 5};
    Indexed t_indexed;
    ASSERT_TRUE(TsImageQuantizeColors(t_bitmap.bitmap, t_settings, false, true, t_indexed.bitmap));
    EXPECT_EQ(t_indexed.bitmap->palette_size, 6u);
    EXPECT_EQ(t_indexed.bitmap->transparent_index, 5u);
    for (uint32_t i = 0; i < 5; i++)
        EXPECT_EQ(Word(t_indexed.bitmap->palette[i]), t_colours[i].pixel) << i;
    // Two colours with transparency: 1 bit, so only the first of them.
    Indexed t_two;
    t_settings.count = 2;
    ASSERT_TRUE(TsImageQuantizeColors(t_bitmap.bitmap, t_settings, false, true, t_two.bitmap));
    EXPECT_EQ(t_two.bitmap->palette_size, 2u);
    EXPECT_EQ(t_two.bitmap->transparent_index, 1u);
    for (uint32_t y = 0; y < 16; y++)
        for (uint32_t x = 0; x < 16; x++)
            ASSERT_EQ(t_two.At(x, y), t_pixels[size_t(y) * 16 + x] >> 24 == 0 ? 1 : 0);

    // No palette, or a custom one with no colours, quantises nothing.
    Indexed t_none;
    EXPECT_FALSE(TsImageQuantizeColors(t_bitmap.bitmap, TsImagePaletteSettings{kTsImagePaletteTypeNone, nullptr, 0}, false,
                                       true, t_none.bitmap));
    EXPECT_FALSE(TsImageQuantizeColors(t_bitmap.bitmap, TsImagePaletteSettings{kTsImagePaletteTypeCustom, nullptr, 3}, false,
                                       true, t_none.bitmap));
    EXPECT_FALSE(TsImageQuantizeColors(t_bitmap.bitmap, TsImagePaletteSettings{kTsImagePaletteTypeOptimal, nullptr, 0}, false,
                                       true, t_none.bitmap));
}

TEST(QuantizeExport, EachFormatCodeChoosesItsWriter)
{
    Bitmap t_bitmap(image_peer::Make(3, 2, {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0, 0xFFD0E0F0, 0xFF000000}));
    struct
    {
        uint32_t format;
        const char *start;
        size_t size; // 0: not checked
    } const kCases[] = {
        {4, "GIF8", 0},
        {5, "\xFF\xD8\xFF", 0},
        {7, "\x89PNG", 0},
        {27, "BM", 0},
        // paint, xbm, xwd and raw are PPM: "P6\n3 2\n255\n" and 18 bytes.
        {6, "P6", 0},
        {11, "P6", 0},
        {12, "P6", 0},
        {17, "P6", 0},
        // The raw byte orders: 24 bytes each, the first pixel in its order.
        {18, "\xFF\x10\x20\x30", 24},
        {19, "\xFF\x30\x20\x10", 24},
        {20, "\x10\x20\x30\xFF", 24},
        {21, "\x30\x20\x10\xFF", 24},
    };
    for (const auto &t_case : kCases)
    {
        SCOPED_TRACE(t_case.format);
        image_peer::Stream t_stream;
        uint32_t t_written = 0;
        ASSERT_TRUE(TsImageEncode(t_bitmap.bitmap, t_case.format, false, nullptr, t_stream.handle, t_written));
        std::vector<uint8_t> t_bytes = t_stream.Take();
        EXPECT_EQ(t_written, t_bytes.size());
        size_t t_length = strlen(t_case.start);
        ASSERT_GE(t_bytes.size(), t_length);
        EXPECT_EQ(std::string(t_bytes.begin(), t_bytes.begin() + t_length), std::string(t_case.start));
        if (t_case.size != 0)
            EXPECT_EQ(t_bytes.size(), t_case.size);
        if (std::string(t_case.start) == "P6")
            EXPECT_EQ(t_bytes.size(), strlen("P6\n3 2\n255\n") + 18);
    }
}

TEST(QuantizeExport, QuantisedExportsReadBackByPil)
{
    if (!image_peer::PeerAvailable())
        GTEST_FAIL() << "needs Debian's /usr/bin/python3 with PIL";
    const uint32_t w = 40, h = 30;
    std::vector<uint32_t> t_pixels = Picture(w, h, true);
    Bitmap t_bitmap(image_peer::Make(w, h, t_pixels));
    struct
    {
        uint32_t format;
        const char *name;
        uint32_t count;
    } const kCases[] = {{4, "q.gif", 16}, {7, "q.png", 16}, {4, "q4.gif", 4}, {7, "q256.png", 256}};
    for (const auto &t_case : kCases)
    {
        SCOPED_TRACE(t_case.name);
        TsImagePaletteSettings t_settings = {kTsImagePaletteTypeOptimal, nullptr, t_case.count};
        image_peer::Stream t_stream, t_mask;
        ASSERT_TRUE(TsImageExport(t_bitmap.bitmap, t_case.format, &t_settings, false, nullptr, t_stream.handle, t_mask.handle));
        std::vector<uint8_t> t_bytes = t_stream.Take();
        image_peer::RGBA t_read;
        ASSERT_TRUE(image_peer::PeerDecode(t_bytes, t_case.name, t_read));
        ASSERT_EQ(t_read.width, w);
        ASSERT_EQ(t_read.height, h);
        // The holes stay clear; the visible pixels take at most the
        // palette's colours less the transparent entry.
        std::set<uint32_t> t_colours;
        for (uint32_t y = 0; y < h; y++)
            for (uint32_t x = 0; x < w; x++)
            {
                uint32_t t_pixel = t_read.Pixel(x, y);
                if (t_pixels[size_t(y) * w + x] >> 24 == 0)
                    ASSERT_EQ(t_pixel >> 24, 0u) << x << "," << y;
                else
                {
                    ASSERT_EQ(t_pixel >> 24, 255u) << x << "," << y;
                    t_colours.insert(t_pixel);
                }
            }
        EXPECT_LE(t_colours.size(), size_t((1u << TsImagePaletteDepthForCount(t_case.count)) - 1));
        EXPECT_GE(t_colours.size(), size_t(2));
        // The mask: a PBM of the unquantised bitmap, a set bit per opaque pixel.
        std::vector<uint8_t> t_pbm = t_mask.Take();
        std::string t_header = "P4\n40 30\n";
        ASSERT_EQ(t_pbm.size(), t_header.size() + 5 * 30);
        EXPECT_EQ(std::string(t_pbm.begin(), t_pbm.begin() + t_header.size()), t_header);
        for (uint32_t x = 0; x < w; x++)
            EXPECT_EQ((t_pbm[t_header.size() + x / 8] >> (7 - x % 8)) & 1, t_pixels[x] >> 24 == 0 ? 0 : 1) << x;
    }
}
