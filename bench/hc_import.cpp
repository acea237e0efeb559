// Importing a classic card stack of 1,000 cards, each with a full-card
// picture of its own (512 by 342, compressed rows) and a background field's
// text: the file is written once by tests/data/gen_hc_stacks.py, then read,
// its pictures decoded and the stack built, from memory.

#include "bench_check.h"
#include "foundation/foundation.h"
#include "objects/hc_import.h"
#include "objects/stack.h"
#include "system/system.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

struct EngineScope
{
    EngineScope()
    {
        BENCH_CHECK(TsInitialize() && TsS_init());
    }
};
EngineScope s_scope;

const std::vector<uint8_t> &BigStack()
{
    static std::vector<uint8_t> s_bytes;
    if (s_bytes.empty())
    {
        std::string t_path = "/tmp/bench_hc_import_" + std::to_string(getpid()) + ".stak";
        std::string t_command =
            "python3 " TS_SOURCE_DIR "/tests/data/gen_hc_stacks.py big " + t_path + " 1000";
        BENCH_CHECK(system(t_command.c_str()) == 0);
        std::ifstream t_in(t_path, std::ios::binary);
        s_bytes.assign(std::istreambuf_iterator<char>(t_in), std::istreambuf_iterator<char>());
        unlink(t_path.c_str());
    }
    return s_bytes;
}

void BM_ImportThousandCards(benchmark::State &state)
{
    const std::vector<uint8_t> &t_bytes = BigStack();
    TsStringRef t_path = nullptr;
    BENCH_CHECK(TsStringCreateWithCString("/stacks/Big.stak", t_path));
    for (auto _ : state)
    {
        TsStack *t_stack = nullptr;
        TsStringRef t_log = nullptr;
        BENCH_CHECK(TsHcImportBytes(t_path, t_bytes.data(), uint32_t(t_bytes.size()), t_stack, t_log) == IO_NORMAL &&
                    t_stack != nullptr);
        t_stack->destroy();
        (void)TsObjectFreeDeleted();
        TsValueRelease(t_log);
    }
    state.counters["MB/s"] = benchmark::Counter(double(t_bytes.size()) * double(state.iterations()) / 1e6,
                                                benchmark::Counter::kIsRate);
    TsValueRelease(t_path);
}
BENCHMARK(BM_ImportThousandCards)->Unit(benchmark::kMillisecond);

} // namespace
