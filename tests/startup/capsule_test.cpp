// The project capsule reader on a capsule made by Python's zlib and hashlib
// (tests/data/capsule), and on capsules built here with zlib: padding,
// partly read sections, the long header form, put-back and seeking, input
// in several blocks and from a file, and damaged input.

#include "support.h"
#include "startup/capsule.h"
#include "system/system.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

typedef std::string Bytes;

Bytes ReadFixture(const std::string &p_name)
{
    std::ifstream t_file(std::string(TS_TEST_DATA_DIR) + "/capsule/" + p_name, std::ios::binary);
    EXPECT_TRUE(t_file.good()) << p_name;
    return Bytes(std::istreambuf_iterator<char>(t_file), std::istreambuf_iterator<char>());
}

std::string Hex(const uint8_t *p_bytes, size_t p_count)
{
    std::string t_hex;
    char t_pair[3];
    for (size_t i = 0; i < p_count; i++)
    {
        snprintf(t_pair, sizeof(t_pair), "%02x", p_bytes[i]);
        t_hex += t_pair;
    }
    return t_hex;
}

std::string Md5Hex(const Bytes &p_bytes)
{
    md5_state_t t_state;
    md5_init(&t_state);
    md5_append(&t_state, reinterpret_cast<const md5_byte_t *>(p_bytes.data()), int(p_bytes.size()));
    md5_byte_t t_digest[16];
    md5_finish(&t_state, t_digest);
    return Hex(t_digest, 16);
}

Bytes Word(uint32_t p_value)
{
    return Bytes{char(p_value >> 24), char(p_value >> 16), char(p_value >> 8), char(p_value)};
}

// A short-form section: header, body, padding of [p_pad] bytes to four.
Bytes Section(uint32_t p_type, const Bytes &p_body, char p_pad = '\0')
{
    Bytes t_out = Word(p_type << 24 | uint32_t(p_body.size())) + p_body;
    t_out.append((4 - t_out.size() % 4) % 4, p_pad);
    return t_out;
}

// Raw deflate of [p_plain]; with [p_sync_at], a sync flush after that many
// bytes, and the stream cut there when [p_cut_at_sync]. Padded to four bytes
// and followed by the four the reader holds back.
Bytes Pack(const Bytes &p_plain, size_t p_sync_at = Bytes::npos, bool p_cut_at_sync = false)
{
    z_stream t_stream = {};
    EXPECT_EQ(deflateInit2(&t_stream, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY), Z_OK);
    Bytes t_out;
    auto t_run = [&](const char *p_bytes, size_t p_count, int p_flush) {
        t_stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(p_bytes));
        t_stream.avail_in = uInt(p_count);
        char t_buffer[4096];
        do
        {
            t_stream.next_out = reinterpret_cast<Bytef *>(t_buffer);
            t_stream.avail_out = sizeof(t_buffer);
            deflate(&t_stream, p_flush);
            t_out.append(t_buffer, sizeof(t_buffer) - t_stream.avail_out);
        } while (t_stream.avail_out == 0);
    };
    if (p_sync_at == Bytes::npos)
        t_run(p_plain.data(), p_plain.size(), Z_FINISH);
    else
    {
        t_run(p_plain.data(), p_sync_at, Z_SYNC_FLUSH);
        if (!p_cut_at_sync)
            t_run(p_plain.data() + p_sync_at, p_plain.size() - p_sync_at, Z_FINISH);
    }
    deflateEnd(&t_stream);
    t_out.append((4 - t_out.size() % 4) % 4, '\0');
    return t_out + Bytes(4, '\0');
}

struct Delivered
{
    uint32_t type, length;
    std::string digest; // hex
    Bytes body;         // what the callback read
};

// Reads up to [read_limit] bytes of each section, or runs [custom] in place
// of reading; answers false at section [refuse_at].
struct Recorder
{
    std::vector<Delivered> sections;
    size_t read_limit = SIZE_MAX;
    size_t refuse_at = SIZE_MAX;
    std::function<bool(TsSystemFileHandle *, Delivered &)> custom;
};

bool Record(void *p_context, const uint8_t p_digest[16], uint32_t p_type, uint32_t p_length,
            TsSystemFileHandle *p_stream)
{
    Recorder *t_recorder = static_cast<Recorder *>(p_context);
    Delivered t_section{p_type, p_length, Hex(p_digest, 16), Bytes()};
    bool t_refuse = t_recorder->sections.size() == t_recorder->refuse_at;
    bool t_ok = true;
    if (t_recorder->custom)
        t_ok = t_recorder->custom(p_stream, t_section);
    else
    {
        size_t t_want = std::min<size_t>(p_length, t_recorder->read_limit);
        t_section.body.resize(t_want);
        // Odd-sized reads, so that reads span the reader's buffers.
        for (size_t t_at = 0; t_at < t_want && t_ok;)
        {
            uint32_t t_piece = uint32_t(std::min<size_t>(t_want - t_at, 1237));
            t_ok = TsS_readfixed(&t_section.body[t_at], t_piece, p_stream) == IO_NORMAL;
            t_at += t_piece;
        }
    }
    t_recorder->sections.push_back(t_section);
    return t_ok && !t_refuse;
}

// Opens a capsule over [p_blocks] (the last marked finished) and processes
// it; the reader's fault into [r_error] when given.
bool Process(const std::vector<Bytes> &p_blocks, Recorder &r_recorder, TsCapsuleError *r_error = nullptr)
{
    TsCapsule *t_capsule = nullptr;
    EXPECT_TRUE(TsCapsuleOpen(Record, &r_recorder, t_capsule));
    for (size_t i = 0; i < p_blocks.size(); i++)
        EXPECT_TRUE(TsCapsuleFillNoCopy(t_capsule, p_blocks[i].data(), uint32_t(p_blocks[i].size()),
                                        i + 1 == p_blocks.size()));
    bool t_processed = TsCapsuleProcess(t_capsule);
    if (r_error != nullptr)
        *r_error = TsCapsuleGetError(t_capsule);
    TsCapsuleClose(t_capsule);
    return t_processed;
}

class Capsule : public ::testing::Test
{
protected:
    void SetUp() override
    {
        startup_test::StartFoundation();
        if (Tssystem == nullptr)
        {
            ASSERT_TRUE(TsS_init());
        }
    }
};

// Type, length, body md5 and digest of each section, as the generator made them.
std::vector<std::vector<std::string>> ReadProjectManifest()
{
    std::ifstream t_file(std::string(TS_TEST_DATA_DIR) + "/capsule/project.tsv");
    std::vector<std::vector<std::string>> t_rows;
    std::string t_line;
    while (std::getline(t_file, t_line))
    {
        std::istringstream t_fields(t_line);
        std::vector<std::string> t_row;
        std::string t_field;
        while (std::getline(t_fields, t_field, '\t'))
            t_row.push_back(t_field);
        t_rows.push_back(t_row);
    }
    return t_rows;
}

void ExpectProject(const Recorder &p_recorder)
{
    std::vector<std::vector<std::string>> t_rows = ReadProjectManifest();
    ASSERT_EQ(p_recorder.sections.size(), t_rows.size());
    for (size_t i = 0; i < t_rows.size(); i++)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(std::to_string(p_recorder.sections[i].type), t_rows[i][0]);
        EXPECT_EQ(std::to_string(p_recorder.sections[i].length), t_rows[i][1]);
        EXPECT_EQ(Md5Hex(p_recorder.sections[i].body), t_rows[i][2]);
        EXPECT_EQ(p_recorder.sections[i].digest, t_rows[i][3]);
    }
    // The digest section carries the digest handed over with it.
    EXPECT_EQ(Hex(reinterpret_cast<const uint8_t *>(p_recorder.sections[2].body.data()), 16),
              p_recorder.sections[2].digest);
}

TEST_F(Capsule, DeliversTheSectionsAndDigestsOfAProjectMadeElsewhere)
{
    Recorder t_recorder;
    ASSERT_TRUE(Process({ReadFixture("project.capsule")}, t_recorder));
    ExpectProject(t_recorder);
}

TEST_F(Capsule, InputInSeveralBlocksAndFromAFile)
{
    const Bytes t_packed = ReadFixture("project.capsule");
    // Blocks of uneven sizes, every one a multiple of four but the split
    // points inside the deflate stream.
    Recorder t_blocks;
    ASSERT_TRUE(Process({t_packed.substr(0, 8), t_packed.substr(8, 4092), t_packed.substr(4100, 12),
                         t_packed.substr(4112)},
                        t_blocks));
    ExpectProject(t_blocks);

    // From a file, past a prefix of 12 bytes.
    char t_path[] = "/tmp/capsule_testXXXXXX";
    int t_fd = mkstemp(t_path);
    ASSERT_GE(t_fd, 0);
    Bytes t_file = "not capsule!" + t_packed;
    ASSERT_EQ(write(t_fd, t_file.data(), t_file.size()), ssize_t(t_file.size()));
    close(t_fd);
    TsAutoStringRef t_native;
    ASSERT_TRUE(TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_path), uindex_t(strlen(t_path)),
                                              t_native.Out()));
    Recorder t_from_file;
    TsCapsule *t_capsule = nullptr;
    ASSERT_TRUE(TsCapsuleOpen(Record, &t_from_file, t_capsule));
    EXPECT_TRUE(TsCapsuleFillFromFile(t_capsule, t_native, 12, true));
    EXPECT_TRUE(TsCapsuleProcess(t_capsule));
    TsCapsuleClose(t_capsule);
    ExpectProject(t_from_file);

    // An offset at the file's end queues nothing; one past it fails.
    ASSERT_TRUE(TsCapsuleOpen(Record, &t_from_file, t_capsule));
    EXPECT_TRUE(TsCapsuleFillFromFile(t_capsule, t_native, t_file.size(), true));
    EXPECT_FALSE(TsCapsuleFillFromFile(t_capsule, t_native, t_file.size() + 1, true));
    TsCapsuleClose(t_capsule);
    unlink(t_path);
    TsAutoStringRef t_missing;
    ASSERT_TRUE(TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_path), uindex_t(strlen(t_path)),
                                              t_missing.Out()));
    ASSERT_TRUE(TsCapsuleOpen(Record, &t_from_file, t_capsule));
    EXPECT_FALSE(TsCapsuleFillFromFile(t_capsule, t_missing, 0, true));
    TsCapsuleClose(t_capsule);
}

TEST_F(Capsule, UnreadBodiesAndPaddingAreSkipped)
{
    // Bodies of lengths 0 to 5 (every padding), padding of 0xEE, which is
    // not examined; each callback reads a different part.
    Bytes t_plain;
    for (uint32_t t_length = 0; t_length <= 5; t_length++)
        t_plain += Section(10 + t_length, Bytes(t_length, char('a' + t_length)), char(0xEE));
    for (size_t t_limit : {size_t(0), size_t(1), size_t(3), SIZE_MAX})
    {
        SCOPED_TRACE(t_limit);
        Recorder t_recorder;
        t_recorder.read_limit = t_limit;
        ASSERT_TRUE(Process({Pack(t_plain)}, t_recorder));
        ASSERT_EQ(t_recorder.sections.size(), 6u);
        Bytes t_so_far;
        for (uint32_t i = 0; i <= 5; i++)
        {
            EXPECT_EQ(t_recorder.sections[i].type, 10 + i);
            EXPECT_EQ(t_recorder.sections[i].length, i);
            EXPECT_EQ(t_recorder.sections[i].body, Bytes(std::min<size_t>(i, t_limit), char('a' + i)));
            EXPECT_EQ(t_recorder.sections[i].digest, i == 0 ? std::string(32, '0') : Md5Hex(t_so_far));
            t_so_far += Section(10 + i, Bytes(i, char('a' + i)), char(0xEE));
        }
    }
}

TEST_F(Capsule, TheLongHeaderFormWidensTypeAndLength)
{
    // H2 = 0x00000100: type gains bit 7, the length stays 3.
    Bytes t_plain = Word(0x85000003) + Word(0x00000100) + "xyz" + Bytes(1, '\0') + Section(0, "");
    Recorder t_recorder;
    ASSERT_TRUE(Process({Pack(t_plain)}, t_recorder));
    ASSERT_EQ(t_recorder.sections.size(), 2u);
    EXPECT_EQ(t_recorder.sections[0].type, 0x85u);
    EXPECT_EQ(t_recorder.sections[0].length, 3u);
    EXPECT_EQ(t_recorder.sections[0].body, "xyz");

    // H2 = 0x00000102 adds 0x02000000 to the length; the callback stops at
    // once, so that 32 MB need not follow.
    Recorder t_long;
    t_long.read_limit = 0;
    t_long.refuse_at = 0;
    EXPECT_FALSE(Process({Pack(Word(0x85000003) + Word(0x00000102) + "xyz")}, t_long));
    ASSERT_EQ(t_long.sections.size(), 1u);
    EXPECT_EQ(t_long.sections[0].type, 0x85u);
    EXPECT_EQ(t_long.sections[0].length, 0x02000003u);
}

TEST_F(Capsule, PutBackAndSeekWithinASection)
{
    Bytes t_plain = Section(3, "0123456789") + Section(4, "abcd") + Section(0, "");
    Recorder t_recorder;
    t_recorder.custom = [](TsSystemFileHandle *p_stream, Delivered &r_section) {
        char t_bytes[16] = {};
        uint32_t t_count = 0;
        if (r_section.type == 3)
        {
            // Read three, put the last back: it comes again.
            EXPECT_EQ(TsS_readfixed(t_bytes, 3, p_stream), IO_NORMAL);
            EXPECT_EQ(TsS_seek_cur(p_stream, -1), IO_NORMAL);
            EXPECT_EQ(TsS_tell(p_stream), 2);
            EXPECT_EQ(TsS_seek_cur(p_stream, -1), IO_ERROR); // only one byte goes back
            EXPECT_EQ(TsS_readfixed(t_bytes, 1, p_stream), IO_NORMAL);
            r_section.body += Bytes(t_bytes, 1);
            // Put back again, then seek forward from the start: the byte
            // at the target comes next.
            EXPECT_EQ(TsS_seek_cur(p_stream, -1), IO_NORMAL);
            EXPECT_EQ(TsS_seek_set(p_stream, 6), IO_NORMAL);
            EXPECT_EQ(TsS_readfixed(t_bytes, 1, p_stream), IO_NORMAL);
            r_section.body += Bytes(t_bytes, 1);
            // Backwards, past the end and other steps are refused.
            EXPECT_EQ(TsS_seek_set(p_stream, 2), IO_ERROR);
            EXPECT_EQ(TsS_seek_set(p_stream, 11), IO_ERROR);
            EXPECT_EQ(TsS_seek_cur(p_stream, 1), IO_ERROR);
            EXPECT_EQ(TsS_seek_cur(p_stream, -2), IO_ERROR);
        }
        else if (r_section.type == 4)
        {
            // Nothing delivered yet: nothing to put back.
            EXPECT_EQ(TsS_seek_cur(p_stream, -1), IO_ERROR);
            // Read it all, put the last back, then ask for more than there
            // is: only the put-back byte comes, never the bytes after the body.
            EXPECT_EQ(TsS_readfixed(t_bytes, 4, p_stream), IO_NORMAL);
            EXPECT_EQ(TsS_seek_cur(p_stream, -1), IO_NORMAL);
            EXPECT_TRUE(p_stream->Read(t_bytes, 10, t_count));
            r_section.body = Bytes(t_bytes, t_count);
        }
        return true;
    };
    ASSERT_TRUE(Process({Pack(t_plain)}, t_recorder));
    ASSERT_EQ(t_recorder.sections.size(), 3u);
    EXPECT_EQ(t_recorder.sections[0].body, "26");
    EXPECT_EQ(t_recorder.sections[1].body, "d");
    EXPECT_EQ(t_recorder.sections[2].digest, Md5Hex(Section(3, "0123456789") + Section(4, "abcd")));
}

// Damaged capsules fail; the table says how many sections reached the
// callback before the failure showed.
// Runs the project fixture with a callback that holds the digest for each
// section, reads [p_read] bytes of its body (all of it for SIZE_MAX), hands
// [p_handed] of them over (the count read for SIZE_MAX), with [p_read_rest]
// reads the rest of the body while that is hashed, and waits; answers
// whether processing succeeded.
bool ProcessHoldingTheDigest(Recorder &r_recorder, size_t p_read, size_t p_handed, bool p_release = true,
                             bool p_read_rest = false)
{
    TsCapsule *t_capsule = nullptr;
    r_recorder.custom = [&](TsSystemFileHandle *p_stream, Delivered &r_section) {
        if (!TsCapsuleDigestHold(t_capsule))
            return false;
        r_section.body.resize(std::min<size_t>(r_section.length, p_read));
        for (size_t t_at = 0; t_at < r_section.body.size();)
        {
            uint32_t t_piece = uint32_t(std::min<size_t>(r_section.body.size() - t_at, 1237));
            if (TsS_readfixed(&r_section.body[t_at], t_piece, p_stream) != IO_NORMAL)
                return false;
            t_at += t_piece;
        }
        size_t t_handed = p_handed == SIZE_MAX ? r_section.body.size() : p_handed;
        bool t_released = !p_release || TsCapsuleDigestRelease(t_capsule, reinterpret_cast<const uint8_t *>(
                                                                              r_section.body.data()),
                                                                          t_handed);
        if (p_read_rest)
        {
            Bytes t_rest(r_section.length - r_section.body.size(), '\0');
            if (!t_rest.empty() && TsS_readfixed(&t_rest[0], uint32_t(t_rest.size()), p_stream) != IO_NORMAL)
                return false;
            TsCapsuleDigestWait(t_capsule);
            r_section.body += t_rest;
            return t_released;
        }
        TsCapsuleDigestWait(t_capsule);
        return t_released;
    };
    EXPECT_TRUE(TsCapsuleOpen(Record, &r_recorder, t_capsule));
    const Bytes t_packed = ReadFixture("project.capsule");
    EXPECT_TRUE(TsCapsuleFillNoCopy(t_capsule, t_packed.data(), uint32_t(t_packed.size()), true));
    bool t_processed = TsCapsuleProcess(t_capsule);
    TsCapsuleClose(t_capsule);
    return t_processed;
}

TEST_F(Capsule, BodiesHashedBesideTheCallbackGiveTheSameDigests)
{
    // Whole bodies, and bodies read in part whose rest the reader skips
    // (and hashes after the part handed over).
    for (size_t t_read : {SIZE_MAX, size_t(0), size_t(5), size_t(3000)})
    {
        SCOPED_TRACE(t_read);
        Recorder t_recorder;
        ASSERT_TRUE(ProcessHoldingTheDigest(t_recorder, t_read, SIZE_MAX));
        ASSERT_EQ(t_recorder.sections.size(), ReadProjectManifest().size());
        if (t_read == SIZE_MAX)
            ExpectProject(t_recorder);
        // The rest read while the part handed over is hashed.
        Recorder t_rest;
        ASSERT_TRUE(ProcessHoldingTheDigest(t_rest, t_read, SIZE_MAX, true, true));
        ExpectProject(t_rest);
        Recorder t_plain;
        t_plain.read_limit = t_read;
        ASSERT_TRUE(Process({ReadFixture("project.capsule")}, t_plain));
        for (size_t i = 0; i < t_plain.sections.size(); i++)
            EXPECT_EQ(t_recorder.sections[i].digest, t_plain.sections[i].digest);
    }
}

TEST_F(Capsule, HeldBytesNotHandedOverWholeFailTheSection)
{
    Recorder t_short, t_long, t_kept;
    EXPECT_FALSE(ProcessHoldingTheDigest(t_short, SIZE_MAX, 1));
    EXPECT_FALSE(ProcessHoldingTheDigest(t_long, 4, 5));
    // Held and never handed over, though the callback answers true.
    EXPECT_FALSE(ProcessHoldingTheDigest(t_kept, SIZE_MAX, SIZE_MAX, false));
    EXPECT_EQ(t_kept.sections.size(), 1u);
    // Nothing held: nothing to hand over.
    TsCapsule *t_capsule = nullptr;
    Recorder t_recorder;
    ASSERT_TRUE(TsCapsuleOpen(Record, &t_recorder, t_capsule));
    EXPECT_FALSE(TsCapsuleDigestRelease(t_capsule, nullptr, 0));
    EXPECT_TRUE(TsCapsuleDigestHold(t_capsule));
    EXPECT_FALSE(TsCapsuleDigestHold(t_capsule));
    TsCapsuleClose(t_capsule);
}

TEST_F(Capsule, DamagedCapsulesFail)
{
    const Bytes t_plain = Section(1, "p") + Section(3, Bytes(5000, 's')) + Section(0, "");
    const Bytes t_good = Pack(t_plain);
    Bytes t_bad_bits = t_good;
    t_bad_bits[0] = char(0x07); // a final block of the reserved type
    struct Case
    {
        const char *what;
        std::vector<Bytes> blocks;
        size_t delivered;
        TsCapsuleError error;
    } t_cases[] = {
        {"length not a multiple of four", {t_good + "xy"}, 3, kTsCapsuleErrorDataAfterEnd},
        {"trailing data past the stream and its buffer", {t_good + Bytes(8192, '\0')}, 3, kTsCapsuleErrorDataAfterEnd},
        {"trailing data inside the buffer", {t_good + Bytes(8, '\0')}, 3, kTsCapsuleErrorDataAfterEnd},
        // The stack section begins, and its body comes short.
        {"the held-back bytes missing", {t_good.substr(0, t_good.size() - 4)}, 2, kTsCapsuleErrorCutShort},
        {"cut in the middle", {t_good.substr(0, t_good.size() / 2 & ~size_t(3))}, 0, kTsCapsuleErrorCutShort},
        {"not compressed data", {t_bad_bits}, 0, kTsCapsuleErrorNotDeflate},
        {"a section cut short", {Pack(Section(1, "p") + Word(0x03000010) + "abc")}, 2, kTsCapsuleErrorCutShort},
        {"a header cut short", {Pack(Section(1, "p") + "\x01\x02")}, 1, kTsCapsuleErrorCutShort},
        {"a long header cut short", {Pack(Section(1, "p") + Word(0x81000000) + "\x01")}, 1, kTsCapsuleErrorCutShort},
        // Sections that end exactly where a flushed stream is cut: the
        // stream never ended.
        {"a stream cut at a flush point", {Pack(t_plain, Section(1, "p").size(), true)}, 1, kTsCapsuleErrorCutShort},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        Recorder t_recorder;
        TsCapsuleError t_error = kTsCapsuleErrorNone;
        EXPECT_FALSE(Process(t_case.blocks, t_recorder, &t_error));
        EXPECT_EQ(t_recorder.sections.size(), t_case.delivered);
        EXPECT_EQ(t_error, t_case.error);
    }
    // The good capsule and its padding (up to three bytes and the four held
    // back) is no fault.
    Recorder t_whole;
    TsCapsuleError t_none = kTsCapsuleErrorDataAfterEnd;
    EXPECT_TRUE(Process({t_good}, t_whole, &t_none));
    EXPECT_EQ(t_none, kTsCapsuleErrorNone);

    // A callback that answers false stops at once.
    Recorder t_refusing;
    t_refusing.refuse_at = 1;
    TsCapsuleError t_refused = kTsCapsuleErrorCutShort;
    EXPECT_FALSE(Process({t_good}, t_refusing, &t_refused));
    EXPECT_EQ(t_refusing.sections.size(), 2u);
    // The refusal is the callback's; the data had no fault.
    EXPECT_EQ(t_refused, kTsCapsuleErrorNone);

    // Input that is not marked finished is not processed.
    Recorder t_unfinished;
    TsCapsule *t_capsule = nullptr;
    ASSERT_TRUE(TsCapsuleOpen(Record, &t_unfinished, t_capsule));
    EXPECT_TRUE(TsCapsuleFillNoCopy(t_capsule, t_good.data(), uint32_t(t_good.size()), false));
    EXPECT_FALSE(TsCapsuleProcess(t_capsule));
    EXPECT_EQ(TsCapsuleGetError(t_capsule), kTsCapsuleErrorUnfinished);
    TsCapsuleClose(t_capsule);
    TsCapsuleClose(nullptr);
}

} // namespace
