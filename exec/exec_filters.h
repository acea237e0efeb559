// The exec-layer Filters module: Base64, gzip compression, the ISO 8859-1
// and Mac Roman tables, URL encoding, UTF-16 text, the MD5 and SHA-1
// digests and the binary encode and decode templates; the workers and their
// script evaluators.

#ifndef TS_EXEC_FILTERS_H
#define TS_EXEC_FILTERS_H

#include "foundation/foundation.h"
#include "foundation/foundation-array.h"
#include "foundation/foundation-unicode.h"
#include "script/exec_context.h"

// [SECTION] Workers: each answers false on failure and adds no error entry.

// Standard alphabet with "=" padding, a line feed after every 72 output
// characters (after the last line too when it is full).
[[nodiscard]] bool TsFiltersBase64Encode(TsDataRef p_data, TsStringRef &r_string);
// Skips every character outside the alphabet; "=", NUL or the end of the
// text ends the data after completing the group being read.
[[nodiscard]] bool TsFiltersBase64Decode(TsStringRef p_string, TsDataRef &r_data);

// gzip data: a fixed 10-byte header, the raw deflate stream at zlib's
// default level, the CRC-32 and the length of [p_source] (little-endian).
[[nodiscard]] bool TsFiltersCompress(TsDataRef p_source, TsDataRef &r_result);
// True when [p_source] starts like gzip data: at least ten bytes, the magic,
// the deflate method and no unknown flags.
bool TsFiltersDecompressCheckHeader(TsDataRef p_source);
// The inflated bytes of gzip data; false when the header fails, an optional
// header field runs past the data, the stream is damaged or cut short, or
// the result differs from the trailer's length or CRC-32.
[[nodiscard]] bool TsFiltersDecompress(TsDataRef p_source, TsDataRef &r_result);

// Every byte through the 256-byte translation table of its direction.
[[nodiscard]] bool TsFiltersIsoToMac(TsDataRef p_source, TsDataRef &r_result);
[[nodiscard]] bool TsFiltersMacToIso(TsDataRef p_source, TsDataRef &r_result);
const byte_t *TsFiltersGetIsoToMacTable();
const byte_t *TsFiltersGetMacToIsoTable();

// Letters, digits and "*-._" as themselves, space as "+", line feed as
// "%0D%0A", every other byte as "%" and two upper-case hex digits; the bytes
// are the text's UTF-8 when [p_use_utf8], else its native characters.
[[nodiscard]] bool TsFiltersUrlEncode(TsStringRef p_string, bool p_use_utf8, TsStringRef &r_result);
// "+" as space, "%" and two hex digits as their byte (an encoded carriage
// return dropped), a carriage return with or without a following line feed
// as one line feed; the result is UTF-8 text when [p_use_utf8].
[[nodiscard]] bool TsFiltersUrlDecode(TsStringRef p_string, bool p_use_utf8, TsStringRef &r_result);

// [SECTION] Binary templates

// One entry of a binary template: a letter, an optional encoding in braces
// and an optional count (digits or "*").
struct TsBinaryTemplateEntry
{
    char_t letter;
    uint32_t count;          // 1 when no count is given; UINT32_MAX for "*"
    bool all;                // the count was "*"
    TsStringEncoding encoding; // native without braces
};

// Reads the entry of [p_template] at [x_position] and moves past it; false
// (the position unchanged) when the braces are not closed or name no known
// encoding. Digit runs past 2^32 - 2 stay at that value.
bool TsU_gettemplate(const char_t *p_template, uindex_t p_length, uindex_t &x_position, TsBinaryTemplateEntry &r_entry);

// [SECTION] Evaluators: a failure sets the status to error, with the error
// number given where there is one.

void TsFiltersEvalBase64Encode(TsExecContext &ctxt, TsDataRef p_data, TsStringRef &r_string);
void TsFiltersEvalBase64Decode(TsExecContext &ctxt, TsStringRef p_string, TsDataRef &r_data);
// kTsExecErrorCompressFailed when compression fails.
void TsFiltersEvalCompress(TsExecContext &ctxt, TsDataRef p_source, TsDataRef &r_result);
// kTsExecErrorDecompressNotGzip when the data is not gzip data, kTsExecErrorDecompressFailed for every later failure.
void TsFiltersEvalDecompress(TsExecContext &ctxt, TsDataRef p_source, TsDataRef &r_result);
void TsFiltersEvalIsoToMac(TsExecContext &ctxt, TsDataRef p_source, TsDataRef &r_result);
void TsFiltersEvalMacToIso(TsExecContext &ctxt, TsDataRef p_source, TsDataRef &r_result);
void TsFiltersEvalUrlEncode(TsExecContext &ctxt, TsStringRef p_string, TsStringRef &r_result);
void TsFiltersEvalUrlDecode(TsExecContext &ctxt, TsStringRef p_string, TsStringRef &r_result);
// The text as UTF-16 data in host order, and back.
void TsFiltersEvalUniEncodeFromNative(TsExecContext &ctxt, TsStringRef p_string, TsDataRef &r_result);
void TsFiltersEvalUniDecodeToNative(TsExecContext &ctxt, TsDataRef p_data, TsStringRef &r_result);
// With a language: multibyte text of the language's character set to
// UTF-16 data, and UTF-16 data to that character set.
void TsFiltersEvalUniEncodeFromEncoding(TsExecContext &ctxt, TsDataRef p_data, TsNameRef p_language, TsDataRef &r_result);
void TsFiltersEvalUniDecodeToEncoding(TsExecContext &ctxt, TsDataRef p_data, TsNameRef p_language, TsDataRef &r_result);
// The raw 16 and 20 digest bytes.
void TsFiltersEvalMD5Digest(TsExecContext &ctxt, TsDataRef p_data, TsDataRef &r_result);
void TsFiltersEvalSHA1Digest(TsExecContext &ctxt, TsDataRef p_data, TsDataRef &r_result);

// Packs [p_values] ([p_value_count] of them) by [p_template]. Errors: kTsExecErrorBinaryEncodeBadValue for
// a bad letter or a value the entry cannot take, kTsExecErrorBinaryEncodeNoValue when the values run out;
// a bad encoding or a result that cannot grow sets the error status alone.
void TsFiltersEvalBinaryEncode(TsExecContext &ctxt, TsStringRef p_template, TsValueRef *p_values,
                               uindex_t p_value_count, TsDataRef &r_data);
// Unpacks [p_data] (null: none) by [p_template] into [r_slots], which the
// caller gives as [p_slot_count] nulls; a slot stays null when its entry is
// skipped or finds too little data. [r_produced] counts the slots filled or
// skipped by an "x" entry. Errors: kTsExecErrorBinaryDecodeData for no data or a repeat with no slot,
// kTsExecErrorBinaryDecodeNoVariable when an entry finds no slot, kTsExecErrorBinaryDecodeBadLetter for a bad letter; a bad encoding sets
// the error status alone. The caller releases the filled slots.
void TsFiltersEvalBinaryDecode(TsExecContext &ctxt, TsStringRef p_template, TsDataRef p_data, TsValueRef *r_slots,
                               uindex_t p_slot_count, uindex_t &r_produced);

#endif
