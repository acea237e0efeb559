// Fuzz target: the project capsule reader. The first byte picks the form
// and the section reader: bit 0 set, the rest is taken as decompressed
// sections and packed here (raw deflate, padded, with the four held-back
// bytes), so that the section parser and the stream operations see the
// fuzzer's bytes; clear, the rest is the compressed input as it is. Bits 1-2
// pick what the callback does with each body: read it all, read nothing,
// read a piece with put-backs and forward seeks, or refuse unknown types.

#include "fuzz_support.h"

#include "startup/capsule.h"

#include <zlib.h>

#include <vector>

namespace
{

struct Policy
{
    uint8_t mode;
};

bool ReadSection(void *p_context, const uint8_t p_digest[16], uint32_t p_type, uint32_t p_length,
                 TsSystemFileHandle *p_stream)
{
    uint8_t t_mode = static_cast<Policy *>(p_context)->mode;
    uint8_t t_buffer[1024];
    switch (t_mode)
    {
    case 0:
    {
        uint32_t t_left = p_length;
        while (t_left > 0)
        {
            uint32_t t_piece = t_left < sizeof(t_buffer) ? t_left : uint32_t(sizeof(t_buffer));
            if (TsS_readfixed(t_buffer, t_piece, p_stream) != IO_NORMAL)
                return false;
            t_left -= t_piece;
        }
        return true;
    }
    case 1:
        return true;
    case 2:
    {
        uint32_t t_count = 0;
        (void)p_stream->Read(t_buffer, 7, t_count);
        (void)TsS_seek_cur(p_stream, -1);
        (void)p_stream->Read(t_buffer, 3, t_count);
        (void)TsS_seek_cur(p_stream, -1);
        (void)TsS_seek_set(p_stream, TsS_tell(p_stream) + (p_type & 0xFF));
        (void)p_stream->Read(t_buffer, sizeof(t_buffer), t_count);
        if (TsS_tell(p_stream) > int64_t(p_length))
            abort(); // never past the body
        return true;
    }
    default:
        return p_type <= kTsCapsuleSectionTypeMainStack;
    }
}

std::vector<uint8_t> Pack(const uint8_t *p_bytes, size_t p_size)
{
    std::vector<uint8_t> t_out(compressBound(uLong(p_size)) + 64 + 8);
    z_stream t_stream = {};
    if (deflateInit2(&t_stream, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        abort();
    t_stream.next_in = const_cast<Bytef *>(p_bytes);
    t_stream.avail_in = uInt(p_size);
    t_stream.next_out = t_out.data();
    t_stream.avail_out = uInt(t_out.size() - 8);
    if (deflate(&t_stream, Z_FINISH) != Z_STREAM_END)
        abort();
    size_t t_length = t_out.size() - 8 - t_stream.avail_out;
    deflateEnd(&t_stream);
    // The buffer was zeroed: padding to four bytes and the four held-back
    // bytes are zeros already.
    t_out.resize(((t_length + 3) & ~size_t(3)) + 4);
    return t_out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size)
{
    fuzz_support::Start();
    if (p_size < 1)
        return 0;
    Policy t_policy{uint8_t((p_data[0] >> 1) & 3)};
    std::vector<uint8_t> t_input = (p_data[0] & 1) != 0 ? Pack(p_data + 1, p_size - 1)
                                                          : std::vector<uint8_t>(p_data + 1, p_data + p_size);
    TsCapsule *t_capsule = nullptr;
    if (!TsCapsuleOpen(ReadSection, &t_policy, t_capsule))
        abort();
    // Two blocks, split inside the input, the second finishing it.
    size_t t_split = t_input.size() / 3;
    (void)TsCapsuleFillNoCopy(t_capsule, t_input.data(), uint32_t(t_split), false);
    (void)TsCapsuleFillNoCopy(t_capsule, t_input.data() + t_split, uint32_t(t_input.size() - t_split), true);
    TsCapsuleProcess(t_capsule);
    TsCapsuleClose(t_capsule);
    return 0;
}
