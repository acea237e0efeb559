// The payload archive reader against archives made by the zip tool (their
// items as unzip reports them, in tests/data/zip/manifest.tsv), and against
// malformed forms of them: cut short, with fields changed, with data that
// does not match its directory entry.

#include "support.h"
#include "startup/mini_zip.h"
#include "system/system.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace
{

typedef std::vector<uint8_t> Bytes;

// ASSERT macros need a void function, so this uses EXPECT: a missing file is reported by name, an
// empty vector comes back and the calling test goes on with it.
Bytes ReadFixture(const std::string &p_name)
{
    std::ifstream t_file(std::string(TS_TEST_DATA_DIR) + "/zip/" + p_name, std::ios::binary);
    EXPECT_TRUE(t_file.good()) << p_name;
    return Bytes(std::istreambuf_iterator<char>(t_file), std::istreambuf_iterator<char>());
}

// An item name as native text, for the length of one call.
struct Name
{
    TsStringRef string = nullptr;
    // Meant to be built as a temporary in an argument list: it lives until the end of the full
    // expression, so the string is released only after the called function has returned. The
    // test's characters are read as native chars, one byte each.
    explicit Name(const std::string &p_name)
    {
        EXPECT_TRUE(TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(p_name.data()),
                                                  uindex_t(p_name.size()), string));
    }
    ~Name() { TsValueRelease(string); }
    operator TsStringRef() const { return string; }
};

std::string Text(TsStringRef p_string)
{
    // Built one character at a time with a narrowing to char, so it suits names whose characters
    // each fit in one native byte.
    std::string t_text;
    for (uindex_t i = 0; i < TsStringGetLength(p_string); i++)
        t_text += char(TsStringGetNativeCharAtIndex(p_string, i));
    return t_text;
}

std::string Md5Hex(const void *p_bytes, size_t p_length)
{
    md5_state_t t_state;
    md5_init(&t_state);
    // The library takes an int length, so a block must stay below 2 GB.
    md5_append(&t_state, static_cast<const md5_byte_t *>(p_bytes), int(p_length));
    md5_byte_t t_digest[16];
    md5_finish(&t_state, t_digest);
    // Two digits for each of 16 bytes and a closing null make 33. Each snprintf writes two digits
    // and a null, and the next pair overwrites that null; the last one ends the string.
    char t_hex[33];
    for (int i = 0; i < 16; i++)
        snprintf(t_hex + 2 * i, 3, "%02x", t_digest[i]);
    return t_hex;
}

// Reads a little-endian value, as zip stores its numbers: bytes 10 02 00 00 give 0x210, or 528.
// Each byte is widened before its shift, so a high top byte cannot overflow an int. There is no
// bounds check; the caller must have four bytes at p_at.
uint32_t Get32(const Bytes &p_bytes, size_t p_at)
{
    return uint32_t(p_bytes[p_at]) | uint32_t(p_bytes[p_at + 1]) << 8 | uint32_t(p_bytes[p_at + 2]) << 16 |
           uint32_t(p_bytes[p_at + 3]) << 24;
}

// Low byte first, so 2 is stored as 02 00. It overwrites in place and never grows the vector,
// which keeps every other offset in the archive valid.
void Put16(Bytes &x_bytes, size_t p_at, uint16_t p_value)
{
    x_bytes[p_at] = uint8_t(p_value);
    x_bytes[p_at + 1] = uint8_t(p_value >> 8);
}

void Put32(Bytes &x_bytes, size_t p_at, uint32_t p_value)
{
    for (int i = 0; i < 4; i++)
        x_bytes[p_at + i] = uint8_t(p_value >> (8 * i));
}

// An archive opened over bytes that the fixture keeps alive.
struct OpenArchive
{
    // Declared before the archive and moved in before the open, so the pointer given to
    // TsMiniZipOpen stays valid. The destructor body closes the archive first, and only then are
    // the members destroyed.
    Bytes bytes;
    TsMiniZip *archive = nullptr;
    explicit OpenArchive(Bytes p_bytes) : bytes(std::move(p_bytes))
    {
        // A constructor cannot use ASSERT, so a failed open is only recorded here. Tests that
        // would go on to use the archive check it for null themselves. The error code is fetched
        // only when the check fails.
        EXPECT_TRUE(TsMiniZipOpen(bytes.data(), bytes.size(), archive)) << "error " << TsMiniZipCatch();
    }
    ~OpenArchive() { TsMiniZipClose(archive); }
};

// The context must be a vector of std::string. Answering true asks for the next item; false would
// end the listing.
bool CollectName(void *p_context, TsStringRef p_name)
{
    static_cast<std::vector<std::string> *>(p_context)->push_back(Text(p_name));
    return true;
}

// A sink that keeps every chunk and its offsets; it refuses after [refuse_after] chunks.
struct RecordingSink
{
    // The three vectors run in parallel, with one element for each accepted chunk, while the bytes
    // of all chunks are joined here. With refuse_after at SIZE_MAX the sink in effect never
    // refuses.
    std::string bytes;
    std::vector<uint32_t> lengths, offsets, totals;
    size_t refuse_after = SIZE_MAX;
};

bool RecordChunk(void *p_context, const void *p_bytes, uint32_t p_length, uint32_t p_offset, uint32_t p_total)
{
    RecordingSink *t_sink = static_cast<RecordingSink *>(p_context);
    // The test comes before anything is stored, so a refused chunk leaves no trace. With
    // refuse_after at 1, the first call finds 0 lengths and is kept, and the second finds 1 and is
    // refused.
    if (t_sink->lengths.size() >= t_sink->refuse_after)
        return false;
    // Appending by length keeps zero bytes, and copying means the chunk need not outlive this
    // call.
    t_sink->bytes.append(static_cast<const char *>(p_bytes), p_length);
    t_sink->lengths.push_back(p_length);
    t_sink->offsets.push_back(p_offset);
    t_sink->totals.push_back(p_total);
    return true;
}

class MiniZip : public ::testing::Test
{
protected:
    void SetUp() override { startup_test::StartFoundation(); }
};

struct ManifestRow
{
    // The method is text, and only the value "other" is acted on: it marks an item whose
    // extraction must fail. An empty md5 means that the content is not compared, only its size.
    std::string archive, name, method;
    uint32_t crc, compressed, uncompressed;
    std::string md5;
};

// The columns are read by position, so their order in the file matters. A blank line or a heading
// row would make std::stoul throw. A missing file gives no rows, which the caller's row count
// check catches.
std::vector<ManifestRow> ReadManifest()
{
    std::ifstream t_file(std::string(TS_TEST_DATA_DIR) + "/zip/manifest.tsv");
    std::vector<ManifestRow> t_rows;
    std::string t_line;
    while (std::getline(t_file, t_line))
    {
        std::istringstream t_fields(t_line);
        ManifestRow t_row;
        std::string t_crc, t_compressed, t_uncompressed;
        std::getline(t_fields, t_row.archive, '\t');
        std::getline(t_fields, t_row.name, '\t');
        std::getline(t_fields, t_row.method, '\t');
        std::getline(t_fields, t_crc, '\t');
        std::getline(t_fields, t_compressed, '\t');
        std::getline(t_fields, t_uncompressed, '\t');
        // When the line ends at the tab before this column, nothing is read and md5 stays empty.
        std::getline(t_fields, t_row.md5, '\t');
        t_row.crc = uint32_t(std::stoul(t_crc));
        t_row.compressed = uint32_t(std::stoul(t_compressed));
        t_row.uncompressed = uint32_t(std::stoul(t_uncompressed));
        t_rows.push_back(t_row);
    }
    return t_rows;
}

TEST_F(MiniZip, ListsDescribesAndExtractsWhatUnzipReports)
{
    std::vector<ManifestRow> t_rows = ReadManifest();
    // Without this count, a missing or shortened manifest would leave the loops below with little
    // or nothing to compare. It must be changed along with the manifest.
    ASSERT_EQ(t_rows.size(), 16u);
    for (const char *t_archive_name : {"stored", "deflated", "empty", "folders", "multi", "streamed", "bzip2", "python"})
    {
        SCOPED_TRACE(t_archive_name);
        OpenArchive t_open(ReadFixture(std::string(t_archive_name) + ".zip"));
        ASSERT_NE(t_open.archive, nullptr);
        std::vector<std::string> t_expected_names, t_names;
        for (const ManifestRow &t_row : t_rows)
            if (t_row.archive == t_archive_name)
                t_expected_names.push_back(t_row.name);
        // The vectors are compared in order, so the manifest must list each archive's items in the
        // order the reader reports them.
        EXPECT_TRUE(TsMiniZipListItems(t_open.archive, CollectName, &t_names));
        EXPECT_EQ(t_names, t_expected_names);

        for (const ManifestRow &t_row : t_rows)
        {
            if (t_row.archive != t_archive_name)
                continue;
            SCOPED_TRACE(t_row.name);
            TsMiniZipItemInfo t_info;
            // ASSERT leaves the whole test, not just this item, because the fields checked next
            // mean nothing if the call failed.
            ASSERT_TRUE(TsMiniZipDescribeItem(t_open.archive, Name(t_row.name), t_info));
            EXPECT_EQ(t_info.checksum, t_row.crc);
            EXPECT_EQ(t_info.compressed_size, t_row.compressed);
            EXPECT_EQ(t_info.uncompressed_size, t_row.uncompressed);
            EXPECT_EQ(t_info.attributes, 0u);

            void *t_block = nullptr;
            uint32_t t_size = 0;
            // The result is held rather than asserted at once, since the row's method decides
            // whether success or failure is right.
            bool t_extracted = TsMiniZipExtractItemToMemory(t_open.archive, Name(t_row.name), t_block, t_size);
            if (t_row.method == "other")
            {
                // An item we cannot decode fails rather than extracting as nothing.
                EXPECT_FALSE(t_extracted);
                EXPECT_EQ(TsMiniZipCatch(), kTsMiniZipErrorUnsupportedMethod);
                continue;
            }
            ASSERT_TRUE(t_extracted) << "error " << TsMiniZipCatch();
            EXPECT_EQ(t_size, t_row.uncompressed);
            if (!t_row.md5.empty())
            {
                EXPECT_EQ(Md5Hex(t_block, t_size), t_row.md5);
            }
            // An extracted block belongs to the caller and is given back with TsMemoryDeallocate.
            // The "other" rows leave the loop earlier, as their failed extraction is not expected
            // to yield a block.
            TsMemoryDeallocate(t_block);
        }
    }
}

TEST_F(MiniZip, InflatesThroughTheSinkInChunksOfAtMost64KiB)
{
    OpenArchive t_open(ReadFixture("deflated.zip"));
    RecordingSink t_sink;
    ASSERT_TRUE(TsMiniZipExtractItem(t_open.archive, Name("big.txt"), RecordChunk, &t_sink));
    // 200000 bytes in chunks of at most 65536 need at least four: three carry only 196608.
    ASSERT_GE(t_sink.lengths.size(), 4u);
    uint32_t t_expected_offset = 0;
    for (size_t i = 0; i < t_sink.lengths.size(); i++)
    {
        EXPECT_LE(t_sink.lengths[i], 65536u);
        EXPECT_GT(t_sink.lengths[i], 0u);
        // Each offset must equal the sum of the lengths before it, so chunks arrive in order with
        // no gap or overlap. The total, by contrast, is the whole item's size and is the same in
        // each call.
        EXPECT_EQ(t_sink.offsets[i], t_expected_offset);
        EXPECT_EQ(t_sink.totals[i], 200000u);
        t_expected_offset += t_sink.lengths[i];
    }
    EXPECT_EQ(t_expected_offset, 200000u);
    EXPECT_EQ(t_sink.bytes.compare(0, 15, "line 00000 of t"), 0);
}

TEST_F(MiniZip, StoredItemsReachTheSinkInOneChunkEvenWhenEmpty)
{
    OpenArchive t_stored(ReadFixture("stored.zip"));
    RecordingSink t_sink;
    ASSERT_TRUE(TsMiniZipExtractItem(t_stored.archive, Name("hello.txt"), RecordChunk, &t_sink));
    EXPECT_EQ(t_sink.bytes, "Hello, payload.\n");
    // The braces make a vector with one element, 16, and not sixteen zeros. It therefore checks
    // both the number of chunks and the length of the only one.
    EXPECT_EQ(t_sink.lengths, std::vector<uint32_t>{16});

    OpenArchive t_empty(ReadFixture("empty.zip"));
    RecordingSink t_empty_sink;
    ASSERT_TRUE(TsMiniZipExtractItem(t_empty.archive, Name("empty.txt"), RecordChunk, &t_empty_sink));
    // One call with length 0 is expected, not the absence of calls, so a sink still hears of an
    // empty item and can, for instance, create an empty file.
    EXPECT_EQ(t_empty_sink.lengths, std::vector<uint32_t>{0});
}

// Both lookup routes are tried, describing and extracting, each with a different mix of case.
TEST_F(MiniZip, NamesMatchCaselessly)
{
    OpenArchive t_open(ReadFixture("folders.zip"));
    TsMiniZipItemInfo t_info;
    ASSERT_TRUE(TsMiniZipDescribeItem(t_open.archive, Name("DIR/SUB/INNER.TXT"), t_info));
    EXPECT_EQ(t_info.uncompressed_size, 16u);
    RecordingSink t_sink;
    ASSERT_TRUE(TsMiniZipExtractItem(t_open.archive, Name("Dir/Sub/Inner.Txt"), RecordChunk, &t_sink));
    EXPECT_EQ(t_sink.bytes, "inside a folder\n");
}

TEST_F(MiniZip, AMissingItemIsError8)
{
    OpenArchive t_open(ReadFixture("multi.zip"));
    TsMiniZipItemInfo t_info;
    void *t_block;
    uint32_t t_size;
    RecordingSink t_sink;
    EXPECT_FALSE(TsMiniZipDescribeItem(t_open.archive, Name("b/c.bi"), t_info));
    EXPECT_EQ(TsMiniZipCatch(), kTsMiniZipErrorItemNotFound);
    // Clears the code left by the previous failure. Otherwise the next check could pass on the old
    // value, since the same error is expected each time.
    TsMiniZipThrow(kTsMiniZipErrorNone);
    EXPECT_FALSE(TsMiniZipExtractItem(t_open.archive, Name("nothing"), RecordChunk, &t_sink));
    EXPECT_EQ(TsMiniZipCatch(), kTsMiniZipErrorItemNotFound);
    TsMiniZipThrow(kTsMiniZipErrorNone);
    EXPECT_FALSE(TsMiniZipExtractItemToMemory(t_open.archive, Name(""), t_block, t_size));
    EXPECT_EQ(TsMiniZipCatch(), kTsMiniZipErrorItemNotFound);
    // A name that is not found must fail before the sink is called at all.
    EXPECT_TRUE(t_sink.lengths.empty());
}

TEST_F(MiniZip, ASinkThatRefusesStopsTheExtractionWithoutAnErrorCode)
{
    OpenArchive t_open(ReadFixture("deflated.zip"));
    RecordingSink t_sink;
    // The item arrives in at least four chunks, so a refusal at the second one falls in the middle
    // of the inflation.
    t_sink.refuse_after = 1;
    TsMiniZipThrow(kTsMiniZipErrorNone);
    EXPECT_FALSE(TsMiniZipExtractItem(t_open.archive, Name("big.txt"), RecordChunk, &t_sink));
    EXPECT_EQ(t_sink.lengths.size(), 1u);
    // The refusal is the sink's own decision and not an archive error. Callers must go by the
    // false result, since the code alone would suggest that nothing went wrong.
    EXPECT_EQ(TsMiniZipCatch(), kTsMiniZipErrorNone);
}

TEST_F(MiniZip, ListingStopsWhenTheCallbackAnswersFalse)
{
    OpenArchive t_open(ReadFixture("multi.zip"));
    int t_calls = 0;
    // A lambda that captures nothing converts to the plain function pointer the listing takes, so
    // the counter has to travel through the context pointer.
    auto t_stop = [](void *p_context, TsStringRef) {
        ++*static_cast<int *>(p_context);
        return false;
    };
    EXPECT_FALSE(TsMiniZipListItems(t_open.archive, t_stop, &t_calls));
    // The archive holds three items, so a single call shows that the first false answer ended the
    // listing.
    EXPECT_EQ(t_calls, 1);
}

TEST_F(MiniZip, SmallEmptyAndItemlessBlocks)
{
    TsMiniZip *t_archive = nullptr;
    // This starts with the end record's signature but holds 10 bytes, where a whole end record
    // needs 22. The signature alone must not be enough.
    uint8_t t_ten[10] = {'P', 'K', 5, 6, 0, 0, 0, 0, 0, 0};
    EXPECT_FALSE(TsMiniZipOpen(t_ten, 0, t_archive));
    // A length of zero has an error of its own, distinct from a block in which no end record is
    // found.
    EXPECT_EQ(TsMiniZipCatch(), kTsMiniZipErrorEmptyArchive);
    EXPECT_FALSE(TsMiniZipOpen(t_ten, sizeof(t_ten), t_archive));
    EXPECT_EQ(TsMiniZipCatch(), kTsMiniZipErrorNoEndRecord);
    // A block too large for the archive's 32-bit offsets is refused before it is read.
    EXPECT_FALSE(TsMiniZipOpen(t_ten, size_t(UINT32_MAX) + 1, t_archive));
    EXPECT_EQ(TsMiniZipCatch(), kTsMiniZipErrorNoEndRecord);
    // None of the three failed opens may have stored anything in the output pointer.
    EXPECT_EQ(t_archive, nullptr);

    // Closing null must be allowed: OpenArchive's destructor does it whenever its open has failed.
    TsMiniZipClose(nullptr);
}

// Two forms the reader does not take: an end record alone (its directory
// offset is not before it) and zip's 64-bit form (its directory offset is
// the 64-bit marker 0xFFFFFFFF).
TEST_F(MiniZip, ItemlessAndSixtyFourBitArchivesHaveNoAcceptableEndRecord)
{
    for (const char *t_name : {"noitems.zip", "zip64.zip"})
    {
        SCOPED_TRACE(t_name);
        Bytes t_bytes = ReadFixture(t_name);
        TsMiniZip *t_archive = nullptr;
        EXPECT_FALSE(TsMiniZipOpen(t_bytes.data(), t_bytes.size(), t_archive));
        EXPECT_EQ(TsMiniZipCatch(), kTsMiniZipErrorNoEndRecord);
        EXPECT_EQ(t_archive, nullptr);
    }
}

TEST_F(MiniZip, TheBackwardSearchSkipsAStraySignatureInTheComment)
{
    Bytes t_bytes = ReadFixture("multi.zip");
    // The comment opens with an end signature whose record fails every test.
    std::string t_tail(t_bytes.end() - 60, t_bytes.end());
    // Makes sure the fixture still has the stray signature within its last 60 bytes. Without it
    // the test would pass while proving nothing about the search.
    ASSERT_NE(t_tail.find("PK\005\006 opens"), std::string::npos);
    OpenArchive t_open(std::move(t_bytes));
    ASSERT_NE(t_open.archive, nullptr);
    // The count comes from the archive's own structure and shows that the real end record was
    // used, not the bytes in the comment.
    EXPECT_EQ(t_open.archive->item_count, 3u);
}

// Cutting an archive short loses its end record (or leaves its comment
// longer than what is there): no archive.
TEST_F(MiniZip, TruncatedArchivesHaveNoEndRecord)
{
    // With no comment, stored.zip ends in its 22-byte end record. Cutting 1 leaves 21 bytes of it,
    // cutting 21 leaves only its first byte, and cutting 22 removes it exactly. Cutting 1 from
    // multi.zip keeps the record whole but leaves its comment one byte shorter than the length it
    // states.
    struct Cut
    {
        const char *archive;
        size_t keep_from_end; // bytes cut off the end
    } t_cuts[] = {
        {"stored.zip", 1}, {"stored.zip", 21}, {"stored.zip", 22}, {"stored.zip", 60},
        {"deflated.zip", 1}, {"deflated.zip", 8000}, {"multi.zip", 1}, {"multi.zip", 40},
        {"multi.zip", 200}, {"streamed.zip", 5},
    };
    for (const Cut &t_cut : t_cuts)
    {
        SCOPED_TRACE(std::string(t_cut.archive) + " less " + std::to_string(t_cut.keep_from_end));
        Bytes t_bytes = ReadFixture(t_cut.archive);
        t_bytes.resize(t_bytes.size() - t_cut.keep_from_end);
        TsMiniZip *t_archive = nullptr;
        EXPECT_FALSE(TsMiniZipOpen(t_bytes.data(), t_bytes.size(), t_archive));
        EXPECT_EQ(TsMiniZipCatch(), kTsMiniZipErrorNoEndRecord);
    }
}

// Fields of stored.zip (one entry, no comment) changed one at a time; each
// fails at open or at extraction with its own error.
TEST_F(MiniZip, ChangedFieldsFailWithTheirErrors)
{
    const Bytes t_good = ReadFixture("stored.zip");
    // The end record is 22 bytes when no comment follows, so it starts that far from the end. In
    // it, offset 12 holds the directory's size and offset 16 the directory's position, which is
    // also where the first entry begins.
    const size_t t_end = t_good.size() - 22;
    const size_t t_entry = Get32(t_good, t_end + 16);
    const size_t t_directory_size = Get32(t_good, t_end + 12);
    // The offsets follow the zip layout. In the end record, 8 and 10 are the two entry counts. In
    // a directory entry, 10 is the method, 16 the checksum, 20 and 24 the compressed and
    // uncompressed sizes, 28 and 32 the name and comment lengths, and 42 the local header's
    // offset. A comment length of 30 fails because only the 22-byte end record lies after the
    // directory. The stored byte at 30 + 9 follows the local header and "hello.txt"; flipping 0x20
    // turns 'H' into 'h'.
    struct Change
    {
        const char *what;
        void (*apply)(Bytes &, size_t p_end, size_t p_entry, size_t p_directory_size);
        // Opening checks the end record and the directory entries. The local header, the data
        // range, the method and the checksum come to light only when the item is extracted, so a
        // successful open does not vouch for the items.
        bool fails_at_open;
        TsMiniZipError error;
    } t_changes[] = {
        {"more entries on this disk than in all", [](Bytes &b, size_t e, size_t, size_t) { Put16(b, e + 8, 2); }, true,
         kTsMiniZipErrorNoEndRecord},
        {"directory offset at the end record", [](Bytes &b, size_t e, size_t, size_t) { Put32(b, e + 16, uint32_t(e)); },
         true, kTsMiniZipErrorNoEndRecord},
        {"directory larger than the archive", [](Bytes &b, size_t e, size_t, size_t) { Put32(b, e + 12, uint32_t(b.size())); },
         true, kTsMiniZipErrorNoEndRecord},
        {"two entries where one lies", [](Bytes &b, size_t e, size_t, size_t) { Put16(b, e + 8, 2); Put16(b, e + 10, 2); Put32(b, e + 12, 100); },
         true, kTsMiniZipErrorEntryTruncated},
        {"entry signature", [](Bytes &b, size_t, size_t q, size_t) { b[q + 3] ^= 0x40; }, true,
         kTsMiniZipErrorBadEntrySignature},
        {"name past the end record", [](Bytes &b, size_t, size_t q, size_t) { Put16(b, q + 28, 0xFFFF); }, true,
         kTsMiniZipErrorEntryFieldsTruncated},
        {"comment past the end record", [](Bytes &b, size_t, size_t q, size_t) { Put16(b, q + 32, 30); }, true,
         kTsMiniZipErrorEntryFieldsTruncated},
        {"local header past the directory", [](Bytes &b, size_t, size_t q, size_t) { Put32(b, q + 42, 0xFFFFFF00); },
         true, kTsMiniZipErrorEntryOutOfRange},
        {"compressed size past the directory", [](Bytes &b, size_t, size_t q, size_t) { Put32(b, q + 20, 0x7FFFFFFF); },
         true, kTsMiniZipErrorEntryOutOfRange},
        {"local header signature", [](Bytes &b, size_t, size_t, size_t) { b[0] = 'Q'; }, false,
         kTsMiniZipErrorBadLocalHeader},
        {"local header at the directory", [](Bytes &b, size_t, size_t q, size_t) { Put32(b, q + 42, uint32_t(q)); },
         false, kTsMiniZipErrorBadLocalHeader},
        {"local extra field past the archive", [](Bytes &b, size_t, size_t, size_t) { Put16(b, 28, 0xFFFF); }, false,
         kTsMiniZipErrorDataOutOfRange},
        {"stored size past the archive", [](Bytes &b, size_t, size_t q, size_t) { Put32(b, q + 24, 0x10000); }, false,
         kTsMiniZipErrorDataOutOfRange},
        {"checksum", [](Bytes &b, size_t, size_t q, size_t) { b[q + 16] ^= 1; }, false,
         kTsMiniZipErrorChecksumMismatch},
        {"stored byte", [](Bytes &b, size_t, size_t, size_t) { b[30 + 9] ^= 0x20; }, false,
         kTsMiniZipErrorChecksumMismatch},
        {"unknown method", [](Bytes &b, size_t, size_t q, size_t) { Put16(b, q + 10, 12); }, false,
         kTsMiniZipErrorUnsupportedMethod},
    };
    for (const Change &t_change : t_changes)
    {
        SCOPED_TRACE(t_change.what);
        // Each row starts from a fresh copy, so changes never add up and the offsets taken from
        // the good archive still hold.
        Bytes t_bytes = t_good;
        t_change.apply(t_bytes, t_end, t_entry, t_directory_size);
        TsMiniZipThrow(kTsMiniZipErrorNone);
        TsMiniZip *t_archive = nullptr;
        bool t_opened = TsMiniZipOpen(t_bytes.data(), t_bytes.size(), t_archive);
        if (t_change.fails_at_open)
        {
            EXPECT_FALSE(t_opened);
            EXPECT_EQ(t_archive, nullptr);
            EXPECT_EQ(TsMiniZipCatch(), t_change.error);
            // The failed open left no archive, so there is nothing to extract or close.
            continue;
        }
        ASSERT_TRUE(t_opened) << "error " << TsMiniZipCatch();
        RecordingSink t_sink;
        EXPECT_FALSE(TsMiniZipExtractItem(t_archive, Name("hello.txt"), RecordChunk, &t_sink));
        EXPECT_EQ(TsMiniZipCatch(), t_change.error);
        void *t_block = nullptr;
        uint32_t t_size = 0;
        // Cleared between the two extractions, so the memory route has to report the error itself
        // and cannot pass on the code the sink route left.
        TsMiniZipThrow(kTsMiniZipErrorNone);
        EXPECT_FALSE(TsMiniZipExtractItemToMemory(t_archive, Name("hello.txt"), t_block, t_size));
        EXPECT_EQ(TsMiniZipCatch(), t_change.error);
        TsMiniZipClose(t_archive);
    }
}

// The deflated item of deflated.zip with its stream or its directory entry
// made to disagree.
TEST_F(MiniZip, DeflatedItemsThatDoNotMatchTheirEntryFail)
{
    const Bytes t_good = ReadFixture("deflated.zip");
    const size_t t_end = t_good.size() - 22;
    const size_t t_entry = Get32(t_good, t_end + 16);
    const size_t t_data = 30 + 7; // local header, "big.txt", no extra field
    // In the reserved block row, 0x07 is binary 111: the lowest bit marks the last block, and the
    // next two give type 3, which deflate does not define. The row that cuts the stream leaves the
    // bytes in place and lowers only the stated compressed size by 100, so the input ends before
    // the stream does.
    struct Change
    {
        const char *what;
        void (*apply)(Bytes &, size_t p_entry, size_t p_data);
        TsMiniZipError error;
        // A checksum can be judged only after the last byte, and a stated size of 200001 is found
        // wrong only when the stream ends at 200000. In both cases the sink already has the whole
        // item, so what it received counts only once the extraction returns true.
        bool all_delivered; // the sink had every byte before the failure
    } t_changes[] = {
        {"checksum", [](Bytes &b, size_t q, size_t) { b[q + 16] ^= 0x80; }, kTsMiniZipErrorChecksumMismatch, true},
        {"reserved block type", [](Bytes &b, size_t, size_t d) { b[d] = 0x07; }, kTsMiniZipErrorDecompressionFailed,
         false},
        {"stream cut short", [](Bytes &b, size_t q, size_t) { Put32(b, q + 20, Get32(b, q + 20) - 100); },
         kTsMiniZipErrorDecompressionFailed, false},
        {"uncompressed size too small", [](Bytes &b, size_t q, size_t) { Put32(b, q + 24, 100000); },
         kTsMiniZipErrorDecompressionFailed, false},
        {"uncompressed size too large", [](Bytes &b, size_t q, size_t) { Put32(b, q + 24, 200001); },
         kTsMiniZipErrorDecompressionFailed, true},
    };
    for (const Change &t_change : t_changes)
    {
        SCOPED_TRACE(t_change.what);
        Bytes t_bytes = t_good;
        t_change.apply(t_bytes, t_entry, t_data);
        OpenArchive t_open(std::move(t_bytes));
        // All these rows must open: the mismatch between entry and stream is found only while
        // inflating.
        ASSERT_NE(t_open.archive, nullptr);
        RecordingSink t_sink;
        TsMiniZipThrow(kTsMiniZipErrorNone);
        EXPECT_FALSE(TsMiniZipExtractItem(t_open.archive, Name("big.txt"), RecordChunk, &t_sink));
        EXPECT_EQ(TsMiniZipCatch(), t_change.error);
        // Compares two truth values: a row marked false only requires that the total differs from
        // 200000, not that nothing was delivered.
        EXPECT_EQ(t_sink.bytes.size() == 200000, t_change.all_delivered) << t_sink.bytes.size();
        void *t_block = nullptr;
        uint32_t t_size = 0;
        EXPECT_FALSE(TsMiniZipExtractItemToMemory(t_open.archive, Name("big.txt"), t_block, t_size));
    }
}

// Sizes the item's data cannot produce fail before anything is delivered or
// a block of that size is allocated (the fuzzer found the unknown-method
// case allocating 2.8 GB from a 250-byte archive).
TEST_F(MiniZip, SizesTheDataCannotFillFailBeforeAllocating)
{
    struct Case
    {
        const char *archive, *item;
        uint16_t method;
        TsMiniZipError error;
    } t_cases[] = {
        {"deflated.zip", "big.txt", 8, kTsMiniZipErrorDecompressionFailed},
        {"bzip2.zip", "packed.txt", 12, kTsMiniZipErrorUnsupportedMethod},
        {"stored.zip", "hello.txt", 99, kTsMiniZipErrorUnsupportedMethod},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.archive);
        Bytes t_bytes = ReadFixture(t_case.archive);
        // These archives have no comment, so the end record starts 22 bytes from the end and its
        // directory offset lies 16 bytes into it, that is 6 bytes from the end.
        const size_t t_entry = Get32(t_bytes, t_bytes.size() - 22 + 16);
        Put16(t_bytes, t_entry + 10, t_case.method);
        // This is 4294967280, which still fits the 32-bit field. Deflate expands by at most about
        // 1032 to 1, so that much output would need some 4 MB of input, far more than big.txt has.
        // The size can thus be refused from the entry alone.
        Put32(t_bytes, t_entry + 24, 0xFFFFFFF0); // four gigabytes
        OpenArchive t_open(std::move(t_bytes));
        void *t_block = nullptr;
        uint32_t t_size = 0;
        EXPECT_FALSE(TsMiniZipExtractItemToMemory(t_open.archive, Name(t_case.item), t_block, t_size));
        EXPECT_EQ(TsMiniZipCatch(), t_case.error);
        RecordingSink t_sink;
        EXPECT_FALSE(TsMiniZipExtractItem(t_open.archive, Name(t_case.item), RecordChunk, &t_sink));
        EXPECT_EQ(TsMiniZipCatch(), t_case.error);
        // Not even an empty chunk may be delivered before the failure.
        EXPECT_TRUE(t_sink.lengths.empty());
    }
}

} // namespace

namespace
{

// Unnamed namespaces in one source file are the same namespace, so Bytes and the other helpers
// above can be used here. A missing file is reported and gives an empty vector, as with
// ReadFixture.
Bytes ReadInstallerFixture(const std::string &p_name)
{
    std::ifstream t_file(std::string(TS_TEST_DATA_DIR) + "/installer/" + p_name, std::ios::binary);
    EXPECT_TRUE(t_file.good()) << p_name;
    return Bytes(std::istreambuf_iterator<char>(t_file), std::istreambuf_iterator<char>());
}

TEST_F(MiniZip, TwoLargeItemsAreExtractedTogether)
{
    // The items of tests/data/installer/large.zip, as its generator made
    // them; the second is inflated on a helper thread.
    std::string t_lines;
    // A line is 13 characters: "line ", seven digits and the line break. With the null it takes 14
    // of the 16 bytes. The 120000 lines make 1560000 bytes.
    char t_line[16];
    for (int i = 0; i < 120000; i++)
    {
        snprintf(t_line, sizeof(t_line), "line %07d\n", i % 1000);
        t_lines += t_line;
    }
    // The count and character form stores real zero bytes, giving 1300003 bytes in all. The "end"
    // after them shows that the inflation ran through to the last bytes.
    std::string t_zeros = std::string(1300000, '\0') + "end";
    const Bytes t_good = ReadInstallerFixture("large.zip");
    {
        // The archive gets its own copy, since t_good is needed again for the failing runs below.
        OpenArchive t_open(t_good);
        ASSERT_NE(t_open.archive, nullptr);
        void *t_first = nullptr, *t_second = nullptr;
        uint32_t t_first_size = 0, t_second_size = 0;
        ASSERT_TRUE(TsMiniZipExtractItemsToMemory(t_open.archive, Name("lines.bin"), Name("zeros.bin"), t_first,
                                                  t_first_size, t_second, t_second_size));
        // Built from pointer and size, because the blocks carry no closing null and the second is
        // full of zero bytes.
        EXPECT_EQ(std::string(static_cast<char *>(t_first), t_first_size), t_lines);
        EXPECT_EQ(std::string(static_cast<char *>(t_second), t_second_size), t_zeros);
        TsMemoryDeallocate(t_first);
        TsMemoryDeallocate(t_second);
    }
    // A checksum that fails on either thread fails the pair, and hands back
    // neither block; so does a run being ended.
    const size_t t_end = t_good.size() - 22;
    const size_t t_directory = Get32(t_good, t_end + 16);
    // The fixed part of a directory entry is 46 bytes, followed by its name, here 9 characters.
    // Adding an extra field or comment to the first item of the fixture would move the second
    // entry and break this sum.
    const size_t t_second_entry = t_directory + 46 + 9; // after "lines.bin"'s entry, no extra field or comment
    // Four runs: each entry's checksum spoiled in turn, and two runs with the stop flag. In the
    // stopped runs the bytes stay good and the entry only labels the trace, so the failure can
    // come only from the flag.
    for (size_t t_entry : {t_directory, t_second_entry})
        for (bool t_stop : {false, true})
        {
            SCOPED_TRACE(std::to_string(t_entry) + (t_stop ? " stopped" : " checksum"));
            Bytes t_bytes = t_good;
            if (!t_stop)
                t_bytes[t_entry + 16] ^= 0x01;
            OpenArchive t_open(std::move(t_bytes));
            ASSERT_NE(t_open.archive, nullptr);
            void *t_first = nullptr, *t_second = nullptr;
            uint32_t t_first_size = 0, t_second_size = 0;
            TsMiniZipThrow(kTsMiniZipErrorNone);
            // The flag is global, so it is set just before the call and cleared right after it,
            // ahead of every check. Left set, it would also stop extractions in later tests.
            Tssigtermpending.store(t_stop);
            bool t_done = TsMiniZipExtractItemsToMemory(t_open.archive, Name("lines.bin"), Name("zeros.bin"), t_first,
                                                        t_first_size, t_second, t_second_size);
            Tssigtermpending.store(false);
            EXPECT_FALSE(t_done);
            // Being stopped has its own code, so a caller can tell an ended run from a damaged
            // archive.
            EXPECT_EQ(TsMiniZipCatch(), t_stop ? kTsMiniZipErrorStopped : kTsMiniZipErrorChecksumMismatch);
            // Both must be null even though one of the two items may have inflated without fault,
            // so after a failure the caller has nothing to free.
            EXPECT_EQ(t_first, nullptr);
            EXPECT_EQ(t_second, nullptr);
        }
}

} // namespace
