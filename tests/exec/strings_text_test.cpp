// The Strings module's text operations: codes, encodings and normal forms,
// properties, offsets and the is-among family, replace, the regular-
// expression functions, format with its escapes and limits, and split.

#include "exec/exec_regex.h"
#include "exec/exec_strings.h"
#include "support.h"

using namespace exec_test;

namespace
{
// The tests call the text operations directly, one after another on an execution context, and
// judge each by its out parameter and by the error it leaves. Arguments come from the fixture's
// builders and live until teardown, while results belong to the test, which releases them itself
// or through an auto reference. Errors show in two places: the context's own state and the error
// lists shared by the whole test, from which LastErrorCode takes only the newest entry. A test
// that goes on after a failure therefore takes a new context, and recreates the lists where a
// leftover number could mislead.
class StringsTextTest : public ExecTest
{
protected:
    void TearDown() override
    {
        // Clears the regular-expression cache while the fixture's strings and error lists still
        // exist; the base teardown then releases them.
        TsR_clearcache();
        ExecTest::TearDown();
    }

    // format over string arguments; "error N" when it raises N.
    std::string Format(const char *p_format, std::vector<TsValueRef> p_args = {})
    {
        TsExecContext ctxt;
        TsAutoStringRef t_result;
        // The lists outlive the local context, so they are emptied for each call. Otherwise a
        // failure that added no entry would be reported under the number of an earlier Format call
        // in the same test.
        TsErrorListsDelete();
        EXPECT_TRUE(TsErrorListsCreate());
        TsStringsEvalFormat(ctxt, Str(p_format), p_args.data(), uindex_t(p_args.size()), t_result.Out());
        if (ctxt.HasError())
            return "error " + std::to_string(LastErrorCode());
        return Text(t_result);
    }
};
} // namespace

TEST_F(StringsTextTest, CharacterAndByteCodes)
{
    TsExecContext ctxt;
    TsAutoStringRef t_native, t_wide, t_big, t_astral;
    TsStringsEvalNumToNativeChar(ctxt, 65, t_native.Out());
    EXPECT_EQ(Text(t_native), "A");
    // 300 does not fit in one byte, so the native character becomes a question mark.
    TsStringsEvalNumToNativeChar(ctxt, 300, t_wide.Out());
    EXPECT_EQ(Text(t_wide), "?");
    // 0x110000 is one past the last Unicode codepoint, 0x10FFFF, and is expected to become the
    // replacement character U+FFFD.
    TsStringsEvalNumToUnicodeChar(ctxt, 0x110000, t_big.Out());
    EXPECT_EQ(TsStringGetCharAtIndex(t_big, 0), 0xFFFD);
    // A codepoint above 0xFFFF needs a surrogate pair: 0x1F600 - 0x10000 = 0xF600, giving the
    // units 0xD83D and 0xDE00. Reading the pair back must give the one codepoint again.
    TsStringsEvalNumToUnicodeChar(ctxt, 0x1F600, t_astral.Out());
    ASSERT_EQ(TsStringGetLength(t_astral), 2u);
    uint32_t t_code = 0;
    TsStringsEvalUnicodeCharToNum(ctxt, t_astral, t_code);
    EXPECT_EQ(t_code, 0x1F600u);
    // Two characters have no single code, so this puts the context into the error state; the
    // checks that follow use a new one.
    TsStringsEvalUnicodeCharToNum(ctxt, Str("ab"), t_code);
    EXPECT_EQ(ctxt.GetExecStat(), ES_ERROR);

    TsExecContext ctxt2;
    int32_t t_byte = -1;
    // Empty input gives byte 0, and the starting value of -1 proves that the result was really
    // written. Two bytes are refused with error 667.
    TsStringsEvalByteToNum(ctxt2, Str(""), t_byte);
    EXPECT_EQ(t_byte, 0);
    TsStringsEvalByteToNum(ctxt2, Str("ab"), t_byte);
    EXPECT_EQ(LastErrorCode(), 667);

    // charToNum with useUnicode reads a 16-bit unit, low byte first.
    TsExecContext ctxt3;
    ctxt3.SetUseUnicode(true);
    TsValueRef t_value = nullptr;
    // The bytes are 0x41 and 0x42, so low byte first gives 0x41 + 0x42 * 256 = 0x4241. The number
    // is the caller's and is released before the variable is used again.
    TsStringsEvalCharToNum(ctxt3, Data("AB"), t_value);
    ASSERT_NE(t_value, nullptr);
    EXPECT_EQ(TsNumberFetchAsReal(TsNumberRef(t_value)), 0x4241);
    TsValueRelease(t_value);
    // One byte is too short for a 16-bit unit; the result is then 4294967295, the largest unsigned
    // 32-bit value.
    TsStringsEvalCharToNum(ctxt3, Data("A"), t_value);
    EXPECT_EQ(TsNumberFetchAsReal(TsNumberRef(t_value)), 4294967295.0);
    TsValueRelease(t_value);
}

TEST_F(StringsTextTest, EncodingNames)
{
    // Case, hyphens and underscores do not matter in a name, and the non-ASCII bytes in the middle
    // of one row are passed over too. What remains must match in full: "utf-88" is not taken for
    // UTF-8 by its beginning. Empty and very long names are simply unknown.
    struct Case
    {
        const char *name;
        int encoding; // -1 unknown
    } const t_cases[] = {
        {"UTF-8", kTsStringEncodingUTF8},     {"utf_8", kTsStringEncodingUTF8},       {"Utf8", kTsStringEncodingUTF8},
        {"utf-88", -1},                       {"ISO-8859-1", kTsStringEncodingISO8859_1}, {"UTF-16LE", kTsStringEncodingUTF16LE},
        {"MacRoman", kTsStringEncodingMacRoman}, {"CP1252", kTsStringEncodingWindows1252}, {"", -1},
        {"utf\xc3\xa9-8", kTsStringEncodingUTF8}, {"nonsense-that-runs-on-and-on-and-on-and-on", -1},
    };
    for (const Case &t_case : t_cases)
    {
        TsStringEncoding t_encoding;
        bool t_known = TsStringsEvalTextEncoding(Str(t_case.name), t_encoding);
        // The encoding is read only when the lookup succeeded, since the test gives it no starting
        // value.
        EXPECT_EQ(t_known ? int(t_encoding) : -1, t_case.encoding) << t_case.name;
    }
    TsExecContext ctxt;
    TsAutoValueRef<__TsData> t_one, t_two;
    // Two spellings of one encoding must produce equal data. U+00E9 is the two bytes C3 A9 in
    // UTF-8, hence the length of 2.
    TsStringsEvalTextEncode(ctxt, Str("UTF-8"), Utf16(u"\u00e9"), t_one.Out());
    TsStringsEvalTextEncode(ctxt, Str("utf8"), Utf16(u"\u00e9"), t_two.Out());
    ASSERT_FALSE(ctxt.HasError());
    EXPECT_TRUE(TsDataIsEqualTo(t_one, t_two));
    EXPECT_EQ(TsDataGetLength(t_one), 2u);
    TsAutoValueRef<__TsData> t_bad;
    TsStringsEvalTextEncode(ctxt, Str("utf-88"), Str("x"), t_bad.Out());
    EXPECT_EQ(LastErrorCode(), 838);
}

TEST_F(StringsTextTest, NormalFormsAndProperties)
{
    TsExecContext ctxt;
    TsAutoStringRef t_nfd;
    // Decomposition turns U+00E9 into e followed by U+0301, two code units. The form's name is
    // accepted in lower case; an unknown form raises 840.
    TsStringsEvalNormalizeText(ctxt, Utf16(u"\u00e9"), Str("nfd"), t_nfd.Out());
    EXPECT_EQ(TsStringGetLength(t_nfd), 2u);
    TsAutoStringRef t_bad;
    TsStringsEvalNormalizeText(ctxt, Str("x"), Str("NFX"), t_bad.Out());
    EXPECT_EQ(LastErrorCode(), 840);

    // Property names ignore case and may be written with spaces or underscores. The text must be
    // exactly one codepoint, so both "ab" and the empty text raise 842, whereas an unknown
    // property raises 843.
    struct Case
    {
        const char16_t *text;
        const char *property;
        const char *expected; // the value as text, or "error N"
    } const t_cases[] = {
        {u"A", "Uppercase", "true"},       {u"a", "uppercase", "false"},  {u"A", "General_Category", "Uppercase_Letter"},
        {u"5", "Numeric Value", "5"},      {u"a", "Simple Uppercase Mapping", "A"}, {u"A", "Name", "LATIN CAPITAL LETTER A"},
        {u"ab", "Name", "error 842"},      {u"a", "Nonsense", "error 843"}, {u"", "Name", "error 842"},
    };
    for (const Case &t_case : t_cases)
    {
        TsExecContext t_ctxt;
        // Several rows fail on purpose, so each starts with empty lists and its own context; an
        // earlier error would otherwise count against the next row.
        TsErrorListsDelete();
        ASSERT_TRUE(TsErrorListsCreate());
        TsValueRef t_value = nullptr;
        TsStringsEvalCodepointProperty(t_ctxt, Utf16(t_case.text), Str(t_case.property), t_value);
        std::string t_got;
        if (t_ctxt.HasError())
            t_got = "error " + std::to_string(LastErrorCode());
        else
        {
            TsAutoStringRef t_string;
            // The value's type depends on the property, such as a boolean for Uppercase.
            // Converting it to text lets one expected column serve every row.
            ASSERT_TRUE(t_ctxt.ConvertToString(t_value, t_string.Out()));
            t_got = Text(t_string);
            TsValueRelease(t_value);
        }
        EXPECT_EQ(t_got, t_case.expected) << t_case.property;
    }
}

TEST_F(StringsTextTest, OffsetsAndLength)
{
    TsExecContext ctxt;
    uindex_t t_offset = 99;
    // The offset counts from after the skipped characters: skipping 2 of "abcb" leaves "cb", where
    // b is at 2, not at 4.
    TsStringsEvalOffset(ctxt, Str("b"), Str("abcb"), 2, t_offset);
    EXPECT_EQ(t_offset, 2u);
    // Zero means not found. An empty string to find and a skip beyond the end both give it,
    // without an error.
    TsStringsEvalOffset(ctxt, Str(""), Str("abc"), 0, t_offset);
    EXPECT_EQ(t_offset, 0u);
    TsStringsEvalOffset(ctxt, Str("c"), Str("abc"), 9, t_offset);
    EXPECT_EQ(t_offset, 0u);
    // Characters, not code units: the combined e counts once.
    TsStringsEvalOffset(ctxt, Str("x"), Utf16(u"e\u0301x"), 0, t_offset);
    EXPECT_EQ(t_offset, 2u);
    uindex_t t_length = 0;
    TsStringsEvalLength(ctxt, Utf16(u"e\u0301x"), t_length);
    EXPECT_EQ(t_length, 2u);

    // Skipping three bytes leaves "abc", where c is the third. Data longer than what it is
    // searched for in gives 0.
    TsStringsEvalByteOffset(ctxt, Data("c"), Data("abcabc"), 3, t_offset);
    EXPECT_EQ(t_offset, 3u);
    TsStringsEvalByteOffset(ctxt, Data("abcd"), Data("abc"), 0, t_offset);
    EXPECT_EQ(t_offset, 0u);
}

TEST_F(StringsTextTest, ChunkSearches)
{
    // The skip and offset columns concern only the offset search. Line "a" with skip 2 has offset
    // 0 yet is among the lines, because the membership test looks at all of them. The empty string
    // after a last line delimiter likewise is among the lines but has no offset. A quoted word
    // keeps its quotes and inner space, so c is word 2 of "\"a b\" c".
    struct Case
    {
        TsStringsChunkType type;
        const char *string;
        const char *text;
        uindex_t skip;
        uindex_t offset;
        bool among;
    } const t_cases[] = {
        {kTsStringsChunkLine, "", "a\n", 0, 0, true},
        {kTsStringsChunkLine, "", "a", 0, 0, false},
        {kTsStringsChunkLine, "c", "a\nb\nc\nd\ne", 2, 1, true},
        {kTsStringsChunkLine, "a", "a\nb\nc\nd\ne", 2, 0, true},
        {kTsStringsChunkLine, "b", "abc\nb", 0, 2, true},
        {kTsStringsChunkItem, "b", "a,b,c", 0, 2, true},
        {kTsStringsChunkItem, "bc", "a,b,c", 0, 0, false},
        {kTsStringsChunkParagraph, "two", "one\ntwo", 0, 2, true},
        {kTsStringsChunkWord, "\"a b\"", "\"a b\" c", 0, 1, true},
        {kTsStringsChunkWord, "c", "\"a b\" c", 0, 2, true},
        {kTsStringsChunkWord, "", "a b", 0, 0, false},
        {kTsStringsChunkCodeunit, "b", "abc", 0, 2, true},
        {kTsStringsChunkTrueWord, "world", "hello, world!", 0, 2, true},
    };
    for (const Case &t_case : t_cases)
    {
        TsExecContext ctxt;
        ctxt.SetWholeMatches(true);
        uindex_t t_offset = 99;
        // Both results start with values no row expects, so a function that leaves its result
        // unwritten fails the row.
        bool t_among = !t_case.among;
        TsStringsEvalChunkOffset(ctxt, t_case.type, Str(t_case.string), Str(t_case.text), t_case.skip, t_offset);
        TsStringsEvalIsAmongTheChunksOf(ctxt, t_case.type, Str(t_case.string), Str(t_case.text), t_among);
        EXPECT_EQ(t_offset, t_case.offset) << t_case.type << " " << t_case.string << " in " << t_case.text;
        EXPECT_EQ(t_among, t_case.among) << t_case.type << " " << t_case.string << " in " << t_case.text;
    }
    // Codepoints count a surrogate pair once, codeunits twice.
    TsExecContext ctxt;
    uindex_t t_offset = 0;
    TsStringsEvalChunkOffset(ctxt, kTsStringsChunkCodepoint, Str("x"), Utf16(u"\U0001F600x"), 0, t_offset);
    EXPECT_EQ(t_offset, 2u);
    TsStringsEvalChunkOffset(ctxt, kTsStringsChunkCodeunit, Str("x"), Utf16(u"\U0001F600x"), 0, t_offset);
    EXPECT_EQ(t_offset, 3u);
}

TEST_F(StringsTextTest, ReplaceUnderTheCompareOption)
{
    TsExecContext ctxt;
    // Replace reads this string and puts its result in the same variable. The test therefore holds
    // the reference itself rather than taking one from Str, which the fixture would release at
    // teardown.
    TsStringRef t_text = nullptr;
    ASSERT_TRUE(TsStringCreateWithCString("aXbxc", t_text));
    TsStringsExecReplace(ctxt, Str("x"), Str("--"), t_text);
    EXPECT_EQ(Text(t_text), "a--b--c");
    // Until here case was ignored, so both X and x were replaced. Now "B" no longer matches b and
    // the text must stay as it was.
    ctxt.SetCaseSensitive(true);
    TsStringsExecReplace(ctxt, Str("B"), Str("!"), t_text);
    EXPECT_EQ(Text(t_text), "a--b--c");
    TsValueRelease(t_text);
}

TEST_F(StringsTextTest, MatchTextAndMatchChunk)
{
    TsExecContext ctxt;
    TsStringRef t_results[5] = {};
    bool t_match = false;
    // Results begin with the first group, not the whole match. The third slot has no group and
    // receives an empty string, which still has to be released.
    TsStringsEvalMatchText(ctxt, Str("key=value"), Str("(\\w+)=(\\w+)"), t_results, 3, t_match);
    EXPECT_TRUE(t_match);
    EXPECT_EQ(Text(t_results[0]), "key");
    EXPECT_EQ(Text(t_results[1]), "value");
    EXPECT_EQ(Text(t_results[2]), "");
    for (int i = 0; i < 3; i++)
        TsValueRelease(t_results[i]);

    // A failed match fills the slots too, so callers can read and release them whatever the
    // outcome.
    TsStringsEvalMatchText(ctxt, Str("abc"), Str("(x)"), t_results, 1, t_match);
    EXPECT_FALSE(t_match);
    EXPECT_EQ(Text(t_results[0]), "");
    TsValueRelease(t_results[0]);

    // Each group takes two slots, its first and last character, counted from 1 and inclusive:
    // "hel" in "say hello" is 5 to 7. The optional group that took no part leaves both of its
    // slots empty, as does the fifth slot, which belongs to no group.
    TsStringsEvalMatchChunk(ctxt, Str("say hello"), Str("(hel)(x)?"), t_results, 5, t_match);
    EXPECT_TRUE(t_match);
    EXPECT_EQ(Text(t_results[0]), "5");
    EXPECT_EQ(Text(t_results[1]), "7");
    EXPECT_EQ(Text(t_results[2]), "");
    EXPECT_EQ(Text(t_results[3]), "");
    EXPECT_EQ(Text(t_results[4]), "");
    for (int i = 0; i < 5; i++)
        TsValueRelease(t_results[i]);

    TsStringsEvalMatchText(ctxt, Str("abc"), Str("(abc"), t_results, 0, t_match);
    EXPECT_EQ(LastErrorCode(), 301);
}

TEST_F(StringsTextTest, ReplaceText)
{
    // Every match is replaced, and the search goes on after each one without treating the
    // remainder as a new text: "^a" changes only the first a of "aaa", giving "baa".
    struct Case
    {
        const char *text, *pattern, *replacement, *expected;
    } const t_cases[] = {
        {"a1b22c333", "[0-9]+", "#", "a#b#c#"},
        {"aaa", "^a", "b", "baa"},
        {"xyz", "q*", "-", "xyz"},        // an empty first match replaces nothing
        {"abab", "b", "", "aa"},
        {"", "a", "b", ""},
        {"hello world", "o", "0", "hell0 w0rld"},
    };
    for (const Case &t_case : t_cases)
    {
        TsExecContext ctxt;
        TsAutoStringRef t_result;
        TsStringsEvalReplaceText(ctxt, Str(t_case.text), Str(t_case.pattern), Str(t_case.replacement), t_result.Out());
        ASSERT_FALSE(ctxt.HasError());
        EXPECT_EQ(Text(t_result), t_case.expected) << t_case.pattern;
    }
    TsExecContext ctxt;
    TsAutoStringRef t_result;
    TsStringsEvalReplaceText(ctxt, Str("x"), Str("[x"), Str(""), t_result.Out());
    EXPECT_EQ(LastErrorCode(), 501);
}

TEST_F(StringsTextTest, FormatConversionsAndEscapes)
{
    // The minus flag has no effect on strings, "%-5s" still padding on the left, but it does on
    // numbers, as "%-4d" shows. The h modifier keeps 16 bits, so 65537 becomes 1. A \x escape
    // takes at most two hexadecimal digits: "\x41B" is A followed by B. A star uses up an argument
    // as the width.
    struct Case
    {
        const char *format;
        std::vector<const char *> args;
        const char *expected;
    } const t_cases[] = {
        {"%5s", {"ab"}, "   ab"},
        {"%-5s", {"ab"}, "   ab"},
        {"%05s", {"ab"}, "000ab"},
        {"%1s", {"abc"}, "abc"},
        {"%.2s", {"abc"}, "ab"},
        {"\\x41B", {}, "AB"},
        {"\\x4", {}, "\x04"},
        {"%d%%", {"50"}, "50%"},
        {"%5.2f|%-4d|%x|%X|%o", {"3.14159", "7", "255", "255", "8"}, " 3.14|7   |ff|FF|10"},
        {"%hd", {"65537"}, "1"},
        {"%c", {"65"}, "A"},
        {"%*d", {"4", "1"}, "   1"},
        {"%e", {"1234.5"}, "1.234500e+03"},
        {"a\\tb\\n", {}, "a\tb\n"},
        {"\\101\\\"", {}, "A\""},
        {"%ld", {"12"}, "12"},
    };
    for (const Case &t_case : t_cases)
    {
        std::vector<TsValueRef> t_args;
        for (const char *t_arg : t_case.args)
            t_args.push_back(Str(t_arg));
        EXPECT_EQ(Format(t_case.format, t_args), t_case.expected) << t_case.format;
    }
}

TEST_F(StringsTextTest, FormatErrorsAndTheTextsEnd)
{
    // Each of these ends where a look-ahead would pass the end of the text.
    EXPECT_EQ(Format("ab\\"), std::string("ab") + '\0');
    // The escape without digits gives one NUL character. The expected strings are built as
    // std::string because a C string literal would end at that NUL.
    EXPECT_EQ(Format("\\x"), std::string(1, '\0'));
    EXPECT_EQ(Format("%"), "error 218");
    EXPECT_EQ(Format("%5"), "error 218");
    EXPECT_EQ(Format("%.", {Str("1")}), "error 218");
    EXPECT_EQ(Format("%d"), "error 218");
    // Format checks each argument against its conversion: text that is no number fails for %d. An
    // unknown conversion, an excessive width and a negative width taken from an argument end in
    // the same error 218.
    EXPECT_EQ(Format("%d", {Str("x")}), "error 218");
    EXPECT_EQ(Format("%q", {Str("1")}), "error 218");
    EXPECT_EQ(Format("%99999999s", {Str("1")}), "error 218");
    EXPECT_EQ(Format("%*s", {Str("-1"), Str("x")}), "error 218");
}

TEST_F(StringsTextTest, Split)
{
    TsStringRef *t_pieces = nullptr;
    uindex_t t_count = 0;
    // Three delimiters make four pieces, as the empty piece after the last one counts. The item
    // chunks differ here, dropping it. The list belongs to the caller and is freed before the
    // variables are used again.
    ASSERT_TRUE(TsStringsSplit(Str("a,,b,"), codepoint_t(','), t_pieces, t_count));
    ASSERT_EQ(t_count, 4u);
    EXPECT_EQ(Text(t_pieces[0]), "a");
    EXPECT_EQ(Text(t_pieces[1]), "");
    EXPECT_EQ(Text(t_pieces[2]), "b");
    EXPECT_EQ(Text(t_pieces[3]), "");
    TsStringsFreeList(t_pieces, t_count);
    ASSERT_TRUE(TsStringsSplit(Str("a--b"), Str("--"), t_pieces, t_count));
    EXPECT_EQ(t_count, 2u);
    TsStringsFreeList(t_pieces, t_count);
    // Even an empty text yields one piece, so there is still a list to free.
    ASSERT_TRUE(TsStringsSplit(Str(""), Str(","), t_pieces, t_count));
    EXPECT_EQ(t_count, 1u);
    TsStringsFreeList(t_pieces, t_count);
}
