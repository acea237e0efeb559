// Zero-terminated string helpers, the old C-string utilities, the
// pointer-and-length string and the value compatibility helpers.

#include "foundation/foundation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// The clone and format helpers hand their result back through the out-parameter, and the caller
// owns it until TsCStringFree.
TEST(CString, ClonesAndFormatsAreHeapStrings)
{
    // The start value is a non-null dummy, so the null check below passes only if cloning null
    // really wrote to the out-parameter.
    char *t_copy = reinterpret_cast<char *>(1);
    ASSERT_TRUE(TsCStringClone(nullptr, t_copy));
    EXPECT_EQ(nullptr, t_copy);
    ASSERT_TRUE(TsCStringClone("abc", t_copy));
    EXPECT_STREQ("abc", t_copy);
    TsCStringFree(t_copy);
    ASSERT_TRUE(TsCStringCloneSubstring("abcdef", 2, t_copy));
    EXPECT_STREQ("ab", t_copy);
    TsCStringFree(t_copy);

    char *t_text;
    ASSERT_TRUE(TsCStringFormat(t_text, "%s-%d", "x", 42));
    EXPECT_STREQ("x-42", t_text);
    // The string being extended is also a format argument, so its old text must stay readable
    // until formatting is done: "x-42", "/" and "x-42" again.
    ASSERT_TRUE(TsCStringAppendFormat(t_text, "/%s", t_text));
    EXPECT_STREQ("x-42/x-42", t_text);
    TsCStringFree(t_text);

    // Appending to a null pointer works like appending to an empty string and yields a new string
    // to free.
    char *t_empty = nullptr;
    ASSERT_TRUE(TsCStringAppendFormat(t_empty, "%03d", 7));
    EXPECT_STREQ("007", t_empty);
    TsCStringFree(t_empty);
    EXPECT_EQ(0u, TsCStringLength(nullptr));
    EXPECT_EQ(3u, TsCStringLength("abc"));
}

TEST(CString, ComparisonsAndAffixes)
{
    EXPECT_TRUE(TsCStringEqual("ab", "ab"));
    EXPECT_FALSE(TsCStringEqual("ab", "aB"));
    EXPECT_TRUE(TsCStringEqualCaseless("ab", "aB"));
    // Only the first two characters count; the texts differ from index 2 on.
    EXPECT_TRUE(TsCStringEqualSubstring("abcd", "abxy", 2));
    EXPECT_TRUE(TsCStringEqualSubstringCaseless("ABcd", "abxy", 2));
    EXPECT_TRUE(TsCStringBeginsWith("abc", "ab"));
    EXPECT_FALSE(TsCStringBeginsWith("a", "ab"));
    EXPECT_TRUE(TsCStringEndsWith("abc", "bc"));
    // An affix longer than the text is a plain mismatch. Here the suffix would have to start at 1
    // - 3, before the text.
    EXPECT_FALSE(TsCStringEndsWith("a", "abc"));
    EXPECT_TRUE(TsCStringEndsWithCaseless("abc", "BC"));
}

TEST(CString, SearchesGiveIndices)
{
    // No search here expects 99, so a match that failed to store its index would show.
    uindex_t t_index = 99;
    EXPECT_TRUE(TsCStringFirstIndexOf("hello", 'l', t_index));
    EXPECT_EQ(2u, t_index);
    // The cast gives the null a C-string type for overload resolution. Null text simply contains
    // no match.
    EXPECT_FALSE(TsCStringFirstIndexOf(static_cast<const char *>(nullptr), 'l', t_index));
    EXPECT_FALSE(TsCStringFirstIndexOf("hello", 'z', t_index));
    EXPECT_TRUE(TsCStringFirstIndexOf("hello", "lo", t_index));
    EXPECT_EQ(3u, t_index);
    // The highest start wins, even among overlapping matches: "aa" fits "aaaa" at 0, 1 and 2.
    EXPECT_TRUE(TsCStringLastIndexOf("aaaa", "aa", t_index));
    EXPECT_EQ(2u, t_index);
    EXPECT_TRUE(TsCStringLastIndexOf("abcabc", "bc", t_index));
    EXPECT_EQ(4u, t_index);
    EXPECT_FALSE(TsCStringLastIndexOf("abc", "x", t_index));
    EXPECT_TRUE(TsCStringContains("abc", "bc"));
    EXPECT_FALSE(TsCStringContains(nullptr, "bc"));
}

// The two allocating calls need different releases: strclone pairs with TsMemoryDeleteArray,
// memdup with TsMemoryDeallocate.
TEST(CString, OlderUtilities)
{
    char *t_copy = strclone("text");
    EXPECT_STREQ("text", t_copy);
    TsMemoryDeleteArray(t_copy);
    EXPECT_EQ(nullptr, strclone(nullptr));
    // The leading zero byte proves that memdup goes by the count; a copy that stopped at a
    // terminator would lose the 1 and the 2.
    void *t_bytes = memdup("\0\1\2", 3);
    ASSERT_NE(nullptr, t_bytes);
    EXPECT_EQ(0, memcmp(t_bytes, "\0\1\2", 3));
    TsMemoryDeallocate(t_bytes);

    // Null equals null but no string, with or without a length limit.
    EXPECT_TRUE(strequal(nullptr, nullptr));
    EXPECT_FALSE(strequal("a", nullptr));
    EXPECT_TRUE(strequal("a", "a"));
    EXPECT_TRUE(strnequal(nullptr, nullptr, 3));
    EXPECT_FALSE(strnequal(nullptr, "a", 3));
    EXPECT_TRUE(strnequal("abc", "abd", 2));
}

TEST(CString, StrchrMovesToTheCharacterOrRestores)
{
    // Three 16-bit units: 'a', 'b', 'c' in host order.
    const uint16_t kUnits[] = {'a', 'b', 'c'};
    // The function takes a byte pointer and a byte count even for 16-bit text, hence 6 for three
    // units.
    const char *t_chars = reinterpret_cast<const char *>(kUnits);
    uindex_t t_count = 6;
    // The match is unit 1, so the pointer advances 2 bytes and 6 - 2 = 4 remain.
    EXPECT_TRUE(TsU_strchr(t_chars, t_count, 'b', true));
    EXPECT_EQ(reinterpret_cast<const char *>(kUnits) + 2, t_chars);
    EXPECT_EQ(4u, t_count);
    // A failed search must leave the count as it was before the call, although it looked through
    // all the remaining units.
    EXPECT_FALSE(TsU_strchr(t_chars, t_count, 'z', true));
    EXPECT_EQ(4u, t_count);

    const char *t_text = "hello";
    uindex_t t_length = 5;
    // With single-byte text the first 'l' is at index 2, leaving 5 - 2 = 3. The pointer stops on
    // the match, not after it.
    EXPECT_TRUE(TsU_strchr(t_text, t_length, 'l', false));
    EXPECT_EQ(3u, t_length);
    EXPECT_STREQ("llo", t_text);
}

TEST(CString, CaselessCompareThroughTheNativeTable)
{
    // Only the sign is checked. Without folding, 'a' (97) against 'A' (65) would already make this
    // positive.
    EXPECT_LT(TsU_strcasecmp("abc", "ABD"), 0);
    EXPECT_GT(TsU_strcasecmp("abc", "ab"), 0);
    EXPECT_EQ(0, TsU_strcasecmp("Hello", "hELLO"));
    // Both bytes lie above 0x7F, so folding only the ASCII letters would not make them equal.
    EXPECT_EQ(0, TsU_strcasecmp("\x80", "\x8A")); // MacRoman Ä and ä
    EXPECT_EQ(0, TsU_strncasecmp("abcX", "ABCy", 3));
    EXPECT_NE(0, TsU_strncasecmp("abcX", "ABCy", 4));
    // A limit of zero compares nothing, so different texts count as equal.
    EXPECT_EQ(0, TsU_strncasecmp("a", "b", 0));
}

TEST(OldString, ViewsCopiesAndBridges)
{
    TsString t_empty(static_cast<const char *>(nullptr));
    EXPECT_EQ(0u, t_empty.getlength());
    TsString t_old("abc");
    EXPECT_EQ(3u, t_old.getlength());
    t_old = "hello";
    EXPECT_EQ(5u, t_old.getlength());
    // The explicit length keeps the inner zero byte as content. The clone adds a terminator, so 6
    // + 1 = 7 bytes are compared.
    char *t_clone = TsString("he\0llo", 6).clone();
    EXPECT_EQ(0, memcmp(t_clone, "he\0llo\0", 7));
    TsMemoryDeleteArray(t_clone);

    TsStringRef t_string;
    // Byte 0x8E is read as a native character and becomes U+00E9; the old string obtained below
    // must give the same byte back.
    ASSERT_TRUE(TsStringCreateWithOldString(TsString("ab\x8E", 3), t_string));
    EXPECT_EQ(0x00E9, TsStringGetCharAtIndex(t_string, 2));
    TsString t_view = TsStringGetOldString(t_string);
    EXPECT_EQ(3u, t_view.getlength());
    EXPECT_EQ(0, memcmp(t_view.getstring(), "ab\x8E", 3));
    // The release comes after the last use of t_view, which was obtained from this string.
    TsValueRelease(t_string);

    TsNameRef t_name;
    ASSERT_TRUE(TsNameCreateWithOldString(TsString("Key"), t_name));
    // Names match without regard to case, so "Key" and "key" are equal.
    EXPECT_TRUE(TsNameIsEqualTo(t_name, TsNAME("key")));
    TsValueRelease(t_name);

    TsDataRef t_data;
    ASSERT_TRUE(TsDataCreateWithBytes(reinterpret_cast<const byte_t *>("xyz"), 3, t_data));
    EXPECT_EQ(3u, TsDataGetOldString(t_data).getlength());
    TsValueRelease(t_data);
}

TEST(OldString, NumbersFromWholeTexts)
{
    struct Case
    {
        const char *text;
        bool integer_ok;
        int32_t integer;
        bool real_ok;
        double real;
    };
    // The whole text must be a number, so "12x" fails both ways, while "1.5" fails only as an
    // integer. Empty text succeeds as 0. "99999999999" exceeds the int32_t maximum of 2147483647
    // but fits a double exactly.
    const Case kCases[] = {
        {"12", true, 12, true, 12},
        {"-7", true, -7, true, -7},
        {"12x", false, 0, false, 0},
        {"1.5", false, 0, true, 1.5},
        {"1.5x", false, 0, false, 0},
        {"", true, 0, true, 0},
        {"99999999999", false, 0, true, 99999999999.0},
    };
    for (const Case &t_case : kCases)
    {
        TsStringRef t_string;
        ASSERT_TRUE(TsStringCreateWithCString(t_case.text, t_string));
        // No case expects -1, so a conversion that reports success without storing a result is
        // caught, even where 0 is expected.
        int32_t t_integer = -1;
        double t_real = -1;
        EXPECT_EQ(t_case.integer_ok, TsStringToInteger(t_string, t_integer)) << t_case.text;
        if (t_case.integer_ok)
        {
            EXPECT_EQ(t_case.integer, t_integer) << t_case.text;
        }
        EXPECT_EQ(t_case.real_ok, TsStringToDouble(t_string, t_real)) << t_case.text;
        if (t_case.real_ok)
        {
            EXPECT_EQ(t_case.real, t_real) << t_case.text;
        }
        TsValueRelease(t_string);
    }

    // A UTF-16 string reads through a native copy.
    const unichar_t kUnits[] = {'2', '.', '5', 0x2022};
    TsStringRef t_unicode;
    ASSERT_TRUE(TsStringCreateWithChars(kUnits, 3, t_unicode));
    double t_real;
    EXPECT_TRUE(TsStringToDouble(t_unicode, t_real));
    EXPECT_EQ(2.5, t_real);
    TsValueRelease(t_unicode);
}

TEST(OldString, EmptyValues)
{
    TsNumberRef t_zero;
    ASSERT_TRUE(TsNumberCreateWithInteger(0, t_zero));
    TsDataRef t_data;
    ASSERT_TRUE(TsDataCreateMutable(0, t_data));
    TsListRef t_list;
    ASSERT_TRUE(TsListCreateMutable(char_t(','), t_list));

    EXPECT_TRUE(TsValueIsEmpty(kTsNull));
    EXPECT_TRUE(TsValueIsEmpty(kTsEmptyName));
    EXPECT_TRUE(TsValueIsEmpty(kTsEmptyString));
    EXPECT_TRUE(TsValueIsEmpty(kTsEmptyArray));
    EXPECT_TRUE(TsValueIsEmpty(t_data));
    EXPECT_TRUE(TsValueIsEmpty(t_list));
    // Zero and false are real values; emptiness is about having no content, not about being falsy.
    EXPECT_FALSE(TsValueIsEmpty(t_zero));
    EXPECT_FALSE(TsValueIsEmpty(kTsFalse));
    EXPECT_FALSE(TsValueIsEmpty(TsNAME("a")));
    // One empty element is still an element, so the list stops being empty although no text was
    // added.
    ASSERT_TRUE(TsListAppend(t_list, kTsEmptyString));
    EXPECT_FALSE(TsValueIsEmpty(t_list));

    EXPECT_TRUE(TsValueIsArray(kTsEmptyArray));
    EXPECT_FALSE(TsValueIsArray(t_list));

    TsValueRelease(t_zero);
    TsValueRelease(t_data);
    TsValueRelease(t_list);
}
