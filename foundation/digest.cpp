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

// Both digests take whole 64-byte blocks: [p_bytes] joins the partial block
// of [x_state], each full block goes to [Process], and what is left waits.
template <typename State, void (*Process)(State *, const uint8_t *)>
static void __TsDigestAppend(State *x_state, const uint8_t *p_bytes, size_t p_left)
{
    size_t t_used = (x_state->count[0] >> 3) & 63;
    __TsDigestCountBytes(x_state->count, p_left);

    if (t_used != 0)
    {
        size_t t_take = 64 - t_used < p_left ? 64 - t_used : p_left;
        memcpy(x_state->buf + t_used, p_bytes, t_take);
        p_bytes += t_take;
        p_left -= t_take;
        if (t_used + t_take < 64)
            return;
        Process(x_state, x_state->buf);
    }
    for (; p_left >= 64; p_bytes += 64, p_left -= 64)
        Process(x_state, p_bytes);
    if (p_left != 0)
        memcpy(x_state->buf, p_bytes, p_left);
}

// [SECTION] MD5

// The sine-derived constants of the 64 steps.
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

    // Four steps at a time with the roles of the words rotating through
    // the names, so each round has constant shifts and no moves. The loops
    // are unrolled whole so that every word index and constant is fixed
    // (-O2 alone keeps them as loops, a third slower).
#define TS_MD5_F(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
#define TS_MD5_H(x, y, z) ((x) ^ (y) ^ (z))
#define TS_MD5_I(x, y, z) ((y) ^ ((x) | ~(z)))
#define TS_MD5_STEP(f, w, x, y, z, g, i, s) \
    w = x + __TsDigestRotateLeft(w + f(x, y, z) + kTsMd5Constants[i] + t_x[g], s);
// The second round's function as (x & z) + (y & ~z): its second term does
// not wait for x, the word the step before has just made.
#define TS_MD5_STEP_G(w, x, y, z, g, i, s) \
    w = x + __TsDigestRotateLeft(w + kTsMd5Constants[i] + t_x[g] + ((y) & ~(z)) + ((x) & (z)), s);
#pragma GCC unroll 4
    for (int i = 0; i < 16; i += 4)
    {
        TS_MD5_STEP(TS_MD5_F, a, b, c, d, i, i, 7)
        TS_MD5_STEP(TS_MD5_F, d, a, b, c, i + 1, i + 1, 12)
        TS_MD5_STEP(TS_MD5_F, c, d, a, b, i + 2, i + 2, 17)
        TS_MD5_STEP(TS_MD5_F, b, c, d, a, i + 3, i + 3, 22)
    }
#pragma GCC unroll 4
    for (int i = 16; i < 32; i += 4)
    {
        TS_MD5_STEP_G(a, b, c, d, (5 * i + 1) & 15, i, 5)
        TS_MD5_STEP_G(d, a, b, c, (5 * i + 6) & 15, i + 1, 9)
        TS_MD5_STEP_G(c, d, a, b, (5 * i + 11) & 15, i + 2, 14)
        TS_MD5_STEP_G(b, c, d, a, (5 * i + 16) & 15, i + 3, 20)
    }
#pragma GCC unroll 4
    for (int i = 32; i < 48; i += 4)
    {
        TS_MD5_STEP(TS_MD5_H, a, b, c, d, (3 * i + 5) & 15, i, 4)
        TS_MD5_STEP(TS_MD5_H, d, a, b, c, (3 * i + 8) & 15, i + 1, 11)
        TS_MD5_STEP(TS_MD5_H, c, d, a, b, (3 * i + 11) & 15, i + 2, 16)
        TS_MD5_STEP(TS_MD5_H, b, c, d, a, (3 * i + 14) & 15, i + 3, 23)
    }
#pragma GCC unroll 4
    for (int i = 48; i < 64; i += 4)
    {
        TS_MD5_STEP(TS_MD5_I, a, b, c, d, (7 * i) & 15, i, 6)
        TS_MD5_STEP(TS_MD5_I, d, a, b, c, (7 * i + 7) & 15, i + 1, 10)
        TS_MD5_STEP(TS_MD5_I, c, d, a, b, (7 * i + 14) & 15, i + 2, 15)
        TS_MD5_STEP(TS_MD5_I, b, c, d, a, (7 * i + 21) & 15, i + 3, 21)
    }
#undef TS_MD5_STEP
#undef TS_MD5_STEP_G
#undef TS_MD5_F
#undef TS_MD5_H
#undef TS_MD5_I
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
    __TsDigestAppend<md5_state_t, __TsMd5ProcessBlock>(p_state, p_bytes, size_t(p_count));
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
    // The schedule is kept as a window of 16 words, each next word made in
    // place of the one 16 steps back.
    uint32_t t_w[16];
    for (int i = 0; i < 16; i++)
        t_w[i] = (uint32_t(p_block[i * 4]) << 24) | (uint32_t(p_block[i * 4 + 1]) << 16) |
                 (uint32_t(p_block[i * 4 + 2]) << 8) | uint32_t(p_block[i * 4 + 3]);

    uint32_t a = p_state->h[0], b = p_state->h[1], c = p_state->h[2], d = p_state->h[3], e = p_state->h[4];

    // Unrolled five steps at a time with the roles of the five words
    // rotating through the names, so no step moves words between registers.
#define TS_SHA1_F1(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
#define TS_SHA1_F2(x, y, z) ((x) ^ (y) ^ (z))
#define TS_SHA1_F3(x, y, z) (((x) & (y)) | ((z) & ((x) | (y))))
#define TS_SHA1_WORD(i)                                                                  \
    ((i) < 16 ? t_w[(i) & 15]                                                              \
              : (t_w[(i) & 15] = __TsDigestRotateLeft(t_w[((i) - 3) & 15] ^ t_w[((i) - 8) & 15] ^ \
                                                      t_w[((i) - 14) & 15] ^ t_w[(i) & 15], 1)))
#define TS_SHA1_STEP(v, w, x, y, z, f, k, i)                              \
    z += __TsDigestRotateLeft(v, 5) + f(w, x, y) + (k) + TS_SHA1_WORD(i); \
    w = __TsDigestRotateLeft(w, 30);
#define TS_SHA1_FIVE(f, k, i)                \
    TS_SHA1_STEP(a, b, c, d, e, f, k, i)     \
    TS_SHA1_STEP(e, a, b, c, d, f, k, i + 1) \
    TS_SHA1_STEP(d, e, a, b, c, f, k, i + 2) \
    TS_SHA1_STEP(c, d, e, a, b, f, k, i + 3) \
    TS_SHA1_STEP(b, c, d, e, a, f, k, i + 4)
    for (int i = 0; i < 20; i += 5)
    {
        TS_SHA1_FIVE(TS_SHA1_F1, 0x5A827999u, i)
    }
    for (int i = 20; i < 40; i += 5)
    {
        TS_SHA1_FIVE(TS_SHA1_F2, 0x6ED9EBA1u, i)
    }
    for (int i = 40; i < 60; i += 5)
    {
        TS_SHA1_FIVE(TS_SHA1_F3, 0x8F1BBCDCu, i)
    }
    for (int i = 60; i < 80; i += 5)
    {
        TS_SHA1_FIVE(TS_SHA1_F2, 0xCA62C1D6u, i)
    }
#undef TS_SHA1_FIVE
#undef TS_SHA1_STEP
#undef TS_SHA1_WORD
#undef TS_SHA1_F1
#undef TS_SHA1_F2
#undef TS_SHA1_F3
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
    if (p_count == 0)
        return;
    __TsDigestAppend<sha1_state_t, __TsSha1ProcessBlock>(p_state, static_cast<const uint8_t *>(p_bytes), p_count);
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
