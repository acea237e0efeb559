// The binary patch applier and its two stream implementations. The patch is
// outside input: its header lengths are checked against the patch's own size
// and against each other before anything is allocated, and every step of the
// control triples against the blocks and the new size, in 64-bit arithmetic.

#include "startup/patch_applier.h"

#include "foundation/foundation.h"
#include "startup/mini_zip.h"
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

namespace
{

// The new file is made and written this many bytes at a time.
constexpr uint64_t kOutputChunk = uint64_t(1) << 20;

// The triples' walk over the new file, the blocks and the base. Positions:
// the base position may leave the base (z is signed), where base bytes
// count as absent.
struct PatchWalk
{
    const int32_t *triples;
    uint64_t triple_count;
    uint64_t new_length, difference_size, extra_size;
    int64_t base_size;
};

// True when every triple fits the blocks and the new size, and together they
// make exactly the new file: the walk [TsBsDiffApply] makes afterwards
// cannot fail.
bool PatchWalkCheck(const PatchWalk &p_walk)
{
    uint64_t t_new_at = 0, t_difference_at = 0, t_extra_at = 0, t_triple_at = 0;
    while (t_new_at < p_walk.new_length)
    {
        if (p_walk.triple_count - t_triple_at < 3)
            return false;
        int64_t x = p_walk.triples[t_triple_at];
        int64_t y = p_walk.triples[t_triple_at + 1];
        t_triple_at += 3;
        if (x < 0 || y < 0)
            return false;
        if (t_new_at + uint64_t(x) > p_walk.new_length || t_difference_at + uint64_t(x) > p_walk.difference_size)
            return false;
        t_new_at += uint64_t(x);
        t_difference_at += uint64_t(x);
        if (t_new_at + uint64_t(y) > p_walk.new_length || t_extra_at + uint64_t(y) > p_walk.extra_size)
            return false;
        t_new_at += uint64_t(y);
        t_extra_at += uint64_t(y);
    }
    return true;
}

// [r_out] = [p_difference] + [p_base], byte by byte modulo 256, sixteen at a
// time.
void PatchAddBytes(uint8_t *r_out, const uint8_t *p_difference, const uint8_t *p_base, size_t p_count)
{
    typedef uint8_t Lanes __attribute__((vector_size(16)));
    size_t k = 0;
    for (; k + 16 <= p_count; k += 16)
    {
        Lanes t_difference, t_base;
        memcpy(&t_difference, p_difference + k, 16);
        memcpy(&t_base, p_base + k, 16);
        Lanes t_sum = t_difference + t_base;
        memcpy(r_out + k, &t_sum, 16);
    }
    for (; k < p_count; k++)
        r_out[k] = uint8_t(p_difference[k] + p_base[k]);
}

} // namespace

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

    PatchBlock t_base, t_chunk, t_control, t_difference, t_extra;
    uint64_t t_chunk_size = t_new_length < kOutputChunk ? t_new_length : kOutputChunk;
    if (!t_chunk.Allocate(t_chunk_size) || !t_control.Allocate(t_control_count * 4) || !t_base.Read(p_base, t_base_size))
        return false;
    int32_t *t_triples = reinterpret_cast<int32_t *>(t_control.owned);
    for (uint64_t i = 0; i < t_control_count; i++)
        if (!p_patch->ReadInt32(t_triples[i]))
            return false;
    if (!t_difference.Read(p_patch, t_difference_size) || !t_extra.Read(p_patch, t_extra_size))
        return false;

    // The whole walk is checked before a byte is written, so that a patch
    // that does not fit writes nothing; the new file is then made a chunk at
    // a time and each chunk written as it fills.
    PatchWalk t_walk = {t_triples, t_control_count, t_new_length, t_difference_size, t_extra_size, int64_t(t_base_size)};
    if (!PatchWalkCheck(t_walk))
        return false;

    uint8_t *t_out = t_chunk.owned;
    uint64_t t_filled = 0; // bytes of the chunk made and not yet written
    uint64_t t_new_at = 0, t_difference_at = 0, t_extra_at = 0, t_triple_at = 0;
    int64_t t_base_at = 0;
    while (t_new_at < t_new_length)
    {
        int64_t x = t_triples[t_triple_at];
        int64_t y = t_triples[t_triple_at + 1];
        int64_t z = t_triples[t_triple_at + 2];
        t_triple_at += 3;

        // x bytes of difference, base bytes added where the base position
        // lies in [0, S); then y extra bytes. Both go out in chunk-sized
        // pieces.
        for (int64_t t_done = 0; t_done < x + y;)
        {
            if (t_filled == t_chunk_size)
            {
                if (TsMiniZipStopRequested() || !p_output->WriteBytes(t_out, uint32_t(t_filled)))
                    return false;
                t_filled = 0;
            }
            int64_t t_piece = int64_t(t_chunk_size - t_filled);
            uint8_t *t_to = t_out + t_filled;
            if (t_done < x)
            {
                if (t_piece > x - t_done)
                    t_piece = x - t_done;
                const uint8_t *t_diff = t_difference.bytes + t_difference_at;
                // The stretch [t_from, t_until) of the piece has base bytes.
                int64_t t_from = t_base_at < 0 ? -t_base_at : 0;
                int64_t t_until = t_walk.base_size - t_base_at;
                if (t_from > t_piece)
                    t_from = t_piece;
                if (t_until > t_piece)
                    t_until = t_piece;
                if (t_until < t_from)
                    t_until = t_from;
                memcpy(t_to, t_diff, size_t(t_from));
                PatchAddBytes(t_to + t_from, t_diff + t_from, t_base.bytes + t_base_at + t_from, size_t(t_until - t_from));
                memcpy(t_to + t_until, t_diff + t_until, size_t(t_piece - t_until));
                t_difference_at += uint64_t(t_piece);
                t_base_at += t_piece;
            }
            else
            {
                if (t_piece > x + y - t_done)
                    t_piece = x + y - t_done;
                memcpy(t_to, t_extra.bytes + t_extra_at, size_t(t_piece));
                t_extra_at += uint64_t(t_piece);
            }
            t_filled += uint64_t(t_piece);
            t_done += t_piece;
        }
        t_new_at += uint64_t(x + y);
        // At most 2^29 triples of 2^31 each: the base position stays well
        // inside 64 bits.
        t_base_at += z;
    }
    // The last chunk is never empty, but for an empty new file (written too,
    // as an empty write).
    return p_output->WriteBytes(t_out, uint32_t(t_filled));
}
