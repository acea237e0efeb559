// The legacy array byte forms on good, malformed and truncated input, and
// the host-order byte buffer helpers.

#include "foundation/foundation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Pins down two byte encodings of arrays by saving, comparing exact bytes, loading back and
// feeding in damaged input. The flat form holds a header and key/value texts and leaves nested
// arrays out; the nested form tags each element with a kind and a size and recurses into arrays.
// The tests build an array with NewArray, save it into a memory output, copy the bytes out with
// Written, and reload them through LoadFlat or LoadNested into a second array that Fetch turns
// into comparable text. A last test covers the separate host-order buffer functions, which share
// nothing with the array forms.
typedef std::vector<uint8_t> Bytes;

// Copies the bytes out, so the result can be compared, cut or altered without touching the output
// object.
Bytes Written(const TsLegacyMemoryOutput &p_output)
{
    return Bytes(p_output.GetBytes(), p_output.GetBytes() + p_output.GetLength());
}

// Renders a value as text with its kind visible, so one string comparison checks both. A number 1
// gives "number 1.000000" while the string "1" gives "1", and a missing key gives "<absent>",
// which differs from a key holding an empty string.
std::string Fetch(TsArrayRef p_array, const char *p_key)
{
    TsValueRef t_value;
    if (!TsArrayFetchValue(p_array, true, TsNAME(p_key), t_value))
        return "<absent>";
    if (TsValueGetTypeCode(t_value) == kTsValueTypeCodeNumber)
        return "number " + std::to_string(TsNumberFetchAsReal(static_cast<TsNumberRef>(t_value)));
    if (TsValueGetTypeCode(t_value) == kTsValueTypeCodeArray)
        return "array of " + std::to_string(TsArrayGetCount(static_cast<TsArrayRef>(t_value)));
    if (TsValueGetTypeCode(t_value) != kTsValueTypeCodeString)
        return "<other>";
    return TsStringGetCString(static_cast<TsStringRef>(t_value));
}

// The caller releases the array. The check is an EXPECT because a fatal gtest assertion returns
// without a value and can't be used in a function that returns one.
TsArrayRef NewArray()
{
    TsArrayRef t_array = nullptr;
    EXPECT_TRUE(TsArrayCreateMutable(t_array));
    return t_array;
}

// Returns the load status and leaves p_array to the caller, so a test can also look at the entries
// stored before a failure.
uint32_t LoadFlat(const Bytes &p_bytes, TsArrayRef p_array)
{
    TsLegacyMemoryInput t_input(p_bytes.data(), uindex_t(p_bytes.size()));
    return TsArrayLoadFromHandleLegacy(p_array, t_input);
}

uint32_t LoadNested(const Bytes &p_bytes, TsArrayRef p_array)
{
    TsLegacyMemoryInput t_input(p_bytes.data(), uindex_t(p_bytes.size()));
    return TsArrayLoadFromStreamLegacy(p_array, t_input);
}
} // namespace

TEST(LegacyFlat, WritesOnlyTheNonArrayElements)
{
    TsArrayRef t_array = NewArray();
    ASSERT_TRUE(TsArrayStoreValue(t_array, true, TsNAME("a"), TsSTR("x")));
    // Storing on a two-step path makes "b" an array holding "c". The saved header must then count
    // one entry, not two, because "b" is skipped.
    TsNameRef kPath[] = {TsNAME("b"), TsNAME("c")};
    ASSERT_TRUE(TsArrayStoreValueOnPath(t_array, true, kPath, 2, TsSTR("y")));
    TsLegacyMemoryOutput t_output;
    ASSERT_EQ(kTsLegacyStatusNormal, TsArraySaveToHandleLegacy(t_array, t_output));
    const Bytes kExpected = {
        0, 0, 0, 1, // header: one entry, 2-byte value lengths
        2, 'a', 0,  // key: length 2 counting the zero, "a", zero
        0, 1, 'x',  // value: length 1, "x"
    };
    EXPECT_EQ(kExpected, Written(t_output));
    TsValueRelease(t_array);
}

TEST(LegacyFlat, ValueTextsAndRoundTrip)
{
    TsArrayRef t_array = NewArray();
    TsNumberRef t_real, t_integer;
    ASSERT_TRUE(TsNumberCreateWithReal(2.5, t_real));
    ASSERT_TRUE(TsNumberCreateWithInteger(3, t_integer));
    TsDataRef t_data;
    // The second byte is e-acute in MacRoman. It has to come back as U+00E9, which shows that data
    // bytes are read back as native text.
    ASSERT_TRUE(TsDataCreateWithBytes(reinterpret_cast<const byte_t *>("d\x8E"), 2, t_data));
    ASSERT_TRUE(TsArrayStoreValue(t_array, true, TsNAME("real"), t_real));
    ASSERT_TRUE(TsArrayStoreValue(t_array, true, TsNAME("int"), t_integer));
    ASSERT_TRUE(TsArrayStoreValue(t_array, true, TsNAME("bool"), kTsTrue));
    ASSERT_TRUE(TsArrayStoreValue(t_array, true, TsNAME("null"), kTsNull));
    ASSERT_TRUE(TsArrayStoreValue(t_array, true, TsNAME("name"), TsNAME("Nm")));
    ASSERT_TRUE(TsArrayStoreValue(t_array, true, TsNAME("data"), t_data));
    ASSERT_TRUE(TsArrayStoreValue(t_array, true, TsNAME(""), TsSTR("empty key")));

    TsLegacyMemoryOutput t_output;
    ASSERT_EQ(kTsLegacyStatusNormal, TsArraySaveToHandleLegacy(t_array, t_output));
    TsArrayRef t_loaded = NewArray();
    ASSERT_EQ(kTsLegacyStatusNormal, LoadFlat(Written(t_output), t_loaded));
    EXPECT_EQ(7u, TsArrayGetCount(t_loaded));
    // The flat form carries no kinds, so everything returns as a string: the real is "2.5" without
    // Fetch's "number " prefix, and null becomes an empty string, indistinguishable from a stored
    // one.
    EXPECT_EQ("2.5", Fetch(t_loaded, "real"));
    EXPECT_EQ("3", Fetch(t_loaded, "int"));
    EXPECT_EQ("true", Fetch(t_loaded, "bool"));
    EXPECT_EQ("", Fetch(t_loaded, "null"));
    EXPECT_EQ("Nm", Fetch(t_loaded, "name"));
    EXPECT_EQ("empty key", Fetch(t_loaded, ""));
    TsValueRef t_value;
    ASSERT_TRUE(TsArrayFetchValue(t_loaded, true, TsNAME("data"), t_value));
    EXPECT_EQ(0x00E9, TsStringGetCharAtIndex(static_cast<TsStringRef>(t_value), 1));

    TsValueRelease(t_real);
    TsValueRelease(t_integer);
    TsValueRelease(t_data);
    TsValueRelease(t_loaded);
    TsValueRelease(t_array);
}

TEST(LegacyFlat, RealsUseTheDefaultNumberFormat)
{
    struct Case
    {
        double real;
        const char *text;
    };
    // At most six decimals are kept and trailing zeros dropped: 1/3 gives "0.333333" and 2.0000004
    // rounds to "2". A value that rounds to zero loses its minus sign, and large values are
    // written out in full with no exponent.
    const Case kCases[] = {
        {3, "3"}, {3.5, "3.5"}, {1.0 / 3, "0.333333"}, {-0.0000001, "0"}, {2.0000004, "2"}, {-2.25, "-2.25"}, {1e9, "1000000000"},
        {-0.0, "0"}, {1e20, "100000000000000000000"}, {0.1 + 0.2, "0.3"},
    };
    for (const Case &t_case : kCases)
    {
        TsNumberRef t_number;
        ASSERT_TRUE(TsNumberCreateWithReal(t_case.real, t_number));
        TsStringRef t_text;
        ASSERT_TRUE(TsValueConvertToStringForSave(t_number, t_text));
        EXPECT_STREQ(t_case.text, TsStringGetCString(t_text)) << t_case.real;
        TsValueRelease(t_text);
        TsValueRelease(t_number);
    }
}

TEST(LegacyFlat, LongValuesSwitchEveryLengthToFourBytes)
{
    TsArrayRef t_array = NewArray();
    // 70000 is above 65535, the most a 2-byte length can hold, so this one value forces the wide
    // form on the whole encoding.
    std::string t_long(70000, 'z');
    TsStringRef t_string;
    ASSERT_TRUE(TsStringCreateWithCString(t_long.c_str(), t_string));
    ASSERT_TRUE(TsArrayStoreValue(t_array, true, TsNAME("long"), t_string));
    ASSERT_TRUE(TsArrayStoreValue(t_array, true, TsNAME("e"), kTsEmptyString));
    TsLegacyMemoryOutput t_output;
    ASSERT_EQ(kTsLegacyStatusNormal, TsArraySaveToHandleLegacy(t_array, t_output));
    Bytes t_bytes = Written(t_output);
    ASSERT_GE(t_bytes.size(), 4u);
    // The header is 0x40000002: bit 30 set and an entry count of 2 in the low bits. The empty
    // value of "e" also takes a 4-byte length, since the width is chosen once for all entries.
    EXPECT_EQ(0x40, t_bytes[0]); // bit 30: 4-byte lengths
    EXPECT_EQ(2, t_bytes[3]);
    // 4 header + ("long": 1+4+1 key, 4+70000 value) + ("e": 1+1+1 key, 4 value)
    EXPECT_EQ(4u + 6 + 4 + 70000 + 3 + 4, t_bytes.size());

    TsArrayRef t_loaded = NewArray();
    ASSERT_EQ(kTsLegacyStatusNormal, LoadFlat(t_bytes, t_loaded));
    EXPECT_EQ(t_long, Fetch(t_loaded, "long"));
    EXPECT_EQ("", Fetch(t_loaded, "e"));
    TsValueRelease(t_loaded);
    TsValueRelease(t_string);
    TsValueRelease(t_array);
}

TEST(LegacyFlat, LongKeysAreCutTo254Characters)
{
    TsArrayRef t_array = NewArray();
    std::string t_key(300, 'k');
    ASSERT_TRUE(TsArrayStoreValue(t_array, true, TsNAME(t_key.c_str()), kTsEmptyString));
    TsLegacyMemoryOutput t_output;
    ASSERT_EQ(kTsLegacyStatusNormal, TsArraySaveToHandleLegacy(t_array, t_output));
    Bytes t_bytes = Written(t_output);
    // The key length is one byte and counts the terminating zero, so 255 is its ceiling and 254
    // characters fit. The total is 4 header + 1 length + 254 key + 1 zero + 2 for an empty value's
    // length = 262 bytes.
    ASSERT_EQ(4u + 1 + 254 + 1 + 2, t_bytes.size());
    EXPECT_EQ(255, t_bytes[4]);
    EXPECT_EQ(0, t_bytes[4 + 1 + 254]);
    TsValueRelease(t_array);
}

TEST(LegacyFlat, MalformedAndTruncatedInputFailsKeepingWhatWasRead)
{
    const Bytes kGood = {
        0, 0, 0, 2,      // two entries, 2-byte lengths
        2, 'a', 0,       // key "a"
        0, 2, 'h', 'i',  // value "hi"
        1, 0,            // key "" (length 1: only the zero)
        0, 0,            // empty value
    };
    TsArrayRef t_array = NewArray();
    EXPECT_EQ(kTsLegacyStatusNormal, LoadFlat(kGood, t_array));
    EXPECT_EQ("hi", Fetch(t_array, "a"));
    EXPECT_EQ("", Fetch(t_array, ""));
    TsValueRelease(t_array);

    // Each input breaks at a different field, so each length must be checked against the bytes
    // left before it is used. The last header has bit 30 clear, so its lengths are 2 bytes wide
    // and its first entry is well formed.
    const Bytes kBad[] = {
        {0, 0},                                     // header cut short
        {0, 0, 0, 1, 5, 'a', 0},                    // key length 5 with 2 bytes left
        {0, 0, 0, 1, 2, 'a', 0, 0},                 // value length cut short
        {0, 0, 0, 1, 2, 'a', 0, 0xFF, 0xFF, 'x'},   // 65535 value bytes claimed, 1 there
        {0x40, 0, 0, 1, 2, 'a', 0, 0xFF, 0xFF, 0xFF, 0xFF}, // 4-byte length of 4 GB
        {0x3F, 0xFF, 0xFF, 0xFF, 2, 'a', 0, 0, 1, 'x'},     // a billion entries, one there
    };
    for (const Bytes &t_bytes : kBad)
    {
        TsArrayRef t_target = NewArray();
        EXPECT_NE(kTsLegacyStatusNormal, LoadFlat(t_bytes, t_target)) << t_bytes.size();
        TsValueRelease(t_target);
    }

    // Entries before the error stay.
    TsArrayRef t_partial = NewArray();
    // The huge count must not stop the one complete entry from being stored. The load fails only
    // when it looks for the second entry, and "a" is still there afterwards.
    EXPECT_NE(kTsLegacyStatusNormal, LoadFlat(kBad[5], t_partial));
    EXPECT_EQ("x", Fetch(t_partial, "a"));
    TsValueRelease(t_partial);
}

TEST(LegacyFlat, KeysPassThroughTheCharacterTranslation)
{
    // Replaces the input's character translation with upper-casing, to make visible which texts
    // pass through it. The inherited constructors let it be built from bytes and a length like its
    // base.
    struct UpperInput : TsLegacyMemoryInput
    {
        using TsLegacyMemoryInput::TsLegacyMemoryInput;
        // Works in place on p_count characters, so a translation can change characters but not the
        // key's length.
        void TranslateChars(char_t *x_chars, uindex_t p_count) override
        {
            for (uindex_t i = 0; i < p_count; i++)
                x_chars[i] = char_t(toupper(x_chars[i]));
        }
    };
    const Bytes kBytes = {0, 0, 0, 1, 3, 'a', 'b', 0, 0, 2, 'c', 'd'};
    UpperInput t_input(kBytes.data(), uindex_t(kBytes.size()));
    TsArrayRef t_array = NewArray();
    ASSERT_EQ(kTsLegacyStatusNormal, TsArrayLoadFromHandleLegacy(t_array, t_input));
    // The key arrives as "AB" while the value stays "cd", so values don't go through this hook.
    EXPECT_EQ("cd", Fetch(t_array, "AB"));
    TsValueRelease(t_array);
}

TEST(LegacyNested, WritesKindsSizesAndReadsBack)
{
    TsArrayRef t_array = NewArray();
    TsNumberRef t_number;
    ASSERT_TRUE(TsNumberCreateWithReal(2.5, t_number));
    ASSERT_TRUE(TsArrayStoreValue(t_array, true, TsNAME("n"), t_number));
    TsLegacyMemoryOutput t_output;
    ASSERT_EQ(kTsLegacyStatusNormal, TsArraySaveToStreamLegacy(t_array, false, t_output));
    // The size field counts itself, the key with its zero, and the payload, but not the kind byte:
    // 4 + 2 + 8 = 14. Numbers travel as big-endian doubles whatever the host order.
    const Bytes kExpected = {
        0, 0, 0, 1,                     // element count
        3,                              // kind: number
        0, 0, 0, 14,                    // size after the kind: 4 + 2 key + 8
        'n', 0,                         // key
        0x40, 0x04, 0, 0, 0, 0, 0, 0,   // 2.5 as a big-endian double
        0,                              // end
    };
    EXPECT_EQ(kExpected, Written(t_output));
    // Measuring must agree with the bytes actually written, the leading count and the end byte
    // included.
    EXPECT_EQ(kExpected.size(), TsArrayMeasureForStreamLegacy(t_array, false));
    TsValueRelease(t_number);
    TsValueRelease(t_array);
}

// Text is written one native byte per UTF-16 code unit, "?" for a unit with
// no native form; combining marks are not folded into their base.
TEST(LegacyNested, TextPayloadIsOneNativeBytePerCodeUnit)
{
    struct Case
    {
        std::u16string text;
        Bytes payload;
    };
    // The first case has five UTF-16 units and must give five bytes. The "e" and the combining
    // accent stay separate, as 0x65 and "?", while the precomposed e-acute in the second case
    // becomes the single byte 0x8E.
    const Case kCases[] = {
        {u"e\u0301|\u4E00\u0301", {0x65, '?', '|', '?', '?'}},
        {u"\u00E9\u00E9", {0x8E, 0x8E}},            // MacRoman e-acute
        {u"a\r\nb\u4E00", {'a', 0x0D, 0x0A, 'b', '?'}},
        {u"\U0001F600", {'?', '?'}},                // a surrogate pair is two units
    };
    for (const Case &t_case : kCases)
    {
        TsStringRef t_text;
        ASSERT_TRUE(TsStringCreateWithChars(reinterpret_cast<const unichar_t *>(t_case.text.data()),
                                            uindex_t(t_case.text.size()), t_text));
        TsArrayRef t_array = NewArray();
        ASSERT_TRUE(TsArrayStoreValue(t_array, true, TsNAME("t"), t_text));
        // The array must keep the text alive by itself from here on, since the save below still
        // needs it.
        TsValueRelease(t_text);

        uint32_t t_length = uint32_t(t_case.payload.size());
        // Size field 4, key "t" and its zero 2, character count 4, then the payload. For the
        // five-byte case this is 15, and the whole encoding is 4 + 1 + 15 + 1 = 21 bytes. The
        // payloads must stay short, because the expected bytes hold the size and count in their
        // lowest byte only.
        uint32_t t_size = 4 + 2 + 4 + t_length;
        Bytes t_expected = {0, 0, 0, 1, 2, 0, 0, 0, uint8_t(t_size), 't', 0, 0, 0, 0, uint8_t(t_length)};
        t_expected.insert(t_expected.end(), t_case.payload.begin(), t_case.payload.end());
        t_expected.push_back(0);

        TsLegacyMemoryOutput t_output;
        ASSERT_EQ(kTsLegacyStatusNormal, TsArraySaveToStreamLegacy(t_array, false, t_output));
        EXPECT_EQ(t_expected, Written(t_output)) << t_length;
        EXPECT_EQ(t_expected.size(), TsArrayMeasureForStreamLegacy(t_array, false)) << t_length;
        TsValueRelease(t_array);
    }
}

TEST(LegacyNested, RoundTripOfEveryKind)
{
    TsArrayRef t_array = NewArray();
    ASSERT_TRUE(TsArrayStoreValue(t_array, true, TsNAME("null"), kTsNull));
    ASSERT_TRUE(TsArrayStoreValue(t_array, true, TsNAME("bool"), kTsFalse));
    ASSERT_TRUE(TsArrayStoreValue(t_array, true, TsNAME("text"), TsSTR("hello")));
    ASSERT_TRUE(TsArrayStoreValue(t_array, true, TsNAME(""), TsNAME("nm")));
    // Three steps make two levels of arrays, so saving, measuring and loading each have to recurse
    // more than once.
    TsNameRef kPath[] = {TsNAME("outer"), TsNAME("inner"), TsNAME("leaf")};
    ASSERT_TRUE(TsArrayStoreValueOnPath(t_array, true, kPath, 3, TsSTR("deep")));
    EXPECT_TRUE(TsArrayIsNestedLegacy(t_array));

    TsLegacyMemoryOutput t_output;
    ASSERT_EQ(kTsLegacyStatusNormal, TsArraySaveToStreamLegacy(t_array, false, t_output));
    EXPECT_EQ(t_output.GetLength(), TsArrayMeasureForStreamLegacy(t_array, false));

    TsArrayRef t_loaded = NewArray();
    ASSERT_EQ(kTsLegacyStatusNormal, LoadNested(Written(t_output), t_loaded));
    // Null comes back as an empty string and the boolean as the text "false"; neither keeps its
    // own kind. The name under the empty key also returns as a plain string.
    EXPECT_EQ("", Fetch(t_loaded, "null"));
    EXPECT_EQ("false", Fetch(t_loaded, "bool"));
    EXPECT_EQ("hello", Fetch(t_loaded, "text"));
    EXPECT_EQ("nm", Fetch(t_loaded, ""));
    TsValueRef t_value;
    ASSERT_TRUE(TsArrayFetchValueOnPath(t_loaded, true, kPath, 3, t_value));
    EXPECT_STREQ("deep", TsStringGetCString(static_cast<TsStringRef>(t_value)));

    // Nested only: the top level keeps just "outer".
    TsLegacyMemoryOutput t_nested;
    // With the flag set, the top level drops its non-array elements. The measure takes the same
    // flag and must be given the same value as the save, or the two lengths differ.
    ASSERT_EQ(kTsLegacyStatusNormal, TsArraySaveToStreamLegacy(t_array, true, t_nested));
    EXPECT_EQ(t_nested.GetLength(), TsArrayMeasureForStreamLegacy(t_array, true));
    TsArrayRef t_only = NewArray();
    ASSERT_EQ(kTsLegacyStatusNormal, LoadNested(Written(t_nested), t_only));
    EXPECT_EQ(1u, TsArrayGetCount(t_only));
    EXPECT_EQ("array of 1", Fetch(t_only, "outer"));

    TsValueRelease(t_only);
    TsValueRelease(t_loaded);
    TsValueRelease(t_array);
}

TEST(LegacyNested, MeasureOfEmptyAndFlatArrays)
{
    // Even an empty array takes 5 bytes: the 4-byte count and the end byte.
    EXPECT_EQ(5u, TsArrayMeasureForStreamLegacy(kTsEmptyArray, false));
    TsArrayRef t_array = NewArray();
    ASSERT_TRUE(TsArrayStoreValue(t_array, true, TsNAME("a"), TsSTR("x")));
    // Asked for nested elements only, an array without any measures 0 rather than 5, so zero tells
    // the caller there is nothing to write.
    EXPECT_EQ(0u, TsArrayMeasureForStreamLegacy(t_array, true));
    EXPECT_FALSE(TsArrayIsNestedLegacy(t_array));
    // 5 + kind 1 + size 4 + key 2 + count 4 + 1 character
    EXPECT_EQ(17u, TsArrayMeasureForStreamLegacy(t_array, false));
    TsValueRelease(t_array);
}

TEST(LegacyNested, MalformedAndTruncatedInputFailsCleanly)
{
    // The count says 9 but two elements follow, and the load still succeeds: the end byte stops
    // the reader, not the count. The sizes follow the writer's rule, 4 + 2 + 4 + 1 = 11 for the
    // text and 4 + 1 + 8 = 13 for the number.
    const Bytes kGood = {
        0, 0, 0, 9,             // count (not used by the reader)
        2, 0, 0, 0, 11,         // kind text, size
        'k', 0,                 // key "k"
        0, 0, 0, 1, 'v',        // 1 character
        4, 0, 0, 0, 13,         // kind 4 (a number too), size
        0,                      // empty key
        0x3F, 0xF0, 0, 0, 0, 0, 0, 0, // 1.0
        0,                      // end
    };
    TsArrayRef t_array = NewArray();
    ASSERT_EQ(kTsLegacyStatusNormal, LoadNested(kGood, t_array));
    EXPECT_EQ("v", Fetch(t_array, "k"));
    EXPECT_EQ("number 1.000000", Fetch(t_array, ""));
    TsValueRelease(t_array);

    // The cases walk through the fields in order: count, end byte, size, key, kind, text length,
    // double and nested body. In the last one the inner count is complete, but neither the inner
    // nor the outer array has its end byte.
    const Bytes kBad[] = {
        {0, 0, 0},                                  // count cut short
        {0, 0, 0, 0},                               // no end byte
        {0, 0, 0, 0, 2, 0, 0},                      // size cut short
        {0, 0, 0, 0, 2, 0, 0, 0, 9, 'k'},           // key without its zero
        {0, 0, 0, 0, 6, 0, 0, 0, 5, 0, 0},          // kind 6 is unknown
        {0, 0, 0, 0, 2, 0, 0, 0, 9, 0, 0xFF, 0xFF, 0xFF, 0xFF, 'x'}, // 4 GB of text claimed
        {0, 0, 0, 0, 3, 0, 0, 0, 12, 0, 0x40, 0},   // double cut short
        {0, 0, 0, 0, 5, 0, 0, 0, 9, 0, 0, 0, 0, 0}, // nested array without its end
    };
    for (const Bytes &t_bytes : kBad)
    {
        TsArrayRef t_target = NewArray();
        EXPECT_NE(kTsLegacyStatusNormal, LoadNested(t_bytes, t_target)) << t_bytes.size();
        TsValueRelease(t_target);
    }
}

TEST(LegacyNested, NestingDeeperThanTheLimitIsRefused)
{
    // Each level: count, kind 5, size, empty key; then the end bytes.
    auto t_deep = [](uindex_t p_levels) {
        Bytes t_bytes;
        for (uindex_t i = 0; i < p_levels; i++)
            t_bytes.insert(t_bytes.end(), {0, 0, 0, 1, 5, 0, 0, 0, 0, 0});
        t_bytes.insert(t_bytes.end(), {0, 0, 0, 0});
        t_bytes.insert(t_bytes.end(), p_levels + 1, 0);
        return t_bytes;
    };
    TsArrayRef t_array = NewArray();
    // The pair fixes the limit exactly: kTsLegacyArrayMaxDepth arrays below the top load, and one
    // more is an error. The input is well formed in both, so depth is the only reason to refuse.
    EXPECT_EQ(kTsLegacyStatusNormal, LoadNested(t_deep(kTsLegacyArrayMaxDepth), t_array));
    TsValueRelease(t_array);
    t_array = NewArray();
    EXPECT_EQ(kTsLegacyStatusError, LoadNested(t_deep(kTsLegacyArrayMaxDepth + 1), t_array));
    TsValueRelease(t_array);
    // Far beyond any stack: refused, not recursed into.
    t_array = NewArray();
    EXPECT_EQ(kTsLegacyStatusError, LoadNested(t_deep(100000), t_array));
    TsValueRelease(t_array);
}

// Every truncation and every single-byte change of good encodings either
// reads or fails; none may read outside the input (checked under the
// sanitizers) or loop.
TEST(LegacyNested, EveryTruncationAndByteChangeEndsCleanly)
{
    TsArrayRef t_array = NewArray();
    ASSERT_TRUE(TsArrayStoreValue(t_array, true, TsNAME("text"), TsSTR("hello")));
    TsNumberRef t_number;
    ASSERT_TRUE(TsNumberCreateWithReal(-1.5, t_number));
    ASSERT_TRUE(TsArrayStoreValue(t_array, true, TsNAME("n"), t_number));
    TsNameRef kPath[] = {TsNAME("o"), TsNAME("i")};
    ASSERT_TRUE(TsArrayStoreValueOnPath(t_array, true, kPath, 2, TsSTR("deep")));

    TsLegacyMemoryOutput t_nested, t_flat;
    ASSERT_EQ(kTsLegacyStatusNormal, TsArraySaveToStreamLegacy(t_array, false, t_nested));
    ASSERT_EQ(kTsLegacyStatusNormal, TsArraySaveToHandleLegacy(t_array, t_flat));
    // The flat encoding lacks "o", since that is an array, but both encodings hold the text and
    // the number.
    const Bytes kEncodings[] = {Written(t_nested), Written(t_flat)};
    for (int t_form = 0; t_form < 2; t_form++)
    {
        const Bytes &t_good = kEncodings[t_form];
        // Loads into a new array each time, so entries kept from one failed load can't affect the
        // next. The first encoding is the nested one, hence form 0 goes to LoadNested.
        auto t_load = [&](const Bytes &p_bytes) {
            TsArrayRef t_target = NewArray();
            uint32_t t_status = t_form == 0 ? LoadNested(p_bytes, t_target) : LoadFlat(p_bytes, t_target);
            TsValueRelease(t_target);
            return t_status;
        };
        ASSERT_EQ(kTsLegacyStatusNormal, t_load(t_good));
        for (size_t t_length = 0; t_length < t_good.size(); t_length++)
            EXPECT_EQ(kTsLegacyStatusEof, t_load(Bytes(t_good.begin(), t_good.begin() + t_length))) << t_length;
        // Values picked to disturb counts, kinds, lengths and terminators: zero, small numbers,
        // and both sides of the sign bit.
        const uint8_t kValues[] = {0x00, 0x01, 0x05, 0x7F, 0x80, 0xFF};
        for (size_t i = 0; i < t_good.size(); i++)
        {
            for (uint8_t t_value : kValues)
            {
                Bytes t_bytes = t_good;
                t_bytes[i] = t_value;
                // The status is ignored on purpose. A changed letter still loads while a changed
                // length usually fails, so the check is only that the call returns.
                t_load(t_bytes);
            }
        }
    }
    TsValueRelease(t_number);
    TsValueRelease(t_array);
}

TEST(ByteBuffer, WritesAndReadsHostOrderItems)
{
    // The buffer starts null with size and position 0, and the writes allocate and grow it, so the
    // three variables must be passed on together. The caller frees the final block.
    char *t_buffer = nullptr;
    uint32_t t_size = 0, t_position = 0;
    ASSERT_TRUE(serialize_uint32(t_buffer, t_size, t_position, 0x01020304));
    EXPECT_EQ(4u, t_size);
    ASSERT_TRUE(serialize_data(t_buffer, t_size, t_position, "abc", 3));
    ASSERT_TRUE(serialize_data(t_buffer, t_size, t_position, nullptr, 0));
    // A data item is a 4-byte count and its bytes: 4 for the integer, 4 + 3 for "abc" and 4 + 0
    // for the empty item make 15. A null pointer is accepted with a count of zero.
    EXPECT_EQ(15u, t_size);
    EXPECT_EQ(15u, t_position);
    EXPECT_EQ(0x04, uint8_t(t_buffer[0])); // little-endian host

    uint32_t t_read = 0, t_value;
    ASSERT_TRUE(deserialize_uint32(t_buffer, t_size, t_read, t_value));
    EXPECT_EQ(0x01020304u, t_value);
    // A null block asks the reader to allocate one, which the caller then frees. A block that
    // isn't null is filled in place, with the size holding its capacity on entry and the count
    // read on return.
    void *t_block = nullptr;
    uint32_t t_block_size = 0;
    ASSERT_TRUE(deserialize_data(t_buffer, t_size, t_read, t_block, t_block_size));
    EXPECT_EQ(3u, t_block_size);
    EXPECT_EQ(0, memcmp(t_block, "abc", 3));
    char t_small[2];
    void *t_into = t_small;
    uint32_t t_into_size = 2;
    EXPECT_TRUE(deserialize_data(t_buffer, t_size, t_read, t_into, t_into_size));
    EXPECT_EQ(0u, t_into_size); // the empty block
    // The read position has reached 15, the end of the buffer, so another integer must be refused.
    EXPECT_FALSE(deserialize_uint32(t_buffer, t_size, t_read, t_value));

    // A caller's block too small for the count.
    t_read = 4;
    t_into_size = 2;
    EXPECT_FALSE(deserialize_data(t_buffer, t_size, t_read, t_into, t_into_size));
    EXPECT_EQ(2u, t_into_size);

    // A count larger than what is left.
    const char kClaim[] = {0x10, 0, 0, 0, 'x'};
    uint32_t t_at = 0;
    void *t_none = nullptr;
    uint32_t t_none_size = 0;
    EXPECT_FALSE(deserialize_data(kClaim, 5, t_at, t_none, t_none_size));
    EXPECT_EQ(nullptr, t_none);

    TsMemoryDeallocate(t_block);
    TsMemoryDeallocate(t_buffer);
}
