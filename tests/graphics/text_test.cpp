// Text: the measure cache's table (FNV-1a against published vectors,
// eviction by count and by bytes, compaction), the measure key (what shares
// an entry and what does not, fonts flushed on release) and drawing text
// into masks clipped to the visible pixels; line widths against the advances
// of HarfBuzz's shaping tool (hb-shape, from libharfbuzz-bin).

#include "graphics/graphics-private.h"

#include "context_support.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <dlfcn.h>
#include <unistd.h>

namespace
{
uint8_t *KeyOf(const std::string &p_text)
{
    void *t_block;
    EXPECT_TRUE(TsMemoryAllocate(p_text.size(), t_block));
    memcpy(t_block, p_text.data(), p_text.size());
    return static_cast<uint8_t *>(t_block);
}
} // namespace

// Whether a library is mapped, as the loader itself answers (dlopen with
// RTLD_NOLOAD), for each library of the table, and for one another library
// loaded behind the table's back.
TEST(GraphicsLibraries, ResidentAsTheLoaderAnswers)
{
    const char *const t_names[kTsGLibraryCount] = {"libcairo.so.2", "libpixman-1.so.0", "libharfbuzz.so.0",
                                                   "libfontconfig.so.1", "libfreetype.so.6"};
    for (int i = 0; i < kTsGLibraryCount; i++)
    {
        void *t_handle = dlopen(t_names[i], RTLD_LAZY | RTLD_LOCAL | RTLD_NOLOAD);
        EXPECT_EQ(TsGLibraryIsResident(TsGLibrary(i)), t_handle != nullptr) << t_names[i];
        if (t_handle != nullptr)
            dlclose(t_handle);
    }
    void *t_handle = dlopen(t_names[kTsGLibraryHarfBuzz], RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(t_handle, nullptr) << dlerror();
    EXPECT_TRUE(TsGLibraryIsResident(kTsGLibraryHarfBuzz));
    dlclose(t_handle);
}

TEST(GraphicsCacheTable, HashIsFnv1a)
{
    // Published 32-bit FNV-1a test vectors.
    struct Case
    {
        const char *text;
        uint32_t hash;
    } t_cases[] = {
        {"", 0x811c9dc5},
        {"a", 0xe40c292c},
        {"b", 0xe70c2de5},
        {"foobar", 0xbf9cf968},
    };
    for (const Case &c : t_cases)
        EXPECT_EQ(TsGCacheTableHash(c.text, strlen(c.text)), c.hash) << c.text;
}

TEST(GraphicsCacheTable, StoresReplacesAndEvicts)
{
    TsGCacheTableRef t_table = nullptr;
    EXPECT_FALSE(TsGCacheTableCreate(0, 4, 1000, t_table));
    EXPECT_FALSE(TsGCacheTableCreate(8, 4, 24 + 16 * 8, t_table)); // no room for any key
    ASSERT_TRUE(TsGCacheTableCreate(8, 4, 1000, t_table));
    EXPECT_EQ(t_table->bytes_in_use, 24u + 16 * 8);

    uint32_t t_one = 1, t_two = 2;
    TsGCacheTableSet(t_table, KeyOf("alpha"), 5, &t_one, 4);
    TsGCacheTableSet(t_table, KeyOf("alpha"), 5, &t_two, 4);
    EXPECT_EQ(t_table->entry_count, 1u);
    const void *t_value = TsGCacheTableGet(t_table, "alpha", 5);
    ASSERT_NE(t_value, nullptr);
    EXPECT_EQ(*static_cast<const uint32_t *>(t_value), 2u);
    EXPECT_EQ(TsGCacheTableGet(t_table, "alph", 4), nullptr);

    // The entry limit evicts one entry before the next insertion.
    for (int i = 0; i < 10; i++)
    {
        std::string t_key = "key" + std::to_string(i);
        TsGCacheTableSet(t_table, KeyOf(t_key), uint32_t(t_key.size()), &t_one, 4);
        EXPECT_LE(t_table->entry_count, 4u);
    }
    EXPECT_EQ(t_table->entry_count, 4u);
    EXPECT_NE(TsGCacheTableGet(t_table, "key9", 4), nullptr);

    TsGCacheTableCompact(t_table);
    EXPECT_EQ(t_table->entry_count, 0u);
    EXPECT_EQ(t_table->bytes_in_use, 24u + 16 * 8);
    EXPECT_EQ(TsGCacheTableGet(t_table, "key9", 4), nullptr);
    TsGCacheTableSet(t_table, KeyOf("again"), 5, &t_one, 4);
    EXPECT_NE(TsGCacheTableGet(t_table, "again", 5), nullptr);
    TsGCacheTableDestroy(t_table);

    // The byte budget evicts until the bytes in use fall below it.
    ASSERT_TRUE(TsGCacheTableCreate(16, 16, 24 + 16 * 16 + 40, t_table));
    for (int i = 0; i < 12; i++)
    {
        std::string t_key = "long key number " + std::to_string(i);
        TsGCacheTableSet(t_table, KeyOf(t_key), uint32_t(t_key.size()), &t_one, 4);
    }
    EXPECT_LE(t_table->entry_count, 3u);
    EXPECT_GE(t_table->entry_count, 1u);
    TsGCacheTableDestroy(t_table);

    // With every slot taken by other keys the home slot gives way.
    ASSERT_TRUE(TsGCacheTableCreate(2, 10, 1000, t_table));
    TsGCacheTableSet(t_table, KeyOf("x"), 1, &t_one, 4);
    TsGCacheTableSet(t_table, KeyOf("y"), 1, &t_one, 4);
    TsGCacheTableSet(t_table, KeyOf("z"), 1, &t_two, 4);
    EXPECT_EQ(t_table->entry_count, 2u);
    ASSERT_NE(TsGCacheTableGet(t_table, "z", 1), nullptr);
    TsGCacheTableDestroy(t_table);
    TsGCacheTableDestroy(nullptr);
}

// The library is stopped once at the end, as the engine's shut-down does.
class GraphicsEnvironment : public ::testing::Environment
{
public:
    void TearDown() override { TsGraphicsFinalize(); }
};
const ::testing::Environment *const s_graphics_environment = ::testing::AddGlobalTestEnvironment(new GraphicsEnvironment);

class GraphicsText : public DrawingTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TsGraphicsInitialize());
        DrawingTest::SetUp();
        ASSERT_TRUE(TsGPlatformFontCreate("DejaVu Sans", false, false, 12, font.font));
        font.size = 12;
    }
    void TearDown() override
    {
        TsGPlatformFontRelease(font.font);
        DrawingTest::TearDown();
    }
    float Measure(const std::u16string &p_text, const TsGAffineTransform &p_transform = TsGAffineTransformMakeIdentity())
    {
        return TsGContextMeasurePlatformText(nullptr, p_text.data(), uindex_t(p_text.size() * 2), font, p_transform);
    }
    uint32_t Entries() const { return TsGTextMeasureCacheGetTable()->entry_count; }

    TsGFont font{};
};

TEST_F(GraphicsText, FontsAndMetrics)
{
    float t_ascent, t_descent, t_leading;
    TsGPlatformFontGetMetrics(font.font, t_ascent, t_descent, t_leading);
    EXPECT_GT(t_ascent, 8);
    EXPECT_LT(t_ascent, 14);
    EXPECT_GT(t_descent, 1);
    TsGPlatformFontRef t_bad = nullptr;
    EXPECT_FALSE(TsGPlatformFontCreate("DejaVu Sans", false, false, 0, t_bad));
    EXPECT_FALSE(TsGPlatformFontCreate("DejaVu Sans", false, false, NAN, t_bad));
    EXPECT_EQ(t_bad, nullptr);
}

TEST_F(GraphicsText, MeasurementsShareEntriesByScaleOnly)
{
    TsGTextMeasureCacheCompact();
    EXPECT_EQ(Measure(u""), 0);
    float t_width = Measure(u"Hello");
    EXPECT_GT(t_width, 20);
    EXPECT_LT(t_width, 40);
    EXPECT_EQ(Entries(), 1u);
    // Other translations, rotations or skews keep a and d: the same entry.
    EXPECT_EQ(Measure(u"Hello", TsGAffineTransformMakeTranslation(5, 7)), t_width);
    TsGAffineTransform t_skew{1, 0.5f, 0.25f, 1, 0, 0};
    EXPECT_EQ(Measure(u"Hello", t_skew), t_width);
    EXPECT_EQ(Entries(), 1u);
    Measure(u"Hello", TsGAffineTransformMakeScale(2, 2));
    EXPECT_EQ(Entries(), 2u);

    // Longer text is wider; an odd byte count measures length / 2 units but
    // keys on every byte.
    EXPECT_GT(Measure(u"Hello, world"), t_width);
    std::u16string t_text = u"Hi";
    EXPECT_GT(TsGContextMeasurePlatformText(nullptr, t_text.data(), 3, font, TsGAffineTransformMakeIdentity()), 0);

    // Sizes that differ only above bit 13 share size bits; the font id
    // still tells fonts apart.
    TsGFont t_other = font;
    t_other.size = uint16_t(font.size | 0x4000);
    uint32_t t_before = Entries();
    TsGContextMeasurePlatformText(nullptr, u"Hello", 10, t_other, TsGAffineTransformMakeIdentity());
    EXPECT_EQ(Entries(), t_before);
}

TEST_F(GraphicsText, LongTextsAreNotCached)
{
    TsGTextMeasureCacheCompact();
    std::u16string t_cached(65535 / 2, u'a');
    Measure(t_cached);
    EXPECT_EQ(Entries(), 1u);
    std::u16string t_long(65536 / 2, u'a');
    EXPECT_GT(Measure(t_long), 0);
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(GraphicsText, ReleasingAFontFlushesItsEntries)
{
    TsGTextMeasureCacheCompact();
    TsGFont t_font{};
    ASSERT_TRUE(TsGPlatformFontCreate("DejaVu Sans", true, false, 30, t_font.font));
    t_font.size = 12; // the same key fields as the fixture's font but for the id
    float t_wide = TsGContextMeasurePlatformText(nullptr, u"Hello", 10, t_font, TsGAffineTransformMakeIdentity());
    Measure(u"Hello");
    EXPECT_EQ(Entries(), 2u);
    uint64_t t_id = TsGPlatformFontGetId(t_font.font);
    TsGPlatformFontRelease(t_font.font);
    EXPECT_EQ(Entries(), 1u);

    // A new font never meets the old one's entries, wherever it lives.
    ASSERT_TRUE(TsGPlatformFontCreate("DejaVu Sans", false, false, 6, t_font.font));
    EXPECT_NE(TsGPlatformFontGetId(t_font.font), t_id);
    float t_small = TsGContextMeasurePlatformText(nullptr, u"Hello", 10, t_font, TsGAffineTransformMakeIdentity());
    EXPECT_LT(t_small, t_wide);
    TsGPlatformFontRelease(t_font.font);
}

TEST_F(GraphicsText, DrawsInTheFillColourInsideTheClip)
{
    Make(64, 24);
    uint32_t t_tile = 0xFF00FF00;
    TsGRaster t_raster{kTsGRasterFormatARGB, 1, 1, 4, &t_tile};
    TsGImageRef t_image;
    ASSERT_TRUE(TsGImageCreateWithRaster(t_raster, t_image));
    TsGContextSetFillRGBAColor(context, 1, 0, 0, 1);
    TsGContextSetFillPattern(context, t_image, TsGAffineTransformMakeIdentity(), kTsGImageFilterNone);
    context->state->fill_colour = 0xFFFF0000; // keep the colour beside the pattern
    std::u16string t_text = u"Hello";
    TsGContextDrawPlatformText(context, t_text.data(), uindex_t(t_text.size() * 2), {2, 16}, font, false);
    EXPECT_TRUE(TsGContextIsValid(context));
    int t_covered = 0;
    for (uint32_t y = 0; y < height; y++)
        for (uint32_t x = 0; x < width; x++)
        {
            uint32_t p = At(x, y);
            if (p == 0)
                continue;
            t_covered++;
            EXPECT_EQ(p & 0x0000FF00, 0u); // never the pattern's green
            EXPECT_GE(y, 2u);              // within the ascent above the baseline
            EXPECT_LE(y, 19u);
            EXPECT_LT(x, 2u + 40u);
        }
    EXPECT_GT(t_covered, 40);
    TsGImageRelease(t_image);

    // Text entirely outside the clip draws nothing and keeps the context.
    Make(64, 24);
    TsGContextClipToRect(context, {0, 0, 64, 4});
    TsGContextDrawPlatformText(context, t_text.data(), uindex_t(t_text.size() * 2), {2, 40}, font, false);
    EXPECT_TRUE(TsGContextIsValid(context));
    EXPECT_EQ(CountCovered(), 0);
    TsGContextDrawPlatformText(context, t_text.data(), 0, {2, 16}, font, false);
    EXPECT_TRUE(TsGContextIsValid(context));
}

TEST_F(GraphicsText, FractionalPositionsAndMixedDirections)
{
    Make(64, 24);
    std::u16string t_text = u"Hi";
    TsGContextSetShouldAntialias(context, true);
    TsGContextDrawPlatformText(context, t_text.data(), 4, {2.5f, 16.25f}, font, false);
    std::vector<uint32_t> t_fractional = pixels;
    Make(64, 24);
    TsGContextSetShouldAntialias(context, true);
    TsGContextDrawPlatformText(context, t_text.data(), 4, {2, 16}, font, false);
    EXPECT_NE(t_fractional, pixels); // the fraction is rasterised, not rounded away

    // Hebrew inside Latin shapes and measures as one line.
    std::u16string t_mixed = u"ab \u05E9\u05DC\u05D5\u05DD cd";
    EXPECT_GT(Measure(t_mixed), Measure(u"ab  cd"));
    Make(96, 24);
    TsGContextDrawPlatformText(context, t_mixed.data(), uindex_t(t_mixed.size() * 2), {2, 16}, font, true);
    EXPECT_TRUE(TsGContextIsValid(context));
    EXPECT_GT(CountCovered(), 20);
}

TEST_F(GraphicsText, TypefaceTextTakesUtf8)
{
    const char *t_text = "Hello";
    float t_width = TsGContextMeasureText(context, t_text, 5, 24, font.font);
    EXPECT_NEAR(t_width, 2 * Measure(u"Hello"), 1.0);
    Make(96, 32);
    TsGContextDrawText(context, t_text, 5, {2, 26}, 24, font.font);
    EXPECT_GT(CountCovered(), 60);
}

TEST_F(GraphicsText, MeasuresFromSeveralThreadsAgree)
{
    // The cache is shared: threads measuring the same texts at once get the
    // widths one thread gets alone.
    const std::u16string t_texts[4] = {u"alpha", u"beta gamma", u"\u05E9\u05DC\u05D5\u05DD", u"delta"};
    float t_alone[4];
    for (int i = 0; i < 4; i++)
        t_alone[i] = __TsGContextMeasurePlatformText(nullptr, t_texts[i].data(), uindex_t(t_texts[i].size() * 2), font,
                                                     TsGAffineTransformMakeIdentity());
    bool t_agree[4] = {true, true, true, true};
    std::vector<std::thread> t_threads;
    for (int t = 0; t < 4; t++)
        t_threads.emplace_back([&, t]() {
            for (int n = 0; n < 200; n++)
            {
                int i = (n + t) % 4;
                if (Measure(t_texts[i], TsGAffineTransformMakeScale(1 + (n % 3), 1)) != t_alone[i])
                    t_agree[t] = false;
            }
        });
    for (std::thread &t_thread : t_threads)
        t_thread.join();
    for (bool t_ok : t_agree)
        EXPECT_TRUE(t_ok);
}

TEST_F(GraphicsText, SlantedFontsWidenTheTextRectangle)
{
    TsGFont t_italic{};
    ASSERT_TRUE(TsGPlatformFontCreate("DejaVu Sans", false, true, 16, t_italic.font));
    EXPECT_TRUE(TsGPlatformFontIsSlanted(t_italic.font));
    EXPECT_FALSE(TsGPlatformFontIsSlanted(font.font));
    // The overhang of the last glyph past its advance is drawn, not cut.
    Make(64, 24);
    std::u16string t_text = u"ff";
    float t_advance = TsGContextMeasurePlatformText(nullptr, t_text.data(), 4, t_italic, TsGAffineTransformMakeIdentity());
    TsGContextDrawPlatformText(context, t_text.data(), 4, {2, 18}, t_italic, false);
    uint32_t t_rightmost = 0;
    for (uint32_t y = 0; y < height; y++)
        for (uint32_t x = 0; x < width; x++)
            if (At(x, y) != 0 && x > t_rightmost)
                t_rightmost = x;
    EXPECT_GE(float(t_rightmost), 2 + t_advance - 1);
    TsGPlatformFontRelease(t_italic.font);
}

namespace
{
// The advances HarfBuzz's own shaping tool gives [p_text] in [p_font_file]
// at a scale of 64 units a pixel for [p_size] pixels, unhinted; false when
// the tool cannot be run.
bool ShapeWithTool(const char *p_font_file, const std::string &p_text, int p_size, double &r_width, int &r_glyphs)
{
    char t_text_file[] = "/tmp/shape-text-XXXXXX";
    int t_fd = mkstemp(t_text_file);
    if (t_fd < 0)
        return false;
    bool t_written = write(t_fd, p_text.data(), p_text.size()) == ssize_t(p_text.size());
    close(t_fd);
    std::string t_command = std::string("hb-shape --no-glyph-names --no-clusters --font-size=") + std::to_string(p_size * 64) +
                            " --text-file=" + t_text_file + " " + p_font_file + " 2>/dev/null";
    std::string t_output;
    if (FILE *t_pipe = t_written ? popen(t_command.c_str(), "r") : nullptr)
    {
        char t_buffer[4096];
        size_t t_read;
        while ((t_read = fread(t_buffer, 1, sizeof t_buffer, t_pipe)) > 0)
            t_output.append(t_buffer, t_read);
        if (pclose(t_pipe) != 0)
            t_output.clear();
    }
    unlink(t_text_file);
    if (t_output.empty() || t_output[0] != '[')
        return false;
    // Glyphs are "gid[@x,y]+advance", separated by '|'.
    long t_sum = 0;
    r_glyphs = 0;
    for (size_t i = 0; i < t_output.size(); i++)
        if (t_output[i] == '+')
        {
            t_sum += strtol(t_output.c_str() + i + 1, nullptr, 10);
            r_glyphs++;
        }
    r_width = t_sum / 64.0;
    return true;
}
} // namespace

TEST_F(GraphicsText, WidthsAreHarfBuzzAdvancesUnhinted)
{
    // The typographic width of a line is the sum of its shaped advances
    // (kerning and ligatures included), at the font's size without hinting:
    // the same as HarfBuzz's shaping tool gives for the font file, to one
    // 64th of a pixel a glyph.
    const char *t_file = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    ASSERT_EQ(access(t_file, R_OK), 0) << "fonts-dejavu-core is needed";
    const char *t_texts[] = {"Hello, world", "AVATAR Wave To Yoyo", "office ffi fl", "\u00DCn\u00EFc\u00F6d\u00E9 \u00E0\u00E9\u00EE",
                             "iiiiiiiiiiiiiiiiiiii", "\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD", "0123456789 .,;:"};
    for (int t_size : {9, 12, 17})
    {
        TsGPlatformFontRef t_font;
        ASSERT_TRUE(TsGPlatformFontCreate("DejaVu Sans", false, false, float(t_size), t_font));
        TsGFont t_record{};
        t_record.font = t_font;
        t_record.size = uint16_t(t_size);
        for (const char *t_text : t_texts)
        {
            double t_expected;
            int t_glyphs;
            ASSERT_TRUE(ShapeWithTool(t_file, t_text, t_size, t_expected, t_glyphs)) << "hb-shape (libharfbuzz-bin) is needed";
            std::u16string t_units;
            // The texts are in the Basic Multilingual Plane: UTF-8 to UTF-16 directly.
            for (const unsigned char *p = reinterpret_cast<const unsigned char *>(t_text); *p != 0;)
            {
                char16_t t_unit = *p < 0x80 ? *p++ : 0;
                if (t_unit == 0 && (*p & 0xE0) == 0xC0)
                    t_unit = char16_t((p[0] & 0x1F) << 6 | (p[1] & 0x3F)), p += 2;
                else if (t_unit == 0)
                    t_unit = char16_t((p[0] & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F)), p += 3;
                t_units.push_back(t_unit);
            }
            float t_width = TsGContextMeasurePlatformText(nullptr, t_units.data(), uindex_t(t_units.size() * 2), t_record,
                                                          TsGAffineTransformMakeIdentity());
            EXPECT_NEAR(t_width, t_expected, t_glyphs / 64.0 + 1e-3) << t_text << " at " << t_size;
        }
        TsGPlatformFontRelease(t_font);
    }
}

TEST_F(GraphicsText, AFontWithoutAFaceDrawsNothingAndKeepsTheContext)
{
    // What follows the text in the same pass must still draw.
    Make(16, 16);
    TsGFont t_faceless = font;
    t_faceless.font = nullptr;
    std::u16string t_text = u"Hi";
    TsGContextDrawPlatformText(context, t_text.data(), uindex_t(t_text.size() * 2), {2, 12}, t_faceless, false);
    EXPECT_TRUE(TsGContextIsValid(context));
    EXPECT_EQ(CountCovered(), 0);
    TsGContextSetFillRGBAColor(context, 0, 0, 1, 1);
    TsGContextBeginPath(context);
    TsGContextAddRectangle(context, {4, 4, 8, 8});
    TsGContextFill(context);
    EXPECT_EQ(At(8, 8), 0xFF0000FFu);
}
