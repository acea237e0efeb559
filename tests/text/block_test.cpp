// Blocks: equal attributes, splitting, ranges, stepping an index, the
// character-style exchange; widths against HarfBuzz's shaping of the same
// font; fitting and break positions; the x of an index and back.

#include "block_support.h"

#include "objects/logical_font_table.h"
#include "objects/object_globals.h"
#include "script/exec_context.h"

#include <cmath>

using namespace block_test;

namespace
{

// Channels are 16-bit, and every field not named here is zeroed. The pixel defaults to 0, so a
// caller gives one only when the test is about how pixels take part.
TsColor Rgb(uint16_t r, uint16_t g, uint16_t b, uint32_t p_pixel = 0)
{
    TsColor t_color = {};
    t_color.red = r;
    t_color.green = g;
    t_color.blue = b;
    t_color.pixel = p_pixel;
    return t_color;
}

// Passes the text through any of the string setters, chosen by member pointer, with a fresh
// execution context. The reference made by Str is dropped right after the call, so a test has no
// string to release.
void SetString(TsBlock &x_block, void (TsBlock::*p_setter)(TsExecContext &, TsStringRef), const char *p_text)
{
    TsExecContext t_ctxt;
    TsStringRef t_string = Str(p_text);
    (x_block.*p_setter)(t_ctxt, t_string);
    TsValueRelease(t_string);
}

} // namespace

// [SECTION] Attributes and comparison

TEST(Block, SameAttributesTable)
{
    // The two functions prepare one new block each, and an empty lambda leaves its block plain.
    // They must stay captureless, since only such lambdas convert to these function pointers.
    struct Case
    {
        const char *what;
        void (*a)(TsBlock &);
        void (*b)(TsBlock &);
        bool ignore_transient;
        bool same;
    };
    // Colours are equal by channel alone: pixels 0xFF000000 and 0xFF010203 still match when both
    // blocks hold (1, 2, 3), while a blue of 3 against 4 does not. SetString makes a new string
    // for each block, so the rows with equal texts also show that two separately made strings
    // compare as the same attribute. The flagged pair runs the same set-up twice and differs only
    // in ignore_transient.
    const Case kCases[] = {
        {"two plain blocks", [](TsBlock &) {}, [](TsBlock &) {}, false, true},
        {"a colour on one side", [](TsBlock &a) { TsColor c = Rgb(1, 2, 3); a.setcolor(&c); }, [](TsBlock &) {},
         false, false},
        {"equal channels, different pixels",
         [](TsBlock &a) { TsColor c = Rgb(1, 2, 3, 0xFF000000); a.setcolor(&c); },
         [](TsBlock &b) { TsColor c = Rgb(1, 2, 3, 0xFF010203); b.setcolor(&c); }, false, true},
        {"back colours differing in blue",
         [](TsBlock &a) { TsColor c = Rgb(1, 2, 3); a.setbackcolor(&c); },
         [](TsBlock &b) { TsColor c = Rgb(1, 2, 4); b.setbackcolor(&c); }, false, false},
        {"the same link text", [](TsBlock &a) { SetString(a, &TsBlock::SetLinktext, "go"); },
         [](TsBlock &b) { SetString(b, &TsBlock::SetLinktext, "go"); }, false, true},
        {"different link texts", [](TsBlock &a) { SetString(a, &TsBlock::SetLinktext, "go"); },
         [](TsBlock &b) { SetString(b, &TsBlock::SetLinktext, "stop"); }, false, false},
        {"the same metadata", [](TsBlock &a) { SetString(a, &TsBlock::SetMetadata, "m"); },
         [](TsBlock &b) { SetString(b, &TsBlock::SetMetadata, "m"); }, false, true},
        {"shifts differ", [](TsBlock &a) { a.setshift(2); }, [](TsBlock &b) { b.setshift(-2); }, false, false},
        {"font names by identity", [](TsBlock &a) { SetString(a, &TsBlock::SetTextFont, "Courier"); },
         [](TsBlock &b) { SetString(b, &TsBlock::SetTextFont, "Courier"); }, false, true},
        {"sizes differ",
         [](TsBlock &a) { TsExecContext t; uint32_t s = 12; a.SetTextSize(t, &s); },
         [](TsBlock &b) { TsExecContext t; uint32_t s = 13; b.SetTextSize(t, &s); }, false, false},
        {"bidi levels differ", [](TsBlock &a) { a.SetDirectionLevel(1); }, [](TsBlock &) {}, false, false},
        {"flagged, transient marks compared", [](TsBlock &a) { a.setflag(true, kTsBlockFlagFlagged); },
         [](TsBlock &) {}, false, false},
        {"flagged, transient marks ignored", [](TsBlock &a) { a.setflag(true, kTsBlockFlagFlagged); },
         [](TsBlock &) {}, true, true},
        {"link hilited, ignored", [](TsBlock &a) { a.sethilite(true); }, [](TsBlock &) {}, true, true},
        {"equal image sources", [](TsBlock &a) { SetString(a, &TsBlock::SetImageSource, "logo"); },
         [](TsBlock &b) { SetString(b, &TsBlock::SetImageSource, "logo"); }, true, false},
    };
    for (const Case &c : kCases)
    {
        SCOPED_TRACE(c.what);
        TsBlock a, b;
        c.a(a);
        c.b(b);
        // Asked in both directions because many rows set an attribute on one block only; a
        // comparison that looked just at the attributes of its own block would pass one way and
        // fail the other.
        EXPECT_EQ(a.sameatts(&b, c.ignore_transient), c.same);
        EXPECT_EQ(b.sameatts(&a, c.ignore_transient), c.same);
    }
    // An image never equals anything, itself included.
    TsBlock t_image;
    SetString(t_image, &TsBlock::SetImageSource, "logo");
    EXPECT_FALSE(t_image.sameatts(&t_image, true));
}

TEST(Block, SettersKeepTheRecordMaskAndClearOnEmpty)
{
    TsBlock t_block;
    EXPECT_EQ(t_block.getflags(), uint32_t(kTsBlockFlagUnicode)) << "a new block is unicode only";
    SetString(t_block, &TsBlock::SetLinktext, "x");
    SetString(t_block, &TsBlock::SetMetadata, "y");
    t_block.setshift(3);
    // The mask drops bits such as the unicode flag, which is set from the start, so that the exact
    // comparison sees the record bits alone.
    EXPECT_EQ(t_block.getflags() & kTsBlockRecordMask,
              uint32_t(kTsBlockFlagHasLink | kTsBlockFlagHasMetadata | kTsBlockFlagHasShift));
    // Setting an empty link text or a shift of 0 removes the attribute instead of storing it. The
    // metadata is left in place here, so that freeatts below still has something to free.
    SetString(t_block, &TsBlock::SetLinktext, "");
    t_block.setshift(0);
    EXPECT_EQ(t_block.getlinktext(), nullptr);
    EXPECT_FALSE(t_block.getflag(kTsBlockFlagHasShift));
    t_block.freeatts();
    EXPECT_EQ(t_block.getattrs(), nullptr);
    // The getters report absence differently: a cleared link text comes back as nullptr, but
    // missing metadata comes back as the empty string. Callers cannot test both in the same way.
    EXPECT_EQ(t_block.getmetadata(), kTsEmptyString);
    EXPECT_EQ(t_block.getflags(), uint32_t(kTsBlockFlagUnicode));
}

TEST(Block, CharacterStyleExchangeCarriesEveryAttribute)
{
    TsBlock t_from;
    // Channels whose two bytes agree come back from the pixel unchanged.
    TsColor t_red = Rgb(0xFFFF, 0, 0x8080);
    // No pixel is given, so it starts as 0 and the export has to work it out from the channels.
    // Each channel keeps one byte: 0xFFFF, 0 and 0x8080 become FF, 00 and 80, which with the
    // leading FF gives 0xFFFF0080.
    t_from.setcolor(&t_red);
    SetString(t_from, &TsBlock::SetLinktext, "link");
    SetString(t_from, &TsBlock::SetMetadata, "meta");
    SetString(t_from, &TsBlock::SetTextFont, "Courier");
    TsExecContext t_ctxt;
    uint32_t t_size = 18;
    t_from.SetTextSize(t_ctxt, &t_size);
    t_from.SetTextStyle(t_ctxt, 0x1055);
    t_from.setshift(-4);

    TsFieldCharacterStyle t_style = {};
    t_from.exportattrs(t_style);
    // Compared as a whole, so a flag too many fails as surely as a missing one. All seven
    // attributes set above must be announced, since the flags tell an import which fields to take.
    EXPECT_EQ(t_style.flags, kTsFieldCharacterStyleHasTextColor | kTsFieldCharacterStyleHasLinkText |
                                 kTsFieldCharacterStyleHasMetadata | kTsFieldCharacterStyleHasTextFont |
                                 kTsFieldCharacterStyleHasTextStyle | kTsFieldCharacterStyleHasTextSize |
                                 kTsFieldCharacterStyleHasTextShift);
    EXPECT_EQ(t_style.text_color, 0xFFFF0080u) << "the pixel of a closed block is filled first";
    EXPECT_EQ(t_style.text_size, 18);
    EXPECT_EQ(t_style.text_shift, -4);

    TsBlock t_to;
    // The round trip is judged by sameatts with transient marks included, so anything lost on
    // export or import shows up as a difference.
    t_to.importattrs(t_style);
    EXPECT_TRUE(t_to.sameatts(&t_from, false));
    const TsColor *t_color = nullptr;
    ASSERT_TRUE(t_to.getcolor(t_color));
    EXPECT_EQ(t_color->blue, 0x8080) << "channels come back from the pixel";

    // A record whose flags are 0 changes nothing.
    TsFieldCharacterStyle t_none = {};
    // Every field of this record is zero too, so an import that took fields without looking at the
    // flags would wipe the colour, size and shift carried over above.
    t_to.importattrs(t_none);
    EXPECT_TRUE(t_to.sameatts(&t_from, false));
}

// [SECTION] Ranges

TEST(Block, SplitCopiesTheAttributesAndLinksTheRestAfter)
{
    TestParagraph p(u"abcdefghij", {}, false);
    TsBlock *t_block = p.block(0);
    SetString(*t_block, &TsBlock::SetLinktext, "l");
    // The cut is an index of the paragraph's text. Here [0,10) becomes [0,4) and [4,10), and the
    // new block holding the rest is returned.
    TsBlock *t_rest = t_block->split(4);
    ASSERT_NE(t_rest, nullptr);
    EXPECT_EQ(t_block->next(), t_rest);
    EXPECT_EQ(t_block->GetOffset(), 0);
    EXPECT_EQ(t_block->GetLength(), 4);
    EXPECT_EQ(t_rest->GetOffset(), 4);
    EXPECT_EQ(t_rest->GetLength(), 6);
    EXPECT_TRUE(t_rest->sameatts(t_block, false));
    EXPECT_EQ(t_rest->getopened(), 0) << "a closed block's piece stays closed";

    // An image block cut at its end leaves an empty piece without the image.
    SetString(*t_rest, &TsBlock::SetImageSource, "logo");
    // The cut at 10 is the end of [4,10), not an offset within the block, so the new piece is
    // [10,10).
    TsBlock *t_empty = t_rest->split(10);
    ASSERT_NE(t_empty, nullptr);
    EXPECT_EQ(t_empty->GetLength(), 0);
    EXPECT_EQ(t_empty->getimagesource(), nullptr);
    // The block being cut also carried the link copied by the first split. The empty piece gets no
    // attributes at all, so the link is left behind together with the image.
    EXPECT_EQ(t_empty->getattrs(), nullptr);
    // An image block made empty loses its attributes.
    t_rest->MoveRange(0, -6);
    // MoveRange takes changes, not new values: the offset stays at 4 and the length goes from 6 to
    // 0.
    EXPECT_EQ(t_rest->getimagesource(), nullptr);
}

TEST(Block, SplittingAnOpenBlockOpensThePiece)
{
    TestParagraph p(u"hello world");
    TsBlock *t_rest = p.block(0)->split(5);
    ASSERT_NE(t_rest, nullptr);
    // The paragraph was opened once, and the new piece has the same open count of one. With no
    // font attributes on the block, the piece uses the very font the paragraph was opened with.
    EXPECT_EQ(t_rest->getopened(), 1);
    EXPECT_EQ(t_rest->getfont(), p.font);
}

TEST(Block, SteppingAnIndexAcrossBlocksAndSurrogates)
{
    // "ab", a surrogate pair (U+1F600), "c"; blocks [0,2) [2,2) [2,4) [4,5).
    TestParagraph p(u"ab\U0001F600c", {2, 2, 4}, false);
    // Three cuts make four blocks. Each cut splits the rest left by the one before, so repeating 2
    // yields the empty block [2,2).
    ASSERT_EQ(p.count(), 4);
    // The index is both input and output: the step updates it and returns the block that holds the
    // new position, or nullptr when there is nowhere to go.
    int32_t i = 0;
    EXPECT_EQ(p.block(0)->RetreatIndex(i), nullptr) << "nothing before 0";
    i = 4;
    EXPECT_EQ(p.block(3)->RetreatIndex(i), p.block(2));
    EXPECT_EQ(i, 2) << "back over the whole pair";
    i = 2;
    EXPECT_EQ(p.block(2)->RetreatIndex(i), p.block(0)) << "the empty block is passed over";
    EXPECT_EQ(i, 1);
    i = 2;
    // Index 2 is already past block 0, whose range is [0,2), yet the step starts correctly at the
    // pair. It moves two units, to 4, and passes over both the empty block and the pair's own
    // block.
    EXPECT_EQ(p.block(0)->AdvanceIndex(i), p.block(3)) << "past the pair, which ends its block";
    EXPECT_EQ(i, 4);
    i = 0;
    EXPECT_EQ(p.block(0)->AdvanceIndex(i), p.block(0));
    EXPECT_EQ(i, 1);
    i = 4;
    EXPECT_EQ(p.block(3)->AdvanceIndex(i), nullptr) << "nothing after the last character";
    // This index counts from the start of the block, unlike the paragraph indexes used for
    // stepping. Index 0 of [2,4) is unit 2, the first half of the pair, and the whole code point
    // is returned.
    EXPECT_EQ(p.block(2)->GetCodepointAtIndex(0), 0x1F600u);
}

TEST(Block, TheFirstLineBreakIsThePositionAfterAVerticalTab)
{
    TestParagraph p(u"ab\vc\vd", {}, false);
    int32_t t_position = 0;
    ASSERT_TRUE(p.block(0)->GetFirstLineBreak(t_position));
    // The vertical tab is unit 2, so the position is 2 + 1 = 3, where the next line's text begins.
    EXPECT_EQ(t_position, 3);
    TestParagraph q(u"abc", {}, false);
    EXPECT_FALSE(q.block(0)->GetFirstLineBreak(t_position));
}

// Only a vertical tab before the limit (an index of the paragraph's text)
// counts, in native and in UTF-16 text, in the first block and in a later
// one.
TEST(Block, AVerticalTabCountsOnlyBeforeTheLimit)
{
    // The Greek letter cannot be held as native text, which forces UTF-16 storage. It takes one
    // unit just as "a" does, so the same table of positions serves both strings.
    for (const std::u16string &t_text : {std::u16string(u"ab\vc\vd"), std::u16string(u"\u03BBb\vc\vd")})
    {
        TestParagraph p(t_text, {3}, false);
        struct Case
        {
            int block;
            int32_t limit;
            bool found;
            int32_t position;
        } t_cases[] = {{0, 2, false, 0}, {0, 3, true, 3}, {0, 100, true, 3}, {1, 4, false, 0},
                       {1, 5, true, 5},  {1, 0, false, 0}};
        // The cut at 3 gives [0,3) and [3,6), with tabs at 2 and 4. Limit 2 excludes the tab at 2,
        // while limit 3 admits it and gives position 3; in the second block limit 4 finds nothing
        // and limit 5 gives 5. A limit beyond the text is harmless, and one before the block finds
        // nothing.
        for (const Case &c : t_cases)
        {
            int32_t t_position = -1;
            EXPECT_EQ(p.block(c.block)->GetFirstLineBreak(t_position, c.limit), c.found)
                << c.block << " " << c.limit;
            if (c.found)
                EXPECT_EQ(t_position, c.position);
        }
    }
}

// [SECTION] Widths

class BlockWidthTest : public FontedTest
{
};

TEST_F(BlockWidthTest, WidthsAreHarfBuzzAdvancesLessAFinalBreakOrTab)
{
    if (!HaveShaper())
        GTEST_FAIL() << "hb-shape is not installed";
    // A closing vertical tab, line separator or tab adds no width, and a tab followed by a
    // vertical tab loses both. The last row spells the same accented letter in UTF-8, as hb-shape
    // reads it.
    struct Case
    {
        std::u16string text;
        std::string measured; // what the width is, as hb-shape shapes it
    } kCases[] = {
        {u"hello world", "hello world"},
        {u"hello\v", "hello"},
        {u"hello\u2028", "hello"},
        {u"hello\t", "hello"},
        {u"tab\t\v", "tab"},
        {u"caf\u00E9", "caf\xC3\xA9"},
    };
    for (const Case &c : kCases)
    {
        TestParagraph p(c.text);
        TsBlock *t_block = p.block(0);
        // The reference is summed from advances printed at 100 times the size, so it is rounded to
        // hundredths of a point. The tolerance absorbs that rounding.
        EXPECT_NEAR(t_block->getwidth(nullptr), Shaped(c.measured), 0.05) << c.measured;
        EXPECT_EQ(t_block->getsubwidth(nullptr, 0, 0, 0), 0.0f);
    }
    // The width is measured once and kept until reset.
    TestParagraph p(u"abc");
    float t_width = p.block(0)->getwidth(nullptr);
    EXPECT_GT(t_width, 0);
    EXPECT_EQ(p.block(0)->getwidth(nullptr), t_width);
}

TEST_F(BlockWidthTest, AscentIsFourThirdsOfTheFontAscentLessTheDescentAndShift)
{
    TestParagraph p(u"x");
    TsBlock *t_block = p.block(0);
    int32_t a = TsFontGetAscent(p.font), d = TsFontGetDescent(p.font);
    ASSERT_GT(a, 0);
    // The scaled ascent is rounded down before the descent is taken off. With an ascent of 10 and
    // a descent of 3, floor(13.33) - 3 = 10.
    EXPECT_EQ(t_block->getascent(), uint16_t(int32_t(std::floor(4.0 * a / 3)) - d));
    EXPECT_EQ(t_block->getdescent(), uint16_t(d));
    // A positive shift moves height from ascent to descent and leaves their sum alone: 10 and 3
    // become 8 and 5. With -100 the descent would be 3 - 100, so it is held at 0.
    t_block->setshift(2);
    EXPECT_EQ(t_block->getascent(), uint16_t(int32_t(std::floor(4.0 * a / 3)) - d - 2));
    EXPECT_EQ(t_block->getdescent(), uint16_t(d + 2));
    t_block->setshift(-100);
    EXPECT_EQ(t_block->getdescent(), 0) << "never negative";
}

// [SECTION] Fitting

TEST_F(BlockWidthTest, FittingTable)
{
    if (!HaveShaper())
        GTEST_FAIL() << "hb-shape is not installed";
    // The line widths are built from measured text plus or minus a few points, so the rows do not
    // depend on the exact metrics of the installed font.
    const double t_hello = Shaped("hello"), t_hello_sp = Shaped("hello "), t_all = Shaped("hello world");
    struct Case
    {
        const char *what;
        std::u16string text;
        std::vector<int32_t> cuts;
        float width;
        int32_t break_index;
        bool break_fits;
        bool fits;
    };
    // The break index is where the next line would start, so it lies after any spaces: 6 for
    // "hello world", 8 when three spaces follow "hello". Being too narrow does not move it back
    // into a first word that ends inside the block; only break_fits turns false. When the word
    // continues in the next block, the break stays at 0, because cutting at 5 would split the
    // word.
    const Case kCases[] = {
        {"the whole text with room to spare", u"hello world", {}, float(t_all + 5), 11, true, true},
        {"room for the first word only: the break skips the space", u"hello world", {}, float(t_hello_sp + 2), 6, true,
         false},
        {"a first word wider than the line stays whole", u"hello world", {}, float(t_hello - 10), 6, false, false},
        {"a word that runs on into the next block keeps the break at the start", u"helloworld", {5},
         float(t_hello - 10), 0, false, false},
        {"a no-break space gives no break: one run to the end", u"hello\u00A0world", {}, float(t_hello_sp + 2), 11,
         false, false},
        {"spaces after a fitted word are skipped", u"hello   world", {}, float(Shaped("hello   ") + 1), 8, true,
         false},
    };
    for (const Case &c : kCases)
    {
        SCOPED_TRACE(c.what);
        TestParagraph p(c.text, c.cuts);
        // No row expects -1, so a break index that fit never wrote is caught.
        int32_t t_break = -1;
        bool t_break_fits = false;
        bool t_fits = p.block(0)->fit(0, c.width, t_break, t_break_fits);
        EXPECT_EQ(t_break, c.break_index);
        EXPECT_EQ(t_break_fits, c.break_fits);
        EXPECT_EQ(t_fits, c.fits);
    }
}

TEST_F(BlockWidthTest, ARunThatReachesTheWidthExactlyFitsAndEndsTheFitting)
{
    TestParagraph p(u"hello world");
    // The rule compares with the block's own measure of its first run.
    TsGAffineTransform t_identity = TsGAffineTransformMakeIdentity();
    TsStringRef t_text = p.paragraph.GetInternalStringRef();
    // Measured with the same font call and not with hb-shape, because this case needs a width
    // equal to the last bit and the reference is rounded.
    float t_first = TsFontMeasureTextSubstringFloat(p.font, t_text, TsRangeMake(0, 5), t_identity);
    int32_t t_break = -1;
    bool t_break_fits = false;
    // At exact equality the two results part: the run counts as fitting, with its break after the
    // space at 6, but the return value says nothing more goes on the line.
    EXPECT_FALSE(p.block(0)->fit(0, t_first, t_break, t_break_fits));
    EXPECT_TRUE(t_break_fits);
    EXPECT_EQ(t_break, 6);
}

TEST_F(BlockWidthTest, EmptyBlocksAndTabs)
{
    // An empty block breaks at its own index; its break fits only at the
    // paragraph's end.
    TestParagraph p(u"ab", {1, 1});
    ASSERT_EQ(p.count(), 3);
    int32_t t_break = -1;
    bool t_break_fits = true;
    // The blocks are [0,1), [1,1) and [1,2). Width 100 is ample, so the false break_fits comes
    // from "b" still following the empty block, not from lack of room. It was set to true
    // beforehand to show that fit writes it.
    EXPECT_TRUE(p.block(1)->fit(0, 100, t_break, t_break_fits));
    EXPECT_EQ(t_break, 1);
    EXPECT_FALSE(t_break_fits);
    TestParagraph q(u"ab", {2});
    EXPECT_TRUE(q.block(1)->fit(0, 100, t_break, t_break_fits));
    EXPECT_EQ(t_break, 2);
    EXPECT_TRUE(t_break_fits);

    // A tab always ends a run.
    if (!HaveShaper())
        return;
    TestParagraph t(u"ab\tcd");
    float t_tab = TsFontMeasureTextSubstringFloat(t.font, t.paragraph.GetInternalStringRef(), TsRangeMake(2, 1),
                                                  TsGAffineTransformMakeIdentity());
    // There is room for "ab", the tab's own advance and half a point more. The break therefore
    // falls just after the tab, at 2 + 1 = 3, and "cd" is left over.
    EXPECT_FALSE(t.block(0)->fit(0, float(Shaped("ab") + 0.5) + t_tab, t_break, t_break_fits));
    EXPECT_EQ(t_break, 3);
    EXPECT_TRUE(t_break_fits);
}

// [SECTION] Cursor positions

TEST_F(BlockWidthTest, CursorXAndIndexAreInverse)
{
    if (!HaveShaper())
        GTEST_FAIL() << "hb-shape is not installed";
    TestParagraph p(u"hello");
    TsBlock *t_block = p.block(0);
    // An origin other than 0 shows that cursor positions include the block's own place on the
    // line.
    t_block->setorigin(10);
    EXPECT_NEAR(t_block->GetCursorX(0), 10, 0.01);
    EXPECT_NEAR(t_block->GetCursorX(2), 10 + Shaped("he"), 0.05);
    EXPECT_NEAR(t_block->GetCursorX(9), 10 + Shaped("hello"), 0.05) << "past the end is the end";
    // Each character's midpoint decides; by character its right edge.
    float t_he = t_block->GetCursorX(2) - 10, t_hel = t_block->GetCursorX(3) - 10;
    // The character at index 2 spans t_he to t_hel. Half a point left of its middle gives the
    // index before it, 2, and half a point right gives the index after it, 3.
    EXPECT_EQ(t_block->GetCursorIndex(10 + (t_he + t_hel) / 2 - 0.5f, false, false, false), 2);
    EXPECT_EQ(t_block->GetCursorIndex(10 + (t_he + t_hel) / 2 + 0.5f, false, false, false), 3);
    EXPECT_EQ(t_block->GetCursorIndex(10 + t_he + 0.5f, true, false, false), 2);
    EXPECT_EQ(t_block->GetCursorIndex(1000, false, false, false), 5);
    // Right to left the x runs from the block's right edge.
    t_block->SetDirectionLevel(1);
    // An odd level makes the block right to left: index 0 now sits at the origin plus the full
    // width and index 5 at the origin itself, the mirror of the values above.
    EXPECT_NEAR(t_block->GetCursorX(0), 10 + Shaped("hello"), 0.05);
    EXPECT_NEAR(t_block->GetCursorX(5), 10, 0.05);
}

TEST_F(BlockWidthTest, TheEndOfALinesLastBlockMovesBeforeItsLastCharacter)
{
    // "ab cd" in two blocks: the end of the first block is not the
    // paragraph's end, so with the last-in-line flag it steps back.
    TestParagraph p(u"ab cd", {3});
    // The blocks are [0,3) and [3,5). An x far to the right lands on 3, which is also the start of
    // the next block, so the flag pulls it back to 2, before the space. Index 5 has no text after
    // it and is kept.
    EXPECT_EQ(p.block(0)->GetCursorIndex(1000, false, true, false), 2);
    EXPECT_EQ(p.block(0)->GetCursorIndex(1000, false, false, false), 3);
    EXPECT_EQ(p.block(1)->GetCursorIndex(1000, false, true, false), 5) << "the paragraph's end stays";
}

// [SECTION] Fonts and records of paragraphs

TEST_F(BlockWidthTest, FontSizesOfZeroAndTheLargestStillGiveAFont)
{
    for (uint32_t t_size : {0u, 65535u})
    {
        // The paragraph starts closed so that the size is in place before open picks the block's
        // font. The destructor closes it again, so the test need not.
        TestParagraph p(u"size", {}, false);
        TsExecContext t_ctxt;
        p.block(0)->SetTextSize(t_ctxt, &t_size);
        p.paragraph.open(p.font);
        TsFont *t_font = p.block(0)->getfont();
        ASSERT_NE(t_font, nullptr) << t_size;
        // The fallback of 12 is the size of the font passed to open, the one TestParagraph
        // creates.
        EXPECT_EQ(t_font->size, t_size == 0 ? 12 : 65535) << "a size of 0 takes the field's";
        float t_width = p.block(0)->getwidth(nullptr);
        EXPECT_TRUE(std::isfinite(t_width));
        EXPECT_GE(t_width, 0);
    }
}

TEST_F(BlockWidthTest, AFontThatDoesNotExistStillMeasures)
{
    TestParagraph p(u"abc", {}, false);
    TsExecContext t_ctxt;
    TsStringRef t_name = Str("No Such Font At All");
    p.block(0)->SetTextFont(t_ctxt, t_name);
    TsValueRelease(t_name);
    p.paragraph.open(p.font);
    ASSERT_NE(p.block(0)->getfont(), nullptr);
    // A missing family does not fall back to the paragraph's font object; the block gets a
    // different one, and it must still give a finite width.
    EXPECT_NE(p.block(0)->getfont(), p.font);
    EXPECT_TRUE(std::isfinite(p.block(0)->getwidth(nullptr)));
}

TEST(BlockSave, UnicodeTextBeforeFormat7000StoresBytePositionsAndAFontIndex)
{
    // Non-native text (a Hebrew letter) in format 5500: the unicode bit,
    // a font index and positions doubled; native text stores them as they
    // are. A paragraph of more than one segment marks its blocks.
    TsLogicalFontTableFinish();
    for (bool t_native : {false, true})
    {
        // Both strings have five units and are cut at 3, so the saved block is [3,5) either way
        // and only the way the text is stored changes the record.
        TestParagraph p(t_native ? u"ab cd" : u"ab \u05D0d", {3}, false);
        TsLine t_line(&p.paragraph);
        // Made with new because the paragraph's ring of segments is deleted by the TestParagraph
        // destructor. The line is a local object and must not be added to the list of lines, which
        // is deleted there too.
        TsSegment *t_first = new TsSegment(&t_line);
        TsSegment *t_second = new TsSegment(&t_line);
        t_first->AddBlockRange(p.block(0), p.block(0));
        t_second->AddBlockRange(p.block(1), p.block(1));
        p.paragraph.setsegments(t_first);
        TsDLlist *t_ring = t_first;
        t_second->appendto(t_ring);
        // The file version is a global that save consults, so it is set just before the call and
        // put back to 7000 before the bytes are compared.
        Tsstackfileversion = 5500;
        TsSystemFileHandle *t_out = TsS_fakeopenwrite();
        ASSERT_EQ(p.block(1)->save(t_out, 0), IO_NORMAL);
        Tsstackfileversion = 7000;
        const uint8_t *t_data = static_cast<const uint8_t *>(t_out->GetFilePointer());
        // The bytes are copied out before the handle is closed, because the pointer refers to
        // memory of that handle.
        std::vector<uint8_t> t_bytes(t_data, t_data + TsS_fsize(t_out));
        TsS_close(t_out);
        // The records end in the block's offset and length: 3 and 2 for native text, 6 and 4 for
        // unicode, where each unit takes two bytes. The unicode record is also two bytes longer.
        std::vector<uint8_t> t_expected;
        if (t_native)
            t_expected = {13, 0x00, 0x08, 0x00, 0x00, 0, 3, 0, 2};
        else
            t_expected = {13, 0x27, 0x08, 0x00, 0x08, 0xFF, 0xFF, 0, 6, 0, 4};
        EXPECT_EQ(t_bytes, t_expected) << (t_native ? "native" : "unicode");
    }
}

TEST_F(BlockWidthTest, IdeographsBreakBetweenThemselvesWithoutSpaces)
{
    // Four ideographs: a break may fall after each one. With room for two
    // the break is after the second and the text up to it fits.
    TestParagraph p(u"\u6F22\u5B57\u6F22\u5B57");
    TsStringRef t_text = p.paragraph.GetInternalStringRef();
    TsGAffineTransform t_identity = TsGAffineTransformMakeIdentity();
    // Each ideograph is a single UTF-16 unit, so a range of length 1 measures one whole character.
    // The extra 0.01 in the width below keeps float rounding from deciding the result.
    float w0 = TsFontMeasureTextSubstringFloat(p.font, t_text, TsRangeMake(0, 1), t_identity);
    float w1 = TsFontMeasureTextSubstringFloat(p.font, t_text, TsRangeMake(1, 1), t_identity);
    ASSERT_GT(w0, 0);
    int32_t t_break = -1;
    bool t_break_fits = false;
    EXPECT_FALSE(p.block(0)->fit(0, w0 + w1 + 0.01f, t_break, t_break_fits));
    EXPECT_EQ(t_break, 2);
    EXPECT_TRUE(t_break_fits);
    // Latin letters do not break between themselves.
    TestParagraph q(u"abcd");
    // One point is too narrow for any letter, yet the break goes to the end of the text: a word
    // without a break position stays whole and is reported as not fitting.
    EXPECT_FALSE(q.block(0)->fit(0, 1, t_break, t_break_fits));
    EXPECT_EQ(t_break, 4);
    EXPECT_FALSE(t_break_fits);
}
