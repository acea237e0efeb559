// String formatting: C directives segment by segment and the value
// directives "%@" and "%*@".

#include "unicode_support.h"

using namespace unicode_test;

TEST(StringFormat, ValueDirectives)
{
    TsAutoStringRef t_abc(Native("abc")), t_result;
    // Variadic arguments carry no conversions, so the raw reference must be passed with Get() and
    // not the holder object.
    ASSERT_TRUE(TsStringFormat(t_result.Out(), "%@ items", t_abc.Get()));
    EXPECT_EQ(Text(t_result), u"abc items");
    EXPECT_TRUE(TsStringIsNative(t_result));

    TsAutoStringRef t_wide(Units(u"\u4E00\u4E8C"));
    ASSERT_TRUE(TsStringFormat(t_result.Out(), "%d:%@", 7, t_wide.Get()));
    EXPECT_EQ(Text(t_result), u"7:\u4E00\u4E8C");
    // One character without a native form is enough to make the whole result non-native.
    EXPECT_FALSE(TsStringIsNative(t_result));

    TsAutoStringRef t_abcd(Native("abcd"));
    // "%*@" takes two arguments, a pointer to a range and then the value. Offset 1, length 2 of
    // "abcd" gives "bc"; a range starting past the end gives nothing and does not fail the call.
    TsRange t_range = TsRangeMake(1, 2), t_beyond = TsRangeMake(9, 2);
    ASSERT_TRUE(TsStringFormat(t_result.Out(), "[%*@][%*@]", &t_range, t_abcd.Get(), &t_beyond, t_abcd.Get()));
    EXPECT_EQ(Text(t_result), u"[bc][]");

    TsAutoNumberRef t_three, t_half;
    ASSERT_TRUE(TsNumberCreateWithInteger(3, t_three.Out()));
    ASSERT_TRUE(TsNumberCreateWithReal(2.5, t_half.Out()));
    TsAutoNameRef t_name;
    ASSERT_TRUE(TsNameCreateWithCString("Key", t_name.Out()));
    // Numbers and names are turned into text first, a real with six decimals. The "0" flag before
    // "*" is accepted and the range still applies: "Key" from 1 for 2 is "ey".
    ASSERT_TRUE(TsStringFormat(t_result.Out(), "%@ %@ %@ %0*@", t_three.Get(), t_half.Get(), t_name.Get(), &t_range, t_name.Get()));
    EXPECT_EQ(Text(t_result), u"3 2.500000 Key ey");
}

TEST(StringFormat, PlatformDirectives)
{
    TsAutoStringRef t_result;
    ASSERT_TRUE(TsStringFormat(t_result.Out(), "%%%02X", 10));
    EXPECT_EQ(Text(t_result), u"%0A");
    ASSERT_TRUE(TsStringFormat(t_result.Out(), "plain text"));
    EXPECT_EQ(Text(t_result), u"plain text");
    ASSERT_TRUE(TsStringFormat(t_result.Out(), ""));
    EXPECT_EQ(Text(t_result), u"");

    // Every argument kind is stepped over correctly between segments.
    TsAutoStringRef t_mark(Native("!"));
    // A directive that consumed the wrong size or number of arguments would shift all that follow,
    // so the closing "%@" would not receive its string. "%*d" and "%.*f" take two each, and 1 <<
    // 40 does not fit in 32 bits.
    ASSERT_TRUE(TsStringFormat(t_result.Out(), "%s|%*d|%.*f|%lld|%ld|%zu|%c|%p|%@", "str", 4, 7, 2, 3.14159,
                               (long long)1 << 40, 123456789012L, size_t(9), 'q', (void *)nullptr, t_mark.Get()));
    // "(nil)" is how glibc prints a null pointer; other C libraries print it differently.
    EXPECT_EQ(Text(t_result), u"str|   7|3.14|1099511627776|123456789012|9|q|(nil)|!");

    // "I64" takes a 64-bit integer and prints it whole, width and all.
    ASSERT_TRUE(TsStringFormat(t_result.Out(), "[%I64d][%14I64u][%-3I64d]%@", -((long long)1 << 40),
                               (unsigned long long)1 << 40, (long long)7, t_mark.Get()));
    // 1099511627776 has 13 digits, so width 14 adds one space in front, while "-3" pads the 7 with
    // two behind.
    EXPECT_EQ(Text(t_result), u"[-1099511627776][ 1099511627776][7  ]!");

    TsAutoStringRef t_mutable;
    ASSERT_TRUE(TsStringCreateMutable(0, t_mutable.Out()));
    ASSERT_TRUE(TsStringAppendFormat(t_mutable, "%d-", 1));
    ASSERT_TRUE(TsStringAppendFormat(t_mutable, "%@", t_mark.Get()));
    EXPECT_EQ(Text(t_mutable), u"1-!");
}

namespace
{
// The va_list has to be closed after use, so the result is kept in a variable and not returned
// straight away. On success the caller frees r_chars with TsMemoryDeleteArray.
bool FormatNative(char_t *&r_chars, uindex_t &r_count, const char *p_format, ...)
{
    va_list t_args;
    va_start(t_args, p_format);
    bool t_success = TsNativeCharsFormatV(p_format, t_args, r_chars, r_count);
    va_end(t_args);
    return t_success;
}
} // namespace

TEST(StringFormat, NativeChars)
{
    char_t *t_chars = nullptr;
    uindex_t t_count = 0;
    ASSERT_TRUE(FormatNative(t_chars, t_count, "%s=%d", "x", 42));
    EXPECT_EQ(std::string(reinterpret_cast<char *>(t_chars), t_count), "x=42");
    // The buffer is zero-terminated, and the count does not include the terminator.
    EXPECT_EQ(t_chars[t_count], 0);
    TsMemoryDeleteArray(t_chars);
}
