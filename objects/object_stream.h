// Object streams: the buffered big-endian writer and reader of the extended
// blocks of stack-file records and of the legacy array form. Both stage
// their bytes in one 16 KB buffer so that a block costs one file call per
// 16 KB. Inside a block each part opens with a tag giving its flags and
// length, so that a reader can step over parts it does not know.

#ifndef TS_OBJECTS_OBJECT_STREAM_H
#define TS_OBJECTS_OBJECT_STREAM_H

#include "foundation/foundation.h"
#include "script/geometry_types.h"
#include "system/system.h"

#include <cstdint>

constexpr uint32_t kTsObjectStreamBufferSize = 16384;

// Tags: flags up to 0xFF with a length up to this fit the 4-byte form; any
// other tag takes 8 bytes (lengths up to 0x7FFFFFFF, 32-bit flags).
constexpr uint32_t kTsObjectStreamShortTagMaxLength = 0x7FFFFF;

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
    IO_stat WriteU16(uint16_t p_value);
    IO_stat WriteU32(uint32_t p_value);
    IO_stat WriteU64(uint64_t p_value);
    // IEEE 754 values, most significant byte first.
    IO_stat WriteFloat32(float p_value);
    IO_stat WriteFloat64(double p_value);
    // Red, green, blue as big-endian u16.
    IO_stat WriteColor(const TsColor &p_color);
    // The tag of a part holding [p_length] bytes after the tag: 4 bytes when
    // [p_flags] <= 0xFF and [p_length] <= 0x7FFFFF, else 8. IO_ERROR for a
    // length the long form cannot hold (above 0x7FFFFFFF).
    IO_stat WriteTag(uint32_t p_flags, uint32_t p_length);
    // With [p_unicode] a big-endian u32 count of UTF-8 bytes, then the bytes;
    // without, the native characters and a zero byte (null or empty: the
    // zero byte alone). A native text stops at its first zero character, as
    // a reader would see it.
    IO_stat WriteStringRefNew(TsStringRef p_string, bool p_unicode);
    IO_stat WriteNameRefNew(TsNameRef p_name, bool p_unicode);
    // The number of bytes WriteStringRefNew writes for [p_string]; record
    // writers add these up into their tag lengths.
    static uint32_t MeasureStringRefNew(TsStringRef p_string, bool p_unicode);

private:
    TsSystemFileHandle *m_handle;
    uint8_t *m_buffer;   // null when the constructor could not allocate it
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
    IO_stat ReadU16(uint16_t &r_value);
    IO_stat ReadS16(int16_t &r_value);
    IO_stat ReadU32(uint32_t &r_value);
    IO_stat ReadU64(uint64_t &r_value);
    IO_stat ReadFloat32(float &r_value);
    IO_stat ReadFloat64(double &r_value);
    // Sets the red, green and blue of [x_color].
    IO_stat ReadColor(TsColor &x_color);
    // The inverse of WriteTag; [r_size] is 4 or 8.
    IO_stat ReadTag(uint32_t &r_flags, uint32_t &r_length, uint32_t &r_size);
    // Remembers the read position for Skip.
    void Mark();
    // Moves to [p_count] bytes after the mark, stepping over what is not yet
    // read; IO_ERROR when the read position is already beyond that.
    IO_stat Skip(uint32_t p_count);
    // The inverse of TsObjectOutputStream::WriteStringRefNew; [r_string] is a
    // new immutable string. IO_ERROR when the bytes do not make a string.
    IO_stat ReadStringRefNew(TsStringRef &r_string, bool p_unicode);
    IO_stat ReadNameRefNew(TsNameRef &r_name, bool p_unicode);
    // A native string, its characters mapped through Tsisotranslations when
    // Tstranslatechars is set.
    IO_stat ReadTranslatedStringRef(TsStringRef &r_string);
    // Drops the rest of the block, leaving the file handle just after it.
    IO_stat Flush();

    bool IsUnicode() const { return m_unicode; }
    // The bytes of the block not yet read.
    uint64_t GetRemaining() const { return GetBytesLeft(); }

private:
    // The bytes of the block not yet read, buffered or in the file.
    uint64_t GetBytesLeft() const { return uint64_t(m_limit - m_frontier) + m_remaining; }

    TsSystemFileHandle *m_handle;
    uint8_t *m_buffer;    // allocated by the first Fill
    uint32_t m_frontier;  // the read position in the buffer
    uint32_t m_limit;     // the end of the buffered data
    int64_t m_mark;       // a buffer position; negative once refills moved past it
    uint32_t m_remaining; // bytes of the block still in the file
    bool m_unicode;
};

#endif
