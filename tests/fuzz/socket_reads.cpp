// Fuzz target: the socket read rule over arbitrary bytes arriving in
// arbitrary pieces. The first byte picks the read (bits 0-1: until a
// delimiter, a count, a count of 0, an empty until; bit 2: the stream ends
// after the input; bit 3: it ends by an error) and the second its delimiter
// length (1 to 4) or count (1 to 256); the delimiter's bytes follow. The
// rest is a stream of pieces, each a length byte and up to that many bytes.
// Reads are queued one after another as the socket layer does, the
// delimiter search resuming where it stopped; every chunk handed out must
// be what a plain search from the front of the buffer gives, and the
// chunks and what is left must make up the stream.
// Seeds: a line read over "a\r\nb\n" in pieces of one byte.

#include "exec/sockets.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

enum ReadKind
{
    kReadUntil = 0,
    kReadCount = 1,
    kReadAny = 2,
    kReadEmptyUntil = 3,
};

struct Reader
{
    int kind;
    std::string until;
    uint32_t count;
    std::string buffer;  // bytes received and not yet taken
    std::string taken;   // every chunk taken, in order
    TsSocketReadRequest read;

    void renew()
    {
        read = TsSocketReadRequest();
        read.has_until = kind == kReadUntil || kind == kReadEmptyUntil;
        // Memory running out here is the harness's own failure, not a
        // finding of the read rule.
        if (kind == kReadUntil && !read.until.Append(until.data(), until.size()))
            abort();
        read.size = kind == kReadCount ? count : 0;
    }

    // What a search from the front gives: whether the read is satisfied
    // and the bytes it takes, with nothing more to come when [p_ended].
    bool expect(bool p_ended, bool p_failed, size_t &r_size) const
    {
        size_t t_count = buffer.size();
        bool t_clean_end = p_ended && !p_failed;
        switch (kind)
        {
        case kReadEmptyUntil:
            r_size = t_count;
            return true;
        case kReadAny:
            r_size = t_count;
            return t_count != 0;
        case kReadCount:
            if (t_count >= count)
            {
                r_size = count;
                return true;
            }
            break;
        default:
            if (until[0] == '\x04')
                break;
            if (const void *t_found = memmem(buffer.data(), t_count, until.data(), until.size()))
            {
                r_size = size_t(static_cast<const char *>(t_found) - buffer.data()) + until.size();
                return true;
            }
            break;
        }
        r_size = t_count;
        return t_clean_end;
    }

    // Takes every read the buffer satisfies, checking each against expect.
    void serve(bool p_ended, bool p_failed)
    {
        for (int t_guard = 0; t_guard < 100000; t_guard++)
        {
            size_t t_size = 0;
            bool t_eof = false;
            bool t_done = TsSocketReadIsDone(read, buffer.data(), buffer.size(), p_ended, p_failed, t_size, t_eof);
            size_t t_want = 0;
            bool t_expected = expect(p_ended, p_failed, t_want);
            if (t_done != t_expected || (t_done && t_size != t_want) || t_size > buffer.size())
                abort();
            if (!t_done)
                return;
            size_t t_out = TsSocketReadHandedOut(read, buffer.data(), t_size, 1);
            if (t_out > t_size || t_out + 1 < t_size)
                abort();
            taken += buffer.substr(0, t_size);
            buffer.erase(0, t_size);
            renew();
            // Nothing taken means nothing more to take.
            if (t_size == 0)
                return;
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size)
{
    if (p_size < 2)
        return 0;
    Reader t_reader;
    t_reader.kind = p_data[0] & 3;
    bool t_ends = (p_data[0] & 4) != 0;
    bool t_fails = (p_data[0] & 8) != 0;
    size_t t_at = 2;
    if (t_reader.kind == kReadUntil)
    {
        size_t t_length = size_t(p_data[1] % 4) + 1;
        if (p_size < t_at + t_length)
            return 0;
        t_reader.until.assign(reinterpret_cast<const char *>(p_data + t_at), t_length);
        t_at += t_length;
    }
    t_reader.count = uint32_t(p_data[1]) + 1;
    t_reader.renew();

    std::string t_stream;
    while (t_at < p_size)
    {
        size_t t_length = std::min<size_t>(p_data[t_at++], p_size - t_at);
        std::string t_piece(reinterpret_cast<const char *>(p_data + t_at), t_length);
        t_at += t_length;
        t_stream += t_piece;
        t_reader.buffer += t_piece;
        t_reader.serve(false, false);
    }
    if (t_ends)
        t_reader.serve(true, t_fails);
    if (t_reader.taken + t_reader.buffer != t_stream)
        abort();
    return 0;
}
