// Paragraph text: character and word moves checked against Unicode's own
// break test files, bidi levels given to the blocks checked against
// BidiCharacterTest.txt, and the block-ring operations: the default block,
// the lookup of an index's block with and without input mode, merging
// equal runs and dropping empty ones. A conformance test skips when the
// unicode-data files are not installed.

#include "paragraph_support.h"

#include "script/exec_context.h"

#include <fstream>
#include <sstream>

using namespace paragraph_test;

namespace
{

const char *const kUnicodeData = "/usr/share/unicode/";

bool ReadLines(const std::string &p_path, std::vector<std::string> &r_lines)
{
    std::ifstream t_file(p_path);
    if (!t_file.good())
        return false;
    std::string t_line;
    while (std::getline(t_file, t_line))
        r_lines.push_back(t_line);
    return true;
}

void AppendCodepoint(std::u16string &x_text, uint32_t p_codepoint)
{
    if (p_codepoint >= 0x10000)
    {
        p_codepoint -= 0x10000;
        x_text += char16_t(0xD800 + (p_codepoint >> 10));
        x_text += char16_t(0xDC00 + (p_codepoint & 0x3FF));
    }
    else
        x_text += char16_t(p_codepoint);
}

// One line of a break test file: the text and its boundaries in code units.
struct BreakCase
{
    std::u16string text;
    std::vector<int32_t> boundaries;
    std::string line;
};

std::vector<BreakCase> ReadBreakCases(const char *p_file)
{
    std::vector<std::string> t_lines;
    std::vector<BreakCase> t_cases;
    if (!ReadLines(std::string(kUnicodeData) + "auxiliary/" + p_file, t_lines))
        return t_cases;
    for (const std::string &t_line : t_lines)
    {
        std::string t_body = t_line.substr(0, t_line.find('#'));
        std::istringstream t_words(t_body);
        std::string t_word;
        BreakCase t_case;
        t_case.line = t_line;
        while (t_words >> t_word)
        {
            if (t_word == "\xC3\xB7") // ÷, a boundary
                t_case.boundaries.push_back(int32_t(t_case.text.size()));
            else if (t_word != "\xC3\x97") // ×, none
                AppendCodepoint(t_case.text, uint32_t(std::stoul(t_word, nullptr, 16)));
        }
        if (!t_case.text.empty())
            t_cases.push_back(t_case);
    }
    return t_cases;
}

// The boundaries the paragraph's moves give, forwards and backwards.
void CheckMoves(const BreakCase &p_case, int32_t (TsParagraph::*p_next)(int32_t),
                int32_t (TsParagraph::*p_prev)(int32_t))
{
    TsParagraph t_paragraph;
    TsAutoStringRef t_text(MakeText(p_case.text));
    ASSERT_TRUE(t_paragraph.settext(t_text));
    std::vector<int32_t> t_forward{0};
    int32_t t_length = int32_t(p_case.text.size());
    for (int32_t i = 0; i < t_length && t_forward.size() <= p_case.text.size() + 1;)
        t_forward.push_back(i = (t_paragraph.*p_next)(i));
    EXPECT_EQ(t_forward, p_case.boundaries) << p_case.line;
    std::vector<int32_t> t_backward{t_length};
    for (int32_t i = t_length; i > 0 && t_backward.size() <= p_case.text.size() + 1;)
        t_backward.insert(t_backward.begin(), i = (t_paragraph.*p_prev)(i));
    EXPECT_EQ(t_backward, p_case.boundaries) << p_case.line;
}

TEST(ParagraphBreaks, CharacterMovesFollowGraphemeBreakTest)
{
    std::vector<BreakCase> t_cases = ReadBreakCases("GraphemeBreakTest.txt");
    if (t_cases.empty())
        GTEST_FAIL() << "GraphemeBreakTest.txt is not installed";
    for (const BreakCase &t_case : t_cases)
        CheckMoves(t_case, &TsParagraph::NextChar, &TsParagraph::PrevChar);
}

TEST(ParagraphBreaks, WordMovesFollowWordBreakTest)
{
    std::vector<BreakCase> t_cases = ReadBreakCases("WordBreakTest.txt");
    if (t_cases.empty())
        GTEST_FAIL() << "WordBreakTest.txt is not installed";
    // The basic locale follows the common locale data, which takes the
    // colon and its presentation forms out of the in-word punctuation.
    size_t t_checked = 0;
    for (const BreakCase &t_case : t_cases)
        if (t_case.text.find_first_of(u":\uFE13\uFE55\uFF1A") == std::u16string::npos)
        {
            CheckMoves(t_case, &TsParagraph::NextWord, &TsParagraph::PrevWord);
            t_checked++;
        }
    EXPECT_GT(t_checked, t_cases.size() * 3 / 4);
}

TEST(ParagraphBreaks, BreakTestsOfCodepoints)
{
    struct Case
    {
        codepoint_t codepoint;
        bool word, line, paragraph, punctuation;
    };
    const Case t_cases[] = {
        {' ', true, false, false, false},     {0x3000, true, false, false, false}, {0x0B, true, true, false, false},
        {0x2028, true, true, false, false},   {0x0A, true, false, true, false},    {0x2029, true, false, true, false},
        {'a', false, false, false, false},    {'.', false, false, false, true},    {0x00BF, false, false, false, true},
        {0x1F600, false, false, false, false},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.codepoint);
        EXPECT_EQ(TsParagraph::TextIsWordBreak(t_case.codepoint), t_case.word);
        EXPECT_EQ(TsParagraph::TextIsLineBreak(t_case.codepoint), t_case.line);
        EXPECT_EQ(TsParagraph::TextIsParagraphBreak(t_case.codepoint), t_case.paragraph);
        EXPECT_EQ(TsParagraph::TextIsPunctuation(t_case.codepoint), t_case.punctuation);
    }
    EXPECT_TRUE(TsParagraph::TextIsSentenceBreak('.'));
    EXPECT_TRUE(TsParagraph::TextIsSentenceBreak('?'));
    EXPECT_FALSE(TsParagraph::TextIsSentenceBreak(','));

    TsAutoStringRef t_text(MakeText(u"ab\ncd\u2029e"));
    uindex_t t_next = 0;
    ASSERT_TRUE(TsParagraph::TextFindNextParagraph(t_text, 0, t_next));
    EXPECT_EQ(t_next, 3u);
    ASSERT_TRUE(TsParagraph::TextFindNextParagraph(t_text, 3, t_next));
    EXPECT_EQ(t_next, 6u);
    EXPECT_FALSE(TsParagraph::TextFindNextParagraph(t_text, 6, t_next));
}

TEST(ParagraphBreaks, SurrogatePairsStepAsOneCodepoint)
{
    TsParagraph t_paragraph;
    TsAutoStringRef t_text(MakeText(u"a\U0001F600b"));
    ASSERT_TRUE(t_paragraph.settext(t_text));
    EXPECT_EQ(t_paragraph.IncrementIndex(1), 3);
    EXPECT_EQ(t_paragraph.DecrementIndex(3), 1);
    EXPECT_EQ(t_paragraph.GetCodepointAtIndex(1), 0x1F600u);
    EXPECT_EQ(t_paragraph.IncrementIndex(4), 4);
    EXPECT_EQ(t_paragraph.DecrementIndex(0), 0);
}

// [SECTION] Bidi levels

// The level of every code unit as the blocks carry it.
std::vector<int> BlockLevels(const TsParagraph &p_paragraph)
{
    std::vector<int> t_levels(size_t(p_paragraph.gettextlength()), -1);
    TsBlock *t_block = p_paragraph.getblocks();
    do
    {
        for (int32_t i = 0; i < t_block->GetLength(); i++)
            t_levels[size_t(t_block->GetOffset() + i)] = t_block->GetDirectionLevel();
        t_block = t_block->next();
    } while (t_block != p_paragraph.getblocks());
    return t_levels;
}

// The resolver's levels for [p_text] from the field's "auto" direction.
std::vector<int> ResolverLevels(TsStringRef p_text)
{
    int t_base = TsBidiFirstStrongIsolate(p_text, 0) ? 1 : 0;
    uint8_t *t_levels = nullptr;
    uindex_t t_count = 0;
    EXPECT_TRUE(TsBidiResolveTextDirection(p_text, t_base, t_levels, t_count));
    std::vector<int> t_result(t_levels, t_levels + t_count);
    TsMemoryDeleteArray(t_levels);
    return t_result;
}

// Bidi classes, as the Bidi_Class property numbers them.
enum : int32_t
{
    kClassEN = 2,
    kClassET = 4,
    kClassB = 7,
    kClassS = 8,
    kClassWS = 9,
    kClassLRE = 11,
    kClassPDF = 16,
    kClassAL = 13,
    kClassNSM = 17,
    kClassBN = 18,
    kClassFSI = 19,
    kClassPDI = 22,
};

// The engine's number of the Bidi_Paired_Bracket_Type property (0: none).
constexpr TsUnicodeProperty kPropertyBidiPairedBracketType = 78;

// Whether the engine's resolver follows the full algorithm for the text:
// it leaves out explicit embeddings and isolates, paragraph separators,
// paired brackets and terminators after a European number.
bool ResolverCovers(const std::vector<uint32_t> &p_codepoints)
{
    int32_t t_previous = 10;
    bool t_after_number = false;
    for (uint32_t t_char : p_codepoints)
    {
        int32_t t_class = TsUnicodeGetIntegerProperty(t_char, kTsUnicodePropertyBidiClass);
        if ((t_class >= kClassLRE && t_class <= kClassPDF && t_class != kClassAL && t_class != kClassNSM) ||
            t_class >= kClassFSI || t_class == kClassB)
            return false;
        if (TsUnicodeGetIntegerProperty(t_char, kPropertyBidiPairedBracketType) != 0)
            return false;
        if (t_class == kClassBN)
            continue;
        if (t_class == kClassNSM)
            t_class = t_previous;
        if (t_class == kClassET && t_after_number)
            return false;
        if (t_class == kClassEN)
            t_after_number = true;
        else if (t_class != kClassET)
            t_after_number = false;
        t_previous = t_class;
    }
    return true;
}

// Rule L1, which the files' levels include and which belongs to lines:
// separators, and white space before them or at the end, take the
// paragraph level.
void ApplyL1(const std::vector<uint32_t> &p_codepoints, int p_paragraph, std::vector<int> &x_levels)
{
    bool t_trailing = true;
    for (size_t i = p_codepoints.size(); i-- > 0;)
    {
        int32_t t_class = TsUnicodeGetIntegerProperty(p_codepoints[i], kTsUnicodePropertyBidiClass);
        if (t_class == kClassS || t_class == kClassB)
        {
            x_levels[i] = p_paragraph;
            t_trailing = true;
        }
        else if (t_class == kClassWS || (t_class >= kClassFSI && t_class <= kClassPDI))
        {
            if (t_trailing)
                x_levels[i] = p_paragraph;
        }
        else if (t_class != kClassBN)
            t_trailing = false;
    }
}

TEST(ParagraphBidi, BlockLevelsFollowBidiCharacterTest)
{
    std::vector<std::string> t_lines;
    if (!ReadLines(std::string(kUnicodeData) + "BidiCharacterTest.txt", t_lines))
        GTEST_FAIL() << "BidiCharacterTest.txt is not installed";
    uint32_t t_lines_checked = 0, t_conformance_checked = 0, t_failures = 0;
    for (const std::string &t_line : t_lines)
    {
        if (t_line.empty() || t_line[0] == '#')
            continue;
        std::vector<std::string> t_fields;
        std::istringstream t_stream(t_line);
        std::string t_field;
        while (std::getline(t_stream, t_field, ';'))
            t_fields.push_back(t_field);
        if (t_fields.size() < 4)
            continue;
        std::u16string t_units;
        std::vector<uint32_t> t_codepoints;
        std::vector<std::string> t_expected;
        std::istringstream t_points(t_fields[0]), t_levels(t_fields[3]);
        std::string t_point, t_level;
        while (t_points >> t_point && t_levels >> t_level)
        {
            t_codepoints.push_back(uint32_t(std::stoul(t_point, nullptr, 16)));
            t_expected.push_back(t_level);
            AppendCodepoint(t_units, t_codepoints.back());
        }
        TsParagraph t_paragraph;
        TsAutoStringRef t_text(MakeText(t_units));
        ASSERT_TRUE(t_paragraph.settext(t_text));
        t_paragraph.resolvetextdirections();
        // Every code unit's block carries the level the resolver gives it.
        std::vector<int> t_blocks = BlockLevels(t_paragraph);
        std::vector<int> t_resolved = ResolverLevels(t_text);
        if (t_blocks != t_resolved && t_failures++ < 5)
            ADD_FAILURE() << t_line;
        t_lines_checked++;
        // Where the resolver follows the full algorithm, the levels are
        // the file's (rule L1 applied), for every line whose paragraph level
        // is the one the text's own first strong character gives.
        int t_auto_level = TsBidiFirstStrongIsolate(t_text, 0) ? 1 : 0;
        if (std::stoi(t_fields[2]) != t_auto_level || !ResolverCovers(t_codepoints))
            continue;
        std::vector<int> t_per_codepoint;
        for (size_t i = 0, u = 0; i < t_codepoints.size(); u += t_codepoints[i] >= 0x10000 ? 2 : 1, i++)
            t_per_codepoint.push_back(t_blocks[u]);
        ApplyL1(t_codepoints, std::stoi(t_fields[2]), t_per_codepoint);
        for (size_t i = 0; i < t_expected.size(); i++)
            if (t_expected[i] != "x" && t_per_codepoint[i] != std::stoi(t_expected[i]) && t_failures++ < 5)
                ADD_FAILURE() << t_line;
        t_conformance_checked++;
    }
    EXPECT_EQ(t_failures, 0u);
    EXPECT_GT(t_lines_checked, 90000u);
    // Nearly all of the file exercises brackets and explicit controls.
    EXPECT_GE(t_conformance_checked, 3u);
}

TEST(ParagraphBidi, HebrewAfterLatinGetsItsOwnBlock)
{
    TsParagraph t_paragraph;
    TsAutoStringRef t_text(MakeText(u"abc \u05E9\u05DC\u05D5\u05DD"));
    ASSERT_TRUE(t_paragraph.settext(t_text));
    t_paragraph.resolvetextdirections();
    EXPECT_EQ(BlockRanges(t_paragraph), (std::vector<std::pair<int32_t, int32_t>>{{0, 4}, {4, 4}}));
    EXPECT_EQ(t_paragraph.getblocks()->GetDirectionLevel(), 0);
    EXPECT_EQ(t_paragraph.getblocks()->next()->GetDirectionLevel(), 1);

    // Beginning with an Arabic letter, the base level is 1: the Latin run
    // is raised to 2.
    TsParagraph t_arabic;
    TsAutoStringRef t_arabic_text(MakeText(u"\u0627\u0644 ab"));
    ASSERT_TRUE(t_arabic.settext(t_arabic_text));
    t_arabic.resolvetextdirections();
    EXPECT_EQ(BlockLevels(t_arabic), (std::vector<int>{1, 1, 1, 2, 2}));
}

TEST(ParagraphBidi, FirstStrongIsolateSkipsIsolates)
{
    struct Case
    {
        std::u16string text;
        uint8_t expected;
    };
    const Case t_cases[] = {
        {u"\u2066\u05D0\u2069a", 0}, // an LRI holding Hebrew, its PDI, then a
        {u"\u2067a\u2069\u05D0", 1}, // an RLI holding a, then Hebrew
        {u"\u2068\u05D0", 1},        // FSI does not raise the depth
        {u"123 \u0627", 1},
        {u"123", 0},
        {u"", 0},
    };
    for (const Case &t_case : t_cases)
    {
        TsParagraph t_paragraph;
        TsAutoStringRef t_text(MakeText(t_case.text));
        ASSERT_TRUE(t_paragraph.settext(t_text));
        EXPECT_EQ(t_paragraph.firststrongisolate(0), t_case.expected);
    }
}

// [SECTION] Blocks

TEST(ParagraphBlocks, AnEmptyParagraphHasOneEmptyBlock)
{
    TsParagraph t_paragraph;
    TsBlock *t_block = t_paragraph.indextoblock(0, false);
    ASSERT_NE(t_block, nullptr);
    EXPECT_EQ(BlockRanges(t_paragraph), (std::vector<std::pair<int32_t, int32_t>>{{0, 0}}));
    EXPECT_EQ(t_paragraph.indextoblock(kTsParagraphNoIndex, false), t_block);
}

// A paragraph "abcdef" with runs [0, 2), [2, 4), [4, 6), each shifted
// differently so that they stay apart.
void MakeThreeRuns(TsParagraph &x_paragraph, int16_t p_first, int16_t p_second, int16_t p_third)
{
    TsAutoStringRef t_text(MakeText(u"abcdef"));
    ASSERT_TRUE(x_paragraph.settext(t_text));
    TsBlock *t_first = x_paragraph.getblocks();
    TsBlock *t_second = t_first->split(2);
    ASSERT_NE(t_second, nullptr);
    TsBlock *t_third = t_second->split(4);
    ASSERT_NE(t_third, nullptr);
    t_first->setshift(p_first);
    t_second->setshift(p_second);
    t_third->setshift(p_third);
}

TEST(ParagraphBlocks, IndexToBlockTakesTheNextBlockAtABoundaryUnlessAffinityHoldsIt)
{
    TsParagraph t_paragraph;
    MakeThreeRuns(t_paragraph, 1, 2, 3);
    TsBlock *t_first = t_paragraph.getblocks();
    TsBlock *t_second = t_first->next();
    TsBlock *t_third = t_second->next();
    EXPECT_EQ(t_paragraph.indextoblock(1, false), t_first);
    EXPECT_EQ(t_paragraph.indextoblock(2, false), t_second);
    EXPECT_EQ(t_paragraph.indextoblock(2, false, true), t_first);
    t_paragraph.setcursoraffinity(false);
    EXPECT_EQ(t_paragraph.indextoblock(2, false, true), t_second);
    EXPECT_EQ(t_paragraph.indextoblock(6, false), t_third);
    EXPECT_EQ(t_paragraph.indextoblock(60, false), t_third);
}

TEST(ParagraphBlocks, DefragMergesOnlyEqualNeighbours)
{
    TsParagraph t_paragraph;
    MakeThreeRuns(t_paragraph, 1, 1, 3);
    t_paragraph.defrag();
    EXPECT_EQ(BlockRanges(t_paragraph), (std::vector<std::pair<int32_t, int32_t>>{{0, 4}, {4, 2}}));
    EXPECT_NE(t_paragraph.getstate() & kTsParagraphStateLinesStale, 0);
}

TEST(ParagraphBlocks, ClearZerosDropsEmptyRuns)
{
    TsParagraph t_paragraph;
    MakeThreeRuns(t_paragraph, 1, 2, 3);
    TsBlock *t_second = t_paragraph.getblocks()->next();
    t_second->SetRange(2, 0);
    t_second->next()->SetRange(2, 4);
    EXPECT_TRUE(t_paragraph.clearzeros());
    EXPECT_EQ(BlockRanges(t_paragraph), (std::vector<std::pair<int32_t, int32_t>>{{0, 2}, {2, 4}}));
    EXPECT_FALSE(t_paragraph.clearzeros());
    // A lone empty block stays.
    TsParagraph t_empty;
    t_empty.inittext();
    EXPECT_FALSE(t_empty.clearzeros());
    EXPECT_EQ(BlockRanges(t_empty).size(), 1u);
}

TEST(ParagraphBlocks, TypedTextNeverJoinsAnImage)
{
    TsExecContext ctxt;
    TsAutoStringRef t_source(MakeText(u"1001"));
    // The image is the last block: at its end a new empty run follows it.
    {
        TsParagraph t_paragraph;
        TsAutoStringRef t_text(MakeText(u"ab "));
        ASSERT_TRUE(t_paragraph.settext(t_text));
        TsBlock *t_image = t_paragraph.getblocks()->split(2);
        ASSERT_NE(t_image, nullptr);
        t_image->SetImageSource(ctxt, t_source);
        TsBlock *t_typed = t_paragraph.indextoblock(3, true);
        ASSERT_NE(t_typed, t_image);
        EXPECT_EQ(t_typed->prev(), t_image);
        EXPECT_EQ(t_typed->GetOffset(), 3);
        EXPECT_EQ(t_typed->GetLength(), 0);
        EXPECT_TRUE(TsStringIsEmpty(t_typed->getimagesource()));
        // At its start the run before it takes the text.
        EXPECT_EQ(t_paragraph.indextoblock(2, true), t_paragraph.getblocks());
    }
    // The image is the first block: at its start a new empty run comes
    // before it and becomes the head.
    {
        TsParagraph t_paragraph;
        TsAutoStringRef t_text(MakeText(u" "));
        ASSERT_TRUE(t_paragraph.settext(t_text));
        TsBlock *t_image = t_paragraph.getblocks();
        t_image->SetImageSource(ctxt, t_source);
        TsBlock *t_typed = t_paragraph.indextoblock(0, true);
        EXPECT_EQ(t_typed, t_paragraph.getblocks());
        EXPECT_EQ(t_typed->next(), t_image);
        EXPECT_EQ(t_typed->GetLength(), 0);
    }
}

TEST(ParagraphBlocks, TextEditsKeepTheBlocksCoveringTheText)
{
    TsParagraph t_paragraph;
    TsAutoStringRef t_text(MakeText(u"abc"));
    ASSERT_TRUE(t_paragraph.settext(t_text));
    TsAutoStringRef t_more(MakeText(u"de"));
    TsBlock *t_block = t_paragraph.AppendText(t_more);
    ASSERT_NE(t_block, nullptr);
    EXPECT_EQ(TextOf(t_paragraph.GetInternalStringRef()), u"abcde");
    EXPECT_EQ(BlockRanges(t_paragraph), (std::vector<std::pair<int32_t, int32_t>>{{0, 3}, {3, 2}}));
    TsAutoStringRef t_shorter(MakeText(u"abcd"));
    ASSERT_TRUE(t_paragraph.resettext(t_shorter));
    EXPECT_EQ(BlockRanges(t_paragraph), (std::vector<std::pair<int32_t, int32_t>>{{0, 3}, {3, 1}}));
    TsParagraph t_copy(t_paragraph);
    EXPECT_EQ(BlockRanges(t_copy), BlockRanges(t_paragraph));
    EXPECT_EQ(t_copy.getblocks()->getparent(), &t_copy);
}

} // namespace
