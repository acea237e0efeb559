// Regular expressions for the Strings module: a POSIX-style wrapper of our
// own over PCRE2's 16-bit library (UTF-16 patterns and text), a cache of the
// 20 most recently compiled patterns, and the text of the last error.

#ifndef TS_EXEC_REGEX_H
#define TS_EXEC_REGEX_H

#include "foundation/foundation.h"

// Match slots a compiled pattern fills: slot 0 is the whole match, slots 1
// to 49 the captures.
constexpr uindex_t kTsRegexSlotCount = 50;
// How many compiled patterns the cache keeps.
constexpr uindex_t kTsRegexCacheSize = 20;

// The POSIX-style result codes of compiling and matching.
enum TsRegexError : int
{
    kTsRegexErrorNone = 0,
    kTsRegexErrorInternal = 1,     // "internal error"
    kTsRegexErrorBadBraces = 2,    // "invalid repeat counts in {}"
    kTsRegexErrorPattern = 3,      // "pattern error"
    kTsRegexErrorBadRepeat = 4,    // "? * + invalid"
    kTsRegexErrorBraces = 5,       // "unbalanced {}"
    kTsRegexErrorBrackets = 6,     // "unbalanced []"
    kTsRegexErrorCollation = 7,    // "collation error - not relevant"
    kTsRegexErrorClass = 8,        // "bad class"
    kTsRegexErrorEscape = 9,       // "bad escape sequence"
    kTsRegexErrorEmpty = 10,       // "empty expression"
    kTsRegexErrorParens = 11,      // "unbalanced ()"
    kTsRegexErrorRange = 12,       // "bad range inside []"
    kTsRegexErrorTooBig = 13,      // "expression too big"
    kTsRegexErrorMemory = 14,      // "failed to get memory"
    kTsRegexErrorBackReference = 15, // "bad back reference"
    kTsRegexErrorArgument = 16,    // "bad argument"
    kTsRegexErrorNoMatch = 17,     // "match failed"
};

// Start and end of a match or capture in UTF-16 code units from the start of
// the matched range; both -1 when the slot took no part.
struct TsRegmatch
{
    index_t rm_so;
    index_t rm_eo;
};

// One compiled pattern; also the cache entry. (Named apart from the C
// library's regex.h, which other headers bring in.)
struct TsRegex
{
    void *re_pcre;          // the compiled PCRE2 code, owned
    uindex_t re_nsub;       // number of captures
    index_t re_erroffset;   // where compiling or matching failed; -1 when not
    int re_matcherror;      // PCRE2's code for the last match that failed other than by no match; 0 none
    TsStringRef pattern;    // the pattern text, owned
    bool flags;             // caseless
    TsRegmatch matchinfo[kTsRegexSlotCount];
};

// Compiles [p_pattern] into [x_regex] (caseless when [p_caseless]); 0 or a
// TsRegexError code. On failure [x_regex] holds no compiled code.
int TsRegexCompile(TsRegex *x_regex, TsStringRef p_pattern, bool p_caseless);
// Matches [x_regex] against [p_length] units of [p_chars], filling up to
// [p_slot_count] of [r_slots]; 0 or a TsRegexError code. [p_flags] takes
// kTsRegexNotBol and kTsRegexNotEol.
int TsRegexExecute(TsRegex *x_regex, const unichar_t *p_chars, uindex_t p_length, uindex_t p_slot_count, TsRegmatch *r_slots,
            int p_flags);
constexpr int kTsRegexNotBol = 1; // the start is not the beginning of a line
constexpr int kTsRegexNotEol = 2; // the end is not the end of a line
// Frees the compiled code and pattern of [x_regex] (not the record).
void TsRegexFree(TsRegex *x_regex);
// The fixed text of error [p_code].
const char *TsRegexErrorText(int p_code);

// The cached compiled [p_pattern], compiling it when it is not cached; null
// on failure, with the last error text set. The result stays valid until
// twenty later new patterns push it out: use it within one operation.
TsRegex *TsR_compile(TsStringRef p_pattern, bool p_casesensitive);
// Matches [p_regex] against [p_range] of [p_string]; fills the record's 50
// slots, relative to the range's start. A failure other than no match sets
// the last error text.
bool TsR_exec(TsRegex *p_regex, TsStringRef p_string, TsRange p_range);
// As TsR_exec, telling a match that could not be decided (PCRE2's match or
// depth limit reached, memory) from no match: false then, with the last
// error text set; otherwise true with [r_matched].
bool TsR_match(TsRegex *p_regex, TsStringRef p_string, TsRange p_range, bool &r_matched);
// Why the last match of [p_regex] could not be decided, for an error's hint
// (a new string).
bool TsR_copymatcherror(TsRegex *p_regex, TsStringRef &r_reason);
// A new reference to the last error text; empty before the first error.
void TsR_copyerror(TsStringRef &r_error);
// Frees every cache entry and the last error text.
void TsR_clearcache();

#endif
