// File handles: over stdio streams, memory blocks, memory-mapped files and
// caller-supplied callbacks, and the status-returning TsS_ wrappers over
// them. Every count and offset is checked before it is used.

#include "system/fault_points.h"
#include "system/system-private.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

// Gives each kind of byte source the same methods for reading, writing and positioning, which the
// TsS_ functions call and mostly turn into IO_stat values. Close first gives up what a handle
// holds and then ends here, where the destructor runs before the block is freed, so the pointer is
// dead afterwards. The read-ahead handle owns another handle whose position runs ahead of its own,
// and it settles that difference before it writes or moves. Seek directions are shared as well:
// positive counts from the start, zero from the current position, negative from the end.
void TsSystemFileHandleDestroy(TsSystemFileHandle *p_handle)
{
    p_handle->~TsSystemFileHandle();
    TsMemoryDelete(p_handle);
}

// [SECTION] Stdio handle

TsStdioFileHandle::TsStdioFileHandle(FILE *p_stream, bool p_is_device)
    : m_stream(p_stream), m_is_exhausted(false), m_is_device(p_is_device)
{
}

void TsStdioFileHandle::Close()
{
    if (m_stream != nullptr)
        fclose(m_stream);
    TsSystemFileHandleDestroy(this);
}

bool TsStdioFileHandle::IsExhausted()
{
    return m_is_exhausted;
}

// Loops until the request is filled, the stream ends or an error stops it. A short read at the end
// of the stream succeeds with the smaller count and marks the handle exhausted; a read that gets
// exactly the last bytes does not, so the end shows only at the next read.
bool TsStdioFileHandle::Read(void *p_buffer, uint32_t p_length, uint32_t &r_read)
{
    errno = 0;
    char *t_buffer = static_cast<char *>(p_buffer);
    uint32_t t_count = 0;
    while (t_count < p_length)
    {
        t_count += uint32_t(fread(t_buffer + t_count, 1, p_length - t_count, m_stream));
        if (t_count == p_length)
            break;

        if (feof(m_stream))
        {
            m_is_exhausted = true;
            r_read = t_count;
            return true;
        }
        m_is_exhausted = false;
        if (!ferror(m_stream))
            return false;

        // The error flag is sticky in stdio and would make a later short read look like a fresh
        // error. After EINTR the loop goes on from t_count, so bytes already read are kept.
        clearerr(m_stream);
        if (errno == EAGAIN)
        {
            // A non-blocking stream with no data yet.
            r_read = t_count;
            return true;
        }
        if (errno != EINTR)
            return false;
    }
    m_is_exhausted = false;
    r_read = p_length;
    return true;
}

bool TsStdioFileHandle::Write(const void *p_buffer, uint32_t p_length)
{
    // A whole call counts as one fault step whatever its length, and the step is passed before any
    // byte is written. Writes to a device are not counted.
    if (!m_is_device)
        return TsSystemFaultPointPass() && fwrite(p_buffer, 1, p_length, m_stream) == p_length;

    // A serial port takes what it can; keep writing until all is gone.
    const char *t_bytes = static_cast<const char *>(p_buffer);
    while (p_length > 0)
    {
        errno = 0;
        size_t t_written = fwrite(t_bytes, 1, p_length, m_stream);
        if (t_written == 0)
        {
            // EAGAIN means the device's queue is full for now, so the same bytes are tried again.
            // Any other error ends the call, though earlier rounds may already have sent part of
            // the data.
            if (errno != EAGAIN)
                return false;
            clearerr(m_stream);
            continue;
        }
        t_bytes += t_written;
        p_length -= uint32_t(t_written);
    }
    return true;
}

bool TsStdioFileHandle::Seek(int64_t p_offset, int p_dir)
{
    int t_whence = p_dir > 0 ? SEEK_SET : (p_dir < 0 ? SEEK_END : SEEK_CUR);
    return fseeko(m_stream, off_t(p_offset), t_whence) == 0;
}

// Cuts the file at the stream's current position, which is left where it was.
bool TsStdioFileHandle::Truncate()
{
    // Buffered bytes must reach the file first, or they would land beyond the
    // new end once flushed.
    if (fflush(m_stream) != 0)
        return false;
    off_t t_position = ftello(m_stream);
    if (t_position < 0)
        return false;
    return ftruncate(fileno(m_stream), t_position) == 0;
}

bool TsStdioFileHandle::Sync()
{
    if (m_stream == nullptr)
        return true;
    if (!TsSystemFaultPointPass())
        return false;
    off_t t_position = ftello(m_stream);
    if (t_position < 0)
        return false;
    // Seeking to the current position moves nothing, but C requires a positioning call between
    // reading and writing on an update stream. It also writes out buffered output.
    return fseeko(m_stream, t_position, SEEK_SET) == 0;
}

bool TsStdioFileHandle::Flush()
{
    if (m_stream == nullptr)
        return true;
    return TsSystemFaultPointPass() && fflush(m_stream) == 0;
}

bool TsStdioFileHandle::PutBack(char p_char)
{
    // Without the cast a byte of 0xFF in a signed char would become -1, which is EOF, and ungetc
    // would refuse it.
    return ungetc(static_cast<unsigned char>(p_char), m_stream) != EOF;
}

int64_t TsStdioFileHandle::Tell()
{
    return int64_t(ftello(m_stream));
}

void *TsStdioFileHandle::GetFilePointer()
{
    return m_stream;
}

// Asks the descriptor, so bytes still in the stream's write buffer are not counted. A failed fstat
// gives 0, the same answer as an empty file.
int64_t TsStdioFileHandle::GetFileSize()
{
    struct stat t_info;
    if (fstat(fileno(m_stream), &t_info) != 0)
        return 0;
    return int64_t(t_info.st_size);
}

bool TsStdioFileHandle::TakeBuffer(void *&r_buffer, size_t &r_length)
{
    return false;
}

// [SECTION] Memory handle

TsMemoryFileHandle::TsMemoryFileHandle(const void *p_bytes, uint32_t p_length)
    : m_buffer(static_cast<char *>(const_cast<void *>(p_bytes))), m_pointer(0), m_length(p_length), m_capacity(0)
{
    m_memory = this;
}

// Starts with no block; the first write that has bytes allocates one, and the handle then owns it.
TsMemoryFileHandle::TsMemoryFileHandle()
    : m_buffer(nullptr), m_pointer(0), m_length(0), m_capacity(0)
{
    m_memory = this;
}

void TsMemoryFileHandle::Close()
{
    // Capacity doubles as the mark of ownership: it is 0 for a borrowed block, which must not be
    // freed here.
    if (m_capacity != 0)
        TsMemoryDeallocate(m_buffer);
    TsSystemFileHandleDestroy(this);
}

// True as soon as the position reaches the length, even when the last read was filled completely.
// A stdio handle says so only after a read that fell short.
bool TsMemoryFileHandle::IsExhausted()
{
    return m_pointer == m_length;
}

bool TsMemoryFileHandle::Read(void *p_buffer, uint32_t p_length, uint32_t &r_read)
{
    // Cannot wrap, because the position never passes the length: Seek refuses such a target, and
    // Write raises the length along with the position.
    uint32_t t_available = m_length - m_pointer;
    uint32_t t_count = p_length < t_available ? p_length : t_available;
    if (t_count != 0)
        memcpy(p_buffer, m_buffer + m_pointer, t_count);
    m_pointer += t_count;
    r_read = t_count;
    return true;
}

bool TsMemoryFileHandle::Write(const void *p_buffer, uint32_t p_length)
{
    // A block that is present with no capacity is the caller's, read-only.
    if (m_buffer != nullptr && m_capacity == 0)
        return false;

    // Summed in 64 bits, since position plus length can pass the 32-bit range.
    uint64_t t_end = uint64_t(m_pointer) + p_length;
    if (t_end > m_capacity)
    {
        // Grow in 4096-byte steps, always strictly past what is needed.
        uint64_t t_new_capacity = (t_end + 4096) & ~uint64_t(4095);
        if (t_new_capacity > UINT32_MAX)
            return false;
        void *t_new_buffer = nullptr;
        if (m_buffer == nullptr)
        {
            if (!TsMemoryAllocate(size_t(t_new_capacity), t_new_buffer))
                return false;
        }
        else if (!TsMemoryReallocate(m_buffer, size_t(t_new_capacity), t_new_buffer))
            return false;
        // Stored only after the allocation succeeded, so a failed growth leaves the old block,
        // position and length as they were.
        m_buffer = static_cast<char *>(t_new_buffer);
        m_capacity = uint32_t(t_new_capacity);
    }

    if (p_length != 0)
        memcpy(m_buffer + m_pointer, p_buffer, p_length);
    m_pointer = uint32_t(t_end);
    // Overwriting in the middle leaves the length alone; only a write past the old end extends it.
    if (m_pointer > m_length)
        m_length = m_pointer;
    return true;
}

// Targets from 0 up to and including the length are accepted, and a refused one leaves the
// position unchanged. With a length of 10, an offset of -4 from the end gives 6, while 1 from the
// end is refused, so no gap of unset bytes can arise.
bool TsMemoryFileHandle::Seek(int64_t p_offset, int p_dir)
{
    int64_t t_base = p_dir == 0 ? int64_t(m_pointer) : (p_dir < 0 ? int64_t(m_length) : 0);
    int64_t t_position;
    if (__builtin_add_overflow(t_base, p_offset, &t_position))
        return false;
    if (t_position < 0 || t_position > int64_t(m_length))
        return false;
    m_pointer = uint32_t(t_position);
    return true;
}

bool TsMemoryFileHandle::Truncate()
{
    if (m_buffer != nullptr && m_capacity == 0)
        return false;
    // Only the length shrinks. The capacity stays, so later writes can reuse the space.
    m_length = m_pointer;
    return true;
}

bool TsMemoryFileHandle::Sync()
{
    return true;
}

bool TsMemoryFileHandle::Flush()
{
    return true;
}

// Only steps back one byte: p_char is neither compared nor stored, so the next read gives what the
// block holds there. That lets it work on a read-only block too.
bool TsMemoryFileHandle::PutBack(char p_char)
{
    if (m_pointer == 0)
        return false;
    m_pointer -= 1;
    return true;
}

int64_t TsMemoryFileHandle::Tell()
{
    return m_pointer;
}

void *TsMemoryFileHandle::GetFilePointer()
{
    return m_buffer;
}

int64_t TsMemoryFileHandle::GetFileSize()
{
    return m_length;
}

bool TsMemoryFileHandle::TakeBuffer(void *&r_buffer, size_t &r_length)
{
    // Only a block the handle owns can be handed over: the caller's block of
    // a read-only handle is not the handle's to give away or resize.
    if (m_buffer == nullptr || m_capacity == 0)
        return false;

    void *t_buffer = m_buffer;
    // Trims the spare capacity, so that the caller gets a block of the content's length. If this
    // fails, the handle still owns its block.
    if (!TsMemoryReallocate(m_buffer, m_length, t_buffer))
        return false;
    r_buffer = t_buffer;
    r_length = m_length;
    // With block and capacity cleared, Close has nothing to free, and a later write would start a
    // new block.
    m_buffer = nullptr;
    m_pointer = 0;
    m_length = 0;
    m_capacity = 0;
    return true;
}

// [SECTION] Memory-mapped handle

TsMemoryMappedFileHandle::TsMemoryMappedFileHandle(int p_fd, void *p_address, uint32_t p_length)
    : TsMemoryFileHandle(p_address, p_length), m_fd(p_fd), m_address(p_address), m_mapped_length(p_length)
{
}

// The handle owns both the mapping and the descriptor. The base Close is not called, because it
// would destroy the handle itself.
void TsMemoryMappedFileHandle::Close()
{
    munmap(m_address, m_mapped_length);
    close(m_fd);
    if (m_capacity != 0)
        TsMemoryDeallocate(m_buffer);
    TsSystemFileHandleDestroy(this);
}

// [SECTION] Custom handle

TsCustomFileHandle::TsCustomFileHandle(const TsFakeOpenCallbacks *p_callbacks, void *p_context)
    : m_context(p_context), m_callbacks(p_callbacks), m_is_exhausted(false)
{
}

void TsCustomFileHandle::Close()
{
    TsSystemFileHandleDestroy(this);
}

bool TsCustomFileHandle::IsExhausted()
{
    return m_is_exhausted;
}

// When the callback reports IO_EOF the call returns false and leaves r_read unset; IsExhausted
// then tells the end from an error, which clears the flag.
bool TsCustomFileHandle::Read(void *p_buffer, uint32_t p_length, uint32_t &r_read)
{
    if (m_callbacks == nullptr || m_callbacks->read == nullptr)
        return false;
    uint32_t t_count = 0;
    IO_stat t_status = m_callbacks->read(m_context, p_buffer, p_length, t_count);
    if (t_status == IO_EOF)
    {
        m_is_exhausted = true;
        return false;
    }
    m_is_exhausted = false;
    if (t_status != IO_NORMAL)
        return false;
    // A callback that claims more than was asked for is held to the request, so callers never
    // count past their buffer.
    r_read = t_count > p_length ? p_length : t_count;
    return true;
}

bool TsCustomFileHandle::Write(const void *p_buffer, uint32_t p_length)
{
    return false;
}

bool TsCustomFileHandle::Seek(int64_t p_offset, int p_dir)
{
    if (m_callbacks == nullptr)
        return false;
    if (p_dir > 0)
        return m_callbacks->seek_set != nullptr && m_callbacks->seek_set(m_context, p_offset) == IO_NORMAL;
    if (p_dir == 0)
        return m_callbacks->seek_cur != nullptr && m_callbacks->seek_cur(m_context, p_offset) == IO_NORMAL;
    // Seeking from the end is refused, as the callbacks used here offer only the other two
    // directions.
    return false;
}

bool TsCustomFileHandle::Truncate()
{
    return false;
}

// Succeeds with nothing to do, since Write takes no bytes.
bool TsCustomFileHandle::Sync()
{
    return true;
}

bool TsCustomFileHandle::Flush()
{
    return true;
}

bool TsCustomFileHandle::PutBack(char p_char)
{
    return false;
}

int64_t TsCustomFileHandle::Tell()
{
    if (m_callbacks == nullptr || m_callbacks->tell == nullptr)
        return 0;
    return m_callbacks->tell(m_context);
}

void *TsCustomFileHandle::GetFilePointer()
{
    return nullptr;
}

int64_t TsCustomFileHandle::GetFileSize()
{
    return 0;
}

bool TsCustomFileHandle::TakeBuffer(void *&r_buffer, size_t &r_length)
{
    return false;
}

// [SECTION] Opening descriptors

TsSystemFileHandle *TsLinuxDesktop::OpenFd(uint32_t p_fd, uint32_t p_mode)
{
    // Indexed by p_mode, so the order of the strings has to follow the mode values. fdopen does
    // not truncate, not even for "wb": the file keeps its content.
    static const char *const s_modes[] = {"rb", "wb", "r+b", "ab"};
    // The upper bound on the descriptor keeps the cast to int below from turning negative.
    if (p_mode > kTsOpenModeAppend || p_fd > uint32_t(INT32_MAX))
        return nullptr;

    // The handle's block first, so that a failure leaves the caller's
    // descriptor open.
    void *t_block = nullptr;
    if (!TsMemoryNew(sizeof(TsStdioFileHandle), t_block))
        return nullptr;
    FILE *t_stream = fdopen(int(p_fd), s_modes[p_mode]);
    if (t_stream == nullptr)
    {
        TsMemoryDelete(t_block);
        return nullptr;
    }
    // Unbuffered, so each write reaches the descriptor at once. setvbuf has to come before any
    // other operation on the stream.
    if (p_mode == kTsOpenModeWrite)
        setvbuf(t_stream, nullptr, _IONBF, 0);
    // From here the handle owns the descriptor: closing the handle closes the stream and the
    // descriptor with it.
    return new (t_block) TsStdioFileHandle(t_stream, false);
}

// [SECTION] Read-ahead handle

// The size of one fill of the read-ahead; reads of at least this many bytes
// go straight to the handle underneath.
static const uint32_t kTsReadAheadBlock = 65536;

// Takes over p_inner, which Close will close. The bytes from m_start up to m_end in m_data are
// those read from the inner handle but not yet passed on, so the inner position is ahead by m_end
// - m_start.
TsReadAheadFileHandle::TsReadAheadFileHandle(TsSystemFileHandle *p_inner)
    : m_inner(p_inner), m_block(nullptr), m_data(nullptr), m_start(0), m_end(0), m_exhausted(false)
{
    m_ahead = this;
}

TsReadAheadFileHandle::~TsReadAheadFileHandle()
{
    // Frees only the handle's own block. m_data may point into the inner handle's memory, which
    // Close has already given up by then.
    TsMemoryDeallocate(m_block);
}

void TsReadAheadFileHandle::Close()
{
    m_inner->Close();
    TsSystemFileHandleDestroy(this);
}

// Empties the window and moves the inner handle back to the position the reader sees. After a fill
// of 65536 bytes of which 100 were read, it seeks by -65436. With nothing unread it does not seek,
// so it also succeeds on a handle that cannot.
bool TsReadAheadFileHandle::Settle()
{
    uint32_t t_unread = m_end - m_start;
    m_start = m_end = 0;
    m_exhausted = false;
    return t_unread == 0 || m_inner->Seek(-int64_t(t_unread), 0);
}

bool TsReadAheadFileHandle::IsExhausted()
{
    return m_exhausted;
}

// Serves what is left in the window first and then the rest. With 100 bytes unread and 300 asked
// for, it copies 100, fills the block, copies 200 more and leaves m_start at 200.
bool TsReadAheadFileHandle::Read(void *p_buffer, uint32_t p_length, uint32_t &r_read)
{
    uint8_t *t_buffer = static_cast<uint8_t *>(p_buffer);
    uint32_t t_done = std::min(p_length, m_end - m_start);
    if (t_done != 0)
        memcpy(t_buffer, m_data + m_start, t_done);
    m_start += t_done;
    r_read = t_done;
    m_exhausted = false;
    if (t_done == p_length)
        return true;

    // The block is used up: a large rest goes straight into the caller's
    // buffer, a small one through a new fill.
    uint32_t t_rest = p_length - t_done;
    // Allocated at the first small read, so a handle that sees only large reads never needs it. If
    // allocation fails, reading goes on without read-ahead.
    if (m_block == nullptr && t_rest < kTsReadAheadBlock)
    {
        void *t_block = nullptr;
        if (TsMemoryAllocate(kTsReadAheadBlock, t_block))
            m_block = static_cast<uint8_t *>(t_block);
    }
    uint32_t t_count = 0;
    if (t_rest >= kTsReadAheadBlock || m_block == nullptr)
    {
        bool t_read = m_inner->Read(t_buffer + t_done, t_rest, t_count);
        r_read += t_count;
        // A memory handle is exhausted once its position meets its length, even after a full read,
        // so the shortfall has to be tested as well.
        m_exhausted = t_count < t_rest && m_inner->IsExhausted();
        return t_read;
    }
    m_start = m_end = 0;
    // Over a block in memory (a mapped file) a whole block is read in place,
    // with no copy; a shorter rest is copied as from any handle.
    TsMemoryFileHandle *t_memory = m_inner->GetMemoryHandle();
    const uint8_t *t_in_place = nullptr;
    if (t_memory != nullptr && t_memory->TakeBytes(kTsReadAheadBlock, t_in_place))
    {
        m_data = t_in_place;
        t_count = kTsReadAheadBlock;
    }
    else
    {
        m_data = m_block;
        // When the fill fails, r_read still counts the bytes copied from the old window, and the
        // new window is empty.
        if (!m_inner->Read(m_block, kTsReadAheadBlock, t_count))
            return false;
    }
    m_end = t_count;
    uint32_t t_take = std::min(t_rest, t_count);
    memcpy(t_buffer + t_done, m_data, t_take);
    m_start = t_take;
    r_read += t_take;
    // As a plain stream says: the end was met only by a read it cut short.
    m_exhausted = t_take < t_rest && m_inner->IsExhausted();
    return true;
}

bool TsReadAheadFileHandle::Write(const void *p_buffer, uint32_t p_length)
{
    // Without settling, the bytes would land after everything read ahead instead of at the
    // reader's position. It also empties the window, which the write could make stale.
    return Settle() && m_inner->Write(p_buffer, p_length);
}

bool TsReadAheadFileHandle::Seek(int64_t p_offset, int p_dir)
{
    return Settle() && m_inner->Seek(p_offset, p_dir);
}

bool TsReadAheadFileHandle::Truncate()
{
    return Settle() && m_inner->Truncate();
}

bool TsReadAheadFileHandle::Sync()
{
    // Bytes still read ahead mean nothing was written since the fill: the
    // block is what the file holds.
    if (m_start != m_end)
        return true;
    // With nothing unread, Settle would not seek before a following write, so the inner handle has
    // to make the switch between reading and writing itself.
    return m_inner->Sync();
}

bool TsReadAheadFileHandle::Flush()
{
    return Settle() && m_inner->Flush();
}

bool TsReadAheadFileHandle::PutBack(char p_char)
{
    // The window holds no byte before the position, so the step back has to happen in the inner
    // handle.
    if (m_start == 0)
        return Settle() && m_inner->PutBack(p_char);
    if (m_data[m_start - 1] == uint8_t(p_char))
    {
        // The byte taken back is the one there: no write, so that bytes read
        // in place are never written.
        m_start--;
        m_exhausted = false;
        return true;
    }
    // m_block exists here, because a window is filled only once it has been allocated. The copy
    // keeps the offsets, so m_start and m_end stay valid.
    if (m_data != m_block)
    {
        // Another byte goes into a copy of the block.
        memcpy(m_block, m_data, m_end);
        m_data = m_block;
    }
    m_block[--m_start] = uint8_t(p_char);
    m_exhausted = false;
    return true;
}

int64_t TsReadAheadFileHandle::Tell()
{
    int64_t t_position = m_inner->Tell();
    // After a fill of 65536 bytes with 100 read, this gives 65536 - 65436 = 100. A negative
    // answer, from a stream without a position, is passed on unchanged.
    return t_position < 0 ? t_position : t_position - int64_t(m_end - m_start);
}

void *TsReadAheadFileHandle::GetFilePointer()
{
    // Whoever takes the stream reads it from the position.
    Settle();
    return m_inner->GetFilePointer();
}

int64_t TsReadAheadFileHandle::GetFileSize()
{
    return m_inner->GetFileSize();
}

bool TsReadAheadFileHandle::TakeBuffer(void *&r_buffer, size_t &r_length)
{
    // Settling empties the window first, so m_data is not read again after the inner block has
    // moved or changed owner.
    return Settle() && m_inner->TakeBuffer(r_buffer, r_length);
}

// [SECTION] Function layer

TsSystemFileHandle *TsS_fakeopen(const void *p_bytes, uint32_t p_length)
{
    // A null block is accepted only with a length of 0, as an empty file.
    if (p_bytes == nullptr && p_length != 0)
        return nullptr;
    return TsSystemFileHandleCreate<TsMemoryFileHandle>(p_bytes, p_length);
}

TsSystemFileHandle *TsS_fakeopenwrite()
{
    return TsSystemFileHandleCreate<TsMemoryFileHandle>();
}

TsSystemFileHandle *TsS_fakeopencustom(const TsFakeOpenCallbacks *p_callbacks, void *p_context)
{
    return TsSystemFileHandleCreate<TsCustomFileHandle>(p_callbacks, p_context);
}

// The returned handle replaces p_handle: the caller goes on with it and closes only it, since that
// closes the inner one. If the wrapper cannot be created, p_handle itself comes back and reading
// works without read-ahead.
TsSystemFileHandle *TsS_readahead(TsSystemFileHandle *p_handle)
{
    if (p_handle == nullptr)
        return nullptr;
    TsSystemFileHandle *t_ahead = TsSystemFileHandleCreate<TsReadAheadFileHandle>(p_handle);
    return t_ahead != nullptr ? t_ahead : p_handle;
}

void TsS_close(TsSystemFileHandle *p_handle)
{
    if (p_handle != nullptr)
        p_handle->Close();
}

// Closes the handle whether or not the buffer could be taken, so it must not be used after either
// result. On IO_NORMAL the block belongs to the caller.
IO_stat TsS_closetakingbuffer(TsSystemFileHandle *p_handle, void *&r_buffer, size_t &r_length)
{
    if (p_handle == nullptr)
        return IO_ERROR;
    bool t_taken = p_handle->TakeBuffer(r_buffer, r_length);
    p_handle->Close();
    return t_taken ? IO_NORMAL : IO_ERROR;
}

// All or nothing in its result: a short read is an error even at the end of the file, though the
// bytes that were there are already in the buffer and the position has moved.
IO_stat TsS_readfixedthrough(void *p_buffer, uint32_t p_length, TsSystemFileHandle *p_handle)
{
    if (Tsabortscript || p_buffer == nullptr || p_handle == nullptr)
        return IO_ERROR;
    uint32_t t_count = 0;
    if (!p_handle->Read(p_buffer, p_length, t_count) || t_count != p_length)
        return IO_ERROR;
    return IO_NORMAL;
}

IO_stat TsS_readall(void *p_buffer, uint32_t p_length, TsSystemFileHandle *p_handle, uint32_t &r_count)
{
    if (Tsabortscript || p_buffer == nullptr || p_handle == nullptr)
        return IO_ERROR;
    if (!p_handle->Read(p_buffer, p_length, r_count))
        return IO_ERROR;
    // IO_EOF can come with data, so r_count has to be used in both cases. Reading exactly the last
    // bytes gives IO_EOF from a memory handle but IO_NORMAL from a plain stream.
    return p_handle->IsExhausted() ? IO_EOF : IO_NORMAL;
}

IO_stat TsS_write(const void *p_bytes, uint32_t p_size, uint32_t p_count, TsSystemFileHandle *p_handle)
{
    if (p_handle == nullptr)
        return IO_ERROR;
    // Writing to standard input is accepted and dropped.
    if (p_handle == IO_stdin)
        return IO_NORMAL;
    // Multiplied in 64 bits: 65536 items of 65536 bytes would wrap to 0 in 32 bits and pass as an
    // empty write.
    uint64_t t_length = uint64_t(p_size) * p_count;
    if (t_length > UINT32_MAX)
        return IO_ERROR;
    return p_handle->Write(p_bytes, uint32_t(t_length)) ? IO_NORMAL : IO_ERROR;
}

// Writes at an absolute offset and puts the position back. A handle that cannot tell its position
// is refused before anything is written.
IO_stat TsS_writeat(const void *p_bytes, uint32_t p_length, int64_t p_offset, TsSystemFileHandle *p_handle)
{
    if (p_handle == nullptr)
        return IO_ERROR;
    int64_t t_old_position = p_handle->Tell();
    if (t_old_position < 0 || !p_handle->Seek(p_offset, 1))
        return IO_ERROR;
    bool t_written = p_handle->Write(p_bytes, p_length);
    // The seek comes first in the condition, so the old position is restored even when the write
    // failed.
    if (!p_handle->Seek(t_old_position, 1) || !t_written)
        return IO_ERROR;
    return IO_NORMAL;
}

IO_stat TsS_seek_set(TsSystemFileHandle *p_handle, int64_t p_offset)
{
    return p_handle->Seek(p_offset, 1) ? IO_NORMAL : IO_ERROR;
}

IO_stat TsS_seek_cur(TsSystemFileHandle *p_handle, int64_t p_offset)
{
    return p_handle->Seek(p_offset, 0) ? IO_NORMAL : IO_ERROR;
}

IO_stat TsS_seek_end(TsSystemFileHandle *p_handle, int64_t p_offset)
{
    return p_handle->Seek(p_offset, -1) ? IO_NORMAL : IO_ERROR;
}

IO_stat TsS_putback(char p_char, TsSystemFileHandle *p_handle)
{
    return p_handle->PutBack(p_char) ? IO_NORMAL : IO_ERROR;
}

int64_t TsS_tell(TsSystemFileHandle *p_handle)
{
    return p_handle->Tell();
}

int64_t TsS_fsize(TsSystemFileHandle *p_handle)
{
    return p_handle->GetFileSize();
}

// A stream with no position (a pipe) is at its end when a read met its end,
// or when nothing is buffered and its writer has gone leaving nothing to
// read.
static bool TsS_stream_drained(TsSystemFileHandle *p_handle)
{
    if (p_handle->IsExhausted())
        return true;
    // Only a stream can say; the file pointer of any other kind of handle is
    // no stream.
    TsStdioFileHandle *t_stdio = dynamic_cast<TsStdioFileHandle *>(p_handle);
    // Null for a handle of another kind, including a read-ahead handle over a stream, and the
    // answer is then false.
    FILE *t_stream = t_stdio != nullptr ? static_cast<FILE *>(t_stdio->GetFilePointer()) : nullptr;
    if (t_stream == nullptr)
        return false;
#ifdef __GLIBC__
    // Bytes waiting in the stdio buffer are invisible to poll, so they have to be ruled out first.
    if (t_stream->_IO_read_ptr < t_stream->_IO_read_end)
        return false;
#else
    return false;
#endif
    struct pollfd t_poll = {fileno(t_stream), POLLIN, 0};
    int t_ready;
    do
        t_ready = poll(&t_poll, 1, 0);
    while (t_ready < 0 && errno == EINTR);
    // POLLHUP together with POLLIN means the writer has gone but left bytes to read, which is not
    // the end yet. The zero timeout above keeps the question from blocking.
    return t_ready == 1 && (t_poll.revents & POLLIN) == 0 && (t_poll.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// Where there is a position, it is compared with the size, so an empty file is at its end before
// any read.
bool TsS_eof(TsSystemFileHandle *p_handle)
{
    int64_t t_position = p_handle->Tell();
    if (t_position < 0)
        return TsS_stream_drained(p_handle);
    return t_position == p_handle->GetFileSize();
}

IO_stat TsS_sync(TsSystemFileHandle *p_handle)
{
    return p_handle->Sync() ? IO_NORMAL : IO_ERROR;
}
