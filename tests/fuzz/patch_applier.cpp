// Fuzz target: the binary patch applier. The input's first two bytes give
// the base's length (cut to what follows), then come the base and the
// patch. A patch that applies must have written exactly the new size its
// header names, and the same bytes whether the streams lend their blocks
// or the applier reads copies. Seed it with the base length and the files
// of tests/data/patch (NAME.old then NAME.patch).

#include "fuzz_support.h"

#include "startup/patch_applier.h"

#include <vector>

namespace
{

class CountingOutput : public TsBsDiffOutputStream
{
public:
    uint64_t written = 0;
    int writes = 0;
    bool Rewind() override { return true; }
    bool WriteBytes(const void *p_bytes, uint32_t p_count) override
    {
        if (p_count != 0)
        {
            volatile uint8_t t_touch = static_cast<const uint8_t *>(p_bytes)[p_count - 1];
            (void)t_touch;
        }
        written += p_count;
        writes++;
        bytes.assign(static_cast<const uint8_t *>(p_bytes), static_cast<const uint8_t *>(p_bytes) + p_count);
        return true;
    }
    std::vector<uint8_t> bytes;
    bool WriteInt32(int32_t) override { return true; }
};

// A memory stream that lends nothing: the applier reads copies.
class CopyingInput : public TsBsDiffMemoryInputStream
{
public:
    using TsBsDiffMemoryInputStream::TsBsDiffMemoryInputStream;
    const uint8_t *BorrowBytes(uint32_t p_count) override { return nullptr; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size)
{
    fuzz_support::Start();
    if (p_size < 2)
        return 0;
    size_t t_base_size = size_t(p_data[0]) << 8 | p_data[1];
    if (t_base_size > p_size - 2)
        t_base_size = p_size - 2;
    const uint8_t *t_base_bytes = p_data + 2;
    const uint8_t *t_patch_bytes = t_base_bytes + t_base_size;
    uint32_t t_patch_size = uint32_t(p_size - 2 - t_base_size);

    TsBsDiffMemoryInputStream t_base(t_base_bytes, uint32_t(t_base_size));
    TsBsDiffMemoryInputStream t_patch(t_patch_bytes, t_patch_size);
    CountingOutput t_output;
    bool t_applied = TsBsDiffApply(&t_patch, &t_base, &t_output);
    if (t_applied)
    {
        uint32_t t_new_size = t_patch_size >= 16 ? uint32_t(t_patch_bytes[12]) << 24 | uint32_t(t_patch_bytes[13]) << 16 |
                                                       uint32_t(t_patch_bytes[14]) << 8 | t_patch_bytes[15]
                                                 : 0;
        if (t_output.writes != 1 || t_output.written != t_new_size)
            abort();
    }
    else if (t_output.writes != 0)
        abort(); // nothing is written for a patch that fails

    CopyingInput t_base_copy(t_base_bytes, uint32_t(t_base_size));
    CopyingInput t_patch_copy(t_patch_bytes, t_patch_size);
    CountingOutput t_output_copy;
    if (TsBsDiffApply(&t_patch_copy, &t_base_copy, &t_output_copy) != t_applied || t_output_copy.bytes != t_output.bytes)
        abort();
    return 0;
}
