// The buffered object streams: big-endian values, doubles and the two string
// forms (native with a zero byte, or a counted UTF-8 run) over one 16 KB
// buffer, with the input side bounded by the length of its block.

#include "objects/object_stream.h"

#include <cstring>

// [SECTION] Output

TsObjectOutputStream::TsObjectOutputStream(TsSystemFileHandle *p_handle)
    : m_handle(p_handle), m_buffer(nullptr), m_frontier(0)
{
    void *t_block = nullptr;
    if (TsMemoryAllocate(kTsObjectStreamBufferSize, t_block))
        m_buffer = static_cast<uint8_t *>(t_block);
}

TsObjectOutputStream::~TsObjectOutputStream()
{
    TsMemoryDeallocate(m_buffer);
}

IO_stat TsObjectOutputStream::Flush(bool p_end)
{
    if (m_frontier == 0)
        return IO_NORMAL;
    IO_stat t_stat = TsS_write(m_buffer, m_frontier, 1, m_handle);
    m_frontier = 0;
    return t_stat;
}

IO_stat TsObjectOutputStream::Write(const void *p_bytes, uint32_t p_count)
{
    if (m_buffer == nullptr)
        return IO_ERROR;
    const uint8_t *t_bytes = static_cast<const uint8_t *>(p_bytes);
    while (p_count > 0)
    {
        if (m_frontier == kTsObjectStreamBufferSize)
        {
            IO_stat t_stat = Flush(false);
            if (t_stat != IO_NORMAL)
                return t_stat;
        }
        uint32_t t_amount = kTsObjectStreamBufferSize - m_frontier;
        if (t_amount > p_count)
            t_amount = p_count;
        memcpy(m_buffer + m_frontier, t_bytes, t_amount);
        m_frontier += t_amount;
        t_bytes += t_amount;
        p_count -= t_amount;
    }
    return IO_NORMAL;
}

IO_stat TsObjectOutputStream::WriteU8(uint8_t p_value)
{
    return Write(&p_value, 1);
}

IO_stat TsObjectOutputStream::WriteU32(uint32_t p_value)
{
    uint8_t t_bytes[4] = {uint8_t(p_value >> 24), uint8_t(p_value >> 16), uint8_t(p_value >> 8), uint8_t(p_value)};
    return Write(t_bytes, 4);
}

IO_stat TsObjectOutputStream::WriteFloat64(double p_value)
{
    uint64_t t_bits;
    memcpy(&t_bits, &p_value, 8);
    uint8_t t_bytes[8];
    for (int i = 0; i < 8; i++)
        t_bytes[i] = uint8_t(t_bits >> (56 - 8 * i));
    return Write(t_bytes, 8);
}

IO_stat TsObjectOutputStream::WriteStringRefNew(TsStringRef p_string, bool p_unicode)
{
    if (p_unicode)
    {
        char *t_utf8 = nullptr;
        uindex_t t_count = 0;
        if (p_string == nullptr)
            return WriteU32(0);
        if (!TsStringConvertToUTF8(p_string, t_utf8, t_count))
            return IO_ERROR;
        IO_stat t_stat = WriteU32(t_count);
        if (t_stat == IO_NORMAL)
            t_stat = Write(t_utf8, t_count);
        TsMemoryDeallocate(t_utf8);
        return t_stat;
    }

    if (p_string == nullptr || TsStringIsEmpty(p_string))
        return WriteU8(0);
    char *t_cstring = nullptr;
    if (!TsStringConvertToCString(p_string, t_cstring))
        return IO_ERROR;
    // The terminating zero byte goes with the characters.
    IO_stat t_stat = Write(t_cstring, uint32_t(strlen(t_cstring)) + 1);
    TsMemoryDeallocate(t_cstring);
    return t_stat;
}

// [SECTION] Input

TsObjectInputStream::TsObjectInputStream(TsSystemFileHandle *p_handle, uint32_t p_length, bool p_unicode)
    : m_handle(p_handle), m_buffer(nullptr), m_frontier(0), m_limit(0), m_remaining(p_length), m_unicode(p_unicode)
{
}

TsObjectInputStream::~TsObjectInputStream()
{
    TsMemoryDeallocate(m_buffer);
}

IO_stat TsObjectInputStream::Fill()
{
    if (m_remaining == 0)
        return IO_EOF;
    if (m_buffer == nullptr)
    {
        void *t_block = nullptr;
        if (!TsMemoryAllocate(kTsObjectStreamBufferSize, t_block))
            return IO_ERROR;
        m_buffer = static_cast<uint8_t *>(t_block);
    }

    uint32_t t_kept = m_limit - m_frontier;
    memmove(m_buffer, m_buffer + m_frontier, t_kept);
    m_frontier = 0;
    m_limit = t_kept;

    uint32_t t_amount = kTsObjectStreamBufferSize - t_kept;
    if (t_amount > m_remaining)
        t_amount = m_remaining;
    IO_stat t_stat = TsS_readfixed(m_buffer + m_limit, t_amount, m_handle);
    if (t_stat != IO_NORMAL)
        return t_stat;
    m_limit += t_amount;
    m_remaining -= t_amount;
    return IO_NORMAL;
}

IO_stat TsObjectInputStream::Read(void *p_buffer, uint32_t p_count)
{
    uint8_t *t_target = static_cast<uint8_t *>(p_buffer);
    while (p_count > 0)
    {
        if (m_frontier == m_limit)
        {
            IO_stat t_stat = Fill();
            if (t_stat != IO_NORMAL)
                return t_stat;
        }
        uint32_t t_amount = m_limit - m_frontier;
        if (t_amount > p_count)
            t_amount = p_count;
        if (t_target != nullptr)
        {
            memcpy(t_target, m_buffer + m_frontier, t_amount);
            t_target += t_amount;
        }
        m_frontier += t_amount;
        p_count -= t_amount;
    }
    return IO_NORMAL;
}

IO_stat TsObjectInputStream::ReadU8(uint8_t &r_value)
{
    return Read(&r_value, 1);
}

IO_stat TsObjectInputStream::ReadU32(uint32_t &r_value)
{
    uint8_t t_bytes[4];
    IO_stat t_stat = Read(t_bytes, 4);
    if (t_stat != IO_NORMAL)
        return t_stat;
    r_value = uint32_t(t_bytes[0]) << 24 | uint32_t(t_bytes[1]) << 16 | uint32_t(t_bytes[2]) << 8 | t_bytes[3];
    return IO_NORMAL;
}

IO_stat TsObjectInputStream::ReadFloat64(double &r_value)
{
    uint8_t t_bytes[8];
    IO_stat t_stat = Read(t_bytes, 8);
    if (t_stat != IO_NORMAL)
        return t_stat;
    uint64_t t_bits = 0;
    for (int i = 0; i < 8; i++)
        t_bits = t_bits << 8 | t_bytes[i];
    memcpy(&r_value, &t_bits, 8);
    return IO_NORMAL;
}

IO_stat TsObjectInputStream::ReadStringRefNew(TsStringRef &r_string, bool p_unicode)
{
    if (p_unicode)
    {
        uint32_t t_count = 0;
        IO_stat t_stat = ReadU32(t_count);
        if (t_stat != IO_NORMAL)
            return t_stat;
        // The count can be no longer than what is left of the block.
        if (uint64_t(t_count) > uint64_t(m_limit - m_frontier) + m_remaining)
            return IO_EOF;
        void *t_block = nullptr;
        if (!TsMemoryNew(t_count, t_block))
            return IO_ERROR;
        t_stat = Read(t_block, t_count);
        TsStringRef t_string = nullptr;
        if (t_stat == IO_NORMAL &&
            !TsStringCreateWithBytes(static_cast<uint8_t *>(t_block), t_count, kTsStringEncodingUTF8, false, t_string))
            t_stat = IO_ERROR;
        TsMemoryDeallocate(t_block);
        if (t_stat == IO_NORMAL)
            r_string = t_string;
        return t_stat;
    }

    TsStringRef t_string = nullptr;
    if (!TsStringCreateMutable(0, t_string))
        return IO_ERROR;
    IO_stat t_stat = IO_NORMAL;
    for (;;)
    {
        if (m_frontier == m_limit)
        {
            t_stat = Fill();
            if (t_stat != IO_NORMAL)
                break;
        }
        const uint8_t *t_start = m_buffer + m_frontier;
        uint32_t t_available = m_limit - m_frontier;
        const uint8_t *t_zero = static_cast<const uint8_t *>(memchr(t_start, 0, t_available));
        uint32_t t_amount = t_zero != nullptr ? uint32_t(t_zero - t_start) : t_available;
        if (!TsStringAppendNativeChars(t_string, reinterpret_cast<const char_t *>(t_start), t_amount))
        {
            t_stat = IO_ERROR;
            break;
        }
        m_frontier += t_amount;
        if (t_zero != nullptr)
        {
            m_frontier += 1;
            break;
        }
    }
    if (t_stat == IO_NORMAL && !TsStringCopyAndRelease(t_string, r_string))
        t_stat = IO_ERROR;
    if (t_stat != IO_NORMAL)
        TsValueRelease(t_string);
    return t_stat;
}

IO_stat TsObjectInputStream::Flush()
{
    m_frontier = m_limit = 0;
    while (m_remaining > 0)
    {
        IO_stat t_stat = Fill();
        if (t_stat != IO_NORMAL)
            return t_stat;
        m_frontier = m_limit = 0;
    }
    return IO_NORMAL;
}
