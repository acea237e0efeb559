// A growing byte buffer the Filters workers write their output into: sizes
// are checked against what a data value or string can hold, and the block
// comes from the foundation's allocator so it can become a value as it is.

#ifndef TS_EXEC_FILTERS_BUFFER_H
#define TS_EXEC_FILTERS_BUFFER_H

#include "foundation/foundation.h"
#include "foundation/foundation-array.h"
#include "foundation/foundation-growable.h"

#include <cstring>

class TsFiltersBuffer
{
public:
    // Makes room for [p_count] more bytes; false when the total would pass
    // what a value can hold or memory runs out.
    [[nodiscard]] bool Reserve(uint64_t p_count) { return p_count <= UINT32_MAX && m_bytes.ReserveMore(size_t(p_count)); }
    [[nodiscard]] bool Append(const void *p_bytes, uint64_t p_count)
    {
        return p_count <= UINT32_MAX && m_bytes.Append(static_cast<const byte_t *>(p_bytes), size_t(p_count));
    }
    // Adds [p_count] bytes for the caller to fill and gives where they
    // start; null when they do not fit.
    [[nodiscard]] byte_t *Extend(uint64_t p_count) { return p_count <= UINT32_MAX ? m_bytes.Extend(size_t(p_count)) : nullptr; }
    [[nodiscard]] bool AppendByte(byte_t p_byte) { return m_bytes.Push(p_byte); }
    // Appends [p_count] copies of [p_byte].
    [[nodiscard]] bool AppendFill(byte_t p_byte, uint64_t p_count)
    {
        byte_t *t_start = Extend(p_count);
        if (t_start == nullptr)
            return false;
        if (p_count != 0)
            memset(t_start, p_byte, size_t(p_count));
        return true;
    }

    byte_t *Bytes() { return m_bytes.Data(); }
    uindex_t Length() const { return uindex_t(m_bytes.Count()); }

    // The bytes as a new data value; the buffer is empty afterwards.
    [[nodiscard]] bool TakeAsData(TsDataRef &r_data)
    {
        if (m_bytes.Data() == nullptr)
            return TsDataCreateWithBytes(nullptr, 0, r_data);
        if (!TsDataCreateWithBytesAndRelease(m_bytes.Data(), Length(), r_data))
            return false;
        size_t t_count;
        m_bytes.Take(t_count); // the data value owns the block now
        return true;
    }
    // The bytes as native text; the buffer is empty afterwards.
    [[nodiscard]] bool TakeAsNativeString(TsStringRef &r_string)
    {
        if (m_bytes.Data() == nullptr)
            return TsStringCreateWithNativeChars(nullptr, 0, r_string);
        if (!TsStringCreateWithNativeCharsAndRelease(reinterpret_cast<char_t *>(m_bytes.Data()), Length(), r_string))
            return false;
        size_t t_count;
        m_bytes.Take(t_count); // the string owns the block now
        return true;
    }

private:
    // Never more bytes than a data value or string can hold.
    TsGrowableArray<byte_t> m_bytes{UINT32_MAX};
};

#endif
