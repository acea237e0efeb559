// A growing byte buffer the Filters workers write their output into: sizes
// are checked against what a data value or string can hold, and the block
// comes from the foundation's allocator so it can become a value as it is.

#ifndef TS_EXEC_FILTERS_BUFFER_H
#define TS_EXEC_FILTERS_BUFFER_H

#include "foundation/foundation.h"
#include "foundation/foundation-array.h"

#include <cstring>

class TsFiltersBuffer
{
public:
    TsFiltersBuffer() = default;
    TsFiltersBuffer(const TsFiltersBuffer &) = delete;
    TsFiltersBuffer &operator=(const TsFiltersBuffer &) = delete;
    ~TsFiltersBuffer() { TsMemoryDeallocate(m_bytes); }

    // Makes room for [p_count] more bytes; false when the total would pass
    // what a value can hold or memory runs out.
    bool Reserve(uint64_t p_count)
    {
        uint64_t t_needed = uint64_t(m_length) + p_count;
        if (t_needed > UINT32_MAX)
            return false;
        if (t_needed <= m_capacity)
            return true;
        uint64_t t_capacity = m_capacity < 64 ? 64 : uint64_t(m_capacity) * 2;
        if (t_capacity < t_needed)
            t_capacity = t_needed;
        if (t_capacity > UINT32_MAX)
            t_capacity = UINT32_MAX;
        void *t_block = nullptr;
        if (!TsMemoryReallocate(m_bytes, size_t(t_capacity), t_block))
            return false;
        m_bytes = static_cast<byte_t *>(t_block);
        m_capacity = uindex_t(t_capacity);
        return true;
    }
    bool Append(const void *p_bytes, uint64_t p_count)
    {
        if (!Reserve(p_count))
            return false;
        if (p_count != 0)
            memcpy(m_bytes + m_length, p_bytes, size_t(p_count));
        m_length += uindex_t(p_count);
        return true;
    }
    // Adds [p_count] bytes for the caller to fill and gives where they
    // start; null when they do not fit.
    byte_t *Extend(uint64_t p_count)
    {
        if (!Reserve(p_count))
            return nullptr;
        byte_t *t_start = m_bytes + m_length;
        m_length += uindex_t(p_count);
        return t_start;
    }
    bool AppendByte(byte_t p_byte) { return Append(&p_byte, 1); }
    // Appends [p_count] copies of [p_byte].
    bool AppendFill(byte_t p_byte, uint64_t p_count)
    {
        if (!Reserve(p_count))
            return false;
        if (p_count != 0)
            memset(m_bytes + m_length, p_byte, size_t(p_count));
        m_length += uindex_t(p_count);
        return true;
    }

    byte_t *Bytes() { return m_bytes; }
    uindex_t Length() const { return m_length; }

    // The bytes as a new data value; the buffer is empty afterwards.
    bool TakeAsData(TsDataRef &r_data)
    {
        if (m_bytes == nullptr)
            return TsDataCreateWithBytes(nullptr, 0, r_data);
        if (!TsDataCreateWithBytesAndRelease(m_bytes, m_length, r_data))
            return false;
        m_bytes = nullptr;
        m_length = m_capacity = 0;
        return true;
    }
    // The bytes as native text; the buffer is empty afterwards.
    bool TakeAsNativeString(TsStringRef &r_string)
    {
        if (m_bytes == nullptr)
            return TsStringCreateWithNativeChars(nullptr, 0, r_string);
        if (!TsStringCreateWithNativeCharsAndRelease(reinterpret_cast<char_t *>(m_bytes), m_length, r_string))
            return false;
        m_bytes = nullptr;
        m_length = m_capacity = 0;
        return true;
    }

private:
    byte_t *m_bytes = nullptr;
    uindex_t m_length = 0;
    uindex_t m_capacity = 0;
};

#endif
