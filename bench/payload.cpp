// The payload readers on large items: extracting a 100 MB deflated item
// through a sink that drops the chunks and into memory, and applying a patch
// to a 100 MB base. The inputs are made here; to time the same files as
// another tool, name them in the environment:
//   TS_BENCH_ZIP, TS_BENCH_ZIP_ITEM    an archive and the item to extract
//   TS_BENCH_PATCH_BASE, TS_BENCH_PATCH  a base and a patch in the engine's form

#include "bench/bench_check.h"
#include "foundation/foundation.h"
#include "startup/mini_zip.h"
#include "startup/patch_applier.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

// Times zip extraction and patch application on inputs held in memory. Zip and Patch prepare their
// input on the first call, from the named files or from generated bytes, and keep it in a function
// static, so preparation stays outside the timed loops and both zip benchmarks share one archive.
// The archive is written by hand in little-endian order, the patch in big-endian order. Outputs
// are dropped or freed at once, so the figures show the readers' work and not that of storing
// results.
struct FoundationScope
{
    FoundationScope() { BENCH_CHECK(TsInitialize()); }
    ~FoundationScope() { TsFinalize(); }
};
// Constructed before main and destroyed after it, so the foundation is up whenever a benchmark
// runs.
FoundationScope s_scope;

typedef std::vector<uint8_t> Bytes;

constexpr size_t kItemSize = 100 * 1000 * 1000;

// A file that cannot be opened gives an empty result, and Zip and Patch take an empty archive or
// base as not loaded yet.
Bytes ReadFile(const char *p_path)
{
    std::ifstream t_file(p_path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(t_file), std::istreambuf_iterator<char>());
}

// Text-like bytes that deflate to about a third.
Bytes MakeItem()
{
    Bytes t_item(kItemSize);
    // The fixed seed makes the same item on every run, so timings can be compared.
    uint32_t t_seed = 12345;
    for (size_t i = 0; i < kItemSize; i++)
    {
        t_seed = t_seed * 1103515245 + 12345;
        // The low bits of this generator repeat after short periods, so the pick uses bits 16 and
        // up. The first seed is 3554416254, which gives 54236, and 54236 % 14 = 0 picks 'e'.
        t_item[i] = uint8_t("etaoin shrdlu\n"[(t_seed >> 16) % 14]);
    }
    return t_item;
}

// Low byte first, as the zip format wants; the casts drop the higher bits.
void Put16(Bytes &x_out, uint32_t p_value)
{
    x_out.push_back(uint8_t(p_value));
    x_out.push_back(uint8_t(p_value >> 8));
}

// Low half first, so 0x04034b50 comes out as 50 4b 03 04, the "PK" mark of a local header.
void Put32(Bytes &x_out, uint32_t p_value)
{
    Put16(x_out, p_value & 0xFFFF);
    Put16(x_out, p_value >> 16);
}

// One deflated item "big.bin": local header, data, directory entry, end record.
Bytes MakeArchive(const Bytes &p_item)
{
    // compressBound gives a worst-case size, so a single deflate call with Z_FINISH has room for
    // the whole stream.
    Bytes t_packed(compressBound(uLong(p_item.size())));
    z_stream t_stream = {};
    // Negative window bits ask for raw deflate data, without the zlib header and checksum, which
    // is how zip stores an item.
    deflateInit2(&t_stream, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    t_stream.next_in = const_cast<Bytef *>(p_item.data());
    t_stream.avail_in = uInt(p_item.size());
    t_stream.next_out = t_packed.data();
    t_stream.avail_out = uInt(t_packed.size());
    deflate(&t_stream, Z_FINISH);
    t_packed.resize(t_stream.total_out);
    deflateEnd(&t_stream);
    // The checksum covers the unpacked bytes, not the deflated ones.
    uint32_t t_crc = uint32_t(crc32(0, p_item.data(), uInt(p_item.size())));
    const char t_name[] = "big.bin";
    Bytes t_zip;
    // Version 2.0, no flags, method 8 (deflate), and a zero time and date written as one 32-bit
    // value.
    Put32(t_zip, 0x04034b50), Put16(t_zip, 20), Put16(t_zip, 0), Put16(t_zip, 8), Put32(t_zip, 0);
    Put32(t_zip, t_crc), Put32(t_zip, uint32_t(t_packed.size())), Put32(t_zip, uint32_t(p_item.size()));
    Put16(t_zip, 7), Put16(t_zip, 0);
    // Seven characters: the terminating null is not part of a zip name.
    t_zip.insert(t_zip.end(), t_name, t_name + 7);
    t_zip.insert(t_zip.end(), t_packed.begin(), t_packed.end());
    // Must be taken before the entry is appended. It equals 30 bytes of header, 7 of name and the
    // packed size.
    uint32_t t_directory = uint32_t(t_zip.size());
    Put32(t_zip, 0x02014b50), Put16(t_zip, 20), Put16(t_zip, 20), Put16(t_zip, 0), Put16(t_zip, 8);
    Put32(t_zip, 0), Put32(t_zip, t_crc), Put32(t_zip, uint32_t(t_packed.size())), Put32(t_zip, uint32_t(p_item.size()));
    // The last value is the offset of the local header, 0 because the item starts the archive.
    Put16(t_zip, 7), Put16(t_zip, 0), Put16(t_zip, 0), Put16(t_zip, 0), Put16(t_zip, 0), Put32(t_zip, 0), Put32(t_zip, 0);
    t_zip.insert(t_zip.end(), t_name, t_name + 7);
    // Must be taken before the end record is appended: 46 bytes of entry and 7 of name make 53.
    uint32_t t_directory_size = uint32_t(t_zip.size()) - t_directory;
    Put32(t_zip, 0x06054b50), Put16(t_zip, 0), Put16(t_zip, 0), Put16(t_zip, 1), Put16(t_zip, 1);
    Put32(t_zip, t_directory_size), Put32(t_zip, t_directory), Put16(t_zip, 0);
    return t_zip;
}

struct ZipInput
{
    Bytes archive;
    std::string item;
};

const ZipInput &Zip()
{
    static ZipInput s_input;
    if (s_input.archive.empty())
    {
        const char *t_path = getenv("TS_BENCH_ZIP");
        const char *t_item = getenv("TS_BENCH_ZIP_ITEM");
        // Both variables are needed; with only one set, the generated archive is used.
        if (t_path != nullptr && t_item != nullptr)
            s_input = {ReadFile(t_path), t_item};
        else
            s_input = {MakeArchive(MakeItem()), "big.bin"};
    }
    return s_input;
}

void AppendBigEndian(Bytes &x_out, int32_t p_value)
{
    // Shifting the unsigned value keeps negative numbers well defined: -100 is written as FF FF FF
    // 9C.
    for (int t_shift = 24; t_shift >= 0; t_shift -= 8)
        x_out.push_back(uint8_t(uint32_t(p_value) >> t_shift));
}

struct PatchInput
{
    Bytes base, patch;
};

// A base and a patch that edits one byte in 4096, inserts 1000 bytes after
// each megabyte and steps back over 100 bytes there.
const PatchInput &Patch()
{
    static PatchInput s_input;
    if (s_input.base.empty())
    {
        const char *t_base = getenv("TS_BENCH_PATCH_BASE");
        const char *t_patch = getenv("TS_BENCH_PATCH");
        if (t_base != nullptr && t_patch != nullptr)
        {
            s_input = {ReadFile(t_base), ReadFile(t_patch)};
            return s_input;
        }
        s_input.base = MakeItem();
        const int32_t t_stretch = 1000000, t_insert = 1000;
        std::vector<int32_t> t_triples;
        Bytes t_difference, t_extra;
        // t_done follows the position in the base. It moves on by 999900 each round and the last
        // start is 98990100, so there are 100 rounds and no stretch runs past the base.
        for (size_t t_done = 0; t_done + t_stretch <= kItemSize; t_done += t_stretch - 100)
        {
            // In bsdiff terms: bytes to combine with the base, bytes to copy from the extra block,
            // and a move within the base.
            t_triples.insert(t_triples.end(), {t_stretch, t_insert, -100});
            // Difference bytes are added to base bytes, so 0 keeps a byte and 1 turns 'e' into
            // 'f'. The count restarts with each stretch, giving 245 edits in each.
            for (int32_t i = 0; i < t_stretch; i++)
                t_difference.push_back(i % 4096 == 0 ? 1 : 0);
            t_extra.insert(t_extra.end(), size_t(t_insert), uint8_t('+'));
        }
        // 100000000 difference bytes and 100000 extra bytes make 100100000, which fits in an
        // int32_t.
        int32_t t_new_size = int32_t(t_difference.size() + t_extra.size());
        // The header holds the three block lengths in bytes, then the new size; the blocks must
        // follow in the same order. The control block is 300 values of 4 bytes, so 1200.
        AppendBigEndian(s_input.patch, int32_t(t_triples.size() * 4));
        AppendBigEndian(s_input.patch, int32_t(t_difference.size()));
        AppendBigEndian(s_input.patch, int32_t(t_extra.size()));
        AppendBigEndian(s_input.patch, t_new_size);
        for (int32_t t_value : t_triples)
            AppendBigEndian(s_input.patch, t_value);
        s_input.patch.insert(s_input.patch.end(), t_difference.begin(), t_difference.end());
        s_input.patch.insert(s_input.patch.end(), t_extra.begin(), t_extra.end());
    }
    return s_input;
}

// p_context must point to a uint64_t, which adds up the unpacked bytes.
bool DropChunk(void *p_context, const void *p_bytes, uint32_t p_length, uint32_t p_offset, uint32_t p_total)
{
    *static_cast<uint64_t *>(p_context) += p_length;
    return true;
}

// The caller releases the returned string.
TsStringRef ItemName(const std::string &p_item)
{
    TsStringRef t_name = nullptr;
    BENCH_CHECK(TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(p_item.data()), uindex_t(p_item.size()), t_name));
    return t_name;
}

void BM_ZipExtractThroughSink(benchmark::State &state)
{
    const ZipInput &t_input = Zip();
    TsMiniZip *t_archive = nullptr;
    if (!TsMiniZipOpen(t_input.archive.data(), t_input.archive.size(), t_archive))
    {
        state.SkipWithError("not an archive");
        return;
    }
    TsStringRef t_name = ItemName(t_input.item);
    uint64_t t_bytes = 0;
    for (auto _ : state)
        if (!TsMiniZipExtractItem(t_archive, t_name, DropChunk, &t_bytes))
            state.SkipWithError("extraction failed");
    // t_bytes already spans all iterations, so it is not multiplied by their number.
    state.SetBytesProcessed(int64_t(t_bytes));
    TsValueRelease(t_name);
    TsMiniZipClose(t_archive);
}
BENCHMARK(BM_ZipExtractThroughSink)->Unit(benchmark::kMillisecond);

void BM_ZipExtractToMemory(benchmark::State &state)
{
    const ZipInput &t_input = Zip();
    TsMiniZip *t_archive = nullptr;
    if (!TsMiniZipOpen(t_input.archive.data(), t_input.archive.size(), t_archive))
    {
        state.SkipWithError("not an archive");
        return;
    }
    TsStringRef t_name = ItemName(t_input.item);
    for (auto _ : state)
    {
        void *t_block = nullptr;
        uint32_t t_size = 0;
        if (!TsMiniZipExtractItemToMemory(t_archive, t_name, t_block, t_size))
            state.SkipWithError("extraction failed");
        // Freed inside the loop, so each pass pays for its own block and memory does not pile up.
        TsMemoryDeallocate(t_block);
    }
    TsValueRelease(t_name);
    TsMiniZipClose(t_archive);
}
BENCHMARK(BM_ZipExtractToMemory)->Unit(benchmark::kMillisecond);

// Accepts all writes and stores nothing, so no memory is needed for the patched result.
class DroppingOutput : public TsBsDiffOutputStream
{
public:
    bool Rewind() override { return true; }
    bool WriteBytes(const void *p_bytes, uint32_t p_count) override
    {
        benchmark::DoNotOptimize(p_bytes);
        return true;
    }
    bool WriteInt32(int32_t) override { return true; }
};

void BM_PatchApply(benchmark::State &state)
{
    const PatchInput &t_input = Patch();
    for (auto _ : state)
    {
        // Fresh streams for each pass, because applying a patch moves their read positions.
        TsBsDiffMemoryInputStream t_patch(t_input.patch.data(), uint32_t(t_input.patch.size()));
        TsBsDiffMemoryInputStream t_base(t_input.base.data(), uint32_t(t_input.base.size()));
        DroppingOutput t_output;
        if (!TsBsDiffApply(&t_patch, &t_base, &t_output))
            state.SkipWithError("patch failed");
    }
    // The rate counts base bytes, not the slightly larger output.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(t_input.base.size()));
}
BENCHMARK(BM_PatchApply)->Unit(benchmark::kMillisecond);

} // namespace
