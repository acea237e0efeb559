// Lines, items and paragraphs are counted and marked by scanning for their
// delimiter where that stands for searching the delimiters one by one, and
// native characters by their code units. Their answers must be the chunk
// walk's: the walk is written here over the public searches (each search
// beginning after the delimiter last found, a delimiter at the very end
// ending the last chunk) and both are run on random texts, delimiters,
// comparison settings, ranges, negative numbers, remembered places and puts
// beyond the last chunk.

#include "exec/exec_chunks.h"
#include "support.h"

#include <random>

using namespace exec_test;

namespace
{
class ChunkMarkingTest : public ExecTest
{
};

struct Chunk
{
    uindex_t start, finish;
};

// The chunks of [p_from, p_end) as the walk finds them (characters of
// native text only, codepoints of any); [r_delimited] says whether the last
// one ended at a delimiter.
std::vector<Chunk> WalkChunks(TsExecContext &ctxt, TsTextChunkLevel p_level, TsStringRef p_text, uindex_t p_from, uindex_t p_end,
                              bool &r_delimited)
{
    std::vector<Chunk> t_chunks;
    r_delimited = false;
    uindex_t t_pos = p_from;
    if (p_level == kTsChunkCharacter || p_level == kTsChunkCodepoint)
    {
        // A surrogate pair is one codepoint.
        while (t_pos < p_end)
        {
            uindex_t t_units = 1;
            if (!TsStringIsNative(p_text) && t_pos + 1 < p_end && TsStringGetCharAtIndex(p_text, t_pos) >= 0xD800 &&
                TsStringGetCharAtIndex(p_text, t_pos) < 0xDC00 && TsStringGetCharAtIndex(p_text, t_pos + 1) >= 0xDC00 &&
                TsStringGetCharAtIndex(p_text, t_pos + 1) < 0xE000)
                t_units = 2;
            t_chunks.push_back({t_pos, t_pos + t_units});
            t_pos += t_units;
        }
        return t_chunks;
    }
    TsStringRef t_delimiter = p_level == kTsChunkLine ? ctxt.GetLineDelimiter() : ctxt.GetItemDelimiter();
    while (t_pos < p_end)
    {
        uindex_t t_offset = 0, t_length = 0;
        bool t_found = p_level == kTsChunkParagraph
                           ? TsStringFirstIndexOfCharInRange(p_text, '\n', TsRangeMake(t_pos, p_end - t_pos), kTsUnicodeCompareOptionExact, t_offset)
                           : TsStringFirstIndexOf(p_text, t_delimiter, t_pos, ctxt.GetStringComparisonType(), t_offset) && t_offset < p_end;
        if (t_found)
            t_length = p_level == kTsChunkParagraph ? 1 : TsStringGetLength(t_delimiter);
        uindex_t t_finish = t_found ? t_offset : p_end;
        t_chunks.push_back({t_pos, t_finish});
        r_delimited = t_found;
        if (!t_found)
            break;
        t_pos = t_offset + t_length < p_end ? t_offset + t_length : p_end;
    }
    return t_chunks;
}

struct Expected
{
    uindex_t start, finish;
    uindex_t missing; // delimiters a put adds first
};

// Marking chunks [p_first, p_last] (0-based, negative from the end) of
// [p_start, p_finish) as the walk does, from a remembered place when given.
Expected WalkMark(TsExecContext &ctxt, TsTextChunkLevel p_level, TsStringRef p_text, uindex_t p_start, uindex_t p_finish, int64_t p_first,
                  int64_t p_last, bool p_force, const TsTextChunkHint *p_hint)
{
    bool t_delimited;
    std::vector<Chunk> t_all = WalkChunks(ctxt, p_level, p_text, p_start, p_finish, t_delimited);
    int64_t t_count = int64_t(t_all.size());
    if (p_first < 0)
        p_first += t_count;
    if (p_last < 0)
        p_last += t_count;
    if (p_last < p_first || p_last < 0)
    {
        if (p_first <= 0)
            return {p_start, p_start, 0};
        Expected t_at = WalkMark(ctxt, p_level, p_text, p_start, p_finish, p_first, p_first, false, p_hint);
        return {t_at.start, t_at.start, 0};
    }
    if (p_first < 0)
        p_first = 0;
    uindex_t t_from = p_start;
    int64_t t_index = 0;
    if (p_hint != nullptr && int64_t(p_hint->index) <= p_first && p_hint->offset >= p_start && p_hint->offset <= p_finish)
    {
        t_from = p_hint->offset;
        t_index = p_hint->index;
    }
    std::vector<Chunk> t_chunks = WalkChunks(ctxt, p_level, p_text, t_from, p_finish, t_delimited);
    int64_t t_walked = t_index + int64_t(t_chunks.size());
    if (p_first >= t_walked)
    {
        uindex_t t_missing = 0;
        if (p_force && (p_level == kTsChunkLine || p_level == kTsChunkItem))
        {
            int64_t t_delimiters = t_walked;
            if (t_walked > 0 && !t_delimited)
                t_delimiters--;
            if (p_first > t_delimiters)
                t_missing = uindex_t(p_first - t_delimiters);
        }
        return {p_finish, p_finish, t_missing};
    }
    int64_t t_end = p_last < t_walked - 1 ? p_last : t_walked - 1;
    // A range of lines, items or paragraphs that ends past the last chunk
    // runs to the end, over a delimiter that ends the text.
    bool t_delimited_level = p_level == kTsChunkLine || p_level == kTsChunkItem || p_level == kTsChunkParagraph;
    uindex_t t_last_finish = t_delimited_level && p_last >= t_walked ? p_finish : t_chunks[size_t(t_end - t_index)].finish;
    return {t_chunks[size_t(p_first - t_index)].start, t_last_finish, 0};
}

TsStringRef MakeString(const std::u16string &p_text, bool p_wide)
{
    TsStringRef t_string = nullptr;
    EXPECT_TRUE(TsStringCreateWithChars(p_text.data(), uindex_t(p_text.size()), t_string));
    // Asking for the code units gives the text UTF-16 storage (a text with
    // characters beyond the native set has it anyway).
    if (p_wide)
        TsStringGetCharPtr(t_string);
    EXPECT_TRUE(!p_wide || !TsStringIsNative(t_string));
    return t_string;
}

const std::u16string kPieces[] = {u"a", u"A", u"b", u",", u"\n", u"|", u"ab", u"AB", u"aa", u" ", u"\u00E9", u"\u00C9", u"\u0301", u";", u"\u037E", u"\xD801\xDC00", u"\xD801", u"\xDC00"};
const std::u16string kDelimiters[] = {u"\n", u",", u"|", u"a", u"\u00E9", u"ab", u"aa", u",,", u";", u"\u00E9b"};
} // namespace

TEST_F(ChunkMarkingTest, CountsAndMarksAsTheWalk)
{
    const TsTextChunkLevel kLevels[] = {kTsChunkLine, kTsChunkItem, kTsChunkParagraph, kTsChunkCharacter, kTsChunkCodepoint};
    std::mt19937 t_random(2712);
    int t_marked = 0;
    for (int t_case = 0; t_case < 1200; t_case++)
    {
        TsExecContext ctxt;
        ctxt.SetCaseSensitive(t_random() % 2 == 0);
        ctxt.SetFormSensitive(t_random() % 2 == 0);
        TsAutoStringRef t_line, t_item;
        const std::u16string &t_line_text = kDelimiters[t_random() % (sizeof(kDelimiters) / sizeof(kDelimiters[0]))];
        const std::u16string &t_item_text = kDelimiters[t_random() % (sizeof(kDelimiters) / sizeof(kDelimiters[0]))];
        ASSERT_TRUE(TsStringCreateWithChars(t_line_text.data(), uindex_t(t_line_text.size()), t_line.Out()));
        ASSERT_TRUE(TsStringCreateWithChars(t_item_text.data(), uindex_t(t_item_text.size()), t_item.Out()));
        ctxt.SetLineDelimiter(t_line);
        ctxt.SetItemDelimiter(t_item);

        std::u16string t_source;
        size_t t_pieces = t_case % 20 == 0 ? 400 : t_random() % 16;
        for (size_t i = 0; i < t_pieces; i++)
            t_source += kPieces[t_random() % (sizeof(kPieces) / sizeof(kPieces[0]))];
        TsAutoStringRef t_text;
        t_text.Reset(MakeString(t_source, t_random() % 3 == 0));
        uindex_t t_length = TsStringGetLength(t_text);

        for (TsTextChunkLevel t_level : kLevels)
        {
            // Characters of UTF-16 text are graphemes: they take the walk.
            if (t_level == kTsChunkCharacter && !TsStringIsNative(t_text))
                continue;
            // The whole text and a part of it.
            uindex_t t_start = t_random() % 2 == 0 ? 0 : uindex_t(t_random() % (t_length + 1));
            uindex_t t_finish = t_random() % 2 == 0 ? t_length : t_start + uindex_t(t_random() % (t_length - t_start + 1));
            std::string t_what = "case " + std::to_string(t_case) + " level " + std::to_string(t_level) + " range " +
                                 std::to_string(t_start) + "-" + std::to_string(t_finish);
            bool t_delimited;
            TsMarkedText t_whole = {t_text, t_start, t_finish, 0};
            EXPECT_EQ(TsStringsCountChunksInRange(ctxt, t_level, t_whole),
                      WalkChunks(ctxt, t_level, t_text, t_start, t_finish, t_delimited).size())
                << t_what;

            TsTextChunkHint t_hint = {0, 0};
            bool t_hinted = t_level != kTsChunkCharacter && t_level != kTsChunkCodepoint;
            for (int t_try = 0; t_try < 8; t_try++)
            {
                int32_t t_first = int32_t(t_random() % 24) - 10, t_last = t_first + int32_t(t_random() % 5) - 1;
                if (t_try == 7)
                    t_first = -1, t_last = -1;
                bool t_force = t_random() % 3 == 0;
                // Walked from the start: a remembered place changes nothing.
                Expected t_want = WalkMark(ctxt, t_level, t_text, t_start, t_finish, t_first, t_last, t_force, nullptr);
                TsMarkedText t_mark = {t_text, t_start, t_finish, 0};
                TsTextChunkMarkFlags t_flags;
                t_flags.force = t_force;
                bool t_done = t_hinted ? TsStringsMarkTextChunkByRangeFrom(ctxt, t_level, t_first, t_last, t_mark, t_hint, t_flags)
                                       : TsStringsMarkTextChunkByRange(ctxt, t_level, t_first, t_last, t_mark, t_flags);
                std::string t_where = t_what + " chunks " + std::to_string(t_first) + " to " + std::to_string(t_last) + (t_force ? " put" : "");
                ASSERT_TRUE(t_done) << t_where;
                uindex_t t_added = t_want.missing * TsStringGetLength(t_level == kTsChunkLine ? t_line.Get() : t_item.Get());
                EXPECT_EQ(t_mark.start, t_want.start + t_added) << t_where;
                EXPECT_EQ(t_mark.finish, t_want.finish + t_added) << t_where;
                EXPECT_EQ(t_mark.changed, t_added) << t_where;
                if (t_mark.changed != 0)
                    TsValueRelease(t_mark.text);
                t_marked++;
            }
        }
    }
    EXPECT_GT(t_marked, 30000);
}

// A long text marked far in and from the end, for each kind of delimiter
// scan: one byte, one byte of a fold with two, several bytes, UTF-16 units.
TEST_F(ChunkMarkingTest, LongTextsFromTheEnd)
{
    struct Case
    {
        const char16_t *delimiter;
        bool case_sensitive;
        bool wide;
    };
    const Case t_cases[] = {{u"\n", false, false}, {u"a", false, false}, {u"a", true, false}, {u"<>", false, false},
                            {u"\n", false, true},  {u",", true, true},   {u"<>", false, true}};
    for (const Case &t_case : t_cases)
    {
        TsExecContext ctxt;
        ctxt.SetCaseSensitive(t_case.case_sensitive);
        TsAutoStringRef t_delimiter;
        ASSERT_TRUE(TsStringCreateWithChars(t_case.delimiter, uindex_t(std::char_traits<char16_t>::length(t_case.delimiter)), t_delimiter.Out()));
        ctxt.SetLineDelimiter(t_delimiter);
        std::u16string t_source;
        for (int i = 0; i < 5000; i++)
            t_source += std::u16string(u"x") + char16_t(u'0' + i % 10) + (i % 3 == 0 ? u"A" : u"") + t_case.delimiter;
        t_source += u"tail";
        TsAutoStringRef t_text;
        t_text.Reset(MakeString(t_source, t_case.wide));
        uindex_t t_length = TsStringGetLength(t_text);
        bool t_delimited;
        size_t t_count = WalkChunks(ctxt, kTsChunkLine, t_text, 0, t_length, t_delimited).size();
        TsMarkedText t_whole = {t_text, 0, t_length, 0};
        EXPECT_EQ(TsStringsCountChunksInRange(ctxt, kTsChunkLine, t_whole), t_count);
        const int32_t t_ranges[][2] = {{-1, -1}, {-2, -1}, {-5000, -4999}, {3000, 3002}, {4999, 30000}, {1, -1}, {-3, 2147483647}};
        for (const auto &t_range : t_ranges)
        {
            Expected t_want = WalkMark(ctxt, kTsChunkLine, t_text, 0, t_length, t_range[0] < 0 ? t_range[0] : t_range[0] - 1,
                                       t_range[1] < 0 ? t_range[1] : t_range[1] - 1, false, nullptr);
            TsMarkedText t_mark = {t_text, 0, t_length, 0};
            ASSERT_TRUE(TsStringsMarkTextChunkByRange(ctxt, kTsChunkLine, t_range[0] < 0 ? t_range[0] : t_range[0] - 1,
                                                      t_range[1] < 0 ? t_range[1] : t_range[1] - 1, t_mark));
            EXPECT_EQ(t_mark.start, t_want.start) << t_range[0] << " " << t_range[1];
            EXPECT_EQ(t_mark.finish, t_want.finish) << t_range[0] << " " << t_range[1];
        }
    }
}

// Characters of UTF-16 text whose units each stand alone are counted
// without the break rules; the count must be the break iterator's, also
// where units join (CR LF, marks, joiners, jamo, conjuncts, spacing marks,
// prepended marks, emoji, variation selectors) and the rules apply.
TEST_F(ChunkMarkingTest, CharactersOfUnicodeTextCountAsTheirGraphemes)
{
    const std::u16string kParts[] = {u"a", u"\r", u"\n", u"\r\n", u"\t", u"\u0301", u"\u1100", u"\u1161", u"\u11A8", u"\uAC00", u"\u0915",
                                     u"\u094D", u"\u0937", u"\u0903", u"\u0600", u"\u200D", u"\xD83D\xDE00", u"\u2764", u"\uFE0F",
                                     u"\u4E00", u"\u00AD", u"\u0085", u"\u200B", u"\xD801", u"\xDC00", u"\u00E9", u" "};
    std::mt19937 t_random(1227);
    int t_plain = 0;
    for (int t_case = 0; t_case < 3000; t_case++)
    {
        TsExecContext ctxt;
        std::u16string t_source = u"\u4E00";
        size_t t_count = t_random() % 12;
        // Half the texts of parts that stand alone, so that the short way is
        // taken often.
        bool t_alone = t_case % 2 == 0;
        for (size_t i = 0; i < t_count; i++)
        {
            const std::u16string &t_part = kParts[t_random() % (sizeof(kParts) / sizeof(kParts[0]))];
            if (!t_alone || t_part == u"a" || t_part == u"\r" || t_part == u"\n" || t_part == u"\r\n" || t_part == u"\u4E00" ||
                t_part == u"\u00E9" || t_part == u"\u00AD" || t_part == u"\u200B" || t_part == u"\u2764")
                t_source += t_part;
        }
        TsAutoStringRef t_text;
        t_text.Reset(MakeString(t_source, true));
        uindex_t t_length = TsStringGetLength(t_text);
        uindex_t t_start = uindex_t(t_random() % (t_length + 1));
        uindex_t t_finish = t_start + uindex_t(t_random() % (t_length - t_start + 1));

        // The break iterator over the range, as the walk runs it.
        uindex_t t_want = 0;
        if (t_start < t_finish)
        {
            TsAutoStringRef t_range;
            ASSERT_TRUE(TsStringCopySubstring(t_text, TsRangeMake(t_start, t_finish - t_start), t_range.Out()));
            TsBreakIteratorRef t_breaks = nullptr;
            ASSERT_TRUE(TsLocaleBreakIteratorCreate(kTsLocaleBasic, kTsBreakIteratorTypeCharacter, t_breaks));
            ASSERT_TRUE(TsLocaleBreakIteratorSetText(t_breaks, t_range));
            int32_t t_at = 0, t_boundary;
            while ((t_boundary = TsLocaleBreakIteratorAdvance(t_breaks)) > t_at)
            {
                t_want++;
                t_at = t_boundary;
            }
            TsLocaleBreakIteratorRelease(t_breaks);
        }
        uindex_t t_plain_count;
        if (TsStringCountPlainGraphemes(t_text, TsRangeMake(t_start, t_finish - t_start), t_plain_count))
            t_plain++;
        TsMarkedText t_mark = {t_text, t_start, t_finish, 0};
        EXPECT_EQ(TsStringsCountChunksInRange(ctxt, kTsChunkCharacter, t_mark), t_want) << "case " << t_case;
    }
    EXPECT_GT(t_plain, 1200);
}
