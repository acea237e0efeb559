// The exec-layer Strings module, text operations: the operator operations
// (concatenation, contains, begins and ends with, the ASCII and byte
// tests), case and character codes, encodings and normalisation, code point
// properties, length, the offset and is-among families, replace, the
// regular-expression functions, format, merge and split.

#ifndef TS_EXEC_STRINGS_H
#define TS_EXEC_STRINGS_H

#include "foundation/foundation.h"
#include "foundation/foundation-array.h"
#include "script/chunk_terms.h"
#include "script/exec_context.h"

// [SECTION] Concatenation
// An allocation failure sets the status to error; [r_result] is then unset.

// [p_left] followed by [p_right].
void TsStringsEvalConcatenate(TsExecContext &ctxt, TsStringRef p_left, TsStringRef p_right, TsStringRef &r_result);
// The bytes of [p_left] followed by those of [p_right].
void TsStringsEvalConcatenate(TsExecContext &ctxt, TsDataRef p_left, TsDataRef p_right, TsDataRef &r_result);
// [p_left], one space, [p_right].
void TsStringsEvalConcatenateWithSpace(TsExecContext &ctxt, TsStringRef p_left, TsStringRef p_right, TsStringRef &r_result);

// [SECTION] Containment
// Under the context's compare option; a match counts only when it starts
// and ends on character (grapheme) boundaries of [p_string].

// Whether [p_part] occurs in [p_string]; an empty part never does.
void TsStringsEvalContains(TsExecContext &ctxt, TsStringRef p_string, TsStringRef p_part, bool &r_result);
void TsStringsEvalDoesNotContain(TsExecContext &ctxt, TsStringRef p_string, TsStringRef p_part, bool &r_result);
// Whether [p_string] begins (ends) with all of [p_part].
void TsStringsEvalBeginsWith(TsExecContext &ctxt, TsStringRef p_string, TsStringRef p_part, bool &r_result);
void TsStringsEvalEndsWith(TsExecContext &ctxt, TsStringRef p_string, TsStringRef p_part, bool &r_result);

// [SECTION] Tests

// Whether [p_value], as text, holds only characters below 128. A value the
// context cannot make text sets the status to error.
void TsStringsEvalIsAscii(TsExecContext &ctxt, TsValueRef p_value, bool &r_result);
void TsStringsEvalIsNotAscii(TsExecContext &ctxt, TsValueRef p_value, bool &r_result);
// Whether the bytes of [p_part] occur in [p_data]: empty data always does,
// data longer than [p_data] never.
void TsStringsEvalIsAmongTheBytesOf(TsExecContext &ctxt, TsDataRef p_part, TsDataRef p_data, bool &r_result);
void TsStringsEvalIsNotAmongTheBytesOf(TsExecContext &ctxt, TsDataRef p_part, TsDataRef p_data, bool &r_result);

// [SECTION] Case, characters and codes

void TsStringsEvalToLower(TsExecContext &ctxt, TsStringRef p_string, TsStringRef &r_result);
void TsStringsEvalToUpper(TsExecContext &ctxt, TsStringRef p_string, TsStringRef &r_result);
// Without useUnicode a one-character native string of the low byte; with it
// two bytes of data, the low 16 bits low byte first.
void TsStringsEvalNumToChar(TsExecContext &ctxt, uint32_t p_code, TsValueRef &r_result);
// The native character of [p_code]; "?" from 256 on.
void TsStringsEvalNumToNativeChar(TsExecContext &ctxt, uint32_t p_code, TsStringRef &r_result);
// The character of code point [p_code]; U+FFFD above U+10FFFF.
void TsStringsEvalNumToUnicodeChar(TsExecContext &ctxt, uint32_t p_code, TsStringRef &r_result);
// Empty data gives the empty string; else the first byte, or with
// useUnicode the first 16-bit unit low byte first (4294967295 when short).
void TsStringsEvalCharToNum(TsExecContext &ctxt, TsValueRef p_value, TsValueRef &r_result);
void TsStringsEvalNativeCharToNum(TsExecContext &ctxt, TsStringRef p_string, uint32_t &r_code);
void TsStringsEvalUnicodeCharToNum(TsExecContext &ctxt, TsStringRef p_string, uint32_t &r_code);
void TsStringsEvalNumToByte(TsExecContext &ctxt, int32_t p_code, TsDataRef &r_result);
void TsStringsEvalByteToNum(TsExecContext &ctxt, TsStringRef p_string, int32_t &r_code);

// [SECTION] Encodings, normal forms, properties

// The encoding [p_name] names (letters and digits only, caseless; see the
// .cpp); false when it names none.
bool TsStringsEvalTextEncoding(TsStringRef p_name, TsStringEncoding &r_encoding);
void TsStringsEvalTextDecode(TsExecContext &ctxt, TsStringRef p_encoding, TsDataRef p_data, TsStringRef &r_result);
void TsStringsEvalTextEncode(TsExecContext &ctxt, TsStringRef p_encoding, TsStringRef p_string, TsDataRef &r_result);
// "NFC", "NFD", "NFKC" or "NFKD", caselessly.
void TsStringsEvalNormalizeText(TsExecContext &ctxt, TsStringRef p_string, TsStringRef p_form, TsStringRef &r_result);
// The property [p_property] of the single code point of [p_string]: a
// boolean, a name or number, a real or a string.
void TsStringsEvalCodepointProperty(TsExecContext &ctxt, TsStringRef p_string, TsStringRef p_property,
                                    TsValueRef &r_result);
// The number of characters (graphemes).
void TsStringsEvalLength(TsExecContext &ctxt, TsStringRef p_string, uindex_t &r_length);
void TsStringsEvalConcatenateWithComma(TsExecContext &ctxt, TsStringRef p_left, TsStringRef p_right,
                                       TsStringRef &r_result);
// "ltr" or "rtl".
void TsStringsEvalBidiDirection(TsExecContext &ctxt, TsStringRef p_string, TsStringRef &r_result);

// [SECTION] Chunk searches
// The kinds of chunk the is-among and offset families walk.
enum TsStringsChunkType : uint32_t
{
    kTsStringsChunkLine = kChunkTermLine,
    kTsStringsChunkParagraph = kChunkTermParagraph,
    kTsStringsChunkSentence = kChunkTermSentence,
    kTsStringsChunkItem = kChunkTermItem,
    kTsStringsChunkTrueWord = kChunkTermTrueword,
    kTsStringsChunkWord = kChunkTermWord,
    kTsStringsChunkToken = kChunkTermToken,
    kTsStringsChunkCodepoint = kChunkTermCodepoint,
    kTsStringsChunkCodeunit = kChunkTermCodeunit,
};
// Whether [p_string] equals one of the chunks of [p_text] of [p_type].
void TsStringsEvalIsAmongTheChunksOf(TsExecContext &ctxt, TsStringsChunkType p_type, TsStringRef p_string,
                                     TsStringRef p_text, bool &r_result);
// The number, counted after [p_skip] chunks, of the first chunk of
// [p_text] that holds (with wholeMatches, equals) [p_string]; 0 when none.
void TsStringsEvalChunkOffset(TsExecContext &ctxt, TsStringsChunkType p_type, TsStringRef p_string,
                              TsStringRef p_text, uindex_t p_skip, uindex_t &r_result);
// The characters before [p_string] in [p_text] after [p_skip] code units,
// plus 1; 0 when not found or empty.
void TsStringsEvalOffset(TsExecContext &ctxt, TsStringRef p_string, TsStringRef p_text, uindex_t p_skip,
                         uindex_t &r_result);
void TsStringsEvalByteOffset(TsExecContext &ctxt, TsDataRef p_needle, TsDataRef p_data, uindex_t p_skip,
                             uindex_t &r_result);
// Every [p_old] in [x_text] replaced by [p_new] under the compare option.
void TsStringsExecReplace(TsExecContext &ctxt, TsStringRef p_old, TsStringRef p_new, TsStringRef &x_text);

// [SECTION] Regular expressions

// Whether [p_pattern] matches [p_text]; [r_results] (of [p_count]) receive
// the captures' texts (matchText) or start and end positions in pairs
// (matchChunk). The caller releases the results when the status is normal.
void TsStringsEvalMatchText(TsExecContext &ctxt, TsStringRef p_text, TsStringRef p_pattern, TsStringRef *r_results,
                            uindex_t p_count, bool &r_match);
void TsStringsEvalMatchChunk(TsExecContext &ctxt, TsStringRef p_text, TsStringRef p_pattern, TsStringRef *r_results,
                             uindex_t p_count, bool &r_match);
// [p_text] with the matches of [p_pattern] replaced by [p_replacement].
void TsStringsEvalReplaceText(TsExecContext &ctxt, TsStringRef p_text, TsStringRef p_pattern,
                              TsStringRef p_replacement, TsStringRef &r_result);

// [SECTION] Format, merge, split

// [p_format] with its conversions filled from [p_args] in order.
void TsStringsEvalFormat(TsExecContext &ctxt, TsStringRef p_format, TsValueRef *p_args, uindex_t p_count,
                         TsStringRef &r_result);
// [p_string] with each "[[expression]]" and "<?script?>" replaced by its value.
void TsStringsEvalMerge(TsExecContext &ctxt, TsStringRef p_string, TsStringRef &r_result);
// The pieces of [p_string] between exact occurrences of [p_separator];
// n separators give n + 1 pieces. The caller frees the list with
// TsStringsFreeList. False on allocation failure.
[[nodiscard]] bool TsStringsSplit(TsStringRef p_string, TsStringRef p_separator, TsStringRef *&r_pieces, uindex_t &r_count);
[[nodiscard]] bool TsStringsSplit(TsStringRef p_string, codepoint_t p_separator, TsStringRef *&r_pieces, uindex_t &r_count);
void TsStringsFreeList(TsStringRef *p_list, uindex_t p_count);

// [SECTION] Filter and sort

class TsExpression;

// A pattern over one source text; the filter asks it piece by piece.
class TsPatternMatcher
{
public:
    // Takes references to [p_pattern] and [p_source].
    TsPatternMatcher(TsStringRef p_pattern, TsStringRef p_source, TsStringOptions p_options);
    virtual ~TsPatternMatcher();
    // Prepares the pattern; false with [r_error] (a new reference) when it
    // cannot be used.
    virtual bool compile(TsStringRef &r_error) = 0;
    // Whether [p_range] of the source matches.
    virtual bool match(TsExecContext &ctxt, TsRange p_range) = 0;

protected:
    TsStringRef m_pattern;
    TsStringRef m_source;
    TsStringOptions m_options;
};

// Wildcards: "*", "?" and "[...]" sets; the whole piece must match.
class TsWildcardMatcher : public TsPatternMatcher
{
public:
    TsWildcardMatcher(TsStringRef p_pattern, TsStringRef p_source, TsStringOptions p_options);
    bool compile(TsStringRef &r_error) override;
    bool match(TsExecContext &ctxt, TsRange p_range) override;

private:
    bool m_native; // pattern and source are both native
};

// A regular expression found anywhere in the piece.
class TsRegexMatcher : public TsPatternMatcher
{
public:
    TsRegexMatcher(TsStringRef p_pattern, TsStringRef p_source, TsStringOptions p_options);
    bool compile(TsStringRef &r_error) override;
    bool match(TsExecContext &ctxt, TsRange p_range) override;

private:
    // Whether [p_range] matches in [r_matched]; false when the match could
    // not be decided.
    bool decide(TsRange p_range, bool &r_matched);

    struct TsRegex *m_compiled; // from the pattern cache, not owned
};

// Whether all of [p_text] matches the wildcard [p_pattern].
bool TsStringsWildcardMatchNative(const char_t *p_text, uindex_t p_text_length, const char_t *p_pattern,
                                  uindex_t p_pattern_length, bool p_casesensitive);
// The lines (or items) of [p_source] that match [p_pattern] (without: that
// do not), joined by the delimiter.
void TsStringsExecFilterWildcard(TsExecContext &ctxt, TsStringRef p_source, TsStringRef p_pattern, bool p_without,
                                 bool p_lines, TsStringRef &r_result);
void TsStringsExecFilterRegex(TsExecContext &ctxt, TsStringRef p_source, TsStringRef p_pattern, bool p_without,
                              bool p_lines, TsStringRef &r_result);
void TsStringsExecFilterWildcardIntoIt(TsExecContext &ctxt, TsStringRef p_source, TsStringRef p_pattern,
                                       bool p_without, bool p_lines);
void TsStringsExecFilterRegexIntoIt(TsExecContext &ctxt, TsStringRef p_source, TsStringRef p_pattern, bool p_without,
                                    bool p_lines);
void TsStringsExecFilterDelimited(TsExecContext &ctxt, TsStringRef p_source, bool p_without, TsStringRef p_delimiter,
                                  TsPatternMatcher &p_matcher, TsStringRef &r_result);

// Sort keys and directions, as the sort keywords give them.
enum Sort_type : uint16_t
{
    ST_TEXT = 7,
    ST_BINARY = 8,
    ST_NUMERIC = 9,
    ST_INTERNATIONAL = 10,
    ST_DATETIME = 11,
    ST_ASCENDING = 12,
    ST_DESCENDING = 13,
};

// One item being sorted with its key (owned during the sort).
struct TsSortnode
{
    TsValueRef svalue;  // the text or data key; null for number keys
    double nvalue;      // the number key
    uindex_t index;     // the item's place in the input
    const char_t *ascii; // a text key's characters when all are ASCII, else null
    uindex_t length;     // their count
    uint64_t prefix;     // their first eight, big-endian, zero-filled
};

// Makes the key of [p_item] into [x_nodes][x_count] and counts it; with
// [p_by] the key is that expression's value with "each" holding the item.
void TsStringsSortAddItem(TsExecContext &ctxt, TsSortnode *x_nodes, uindex_t &x_count, Sort_type p_type,
                          TsValueRef p_item, TsExpression *p_by);
// Sorts [p_count] nodes stably in [p_direction] by [p_type]; false when the
// work space cannot be had.
[[nodiscard]] bool TsStringsSort(TsSortnode *x_nodes, uindex_t p_count, Sort_type p_direction, Sort_type p_type,
                   TsStringOptions p_options);
// A number key and the place of its item, what a sort by numbers moves.
struct TsSortNumberKey
{
    double value;
    uindex_t place;
};
// Sorts [p_count] number keys stably in [p_direction], in the order
// TsStringsSort gives nodes with those number keys; false when the work
// space cannot be had.
[[nodiscard]] bool TsStringsSortNumberKeys(TsSortNumberKey *x_keys, uindex_t p_count, Sort_type p_direction);
// Sorts [p_count] records ascending, each a 32-bit whole-number key in the
// top half and its item's place below (places distinct and rising in the
// items' order): the stable ascending order of the keys. False when the work
// space cannot be had.
[[nodiscard]] bool TsStringsSortWholeKeys(uint64_t *x_records, uindex_t p_count);
// Sorts [p_count] 32-bit whole-number keys ascending. False when the work
// space cannot be had.
[[nodiscard]] bool TsStringsSortWholeNumbers(uint32_t *x_keys, uindex_t p_count);
// [p_items] in the order of their keys, as new references in a new list
// (free it with TsStringsFreeList).
void TsStringsExecSort(TsExecContext &ctxt, Sort_type p_direction, Sort_type p_type, TsStringRef *p_items,
                       uindex_t p_count, TsExpression *p_by, TsStringRef *&r_items, uindex_t &r_count);

#endif
