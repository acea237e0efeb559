// Fonts: interning, metrics, the fixed-width test, the chunk rule, and
// widths checked against HarfBuzz's own shaping of the same font file
// (hb-shape), the drawing floor's hooks included.

#include "rendering/hooks.h"
#include "startup/dispatch.h"
#include "text/font.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

// Text is cut into chunks, measured and drawn through the font functions, and the results are held
// against fixed expectations or against the output of the hb-shape tool. The breaking test works
// on strings alone, while the tests on the FontTest fixture first make sure that DejaVu Sans is
// what the system finds. The string and name helpers return a reference that the caller must
// release, mostly by way of the auto-release wrappers. Fonts are counted references too, so each
// test pairs its creates with releases.
TsStringRef Str(const char *p_text)
{
    TsStringRef t_string = nullptr;
    EXPECT_TRUE(TsStringCreateWithCString(p_text, t_string));
    return t_string;
}

// Takes an explicit length and raw UTF-16 units, so combining marks and surrogate pairs arrive
// exactly as the cases spell them.
TsStringRef Units(const std::u16string &p_units)
{
    TsStringRef t_string = nullptr;
    EXPECT_TRUE(TsStringCreateWithChars(reinterpret_cast<const unichar_t *>(p_units.data()), uindex_t(p_units.size()),
                                        t_string));
    return t_string;
}

TsNameRef Name(const char *p_text)
{
    TsNameRef t_name = nullptr;
    EXPECT_TRUE(TsNameCreateWithCString(p_text, t_name));
    return t_name;
}

// The chunk lengths of [p_text], in the order they are passed on.
std::vector<uindex_t> Chunks(TsStringRef p_text, bool p_rtl, std::vector<uindex_t> *r_offsets = nullptr)
{
    // The call allocates the range array and passes it to the caller, which is why it is freed
    // with delete[] below.
    TsRange *t_ranges = nullptr;
    uindex_t t_count = 0;
    EXPECT_TRUE(TsFontBreakTextRanges(p_text, TsRangeMake(0, TsStringGetLength(p_text)), p_rtl, t_ranges, t_count));
    std::vector<uindex_t> t_lengths;
    for (uindex_t i = 0; i < t_count; i++)
    {
        t_lengths.push_back(t_ranges[i].length);
        if (r_offsets != nullptr)
            r_offsets->push_back(t_ranges[i].offset);
    }
    delete[] t_ranges;
    return t_lengths;
}

// For right to left cases the lengths run from the end of the text to its start, so {6, 5} for
// "hello world" is " world" and then "hello".
struct ChunkCase
{
    const char *what;
    std::u16string text;
    bool rtl;
    std::vector<uindex_t> lengths;
};

// A cut must not split a character. With 63 letters, a combining mark and a letter, the mark stays
// with the letter before it, giving 62 and 3; with 63 letters and a surrogate pair the pair stays
// whole, giving 63 and 2. In all cases the lengths add up to the length of the text.
TEST(FontBreaking, ChunksEndBeforeSpacesAndAfterSixtyFourUnitsAtTheBestBreak)
{
    // 64 letters sit right at the limit and 100 go past it; the 70 are put after "a/b/c" to push
    // that text over the limit.
    const std::u16string t_64(64, u'x'), t_100(100, u'x'), t_70(70, u'y');
    // A slash matters only once the text is too long: "a/b/c" alone stays one chunk of 5. With 70
    // letters added the 75 units give "a/b", then 63 units starting at the second slash, then the
    // last 9. A space cuts at any length and begins the next chunk, but a leading space makes no
    // empty chunk before it.
    const ChunkCase kCases[] = {
        {"two words", u"hello world", false, {5, 6}},
        {"two words, right to left", u"hello world", true, {6, 5}},
        {"64 letters", t_64, false, {63, 1}},
        // Right to left a chunk may start at the remainder's first
        // character, so the cut after 64 units leaves 64 in the chunk.
        {"64 letters, right to left", t_64, true, {64}},
        {"100 letters, right to left", t_100, true, {64, 36}},
        {"100 letters", t_100, false, {63, 37}},
        {"slashes", u"a/b/c" + t_70, false, {3, 63, 9}},
        {"short with slashes", u"a/b/c", false, {5}},
        {"two spaces", u"a  b", false, {1, 1, 2}},
        {"two spaces, right to left", u"a  b", true, {2, 2}},
        {"combining mark at the cut", std::u16string(63, u'a') + u"\u0301b", false, {62, 3}},
        {"surrogate pair at the cut", std::u16string(63, u'a') + u"\U0001F600", false, {63, 2}},
        {"surrogate pair, right to left", u"\U0001F600" + std::u16string(64, u'a'), true, {64, 2}},
        {"one character", u"z", false, {1}},
        {"leading space", u" ab", false, {3}},
    };
    for (const ChunkCase &t_case : kCases)
    {
        SCOPED_TRACE(t_case.what);
        TsAutoStringRef t_text(Units(t_case.text));
        EXPECT_EQ(Chunks(t_text.Get(), t_case.rtl), t_case.lengths);
    }

    // Right to left the text is consumed from its end: the chunks come
    // last first.
    TsAutoStringRef t_words(Str("hello world"));
    std::vector<uindex_t> t_offsets;
    Chunks(t_words.Get(), true, &t_offsets);
    // " world" starts at 5 and comes first; "hello" starts at 0 and comes second.
    EXPECT_EQ(t_offsets, (std::vector<uindex_t>{5, 0}));
}

// [SECTION] Fonts in the graphics library

std::string FontFile(const char *p_family)
{
    // fc-match names the closest font it has even when the family is missing, so callers must look
    // for the expected file name in the path. The format has no newline, so the path needs no
    // trimming.
    std::string t_command = std::string("fc-match -f '%{file}' '") + p_family + "' 2>/dev/null";
    FILE *t_pipe = popen(t_command.c_str(), "r");
    if (t_pipe == nullptr)
        return "";
    char t_buffer[512];
    std::string t_path;
    while (fgets(t_buffer, sizeof(t_buffer), t_pipe) != nullptr)
        t_path += t_buffer;
    pclose(t_pipe);
    return t_path;
}

// The advance width of [p_text] in [p_file] at [p_size] points as
// HarfBuzz's hb-shape gives it; negative when hb-shape cannot be run.
double ShapedWidth(const std::string &p_file, const char *p_text, int p_size)
{
    // The size is passed a hundredfold, 1200 for 12 points, so that hb-shape's whole-number
    // advances keep hundredths of a point. The sum is divided by 100 at the end.
    std::string t_command = "hb-shape --no-glyph-names --no-clusters --font-size=" + std::to_string(p_size * 100) +
                            " '" + p_file + "' '" + p_text + "' 2>/dev/null";
    FILE *t_pipe = popen(t_command.c_str(), "r");
    if (t_pipe == nullptr)
        return -1;
    std::string t_output;
    char t_buffer[4096];
    while (fgets(t_buffer, sizeof(t_buffer), t_pipe) != nullptr)
        t_output += t_buffer;
    // A failed command or no output gives -1, which callers can tell apart from a real width of 0.
    if (pclose(t_pipe) != 0 || t_output.empty())
        return -1;
    // Glyphs read "id+advance" (with "@x,y" offsets when not zero).
    double t_total = 0;
    // atof stops at the first character that is not part of a number, so "[43+634|72+615]" adds
    // 634 and 615, and 1249 becomes 12.49.
    for (size_t t_plus = t_output.find('+'); t_plus != std::string::npos; t_plus = t_output.find('+', t_plus + 1))
        t_total += std::atof(t_output.c_str() + t_plus + 1);
    return t_total / 100.0;
}

class FontTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The widths and metrics below hold for this font file only, so a substitute must not be
        // measured. A fatal failure in SetUp keeps the test body from running.
        if (FontFile("DejaVu Sans").find("DejaVuSans.ttf") == std::string::npos)
            GTEST_FAIL() << "DejaVu Sans is not installed";
    }
};

TEST_F(FontTest, EqualArgumentsShareOneHandleAndCaseMakesAnotherOverOneCacheEntry)
{
    // The two names differ only in case: enough for separate handles, but not for separate font
    // descriptions.
    TsAutoNameRef t_name(Name("DejaVu Sans")), t_lower(Name("dejavu sans"));
    // Other code may hold fonts already, so the counts below are taken relative to this one.
    uint32_t t_before = TsFontCount();
    TsFont *t_a = nullptr, *t_b = nullptr, *t_c = nullptr, *t_bold = nullptr;
    ASSERT_TRUE(TsFontCreate(t_name.Get(), 0, 10, t_a));
    ASSERT_TRUE(TsFontCreate(t_name.Get(), 0, 10, t_b));
    EXPECT_EQ(t_a, t_b);
    // The second create with equal arguments returned the same handle and added a reference.
    EXPECT_EQ(t_a->references, 2u);
    ASSERT_TRUE(TsFontCreate(t_lower.Get(), 0, 10, t_c));
    EXPECT_NE(t_a, t_c);
    ASSERT_NE(t_a->fontstruct, nullptr);
    EXPECT_EQ(t_a->fontstruct, t_c->fontstruct);
    ASSERT_TRUE(TsFontCreate(t_name.Get(), kTsFontFlagBold, 10, t_bold));
    EXPECT_NE(t_bold, t_a);
    EXPECT_NE(t_bold->fontstruct, t_a->fontstruct);
    // Four creates made three fonts: the shared one, the lower case one and the bold one.
    EXPECT_EQ(TsFontCount(), t_before + 3);
    // This gives up one of two references, so the font stays and the count does not change.
    TsFontRelease(t_b);
    EXPECT_EQ(TsFontCount(), t_before + 3);
    TsFontRelease(t_a);
    TsFontRelease(t_c);
    TsFontRelease(t_bold);
    EXPECT_EQ(TsFontCount(), t_before);
    // Releasing null must be accepted and do nothing.
    TsFontRelease(nullptr);
}

TEST_F(FontTest, TenPointMetricsAndTheFixedWidthTest)
{
    TsAutoNameRef t_sans(Name("DejaVu Sans")), t_mono(Name("DejaVu Sans Mono"));
    TsFont *t_font = nullptr, *t_fixed = nullptr;
    ASSERT_TRUE(TsFontCreate(t_sans.Get(), 0, 10, t_font));
    ASSERT_TRUE(TsFontCreate(t_mono.Get(), 0, 12, t_fixed));
    // DejaVu Sans's ascender and descender (1901 and 483 of 2048 units)
    // round up to more than the size: the ascent gains one.
    EXPECT_EQ(TsFontGetAscent(t_font), 10);
    // At size 10 the units come to about 9.28 for the ascender and 2.36 for the descender; the
    // descent stays at 2 while the ascent goes to 10.
    EXPECT_EQ(TsFontGetDescent(t_font), 2);
    // An advance of 0 marks a font whose characters differ in width.
    EXPECT_EQ(t_font->fixed_advance, 0);
    // A system without the monospaced font hands back another file, and its advance would say
    // nothing, so the check is left out there.
    if (FontFile("DejaVu Sans Mono").find("DejaVuSansMono.ttf") != std::string::npos)
    {
        // The fixed advance is the shaped width rounded to the nearest whole number, so 7.22 gives
        // 7. Without hb-shape the test can only ask that it is above 0.
        double t_width = ShapedWidth(FontFile("DejaVu Sans Mono"), "m", 12);
        if (t_width > 0)
            EXPECT_EQ(t_fixed->fixed_advance, int32_t(std::floor(t_width + 0.5)));
        else
            EXPECT_GT(t_fixed->fixed_advance, 0);
    }
    EXPECT_FALSE(TsFontHasPrinterMetrics(t_font));
    TsFontRelease(t_font);
    TsFontRelease(t_fixed);

    // A font with no description reads 0 and measures 0.
    EXPECT_EQ(TsFontGetAscent(nullptr), 0);
    EXPECT_EQ(TsFontGetDescent(nullptr), 0);
}

TEST_F(FontTest, WidthsMatchHarfBuzzShapingOfTheSameFont)
{
    std::string t_file = FontFile("DejaVu Sans");
    // A trial run: a negative width means that hb-shape could not be run, and comparing against -1
    // would only hide the cause.
    if (ShapedWidth(t_file, "a", 12) < 0)
        GTEST_FAIL() << "hb-shape is not installed";
    TsAutoNameRef t_name(Name("DejaVu Sans"));
    TsFont *t_font = nullptr;
    ASSERT_TRUE(TsFontCreate(t_name.Get(), 0, 12, t_font));
    const TsGAffineTransform t_identity = TsGAffineTransformMakeIdentity();
    const char *const kTexts[] = {"hello", "hello world", "The quick brown fox jumps over the lazy dog", "a/b/c"};
    for (const char *t_text : kTexts)
    {
        SCOPED_TRACE(t_text);
        TsAutoStringRef t_string(Str(t_text));
        // Chunks are shaped apart, so the whole may differ by kerning
        // across the cuts: a tenth of a point a cut at most.
        float t_width = TsFontMeasureTextSubstringFloat(t_font, t_string.Get(),
                                                        TsRangeMake(0, TsStringGetLength(t_string.Get())), t_identity);
        double t_expected = ShapedWidth(t_file, t_text, 12);
        // The allowance grows with the number of cuts: "hello world" has one, so 0.15, and the
        // nine-word sentence has eight, so 0.85. None of the texts is empty, so there is at least
        // one chunk and the subtraction cannot wrap.
        EXPECT_NEAR(t_width, t_expected, 0.05 + 0.1 * double(Chunks(t_string.Get(), false).size() - 1));
        // The whole-number measure rounds down, so 30.9 would read 30.
        EXPECT_EQ(TsFontMeasureText(t_font, t_string.Get(), t_identity), int32_t(std::floor(t_width)));
        // The hook the drawing floor measures through gives the same.
        TsFontInstallContextHooks();
        ASSERT_NE(Tscontextmeasuretexthook, nullptr);
        // Compared exactly, not within a tolerance: the hook must return the very same float as
        // the direct call.
        EXPECT_EQ(Tscontextmeasuretexthook(t_string.Get(), TsRangeMake(0, TsStringGetLength(t_string.Get())), t_font,
                                           t_identity),
                  t_width);
    }
    // A range measures only its units; an empty one is 0.
    TsAutoStringRef t_words(Str("hello world"));
    // Characters 0 to 5 of the longer string must measure like "hello" alone, so the rest of the
    // string has no influence.
    float t_hello = TsFontMeasureTextSubstringFloat(t_font, t_words.Get(), TsRangeMake(0, 5), t_identity);
    EXPECT_NEAR(t_hello, ShapedWidth(t_file, "hello", 12), 0.05);
    EXPECT_EQ(TsFontMeasureTextSubstringFloat(t_font, t_words.Get(), TsRangeMake(3, 0), t_identity), 0.0f);
    TsAutoStringRef t_empty(Str(""));
    EXPECT_EQ(TsFontMeasureText(t_font, t_empty.Get(), t_identity), 0);
    // Widths are in user space whatever the scale measured under.
    TsGAffineTransform t_double = TsGAffineTransformMakeScale(2, 2);
    // If the scale leaked into the result the width would be about twice t_hello, far outside the
    // tolerance of 1; the slack leaves room for small differences at the larger size.
    EXPECT_NEAR(TsFontMeasureTextSubstringFloat(t_font, t_words.Get(), TsRangeMake(0, 5), t_double), t_hello, 1.0);
    TsFontRelease(t_font);
}

TEST_F(FontTest, ChunksReachTheCallbackWithDirectionOverrideMarks)
{
    TsAutoNameRef t_name(Name("DejaVu Sans"));
    TsFont *t_font = nullptr;
    ASSERT_TRUE(TsFontCreate(t_name.Get(), 0, 12, t_font));
    TsAutoStringRef t_text(Str("ab cd"));
    for (bool t_rtl : {false, true})
    {
        std::vector<std::u16string> t_chunks;
        // The callback captures nothing, so the vector is handed through the context pointer and
        // cast back inside.
        ASSERT_TRUE(TsFontBreakText(
            t_font, t_text.Get(), TsRangeMake(0, 5),
            [](TsFont *, TsStringRef p_chunk, TsRange p_range, void *p_context) {
                // The range counts within the chunk string, not within the source text, so it
                // starts at 0 for later chunks too. Its length includes the marks: " cd" arrives
                // as 5 units.
                EXPECT_EQ(p_range.offset, 0u);
                EXPECT_EQ(p_range.length, TsStringGetLength(p_chunk));
                const unichar_t *t_units = TsStringGetCharPtr(p_chunk);
                static_cast<std::vector<std::u16string> *>(p_context)->push_back(
                    std::u16string(reinterpret_cast<const char16_t *>(t_units), p_range.length));
            },
            &t_chunks, t_rtl));
        // U+202E and U+202D force right to left and left to right, and U+202C closes either. Right
        // to left the last chunk comes first, but the characters inside a chunk keep their order.
        if (t_rtl)
            EXPECT_EQ(t_chunks, (std::vector<std::u16string>{u"\u202E cd\u202C", u"\u202Eab\u202C"}));
        else
            EXPECT_EQ(t_chunks, (std::vector<std::u16string>{u"\u202Dab\u202C", u"\u202D cd\u202C"}));
    }
    TsFontRelease(t_font);
}

TEST_F(FontTest, TextDrawnThroughTheHookMarksPixelsOverItsWidth)
{
    TsAutoNameRef t_name(Name("DejaVu Sans"));
    TsFont *t_font = nullptr;
    ASSERT_TRUE(TsFontCreate(t_name.Get(), 0, 20, t_font));
    TsFontInstallContextHooks();
    TsAutoStringRef t_text(Str("HH HH"));
    const TsGAffineTransform t_identity = TsGAffineTransformMakeIdentity();
    int32_t t_width = TsFontMeasureText(t_font, t_text.Get(), t_identity);
    ASSERT_GT(t_width, 20);
    // Drawing with and without breaking must put the ink in the same place, so both rounds share
    // the bounds below.
    for (bool t_break : {false, true})
    {
        SCOPED_TRACE(t_break);
        // Over zeroed pixels of the test's own: transparent to start with.
        std::vector<uint32_t> t_pixels(100 * 40, 0);
        TsGContextRef t_context = nullptr;
        // A row is 100 pixels of 4 bytes, hence 400. The context draws straight into t_pixels,
        // which must outlive it.
        ASSERT_TRUE(TsGContextCreateWithPixels(100, 40, 400, t_pixels.data(), true, t_context));
        TsGContextSetFillRGBAColor(t_context, 0, 0, 0, 1);
        Tscontextdrawtexthook(t_context, 2, 30, t_text.Get(), TsRangeMake(0, 5), t_font, false, t_break);
        TsGImageRef t_image = nullptr;
        ASSERT_TRUE(TsGContextCopyImage(t_context, t_image));
        // Columns that hold ink: from the first H to the last, nothing
        // beyond the measured width.
        int32_t t_first = -1, t_last = -1;
        // Goes column by column and leaves a column at its first inked pixel, so t_first is set
        // once and t_last ends as the rightmost column with ink.
        for (int32_t x = 0; x < 100; x++)
            for (int32_t y = 0; y < 40; y++)
            {
                uint32_t t_pixel = 0;
                ASSERT_TRUE(TsGImageGetPixel(t_image, uint32_t(x), uint32_t(y), t_pixel));
                // The top byte is the alpha. Pixels at or below 0x40 are taken as faint edges of
                // the smoothing and not as ink.
                if ((t_pixel >> 24) > 0x40)
                {
                    if (t_first < 0)
                        t_first = x;
                    t_last = x;
                    break;
                }
            }
        // Drawing starts at x = 2, and the first H may stand up to 4 pixels further in because of
        // the space on its left.
        EXPECT_GE(t_first, 2);
        EXPECT_LE(t_first, 6);
        // The last H must reach within 8 pixels of the measured end, which shows that the second
        // word was drawn after the first and not over it.
        EXPECT_GT(t_last, 2 + t_width - 8);
        EXPECT_LE(t_last, 2 + t_width);
        // Image and context are released in each round, before the pixels they were made from go
        // out of scope.
        TsGImageRelease(t_image);
        TsGContextRelease(t_context);
    }
    TsFontRelease(t_font);
}

TEST_F(FontTest, StyleFlagsAndTextStyleWords)
{
    // In the style word the lowest hex digit is the weight, the next the width and the third the
    // slant, with 0x55 as plain. Condensed wins over expanded, and italic over oblique: italic,
    // oblique and bold together give slant 3, width 5 and weight 7, so 0x357.
    struct
    {
        uint32_t flags;
        uint16_t style;
    } kTo[] = {{0, 0x55},    {kTsFontFlagBold, 0x57}, {kTsFontFlagCondensed, 0x35}, {kTsFontFlagExpanded, 0x75},
               {kTsFontFlagCondensed | kTsFontFlagExpanded, 0x35},
               {kTsFontFlagItalic | kTsFontFlagOblique | kTsFontFlagBold, 0x357}};
    for (const auto &t_case : kTo)
        EXPECT_EQ(TsFontStyleToTextStyle(t_case.flags), t_case.style) << t_case.flags;
    // Reading back accepts more than writing produces: weight 6 is already bold, width 6 already
    // expanded, and widths 4 and 0 both condensed. Slant 1 reads as italic and 2 as oblique.
    struct
    {
        uint16_t style;
        uint32_t flags;
    } kFrom[] = {{0x55, 0},
                 {0x56, kTsFontFlagBold},
                 {0x157, kTsFontFlagBold | kTsFontFlagItalic},
                 {0x255, kTsFontFlagOblique},
                 {0x65, kTsFontFlagExpanded},
                 {0x45, kTsFontFlagCondensed},
                 {0x05, kTsFontFlagCondensed}};
    for (const auto &t_case : kFrom)
        EXPECT_EQ(TsFontStyleFromTextStyle(t_case.style), t_case.flags) << t_case.style;
}

TEST_F(FontTest, RemapGivesFontsFreshDescriptions)
{
    TsAutoNameRef t_name(Name("DejaVu Sans"));
    TsFont *t_font = nullptr;
    ASSERT_TRUE(TsFontCreate(t_name.Get(), 0, 14, t_font));
    ASSERT_NE(t_font->fontstruct, nullptr);
    // The handle stays valid but its description is replaced, so a fontstruct pointer taken before
    // this call must not be used after it; the test reads it again from the handle.
    TsFontRemap();
    ASSERT_NE(t_font->fontstruct, nullptr);
    EXPECT_EQ(t_font->fontstruct->size, 14);
    TsAutoStringRef t_text(Str("hello"));
    // Measuring shows that the new description is usable and not merely present.
    EXPECT_GT(TsFontMeasureText(t_font, t_text.Get(), TsGAffineTransformMakeIdentity()), 0);
    TsFontRelease(t_font);
}

} // namespace
