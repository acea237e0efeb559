// MD5 (RFC 1321) and SHA-1 (FIPS 180-1) as incremental digest states: the
// capsule checksum, the digest script functions and name-based UUIDs use
// them. Words are assembled byte by byte, so the digests are the same on any
// host.

#include "foundation/foundation.h"

#include <cstring>

static inline uint32_t __TsDigestRotateLeft(uint32_t p_value, unsigned p_bits)
{
    return (p_value << p_bits) | (p_value >> (32 - p_bits));
}

// Adds [p_count] bytes to a 64-bit bit count held as two words, low first.
static inline void __TsDigestCountBytes(uint32_t p_count[2], size_t p_bytes)
{
    uint64_t t_bits = (uint64_t(p_count[1]) << 32) | p_count[0];
    t_bits += uint64_t(p_bytes) << 3;
    p_count[0] = uint32_t(t_bits);
    p_count[1] = uint32_t(t_bits >> 32);
}

// [SECTION] MD5

// Shift amounts of the four rounds and the sine-derived constants.
static const unsigned kTsMd5Shifts[64] = {
    7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
    5, 9, 14, 20, 5, 9, 14, 20, 5, 9, 14, 20, 5, 9, 14, 20,
    4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
    6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21,
};

static const uint32_t kTsMd5Constants[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

static void __TsMd5ProcessBlock(md5_state_t *p_state, const md5_byte_t *p_block)
{
    uint32_t t_x[16];
    for (int i = 0; i < 16; i++)
        t_x[i] = uint32_t(p_block[i * 4]) | (uint32_t(p_block[i * 4 + 1]) << 8) |
                 (uint32_t(p_block[i * 4 + 2]) << 16) | (uint32_t(p_block[i * 4 + 3]) << 24);

    uint32_t a = p_state->abcd[0], b = p_state->abcd[1], c = p_state->abcd[2], d = p_state->abcd[3];
    for (int i = 0; i < 64; i++)
    {
        uint32_t f;
        int g;
        if (i < 16)
        {
            f = (b & c) | (~b & d);
            g = i;
        }
        else if (i < 32)
        {
            f = (b & d) | (c & ~d);
            g = (5 * i + 1) & 15;
        }
        else if (i < 48)
        {
            f = b ^ c ^ d;
            g = (3 * i + 5) & 15;
        }
        else
        {
            f = c ^ (b | ~d);
            g = (7 * i) & 15;
        }
        uint32_t t_next = b + __TsDigestRotateLeft(a + f + kTsMd5Constants[i] + t_x[g], kTsMd5Shifts[i]);
        a = d;
        d = c;
        c = b;
        b = t_next;
    }
    p_state->abcd[0] += a;
    p_state->abcd[1] += b;
    p_state->abcd[2] += c;
    p_state->abcd[3] += d;
}

void md5_init(md5_state_t *p_state)
{
    p_state->count[0] = p_state->count[1] = 0;
    p_state->abcd[0] = 0x67452301;
    p_state->abcd[1] = 0xefcdab89;
    p_state->abcd[2] = 0x98badcfe;
    p_state->abcd[3] = 0x10325476;
}

void md5_append(md5_state_t *p_state, const md5_byte_t *p_bytes, int p_count)
{
    if (p_count <= 0)
        return;
    size_t t_left = size_t(p_count);
    size_t t_used = (p_state->count[0] >> 3) & 63;
    __TsDigestCountBytes(p_state->count, t_left);

    if (t_used != 0)
    {
        size_t t_take = 64 - t_used < t_left ? 64 - t_used : t_left;
        memcpy(p_state->buf + t_used, p_bytes, t_take);
        p_bytes += t_take;
        t_left -= t_take;
        if (t_used + t_take < 64)
            return;
        __TsMd5ProcessBlock(p_state, p_state->buf);
    }
    for (; t_left >= 64; p_bytes += 64, t_left -= 64)
        __TsMd5ProcessBlock(p_state, p_bytes);
    if (t_left != 0)
        memcpy(p_state->buf, p_bytes, t_left);
}

void md5_finish(md5_state_t *p_state, md5_byte_t r_digest[16])
{
    md5_byte_t t_length[8];
    for (int i = 0; i < 8; i++)
        t_length[i] = md5_byte_t(p_state->count[i >> 2] >> ((i & 3) * 8));

    // One 0x80 byte, then zeros up to 56 bytes into a block, then the length.
    static const md5_byte_t kPadding[64] = {0x80};
    size_t t_used = (p_state->count[0] >> 3) & 63;
    md5_append(p_state, kPadding, int(t_used < 56 ? 56 - t_used : 120 - t_used));
    md5_append(p_state, t_length, 8);

    for (int i = 0; i < 16; i++)
        r_digest[i] = md5_byte_t(p_state->abcd[i >> 2] >> ((i & 3) * 8));
}

void md5_finish_copy(const md5_state_t *p_state, md5_byte_t r_digest[16])
{
    md5_state_t t_copy = *p_state;
    md5_finish(&t_copy, r_digest);
}

// [SECTION] SHA-1

static void __TsSha1ProcessBlock(sha1_state_t *p_state, const uint8_t *p_block)
{
    uint32_t t_w[80];
    for (int i = 0; i < 16; i++)
        t_w[i] = (uint32_t(p_block[i * 4]) << 24) | (uint32_t(p_block[i * 4 + 1]) << 16) |
                 (uint32_t(p_block[i * 4 + 2]) << 8) | uint32_t(p_block[i * 4 + 3]);
    for (int i = 16; i < 80; i++)
        t_w[i] = __TsDigestRotateLeft(t_w[i - 3] ^ t_w[i - 8] ^ t_w[i - 14] ^ t_w[i - 16], 1);

    uint32_t a = p_state->h[0], b = p_state->h[1], c = p_state->h[2], d = p_state->h[3], e = p_state->h[4];
    for (int i = 0; i < 80; i++)
    {
        uint32_t f, k;
        if (i < 20)
        {
            f = (b & c) | (~b & d);
            k = 0x5A827999;
        }
        else if (i < 40)
        {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1;
        }
        else if (i < 60)
        {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDC;
        }
        else
        {
            f = b ^ c ^ d;
            k = 0xCA62C1D6;
        }
        uint32_t t_next = __TsDigestRotateLeft(a, 5) + f + e + k + t_w[i];
        e = d;
        d = c;
        c = __TsDigestRotateLeft(b, 30);
        b = a;
        a = t_next;
    }
    p_state->h[0] += a;
    p_state->h[1] += b;
    p_state->h[2] += c;
    p_state->h[3] += d;
    p_state->h[4] += e;
}

void sha1_init(sha1_state_t *p_state)
{
    p_state->h[0] = 0x67452301;
    p_state->h[1] = 0xEFCDAB89;
    p_state->h[2] = 0x98BADCFE;
    p_state->h[3] = 0x10325476;
    p_state->h[4] = 0xC3D2E1F0;
    p_state->count[0] = p_state->count[1] = 0;
}

void sha1_append(sha1_state_t *p_state, const void *p_bytes, uint32_t p_count)
{
    const uint8_t *t_bytes = static_cast<const uint8_t *>(p_bytes);
    size_t t_left = p_count;
    if (t_left == 0)
        return;
    size_t t_used = (p_state->count[0] >> 3) & 63;
    __TsDigestCountBytes(p_state->count, t_left);

    if (t_used != 0)
    {
        size_t t_take = 64 - t_used < t_left ? 64 - t_used : t_left;
        memcpy(p_state->buf + t_used, t_bytes, t_take);
        t_bytes += t_take;
        t_left -= t_take;
        if (t_used + t_take < 64)
            return;
        __TsSha1ProcessBlock(p_state, p_state->buf);
    }
    for (; t_left >= 64; t_bytes += 64, t_left -= 64)
        __TsSha1ProcessBlock(p_state, t_bytes);
    if (t_left != 0)
        memcpy(p_state->buf, t_bytes, t_left);
}

void sha1_finish(sha1_state_t *p_state, uint8_t r_digest[20])
{
    uint8_t t_length[8];
    for (int i = 0; i < 8; i++)
        t_length[i] = uint8_t(p_state->count[1 - (i >> 2)] >> ((3 - (i & 3)) * 8));

    static const uint8_t kPadding[64] = {0x80};
    size_t t_used = (p_state->count[0] >> 3) & 63;
    sha1_append(p_state, kPadding, uint32_t(t_used < 56 ? 56 - t_used : 120 - t_used));
    sha1_append(p_state, t_length, 8);

    for (int i = 0; i < 20; i++)
        r_digest[i] = uint8_t(p_state->h[i >> 2] >> ((3 - (i & 3)) * 8));
}
