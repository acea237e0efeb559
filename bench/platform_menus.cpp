// Menu texts made into platform menus: 1,000 lines of a pulldown menu
// (marks, disabled items, submenus, accelerators by character and by key
// name, tags, separators) built into a tree of items as the menu bar and
// pop-ups build them; the aim is under 5 ms for the 1,000 lines. The same
// over 100,000 lines, to show that the time grows with the text.

#include "bench/bench_check.h"
#include "platform/menus.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{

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

void BM_PlatformMenuBuild(benchmark::State &state)
{
    static bool s_started = TsInitialize();
    BENCH_CHECK(s_started);
    int t_lines = int(state.range(0));
    TsStringRef t_text = MakeText(t_lines);
    for (auto _ : state)
    {
        TsPlatformMenuRef t_menu = nullptr;
        BENCH_CHECK(TsPlatformCreateMenu(t_menu));
        BENCH_CHECK(TsPlatformMenuBuild(t_menu, t_text, 7, kTsEmptyString, nullptr));
        uindex_t t_count = 0;
        TsPlatformCountMenuItems(t_menu, t_count);
        BENCH_CHECK(t_count != 0);
        TsPlatformReleaseMenu(t_menu);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * t_lines);
    TsValueRelease(t_text);
}
BENCHMARK(BM_PlatformMenuBuild)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
