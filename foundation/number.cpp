// Number values (a 32-bit integer or a double, remembering which) and the
// parsing of numeric text that literals, indexes and counts go through.

#include "foundation/foundation-private.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Numbers are the records scripts make most: the record's fields are
// written directly, with no general zeroing first. The common case calls
// nothing; the rest (a new page, the allocation chosen to fail, another
// thread) goes through the general record allocation out of line.

static inline void __TsNumberFill(void *p_record, uint32_t p_flags, uint64_t p_bits)
{
    __TsNumberImpl *t_number = static_cast<__TsNumberImpl *>(p_record);
    t_number->references = 1;
    t_number->flags = (uint32_t(kTsValueTypeCodeNumber) << kTsValueTypeShift) | p_flags;
    memcpy(&t_number->real, &p_bits, sizeof(p_bits));
}

static __attribute__((noinline)) bool __TsNumberCreateSlowly(uint32_t p_flags, uint64_t p_bits,
                                                             TsNumberRef &r_number)
{
    void *t_record = __TsValueTakeRecord<sizeof(__TsNumberImpl)>(kTsValueTypeCodeNumber);
    if (t_record == nullptr)
        return false;
    __TsNumberFill(t_record, p_flags, p_bits);
    r_number = static_cast<__TsNumberImpl *>(t_record);
    return true;
}

// The integer's bits with zeros beside them, as a zeroed record had them.
static inline uint64_t __TsNumberIntegerBits(int32_t p_value)
{
    __TsNumberImpl t_number;
    t_number.real = 0;
    t_number.integer = p_value;
    uint64_t t_bits;
    memcpy(&t_bits, &t_number.real, sizeof(t_bits));
    return t_bits;
}

bool TsNumberCreateWithInteger(int32_t p_value, TsNumberRef &r_number)
{
    uint64_t t_bits = __TsNumberIntegerBits(p_value);
    void *t_record = __TsValueTakeRecordQuickly<sizeof(__TsNumberImpl)>(kTsValueTypeCodeNumber);
    if (t_record == nullptr)
        return __TsNumberCreateSlowly(0, t_bits, r_number);
    __TsNumberFill(t_record, 0, t_bits);
    r_number = static_cast<__TsNumberImpl *>(t_record);
    return true;
}

bool TsNumberCreateWithReal(double p_value, TsNumberRef &r_number)
{
    uint64_t t_bits;
    memcpy(&t_bits, &p_value, sizeof(t_bits));
    void *t_record = __TsValueTakeRecordQuickly<sizeof(__TsNumberImpl)>(kTsValueTypeCodeNumber);
    if (t_record == nullptr)
        return __TsNumberCreateSlowly(kTsNumberFlagIsReal, t_bits, r_number);
    __TsNumberFill(t_record, kTsNumberFlagIsReal, t_bits);
    r_number = static_cast<__TsNumberImpl *>(t_record);
    return true;
}

bool TsNumberSetRealIfUnshared(TsNumberRef p_number, double p_value)
{
    if (p_number->references != 1 || (p_number->flags & kTsValueFlagInterned) != 0)
        return false;
    p_number->flags = (uint32_t(kTsValueTypeCodeNumber) << kTsValueTypeShift) | kTsNumberFlagIsReal;
    __TsNumberImp(p_number)->real = p_value;
    return true;
}

bool TsNumberCreateWithUnsignedInteger(uint32_t p_value, TsNumberRef &r_number)
{
    if (p_value <= INT32_MAX)
        return TsNumberCreateWithInteger(int32_t(p_value), r_number);
    return TsNumberCreateWithReal(double(p_value), r_number);
}

bool TsNumberIsInteger(TsNumberRef p_number)
{
    return (p_number->flags & kTsNumberFlagIsReal) == 0;
}

double TsNumberFetchAsReal(TsNumberRef p_number)
{
    __TsNumberImpl *t_number = __TsNumberImp(p_number);
    return TsNumberIsInteger(p_number) ? double(t_number->integer) : t_number->real;
}

// Half away from zero, saturating at the ends of the 32-bit range.
int32_t TsNumberFetchAsInteger(TsNumberRef p_number)
{
    __TsNumberImpl *t_number = __TsNumberImp(p_number);
    if (TsNumberIsInteger(p_number))
        return t_number->integer;
    double t_rounded = t_number->real >= 0 ? t_number->real + 0.5 : t_number->real - 0.5;
    if (std::isnan(t_rounded))
        return 0;
    if (t_rounded >= 2147483647.0)
        return INT32_MAX;
    if (t_rounded <= -2147483648.0)
        return INT32_MIN;
    return int32_t(t_rounded);
}

uint32_t TsNumberFetchAsUnsignedInteger(TsNumberRef p_number)
{
    __TsNumberImpl *t_number = __TsNumberImp(p_number);
    if (TsNumberIsInteger(p_number))
        return t_number->integer < 0 ? 0 : uint32_t(t_number->integer);
    double t_real = t_number->real;
    if (!(t_real >= 0))
        return 0;
    double t_rounded = t_real + 0.5;
    if (t_rounded >= 18446744073709551616.0)
        return UINT32_MAX;
    return uint32_t(uint64_t(t_rounded));
}

// [SECTION] Parsing

// Parses NUL-terminated native text; [p_hex_minimum] is the least length at
// which a "0x" prefix is read as hexadecimal.
static bool __TsNumberParseCString(const char *p_text, size_t p_length, size_t p_hex_minimum, TsNumberRef &r_number)
{
    if (p_length >= p_hex_minimum && p_text[0] == '0' && (p_text[1] == 'x' || p_text[1] == 'X'))
    {
        errno = 0;
        unsigned long t_value = strtoul(p_text + 2, nullptr, 16);
        if (errno == ERANGE || t_value > 0xFFFFFFFFul)
            t_value = 0xFFFFFFFFul;
        return TsNumberCreateWithInteger(int32_t(uint32_t(t_value)), r_number);
    }

    // The empty text is 0: strtoul reads nothing and nothing is left over.
    if (p_length == 0)
        return TsNumberCreateWithInteger(0, r_number);

    // Decimal integer: white space, an optional sign, then digits to the end.
    size_t i = 0;
    while (i < p_length && isspace((unsigned char)p_text[i]))
        i++;
    if (i < p_length && (p_text[i] == '+' || p_text[i] == '-'))
        i++;
    size_t t_digits = i;
    while (i < p_length && p_text[i] >= '0' && p_text[i] <= '9')
        i++;
    if (i == p_length && t_digits < i)
    {
        errno = 0;
        long long t_value = strtoll(p_text, nullptr, 10);
        if (errno != ERANGE && t_value >= INT32_MIN && t_value <= INT32_MAX)
            return TsNumberCreateWithInteger(int32_t(t_value), r_number);
        return TsNumberCreateWithReal(strtod(p_text, nullptr), r_number);
    }

    char *t_end;
    double t_value = strtod(p_text, &t_end);
    if (t_end == p_text || size_t(t_end - p_text) != p_length)
        return false;
    return TsNumberCreateWithReal(t_value, r_number);
}

// Room for a number's text and its terminator: on the stack when short.
class TsNumberTextBuffer
{
public:
    TsNumberTextBuffer() : m_chars(m_small) {}
    ~TsNumberTextBuffer()
    {
        if (m_chars != m_small)
            TsMemoryDeallocate(m_chars);
    }
    TsNumberTextBuffer(const TsNumberTextBuffer &) = delete;
    TsNumberTextBuffer &operator=(const TsNumberTextBuffer &) = delete;

    // Makes room for [p_length] characters and a terminator.
    bool Reserve(uindex_t p_length)
    {
        if (p_length < sizeof(m_small))
            return true;
        void *t_block;
        if (!TsMemoryAllocate(size_t(p_length) + 1, t_block))
            return false;
        m_chars = static_cast<char *>(t_block);
        return true;
    }
    char *Chars() { return m_chars; }

private:
    char m_small[64];
    char *m_chars;
};

bool TsNumberParseUnicodeChars(const unichar_t *p_chars, uindex_t p_count, TsNumberRef &r_number)
{
    TsNumberTextBuffer t_buffer;
    if (!t_buffer.Reserve(p_count))
        return false;
    char *t_text = t_buffer.Chars();
    uindex_t t_length = 0;
    for (; t_length < p_count; t_length++)
    {
        char_t t_char = TsUnicodeCharMapToNativeLossy(p_chars[t_length]);
        // A NUL character ends the text.
        if (t_char == 0)
            break;
        t_text[t_length] = char(t_char);
    }
    t_text[t_length] = 0;
    return __TsNumberParseCString(t_text, t_length, 2, r_number);
}

bool TsNumberParseOffset(TsStringRef p_string, uindex_t p_start, uindex_t p_count, TsNumberRef &r_number)
{
    __TsStringImpl *t_text = __TsStringResolve(p_string);
    TsRange t_range = __TsStringClampRange(t_text->char_count, TsRangeMake(p_start, p_count));
    if (!__TsStringIsNative(t_text))
        return TsNumberParseUnicodeChars(t_text->chars + t_range.offset, t_range.length, r_number);

    // Native text may hold NUL bytes, which strtod would take as the end;
    // such text is no number.
    const char_t *t_chars = t_text->native_chars + t_range.offset;
    if (memchr(t_chars, 0, t_range.length) != nullptr)
        return false;
    TsNumberTextBuffer t_buffer;
    if (!t_buffer.Reserve(t_range.length))
        return false;
    memcpy(t_buffer.Chars(), t_chars, t_range.length);
    t_buffer.Chars()[t_range.length] = 0;
    return __TsNumberParseCString(t_buffer.Chars(), t_range.length, 3, r_number);
}

bool TsNumberParse(TsStringRef p_string, TsNumberRef &r_number)
{
    return TsNumberParseOffset(p_string, 0, UINT32_MAX, r_number);
}

// [SECTION] Value hooks

uint32_t TsNumberHash(TsNumberRef p_number)
{
    __TsNumberImpl *t_number = __TsNumberImp(p_number);
    return TsNumberIsInteger(p_number) ? TsHashInteger(t_number->integer) : TsHashDouble(t_number->real);
}

bool TsNumberIsEqualTo(TsNumberRef p_left, TsNumberRef p_right)
{
    if (TsNumberIsInteger(p_left) && TsNumberIsInteger(p_right))
        return __TsNumberImp(p_left)->integer == __TsNumberImp(p_right)->integer;
    double t_left = TsNumberFetchAsReal(p_left), t_right = TsNumberFetchAsReal(p_right);
    return !(t_left < t_right) && !(t_right < t_left);
}

bool TsNumberCopyDescription(TsNumberRef p_number, TsStringRef &r_description)
{
    char t_buffer[384];
    if (TsNumberIsInteger(p_number))
        snprintf(t_buffer, sizeof(t_buffer), "%d", __TsNumberImp(p_number)->integer);
    else
        snprintf(t_buffer, sizeof(t_buffer), "%lf", __TsNumberImp(p_number)->real);
    return TsStringCreateWithCString(t_buffer, r_description);
}
