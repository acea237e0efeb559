// Menu texts read into items: 1,000 lines of a pulldown menu (marks,
// disabled items, submenu tabs, mnemonics, accelerators by character and
// by key name, tags), each item kept as a copy as a menu builder keeps it;
// the aim is under 5 ms for the 1,000 lines. The same over 100,000 lines,
// to show that the time grows with the text and no faster.

#include "bench/bench_check.h"
#include "controls/menu_parse.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{

// Keeps a copy of every item, as the builders do.
class Keep : public IParseMenuCallback
{
public:
    explicit Keep(size_t p_expected) : items(p_expected) {}
    bool ProcessItem(TsMenuItem *p_item) override
    {
        if (count < items.size())
            items[count].assignFrom(*p_item);
        count++;
        return true;
    }
    std::vector<TsMenuItem> items;
    size_t count = 0;
};

TsStringRef MakeText(int p_lines)
{
    static const char *const kShapes[] = {"Open &File/O", "!cShow &Ruler", "(Disabled item", "\tSub item/shift ^S",
                                          "\t\tDeeper/f5", "-", "!rChoice %d|tag", "Quit/cmd q"};
    std::string t_text;
    for (int i = 0; i < p_lines; i++)
    {
        if (i != 0)
            t_text += '\n';
        t_text += kShapes[i % 8];
        t_text += std::to_string(i);
    }
    TsStringRef t_string = nullptr;
    BENCH_CHECK(TsStringCreateWithCString(t_text.c_str(), t_string));
    return t_string;
}

void BM_MenuTextParse(benchmark::State &state)
{
    static bool s_started = TsInitialize();
    BENCH_CHECK(s_started);
    int t_lines = int(state.range(0));
    TsStringRef t_text = MakeText(t_lines);
    for (auto _ : state)
    {
        Keep t_keep{size_t(t_lines)};
        BENCH_CHECK(TsParseMenuString(t_text, &t_keep, 7));
        BENCH_CHECK(t_keep.count == size_t(t_lines));
        benchmark::DoNotOptimize(t_keep.items.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * t_lines);
    TsValueRelease(t_text);
}
BENCHMARK(BM_MenuTextParse)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
