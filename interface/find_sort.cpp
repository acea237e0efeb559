// The Interface module's find, mark and sort. Find and mark by finding run
// the default stack's search over its cards' fields; the card sort
// evaluates its key on each card as the current card, sorts the keys
// through the Strings module and re-orders the card ring; the container
// sort splits a text at its delimiter, sorts the pieces and joins them
// again.

#include "interface/exec_interface.h"

#include "exec/exec_strings.h"
#include "objects/card.h"
#include "objects/control.h"
#include "objects/object_globals.h"
#include "objects/rings.h"
#include "objects/stack.h"
#include "script/error_codes.h"
#include "script/globals.h"
#include "script/number_format.h"
#include "script/hooks.h"

#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

// The chunk-type code of items; every other unit sorts lines.
static const uint16_t kTsInterfaceSortItems = 62;

namespace
{

// A field chunk resolved on each card the find searches, errors locked.
class TsInterfaceFieldChunk : public TsStackFieldChunk
{
public:
    explicit TsInterfaceFieldChunk(TsExpression *p_chunk) : m_chunk(p_chunk) {}

    TsObject *resolve(TsExecContext &ctxt) override
    {
        TsExecContext t_ctxt(ctxt);
        TsObject *t_object = nullptr;
        uint32_t t_part = 0;
        Tserrorlock++;
        bool t_resolved = TsScriptChunkObject(t_ctxt, m_chunk, t_object, t_part, true);
        Tserrorlock--;
        return t_resolved ? t_object : nullptr;
    }

private:
    TsExpression *m_chunk; // a chunk expression
};

TsStack *DefaultStack()
{
    return TsStackFromObject(Tsdefaultstackptr);
}

void MarkFind(TsExecContext &ctxt, uint16_t p_mode, TsStringRef p_text, TsExpression *p_field, bool p_mark)
{
    TsStack *t_stack = DefaultStack();
    if (t_stack == nullptr)
        return;
    TsInterfaceFieldChunk t_field(p_field);
    t_stack->markfind(ctxt, p_mode, p_text, p_field != nullptr ? &t_field : nullptr, p_mark);
}

void MarkCards(TsExecContext &ctxt, TsExpression *p_where, bool p_mark)
{
    TsStack *t_stack = DefaultStack();
    if (t_stack != nullptr)
        t_stack->mark(ctxt, p_where, p_mark);
}

// Whether the ring of [p_stack] from [p_start] still holds exactly
// [p_cards], in that order: a key's handler may have changed the cards.
bool CardRingIs(TsStack *p_stack, TsCard *p_start, TsCard *const *p_cards, uindex_t p_count)
{
    if (p_stack->getcards() == nullptr || TsRingCount(p_stack->getcards()) != p_count)
        return false;
    TsCard *t_card = p_start;
    for (uindex_t i = 0; i < p_count; i++)
    {
        if (t_card != p_cards[i] || t_card->getcardstack() != p_stack)
            return false;
        t_card = t_card->next();
    }
    return true;
}

// The stack's sort of its cards; false without a key or when the keys
// cannot be had or sorted.
bool SortCards(TsExecContext &ctxt, TsStack *p_stack, Sort_type p_direction, Sort_type p_type, TsExpression *p_by,
               bool p_marked_only)
{
    if (p_by == nullptr)
        return false;
    TsCard *t_start = p_stack->getcurcard() != nullptr ? p_stack->getcurcard() : p_stack->getcards();
    if (t_start == nullptr)
        return true;
    uint32_t t_total = TsRingCount(p_stack->getcards());
    TsSortnode *t_nodes = nullptr;
    TsCard **t_cards = nullptr;
    if (!TsMemoryNewArray(t_total, t_nodes) || !TsMemoryNewArray(t_total, t_cards))
    {
        TsMemoryDeleteArray(t_nodes);
        return false;
    }

    // Each key is evaluated with its card current and this stack the
    // default stack, going once round the ring from the current card.
    TsObject *t_default = Tsdefaultstackptr;
    Tsdefaultstackptr = p_stack;
    uindex_t t_count = 0;
    TsCard *t_card = t_start;
    Tserrorlock++;
    do
    {
        p_stack->setcurcard(t_card);
        t_cards[t_count] = t_card;
        // An unmarked card of a marked-only sort takes the lowest key of its
        // kind: the empty text gives it (the lowest number for numbers and
        // dates, empty data, the empty string).
        bool t_keyed = !p_marked_only || t_card->getmark();
        TsStringsSortAddItem(ctxt, t_nodes, t_count, p_type, kTsEmptyString, t_keyed ? p_by : nullptr);
        t_card = t_card->next();
    } while (t_card != t_start && t_count < t_total);
    Tserrorlock--;
    p_stack->setcurcard(t_start);

    bool t_sorted = !ctxt.HasError() && CardRingIs(p_stack, t_start, t_cards, t_count);
    if (t_sorted && t_count > 1)
        t_sorted = TsStringsSort(t_nodes, t_count, p_direction, p_type, ctxt.GetStringComparisonType());
    if (t_sorted)
    {
        TsCard **t_order = nullptr;
        t_sorted = TsMemoryNewArray(t_count, t_order);
        if (t_sorted)
        {
            for (uindex_t i = 0; i < t_count; i++)
                t_order[i] = t_cards[t_nodes[i].index];
            p_stack->setcardorder(t_order, t_count);
            TsMemoryDeleteArray(t_order);
        }
    }
    for (uindex_t i = 0; i < t_count; i++)
        if (t_nodes[i].svalue != nullptr)
            TsValueRelease(t_nodes[i].svalue);
    TsMemoryDeleteArray(t_nodes);
    TsMemoryDeleteArray(t_cards);

    if (t_sorted)
        p_stack->setcard(p_stack->getcards(), true, false);
    Tsdefaultstackptr = t_default;
    if (t_sorted)
        ctxt.SetExecStat(ES_NORMAL);
    return t_sorted;
}

} // namespace

void TsInterfaceExecFind(TsExecContext &ctxt, uint16_t p_mode, TsStringRef p_text, TsExpression *p_field)
{
    TsStack *t_stack = DefaultStack();
    if (TsStringIsEmpty(p_text) || t_stack == nullptr)
    {
        if (Tsfoundfield != nullptr && TsCardFieldSearch.clearfound != nullptr)
            TsCardFieldSearch.clearfound(static_cast<TsControl *>(Tsfoundfield));
        Tsfoundfield = nullptr;
        ctxt.SetTheResultToStaticCString("not found");
        return;
    }
    TsInterfaceFieldChunk t_field(p_field);
    t_stack->find(ctxt, p_mode, p_text, p_field != nullptr ? &t_field : nullptr);
}

void TsInterfaceExecMarkCard(TsExecContext &ctxt, TsObject *p_card, uint32_t p_part)
{
    if (p_card != nullptr && p_card->gettype() == kTsObjectTypeCard)
        static_cast<TsCard *>(p_card)->setmark(true);
}

void TsInterfaceExecUnmarkCard(TsExecContext &ctxt, TsObject *p_card, uint32_t p_part)
{
    if (p_card != nullptr && p_card->gettype() == kTsObjectTypeCard)
        static_cast<TsCard *>(p_card)->setmark(false);
}

void TsInterfaceExecMarkFind(TsExecContext &ctxt, uint16_t p_mode, TsStringRef p_text, TsExpression *p_field)
{
    MarkFind(ctxt, p_mode, p_text, p_field, true);
}

void TsInterfaceExecUnmarkFind(TsExecContext &ctxt, uint16_t p_mode, TsStringRef p_text, TsExpression *p_field)
{
    MarkFind(ctxt, p_mode, p_text, p_field, false);
}

void TsInterfaceExecMarkCardsConditional(TsExecContext &ctxt, TsExpression *p_where)
{
    MarkCards(ctxt, p_where, true);
}

void TsInterfaceExecUnmarkCardsConditional(TsExecContext &ctxt, TsExpression *p_where)
{
    MarkCards(ctxt, p_where, false);
}

void TsInterfaceExecMarkAllCards(TsExecContext &ctxt)
{
    MarkCards(ctxt, nullptr, true);
}

void TsInterfaceExecUnmarkAllCards(TsExecContext &ctxt)
{
    MarkCards(ctxt, nullptr, false);
}

void TsInterfaceExecSortCardsOfStack(TsExecContext &ctxt, TsObject *p_stack, bool p_ascending, uint16_t p_format,
                                     TsExpression *p_by, bool p_marked_only)
{
    TsStack *t_stack = TsStackFromObject(p_stack != nullptr ? p_stack : Tsdefaultstackptr);
    if (t_stack == nullptr || !SortCards(ctxt, t_stack, p_ascending ? ST_ASCENDING : ST_DESCENDING,
                                         Sort_type(p_format), p_by, p_marked_only))
        ctxt.LegacyThrow(kTsExecErrorSortFailed);
}

// The number of [p_char] in [p_chars], sixteen characters at a time where
// SSE2 is at hand, then eight at a time: a byte that matches is zero after
// the exclusive or, and each zero byte leaves its top bit set in the mask,
// which the multiplication sums. [r_bits] gets the bits set in any
// character.
static uindex_t SortCountChar(const char_t *p_chars, uindex_t p_length, char_t p_char, uint64_t &r_bits)
{
    const uint64_t kLow = 0x7F7F7F7F7F7F7F7Full, kOnes = 0x0101010101010101ull;
    uint64_t t_pattern = kOnes * p_char;
    uint64_t t_bits = 0;
    uindex_t t_count = 0, i = 0;
#ifdef __SSE2__
    // Sixteen at a time: a match is -1 in its lane, so subtracting counts
    // it, up to 255 a lane before the lanes are summed.
    const __m128i t_needle = _mm_set1_epi8(char(p_char));
    __m128i t_seen = _mm_setzero_si128();
    while (p_length - i >= 16)
    {
        uindex_t t_steps = (p_length - i) / 16 < 255 ? (p_length - i) / 16 : 255;
        __m128i t_counts = _mm_setzero_si128();
        for (uindex_t k = 0; k < t_steps; k++, i += 16)
        {
            __m128i t_chars = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p_chars + i));
            t_seen = _mm_or_si128(t_seen, t_chars);
            t_counts = _mm_sub_epi8(t_counts, _mm_cmpeq_epi8(t_chars, t_needle));
        }
        __m128i t_sums = _mm_sad_epu8(t_counts, _mm_setzero_si128());
        t_count += uindex_t(_mm_cvtsi128_si32(t_sums) + _mm_cvtsi128_si32(_mm_srli_si128(t_sums, 8)));
    }
    t_seen = _mm_or_si128(t_seen, _mm_srli_si128(t_seen, 8));
    t_bits = uint64_t(_mm_cvtsi128_si64(t_seen));
#endif
    for (; p_length - i >= 8; i += 8)
    {
        uint64_t t_word;
        memcpy(&t_word, p_chars + i, sizeof(t_word));
        t_bits |= t_word;
        t_word ^= t_pattern;
        uint64_t t_zeros = ~(((t_word & kLow) + kLow) | t_word | kLow);
        t_count += uindex_t(((t_zeros >> 7) * kOnes) >> 56);
    }
    for (; i < p_length; i++)
    {
        t_bits |= p_chars[i];
        t_count += p_chars[i] == p_char;
    }
    r_bits = t_bits;
    return t_count;
}

// How many of the eight characters of [p_word] (the first in the lowest
// byte) lead it as plain digits. A digit's byte is 0x30 to 0x39: a byte is
// non-zero below unless its high half is 3 and adding 6 leaves it 3 (a
// carry out of a byte only comes from a byte that is already no digit).
static inline uindex_t SortDigitRun(uint64_t p_word)
{
    const uint64_t kHigh = 0xF0F0F0F0F0F0F0F0ull;
    uint64_t t_others = ((p_word & kHigh) | (((p_word + 0x0606060606060606ull) & kHigh) >> 4)) ^ 0x3333333333333333ull;
    return t_others != 0 ? uindex_t(__builtin_ctzll(t_others)) / 8 : 8;
}

// Where [p_char] first is among the eight characters of [p_word] (the first
// in the lowest byte), 8 when it is not: a byte that matches is zero after
// the exclusive or, and the lowest zero byte is the lowest flagged below (a
// borrow only flags bytes above a zero byte).
static inline uindex_t SortCharIndex(uint64_t p_word, char_t p_char)
{
    const uint64_t kOnes = 0x0101010101010101ull;
    uint64_t t_word = p_word ^ (kOnes * p_char);
    uint64_t t_zeros = (t_word - kOnes) & ~t_word & (kOnes << 7);
    return t_zeros != 0 ? uindex_t(__builtin_ctzll(t_zeros)) / 8 : 8;
}

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
// The decimal value of the [p_length] (1 to 8) digits that lead [p_word]
// (the first in the lowest byte): the digits moved up to the top bytes,
// zeros below them, then combined in pairs, fours and the eight.
static inline uint32_t SortDigitsValue(uint64_t p_word, uindex_t p_length)
{
    uint64_t t_value = (p_word - 0x3030303030303030ull) << (8 * (8 - p_length));
    t_value = t_value * 10 + (t_value >> 8);
    const uint64_t kPairs = 0x000000FF000000FFull;
    t_value = (((t_value & kPairs) * (100 + (1000000ull << 32))) +
               (((t_value >> 16) & kPairs) * (1 + (10000ull << 32)))) >> 32;
    return uint32_t(t_value);
}
#endif

// Whether the piece at [p_at] is one to eight plain digits followed by
// [p_delimiter] or the end at [p_end]: their count and decimal value. Eight
// characters are read at once where the text has them.
static inline bool SortPlainDigits(const char_t *p_at, const char_t *p_end, char_t p_delimiter, uint32_t &r_value,
                                   uindex_t &r_length)
{
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    if (p_end - p_at >= 8)
    {
        uint64_t t_word;
        memcpy(&t_word, p_at, sizeof(t_word));
        uindex_t t_length = SortDigitRun(t_word);
        if (t_length == 0 || (p_at + t_length != p_end && p_at[t_length] != p_delimiter))
            return false;
        r_value = SortDigitsValue(t_word, t_length);
        r_length = t_length;
        return true;
    }
#endif
    uint32_t t_value = 0;
    uindex_t t_length = 0;
    while (t_length < 8 && p_at + t_length < p_end && uint32_t(p_at[t_length] - '0') < 10)
        t_value = t_value * 10 + uint32_t(p_at[t_length++] - '0');
    if (t_length == 0 || (p_at + t_length != p_end && p_at[t_length] != p_delimiter))
        return false;
    r_value = t_value;
    r_length = t_length;
    return true;
}

// Whether the piece of [p_length] characters at [p_chars] is an optional sign
// and digits with at most one point among them, one to fifteen digits in all
// (not led by a zero read as octal): its value as its text reads. Such a
// text reads as the integer scan's whole number when what follows the point
// is zeros, else by strtod, which rounds correctly; the digits as a whole
// number (below 2^53) divided by the power of ten of the fraction's length
// (exact) is that same correctly rounded value, and zero is positive zero,
// as the integer scan gives it.
static bool SortPlainDecimal(const char_t *p_chars, uindex_t p_length, bool p_octals, double &r_value)
{
    static const double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    uindex_t i = 0;
    bool t_negative = false;
    if (p_length != 0 && (p_chars[0] == '-' || p_chars[0] == '+'))
    {
        t_negative = p_chars[0] == '-';
        i++;
    }
    if (i < p_length && p_octals && p_chars[i] == '0')
        return false;
    uint64_t t_digits = 0;
    uindex_t t_count = 0, t_fraction = 0;
    bool t_point = false;
    for (; i < p_length; i++)
    {
        uint32_t t_digit = uint32_t(p_chars[i] - '0');
        if (t_digit < 10)
        {
            if (++t_count > 15)
                return false;
            t_digits = t_digits * 10 + t_digit;
            t_fraction += t_point;
        }
        else if (p_chars[i] == '.' && !t_point)
            t_point = true;
        else
            return false;
    }
    if (t_count == 0)
        return false;
    double t_value = t_digits == 0 ? 0.0 : double(t_digits) / kPowers[t_fraction];
    r_value = t_negative && t_digits != 0 ? -t_value : t_value;
    return true;
}

// [x_text] replaced by the [p_length] sorted characters of [x_sorted],
// which the new text takes over; on a failure the characters are freed and
// [x_text] stays.
static bool SortReplaceText(TsStringRef &x_text, char_t *x_sorted, uindex_t p_length)
{
    TsStringRef t_text = nullptr;
    if (!TsStringCreateWithNativeCharsAndRelease(x_sorted, p_length, t_text))
    {
        TsMemoryDeallocate(x_sorted);
        return false;
    }
    TsValueRelease(x_text);
    x_text = t_text;
    return true;
}

// What the reading of whole keys has found so far: the records, whether
// every piece is its key's own text, and the lowest and highest key.
struct SortWholeReading
{
    uint64_t *records;
    uint32_t flip;     // all ones for a descending sort, else zero
    bool octals;       // a zero-led run of digits reads as octal
    bool own_texts;
    int32_t lowest;
    int32_t highest;
};

// Takes the whole keys SortPlainBlock reads into records, as
// TsInterfaceSortNumericRanges keeps them.
struct SortRecordSink
{
    SortWholeReading &reading;
    const char_t *chars;
    uint64_t *next;

    // Takes the piece at [p_piece] of a minus when [p_negative], then
    // [p_length] digits, whose first eight are [p_word]; false to stop
    // before it.
    bool take(uint64_t p_word, uindex_t p_length, const char_t *p_piece, bool p_negative)
    {
        // A sign and eight digits is no whole key.
        if (p_negative && p_length > 7)
            return false;
        if ((p_word & 0xFF) == '0' && p_length > 1)
        {
            if (reading.octals)
                return false;
            reading.own_texts = false;
        }
        uint32_t t_value = SortDigitsValue(p_word, p_length);
        // "-0" reads as zero, but is not zero's own text.
        if (p_negative && t_value == 0)
            reading.own_texts = false;
        int32_t t_whole = p_negative ? -int32_t(t_value) : int32_t(t_value);
        *next++ = (uint64_t(uint32_t(t_whole) ^ 0x80000000u ^ reading.flip) << 32) | uint32_t(p_piece - chars);
        reading.lowest = t_whole < reading.lowest ? t_whole : reading.lowest;
        reading.highest = t_whole > reading.highest ? t_whole : reading.highest;
        return true;
    }
};

// Takes distinct whole numbers that are their own texts (no leading zero, no
// "-0") as bits of a set; the first other piece, or one outside the set,
// fails the reading.
struct SortDistinctSink
{
    uint64_t *bits;
    uint64_t bound; // how many bits the set has
    int64_t base;   // the value of the first bit
    bool failed;

    bool set(int64_t p_value)
    {
        uint64_t t_index = uint64_t(p_value - base);
        if (t_index >= bound || (bits[t_index >> 6] & (uint64_t(1) << (t_index & 63))) != 0)
        {
            failed = true;
            return false;
        }
        bits[t_index >> 6] |= uint64_t(1) << (t_index & 63);
        return true;
    }

    // A minus and eight digits, taken the general way by the one-piece
    // reader, fails too.
    bool take(uint64_t p_word, uindex_t p_length, const char_t *, bool p_negative)
    {
        uint32_t t_value = SortDigitsValue(p_word, p_length);
        if (((p_word & 0xFF) == '0' && p_length > 1) || (p_negative && (p_length > 7 || t_value == 0)))
        {
            failed = true;
            return false;
        }
        return set(p_negative ? -int64_t(t_value) : int64_t(t_value));
    }
};

#if defined(__SSE2__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
// The pieces of plain digits, each after a minus or not, that end at a
// delimiter among the 64 characters at [x_at] (the start of a piece, with 72
// characters in the text from it), read as SortPlainDigits reads them and
// given to [x_sink]; [x_at] moves past the last. Masks of the block, a bit a
// character, find the delimiters, the minus signs (unless [p_signs] is
// false, when the minus is the delimiter) and any other character that is
// no digit: the pieces before the first such character, or before a minus
// that does not start a piece, go here; a piece of no digit or more than
// eight, or one the sink does not take, stops the block. How many pieces
// were read (none when the first piece is not of this kind).
// The pieces of the block at [p_at] ending at the [p_delimiters] given to
// [x_sink], each after a minus where [p_minuses] has its start; how far
// they reach and how many there were.
template <bool kSigned, typename Sink>
static inline uindex_t SortPlainPieces(const char_t *p_at, uint64_t p_delimiters, uint64_t p_minuses, Sink &x_sink,
                                       uindex_t &r_reach)
{
    uindex_t t_start = 0, t_made = 0;
    while (p_delimiters != 0)
    {
        uindex_t t_end = uindex_t(__builtin_ctzll(p_delimiters));
        p_delimiters &= p_delimiters - 1;
        bool t_negative = kSigned && ((p_minuses >> t_start) & 1) != 0;
        uindex_t t_first = t_start + t_negative;
        uindex_t t_length = t_end - t_first;
        if (t_length - 1 >= 8)
            break;
        uint64_t t_word;
        memcpy(&t_word, p_at + t_first, sizeof(t_word));
        if (!x_sink.take(t_word, t_length, p_at + t_start, t_negative))
            break;
        t_made++;
        t_start = t_end + 1;
    }
    r_reach = t_start;
    return t_made;
}

template <typename Sink>
static inline uindex_t SortPlainBlock(const char_t *&x_at, __m128i p_delimiter, bool p_signs, Sink &x_sink)
{
    const char_t *t_at = x_at;
    const __m128i kBelow = _mm_set1_epi8('0' - 1), kAbove = _mm_set1_epi8('9' + 1);
    uint64_t t_delimiters = 0, t_others = 0;
    for (unsigned k = 0; k < 4; k++)
    {
        __m128i t_chars = _mm_loadu_si128(reinterpret_cast<const __m128i *>(t_at + 16 * k));
        __m128i t_ends = _mm_cmpeq_epi8(t_chars, p_delimiter);
        __m128i t_digits = _mm_and_si128(_mm_cmpgt_epi8(t_chars, kBelow), _mm_cmplt_epi8(t_chars, kAbove));
        t_delimiters |= uint64_t(uint32_t(_mm_movemask_epi8(t_ends))) << (16 * k);
        t_others |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_or_si128(t_ends, t_digits)) ^ 0xFFFF)) << (16 * k);
    }
    // A minus is a sign where a piece starts: at the block's start or after
    // a delimiter. Only a block with other characters than digits and
    // delimiters is looked at again for them.
    uint64_t t_minuses = 0;
    if (p_signs && t_others != 0)
    {
        const __m128i kMinus = _mm_set1_epi8('-');
        for (unsigned k = 0; k < 4; k++)
        {
            __m128i t_chars = _mm_loadu_si128(reinterpret_cast<const __m128i *>(t_at + 16 * k));
            t_minuses |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(t_chars, kMinus)))) << (16 * k);
        }
        t_minuses &= (t_delimiters << 1) | 1;
        t_others &= ~t_minuses;
    }
    if (t_others != 0)
        t_delimiters &= (t_others & (0 - t_others)) - 1;
    uindex_t t_reach = 0;
    uindex_t t_made = t_minuses != 0 ? SortPlainPieces<true>(t_at, t_delimiters, t_minuses, x_sink, t_reach)
                                     : SortPlainPieces<false>(t_at, t_delimiters, 0, x_sink, t_reach);
    x_at = t_at + t_reach;
    return t_made;
}
#endif

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
// The decimal digits of [p_magnitude] (below 10^8) as a word, the first
// lowest, and their count. The eight digits are made at once in the lanes
// of a word (halves of four, pairs, tens and ones), and the leading zeros
// shifted out.
static inline uint64_t SortDigitsWord(uint32_t p_magnitude, uindex_t &r_count)
{
    // n / 10000 as (n * 109951163) >> 40 for n below 4.9 * 10^8.
    uint64_t t_high = (uint64_t(p_magnitude) * 109951163) >> 40;
    uint64_t t_fours = t_high | ((p_magnitude - t_high * 10000) << 32);
    // n / 100 as (n * 5243) >> 19 for n below 43699, in each 32-bit lane.
    uint64_t t_hundreds = ((t_fours * 5243) >> 19) & 0x0000007F0000007Full;
    uint64_t t_pairs = t_hundreds | ((t_fours - t_hundreds * 100) << 16);
    // n / 10 as (n * 103) >> 10 for n below 179, in each 16-bit lane.
    uint64_t t_tens = ((t_pairs * 103) >> 10) & 0x000F000F000F000Full;
    uint64_t t_word = t_tens | ((t_pairs - t_tens * 10) << 8);
    // The leading zeros are the low bytes, at most seven.
    uindex_t t_zeros = uindex_t(__builtin_ctzll(t_word | (uint64_t(1) << 56))) / 8;
    r_count = 8 - t_zeros;
    return (t_word | 0x3030303030303030ull) >> (8 * t_zeros);
}
#endif

// Writes the decimal text of [p_value] (magnitude below 10^8) at [p_out],
// which has room for nine characters; where it ends.
static inline char_t *SortWriteWhole(char_t *p_out, int32_t p_value)
{
    uint32_t t_magnitude = p_value < 0 ? 0 - uint32_t(p_value) : uint32_t(p_value);
    *p_out = '-';
    p_out += p_value < 0;
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    uindex_t t_count;
    uint64_t t_word = SortDigitsWord(t_magnitude, t_count);
    memcpy(p_out, &t_word, sizeof(t_word));
    return p_out + t_count;
#else
    char_t t_digits[8];
    uindex_t t_count = 0;
    do
    {
        t_digits[t_count++] = char_t('0' + t_magnitude % 10);
        t_magnitude /= 10;
    } while (t_magnitude != 0);
    while (t_count != 0)
        *p_out++ = t_digits[--t_count];
    return p_out;
#endif
}

// The piece of [p_out] - [p_piece] characters before [p_out] written [p_times]
// times more after it; where they end.
static __attribute__((noinline)) char_t *SortRepeatPiece(const char_t *p_piece, char_t *p_out, uint32_t p_times)
{
    uindex_t t_length = uindex_t(p_out - p_piece);
    for (uint32_t k = 0; k < p_times; k++, p_out += t_length)
        memcpy(p_out, p_piece, t_length);
    return p_out;
}

// Writes whole numbers in the order of a sort, each followed by a delimiter.
// The next value up (or down) from the one just written most often differs
// in its last digit alone: that digit is stepped, the rest kept.
template <bool kAscending>
struct SortWholeWriter
{
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    uint64_t word = 0; // the digits written last, the first lowest
    uindex_t count = 1;
#endif

    // Writes [p_value] and [p_delimiter] at [p_out], with room for ten
    // characters; [p_adjacent] when the value written last was one before
    // it in the sort's direction. Where they end.
    inline char_t *write(char_t *p_out, int32_t p_value, bool p_adjacent, char_t p_delimiter)
    {
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        // The last digit is the top byte of the digits; one that is not at
        // its end ("9" up, "0" down) steps without a carry. Negative values
        // are written whole (their magnitudes step the other way).
        unsigned t_last_shift = unsigned(8 * (count - 1));
        uint64_t t_last = (word >> t_last_shift) & 0xFF;
        if (p_adjacent && p_value >= (kAscending ? 1 : 0) && t_last != (kAscending ? '9' : '0'))
            word = kAscending ? word + (uint64_t(1) << t_last_shift) : word - (uint64_t(1) << t_last_shift);
        else
        {
            uint32_t t_magnitude = p_value < 0 ? 0 - uint32_t(p_value) : uint32_t(p_value);
            *p_out = '-';
            p_out += p_value < 0;
            word = SortDigitsWord(t_magnitude, count);
        }
        memcpy(p_out, &word, sizeof(word));
        p_out += count;
#else
        p_out = SortWriteWhole(p_out, p_value);
#endif
        *p_out++ = p_delimiter;
        return p_out;
    }
};

// Writes at [p_out], each followed by [p_delimiter], the values from
// [p_lowest] on whose counts are in [p_tally] ([p_span] of them), each as
// often as counted, rising or falling; where they end.
template <bool kAscending>
static char_t *SortWriteTally(char_t *p_out, const uint32_t *p_tally, uint32_t p_span, int32_t p_lowest,
                              char_t p_delimiter)
{
    SortWholeWriter<kAscending> t_writer;
    uint64_t t_next = UINT64_MAX;
    for (uint32_t j = 0; j < p_span; j++)
    {
        uint32_t t_offset = kAscending ? j : p_span - 1 - j;
        uint32_t t_times = p_tally[t_offset];
        if (t_times == 0)
            continue;
        char_t *t_piece = p_out;
        p_out = t_writer.write(p_out, int32_t(uint32_t(p_lowest) + t_offset), j == t_next, p_delimiter);
        if (__builtin_expect(t_times > 1, 0))
            p_out = SortRepeatPiece(t_piece, p_out, t_times - 1);
        t_next = uint64_t(j) + 1;
    }
    return p_out;
}

// Writes at [p_out], each followed by [p_delimiter], the values whose bits
// are set in the [p_words] words of [p_bits] (bit 0 for [p_base]), rising
// or falling; where they end.
template <bool kAscending>
static char_t *SortWriteBits(char_t *p_out, const uint64_t *p_bits, uindex_t p_words, int64_t p_base,
                             char_t p_delimiter)
{
    SortWholeWriter<kAscending> t_writer;
    uint64_t t_next = UINT64_MAX;
    for (uindex_t w = 0; w < p_words; w++)
    {
        uindex_t t_index = kAscending ? w : p_words - 1 - w;
        uint64_t t_set = p_bits[t_index];
        while (t_set != 0)
        {
            unsigned t_bit = kAscending ? unsigned(__builtin_ctzll(t_set)) : 63 - unsigned(__builtin_clzll(t_set));
            t_set &= kAscending ? t_set - 1 : ~(uint64_t(1) << t_bit);
            uint64_t t_place = uint64_t(t_index) * 64 + t_bit;
            p_out = t_writer.write(p_out, int32_t(p_base + int64_t(t_place)), t_place == t_next, p_delimiter);
            t_next = kAscending ? t_place + 1 : t_place - 1;
        }
    }
    return p_out;
}

// The numeric sort of a text of [p_sorting] pieces (a delimiter after the
// last when [p_trailing]) that are distinct whole numbers, each its own
// text, within twice their count of the first (and a little more above):
// the common list of numbered things, such as the keys of an array of them.
// Their values are set as bits, each piece's text read once and nothing
// kept of it, and the sorted text written from the bits: distinct keys have
// one stable order. False, having done nothing, when some piece is not of
// that kind (found as soon as it is read) or space cannot be had.
static bool SortDistinctWholes(TsStringRef &x_text, const char_t *p_chars, uindex_t p_length, uindex_t p_sorting,
                               char_t p_delimiter, bool p_trailing, bool p_ascending)
{
    uint64_t t_bound = 4 * uint64_t(p_sorting) + 64;
    if (t_bound > UINT32_MAX)
        return false;
    uindex_t t_words = uindex_t(t_bound / 64);
    uint64_t *t_bits = nullptr;
    if (!TsMemoryNewArray(t_words, t_bits))
        return false;
    const char_t *t_at = p_chars, *t_end = p_chars + p_length;
    bool t_signs = p_delimiter != '-';
    // The set starts twice the count below the first value (a first piece
    // that is no whole number fails below).
    uint32_t t_first = 0;
    uindex_t t_first_run = 0;
    bool t_first_negative = t_signs && *t_at == '-';
    if (!SortPlainDigits(t_at + t_first_negative, t_end, p_delimiter, t_first, t_first_run))
        t_first = 0;
    int64_t t_base = (t_first_negative ? -int64_t(t_first) : int64_t(t_first)) - 2 * int64_t(p_sorting);
    SortDistinctSink t_sink = {t_bits, uint64_t(t_words) * 64, t_base, false};
#if defined(__SSE2__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    const __m128i t_delimiters = _mm_set1_epi8(char(p_delimiter));
#endif
    for (uindex_t i = 0; i < p_sorting && !t_sink.failed;)
    {
#if defined(__SSE2__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        if (t_end - t_at >= 72)
        {
            uindex_t t_made = SortPlainBlock(t_at, t_delimiters, t_signs, t_sink);
            if (t_made != 0 || t_sink.failed)
            {
                i += t_made;
                continue;
            }
        }
#endif
        bool t_negative = t_signs && t_at < t_end && *t_at == '-';
        const char_t *t_number = t_at + t_negative;
        uint32_t t_value = 0;
        uindex_t t_run = 0;
        if (!SortPlainDigits(t_number, t_end, p_delimiter, t_value, t_run) || (t_run > 1 && *t_number == '0') ||
            (t_negative && (t_run > 7 || t_value == 0)) ||
            !t_sink.set(t_negative ? -int64_t(t_value) : int64_t(t_value)))
            t_sink.failed = true;
        t_at = t_number + t_run + 1;
        i++;
    }
    bool t_done = false;
    void *t_block = nullptr;
    if (!t_sink.failed && TsMemoryAllocate(size_t(p_length) + 16, t_block))
    {
        char_t *t_sorted = static_cast<char_t *>(t_block);
        char_t *t_out = p_ascending ? SortWriteBits<true>(t_sorted, t_bits, t_words, t_sink.base, p_delimiter)
                                    : SortWriteBits<false>(t_sorted, t_bits, t_words, t_sink.base, p_delimiter);
        // The delimiter after the last piece stays only where the text ended
        // with one.
        if (!p_trailing)
            t_out--;
        t_done = SortReplaceText(x_text, t_sorted, uindex_t(t_out - t_sorted));
    }
    TsMemoryDeleteArray(t_bits);
    return t_done;
}

// The sorted text of [p_count] whole-number pieces that are each their key's
// own text, written from their records alone (keys from [p_lowest] to
// [p_highest], as TsInterfaceSortNumericRanges makes them): pieces of equal
// keys are alike, so any order of them is the stable one. Keys spanning not
// many more values than there are keys are counted a value at a time, and
// each value written as often as it was found; others are sorted as keys.
// [x_text] becomes the sorted text of [p_length] characters (a trailing
// delimiter kept); false when the space cannot be had.
static bool SortWriteWholes(TsStringRef &x_text, const uint64_t *p_records, uindex_t p_count, int32_t p_lowest,
                            int32_t p_highest, char_t p_delimiter, uindex_t p_length, bool p_trailing, bool p_ascending)
{
    const uint32_t t_flip = p_ascending ? 0 : UINT32_MAX;
    // A piece is at least two characters with its delimiter, and a word is
    // written at the last one's place.
    void *t_block = nullptr;
    if (!TsMemoryAllocate(size_t(p_length) + 16, t_block))
        return false;
    char_t *t_sorted = static_cast<char_t *>(t_block);
    char_t *t_out = t_sorted;
    uint64_t t_span = uint64_t(int64_t(p_highest) - int64_t(p_lowest)) + 1;
    const uint64_t kTallyLimit = uint64_t(1) << 22;
    if (t_span <= 4 * uint64_t(p_count) && t_span <= kTallyLimit)
    {
        uint32_t *t_tally = nullptr;
        if (!TsMemoryNewArray(uindex_t(t_span), t_tally))
        {
            TsMemoryDeallocate(t_block);
            return false;
        }
        for (uindex_t i = 0; i < p_count; i++)
            t_tally[uint32_t(uint32_t(p_records[i] >> 32) ^ t_flip ^ 0x80000000u) - uint32_t(p_lowest)]++;
        t_out = p_ascending ? SortWriteTally<true>(t_out, t_tally, uint32_t(t_span), p_lowest, p_delimiter)
                            : SortWriteTally<false>(t_out, t_tally, uint32_t(t_span), p_lowest, p_delimiter);
        TsMemoryDeleteArray(t_tally);
    }
    else
    {
        uint32_t *t_keys = nullptr;
        void *t_keys_block = nullptr;
        if (!TsMemoryAllocate(sizeof(uint32_t) * size_t(p_count), t_keys_block))
        {
            TsMemoryDeallocate(t_block);
            return false;
        }
        t_keys = static_cast<uint32_t *>(t_keys_block);
        for (uindex_t i = 0; i < p_count; i++)
            t_keys[i] = uint32_t(p_records[i] >> 32);
        if (!TsStringsSortWholeNumbers(t_keys, p_count))
        {
            TsMemoryDeallocate(t_keys_block);
            TsMemoryDeallocate(t_block);
            return false;
        }
        for (uindex_t i = 0; i < p_count; i++)
        {
            t_out = SortWriteWhole(t_out, int32_t(t_keys[i] ^ t_flip ^ 0x80000000u));
            *t_out++ = p_delimiter;
        }
        TsMemoryDeallocate(t_keys_block);
    }
    // The delimiter after the last piece stays only where the text ended
    // with one.
    if (!p_trailing)
        t_out--;
    return SortReplaceText(x_text, t_sorted, uindex_t(t_out - t_sorted));
}

// The numeric sort of a native text on a one-character native delimiter
// (the common "sort lines of x numeric"), without a string for each piece:
// the pieces stay ranges of the text, a piece's key is read from its
// characters as its text reads as a number, and a piece that does not read
// as one (or is empty) gets its key the general way; the sorted text is then
// written once. The same pieces, keys, order and text as the general sort.
// False, having done nothing, when the text or delimiter is not of that kind.
static bool TsInterfaceSortNumericRanges(TsExecContext &ctxt, TsStringRef &x_text, TsStringRef p_delimiter, bool p_ascending)
{
    if (!TsStringIsNative(x_text) || !TsStringIsNative(p_delimiter) || TsStringGetLength(p_delimiter) != 1)
        return false;
    uindex_t t_length = 0, t_delimiter_length = 0;
    const char_t *t_chars = TsStringGetNativeCharPtrAndLength(x_text, t_length);
    const char_t *t_delimiter = TsStringGetNativeCharPtrAndLength(p_delimiter, t_delimiter_length);
    // The count of pieces and the end of the table of starts stay in 32 bits.
    if (t_chars == nullptr || t_delimiter == nullptr || t_length > UINT32_MAX - 2)
        return false;

    char_t t_delimiter_char = *t_delimiter;
    uint64_t t_bits;
    uindex_t t_count = SortCountChar(t_chars, t_length, t_delimiter_char, t_bits) + 1;
    bool t_trailing = t_count > 1 && t_chars[t_length - 1] == t_delimiter_char;
    uindex_t t_sorting = t_trailing ? t_count - 1 : t_count;
    bool t_digits = t_delimiter_char < '0' || t_delimiter_char > '9';
    if (t_digits && SortDistinctWholes(x_text, t_chars, t_length, t_sorting, t_delimiter_char, t_trailing, p_ascending))
    {
        // The general way leaves the status normal after every key.
        ctxt.SetExecStat(ES_NORMAL);
        return true;
    }
    // While every key is a whole number read from plain digits, the keys are
    // records of the key (complemented for a descending sort) above the
    // offset where the piece starts. The first other key turns them into
    // number keys, with piece i running from t_starts[i] to the delimiter
    // before t_starts[i + 1].
    void *t_records = nullptr;
    uindex_t *t_starts = nullptr;
    TsSortNumberKey *t_keys = nullptr;
    if (!TsMemoryAllocate(sizeof(uint64_t) * size_t(t_count), t_records))
    {
        ctxt.LegacyThrow(kTsExecErrorSortFailed);
        return true;
    }
    uint64_t *t_wholes = static_cast<uint64_t *>(t_records);
    const uint32_t t_flip = p_ascending ? 0 : UINT32_MAX;

    // Each piece's key as its text reads as a number. A piece of one to eight
    // plain digits, or a sign and one to seven, reads as their decimal value
    // (the integer scan takes it whole), unless its digits start with a zero
    // read as octal: it is taken here as it is found; any other piece is
    // read the general way. Whole keys are kept in records with their sign
    // bit flipped, so that the records order as the keys do.
    // While every whole key's piece is also the key's own text (no sign but
    // the minus of a negative, no leading zero), the sorted text can be
    // written from the keys alone, and equal keys are equal pieces.
    bool t_octals = ctxt.GetConvertOctals();
    SortWholeReading t_reading = {t_wholes, t_flip, t_octals, true, INT32_MAX, INT32_MIN};
    bool t_done = true;
    const char_t *t_end = t_chars + t_length;
    const char_t *t_at = t_chars;
#if defined(__SSE2__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    const __m128i t_delimiters = _mm_set1_epi8(char(t_delimiter_char));
#endif
    for (uindex_t i = 0; i < t_count; i++)
    {
#if defined(__SSE2__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        // Most whole keys are read a block of characters at a time; what the
        // block does not take, piece by piece below.
        if (t_keys == nullptr && t_digits && t_end - t_at >= 72)
        {
            SortRecordSink t_sink = {t_reading, t_chars, t_wholes + i};
            uindex_t t_made = SortPlainBlock(t_at, t_delimiters, t_delimiter_char != '-', t_sink);
            if (t_made != 0)
            {
                i += t_made - 1;
                continue;
            }
        }
#endif
        const char_t *t_piece = t_at;
        uindex_t t_start = uindex_t(t_piece - t_chars);
        bool t_signed = t_at < t_end && (*t_at == '-' || *t_at == '+') && *t_at != t_delimiter_char;
        const char_t *t_number = t_signed ? t_at + 1 : t_at;
        uint32_t t_value;
        uindex_t t_run;
        if (t_digits && SortPlainDigits(t_number, t_end, t_delimiter_char, t_value, t_run) && (!t_signed || t_run < 8) &&
            (!t_octals || *t_number != '0' || t_run == 1))
        {
            int32_t t_whole = t_signed && *t_piece == '-' ? -int32_t(t_value) : int32_t(t_value);
            if (t_keys == nullptr)
            {
                t_wholes[i] = (uint64_t(uint32_t(t_whole) ^ 0x80000000u ^ t_flip) << 32) | t_start;
                t_reading.own_texts &=
                    (t_run == 1 || *t_number != '0') && (!t_signed || (*t_piece == '-' && t_value != 0));
                t_reading.lowest = t_whole < t_reading.lowest ? t_whole : t_reading.lowest;
                t_reading.highest = t_whole > t_reading.highest ? t_whole : t_reading.highest;
            }
            else
            {
                t_keys[i] = {double(t_whole), i};
                t_starts[i] = t_start;
            }
            t_at = t_number + t_run + 1;
            continue;
        }
        const void *t_found = memchr(t_at, t_delimiter_char, t_length - t_start);
        t_at = t_found != nullptr ? static_cast<const char_t *>(t_found) : t_end;
        uindex_t t_piece_length = uindex_t(t_at - t_piece);
        t_at++;
        if (t_keys != nullptr)
            t_starts[i] = t_start;
        // A text that ends with the delimiter keeps that end: the empty piece
        // after it is not sorted, and needs no key.
        if (t_piece_length == 0 && i + 1 == t_count && i > 0)
            continue;
        if (t_keys == nullptr)
        {
            t_done = TsMemoryNewArray(t_count, t_keys) && TsMemoryNewArray(t_count + 1, t_starts);
            if (!t_done)
                break;
            for (uindex_t j = 0; j < i; j++)
            {
                t_keys[j] = {double(int32_t(uint32_t(t_wholes[j] >> 32) ^ t_flip ^ 0x80000000u)), j};
                t_starts[j] = uindex_t(t_wholes[j]);
            }
            t_starts[i] = t_start;
        }
        t_keys[i].place = i;
        if (t_piece_length != 0 && (SortPlainDecimal(t_piece, t_piece_length, t_octals, t_keys[i].value) ||
                                    TsU_stor8(t_piece, t_piece_length, t_keys[i].value, t_octals)))
            continue;
        TsAutoStringRef t_piece_string;
        TsSortnode t_node;
        uindex_t t_made = 0;
        t_done = TsStringCreateWithNativeChars(t_piece, t_piece_length, t_piece_string.Out());
        if (!t_done)
            break;
        TsStringsSortAddItem(ctxt, &t_node, t_made, ST_NUMERIC, t_piece_string, nullptr);
        t_keys[i].value = t_node.nvalue;
    }
    if (t_starts != nullptr)
        t_starts[t_count] = t_length + 1;
    // The general way leaves the status normal after every key.
    if (t_sorting != 0)
        ctxt.SetExecStat(ES_NORMAL);

    if (t_done && t_keys == nullptr && t_reading.own_texts && t_sorting != 0)
    {
        t_done = SortWriteWholes(x_text, t_wholes, t_sorting, t_reading.lowest, t_reading.highest, t_delimiter_char,
                                 t_length, t_trailing, p_ascending);
        TsMemoryDeallocate(t_records);
        if (!t_done)
            ctxt.LegacyThrow(kTsExecErrorSortFailed);
        return true;
    }
    if (t_done)
        t_done = t_keys != nullptr ? TsStringsSortNumberKeys(t_keys, t_sorting, p_ascending ? ST_ASCENDING : ST_DESCENDING)
                                   : TsStringsSortWholeKeys(t_wholes, t_sorting);
    // The sorted text, written once: a short piece is copied as a block of a
    // fixed size, which the slack at the end of the new text has room for.
    const uindex_t kBlock = 16;
    void *t_block = nullptr;
    t_done = t_done && TsMemoryAllocate(size_t(t_length) + kBlock, t_block);
    if (t_done)
    {
        char_t *t_sorted = static_cast<char_t *>(t_block);
        char_t *t_out = t_sorted;
        if (t_keys == nullptr)
        {
            // Each piece is at most eight characters before the delimiter or
            // the end: read as a word where the text has eight characters
            // from it, and written as that word. The pieces are read in their
            // sorted order, so a later one is fetched ahead.
            const uindex_t kAhead = 16;
            for (uindex_t i = 0; i < t_sorting; i++)
            {
                if (i + kAhead < t_sorting)
                    __builtin_prefetch(t_chars + uint32_t(t_wholes[i + kAhead]));
                uindex_t t_from = uint32_t(t_wholes[i]);
                uindex_t t_piece_length = 0;
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
                if (t_length - t_from >= 8)
                {
                    uint64_t t_word;
                    memcpy(&t_word, t_chars + t_from, sizeof(t_word));
                    t_piece_length = SortCharIndex(t_word, t_delimiter_char);
                    memcpy(t_out, &t_word, sizeof(t_word));
                }
                else
#endif
                {
                    while (t_from + t_piece_length < t_length && t_chars[t_from + t_piece_length] != t_delimiter_char)
                        t_piece_length++;
                    memcpy(t_out, t_chars + t_from, t_piece_length);
                }
                t_out += t_piece_length;
                *t_out++ = t_delimiter_char;
            }
        }
        else
            for (uindex_t i = 0; i < t_sorting; i++)
            {
                uindex_t t_place = t_keys[i].place;
                uindex_t t_from = t_starts[t_place];
                uindex_t t_piece_length = t_starts[t_place + 1] - t_from - 1;
                if (t_piece_length <= kBlock && t_length - t_from >= kBlock)
                    memcpy(t_out, t_chars + t_from, kBlock);
                else
                    memcpy(t_out, t_chars + t_from, t_piece_length);
                t_out += t_piece_length;
                *t_out++ = t_delimiter_char;
            }
        // The delimiter after the last piece stays only where the text ended
        // with one.
        if (!t_trailing && t_sorting != 0)
            t_out--;
        t_done = SortReplaceText(x_text, t_sorted, uindex_t(t_out - t_sorted));
    }
    TsMemoryDeleteArray(t_keys);
    TsMemoryDeleteArray(t_starts);
    TsMemoryDeallocate(t_records);
    if (!t_done)
        ctxt.LegacyThrow(kTsExecErrorSortFailed);
    return true;
}

// A piece of an ASCII text in a text sort: its first eight characters
// (lower-cased when the sort is caseless), first highest, zero-filled, and
// where it is.
struct SortTextPiece
{
    uint64_t prefix;
    uindex_t start;
    uindex_t length;
};

// The [p_count] characters (at most eight) at [p_chars] as a word that
// orders as they do, the first highest and zero-filled, lower-cased when
// [p_caseless]: ASCII only, so the letters are found a word at a time (each
// byte plus 0x3F reaches the top bit from "A", plus 0x25 from past "Z").
// [p_room] is how many characters the text has from [p_chars].
static inline uint64_t SortTextWord(const char_t *p_chars, uindex_t p_count, uindex_t p_room, bool p_caseless)
{
    uint64_t t_word = 0;
    if (p_room >= 8)
        memcpy(&t_word, p_chars, sizeof(t_word));
    else
        memcpy(&t_word, p_chars, p_count);
    if (p_count < 8)
        t_word &= (uint64_t(1) << (8 * p_count)) - 1;
    if (p_caseless)
    {
        const uint64_t kOnes = 0x0101010101010101ull;
        uint64_t t_upper = ((t_word + kOnes * 0x3F) & ~(t_word + kOnes * 0x25)) & (kOnes << 7);
        t_word |= t_upper >> 2;
    }
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    t_word = __builtin_bswap64(t_word);
#endif
    return t_word;
}

// How [p_left] orders against [p_right] as the text sort orders its keys
// (lower-cased when caseless): by their characters, then the shorter first.
struct SortTextOrder
{
    const char_t *chars;
    uindex_t length;
    bool caseless;

    // For pieces of the same first eight characters.
    int compare(const SortTextPiece &p_left, const SortTextPiece &p_right) const
    {
        uindex_t t_shorter = p_left.length < p_right.length ? p_left.length : p_right.length;
        for (uindex_t i = 8; i < t_shorter; i += 8)
        {
            uindex_t t_count = t_shorter - i < 8 ? t_shorter - i : 8;
            uint64_t t_left = SortTextWord(chars + p_left.start + i, t_count, length - (p_left.start + i), caseless);
            uint64_t t_right = SortTextWord(chars + p_right.start + i, t_count, length - (p_right.start + i), caseless);
            if (t_left != t_right)
                return t_left < t_right ? -1 : 1;
        }
        return p_left.length < p_right.length ? -1 : (p_left.length > p_right.length ? 1 : 0);
    }
};

// Whether [p_left] goes strictly before [p_right] in a sort in the given
// direction: most pieces are told apart by their first eight characters.
template <bool kAscending>
static inline bool SortTextBefore(const SortTextPiece &p_left, const SortTextPiece &p_right, const SortTextOrder &p_order)
{
    if (p_left.prefix != p_right.prefix)
        return kAscending ? p_left.prefix < p_right.prefix : p_left.prefix > p_right.prefix;
    int t_order = p_order.compare(p_left, p_right);
    return kAscending ? t_order < 0 : t_order > 0;
}

// Sorts [p_count] pieces stably (equal keys keep their order) into [x_pieces],
// using [x_work] of the same size: runs of a few by insertion, then merges
// that take the right piece only when it goes strictly before the left.
template <bool kAscending>
static __attribute__((noinline)) void SortTextPieces(SortTextPiece *x_pieces, SortTextPiece *x_work, uindex_t p_count, const SortTextOrder &p_order)
{
    const uindex_t kRun = 12;
    for (uindex_t t_first = 0; t_first < p_count; t_first += kRun)
    {
        uindex_t t_last = p_count - t_first < kRun ? p_count : t_first + kRun;
        for (uindex_t i = t_first + 1; i < t_last; i++)
        {
            SortTextPiece t_piece = x_pieces[i];
            uindex_t j = i;
            for (; j > t_first && SortTextBefore<kAscending>(t_piece, x_pieces[j - 1], p_order); j--)
                x_pieces[j] = x_pieces[j - 1];
            x_pieces[j] = t_piece;
        }
    }
    SortTextPiece *t_from = x_pieces, *t_to = x_work;
    for (uindex_t t_width = kRun; t_width < p_count; t_width *= 2)
    {
        for (uindex_t t_first = 0; t_first < p_count; t_first += 2 * t_width)
        {
            uindex_t t_middle = p_count - t_first < t_width ? p_count : t_first + t_width;
            uindex_t t_end = p_count - t_middle < t_width ? p_count : t_middle + t_width;
            uindex_t l = t_first, r = t_middle, o = t_first;
            while (l < t_middle && r < t_end)
            {
                bool t_right = SortTextBefore<kAscending>(t_from[r], t_from[l], p_order);
                t_to[o++] = t_from[t_right ? r : l];
                r += t_right;
                l += !t_right;
            }
            while (l < t_middle)
                t_to[o++] = t_from[l++];
            while (r < t_end)
                t_to[o++] = t_from[r++];
        }
        SortTextPiece *t_swap = t_from;
        t_from = t_to;
        t_to = t_swap;
    }
    if (t_from != x_pieces)
        memcpy(x_pieces, t_from, sizeof(SortTextPiece) * p_count);
}

// The text sort of an ASCII native text on a one-character delimiter (the
// common "sort lines of x"), without a string for each piece: each piece
// stays a range of the text, compared by its characters, lower-cased as it
// is read when the sort is caseless, and the sorted text is written once.
// ASCII orders the same by bytes as by code points, and lower-cases only
// its letters. The same pieces, order and text as the general sort. False,
// having done nothing, when the text or delimiter is not of that kind.
static bool TsInterfaceSortTextRanges(TsExecContext &ctxt, TsStringRef &x_text, TsStringRef p_delimiter, bool p_ascending)
{
    if (ctxt.HasError() || !TsStringIsNative(x_text) || !TsStringIsNative(p_delimiter) ||
        TsStringGetLength(p_delimiter) != 1)
        return false;
    uindex_t t_length = 0, t_delimiter_length = 0;
    const char_t *t_chars = TsStringGetNativeCharPtrAndLength(x_text, t_length);
    const char_t *t_delimiter = TsStringGetNativeCharPtrAndLength(p_delimiter, t_delimiter_length);
    if (t_chars == nullptr || t_delimiter == nullptr || t_length > UINT32_MAX - 2)
        return false;
    char_t t_delimiter_char = *t_delimiter;
    uint64_t t_bits;
    uindex_t t_count = SortCountChar(t_chars, t_length, t_delimiter_char, t_bits) + 1;
    if ((t_bits & 0x8080808080808080ull) != 0)
        return false;
    // A text that ends with the delimiter keeps that end: the empty piece
    // after it is not sorted.
    bool t_trailing = t_count > 1 && t_chars[t_length - 1] == t_delimiter_char;
    uindex_t t_sorting = t_trailing ? t_count - 1 : t_count;
    // Every piece and work place is written before it is read: the blocks
    // need no zero fill.
    void *t_pieces_block = nullptr, *t_work_block = nullptr;
    if (!TsMemoryAllocate(sizeof(SortTextPiece) * size_t(t_sorting), t_pieces_block) ||
        !TsMemoryAllocate(sizeof(SortTextPiece) * size_t(t_sorting), t_work_block))
    {
        TsMemoryDeallocate(t_pieces_block);
        ctxt.LegacyThrow(kTsExecErrorSortFailed);
        return true;
    }
    SortTextPiece *t_pieces = static_cast<SortTextPiece *>(t_pieces_block);
    SortTextPiece *t_work = static_cast<SortTextPiece *>(t_work_block);
    bool t_caseless = !ctxt.GetCaseSensitive();
    const char_t *t_end = t_chars + t_length;
    const char_t *t_at = t_chars;
    for (uindex_t i = 0; i < t_sorting; i++)
    {
        const void *t_found = memchr(t_at, t_delimiter_char, size_t(t_end - t_at));
        const char_t *t_stop = t_found != nullptr ? static_cast<const char_t *>(t_found) : t_end;
        uindex_t t_start = uindex_t(t_at - t_chars), t_piece_length = uindex_t(t_stop - t_at);
        t_pieces[i] = {SortTextWord(t_at, t_piece_length < 8 ? t_piece_length : 8, t_length - t_start, t_caseless),
                       t_start, t_piece_length};
        t_at = t_stop + 1;
    }
    SortTextOrder t_order = {t_chars, t_length, t_caseless};
    if (p_ascending)
        SortTextPieces<true>(t_pieces, t_work, t_sorting, t_order);
    else
        SortTextPieces<false>(t_pieces, t_work, t_sorting, t_order);

    void *t_block = nullptr;
    bool t_done = TsMemoryAllocate(size_t(t_length) + 1, t_block);
    if (t_done)
    {
        char_t *t_sorted = static_cast<char_t *>(t_block);
        char_t *t_out = t_sorted;
        for (uindex_t i = 0; i < t_sorting; i++)
        {
            if (i > 0)
                *t_out++ = t_delimiter_char;
            if (t_pieces[i].length != 0)
                memcpy(t_out, t_chars + t_pieces[i].start, t_pieces[i].length);
            t_out += t_pieces[i].length;
        }
        if (t_trailing)
            *t_out++ = t_delimiter_char;
        t_done = SortReplaceText(x_text, t_sorted, uindex_t(t_out - t_sorted));
    }
    TsMemoryDeallocate(t_work_block);
    TsMemoryDeallocate(t_pieces_block);
    if (!t_done)
        ctxt.LegacyThrow(kTsExecErrorSortFailed);
    return true;
}

void TsInterfaceExecSortContainer(TsExecContext &ctxt, TsStringRef &x_text, uint16_t p_unit, bool p_ascending,
                                  uint16_t p_format, TsExpression *p_by)
{

    TsStringRef t_delimiter = p_unit == kTsInterfaceSortItems ? ctxt.GetItemDelimiter() : ctxt.GetLineDelimiter();
    if (TsStringIsEmpty(x_text) || t_delimiter == nullptr || TsStringIsEmpty(t_delimiter))
        return;
    if (p_by == nullptr && p_format == ST_NUMERIC && TsInterfaceSortNumericRanges(ctxt, x_text, t_delimiter, p_ascending))
        return;
    if (p_by == nullptr && p_format == ST_TEXT && TsInterfaceSortTextRanges(ctxt, x_text, t_delimiter, p_ascending))
        return;

    TsStringRef *t_pieces = nullptr;
    uindex_t t_count = 0;
    if (!TsStringsSplit(x_text, t_delimiter, t_pieces, t_count))
    {
        ctxt.LegacyThrow(kTsExecErrorSortFailed);
        return;
    }
    // A text that ends with the delimiter keeps that end: the empty piece
    // after it is not sorted.
    bool t_trailing = t_count > 1 && TsStringIsEmpty(t_pieces[t_count - 1]);
    uindex_t t_sorting = t_trailing ? t_count - 1 : t_count;

    TsStringRef *t_sorted = nullptr;
    uindex_t t_sorted_count = 0;
    TsStringsExecSort(ctxt, p_ascending ? ST_ASCENDING : ST_DESCENDING, Sort_type(p_format), t_pieces, t_sorting, p_by,
                      t_sorted, t_sorted_count);
    TsStringsFreeList(t_pieces, t_count);
    if (ctxt.HasError())
    {
        TsStringsFreeList(t_sorted, t_sorted_count);
        ctxt.LegacyThrow(kTsExecErrorSortFailed);
        return;
    }

    TsAutoStringRef t_result;
    // The sorted text is as long as the text it came from.
    bool t_done = TsStringCreateMutable(TsStringGetLength(x_text), t_result.Out());
    for (uindex_t i = 0; t_done && i < t_sorted_count; i++)
    {
        if (i > 0)
            t_done = TsStringAppend(t_result, t_delimiter);
        t_done = t_done && TsStringAppend(t_result, t_sorted[i]);
    }
    if (t_done && t_trailing)
        t_done = TsStringAppend(t_result, t_delimiter);
    TsStringsFreeList(t_sorted, t_sorted_count);
    TsStringRef t_text = nullptr;
    if (!t_done || !TsStringCopy(t_result, t_text))
    {
        ctxt.LegacyThrow(kTsExecErrorSortFailed);
        return;
    }
    TsValueRelease(x_text);
    x_text = t_text;
}
