// Text filter chains: decoding in both directions, folding, cluster-wise
// recomposition and the marks that map codepoints back to source units.

#include "unicode_support.h"
#include "foundation/text_filter.h"

using namespace unicode_test;

namespace
{
// Reading does not consume: GetNextCodepoint peeks at the current codepoint and AdvanceCursor
// moves past it, so leaving out the advance would loop for ever. The filter stays the caller's to
// release.
std::vector<codepoint_t> Drain(TsTextFilter *p_filter)
{
    std::vector<codepoint_t> t_codepoints;
    while (p_filter->HasData())
    {
        t_codepoints.push_back(p_filter->GetNextCodepoint());
        p_filter->AdvanceCursor();
    }
    return t_codepoints;
}

// The filter is given a pointer into p_text, which must stay alive until the filter is released. A
// literal passed by a test becomes a temporary that lasts for the whole call, so this holds.
std::vector<codepoint_t> Chain(const std::u16string &p_text, TsUnicodeCompareOption p_option, bool p_reverse = false)
{
    TsTextFilter *t_filter = TsTextFilterCreate(p_text.data(), uindex_t(p_text.size()), kTsStringEncodingUTF16, p_option, p_reverse);
    EXPECT_NE(t_filter, nullptr);
    std::vector<codepoint_t> t_codepoints = Drain(t_filter);
    TsTextFilterRelease(t_filter);
    return t_codepoints;
}
} // namespace

TEST(TextFilter, DecodesUTF16BothWays)
{
    const std::u16string t_text = u"\xD83D\xDE00" u"A";
    // The surrogate pair comes out as one codepoint in both directions; reading backwards reverses
    // the codepoints, not the two halves of a pair.
    EXPECT_EQ(Chain(t_text, kTsUnicodeCompareOptionExact), (std::vector<codepoint_t>{0x1F600, 0x41}));
    EXPECT_EQ(Chain(t_text, kTsUnicodeCompareOptionExact, true), (std::vector<codepoint_t>{0x41, 0x1F600}));
    // A surrogate without its partner is delivered as its own value. Each case uses the half that
    // is met second in a pair read that way: the low one forwards, the high one backwards.
    EXPECT_EQ(Chain(u"\xDE00", kTsUnicodeCompareOptionExact), (std::vector<codepoint_t>{0xDE00}));
    EXPECT_EQ(Chain(u"\xD83D", kTsUnicodeCompareOptionExact, true), (std::vector<codepoint_t>{0xD83D}));
}

TEST(TextFilter, DecodesNative)
{
    const char_t t_bytes[] = {0x8E, 'b'};
    TsTextFilter *t_filter = TsTextFilterCreate(t_bytes, 2, kTsStringEncodingNative, kTsUnicodeCompareOptionExact, false);
    ASSERT_NE(t_filter, nullptr);
    // Filters deliver Unicode codepoints, so native byte 0x8E appears as U+00E9.
    EXPECT_EQ(t_filter->GetNextCodepoint(), 0xE9u);
    t_filter->AdvanceCursor();
    t_filter->AdvanceCursor();
    EXPECT_FALSE(t_filter->HasData());
    // What a filter returns past the end depends on its decoder: 0 here, 0xFFFF for the empty
    // UTF-16 text below. Since 0 can also be a real character, loops should test HasData.
    EXPECT_EQ(t_filter->GetNextCodepoint(), 0u); // past the end
    TsTextFilterRelease(t_filter);

    TsTextFilter *t_backward = TsTextFilterCreate(t_bytes, 2, kTsStringEncodingNative, kTsUnicodeCompareOptionFolded, true);
    EXPECT_EQ(Drain(t_backward), (std::vector<codepoint_t>{'b', 0xE9}));
    TsTextFilterRelease(t_backward);

    TsTextFilter *t_utf16 = TsTextFilterCreate(u"", 0, kTsStringEncodingUTF16, kTsUnicodeCompareOptionExact, false);
    EXPECT_EQ(t_utf16->GetNextCodepoint(), 0xFFFFu);
    TsTextFilterRelease(t_utf16);
    // Releasing null is allowed and does nothing.
    TsTextFilterRelease(nullptr);
}

TEST(TextFilter, FoldsAndComposes)
{
    const std::u16string t_text = u"E\u0301";
    // Three options on the same text separate the two steps: caseless folds and composes to
    // U+00E9, folded lowers the letter but leaves the accent apart, and normalised composes to
    // U+00C9 with its case kept.
    EXPECT_EQ(Chain(t_text, kTsUnicodeCompareOptionCaseless), (std::vector<codepoint_t>{0xE9}));
    EXPECT_EQ(Chain(t_text, kTsUnicodeCompareOptionFolded), (std::vector<codepoint_t>{'e', 0x301}));
    EXPECT_EQ(Chain(t_text, kTsUnicodeCompareOptionNormalised), (std::vector<codepoint_t>{0xC9}));
    EXPECT_EQ(Chain(t_text, kTsUnicodeCompareOptionNormalised, true), (std::vector<codepoint_t>{0xC9}));
    // Marks are reordered by combining class inside their cluster.
    EXPECT_EQ(Chain(u"a\u0301\u0323b", kTsUnicodeCompareOptionNormalised),
              (std::vector<codepoint_t>{0x1EA1, 0x301, 'b'}));
    // U+0323 has combining class 220 and U+0301 has 230, so the dot below moves next to the "a"
    // and composes to U+1EA1, leaving the acute over. Backwards, the composed cluster is the same
    // and its codepoints come out last first.
    EXPECT_EQ(Chain(u"a\u0301\u0323b", kTsUnicodeCompareOptionNormalised, true),
              (std::vector<codepoint_t>{'b', 0x301, 0x1EA1}));
    // Conjoining jamo compose across what would otherwise be three clusters.
    EXPECT_EQ(Chain(u"\u1100\u1161\u11A8", kTsUnicodeCompareOptionNormalised), (std::vector<codepoint_t>{0xAC01}));
    // U+1100 and U+1161 make U+AC00, and U+11A8 turns that into U+AC01. Read backwards, the
    // trailing jamo must be held back until the two before it have been seen.
    EXPECT_EQ(Chain(u"\u1100\u1161\u11A8", kTsUnicodeCompareOptionNormalised, true), (std::vector<codepoint_t>{0xAC01}));
    // Supplementary characters pass through the recomposer whole.
    EXPECT_EQ(Chain(u"x\xD83D\xDE00", kTsUnicodeCompareOptionCaseless, true), (std::vector<codepoint_t>{0x1F600, 'x'}));
}

TEST(TextFilter, NativeTextHasNoRecomposer)
{
    const char_t t_bytes[] = {'e'};
    // The chain holds its filters as members, so nothing is released here. Initialize returns the
    // last filter in use, which shows which stages were linked, and it can be called again on the
    // same chain.
    TsTextFilterChain t_chain;
    TsTextFilter *t_last = t_chain.Initialize(t_bytes, 1, true, kTsUnicodeCompareOptionNormalised, false);
    EXPECT_EQ(t_last, static_cast<TsTextFilter *>(&t_chain.native));
    t_last = t_chain.Initialize(t_bytes, 1, true, kTsUnicodeCompareOptionCaseless, false);
    // Asking for caseless comparison adds the folding stage, yet the chain still ends there and
    // not in a recomposer.
    EXPECT_EQ(t_last, static_cast<TsTextFilter *>(&t_chain.fold));
    // Decoders always begin a chain.
    EXPECT_FALSE(t_chain.native.PlaceAfter(&t_chain.fold));
}

TEST(TextFilter, MarksCountSourceUnits)
{
    // x, e + acute, pair, y: after the composed e-acute three units were read.
    const std::u16string t_text = u"xe\u0301\xD83D\xDE00y";
    TsTextFilter *t_filter = TsTextFilterCreate(t_text.data(), uindex_t(t_text.size()), kTsStringEncodingUTF16, kTsUnicodeCompareOptionNormalised, false);
    std::vector<uindex_t> t_positions;
    while (t_filter->HasData())
    {
        // The position is taken before each advance, so it is where the current codepoint starts
        // in the source. The steps are 1 for x, 2 for e with its accent, 2 for the pair and 1 for
        // y.
        t_positions.push_back(t_filter->GetPosition());
        t_filter->AdvanceCursor();
    }
    t_positions.push_back(t_filter->GetPosition());
    EXPECT_EQ(t_positions, (std::vector<uindex_t>{0, 1, 3, 5, 6}));
    t_filter->MarkText();
    // With the cursor at the end the position is 6, but the marked length is 7, one more than the
    // units in the text. Code that turns a mark into a range has to allow for that one.
    EXPECT_EQ(t_filter->GetMarkedLength(), 7u);
    TsTextFilterRelease(t_filter);
}
