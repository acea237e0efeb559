// String index mapping between code units and codepoints, graphemes, words
// and sentences, with the analysis bits that let most strings skip the work,
// and the number cached beside an immutable string.

#include "foundation/foundation-private.h"
#include "foundation/foundation-icu.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

// [SECTION] Analysis and codepoints

// Native text, and UTF-16 text without pairs or combining marks, has one
// unit per codepoint and per grapheme.
static bool __TsStringIsOnFastPath(const __TsStringImpl *p_string)
{
    if (__TsStringIsNative(p_string))
        return true;
    // Both flags are needed: a surrogate pair makes two units one codepoint, and a combining mark
    // makes several codepoints one grapheme. Text with only one of the flags takes the slow path.
    uint32_t t_both = kTsStringFlagSimple | kTsStringFlagUncombined;
    return (p_string->flags & t_both) == t_both;
}

namespace
{
// The state of one analysis walk over UTF-16 text.
struct Walk
{
    // Borrowed from the string being walked, so the text must stay put until the walk is over.
    const unichar_t *chars;
    uindex_t count;
    uindex_t position = 0;
    // Both findings start true and Step only ever clears them, so after a partial walk they speak
    // just for the units passed so far.
    bool simple = true;
    bool uncombined = true;

    // Steps over one codepoint; gives its units.
    uindex_t Step()
    {
        // The caller must make sure that position is below count. An unpaired surrogate counts as
        // a codepoint of one unit and leaves the text simple; D83D DE00 moves the position by two
        // and clears it.
        uindex_t t_units = 1;
        codepoint_t t_codepoint = chars[position];
        if (U16_IS_LEAD(chars[position]) && position + 1 < count && U16_IS_TRAIL(chars[position + 1]))
        {
            t_codepoint = TsUnicodeSurrogatesToCodepoint(chars[position], chars[position + 1]);
            t_units = 2;
            simple = false;
        }
        // No codepoint below 0x300 has a nonzero combining class, so Latin text is spared the ICU
        // call.
        if (t_codepoint >= 0x300 && TsICU().u_getCombiningClass(UChar32(t_codepoint)) != 0)
            uncombined = false;
        position += t_units;
        return t_units;
    }
};
} // namespace

static void __TsStringFinishWalk(__TsStringImpl *p_string, const Walk &p_walk)
{
    // Only a walk that reached the end can vouch for the whole text, so the analysed, simple and
    // uncombined flags are set here alone. Empty text passes at once and gets all three.
    if (p_walk.position >= p_walk.count)
    {
        p_string->flags |= kTsStringFlagAnalysed;
        if (p_walk.simple)
            p_string->flags |= kTsStringFlagSimple;
        else
            p_string->flags &= ~kTsStringFlagSimple;
        if (p_walk.uncombined)
            p_string->flags |= kTsStringFlagUncombined;
    }
    // One combining mark settles the matter wherever it stands, so even a partial walk may clear
    // this flag. A pair met in a partial walk leaves the simple flag as it was.
    if (!p_walk.uncombined)
        p_string->flags &= ~kTsStringFlagUncombined;
}

namespace
{
// For each UTF-16 unit, whether it is a grapheme of its own whatever stands
// around it: its grapheme break class is other, control, CR or LF (only CR
// before LF joins another unit). Filled 256 units at a time on first use.
struct PlainGraphemeUnits
{
    // One bit per UTF-16 unit: 0x0301 is bit 1 of word 12, and its page in the ready table is 3. A
    // clear bit in a filled page means that the unit may join its neighbours.
    uint64_t bits[0x10000 / 64];
    bool ready[0x100];

    bool Has(unichar_t p_unit)
    {
        if (!ready[p_unit >> 8])
            Fill(p_unit >> 8);
        return (bits[p_unit >> 6] >> (p_unit & 63) & 1) != 0;
    }

    void Fill(uindex_t p_page)
    {
        // The counter must be wider than a UTF-16 unit, since the last page ends at 0x10000.
        for (uindex_t u = p_page << 8; u < (p_page + 1) << 8; u++)
        {
            // Half a pair has no break class of its own to go by, so surrogates keep a clear bit
            // and any text holding one is turned down by the plain count.
            if (U16_IS_SURROGATE(u))
                continue;
            int32_t t_class = TsICU().u_getIntPropertyValue(UChar32(u), UCHAR_GRAPHEME_CLUSTER_BREAK);
            if (t_class == U_GCB_OTHER || t_class == U_GCB_CONTROL || t_class == U_GCB_CR || t_class == U_GCB_LF)
                bits[u >> 6] |= uint64_t(1) << (u & 63);
        }
        ready[p_page] = true;
    }
};

// Static storage starts zeroed, which is what marks each page as not yet filled.
PlainGraphemeUnits s_plain_grapheme_units;
} // namespace

// Counts graphemes without a break iterator. False means that the count has to be found another
// way, not that something failed; native text and any unit that could join another give it, and
// r_count is then left alone.
bool TsStringCountPlainGraphemes(TsStringRef p_string, TsRange p_range, uindex_t &r_count)
{
    __TsStringImpl *t_string = __TsStringResolve(p_string);
    if (__TsStringIsNative(t_string))
        return false;
    TsRange t_range = __TsStringClampRange(t_string->char_count, p_range);
    const unichar_t *t_units = t_string->chars + t_range.offset;
    uindex_t t_count = 0;
    for (uindex_t i = 0; i < t_range.length; i++, t_count++)
    {
        if (!s_plain_grapheme_units.Has(t_units[i]))
            return false;
        // CR LF is one grapheme, so "a\r\nb" counts 3 for its 4 units. A CR that ends the range
        // counts by itself even if an LF follows it in the string.
        if (t_units[i] == '\r' && i + 1 < t_range.length && t_units[i + 1] == '\n')
            i++;
    }
    r_count = t_count;
    return true;
}

uindex_t TsStringCountCodepoints(TsStringRef p_string, TsRange p_range)
{
    __TsStringImpl *t_string = __TsStringResolve(p_string);
    TsRange t_range = __TsStringClampRange(t_string->char_count, p_range);
    if (__TsStringIsNative(t_string))
        return t_range.length;
    const unichar_t *t_units = t_string->chars + t_range.offset;
    uindex_t t_count = 0;
    // Only pairs wholly inside the range are joined. For the units 0061 D83D DE00 0062 the full
    // range gives 3, while the first two units give 2 because the cut pair counts as one. The
    // string's flags are neither used nor updated.
    for (uindex_t i = 0; i < t_range.length; t_count++)
        i += U16_IS_LEAD(t_units[i]) && i + 1 < t_range.length && U16_IS_TRAIL(t_units[i + 1]) ? 2 : 1;
    return t_count;
}

// Turns a codepoint range into a unit range by walking from the start of the text. With the units
// 0061 D83D DE00 0062, codepoint range (1, 1) becomes unit range (1, 2).
bool TsStringMapCodepointIndices(TsStringRef p_string, TsRange p_range, TsRange &r_range)
{
    __TsStringImpl *t_string = __TsStringResolve(p_string);
    uindex_t t_count = t_string->char_count;
    if (__TsStringIsOnFastPath(t_string))
    {
        r_range = __TsStringClampRange(t_count, p_range);
        return true;
    }

    // Text not yet analysed is walked to its end even when the range stops early, so that the
    // flags get settled and later calls can take the fast path or stop at the range's end.
    bool t_whole = (t_string->flags & kTsStringFlagAnalysed) == 0;
    // Widened before adding, so that a large offset plus a large length does not wrap a 32-bit
    // index.
    uint64_t t_end = uint64_t(p_range.offset) + p_range.length;
    Walk t_walk{t_string->chars, t_count};
    uint64_t t_index = 0;
    uindex_t t_offset = 0, t_length = 0;
    while (t_walk.position < t_count)
    {
        if (!t_whole && t_index >= t_end)
            break;
        uindex_t t_units = t_walk.Step();
        if (t_index < p_range.offset)
            t_offset += t_units;
        else if (t_index < t_end)
            t_length += t_units;
        t_index++;
    }
    __TsStringFinishWalk(t_string, t_walk);

    // An offset at or past the codepoint count succeeds with an empty range at the end of the
    // text.
    if (t_walk.position >= t_count && p_range.offset >= t_index)
        r_range = TsRangeMake(t_count, 0);
    else
        r_range = TsRangeMake(t_offset, t_length);
    return true;
}

bool TsStringUnmapCodepointIndices(TsStringRef p_string, TsRange p_range, TsRange &r_range)
{
    __TsStringImpl *t_string = __TsStringResolve(p_string);
    uindex_t t_count = t_string->char_count;
    if (__TsStringIsOnFastPath(t_string))
    {
        r_range = __TsStringClampRange(t_count, p_range);
        return true;
    }

    uint64_t t_end = uint64_t(p_range.offset) + p_range.length;
    // On this path a range reaching past the end fails, whereas the fast path above clamps it.
    if (t_end > t_count)
        return false;

    Walk t_walk{t_string->chars, t_count};
    uindex_t t_offset = 0, t_length = 0;
    // With the units 0061 D83D DE00 0062, unit range (1, 1) gives codepoint range (1, 1): the pair
    // counts whole though the range ends inside it. Unit range (2, 1) gives (2, 0), as the pair
    // began before the range.
    while (t_walk.position < t_end)
    {
        // A pair split by the start belongs before it.
        if (t_walk.position < p_range.offset)
            t_offset++;
        else
            t_length++;
        t_walk.Step();
    }
    __TsStringFinishWalk(t_string, t_walk);
    r_range = TsRangeMake(t_offset, t_length);
    return true;
}

// The index counts codepoints, and past the end the result is 0, the same as for a NUL in the
// text. Off the fast path each call walks from the start, so a loop over indices costs quadratic
// time.
codepoint_t TsStringGetCodepointAtIndex(TsStringRef p_string, uindex_t p_index)
{
    __TsStringImpl *t_string = __TsStringResolve(p_string);
    if (__TsStringIsNative(t_string))
    {
        if (p_index >= t_string->char_count)
            return 0;
        return TsUnicodeCharMapFromNative(t_string->native_chars[p_index]);
    }
    TsRange t_range;
    // An index past the end maps to an offset equal to the unit count, which has to be caught
    // before the text is read.
    if (!TsStringMapCodepointIndices(p_string, TsRangeMake(p_index, 1), t_range) || t_range.offset >= t_string->char_count)
        return 0;
    if (t_range.length == 2)
        return TsUnicodeSurrogatesToCodepoint(t_string->chars[t_range.offset], t_string->chars[t_range.offset + 1]);
    // A length of one is an ordinary unit or an unpaired surrogate, which is returned as it
    // stands.
    return t_string->chars[t_range.offset];
}

bool TsStringCodepointIsWordPart(codepoint_t p_codepoint)
{
    return TsUnicodeIsAlphabetic(p_codepoint) || TsUnicodeIsDigit(p_codepoint);
}

// [SECTION] Break-iterator mapping

bool TsStringMapIndices(TsStringRef p_string, TsBreakIteratorType p_type, TsLocaleRef p_locale, TsRange p_range, TsRange &r_range)
{
    // The iterator belongs to this function from here on, so every way out after a successful
    // create has to release it.
    TsBreakIteratorRef t_iterator;
    if (!TsLocaleBreakIteratorCreate(p_locale, p_type, t_iterator))
        return false;
    if (!TsLocaleBreakIteratorSetText(t_iterator, p_string))
    {
        TsLocaleBreakIteratorRelease(t_iterator);
        return false;
    }

    uindex_t t_count = TsStringGetLength(p_string);
    uindex_t t_start = 0;
    if (p_range.offset > 0)
    {
        // The two Next calls share the iterator's position: this one goes to the range's start and
        // the later one carries on from there. With word boundaries 0, 3, 4 and 7 in "one two",
        // range (1, 2) starts at 3, ends at 7 and gives units (3, 4).
        int32_t t_boundary = TsLocaleBreakIteratorNext(t_iterator, p_range.offset);
        if (t_boundary < 0)
        {
            TsLocaleBreakIteratorRelease(t_iterator);
            r_range = TsRangeMake(t_count, 0);
            return true;
        }
        t_start = uindex_t(t_boundary);
    }
    uindex_t t_end = t_start;
    if (p_range.length > 0)
    {
        int32_t t_boundary = TsLocaleBreakIteratorNext(t_iterator, p_range.length);
        // Running out of boundaries here only shortens the range to the end of the text.
        t_end = t_boundary < 0 ? t_count : uindex_t(t_boundary);
    }
    TsLocaleBreakIteratorRelease(t_iterator);
    r_range = TsRangeMake(t_start, t_end - t_start);
    return true;
}

bool TsStringUnmapIndices(TsStringRef p_string, TsBreakIteratorType p_type, TsLocaleRef p_locale, TsRange p_range, TsRange &r_range)
{
    uindex_t t_count = TsStringGetLength(p_string);
    uint64_t t_end = uint64_t(p_range.offset) + p_range.length;
    if (t_end > t_count)
        return false;

    TsBreakIteratorRef t_iterator;
    if (!TsLocaleBreakIteratorCreate(p_locale, p_type, t_iterator))
        return false;
    if (!TsLocaleBreakIteratorSetText(t_iterator, p_string))
    {
        TsLocaleBreakIteratorRelease(t_iterator);
        return false;
    }

    // Walking the boundaries in order counts the same positions as testing
    // each index, without a search per index.
    uindex_t t_offset = 0, t_length = 0;
    int64_t t_boundary = 0; // position 0 is always a boundary
    // Boundaries below the offset count towards the start and those from there up to the end
    // towards the length. In "one two", units (3, 4) meet 0, then 3 and 4, giving (1, 2). A range
    // starting inside a segment leaves that segment out of its length.
    while (t_boundary >= 0 && uint64_t(t_boundary) < t_end)
    {
        if (uint64_t(t_boundary) < p_range.offset)
            t_offset++;
        else
            t_length++;
        t_boundary = TsLocaleBreakIteratorAdvance(t_iterator);
    }
    TsLocaleBreakIteratorRelease(t_iterator);
    r_range = TsRangeMake(t_offset, t_length);
    return true;
}

// True, with [r_range] the clamped [p_range], when [p_string] is on the fast
// path (a unit per grapheme); analyses UTF-16 text first so that it is known.
static bool __TsStringGraphemesAreUnits(TsStringRef p_string, TsRange p_range, TsRange &r_range)
{
    __TsStringImpl *t_string = __TsStringResolve(p_string);
    if (!__TsStringIsNative(t_string) && (t_string->flags & kTsStringFlagAnalysed) == 0)
    {
        TsRange t_ignored;
        // Called only for the flags it leaves behind; the mapped range is of no use. Off the fast
        // path this full walk is not repeated while the analysed flag stays set.
        TsStringMapCodepointIndices(p_string, TsRangeMake(0, t_string->char_count), t_ignored);
    }
    if (__TsStringIsOnFastPath(t_string))
    {
        r_range = __TsStringClampRange(t_string->char_count, p_range);
        return true;
    }
    return false;
}

bool TsStringMapGraphemeIndices(TsStringRef p_string, TsLocaleRef p_locale, TsRange p_range, TsRange &r_range)
{
    if (__TsStringGraphemesAreUnits(p_string, p_range, r_range))
        return true;
    // Only text with pairs or combining marks gets this far, so the locale has no bearing on the
    // rest.
    return TsStringMapIndices(p_string, kTsBreakIteratorTypeCharacter, p_locale, p_range, r_range);
}

bool TsStringUnmapGraphemeIndices(TsStringRef p_string, TsLocaleRef p_locale, TsRange p_range, TsRange &r_range)
{
    if (__TsStringGraphemesAreUnits(p_string, p_range, r_range))
        return true;
    return TsStringUnmapIndices(p_string, kTsBreakIteratorTypeCharacter, p_locale, p_range, r_range);
}

bool TsStringMapIndices(TsStringRef p_string, TsCharChunkType p_type, TsRange p_range, TsRange &r_range)
{
    switch (p_type)
    {
    case kTsCharChunkTypeCodeunit:
        r_range = __TsStringClampRange(TsStringGetLength(p_string), p_range);
        return true;
    case kTsCharChunkTypeCodepoint:
        return TsStringMapCodepointIndices(p_string, p_range, r_range);
    case kTsCharChunkTypeGrapheme:
        // This overload takes no locale, so the basic one is used for graphemes in both
        // directions, which keeps mapping and unmapping in step.
        return TsStringMapGraphemeIndices(p_string, kTsLocaleBasic, p_range, r_range);
    }
    return false;
}

bool TsStringUnmapIndices(TsStringRef p_string, TsCharChunkType p_type, TsRange p_range, TsRange &r_range)
{
    switch (p_type)
    {
    case kTsCharChunkTypeCodeunit:
        r_range = __TsStringClampRange(TsStringGetLength(p_string), p_range);
        return true;
    case kTsCharChunkTypeCodepoint:
        return TsStringUnmapCodepointIndices(p_string, p_range, r_range);
    case kTsCharChunkTypeGrapheme:
        return TsStringUnmapGraphemeIndices(p_string, kTsLocaleBasic, p_range, r_range);
    }
    return false;
}

bool TsStringMapSentenceIndices(TsStringRef p_string, TsLocaleRef p_locale, TsRange p_range, TsRange &r_range)
{
    return TsStringMapIndices(p_string, kTsBreakIteratorTypeSentence, p_locale, p_range, r_range);
}

bool TsStringMapTrueWordIndices(TsStringRef p_string, TsLocaleRef p_locale, TsRange p_range, TsRange &r_range)
{
    TsBreakIteratorRef t_iterator;
    if (!TsLocaleBreakIteratorCreate(p_locale, kTsBreakIteratorTypeWord, t_iterator))
        return false;
    if (!TsLocaleBreakIteratorSetText(t_iterator, p_string))
    {
        TsLocaleBreakIteratorRelease(t_iterator);
        return false;
    }

    TsRange t_word = TsRangeMake(0, 0);
    // Runs once more than the offset, since offset 0 still needs the first word fetched. The
    // 64-bit counter lets the loop end even for the largest offset.
    for (uint64_t i = 0; i <= p_range.offset; i++)
    {
        if (!TsLocaleWordBreakIteratorAdvance(p_string, t_iterator, t_word))
        {
            TsLocaleBreakIteratorRelease(t_iterator);
            r_range = TsRangeMake(TsStringGetLength(p_string), 0);
            return true;
        }
    }
    uindex_t t_start = t_word.offset;
    uindex_t t_end = t_word.offset + t_word.length;
    // The first word is already in hand, so counting starts at 1. The result runs from the start
    // of the first word to the end of the last, taking in whatever stands between them; too few
    // words simply end it sooner.
    for (uindex_t i = 1; i < p_range.length; i++)
    {
        if (!TsLocaleWordBreakIteratorAdvance(p_string, t_iterator, t_word))
            break;
        t_end = t_word.offset + t_word.length;
    }
    TsLocaleBreakIteratorRelease(t_iterator);
    r_range = TsRangeMake(t_start, t_end - t_start);
    return true;
}

// [SECTION] Numeric cache
// The number lives in the record's own field, never in the text buffer, so
// that pointers borrowed from an immutable string stay valid.

bool TsStringSetNumericValue(TsStringRef p_string, double p_value)
{
    __TsStringImpl *t_string = __TsStringResolve(p_string);
    // The text of a mutable string can change and leave the number stale, so none is kept for it.
    // Nothing here compares the number with the text; the caller answers for their agreement.
    if ((t_string->flags & kTsStringFlagMutable) != 0)
        return false;
    t_string->numeric_value = p_value;
    t_string->flags |= kTsStringFlagNumeric;
    return true;
}

bool TsStringGetNumericValue(TsStringRef p_string, double &r_value)
{
    __TsStringImpl *t_string = __TsStringResolve(p_string);
    // The flag, not the value, tells whether a number is cached, since 0 is a valid one.
    if ((t_string->flags & kTsStringFlagNumeric) == 0)
        return false;
    r_value = t_string->numeric_value;
    return true;
}
