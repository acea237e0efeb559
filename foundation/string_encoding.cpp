// String encodings: strings decoded from and encoded to the byte encodings
// of the engine (ASCII, MacRoman, UTF-8, UTF-16 and UTF-32 in either byte
// order), conversions to fresh character buffers, and normalised copies.

#include "foundation/foundation-private.h"

#include <cstring>

const TsStringEncodingName TsStringEncodingNames[] = {
    {"ascii", kTsStringEncodingASCII},
    {"iso88591", kTsStringEncodingISO8859_1},
    {"macroman", kTsStringEncodingMacRoman},
    {"native", kTsStringEncodingNative},
    {"utf16", kTsStringEncodingUTF16},
    {"utf16be", kTsStringEncodingUTF16BE},
    {"utf16le", kTsStringEncodingUTF16LE},
    {"utf32", kTsStringEncodingUTF32},
    {"utf32be", kTsStringEncodingUTF32BE},
    {"utf32le", kTsStringEncodingUTF32LE},
    {"utf8", kTsStringEncodingUTF8},
    {"cp1252", kTsStringEncodingWindows1252},
    {nullptr, kTsStringEncodingASCII},
};

// [SECTION] Decoding

// The host is little-endian: the host-order codes behave as the
// little-endian ones.
static inline bool __TsEncodingIsBigEndian(TsStringEncoding p_encoding)
{
    return p_encoding == kTsStringEncodingUTF16BE || p_encoding == kTsStringEncodingUTF32BE;
}

static bool __TsStringCreateWithUnits(unichar_t *p_units, uindex_t p_count, TsStringRef &r_string)
{
    bool t_success = TsStringCreateWithChars(p_units, p_count, r_string);
    TsMemoryDeleteArray(p_units);
    return t_success;
}

bool TsStringCreateWithBytes(const uint8_t *p_bytes, uindex_t p_count, TsStringEncoding p_encoding, bool p_is_external_rep, TsStringRef &r_string)
{
    switch (p_encoding)
    {
    case kTsStringEncodingASCII:
    case kTsStringEncodingNative:
        return TsStringCreateWithNativeChars(p_bytes, p_count, r_string);

    case kTsStringEncodingUTF8:
    {
        // ASCII decodes to itself: no pass through UTF-16.
        if (TsBytesAreASCII(p_bytes, p_count))
            return TsStringCreateWithNativeChars(p_bytes, p_count, r_string);
        const char *t_utf8 = reinterpret_cast<const char *>(p_bytes);
        uindex_t t_units = p_count == 0 ? 0 : TsUnicodeCharsMapFromUTF8(t_utf8, p_count, nullptr, 0);
        unichar_t *t_chars;
        if (!TsMemoryNewArray(t_units + 1, t_chars))
            return false;
        if (t_units > 0)
            t_units = TsUnicodeCharsMapFromUTF8(t_utf8, p_count, t_chars, t_units);
        return __TsStringCreateWithUnits(t_chars, t_units, r_string);
    }

    case kTsStringEncodingUTF16LE:
    case kTsStringEncodingUTF16BE:
    case kTsStringEncodingUTF16:
    {
        // A final odd byte is dropped.
        uindex_t t_units = p_count / 2;
        unichar_t *t_chars;
        if (!TsMemoryNewArray(t_units + 1, t_chars))
            return false;
        bool t_big = __TsEncodingIsBigEndian(p_encoding);
        for (uindex_t i = 0; i < t_units; i++)
        {
            uint8_t t_first = p_bytes[2 * i], t_second = p_bytes[2 * i + 1];
            t_chars[i] = t_big ? unichar_t((t_first << 8) | t_second) : unichar_t((t_second << 8) | t_first);
        }
        return __TsStringCreateWithUnits(t_chars, t_units, r_string);
    }

    case kTsStringEncodingUTF32LE:
    case kTsStringEncodingUTF32BE:
    case kTsStringEncodingUTF32:
    {
        // A trailing group of fewer than four bytes is dropped; each group
        // gives at most two units.
        uindex_t t_groups = p_count / 4;
        unichar_t *t_chars;
        if (!TsMemoryNewArray(2 * t_groups + 1, t_chars))
            return false;
        bool t_big = __TsEncodingIsBigEndian(p_encoding);
        uindex_t t_units = 0;
        for (uindex_t i = 0; i < t_groups; i++)
        {
            const uint8_t *t_group = p_bytes + 4 * i;
            uint32_t t_value = t_big ? (uint32_t(t_group[0]) << 24 | uint32_t(t_group[1]) << 16 | uint32_t(t_group[2]) << 8 | t_group[3])
                                     : (uint32_t(t_group[3]) << 24 | uint32_t(t_group[2]) << 16 | uint32_t(t_group[1]) << 8 | t_group[0]);
            if (t_value <= 0xFFFF)
                t_chars[t_units++] = unichar_t(t_value);
            else if (t_value <= 0x10FFFF)
            {
                t_chars[t_units++] = unichar_t(((t_value - 0x10000) >> 10) + 0xD800);
                t_chars[t_units++] = unichar_t((t_value & 0x3FF) | 0xDC00);
            }
            else
                // Beyond Unicode: the replacement character.
                t_chars[t_units++] = 0xFFFD;
        }
        return __TsStringCreateWithUnits(t_chars, t_units, r_string);
    }

    default:
        // Windows-1252, ISO-8859-1 and unknown codes have no converter.
        return false;
    }
}

bool TsStringCreateWithBytesAndRelease(uint8_t *p_bytes, uindex_t p_count, TsStringEncoding p_encoding, bool p_is_external_rep, TsStringRef &r_string)
{
    if (p_encoding == kTsStringEncodingASCII || p_encoding == kTsStringEncodingNative)
        return TsStringCreateWithNativeCharsAndRelease(p_bytes, p_count, r_string);
    if (!TsStringCreateWithBytes(p_bytes, p_count, p_encoding, p_is_external_rep, r_string))
        return false;
    TsMemoryDeallocate(p_bytes);
    return true;
}

bool TsStringDecode(TsDataRef p_data, TsStringEncoding p_encoding, bool p_is_external_rep, TsStringRef &r_string)
{
    return TsStringCreateWithBytes(TsDataGetBytePtr(p_data), TsDataGetLength(p_data), p_encoding, p_is_external_rep, r_string);
}

// [SECTION] Buffers

bool TsStringConvertToNative(TsStringRef p_string, char_t *&r_chars, uindex_t &r_count)
{
    __TsStringImpl *t_string = __TsStringResolve(p_string);
    uindex_t t_count = t_string->char_count;
    char_t *t_chars;
    if (!TsMemoryNewArray(t_count + 1, t_chars))
        return false;
    if (__TsStringIsNative(t_string))
        memcpy(t_chars, t_string->native_chars, t_count);
    else
    {
        uindex_t t_written;
        TsUnicodeCharsMapToNative(t_string->chars, t_count, t_chars, t_written, '?');
    }
    t_chars[t_count] = 0;
    r_chars = t_chars;
    r_count = t_count;
    return true;
}

bool TsStringConvertToAscii(TsStringRef p_string, char_t *&r_chars, uindex_t &r_count)
{
    if (!TsStringConvertToNative(p_string, r_chars, r_count))
        return false;
    for (uindex_t i = 0; i < r_count; i++)
        if (r_chars[i] >= 0x80)
            r_chars[i] = '?';
    return true;
}

bool TsStringConvertToUnicode(TsStringRef p_string, unichar_t *&r_chars, uindex_t &r_count)
{
    __TsStringImpl *t_string = __TsStringResolve(p_string);
    uindex_t t_count = t_string->char_count;
    unichar_t *t_chars;
    if (!TsMemoryNewArray(t_count + 1, t_chars))
        return false;
    if (__TsStringIsNative(t_string))
        TsUnicodeCharsMapFromNative(t_string->native_chars, t_count, t_chars);
    else
        memcpy(t_chars, t_string->chars, t_count * sizeof(unichar_t));
    t_chars[t_count] = 0;
    r_chars = t_chars;
    r_count = t_count;
    return true;
}

bool TsStringConvertToUTF8(TsStringRef p_string, char *&r_utf8, uindex_t &r_count)
{
    unichar_t *t_chars;
    uindex_t t_count;
    if (!TsStringConvertToUnicode(p_string, t_chars, t_count))
        return false;
    // At most three bytes per unit: a pair's four bytes come from two units.
    uint64_t t_size = t_count == 0 ? 0 : TsUnicodeCharsMapToUTF8(t_chars, t_count, nullptr, 0);
    if (t_size + 1 > 0xFFFFFFFFu)
    {
        TsMemoryDeleteArray(t_chars);
        return TsErrorThrow(kTsErrorCodeOutOfMemory);
    }
    char *t_utf8;
    if (!TsMemoryNewArray(uindex_t(t_size + 1), t_utf8))
    {
        TsMemoryDeleteArray(t_chars);
        return false;
    }
    uindex_t t_written = t_size == 0 ? 0 : TsUnicodeCharsMapToUTF8(t_chars, t_count, t_utf8, uindex_t(t_size));
    TsMemoryDeleteArray(t_chars);
    t_utf8[t_written] = 0;
    r_utf8 = t_utf8;
    r_count = t_written;
    return true;
}

bool TsStringConvertToUTF8String(TsStringRef p_string, char *&r_utf8)
{
    uindex_t t_count;
    return TsStringConvertToUTF8(p_string, r_utf8, t_count);
}

bool TsStringConvertToUTF32(TsStringRef p_string, uint32_t *&r_codepoints, uindex_t &r_count)
{
    __TsStringImpl *t_string = __TsStringResolve(p_string);
    uindex_t t_count = t_string->char_count;
    uint32_t *t_codepoints;
    if (!TsMemoryNewArray(t_count + 1, t_codepoints))
        return false;
    uindex_t t_written = 0;
    if (__TsStringIsNative(t_string))
    {
        for (uindex_t i = 0; i < t_count; i++)
            t_codepoints[t_written++] = TsUnicodeCharMapFromNative(t_string->native_chars[i]);
    }
    else
    {
        const unichar_t *t_chars = t_string->chars;
        for (uindex_t i = 0; i < t_count; i++)
        {
            unichar_t t_unit = t_chars[i];
            if (t_unit >= 0xD800 && t_unit <= 0xDBFF && i + 1 < t_count)
            {
                if (t_chars[i + 1] < 0xDC00 || t_chars[i + 1] > 0xDFFF)
                {
                    TsMemoryDeleteArray(t_codepoints);
                    return false;
                }
                t_codepoints[t_written++] = TsUnicodeSurrogatesToCodepoint(t_unit, t_chars[i + 1]);
                i++;
            }
            else
                t_codepoints[t_written++] = t_unit;
        }
    }
    t_codepoints[t_written] = 0;
    r_codepoints = t_codepoints;
    r_count = t_written;
    return true;
}

bool TsStringConvertToCString(TsStringRef p_string, char *&r_cstring)
{
    char_t *t_chars;
    uindex_t t_count;
    if (!TsStringConvertToNative(p_string, t_chars, t_count))
        return false;
    r_cstring = reinterpret_cast<char *>(t_chars);
    return true;
}

bool TsStringConvertToWString(TsStringRef p_string, unichar_t *&r_wstring)
{
    uindex_t t_count;
    return TsStringConvertToUnicode(p_string, r_wstring, t_count);
}

bool TsStringNormalizeAndConvertToNative(TsStringRef p_string, char_t *&r_chars, uindex_t &r_count)
{
    TsStringRef t_normal;
    if (!TsStringNormalizedCopyNFC(p_string, t_normal))
        return false;
    bool t_success = TsStringConvertToNative(t_normal, r_chars, r_count);
    TsValueRelease(t_normal);
    return t_success;
}

bool TsStringNormalizeAndConvertToCString(TsStringRef p_string, char *&r_cstring)
{
    char_t *t_chars;
    uindex_t t_count;
    if (!TsStringNormalizeAndConvertToNative(p_string, t_chars, t_count))
        return false;
    r_cstring = reinterpret_cast<char *>(t_chars);
    return true;
}

// [SECTION] Encoding

// The [p_count] units (UTF-16 or UTF-32) of [p_units] as bytes in the given
// order, with a spare byte after them; the units array is released.
template <typename Unit>
static bool __TsEncodingSerialiseAndRelease(Unit *p_units, uindex_t p_count, bool p_big, uint8_t *&r_bytes, uindex_t &r_count)
{
    uint64_t t_size = uint64_t(p_count) * sizeof(Unit);
    if (t_size > 0xFFFFFFFEu)
    {
        TsMemoryDeleteArray(p_units);
        return TsErrorThrow(kTsErrorCodeOutOfMemory);
    }
    uint8_t *t_bytes;
    if (!TsMemoryNewArray(uindex_t(t_size) + 1, t_bytes))
    {
        TsMemoryDeleteArray(p_units);
        return false;
    }
    for (uindex_t i = 0; i < p_count; i++)
        for (size_t b = 0; b < sizeof(Unit); b++)
            t_bytes[sizeof(Unit) * i + (p_big ? sizeof(Unit) - 1 - b : b)] = uint8_t(p_units[i] >> (8 * b));
    TsMemoryDeleteArray(p_units);
    r_bytes = t_bytes;
    r_count = uindex_t(t_size);
    return true;
}

bool TsStringConvertToBytes(TsStringRef p_string, TsStringEncoding p_encoding, bool p_is_external_rep, uint8_t *&r_bytes, uindex_t &r_count)
{
    switch (p_encoding)
    {
    case kTsStringEncodingASCII:
    {
        char_t *t_chars;
        if (!TsStringConvertToAscii(p_string, t_chars, r_count))
            return false;
        r_bytes = t_chars;
        return true;
    }
    case kTsStringEncodingNative:
    {
        char_t *t_chars;
        if (!TsStringConvertToNative(p_string, t_chars, r_count))
            return false;
        r_bytes = t_chars;
        return true;
    }
    case kTsStringEncodingUTF8:
    {
        char *t_utf8;
        if (!TsStringConvertToUTF8(p_string, t_utf8, r_count))
            return false;
        r_bytes = reinterpret_cast<uint8_t *>(t_utf8);
        return true;
    }
    case kTsStringEncodingUTF16LE:
    case kTsStringEncodingUTF16BE:
    case kTsStringEncodingUTF16:
    {
        unichar_t *t_chars;
        uindex_t t_count;
        if (!TsStringConvertToUnicode(p_string, t_chars, t_count))
            return false;
        return __TsEncodingSerialiseAndRelease(t_chars, t_count, __TsEncodingIsBigEndian(p_encoding), r_bytes, r_count);
    }
    case kTsStringEncodingUTF32LE:
    case kTsStringEncodingUTF32BE:
    case kTsStringEncodingUTF32:
    {
        uint32_t *t_codepoints;
        uindex_t t_count;
        if (!TsStringConvertToUTF32(p_string, t_codepoints, t_count))
            return false;
        return __TsEncodingSerialiseAndRelease(t_codepoints, t_count, __TsEncodingIsBigEndian(p_encoding), r_bytes, r_count);
    }
    default:
        return false;
    }
}

// [SECTION] Normalised copies

typedef bool (*__TsNormaliser)(const unichar_t *, uindex_t, unichar_t *&, uindex_t &);

static bool __TsStringNormalizedCopyOfUnicode(__TsStringImpl *p_string, __TsNormaliser p_normaliser, TsStringRef &r_copy)
{
    unichar_t *t_chars;
    uindex_t t_count;
    if (!p_normaliser(p_string->chars, p_string->char_count, t_chars, t_count))
        return false;
    bool t_success = TsStringCreateWithChars(t_chars, t_count, r_copy);
    TsMemoryDeleteArray(t_chars);
    return t_success;
}

bool TsStringNormalizedCopyNFC(TsStringRef p_string, TsStringRef &r_copy)
{
    __TsStringImpl *t_string = __TsStringResolve(p_string);
    if (__TsStringIsNative(t_string))
        return TsStringCopy(p_string, r_copy);
    return __TsStringNormalizedCopyOfUnicode(t_string, TsUnicodeNormaliseNFC, r_copy);
}

bool TsStringNormalizedCopyNFKC(TsStringRef p_string, TsStringRef &r_copy)
{
    __TsStringImpl *t_string = __TsStringResolve(p_string);
    if (__TsStringIsNative(t_string))
        return TsStringCopy(p_string, r_copy);
    return __TsStringNormalizedCopyOfUnicode(t_string, TsUnicodeNormaliseNFKC, r_copy);
}

static bool __TsStringDecomposedCopy(TsStringRef p_string, __TsNormaliser p_normaliser, TsStringRef &r_copy)
{
    // Converting the source's storage keeps its text; it lets the
    // decomposition read UTF-16 units in place.
    if (!__TsStringUnnativize(p_string))
        return false;
    return __TsStringNormalizedCopyOfUnicode(__TsStringResolve(p_string), p_normaliser, r_copy);
}

bool TsStringNormalizedCopyNFD(TsStringRef p_string, TsStringRef &r_copy)
{
    return __TsStringDecomposedCopy(p_string, TsUnicodeNormaliseNFD, r_copy);
}

bool TsStringNormalizedCopyNFKD(TsStringRef p_string, TsStringRef &r_copy)
{
    return __TsStringDecomposedCopy(p_string, TsUnicodeNormaliseNFKD, r_copy);
}

bool TsStringEncode(TsStringRef p_string, TsStringEncoding p_encoding, bool p_is_external_rep, TsDataRef &r_data)
{
    uint8_t *t_bytes;
    uindex_t t_count;
    if (!TsStringConvertToBytes(p_string, p_encoding, p_is_external_rep, t_bytes, t_count))
        return false;
    if (!TsDataCreateWithBytesAndRelease(t_bytes, t_count, r_data))
    {
        TsMemoryDeleteArray(t_bytes);
        return false;
    }
    return true;
}

bool TsStringEncodeAndRelease(TsStringRef p_string, TsStringEncoding p_encoding, bool p_is_external_rep, TsDataRef &r_data)
{
    if (!TsStringEncode(p_string, p_encoding, p_is_external_rep, r_data))
        return false;
    TsValueRelease(p_string);
    return true;
}
