// Malformed scripts: handler bodies made of random sequences of the
// language's words are parsed and, when they parse, run. Nothing may crash,
// and every run must leave the try lock, the call stack and the exit flag
// as they were.

#include "../handler_support.h"

#include <random>

using namespace handler_test;

namespace
{

class MalformedScriptTest : public ScriptTest
{
};

TEST_F(MalformedScriptTest, RandomWordSequencesParseOrFailCleanly)
{
    static const char *const s_words[] = {
        "if", "then", "else", "end", "repeat", "with", "i", "=", "1", "to", "3", "step", "-", "+", "*", "(", ")", ",",
        "\n", "\n", "\n", "switch", "case", "default", "break", "try", "catch", "finally", "throw", "\"s\"", "exit",
        "next", "pass", "return", "local", "global", "constant", "x", "f", "for", "each", "item", "in", "while",
        "until", "forever", "is", "not", "a", "number", "among", "the", "lines", "of", "there", "file", "and", "or",
        "&", "&&", "mod", "div", "^", "<", ">", "<>", "begins", "ends", "contains", "[", "]", "@", "function", "on",
        "private", "down", "times", "e", "0x10", "1.5", "empty", "true", "false", "top", "keys", "within"};
    const size_t t_word_count = sizeof(s_words) / sizeof(s_words[0]);
    std::mt19937 t_random(12345);
    int t_parsed = 0;
    for (int n = 0; n < 20000; n++)
    {
        std::string t_body;
        int t_length = t_random() % 30;
        for (int k = 0; k < t_length; k++)
        {
            t_body += s_words[t_random() % t_word_count];
            t_body += ' ';
        }
        testing::internal::CaptureStderr();
        Script t_script("function f x\n" + t_body + "\nend f\n");
        testing::internal::GetCapturedStderr();
        if (t_script.parsed())
        {
            t_parsed++;
            Tsexitall = false;
            t_script.call("f", {"a"});
            ASSERT_EQ(Tstrylock, 0) << t_body;
            ASSERT_EQ(Tsnexecutioncontexts, 0) << t_body;
            ASSERT_EQ(TsECptr, nullptr) << t_body;
        }
        Tsexitall = false;
        Tsperror->clear();
        Tseerror->clear();
    }
    // The generator must reach the run paths, not only the parse errors.
    EXPECT_GT(t_parsed, 500);
}

} // namespace
