// The text chunk iterator: where each kind of chunk of a text begins and
// ends when it is walked from the start, and the searches that answer the
// is-among and offset questions for lines, paragraphs and items without
// walking every chunk.

#include "script/text_chunk_iterator.h"

#include "script/exec_context.h"
#include "script/globals.h"
#include "script/tokenizer.h"

#include <new>

// [SECTION] Construction

TsTextChunkIterator::TsTextChunkIterator(TsTextChunkLevel p_level, TsStringRef p_text)
    : m_text(TsValueRetain(p_text)), m_tokens(nullptr), m_level(p_level), m_range(TsRangeMake(0, 0)),
      m_exhausted(false), m_length(TsStringGetLength(p_text)), m_first(true), m_ranges(nullptr), m_range_count(0),
      m_next_range(0), m_delimiter_length(0)
{
    // Without combining sequences or surrogates a character is a code unit.
    if (m_level == kTsChunkCharacter &&
        (TsStringIsNative(m_text) || (TsStringIsSimple(m_text) && TsStringIsUncombined(m_text))))
        m_level = kTsChunkCodeunit;
    // An empty text starts out exhausted, so islast answers true before the first step and isamong
    // does not find an empty string in it.
    m_exhausted = m_length == 0;
    switch (m_level)
    {
    case kTsChunkLine:
    case kTsChunkParagraph:
    case kTsChunkItem:
        // Replaced by the length of the actual match each time nextdelimited finds a delimiter.
        // The other levels keep 0, so their next search starts exactly where the last chunk ended.
        m_delimiter_length = 1;
        break;
    case kTsChunkSentence:
    case kTsChunkCharacter:
    case kTsChunkTrueword:
        // A text whose break rules cannot be had yields no chunks.
        if (!precompute())
            m_exhausted = true;
        break;
    case kTsChunkToken:
    {
        // Tokens are read by the script tokenizer; without it there are none.
        void *t_block = nullptr;
        if (TsMemoryNew(sizeof(TsScriptPoint), t_block))
            m_tokens = new (t_block) TsScriptPoint(nullptr, nullptr, m_text);
        break;
    }
    default:
        break;
    }
}

TsTextChunkIterator::~TsTextChunkIterator()
{
    if (m_tokens != nullptr)
    {
        // The reader was built by placement new in a block from TsMemoryNew, so its destructor is
        // run by hand before the block is given back. The text it reads is released after it.
        m_tokens->~TsScriptPoint();
        TsMemoryDelete(m_tokens);
    }
    TsMemoryDeleteArray(m_ranges);
    TsValueRelease(m_text);
}

// Finds all sentences, characters or true words in advance and stores their ranges in m_ranges,
// which next then only steps through. False when the break iterator cannot be made or given the
// text, or when the array cannot grow; an empty text succeeds with no ranges.
bool TsTextChunkIterator::precompute()
{
    if (m_length == 0)
        return true;
    TsBreakIteratorType t_type = m_level == kTsChunkSentence    ? kTsBreakIteratorTypeSentence
                                 : m_level == kTsChunkCharacter ? kTsBreakIteratorTypeCharacter
                                                                : kTsBreakIteratorTypeWord;
    TsBreakIteratorRef t_breaks = nullptr;
    if (!TsLocaleBreakIteratorCreate(kTsLocaleBasic, t_type, t_breaks))
        return false;
    bool t_success = TsLocaleBreakIteratorSetText(t_breaks, m_text);
    uindex_t t_capacity = 0;
    uindex_t t_previous = 0;
    TsRange t_word = TsRangeMake(0, 0); // the word advance goes on from the last word
    while (t_success)
    {
        TsRange t_range;
        if (m_level == kTsChunkTrueword)
        {
            if (!TsLocaleWordBreakIteratorAdvance(m_text, t_breaks, t_word))
                break;
            t_range = t_word;
        }
        else
        {
            // Each pair of consecutive boundaries, from 0, is one chunk.
            int32_t t_boundary = TsLocaleBreakIteratorAdvance(t_breaks);
            // A negative boundary ends the text. One that does not move forward would give an
            // empty chunk, and one past the end a range outside the text, so both end the loop
            // too. Boundaries 5 and 9 give the ranges (0, 5) and (5, 4).
            if (t_boundary < 0 || uindex_t(t_boundary) <= t_previous || uindex_t(t_boundary) > m_length)
                break;
            t_range = TsRangeMake(t_previous, uindex_t(t_boundary) - t_previous);
            t_previous = uindex_t(t_boundary);
        }
        if (m_range_count == t_capacity)
        {
            // A text has at most one chunk a code unit.
            uindex_t t_grown = t_capacity == 0 ? 16 : (t_capacity > m_length / 2 ? m_length + 1 : t_capacity * 2);
            t_success = t_grown > t_capacity && TsMemoryResizeArray(t_grown, m_ranges, t_capacity);
            if (!t_success)
                break;
        }
        m_ranges[m_range_count++] = t_range;
        // Bounds the loop for true words, whose ranges are not tested for progress as the
        // boundaries above are.
        if (m_range_count > m_length)
            break;
    }
    // The loop is left by break and never by return, so the iterator is released on failure as
    // well.
    TsLocaleBreakIteratorRelease(t_breaks);
    return t_success;
}

// [SECTION] Walking

bool TsTextChunkIterator::next(TsExecContext &ctxt)
{
    // The walk takes one of three ways: stepping through the precomputed ranges, asking the
    // tokenizer, or searching on from the end of the previous chunk. The chunk found becomes
    // m_range; when the answer is false, m_range still holds the previous one.
    switch (m_level)
    {
    case kTsChunkSentence:
    case kTsChunkCharacter:
    case kTsChunkTrueword:
        if (m_next_range >= m_range_count)
            return false;
        m_range = m_ranges[m_next_range++];
        m_exhausted = m_next_range == m_range_count;
        m_first = false;
        return true;
    case kTsChunkToken:
        return nexttoken();
    default:
        break;
    }

    // For the items of "ab,cd" the first chunk is (0, 2), the second starts at 0 + 2 + 1 = 3, and
    // the next start, 6, is past the length of 5 and ends the walk. In "ab," the second start
    // equals the length, so the empty chunk after a final delimiter is not visited.
    uindex_t t_start = m_first ? 0 : m_range.offset + m_range.length + m_delimiter_length;
    if (t_start >= m_length)
        return false;
    m_first = false;
    switch (m_level)
    {
    case kTsChunkLine:
    case kTsChunkItem:
    case kTsChunkParagraph:
        return nextdelimited(ctxt, t_start);
    case kTsChunkWord:
        return nextword(ctxt, t_start);
    case kTsChunkCodepoint:
    {
        uindex_t t_width = 1;
        unichar_t t_char = TsStringGetCharAtIndex(m_text, t_start);
        // A high surrogate followed by a low one makes a codepoint of two units. A surrogate
        // without its partner counts as a codepoint of one unit, so the walk still moves on.
        if (t_char >= 0xD800 && t_char < 0xDC00 && t_start + 1 < m_length)
        {
            unichar_t t_low = TsStringGetCharAtIndex(m_text, t_start + 1);
            if (t_low >= 0xDC00 && t_low < 0xE000)
                t_width = 2;
        }
        m_range = TsRangeMake(t_start, t_width);
        m_exhausted = t_start + t_width >= m_length;
        return true;
    }
    default:
        // One unit a step; characters that the constructor reduced to code units come here too.
        m_range = TsRangeMake(t_start, 1);
        m_exhausted = t_start + 1 >= m_length;
        return true;
    }
}

bool TsTextChunkIterator::nextdelimited(TsExecContext &ctxt, uindex_t p_start)
{
    TsRange t_rest = TsRangeMake(p_start, m_length - p_start);
    TsRange t_found = TsRangeMake(0, 0);
    bool t_has_delimiter;
    if (m_level == kTsChunkParagraph)
    {
        // Paragraphs are divided by the newline alone, whatever delimiters the context has set.
        uindex_t t_offset = 0;
        t_has_delimiter = TsStringFirstIndexOfCharInRange(m_text, '\n', t_rest, kTsUnicodeCompareOptionExact, t_offset);
        t_found = TsRangeMake(t_offset, 1);
    }
    else
    {
        TsStringRef t_delimiter = m_level == kTsChunkLine ? ctxt.GetLineDelimiter() : ctxt.GetItemDelimiter();
        // An empty delimiter (or a match of no units) divides nothing.
        t_has_delimiter = t_delimiter != nullptr && !TsStringIsEmpty(t_delimiter) &&
                          TsStringFind(m_text, t_rest, t_delimiter, ctxt.GetStringComparisonType(), &t_found) &&
                          t_found.length != 0;
    }
    if (!t_has_delimiter)
    {
        // The remainder is the last chunk. The next start computed from it lies past the end, so
        // the following call of next answers false.
        m_range = t_rest;
        m_exhausted = true;
        return true;
    }
    // Match offsets count from the start of the text, hence the subtraction. m_exhausted stays
    // false here even when the delimiter ends the text, and isamong relies on that to recognise an
    // empty last chunk.
    m_range = TsRangeMake(p_start, t_found.offset - p_start);
    m_delimiter_length = t_found.length;
    return true;
}

bool TsTextChunkIterator::nextword(TsExecContext &ctxt, uindex_t p_start)
{
    // Leading whitespace is skipped here, so the range holds the word alone: "  hi yo" gives (2,
    // 2) and then (5, 2). When only whitespace is left there is no further word.
    while (p_start < m_length && TsUnicodeIsWhitespace(TsStringGetCharAtIndex(m_text, p_start)))
        p_start++;
    if (p_start >= m_length)
        return false;
    uindex_t t_end = p_start;
    TsStringsSkipWord(ctxt, m_text, false, t_end);
    m_range = TsRangeMake(p_start, t_end - p_start);
    m_exhausted = t_end >= m_length;
    return true;
}

bool TsTextChunkIterator::nexttoken()
{
    if (m_tokens == nullptr)
        return false;
    // A token that cannot be read ends the walk; it records no error.
    Tserrorlock++;
    Parse_status t_status = m_tokens->nexttoken();
    // Lowered before the status is tested, so that the early returns below leave the lock
    // balanced.
    Tserrorlock--;
    if (t_status != kParseStatusNormal)
        return false;
    // The token's text ends at the position, before the closing quote of a
    // quoted string.
    uindex_t t_length = m_tokens->gettokenlength();
    // The start is worked out backwards from the reader's position. For a quoted token with
    // position 4 and length 2, the end drops to 3 and the range is (1, 2), the text between the
    // quotes.
    uindex_t t_end = m_tokens->getposition();
    if (m_tokens->getlasttokenclass() == kCharClassQuote && t_end > 0)
        t_end--;
    // The offsets are unsigned, so a length greater than the end would wrap round in the
    // subtraction below.
    if (t_length > t_end)
        return false;
    m_range = TsRangeMake(t_end - t_length, t_length);
    m_first = false;
    return true;
}

bool TsTextChunkIterator::islast() const
{
    switch (m_level)
    {
    case kTsChunkSentence:
    case kTsChunkCharacter:
    case kTsChunkTrueword:
        return m_next_range >= m_range_count;
    case kTsChunkToken:
        // Whether another token follows is known only by reading it, so the answer is false even
        // on the final token; a token walk has to end on next answering false.
        return false;
    default:
        return m_exhausted;
    }
}

bool TsTextChunkIterator::copystring(TsStringRef &r_string) const
{
    // Before the first successful next the range is (0, 0), which copies as an empty string.
    return TsStringCopySubstring(m_text, m_range, r_string);
}

// [SECTION] Counting and searching

uindex_t TsTextChunkIterator::countchunks(TsExecContext &ctxt)
{
    // Counts from the current place and uses the walk up: chunks already visited are not included,
    // and no chunks are left afterwards. The items of "a,b," count as 2.
    uindex_t t_count = 0;
    while (next(ctxt))
        t_count++;
    return t_count;
}

bool TsTextChunkIterator::isamong(TsExecContext &ctxt, TsStringRef p_string)
{
    TsStringOptions t_option = ctxt.GetStringComparisonType();
    bool t_empty = TsStringIsEmpty(p_string);
    bool t_delimited = m_level == kTsChunkLine || m_level == kTsChunkParagraph || m_level == kTsChunkItem;
    // A non-empty string is searched for in the whole text, wherever the walk stands, and the walk
    // is not moved. The remaining cases below step through the chunks from the current place.
    if (t_delimited && !t_empty)
    {
        TsRange t_all = TsRangeMake(0, m_length);
        return m_level == kTsChunkParagraph
                   ? TsStringsIsAmongTheParagraphsOfRange(m_text, p_string, t_option, t_all)
                   : TsStringsIsAmongTheChunksOfRange(ctxt, m_level, m_text, p_string, t_option, t_all);
    }
    // Chunks of the undelimited kinds are not empty, so an empty string cannot be among them.
    if (!t_delimited && t_empty)
        return false;
    while (next(ctxt))
        if (TsStringSubstringIsEqualTo(m_text, m_range, p_string, t_option))
            return true;
    // A text that ends with a delimiter has an empty last chunk.
    return t_empty && !m_exhausted;
}

uindex_t TsTextChunkIterator::chunkoffset(TsExecContext &ctxt, TsStringRef p_string, uindex_t p_skip)
{
    // Takes p_skip + 1 steps, which leaves m_range on the first chunk that may match; a text with
    // too few chunks gives 0. The number returned counts from that chunk and not from the start of
    // the text.
    for (uindex_t i = 0; i <= p_skip; i++)
        if (!next(ctxt))
            return 0;
    TsStringOptions t_option = ctxt.GetStringComparisonType();
    bool t_delimited = m_level == kTsChunkLine || m_level == kTsChunkParagraph || m_level == kTsChunkItem;
    if (!t_delimited || TsStringIsEmpty(p_string))
    {
        // The loop tests before it steps, because the walk already stands on the first candidate.
        // Whole matches ask for equality; otherwise it is enough that the chunk contains the
        // string.
        uindex_t t_number = 1;
        do
        {
            bool t_match = ctxt.GetWholeMatches() ? TsStringSubstringIsEqualTo(m_text, m_range, p_string, t_option)
                                                  : TsStringSubstringContains(m_text, m_range, p_string, t_option);
            if (t_match)
                return t_number;
            t_number++;
        } while (next(ctxt));
        return 0;
    }
    TsRange t_rest = TsRangeMake(m_range.offset, m_length - m_range.offset);
    TsRange t_found;
    bool t_has = m_level == kTsChunkParagraph
                     ? TsStringsFindParagraphInRange(m_text, ctxt, p_string, t_option, t_rest, t_found)
                     : TsStringsFindChunkInRange(m_text, ctxt, m_level, p_string, t_option, t_rest, t_found);
    if (!t_has)
        return 0;
    // The chunk's number is one more than the delimiters between the first candidate and the
    // match. For "c" in "a,b,c" with one item skipped, the search starts at 2 and finds 4; the
    // text between, "b,", holds one delimiter, so the answer is 2. This also works for a match in
    // the middle of a chunk.
    TsRange t_before = TsRangeMake(m_range.offset, t_found.offset - m_range.offset);
    if (m_level == kTsChunkParagraph)
        return 1 + TsStringCountChar(m_text, t_before, '\n', kTsUnicodeCompareOptionExact);
    TsStringRef t_delimiter = m_level == kTsChunkLine ? ctxt.GetLineDelimiter() : ctxt.GetItemDelimiter();
    return 1 + TsStringCount(m_text, t_before, t_delimiter, t_option);
}

// [SECTION] Words

void TsStringsSkipWord(TsExecContext &ctxt, TsStringRef p_text, bool p_skip_spaces, uindex_t &x_position)
{
    // Moves the position from the start of a word to just behind it, and over the whitespace that
    // follows when p_skip_spaces is set. A position at or past the end is left alone.
    uindex_t t_length = TsStringGetLength(p_text);
    if (x_position >= t_length)
        return;
    // Only a quote at the very start opens a quoted word; one further in is an ordinary unit. From
    // 0, "a b" in its quotes has the closing quote at 4 and leaves the position at 5, with the
    // space kept inside the word.
    if (TsStringGetCharAtIndex(p_text, x_position) == '"')
    {
        // A quoted word runs to its closing quote, or through the end of its
        // line when the quote is not closed before it.
        TsRange t_rest = TsRangeMake(x_position + 1, t_length - x_position - 1);
        uindex_t t_quote = 0;
        bool t_has_quote = TsStringFirstIndexOfCharInRange(p_text, '"', t_rest, kTsUnicodeCompareOptionExact, t_quote);
        TsStringRef t_delimiter = ctxt.GetLineDelimiter();
        TsRange t_line_end = TsRangeMake(0, 0);
        bool t_has_line_end = t_delimiter != nullptr && !TsStringIsEmpty(t_delimiter) &&
                              TsStringFind(p_text, t_rest, t_delimiter, ctxt.GetStringComparisonType(), &t_line_end);
        // A line end before the closing quote wins, and the position goes behind the line
        // delimiter. With neither a quote nor a line end, the word takes the rest of the text.
        if (t_has_line_end && (!t_has_quote || t_line_end.offset < t_quote))
            x_position = t_line_end.offset + t_line_end.length;
        else if (t_has_quote)
            x_position = t_quote + 1;
        else
            x_position = t_length;
    }
    else
        while (x_position < t_length && !TsUnicodeIsWhitespace(TsStringGetCharAtIndex(p_text, x_position)))
            x_position++;
    if (p_skip_spaces)
        while (x_position < t_length && TsUnicodeIsWhitespace(TsStringGetCharAtIndex(p_text, x_position)))
            x_position++;
}

// [SECTION] Whole chunks found by searching

namespace
{

// Whether [p_range] of [p_text] is a whole chunk: preceded by the delimiter
// (or the text's start) and followed by it (or the text's end).
bool TsStringsRangeIsWhole(TsStringRef p_text, TsRange p_range, TsStringRef p_delimiter, TsStringOptions p_option,
                           bool &r_preceded)
{
    uindex_t t_length = TsStringGetLength(p_text);
    uindex_t t_end = p_range.offset + p_range.length;
    if (p_delimiter == nullptr)
    {
        // A null delimiter stands for the newline, tested directly as a single unit. r_preceded is
        // reported apart from the result because the search loop moves on differently for each
        // kind of failure.
        r_preceded = p_range.offset == 0 || TsStringGetCharAtIndex(p_text, p_range.offset - 1) == '\n';
        return r_preceded && (t_end == t_length || TsStringGetCharAtIndex(p_text, t_end) == '\n');
    }
    uindex_t t_delimiter = TsStringGetLength(p_delimiter);
    // The offset is compared with the delimiter's length first, since the unsigned subtraction
    // would otherwise wrap for a range near the start. For (3, 1) in "a--b" with "--", the units
    // (1, 2) are compared.
    r_preceded = p_range.offset == 0 ||
                 (p_range.offset >= t_delimiter &&
                  TsStringSubstringIsEqualTo(p_text, TsRangeMake(p_range.offset - t_delimiter, t_delimiter),
                                             p_delimiter, p_option));
    bool t_followed = t_end == t_length ||
                      (t_end + t_delimiter <= t_length &&
                       TsStringSubstringIsEqualTo(p_text, TsRangeMake(t_end, t_delimiter), p_delimiter, p_option));
    return r_preceded && t_followed;
}

// The first occurrence of [p_string] in [p_range] that is a whole chunk
// (the delimiter null for paragraphs). An occurrence not preceded by the
// delimiter is passed by searching again from its end; one not followed by
// it from [p_step_past] units beyond its end.
bool TsStringsFindWhole(TsStringRef p_text, TsStringRef p_string, TsStringRef p_delimiter, TsStringOptions p_option,
                        TsRange p_range, uindex_t p_step_past, TsRange &r_found)
{
    // Looking for "cat" in "concat,cat" first finds 3, which no delimiter precedes, so the search
    // resumes at 6. It then finds 7, preceded by the comma and ended by the text's end. A match of
    // no units stops the search, as it could not move t_from forward.
    uindex_t t_end = p_range.offset + p_range.length;
    uindex_t t_from = p_range.offset;
    while (t_from < t_end)
    {
        TsRange t_found;
        if (!TsStringFind(p_text, TsRangeMake(t_from, t_end - t_from), p_string, p_option, &t_found) ||
            t_found.length == 0)
            return false;
        bool t_preceded = false;
        if (TsStringsRangeIsWhole(p_text, t_found, p_delimiter, p_option, t_preceded))
        {
            r_found = t_found;
            return true;
        }
        t_from = t_found.offset + t_found.length + (t_preceded ? p_step_past : 0);
    }
    return false;
}

TsStringRef TsStringsChunkDelimiter(TsExecContext &ctxt, TsTextChunkLevel p_level)
{
    // Every level other than the item gets the line delimiter, so this suits lines and items only;
    // paragraphs pass null to the search instead.
    return p_level == kTsChunkItem ? ctxt.GetItemDelimiter() : ctxt.GetLineDelimiter();
}

} // namespace

bool TsStringsIsAmongTheParagraphsOfRange(TsStringRef p_text, TsStringRef p_string, TsStringOptions p_option,
                                          TsRange p_range)
{
    TsRange t_found;
    return TsStringsFindWhole(p_text, p_string, nullptr, p_option, p_range, 0, t_found);
}

bool TsStringsIsAmongTheChunksOfRange(TsExecContext &ctxt, TsTextChunkLevel p_level, TsStringRef p_text,
                                      TsStringRef p_string, TsStringOptions p_option, TsRange p_range)
{
    TsStringRef t_delimiter = TsStringsChunkDelimiter(ctxt, p_level);
    // Without a delimiter the whole range is a single chunk, so the question becomes plain
    // equality.
    if (t_delimiter == nullptr || TsStringIsEmpty(t_delimiter))
        return TsStringSubstringIsEqualTo(p_text, p_range, p_string, p_option);
    TsRange t_found;
    return TsStringsFindWhole(p_text, p_string, t_delimiter, p_option, p_range, 0, t_found);
}

bool TsStringsFindParagraphInRange(TsStringRef p_text, TsExecContext &ctxt, TsStringRef p_string,
                                   TsStringOptions p_option, TsRange p_range, TsRange &r_found)
{
    // Without whole matches any occurrence will do, even inside a paragraph; chunkoffset turns its
    // offset into a paragraph number by counting newlines.
    if (!ctxt.GetWholeMatches())
        return TsStringFind(p_text, p_range, p_string, p_option, &r_found);
    return TsStringsFindWhole(p_text, p_string, nullptr, p_option, p_range, 0, r_found);
}

bool TsStringsFindChunkInRange(TsStringRef p_text, TsExecContext &ctxt, TsTextChunkLevel p_level, TsStringRef p_string,
                               TsStringOptions p_option, TsRange p_range, TsRange &r_found)
{
    // As for paragraphs, a partial match is taken where it first occurs, and the delimiter matters
    // only when whole chunks are asked for.
    if (!ctxt.GetWholeMatches())
        return TsStringFind(p_text, p_range, p_string, p_option, &r_found);
    TsStringRef t_delimiter = TsStringsChunkDelimiter(ctxt, p_level);
    if (t_delimiter == nullptr || TsStringIsEmpty(t_delimiter))
        return TsStringFind(p_text, p_range, p_string, p_option, &r_found);
    return TsStringsFindWhole(p_text, p_string, t_delimiter, p_option, p_range, 1, r_found);
}
