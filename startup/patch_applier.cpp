// The binary patch applier and its two stream implementations. The patch is
// outside input: its header lengths are checked against the patch's own size
// and against each other before anything is allocated, and every step of the
// control triples against the blocks and the new size, in 64-bit arithmetic.

#include "startup/patch_applier.h"

#include "foundation/foundation.h"
#include "objects/stack_file_io.h"
#include "system/system.h"

#include <cstring>

namespace
{

constexpr uint64_t kHeaderSize = 16;

// A block of [p_size] bytes: lent by the stream where it can, else a heap
// copy read from it and freed when the guard goes. No block needs filling
// with zeros: each is read whole, and the new file is written whole by the
// triples before it is used.
struct PatchBlock
{
    const uint8_t *bytes = nullptr;
    uint8_t *owned = nullptr;
    ~PatchBlock() { TsMemoryDeallocate(owned); }
    bool Allocate(uint64_t p_size)
    {
        void *t_block;
        if (p_size > SIZE_MAX || !TsMemoryAllocate(size_t(p_size), t_block))
            return false;
        owned = static_cast<uint8_t *>(t_block);
        bytes = owned;
        return true;
    }
    bool Read(TsBsDiffInputStream *p_stream, uint64_t p_size)
    {
        bytes = p_stream->BorrowBytes(uint32_t(p_size));
        if (bytes != nullptr)
            return true;
        return Allocate(p_size) && p_stream->ReadBytes(owned, uint32_t(p_size));
    }
};

int32_t ReadInt32BigEndian(const uint8_t *p_bytes)
{
    return int32_t(uint32_t(p_bytes[0]) << 24 | uint32_t(p_bytes[1]) << 16 | uint32_t(p_bytes[2]) << 8 |
                   uint32_t(p_bytes[3]));
}

} // namespace

TsBsDiffMemoryInputStream::TsBsDiffMemoryInputStream(const void *p_bytes, uint32_t p_size)
    : m_bytes(static_cast<const uint8_t *>(p_bytes)), m_size(p_size), m_position(0)
{
}

bool TsBsDiffMemoryInputStream::Measure(uint32_t &r_size)
{
    r_size = m_size;
    return true;
}

bool TsBsDiffMemoryInputStream::ReadBytes(void *p_buffer, uint32_t p_count)
{
    if (p_count > m_size - m_position)
        return false;
    if (p_count != 0)
        memcpy(p_buffer, m_bytes + m_position, p_count);
    m_position += p_count;
    return true;
}

const uint8_t *TsBsDiffMemoryInputStream::BorrowBytes(uint32_t p_count)
{
    if (p_count > m_size - m_position)
        return nullptr;
    const uint8_t *t_bytes = m_bytes + m_position;
    m_position += p_count;
    return t_bytes;
}

bool TsBsDiffMemoryInputStream::ReadInt32(int32_t &r_value)
{
    if (m_size - m_position < 4)
        return false;
    r_value = ReadInt32BigEndian(m_bytes + m_position);
    m_position += 4;
    return true;
}

TsBsDiffFileOutputStream::TsBsDiffFileOutputStream(TsSystemFileHandle *p_handle) : m_handle(p_handle)
{
}

bool TsBsDiffFileOutputStream::Rewind()
{
    return TsS_seek_set(m_handle, 0) == IO_NORMAL;
}

bool TsBsDiffFileOutputStream::WriteBytes(const void *p_bytes, uint32_t p_count)
{
    return TsS_write(p_bytes, 1, p_count, m_handle) == IO_NORMAL;
}

bool TsBsDiffFileOutputStream::WriteInt32(int32_t p_value)
{
    return IO_write_uint4(uint32_t(p_value), m_handle) == IO_NORMAL;
}

bool TsBsDiffApply(TsBsDiffInputStream *p_patch, TsBsDiffInputStream *p_base, TsBsDiffOutputStream *p_output)
{
    uint32_t t_patch_size;
    int32_t t_control_length, t_difference_length, t_extra_length, t_new_size;
    if (!p_patch->Measure(t_patch_size) || !p_patch->ReadInt32(t_control_length) ||
        !p_patch->ReadInt32(t_difference_length) || !p_patch->ReadInt32(t_extra_length) ||
        !p_patch->ReadInt32(t_new_size))
        return false;
    if (t_control_length < 0 || t_difference_length < 0 || t_extra_length < 0 || t_new_size < 0)
        return false;

    // The blocks the header names must be in the patch, and every new byte
    // comes from a difference or an extra byte: a header that breaks either
    // rule cannot succeed, so it fails before its lengths are allocated.
    uint64_t t_control_count = uint64_t(t_control_length) / 4;
    uint64_t t_difference_size = uint64_t(t_difference_length);
    uint64_t t_extra_size = uint64_t(t_extra_length);
    uint64_t t_new_length = uint64_t(t_new_size);
    if (kHeaderSize + t_control_count * 4 + t_difference_size + t_extra_size > t_patch_size)
        return false;
    if (t_new_length > t_difference_size + t_extra_size)
        return false;

    uint32_t t_base_size;
    if (!p_base->Measure(t_base_size))
        return false;

    PatchBlock t_base, t_new, t_control, t_difference, t_extra;
    if (!t_new.Allocate(t_new_length) || !t_control.Allocate(t_control_count * 4) || !t_base.Read(p_base, t_base_size))
        return false;
    int32_t *t_triples = reinterpret_cast<int32_t *>(t_control.owned);
    for (uint64_t i = 0; i < t_control_count; i++)
        if (!p_patch->ReadInt32(t_triples[i]))
            return false;
    if (!t_difference.Read(p_patch, t_difference_size) || !t_extra.Read(p_patch, t_extra_size))
        return false;

    // Positions in the new file, the blocks and the base; the base position
    // may leave the base (z is signed), where base bytes count as absent.
    uint64_t t_new_at = 0, t_difference_at = 0, t_extra_at = 0, t_triple_at = 0;
    int64_t t_base_at = 0;
    while (t_new_at < t_new_length)
    {
        if (t_control_count - t_triple_at < 3)
            return false;
        int64_t x = t_triples[t_triple_at];
        int64_t y = t_triples[t_triple_at + 1];
        int64_t z = t_triples[t_triple_at + 2];
        t_triple_at += 3;
        if (x < 0 || y < 0)
            return false;

        if (t_new_at + uint64_t(x) > t_new_length || t_difference_at + uint64_t(x) > t_difference_size)
            return false;
        uint8_t *t_out = t_new.owned + t_new_at;
        const uint8_t *t_diff = t_difference.bytes + t_difference_at;
        // Only the stretch whose base positions lie in [0, S) adds base
        // bytes; before and after it the difference bytes stand alone.
        int64_t t_from = t_base_at < 0 ? -t_base_at : 0;
        int64_t t_to = int64_t(t_base_size) - t_base_at;
        if (t_from > x)
            t_from = x;
        if (t_to > x)
            t_to = x;
        if (t_to < t_from)
            t_to = t_from;
        memcpy(t_out, t_diff, size_t(t_from));
        for (int64_t k = t_from; k < t_to; k++)
            t_out[k] = uint8_t(t_diff[k] + t_base.bytes[t_base_at + k]);
        memcpy(t_out + t_to, t_diff + t_to, size_t(x - t_to));
        t_new_at += uint64_t(x);
        t_difference_at += uint64_t(x);
        t_base_at += x;

        if (t_new_at + uint64_t(y) > t_new_length || t_extra_at + uint64_t(y) > t_extra_size)
            return false;
        memcpy(t_new.owned + t_new_at, t_extra.bytes + t_extra_at, size_t(y));
        t_new_at += uint64_t(y);
        t_extra_at += uint64_t(y);
        // At most 2^29 triples of 2^31 each: the base position stays well
        // inside 64 bits.
        t_base_at += z;
    }

    return p_output->WriteBytes(t_new.bytes, uint32_t(t_new_length));
}
