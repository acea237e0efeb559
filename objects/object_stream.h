// Object streams: the buffered big-endian writer and reader of the extended
// blocks of stack-file records and of the legacy array form. Both stage
// their bytes in one 16 KB buffer so that a block costs one file call per
// 16 KB.

#ifndef TS_OBJECTS_OBJECT_STREAM_H
#define TS_OBJECTS_OBJECT_STREAM_H

#include "foundation/foundation.h"
#include "system/system.h"

#include <cstdint>

constexpr uint32_t kTsObjectStreamBufferSize = 16384;

// Writes to a file handle it does not own. Deleting the stream does not
// flush it: writers call Flush at the end of a record.
class TsObjectOutputStream
{
public:
    explicit TsObjectOutputStream(TsSystemFileHandle *p_handle);
    virtual ~TsObjectOutputStream();
    TsObjectOutputStream(const TsObjectOutputStream &) = delete;
    TsObjectOutputStream &operator=(const TsObjectOutputStream &) = delete;

    // Writes the buffered bytes to the file handle and empties the buffer.
    // [p_end] is not consulted.
    virtual IO_stat Flush(bool p_end);

    // Appends [p_count] bytes, flushing whenever the buffer fills; a failing
    // flush is returned.
    IO_stat Write(const void *p_bytes, uint32_t p_count);
    IO_stat WriteU8(uint8_t p_value);
    IO_stat WriteU32(uint32_t p_value);
    // The IEEE 754 double, most significant byte first.
    IO_stat WriteFloat64(double p_value);
    // With [p_unicode] a big-endian u32 count of UTF-8 bytes, then the bytes;
    // without, the native characters and a zero byte (null or empty: the
    // zero byte alone).
    IO_stat WriteStringRefNew(TsStringRef p_string, bool p_unicode);

private:
    TsSystemFileHandle *m_handle;
    uint8_t *m_buffer; // null when the constructor could not allocate it
    uint32_t m_frontier; // the write position in the buffer
};

// Reads one block of a known length from a file handle it does not own.
// Reading past the block gives IO_EOF.
class TsObjectInputStream
{
public:
    TsObjectInputStream(TsSystemFileHandle *p_handle, uint32_t p_length, bool p_unicode);
    virtual ~TsObjectInputStream();
    TsObjectInputStream(const TsObjectInputStream &) = delete;
    TsObjectInputStream &operator=(const TsObjectInputStream &) = delete;

    // Brings more of the block into the buffer, keeping the unread bytes;
    // IO_EOF when the block has no bytes left in the file.
    virtual IO_stat Fill();

    // Copies the next [p_count] bytes into [p_buffer], or skips them when it
    // is null.
    IO_stat Read(void *p_buffer, uint32_t p_count);
    IO_stat ReadU8(uint8_t &r_value);
    IO_stat ReadU32(uint32_t &r_value);
    IO_stat ReadFloat64(double &r_value);
    // The inverse of TsObjectOutputStream::WriteStringRefNew; [r_string] is a
    // new immutable string. IO_ERROR when the bytes do not make a string.
    IO_stat ReadStringRefNew(TsStringRef &r_string, bool p_unicode);
    // Drops the rest of the block, leaving the file handle just after it.
    IO_stat Flush();

    bool IsUnicode() const { return m_unicode; }

private:
    TsSystemFileHandle *m_handle;
    uint8_t *m_buffer;   // allocated by the first Fill
    uint32_t m_frontier; // the read position in the buffer
    uint32_t m_limit;    // the end of the buffered data
    uint32_t m_remaining; // bytes of the block still in the file
    bool m_unicode;
};

#endif
