// The buffered object streams: big-endian values, reals and colours, the
// part tags, and the two string forms (native with a zero byte, or a counted
// UTF-8 run) over one 16 KB buffer, with the input side bounded by the
// length of its block.

#include "objects/object_stream.h"

#include "objects/stack_file_io.h"

#include <cstring>

// Counted UTF-8 runs are read in pieces of at most this many bytes, so that
// a count is paid for with bytes that are really there.
static const uint32_t kTsObjectStreamStringChunk = 65536;

// Native text of [p_string] as written: up to its first zero character.
// [r_chars] is a new block (null for an empty text) of [r_count] characters.
static bool TsObjectStreamNativeText(TsStringRef p_string, char_t *&r_chars, uindex_t &r_count)
{
    r_chars = nullptr;
    r_count = 0;
    // Null and empty strings count as success with a null block and a zero count, so callers tell
    // failure only by the returned bool.
    if (p_string == nullptr || TsStringIsEmpty(p_string))
        return true;
    char_t *t_chars = nullptr;
    uindex_t t_count = 0;
    if (!TsStringConvertToNative(p_string, t_chars, t_count))
        return false;
    // The zero byte is the terminator on disk, so text after an inner one would be taken by the
    // reader as the next field. Five characters with a zero at index 2 give a count of 2; the
    // block keeps its full size, and the caller frees it.
    const void *t_zero = memchr(t_chars, 0, t_count);
    if (t_zero != nullptr)
        t_count = uindex_t(static_cast<const char_t *>(t_zero) - t_chars);
    r_chars = t_chars;
    r_count = t_count;
    return true;
}

// [SECTION] Output

TsObjectOutputStream::TsObjectOutputStream(TsSystemFileHandle *p_handle)
    : m_handle(p_handle), m_buffer(nullptr), m_frontier(0)
{
    void *t_block = nullptr;
    // A failed allocation can't be reported from here. The buffer stays null, and the first Write
    // returns IO_ERROR instead.
    if (TsMemoryAllocate(kTsObjectStreamBufferSize, t_block))
        m_buffer = static_cast<uint8_t *>(t_block);
}

// Only the buffer is freed. Bytes still waiting in it are not written, so the owner must call
// Flush and check its result before destroying the stream.
TsObjectOutputStream::~TsObjectOutputStream()
{
    TsMemoryDeallocate(m_buffer);
}

IO_stat TsObjectOutputStream::Flush(bool p_end)
{
    if (m_frontier == 0)
        return IO_NORMAL;
    IO_stat t_stat = TsS_write(m_buffer, m_frontier, 1, m_handle);
    // The frontier goes back to zero even when the write failed, so those bytes are not offered
    // again. A caller that gets an error has to treat the whole output as failed.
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
        // The buffer is emptied only when more bytes arrive for a full one, so a write that ends
        // exactly at the edge leaves it full until the next Write or Flush. With 4 bytes free, a
        // 10-byte write copies 4, flushes, then copies the other 6.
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

IO_stat TsObjectOutputStream::WriteU16(uint16_t p_value)
{
    uint8_t t_bytes[2] = {uint8_t(p_value >> 8), uint8_t(p_value)};
    return Write(t_bytes, 2);
}

IO_stat TsObjectOutputStream::WriteU32(uint32_t p_value)
{
    uint8_t t_bytes[4] = {uint8_t(p_value >> 24), uint8_t(p_value >> 16), uint8_t(p_value >> 8), uint8_t(p_value)};
    return Write(t_bytes, 4);
}

IO_stat TsObjectOutputStream::WriteU64(uint64_t p_value)
{
    uint8_t t_bytes[8];
    // The shift runs from 56 down to 0, which puts the most significant byte first whatever the
    // machine's own byte order.
    for (int i = 0; i < 8; i++)
        t_bytes[i] = uint8_t(p_value >> (56 - 8 * i));
    return Write(t_bytes, 8);
}

IO_stat TsObjectOutputStream::WriteFloat32(float p_value)
{
    uint32_t t_bits;
    // The bits are copied, not converted, so the value goes through WriteU32 in the same byte
    // order as an integer and ReadFloat32 gets the identical pattern back.
    memcpy(&t_bits, &p_value, 4);
    return WriteU32(t_bits);
}

IO_stat TsObjectOutputStream::WriteFloat64(double p_value)
{
    uint64_t t_bits;
    memcpy(&t_bits, &p_value, 8);
    return WriteU64(t_bits);
}

IO_stat TsObjectOutputStream::WriteColor(const TsColor &p_color)
{
    // Red, green, blue, each most significant byte first.
    uint8_t t_bytes[6] = {uint8_t(p_color.red >> 8),  uint8_t(p_color.red),
                          uint8_t(p_color.green >> 8), uint8_t(p_color.green),
                          uint8_t(p_color.blue >> 8),  uint8_t(p_color.blue)};
    return Write(t_bytes, 6);
}

IO_stat TsObjectOutputStream::WriteTag(uint32_t p_flags, uint32_t p_length)
{
    // The short form is one word with the length above the low flag byte. Its top bit must stay
    // clear, because ReadTag takes a set top bit as the long form; the length limit therefore has
    // to fit in 23 bits.
    if (p_flags <= 0xFF && p_length <= kTsObjectStreamShortTagMaxLength)
        return WriteU32(p_length << 8 | p_flags);
    // The long form keeps 31 bits of length; more would be cut silently.
    if (p_length > 0x7FFFFFFF)
        return IO_ERROR;
    // The long form splits both values over two words: the first holds the low 23 bits of the
    // length and the low 8 of the flags, the second the remaining 8 and 24. Flags 0x1234 with
    // length 0x01000000 give 0x80000034 and 0x02000012.
    IO_stat t_stat = WriteU32(0x80000000 | (p_length & 0x7FFFFF) << 8 | (p_flags & 0xFF));
    if (t_stat != IO_NORMAL)
        return t_stat;
    return WriteU32(((p_length >> 23) & 0xFF) << 24 | ((p_flags >> 8) & 0xFFFFFF));
}

// The two forms are not interchangeable: the UTF-8 form starts with a four-byte count and can
// carry zero characters, while the native form has no count and ends at its first zero. The reader
// must be given the same [p_unicode]. Any change in the bytes written here must also be made in
// MeasureStringRefNew.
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

    char_t *t_chars = nullptr;
    uindex_t t_count = 0;
    if (!TsObjectStreamNativeText(p_string, t_chars, t_count))
        return IO_ERROR;
    // For an empty text the block is null and the count zero; Write then copies nothing, and the
    // terminator below is the whole field.
    IO_stat t_stat = Write(t_chars, t_count);
    TsMemoryDeallocate(t_chars);
    if (t_stat != IO_NORMAL)
        return t_stat;
    return WriteU8(0);
}

IO_stat TsObjectOutputStream::WriteNameRefNew(TsNameRef p_name, bool p_unicode)
{
    return WriteStringRefNew(p_name != nullptr ? TsNameGetString(p_name) : nullptr, p_unicode);
}

// Gives the number of bytes WriteStringRefNew would produce, without writing. A three-letter ASCII
// text measures 4 in native form (3 and the zero byte) and 7 in UTF-8 form (the 4-byte count and
// 3).
uint32_t TsObjectOutputStream::MeasureStringRefNew(TsStringRef p_string, bool p_unicode)
{
    if (p_string == nullptr || TsStringIsEmpty(p_string))
        return p_unicode ? 4 : 1;
    uindex_t t_count = 0;
    if (p_unicode)
    {
        char *t_utf8 = nullptr;
        // A failed conversion is not reported; the size of an empty string is returned.
        // WriteStringRefNew returns IO_ERROR when its own conversion fails, so errors show up
        // there.
        if (!TsStringConvertToUTF8(p_string, t_utf8, t_count))
            return 4;
        TsMemoryDeallocate(t_utf8);
        return t_count + 4;
    }
    // Native text: the characters up to the first zero one, as written.
    const char_t *t_native = TsStringGetNativeCharPtr(p_string);
    uindex_t t_length = TsStringGetLength(p_string);
    // When the string can hand out its native characters they are measured in place; only
    // otherwise is a converted copy made and freed again.
    if (t_native != nullptr)
    {
        const void *t_zero = memchr(t_native, 0, t_length);
        return (t_zero != nullptr ? uint32_t(static_cast<const char_t *>(t_zero) - t_native) : t_length) + 1;
    }
    char_t *t_chars = nullptr;
    if (!TsObjectStreamNativeText(p_string, t_chars, t_count))
        return 1;
    TsMemoryDeallocate(t_chars);
    return t_count + 1;
}

// [SECTION] Input

TsObjectInputStream::TsObjectInputStream(TsSystemFileHandle *p_handle, uint32_t p_length, bool p_unicode)
    : m_handle(p_handle), m_buffer(nullptr), m_frontier(0), m_limit(0), m_mark(0), m_remaining(p_length),
      m_unicode(p_unicode)
{
}

TsObjectInputStream::~TsObjectInputStream()
{
    TsMemoryDeallocate(m_buffer);
}

// Refills the window between m_frontier and m_limit. m_remaining counts the bytes of the block not
// yet taken from the file, so a read never goes past the block's end; once it is zero the result
// is IO_EOF, even if the file continues.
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

    // Unread bytes move to the front of the buffer. The callers here refill only when the window
    // is used up, so this is normally zero and the whole buffer is free for new data.
    uint32_t t_kept = m_limit - m_frontier;
    memmove(m_buffer, m_buffer + m_frontier, t_kept);
    // The mark shifts together with the frontier, so the distance between them, which Skip works
    // with, survives a refill.
    m_mark -= m_frontier;
    m_frontier = 0;
    m_limit = t_kept;

    uint32_t t_amount = kTsObjectStreamBufferSize - t_kept;
    if (t_amount > m_remaining)
        t_amount = m_remaining;
    IO_stat t_stat = TsS_readfixed(m_buffer + m_limit, t_amount, m_handle);
    if (t_stat != IO_NORMAL)
        return t_stat;
    // The limit and the remaining count change only after a successful read; a failed one leaves
    // an empty window rather than bytes that were never filled in.
    m_limit += t_amount;
    m_remaining -= t_amount;
    return IO_NORMAL;
}

// A null [p_buffer] consumes the bytes without storing them, which is how Skip moves forward. On
// failure part of the request may already have been consumed and copied.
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

IO_stat TsObjectInputStream::ReadU16(uint16_t &r_value)
{
    uint8_t t_bytes[2];
    IO_stat t_stat = Read(t_bytes, 2);
    if (t_stat != IO_NORMAL)
        return t_stat;
    // The result is set only when both bytes arrived, so on failure the caller's variable keeps
    // its earlier value.
    r_value = uint16_t(t_bytes[0] << 8 | t_bytes[1]);
    return IO_NORMAL;
}

IO_stat TsObjectInputStream::ReadS16(int16_t &r_value)
{
    uint16_t t_value = 0;
    IO_stat t_stat = ReadU16(t_value);
    if (t_stat == IO_NORMAL)
        r_value = int16_t(t_value);
    return t_stat;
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

IO_stat TsObjectInputStream::ReadU64(uint64_t &r_value)
{
    uint8_t t_bytes[8];
    IO_stat t_stat = Read(t_bytes, 8);
    if (t_stat != IO_NORMAL)
        return t_stat;
    uint64_t t_value = 0;
    for (int i = 0; i < 8; i++)
        t_value = t_value << 8 | t_bytes[i];
    r_value = t_value;
    return IO_NORMAL;
}

IO_stat TsObjectInputStream::ReadFloat32(float &r_value)
{
    uint32_t t_bits = 0;
    IO_stat t_stat = ReadU32(t_bits);
    if (t_stat == IO_NORMAL)
        memcpy(&r_value, &t_bits, 4);
    return t_stat;
}

IO_stat TsObjectInputStream::ReadFloat64(double &r_value)
{
    uint64_t t_bits = 0;
    IO_stat t_stat = ReadU64(t_bits);
    if (t_stat == IO_NORMAL)
        memcpy(&r_value, &t_bits, 8);
    return t_stat;
}

// The components are read straight into [x_color], so a failure partway leaves the ones already
// read replaced and the others as they were.
IO_stat TsObjectInputStream::ReadColor(TsColor &x_color)
{
    IO_stat t_stat = ReadU16(x_color.red);
    if (t_stat == IO_NORMAL)
        t_stat = ReadU16(x_color.green);
    if (t_stat == IO_NORMAL)
        t_stat = ReadU16(x_color.blue);
    return t_stat;
}

IO_stat TsObjectInputStream::ReadTag(uint32_t &r_flags, uint32_t &r_length, uint32_t &r_size)
{
    uint32_t t_first = 0;
    IO_stat t_stat = ReadU32(t_first);
    if (t_stat != IO_NORMAL)
        return t_stat;
    if ((t_first & 0x80000000) == 0)
    {
        r_flags = t_first & 0xFF;
        r_length = t_first >> 8;
        r_size = 4;
        return IO_NORMAL;
    }
    uint32_t t_second = 0;
    t_stat = ReadU32(t_second);
    if (t_stat != IO_NORMAL)
        return t_stat;
    // Shifting the second word left by 8 pushes its length byte out and leaves room for the low
    // flag byte. For 0x80000034 and 0x02000012 this gives 0x1234; the line below moves the length
    // byte down to bits 23 to 30 and gives 0x01000000.
    r_flags = t_second << 8 | (t_first & 0xFF);
    r_length = ((t_second >> 1) & 0x7F800000) | ((t_first >> 8) & 0x7FFFFF);
    // [r_size] is the number of bytes the tag itself took, 4 or 8, so a caller can account for it
    // separately from the length.
    r_size = 8;
    return IO_NORMAL;
}

void TsObjectInputStream::Mark()
{
    m_mark = m_frontier;
}

IO_stat TsObjectInputStream::Skip(uint32_t p_count)
{
    // [p_count] is measured from the mark, not from the current position. With the mark at 100 and
    // the frontier at 160, a count of 200 moves on by 140. The stream can't go back, so a target
    // already passed is an error. The mark itself stays where it was.
    int64_t t_distance = m_mark + int64_t(p_count) - int64_t(m_frontier);
    if (t_distance < 0)
        return IO_ERROR;
    // A distance beyond the block ends the block (IO_EOF) without reading on.
    if (uint64_t(t_distance) > GetBytesLeft())
        return IO_EOF;
    return Read(nullptr, uint32_t(t_distance));
}

// On success the caller owns the new string; on failure [r_string] is left unset.
IO_stat TsObjectInputStream::ReadStringRefNew(TsStringRef &r_string, bool p_unicode)
{
    if (p_unicode)
    {
        uint32_t t_count = 0;
        IO_stat t_stat = ReadU32(t_count);
        if (t_stat != IO_NORMAL)
            return t_stat;
        // The count can be no longer than what is left of the block.
        if (uint64_t(t_count) > GetBytesLeft())
            return IO_EOF;
        // The block's own length is outside input too: the bytes are taken
        // in pieces, so memory follows the bytes really read.
        uint8_t *t_bytes = nullptr;
        uint32_t t_read = 0;
        do
        {
            // A count of 150000 is read as 65536, 65536 and 18928 bytes. The loop tests at its
            // end, so a zero count makes one pass that reads nothing.
            uint32_t t_piece = t_count - t_read;
            if (t_piece > kTsObjectStreamStringChunk)
                t_piece = kTsObjectStreamStringChunk;
            void *t_grown = nullptr;
            if (!TsMemoryReallocate(t_bytes, size_t(t_read) + t_piece, t_grown))
            {
                t_stat = IO_ERROR;
                break;
            }
            t_bytes = static_cast<uint8_t *>(t_grown);
            t_stat = Read(t_bytes + t_read, t_piece);
            t_read += t_piece;
        } while (t_stat == IO_NORMAL && t_read < t_count);
        TsStringRef t_string = nullptr;
        if (t_stat == IO_NORMAL && !TsStringCreateWithBytes(t_bytes, t_count, kTsStringEncodingUTF8, false, t_string))
            t_stat = IO_ERROR;
        TsMemoryDeallocate(t_bytes);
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
        // Without a zero in the window, all of it is appended and the loop refills, so a text may
        // be longer than the buffer. A block that ends before the zero gives IO_EOF, and the
        // partial text is released below.
        uint32_t t_amount = t_zero != nullptr ? uint32_t(t_zero - t_start) : t_available;
        if (!TsStringAppendNativeChars(t_string, reinterpret_cast<const char_t *>(t_start), t_amount))
        {
            t_stat = IO_ERROR;
            break;
        }
        m_frontier += t_amount;
        if (t_zero != nullptr)
        {
            // Steps over the terminator, which is not part of the text, so the next read starts at
            // the following field.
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

IO_stat TsObjectInputStream::ReadNameRefNew(TsNameRef &r_name, bool p_unicode)
{
    TsStringRef t_string = nullptr;
    IO_stat t_stat = ReadStringRefNew(t_string, p_unicode);
    return IO_name_from_string(t_stat, t_string, r_name);
}

IO_stat TsObjectInputStream::ReadTranslatedStringRef(TsStringRef &r_string)
{
    TsStringRef t_string = nullptr;
    IO_stat t_stat = ReadStringRefNew(t_string, false);
    // The status is tested first because the string is still null after a failed read. With
    // translation off, or for an empty text, the string just read is handed over as it is.
    if (t_stat != IO_NORMAL || Tstranslatechars == 0 || TsStringIsEmpty(t_string))
    {
        if (t_stat == IO_NORMAL)
            r_string = t_string;
        return t_stat;
    }
    char_t *t_chars = nullptr;
    uindex_t t_count = 0;
    bool t_converted = TsStringConvertToNative(t_string, t_chars, t_count);
    TsValueRelease(t_string);
    if (!t_converted)
        return IO_ERROR;
    // The characters are changed in place and their count stays the same. The block passes to the
    // new string on success and is freed here only when creating it fails.
    IO_iso_to_mac(reinterpret_cast<char *>(t_chars), t_count);
    TsStringRef t_translated = nullptr;
    if (!TsStringCreateWithNativeCharsAndRelease(t_chars, t_count, t_translated))
    {
        TsMemoryDeallocate(t_chars);
        return IO_ERROR;
    }
    r_string = t_translated;
    return IO_NORMAL;
}

// Reads and discards what is left of the block, so that the file handle stands at its end. Fill
// may have read ahead of what callers consumed, so the handle's position means nothing to other
// readers before this. An earlier mark is lost.
IO_stat TsObjectInputStream::Flush()
{
    m_frontier = m_limit = 0;
    m_mark = 0;
    while (m_remaining > 0)
    {
        IO_stat t_stat = Fill();
        if (t_stat != IO_NORMAL)
            return t_stat;
        // The window is emptied after each refill; otherwise the next Fill would keep the unread
        // bytes and find no room for more.
        m_frontier = m_limit = 0;
    }
    return IO_NORMAL;
}
