// Sorting 100,000 lines (text and numeric) through the Strings module's
// stable merge sort and as a container's lines, beside sort(1) and sort -n on
// the same lines in the same run; replaceText over a megabyte; and the
// pattern cache's hit path.

#include "bench/bench_check.h"
#include "exec/exec_regex.h"
#include "exec/exec_strings.h"
#include "interface/exec_interface.h"
#include "script/exec_context.h"
#include "system/system.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{
// Times several sorts of the same generated lines, a regex replacement over a large text, and
// repeated compiles of a cached pattern. A static scope object initialises the engine before main,
// so the benchmark bodies can use it straight away. Each family has one worker function, and the
// small registered functions only choose its flags. The line generator restarts from a fixed seed,
// so the string list, the container and the sort command get identical data. Input lines are built
// before the timed loops begin.
struct EngineScope
{
    EngineScope()
    {
        BENCH_CHECK(TsInitialize());
        BENCH_CHECK(TsS_init());
    }
};
EngineScope s_scope;

constexpr int kLineCount = 100000;

// Lines of pseudo-random words, or of numbers, from a fixed seed.
std::vector<std::string> MakeLines(bool p_numeric)
{
    std::vector<std::string> t_lines;
    // The seed is local and the lambda captures it by reference, so each draw advances it and each
    // call of MakeLines repeats the same sequence.
    uint32_t t_seed = 12345;
    auto t_next = [&]() { return t_seed = t_seed * 1103515245u + 12345u; };
    for (int i = 0; i < kLineCount; i++)
    {
        // The draw is unsigned, so it is cast to int before the subtraction to allow negatives:
        // whole parts run from -1000000 to 999999. The fraction is 0 to 99 without padding, so a
        // draw of 5 gives ".5", not ".05".
        if (p_numeric)
            t_lines.push_back(std::to_string(int(t_next() % 2000000) - 1000000) + "." + std::to_string(t_next() % 100));
        else
        {
            std::string t_line;
            // Lengths run from 4 to 23. The first draw from seed 12345 is 3554416254, whose
            // remainder by 20 is 14, so the first text line has 18 letters.
            int t_length = 4 + int(t_next() % 20);
            // The shift drops the low 16 bits, which repeat with short periods in a generator that
            // wraps at 2^32.
            for (int j = 0; j < t_length; j++)
                t_line += char('a' + (t_next() >> 16) % 26);
            t_lines.push_back(t_line);
        }
    }
    return t_lines;
}

void SortLines(benchmark::State &state, bool p_numeric)
{
    std::vector<std::string> t_lines = MakeLines(p_numeric);
    // These references belong to this function for the whole run and are released after the loop.
    // Each pass frees only the list the sort handed back.
    std::vector<TsStringRef> t_items;
    for (const std::string &t_line : t_lines)
    {
        TsStringRef t_string;
        BENCH_CHECK(TsStringCreateWithCString(t_line.c_str(), t_string));
        t_items.push_back(t_string);
    }
    TsExecContext ctxt;
    for (auto _ : state)
    {
        TsStringRef *t_sorted = nullptr;
        uindex_t t_count = 0;
        TsStringsExecSort(ctxt, ST_ASCENDING, p_numeric ? ST_NUMERIC : ST_TEXT, t_items.data(), uindex_t(t_items.size()),
                          nullptr, t_sorted, t_count);
        benchmark::DoNotOptimize(t_sorted);
        TsStringsFreeList(t_sorted, t_count);
    }
    for (TsStringRef t_item : t_items)
        TsValueRelease(t_item);
}

void BM_SortText(benchmark::State &state)
{
    SortLines(state, false);
}
BENCHMARK(BM_SortText)->Unit(benchmark::kMillisecond);

void BM_SortNumeric(benchmark::State &state)
{
    SortLines(state, true);
}
BENCHMARK(BM_SortNumeric)->Unit(benchmark::kMillisecond);

// The same lines joined by line feeds and sorted as a container's lines
// ("sort lines of x", numeric or as text), the text made again for each
// sort; 100,000 whole numbers below 10^6; and the numbers 1 to 100,000 in
// a shuffled order, as the keys of an array of them are.
void SortContainer(benchmark::State &state, bool p_numeric, bool p_whole, bool p_keys = false)
{
    // p_keys is tested first and overrides p_whole. p_numeric always picks the sort type, but
    // affects the content only when both other flags are false.
    std::string t_joined;
    if (p_keys)
    {
        std::vector<int> t_numbers;
        for (int i = 1; i <= kLineCount; i++)
            t_numbers.push_back(i);
        uint32_t t_seed = 54321;
        // A Fisher-Yates shuffle: each step swaps slot i with a slot from 0 to i, so the list
        // stays a permutation of 1 to 100,000. The first draw from 54321 is 3488053014; shifted
        // right by 8 it is 13625207, and modulo 100,000 it picks slot 25207 to swap with slot
        // 99999.
        for (int i = kLineCount - 1; i > 0; i--)
        {
            t_seed = t_seed * 1103515245u + 12345u;
            std::swap(t_numbers[i], t_numbers[(t_seed >> 8) % uint32_t(i + 1)]);
        }
        for (int t_number : t_numbers)
            t_joined += std::to_string(t_number) + "\n";
    }
    else if (p_whole)
        for (int i = 0; i < kLineCount; i++)
            t_joined += std::to_string((i * 7919) % 1000000) + "\n";
    else
        for (const std::string &t_line : MakeLines(p_numeric))
            t_joined += t_line + "\n";
    // Drops the last line feed, so the text has no trailing separator. The text can't be empty
    // here because kLineCount is positive.
    t_joined.pop_back();
    TsExecContext ctxt;
    for (auto _ : state)
    {
        // Creating and releasing the text fall inside the timed loop, so their cost is part of the
        // result.
        TsStringRef t_text;
        BENCH_CHECK(TsStringCreateWithCString(t_joined.c_str(), t_text));
        TsInterfaceExecSortContainer(ctxt, t_text, 0, true, p_numeric ? ST_NUMERIC : ST_TEXT, nullptr);
        benchmark::DoNotOptimize(t_text);
        TsValueRelease(t_text);
    }
}

void BM_SortContainerText(benchmark::State &state)
{
    SortContainer(state, false, false);
}
BENCHMARK(BM_SortContainerText)->Unit(benchmark::kMillisecond);

void BM_SortContainerNumeric(benchmark::State &state)
{
    SortContainer(state, true, false);
}
BENCHMARK(BM_SortContainerNumeric)->Unit(benchmark::kMillisecond);

void BM_SortContainerWholeNumbers(benchmark::State &state)
{
    SortContainer(state, true, true);
}
BENCHMARK(BM_SortContainerWholeNumbers)->Unit(benchmark::kMillisecond);

void BM_SortContainerKeys(benchmark::State &state)
{
    SortContainer(state, true, true, true);
}
BENCHMARK(BM_SortContainerKeys)->Unit(benchmark::kMillisecond);

// sort(1) on the same lines, from a file, output thrown away: the time of
// the whole command, start-up included.
void SortCommand(benchmark::State &state, bool p_numeric)
{
    std::vector<std::string> t_lines = MakeLines(p_numeric);
    // A writable array, because mkstemp replaces the X characters with the name it chose; the
    // command and the unlink below use that name.
    char t_path[] = "/tmp/bench_sort_XXXXXX";
    int t_fd = mkstemp(t_path);
    if (t_fd < 0)
    {
        state.SkipWithError("no temporary file");
        return;
    }
    FILE *t_file = fdopen(t_fd, "w");
    for (const std::string &t_line : t_lines)
        fprintf(t_file, "%s\n", t_line.c_str());
    // Flushes the buffered lines and closes the descriptor that fdopen took over. It must come
    // before the command runs, or sort could read a partial file.
    fclose(t_file);
    // LC_ALL=C makes sort compare bytes rather than use the collation rules of the user's locale.
    std::string t_command = std::string("LC_ALL=C sort ") + (p_numeric ? "-n " : "") + t_path + " > /dev/null";
    for (auto _ : state)
        if (system(t_command.c_str()) != 0)
            state.SkipWithError("sort failed");
    unlink(t_path);
}

void BM_SortCommandText(benchmark::State &state)
{
    SortCommand(state, false);
}
BENCHMARK(BM_SortCommandText)->Unit(benchmark::kMillisecond);

void BM_SortCommandNumeric(benchmark::State &state)
{
    SortCommand(state, true);
}
BENCHMARK(BM_SortCommandNumeric)->Unit(benchmark::kMillisecond);

void BM_ReplaceTextMegabyte(benchmark::State &state)
{
    std::string t_text;
    // Each line is 54 bytes, so the loop stops after 19,419 lines at 1,048,626 bytes. With two
    // runs of digits a line, each pass has 38,838 matches.
    while (t_text.size() < (1u << 20))
        t_text += "the quick brown fox 12345 jumps over the lazy dog 678\n";
    TsStringRef t_string, t_pattern, t_replacement;
    BENCH_CHECK(TsStringCreateWithCString(t_text.c_str(), t_string));
    BENCH_CHECK(TsStringCreateWithCString("[0-9]+", t_pattern));
    BENCH_CHECK(TsStringCreateWithCString("#", t_replacement));
    TsExecContext ctxt;
    for (auto _ : state)
    {
        TsStringRef t_result = nullptr;
        TsStringsEvalReplaceText(ctxt, t_string, t_pattern, t_replacement, t_result);
        benchmark::DoNotOptimize(t_result);
        TsValueRelease(t_result);
    }
    TsValueRelease(t_string);
    TsValueRelease(t_pattern);
    TsValueRelease(t_replacement);
    // Counts input bytes from the real text size, which is slightly over 2^20.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(t_text.size()));
}
BENCHMARK(BM_ReplaceTextMegabyte)->Unit(benchmark::kMillisecond);

void BM_PatternCacheHit(benchmark::State &state)
{
    // Twenty patterns in the cache, the one asked for at the back.
    std::vector<TsStringRef> t_patterns;
    // Pattern 0 is compiled first, so nineteen others are compiled after it before the loop asks
    // for it again. These first compiles are outside the timing.
    for (int i = 0; i < 20; i++)
    {
        TsStringRef t_pattern;
        BENCH_CHECK(TsStringCreateWithCString(("pattern number " + std::to_string(i) + " (\\d+)").c_str(), t_pattern));
        t_patterns.push_back(t_pattern);
        TsR_compile(t_pattern, true);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(TsR_compile(t_patterns[0], true));
    for (TsStringRef t_pattern : t_patterns)
        TsValueRelease(t_pattern);
    // Empties the cache, so the twenty patterns don't stay behind for benchmarks that run later in
    // this process.
    TsR_clearcache();
}
BENCHMARK(BM_PatternCacheHit);
} // namespace
