// Writing and reading 100,000 records through the stack-file streams, in
// MB/s: typed values (a small keyed array each, as custom properties hold)
// and tagged object-stream parts (an id, a name, a colour and a real each,
// as extended blocks hold), over memory handles.

#include "bench/bench_check.h"
#include "foundation/foundation.h"
#include "objects/object_stream.h"
#include "objects/stack_file_io.h"
#include "objects/typed_value.h"
#include "system/system.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{
// Measures record streams in memory, with the foundation and system layers started by a static
// object before main. WriteTypedValues and WriteStreamParts each fill a memory handle with
// kRecords records and pass its buffer to the caller, who must free it with TsMemoryDeallocate.
// The write benchmarks time those helpers; the read benchmarks call them once before timing and
// open the same block again in each iteration. A record that fails to write or read aborts the
// process, so no rate is reported from a partial run.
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

// { "name": "record", "id": 12345, "scale": 0.75, "bytes": 16 bytes }
TsValueRef MakeRecordValue()
{
    TsArrayRef t_array = nullptr;
    TsStringRef t_name = nullptr;
    TsNumberRef t_id = nullptr, t_scale = nullptr;
    TsDataRef t_bytes = nullptr;
    static const byte_t k_bytes[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    BENCH_CHECK(TsArrayCreateMutable(t_array));
    BENCH_CHECK(TsStringCreateWithCString("record", t_name));
    BENCH_CHECK(TsNumberCreateWithInteger(12345, t_id));
    BENCH_CHECK(TsNumberCreateWithReal(0.75, t_scale));
    BENCH_CHECK(TsDataCreateWithBytes(k_bytes, 16, t_bytes));
    BENCH_CHECK(TsArrayStoreValue(t_array, true, TsNAME("name"), t_name));
    BENCH_CHECK(TsArrayStoreValue(t_array, true, TsNAME("id"), t_id));
    BENCH_CHECK(TsArrayStoreValue(t_array, true, TsNAME("scale"), t_scale));
    BENCH_CHECK(TsArrayStoreValue(t_array, true, TsNAME("bytes"), t_bytes));
    // The array keeps the values alive from here on, so the local references are dropped.
    TsValueRelease(t_name);
    TsValueRelease(t_id);
    TsValueRelease(t_scale);
    TsValueRelease(t_bytes);
    TsArrayRef t_copy = nullptr;
    // Turns the mutable array into the copy that is returned and gives up t_array in the same
    // call, so t_array must not be released again. The caller releases the result.
    BENCH_CHECK(TsArrayCopyAndRelease(t_array, t_copy));
    return t_copy;
}

// The bytes of [p_records] typed values, in a memory block of ours.
void WriteTypedValues(TsValueRef p_value, void *&r_bytes, size_t &r_length)
{
    TsSystemFileHandle *t_out = TsS_fakeopenwrite();
    for (int i = 0; i < kRecords; i++)
        if (IO_write_valueref_new(p_value, t_out) != IO_NORMAL)
            abort();
    // Closes the handle but hands its memory over instead of freeing it; t_out is not to be used
    // afterwards.
    BENCH_CHECK(TsS_closetakingbuffer(t_out, r_bytes, r_length) == IO_NORMAL);
}

void WriteStreamParts(TsStringRef p_name, void *&r_bytes, size_t &r_length)
{
    TsSystemFileHandle *t_out = TsS_fakeopenwrite();
    {
        // The inner scope ends the stream's life before the handle beneath it is closed.
        TsObjectOutputStream t_stream(t_out);
        TsColor t_color = {0, 0x1234, 0x5678, 0x9ABC, 0};
        // The part's size is 4 bytes for the id, the measured string, 6 for three 16-bit colour
        // channels and 8 for the real: 18 plus the string. It must match the writes below, since
        // the reader uses it to find the next record. The name doesn't change, so one measurement
        // serves the whole loop.
        uint32_t t_length = 4 + TsObjectOutputStream::MeasureStringRefNew(p_name, true) + 6 + 8;
        for (int i = 0; i < kRecords; i++)
        {
            // The || chain fixes the order of the fields and stops at the first failure. The
            // reader has to take them in this same order.
            if (t_stream.WriteTag(1, t_length) != IO_NORMAL || t_stream.WriteU32(uint32_t(i)) != IO_NORMAL ||
                t_stream.WriteStringRefNew(p_name, true) != IO_NORMAL || t_stream.WriteColor(t_color) != IO_NORMAL ||
                t_stream.WriteFloat64(i * 0.5) != IO_NORMAL)
                abort();
        }
        // Flushed before the buffer is taken, so that bytes still held by the stream reach the
        // handle.
        t_stream.Flush(true);
    }
    BENCH_CHECK(TsS_closetakingbuffer(t_out, r_bytes, r_length) == IO_NORMAL);
}

} // namespace

static void BM_TypedValuesWrite(benchmark::State &state)
{
    TsValueRef t_value = MakeRecordValue();
    size_t t_total = 0;
    for (auto _ : state)
    {
        void *t_bytes = nullptr;
        size_t t_length = 0;
        WriteTypedValues(t_value, t_bytes, t_length);
        t_total += t_length;
        // Freed in each iteration, so the time includes allocating and freeing the block as well
        // as encoding.
        TsMemoryDeallocate(t_bytes);
    }
    state.SetBytesProcessed(int64_t(t_total));
    TsValueRelease(t_value);
}
BENCHMARK(BM_TypedValuesWrite)->Unit(benchmark::kMillisecond);

static void BM_TypedValuesRead(benchmark::State &state)
{
    TsValueRef t_value = MakeRecordValue();
    void *t_bytes = nullptr;
    size_t t_length = 0;
    // Encoded once, outside the timed loop; the iterations only decode.
    WriteTypedValues(t_value, t_bytes, t_length);
    for (auto _ : state)
    {
        TsSystemFileHandle *t_in = TsS_fakeopen(t_bytes, uint32_t(t_length));
        for (int i = 0; i < kRecords; i++)
        {
            TsValueRef t_read = nullptr;
            if (IO_read_valueref_new(t_read, t_in) != IO_NORMAL)
                abort();
            // Released straight away, so no more than one decoded record is held at a time.
            TsValueRelease(t_read);
        }
        TsS_close(t_in);
    }
    state.SetBytesProcessed(int64_t(state.iterations() * t_length));
    // Freed only after the last handle reading from it has been closed.
    TsMemoryDeallocate(t_bytes);
    TsValueRelease(t_value);
}
BENCHMARK(BM_TypedValuesRead)->Unit(benchmark::kMillisecond);

static void BM_StreamPartsWrite(benchmark::State &state)
{
    TsStringRef t_name = TsSTR("a behaviour reference");
    size_t t_total = 0;
    for (auto _ : state)
    {
        void *t_bytes = nullptr;
        size_t t_length = 0;
        WriteStreamParts(t_name, t_bytes, t_length);
        t_total += t_length;
        TsMemoryDeallocate(t_bytes);
    }
    state.SetBytesProcessed(int64_t(t_total));
}
BENCHMARK(BM_StreamPartsWrite)->Unit(benchmark::kMillisecond);

static void BM_StreamPartsRead(benchmark::State &state)
{
    void *t_bytes = nullptr;
    size_t t_length = 0;
    WriteStreamParts(TsSTR("a behaviour reference"), t_bytes, t_length);
    for (auto _ : state)
    {
        TsSystemFileHandle *t_in = TsS_fakeopen(t_bytes, uint32_t(t_length));
        {
            // Scoped like the output stream, so that it is gone before TsS_close runs on its
            // handle.
            TsObjectInputStream t_stream(t_in, uint32_t(t_length), true);
            for (int i = 0; i < kRecords; i++)
            {
                uint32_t t_flags = 0, t_part = 0, t_size = 0, t_id = 0;
                TsStringRef t_name = nullptr;
                TsColor t_color = {};
                if (t_stream.ReadTag(t_flags, t_part, t_size) != IO_NORMAL)
                    abort();
                // Marks the start of the part, from which Skip counts. With a name taking L bytes,
                // the reads below use 10 + L, and Skip(t_part) goes to 18 + L, past the 8 bytes of
                // the real and on to the next tag. Without the mark the skip would not line up
                // with the record.
                t_stream.Mark();
                // Reads what it knows and skips the real, as an older reader
                // steps over a newer field.
                if (t_stream.ReadU32(t_id) != IO_NORMAL || t_stream.ReadStringRefNew(t_name, true) != IO_NORMAL ||
                    t_stream.ReadColor(t_color) != IO_NORMAL || t_stream.Skip(t_part) != IO_NORMAL)
                    abort();
                // Each read hands back a reference to a name, which is dropped here before the
                // next record.
                TsValueRelease(t_name);
            }
            t_stream.Flush();
        }
        TsS_close(t_in);
    }
    state.SetBytesProcessed(int64_t(state.iterations() * t_length));
    TsMemoryDeallocate(t_bytes);
}
BENCHMARK(BM_StreamPartsRead)->Unit(benchmark::kMillisecond);
