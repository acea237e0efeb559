// Comparison of two texts, native or UTF-16, under a compare option: order,
// prefixes and suffixes, search, hashing and wildcard matching. Everything
// streams through text filter chains built on the stack; positions come
// from the chains' marks, so they stay in units of the text they refer to.

#include "foundation/foundation-private.h"
#include "foundation/foundation-icu.h"
#include "foundation/text_filter.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/utf16.h>

// [SECTION] Cursors

static inline const void *__TsUnicodeTextOffset(const void *p_text, bool p_native, uindex_t p_offset)
{
    if (p_native)
        return static_cast<const char_t *>(p_text) + p_offset;
    return static_cast<const unichar_t *>(p_text) + p_offset;
}

namespace
{
// A chain over one text that can be restarted at any unit offset.
struct Cursor
{
    TsTextFilterChain chain;
    TsTextFilter *filter = nullptr;
    const void *text;
    uindex_t count;
    bool native;
    TsUnicodeCompareOption option;
    bool reverse;
    uindex_t origin = 0; // units before (forwards) or after (backwards) the chain's text

    Cursor(const void *p_text, uindex_t p_count, bool p_native, TsUnicodeCompareOption p_option, bool p_reverse = false)
        : text(p_text), count(p_count), native(p_native), option(p_option), reverse(p_reverse)
    {
        Start(0);
    }
    // The chain points into itself: a cursor is never copied.
    Cursor(const Cursor &) = delete;
    Cursor &operator=(const Cursor &) = delete;

    void Start(uindex_t p_offset)
    {
        if (p_offset > count)
            p_offset = count;
        origin = p_offset;
        if (!reverse)
            filter = chain.Initialize(__TsUnicodeTextOffset(text, native, p_offset), count - p_offset, native, option, false);
        else
            filter = chain.Initialize(text, count - p_offset, native, option, true);
    }

    bool Has() { return filter->HasData(); }
    codepoint_t Get() { return filter->GetNextCodepoint(); }
    void Advance() { filter->AdvanceCursor(); }
    // Units consumed from the reading end before the current codepoint.
    uindex_t Position() { return origin + filter->GetPosition(); }
    // True when the chain holds nothing read ahead: restarting it at
    // Position() reads on exactly as it would.
    bool AtBoundary() { return filter != &chain.nfc || chain.nfc.Drained(); }
};
} // namespace

// [SECTION] Order, prefixes and suffixes

int32_t TsUnicodeCompare(const void *p_left, uindex_t p_left_count, bool p_left_native, const void *p_right, uindex_t p_right_count, bool p_right_native, TsUnicodeCompareOption p_option)
{
    Cursor t_left(p_left, p_left_count, p_left_native, p_option);
    Cursor t_right(p_right, p_right_count, p_right_native, p_option);
    while (t_left.Has() && t_right.Has())
    {
        codepoint_t t_a = t_left.Get(), t_b = t_right.Get();
        if (t_a != t_b)
            return int32_t(t_a) - int32_t(t_b);
        t_left.Advance();
        t_right.Advance();
    }
    if (t_left.Has())
        return 1;
    if (t_right.Has())
        return -1;
    return 0;
}

// Advances both cursors while they agree; gives the units each covered.
static void __TsUnicodeSharedRun(Cursor &x_left, Cursor &x_right, uindex_t &r_left_length, uindex_t &r_right_length)
{
    while (x_left.Has() && x_right.Has() && x_left.Get() == x_right.Get())
    {
        x_left.Advance();
        x_right.Advance();
    }
    r_left_length = x_left.Position() - x_left.origin;
    r_right_length = x_right.Position() - x_right.origin;
}

void TsUnicodeSharedPrefix(const void *p_left, uindex_t p_left_count, bool p_left_native, const void *p_right, uindex_t p_right_count, bool p_right_native, TsUnicodeCompareOption p_option, uindex_t &r_left_length, uindex_t &r_right_length)
{
    r_left_length = r_right_length = 0;
    if (p_left_count == 0 || p_right_count == 0)
        return;
    Cursor t_left(p_left, p_left_count, p_left_native, p_option);
    Cursor t_right(p_right, p_right_count, p_right_native, p_option);
    __TsUnicodeSharedRun(t_left, t_right, r_left_length, r_right_length);
}

bool TsUnicodeBeginsWith(const void *p_left, uindex_t p_left_count, bool p_left_native, const void *p_right, uindex_t p_right_count, bool p_right_native, TsUnicodeCompareOption p_option)
{
    uindex_t t_left_length, t_right_length;
    TsUnicodeSharedPrefix(p_left, p_left_count, p_left_native, p_right, p_right_count, p_right_native, p_option, t_left_length, t_right_length);
    return t_right_length == p_right_count;
}

void TsUnicodeSharedSuffix(const void *p_left, uindex_t p_left_count, bool p_left_native, const void *p_right, uindex_t p_right_count, bool p_right_native, TsUnicodeCompareOption p_option, uindex_t &r_left_length, uindex_t &r_right_length)
{
    r_left_length = r_right_length = 0;
    if (p_left_count == 0 || p_right_count == 0)
        return;
    Cursor t_left(p_left, p_left_count, p_left_native, p_option, true);
    Cursor t_right(p_right, p_right_count, p_right_native, p_option, true);
    __TsUnicodeSharedRun(t_left, t_right, r_left_length, r_right_length);
}

bool TsUnicodeEndsWith(const void *p_left, uindex_t p_left_count, bool p_left_native, const void *p_right, uindex_t p_right_count, bool p_right_native, TsUnicodeCompareOption p_option)
{
    uindex_t t_left_length, t_right_length;
    TsUnicodeSharedSuffix(p_left, p_left_count, p_left_native, p_right, p_right_count, p_right_native, p_option, t_left_length, t_right_length);
    return t_right_length == p_right_count;
}

// [SECTION] Searching

static codepoint_t __TsUnicodeFoldForOption(codepoint_t p_codepoint, TsUnicodeCompareOption p_option)
{
    if (p_option != kTsUnicodeCompareOptionCaseless && p_option != kTsUnicodeCompareOptionFolded)
        return p_codepoint;
    if (p_codepoint < 0x80)
        return (p_codepoint >= 'A' && p_codepoint <= 'Z') ? p_codepoint + 32 : p_codepoint;
    return codepoint_t(TsICU().u_foldCase(UChar32(p_codepoint), U_FOLD_CASE_DEFAULT));
}

// The first position of [p_codepoint] in any text.
static bool __TsUnicodeFirstIndexOfChar(const void *p_text, uindex_t p_count, bool p_native, codepoint_t p_codepoint, TsUnicodeCompareOption p_option, uindex_t &r_index)
{
    codepoint_t t_needle = __TsUnicodeFoldForOption(p_codepoint, p_option);
    Cursor t_text(p_text, p_count, p_native, p_option);
    while (t_text.Has())
    {
        if (t_text.Get() == t_needle)
        {
            r_index = t_text.Position();
            return true;
        }
        t_text.Advance();
    }
    return false;
}

// What the search needs to know of each UTF-16 unit, read from tables that
// are filled a page of 256 units at a time on first use: the unit's simple
// case fold (as the fold filter gives it) and, for the unit as it enters the
// NFC filter, whether a cluster starts at it and whether it is then its own
// NFC form when nothing combines with it.
namespace
{
enum : uint8_t
{
    kUnitStartsCluster = 1,
    kUnitIsOwnForm = 2,
};

struct UnitTables
{
    unichar_t fold[0x10000];
    uint8_t flags[0x10000];
    bool ready[0x100];

    void Fill(uindex_t p_page)
    {
        for (uindex_t u = p_page << 8; u < (p_page + 1) << 8; u++)
        {
            codepoint_t t_unit = codepoint_t(u);
            codepoint_t t_fold = t_unit;
            if (t_unit < 0x80)
                t_fold = (t_unit >= 'A' && t_unit <= 'Z') ? t_unit + 32 : t_unit;
            else if (!U16_IS_SURROGATE(t_unit))
                t_fold = codepoint_t(TsICU().u_foldCase(UChar32(t_unit), U_FOLD_CASE_DEFAULT));
            // Simple folds stay in their plane; one that did not would be
            // marked by a surrogate, which is never skipped.
            fold[u] = t_fold <= 0xFFFF ? unichar_t(t_fold) : unichar_t(0xD800);
            uint8_t t_flags = 0;
            if (!U16_IS_SURROGATE(t_unit) && TsTextFilterIsClusterStart(t_unit))
            {
                t_flags |= kUnitStartsCluster;
                if (TsICU().u_getIntPropertyValue(UChar32(t_unit), UCHAR_NFC_QUICK_CHECK) == UNORM_YES)
                    t_flags |= kUnitIsOwnForm;
            }
            flags[u] = t_flags;
        }
        ready[p_page] = true;
    }

    unichar_t Fold(unichar_t p_unit)
    {
        if (!ready[p_unit >> 8])
            Fill(p_unit >> 8);
        return fold[p_unit];
    }

    uint8_t Flags(unichar_t p_unit)
    {
        if (!ready[p_unit >> 8])
            Fill(p_unit >> 8);
        return flags[p_unit];
    }

    // The flags of the unit's fold, 0 for a surrogate or a fold out of the
    // plane: what the folding and normalising chains ask of every unit.
    uint8_t FoldFlags(unichar_t p_unit)
    {
        if (!fold_ready[p_unit >> 8])
            FillFoldFlags(p_unit >> 8);
        return fold_flags[p_unit];
    }

    void FillFoldFlags(uindex_t p_page)
    {
        for (uindex_t u = p_page << 8; u < (p_page + 1) << 8; u++)
        {
            unichar_t t_fold = Fold(unichar_t(u));
            fold_flags[u] = U16_IS_SURROGATE(u) || U16_IS_SURROGATE(t_fold) ? 0 : Flags(t_fold);
        }
        fold_ready[p_page] = true;
    }

    uint8_t fold_flags[0x10000];
    bool fold_ready[0x100];
};

UnitTables s_unit_tables;

// The first unit at or after [p_from] of UTF-16 [p_units] where a chain
// under [p_option] could give [p_first]. Every unit skipped is a lone
// cluster (under the normalising options) that passes through the chain as
// one codepoint other than [p_first], so a chain restarted at the unit
// returned reads on exactly as one that walked the skipped units.
// The units of UTF-16 text that pass through a chain under one option as
// one codepoint each: a unit that is a lone cluster (under the normalising
// options) and its own form, so that a chain restarted after it reads on
// exactly as one that walked it.
struct UnitWalk
{
    const unichar_t *units;
    uindex_t count;
    bool folds;
    bool normalises;

    UnitWalk(const unichar_t *p_units, uindex_t p_count, TsUnicodeCompareOption p_option)
        : units(p_units), count(p_count),
          folds(p_option == kTsUnicodeCompareOptionCaseless || p_option == kTsUnicodeCompareOptionFolded),
          normalises(p_option == kTsUnicodeCompareOptionCaseless || p_option == kTsUnicodeCompareOptionNormalised)
    {
    }

    // Whether unit [j] passes alone; [r_codepoint] is then what the chain
    // gives for it.
    bool PassesAlone(uindex_t j, unichar_t &r_codepoint) const
    {
        UnitTables &t_tables = s_unit_tables;
        if (folds && normalises)
        {
            // The caseless search: the same tests as below, each unit's from
            // one table.
            unichar_t t_unit = units[j];
            if ((t_tables.FoldFlags(t_unit) & kUnitIsOwnForm) == 0)
                return false;
            r_codepoint = t_tables.fold[t_unit];
            return j + 1 >= count || (t_tables.FoldFlags(units[j + 1]) & kUnitStartsCluster) != 0;
        }
        unichar_t t_unit = units[j];
        if (U16_IS_SURROGATE(t_unit))
            return false;
        r_codepoint = folds ? t_tables.Fold(t_unit) : t_unit;
        if (U16_IS_SURROGATE(r_codepoint))
            return false;
        if (!normalises)
            return true;
        if ((t_tables.Flags(r_codepoint) & kUnitIsOwnForm) == 0)
            return false;
        // The cluster ends here only when a cluster starts at the next unit.
        if (j + 1 >= count)
            return true;
        unichar_t t_next = units[j + 1];
        if (U16_IS_SURROGATE(t_next))
            return false;
        unichar_t t_next_entering = folds ? t_tables.Fold(t_next) : t_next;
        return !U16_IS_SURROGATE(t_next_entering) && (t_tables.Flags(t_next_entering) & kUnitStartsCluster) != 0;
    }
};

// The first unit at or after [p_from] where a chain could begin a match of
// the needle whose first [p_needle_count] codepoints (as its chain gives
// them) are [p_needle]: every unit skipped passes alone and either gives
// another codepoint than the needle's first or begins a run of units passing
// alone that gives other codepoints than the needle's (or ends the text
// first), so no match begins there and a chain restarted at the unit
// returned reads on exactly as one that walked the skipped units.
// Whether the needle can begin at unit [j], which passes alone: false when
// the units after it, passing alone, give other codepoints than the rest of
// the needle or end first.
static bool CandidateRemains(const UnitWalk &p_walk, uindex_t j, const codepoint_t *p_needle, uindex_t p_needle_count)
{
    for (uindex_t k = 1; k < p_needle_count; k++)
    {
        unichar_t t_next;
        if (j + k >= p_walk.count)
            return false;
        if (!p_walk.PassesAlone(j + k, t_next))
            return true;
        if (t_next != p_needle[k])
            return false;
    }
    return true;
}

uindex_t SkipToCandidate(const UnitWalk &p_walk, uindex_t p_from, const codepoint_t *p_needle, uindex_t p_needle_count)
{
    uindex_t j = p_from;
    if (p_walk.folds && p_walk.normalises)
    {
        // The caseless walk, each unit's flags read once: a unit passes
        // alone when it is its own form and a cluster starts after it.
        UnitTables &t_tables = s_unit_tables;
        const unichar_t *t_units = p_walk.units;
        uindex_t t_count = p_walk.count;
        if (j >= t_count)
            return j;
        uint8_t t_flags = t_tables.FoldFlags(t_units[j]);
        while ((t_flags & kUnitIsOwnForm) != 0)
        {
            uint8_t t_next_flags = j + 1 < t_count ? t_tables.FoldFlags(t_units[j + 1]) : 0;
            if (j + 1 < t_count && (t_next_flags & kUnitStartsCluster) == 0)
                break;
            if (t_tables.fold[t_units[j]] == p_needle[0] && CandidateRemains(p_walk, j, p_needle, p_needle_count))
                break;
            if (++j >= t_count)
                break;
            t_flags = t_next_flags;
        }
        return j;
    }
    unichar_t t_codepoint;
    while (j < p_walk.count && p_walk.PassesAlone(j, t_codepoint))
    {
        if (t_codepoint == p_needle[0] && CandidateRemains(p_walk, j, p_needle, p_needle_count))
            break;
        j++;
    }
    return j;
}

// The codepoints of a needle as its chain gives them, and the units of it
// covered after each, so that a candidate is compared without running the
// needle through its chain again.
struct NeedleRun
{
    static constexpr uindex_t kLimit = 256;
    codepoint_t codepoints[kLimit];
    uindex_t covered[kLimit + 1];
    uindex_t count = 0;

    // False when the needle gives more codepoints than the run holds.
    bool Build(Cursor &x_needle)
    {
        x_needle.Start(0);
        covered[0] = x_needle.Position() - x_needle.origin;
        while (x_needle.Has())
        {
            if (count == kLimit)
                return false;
            codepoints[count] = x_needle.Get();
            x_needle.Advance();
            count++;
            covered[count] = x_needle.Position() - x_needle.origin;
        }
        return true;
    }
};
} // namespace

// Walks [x_left] from its position, trying a match of the whole right text
// at each codepoint equal to the right text's first; on success gives the
// start and the units of the left text the match covered.
static bool __TsUnicodeSearch(Cursor &x_left, const void *p_right, uindex_t p_right_count, bool p_right_native, TsUnicodeCompareOption p_option, TsRange &r_range)
{
    Cursor t_right(p_right, p_right_count, p_right_native, p_option);
    if (!t_right.Has())
        return false;
    codepoint_t t_first = t_right.Get();

    NeedleRun t_needle;
    bool t_have_needle = t_needle.Build(t_right);
    // UTF-16 text is skipped over up to the units that could begin a match;
    // with the needle's codepoints at hand, candidates that the units after
    // them rule out are skipped too.
    const unichar_t *t_units = x_left.native ? nullptr : static_cast<const unichar_t *>(x_left.text);
    UnitWalk t_walk(t_units, x_left.count, p_option);
    const codepoint_t *t_skip_needle = t_have_needle ? t_needle.codepoints : &t_first;
    uindex_t t_skip_needle_count = t_have_needle ? t_needle.count : 1;

    Cursor t_candidate(x_left.text, x_left.count, x_left.native, p_option);
    while (x_left.Has())
    {
        if (t_units != nullptr && x_left.AtBoundary())
        {
            uindex_t t_here = x_left.Position();
            uindex_t t_next = SkipToCandidate(t_walk, t_here, t_skip_needle, t_skip_needle_count);
            if (t_next != t_here)
            {
                x_left.Start(t_next);
                if (!x_left.Has())
                    break;
            }
        }
        if (x_left.Get() == t_first)
        {
            uindex_t t_start = x_left.Position();
            t_candidate.Start(t_start);
            uindex_t t_left_length, t_right_length;
            if (t_have_needle)
            {
                uindex_t k = 0;
                while (t_candidate.Has() && k < t_needle.count && t_candidate.Get() == t_needle.codepoints[k])
                {
                    t_candidate.Advance();
                    k++;
                }
                t_left_length = t_candidate.Position() - t_candidate.origin;
                t_right_length = t_needle.covered[k];
            }
            else
            {
                t_right.Start(0);
                __TsUnicodeSharedRun(t_candidate, t_right, t_left_length, t_right_length);
            }
            if (t_right_length == p_right_count)
            {
                r_range = TsRangeMake(t_start, t_left_length);
                return true;
            }
        }
        x_left.Advance();
    }
    return false;
}

bool TsUnicodeFirstIndexOf(const void *p_left, uindex_t p_left_count, bool p_left_native, const void *p_right, uindex_t p_right_count, bool p_right_native, TsUnicodeCompareOption p_option, uindex_t &r_index)
{
    if (p_left_count == 0 || p_right_count == 0)
        return false;

    // A one-unit control character needs none of the prefix work.
    if (p_right_count == 1)
    {
        codepoint_t t_char = p_right_native ? codepoint_t(*static_cast<const char_t *>(p_right)) : codepoint_t(*static_cast<const unichar_t *>(p_right));
        if (t_char <= 15)
            return __TsUnicodeFirstIndexOfChar(p_left, p_left_count, p_left_native, t_char, p_option, r_index);
    }

    Cursor t_left(p_left, p_left_count, p_left_native, p_option);
    TsRange t_range;
    if (!__TsUnicodeSearch(t_left, p_right, p_right_count, p_right_native, p_option, t_range))
        return false;
    r_index = t_range.offset;
    return true;
}

bool TsUnicodeContains(const void *p_left, uindex_t p_left_count, bool p_left_native, const void *p_right, uindex_t p_right_count, bool p_right_native, TsUnicodeCompareOption p_option)
{
    uindex_t t_index;
    return TsUnicodeFirstIndexOf(p_left, p_left_count, p_left_native, p_right, p_right_count, p_right_native, p_option, t_index);
}

bool TsUnicodeFirstIndexOfChar(const unichar_t *p_chars, uindex_t p_count, codepoint_t p_codepoint, TsUnicodeCompareOption p_option, uindex_t &r_index)
{
    return __TsUnicodeFirstIndexOfChar(p_chars, p_count, false, p_codepoint, p_option, r_index);
}

bool TsUnicodeLastIndexOfChar(const unichar_t *p_chars, uindex_t p_count, codepoint_t p_codepoint, TsUnicodeCompareOption p_option, uindex_t &r_index)
{
    codepoint_t t_needle = __TsUnicodeFoldForOption(p_codepoint, p_option);
    Cursor t_text(p_chars, p_count, false, p_option, true);
    while (t_text.Has())
    {
        bool t_found = t_text.Get() == t_needle;
        t_text.Advance();
        if (t_found)
        {
            // Backwards, the position after the codepoint counts its units
            // too: the text before it is what remains.
            r_index = p_count - t_text.Position();
            return true;
        }
    }
    return false;
}

bool TsUnicodeFind(const void *p_left, uindex_t p_left_count, bool p_left_native, const void *p_right, uindex_t p_right_count, bool p_right_native, TsUnicodeCompareOption p_option, TsRange &r_range)
{
    if (p_left_count == 0 || p_right_count == 0)
        return false;
    Cursor t_left(p_left, p_left_count, p_left_native, p_option);
    return __TsUnicodeSearch(t_left, p_right, p_right_count, p_right_native, p_option, r_range);
}

// [SECTION] Hashing

uint32_t TsUnicodeHash(const unichar_t *p_chars, uindex_t p_count, TsUnicodeCompareOption p_option)
{
    uint32_t t_hash = 0x811C9DC5u;
    Cursor t_text(p_chars, p_count, false, p_option);
    while (t_text.Has())
    {
        codepoint_t t_codepoint = t_text.Get();
        t_hash = (t_hash ^ (t_codepoint & 0xFF)) * 16777619u;
        t_hash = (t_hash ^ ((t_codepoint >> 8) & 0xFF)) * 16777619u;
        t_text.Advance();
    }
    return t_hash;
}

// [SECTION] Wildcard matching

enum class ClassResult
{
    kAccepted,
    kRejected,
    kUnterminated,
};

// Reads a "[...]" class at [x_pattern] (on its "[") and tests [p_char];
// leaves the pattern after the "]".
static ClassResult __TsUnicodeMatchClass(Cursor &x_pattern, codepoint_t p_char)
{
    x_pattern.Advance();
    bool t_negated = false;
    if (x_pattern.Has() && x_pattern.Get() == '!')
    {
        t_negated = true;
        x_pattern.Advance();
    }

    bool t_member = false;
    bool t_first = true;
    for (;;)
    {
        if (!x_pattern.Has())
            return ClassResult::kUnterminated;
        codepoint_t t_low = x_pattern.Get();
        if (t_low == ']' && !t_first)
        {
            x_pattern.Advance();
            break;
        }
        t_first = false;
        x_pattern.Advance();

        codepoint_t t_high = t_low;
        if (x_pattern.Has() && x_pattern.Get() == '-')
        {
            // "x-y" is a range unless the "-" is followed by the closing "]".
            uindex_t t_dash = x_pattern.Position();
            x_pattern.Advance();
            if (x_pattern.Has() && x_pattern.Get() != ']')
            {
                t_high = x_pattern.Get();
                x_pattern.Advance();
            }
            else
                x_pattern.Start(t_dash);
        }
        if (p_char >= t_low && p_char <= t_high)
            t_member = true;
    }
    return t_member != t_negated ? ClassResult::kAccepted : ClassResult::kRejected;
}

// Matching with backtracking to the last star only: any earlier star's
// choice can be taken over by the last one, so the answers are those of full
// backtracking while the work stays within text length times pattern length.
bool TsUnicodeWildcardMatch(const void *p_left, uindex_t p_left_count, bool p_left_native, const void *p_right, uindex_t p_right_count, bool p_right_native, TsUnicodeCompareOption p_option)
{
    Cursor t_text(p_left, p_left_count, p_left_native, p_option);
    Cursor t_pattern(p_right, p_right_count, p_right_native, p_option);

    bool t_have_star = false;
    uindex_t t_star_pattern = 0, t_star_text = 0;
    for (;;)
    {
        if (!t_text.Has())
        {
            while (t_pattern.Has() && t_pattern.Get() == '*')
                t_pattern.Advance();
            return !t_pattern.Has();
        }

        bool t_matched = false;
        if (t_pattern.Has())
        {
            codepoint_t t_p = t_pattern.Get();
            codepoint_t t_t = t_text.Get();
            if (t_p == '*')
            {
                while (t_pattern.Has() && t_pattern.Get() == '*')
                    t_pattern.Advance();
                if (!t_pattern.Has())
                    return true;
                t_have_star = true;
                t_star_pattern = t_pattern.Position();
                t_star_text = t_text.Position();
                continue;
            }
            if (t_p == '?')
                t_matched = true;
            else if (t_p == '[')
            {
                ClassResult t_result = __TsUnicodeMatchClass(t_pattern, t_t);
                // No path through an unterminated class can succeed.
                if (t_result == ClassResult::kUnterminated)
                    return false;
                if (t_result == ClassResult::kAccepted)
                {
                    t_text.Advance();
                    continue;
                }
            }
            else
                t_matched = t_p == t_t;
        }

        if (t_matched)
        {
            t_text.Advance();
            t_pattern.Advance();
            continue;
        }

        // Mismatch: let the last star take one more codepoint of the text.
        if (!t_have_star)
            return false;
        t_text.Start(t_star_text);
        t_text.Advance();
        t_star_text = t_text.Position();
        t_pattern.Start(t_star_pattern);
    }
}
