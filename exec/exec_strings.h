// The exec-layer Strings module, text operations: the operator operations
// (concatenation, contains, begins and ends with, the ASCII and byte
// tests), case and character codes, encodings and normalisation, code point
// properties, length, the offset and is-among families, replace, the
// regular-expression functions, format, merge and split.

#ifndef TS_EXEC_STRINGS_H
#define TS_EXEC_STRINGS_H

#include "foundation/foundation.h"
#include "foundation/foundation-array.h"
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
    kTsStringsChunkLine = 59,
    kTsStringsChunkParagraph = 60,
    kTsStringsChunkSentence = 61,
    kTsStringsChunkItem = 62,
    kTsStringsChunkTrueWord = 63,
    kTsStringsChunkWord = 64,
    kTsStringsChunkToken = 65,
    kTsStringsChunkCodepoint = 67,
    kTsStringsChunkCodeunit = 68,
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
bool TsStringsSplit(TsStringRef p_string, TsStringRef p_separator, TsStringRef *&r_pieces, uindex_t &r_count);
bool TsStringsSplit(TsStringRef p_string, codepoint_t p_separator, TsStringRef *&r_pieces, uindex_t &r_count);
void TsStringsFreeList(TsStringRef *p_list, uindex_t p_count);

#endif
