// The descriptions the engine carries for error numbers: each number reads
// as one description, however many statements share it.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "script/error_texts.h"

namespace
{

// Whether [p_text] joins two descriptions with "; " outside parentheses.
bool TextJoinsTwo(const char *p_text)
{
    int t_depth = 0;
    for (const char *t_char = p_text; *t_char != '\0'; t_char++)
    {
        if (*t_char == '(')
            t_depth++;
        else if (*t_char == ')' && t_depth > 0)
            t_depth--;
        else if (*t_char == ';' && t_char[1] == ' ' && t_depth == 0)
            return true;
    }
    return false;
}

} // namespace

TEST(ErrorTexts, EachNumberReadsAsOneDescription)
{
    for (uint32_t t_code = 0; t_code < 2048; t_code++)
    {
        if (const char *t_text = TsErrorGetParseText(uint16_t(t_code)))
            EXPECT_FALSE(TextJoinsTwo(t_text)) << "parse error " << t_code << ": " << t_text;
        if (const char *t_text = TsErrorGetExecText(uint16_t(t_code)))
            EXPECT_FALSE(TextJoinsTwo(t_text)) << "execution error " << t_code << ": " << t_text;
    }
}

TEST(ErrorTexts, SharedNumbersNameEveryUse)
{
    // put and the payload's describe and extract share one parse error and
    // one execution error; the chunk's "owner" and the bare property word
    // share another.
    ASSERT_NE(TsErrorGetParseText(301), nullptr);
    EXPECT_NE(std::strstr(TsErrorGetParseText(301), "put"), nullptr);
    EXPECT_NE(std::strstr(TsErrorGetParseText(301), "describe"), nullptr);
    ASSERT_NE(TsErrorGetExecText(465), nullptr);
    EXPECT_NE(std::strstr(TsErrorGetExecText(465), "put"), nullptr);
    EXPECT_NE(std::strstr(TsErrorGetExecText(465), "extract"), nullptr);
    ASSERT_NE(TsErrorGetParseText(297), nullptr);
    EXPECT_NE(std::strstr(TsErrorGetParseText(297), "owner"), nullptr);
    EXPECT_NE(std::strstr(TsErrorGetParseText(297), "property word"), nullptr);
}
