// String formatting: printf directives handed to the C library one segment
// at a time, with "%@" and "%*@" inserting the text of foundation values
// between those segments without passing it through the C library; and reals
// as text under a number format.

#include "foundation/foundation-private.h"

#include <cmath>
#include <cstdio>
#include <cstring>

bool TsNativeCharsFormatV(const char *p_format, va_list p_args, char_t *&r_chars, uindex_t &r_count)
{
    va_list t_measure;
    va_copy(t_measure, p_args);
    int t_length = vsnprintf(nullptr, 0, p_format, t_measure);
    va_end(t_measure);
    if (t_length < 0)
        return false;

    char *t_buffer;
    if (!TsMemoryNewArray(uindex_t(t_length) + 1, t_buffer))
        return false;
    va_list t_print;
    va_copy(t_print, p_args);
    int t_written = vsnprintf(t_buffer, size_t(t_length) + 1, p_format, t_print);
    va_end(t_print);
    if (t_written != t_length)
    {
        TsMemoryDeleteArray(t_buffer);
        return false;
    }
    r_chars = reinterpret_cast<char_t *>(t_buffer);
    r_count = uindex_t(t_length);
    return true;
}

namespace
{
// What one "%" directive takes from the argument list.
enum class Argument
{
    kNone,    // "%%"
    kInt,
    kLong,    // "l", "z", "j", "t" and pointers: 64-bit on this host
    kLongLong,
    kDouble,
    kLongDouble,
    kPointer,
};

struct Directive
{
    const char *end;    // first character after the directive
    int stars;          // "*" widths and precisions, one int each
    bool value;         // "%@" or "%*@"
    bool ranged;        // "%*@"
    Argument argument;
    const char *int64;  // the "I64" of the directive, which the C library spells "ll"
};
} // namespace

// Parses the directive at [p_format], which points at a "%".
static Directive __TsFormatParseDirective(const char *p_format)
{
    Directive t_directive{p_format + 1, 0, false, false, Argument::kInt, nullptr};
    const char *p = p_format + 1;

    // The value directives: "%@", "%*@" and "%0*@".
    const char *q = p;
    if (*q == '0')
        q++;
    bool t_star = false;
    if (*q == '*')
    {
        t_star = true;
        q++;
    }
    if (*q == '@' && (t_star || q == p))
    {
        t_directive.end = q + 1;
        t_directive.value = true;
        t_directive.ranged = t_star;
        return t_directive;
    }

    while (*p != '\0' && strchr("-+ #0'", *p) != nullptr)
        p++;
    if (*p == '*')
    {
        t_directive.stars++;
        p++;
    }
    else
        while (*p >= '0' && *p <= '9')
            p++;
    if (*p == '.')
    {
        p++;
        if (*p == '*')
        {
            t_directive.stars++;
            p++;
        }
        else
            while (*p >= '0' && *p <= '9')
                p++;
    }

    int t_longs = 0;
    bool t_wide = false, t_long_double = false, t_int64 = false;
    for (;;)
    {
        if (*p == 'l')
            t_longs++, p++;
        else if (*p == 'h')
            p++;
        else if (*p == 'z' || *p == 'j' || *p == 't' || *p == 'q')
            t_wide = true, p++;
        else if (*p == 'L')
            t_long_double = true, p++;
        else if (p[0] == 'I' && p[1] == '6' && p[2] == '4')
            t_int64 = true, t_directive.int64 = p, p += 3;
        else
            break;
    }

    char t_conversion = *p;
    if (t_conversion != '\0')
        p++;
    t_directive.end = p;
    switch (t_conversion)
    {
    case '%':
    case '\0':
        t_directive.argument = Argument::kNone;
        break;
    case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A':
        t_directive.argument = t_long_double ? Argument::kLongDouble : Argument::kDouble;
        break;
    case 's': case 'p': case 'n':
        t_directive.argument = Argument::kPointer;
        break;
    default:
        if (t_longs >= 2 || t_int64)
            t_directive.argument = Argument::kLongLong;
        else if (t_longs == 1 || t_wide)
            t_directive.argument = Argument::kLong;
        else
            t_directive.argument = Argument::kInt;
        break;
    }
    return t_directive;
}

// Moves [x_args] past what [p_directive] takes.
static void __TsFormatSkipArguments(const Directive &p_directive, va_list &x_args)
{
    for (int i = 0; i < p_directive.stars; i++)
        (void)va_arg(x_args, int);
    switch (p_directive.argument)
    {
    case Argument::kNone: break;
    case Argument::kInt: (void)va_arg(x_args, int); break;
    case Argument::kLong: (void)va_arg(x_args, long); break;
    case Argument::kLongLong: (void)va_arg(x_args, long long); break;
    case Argument::kDouble: (void)va_arg(x_args, double); break;
    case Argument::kLongDouble: (void)va_arg(x_args, long double); break;
    case Argument::kPointer: (void)va_arg(x_args, void *); break;
    }
}

// The text "%@" inserts for [p_value], with a new reference.
static bool __TsFormatCopyValueText(TsValueRef p_value, TsStringRef &r_text)
{
    switch (TsValueGetTypeCode(p_value))
    {
    case kTsValueTypeCodeString:
        r_text = TsValueRetain(static_cast<TsStringRef>(p_value));
        return true;
    case kTsValueTypeCodeName:
        r_text = TsValueRetain(TsNameGetString(static_cast<TsNameRef>(p_value)));
        return true;
    case kTsValueTypeCodeNumber:
    {
        TsNumberRef t_number = static_cast<TsNumberRef>(p_value);
        char t_buffer[512];
        if (TsNumberIsInteger(t_number))
            snprintf(t_buffer, sizeof(t_buffer), "%d", TsNumberFetchAsInteger(t_number));
        else
            snprintf(t_buffer, sizeof(t_buffer), "%f", TsNumberFetchAsReal(t_number));
        return TsStringCreateWithCString(t_buffer, r_text);
    }
    default:
        return TsValueCopyDescription(p_value, r_text);
    }
}

static bool __TsFormatAppendValue(TsStringRef p_buffer, TsValueRef p_value, const TsRange *p_range)
{
    // A missing value inserts nothing.
    if (p_value == nullptr)
        return true;
    TsStringRef t_text;
    if (!__TsFormatCopyValueText(p_value, t_text))
        return false;
    bool t_success;
    if (p_range != nullptr)
        t_success = TsStringAppendSubstring(p_buffer, t_text, *p_range);
    else
        t_success = TsStringAppend(p_buffer, t_text);
    TsValueRelease(t_text);
    return t_success;
}

// Formats into the mutable [p_buffer]; [x_args] is consumed as it goes.
static bool __TsFormatInto(TsStringRef p_buffer, const char *p_format, va_list &x_args)
{
    char *t_segment = nullptr;
    size_t t_segment_capacity = 0;
    bool t_success = true;

    const char *p = p_format;
    while (t_success && *p != '\0')
    {
        Directive t_directive{p, 0, false, false, Argument::kNone, nullptr};
        if (*p == '%')
        {
            t_directive = __TsFormatParseDirective(p);
            if (t_directive.value)
            {
                const TsRange *t_range = t_directive.ranged ? va_arg(x_args, const TsRange *) : nullptr;
                TsValueRef t_value = va_arg(x_args, TsValueRef);
                t_success = __TsFormatAppendValue(p_buffer, t_value, t_range);
                p = t_directive.end;
                continue;
            }
        }

        // The segment: the directive (if any) and the plain text after it.
        const char *t_end = t_directive.end;
        while (*t_end != '\0' && *t_end != '%')
            t_end++;
        size_t t_length = size_t(t_end - p);

        if (t_length + 1 > t_segment_capacity)
        {
            char *t_new;
            if (!TsMemoryNewArray(uindex_t(t_length + 1), t_new))
            {
                t_success = false;
                break;
            }
            TsMemoryDeleteArray(t_segment);
            t_segment = t_new;
            t_segment_capacity = t_length + 1;
        }
        if (t_directive.int64 != nullptr)
        {
            // "I64" becomes "ll": one character shorter, so the segment fits.
            size_t t_head = size_t(t_directive.int64 - p);
            memcpy(t_segment, p, t_head);
            memcpy(t_segment + t_head, "ll", 2);
            memcpy(t_segment + t_head + 2, t_directive.int64 + 3, t_length - t_head - 3);
            t_length--;
        }
        else
            memcpy(t_segment, p, t_length);
        t_segment[t_length] = '\0';

        char_t *t_chars;
        uindex_t t_count;
        va_list t_args;
        va_copy(t_args, x_args);
        t_success = TsNativeCharsFormatV(t_segment, t_args, t_chars, t_count);
        va_end(t_args);
        if (!t_success)
            break;
        t_success = TsStringAppendNativeChars(p_buffer, t_chars, t_count);
        TsMemoryDeleteArray(t_chars);
        __TsFormatSkipArguments(t_directive, x_args);
        p = t_end;
    }

    TsMemoryDeleteArray(t_segment);
    return t_success;
}

bool TsStringFormatV(const char *p_format, va_list p_args, TsStringRef &r_string)
{
    TsStringRef t_buffer;
    if (!TsStringCreateMutable(0, t_buffer))
        return false;
    va_list t_args;
    va_copy(t_args, p_args);
    bool t_success = __TsFormatInto(t_buffer, p_format, t_args);
    va_end(t_args);
    if (!t_success || !TsStringCopyAndRelease(t_buffer, r_string))
    {
        TsValueRelease(t_buffer);
        return false;
    }
    return true;
}

bool TsStringFormat(TsStringRef &r_string, const char *p_format, ...)
{
    va_list t_args;
    va_start(t_args, p_format);
    bool t_success = TsStringFormatV(p_format, t_args, r_string);
    va_end(t_args);
    return t_success;
}

bool TsStringAppendFormatV(TsStringRef p_string, const char *p_format, va_list p_args)
{
    TsStringRef t_formatted;
    if (!TsStringFormatV(p_format, p_args, t_formatted))
        return false;
    bool t_success = TsStringAppend(p_string, t_formatted);
    TsValueRelease(t_formatted);
    return t_success;
}

bool TsStringAppendFormat(TsStringRef p_string, const char *p_format, ...)
{
    va_list t_args;
    va_start(t_args, p_format);
    bool t_success = TsStringAppendFormatV(p_string, p_format, t_args);
    va_end(t_args);
    return t_success;
}

// [SECTION] Reals under a number format
// Script text and saved values format reals the same way, so the one copy
// lives here: "%0*.*f" (or a faster path for whole numbers giving the same
// text), then trailing zeros trimmed down to the forced digits.

// Trims the "%f" text [x_chars] of [p_length] characters as the number format
// asks and returns its new length.
static uint32_t TsNumberTextTrim(char *x_chars, uint32_t p_length, uint16_t p_trailing, uint16_t p_force)
{
    if (p_trailing != 0)
    {
        const char *t_point = static_cast<const char *>(memchr(x_chars, '.', p_length));
        if (t_point != nullptr)
        {
            // Trailing zeros go, but never the forced digits; with no forced
            // digits the point goes too once nothing follows it.
            uint32_t t_limit = uint32_t(t_point - x_chars) + p_force;
            while (p_length > t_limit + 1 && x_chars[p_length - 1] == '0')
                p_length--;
            if (p_length == uint32_t(t_point - x_chars) + 1)
                p_length--;
        }
    }

    // A negative number that rounded to zero loses its sign.
    if (p_length > 0 && x_chars[0] == '-')
    {
        uint32_t i = 1;
        while (i < p_length && (x_chars[i] == '0' || x_chars[i] == '.'))
            i++;
        if (i == p_length)
        {
            memmove(x_chars, x_chars + 1, p_length - 1);
            p_length--;
        }
    }
    x_chars[p_length] = 0;
    return p_length;
}

// Negative numbers this close to zero print as 0 (so that rounding noise does
// not show as "-0").
static constexpr double kTsNumberNegativeZeroLimit = -2.220446049250313e-15;

// Formats into [x_buffer] of [p_size] bytes; gives the length the text needs
// (which may exceed what was written when the buffer is too small).
static int TsNumberPrint(char *x_buffer, size_t p_size, double p_number, uint16_t p_width, uint16_t p_trailing)
{
    if (p_number < 0 && p_number >= kTsNumberNegativeZeroLimit)
        p_number = 0;
    return snprintf(x_buffer, p_size, "%0*.*f", int(p_width), int(p_trailing), p_number);
}

// The text of a whole number [p_number] below 10^15 in magnitude without the
// C library: what "%0*.*f" and the trimming make of it, which is its digits
// zero-padded to the width of the untrimmed text, with the forced zeros.
// Gives -1 when the number or the format is not one it handles.
static int TsNumberFormatWhole(char *r_buffer, double p_number, uint16_t p_width, uint16_t p_trailing, uint16_t p_force)
{
    if (!(p_number > -1e15 && p_number < 1e15) || p_width > 300 || p_trailing > 60)
        return -1;
    int64_t t_whole = int64_t(p_number);
    if (p_number != double(t_whole))
        return -1;

    // The digits, written backwards two at a time from a table of pairs.
    static const char s_pairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                  "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                  "8081828384858687888990919293949596979899";
    bool t_negative = std::signbit(p_number);
    uint64_t t_magnitude = uint64_t(t_whole < 0 ? -t_whole : t_whole);
    char t_digits[24];
    char *t_digits_end = t_digits + sizeof(t_digits);
    char *t_first = t_digits_end;
    while (t_magnitude >= 100)
    {
        uint32_t t_pair = uint32_t(t_magnitude % 100);
        t_magnitude /= 100;
        t_first -= 2;
        memcpy(t_first, s_pairs + 2 * t_pair, 2);
    }
    if (t_magnitude >= 10)
    {
        t_first -= 2;
        memcpy(t_first, s_pairs + 2 * t_magnitude, 2);
    }
    else
        *--t_first = char('0' + t_magnitude);
    int t_digit_count = int(t_digits_end - t_first);

    // The padding counts the sign, even where a negative zero then loses it
    // as in the general path ("%f" of -0 is "-0", trimmed to "0").
    int t_full_length = (t_negative ? 1 : 0) + t_digit_count + (p_trailing != 0 ? 1 + p_trailing : 0);
    int t_padding = p_width > t_full_length ? p_width - t_full_length : 0;
    int t_kept = p_trailing != 0 ? (p_force < p_trailing ? p_force : p_trailing) : 0;

    char *t_out = r_buffer;
    if (t_negative && t_whole != 0)
        *t_out++ = '-';
    if (t_padding != 0)
    {
        memset(t_out, '0', size_t(t_padding));
        t_out += t_padding;
    }
    memcpy(t_out, t_first, size_t(t_digit_count));
    t_out += t_digit_count;
    if (t_kept != 0)
    {
        *t_out++ = '.';
        memset(t_out, '0', size_t(t_kept));
        t_out += t_kept;
    }
    *t_out = 0;
    return int(t_out - r_buffer);
}

bool TsNativeCharsFormatReal(double p_number, uint16_t p_width, uint16_t p_trailing, uint16_t p_force, char *&x_buffer, uint32_t &x_size, uint32_t &r_length)
{
    char t_small[384];
    int t_whole = TsNumberFormatWhole(t_small, p_number, p_width, p_trailing, p_force);
    if (t_whole >= 0)
    {
        if (x_buffer == nullptr || x_size < 384)
        {
            void *t_block;
            if (!TsMemoryAllocate(384, t_block))
                return false;
            TsMemoryDeallocate(x_buffer);
            x_buffer = static_cast<char *>(t_block);
            x_size = 384;
        }
        memcpy(x_buffer, t_small, size_t(t_whole) + 1);
        r_length = uint32_t(t_whole);
        return true;
    }

    int t_needed = TsNumberPrint(t_small, sizeof(t_small), p_number, p_width, p_trailing);
    if (t_needed < 0)
        t_needed = 0;

    uint32_t t_size = uint32_t(t_needed) + 1;
    if (t_size < 384)
        t_size = 384;
    if (x_buffer == nullptr || x_size < t_size)
    {
        void *t_block;
        if (!TsMemoryAllocate(t_size, t_block))
            return false;
        TsMemoryDeallocate(x_buffer);
        x_buffer = static_cast<char *>(t_block);
        x_size = t_size;
    }

    if (uint32_t(t_needed) < sizeof(t_small))
        memcpy(x_buffer, t_small, size_t(t_needed) + 1);
    else
        TsNumberPrint(x_buffer, x_size, p_number, p_width, p_trailing);
    r_length = TsNumberTextTrim(x_buffer, uint32_t(t_needed), p_trailing, p_force);
    return true;
}

int TsNativeCharsFormatWholeReal(char *r_buffer, double p_number, uint16_t p_width, uint16_t p_trailing, uint16_t p_force)
{
    return TsNumberFormatWhole(r_buffer, p_number, p_width, p_trailing, p_force);
}

// The text TsNumberFormatWhole writes is the plain digits exactly when it
// writes no padding zeros (the width is within the untrimmed text) and keeps
// no forced zeros after a point; a negative zero then loses its sign too.
bool TsNumberIsPlainWhole(double p_number, uint16_t p_width, uint16_t p_trailing, uint16_t p_force, int64_t &r_integer)
{
    if (!(p_number > -1e15 && p_number < 1e15) || p_number != double(int64_t(p_number)) || p_width > 300 || p_trailing > 60)
        return false;
    if (p_trailing != 0 && p_force != 0)
        return false;
    int64_t t_integer = int64_t(p_number);
    int t_fixed = (std::signbit(p_number) ? 1 : 0) + (p_trailing != 0 ? 1 + p_trailing : 0);
    // One digit at least; count them only when the width could pad.
    if (p_width > t_fixed + 1)
    {
        uint64_t t_magnitude = t_integer < 0 ? 0 - uint64_t(t_integer) : uint64_t(t_integer);
        int t_digits = 1;
        while (t_magnitude >= 10)
        {
            t_magnitude /= 10;
            t_digits++;
        }
        if (p_width > t_fixed + t_digits)
            return false;
    }
    r_integer = t_integer;
    return true;
}

bool TsStringFormatReal(double p_number, uint16_t p_width, uint16_t p_trailing, uint16_t p_force, TsStringRef &r_string)
{
    char t_small[384];
    int t_whole = TsNumberFormatWhole(t_small, p_number, p_width, p_trailing, p_force);
    if (t_whole >= 0)
        return TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_small), uindex_t(t_whole), r_string);

    int t_needed = TsNumberPrint(t_small, sizeof(t_small), p_number, p_width, p_trailing);
    if (t_needed < 0)
        t_needed = 0;
    if (uint32_t(t_needed) < sizeof(t_small))
    {
        uint32_t t_length = TsNumberTextTrim(t_small, uint32_t(t_needed), p_trailing, p_force);
        return TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_small), t_length, r_string);
    }

    char *t_buffer = nullptr;
    uint32_t t_size = 0;
    uint32_t t_length;
    if (!TsNativeCharsFormatReal(p_number, p_width, p_trailing, p_force, t_buffer, t_size, t_length))
        return false;
    if (!TsStringCreateWithNativeCharsAndRelease(reinterpret_cast<char_t *>(t_buffer), t_length, r_string))
    {
        TsMemoryDeallocate(t_buffer);
        return false;
    }
    return true;
}
