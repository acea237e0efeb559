// The Filters module's binary templates: binaryencode packs script values
// into bytes and binarydecode unpacks bytes into value slots, both driven by
// a template of type letters with optional encodings and counts. Every read
// of the data is bounded by what is left of it, and every number is range
// checked before it is narrowed.
//
// [SECTION] Template entries
// [SECTION] Encoding
// [SECTION] Decoding

#include "exec/exec_filters.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "exec/exec_strings.h"
#include "exec/filters_buffer.h"
#include "script/error_codes.h"

// [SECTION] Template entries

// The letters of numeric fields and their sizes in bytes; 0 for others.
static uindex_t TsBinaryNumericSize(char_t p_letter)
{
    // This table steers both directions. TsBinaryEncodeNumber appends as many bytes as it returns,
    // and decoding treats 0 as "not a numeric letter" and goes to its second switch. A new numeric
    // letter therefore needs a case here, in both number functions and in the case list of
    // TsFiltersEvalBinaryEncode.
    switch (p_letter)
    {
    case 'c':
    case 'C':
        return 1;
    case 's':
    case 'S':
    case 'm':
    case 'n':
        return 2;
    case 'i':
    case 'I':
    case 'M':
    case 'N':
    case 'f':
        return 4;
    case 'd':
        return 8;
    default:
        return 0;
    }
}

// The encoding the text in braces names, through the Strings module's
// lookup of encoding names.
static bool TsBinaryLookupEncoding(const char_t *p_name, uindex_t p_length, TsStringEncoding &r_encoding)
{
    TsAutoStringRef t_name;
    if (!TsStringCreateWithNativeChars(p_name, p_length, t_name.Out()))
        return false;
    return TsStringsEvalTextEncoding(t_name, r_encoding);
}

// Parses one entry at x_position: a letter, then an optional encoding name in braces, then an
// optional "*" or decimal count. The caller must ensure x_position is below p_length, since the
// letter is read without a check. r_entry and x_position are written only on success.
bool TsU_gettemplate(const char_t *p_template, uindex_t p_length, uindex_t &x_position, TsBinaryTemplateEntry &r_entry)
{
    uindex_t t_position = x_position;
    // Without a count an entry means one item. Any letter may carry braces, but only "u" and "U"
    // use the encoding.
    TsBinaryTemplateEntry t_entry = {p_template[t_position++], 1, false, kTsStringEncodingNative};
    if (t_position < p_length && p_template[t_position] == '{')
    {
        uindex_t t_start = ++t_position;
        while (t_position < p_length && p_template[t_position] != '}')
            t_position++;
        // The order matters: a missing closing brace is rejected before the lookup. An unknown
        // name and a failed string creation both come back as false, so callers report them alike.
        if (t_position == p_length ||
            !TsBinaryLookupEncoding(p_template + t_start, t_position - t_start, t_entry.encoding))
            return false;
        t_position++;
    }
    if (t_position < p_length && p_template[t_position] == '*')
    {
        // The count is set as well as the flag so that it is not 0, because both main loops skip
        // entries with a count of 0. Code that uses the count has to test the flag first.
        t_entry.count = UINT32_MAX;
        t_entry.all = true;
        t_position++;
    }
    else if (t_position < p_length && p_template[t_position] >= '0' && p_template[t_position] <= '9')
    {
        // Saturates below the value that stands for "*".
        uint64_t t_count = 0;
        while (t_position < p_length && p_template[t_position] >= '0' && p_template[t_position] <= '9')
        {
            // Clamping after each digit keeps the 64-bit product far from overflow however many
            // digits follow. For example, "a99999999999" ends with a count of 4294967294, and all
            // its digits are still consumed.
            t_count = t_count * 10 + (p_template[t_position++] - '0');
            if (t_count > UINT32_MAX - 1)
                t_count = UINT32_MAX - 1;
        }
        t_entry.count = uint32_t(t_count);
    }
    r_entry = t_entry;
    x_position = t_position;
    return true;
}

// The template as native characters, owned by the guard.
struct TsBinaryTemplate
{
    // The destructor frees this block on every return path of the two main functions. A copy of
    // the struct would free the same block twice, so it has to stay a single local object.
    char_t *chars = nullptr;
    uindex_t length = 0;
    ~TsBinaryTemplate() { TsMemoryDeallocate(chars); }
};

// The native characters of [p_value]'s text in [r_chars], which the caller
// frees; false when the value has no text or memory runs out.
static bool TsBinaryValueNativeText(TsExecContext &ctxt, TsValueRef p_value, char_t *&r_chars, uindex_t &r_count)
{
    TsAutoStringRef t_string;
    if (!ctxt.ForceToString(p_value, t_string.Out()))
        return false;
    return TsStringConvertToNative(t_string, r_chars, r_count);
}

// The space character in [p_encoding], in a new block the caller frees.
static bool TsBinaryEncodedSpace(TsStringEncoding p_encoding, byte_t *&r_bytes, uindex_t &r_count)
{
    TsAutoStringRef t_space;
    const char_t t_char = ' ';
    return TsStringCreateWithNativeChars(&t_char, 1, t_space.Out()) &&
           TsStringConvertToBytes(t_space, p_encoding, false, r_bytes, r_count);
}

// [SECTION] Encoding

// The integer part of [p_number] as a 64-bit integer: not-a-number gives 0
// and numbers beyond the range stop at its ends, so narrowing is defined.
static int64_t TsBinaryTruncateTo64(double p_number)
{
    if (std::isnan(p_number))
        return 0;
    double t_whole = std::trunc(p_number);
    // INT64_MAX has no exact double, so this constant rounds up to 2^63. The comparison has to be
    // ">=", because 2^63 itself does not fit and converting it would be undefined. The lower bound
    // is exactly representable.
    if (t_whole >= 9223372036854775807.0)
        return INT64_MAX;
    if (t_whole <= -9223372036854775808.0)
        return INT64_MIN;
    return int64_t(t_whole);
}

// The integer part of [p_number] as a signed 32-bit integer, stopping at
// the range's ends.
static int32_t TsBinaryTruncateTo32(double p_number)
{
    int64_t t_whole = TsBinaryTruncateTo64(p_number);
    if (t_whole > INT32_MAX)
        return INT32_MAX;
    if (t_whole < INT32_MIN)
        return INT32_MIN;
    return int32_t(t_whole);
}

// A finite double outside the float range has no defined conversion, so it is replaced before the
// cast. For example, 1e39 becomes infinity, as FLT_MAX is about 3.4e38. Not-a-number and
// infinities go straight through the cast.
static float TsBinaryToFloat(double p_number)
{
    // Beyond the float range the nearest value is the infinity of its sign.
    if (std::isfinite(p_number) && std::fabs(p_number) > FLT_MAX)
        return p_number > 0 ? INFINITY : -INFINITY;
    return float(p_number);
}

// Appends one number in the layout of its letter. The memcpy cases use the machine's own byte
// order, while "m", "n", "M" and "N" are written high byte first by shifts. "i" and "N" stop at
// the signed 32-bit limits; the other integer letters keep the low bits of the 64-bit value.
static bool TsBinaryEncodeNumber(char_t p_letter, double p_number, TsFiltersBuffer &x_buffer)
{
    byte_t t_bytes[8];
    uindex_t t_size = TsBinaryNumericSize(p_letter);
    switch (p_letter)
    {
    case 'c':
    case 'C':
        // Going through uint64_t makes the reduction wrap modulo 256 for negative numbers too: 300
        // is stored as 44 and -1 as 255.
        t_bytes[0] = byte_t(uint64_t(TsBinaryTruncateTo64(p_number)));
        break;
    case 's':
    case 'S':
    {
        uint16_t t_value = uint16_t(uint64_t(TsBinaryTruncateTo64(p_number)));
        memcpy(t_bytes, &t_value, 2);
        break;
    }
    case 'm':
    case 'n':
    {
        uint16_t t_value = uint16_t(uint64_t(TsBinaryTruncateTo64(p_number)));
        t_bytes[0] = byte_t(t_value >> 8);
        t_bytes[1] = byte_t(t_value);
        break;
    }
    case 'i':
    {
        int32_t t_value = TsBinaryTruncateTo32(p_number);
        memcpy(t_bytes, &t_value, 4);
        break;
    }
    case 'I':
    {
        uint32_t t_value = uint32_t(uint64_t(TsBinaryTruncateTo64(p_number)));
        memcpy(t_bytes, &t_value, 4);
        break;
    }
    case 'M':
    case 'N':
    {
        // The two letters differ only outside the signed range: 4294967295 gives the bytes ff ff
        // ff ff with "M" but 7f ff ff ff with "N", which stops at INT32_MAX.
        uint32_t t_value = p_letter == 'M' ? uint32_t(uint64_t(TsBinaryTruncateTo64(p_number)))
                                           : uint32_t(TsBinaryTruncateTo32(p_number));
        t_bytes[0] = byte_t(t_value >> 24);
        t_bytes[1] = byte_t(t_value >> 16);
        t_bytes[2] = byte_t(t_value >> 8);
        t_bytes[3] = byte_t(t_value);
        break;
    }
    case 'f':
    {
        float t_value = TsBinaryToFloat(p_number);
        memcpy(t_bytes, &t_value, 4);
        break;
    }
    case 'd':
        memcpy(t_bytes, &p_number, 8);
        break;
    }
    return x_buffer.Append(t_bytes, t_size);
}

// Bits ("b", "B") or hexadecimal digits ("h", "H") of [p_value] into
// [p_count] of them; kTsExecErrorBinaryEncodeBadValue for a character that is not one.
static bool TsBinaryEncodeDigits(TsExecContext &ctxt, const TsBinaryTemplateEntry &p_entry, TsValueRef p_value,
                                 TsFiltersBuffer &x_buffer)
{
    // The native copy is freed by hand, so each return after this call has to release it first.
    char_t *t_chars = nullptr;
    uindex_t t_length = 0;
    if (!TsBinaryValueNativeText(ctxt, p_value, t_chars, t_length))
    {
        ctxt.SetExecStat(ES_ERROR);
        return false;
    }
    bool t_bits = p_entry.letter == 'b' || p_entry.letter == 'B';
    // The lower-case letters fill each byte from its low end, the upper-case ones from its high
    // end. The text "1a" becomes the byte a1 with "h" and 1a with "H".
    bool t_low_first = p_entry.letter == 'b' || p_entry.letter == 'h';
    uint64_t t_count = p_entry.all ? t_length : p_entry.count;
    // Rounds up to whole bytes: 9 bits take 2 bytes and 3 hexadecimal digits take 2 bytes.
    uint64_t t_reserved = t_bits ? (t_count + 7) / 8 : (t_count + 1) / 2;
    // A count beyond the text leaves the remaining digits zero, and a count below it ignores the
    // rest of the text, which is then not checked for bad characters. "B4" with "101" sets bits 7,
    // 6 and 5, one byte of a0.
    uint64_t t_used = t_count < t_length ? t_count : t_length;
    byte_t *t_out = x_buffer.Extend(t_reserved);
    if (t_out == nullptr && t_reserved != 0)
    {
        TsMemoryDeallocate(t_chars);
        ctxt.SetExecStat(ES_ERROR);
        return false;
    }
    // The digits are merged in with OR, so the bytes must start at zero. This also supplies the
    // padding for a short text and for an unfinished last byte.
    if (t_reserved != 0)
        memset(t_out, 0, size_t(t_reserved));
    for (uint64_t i = 0; i < t_used; i++)
    {
        char_t t_char = t_chars[i];
        int t_value = -1;
        if (t_bits)
            t_value = t_char == '0' ? 0 : t_char == '1' ? 1 : -1;
        else if (t_char >= '0' && t_char <= '9')
            t_value = t_char - '0';
        else if (t_char >= 'a' && t_char <= 'f')
            t_value = t_char - 'a' + 10;
        else if (t_char >= 'A' && t_char <= 'F')
            t_value = t_char - 'A' + 10;
        if (t_value < 0)
        {
            // The buffer already holds the extended field at this point. The caller has to give up
            // the whole result, which TsFiltersEvalBinaryEncode does by returning without taking
            // the data.
            TsMemoryDeallocate(t_chars);
            ctxt.LegacyThrow(kTsExecErrorBinaryEncodeBadValue, p_value);
            return false;
        }
        if (t_bits)
            t_out[i / 8] |= byte_t(t_value << (t_low_first ? i % 8 : 7 - i % 8));
        else
            t_out[i / 2] |= byte_t(t_value << ((i % 2 == 0) == t_low_first ? 0 : 4));
    }
    TsMemoryDeallocate(t_chars);
    return true;
}

// Text in the entry's encoding ("u", "U"): whole characters while they fit
// in the count, then ("U") encoded spaces, then NUL bytes up to the count.
static bool TsBinaryEncodeText(TsExecContext &ctxt, const TsBinaryTemplateEntry &p_entry, TsValueRef p_value,
                               TsFiltersBuffer &x_buffer)
{
    TsAutoStringRef t_string;
    if (!ctxt.ForceToString(p_value, t_string.Out()))
        return false;
    byte_t *t_bytes = nullptr;
    uindex_t t_count = 0;
    if (!TsStringConvertToBytes(t_string, p_entry.encoding, false, t_bytes, t_count))
        return false;
    // With "*" there is no field width, so the encoded text is appended as it is, and "U" adds no
    // spaces.
    if (p_entry.all)
    {
        bool t_success = x_buffer.Append(t_bytes, t_count);
        TsMemoryDeallocate(t_bytes);
        return t_success;
    }
    uint64_t t_field = p_entry.count;
    uint64_t t_written = 0;
    bool t_success = true;
    // The count is in encoded bytes, not characters. The full conversion settles whether the text
    // fits, and its bytes are used only when it does.
    if (t_count <= t_field)
    {
        t_success = x_buffer.Append(t_bytes, t_count);
        t_written = t_count;
    }
    else
    {
        // Too long as a whole: character by character, up to the first one
        // that would pass the count.
        TsBreakIteratorRef t_iterator = nullptr;
        t_success = TsLocaleBreakIteratorCreate(kTsLocaleBasic, kTsBreakIteratorTypeCharacter, t_iterator) &&
                    TsLocaleBreakIteratorSetText(t_iterator, t_string);
        int32_t t_start = 0;
        while (t_success)
        {
            int32_t t_end = TsLocaleBreakIteratorAdvance(t_iterator);
            // An end that does not move past the start finishes the loop, which covers the
            // iterator's end marker and guarantees progress on each round.
            if (t_end <= t_start)
                break;
            TsAutoStringRef t_character;
            byte_t *t_encoded = nullptr;
            uindex_t t_size = 0;
            t_success = TsStringCopySubstring(t_string, TsRange{uindex_t(t_start), uindex_t(t_end - t_start)},
                                              t_character.Out()) &&
                        TsStringConvertToBytes(t_character, p_entry.encoding, false, t_encoded, t_size);
            if (!t_success)
                break;
            // Each character is encoded separately so that its size is known before anything is
            // appended, and the field cannot end in half a character. In an encoding with 2 bytes
            // per character, "abc" in a field of 5 bytes writes "a" and "b", 4 bytes, and stops.
            if (t_written + t_size > t_field)
            {
                TsMemoryDeallocate(t_encoded);
                break;
            }
            t_success = x_buffer.Append(t_encoded, t_size);
            TsMemoryDeallocate(t_encoded);
            t_written += t_size;
            t_start = t_end;
        }
        if (t_iterator != nullptr)
            TsLocaleBreakIteratorRelease(t_iterator);
    }
    TsMemoryDeallocate(t_bytes);
    if (t_success && p_entry.letter == 'U')
    {
        byte_t *t_space = nullptr;
        uindex_t t_space_size = 0;
        t_success = TsBinaryEncodedSpace(p_entry.encoding, t_space, t_space_size);
        // The size test prevents an endless loop should a space encode to no bytes. Spaces are
        // added only whole: with 4 of 5 bytes written and a 2-byte space, none fits and the last
        // byte is left for the NUL fill.
        while (t_success && t_space_size > 0 && t_written + t_space_size <= t_field)
        {
            t_success = x_buffer.Append(t_space, t_space_size);
            t_written += t_space_size;
        }
        TsMemoryDeallocate(t_space);
    }
    // The subtraction cannot wrap below zero, because each step above adds to t_written only what
    // still fits in the field.
    return t_success && x_buffer.AppendFill(0, t_field - t_written);
}

// Walks the template once, taking values from p_values in order and collecting all output in one
// buffer. r_data is set only at the end, so an error at any entry yields no partial result. Values
// left over after the template ends are ignored.
void TsFiltersEvalBinaryEncode(TsExecContext &ctxt, TsStringRef p_template, TsValueRef *p_values,
                               uindex_t p_value_count, TsDataRef &r_data)
{
    TsBinaryTemplate t_template;
    if (!TsStringConvertToNative(p_template, t_template.chars, t_template.length))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    TsFiltersBuffer t_buffer;
    uindex_t t_next = 0;
    uindex_t t_position = 0;
    while (t_position < t_template.length)
    {
        TsBinaryTemplateEntry t_entry;
        // Parsing advances t_position past the entry, which is what lets the "continue" below move
        // on without touching the position.
        if (!TsU_gettemplate(t_template.chars, t_template.length, t_position, t_entry))
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        // A count of 0 writes nothing but still takes its value.
        if (t_entry.count == 0 && t_entry.letter != '@')
        {
            if (t_next < p_value_count)
                t_next++;
            continue;
        }
        if (t_next >= p_value_count)
        {
            ctxt.LegacyThrow(kTsExecErrorBinaryEncodeNoValue);
            return;
        }
        TsValueRef t_value = p_values[t_next++];
        // The cases below either report an error themselves and return, or leave their outcome
        // here for the shared check after the switch.
        bool t_success = true;
        switch (t_entry.letter)
        {
        case 'c':
        case 'C':
        case 's':
        case 'S':
        case 'm':
        case 'n':
        case 'i':
        case 'I':
        case 'M':
        case 'N':
        case 'f':
        case 'd':
        {
            // For numbers the count is a number of values, not a width: "c3" takes three values
            // and writes three bytes. "*" takes just one value.
            uint32_t t_repeats = t_entry.all ? 1 : t_entry.count;
            for (uint32_t r = 0; r < t_repeats; r++)
            {
                // The first value was already taken before the switch, so only later repeats fetch
                // another one.
                if (r > 0)
                {
                    if (t_next >= p_value_count)
                    {
                        ctxt.LegacyThrow(kTsExecErrorBinaryEncodeNoValue);
                        return;
                    }
                    t_value = p_values[t_next++];
                }
                double t_number;
                if (!ctxt.ConvertToReal(t_value, t_number))
                {
                    ctxt.LegacyThrow(kTsExecErrorBinaryEncodeBadValue, t_value);
                    return;
                }
                if (!TsBinaryEncodeNumber(t_entry.letter, t_number, t_buffer))
                {
                    ctxt.SetExecStat(ES_ERROR);
                    return;
                }
            }
            break;
        }
        case 'a':
        case 'A':
        {
            char_t *t_chars = nullptr;
            uindex_t t_length = 0;
            t_success = TsBinaryValueNativeText(ctxt, t_value, t_chars, t_length);
            if (t_success)
            {
                // The count is the width of the field in bytes. "A5" with "abc" writes the three
                // letters and two spaces, "a5" writes two NUL bytes instead, and a longer text is
                // cut at the width. With "*" the width is the text's length, so nothing is padded.
                uint64_t t_count = t_entry.all ? t_length : t_entry.count;
                uint64_t t_taken = t_count < t_length ? t_count : t_length;
                t_success = t_buffer.Append(t_chars, t_taken) &&
                            t_buffer.AppendFill(t_entry.letter == 'a' ? 0 : ' ', t_count - t_taken);
                TsMemoryDeallocate(t_chars);
            }
            break;
        }
        case 'b':
        case 'B':
        case 'h':
        case 'H':
            // Reports its own errors.
            if (!TsBinaryEncodeDigits(ctxt, t_entry, t_value, t_buffer))
                return;
            break;
        case 'u':
        case 'U':
            t_success = TsBinaryEncodeText(ctxt, t_entry, t_value, t_buffer);
            break;
        case 'x':
        {
            // The value is used up even with a plain count. Its content matters only with "*",
            // where the length of its text gives the number of NUL bytes.
            uint64_t t_count = t_entry.count;
            if (t_entry.all)
            {
                TsAutoStringRef t_string;
                t_success = ctxt.ForceToString(t_value, t_string.Out());
                t_count = t_success ? TsStringGetLength(t_string) : 0;
            }
            t_success = t_success && t_buffer.AppendFill(0, t_count);
            break;
        }
        default:
            ctxt.LegacyThrow(kTsExecErrorBinaryEncodeBadValue);
            return;
        }
        if (!t_success)
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
    }
    if (!t_buffer.TakeAsData(r_data))
        ctxt.SetExecStat(ES_ERROR);
}

// [SECTION] Decoding

static bool TsBinaryDecodeNumber(char_t p_letter, const byte_t *p_bytes, TsValueRef &r_value)
{
    // Mirrors the layouts of TsBinaryEncodeNumber. The caller must have checked that as many bytes
    // remain as TsBinaryNumericSize gives for the letter, because nothing is checked here.
    TsNumberRef t_number = nullptr;
    bool t_success = false;
    switch (p_letter)
    {
    case 'c':
        t_success = TsNumberCreateWithInteger(int8_t(p_bytes[0]), t_number);
        break;
    case 'C':
        t_success = TsNumberCreateWithInteger(p_bytes[0], t_number);
        break;
    case 's':
    case 'S':
    {
        uint16_t t_value;
        memcpy(&t_value, p_bytes, 2);
        // The same two bytes are read as signed or unsigned by letter. The cast to int16_t has to
        // come before the widening, or the sign would be lost.
        t_success = TsNumberCreateWithInteger(p_letter == 's' ? int32_t(int16_t(t_value)) : int32_t(t_value), t_number);
        break;
    }
    case 'm':
    case 'n':
    {
        uint16_t t_value = uint16_t(p_bytes[0] << 8 | p_bytes[1]);
        // Here "n" is the signed letter and "m" the unsigned one: the bytes ff fe give -2 with "n"
        // and 65534 with "m".
        t_success = TsNumberCreateWithInteger(p_letter == 'n' ? int32_t(int16_t(t_value)) : int32_t(t_value), t_number);
        break;
    }
    case 'i':
    case 'I':
    case 'M':
    case 'N':
    {
        uint32_t t_value;
        if (p_letter == 'i' || p_letter == 'I')
            memcpy(&t_value, p_bytes, 4);
        else
            t_value = uint32_t(p_bytes[0]) << 24 | uint32_t(p_bytes[1]) << 16 | uint32_t(p_bytes[2]) << 8 | p_bytes[3];
        if (p_letter == 'i' || p_letter == 'N')
            t_success = TsNumberCreateWithInteger(int32_t(t_value), t_number);
        else
            t_success = TsNumberCreateWithUnsignedInteger(t_value, t_number);
        break;
    }
    case 'f':
    {
        float t_value;
        memcpy(&t_value, p_bytes, 4);
        t_success = TsNumberCreateWithReal(t_value, t_number);
        break;
    }
    case 'd':
    {
        double t_value;
        memcpy(&t_value, p_bytes, 8);
        t_success = TsNumberCreateWithReal(t_value, t_number);
        break;
    }
    }
    r_value = t_number;
    return t_success;
}

// [p_count] bits ("b", "B") or hexadecimal digits ("h", "H") from [p_bytes]
// as text.
static bool TsBinaryDecodeDigits(char_t p_letter, const byte_t *p_bytes, uint64_t p_count, TsValueRef &r_value)
{
    static const char kHexDigits[] = "0123456789abcdef";
    char_t *t_chars = nullptr;
    // The limit test must come first, because the cast to uindex_t could otherwise shorten the
    // array that the loop below fills. One character is needed for each digit.
    if (p_count > UINT32_MAX || !TsMemoryNewArray(uindex_t(p_count), t_chars))
        return false;
    // The same digit order as in TsBinaryEncodeDigits, so a round trip restores the text. The byte
    // a1 reads as "1a" with "h", "a1" with "H", "10000101" with "b" and "10100001" with "B".
    bool t_low_first = p_letter == 'b' || p_letter == 'h';
    for (uint64_t i = 0; i < p_count; i++)
    {
        if (p_letter == 'b' || p_letter == 'B')
            t_chars[i] = (p_bytes[i / 8] >> (t_low_first ? i % 8 : 7 - i % 8)) & 1 ? '1' : '0';
        else
            t_chars[i] = char_t(kHexDigits[(p_bytes[i / 2] >> ((i % 2 == 0) == t_low_first ? 0 : 4)) & 15]);
    }
    TsStringRef t_string = nullptr;
    // On success the string takes over the character array; only on failure is it still ours to
    // free.
    if (!TsStringCreateWithNativeCharsAndRelease(t_chars, uindex_t(p_count), t_string))
    {
        TsMemoryDeleteArray(t_chars);
        return false;
    }
    r_value = t_string;
    return true;
}

// [p_count] bytes in [p_encoding] as text; "U" drops the encoded spaces at
// its end first.
static bool TsBinaryDecodeText(const TsBinaryTemplateEntry &p_entry, const byte_t *p_bytes, uindex_t p_count,
                               TsValueRef &r_value)
{
    if (p_entry.letter == 'U')
    {
        byte_t *t_space = nullptr;
        uindex_t t_space_size = 0;
        if (!TsBinaryEncodedSpace(p_entry.encoding, t_space, t_space_size))
            return false;
        // Removes whole encoded spaces from the end, one per round. The count is tested before the
        // comparison so that it does not read ahead of the field, and the size test stops a space
        // of no bytes from matching forever.
        while (t_space_size > 0 && p_count >= t_space_size &&
               memcmp(p_bytes + p_count - t_space_size, t_space, t_space_size) == 0)
            p_count -= t_space_size;
        TsMemoryDeallocate(t_space);
    }
    TsStringRef t_string = nullptr;
    if (!TsStringCreateWithBytes(p_bytes, p_count, p_entry.encoding, false, t_string))
        return false;
    r_value = t_string;
    return true;
}

// Walks template and data together, writing each decoded value to the next slot. t_slot also moves
// past fields that lack enough data, while r_produced does not, so r_produced is not the index of
// the last filled slot. On an error, values decoded earlier stay in their slots and in the count.
void TsFiltersEvalBinaryDecode(TsExecContext &ctxt, TsStringRef p_template, TsDataRef p_data, TsValueRef *r_slots,
                               uindex_t p_slot_count, uindex_t &r_produced)
{
    r_produced = 0;
    if (p_data == nullptr)
    {
        ctxt.LegacyThrow(kTsExecErrorBinaryDecodeData);
        return;
    }
    TsBinaryTemplate t_template;
    if (!TsStringConvertToNative(p_template, t_template.chars, t_template.length))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    const byte_t *t_bytes = TsDataGetBytePtr(p_data);
    uint64_t t_length = TsDataGetLength(p_data);
    uint64_t t_offset = 0;
    uindex_t t_slot = 0;
    uindex_t t_template_position = 0;
    // Decoding stops as soon as the data is used up. Entries after that point are not even parsed,
    // so they touch no slot and a mistake in them is not reported. Empty data produces nothing.
    while (t_template_position < t_template.length && t_offset < t_length)
    {
        TsBinaryTemplateEntry t_entry;
        if (!TsU_gettemplate(t_template.chars, t_template.length, t_template_position, t_entry))
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        // Unlike in encoding, such an entry takes nothing from the caller: "a0a2" uses two values
        // when encoding but one slot when decoding.
        if (t_entry.count == 0 && t_entry.letter != '@')
            continue;
        // "x" is let through because it only skips data and can do so without a slot.
        if (t_entry.letter != 'x' && t_slot >= p_slot_count)
        {
            ctxt.LegacyThrow(kTsExecErrorBinaryDecodeNoVariable);
            return;
        }
        uint64_t t_left = t_length - t_offset;
        bool t_success = true;
        uindex_t t_size = TsBinaryNumericSize(t_entry.letter);
        if (t_size != 0)
        {
            uint32_t t_repeats = t_entry.all ? 1 : t_entry.count;
            for (uint32_t r = 0; t_success && r < t_repeats; r++)
            {
                if (r > 0 && t_slot >= p_slot_count)
                {
                    ctxt.LegacyThrow(kTsExecErrorBinaryDecodeData);
                    return;
                }
                // Too few bytes: the slot stays empty and the data is used up.
                if (t_length - t_offset < t_size)
                {
                    // Setting the offset to the end makes the remaining repeats fail the same
                    // test, each passing over one slot, and then ends the outer loop. With 3 bytes
                    // left, "s2" decodes one number, leaves the second slot alone and drops the
                    // odd byte.
                    t_offset = t_length;
                    t_slot++;
                    continue;
                }
                t_success = TsBinaryDecodeNumber(t_entry.letter, t_bytes + t_offset, r_slots[t_slot]);
                t_offset += t_size;
                t_slot++;
                r_produced++;
            }
        }
        else
            switch (t_entry.letter)
            {
            case 'a':
            case 'A':
            {
                uint64_t t_count = t_entry.all ? t_left : t_entry.count;
                // Too few bytes: the slot stays empty and nothing is read.
                if (t_count > t_left)
                {
                    // The offset stays where it is, so the next entry tries the same bytes. With 3
                    // bytes of data, "a5a2" passes over the first slot and puts the first two
                    // bytes in the second.
                    t_slot++;
                    break;
                }
                uint64_t t_kept = t_count;
                // Trailing spaces and NUL bytes are both dropped, in any mixture. Only the text
                // shrinks; the offset below still advances by the full field width.
                if (t_entry.letter == 'A')
                    while (t_kept > 0 && (t_bytes[t_offset + t_kept - 1] == ' ' || t_bytes[t_offset + t_kept - 1] == 0))
                        t_kept--;
                TsStringRef t_string = nullptr;
                t_success = TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_bytes + t_offset),
                                                          uindex_t(t_kept), t_string);
                r_slots[t_slot++] = t_string;
                r_produced += t_success ? 1 : 0;
                t_offset += t_count;
                break;
            }
            case 'b':
            case 'B':
            case 'h':
            case 'H':
            {
                bool t_bits = t_entry.letter == 'b' || t_entry.letter == 'B';
                // The room is counted in digits so that it compares directly with the count: 2
                // bytes left hold 16 bits or 4 hexadecimal digits.
                uint64_t t_room = t_bits ? t_left * 8 : t_left * 2;
                uint64_t t_count = t_entry.all ? t_room : t_entry.count;
                if (t_count > t_room)
                {
                    t_slot++;
                    break;
                }
                t_success = TsBinaryDecodeDigits(t_entry.letter, t_bytes + t_offset, t_count, r_slots[t_slot++]);
                r_produced += t_success ? 1 : 0;
                // Advances by whole bytes, the same rounding as in encoding. After "b9" the next
                // entry starts 2 bytes further on, and the 7 unread bits are skipped.
                t_offset += t_bits ? (t_count + 7) / 8 : (t_count + 1) / 2;
                break;
            }
            case 'u':
            case 'U':
            {
                // A count past the data decodes the bytes that are there.
                uint64_t t_count = t_entry.all || t_entry.count > t_left ? t_left : t_entry.count;
                t_success = TsBinaryDecodeText(t_entry, t_bytes + t_offset, uindex_t(t_count), r_slots[t_slot++]);
                r_produced += t_success ? 1 : 0;
                // Moves past all bytes of the field, including the spaces that "U" removed from
                // the text.
                t_offset += t_count;
                break;
            }
            case 'x':
                // A free slot is passed over and counted as produced although nothing is written
                // to it, matching the value that "x" takes when encoding.
                if (t_slot < p_slot_count)
                {
                    t_slot++;
                    r_produced++;
                }
                // A skip longer than the remaining data stops at its end, which keeps the offset
                // from passing t_length and t_left from wrapping in a later round.
                t_offset = t_entry.all || t_entry.count > t_left ? t_length : t_offset + t_entry.count;
                break;
            default:
                ctxt.LegacyThrow(kTsExecErrorBinaryDecodeBadLetter);
                return;
            }
        if (!t_success)
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
    }
}
