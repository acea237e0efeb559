// The Strings module's operator operations: concatenation of texts and of
// data, contains and its negation, begins and ends with (character
// boundaries and comparison flags), the ASCII test and byte membership.

#include "exec/exec_strings.h"
#include "support.h"

using namespace exec_test;

namespace
{
class StringsTest : public ExecTest
{
};

// Copies the text one UTF-16 code unit at a time, so the comparison with a literal is exact and
// composed and decomposed forms count as different.
std::u16string Units(TsStringRef p_string)
{
    std::u16string t_units;
    for (uindex_t i = 0; i < TsStringGetLength(p_string); i++)
        t_units += TsStringGetCharAtIndex(p_string, i);
    return t_units;
}
} // namespace

TEST_F(StringsTest, Concatenation)
{
    TsExecContext ctxt;
    TsAutoStringRef t_joined, t_spaced, t_empty, t_wide;
    TsStringsEvalConcatenate(ctxt, Str("a"), Str("b"), t_joined.Out());
    EXPECT_EQ(Text(t_joined), "ab");
    TsStringsEvalConcatenateWithSpace(ctxt, Str("a"), Str("b"), t_spaced.Out());
    EXPECT_EQ(Text(t_spaced), "a b");
    // The space is put in whatever the operands hold, so two empty texts give a single space and
    // not an empty result.
    TsStringsEvalConcatenateWithSpace(ctxt, Str(""), Str(""), t_empty.Out());
    EXPECT_EQ(Text(t_empty), " ");
    TsStringsEvalConcatenate(ctxt, Str("x"), Utf16(u"\u4e2d"), t_wide.Out());
    EXPECT_EQ(Units(t_wide), u"x\u4e2d");
    // The results are values of their own, not the operands changed.
    EXPECT_FALSE(TsStringIsMutable(t_joined));

    TsAutoValueRef<__TsData> t_data;
    // The data overload joins raw bytes: 0x61 0x01 and 0xff give three bytes, with the control
    // byte and the high byte unchanged.
    TsStringsEvalConcatenate(ctxt, Data("a\x01"), Data("\xff"), t_data.Out());
    // This has to stop the test on a wrong length, because the reads below index bytes 0 to 2.
    ASSERT_EQ(TsDataGetLength(t_data), 3u);
    EXPECT_EQ(TsDataGetByteAtIndex(t_data, 0), 'a');
    EXPECT_EQ(TsDataGetByteAtIndex(t_data, 1), 0x01);
    EXPECT_EQ(TsDataGetByteAtIndex(t_data, 2), 0xff);
    EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL);
}

TEST_F(StringsTest, ContainsBeginsAndEnds)
{
    struct Case
    {
        const char *name;
        TsStringRef string, part;
        bool contains, begins, ends;
    };
    // An empty part is a special case: no text contains it, not even the empty one, yet every text
    // begins and ends with it. A part longer than the text, such as "abcd" in "abc", fails all
    // three tests.
    const Case t_cases[] = {
        {"abc, b", Str("abc"), Str("b"), true, false, false},
        {"abc, abc", Str("abc"), Str("abc"), true, true, true},
        {"abc, ab", Str("abc"), Str("ab"), true, true, false},
        {"abc, bc", Str("abc"), Str("bc"), true, false, true},
        {"abc, abcd", Str("abc"), Str("abcd"), false, false, false},
        {"ABC, b (caseless)", Str("ABC"), Str("b"), true, false, false},
        {"ABC, ab (caseless)", Str("ABC"), Str("ab"), true, true, false},
        {"abc, x", Str("abc"), Str("x"), false, false, false},
        {"abc, empty", Str("abc"), Str(""), false, true, true},
        {"empty, empty", Str(""), Str(""), false, true, true},
        // The part matches only the first half of a combined character.
        {"e and acute, e", Utf16(u"e\u0301x"), Str("e"), false, false, false},
        {"x, e and acute, acute", Utf16(u"xe\u0301"), Utf16(u"\u0301"), false, false, false},
        {"e and acute twice, whole", Utf16(u"e\u0301e\u0301"), Utf16(u"e\u0301"), true, true, true},
        // Normalised comparison: the composed form is found in the decomposed text.
        {"cafe with acute, composed", Utf16(u"cafe\u0301"), Utf16(u"caf\u00e9"), true, true, true},
    };
    // The context keeps its default comparison flags, and the caseless rows depend on that: "ABC"
    // contains "b" only while case is ignored.
    TsExecContext ctxt;
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        // The result starts as the opposite of the expected answer, so an operation that never
        // writes its output fails the check.
        bool t_result = !t_case.contains;
        TsStringsEvalContains(ctxt, t_case.string, t_case.part, t_result);
        EXPECT_EQ(t_result, t_case.contains);
        // No reset is needed here: the variable still holds the answer of the plain test, which is
        // the wrong one for the negation.
        TsStringsEvalDoesNotContain(ctxt, t_case.string, t_case.part, t_result);
        EXPECT_EQ(t_result, !t_case.contains);
        t_result = !t_case.begins;
        TsStringsEvalBeginsWith(ctxt, t_case.string, t_case.part, t_result);
        EXPECT_EQ(t_result, t_case.begins);
        t_result = !t_case.ends;
        TsStringsEvalEndsWith(ctxt, t_case.string, t_case.part, t_result);
        EXPECT_EQ(t_result, t_case.ends);
    }
    EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL);
}

TEST_F(StringsTest, CaseSensitiveSearches)
{
    TsExecContext ctxt;
    // The same kind of searches succeed under the default flags in the test above, so the false
    // answers below come from this flag.
    ctxt.SetCaseSensitive(true);
    bool t_result = true;
    TsStringsEvalContains(ctxt, Str("ABC"), Str("b"), t_result);
    EXPECT_FALSE(t_result);
    t_result = true;
    TsStringsEvalBeginsWith(ctxt, Str("ABC"), Str("ab"), t_result);
    EXPECT_FALSE(t_result);
    t_result = true;
    TsStringsEvalEndsWith(ctxt, Str("ABC"), Str("bc"), t_result);
    EXPECT_FALSE(t_result);
    // The variable is false from the check before, so true can only come from this call. It also
    // shows that "BC" is found at the end once the case agrees.
    TsStringsEvalEndsWith(ctxt, Str("ABC"), Str("BC"), t_result);
    EXPECT_TRUE(t_result);
}

TEST_F(StringsTest, IsAscii)
{
    struct Case
    {
        const char *name;
        TsValueRef value;
        bool ascii;
    };
    // DEL, 0x7f, is the highest ASCII code and still passes, while a single accented letter after
    // "caf" makes the whole text fail. Empty text passes. The number and the boolean go in as
    // values, not as strings, and pass too.
    const Case t_cases[] = {
        {"abc", Str("abc"), true},
        {"empty", Str(""), true},
        {"DEL", Str("a\x7f"), true},
        {"e acute", Utf16(u"caf\u00e9"), false},
        {"CJK", Utf16(u"\u4e2d"), false},
        {"number 12", Int(12), true},
        {"true", kTsTrue, true},
    };
    TsExecContext ctxt;
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        bool t_result = !t_case.ascii;
        TsStringsEvalIsAscii(ctxt, t_case.value, t_result);
        EXPECT_EQ(t_result, t_case.ascii);
        TsStringsEvalIsNotAscii(ctxt, t_case.value, t_result);
        EXPECT_EQ(t_result, !t_case.ascii);
    }
    EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL);
}

TEST_F(StringsTest, IsAmongTheBytesOf)
{
    struct Case
    {
        const char *part, *data;
        bool among;
    };
    // The part must occur as one unbroken run of bytes. For "cd" in "abcc", the first c is
    // followed by another c and the last has nothing after it, so the answer is false. Case counts
    // even with the default flags, so "B" is not in "abc". Unlike the text operation, empty data
    // is among any bytes, including none.
    const Case t_cases[] = {
        {"", "", true},    {"", "abc", true},   {"bc", "abcd", true}, {"abcd", "abcd", true},
        {"abcde", "abc", false}, {"x", "abc", false}, {"B", "abc", false}, {"cd", "abcc", false},
    };
    TsExecContext ctxt;
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(std::string(t_case.part) + " in " + t_case.data);
        bool t_result;
        TsStringsEvalIsAmongTheBytesOf(ctxt, Data(t_case.part), Data(t_case.data), t_result);
        EXPECT_EQ(t_result, t_case.among);
        TsStringsEvalIsNotAmongTheBytesOf(ctxt, Data(t_case.part), Data(t_case.data), t_result);
        EXPECT_EQ(t_result, !t_case.among);
    }
}
