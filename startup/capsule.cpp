// The project capsule reader: a queue of input blocks fed through a 4 KiB
// input buffer into a raw-deflate stream, whose output is read section by
// section through a custom file handle. Section lengths come from the
// stream and are never allocated: a body is streamed to the callback and
// whatever it leaves is read and dropped, so memory stays constant.

#include "startup/capsule.h"

#include "system/system.h"

#include <pthread.h>
#include <signal.h>
#include <zlib.h>

#include <cstring>

namespace
{

constexpr uint32_t kInputCapacity = 4096;
constexpr uint32_t kSkipChunk = 4096;
// The last four input bytes are kept from the decompressor (the stream
// ends before them); the buffer is compacted once fewer than this many
// bytes wait in it.
constexpr uint32_t kInputHeld = 4;
constexpr uint32_t kInputLow = 16;

// One queued piece of input: borrowed bytes or an owned open file.
struct CapsuleBlock
{
    CapsuleBlock *next;
    uint64_t remaining;         // bytes not yet taken
    const uint8_t *data;        // borrowed bytes, or null for a file block
    TsSystemFileHandle *file;   // the block's open file, or null
    uint64_t offset;            // where the next byte is, in the data or the file
};

} // namespace

struct TsCapsule
{
    CapsuleBlock *first; // the input queue, first in first out
    CapsuleBlock *last;
    bool finished;       // the last fill said no more input will come
    uint64_t queued;     // queued bytes not yet taken into the input buffer
    bool input_ended;    // the deflate stream ended, or the finished input is used up
    bool stream_ended;   // the deflate stream ended

    uint8_t *input;      // the input buffer, four-byte aligned in its use
    uint32_t input_fill;

    uint8_t header[8];   // the header of the next section, as far as read
    uint32_t header_fill;

    z_stream stream;
    md5_state_t md5;     // over every decompressed byte
    uint8_t digest[16];  // MD5 up to the end of the last completed section

    // The section being streamed.
    bool has_put_back;
    uint8_t last_byte;   // the last byte delivered, given again after a put-back
    uint64_t limit;      // the body length (rounded up to the padding when skipping)
    uint64_t position;   // body bytes delivered

    TsCapsuleCallback callback;
    void *context;
    TsCapsuleError error; // the first fault met in the data

    // Hashing beside the callback (TsCapsuleDigestHold and after).
    bool digest_holding;     // bytes read are counted, not hashed
    bool digest_broken;      // held bytes were not handed over as read
    uint64_t digest_held;    // bytes read while holding
    bool digest_running;     // the hashing thread has not been joined
    pthread_t digest_thread;
    const uint8_t *digest_bytes; // what the thread hashes
    uint64_t digest_length;
};

namespace
{

// Records [p_error] unless an earlier fault is already recorded; false.
bool CapsuleFail(TsCapsule *x_capsule, TsCapsuleError p_error)
{
    if (x_capsule->error == kTsCapsuleErrorNone)
        x_capsule->error = p_error;
    return false;
}

// md5_append takes an int: long runs go in pieces.
void CapsuleDigestBytes(md5_state_t &x_md5, const uint8_t *p_bytes, uint64_t p_length)
{
    constexpr uint64_t kPiece = uint64_t(1) << 30;
    while (p_length != 0)
    {
        uint64_t t_piece = p_length < kPiece ? p_length : kPiece;
        md5_append(&x_md5, p_bytes, int(t_piece));
        p_bytes += t_piece;
        p_length -= t_piece;
    }
}

// The hashing thread: touches nothing but the digest state and the bytes,
// which the capsule leaves alone until it joins.
void *CapsuleDigestThread(void *p_capsule)
{
    TsCapsule *t_capsule = static_cast<TsCapsule *>(p_capsule);
    CapsuleDigestBytes(t_capsule->md5, t_capsule->digest_bytes, t_capsule->digest_length);
    return nullptr;
}

void CapsuleDigestJoin(TsCapsule *x_capsule)
{
    if (!x_capsule->digest_running)
        return;
    pthread_join(x_capsule->digest_thread, nullptr);
    x_capsule->digest_running = false;
}

void CapsuleFreeFrontBlock(TsCapsule *x_capsule)
{
    CapsuleBlock *t_block = x_capsule->first;
    x_capsule->first = t_block->next;
    if (x_capsule->first == nullptr)
        x_capsule->last = nullptr;
    if (t_block->file != nullptr)
        TsS_close(t_block->file);
    TsMemoryDelete(t_block);
}

void CapsuleQueue(TsCapsule *x_capsule, CapsuleBlock *p_block)
{
    if (x_capsule->last != nullptr)
        x_capsule->last->next = p_block;
    else
        x_capsule->first = p_block;
    x_capsule->last = p_block;
    x_capsule->queued += p_block->remaining;
}

// Moves [p_count] queued bytes (no more than are queued) into [r_bytes].
bool CapsuleTakeInput(TsCapsule *x_capsule, uint8_t *r_bytes, uint32_t p_count)
{
    while (p_count > 0)
    {
        CapsuleBlock *t_block = x_capsule->first;
        uint32_t t_take = t_block->remaining < p_count ? uint32_t(t_block->remaining) : p_count;
        if (t_block->data != nullptr)
            memcpy(r_bytes, t_block->data + t_block->offset, t_take);
        else if (TsS_seek_set(t_block->file, int64_t(t_block->offset)) != IO_NORMAL ||
                 TsS_readfixed(r_bytes, t_take, t_block->file) != IO_NORMAL)
            return CapsuleFail(x_capsule, kTsCapsuleErrorReadFailed);
        t_block->offset += t_take;
        t_block->remaining -= t_take;
        x_capsule->queued -= t_take;
        r_bytes += t_take;
        p_count -= t_take;
        if (t_block->remaining == 0)
            CapsuleFreeFrontBlock(x_capsule);
    }
    return true;
}

// Decompresses up to [p_count] bytes into [r_bytes]; fewer at the end of
// the data (or of the input queued so far). Every byte produced goes into
// the running digest.
bool CapsuleRead(TsCapsule *x_capsule, void *r_bytes, uint32_t p_count, uint32_t &r_read)
{
    r_read = 0;
    if (p_count == 0)
        return true;
    z_stream &t_stream = x_capsule->stream;
    t_stream.next_out = static_cast<Bytef *>(r_bytes);
    t_stream.avail_out = p_count;
    for (;;)
    {
        int t_status = inflate(&t_stream, Z_NO_FLUSH);
        if (t_status == Z_STREAM_END)
            x_capsule->input_ended = x_capsule->stream_ended = true;
        else if (t_status != Z_OK && t_status != Z_BUF_ERROR) // Z_BUF_ERROR: no input yet
            return CapsuleFail(x_capsule, t_status == Z_MEM_ERROR ? kTsCapsuleErrorNoMemory : kTsCapsuleErrorNotDeflate);
        if (t_stream.avail_out == 0 || x_capsule->input_ended || x_capsule->queued < 4)
            break;

        // Refill the input buffer, keeping its four-byte alignment.
        uint32_t t_consumed = t_stream.next_in == nullptr ? 0 : uint32_t(t_stream.next_in - x_capsule->input);
        if (x_capsule->input_fill - t_consumed < kInputLow)
        {
            uint32_t t_shift = t_consumed & ~3u;
            memmove(x_capsule->input, x_capsule->input + t_shift, x_capsule->input_fill - t_shift);
            x_capsule->input_fill -= t_shift;
            t_consumed -= t_shift;
        }
        uint32_t t_space = kInputCapacity - x_capsule->input_fill;
        if (x_capsule->first != nullptr && t_space != 0)
        {
            uint32_t t_take = x_capsule->queued < t_space ? uint32_t(x_capsule->queued & ~uint64_t(3)) : t_space;
            if (!CapsuleTakeInput(x_capsule, x_capsule->input + x_capsule->input_fill, t_take))
                return false;
            x_capsule->input_fill += t_take;
            if (x_capsule->finished && t_take < t_space)
                x_capsule->input_ended = true;
        }
        t_stream.next_in = x_capsule->input + t_consumed;
        t_stream.avail_in =
            x_capsule->input_fill >= t_consumed + kInputHeld ? x_capsule->input_fill - t_consumed - kInputHeld : 0;
    }
    r_read = p_count - t_stream.avail_out;
    if (x_capsule->digest_holding)
    {
        x_capsule->digest_held += r_read;
        return true;
    }
    // Bytes are hashed in stream order: what the thread hashes comes first.
    CapsuleDigestJoin(x_capsule);
    md5_append(&x_capsule->md5, static_cast<const md5_byte_t *>(r_bytes), int(r_read));
    return true;
}

// [SECTION] The stream operations of a streamed section

IO_stat SectionRead(void *p_context, void *p_buffer, uint32_t p_count, uint32_t &r_read)
{
    TsCapsule *t_capsule = static_cast<TsCapsule *>(p_context);
    r_read = 0;
    if (p_count == 0)
        return IO_NORMAL;
    uint8_t *t_out = static_cast<uint8_t *>(p_buffer);
    uint32_t t_delivered = 0;
    if (t_capsule->has_put_back)
    {
        t_out[t_delivered++] = t_capsule->last_byte;
        t_capsule->has_put_back = false;
    }
    // The put-back byte stands at the position: the stream resumes after it,
    // and never passes the end of the body.
    uint64_t t_left = t_capsule->limit - (t_capsule->position + t_delivered);
    uint32_t t_want = p_count - t_delivered;
    if (t_left < t_want)
        t_want = uint32_t(t_left);
    uint32_t t_got = 0;
    if (!CapsuleRead(t_capsule, t_out + t_delivered, t_want, t_got))
        return IO_ERROR;
    // The data ended inside the body.
    if (t_got < t_want)
        CapsuleFail(t_capsule, kTsCapsuleErrorCutShort);
    t_delivered += t_got;
    if (t_delivered > 0)
        t_capsule->last_byte = t_out[t_delivered - 1];
    t_capsule->position += t_delivered;
    r_read = t_delivered;
    return IO_NORMAL;
}

int64_t SectionTell(void *p_context)
{
    return int64_t(static_cast<TsCapsule *>(p_context)->position);
}

// Forward only, within the body: what lies between is read and dropped.
IO_stat SectionSeekSet(void *p_context, int64_t p_offset)
{
    TsCapsule *t_capsule = static_cast<TsCapsule *>(p_context);
    if (p_offset < 0 || uint64_t(p_offset) < t_capsule->position)
        return IO_ERROR;
    if (uint64_t(p_offset) == t_capsule->position)
        return IO_NORMAL;
    if (uint64_t(p_offset) > t_capsule->limit)
        return IO_ERROR;
    uint64_t t_distance = uint64_t(p_offset) - t_capsule->position;
    if (t_capsule->has_put_back)
    {
        t_capsule->has_put_back = false;
        t_distance -= 1;
    }
    uint8_t t_scratch[kSkipChunk];
    while (t_distance > 0)
    {
        uint32_t t_piece = t_distance < kSkipChunk ? uint32_t(t_distance) : kSkipChunk;
        uint32_t t_got = 0;
        if (!CapsuleRead(t_capsule, t_scratch, t_piece, t_got))
            return IO_ERROR;
        if (t_got != t_piece)
        {
            CapsuleFail(t_capsule, kTsCapsuleErrorCutShort);
            return IO_ERROR;
        }
        // A put-back after the skip gives the byte before the target.
        t_capsule->last_byte = t_scratch[t_piece - 1];
        t_distance -= t_piece;
    }
    t_capsule->position = uint64_t(p_offset);
    return IO_NORMAL;
}

// Only one step back, over a byte that was delivered, and only once.
IO_stat SectionSeekCur(void *p_context, int64_t p_offset)
{
    TsCapsule *t_capsule = static_cast<TsCapsule *>(p_context);
    if (p_offset != -1 || t_capsule->has_put_back || t_capsule->position == 0)
        return IO_ERROR;
    t_capsule->has_put_back = true;
    t_capsule->position -= 1;
    return IO_NORMAL;
}

const TsFakeOpenCallbacks kSectionCallbacks = {SectionRead, SectionTell, SectionSeekSet, SectionSeekCur};

uint32_t ReadBigEndian32(const uint8_t *p_bytes)
{
    return uint32_t(p_bytes[0]) << 24 | uint32_t(p_bytes[1]) << 16 | uint32_t(p_bytes[2]) << 8 | uint32_t(p_bytes[3]);
}

// Reads the header of the next section into the header buffer, as far as
// [p_size] bytes; false on a decompression failure.
bool CapsuleReadHeader(TsCapsule *x_capsule, uint32_t p_size)
{
    if (x_capsule->header_fill >= p_size)
        return true;
    uint32_t t_got = 0;
    if (!CapsuleRead(x_capsule, x_capsule->header + x_capsule->header_fill, p_size - x_capsule->header_fill, t_got))
        return false;
    x_capsule->header_fill += t_got;
    return true;
}

} // namespace

bool TsCapsuleOpen(TsCapsuleCallback p_callback, void *p_context, TsCapsule *&r_capsule)
{
    TsCapsule *t_capsule;
    if (!TsMemoryNew(t_capsule))
        return false;
    void *t_input;
    if (!TsMemoryAllocate(kInputCapacity, t_input))
    {
        TsMemoryDelete(t_capsule);
        return false;
    }
    t_capsule->input = static_cast<uint8_t *>(t_input);
    if (inflateInit2(&t_capsule->stream, -MAX_WBITS) != Z_OK)
    {
        TsMemoryDeallocate(t_input);
        TsMemoryDelete(t_capsule);
        return false;
    }
    md5_init(&t_capsule->md5);
    t_capsule->callback = p_callback;
    t_capsule->context = p_context;
    r_capsule = t_capsule;
    return true;
}

void TsCapsuleClose(TsCapsule *p_capsule)
{
    if (p_capsule == nullptr)
        return;
    CapsuleDigestJoin(p_capsule);
    while (p_capsule->first != nullptr)
        CapsuleFreeFrontBlock(p_capsule);
    inflateEnd(&p_capsule->stream);
    TsMemoryDeallocate(p_capsule->input);
    TsMemoryDelete(p_capsule);
}

bool TsCapsuleFillNoCopy(TsCapsule *p_capsule, const void *p_bytes, uint32_t p_length, bool p_finished)
{
    if (p_length != 0)
    {
        CapsuleBlock *t_block;
        if (!TsMemoryNew(t_block))
            return false;
        t_block->remaining = p_length;
        t_block->data = static_cast<const uint8_t *>(p_bytes);
        CapsuleQueue(p_capsule, t_block);
    }
    p_capsule->finished = p_finished;
    return true;
}

bool TsCapsuleFillFromFile(TsCapsule *p_capsule, TsStringRef p_native_path, uint64_t p_offset, bool p_finished)
{
    if (Tssystem == nullptr)
        return false;
    TsSystemFileHandle *t_file = Tssystem->OpenFile(p_native_path, kTsOpenModeRead, false);
    if (t_file == nullptr)
        return false;
    int64_t t_size = TsS_fsize(t_file);
    if (t_size < 0 || uint64_t(t_size) < p_offset)
    {
        TsS_close(t_file);
        return false;
    }
    if (uint64_t(t_size) == p_offset)
    {
        TsS_close(t_file);
        if (p_finished)
            p_capsule->finished = true;
        return true;
    }
    CapsuleBlock *t_block;
    if (!TsMemoryNew(t_block))
    {
        TsS_close(t_file);
        return false;
    }
    t_block->remaining = uint64_t(t_size) - p_offset;
    t_block->file = t_file;
    t_block->offset = p_offset;
    CapsuleQueue(p_capsule, t_block);
    p_capsule->finished = p_finished;
    return true;
}

bool TsCapsuleProcess(TsCapsule *p_capsule)
{
    // Input still to come cannot be processed in one pass.
    if (!p_capsule->finished)
        return CapsuleFail(p_capsule, kTsCapsuleErrorUnfinished);

    bool t_success = true;
    for (;;)
    {
        if (!CapsuleReadHeader(p_capsule, 4))
        {
            t_success = false;
            break;
        }
        if (p_capsule->header_fill < 4)
            break; // the data ends between sections
        uint32_t t_word = ReadBigEndian32(p_capsule->header);
        uint32_t t_type = (t_word >> 24) & 0x7F;
        uint32_t t_length = t_word & 0xFFFFFF;
        if ((t_word & 0x80000000u) != 0)
        {
            if (!CapsuleReadHeader(p_capsule, 8))
            {
                t_success = false;
                break;
            }
            if (p_capsule->header_fill < 8)
                break;
            uint32_t t_second = ReadBigEndian32(p_capsule->header + 4);
            t_type |= (t_second >> 8) << 7;
            t_length |= (t_second & 0xFF) << 24;
        }

        p_capsule->header_fill = 0;
        p_capsule->has_put_back = false;
        p_capsule->last_byte = 0;
        p_capsule->limit = t_length;
        p_capsule->position = 0;
        TsSystemFileHandle *t_section = TsS_fakeopencustom(&kSectionCallbacks, p_capsule);
        if (t_section == nullptr)
        {
            t_success = CapsuleFail(p_capsule, kTsCapsuleErrorNoMemory);
            break;
        }
        bool t_delivered = p_capsule->callback(p_capsule->context, p_capsule->digest, t_type, t_length, t_section);
        // Bytes held and never handed over would leave the digest short.
        CapsuleDigestJoin(p_capsule);
        if (p_capsule->digest_holding || p_capsule->digest_broken)
            t_delivered = false;
        if (!t_delivered)
        {
            TsS_close(t_section);
            t_success = false;
            break;
        }
        // Skip what the callback left and the padding to four bytes.
        p_capsule->limit = (p_capsule->limit + 3) & ~uint64_t(3);
        if (TsS_seek_set(t_section, int64_t(p_capsule->limit)) != IO_NORMAL)
        {
            TsS_close(t_section);
            t_success = false;
            break;
        }
        md5_state_t t_snapshot = p_capsule->md5;
        md5_finish(&t_snapshot, p_capsule->digest);
        TsS_close(t_section);
    }
    // A section cut short, input never taken, or a stream that never ended
    // (cut where its sections happen to end) is a damaged capsule. After a
    // failure the stream was left where it stopped: that says nothing more.
    if (!t_success)
        return false;
    if (p_capsule->header_fill != 0 || !p_capsule->stream_ended)
        return CapsuleFail(p_capsule, kTsCapsuleErrorCutShort);
    // After the stream come its padding to four bytes and the four bytes
    // held back: seven at most, whether still queued or in the buffer.
    uint64_t t_consumed = p_capsule->stream.next_in == nullptr ? 0 : uint64_t(p_capsule->stream.next_in - p_capsule->input);
    uint64_t t_left = p_capsule->queued + (p_capsule->input_fill - t_consumed);
    if (p_capsule->first != nullptr || t_left > kInputHeld + 3)
        return CapsuleFail(p_capsule, kTsCapsuleErrorDataAfterEnd);
    return true;
}

TsCapsuleError TsCapsuleGetError(const TsCapsule *p_capsule)
{
    return p_capsule != nullptr ? p_capsule->error : kTsCapsuleErrorNone;
}

// [SECTION] Hashing beside the callback

bool TsCapsuleDigestHold(TsCapsule *p_capsule)
{
    if (p_capsule->digest_holding)
        return false;
    CapsuleDigestJoin(p_capsule);
    p_capsule->digest_holding = true;
    p_capsule->digest_held = 0;
    return true;
}

bool TsCapsuleDigestRelease(TsCapsule *p_capsule, const uint8_t *p_bytes, uint64_t p_length)
{
    if (!p_capsule->digest_holding)
        return false;
    p_capsule->digest_holding = false;
    if (p_length != p_capsule->digest_held || (p_bytes == nullptr && p_length != 0))
    {
        p_capsule->digest_broken = true;
        return false;
    }
    p_capsule->digest_bytes = p_bytes;
    p_capsule->digest_length = p_length;
    // A small stack does (the thread only hashes); the static TLS of the
    // loaded libraries comes out of it too. The thread blocks every signal,
    // so that they all still reach the main thread.
    pthread_attr_t t_attributes;
    bool t_started = false;
    sigset_t t_all, t_kept;
    sigfillset(&t_all);
    if (pthread_attr_init(&t_attributes) == 0)
    {
        pthread_attr_setstacksize(&t_attributes, size_t(256) << 10);
        if (pthread_sigmask(SIG_SETMASK, &t_all, &t_kept) == 0)
        {
            t_started =
                pthread_create(&p_capsule->digest_thread, &t_attributes, CapsuleDigestThread, p_capsule) == 0;
            pthread_sigmask(SIG_SETMASK, &t_kept, nullptr);
        }
        pthread_attr_destroy(&t_attributes);
    }
    if (t_started)
        p_capsule->digest_running = true;
    else
        CapsuleDigestBytes(p_capsule->md5, p_bytes, p_length);
    return true;
}

void TsCapsuleDigestWait(TsCapsule *p_capsule)
{
    CapsuleDigestJoin(p_capsule);
}
