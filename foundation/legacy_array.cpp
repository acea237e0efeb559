// The two legacy byte forms of arrays in stack files and binary strings:
// the flat form (custom property sets, older variables) and the nested form
// (array-valued properties and array encoding), both big-endian, written to
// and read from the byte sinks and sources the stack-file layer adapts. Also
// the host-order byte buffer the printer settings are kept in.
//
// [SECTION] Memory sinks and sources
// [SECTION] Primitives
// [SECTION] Text for saving
// [SECTION] Flat form
// [SECTION] Nested form
// [SECTION] Byte buffers

#include "foundation/foundation-private.h"

#include <cmath>
#include <cstdio>
#include <cstring>

// [SECTION] Memory sinks and sources

TsLegacyMemoryOutput::~TsLegacyMemoryOutput()
{
    // The output owns its block and frees it here, so bytes read from it must be used or copied
    // before it goes.
    TsMemoryDeallocate(m_bytes);
}

// Appends to the block, growing it first when needed. A failed write leaves the length, the
// capacity and the bytes already held as they were, because the members change only after the
// reallocation has succeeded.
uint32_t TsLegacyMemoryOutput::Write(const void *p_bytes, uindex_t p_count)
{
    // Summed in 64 bits so that the total cannot wrap round before it is compared with the 32-bit
    // limit.
    uint64_t t_needed = uint64_t(m_length) + p_count;
    if (t_needed > UINT32_MAX)
        return kTsLegacyStatusError;
    if (t_needed > m_capacity)
    {
        // Doubling keeps the number of reallocations low over many small writes, and a single
        // large write gets exactly what it needs. With 200 of 256 bytes used, 100 more need 300
        // and grow the block to 512, while 2000 more need 2200 and grow it to 2200.
        uint64_t t_capacity = m_capacity < 256 ? 256 : uint64_t(m_capacity) * 2;
        if (t_capacity < t_needed)
            t_capacity = t_needed;
        // Doubling can pass the limit where the need itself does not. The clamped capacity still
        // covers the need, which was checked against the same limit above.
        if (t_capacity > UINT32_MAX)
            t_capacity = UINT32_MAX;
        void *t_block;
        if (!TsMemoryReallocate(m_bytes, size_t(t_capacity), t_block))
            return kTsLegacyStatusError;
        m_bytes = static_cast<byte_t *>(t_block);
        m_capacity = uindex_t(t_capacity);
    }
    // An empty write may come before any block exists, and memcpy must not be given a null pointer
    // even for no bytes.
    if (p_count != 0)
        memcpy(m_bytes + m_length, p_bytes, p_count);
    m_length = uindex_t(t_needed);
    return kTsLegacyStatusNormal;
}

// All or nothing: either the full count is copied and the position moves, or neither happens. The
// test subtracts rather than adds, so a huge count cannot wrap round; it relies on the position
// never passing the length, which the same test keeps true.
uint32_t TsLegacyMemoryInput::Read(void *r_bytes, uindex_t p_count)
{
    // A read past the bytes there is the end of the input; nothing is read.
    if (p_count > m_length - m_position)
        return kTsLegacyStatusEof;
    if (p_count != 0)
        memcpy(r_bytes, m_bytes + m_position, p_count);
    m_position += p_count;
    return kTsLegacyStatusNormal;
}

// [SECTION] Primitives

static uint32_t __TsLegacyWriteU8(TsLegacyOutput &p_output, uint8_t p_value)
{
    return p_output.Write(&p_value, 1);
}

static uint32_t __TsLegacyWriteU32(TsLegacyOutput &p_output, uint32_t p_value)
{
    // Most significant byte first, by shifts, so the host's byte order does not matter: 0x40000003
    // is written as 40 00 00 03.
    const uint8_t t_bytes[4] = {uint8_t(p_value >> 24), uint8_t(p_value >> 16), uint8_t(p_value >> 8), uint8_t(p_value)};
    return p_output.Write(t_bytes, 4);
}

static uint32_t __TsLegacyWriteFloat64(TsLegacyOutput &p_output, double p_value)
{
    // The bits are taken over with memcpy, which is the defined way to see a double as an integer,
    // and then written from the top byte down. 1.0 goes out as 3F F0 followed by six zero bytes.
    uint64_t t_bits;
    memcpy(&t_bits, &p_value, 8);
    uint8_t t_bytes[8];
    for (int i = 0; i < 8; i++)
        t_bytes[i] = uint8_t(t_bits >> (56 - 8 * i));
    return p_output.Write(t_bytes, 8);
}

static uint32_t __TsLegacyReadU8(TsLegacyInput &p_input, uint8_t &r_value)
{
    return p_input.Read(&r_value, 1);
}

static uint32_t __TsLegacyReadU32(TsLegacyInput &p_input, uint32_t &r_value)
{
    // On a short read [r_value] is left unset, so callers must test the status before using it.
    uint8_t t_bytes[4];
    uint32_t t_status = p_input.Read(t_bytes, 4);
    if (t_status == kTsLegacyStatusNormal)
        r_value = (uint32_t(t_bytes[0]) << 24) | (uint32_t(t_bytes[1]) << 16) | (uint32_t(t_bytes[2]) << 8) | t_bytes[3];
    return t_status;
}

static uint32_t __TsLegacyReadFloat64(TsLegacyInput &p_input, double &r_value)
{
    uint8_t t_bytes[8];
    uint32_t t_status = p_input.Read(t_bytes, 8);
    if (t_status != kTsLegacyStatusNormal)
        return t_status;
    // Each step moves what was read so far up a byte and puts the next one below it, which undoes
    // the order of the write.
    uint64_t t_bits = 0;
    for (int i = 0; i < 8; i++)
        t_bits = (t_bits << 8) | t_bytes[i];
    memcpy(&r_value, &t_bits, 8);
    return kTsLegacyStatusNormal;
}

// Reads [p_count] bytes, counted by the input, into a new block; the count
// is checked against the bytes left before anything is allocated, and a
// count past them is the end of the input, as a short read is.
static uint32_t __TsLegacyReadBlock(TsLegacyInput &p_input, uindex_t p_count, char_t *&r_bytes)
{
    // The count comes from the input and can claim up to 4 GB, so it must be weighed against what
    // is left before it decides the size of an allocation.
    if (p_count > p_input.GetRemaining())
        return kTsLegacyStatusEof;
    void *t_block;
    if (!TsMemoryAllocate(p_count, t_block))
        return kTsLegacyStatusError;
    uint32_t t_status = p_input.Read(t_block, p_count);
    if (t_status != kTsLegacyStatusNormal)
    {
        // The block is handed over only on success. On any failure it is freed here and [r_bytes]
        // is untouched, so callers free only what they were given, with TsMemoryDeallocate.
        TsMemoryDeallocate(t_block);
        return t_status;
    }
    r_bytes = static_cast<char_t *>(t_block);
    return kTsLegacyStatusNormal;
}

// The native characters of [p_string], borrowed from [x_native].
static const char_t *__TsLegacyNativeChars(TsStringRef p_string, TsAutoStringRef &x_native, uindex_t &r_length)
{
    // The pointer returned lives no longer than [x_native], so callers declare that holder beside
    // the pointer and keep it until the characters are written. Null means the conversion failed.
    if (!TsStringNativeCopy(p_string, x_native.Out()))
        return nullptr;
    return TsStringGetNativeCharPtrAndLength(x_native, r_length);
}

// [SECTION] Text for saving

bool TsValueConvertToStringForSave(TsValueRef p_value, TsStringRef &r_string)
{
    // Each successful case gives the caller a reference of its own: shared strings are retained
    // and the others are newly made. The flat writer therefore holds the result in a
    // TsAutoStringRef whatever the type was.
    switch (TsValueGetTypeCode(p_value))
    {
    // These have no text form here and are saved as empty text. The flat writer skips arrays
    // before it gets this far, so from there only null and sets take this path.
    case kTsValueTypeCodeNull:
    case kTsValueTypeCodeArray:
    case kTsValueTypeCodeSet:
        r_string = TsValueRetain(kTsEmptyString);
        return true;
    case kTsValueTypeCodeBoolean:
        // Booleans are told apart by identity with the shared true value, not by content.
        r_string = TsValueRetain(p_value == kTsTrue ? kTsTrueString : kTsFalseString);
        return true;
    case kTsValueTypeCodeNumber:
        return TsStringFormatReal(TsNumberFetchAsReal(static_cast<TsNumberRef>(p_value)), kTsNumberFormatDefaultWidth,
                                  kTsNumberFormatDefaultTrailing, kTsNumberFormatDefaultForce, r_string);
    case kTsValueTypeCodeName:
        r_string = TsValueRetain(TsNameGetString(static_cast<TsNameRef>(p_value)));
        return true;
    case kTsValueTypeCodeString:
        r_string = TsValueRetain(static_cast<TsStringRef>(p_value));
        return true;
    case kTsValueTypeCodeData:
    {
        // The data's bytes are taken as native characters, one for one.
        TsDataRef t_data = static_cast<TsDataRef>(p_value);
        return TsStringCreateWithNativeChars(TsDataGetBytePtr(t_data), TsDataGetLength(t_data), r_string);
    }
    case kTsValueTypeCodeList:
        return TsListCopyAsString(static_cast<TsListRef>(p_value), r_string);
    default:
        return false;
    }
}

// [SECTION] Flat form

struct TsLegacyFlatSurvey
{
    // Goes into the header, so it must equal the number of entries the writing pass produces. Both
    // passes skip arrays and nothing else.
    uindex_t count; // elements whose values are not arrays
    bool wide;      // some value needs a 4-byte length
};

// First of two passes over the array. The header comes before the entries and holds both the count
// and the length width, so both must be known before anything is written.
static bool __TsLegacyFlatSurveyCallback(void *p_context, TsArrayRef, TsNameRef, TsValueRef p_value)
{
    TsLegacyFlatSurvey &t_survey = *static_cast<TsLegacyFlatSurvey *>(p_context);
    switch (TsValueGetTypeCode(p_value))
    {
    case kTsValueTypeCodeArray:
        return true;
    case kTsValueTypeCodeString:
        // 65535 is the most a 2-byte length can hold. One longer string or data value switches
        // every entry to 4-byte lengths, since the width is given once, in the header. The other
        // types do not affect the width.
        if (TsStringGetLength(static_cast<TsStringRef>(p_value)) > 65535)
            t_survey.wide = true;
        break;
    case kTsValueTypeCodeData:
        if (TsDataGetLength(static_cast<TsDataRef>(p_value)) > 65535)
            t_survey.wide = true;
        break;
    default:
        break;
    }
    t_survey.count++;
    return true;
}

struct TsLegacyFlatWriter
{
    TsLegacyOutput *output;
    bool wide;
    // Carries the outcome out of the callback, whose own result can only say whether to go on.
    uint32_t status;
};

// One key: a length byte counting the terminating zero (at most 255, so at
// most 254 characters), the characters, then the zero.
static uint32_t __TsLegacyWriteFlatKey(TsLegacyOutput &p_output, TsNameRef p_key)
{
    TsAutoStringRef t_native;
    uindex_t t_length;
    const char_t *t_chars = __TsLegacyNativeChars(TsNameGetString(p_key), t_native, t_length);
    if (t_chars == nullptr)
        return kTsLegacyStatusError;
    // The length byte counts the zero as well, so 254 characters give 255, the largest byte. A
    // longer key is cut, and the key "name" is written as 05, the four characters and 00.
    if (t_length > 254)
        t_length = 254;
    uint32_t t_status = __TsLegacyWriteU8(p_output, uint8_t(t_length + 1));
    if (t_status == kTsLegacyStatusNormal && t_length != 0)
        t_status = p_output.Write(t_chars, t_length);
    if (t_status == kTsLegacyStatusNormal)
        t_status = __TsLegacyWriteU8(p_output, 0);
    return t_status;
}

static bool __TsLegacyFlatWriteCallback(void *p_context, TsArrayRef, TsNameRef p_key, TsValueRef p_value)
{
    TsLegacyFlatWriter &t_writer = *static_cast<TsLegacyFlatWriter *>(p_context);
    // Must skip exactly what the survey left uncounted, or the header's count would not match the
    // entries that follow.
    if (TsValueGetTypeCode(p_value) == kTsValueTypeCodeArray)
        return true;

    // Two holders because the text is made in two steps: the value as a string, then that string's
    // native form. [t_chars] points into the second, so both stay until the value is written.
    TsAutoStringRef t_text;
    TsAutoStringRef t_native;
    uindex_t t_length = 0;
    const char_t *t_chars = nullptr;
    if (__TsLegacyWriteFlatKey(*t_writer.output, p_key) != kTsLegacyStatusNormal ||
        !TsValueConvertToStringForSave(p_value, t_text.Out()) ||
        (t_chars = __TsLegacyNativeChars(t_text, t_native, t_length)) == nullptr)
    {
        // Whatever went wrong, the caller sees the general error and not the sink's own status.
        // Returning false stops the walk; bytes already written stay in the output.
        t_writer.status = kTsLegacyStatusError;
        return false;
    }

    // The value: a 2-byte length saturating at 65535 (only that many
    // characters written), or a 4-byte one; no terminating zero.
    uint32_t t_status;
    if (t_writer.wide)
        t_status = __TsLegacyWriteU32(*t_writer.output, t_length);
    else
    {
        if (t_length > 65535)
            t_length = 65535;
        // The 2-byte length is big-endian too: 300 is written as 01 2C.
        const uint8_t t_bytes[2] = {uint8_t(t_length >> 8), uint8_t(t_length)};
        t_status = t_writer.output->Write(t_bytes, 2);
    }
    if (t_status == kTsLegacyStatusNormal && t_length != 0)
        t_status = t_writer.output->Write(t_chars, t_length);
    if (t_status != kTsLegacyStatusNormal)
    {
        t_writer.status = kTsLegacyStatusError;
        return false;
    }
    return true;
}

uint32_t TsArraySaveToHandleLegacy(TsArrayRef p_array, TsLegacyOutput &p_output)
{
    TsLegacyFlatSurvey t_survey = {0, false};
    TsArrayApply(p_array, __TsLegacyFlatSurveyCallback, &t_survey);

    // The low 30 bits hold the count and bit 30 the width of the value lengths. Three entries with
    // 2-byte lengths give 0x00000003, and with 4-byte lengths 0x40000003.
    uint32_t t_header = (t_survey.count & 0x3FFFFFFFu) | (t_survey.wide ? 0x40000000u : 0);
    uint32_t t_status = __TsLegacyWriteU32(p_output, t_header);
    if (t_status != kTsLegacyStatusNormal)
        return t_status;

    TsLegacyFlatWriter t_writer = {&p_output, t_survey.wide, kTsLegacyStatusNormal};
    TsArrayApply(p_array, __TsLegacyFlatWriteCallback, &t_writer);
    return t_writer.status;
}

// Adds the entries to [p_array] as they are read. It does not clear the array first, and entries
// stored before a failure stay in it, so the caller decides what to do with a partly filled array.
uint32_t TsArrayLoadFromHandleLegacy(TsArrayRef p_array, TsLegacyInput &p_input)
{
    uint32_t t_header;
    uint32_t t_status = __TsLegacyReadU32(p_input, t_header);
    if (t_status != kTsLegacyStatusNormal)
        return t_status;
    // Bit 31 takes no part in either field and is ignored.
    uindex_t t_count = t_header & 0x3FFFFFFFu;
    bool t_wide = (t_header & 0x40000000u) != 0;

    // Each entry is read as it comes, so a count larger than the input ends
    // at the first entry that is not there.
    for (uindex_t i = 0; i < t_count; i++)
    {
        // Key: length byte L counting the terminating zero, L - 1 characters, the zero.
        uint8_t t_key_length;
        t_status = __TsLegacyReadU8(p_input, t_key_length);
        if (t_status != kTsLegacyStatusNormal)
            return t_status;
        char_t *t_key_chars = nullptr;
        // A length of 0 means that not even the zero follows, and the key is empty. A length of 1
        // is an empty key too, but its zero must still be read past.
        if (t_key_length != 0)
        {
            t_status = __TsLegacyReadBlock(p_input, t_key_length, t_key_chars);
            if (t_status != kTsLegacyStatusNormal)
                return t_status;
            // Only the characters are translated, not the closing zero. This happens in place,
            // before the name is made, because the key must be found under its final spelling.
            // Value characters are not passed through this step.
            p_input.TranslateChars(t_key_chars, t_key_length - 1u);
        }
        TsNameRef t_key;
        bool t_made = TsNameCreateWithNativeChars(t_key_chars, t_key_length != 0 ? t_key_length - 1u : 0, t_key);
        // Freed before the result is tested, so the failure path cannot leak it. For an empty key
        // this is a null pointer.
        TsMemoryDeallocate(t_key_chars);
        if (!t_made)
            return kTsLegacyStatusError;
        // Takes over the name, so that each return below releases it.
        TsAutoNameRef t_key_ref(t_key);

        // Value: a 2- or 4-byte length, then that many characters.
        uint32_t t_value_length;
        if (t_wide)
            t_status = __TsLegacyReadU32(p_input, t_value_length);
        else
        {
            uint8_t t_bytes[2];
            t_status = p_input.Read(t_bytes, 2);
            t_value_length = (uint32_t(t_bytes[0]) << 8) | t_bytes[1];
        }
        if (t_status != kTsLegacyStatusNormal)
            return t_status;
        char_t *t_value_chars = nullptr;
        t_status = __TsLegacyReadBlock(p_input, t_value_length, t_value_chars);
        if (t_status != kTsLegacyStatusNormal)
            return t_status;
        TsStringRef t_value;
        t_made = TsStringCreateWithNativeChars(t_value_chars, t_value_length, t_value);
        TsMemoryDeallocate(t_value_chars);
        if (!t_made)
            return kTsLegacyStatusError;
        bool t_stored = TsArrayStoreValue(p_array, true, t_key, t_value);
        // Drops the reference made above whether or not the value was stored, so it comes before
        // the test.
        TsValueRelease(t_value);
        if (!t_stored)
            return kTsLegacyStatusError;
    }
    return kTsLegacyStatusNormal;
}

// [SECTION] Nested form

enum TsLegacyKind : uint8_t
{
    // Has two uses: in the stream it closes an array, and from __TsLegacyKindOfValue it marks a
    // value this form cannot hold. It must never be written as the kind of an entry, as a reader
    // would stop there.
    kTsLegacyKindEnd = 0,
    kTsLegacyKindEmpty = 1,
    kTsLegacyKindText = 2,
    kTsLegacyKindNumber = 3,
    // Accepted when reading, with the same payload as kTsLegacyKindNumber. The writer takes its
    // kinds from __TsLegacyKindOfValue, which does not return this one.
    kTsLegacyKindNumberAlias = 4,
    kTsLegacyKindArray = 5,
};

// The key as the stream writes it: native characters up to a first zero.
static const char_t *__TsLegacyKeyChars(TsNameRef p_key, TsAutoStringRef &x_native, uindex_t &r_length)
{
    const char_t *t_chars = __TsLegacyNativeChars(TsNameGetString(p_key), x_native, r_length);
    if (t_chars != nullptr)
    {
        // The key is closed by a zero in the stream, so one inside it would end it early and the
        // rest would be read as payload. A key of "ab", a zero and "cd" is written as "ab".
        // Measuring and saving both use this function, so they agree on the length.
        const void *t_zero = memchr(t_chars, 0, r_length);
        if (t_zero != nullptr)
            r_length = uindex_t(static_cast<const char_t *>(t_zero) - t_chars);
    }
    return t_chars;
}

static TsLegacyKind __TsLegacyKindOfValue(TsValueRef p_value)
{
    switch (TsValueGetTypeCode(p_value))
    {
    // Null has a kind but no payload. It is read back as the empty string, so null does not
    // survive a round trip; booleans, names and data likewise come back as strings.
    case kTsValueTypeCodeNull:
        return kTsLegacyKindEmpty;
    case kTsValueTypeCodeNumber:
        return kTsLegacyKindNumber;
    case kTsValueTypeCodeArray:
        return kTsLegacyKindArray;
    case kTsValueTypeCodeBoolean:
    case kTsValueTypeCodeName:
    case kTsValueTypeCodeString:
    case kTsValueTypeCodeData:
        return kTsLegacyKindText;
    default:
        return kTsLegacyKindEnd; // not writable
    }
}

// The text payload of a kind-2 entry: one native byte per UTF-16 code unit
// ("?" for a unit with no native form), or a data value's own bytes.
struct TsLegacyNestedText
{
    const char_t *bytes = nullptr;
    uindex_t length = 0;
    char_t *owned = nullptr; // the converted text, freed with the payload

    // [owned] stays null for a data value, whose [bytes] belong to the value itself. That value
    // must then outlive this payload.
    ~TsLegacyNestedText() { TsMemoryDeleteArray(owned); }
};

// Returns a borrowed string, which the caller must not release. The default case casts unchecked,
// so it is only for values of the text kind, with data dealt with beforehand.
static TsStringRef __TsLegacyTextString(TsValueRef p_value)
{
    switch (TsValueGetTypeCode(p_value))
    {
    case kTsValueTypeCodeBoolean:
        return p_value == kTsTrue ? kTsTrueString : kTsFalseString;
    case kTsValueTypeCodeName:
        return TsNameGetString(static_cast<TsNameRef>(p_value));
    default:
        return static_cast<TsStringRef>(p_value);
    }
}

// The byte count of the text payload of [p_value], without converting it.
static uindex_t __TsLegacyTextLength(TsValueRef p_value)
{
    if (TsValueGetTypeCode(p_value) == kTsValueTypeCodeData)
        return TsDataGetLength(static_cast<TsDataRef>(p_value));
    // Holds because the conversion gives one byte for each code unit. If that changed, the size
    // written ahead of an entry would no longer match its bytes.
    return TsStringGetLength(__TsLegacyTextString(p_value));
}

static bool __TsLegacyTextOfValue(TsValueRef p_value, TsLegacyNestedText &r_text)
{
    if (TsValueGetTypeCode(p_value) == kTsValueTypeCodeData)
    {
        r_text.length = TsDataGetLength(static_cast<TsDataRef>(p_value));
        r_text.bytes = TsDataGetBytePtr(static_cast<TsDataRef>(p_value));
        return true;
    }
    // The string is converted into a new block that the payload then owns and its destructor
    // frees.
    if (!TsStringConvertToNative(__TsLegacyTextString(p_value), r_text.owned, r_text.length))
        return false;
    r_text.bytes = r_text.owned;
    return true;
}

struct TsLegacyNestedMeasure
{
    uint64_t size;
    uindex_t depth;
    bool nested_only;
    bool failed; // too deep, or a text that could not be made
};

static uint64_t __TsLegacyMeasureArray(TsArrayRef p_array, bool p_nested_only, uindex_t p_depth, bool &x_failed);

// The full size of one entry, kind byte included.
static uint64_t __TsLegacyMeasureEntry(TsNameRef p_key, TsValueRef p_value, uindex_t p_depth, bool &x_failed)
{
    TsAutoStringRef t_key_native;
    uindex_t t_key_length = 0;
    if (__TsLegacyKeyChars(p_key, t_key_native, t_key_length) == nullptr)
        x_failed = true;
    // Kind byte, 4-byte size, key and closing zero, before any payload. With the key "ab" that is
    // 8 bytes, and a number brings it to 16.
    uint64_t t_size = 1 + 4 + uint64_t(t_key_length) + 1;
    switch (__TsLegacyKindOfValue(p_value))
    {
    case kTsLegacyKindText:
        t_size += 4 + uint64_t(__TsLegacyTextLength(p_value));
        break;
    case kTsLegacyKindNumber:
        t_size += 8;
        break;
    case kTsLegacyKindArray:
        // The filter for arrays only applies to the outermost level: below it every element
        // counts, here as in saving.
        t_size += __TsLegacyMeasureArray(static_cast<TsArrayRef>(p_value), false, p_depth + 1, x_failed);
        break;
    default:
        break;
    }
    return t_size;
}

static bool __TsLegacyMeasureCallback(void *p_context, TsArrayRef, TsNameRef p_key, TsValueRef p_value)
{
    TsLegacyNestedMeasure &t_measure = *static_cast<TsLegacyNestedMeasure *>(p_context);
    if (t_measure.nested_only && TsValueGetTypeCode(p_value) != kTsValueTypeCodeArray)
        return true;
    t_measure.size += __TsLegacyMeasureEntry(p_key, p_value, t_measure.depth, t_measure.failed);
    // Stops the walk at the first failure, which the caller finds in the flag.
    return !t_measure.failed;
}

// The count, the entries and the end byte. Arrays nested deeper than the
// limit (an array holding itself included) fail rather than recurse on.
static uint64_t __TsLegacyMeasureArray(TsArrayRef p_array, bool p_nested_only, uindex_t p_depth, bool &x_failed)
{
    if (p_depth > kTsLegacyArrayMaxDepth)
    {
        x_failed = true;
        return 0;
    }
    // Starts at 5 for the 4-byte count and the end byte, which even an empty array has. An array
    // holding only a number under "ab" measures 5 + 16 = 21.
    TsLegacyNestedMeasure t_measure = {5, p_depth, p_nested_only, false};
    TsArrayApply(p_array, __TsLegacyMeasureCallback, &t_measure);
    if (t_measure.failed)
        x_failed = true;
    return t_measure.size;
}

static bool __TsLegacyHasArrayCallback(void *, TsArrayRef, TsNameRef, TsValueRef p_value)
{
    // Returns false at the first array, which ends the walk early.
    return TsValueGetTypeCode(p_value) != kTsValueTypeCodeArray;
}

bool TsArrayIsNestedLegacy(TsArrayRef p_array)
{
    // The walk reports false when a callback stopped it, so a walk that was cut short means an
    // array was found. An empty array is not nested.
    return !TsArrayApply(p_array, __TsLegacyHasArrayCallback, nullptr);
}

uindex_t TsArrayMeasureForStreamLegacy(TsArrayRef p_array, bool p_nested_only)
{
    // Nothing to write. Zero cannot be confused with a measured size, which is at least 5.
    if (p_nested_only && !TsArrayIsNestedLegacy(p_array))
        return 0;
    bool t_failed = false;
    uint64_t t_size = __TsLegacyMeasureArray(p_array, p_nested_only, 0, t_failed);
    // Saturates where the total does not fit the result, rather than wrapping round to a small
    // size.
    return t_size > UINT32_MAX ? UINT32_MAX : uindex_t(t_size);
}

static uint32_t __TsLegacySaveNested(TsArrayRef p_array, bool p_nested_only, uindex_t p_depth, TsLegacyOutput &p_output);

struct TsLegacyNestedWriter
{
    TsLegacyOutput *output;
    bool nested_only;
    uindex_t depth;
    uint32_t status;
};

static uint32_t __TsLegacySaveEntry(TsLegacyOutput &p_output, TsNameRef p_key, TsValueRef p_value, uindex_t p_depth)
{
    TsLegacyKind t_kind = __TsLegacyKindOfValue(p_value);
    // Refused before the first byte, so no entry is begun for a value that has no kind.
    if (t_kind == kTsLegacyKindEnd)
        return kTsLegacyStatusError;

    bool t_failed = false;
    // The size field counts itself, the key with its zero and the payload, but not the kind byte,
    // hence the 1 taken off. For a number under "ab" the entry is 16 bytes and the field says 15.
    // As the field precedes the payload, a nested array is measured in full before any of it is
    // written, and measured again at each level inside it.
    uint64_t t_size = __TsLegacyMeasureEntry(p_key, p_value, p_depth, t_failed) - 1;
    if (t_failed || t_size > UINT32_MAX)
        return kTsLegacyStatusError;

    TsAutoStringRef t_key_native;
    uindex_t t_key_length;
    const char_t *t_key = __TsLegacyKeyChars(p_key, t_key_native, t_key_length);
    uint32_t t_status = __TsLegacyWriteU8(p_output, t_kind);
    if (t_status == kTsLegacyStatusNormal)
        t_status = __TsLegacyWriteU32(p_output, uint32_t(t_size));
    if (t_status == kTsLegacyStatusNormal && t_key_length != 0)
        t_status = p_output.Write(t_key, t_key_length);
    if (t_status == kTsLegacyStatusNormal)
        t_status = __TsLegacyWriteU8(p_output, 0);
    if (t_status != kTsLegacyStatusNormal)
        return t_status;

    switch (t_kind)
    {
    case kTsLegacyKindText:
    {
        TsLegacyNestedText t_text;
        if (!__TsLegacyTextOfValue(p_value, t_text))
            return kTsLegacyStatusError;
        // The text carries its own length and no closing zero, so it may contain zero bytes,
        // unlike the key.
        t_status = __TsLegacyWriteU32(p_output, t_text.length);
        if (t_status == kTsLegacyStatusNormal && t_text.length != 0)
            t_status = p_output.Write(t_text.bytes, t_text.length);
        return t_status;
    }
    case kTsLegacyKindNumber:
        return __TsLegacyWriteFloat64(p_output, TsNumberFetchAsReal(static_cast<TsNumberRef>(p_value)));
    case kTsLegacyKindArray:
        return __TsLegacySaveNested(static_cast<TsArrayRef>(p_value), false, p_depth + 1, p_output);
    // Only the empty kind gets here, and its entry ends with the key.
    default:
        return kTsLegacyStatusNormal;
    }
}

static bool __TsLegacySaveCallback(void *p_context, TsArrayRef, TsNameRef p_key, TsValueRef p_value)
{
    TsLegacyNestedWriter &t_writer = *static_cast<TsLegacyNestedWriter *>(p_context);
    if (t_writer.nested_only && TsValueGetTypeCode(p_value) != kTsValueTypeCodeArray)
        return true;
    if (__TsLegacySaveEntry(*t_writer.output, p_key, p_value, t_writer.depth) != kTsLegacyStatusNormal)
    {
        t_writer.status = kTsLegacyStatusError;
        return false;
    }
    return true;
}

static uint32_t __TsLegacySaveNested(TsArrayRef p_array, bool p_nested_only, uindex_t p_depth, TsLegacyOutput &p_output)
{
    // The same limit as in measuring and loading, so an array that can be saved is not too deep to
    // be read back.
    if (p_depth > kTsLegacyArrayMaxDepth)
        return kTsLegacyStatusError;
    // Counts all the elements, including those left out when [p_nested_only] is set. The loader
    // does not depend on it and goes by the end byte.
    uint32_t t_status = __TsLegacyWriteU32(p_output, TsArrayGetCount(p_array));
    if (t_status != kTsLegacyStatusNormal)
        return t_status;
    TsLegacyNestedWriter t_writer = {&p_output, p_nested_only, p_depth, kTsLegacyStatusNormal};
    TsArrayApply(p_array, __TsLegacySaveCallback, &t_writer);
    if (t_writer.status != kTsLegacyStatusNormal)
        return t_writer.status;
    return __TsLegacyWriteU8(p_output, kTsLegacyKindEnd);
}

uint32_t TsArraySaveToStreamLegacy(TsArrayRef p_array, bool p_nested_only, TsLegacyOutput &p_output)
{
    return __TsLegacySaveNested(p_array, p_nested_only, 0, p_output);
}

// Reads a zero-terminated key, bounded by the input.
static uint32_t __TsLegacyReadKey(TsLegacyInput &p_input, TsNameRef &r_key)
{
    TsStringRef t_text;
    // The length of the key is not given ahead, so the text grows as bytes arrive and is released
    // by its holder on every return.
    if (!TsStringCreateMutable(0, t_text))
        return kTsLegacyStatusError;
    TsAutoStringRef t_text_ref(t_text);
    char_t t_chunk[64];
    uindex_t t_used = 0;
    for (;;)
    {
        uint8_t t_byte;
        uint32_t t_status = __TsLegacyReadU8(p_input, t_byte);
        if (t_status != kTsLegacyStatusNormal)
            return t_status;
        // Collected bytes are added when the chunk is full or the key ends. The byte just read is
        // not in the chunk yet: for a key of 70 characters the 65th causes the first 64 to be
        // added and then becomes the first of the next chunk, and the zero adds the last 6.
        if (t_byte == 0 || t_used == sizeof(t_chunk))
        {
            if (!TsStringAppendNativeChars(t_text, t_chunk, t_used))
                return kTsLegacyStatusError;
            t_used = 0;
        }
        if (t_byte == 0)
            break;
        t_chunk[t_used++] = t_byte;
    }
    if (TsStringIsEmpty(t_text))
    {
        // Retained so that the caller always gets a reference it has to release, as it does with a
        // new name.
        r_key = TsValueRetain(kTsEmptyName);
        return kTsLegacyStatusNormal;
    }
    return TsNameCreate(t_text, r_key) ? kTsLegacyStatusNormal : kTsLegacyStatusError;
}

// Reads entries until the end byte. Elements are added to [p_array] as they come, and those stored
// before a failure remain.
static uint32_t __TsLegacyLoadNested(TsArrayRef p_array, TsLegacyInput &p_input, uindex_t p_depth)
{
    // Read only to move past it: the loop is ended by the end byte, so a wrong count does no harm.
    uint32_t t_count;
    uint32_t t_status = __TsLegacyReadU32(p_input, t_count);
    if (t_status != kTsLegacyStatusNormal)
        return t_status;

    for (;;)
    {
        uint8_t t_kind;
        t_status = __TsLegacyReadU8(p_input, t_kind);
        if (t_status != kTsLegacyStatusNormal)
            return t_status;
        if (t_kind == kTsLegacyKindEnd)
            return kTsLegacyStatusNormal;

        // Also only read past. The extent of each entry follows from its kind and the lengths
        // inside it, which is why an unknown kind cannot be skipped and is an error below.
        uint32_t t_size;
        t_status = __TsLegacyReadU32(p_input, t_size);
        if (t_status != kTsLegacyStatusNormal)
            return t_status;
        TsNameRef t_key;
        t_status = __TsLegacyReadKey(p_input, t_key);
        if (t_status != kTsLegacyStatusNormal)
            return t_status;
        TsAutoNameRef t_key_ref(t_key);

        // Holds the value through all the cases, so that a return part way, even from inside a
        // nested array, releases it.
        TsAutoValue t_value;
        switch (t_kind)
        {
        case kTsLegacyKindEmpty:
            t_value.Reset(TsValueRetain(kTsEmptyString));
            break;
        case kTsLegacyKindText:
        {
            uint32_t t_length;
            t_status = __TsLegacyReadU32(p_input, t_length);
            if (t_status != kTsLegacyStatusNormal)
                return t_status;
            char_t *t_chars = nullptr;
            t_status = __TsLegacyReadBlock(p_input, t_length, t_chars);
            if (t_status != kTsLegacyStatusNormal)
                return t_status;
            TsStringRef t_string;
            bool t_made = TsStringCreateWithNativeChars(t_chars, t_length, t_string);
            TsMemoryDeallocate(t_chars);
            if (!t_made)
                return kTsLegacyStatusError;
            t_value.Reset(t_string);
            break;
        }
        case kTsLegacyKindNumber:
        case kTsLegacyKindNumberAlias:
        {
            double t_real;
            t_status = __TsLegacyReadFloat64(p_input, t_real);
            if (t_status != kTsLegacyStatusNormal)
                return t_status;
            TsNumberRef t_number;
            if (!TsNumberCreateWithReal(t_real, t_number))
                return kTsLegacyStatusError;
            t_value.Reset(t_number);
            break;
        }
        case kTsLegacyKindArray:
        {
            // Nesting is bounded: every level costs stack, and the input
            // decides how deep it goes.
            if (p_depth + 1 > kTsLegacyArrayMaxDepth)
                return kTsLegacyStatusError;
            TsArrayRef t_nested;
            if (!TsArrayCreateMutable(t_nested))
                return kTsLegacyStatusError;
            // Handed to the holder before it is filled, so a failure deeper down still releases
            // it. It joins [p_array] only once it has been read completely.
            t_value.Reset(t_nested);
            t_status = __TsLegacyLoadNested(t_nested, p_input, p_depth + 1);
            if (t_status != kTsLegacyStatusNormal)
                return t_status;
            break;
        }
        default:
            return kTsLegacyStatusError;
        }

        if (!TsArrayStoreValue(p_array, true, t_key, t_value))
            return kTsLegacyStatusError;
    }
}

uint32_t TsArrayLoadFromStreamLegacy(TsArrayRef p_array, TsLegacyInput &p_input)
{
    return __TsLegacyLoadNested(p_array, p_input, 0);
}

// [SECTION] Byte buffers

// Grows [x_buffer] to exactly [p_needed] bytes when it is smaller.
static bool __TsByteBufferEnsure(char *&x_buffer, uint32_t &x_size, uint64_t p_needed)
{
    // The need arrives in 64 bits, so a position near the 32-bit limit plus a count cannot wrap
    // round and look small enough. Buffer and size change together, after the reallocation has
    // succeeded.
    if (p_needed <= x_size)
        return true;
    if (p_needed > UINT32_MAX)
        return TsErrorThrow(kTsErrorCodeOutOfMemory);
    void *t_block;
    if (!TsMemoryReallocate(x_buffer, size_t(p_needed), t_block))
        return false;
    x_buffer = static_cast<char *>(t_block);
    x_size = uint32_t(p_needed);
    return true;
}

bool serialize_uint32(char *&x_buffer, uint32_t &x_size, uint32_t &x_position, uint32_t p_value)
{
    if (!__TsByteBufferEnsure(x_buffer, x_size, uint64_t(x_position) + 4))
        return false;
    // Copied in the host's byte order, unlike the array forms above, so the buffer can only be
    // read on a machine with the same order. memcpy also allows a position that is not aligned.
    memcpy(x_buffer + x_position, &p_value, 4);
    x_position += 4;
    return true;
}

// Writes a 4-byte count and then the bytes: 3 bytes put at position 0 leave the position at 7.
// With a count of 0 only the count is written and [p_bytes] is not touched, so it may be null.
bool serialize_data(char *&x_buffer, uint32_t &x_size, uint32_t &x_position, const void *p_bytes, uint32_t p_count)
{
    if (!serialize_uint32(x_buffer, x_size, x_position, p_count))
        return false;
    if (p_count == 0)
        return true;
    if (!__TsByteBufferEnsure(x_buffer, x_size, uint64_t(x_position) + p_count))
        return false;
    memcpy(x_buffer + x_position, p_bytes, p_count);
    x_position += p_count;
    return true;
}

bool deserialize_uint32(const char *p_buffer, uint32_t p_size, uint32_t &x_position, uint32_t &r_value)
{
    // The first test must come first, since a position past the end would make the subtraction
    // wrap round to a large number. With a size of 10 and a position of 8, 2 bytes are left and
    // the read is refused.
    if (x_position > p_size || p_size - x_position < 4)
        return false;
    memcpy(&r_value, p_buffer + x_position, 4);
    x_position += 4;
    return true;
}

bool deserialize_data(const char *p_buffer, uint32_t p_size, uint32_t &x_position, void *&x_block, uint32_t &x_block_size)
{
    // Works on a copy of the position, so that after any failure the caller's position still
    // stands at the count.
    uint32_t t_position = x_position;
    uint32_t t_count;
    if (!deserialize_uint32(p_buffer, p_size, t_position, t_count))
        return false;
    // No bytes follow. [x_block] is left as it was, possibly null, and only the size tells the
    // caller that there is nothing.
    if (t_count == 0)
    {
        x_block_size = 0;
        x_position = t_position;
        return true;
    }
    // Tested before any allocation, so a count larger than the buffer cannot ask for memory. The
    // subtraction cannot wrap round, as the read above left the position within the size.
    if (p_size - t_position < t_count)
        return false;

    // The caller may bring its own block, with its size in [x_block_size], and one too small for
    // the bytes is refused. With a null block one of the exact size is allocated, which the caller
    // then owns.
    if (x_block != nullptr)
    {
        if (x_block_size < t_count)
            return false;
    }
    else
    {
        if (!TsMemoryAllocate(t_count, x_block))
            return false;
        x_block_size = t_count;
    }
    memcpy(x_block, p_buffer + t_position, t_count);
    x_position = t_position + t_count;
    return true;
}
