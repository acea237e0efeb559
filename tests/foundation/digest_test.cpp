// MD5 and SHA-1 against the published test vectors and against md5sum and
// sha1sum over the same bytes fed in uneven pieces (tests/data/digests.tsv).

#include "foundation/foundation.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Checks the MD5 and SHA-1 routines by hashing byte strings and comparing the digests as
// lower-case hex. The Md5 and Sha1 helpers run one init, append, finish sequence on a fresh state
// and cut the input into a repeating cycle of piece sizes, so one message can reach the hash split
// in many ways. Fixed vectors cover whole messages, and a table of lengths and sums covers
// generated bytes. The last two tests call the MD5 functions directly, for counts of zero or less
// and for a digest taken midway.
std::string Hex(const uint8_t *p_bytes, size_t p_count)
{
    std::string t_text;
    // Two digits and the terminating zero. The format pads to two digits, so byte 0x0A gives "0a"
    // and 16 bytes give 32 characters.
    char t_pair[3];
    for (size_t i = 0; i < p_count; i++)
    {
        snprintf(t_pair, sizeof(t_pair), "%02x", p_bytes[i]);
        t_text += t_pair;
    }
    return t_text;
}

// Feeds [p_bytes] in pieces whose sizes cycle through [p_pieces].
std::string Md5(const std::string &p_bytes, const std::vector<size_t> &p_pieces = {SIZE_MAX})
{
    md5_state_t t_state;
    md5_init(&t_state);
    size_t t_at = 0;
    // Empty input skips the loop, so finish follows init directly. The cycle needs at least one
    // size, and not all zeros, or the position would never advance.
    for (size_t i = 0; t_at < p_bytes.size(); i++)
    {
        // The last piece is cut to what is left: 100 bytes through {1, 63, 36} end at 1, 64 and
        // 100. SIZE_MAX therefore means one piece.
        size_t t_piece = std::min(p_pieces[i % p_pieces.size()], p_bytes.size() - t_at);
        md5_append(&t_state, reinterpret_cast<const md5_byte_t *>(p_bytes.data() + t_at), int(t_piece));
        t_at += t_piece;
    }
    md5_byte_t t_digest[16];
    md5_finish(&t_state, t_digest);
    return Hex(t_digest, 16);
}

std::string Sha1(const std::string &p_bytes, const std::vector<size_t> &p_pieces = {SIZE_MAX})
{
    sha1_state_t t_state;
    sha1_init(&t_state);
    size_t t_at = 0;
    for (size_t i = 0; t_at < p_bytes.size(); i++)
    {
        size_t t_piece = std::min(p_pieces[i % p_pieces.size()], p_bytes.size() - t_at);
        sha1_append(&t_state, p_bytes.data() + t_at, uint32_t(t_piece));
        t_at += t_piece;
    }
    uint8_t t_digest[20];
    sha1_finish(&t_state, t_digest);
    return Hex(t_digest, 20);
}

// Byte i is (7i + 3) mod 256: 3, 10, 17 and so on, with a zero at index 219. The sums in
// digests.tsv depend on this formula, so changing it means regenerating them.
std::string Pattern(size_t p_length)
{
    std::string t_bytes(p_length, '\0');
    for (size_t i = 0; i < p_length; i++)
        t_bytes[i] = char((i * 7 + 3) % 256);
    return t_bytes;
}
} // namespace

TEST(Digest, Rfc1321Vectors)
{
    const char *kVectors[][2] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890", "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (auto &t_vector : kVectors)
        EXPECT_EQ(t_vector[1], Md5(t_vector[0])) << t_vector[0];
}

TEST(Digest, Fips180Vectors)
{
    EXPECT_EQ("da39a3ee5e6b4b0d3255bfef95601890afd80709", Sha1(""));
    EXPECT_EQ("a9993e364706816aba3e25717850c26c9cd0d89d", Sha1("abc"));
    // At 56 bytes, the padding byte and 8-byte length no longer fit in the first 64-byte block, so
    // a second is needed.
    EXPECT_EQ("84983e441c3bd26ebaae4aa1f95129e5e54670f1",
              Sha1("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"));
    EXPECT_EQ("34aa973cd4c4daa4f61eeb2bdbad27316534016f", Sha1(std::string(1000000, 'a'), {4096, 1, 77}));
}

TEST(Digest, UnevenPiecesMatchTheCommandLineTools)
{
    std::ifstream t_file(TS_TEST_DATA_DIR "/digests.tsv");
    ASSERT_TRUE(t_file.is_open());
    // With 64-byte blocks, 1 + 63 fills one exactly, and 7 + 129 completes two and leaves 8 bytes
    // buffered.
    const std::vector<std::vector<size_t>> kPieceCycles = {{SIZE_MAX}, {1}, {1, 63, 36}, {64}, {7, 129, 3, 1000}};
    std::string t_line;
    int t_rows = 0;
    while (std::getline(t_file, t_line))
    {
        std::istringstream t_fields(t_line);
        size_t t_length;
        std::string t_md5, t_sha1;
        t_fields >> t_length >> t_md5 >> t_sha1;
        std::string t_bytes = Pattern(t_length);
        for (auto &t_pieces : kPieceCycles)
        {
            EXPECT_EQ(t_md5, Md5(t_bytes, t_pieces)) << t_length;
            EXPECT_EQ(t_sha1, Sha1(t_bytes, t_pieces)) << t_length;
        }
        t_rows++;
    }
    // Keeps an empty table from passing without a comparison.
    EXPECT_GE(t_rows, 10);
}

TEST(Digest, NonPositiveCountsAddNothing)
{
    md5_state_t t_state;
    md5_init(&t_state);
    md5_append(&t_state, reinterpret_cast<const md5_byte_t *>("abc"), 0);
    md5_append(&t_state, reinterpret_cast<const md5_byte_t *>("abc"), -5);
    md5_byte_t t_digest[16];
    md5_finish(&t_state, t_digest);
    EXPECT_EQ("d41d8cd98f00b204e9800998ecf8427e", Hex(t_digest, 16));
}

TEST(Digest, FinishCopyLeavesTheStateRunning)
{
    std::string t_bytes = Pattern(15);
    md5_state_t t_state;
    md5_init(&t_state);
    md5_append(&t_state, reinterpret_cast<const md5_byte_t *>(t_bytes.data()), 10);
    md5_byte_t t_digest[16];
    // Finishing pads the state, so the midway digest must work on a copy for the last 5 bytes to
    // continue the same message.
    md5_finish_copy(&t_state, t_digest);
    EXPECT_EQ(Md5(t_bytes.substr(0, 10)), Hex(t_digest, 16));
    md5_append(&t_state, reinterpret_cast<const md5_byte_t *>(t_bytes.data() + 10), 5);
    md5_finish(&t_state, t_digest);
    EXPECT_EQ(Md5(t_bytes), Hex(t_digest, 16));
}
