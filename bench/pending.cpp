// The pending-message queue: 100,000 messages queued for one object at
// times spread over a second (in shuffled order), then every one sent in
// order of time, one per step of the queue, as the event wait would; the
// object's handler does nothing. Also the same with the times queued in
// ascending order (the common case of timers set one after another).

#include "bench/engine_scope.h"
#include "objects/object.h"
#include "startup/uidc.h"
#include "system/system.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace
{

EngineScope s_scope;

class Sink : public TsObject
{
public:
    void timer(TsNameRef, TsParameter *) override { m_count++; }
    uint64_t m_count = 0;
};

void Fire(benchmark::State &state, bool p_shuffled)
{
    const int kCount = int(state.range(0));
    std::vector<double> t_offsets(static_cast<size_t>(kCount), 0.0);
    uint32_t t_seed = 7;
    for (int i = 0; i < kCount; i++)
    {
        t_seed = t_seed * 1103515245u + 12345u;
        t_offsets[size_t(i)] = p_shuffled ? double(t_seed >> 8) / double(1u << 24) : double(i) / kCount;
    }
    Sink t_sink;
    TsNameRef t_name = TsNAME("tick");
    for (auto _ : state)
    {
        TsUIDC t_screen;
        double t_base = TsS_time();
        for (int i = 0; i < kCount; i++)
            t_screen.addmessage(&t_sink, t_name, t_base + t_offsets[size_t(i)], nullptr);
        double t_later = t_base + 2.0;
        while (t_screen.getpendingcount() != 0)
        {
            double t_now = t_later, t_event = t_later + 60.0;
            t_screen.handlepending(t_now, t_event, true);
            t_now = t_later;
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kCount);
    benchmark::DoNotOptimize(t_sink.m_count);
}

void BM_PendingFiredInOrderShuffled(benchmark::State &state)
{
    Fire(state, true);
}
BENCHMARK(BM_PendingFiredInOrderShuffled)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_PendingFiredInOrderAscending(benchmark::State &state)
{
    Fire(state, false);
}
BENCHMARK(BM_PendingFiredInOrderAscending)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
