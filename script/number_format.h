// Numbers to text and text to numbers: the number format and the formatting
// of reals under it, the integer and real scanners every parser sits on, the
// fixed-width list parsers (points, rectangles) and a few fixed conversions.
// All of them read native 8-bit text; none of them raises a script error.

#ifndef TS_SCRIPT_NUMBER_FORMAT_H
#define TS_SCRIPT_NUMBER_FORMAT_H

#include "foundation/foundation.h"

// The default number format (kTsNumberFormatDefaultWidth ...) and the
// formatter itself live in foundation, which saved values use too.

// [SECTION] Number format

// Reads the format text [p_format] ("0.00##" and the like) into its three
// counts: [r_width] the minimum field width, [r_trailing] the most digits after
// the point, [r_force] the digits after the point always shown. Never fails.
void TsU_setnumberformat(TsStringRef p_format, uint16_t &r_width, uint16_t &r_trailing, uint16_t &r_force);
void TsU_setnumberformat(const char_t *p_chars, uindex_t p_length, uint16_t &r_width, uint16_t &r_trailing, uint16_t &r_force);

// The text of the format [p_width], [p_trailing], [p_force]: made of "0", "."
// and "#" only. False only when memory runs out.
bool TsU_getnumberformat(uint16_t p_width, uint16_t p_trailing, uint16_t p_force, TsStringRef &r_format);

// [SECTION] Formatting reals

// TsNativeCharsFormatReal returning the text's length: 0 and an unchanged
// buffer when memory runs out.
uint32_t TsU_r8tos(char *&x_buffer, uint32_t &x_size, double p_number, uint16_t p_width, uint16_t p_trailing, uint16_t p_force);
// TsStringFormatReal.
[[nodiscard]] bool TsU_r8tos(double p_number, uint16_t p_width, uint16_t p_trailing, uint16_t p_force, TsStringRef &r_string);

// [SECTION] Scanners

// Reads an integer at [x_chars] ([x_length] characters left) and advances
// both past what it consumed: white space, a sign, decimal digits ("0x" hex,
// or octal after "0" when [p_octals]), then white space and one [p_delimiter]
// (0: none). [p_reals] rounds a fraction half away from zero on its first
// digit; without it only a point followed by zeros is accepted. [r_done] is
// false when no number ended cleanly there.
int32_t TsU_strtol(const char_t *&x_chars, uint32_t &x_length, char_t p_delimiter, bool &r_done, bool p_reals = false, bool p_octals = false);
// True when [p_string] begins with an integer (after white space) followed by
// white space or nothing; the integer goes to [r_value].
bool TsU_strtol(TsStringRef p_string, int32_t &r_value);

// True only when the whole of [p_string], white space around it aside, is a
// number: an integer (decimal, "0x" hex, octal with [p_octals]) or anything
// strtod reads.
[[nodiscard]] bool TsU_stor8(TsStringRef p_string, double &r_number, bool p_octals = false);
[[nodiscard]] bool TsU_stor8(const char_t *p_chars, uindex_t p_length, double &r_number, bool p_octals = false);
[[nodiscard]] bool TsU_stor8(const TsString &p_string, double &r_number, bool p_octals = false);

// The cursor form of TsU_stor8 for a number inside a delimited list: the
// cursor moves past the number, following white space and one delimiter.
double TsU_strtor8(const char_t *&x_chars, uint32_t &x_length, char_t p_delimiter, bool &r_done, bool p_octals = false);

// [SECTION] Fixed-width parsers
// Each succeeds only when every component was read and nothing is left over.
// The 16-bit forms keep the low 16 bits of larger values.

[[nodiscard]] bool TsU_stoi2(TsStringRef p_string, int16_t &r_value);
[[nodiscard]] bool TsU_stoui2(TsStringRef p_string, uint16_t &r_value);
[[nodiscard]] bool TsU_stoi4(TsStringRef p_string, int32_t &r_value);
[[nodiscard]] bool TsU_stoi4(const char_t *p_chars, uindex_t p_length, int32_t &r_value);
[[nodiscard]] bool TsU_stoi4(const TsString &p_string, int32_t &r_value);
[[nodiscard]] bool TsU_stoui4(TsStringRef p_string, uint32_t &r_value);
[[nodiscard]] bool TsU_stoui4(const char_t *p_chars, uindex_t p_length, uint32_t &r_value);
[[nodiscard]] bool TsU_stoui4(const TsString &p_string, uint32_t &r_value);
// "x,y".
[[nodiscard]] bool TsU_stoi2x2(TsStringRef p_string, int16_t &r_a, int16_t &r_b);
// "a,b,c,d".
[[nodiscard]] bool TsU_stoi2x4(TsStringRef p_string, int16_t &r_a, int16_t &r_b, int16_t &r_c, int16_t &r_d);
[[nodiscard]] bool TsU_stoi4x4(TsStringRef p_string, int32_t &r_a, int32_t &r_b, int32_t &r_c, int32_t &r_d);
// "a,b" as unsigned 32-bit numbers.
[[nodiscard]] bool TsU_stoui4x2(TsStringRef p_string, uint32_t &r_a, uint32_t &r_b);
// "true" or "false" in any letter case.
[[nodiscard]] bool TsU_stob(TsStringRef p_string, bool &r_value);

// [SECTION] Fixed conversions

// The wrap operator: [p_a] wrapped into 1 ... |[p_b]| (-1 ... -|[p_b]| for a
// negative [p_a]); 0 stays 0.
double TsU_fwrap(double p_a, double p_b);
// Fixed-point values of stack files, with the scale 65535.
double TsU_i4tor8(int32_t p_value);
int32_t TsU_r8toi4(double p_value);
// The big-endian 80-bit extended real of audio files at [p_bytes] (10 bytes).
double TsU_stoIEEE(const uint8_t *p_bytes);

#endif
