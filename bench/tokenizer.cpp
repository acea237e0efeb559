// Throughput of the script scanner over a large generated script, in lines
// per second: scanning alone, scanning with the keyword lookups a parser
// makes, and keyword lookup alone over the expression table.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_check.h"
#include "script/tokenizer.h"

namespace
{

// A script of [p_handlers] handlers in the language's usual shape, with
// comments, continuation lines, quoted literals, numbers and operators.
std::string BenchMakeScript(int p_handlers, int &r_lines)
{
    // The thirteen entries hold fifteen line feeds, because the block comment and the continued
    // "put max" statement each span two lines.
    static const char *const s_body[] = {
        "  local tCount, tTotal = 0 -- running totals\n",
        "  put the number of lines of field \"Names\" into tCount\n",
        "  repeat with i = 1 to tCount step 2 # every other line\n",
        "    if line i of field \"Names\" contains \"x\" and i <> 3 then\n",
        "      add (i * 1.5e+2) / 4 to tTotal\n",
        "    else if the hilite of button \"Check\" is true then\n",
        "      put tTotal && \"items:\" & i after tResult // report\n",
        "    end if\n",
        "  end repeat\n",
        "  /* a block comment\n     over two lines */\n",
        "  set the textFont of field 1 to \"Helvetica\"; beep\n",
        "  put max(tTotal, 0x1F, abs(-3)) + \\\n      round(tCount / 7) into tTotal\n",
        "  return tTotal\n",
    };
    std::string t_script;
    r_lines = 0;
    for (int i = 0; i < p_handlers; i++)
    {
        t_script += "on handler" + std::to_string(i) + " pFirst, pSecond\n";
        r_lines++;
        for (const char *t_line : s_body)
        {
            t_script += t_line;
            // Line feeds are counted character by character since an entry can hold more than one.
            // With the opening line, the closing line and the blank line, a handler adds 15 + 3 =
            // 18 lines, so 2,000 handlers make 36,000.
            for (const char *t_char = t_line; *t_char != 0; t_char++)
                r_lines += *t_char == '\n';
        }
        t_script += "end handler" + std::to_string(i) + "\n\n";
        r_lines += 2;
    }
    return t_script;
}

// Holds the generated script and its line count. The constructor initialises the library before it
// creates the string, and passes lines by reference to be filled in. There is no destructor, so
// the text stays alive until the process ends.
struct BenchScript
{
    TsStringRef text = nullptr;
    int lines = 0;
    BenchScript()
    {
        BENCH_CHECK(TsInitialize());
        std::string t_script = BenchMakeScript(2000, lines);
        BENCH_CHECK(TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_script.data()), uindex_t(t_script.size()), text));
    }
};

// The static is built on the first call and shared by every benchmark here. Callers fetch it
// before their timed loop, so generation isn't measured, and whichever benchmark runs first also
// triggers TsInitialize.
const BenchScript &BenchGetScript()
{
    static const BenchScript s_script;
    return s_script;
}

void BM_Tokenize(benchmark::State &state)
{
    const BenchScript &t_script = BenchGetScript();
    uint64_t t_tokens = 0;
    for (auto _ : state)
    {
        // A new scan point for each pass starts again at the beginning of the shared text.
        TsScriptPoint t_point(nullptr, nullptr, t_script.text);
        // A normal status is a token. At an end of line, skip_eol has to succeed for the scan to
        // go on; any other status, or a failed skip, ends the pass. Short-circuit evaluation means
        // skip_eol is called only at an end of line.
        for (;;)
        {
            Char_class t_class;
            Parse_status t_status = t_point.next(t_class);
            if (t_status == kParseStatusNormal)
                t_tokens++;
            else if (t_status != kParseStatusEndOfLine || t_point.skip_eol() != kParseStatusNormal)
                break;
        }
    }
    benchmark::DoNotOptimize(t_tokens);
    // Items are script lines, 36,000 a pass, so the reported rate is lines per second rather than
    // tokens per second.
    state.SetItemsProcessed(int64_t(state.iterations()) * t_script.lines);
    state.SetLabel("items are lines");
}
BENCHMARK(BM_Tokenize)->Unit(benchmark::kMillisecond);

// The first word of a statement is looked up as a command, the words after
// it in the expression table, as the parsers do.
void BM_TokenizeAndLookup(benchmark::State &state)
{
    const BenchScript &t_script = BenchGetScript();
    uint64_t t_found = 0;
    for (auto _ : state)
    {
        TsScriptPoint t_point(nullptr, nullptr, t_script.text);
        // True at the start of the text and again after each line end that was skipped. In "return
        // tTotal", "return" goes to command_table and "tTotal" to factor_table.
        bool t_first = true;
        for (;;)
        {
            Char_class t_class;
            Parse_status t_status = t_point.next(t_class);
            if (t_status == kParseStatusNormal)
            {
                const LT *t_row;
                // Only these three classes are looked up. The comparison binds tighter than +=, so
                // a hit adds 1 and a miss adds 0.
                if (t_class == kCharClassIdentifier || t_class == kCharClassOperator || t_class == kCharClassMinus)
                    t_found += t_point.lookup(t_first ? command_table : factor_table, t_row) == kParseStatusNormal;
                // Cleared by any normal token, including one that wasn't looked up, so a line that
                // opens with a literal doesn't send its second word to the command table.
                t_first = false;
            }
            else if (t_status != kParseStatusEndOfLine || t_point.skip_eol() != kParseStatusNormal)
                break;
            else
                t_first = true;
        }
    }
    benchmark::DoNotOptimize(t_found);
    state.SetItemsProcessed(int64_t(state.iterations()) * t_script.lines);
    state.SetLabel("items are lines");
}
BENCHMARK(BM_TokenizeAndLookup)->Unit(benchmark::kMillisecond);

void BM_FactorLookup(benchmark::State &state)
{
    static const char *const s_words[] = {"the", "number", "of", "lines", "field", "hilite", "textfont", "max",
                                          "round", "tcount", "into", "contains", "and", "abs", "x", "screenrects"};
    // Called only for its side effect: the first call runs TsInitialize, which this benchmark
    // needs even when it is run alone through a filter.
    BenchGetScript();
    uint64_t t_found = 0;
    for (auto _ : state)
        for (const char *t_word : s_words)
        {
            const LT *t_row;
            t_found += TsKeywordTableFind(factor_table, reinterpret_cast<const char_t *>(t_word), uindex_t(strlen(t_word)), t_row);
        }
    benchmark::DoNotOptimize(t_found);
    // One iteration looks up all sixteen words, so the rate is per lookup. The strlen calls are
    // part of the measured time.
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(sizeof(s_words) / sizeof(s_words[0])));
}
BENCHMARK(BM_FactorLookup);

} // namespace
