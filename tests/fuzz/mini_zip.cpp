// Fuzz target: the payload archive reader over the input as an archive:
// open, list, describe every item, extract each through a sink that checks
// the chunk offsets it is given, and extract each to memory. Seed it with
// tests/data/zip/*.zip.

#include "fuzz_support.h"

#include "startup/mini_zip.h"

namespace
{

struct Sink
{
    uint64_t delivered = 0;
};

bool CheckChunk(void *p_context, const void *p_bytes, uint32_t p_length, uint32_t p_offset, uint32_t p_total)
{
    Sink *t_sink = static_cast<Sink *>(p_context);
    // Chunks come in order and never pass the size the directory gives.
    if (p_offset != t_sink->delivered || uint64_t(p_offset) + p_length > p_total)
        abort();
    volatile uint8_t t_touch = p_length != 0 ? static_cast<const uint8_t *>(p_bytes)[p_length - 1] : 0;
    (void)t_touch;
    t_sink->delivered += p_length;
    return true;
}

bool KeepName(void *p_context, TsStringRef p_name)
{
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size)
{
    fuzz_support::Start();
    TsMiniZip *t_archive = nullptr;
    if (!TsMiniZipOpen(p_data, p_size, t_archive))
        return 0;
    TsMiniZipListItems(t_archive, KeepName, nullptr);
    for (uint32_t i = 0; i < t_archive->item_count; i++)
    {
        TsStringRef t_name = t_archive->items[i].name;
        TsMiniZipItemInfo t_info;
        if (!TsMiniZipDescribeItem(t_archive, t_name, t_info))
            abort(); // every listed name can be described
        Sink t_sink;
        TsMiniZipExtractItem(t_archive, t_name, CheckChunk, &t_sink);
        void *t_block = nullptr;
        uint32_t t_size = 0;
        if (TsMiniZipExtractItemToMemory(t_archive, t_name, t_block, t_size))
        {
            if (t_size != t_info.uncompressed_size)
                abort();
            TsMemoryDeallocate(t_block);
        }
    }
    TsMiniZipClose(t_archive);
    return 0;
}
