// The binary patch applier against patches made by bsdiff (carried into the
// engine's form by tests/data/patch/gen_patch.py, whose expected outputs are
// bspatch's), hand-built patches for the edges of the base, and malformed
// patches, which fail without writing.

#include "support.h"
#include "startup/patch_applier.h"
#include "system/system.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace
{

typedef std::vector<uint8_t> Bytes;

Bytes ReadFixture(const std::string &p_name)
{
    std::ifstream t_file(std::string(TS_TEST_DATA_DIR) + "/patch/" + p_name, std::ios::binary);
    EXPECT_TRUE(t_file.good()) << p_name;
    return Bytes(std::istreambuf_iterator<char>(t_file), std::istreambuf_iterator<char>());
}

// A patch from its header and triples (each value as a 32-bit big-endian
// integer), then its difference and extra bytes.
Bytes MakePatch(std::initializer_list<int32_t> p_integers, const std::string &p_difference, const std::string &p_extra)
{
    Bytes t_patch;
    for (int32_t t_value : p_integers)
        for (int t_shift = 24; t_shift >= 0; t_shift -= 8)
            t_patch.push_back(uint8_t(uint32_t(t_value) >> t_shift));
    t_patch.insert(t_patch.end(), p_difference.begin(), p_difference.end());
    t_patch.insert(t_patch.end(), p_extra.begin(), p_extra.end());
    return t_patch;
}

// Keeps every write; fails them all when asked to.
class RecordingOutput : public TsBsDiffOutputStream
{
public:
    std::vector<Bytes> writes;
    bool fail = false;
    bool Rewind() override { return true; }
    bool WriteBytes(const void *p_bytes, uint32_t p_count) override
    {
        if (fail)
            return false;
        const uint8_t *t_bytes = static_cast<const uint8_t *>(p_bytes);
        writes.push_back(Bytes(t_bytes, t_bytes + p_count));
        return true;
    }
    bool WriteInt32(int32_t) override { return !fail; }
};

bool Apply(const Bytes &p_patch, const Bytes &p_base, RecordingOutput &r_output)
{
    TsBsDiffMemoryInputStream t_patch(p_patch.data(), uint32_t(p_patch.size()));
    TsBsDiffMemoryInputStream t_base(p_base.data(), uint32_t(p_base.size()));
    return TsBsDiffApply(&t_patch, &t_base, &r_output);
}

Bytes FromText(const std::string &p_text)
{
    return Bytes(p_text.begin(), p_text.end());
}

TEST(PatchApplier, RebuildsWhatBspatchMadeFromTheSamePatch)
{
    for (const char *t_case : {"text", "binary", "from_empty", "to_empty"})
    {
        SCOPED_TRACE(t_case);
        RecordingOutput t_output;
        ASSERT_TRUE(Apply(ReadFixture(std::string(t_case) + ".patch"), ReadFixture(std::string(t_case) + ".old"), t_output));
        // The new file is written whole, in one write.
        ASSERT_EQ(t_output.writes.size(), 1u);
        EXPECT_EQ(t_output.writes[0], ReadFixture(std::string(t_case) + ".new"));
    }
}

// Hand-built patches over the base "ABCDEFGH": what each makes.
TEST(PatchApplier, BasePositionsOutsideTheBaseAddNothing)
{
    const Bytes t_base = FromText("ABCDEFGH");
    struct Case
    {
        const char *what;
        Bytes patch;
        std::string made;
    } t_cases[] = {
        // Differences of 1 over "ABC", then the extra "xy", then back 5
        // (to -2): the next 4 bytes lie at -2, -1, 0, 1.
        {"negative step", MakePatch({24, 7, 2, 9, 3, 2, -5, 4, 0, 0}, std::string("\1\1\1\1\1\1\1", 7), "xy"),
         "BCDxy\1\1BC"},
        // Forward past the end of the base: the difference bytes stand alone.
        {"step past the end", MakePatch({24, 4, 0, 4, 2, 0, 100, 2, 0, 0}, std::string("\0\0zz", 4), ""), "ABzz"},
        // A stretch that runs off the end of the base.
        {"stretch over the end", MakePatch({12, 10, 0, 10, 10, 0, 0}, std::string(10, '\0'), ""),
         std::string("ABCDEFGH\0\0", 10)},
        // A control length that is not a multiple of 4: its last bytes are
        // not skipped, the difference block follows the last whole integer.
        {"ragged control length", MakePatch({15, 2, 0, 2, 2, 0, 0}, std::string("\0\1", 2), ""), "AC"},
        // A new size of 0 writes an empty file after reading the blocks.
        {"empty new file", MakePatch({12, 3, 2, 0, 3, 2, 0}, "abc", "de"), ""},
        // Steps whose sum passes 32 bits leave the base; no overflow brings it back.
        {"steps past 32 bits", MakePatch({24, 2, 0, 2, 1, 0, 0x7FFFFFFF, 1, 0, 0x7FFFFFFF}, std::string("\0\0", 2), ""),
         std::string("A\0", 2)},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        RecordingOutput t_output;
        ASSERT_TRUE(Apply(t_case.patch, t_base, t_output));
        ASSERT_EQ(t_output.writes.size(), 1u);
        EXPECT_EQ(std::string(t_output.writes[0].begin(), t_output.writes[0].end()), t_case.made);
    }
}

// Every malformed patch fails and writes nothing.
TEST(PatchApplier, MalformedPatchesFailWithoutWriting)
{
    const Bytes t_base = FromText("ABCDEFGH");
    const int32_t kMax = 0x7FFFFFFF;
    struct Case
    {
        const char *what;
        Bytes patch;
    } t_cases[] = {
        {"no header", Bytes()},
        {"header cut short", Bytes(15, 0)},
        {"negative control length", MakePatch({-12, 0, 1, 1, 0, 1, 0}, "", "x")},
        {"negative difference length", MakePatch({12, -1, 1, 1, 0, 1, 0}, "", "x")},
        {"negative extra length", MakePatch({12, 0, -1, 1, 0, 1, 0}, "", "x")},
        {"negative new size", MakePatch({12, 0, 1, -1, 0, 1, 0}, "", "x")},
        {"control block past the patch", MakePatch({24, 0, 1, 1, 0, 1, 0}, "", "x")},
        {"difference block past the patch", MakePatch({12, 5, 0, 1, 1, 0, 0}, "ab", "")},
        {"extra block past the patch", MakePatch({12, 0, 5, 1, 0, 1, 0}, "", "x")},
        {"lengths that overflow 32 bits together", MakePatch({kMax, kMax, kMax, 1}, "", "")},
        {"new size beyond every block", MakePatch({12, 0, 1, kMax, 0, 1, 0}, "", "x")},
        {"control ends before the new size", MakePatch({12, 2, 1, 3, 1, 1, 0}, "ab", "c")},
        {"two integers left", MakePatch({20, 1, 2, 3, 1, 1, 0, 0, 1}, "a", "bc")},
        {"difference part past the new size", MakePatch({12, 4, 0, 3, 4, 0, 0}, "abcd", "")},
        {"difference part past its block", MakePatch({24, 2, 2, 4, 1, 0, 0, 2, 2, 0}, "ab", "cd")},
        {"extra part past the new size", MakePatch({12, 0, 4, 3, 0, 4, 0}, "", "abcd")},
        {"extra part past its block", MakePatch({24, 2, 2, 4, 0, 1, 0, 2, 2, 0}, "ab", "cd")},
        {"negative difference part", MakePatch({12, 0, 1, 1, -1, 1, 0}, "", "x")},
        {"negative extra part", MakePatch({12, 1, 0, 1, 1, -1, 0}, "x", "")},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        RecordingOutput t_output;
        bool t_applied = Apply(t_case.patch, t_base, t_output);
        EXPECT_FALSE(t_applied);
        EXPECT_TRUE(t_output.writes.empty());
    }
}

TEST(PatchApplier, TruncatedAndExtendedBsdiffPatches)
{
    const Bytes t_patch = ReadFixture("binary.patch");
    const Bytes t_base = ReadFixture("binary.old");
    for (size_t t_keep : {size_t(0), size_t(16), size_t(40), t_patch.size() / 2, t_patch.size() - 1})
    {
        SCOPED_TRACE(t_keep);
        RecordingOutput t_output;
        EXPECT_FALSE(Apply(Bytes(t_patch.begin(), t_patch.begin() + t_keep), t_base, t_output));
        EXPECT_TRUE(t_output.writes.empty());
    }
    // Bytes after the extra block are not read.
    Bytes t_longer = t_patch;
    t_longer.insert(t_longer.end(), 100, 0xEE);
    RecordingOutput t_output;
    ASSERT_TRUE(Apply(t_longer, t_base, t_output));
    EXPECT_EQ(t_output.writes.at(0), ReadFixture("binary.new"));
}

TEST(PatchApplier, AFailedWriteFailsThePatch)
{
    RecordingOutput t_output;
    t_output.fail = true;
    EXPECT_FALSE(Apply(ReadFixture("text.patch"), ReadFixture("text.old"), t_output));
}

TEST(PatchApplier, MemoryInputStreamReadsBigEndianAndRefusesShortReads)
{
    const uint8_t t_bytes[] = {0x80, 0x00, 0x00, 0x01, 0x12, 0x34, 0x56};
    TsBsDiffMemoryInputStream t_stream(t_bytes, sizeof(t_bytes));
    uint32_t t_size = 0;
    EXPECT_TRUE(t_stream.Measure(t_size));
    EXPECT_EQ(t_size, 7u);
    int32_t t_value = 0;
    ASSERT_TRUE(t_stream.ReadInt32(t_value));
    EXPECT_EQ(t_value, int32_t(0x80000001u));
    EXPECT_FALSE(t_stream.ReadInt32(t_value)); // three bytes left
    uint8_t t_out[4] = {0, 0, 0, 0};
    EXPECT_FALSE(t_stream.ReadBytes(t_out, 4));
    // The failed reads did not move the position.
    ASSERT_TRUE(t_stream.ReadBytes(t_out, 3));
    EXPECT_EQ(memcmp(t_out, t_bytes + 4, 3), 0);
    EXPECT_TRUE(t_stream.ReadBytes(t_out, 0));
}

TEST(PatchApplier, FileOutputStreamWritesThroughTheHandle)
{
    startup_test::StartFoundation();
    TsSystemFileHandle *t_handle = TsS_fakeopenwrite();
    ASSERT_NE(t_handle, nullptr);
    TsBsDiffFileOutputStream t_stream(t_handle);
    EXPECT_TRUE(t_stream.WriteBytes("xyz", 3));
    EXPECT_TRUE(t_stream.Rewind());
    EXPECT_TRUE(t_stream.WriteInt32(0x01020304));
    void *t_buffer = nullptr;
    size_t t_length = 0;
    ASSERT_EQ(TsS_closetakingbuffer(t_handle, t_buffer, t_length), IO_NORMAL);
    ASSERT_EQ(t_length, 4u);
    EXPECT_EQ(memcmp(t_buffer, "\1\2\3\4", 4), 0);
    TsMemoryDeallocate(t_buffer);
}

} // namespace

namespace
{

// The new file a patch of [p_triples] over [p_base] makes, walked the plain
// way the patch form describes: x difference bytes each added to the base
// byte at the base position when that lies in the base, y extra bytes, then
// the base position moved by z.
Bytes ReferenceApply(const std::vector<int32_t> &p_triples, const Bytes &p_difference, const Bytes &p_extra,
                     const Bytes &p_base)
{
    Bytes t_new;
    size_t t_difference_at = 0, t_extra_at = 0;
    int64_t t_base_at = 0;
    for (size_t i = 0; i + 2 < p_triples.size(); i += 3)
    {
        for (int32_t k = 0; k < p_triples[i]; k++, t_base_at++)
        {
            uint8_t t_byte = p_difference[t_difference_at++];
            if (t_base_at >= 0 && t_base_at < int64_t(p_base.size()))
                t_byte = uint8_t(t_byte + p_base[size_t(t_base_at)]);
            t_new.push_back(t_byte);
        }
        for (int32_t k = 0; k < p_triples[i + 1]; k++)
            t_new.push_back(p_extra[t_extra_at++]);
        t_base_at += p_triples[i + 2];
    }
    return t_new;
}

TEST(PatchApplier, NewFilesOfSeveralMegabytesAreWrittenInChunks)
{
    // Stretches of every length around the 1 MiB chunk and the 16-byte
    // lanes, base positions before, inside and past the base, over random
    // bytes: the chunks written, joined, are the new file.
    uint32_t t_seed = 20261228;
    auto t_random = [&t_seed]() { return t_seed = t_seed * 1664525u + 1013904223u; };
    Bytes t_base(3 << 20);
    for (uint8_t &t_byte : t_base)
        t_byte = uint8_t(t_random() >> 24);
    std::vector<int32_t> t_triples = {17, 3, -40,         1 << 20, 0, 5,      (1 << 20) + 31, 1, -(2 << 20),
                                      15, (1 << 20) - 7, 900, 2000000, 12, 123456, 64, 16, -(8 << 20)};
    size_t t_difference_size = 0, t_extra_size = 0;
    for (size_t i = 0; i < t_triples.size(); i += 3)
    {
        t_difference_size += size_t(t_triples[i]);
        t_extra_size += size_t(t_triples[i + 1]);
    }
    Bytes t_difference(t_difference_size), t_extra(t_extra_size);
    for (uint8_t &t_byte : t_difference)
        t_byte = uint8_t(t_random() >> 24);
    for (uint8_t &t_byte : t_extra)
        t_byte = uint8_t(t_random() >> 24);
    std::vector<int32_t> t_header = {int32_t(t_triples.size() * 4), int32_t(t_difference_size), int32_t(t_extra_size),
                                     int32_t(t_difference_size + t_extra_size)};
    Bytes t_patch = MakePatch({}, "", "");
    for (int32_t t_value : t_header)
        for (int t_shift = 24; t_shift >= 0; t_shift -= 8)
            t_patch.push_back(uint8_t(uint32_t(t_value) >> t_shift));
    for (int32_t t_value : t_triples)
        for (int t_shift = 24; t_shift >= 0; t_shift -= 8)
            t_patch.push_back(uint8_t(uint32_t(t_value) >> t_shift));
    t_patch.insert(t_patch.end(), t_difference.begin(), t_difference.end());
    t_patch.insert(t_patch.end(), t_extra.begin(), t_extra.end());

    RecordingOutput t_output;
    ASSERT_TRUE(Apply(t_patch, t_base, t_output));
    Bytes t_made;
    for (const Bytes &t_write : t_output.writes)
    {
        EXPECT_LE(t_write.size(), size_t(1) << 20);
        t_made.insert(t_made.end(), t_write.begin(), t_write.end());
    }
    EXPECT_EQ(t_output.writes.size(), (t_difference_size + t_extra_size + (1 << 20) - 1) >> 20);
    ASSERT_EQ(t_made.size(), t_difference_size + t_extra_size);
    EXPECT_TRUE(t_made == ReferenceApply(t_triples, t_difference, t_extra, t_base));

    // A run being ended stops the patch between chunks, before the first
    // is written.
    Tssigtermpending.store(true);
    RecordingOutput t_stopped;
    bool t_applied = Apply(t_patch, t_base, t_stopped);
    Tssigtermpending.store(false);
    EXPECT_FALSE(t_applied);
    EXPECT_TRUE(t_stopped.writes.empty());
}

} // namespace
