// Limits of the text and date readers: format strings, dates, wildcard and
// regular-expression patterns cut at every length and made of random
// pieces must give a result or an error, never read past their text (run
// under the sanitizers to see it).

#include "exec/exec_datetime.h"
#include "exec/exec_regex.h"
#include "exec/exec_strings.h"
#include "support.h"

#include <random>

using namespace exec_test;

namespace
{
// These tests feed damaged and nonsensical texts to the format, date, wildcard and
// regular-expression readers. Nearly all calls go without a check on the outcome, since either a
// result or an error will do; what counts is that each call returns and reads within its text.
// Results are still released whenever one was made, so that leak reports stay meaningful.
class TextLimitsTest : public ExecTest
{
protected:
    void TearDown() override
    {
        TsR_clearcache();
        ExecTest::TearDown();
    }
};

// Many pieces are only the beginning of a construct, so that joining them produces both complete
// and broken ones. 2147483647 is the largest signed 32-bit value and 99999999999 lies beyond it,
// which tries the number readers at and past that range.
const char *const kPieces[] = {"%", "\\", "x", "\\x", "\\1", "\\777", "%5", "%.*", "%*d", "%s", "%d", "%h", "%l",
                               "*", "?", "[", "[!", "]", "-", "a", "9", "/", ":", " ", ",", "AM", "PM", "+", "-99",
                               "12", "2147483647", "99999999999", "Dec", "Sunday", "(", ")", "|", "^", "$", "{2,"};
} // namespace

TEST_F(TextLimitsTest, EveryPrefixOfTrickyTexts)
{
    const char *const t_texts[] = {"\\x4", "%-05.3hd", "\\12", "%*.*s", "[a-", "*[!]", "12/20/26 9:05:30 PM",
                                   "Sun, 20 Dec 2026 10:00:00 +0100", "2024,13,1,0,0,0,1", "(a(b)|c{2,3})\\1"};
    for (const char *t_text : t_texts)
    {
        std::string t_full(t_text);
        // Both ends are included: a text of three characters gives four cuts, from the empty text
        // to the full one.
        for (size_t t_cut = 0; t_cut <= t_full.size(); t_cut++)
        {
            std::string t_prefix = t_full.substr(0, t_cut);
            TsStringRef t_string = Str(t_prefix.c_str());
            TsExecContext ctxt;
            TsValueRef t_args[2] = {Str("7"), Str("ab")};
            TsStringRef t_result = nullptr;
            TsStringsEvalFormat(ctxt, t_string, t_args, 2, t_result);
            if (t_result != nullptr)
                TsValueRelease(t_result);
            // The readers get separate contexts, so an error from format cannot affect the date
            // conversion.
            TsExecContext ctxt2;
            TsStringRef t_converted = nullptr;
            if (TsD_convert(ctxt2, t_string, 0, 0, 6, 0, t_converted))
                TsValueRelease(t_converted);
            // The matcher takes bare pointers and lengths, so the pattern's length has to be that
            // of the cut text.
            TsStringsWildcardMatchNative(reinterpret_cast<const char_t *>("abc"), 3,
                                         reinterpret_cast<const char_t *>(t_prefix.data()), uindex_t(t_prefix.size()),
                                         false);
            TsR_compile(t_string, true);
        }
    }
}

TEST_F(TextLimitsTest, RandomPieces)
{
    // The fixed seed makes every run build the same 400 texts, so a failure can be repeated.
    std::mt19937 t_random(20261226);
    for (int t_round = 0; t_round < 400; t_round++)
    {
        std::string t_text;
        // Gives 1 to 8 pieces, never an empty text.
        int t_count = 1 + int(t_random() % 8);
        for (int i = 0; i < t_count; i++)
            t_text += kPieces[t_random() % (sizeof(kPieces) / sizeof(kPieces[0]))];
        TsStringRef t_string = Str(t_text.c_str());
        TsExecContext ctxt;
        TsValueRef t_args[1] = {Str("3")};
        TsStringRef t_result = nullptr;
        TsStringsEvalFormat(ctxt, t_string, t_args, 1, t_result);
        if (t_result != nullptr)
            TsValueRelease(t_result);
        for (int32_t t_form : {0, 6, 12, 14, 15})
        {
            TsExecContext ctxt2;
            TsStringRef t_converted = nullptr;
            if (TsD_convert(ctxt2, t_string, t_form, 0, 5, 0, t_converted))
                TsValueRelease(t_converted);
        }
        TsExecContext ctxt3;
        TsStringRef t_filtered = nullptr;
        // Here the random text is the wildcard pattern, while the lines being filtered stay fixed.
        TsStringsExecFilterWildcard(ctxt3, Str("abc\n[x]\n12/20\n"), t_string, false, true, t_filtered);
        if (t_filtered != nullptr)
            TsValueRelease(t_filtered);
        TsExecContext ctxt4;
        TsStringRef t_replaced = nullptr;
        TsStringsEvalReplaceText(ctxt4, Str("aaa 12:30 PM |x|"), t_string, Str("-"), t_replaced);
        if (t_replaced != nullptr)
            TsValueRelease(t_replaced);
    }
}
