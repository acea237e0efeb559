// Legacy text encodings: converting between UTF-16 and the encoding of a
// language (a character-set code) and from encodings named by text-encoding
// codes (RTF import), over ICU's converters, which are made once per
// encoding and kept for the life of the process. Main thread only.

#include "system/system-private.h"
#include "foundation/foundation-icu.h"

#include <unicode/ucnv.h>

#include <cstring>

// [SECTION] Encodings

namespace
{
// Two routes lead to one shared converter lookup. TsSystemTextConvert turns a character-set code
// into a script code and then an ICU name, while TsSystemTextConvertToUnicode first decodes a
// text-encoding code into the same encoding numbers. TextGetConverter opens or reuses the
// converter for that name, and the conversion runs in a single flushed call, so no state carries
// from one text to the next. Lengths and capacities are in bytes at every entry point and are
// halved wherever ICU counts UTF-16 units.
constexpr uint32_t kTextCharsetUnicode = 17;

// The script code of each character-set code 0 to 17.
const uint32_t s_scriptcodetocharsets[18] = {0, 0, 1, 2, 3, 4, 5, 7, 7, 7, 7, 29, 6, 25, 21, 30, 29, 126};

// The ICU converter of a system text encoding; null for one it lacks.
const char *TextEncodingConverterName(uint32_t p_encoding)
{
    switch (p_encoding)
    {
    case 0x0000: return "macintosh";
    case 0x0001: return "Shift_JIS";
    case 0x0002: return "Big5";
    case 0x0003: return "EUC-KR";
    case 0x0004: return "windows-1256";
    case 0x0005: return "windows-1255";
    case 0x0006: return "x-mac-greek";
    case 0x0007: return "x-mac-cyrillic";
    case 0x0015: return "windows-874";
    case 0x0019: return "GB2312";
    case 0x001D: return "x-mac-centraleurroman";
    case 0x001E: return "windows-1258";
    case 0x0201: return "ISO-8859-1";
    case 0x0202: return "ISO-8859-2";
    case 0x0203: return "ISO-8859-3";
    case 0x0204: return "ISO-8859-4";
    case 0x0205: return "ISO-8859-5";
    case 0x0206: return "ISO-8859-6";
    case 0x0207: return "ISO-8859-7";
    case 0x0208: return "ISO-8859-8";
    case 0x0209: return "ISO-8859-9";
    case 0x020F: return "ISO-8859-15";
    case 0x0400: return "ibm-437";
    case 0x0420: return "Shift_JIS";
    case 0x0421: return "windows-936";
    case 0x0422: return "windows-949";
    case 0x0423: return "windows-950";
    case 0x041D: return "windows-874";
    case 0x0500: return "windows-1252";
    case 0x0501: return "windows-1250";
    case 0x0502: return "windows-1251";
    case 0x0503: return "windows-1253";
    case 0x0504: return "windows-1254";
    case 0x0505: return "windows-1255";
    case 0x0506: return "windows-1256";
    case 0x0507: return "windows-1257";
    case 0x0508: return "windows-1258";
    case 0x0600: return "US-ASCII";
    case 0x0920: return "EUC-JP";
    case 0x0930: return "GB2312";
    case 0x0940: return "EUC-KR";
    case 0x0A01: return "Shift_JIS";
    case 0x0A02: return "KOI8-R";
    case 0x0A03: return "Big5";
    default: return nullptr;
    }
}

// The system text encoding of a text-encoding code; false for an invalid one.
bool TextEncodingFromCode(uint32_t p_code, uint32_t &r_encoding)
{
    if (p_code < 1024)
        return false;
    if (p_code <= 0xFFFF)
    {
        r_encoding = p_code - 1024;
        return true;
    }
    static const struct
    {
        uint32_t page, encoding;
    } s_pages[] = {
        {437, 0x0400},  {850, 0x0400},  {932, 0x0420},  {949, 0x0422},  {1361, 0x0510}, {936, 0x0421},
        {950, 0x0423},  {1253, 0x0503}, {1252, 0x0500}, {1254, 0x0504}, {1258, 0x0508}, {1255, 0x0505},
        {1256, 0x0506}, {1257, 0x0507}, {1251, 0x0502}, {874, 0x041D},  {1250, 0x0501},
    };
    // 66788 leaves page 1252, which the table turns into 0x0500.
    uint32_t t_page = p_code - 0x10000;
    for (const auto &t_entry : s_pages)
        if (t_entry.page == t_page)
        {
            r_encoding = t_entry.encoding;
            return true;
        }
    // Pages from 10000 up hold an encoding number plus 10000, so page 10007 gives 7,
    // x-mac-cyrillic. A smaller page that is not in the table is invalid.
    if (t_page > 9999)
    {
        r_encoding = t_page - 10000;
        return true;
    }
    return false;
}

// The kept converters, one per ICU name; a name ICU lacks is remembered
// with a null converter so it is not looked for again.
struct TextConverter
{
    // Kept as a bare pointer, not copied, so it must outlive the table; the string literals from
    // TextEncodingConverterName do.
    const char *name;
    UConverter *converter;
};
TextConverter s_converters[64];
uindex_t s_converter_count = 0;

// Returns the converter for a name, opening it on first use, or null when the name is null or ICU
// can't open it. The table owns the converter, so callers must not close it. Names are compared by
// content, so encodings 0x0001, 0x0420 and 0x0A01 all share one Shift_JIS converter.
UConverter *TextGetConverter(const char *p_name)
{
    if (p_name == nullptr)
        return nullptr;
    for (uindex_t i = 0; i < s_converter_count; i++)
        if (strcmp(s_converters[i].name, p_name) == 0)
        {
            // An earlier conversion that stopped on a full buffer can leave pending characters or
            // shift state behind; without the reset they would leak into this text.
            TsICU().ucnv_reset(s_converters[i].converter);
            return s_converters[i].converter;
        }
    UErrorCode t_status = U_ZERO_ERROR;
    UConverter *t_converter = TsICU().ucnv_open(p_name, &t_status);
    if (U_FAILURE(t_status))
        t_converter = nullptr;
    if (t_converter != nullptr)
    {
        // Characters with no equivalent become "?".
        t_status = U_ZERO_ERROR;
        TsICU().ucnv_setSubstChars(t_converter, "?", 1, &t_status);
        // Fallback mappings are allowed, as the loose conversion wants.
        TsICU().ucnv_setFallback(t_converter, true);
    }
    // Failed opens are stored too. TextEncodingConverterName yields 35 distinct names, so the 64
    // slots hold them all; adding many more names means enlarging the table.
    if (s_converter_count < sizeof(s_converters) / sizeof(s_converters[0]))
        s_converters[s_converter_count++] = {p_name, t_converter};
    return t_converter;
}

const char *TextCharsetConverterName(uint32_t p_charset)
{
    // Codes of 18 and above fall back to script 0, which is macintosh.
    uint32_t t_script = p_charset < 18 ? s_scriptcodetocharsets[p_charset] : 0;
    return TextEncodingConverterName(t_script);
}
} // namespace

// [SECTION] Conversions

uint32_t TsSystemTextConvert(const void *p_string, uint32_t p_string_length, void *r_buffer, uint32_t p_buffer_length,
                             uint32_t p_from_charset, uint32_t p_to_charset)
{
    if (p_from_charset == kTextCharsetUnicode && p_to_charset == kTextCharsetUnicode)
    {
        if (p_buffer_length == 0)
            return p_string_length;
        uint32_t t_count = p_string_length < p_buffer_length ? p_string_length : p_buffer_length;
        memcpy(r_buffer, p_string, t_count);
        return t_count;
    }
    if (p_from_charset == kTextCharsetUnicode)
    {
        // Ten bytes of UTF-16, five units, are estimated at 20 bytes for most targets but at 5,
        // one byte per unit, for character set 0.
        if (p_buffer_length == 0)
            return p_to_charset != 0 ? p_string_length * 2 : p_string_length / 2;
        UConverter *t_converter = TextGetConverter(TextCharsetConverterName(p_to_charset));
        if (t_converter == nullptr)
            return 0;
        char *t_target = static_cast<char *>(r_buffer);
        const UChar *t_source = static_cast<const UChar *>(p_string);
        UErrorCode t_status = U_ZERO_ERROR;
        // ICU advances both pointers as it goes, so the distance the target has moved is the
        // output size. The flush argument is true because the whole text is passed at once.
        TsICU().ucnv_fromUnicode(t_converter, &t_target, t_target + p_buffer_length, &t_source,
                                 t_source + p_string_length / 2, nullptr, true, &t_status);
        // A full buffer ends the conversion with what fitted.
        return uint32_t(t_target - static_cast<char *>(r_buffer));
    }
    if (p_to_charset == kTextCharsetUnicode)
    {
        // Allows one UTF-16 unit, two bytes, for each input byte.
        if (p_buffer_length == 0)
            return p_string_length * 2;
        UConverter *t_converter = TextGetConverter(TextCharsetConverterName(p_from_charset));
        if (t_converter == nullptr)
            return 0;
        UChar *t_target = static_cast<UChar *>(r_buffer);
        const char *t_source = static_cast<const char *>(p_string);
        UErrorCode t_status = U_ZERO_ERROR;
        TsICU().ucnv_toUnicode(t_converter, &t_target, t_target + p_buffer_length / 2, &t_source,
                               t_source + p_string_length, nullptr, true, &t_status);
        return uint32_t(reinterpret_cast<char *>(t_target) - static_cast<char *>(r_buffer));
    }
    return 0;
}

// False means only that the conversion itself failed, and r_used then holds a suggested capacity
// rather than a written length. Empty input, an invalid code and an encoding without a converter
// all give true with r_used at 0, so a caller that retries on false doesn't loop on text that can
// never be converted.
bool TsSystemTextConvertToUnicode(uint32_t p_encoding, const void *p_input, uint32_t p_input_length, void *p_output,
                                  uint32_t p_output_capacity, uint32_t &r_used)
{
    r_used = 0;
    if (p_input_length == 0)
        return true;
    uint32_t t_encoding;
    if (!TextEncodingFromCode(p_encoding, t_encoding))
        return true;
    UConverter *t_converter = TextGetConverter(TextEncodingConverterName(t_encoding));
    if (t_converter == nullptr)
        return true;
    UChar *t_target = static_cast<UChar *>(p_output);
    const char *t_source = static_cast<const char *>(p_input);
    UErrorCode t_status = U_ZERO_ERROR;
    TsICU().ucnv_toUnicode(t_converter, &t_target, t_target + p_output_capacity / 2, &t_source,
                           t_source + p_input_length, nullptr, true, &t_status);
    if (U_FAILURE(t_status))
    {
        // The size to try again with.
        r_used = p_input_length * 4;
        return false;
    }
    r_used = uint32_t(reinterpret_cast<char *>(t_target) - static_cast<char *>(p_output));
    return true;
}

// Goes through the system object when there is one. Without it the conversion is called directly,
// which works because it uses none of that object's state.
bool TsSTextConvertToUnicode(uint32_t p_encoding, const void *p_input, uint32_t p_input_length, void *p_output,
                             uint32_t p_output_capacity, uint32_t &r_used)
{
    if (Tssystem == nullptr)
        return TsSystemTextConvertToUnicode(p_encoding, p_input, p_input_length, p_output, p_output_capacity, r_used);
    uint32_t t_capacity = p_output_capacity;
    return Tssystem->TextConvertToUnicode(p_encoding, p_input, p_input_length, p_output, t_capacity, r_used);
}
