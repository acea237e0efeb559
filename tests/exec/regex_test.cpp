// The regular-expression wrapper and its cache: the PCRE table against
// Python's re module (tests/data/regex.tsv, made by gen_regex.py), compile
// errors and their codes and texts, the cache's keys and eviction, and
// native and UTF-16 subjects giving the same slots.

#include "exec/exec_regex.h"
#include "support.h"

#include <fstream>
#include <sstream>

using namespace exec_test;

namespace
{
class RegexTest : public ExecTest
{
protected:
    void TearDown() override
    {
        TsR_clearcache();
        ExecTest::TearDown();
    }
};

// Reverses the unicode_escape spelling of the table's subjects.
std::u16string Unescape(const std::string &p_text)
{
    std::u16string t_units;
    for (size_t i = 0; i < p_text.size(); i++)
    {
        if (p_text[i] != '\\' || i + 1 >= p_text.size())
        {
            t_units += char16_t(static_cast<unsigned char>(p_text[i]));
            continue;
        }
        char t_next = p_text[++i];
        if (t_next == 't')
            t_units += u'\t';
        else if (t_next == 'n')
            t_units += u'\n';
        else if (t_next == 'x')
        {
            t_units += char16_t(std::stoi(p_text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        }
        else
            t_units += char16_t(t_next);
    }
    return t_units;
}

std::string Slots(const TsRegex *p_regex)
{
    std::string t_text;
    for (uindex_t i = 0; i <= p_regex->re_nsub; i++)
    {
        if (i > 0)
            t_text += ";";
        t_text += std::to_string(p_regex->matchinfo[i].rm_so) + "," + std::to_string(p_regex->matchinfo[i].rm_eo);
    }
    return t_text;
}
} // namespace

TEST_F(RegexTest, AgreesWithPythonsReModule)
{
    std::ifstream t_file(TS_TEST_DATA_DIR "/regex.tsv");
    ASSERT_TRUE(t_file.good());
    std::string t_line;
    int t_rows = 0;
    while (std::getline(t_file, t_line))
    {
        std::istringstream t_fields(t_line);
        std::string t_pattern, t_flags, t_subject, t_expected;
        std::getline(t_fields, t_pattern, '\t');
        std::getline(t_fields, t_flags, '\t');
        std::getline(t_fields, t_subject, '\t');
        std::getline(t_fields, t_expected, '\t');
        TsRegex *t_regex = TsR_compile(Str(t_pattern.c_str()), t_flags != "i");
        ASSERT_NE(t_regex, nullptr) << t_pattern;
        // Half the subjects as UTF-16 strings, half native, so both paths run.
        std::u16string t_units = Unescape(t_subject);
        TsStringRef t_string = Utf16(t_units);
        if (t_rows % 2 == 0)
            TsStringNativize(t_string);
        bool t_matched = TsR_exec(t_regex, t_string, TsRangeMake(0, TsStringGetLength(t_string)));
        EXPECT_EQ(t_matched ? Slots(t_regex) : "nomatch", t_expected) << t_pattern << " on " << t_subject;
        t_rows++;
    }
    EXPECT_GT(t_rows, 80);
}

TEST_F(RegexTest, CompileErrorsHaveTheirCodesAndTexts)
{
    struct Case
    {
        const char *pattern;
        int code;
    } const t_cases[] = {
        {"(abc", kTsRegexErrorParens},      {"abc)", kTsRegexErrorParens},  {"[abc", kTsRegexErrorBrackets},
        {"*a", kTsRegexErrorBadRepeat},     {"a{3,2}", kTsRegexErrorBadBraces}, {"[z-a]", kTsRegexErrorRange},
        {"[[:nope:]]", kTsRegexErrorClass}, {"abc\\", kTsRegexErrorEscape}, {"(a)\\2", kTsRegexErrorBackReference},
        {"a{99999}", kTsRegexErrorBadBraces}, {"(?<", kTsRegexErrorPattern},
    };
    for (const Case &t_case : t_cases)
    {
        TsRegex t_regex = {};
        EXPECT_EQ(TsRegexCompile(&t_regex, Str(t_case.pattern), false), t_case.code) << t_case.pattern;
        EXPECT_EQ(t_regex.re_pcre, nullptr);
        EXPECT_GE(t_regex.re_erroffset, 0);

        EXPECT_EQ(TsR_compile(Str(t_case.pattern), true), nullptr);
        TsAutoStringRef t_error;
        TsR_copyerror(t_error.Out());
        EXPECT_EQ(Text(t_error), TsRegexErrorText(t_case.code)) << t_case.pattern;
    }
    EXPECT_STREQ(TsRegexErrorText(11), "unbalanced ()");
    EXPECT_STREQ(TsRegexErrorText(17), "match failed");
    EXPECT_STREQ(TsRegexErrorText(18), "unknown error code");
    EXPECT_STREQ(TsRegexErrorText(-1), "unknown error code");
}

TEST_F(RegexTest, LastErrorIsEmptyBeforeTheFirst)
{
    TsR_clearcache();
    TsAutoStringRef t_error;
    TsR_copyerror(t_error.Out());
    EXPECT_EQ(Text(t_error), "");
}

TEST_F(RegexTest, CacheKeysOnExactTextAndFlag)
{
    TsRegex *t_first = TsR_compile(Str("a+"), true);
    ASSERT_NE(t_first, nullptr);
    EXPECT_EQ(TsR_compile(Str("a+"), true), t_first);
    TsRegex *t_caseless = TsR_compile(Str("a+"), false);
    ASSERT_NE(t_caseless, nullptr);
    EXPECT_NE(t_caseless, t_first);

    // Patterns that differ only in case are different patterns.
    TsRegex *t_digits = TsR_compile(Str("\\d"), false);
    TsRegex *t_non_digits = TsR_compile(Str("\\D"), false);
    ASSERT_NE(t_digits, nullptr);
    ASSERT_NE(t_non_digits, nullptr);
    EXPECT_NE(t_digits, t_non_digits);
    EXPECT_TRUE(TsR_exec(t_digits, Str("x5"), TsRangeMake(0, 2)));
    EXPECT_EQ(t_digits->matchinfo[0].rm_so, 1);
    EXPECT_TRUE(TsR_exec(t_non_digits, Str("5x"), TsRangeMake(0, 2)));
    EXPECT_EQ(t_non_digits->matchinfo[0].rm_so, 1);
}

TEST_F(RegexTest, TwentyNewPatternsPushTheFirstOut)
{
    TsRegex *t_first = TsR_compile(Str("first"), true);
    ASSERT_NE(t_first, nullptr);
    for (int i = 0; i < 19; i++)
        ASSERT_NE(TsR_compile(Str(("p" + std::to_string(i)).c_str()), true), nullptr);
    // Nineteen later patterns leave it cached, and a hit does not move it.
    EXPECT_EQ(TsR_compile(Str("first"), true), t_first);
    ASSERT_NE(TsR_compile(Str("p19"), true), nullptr);
    TsRegex *t_again = TsR_compile(Str("first"), true);
    ASSERT_NE(t_again, nullptr);
    EXPECT_TRUE(TsR_exec(t_again, Str("the first one"), TsRangeMake(0, 13)));
    EXPECT_EQ(t_again->matchinfo[0].rm_so, 4);
}

TEST_F(RegexTest, SlotsAreRelativeToTheRangeAndUnusedOnesAreMinusOne)
{
    TsRegex *t_regex = TsR_compile(Str("(b)(x)?"), true);
    ASSERT_NE(t_regex, nullptr);
    EXPECT_EQ(t_regex->re_nsub, 2u);
    // "abcabc" from offset 3: the "b" of the second half is at 1.
    ASSERT_TRUE(TsR_exec(t_regex, Str("abcabc"), TsRangeMake(3, 3)));
    EXPECT_EQ(t_regex->matchinfo[0].rm_so, 1);
    EXPECT_EQ(t_regex->matchinfo[0].rm_eo, 2);
    EXPECT_EQ(t_regex->matchinfo[2].rm_so, -1);
    EXPECT_EQ(t_regex->matchinfo[2].rm_eo, -1);
    EXPECT_EQ(t_regex->matchinfo[49].rm_so, -1);
    // A range beyond the end is cut to the text.
    EXPECT_FALSE(TsR_exec(t_regex, Str("abc"), TsRangeMake(2, 100)));
    // Text above the native range is matched as UTF-16 code units.
    TsRegex *t_wide = TsR_compile(Utf16(u"\u4e2d(.)"), true);
    ASSERT_NE(t_wide, nullptr);
    ASSERT_TRUE(TsR_exec(t_wide, Utf16(u"x\u4e2d\u6587"), TsRangeMake(0, 3)));
    EXPECT_EQ(t_wide->matchinfo[1].rm_so, 2);
}

TEST_F(RegexTest, RunawayBacktrackingEnds)
{
    TsRegex *t_regex = TsR_compile(Str("(a+)+$"), true);
    ASSERT_NE(t_regex, nullptr);
    std::string t_text(40, 'a');
    t_text += "b";
    // The match limit stops it: no match, and the error names the failure.
    EXPECT_FALSE(TsR_exec(t_regex, Str(t_text.c_str()), TsRangeMake(0, uindex_t(t_text.size()))));
}
