// Fuzz target: the string services on arbitrary text. The input is a mode
// byte, a split byte, then a text and a pattern (UTF-16 code units or native
// characters, by the mode). Over them: conversions to native, UTF-8 and the
// byte encodings, find, count, split, find-and-replace, wildcard match under
// each comparison option, index mapping, case change and normalisation, the
// number parsers and the number format. The text's bytes are also decoded
// under each byte encoding.

#include "fuzz_support.h"

#include <cstring>
#include <initializer_list>

#include "script/number_format.h"

namespace
{

// Builds one of the two test strings from a slice of the input. On success the caller owns
// r_string and must release it; on failure the caller releases nothing.
bool MakeString(const uint8_t *p_bytes, size_t p_size, bool p_unicode, TsStringRef &r_string)
{
    if (!p_unicode)
        return TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(p_bytes), uindex_t(p_size), r_string);
    // Two bytes make one code unit and an odd last byte is dropped, so 5 bytes give 2 units.
    size_t t_count = p_size / 2;
    // The slice can start at an odd address, so its bytes are copied into an array aligned for
    // unichar_t. The extra element keeps the array from being empty when the count is 0.
    unichar_t *t_units = new unichar_t[t_count + 1];
    memcpy(t_units, p_bytes, t_count * 2);
    bool t_made = TsStringCreateWithChars(t_units, uindex_t(t_count), r_string);
    delete[] t_units;
    return t_made;
}

// Runs each conversion and throws the result away. A buffer is freed only when its call succeeded,
// and t_count is overwritten by each call in turn.
void Convert(TsStringRef p_string)
{
    char_t *t_native = nullptr;
    uindex_t t_count = 0;
    if (TsStringConvertToNative(p_string, t_native, t_count))
        TsMemoryDeallocate(t_native);
    char *t_utf8 = nullptr;
    // The length comes from t_count and not from a terminator, so a NUL inside the text does not
    // shorten what is decoded again.
    if (TsStringConvertToUTF8(p_string, t_utf8, t_count))
    {
        TsStringRef t_back = nullptr;
        if (TsStringCreateWithBytes(reinterpret_cast<const uint8_t *>(t_utf8), t_count, kTsStringEncodingUTF8, false, t_back))
            TsValueRelease(t_back);
        TsMemoryDeallocate(t_utf8);
    }
    static const TsStringEncoding s_encodings[] = {kTsStringEncodingASCII, kTsStringEncodingUTF16BE,
                                                   kTsStringEncodingUTF32LE};
    for (TsStringEncoding t_encoding : s_encodings)
    {
        uint8_t *t_bytes = nullptr;
        if (TsStringConvertToBytes(p_string, t_encoding, false, t_bytes, t_count))
            TsMemoryDeallocate(t_bytes);
    }
}

// The results are ignored here, since for arbitrary text there is no expected answer to compare
// with; the calls only have to cope with their arguments.
void Search(TsStringRef p_text, TsStringRef p_pattern, TsStringOptions p_options, uint8_t p_split)
{
    uindex_t t_length = TsStringGetLength(p_text);
    // The start runs from 0 to t_length inclusive, so the empty range at the very end is tried
    // too. With 4 characters and a split of 9, 9 % 5 gives start 4 and a range of length 0.
    uindex_t t_start = t_length == 0 ? 0 : p_split % (t_length + 1);
    TsRange t_range = TsRangeMake(t_start, t_length - t_start);
    TsRange t_found;
    TsStringFind(p_text, t_range, p_pattern, p_options, &t_found);
    TsStringCount(p_text, t_range, p_pattern, p_options);
    TsStringWildcardMatch(p_text, t_range, p_pattern, p_options);
    uindex_t t_offset;
    TsStringFirstIndexOf(p_text, p_pattern, t_start, p_options, t_offset);

    TsArrayRef t_array = nullptr;
    // Splitting and replacing are tried only with a pattern that has characters; the searches
    // above also get an empty one.
    if (TsStringGetLength(p_pattern) > 0)
    {
        TsStringRef t_key = nullptr;
        if (TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>("="), 1, t_key))
        {
            // The low bit of the split byte decides whether a second delimiter, "=", is passed or
            // none at all.
            if (TsStringSplit(p_text, p_pattern, (p_split & 1) != 0 ? t_key : nullptr, p_options, t_array))
                TsValueRelease(t_array);
            TsValueRelease(t_key);
        }
        TsStringRef t_copy = nullptr;
        // Replacement edits its string in place, so it works on a copy and p_text stays as it was
        // for the steps that follow. The replacement is the whole text, so the result can grow
        // with the square of its length: "aaaa" with the pattern "a" becomes 16 characters.
        if (TsStringMutableCopy(p_text, t_copy))
        {
            (void)TsStringFindAndReplace(t_copy, p_pattern, p_text, p_options);
            TsValueRelease(t_copy);
        }
    }
}

// Decodes [p_bytes] under each encoding with a converter; what decodes is
// converted back.
void Decode(const uint8_t *p_bytes, size_t p_size)
{
    static const TsStringEncoding s_encodings[] = {kTsStringEncodingASCII,   kTsStringEncodingNative,
                                                   kTsStringEncodingUTF8,    kTsStringEncodingUTF16LE,
                                                   kTsStringEncodingUTF16BE, kTsStringEncodingUTF32LE,
                                                   kTsStringEncodingUTF32BE};
    // Seven encodings, each with the flag off and on, make 14 decodes of the same bytes.
    for (TsStringEncoding t_encoding : s_encodings)
        for (bool t_external : {false, true})
        {
            TsStringRef t_string = nullptr;
            // The size is not rounded to a unit width, so the UTF-16 and UTF-32 decoders also meet
            // a cut-off last unit. A refusal is a normal outcome and moves on to the next pair.
            if (!TsStringCreateWithBytes(p_bytes, uindex_t(p_size), t_encoding, t_external, t_string))
                continue;
            uint8_t *t_bytes = nullptr;
            uindex_t t_count = 0;
            if (TsStringConvertToBytes(t_string, t_encoding, t_external, t_bytes, t_count))
                TsMemoryDeallocate(t_bytes);
            TsValueRelease(t_string);
        }
}

// Index mapping from a range out of [p_split], case change and the
// normalised copies.
void Indices(TsStringRef p_text, uint8_t p_split)
{
    uindex_t t_length = TsStringGetLength(p_text);
    // Both numbers can reach t_length + 1, so the range may start or end past the text. With 3
    // characters and a split of 0x94, 148 % 5 gives offset 3 and 9 % 5 gives length 4, which ends
    // at 7. Adding 2 also keeps the divisor above zero for an empty text.
    TsRange t_range = TsRangeMake(p_split % (t_length + 2), (p_split >> 4) % (t_length + 2));
    TsRange t_result;
    for (TsCharChunkType t_type : {kTsCharChunkTypeCodeunit, kTsCharChunkTypeCodepoint, kTsCharChunkTypeGrapheme})
    {
        TsStringMapIndices(p_text, t_type, t_range, t_result);
        // This starts from t_range again, not from the mapped result, so the two directions are
        // tried independently.
        TsStringUnmapIndices(p_text, t_type, t_range, t_result);
    }
    TsStringRef t_copy = nullptr;
    // Case is changed in place, hence the copy; the uppercase pass works on text that is already
    // lowercase.
    if (TsStringMutableCopy(p_text, t_copy))
    {
        (void)TsStringLowercase(t_copy, nullptr);
        (void)TsStringUppercase(t_copy, nullptr);
        TsValueRelease(t_copy);
    }
    if (TsStringNormalizedCopyNFC(p_text, t_copy))
        TsValueRelease(t_copy);
    if (TsStringNormalizedCopyNFKD(p_text, t_copy))
        TsValueRelease(t_copy);
}

void Numbers(TsStringRef p_text)
{
    TsNumberRef t_number = nullptr;
    if (TsNumberParse(p_text, t_number))
        TsValueRelease(t_number);
    double t_real;
    (void)TsU_stor8(p_text, t_real, false);
    (void)TsU_stor8(p_text, t_real, true);
    int32_t t_integer;
    TsU_strtol(p_text, t_integer);
    // The three start at zero so that the calls below have defined values even if the text holds
    // no usable format. They are then shared by the format query and by each number written in the
    // loop.
    uint16_t t_width = 0, t_trailing = 0, t_force = 0;
    TsU_setnumberformat(p_text, t_width, t_trailing, t_force);
    TsStringRef t_format = nullptr;
    if (TsU_getnumberformat(t_width, t_trailing, t_force, t_format))
        TsValueRelease(t_format);
    // Zero, a negative, a very large and a very small magnitude, and two values with long
    // fractions, all written with the format taken from the text.
    static const double s_reals[] = {0.0, -1.5, 1e300, -1e-300, 123456789.123456789, 1.0 / 3.0};
    for (double t_value : s_reals)
    {
        TsStringRef t_out = nullptr;
        if (TsU_r8tos(t_value, t_width, t_trailing, t_force, t_out))
            TsValueRelease(t_out);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size)
{
    fuzz_support::Start();
    // The two control bytes must be present; exactly 2 bytes give an empty text and an empty
    // pattern. The upper limit bounds the work, above all the replacement in Search.
    if (p_size < 2 || p_size > 8192)
        return 0;
    uint8_t t_mode = p_data[0];
    uint8_t t_split = p_data[1];
    const uint8_t *t_rest = p_data + 2;
    size_t t_rest_size = p_size - 2;
    // The pattern is the part before the cut and the text the part after it, and either can be
    // empty. With 10 bytes left and a split of 25, 25 % 11 gives a 3-byte pattern and a 7-byte
    // text.
    size_t t_cut = t_rest_size == 0 ? 0 : t_split % (t_rest_size + 1);
    bool t_unicode = (t_mode & 1) != 0;

    TsStringRef t_text = nullptr, t_pattern = nullptr;
    if (!MakeString(t_rest + t_cut, t_rest_size - t_cut, t_unicode, t_text))
        return 0;
    // The pattern has its own form bit, so a native pattern can meet a UTF-16 text and the other
    // way round.
    if (!MakeString(t_rest, t_cut, (t_mode & 2) != 0, t_pattern))
    {
        TsValueRelease(t_text);
        return 0;
    }
    Convert(t_text);
    // Bits 2 and 3 of the mode give an option value from 0 to 3. A mode of 0x0D means UTF-16 text,
    // a native pattern and option value 3.
    Search(t_text, t_pattern, TsStringOptions((t_mode >> 2) & 3), t_split);
    Indices(t_text, t_split);
    Numbers(t_text);
    // The decoders get all the bytes after the control bytes, the pattern's included, whatever the
    // mode says.
    Decode(t_rest, t_rest_size);
    TsValueRelease(t_pattern);
    TsValueRelease(t_text);
    return 0;
}
