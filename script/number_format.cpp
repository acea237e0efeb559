// Number formatting and parsing over native text: the number format, reals to
// text under it, the integer scanner every parser sits on, the real parser and
// the comma-separated integer lists. Reals go through the C library's "%f" and
// strtod, so the engine must run with the "C" numeric locale.

#include "script/number_format.h"

#include "script/native_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// [SECTION] Characters of number texts

namespace
{

// The ASCII white space of number texts; bytes of 128 and above are never
// white space or digits, whatever the C library's locale says.
inline bool TsNumberCharIsSpace(char_t p_char)
{
    // The range from tab to carriage return also takes in line feed, vertical tab and form feed,
    // which lie between them in ASCII.
    return p_char == ' ' || (p_char >= '\t' && p_char <= '\r');
}

inline bool TsNumberCharIsDigit(char_t p_char)
{
    return p_char >= '0' && p_char <= '9';
}

inline bool TsNumberCharIsHexDigit(char_t p_char)
{
    return TsNumberCharIsDigit(p_char) || (p_char >= 'a' && p_char <= 'f') || (p_char >= 'A' && p_char <= 'F');
}

// Real texts are read from at most this many characters (a buffer of 384).
constexpr uindex_t kTsRealTextMaximum = 383;

} // namespace

// [SECTION] Number format

void TsU_setnumberformat(const char_t *p_chars, uindex_t p_length, uint16_t &r_width, uint16_t &r_trailing, uint16_t &r_force)
{
    // Widths are 16-bit; a longer text is measured by its first 65535 characters.
    if (p_length > 0xFFFF)
        p_length = 0xFFFF;
    // The width starts as the length of the whole text, the point included: "0.00##" gives 6.
    r_width = uint16_t(p_length);
    r_trailing = 0;
    r_force = 0;

    // Without a point the text is all width, so "000" gives 3, 0 and 0. An empty text ends here
    // too, with three zeros.
    const void *t_point = memchr(p_chars, '.', p_length);
    if (t_point == nullptr)
        return;
    uindex_t t_index = uindex_t(static_cast<const char_t *>(t_point) - p_chars);
    // A point with nothing after it takes no room in the field: "000." has the width 3, like
    // "000".
    if (t_index + 1 == p_length)
        r_width--;

    // Whatever stands between the point and the first '#' counts as a forced digit. In "0.00##"
    // the point is at index 1 and i stops at 4, so the force is 4 - 1 - 1 = 2.
    uindex_t i = t_index + 1;
    while (i < p_length && p_chars[i] != '#')
        i++;
    r_force = uint16_t(i - t_index - 1);
    while (i < p_length && p_chars[i] == '#')
        i++;
    // Counted from the point again, not from the first '#', so the forced digits are included and
    // the result is never below r_force: 6 - 1 - 1 = 4 for "0.00##".
    r_trailing = uint16_t(i - t_index - 1);
}

void TsU_setnumberformat(TsStringRef p_format, uint16_t &r_width, uint16_t &r_trailing, uint16_t &r_force)
{
    TsNativeText t_text(p_format);
    TsU_setnumberformat(t_text.Chars(), t_text.Length(), r_width, r_trailing, r_force);
}

// Builds the text that TsU_setnumberformat reads back: 6, 4 and 2 give one zero, the point, two
// zeros and two '#', which is "0.00##".
bool TsU_getnumberformat(uint16_t p_width, uint16_t p_trailing, uint16_t p_force, TsStringRef &r_format)
{
    uint32_t t_zeros = p_width;
    // The width includes the point and the trailing digits, so the zeros before the point are what
    // remains. A width too small for them leaves none (2, 4, 0 gives ".####") instead of wrapping
    // below zero.
    if (p_trailing != 0)
        t_zeros = p_width > uint32_t(p_trailing) + 1 ? p_width - p_trailing - 1 : 0;
    // Held to p_trailing, or the count of '#' below, p_trailing - t_forced, would wrap to a huge
    // length.
    uint32_t t_forced = p_trailing != 0 ? (p_force < p_trailing ? p_force : p_trailing) : 0;
    uint32_t t_length = t_zeros + (p_trailing != 0 ? 1 + p_trailing : 0);

    void *t_block;
    if (!TsMemoryAllocate(size_t(t_length) + 1, t_block))
        return false;
    char_t *t_chars = static_cast<char_t *>(t_block);
    memset(t_chars, '0', t_zeros);
    if (p_trailing != 0)
    {
        t_chars[t_zeros] = '.';
        memset(t_chars + t_zeros + 1, '0', t_forced);
        memset(t_chars + t_zeros + 1 + t_forced, '#', p_trailing - t_forced);
    }
    t_chars[t_length] = 0;
    // The string takes the block over only when it is made; after a failure the block is still
    // owned here and must be freed.
    if (!TsStringCreateWithNativeCharsAndRelease(t_chars, t_length, r_format))
    {
        TsMemoryDeallocate(t_chars);
        return false;
    }
    return true;
}

// [SECTION] Formatting reals

uint32_t TsU_r8tos(char *&x_buffer, uint32_t &x_size, double p_number, uint16_t p_width, uint16_t p_trailing, uint16_t p_force)
{
    uint32_t t_length;
    // t_length is read only after a success, since a failure may leave it unset.
    if (!TsNativeCharsFormatReal(p_number, p_width, p_trailing, p_force, x_buffer, x_size, t_length))
        return 0;
    return t_length;
}

bool TsU_r8tos(double p_number, uint16_t p_width, uint16_t p_trailing, uint16_t p_force, TsStringRef &r_string)
{
    return TsStringFormatReal(p_number, p_width, p_trailing, p_force, r_string);
}

// [SECTION] Scanners

int32_t TsU_strtol(const char_t *&x_chars, uint32_t &x_length, char_t p_delimiter, bool &r_done, bool p_reals, bool p_octals)
{
    r_done = false;
    // s and l are the working cursor, and t_commit refers to them. Its destructor writes them back
    // on every return, so a caller that wants to read the same text again must save the start
    // itself, as TsU_strtor8 does.
    const char_t *s = x_chars;
    uint32_t l = x_length;
    // The cursor advances in place as the scan goes, whatever the outcome.
    struct Commit
    {
        const char_t *&chars;
        uint32_t &length;
        const char_t *&s;
        uint32_t &l;
        ~Commit() { chars = s; length = l; }
    } t_commit{x_chars, x_length, s, l};

    while (l != 0 && TsNumberCharIsSpace(*s))
        s++, l--;
    // Empty or blank text leaves here with r_done still false, which tells it from a real 0. A
    // sign with nothing after it does the same below.
    if (l == 0)
        return 0;

    bool t_negative = false;
    if (*s == '-' || *s == '+')
    {
        t_negative = *s == '-';
        s++, l--;
        if (l == 0)
            return 0;
    }
    // Measured after the sign, so that the point branch can refuse a point that is the only
    // character left.
    uint32_t t_start_length = l;

    uint32_t t_base = 10;
    // At least one character must follow the "0x". A bare "0x" is read as decimal instead and
    // fails at the 'x'.
    if (*s == '0' && l > 2 && (s[1] == 'x' || s[1] == 'X'))
    {
        t_base = 16;
        s += 2, l -= 2;
    }
    else if (p_octals && *s == '0')
    {
        // The zero is consumed as the prefix. For "0" alone nothing is left, the loop does not
        // run, and the test after it reports a finished 0.
        t_base = 8;
        s++, l--;
    }

    uint32_t t_value = 0;
    while (l != 0)
    {
        char_t c = *s;
        if (TsNumberCharIsDigit(c))
        {
            uint32_t t_digit = uint32_t(c - '0');
            // Decimal and octal values stay below 2^31: the test is on the
            // value before the digit, so 2147483640 is the largest accepted.
            if (t_base < 16 && int64_t(t_value) > int64_t(2147483647u / t_base) - int64_t(t_digit))
                return 0;
            t_value = t_value * t_base + t_digit;
        }
        else if (t_base == 16 && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
        {
            // Hexadecimal values wrap in 32 bits.
            t_value = t_value * 16 + uint32_t((c | 0x20) - 'a' + 10);
        }
        else if (TsNumberCharIsSpace(c))
        {
            // White space ends the number even when other text follows: "12 abc" gives 12 with
            // r_done true and the cursor on the 'a'. Callers that want the whole text used must
            // check the remaining length.
            while (l != 0 && TsNumberCharIsSpace(*s))
                s++, l--;
            if (l != 0 && p_delimiter != 0 && *s == p_delimiter)
            {
                s++, l--;
                while (l != 0 && TsNumberCharIsSpace(*s))
                    s++, l--;
            }
            r_done = true;
            break;
        }
        else if (p_delimiter != 0 && c == p_delimiter)
        {
            s++, l--;
            while (l != 0 && TsNumberCharIsSpace(*s))
                s++, l--;
            r_done = true;
            break;
        }
        else if (c == '.')
        {
            if (t_start_length < 2)
                return 0;
            s++, l--;
            if (p_reals)
            {
                // Only the first fraction digit decides, the rest being skipped: 2.49 stays 2 and
                // 2.5 becomes 3. The sign is applied later, so -2.5 becomes -3.
                if (l != 0 && *s > '4')
                    t_value++;
                while (l != 0 && TsNumberCharIsDigit(*s))
                    s++, l--;
            }
            else
            {
                // "3.00" is used up and gives 3. In "3.05" the scan stops on the 5, which is no
                // valid end, so the number is refused and TsU_stor8 can read it as a real.
                while (l != 0 && *s == '0')
                    s++, l--;
            }
            if (l == 0)
                r_done = true;
            else if (p_delimiter != 0 && *s == p_delimiter)
            {
                s++, l--;
                while (l != 0 && TsNumberCharIsSpace(*s))
                    s++, l--;
                r_done = true;
            }
            else if (TsNumberCharIsSpace(*s))
            {
                while (l != 0 && TsNumberCharIsSpace(*s))
                    s++, l--;
                r_done = true;
            }
            else
                return 0;
            break;
        }
        else
            return 0;
        s++, l--;
    }
    // Digits that run to the end of the text leave the loop without setting r_done, so that ending
    // is recorded here.
    if (l == 0)
        r_done = true;

    // Negated as unsigned, where wrapping is defined. A hexadecimal 0xFFFFFFFF comes out as -1 in
    // the same 32 bits.
    return int32_t(t_negative ? 0u - t_value : t_value);
}

bool TsU_strtol(TsStringRef p_string, int32_t &r_value)
{
    TsNativeText t_text(p_string);
    const char_t *t_chars = t_text.Chars();
    uint32_t t_length = t_text.Length();
    bool t_done;
    int32_t t_value = TsU_strtol(t_chars, t_length, 0, t_done);
    // The characters left over are not checked, unlike in TsU_stoi4, so "12 abc" succeeds with 12.
    // On failure r_value is untouched.
    if (!t_done)
        return false;
    r_value = t_value;
    return true;
}

// Whether the real text at [p_chars] (white space skipped already) must not
// go to strtod: a sign in second place ("+-5", "5-"), or an "x" there that is
// not followed by a hexadecimal digit ("0x", "0xg").
static bool TsRealTextIsRejected(const char_t *p_chars, uint32_t p_length)
{
    if (p_length < 2)
        return false;
    // Only the second character is looked at, so the sign of an exponent, as in "1e-5", passes. A
    // bare "0x" has to be stopped here because strtod would read its "0" and stop before the 'x'.
    char_t t_second = p_chars[1];
    if (t_second == '+' || t_second == '-')
        return true;
    if (t_second == 'x' || t_second == 'X')
        return p_length < 3 || !TsNumberCharIsHexDigit(p_chars[2]);
    return false;
}

// Reads a real with strtod from at most 383 characters of [p_chars]; gives the
// number of characters it read (0: none).
static uint32_t TsRealTextRead(const char_t *p_chars, uint32_t p_length, double &r_number)
{
    // strtod needs a terminating zero, which the caller's characters may lack, so they are copied
    // with one more byte for it.
    char t_buffer[kTsRealTextMaximum + 1];
    uint32_t t_count = p_length < kTsRealTextMaximum ? p_length : kTsRealTextMaximum;
    memcpy(t_buffer, p_chars, t_count);
    t_buffer[t_count] = 0;
    char *t_end;
    r_number = strtod(t_buffer, &t_end);
    // strtod leaves t_end at the start when it converts nothing, which gives the 0 that callers
    // test for.
    return uint32_t(t_end - t_buffer);
}

// Tries the integer scanner first, which alone knows octal, and turns to strtod only when that
// gives up: "12" ends in the first step, "1.5" and "1e3" in the second.
bool TsU_stor8(const char_t *p_chars, uindex_t p_length, double &r_number, bool p_octals)
{
    const char_t *s = p_chars;
    uint32_t l = p_length;
    bool t_done;
    int32_t t_integer = TsU_strtol(s, l, 0, t_done, false, p_octals);
    if (t_done)
    {
        // For "12 abc" the scan is done with three characters left, so the answer is false
        // although r_number has been set to 12.
        r_number = t_integer;
        return l == 0;
    }

    // The failed scan has moved s and l, so the second reading starts again from the arguments.
    s = p_chars;
    l = p_length < kTsRealTextMaximum ? p_length : kTsRealTextMaximum;
    while (l != 0 && TsNumberCharIsSpace(*s))
        s++, l--;
    if (l == 0 || TsRealTextIsRejected(s, l))
        return false;

    // Kept apart from r_number until the trailing text has been checked, so "1.5 2" fails without
    // changing it.
    double t_number;
    uint32_t t_read = TsRealTextRead(s, l, t_number);
    if (t_read == 0)
        return false;
    s += t_read, l -= t_read;
    while (l != 0 && TsNumberCharIsSpace(*s))
        s++, l--;
    if (l != 0)
        return false;
    r_number = t_number;
    return true;
}

bool TsU_stor8(TsStringRef p_string, double &r_number, bool p_octals)
{
    TsNativeText t_text(p_string);
    return TsU_stor8(t_text.Chars(), t_text.Length(), r_number, p_octals);
}

bool TsU_stor8(const TsString &p_string, double &r_number, bool p_octals)
{
    // A string without characters may give a null pointer; the scanners get a valid empty text
    // instead.
    return TsU_stor8(reinterpret_cast<const char_t *>(p_string.getstring() != nullptr ? p_string.getstring() : ""),
                     p_string.getlength(), r_number, p_octals);
}

double TsU_strtor8(const char_t *&x_chars, uint32_t &x_length, char_t p_delimiter, bool &r_done, bool p_octals)
{
    // TsU_strtol moves the caller's cursor even when it fails, so the start is kept for the strtod
    // reading. With "1.5,2" and a comma, the scan stops at the 5, the cursor goes back, strtod
    // takes three characters and the comma is skipped, leaving "2".
    const char_t *t_start = x_chars;
    uint32_t t_start_length = x_length;
    int32_t t_integer = TsU_strtol(x_chars, x_length, p_delimiter, r_done, false, p_octals);
    if (r_done)
        return t_integer;

    x_chars = t_start;
    x_length = t_start_length;
    while (x_length != 0 && TsNumberCharIsSpace(*x_chars))
        x_chars++, x_length--;
    // r_done is still false from the integer scan, so this 0 and the one below mean failure.
    if (x_length == 0 || TsRealTextIsRejected(x_chars, x_length))
        return 0;

    double t_number;
    uint32_t t_read = TsRealTextRead(x_chars, x_length, t_number);
    if (t_read == 0)
        return 0;
    x_chars += t_read, x_length -= t_read;
    while (x_length != 0 && TsNumberCharIsSpace(*x_chars))
        x_chars++, x_length--;
    // The delimiter is optional: a number followed by something else is still done, with the
    // cursor on what follows.
    if (x_length != 0 && p_delimiter != 0 && *x_chars == p_delimiter)
        x_chars++, x_length--;
    r_done = true;
    return t_number;
}

// [SECTION] Fixed-width parsers

// Reads [p_count] integers separated by commas from the whole of [p_text];
// the last is read without a delimiter, so a trailing comma fails.
static bool TsIntegerListRead(const TsNativeText &p_text, uint32_t p_count, bool p_reals, int32_t *r_values)
{
    const char_t *s = p_text.Chars();
    uint32_t l = p_text.Length();
    for (uint32_t i = 0; i < p_count; i++)
    {
        bool t_done;
        // Each number but the last takes its comma with it, leaving the cursor at the next one.
        // For "10" with two expected, the first reading uses up the text and the second finds
        // nothing and fails.
        r_values[i] = TsU_strtol(s, l, i + 1 < p_count ? ',' : 0, t_done, p_reals, false);
        if (!t_done)
            return false;
    }
    // Catches what follows the last number after white space, as in "1,2 3".
    return l == 0;
}

bool TsU_stoi2(TsStringRef p_string, int16_t &r_value)
{
    int32_t t_value;
    if (!TsIntegerListRead(TsNativeText(p_string), 1, true, &t_value))
        return false;
    // Keeps the low 16 bits: 70000 becomes 70000 - 65536 = 4464.
    r_value = int16_t(t_value);
    return true;
}

bool TsU_stoui2(TsStringRef p_string, uint16_t &r_value)
{
    // A number past the 16 bits is not one: it never wraps to a small one.
    int32_t t_value;
    if (!TsIntegerListRead(TsNativeText(p_string), 1, true, &t_value) || t_value < 0 || t_value > UINT16_MAX)
        return false;
    r_value = uint16_t(t_value);
    return true;
}

// Fractions are not rounded here as they are in the list forms: "3.0" gives 3 but "3.5" fails.
bool TsU_stoi4(const char_t *p_chars, uindex_t p_length, int32_t &r_value)
{
    const char_t *s = p_chars;
    uint32_t l = p_length;
    bool t_done;
    int32_t t_value = TsU_strtol(s, l, 0, t_done, false, false);
    if (!t_done || l != 0)
        return false;
    r_value = t_value;
    return true;
}

bool TsU_stoi4(TsStringRef p_string, int32_t &r_value)
{
    TsNativeText t_text(p_string);
    return TsU_stoi4(t_text.Chars(), t_text.Length(), r_value);
}

bool TsU_stoi4(const TsString &p_string, int32_t &r_value)
{
    return TsU_stoi4(reinterpret_cast<const char_t *>(p_string.getstring() != nullptr ? p_string.getstring() : ""),
                     p_string.getlength(), r_value);
}

// Goes through the signed parser and keeps its 32 bits, so "-1" and "0xFFFFFFFF" both give
// 4294967295. Decimal texts are held to the signed scanner's limit.
bool TsU_stoui4(const char_t *p_chars, uindex_t p_length, uint32_t &r_value)
{
    int32_t t_value;
    if (!TsU_stoi4(p_chars, p_length, t_value))
        return false;
    r_value = uint32_t(t_value);
    return true;
}

bool TsU_stoui4(TsStringRef p_string, uint32_t &r_value)
{
    TsNativeText t_text(p_string);
    return TsU_stoui4(t_text.Chars(), t_text.Length(), r_value);
}

bool TsU_stoui4(const TsString &p_string, uint32_t &r_value)
{
    return TsU_stoui4(reinterpret_cast<const char_t *>(p_string.getstring() != nullptr ? p_string.getstring() : ""),
                      p_string.getlength(), r_value);
}

bool TsU_stoi2x2(TsStringRef p_string, int16_t &r_a, int16_t &r_b)
{
    // Read into locals first, because TsIntegerListRead may fill some values before it fails; the
    // results change only on success.
    int32_t t_values[2];
    if (!TsIntegerListRead(TsNativeText(p_string), 2, true, t_values))
        return false;
    r_a = int16_t(t_values[0]);
    r_b = int16_t(t_values[1]);
    return true;
}

bool TsU_stoi4x4(TsStringRef p_string, int32_t &r_a, int32_t &r_b, int32_t &r_c, int32_t &r_d)
{
    int32_t t_values[4];
    if (!TsIntegerListRead(TsNativeText(p_string), 4, true, t_values))
        return false;
    r_a = t_values[0];
    r_b = t_values[1];
    r_c = t_values[2];
    r_d = t_values[3];
    return true;
}

bool TsU_stoi2x4(TsStringRef p_string, int16_t &r_a, int16_t &r_b, int16_t &r_c, int16_t &r_d)
{
    // Reads all four at full width, then cuts each to its low 16 bits.
    int32_t a, b, c, d;
    if (!TsU_stoi4x4(p_string, a, b, c, d))
        return false;
    r_a = int16_t(a);
    r_b = int16_t(b);
    r_c = int16_t(c);
    r_d = int16_t(d);
    return true;
}

bool TsU_stoui4x2(TsStringRef p_string, uint32_t &r_a, uint32_t &r_b)
{
    int32_t t_values[2];
    if (!TsIntegerListRead(TsNativeText(p_string), 2, true, t_values))
        return false;
    r_a = uint32_t(t_values[0]);
    r_b = uint32_t(t_values[1]);
    return true;
}

bool TsU_stob(TsStringRef p_string, bool &r_value)
{
    TsNativeText t_text(p_string);
    uindex_t t_length = t_text.Length();
    const char_t *t_chars = t_text.Chars();
    // The length alone picks the one word that could match, so a single comparison loop serves
    // both and its index stays inside the word.
    const char *t_word = t_length == 4 ? "true" : t_length == 5 ? "false" : nullptr;
    if (t_word == nullptr)
        return false;
    for (uindex_t i = 0; i < t_length; i++)
        if (TsNativeCharLowercase(t_chars[i]) != char_t(t_word[i]))
            return false;
    // Every letter has matched by now, so the length tells which word it was.
    r_value = t_length == 4;
    return true;
}

// [SECTION] Fixed conversions

double TsU_fwrap(double p_a, double p_b)
{
    double t_b = fabs(p_b);
    // Shifting by one before and after makes the range start at 1, not 0. With 5 as p_b, 7 gives
    // fmod(6, 5) + 1 = 2, and 5 gives fmod(4, 5) + 1 = 5.
    if (p_a >= 0)
        return fmod(p_a - 1, t_b) + 1;
    // The mirror image for negative values: -7 with 5 gives -(fmod(6, 5) + 1) = -2.
    return -(fmod(-1 - p_a, t_b) + 1);
}

double TsU_i4tor8(int32_t p_value)
{
    return p_value / 65535.0;
}

int32_t TsU_r8toi4(double p_value)
{
    // The conversion cuts toward zero, so 0.5 gives 32767 from 32767.5. The product must fit in 32
    // bits, as the language leaves a larger one undefined.
    return int32_t(p_value * 65535);
}

double TsU_stoIEEE(const uint8_t *p_bytes)
{
    // Sign and 15-bit exponent, then the 64-bit mantissa with its explicit
    // integer bit, all big-endian.
    int32_t t_exponent = ((p_bytes[0] & 0x7F) << 8) | p_bytes[1];
    // Each byte is widened to unsigned before its shift, since a byte of 128 or more shifted by 24
    // would overflow a signed int.
    uint32_t t_high = uint32_t(p_bytes[2]) << 24 | uint32_t(p_bytes[3]) << 16 | uint32_t(p_bytes[4]) << 8 | p_bytes[5];
    uint32_t t_low = uint32_t(p_bytes[6]) << 24 | uint32_t(p_bytes[7]) << 16 | uint32_t(p_bytes[8]) << 8 | p_bytes[9];

    // The exponent bias is 16383 and the lowest bit of the high word is worth 2^-31, hence 16414;
    // the low word lies 32 bits further down, hence 16446. For 44100 the exponent is 16398 and the
    // high word 0xAC440000, and scaling by 2^-16 gives 0xAC44, which is 44100.
    double t_value;
    if (t_exponent == 0 && t_high == 0 && t_low == 0)
        t_value = 0;
    else if (t_exponent == 0x7FFF)
        t_value = HUGE_VAL;
    else
        t_value = ldexp(double(t_high), t_exponent - 16414) + ldexp(double(t_low), t_exponent - 16446);
    // The sign is applied last, so it reaches infinity and zero as well.
    return (p_bytes[0] & 0x80) != 0 ? -t_value : t_value;
}
