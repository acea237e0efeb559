// Number values and numeric text.

#include "foundation/foundation.h"
#include "foundation/foundation-unicode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
// One input with its expected outcome. The integer and value fields are compared only when the row
// expects success and the parse succeeds, so in failing rows they are mere fillers.
struct ParseCase
{
    // Rows marked native are narrowed one unit at a time, so their text must stay within
    // single-byte values.
    std::u16string text;
    bool native; // parse as native text (else as UTF-16)
    bool ok;
    bool integer;
    double value;
};

// Runs one row through either the UTF-16 or the string entry point. On success the caller owns the
// number in r_number and must release it.
bool Parse(const ParseCase &p_case, TsNumberRef &r_number)
{
    if (!p_case.native)
        return TsNumberParseUnicodeChars(p_case.text.data(), uindex_t(p_case.text.size()), r_number);
    std::string t_native(p_case.text.begin(), p_case.text.end());
    TsAutoStringRef t_string;
    EXPECT_TRUE(TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_native.data()),
                                              uindex_t(t_native.size()), t_string.Out()));
    // The temporary string is released on return, so the number handed back must not depend on it.
    return TsNumberParse(t_string, r_number);
}
} // namespace

TEST(Number, ParseTable)
{
    // Decimal text becomes an integer only within the signed 32-bit range: 2147483647 does,
    // 2147483648 becomes a real. Hexadecimal text keeps the low 32 bits read as signed, so both
    // 0xFFFFFFFF and 0x1FFFFFFFF give -1. Hexadecimal parsing stops quietly at the first other
    // character, whereas decimal text with anything left over is refused. A bare "0x" is the row
    // where the two entry points differ.
    const ParseCase t_cases[] = {
        {u"42", true, true, true, 42},
        {u"-5", true, true, true, -5},
        {u"2147483647", true, true, true, 2147483647.0},
        {u"2147483648", true, true, false, 2147483648.0},
        {u"3000000000", true, true, false, 3000000000.0},
        {u"-2147483648", true, true, true, -2147483648.0},
        {u"99999999999", true, true, false, 99999999999.0},
        {u"0x1F", true, true, true, 31},
        {u"0XfF", true, true, true, 255},
        {u"0x1Fzz", true, true, true, 31},
        {u"0xFFFFFFFF", true, true, true, -1},
        {u"0x1FFFFFFFF", true, true, true, -1},
        {u"0x", true, false, false, 0},
        {u"0x", false, true, true, 0},
        {u"1.5e3", true, true, false, 1500},
        {u"1.5x", true, false, false, 0},
        {u"", true, true, true, 0},
        {u" ", true, false, false, 0},
        {u" 7", true, true, true, 7},
        {u"7 ", true, false, false, 0},
        {u"-", true, false, false, 0},
        {u"+8", true, true, true, 8},
        {u".5", true, true, false, 0.5},
        {u"1.5", false, true, false, 1.5},
        {u"12\u4E00", false, false, false, 0},
        {u"12\u0000", false, true, true, 12}, // a NUL ends UTF-16 text
    };
    for (const ParseCase &t_case : t_cases)
    {
        std::string t_label(t_case.text.begin(), t_case.text.end());
        t_label += t_case.native ? " (native)" : " (utf-16)";
        TsNumberRef t_number = nullptr;
        bool t_ok = Parse(t_case, t_number);
        EXPECT_EQ(t_case.ok, t_ok) << t_label;
        // Without a parsed number there is nothing to inspect. A mismatch has already been
        // reported by the line above.
        if (!t_ok || !t_case.ok)
            continue;
        EXPECT_EQ(t_case.integer, TsNumberIsInteger(t_number)) << t_label;
        // An exact comparison of doubles is fine here because each expected value is the nearest
        // double to its text.
        EXPECT_EQ(t_case.value, TsNumberFetchAsReal(t_number)) << t_label;
        // A plain reference is used inside the loop, so each success has to be released by hand.
        TsValueRelease(t_number);
    }
}

TEST(Number, ParseOffsetClampsTheRange)
{
    TsAutoStringRef t_string;
    ASSERT_TRUE(TsStringCreateWithCString("ab123cd", t_string.Out()));
    TsAutoNumberRef t_number;
    // Offset 2 and length 3 pick "123" out of "ab123cd".
    ASSERT_TRUE(TsNumberParseOffset(t_string, 2, 3, t_number.Out()));
    EXPECT_EQ(123, TsNumberFetchAsInteger(t_number));
    TsNumberRef t_other;
    // A length of 100 is cut back to the end of the string, leaving "123cd". That fails because of
    // the trailing letters, not because the range is too long.
    EXPECT_FALSE(TsNumberParseOffset(t_string, 2, 100, t_other));
    // A string with a NUL inside is no number.
    TsAutoStringRef t_nul;
    // The literal is split because "\02" would be read as one octal escape. The explicit length of
    // 3 carries the NUL and the '2' into the string.
    ASSERT_TRUE(TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>("1\0" "2"), 3, t_nul.Out()));
    EXPECT_FALSE(TsNumberParse(t_nul, t_other));
}

TEST(Number, Fetching)
{
    // Each real is paired with what the signed and the unsigned fetch must return. Halves round
    // away from zero, so 2.5 gives 3 and -2.5 gives -3. Results out of range stick at the nearest
    // limit: 4294967295.4 gives INT32_MAX signed but 4294967295 unsigned, and negative values give
    // 0 unsigned.
    struct
    {
        double real;
        int32_t integer;
        uint32_t unsigned_integer;
    } t_cases[] = {
        {2.5, 3, 3}, {-2.5, -3, 0}, {2.4999, 2, 2}, {4294967295.4, INT32_MAX, 4294967295u},
        {1e300, INT32_MAX, UINT32_MAX}, {-1e300, INT32_MIN, 0},
    };
    for (auto &t_case : t_cases)
    {
        TsAutoNumberRef t_number;
        ASSERT_TRUE(TsNumberCreateWithReal(t_case.real, t_number.Out()));
        EXPECT_EQ(t_case.integer, TsNumberFetchAsInteger(t_number)) << t_case.real;
        EXPECT_EQ(t_case.unsigned_integer, TsNumberFetchAsUnsignedInteger(t_number)) << t_case.real;
    }
    TsAutoNumberRef t_negative;
    ASSERT_TRUE(TsNumberCreateWithInteger(-1, t_negative.Out()));
    // A negative integer record is clamped as well, not reinterpreted as 4294967295.
    EXPECT_EQ(0u, TsNumberFetchAsUnsignedInteger(t_negative));

    TsAutoNumberRef t_big;
    // An unsigned value above INT32_MAX does not fit the integer kind and is held as a real, which
    // represents it exactly. 2147483647 is the largest value that stays an integer.
    ASSERT_TRUE(TsNumberCreateWithUnsignedInteger(4294967295u, t_big.Out()));
    EXPECT_FALSE(TsNumberIsInteger(t_big));
    EXPECT_EQ(4294967295.0, TsNumberFetchAsReal(t_big));
    TsAutoNumberRef t_small;
    ASSERT_TRUE(TsNumberCreateWithUnsignedInteger(2147483647u, t_small.Out()));
    EXPECT_TRUE(TsNumberIsInteger(t_small));
}

TEST(Number, EqualityAndHashAcrossKinds)
{
    TsAutoNumberRef t_three, t_three_real, t_three_half;
    ASSERT_TRUE(TsNumberCreateWithInteger(3, t_three.Out()));
    ASSERT_TRUE(TsNumberCreateWithReal(3.0, t_three_real.Out()));
    ASSERT_TRUE(TsNumberCreateWithReal(3.5, t_three_half.Out()));
    EXPECT_TRUE(TsValueIsEqualTo(t_three, t_three_real));
    // Numbers that compare equal must hash alike whatever their kind, or a hashed lookup with 3.0
    // could miss an entry stored under 3.
    EXPECT_EQ(TsValueHash(t_three), TsValueHash(t_three_real));
    EXPECT_FALSE(TsValueIsEqualTo(t_three, t_three_half));
}

// A number changes in place only while its one holder is the only one:
// then it reads exactly as a new real record of the value would.
TEST(Number, SetRealIfUnsharedLeavesSharedAndInternedRecordsAlone)
{
    TsAutoNumberRef t_integer;
    ASSERT_TRUE(TsNumberCreateWithInteger(4, t_integer.Out()));
    // Also changes the kind: the integer record becomes a real one, and must then match a freshly
    // made 2.5 in value, equality and hash.
    ASSERT_TRUE(TsNumberSetRealIfUnshared(t_integer, 2.5));
    TsAutoNumberRef t_new;
    ASSERT_TRUE(TsNumberCreateWithReal(2.5, t_new.Out()));
    EXPECT_FALSE(TsNumberIsInteger(t_integer));
    EXPECT_EQ(2.5, TsNumberFetchAsReal(t_integer));
    EXPECT_TRUE(TsValueIsEqualTo(t_integer, t_new));
    EXPECT_EQ(TsValueHash(t_new), TsValueHash(t_integer));

    // The second reference makes the record shared. A change now would show through t_second too,
    // so the call must refuse and leave 2.5 in place.
    TsValueRef t_second = TsValueRetain(t_integer);
    EXPECT_FALSE(TsNumberSetRealIfUnshared(t_integer, 7));
    EXPECT_EQ(2.5, TsNumberFetchAsReal(t_integer));
    TsValueRelease(t_second);

    // A plain reference rather than an auto one, because TsValueInterAndRelease consumes it.
    // Afterwards only t_unique may be used and released.
    TsNumberRef t_number;
    ASSERT_TRUE(TsNumberCreateWithReal(123456.5, t_number));
    TsValueRef t_unique;
    ASSERT_TRUE(TsValueInterAndRelease(t_number, t_unique));
    // Shows that there is a single holder, so the refusal that follows comes from the record being
    // interned and not from its reference count.
    ASSERT_EQ(1u, t_unique->references);
    EXPECT_FALSE(TsNumberSetRealIfUnshared(static_cast<TsNumberRef>(t_unique), 1));
    EXPECT_EQ(123456.5, TsNumberFetchAsReal(static_cast<TsNumberRef>(t_unique)));
    TsValueRelease(t_unique);
}

// Telling a whole number's text is its plain digits without writing it
// agrees with writing it, for every format that pads, keeps a fraction or
// neither, and for the numbers at the edges of what is written whole.
TEST(Number, PlainWholeTestAgreesWithTheWrittenText)
{
    // The values sit on both sides of several limits: negative zero, the step from 15 to 16
    // digits, just past the signed 32-bit range, fractions, and magnitudes far too large or small
    // to be written as whole numbers.
    const double kNumbers[] = {0.0, -0.0, 1, -1, 7, 9, 10, 99, 100, -100, 12345, -12345, 999999999999999.0,
                               -999999999999999.0, 1e15, -1e15, 2147483648.0, 0.5, -0.5, 7.25, 1e300, -1e-300};
    const uint16_t kWidths[] = {0, 1, 2, 3, 5, 6, 8, 16, 17, 300, 301};
    const uint16_t kTrailing[] = {0, 1, 2, 6, 60, 61};
    const uint16_t kForce[] = {0, 1, 2, 6, 60};
    for (double t_number : kNumbers)
        for (uint16_t t_width : kWidths)
            for (uint16_t t_trailing : kTrailing)
                for (uint16_t t_force : kForce)
                {
                    char t_text[384];
                    // A negative length means that the routine did not write the number as a whole
                    // one, so t_plain stays false and the buffer is not read.
                    int t_length = TsNativeCharsFormatWholeReal(t_text, t_number, t_width, t_trailing, t_force);
                    bool t_plain = false;
                    if (t_length >= 0)
                    {
                        char t_digits[32];
                        int t_digit_length = snprintf(t_digits, sizeof(t_digits), "%lld", (long long)int64_t(t_number));
                        // Compares lengths first, then exactly that many bytes, so the buffer need
                        // not be terminated. A 7 padded to a greater width is longer than "7" and
                        // so does not count as plain.
                        t_plain = t_length == t_digit_length && memcmp(t_text, t_digits, size_t(t_length)) == 0;
                    }
                    // None of the tested numbers is -42, so a call that reports success without
                    // storing its result is caught below.
                    int64_t t_integer = -42;
                    EXPECT_EQ(t_plain, TsNumberIsPlainWhole(t_number, t_width, t_trailing, t_force, t_integer))
                        << t_number << " width " << t_width << " trailing " << t_trailing << " force " << t_force;
                    if (t_plain)
                        EXPECT_EQ(int64_t(t_number), t_integer);
                }
}
