// Chunk marking walks the marked range once, chunk by chunk; a negative
// number first counts the chunks of the range.

#include "exec/exec_chunks.h"
#include "script/text_chunk_iterator.h"

#include "foundation/foundation-unicode.h"
#include "script/exec_context.h"
#include "script/random.h"

#include <new>

namespace
{

// One walk over the chunks of a level within [start, end).
class ChunkWalk
{
public:
    ChunkWalk(TsExecContext &ctxt, TsTextChunkLevel p_level, TsStringRef p_text, uindex_t p_start, uindex_t p_end)
        : m_ctxt(ctxt), m_level(p_level), m_text(p_text), m_pos(p_start), m_end(p_end)
    {
        if (p_level == kTsChunkLine)
            m_delimiter = ctxt.GetLineDelimiter();
        else if (p_level == kTsChunkItem)
            m_delimiter = ctxt.GetItemDelimiter();
        // Native text has no combining sequences: its characters are its
        // code units.
        if (p_level == kTsChunkCharacter && TsStringIsNative(p_text))
            m_level = kTsChunkCodeunit;
        if (m_level == kTsChunkCharacter || m_level == kTsChunkSentence || m_level == kTsChunkTrueword)
            m_breaks_ok = startbreaks();
        if (m_level == kTsChunkToken)
            m_breaks_ok = starttokens();
        // Native storage is read in place (the walk runs no script, so the
        // text does not change under it).
        m_native = TsStringGetNativeCharPtr(p_text);
        if (m_native != nullptr && m_level == kTsChunkWord)
            m_spaces = NativeSpaces();
    }

    ~ChunkWalk()
    {
        if (m_breaks != nullptr)
            TsLocaleBreakIteratorRelease(m_breaks);
        if (m_tokens != nullptr)
        {
            m_tokens->~TsTextChunkIterator();
            TsMemoryDelete(m_tokens);
        }
        TsValueRelease(m_range_text);
    }

    ChunkWalk(const ChunkWalk &) = delete;
    ChunkWalk &operator=(const ChunkWalk &) = delete;

    // False when the locale's break iterator or the tokenizer could not be
    // had.
    bool ok() const { return m_breaks_ok; }

    // Whether the last delimited chunk was ended by a delimiter.
    bool delimited() const { return m_delimited; }

    // Whether the code unit at [p_index] is white space.
    bool is_space(uindex_t p_index) const { return space_at(p_index); }

    // The next chunk as [r_start, r_finish); false when there is none.
    bool next(uindex_t &r_start, uindex_t &r_finish)
    {
        // Words of native text come first: they are walked most, and their
        // walk is short.
        if (m_level == kTsChunkWord && m_native != nullptr)
            return next_native_word(r_start, r_finish);
        return next_other(r_start, r_finish);
    }

private:
    __attribute__((noinline)) bool next_other(uindex_t &r_start, uindex_t &r_finish)
    {
        switch (m_level)
        {
        case kTsChunkLine:
        case kTsChunkItem:
        case kTsChunkParagraph:
            return next_delimited(r_start, r_finish);
        case kTsChunkWord:
            return next_word(r_start, r_finish);
        case kTsChunkToken:
            return next_token(r_start, r_finish);
        case kTsChunkTrueword:
            return next_trueword(r_start, r_finish);
        case kTsChunkSentence:
        case kTsChunkCharacter:
            return next_break(r_start, r_finish);
        case kTsChunkCodepoint:
            return next_codepoint(r_start, r_finish);
        default:
            if (m_pos >= m_end)
                return false;
            r_start = m_pos;
            r_finish = ++m_pos;
            return true;
        }
    }

    unichar_t at(uindex_t p_index) const
    {
        return m_native != nullptr ? TsUnicodeCharMapFromNative(m_native[p_index]) : TsStringGetCharAtIndex(m_text, p_index);
    }
    bool space_at(uindex_t p_index) const
    {
        if (m_native != nullptr)
            return NativeIsSpace(m_native[p_index]);
        return TsUnicodeIsWhitespace(TsStringGetCharAtIndex(m_text, p_index));
    }

    // For each native byte, whether it stands for Unicode white space.
    static const bool *NativeSpaces()
    {
        static const struct Spaces
        {
            bool space[256];
            Spaces()
            {
                for (unsigned b = 0; b < 256; b++)
                    space[b] = TsUnicodeIsWhitespace(TsUnicodeCharMapFromNative(char_t(b)));
            }
        } s_spaces;
        return s_spaces.space;
    }
    static bool NativeIsSpace(char_t p_char) { return NativeSpaces()[p_char]; }

    bool next_delimited(uindex_t &r_start, uindex_t &r_finish)
    {
        // A delimiter at the very end ends the last chunk rather than
        // starting an empty one.
        if (m_pos >= m_end)
            return false;
        r_start = m_pos;
        uindex_t t_found = m_end, t_length = 0;
        if (m_level == kTsChunkParagraph)
        {
            uindex_t t_offset;
            if (TsStringFirstIndexOfCharInRange(m_text, '\n', TsRangeMake(m_pos, m_end - m_pos), kTsUnicodeCompareOptionExact, t_offset))
                t_found = t_offset, t_length = 1;
        }
        else if (m_delimiter != nullptr && TsStringGetLength(m_delimiter) > 0)
        {
            uindex_t t_offset;
            if (TsStringFirstIndexOf(m_text, m_delimiter, m_pos, m_ctxt.GetStringComparisonType(), t_offset) && t_offset < m_end)
            {
                t_found = t_offset;
                t_length = TsStringGetLength(m_delimiter);
                if (t_found + t_length > m_end)
                    t_length = m_end - t_found;
            }
        }
        r_finish = t_found;
        m_pos = t_found + t_length;
        m_delimited = t_length != 0;
        if (t_length == 0)
            m_pos = m_end + 1;
        return true;
    }

    bool next_word(uindex_t &r_start, uindex_t &r_finish)
    {
        if (m_native != nullptr)
            return next_native_word(r_start, r_finish);
        while (m_pos < m_end && space_at(m_pos))
            m_pos++;
        if (m_pos >= m_end)
            return false;
        r_start = m_pos;
        if (at(m_pos) == '"')
        {
            // A quoted word runs to its closing quote, or to the end of its
            // line when the quote is not closed on it.
            uindex_t t_pos = m_pos + 1;
            while (t_pos < m_end && at(t_pos) != '"' && at(t_pos) != '\n')
                t_pos++;
            m_pos = t_pos < m_end ? t_pos + 1 : m_end;
        }
        else
            while (m_pos < m_end && !space_at(m_pos))
                m_pos++;
        r_finish = m_pos;
        return true;
    }

    // next_word over native characters: the same rules, with the table of
    // spaces read once (the quote and the line feed are one byte each).
    bool next_native_word(uindex_t &r_start, uindex_t &r_finish)
    {
        const bool *t_spaces = m_spaces;
        const char_t *t_chars = m_native;
        uindex_t t_pos = m_pos, t_end = m_end;
        while (t_pos < t_end && t_spaces[t_chars[t_pos]])
            t_pos++;
        if (t_pos >= t_end)
        {
            m_pos = t_pos;
            return false;
        }
        r_start = t_pos;
        if (t_chars[t_pos] == '"')
        {
            uindex_t t_close = t_pos + 1;
            while (t_close < t_end && t_chars[t_close] != '"' && t_chars[t_close] != '\n')
                t_close++;
            t_pos = t_close < t_end ? t_close + 1 : t_end;
        }
        else
            while (t_pos < t_end && !t_spaces[t_chars[t_pos]])
                t_pos++;
        m_pos = t_pos;
        r_finish = t_pos;
        return true;
    }

    // Sentences, characters and truewords follow the basic locale's break
    // rules over the marked range alone.
    bool startbreaks()
    {
        if (!TsStringCopySubstring(m_text, TsRangeMake(m_pos, m_end - m_pos), m_range_text))
            return false;
        TsBreakIteratorType t_type = m_level == kTsChunkCharacter  ? kTsBreakIteratorTypeCharacter
                                     : m_level == kTsChunkSentence ? kTsBreakIteratorTypeSentence
                                                                   : kTsBreakIteratorTypeWord;
        if (!TsLocaleBreakIteratorCreate(kTsLocaleBasic, t_type, m_breaks))
        {
            m_breaks = nullptr;
            return false;
        }
        return TsLocaleBreakIteratorSetText(m_breaks, m_range_text);
    }

    // Tokens are those the script tokenizer reads from the marked range,
    // as the walk over the tokens of a text takes them.
    bool starttokens()
    {
        uindex_t t_length = TsStringGetLength(m_text);
        uindex_t t_end = m_end < t_length ? m_end : t_length;
        uindex_t t_start = m_pos < t_end ? m_pos : t_end;
        if (!TsStringCopySubstring(m_text, TsRangeMake(t_start, t_end - t_start), m_range_text))
            return false;
        void *t_block = nullptr;
        if (!TsMemoryNew(sizeof(TsTextChunkIterator), t_block))
            return false;
        m_tokens = new (t_block) TsTextChunkIterator(kTsChunkToken, m_range_text);
        m_token_base = t_start;
        return true;
    }

    bool next_token(uindex_t &r_start, uindex_t &r_finish)
    {
        if (m_tokens == nullptr || !m_tokens->next(m_ctxt))
            return false;
        TsRange t_token = m_tokens->getrange();
        r_start = m_token_base + t_token.offset;
        r_finish = r_start + t_token.length;
        return true;
    }

    bool next_break(uindex_t &r_start, uindex_t &r_finish)
    {
        if (!m_breaks_ok || m_pos >= m_end)
            return false;
        int32_t t_boundary = TsLocaleBreakIteratorAdvance(m_breaks);
        uindex_t t_base = m_end - TsStringGetLength(m_range_text);
        if (t_boundary < 0 || t_base + (uindex_t)t_boundary <= m_pos)
            return false;
        r_start = m_pos;
        m_pos = t_base + (uindex_t)t_boundary;
        if (m_pos > m_end)
            m_pos = m_end;
        r_finish = m_pos;
        return true;
    }

    bool next_trueword(uindex_t &r_start, uindex_t &r_finish)
    {
        if (!m_breaks_ok)
            return false;
        if (!TsLocaleWordBreakIteratorAdvance(m_range_text, m_breaks, m_word_range))
            return false;
        uindex_t t_base = m_end - TsStringGetLength(m_range_text);
        r_start = t_base + m_word_range.offset;
        r_finish = r_start + m_word_range.length;
        return true;
    }

    bool next_codepoint(uindex_t &r_start, uindex_t &r_finish)
    {
        if (m_pos >= m_end)
            return false;
        r_start = m_pos;
        unichar_t t_char = at(m_pos++);
        if (t_char >= 0xD800 && t_char < 0xDC00 && m_pos < m_end && at(m_pos) >= 0xDC00 && at(m_pos) < 0xE000)
            m_pos++;
        r_finish = m_pos;
        return true;
    }

    TsExecContext &m_ctxt;
    TsTextChunkLevel m_level;
    TsStringRef m_text;
    TsStringRef m_delimiter = nullptr;
    const char_t *m_native = nullptr; // the characters of native storage
    const bool *m_spaces = nullptr;   // native words: NativeSpaces()
    uindex_t m_pos;
    uindex_t m_end;
    TsStringRef m_range_text = nullptr; // the marked range, for break rules
    TsBreakIteratorRef m_breaks = nullptr;
    TsTextChunkIterator *m_tokens = nullptr; // owned; tokens only
    uindex_t m_token_base = 0;               // where the tokens' text starts
    bool m_breaks_ok = true;
    bool m_delimited = false;
    TsRange m_word_range = {0, 0};
};

} // namespace

// Lines, paragraphs and items (the levels below items are words and finer).
static inline bool IsDelimitedLevel(TsTextChunkLevel p_level)
{
    return p_level <= kTsChunkItem && p_level != kTsChunkSentence;
}

// The walk over the delimiters of a line, item or paragraph level in
// [p_text], when scanning the text's units can stand for searching them one
// by one; false for delimiters that it cannot stand for.
static bool BeginDelimiterWalk(TsExecContext &ctxt, TsTextChunkLevel p_level, TsStringRef p_text, TsStringDelimiterWalk &r_walk)
{
    if (p_level == kTsChunkParagraph)
        return TsStringDelimiterWalkBeginChar(p_text, '\n', kTsUnicodeCompareOptionExact, r_walk);
    TsStringRef t_delimiter = p_level == kTsChunkLine ? ctxt.GetLineDelimiter() : ctxt.GetItemDelimiter();
    if (t_delimiter == nullptr || TsStringGetLength(t_delimiter) == 0)
        return false;
    return TsStringDelimiterWalkBegin(p_text, t_delimiter, ctxt.GetStringComparisonType(), r_walk);
}

// Where the chunk after the delimiter at [p_at] starts: past the delimiter,
// but not beyond the end of the range.
static uindex_t AfterDelimiter(const TsStringDelimiterWalk &p_walk, uindex_t p_at, uindex_t p_end)
{
    uint64_t t_after = (uint64_t)p_at + p_walk.length;
    return t_after < p_end ? (uindex_t)t_after : p_end;
}

// The chunks of [p_from, p_end) a delimiter walk divides it into: one after
// each delimiter, and one more for text after the last (a delimiter at the
// very end ends the last chunk rather than starting an empty one).
static uindex_t CountDelimitedChunks(const TsStringDelimiterWalk &p_walk, uindex_t p_from, uindex_t p_end)
{
    if (p_from >= p_end)
        return 0;
    uindex_t t_last = 0;
    uindex_t t_count = TsStringDelimiterWalkRun(p_walk, p_from, p_end, UINT32_MAX, t_last);
    uindex_t t_rest = t_count == 0 ? p_from : AfterDelimiter(p_walk, t_last, p_end);
    return t_count + (t_rest < p_end ? 1 : 0);
}

uindex_t TsStringsCountChunksInRange(TsExecContext &ctxt, TsTextChunkLevel p_level, const TsMarkedText &p_mark)
{
    if (p_level == kTsChunkCodeunit || p_level == kTsChunkByte)
        return p_mark.finish - p_mark.start;
    TsStringRef t_text = static_cast<TsStringRef>(p_mark.text);
    // Each native character is one code unit and one codepoint.
    if ((p_level == kTsChunkCharacter || p_level == kTsChunkCodepoint) && TsStringIsNative(t_text))
        return p_mark.finish > p_mark.start ? p_mark.finish - p_mark.start : 0;
    // Characters of UTF-16 text whose units stand alone are counted without
    // the break rules.
    uindex_t t_graphemes;
    if (p_level == kTsChunkCharacter && p_mark.start < p_mark.finish && p_mark.finish <= TsStringGetLength(t_text) &&
        TsStringCountPlainGraphemes(t_text, TsRangeMake(p_mark.start, p_mark.finish - p_mark.start), t_graphemes))
        return t_graphemes;
    if (p_level == kTsChunkCodepoint)
    {
        // Units past the text's end, when the range reaches beyond it, are
        // one codepoint each, as the walk takes them.
        uindex_t t_length = TsStringGetLength(t_text);
        if (p_mark.start >= p_mark.finish)
            return 0;
        uindex_t t_beyond = p_mark.finish > t_length ? p_mark.finish - (p_mark.start > t_length ? p_mark.start : t_length) : 0;
        return TsStringCountCodepoints(t_text, TsRangeMake(p_mark.start, p_mark.finish - p_mark.start)) + t_beyond;
    }
    TsStringDelimiterWalk t_delimiters;
    if (IsDelimitedLevel(p_level) && BeginDelimiterWalk(ctxt, p_level, t_text, t_delimiters))
        return CountDelimitedChunks(t_delimiters, p_mark.start, p_mark.finish);
    ChunkWalk t_walk(ctxt, p_level, t_text, p_mark.start, p_mark.finish);
    uindex_t t_count = 0, t_start, t_finish;
    while (t_walk.next(t_start, t_finish))
        t_count++;
    return t_count;
}

// Chunks [p_first, p_last] of a delimited level, walked from chunk
// [p_index] at [p_from] to [p_end]: what the chunk walk finds.
struct DelimitedMark
{
    bool started;   // chunk [p_first] exists
    uindex_t start; // where it starts
    uindex_t finish; // where the last chunk marked (at most [p_last]) ends
    int64_t index;  // not started: the index after the last chunk walked
    bool delimited; // not started: whether that chunk ended at a delimiter
};

static DelimitedMark MarkDelimitedChunks(const TsStringDelimiterWalk &p_walk, uindex_t p_from, uindex_t p_end, int64_t p_index, int64_t p_first,
                                         int64_t p_last)
{
    DelimitedMark t_mark = {false, p_end, p_end, p_index, false};
    uindex_t t_pos = p_from;
    uint64_t t_skip = (uint64_t)(p_first - p_index);
    if (t_skip > 0)
    {
        uindex_t t_last = 0;
        uindex_t t_found = TsStringDelimiterWalkRun(p_walk, p_from, p_end, (uindex_t)t_skip, t_last);
        uindex_t t_rest = t_found == 0 ? p_from : AfterDelimiter(p_walk, t_last, p_end);
        if (t_found < t_skip || t_rest >= p_end)
        {
            // The range ran out of chunks before the first one: the text
            // after the last delimiter made one more.
            bool t_trailing = t_rest < p_end;
            t_mark.index = p_index + t_found + (t_trailing ? 1 : 0);
            t_mark.delimited = t_found > 0 && !t_trailing;
            return t_mark;
        }
        t_pos = t_rest;
    }
    else if (t_pos >= p_end)
        return t_mark;
    t_mark.started = true;
    t_mark.start = t_pos;

    // The last chunk marked ends at the delimiter after it; when the range
    // runs out of delimiters first, at the end (keeping a delimiter that
    // ends the range).
    uindex_t t_limit = (uindex_t)(p_last - p_first) + 1;
    uindex_t t_last = 0;
    uindex_t t_found = TsStringDelimiterWalkRun(p_walk, t_pos, p_end, t_limit, t_last);
    t_mark.finish = t_found == t_limit ? t_last : p_end;
    return t_mark;
}

// MarkDelimitedChunks from the end of [p_start, p_end), which holds
// [p_count] chunks, for a one-unit delimiter (whose matches pair the same
// way in either direction) and a first chunk nearer the end than the start;
// false when it does not apply.
static bool MarkDelimitedChunksFromEnd(const TsStringDelimiterWalk &p_walk, uindex_t p_start, uindex_t p_end, int64_t p_count, int64_t p_first,
                                       int64_t p_last, DelimitedMark &r_mark)
{
    if (p_walk.length != 1 || p_first >= p_count || p_first <= p_count / 2)
        return false;
    // The delimiters number the chunks, less one when text follows the last.
    uindex_t t_last_delimiter = 0;
    bool t_any = TsStringDelimiterWalkRunBack(p_walk, p_start, p_end, 1, t_last_delimiter);
    uint64_t t_delimiters = (uint64_t)p_count - (!t_any || t_last_delimiter + 1 < p_end ? 1 : 0);
    // Chunk j starts after delimiter j - 1 and ends at delimiter j, or at the
    // end when it is the text after the last; delimiter k is the
    // (t_delimiters - k)-th from the end.
    uindex_t t_before = 0;
    if (!TsStringDelimiterWalkRunBack(p_walk, p_start, p_end, (uindex_t)(t_delimiters - (uint64_t)(p_first - 1)), t_before))
        return false;
    // A last chunk beyond the chunks there are runs the range to the end,
    // over a delimiter that ends it.
    uindex_t t_finish = p_end;
    if (p_last < p_count && (uint64_t)p_last < t_delimiters &&
        !TsStringDelimiterWalkRunBack(p_walk, p_start, p_end, (uindex_t)(t_delimiters - (uint64_t)p_last), t_finish))
        return false;
    r_mark = {true, t_before + 1, t_finish, 0, false};
    return true;
}

// MarkByRange for a delimited level, when a delimiter walk finds its
// delimiters: true with the marking's outcome in [r_marked]; false, with
// nothing done, when the chunk walk must search for them. Kept out of line,
// so that the other levels' marking carries none of its state.
// [p_count] is the number of chunks in the marked range when known, else -1.
__attribute__((noinline)) static bool MarkDelimitedRange(TsExecContext &ctxt, TsTextChunkLevel p_level, uindex_t p_from, int64_t p_index, int64_t p_count,
                                                         int64_t p_first, int64_t p_last, TsMarkedText &x_mark, TsTextChunkHint *x_hint,
                                                         TsTextChunkMarkFlags p_flags, bool &r_marked)
{
    TsStringDelimiterWalk t_walk;
    if (!BeginDelimiterWalk(ctxt, p_level, static_cast<TsStringRef>(x_mark.text), t_walk))
        return false;
    r_marked = true;
    DelimitedMark t_found;
    if (p_count < 0 || !MarkDelimitedChunksFromEnd(t_walk, x_mark.start, x_mark.finish, p_count, p_first, p_last, t_found))
        t_found = MarkDelimitedChunks(t_walk, p_from, x_mark.finish, p_index, p_first, p_last);
    if (t_found.started)
    {
        if (x_hint != nullptr)
            *x_hint = TsTextChunkHint{(uindex_t)p_first, t_found.start};
        x_mark.start = t_found.start;
        x_mark.finish = t_found.finish;
        return true;
    }
    // Beyond the last chunk: an empty range at the end, after the lines or
    // items a put first makes (the delimiters the walk did not find).
    x_mark.start = x_mark.finish;
    uindex_t t_missing = 0;
    if (p_flags.force && p_level != kTsChunkParagraph)
    {
        int64_t t_delimiters = t_found.index;
        if (t_found.index > 0 && !t_found.delimited)
            t_delimiters--;
        if (p_first > t_delimiters)
            t_missing = (uindex_t)(p_first - t_delimiters);
    }
    r_marked = t_missing == 0 || TsStringsAddChunks(ctxt, p_level, t_missing, x_mark);
    return true;
}

static bool MarkByRange(TsExecContext &ctxt, TsTextChunkLevel p_level, int32_t p_first, int32_t p_last, TsMarkedText &x_mark, TsTextChunkHint *x_hint,
                        TsTextChunkMarkFlags p_flags)
{
    // Bytes of data are marked with no text: only the range counts.
    if (x_mark.text != nullptr && x_mark.finish > TsStringGetLength(static_cast<TsStringRef>(x_mark.text)))
        x_mark.finish = TsStringGetLength(static_cast<TsStringRef>(x_mark.text));
    if (x_mark.start > x_mark.finish)
        x_mark.start = x_mark.finish;
    int64_t t_first = p_first, t_last = p_last;
    int64_t t_count = -1; // counted for a number from the end
    if (t_first < 0 || t_last < 0)
    {
        t_count = TsStringsCountChunksInRange(ctxt, p_level, x_mark);
        if (t_first < 0)
            t_first += t_count;
        if (t_last < 0)
            t_last += t_count;
    }
    if (t_last < t_first || t_last < 0)
    {
        // Nothing: an empty range where the first chunk would start.
        if (t_first <= 0)
            x_mark.finish = x_mark.start;
        else
        {
            TsMarkedText t_at = x_mark;
            if (!MarkByRange(ctxt, p_level, (int32_t)t_first, (int32_t)t_first, t_at, x_hint, {}))
                return false;
            x_mark.start = x_mark.finish = t_at.start;
        }
        return true;
    }
    if (t_first < 0)
        t_first = 0;

    // Code units and bytes are counted off; so are characters and codepoints
    // of native text, each of which is one code unit.
    if (p_level >= kTsChunkCharacter &&
        (p_level >= kTsChunkCodeunit || (x_mark.text != nullptr && TsStringIsNative(static_cast<TsStringRef>(x_mark.text)))))
    {
        uint64_t t_length = x_mark.finish - x_mark.start;
        uint64_t t_begin = (uint64_t)t_first < t_length ? (uint64_t)t_first : t_length;
        uint64_t t_stop = (uint64_t)t_last + 1 < t_length ? (uint64_t)t_last + 1 : t_length;
        x_mark.finish = x_mark.start + (uindex_t)t_stop;
        x_mark.start = x_mark.start + (uindex_t)t_begin;
        return true;
    }

    // A remembered chunk start at or before the first one wanted saves
    // walking the chunks before it again.
    uindex_t t_walk_from = x_mark.start;
    int64_t t_index = 0;
    if (x_hint != nullptr && (int64_t)x_hint->index <= t_first && x_hint->offset >= x_mark.start && x_hint->offset <= x_mark.finish)
    {
        t_walk_from = x_hint->offset;
        t_index = x_hint->index;
    }
    bool t_marked;
    if (IsDelimitedLevel(p_level) && MarkDelimitedRange(ctxt, p_level, t_walk_from, t_index, t_count, t_first, t_last, x_mark, x_hint, p_flags, t_marked))
        return t_marked;
    ChunkWalk t_walk(ctxt, p_level, static_cast<TsStringRef>(x_mark.text), t_walk_from, x_mark.finish);
    if (!t_walk.ok())
        return false;
    uindex_t t_start = 0, t_finish = 0;
    uindex_t t_mark_start = x_mark.finish, t_mark_finish = x_mark.finish;
    bool t_started = false;
    while (t_index <= t_last && t_walk.next(t_start, t_finish))
    {
        if (t_index == t_first)
        {
            t_mark_start = t_start;
            t_started = true;
        }
        if (t_started)
            t_mark_finish = t_finish;
        t_index++;
    }
    if (!t_started)
        t_mark_start = t_mark_finish = x_mark.finish;
    else if (t_index <= t_last && IsDelimitedLevel(p_level))
        // The text ran out of delimiters before the last chunk: the range
        // runs to its end, over a delimiter that ends it.
        t_mark_finish = x_mark.finish;
    if (t_started && x_hint != nullptr)
        *x_hint = TsTextChunkHint{(uindex_t)t_first, t_mark_start};

    // A word taken out whole takes the white space after it; when that
    // reaches the end of the text, the white space before it goes too, so
    // that no run of spaces is left behind at either end.
    if (t_started && p_level == kTsChunkWord && p_flags.whole && !p_flags.further)
    {
        while (t_mark_finish < x_mark.finish && t_walk.is_space(t_mark_finish))
            t_mark_finish++;
        if (t_mark_finish == x_mark.finish)
            while (t_mark_start > x_mark.start && t_walk.is_space(t_mark_start - 1))
                t_mark_start--;
    }

    // A put into a line or item beyond the last one first makes the lines or
    // items missing before it: the delimiters the walk did not find.
    uindex_t t_missing = 0;
    if (!t_started && p_flags.force && (p_level == kTsChunkLine || p_level == kTsChunkItem))
    {
        int64_t t_delimiters = t_index;
        if (t_index > 0 && !t_walk.delimited())
            t_delimiters--;
        if (t_first > t_delimiters)
            t_missing = (uindex_t)(t_first - t_delimiters);
    }
    x_mark.start = t_mark_start;
    x_mark.finish = t_mark_finish;
    return t_missing == 0 || TsStringsAddChunks(ctxt, p_level, t_missing, x_mark);
}

bool TsStringsAddChunks(TsExecContext &ctxt, TsTextChunkLevel p_level, uindex_t p_count, TsMarkedText &x_mark)
{
    if (p_count == 0 || (p_level != kTsChunkLine && p_level != kTsChunkItem) || x_mark.text == nullptr ||
        TsValueGetTypeCode(x_mark.text) != kTsValueTypeCodeString)
        return true;
    TsStringRef t_delimiter = p_level == kTsChunkLine ? ctxt.GetLineDelimiter() : ctxt.GetItemDelimiter();
    uint64_t t_dlength = t_delimiter != nullptr ? TsStringGetLength(t_delimiter) : 0;
    if (t_dlength == 0)
        return true;
    TsStringRef t_text = static_cast<TsStringRef>(x_mark.text);
    uint64_t t_added = t_dlength * p_count;
    uint64_t t_total = (uint64_t)TsStringGetLength(t_text) + t_added;
    if (t_total > UINT32_MAX || (uint64_t)x_mark.changed + t_added > UINT32_MAX)
        return false;

    // The delimiters are doubled up to the count, so a far line costs few
    // appends.
    TsAutoStringRef t_padding;
    if (!TsStringCreateMutable((uindex_t)t_added, t_padding.Out()))
        return false;
    uint64_t t_have = 0;
    if (!TsStringAppend(t_padding, t_delimiter))
        return false;
    t_have = 1;
    while (t_have < p_count)
    {
        uint64_t t_more = t_have <= p_count - t_have ? t_have : p_count - t_have;
        if (!TsStringAppendSubstring(t_padding, t_padding, TsRangeMake(0, (uindex_t)(t_more * t_dlength))))
            return false;
        t_have += t_more;
    }

    uindex_t t_at = x_mark.finish < TsStringGetLength(t_text) ? x_mark.finish : TsStringGetLength(t_text);
    if (x_mark.changed == 0)
    {
        TsStringRef t_copy = nullptr;
        if (!TsStringMutableCopy(t_text, t_copy))
            return false;
        if (!TsStringInsert(t_copy, t_at, t_padding))
        {
            TsValueRelease(t_copy);
            return false;
        }
        x_mark.text = t_copy;
    }
    else if (!TsStringInsert(t_text, t_at, t_padding))
        return false;
    x_mark.start = t_at + (uindex_t)t_added;
    x_mark.finish = x_mark.start;
    x_mark.changed += (uindex_t)t_added;
    return true;
}

bool TsStringsMarkTextChunkByRange(TsExecContext &ctxt, TsTextChunkLevel p_level, int32_t p_first, int32_t p_last, TsMarkedText &x_mark,
                                   TsTextChunkMarkFlags p_flags)
{
    return MarkByRange(ctxt, p_level, p_first, p_last, x_mark, nullptr, p_flags);
}

bool TsStringsMarkTextChunkByRangeFrom(TsExecContext &ctxt, TsTextChunkLevel p_level, int32_t p_first, int32_t p_last, TsMarkedText &x_mark,
                                       TsTextChunkHint &x_hint, TsTextChunkMarkFlags p_flags)
{
    bool t_delimited = p_level == kTsChunkLine || p_level == kTsChunkItem || p_level == kTsChunkParagraph;
    return MarkByRange(ctxt, p_level, p_first, p_last, x_mark, t_delimited ? &x_hint : nullptr, p_flags);
}

bool TsStringsMarkTextChunkByOrdinal(TsExecContext &ctxt, TsTextChunkLevel p_level, uint16_t p_ordinal, TsMarkedText &x_mark,
                                     TsTextChunkMarkFlags p_flags)
{
    int32_t t_index;
    if (p_ordinal >= 11 && p_ordinal <= 20)
        t_index = p_ordinal - 11;
    else if (p_ordinal == 21)
        t_index = -1;
    else if (p_ordinal == 24 || p_ordinal == 25)
    {
        uindex_t t_count = TsStringsCountChunksInRange(ctxt, p_level, x_mark);
        if (p_ordinal == 24)
            t_index = (int32_t)(t_count / 2);
        else
            t_index = t_count == 0 ? 0 : (int32_t)TsU_any(t_count);
    }
    else
        return false;
    return TsStringsMarkTextChunkByRange(ctxt, p_level, t_index, t_index, x_mark, p_flags);
}
