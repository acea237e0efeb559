// Writing and reading 100,000 object records (the common record and the
// property sets after it) over memory handles, in MB/s, in the current
// format and a legacy one: a button-like object with a name, a script, two
// named colours, a tooltip, a layer mode (so an extended block) and one
// property set of three keys.

#include "bench/bench_check.h"
#include "foundation/foundation.h"
#include "objects/control.h"
#include "objects/object.h"
#include "objects/object_globals.h"
#include "objects/stack_file_io.h"
#include "system/system.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{

struct EngineScope
{
    EngineScope()
    {
        if (!TsInitialize() || !TsS_init())
            abort();
    }
};
EngineScope s_scope;

constexpr int kRecords = 100000;

class BenchButton : public TsControl
{
public:
    uint32_t gettype() const override { return kTsObjectTypeButton; }
    const char *gettypestring() const override { return "button"; }
    void draw(TsContext *, const TsRectangle &, bool, bool) override {}
};

void Populate(TsObject &p_object)
{
    p_object.setid(1234);
    p_object.setname_cstring("Next card");
    TsStringRef t_script = nullptr;
    BENCH_CHECK(TsStringCreateWithCString("on mouseUp\n  go next card\nend mouseUp\n", t_script));
    p_object.setscript(t_script);
    TsValueRelease(t_script);
    TsColor t_colors[2] = {{0, 0xFFFF, 0, 0, 0}, {0, 0x8000, 0x8000, 0x8000, 0}};
    TsStringRef t_names[2] = {TsSTR("red"), TsSTR("gray")};
    p_object.setcolors(0x03, 2, t_colors, t_names);
    p_object.setrect(TsRectangle{20, 40, 120, 32});
    p_object.settooltip(TsSTR("Go to the next card"));
    static_cast<BenchButton &>(p_object).setlayermode(kTsLayerModeDynamic);
    TsExecContext t_ctxt;
    TsObjectPropertySet *t_set = nullptr;
    p_object.ensurepropset(TsNAME(""), false, t_set);
    TsNumberRef t_number = nullptr;
    BENCH_CHECK(TsNumberCreateWithInteger(42, t_number));
    t_set->storeelement(t_ctxt, TsNAME("count"), t_number);
    t_set->storeelement(t_ctxt, TsNAME("label"), TsSTR("forward"));
    t_set->storeelement(t_ctxt, TsNAME("visited"), kTsTrue);
    TsValueRelease(t_number);
}

void WriteRecords(TsObject &p_object, uint32_t p_version, void *&r_bytes, size_t &r_length)
{
    Tsstackfileversion = p_version;
    TsSystemFileHandle *t_out = TsS_fakeopenwrite();
    for (int i = 0; i < kRecords; i++)
        if (p_object.save(t_out, 0, false) != IO_NORMAL || p_object.savepropsets(t_out) != IO_NORMAL)
            abort();
    // The byte that ends the last record's property sets.
    IO_write_uint1(0, t_out);
    BENCH_CHECK(TsS_closetakingbuffer(t_out, r_bytes, r_length) == IO_NORMAL);
    Tsstackfileversion = 7000;
}

} // namespace

static void BM_ObjectRecordsWrite(benchmark::State &state)
{
    uint32_t t_version = uint32_t(state.range(0));
    BenchButton t_object;
    Populate(t_object);
    size_t t_total = 0;
    for (auto _ : state)
    {
        void *t_bytes = nullptr;
        size_t t_length = 0;
        WriteRecords(t_object, t_version, t_bytes, t_length);
        t_total += t_length;
        TsMemoryDeallocate(t_bytes);
    }
    state.SetBytesProcessed(int64_t(t_total));
}
BENCHMARK(BM_ObjectRecordsWrite)->Arg(7000)->Arg(5500)->Unit(benchmark::kMillisecond);

static void BM_ObjectRecordsRead(benchmark::State &state)
{
    uint32_t t_version = uint32_t(state.range(0));
    BenchButton t_object;
    Populate(t_object);
    void *t_bytes = nullptr;
    size_t t_length = 0;
    WriteRecords(t_object, t_version, t_bytes, t_length);
    for (auto _ : state)
    {
        TsSystemFileHandle *t_in = TsS_fakeopen(t_bytes, uint32_t(t_length));
        for (int i = 0; i < kRecords; i++)
        {
            // Each record makes a new object, as a stack reader does.
            BenchButton *t_read = new BenchButton;
            if (t_read->load(t_in, t_version) != IO_NORMAL || t_read->loadpropsets(t_in, t_version) != IO_NORMAL)
                abort();
            delete t_read;
        }
        TsS_close(t_in);
    }
    state.SetBytesProcessed(int64_t(state.iterations() * t_length));
    TsMemoryDeallocate(t_bytes);
}
BENCHMARK(BM_ObjectRecordsRead)->Arg(7000)->Arg(5500)->Unit(benchmark::kMillisecond);
