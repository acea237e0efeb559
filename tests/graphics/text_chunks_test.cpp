// Chunks of platform text drawn in one call against the same chunks drawn
// one by one, each at the pen its predecessors' measured widths leave: the
// pixels must be the same, bit for bit, whatever the font, direction,
// starting fraction, clip, transform and fill.

#include "graphics/graphics-private.h"

#include "context_support.h"

#include <string>
#include <vector>

namespace
{

struct Chunks
{
    std::vector<uint16_t> units;
    std::vector<uindex_t> lengths;
};

// Each word between a direction override (LRO or RLO) and the pop, as the
// text library breaks a run of text into chunks.
Chunks MakeChunks(const std::vector<std::u16string> &p_words, bool p_rtl)
{
    Chunks t_chunks;
    for (const std::u16string &t_word : p_words)
    {
        t_chunks.units.push_back(p_rtl ? 0x202E : 0x202D);
        t_chunks.units.insert(t_chunks.units.end(), t_word.begin(), t_word.end());
        t_chunks.units.push_back(0x202C);
        t_chunks.lengths.push_back(uindex_t(t_word.size() + 2));
    }
    return t_chunks;
}

struct Case
{
    const char *name;
    std::vector<std::u16string> words;
    bool rtl;
    bool bold, italic;
    float size;
    float x, y;
    TsGAffineTransform transform;
    TsGRectangle clip; // width 0: none
    TsGBlendMode mode = kTsGBlendModeSourceOver;
    float alpha = 1;
    bool antialias = true;
};

class GraphicsTextChunks : public DrawingTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TsGraphicsInitialize());
        DrawingTest::SetUp();
    }

    // The chunks drawn into a fresh white context, in one call or one by one.
    std::vector<uint32_t> Draw(const Case &p_case, const TsGFont &p_font, bool p_together)
    {
        Make(320, 64, 0xFFFFFFFF);
        TsGContextConcatCTM(context, p_case.transform);
        if (p_case.clip.width != 0)
            TsGContextClipToRect(context, p_case.clip);
        TsGContextSetFillRGBAColor(context, 0.1f, 0.2f, 0.6f, p_case.alpha);
        TsGContextSetBlendMode(context, p_case.mode);
        TsGContextSetShouldAntialias(context, p_case.antialias);
        Chunks t_chunks = MakeChunks(p_case.words, p_case.rtl);
        if (p_together)
            TsGContextDrawPlatformTextChunks(context, t_chunks.units.data(), t_chunks.lengths.data(),
                                             uindex_t(t_chunks.lengths.size()), TsGPoint{p_case.x, p_case.y}, p_font,
                                             p_case.rtl);
        else
        {
            float x = p_case.x;
            const uint16_t *t_units = t_chunks.units.data();
            for (uindex_t t_length : t_chunks.lengths)
            {
                TsGContextDrawPlatformText(context, t_units, t_length * 2, TsGPoint{x, p_case.y}, p_font, p_case.rtl);
                x += TsGContextMeasurePlatformText(context, t_units, t_length * 2, p_font,
                                                   TsGContextGetDeviceTransform(context));
                t_units += t_length;
            }
        }
        EXPECT_TRUE(TsGContextIsValid(context)) << p_case.name;
        return pixels;
    }
};

TEST_F(GraphicsTextChunks, OneCallDrawsTheSamePixelsAsChunkByChunk)
{
    const TsGAffineTransform kIdentity = TsGAffineTransformMakeIdentity();
    const std::vector<std::u16string> kWords = {u"the", u" quick", u" brown", u" fox", u" jumps", u" over",
                                                u" lazy", u" dog", u" fjord", u" wavy", u" yT"};
    const Case kCases[] = {
        {"plain words", kWords, false, false, false, 12, 4, 40, kIdentity, {}},
        {"fractional start", kWords, false, false, false, 12, 4.37f, 40.5f, kIdentity, {}},
        {"bold", kWords, false, true, false, 13, 2.75f, 30, kIdentity, {}},
        // Oblique glyphs overhang their advances into the next chunk.
        {"oblique", kWords, false, false, true, 16, 1.2f, 44, kIdentity, {}},
        {"large", {u"Wave", u" fifty", u" AVA"}, false, false, false, 30, 3.6f, 50, kIdentity, {}},
        // Chunks cut inside a word (at a slash or a length limit), not at spaces.
        {"cut words", {u"path/", u"to/", u"file", u"abcdefgh", u"ijklmnop"}, false, false, false, 12, 5.5f, 40, kIdentity,
         {}},
        {"arabic right to left", {u" \u0644\u0627\u0645", u" \u0633\u0644\u0627\u0645", u"\u0645\u0631\u062D\u0628\u0627"},
         true, false, false, 14, 6.25f, 40, kIdentity, {}},
        {"clipped", kWords, false, false, false, 12, 4.6f, 40, kIdentity, {60.5f, 28, 97.25f, 9}},
        {"scaled", kWords, false, false, false, 12, 2.3f, 20, TsGAffineTransformMakeScale(1.5f, 1.5f), {}},
        {"translated", kWords, false, false, false, 12, 0, 0, TsGAffineTransformMakeTranslation(7.3f, 35.6f), {}},
        {"rotated", {u"the", u" quick", u" brown"}, false, false, false, 12, 30, 10,
         TsGAffineTransformMakeRotation(20), {}},
        {"left of the context", kWords, false, false, false, 12, -41.3f, 40, kIdentity, {}},
        {"empty chunks", {u"", u"ab", u"", u" cd"}, false, false, false, 12, 3, 40, kIdentity, {}},
        {"translucent", kWords, false, false, false, 12, 4.37f, 40, kIdentity, {}, kTsGBlendModeSourceOver, 0.45f},
        {"not antialiased", kWords, false, false, false, 12, 4.37f, 40, kIdentity, {}, kTsGBlendModeSourceOver, 1, false},
        {"multiply", kWords, false, false, false, 12, 4.37f, 40, kIdentity, {}, kTsGBlendModeMultiply},
        {"xor", kWords, false, false, false, 12, 4.37f, 40, kIdentity, {}, kTsGBlendModeXor},
        // Source-in clears what lies outside each chunk's mask.
        {"source in", kWords, false, false, false, 12, 4.37f, 40, kIdentity, {}, kTsGBlendModeSourceIn},
        {"legacy xor ink", kWords, false, false, false, 12, 4.37f, 40, kIdentity, {}, kTsGBlendModeLegacyXor},
    };
    for (const Case &c : kCases)
    {
        TsGFont t_font{};
        ASSERT_TRUE(TsGPlatformFontCreate("DejaVu Sans", c.bold, c.italic, c.size, t_font.font)) << c.name;
        t_font.size = uint16_t(c.size);
        std::vector<uint32_t> t_apart = Draw(c, t_font, false);
        std::vector<uint32_t> t_together = Draw(c, t_font, true);
        size_t t_inked = 0, t_differ = 0;
        for (size_t i = 0; i < t_apart.size(); i++)
        {
            t_inked += t_apart[i] != 0xFFFFFFFF;
            t_differ += t_apart[i] != t_together[i];
        }
        EXPECT_GT(t_inked, 20u) << c.name;
        EXPECT_EQ(t_differ, 0u) << c.name;
        TsGPlatformFontRelease(t_font.font);
    }
}

// Chunks drawn twice (the second time from the shaped-line cache) and after
// another font of the same face and size was released draw the same.
TEST_F(GraphicsTextChunks, ShapedLinesComeBackTheSame)
{
    Case c{"again", {u"again", u" and", u" again"}, false, false, false, 12, 3.5f, 40, TsGAffineTransformMakeIdentity(),
           {}};
    TsGFont t_first{};
    ASSERT_TRUE(TsGPlatformFontCreate("DejaVu Sans", false, false, 12, t_first.font));
    t_first.size = 12;
    std::vector<uint32_t> t_once = Draw(c, t_first, true);
    EXPECT_EQ(Draw(c, t_first, true), t_once);
    // Compacting the library drops the kept lines; they are shaped again.
    TsGraphicsCompact();
    EXPECT_EQ(Draw(c, t_first, true), t_once);
    TsGPlatformFontRelease(t_first.font);
    // A bold font made now may take the released font's place in memory; its
    // lines are its own.
    TsGFont t_bold{};
    ASSERT_TRUE(TsGPlatformFontCreate("DejaVu Sans", true, false, 12, t_bold.font));
    t_bold.size = 12;
    std::vector<uint32_t> t_bold_pixels = Draw(c, t_bold, true);
    EXPECT_NE(t_bold_pixels, t_once);
    EXPECT_EQ(Draw(c, t_bold, false), t_bold_pixels);
    TsGPlatformFontRelease(t_bold.font);
}

} // namespace
