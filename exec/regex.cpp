// The regular-expression wrapper: compiling and matching UTF-16 text with
// PCRE2's 16-bit library behind POSIX-style result codes, the cache of the
// 20 most recently compiled patterns and the last error text that filter and
// the matching functions report. Main thread only.

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include "exec/exec_regex.h"

#include <cstring>

// [SECTION] Error texts and PCRE2's codes

static const char *const s_regex_error_texts[] = {
    "",
    "internal error",
    "invalid repeat counts in {}",
    "pattern error",
    "? * + invalid",
    "unbalanced {}",
    "unbalanced []",
    "collation error - not relevant",
    "bad class",
    "bad escape sequence",
    "empty expression",
    "unbalanced ()",
    "bad range inside []",
    "expression too big",
    "failed to get memory",
    "bad back reference",
    "bad argument",
    "match failed",
};

// The table is indexed by the code itself, so its order must follow the kTsRegexError constants,
// and kTsRegexErrorNoMatch must stay the highest of them. A new code needs its text at the
// matching position and, if it goes last, a new upper bound here. The result is a static string
// that the caller must not free.
const char *TsRegexErrorText(int p_code)
{
    if (p_code < 0 || p_code > kTsRegexErrorNoMatch)
        return "unknown error code";
    return s_regex_error_texts[p_code];
}

// The POSIX class of PCRE2 compile error [p_error]; compile errors with no
// closer class are pattern errors.
static int RegexCompileErrorToPosix(int p_error)
{
    // The cases group PCRE2's finer errors by what the pattern's writer got wrong. For example,
    // a{3,2} has its counts out of order and becomes kTsRegexErrorBadBraces, [z-a] becomes
    // kTsRegexErrorRange, and a leading * with nothing to repeat becomes kTsRegexErrorBadRepeat.
    switch (p_error)
    {
    case PCRE2_ERROR_END_BACKSLASH:
    case PCRE2_ERROR_END_BACKSLASH_C:
    case PCRE2_ERROR_UNKNOWN_ESCAPE:
    case PCRE2_ERROR_ESCAPE_INVALID_IN_CLASS:
    case PCRE2_ERROR_UNSUPPORTED_ESCAPE_SEQUENCE:
    case PCRE2_ERROR_MISSING_OCTAL_OR_HEX_DIGITS:
    case PCRE2_ERROR_BACKSLASH_O_MISSING_BRACE:
    case PCRE2_ERROR_BACKSLASH_G_SYNTAX:
    case PCRE2_ERROR_BACKSLASH_N_IN_CLASS:
        return kTsRegexErrorEscape;
    case PCRE2_ERROR_QUANTIFIER_OUT_OF_ORDER:
    case PCRE2_ERROR_QUANTIFIER_TOO_BIG:
        return kTsRegexErrorBadBraces;
    case PCRE2_ERROR_MISSING_SQUARE_BRACKET:
        return kTsRegexErrorBrackets;
    case PCRE2_ERROR_CLASS_RANGE_ORDER:
    case PCRE2_ERROR_CLASS_INVALID_RANGE:
        return kTsRegexErrorRange;
    case PCRE2_ERROR_QUANTIFIER_INVALID:
    case PCRE2_ERROR_INTERNAL_UNEXPECTED_REPEAT:
        return kTsRegexErrorBadRepeat;
    case PCRE2_ERROR_POSIX_CLASS_NOT_IN_CLASS:
    case PCRE2_ERROR_UNKNOWN_POSIX_CLASS:
        return kTsRegexErrorClass;
    case PCRE2_ERROR_POSIX_NO_SUPPORT_COLLATING:
        return kTsRegexErrorCollation;
    case PCRE2_ERROR_MISSING_CLOSING_PARENTHESIS:
    case PCRE2_ERROR_UNMATCHED_CLOSING_PARENTHESIS:
    case PCRE2_ERROR_MISSING_CONDITION_CLOSING:
    case PCRE2_ERROR_MISSING_COMMENT_CLOSING:
        return kTsRegexErrorParens;
    case PCRE2_ERROR_BAD_SUBPATTERN_REFERENCE:
    case PCRE2_ERROR_ZERO_RELATIVE_REFERENCE:
    case PCRE2_ERROR_BAD_RELATIVE_REFERENCE:
        return kTsRegexErrorBackReference;
    case PCRE2_ERROR_NULL_PATTERN:
    case PCRE2_ERROR_BAD_OPTIONS:
        return kTsRegexErrorArgument;
    case PCRE2_ERROR_PARENTHESES_NEST_TOO_DEEP:
    case PCRE2_ERROR_PATTERN_TOO_LARGE:
    case PCRE2_ERROR_INTERNAL_CODE_OVERFLOW:
    case PCRE2_ERROR_PATTERN_TOO_COMPLICATED:
    case PCRE2_ERROR_PATTERN_STRING_TOO_LONG:
    case PCRE2_ERROR_TOO_MANY_CAPTURES:
    case PCRE2_ERROR_PARENTHESES_STACK_CHECK:
        return kTsRegexErrorTooBig;
    case PCRE2_ERROR_HEAP_FAILED:
        return kTsRegexErrorMemory;
    default:
        return kTsRegexErrorPattern;
    }
}

// The POSIX code of a failed PCRE2 match result [p_result].
static int RegexMatchErrorToPosix(int p_result)
{
    switch (p_result)
    {
    case PCRE2_ERROR_NOMATCH:
    case PCRE2_ERROR_PARTIAL:
        return kTsRegexErrorNoMatch;
    case PCRE2_ERROR_NULL:
    case PCRE2_ERROR_BADOPTION:
    case PCRE2_ERROR_BADMAGIC:
    case PCRE2_ERROR_BADMODE:
    case PCRE2_ERROR_BADOFFSET:
        return kTsRegexErrorArgument;
    case PCRE2_ERROR_NOMEMORY:
    case PCRE2_ERROR_HEAPLIMIT:
        return kTsRegexErrorMemory;
    // Other failures, such as PCRE2_ERROR_MATCHLIMIT after heavy backtracking, have no close POSIX
    // class. TsRegexExecute keeps the raw PCRE2 code in re_matcherror, so the precise reason is
    // not lost here.
    default:
        return kTsRegexErrorInternal;
    }
}

// [SECTION] PCRE2's memory

// PCRE2 allocates through these so that its blocks come from the
// foundation's memory functions like every other.
static void *RegexAllocate(PCRE2_SIZE p_size, void *)
{
    // A null return is how PCRE2 learns that memory ran out; it then reports its own error code,
    // which the mapping functions above translate.
    void *t_block;
    if (!TsMemoryAllocate(p_size, t_block))
        return nullptr;
    return t_block;
}

static void RegexDeallocate(void *p_block, void *)
{
    if (p_block != nullptr)
        TsMemoryDeallocate(p_block);
}

// The three contexts are created on first use and shared by every compile and match. The general
// context carries the two memory callbacks, and the other two are derived from it so that they
// allocate in the same way.
static pcre2_general_context *s_regex_general_context = nullptr;
static pcre2_compile_context *s_regex_compile_context = nullptr;
static pcre2_match_context *s_regex_match_context = nullptr;

// The match context is created last, so finding it set proves that all three exist. If a creation
// fails, the contexts already made are kept and the next call resumes from there.
static bool RegexEnsureContexts()
{
    if (s_regex_match_context != nullptr)
        return true;
    if (s_regex_general_context == nullptr)
        s_regex_general_context = pcre2_general_context_create(RegexAllocate, RegexDeallocate, nullptr);
    if (s_regex_general_context == nullptr)
        return false;
    if (s_regex_compile_context == nullptr)
        s_regex_compile_context = pcre2_compile_context_create(s_regex_general_context);
    if (s_regex_compile_context == nullptr)
        return false;
    s_regex_match_context = pcre2_match_context_create(s_regex_general_context);
    return s_regex_match_context != nullptr;
}

// PCRE2's free functions accept null, so this also works when some or all contexts were never
// created. Resetting the pointers lets RegexEnsureContexts build new ones later instead of using
// freed memory.
static void RegexFreeContexts()
{
    pcre2_match_context_free(s_regex_match_context);
    pcre2_compile_context_free(s_regex_compile_context);
    pcre2_general_context_free(s_regex_general_context);
    s_regex_match_context = nullptr;
    s_regex_compile_context = nullptr;
    s_regex_general_context = nullptr;
}

// [SECTION] The wrapper

int TsRegexCompile(TsRegex *x_regex, TsStringRef p_pattern, bool p_caseless)
{
    // The result fields are set before anything can fail, so re_pcre is null after every error and
    // TsRegexFree can be called on a failed regex. The pattern field is not touched here and
    // belongs to the caller.
    x_regex->re_pcre = nullptr;
    x_regex->re_nsub = 0;
    x_regex->re_erroffset = -1;
    x_regex->re_matcherror = 0;
    if (!RegexEnsureContexts())
        return kTsRegexErrorMemory;

    // The pattern as UTF-16, whatever its storage.
    uindex_t t_length = TsStringGetLength(p_pattern);
    unichar_t *t_chars = nullptr;
    // The extra element keeps the request above zero for an empty pattern. No terminator is
    // needed, because pcre2_compile is given the length.
    if (!TsMemoryNewArray(t_length + 1, t_chars))
        return kTsRegexErrorMemory;
    TsStringGetChars(p_pattern, TsRangeMake(0, t_length), t_chars);

    int t_error = 0;
    PCRE2_SIZE t_offset = 0;
    pcre2_code *t_code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(t_chars), t_length,
                                       p_caseless ? PCRE2_CASELESS : 0, &t_error, &t_offset, s_regex_compile_context);
    // The compiled code does not refer back to the pattern text, so the buffer can go on success
    // and failure alike.
    TsMemoryDeleteArray(t_chars);
    if (t_code == nullptr)
    {
        // The offset counts UTF-16 units from the start of the pattern. It stays -1 for failures
        // that have no position, such as running out of memory.
        x_regex->re_erroffset = index_t(t_offset);
        return RegexCompileErrorToPosix(t_error);
    }
    uint32_t t_captures = 0;
    // The count leaves out the whole match: (a)(b) gives 2, while reporting everything takes 3
    // slots.
    pcre2_pattern_info(t_code, PCRE2_INFO_CAPTURECOUNT, &t_captures);
    x_regex->re_pcre = t_code;
    x_regex->re_nsub = t_captures;
    return kTsRegexErrorNone;
}

// Slot 0 receives the whole match and slot i the capture group i, as start and end offsets counted
// from p_chars. The slots are written only on a match; after any other result they keep their
// earlier contents.
int TsRegexExecute(TsRegex *x_regex, const unichar_t *p_chars, uindex_t p_length, uindex_t p_slot_count, TsRegmatch *r_slots,
            int p_flags)
{
    x_regex->re_erroffset = -1;
    x_regex->re_matcherror = 0;
    if (x_regex->re_pcre == nullptr || (p_chars == nullptr && p_length != 0))
        return kTsRegexErrorArgument;
    if (!RegexEnsureContexts())
        return kTsRegexErrorMemory;
    pcre2_match_data *t_data =
        pcre2_match_data_create(p_slot_count == 0 ? 1 : p_slot_count, s_regex_general_context);
    if (t_data == nullptr)
        return kTsRegexErrorMemory;

    uint32_t t_options = 0;
    if ((p_flags & kTsRegexNotBol) != 0)
        t_options |= PCRE2_NOTBOL;
    if ((p_flags & kTsRegexNotEol) != 0)
        t_options |= PCRE2_NOTEOL;
    // An empty subject still needs a valid pointer.
    static const unichar_t s_empty = 0;
    int t_result = pcre2_match(static_cast<pcre2_code *>(x_regex->re_pcre),
                               reinterpret_cast<PCRE2_SPTR>(p_chars != nullptr ? p_chars : &s_empty), p_length, 0,
                               t_options, t_data, s_regex_match_context);
    if (t_result < 0)
    {
        pcre2_match_data_free(t_data);
        // Finding no match is an ordinary outcome, so only real failures leave a code for
        // TsR_copymatcherror.
        if (t_result != PCRE2_ERROR_NOMATCH && t_result != PCRE2_ERROR_PARTIAL)
            x_regex->re_matcherror = t_result;
        return RegexMatchErrorToPosix(t_result);
    }
    // A vector too small for every capture counts as all slots used.
    uindex_t t_used = t_result == 0 ? p_slot_count : uindex_t(t_result);
    // PCRE2 returns one more than the highest group that was set, which can exceed the slots asked
    // for. With p_slot_count 0, the one pair still allocated makes a plain match return 1, which
    // is cut to 0 here.
    if (t_used > p_slot_count)
        t_used = p_slot_count;
    const PCRE2_SIZE *t_vector = pcre2_get_ovector_pointer(t_data);
    for (uindex_t i = 0; i < p_slot_count; i++)
    {
        // Groups that took no part get -1. With (a)|(b) on "b", the result is 3: slots 0 and 2
        // hold 0 to 1, slot 1 is PCRE2_UNSET and becomes -1, and slots from 3 on lie beyond t_used
        // and become -1 too.
        if (i < t_used && t_vector[2 * i] != PCRE2_UNSET)
        {
            r_slots[i].rm_so = index_t(t_vector[2 * i]);
            r_slots[i].rm_eo = index_t(t_vector[2 * i + 1]);
        }
        else
        {
            r_slots[i].rm_so = -1;
            r_slots[i].rm_eo = -1;
        }
    }
    pcre2_match_data_free(t_data);
    return kTsRegexErrorNone;
}

// Releases what the regex holds but not the structure itself, which RegexDelete does. Clearing
// both pointers makes a second call harmless.
void TsRegexFree(TsRegex *x_regex)
{
    pcre2_code_free(static_cast<pcre2_code *>(x_regex->re_pcre));
    x_regex->re_pcre = nullptr;
    if (x_regex->pattern != nullptr)
        TsValueRelease(x_regex->pattern);
    x_regex->pattern = nullptr;
}

// [SECTION] The cache and the last error

static TsRegex *s_regex_cache[kTsRegexCacheSize] = {};
static TsStringRef s_regex_error = nullptr;

// Replaces the last error text with the text of [p_code].
static void RegexSetError(int p_code)
{
    // The new text is created before the old one is released, so if creation fails the previous
    // error remains readable.
    TsStringRef t_text;
    if (!TsStringCreateWithCString(TsRegexErrorText(p_code), t_text))
        return;
    if (s_regex_error != nullptr)
        TsValueRelease(s_regex_error);
    s_regex_error = t_text;
}

static void RegexDelete(TsRegex *p_regex)
{
    TsRegexFree(p_regex);
    TsMemoryDelete(p_regex);
}

// The cache owns the returned regex, so callers must not free it. The pointer is valid until
// enough later compiles push the entry out or TsR_clearcache runs. Entries fill the array from the
// front without gaps, which is why the search can stop at the first null. A hit does not move its
// entry, so age is counted from compilation, not from last use.
TsRegex *TsR_compile(TsStringRef p_pattern, bool p_casesensitive)
{
    bool t_caseless = !p_casesensitive;
    // The key is the exact text and the flag: compared caselessly, \d and
    // \D (and \w \W, \s \S, \b \B) would share an entry.
    for (uindex_t i = 0; i < kTsRegexCacheSize && s_regex_cache[i] != nullptr; i++)
        if (s_regex_cache[i]->flags == t_caseless &&
            TsStringIsEqualTo(s_regex_cache[i]->pattern, p_pattern, kTsUnicodeCompareOptionExact))
            return s_regex_cache[i];

    TsRegex *t_regex;
    if (!TsMemoryNew(t_regex))
    {
        RegexSetError(kTsRegexErrorMemory);
        return nullptr;
    }
    // The reference is taken before compiling so that RegexDelete can release it on the failure
    // path as well. It also keeps the key alive for later lookups.
    t_regex->pattern = TsValueRetain(p_pattern);
    t_regex->flags = t_caseless;
    int t_code = TsRegexCompile(t_regex, p_pattern, t_caseless);
    if (t_code != kTsRegexErrorNone)
    {
        RegexSetError(t_code);
        RegexDelete(t_regex);
        return nullptr;
    }
    // The last entry is deleted before the shift overwrites its pointer. This happens only after a
    // successful compile, so a bad pattern never pushes out a good one.
    if (s_regex_cache[kTsRegexCacheSize - 1] != nullptr)
        RegexDelete(s_regex_cache[kTsRegexCacheSize - 1]);
    memmove(&s_regex_cache[1], &s_regex_cache[0], sizeof(s_regex_cache[0]) * (kTsRegexCacheSize - 1));
    s_regex_cache[0] = t_regex;
    return t_regex;
}

// Returns false both for no match and for a failure; callers that must tell them apart use
// TsR_match.
bool TsR_exec(TsRegex *p_regex, TsStringRef p_string, TsRange p_range)
{
    bool t_matched = false;
    return TsR_match(p_regex, p_string, p_range, t_matched) && t_matched;
}

bool TsR_copymatcherror(TsRegex *p_regex, TsStringRef &r_reason)
{
    PCRE2_UCHAR t_message[256];
    // A zero re_matcherror means the failure did not come from pcre2_match, so the out-of-memory
    // text is used. The same text stands in if PCRE2 cannot supply a message.
    int t_length = p_regex->re_matcherror != 0
                       ? pcre2_get_error_message(p_regex->re_matcherror, t_message, sizeof(t_message) / sizeof(t_message[0]))
                       : -1;
    if (t_length < 0)
        return TsStringCreateWithCString(TsRegexErrorText(kTsRegexErrorMemory), r_reason);
    return TsStringCreateWithChars(reinterpret_cast<const unichar_t *>(t_message), uindex_t(t_length), r_reason);
}

// The return value tells whether the match ran without error, and r_matched whether it found
// anything. The offsets left in matchinfo count from the start of the clamped range, not of the
// string. The matcher sees only that range, so ^ matches at its start and a lookbehind cannot
// reach earlier text.
bool TsR_match(TsRegex *p_regex, TsStringRef p_string, TsRange p_range, bool &r_matched)
{
    r_matched = false;
    uindex_t t_length = TsStringGetLength(p_string);
    if (p_range.offset > t_length)
        p_range.offset = t_length;
    // Comparing with the remaining length avoids adding offset and length, which could overflow.
    // For a string of 10, offset 8 with length 5 becomes length 2, and offset 12 becomes offset 10
    // with length 0.
    if (p_range.length > t_length - p_range.offset)
        p_range.length = t_length - p_range.offset;

    int t_code;
    if (TsStringIsNative(p_string))
    {
        // A native string is expanded to UTF-16 for the matcher, and only the requested range is
        // copied.
        unichar_t *t_chars = nullptr;
        if (!TsMemoryNewArray(p_range.length + 1, t_chars))
        {
            RegexSetError(kTsRegexErrorMemory);
            // TsRegexExecute, which normally resets this field, is not reached here; without the
            // reset TsR_copymatcherror would describe an earlier match's failure.
            p_regex->re_matcherror = 0;
            return false;
        }
        TsStringGetChars(p_string, p_range, t_chars);
        t_code = TsRegexExecute(p_regex, t_chars, p_range.length, kTsRegexSlotCount, p_regex->matchinfo, 0);
        TsMemoryDeleteArray(t_chars);
    }
    else
    {
        const unichar_t *t_chars = TsStringGetCharPtr(p_string);
        t_code = TsRegexExecute(p_regex, t_chars != nullptr ? t_chars + p_range.offset : nullptr, p_range.length,
                         kTsRegexSlotCount, p_regex->matchinfo, 0);
    }
    if (t_code == kTsRegexErrorNone)
    {
        r_matched = true;
        return true;
    }
    // The last error text is left as it was, since nothing failed.
    if (t_code == kTsRegexErrorNoMatch)
        return true;
    RegexSetError(t_code);
    return false;
}

// The caller receives its own reference and must release it. Successful calls do not clear the
// text, so it is meaningful only straight after a failure.
void TsR_copyerror(TsStringRef &r_error)
{
    if (s_regex_error == nullptr)
        r_error = TsValueRetain(kTsEmptyString);
    else
        r_error = TsValueRetain(s_regex_error);
}

// Every regex obtained from TsR_compile is invalid after this call. The module itself stays
// usable, because the next compile recreates the contexts and refills the cache.
void TsR_clearcache()
{
    for (uindex_t i = 0; i < kTsRegexCacheSize; i++)
        if (s_regex_cache[i] != nullptr)
        {
            RegexDelete(s_regex_cache[i]);
            s_regex_cache[i] = nullptr;
        }
    if (s_regex_error != nullptr)
        TsValueRelease(s_regex_error);
    s_regex_error = nullptr;
    RegexFreeContexts();
}
