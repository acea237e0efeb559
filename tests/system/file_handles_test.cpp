// File handles: growing memory handles, read-only handles over caller bytes,
// stdio handles over real files, memory-mapped files, pipes, custom
// callbacks and the status-returning wrappers.

#include "support.h"
#include "startup/startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <fcntl.h>
#include <unistd.h>

namespace
{

TsSystemFileHandle *OpenPath(const std::string &p_path, uint32_t p_mode, bool p_map)
{
    TsAutoStringRef t_path(MakeString(p_path));
    return Tssystem->OpenFile(t_path, p_mode, p_map);
}

std::string ReadRest(TsSystemFileHandle *p_handle)
{
    std::string t_text;
    char t_chunk[7]; // small, so that reads span several calls
    uint32_t t_count = 0;
    while (p_handle->Read(t_chunk, sizeof(t_chunk), t_count) && t_count > 0)
        t_text.append(t_chunk, t_count);
    return t_text;
}

TEST(MemoryFileHandle, GrowsInPagesStrictlyPastWhatIsNeeded)
{
    TsSystemFileHandle *t_handle = TsS_fakeopenwrite();
    ASSERT_NE(t_handle, nullptr);
    TsMemoryFileHandle *t_memory = static_cast<TsMemoryFileHandle *>(t_handle);
    char t_bytes[4096];
    memset(t_bytes, 'a', sizeof(t_bytes));

    struct
    {
        uint32_t length;
        int64_t size;
        uint32_t capacity;
    } const t_steps[] = {{10, 10, 4096}, {4086, 4096, 4096}, {1, 4097, 8192}};
    for (const auto &t_step : t_steps)
    {
        EXPECT_EQ(TsS_write(t_bytes, 1, t_step.length, t_handle), IO_NORMAL);
        EXPECT_EQ(t_handle->GetFileSize(), t_step.size);
        EXPECT_EQ(t_memory->GetCapacity(), t_step.capacity);
    }

    void *t_buffer = nullptr;
    size_t t_length = 0;
    ASSERT_EQ(TsS_closetakingbuffer(t_handle, t_buffer, t_length), IO_NORMAL);
    EXPECT_EQ(t_length, 4097u);
    EXPECT_EQ(static_cast<char *>(t_buffer)[4096], 'a');
    TsMemoryDeallocate(t_buffer);
}

TEST(MemoryFileHandle, OverwritesSeeksTruncatesAndPutsBack)
{
    TsSystemFileHandle *t_handle = TsS_fakeopenwrite();
    ASSERT_EQ(TsS_write("hello world", 1, 11, t_handle), IO_NORMAL);
    ASSERT_EQ(TsS_seek_set(t_handle, 6), IO_NORMAL);
    ASSERT_EQ(TsS_write("W", 1, 1, t_handle), IO_NORMAL);
    EXPECT_EQ(t_handle->GetFileSize(), 11);
    ASSERT_EQ(TsS_seek_end(t_handle, -4), IO_NORMAL);
    EXPECT_EQ(TsS_tell(t_handle), 7);
    EXPECT_TRUE(t_handle->Truncate());
    EXPECT_EQ(t_handle->GetFileSize(), 7);
    EXPECT_TRUE(TsS_eof(t_handle));
    EXPECT_EQ(TsS_putback('x', t_handle), IO_NORMAL);
    EXPECT_EQ(TsS_tell(t_handle), 6);

    // writeat leaves the position where it was.
    EXPECT_EQ(TsS_writeat("H", 1, 0, t_handle), IO_NORMAL);
    EXPECT_EQ(TsS_tell(t_handle), 6);
    ASSERT_EQ(TsS_seek_set(t_handle, 0), IO_NORMAL);
    EXPECT_EQ(ReadRest(t_handle), "Hello W");

    // A write that would pass 4 GiB fails and changes nothing.
    ASSERT_EQ(TsS_seek_set(t_handle, 7), IO_NORMAL);
    EXPECT_EQ(TsS_write("x", 0x10000, 0x10000, t_handle), IO_ERROR);
    EXPECT_EQ(t_handle->GetFileSize(), 7);
    TsS_close(t_handle);
}

TEST(MemoryFileHandle, ReadOnlyOverCallerBytes)
{
    const char t_bytes[5] = {'a', 'b', 'c', 'd', 'e'};
    TsSystemFileHandle *t_handle = TsS_fakeopen(t_bytes, 5);
    ASSERT_NE(t_handle, nullptr);
    EXPECT_TRUE(t_handle->Seek(5, 1));
    EXPECT_FALSE(t_handle->Seek(6, 1));
    EXPECT_FALSE(t_handle->Seek(-1, 1));
    EXPECT_FALSE(t_handle->Seek(INT64_MAX, 0));
    EXPECT_EQ(t_handle->Tell(), 5);
    EXPECT_TRUE(t_handle->Seek(0, 1));
    EXPECT_FALSE(t_handle->Write("x", 1));
    EXPECT_FALSE(t_handle->Truncate());
    EXPECT_EQ(t_handle->GetFilePointer(), static_cast<const void *>(t_bytes));

    char t_read[8];
    uint32_t t_count = 0;
    EXPECT_EQ(TsS_readall(t_read, 8, t_handle, t_count), IO_EOF);
    EXPECT_EQ(t_count, 5u);
    EXPECT_TRUE(t_handle->IsExhausted());
    EXPECT_EQ(TsS_putback('e', t_handle), IO_NORMAL);
    EXPECT_EQ(TsS_readfixed(t_read, 1, t_handle), IO_NORMAL);
    EXPECT_EQ(t_read[0], 'e');

    // The caller's bytes are not the handle's to give away.
    void *t_buffer = nullptr;
    size_t t_length = 0;
    EXPECT_EQ(TsS_closetakingbuffer(t_handle, t_buffer, t_length), IO_ERROR);
    EXPECT_EQ(memcmp(t_bytes, "abcde", 5), 0);
}

TEST(MemoryFileHandle, EmptyHandleHasNoBufferToTake)
{
    void *t_buffer = nullptr;
    size_t t_length = 0;
    EXPECT_EQ(TsS_closetakingbuffer(TsS_fakeopenwrite(), t_buffer, t_length), IO_ERROR);
    TsSystemFileHandle *t_handle = TsS_fakeopen("", 0);
    EXPECT_EQ(TsS_putback('x', t_handle), IO_ERROR);
    TsS_close(t_handle);
}

TEST(FunctionLayer, RefusesMissingBuffersAndHandlesAndAbortedReads)
{
    char t_read[4];
    uint32_t t_count = 0;
    TsSystemFileHandle *t_handle = TsS_fakeopen("abcd", 4);
    EXPECT_EQ(TsS_readfixed(nullptr, 4, t_handle), IO_ERROR);
    EXPECT_EQ(TsS_readfixed(t_read, 4, nullptr), IO_ERROR);
    EXPECT_EQ(TsS_readall(t_read, 4, nullptr, t_count), IO_ERROR);
    EXPECT_EQ(TsS_write("x", 1, 1, nullptr), IO_ERROR);
    Tsabortscript = true;
    EXPECT_EQ(TsS_readfixed(t_read, 4, t_handle), IO_ERROR);
    EXPECT_EQ(TsS_readall(t_read, 4, t_handle, t_count), IO_ERROR);
    Tsabortscript = false;
    EXPECT_EQ(TsS_readfixed(t_read, 4, t_handle), IO_NORMAL);
    TsS_close(t_handle);
}

TEST(StdioFileHandle, WritesReadsSeeksAndTruncatesARealFile)
{
    TempFolder t_folder;
    std::string t_path = t_folder.Path() + "/data.bin";

    TsSystemFileHandle *t_handle = OpenPath(t_path, kTsOpenModeWrite, false);
    ASSERT_NE(t_handle, nullptr);
    EXPECT_EQ(TsS_write("0123456789", 1, 10, t_handle), IO_NORMAL);
    EXPECT_EQ(TsS_tell(t_handle), 10);
    TsS_close(t_handle);
    EXPECT_EQ(ReadWholeFile(t_path), "0123456789");

    t_handle = OpenPath(t_path, kTsOpenModeUpdate, false);
    ASSERT_NE(t_handle, nullptr);
    EXPECT_EQ(TsS_fsize(t_handle), 10);
    char t_read[4];
    ASSERT_EQ(TsS_readfixed(t_read, 3, t_handle), IO_NORMAL);
    EXPECT_EQ(std::string(t_read, 3), "012");
    EXPECT_EQ(TsS_putback('2', t_handle), IO_NORMAL);
    ASSERT_EQ(TsS_readfixed(t_read, 1, t_handle), IO_NORMAL);
    EXPECT_EQ(t_read[0], '2');
    // A write after a read needs the stream made consistent first.
    EXPECT_EQ(TsS_sync(t_handle), IO_NORMAL);
    EXPECT_EQ(TsS_write("ab", 1, 2, t_handle), IO_NORMAL);
    EXPECT_EQ(TsS_writeat("Z", 1, 9, t_handle), IO_NORMAL);
    EXPECT_EQ(TsS_tell(t_handle), 5);
    // Buffered bytes reach the file before it is cut.
    EXPECT_TRUE(t_handle->Truncate());
    EXPECT_EQ(TsS_fsize(t_handle), 5);
    EXPECT_EQ(TsS_seek_cur(t_handle, -5), IO_NORMAL);
    EXPECT_EQ(ReadRest(t_handle), "012ab");
    EXPECT_TRUE(t_handle->IsExhausted());
    TsS_close(t_handle);
    EXPECT_EQ(ReadWholeFile(t_path), "012ab");

    // Append mode writes at the end.
    t_handle = OpenPath(t_path, kTsOpenModeAppend, false);
    ASSERT_NE(t_handle, nullptr);
    EXPECT_EQ(TsS_write("!", 1, 1, t_handle), IO_NORMAL);
    TsS_close(t_handle);
    EXPECT_EQ(ReadWholeFile(t_path), "012ab!");
}

TEST(StdioFileHandle, ReadAllStopsAtTheEndAndReadFixedFails)
{
    TempFolder t_folder;
    std::string t_path = t_folder.WriteFile("forty", std::string(40, 'x'));
    char t_buffer[100];
    uint32_t t_count = 0;

    TsSystemFileHandle *t_handle = OpenPath(t_path, kTsOpenModeRead, false);
    ASSERT_NE(t_handle, nullptr);
    EXPECT_EQ(TsS_readall(t_buffer, 100, t_handle, t_count), IO_EOF);
    EXPECT_EQ(t_count, 40u);
    // After a seek back a whole read is no longer at the end.
    EXPECT_EQ(TsS_seek_set(t_handle, 0), IO_NORMAL);
    EXPECT_EQ(TsS_readall(t_buffer, 10, t_handle, t_count), IO_NORMAL);
    EXPECT_EQ(t_count, 10u);
    EXPECT_EQ(TsS_seek_set(t_handle, 0), IO_NORMAL);
    EXPECT_EQ(TsS_readfixed(t_buffer, 100, t_handle), IO_ERROR);
    TsS_close(t_handle);
}

TEST(StdioFileHandle, OpeningRefusesFoldersAndMissingFilesForReading)
{
    TempFolder t_folder;
    EXPECT_EQ(OpenPath(t_folder.Path(), kTsOpenModeRead, false), nullptr);
    EXPECT_EQ(OpenPath(t_folder.Path() + "/missing", kTsOpenModeRead, false), nullptr);
    EXPECT_EQ(OpenPath(t_folder.Path() + "/missing", 7, false), nullptr);
    // Update mode creates a missing file.
    TsSystemFileHandle *t_handle = OpenPath(t_folder.Path() + "/new", kTsOpenModeUpdate, false);
    ASSERT_NE(t_handle, nullptr);
    TsS_close(t_handle);
    EXPECT_EQ(ReadWholeFile(t_folder.Path() + "/new"), "");
}

TEST(MemoryMappedFileHandle, ReadsTheWholeFileAndRefusesWrites)
{
    TempFolder t_folder;
    std::string t_path = t_folder.WriteFile("mapped", "mapped contents");

    TsSystemFileHandle *t_handle = OpenPath(t_path, kTsOpenModeRead, true);
    ASSERT_NE(t_handle, nullptr);
    ASSERT_NE(t_handle->GetFilePointer(), nullptr);
    EXPECT_EQ(memcmp(t_handle->GetFilePointer(), "mapped", 6), 0);
    EXPECT_EQ(TsS_fsize(t_handle), 15);
    EXPECT_FALSE(t_handle->Write("x", 1));
    EXPECT_FALSE(t_handle->Truncate());
    EXPECT_EQ(TsS_seek_set(t_handle, 7), IO_NORMAL);
    EXPECT_EQ(TsS_putback('d', t_handle), IO_NORMAL);
    EXPECT_EQ(ReadRest(t_handle), " contents");
    EXPECT_TRUE(t_handle->IsExhausted());
    EXPECT_EQ(TsS_seek_set(t_handle, 16), IO_ERROR);
    TsS_close(t_handle);

    // An empty file cannot be mapped and is read as a stream.
    std::string t_empty = t_folder.WriteFile("empty", "");
    t_handle = OpenPath(t_empty, kTsOpenModeRead, true);
    ASSERT_NE(t_handle, nullptr);
    EXPECT_EQ(TsS_fsize(t_handle), 0);
    char t_byte;
    uint32_t t_count = 1;
    EXPECT_EQ(TsS_readall(&t_byte, 1, t_handle, t_count), IO_EOF);
    EXPECT_EQ(t_count, 0u);
    TsS_close(t_handle);
}

TEST(StdioFileHandle, NonBlockingPipeWithNoDataGivesAnEmptyRead)
{
    int t_pipe[2];
    ASSERT_EQ(pipe(t_pipe), 0);
    fcntl(t_pipe[0], F_SETFL, O_NONBLOCK);
    TsSystemFileHandle *t_reader = Tssystem->OpenFd(uint32_t(t_pipe[0]), kTsOpenModeRead);
    TsSystemFileHandle *t_writer = Tssystem->OpenFd(uint32_t(t_pipe[1]), kTsOpenModeWrite);
    ASSERT_NE(t_reader, nullptr);
    ASSERT_NE(t_writer, nullptr);

    char t_buffer[8];
    uint32_t t_count = 99;
    EXPECT_TRUE(t_reader->Read(t_buffer, 8, t_count));
    EXPECT_EQ(t_count, 0u);
    EXPECT_FALSE(t_reader->IsExhausted());

    // The writer is unbuffered: the bytes are there at once.
    EXPECT_EQ(TsS_write("hi", 1, 2, t_writer), IO_NORMAL);
    EXPECT_TRUE(t_reader->Read(t_buffer, 8, t_count));
    EXPECT_EQ(std::string(t_buffer, t_count), "hi");

    t_writer->Close();
    EXPECT_EQ(TsS_readall(t_buffer, 8, t_reader, t_count), IO_EOF);
    EXPECT_EQ(t_count, 0u);
    t_reader->Close();
}

TEST(StdioFileHandle, OpenFdRefusesUnknownModes)
{
    EXPECT_EQ(Tssystem->OpenFd(0, 4), nullptr);
}

TEST(FunctionLayer, WritingToStandardInputDoesNothing)
{
    ASSERT_NE(IO_stdin, nullptr);
    EXPECT_EQ(TsS_write("abc", 1, 3, IO_stdin), IO_NORMAL);
    EXPECT_NE(IO_stdout, nullptr);
    EXPECT_NE(IO_stderr, nullptr);
}

// A custom reader over a string, counting calls.
struct CustomSource
{
    std::string bytes;
    size_t position = 0;
};

IO_stat CustomRead(void *p_context, void *p_buffer, uint32_t p_length, uint32_t &r_read)
{
    CustomSource &t_source = *static_cast<CustomSource *>(p_context);
    if (t_source.position >= t_source.bytes.size())
        return IO_EOF;
    size_t t_count = std::min<size_t>(p_length, t_source.bytes.size() - t_source.position);
    memcpy(p_buffer, t_source.bytes.data() + t_source.position, t_count);
    t_source.position += t_count;
    r_read = uint32_t(t_count);
    return IO_NORMAL;
}

int64_t CustomTell(void *p_context)
{
    return int64_t(static_cast<CustomSource *>(p_context)->position);
}

IO_stat CustomSeekSet(void *p_context, int64_t p_offset)
{
    CustomSource &t_source = *static_cast<CustomSource *>(p_context);
    if (p_offset < 0 || size_t(p_offset) > t_source.bytes.size())
        return IO_ERROR;
    t_source.position = size_t(p_offset);
    return IO_NORMAL;
}

IO_stat CustomSeekCur(void *p_context, int64_t p_offset)
{
    return CustomSeekSet(p_context, CustomTell(p_context) + p_offset);
}

TEST(CustomFileHandle, ReadsThroughTheCallbacks)
{
    static const TsFakeOpenCallbacks s_callbacks = {CustomRead, CustomTell, CustomSeekSet, CustomSeekCur};
    CustomSource t_source;
    t_source.bytes = "capsule";
    TsSystemFileHandle *t_handle = TsS_fakeopencustom(&s_callbacks, &t_source);
    ASSERT_NE(t_handle, nullptr);

    char t_buffer[8];
    EXPECT_EQ(TsS_readfixed(t_buffer, 3, t_handle), IO_NORMAL);
    EXPECT_EQ(TsS_tell(t_handle), 3);
    EXPECT_EQ(TsS_seek_cur(t_handle, 1), IO_NORMAL);
    EXPECT_EQ(TsS_readfixed(t_buffer, 3, t_handle), IO_NORMAL);
    EXPECT_EQ(std::string(t_buffer, 3), "ule");
    // The end of the data is a failed read that marks the handle exhausted.
    uint32_t t_count = 0;
    EXPECT_FALSE(t_handle->Read(t_buffer, 1, t_count));
    EXPECT_TRUE(t_handle->IsExhausted());
    EXPECT_EQ(TsS_seek_end(t_handle, 0), IO_ERROR);
    EXPECT_EQ(TsS_seek_set(t_handle, 99), IO_ERROR);
    EXPECT_EQ(TsS_write("x", 1, 1, t_handle), IO_ERROR);
    EXPECT_EQ(TsS_putback('x', t_handle), IO_ERROR);
    EXPECT_EQ(TsS_fsize(t_handle), 0);
    TsS_close(t_handle);

    // Without a read callback nothing can be read.
    static const TsFakeOpenCallbacks s_empty = {nullptr, nullptr, nullptr, nullptr};
    t_handle = TsS_fakeopencustom(&s_empty, nullptr);
    EXPECT_EQ(TsS_readfixed(t_buffer, 1, t_handle), IO_ERROR);
    EXPECT_EQ(TsS_seek_set(t_handle, 0), IO_ERROR);
    TsS_close(t_handle);
}

// The read-ahead must answer every operation as the handle underneath does
// alone: the same random mix of reads (a byte, a few, more than one block),
// put-backs, seeks, positions, writes and truncations goes to a plain
// handle and to a read-ahead over a second one on a copy of the same file;
// every answer and the final file must agree.
void CompareReadAheadWithPlain(bool p_mapped, uint32_t p_seed)
{
    TempFolder t_folder;
    std::string t_bytes;
    std::mt19937 t_random(p_seed);
    for (size_t i = 0; i < 300000; i++)
        t_bytes += char(t_random() % 7 == 0 ? '\n' : 'a' + t_random() % 26);
    std::string t_plain_path = t_folder.WriteFile("plain.txt", t_bytes);
    std::string t_ahead_path = t_folder.WriteFile("ahead.txt", t_bytes);
    uint32_t t_mode = p_mapped ? kTsOpenModeRead : kTsOpenModeUpdate;
    TsSystemFileHandle *t_plain = OpenPath(t_plain_path, t_mode, p_mapped);
    TsSystemFileHandle *t_ahead = TsS_readahead(OpenPath(t_ahead_path, t_mode, p_mapped));
    ASSERT_NE(t_plain, nullptr);
    ASSERT_NE(dynamic_cast<TsReadAheadFileHandle *>(t_ahead), nullptr);

    const uint32_t t_sizes[] = {1, 1, 1, 2, 4, 3, 100, 5000, 70000};
    bool t_can_put_back = false;
    char t_last = 0;
    for (int t_step = 0; t_step < 6000; t_step++)
    {
        SCOPED_TRACE(t_step);
        uint32_t t_op = t_random() % 100;
        if (t_op < 70)
        {
            uint32_t t_want = t_sizes[t_random() % (sizeof(t_sizes) / sizeof(t_sizes[0]))];
            std::string t_a(t_want, '\0'), t_b(t_want, '\0');
            uint32_t t_got_a = 0, t_got_b = 0;
            // Reads follow a sync, as the Files module's reads do.
            EXPECT_EQ(TsS_sync(t_plain), TsS_sync(t_ahead));
            IO_stat t_status_a = TsS_readall(&t_a[0], t_want, t_plain, t_got_a);
            IO_stat t_status_b;
            if (t_want <= 4 && static_cast<TsReadAheadFileHandle *>(t_ahead)->TakeReadAhead(&t_b[0], t_want))
            {
                t_got_b = t_want;
                t_status_b = t_status_a;
            }
            else
                t_status_b = TsS_readall(&t_b[0], t_want, t_ahead, t_got_b);
            ASSERT_EQ(t_got_a, t_got_b);
            ASSERT_EQ(t_a, t_b);
            if (t_got_a < t_want)
                EXPECT_EQ(t_status_a, t_status_b);
            t_can_put_back = t_got_a > 0;
            if (t_can_put_back)
                t_last = t_a[t_got_a - 1];
            continue;
        }
        if (t_op < 76)
        {
            if (t_can_put_back)
                EXPECT_EQ(TsS_putback(t_last, t_plain), TsS_putback(t_last, t_ahead));
        }
        else if (t_op < 84)
        {
            int64_t t_size = TsS_fsize(t_plain);
            int64_t t_offset = int64_t(t_random() % uint32_t(t_size + 10));
            switch (t_random() % 3)
            {
            case 0: EXPECT_EQ(TsS_seek_set(t_plain, t_offset), TsS_seek_set(t_ahead, t_offset)); break;
            case 1: EXPECT_EQ(TsS_seek_end(t_plain, -(t_offset % 100)), TsS_seek_end(t_ahead, -(t_offset % 100))); break;
            default:
            {
                int64_t t_back = -std::min(TsS_tell(t_plain), t_offset % 2000);
                EXPECT_EQ(TsS_seek_cur(t_plain, t_back), TsS_seek_cur(t_ahead, t_back));
                break;
            }
            }
        }
        else if (t_op < 92)
            EXPECT_EQ(TsS_tell(t_plain), TsS_tell(t_ahead));
        else if (!p_mapped && t_op < 99)
        {
            std::string t_text(1 + t_random() % 20, char('A' + t_random() % 26));
            EXPECT_EQ(TsS_sync(t_plain), TsS_sync(t_ahead));
            if (t_random() % 2 == 0)
                EXPECT_EQ(TsS_write(t_text.data(), 1, uint32_t(t_text.size()), t_plain),
                          TsS_write(t_text.data(), 1, uint32_t(t_text.size()), t_ahead));
            else
            {
                int64_t t_at = int64_t(t_random() % uint32_t(TsS_fsize(t_plain) + 1));
                EXPECT_EQ(TsS_writeat(t_text.data(), uint32_t(t_text.size()), t_at, t_plain),
                          TsS_writeat(t_text.data(), uint32_t(t_text.size()), t_at, t_ahead));
            }
        }
        else if (!p_mapped && t_random() % 8 == 0)
        {
            EXPECT_EQ(TsS_sync(t_plain), TsS_sync(t_ahead));
            EXPECT_EQ(t_plain->Truncate(), t_ahead->Truncate());
        }
        t_can_put_back = false;
        EXPECT_EQ(TsS_tell(t_plain), TsS_tell(t_ahead));
    }
    EXPECT_EQ(TsS_tell(t_plain), TsS_tell(t_ahead));
    TsS_close(t_plain);
    TsS_close(t_ahead);
    EXPECT_EQ(ReadWholeFile(t_plain_path), ReadWholeFile(t_ahead_path));
}

TEST(ReadAheadFileHandle, AnswersAsAPlainFileOpenForUpdate)
{
    CompareReadAheadWithPlain(false, 20261227);
    CompareReadAheadWithPlain(false, 7);
}

TEST(ReadAheadFileHandle, AnswersAsAPlainMappedFile)
{
    CompareReadAheadWithPlain(true, 20261227);
}

// Over a mapped file whole blocks are read in place: a byte put back that
// differs from the one read goes into the handle's own copy, never into the
// mapping, and the reads after it go on from there; the file is unchanged.
TEST(ReadAheadFileHandle, PutBackOverBytesReadInPlace)
{
    TempFolder t_folder;
    std::string t_bytes;
    for (size_t i = 0; i < 200000; i++)
        t_bytes += char('a' + i % 26);
    std::string t_path = t_folder.WriteFile("mapped.txt", t_bytes);
    TsSystemFileHandle *t_ahead = TsS_readahead(OpenPath(t_path, kTsOpenModeRead, true));
    ASSERT_NE(t_ahead, nullptr);
    ASSERT_EQ(t_ahead->GetReadAheadHandle(), t_ahead);
    char t_two[2];
    uint32_t t_got = 0;
    ASSERT_EQ(TsS_readall(t_two, 2, t_ahead, t_got), IO_NORMAL);
    EXPECT_EQ(std::string(t_two, 2), "ab");
    EXPECT_EQ(TsS_putback('b', t_ahead), IO_NORMAL); // the same byte
    EXPECT_EQ(TsS_putback('Z', t_ahead), IO_NORMAL); // another one
    std::string t_rest(t_bytes.size() + 1, '\0'); // one more than is left
    ASSERT_EQ(TsS_readall(&t_rest[0], uint32_t(t_rest.size()), t_ahead, t_got), IO_EOF);
    t_rest.resize(t_got);
    EXPECT_EQ(t_rest, "Z" + t_bytes.substr(1));
    TsS_close(t_ahead);
    EXPECT_EQ(ReadWholeFile(t_path), t_bytes);
    // A plain handle is no read-ahead.
    TsSystemFileHandle *t_plain = OpenPath(t_path, kTsOpenModeRead, true);
    ASSERT_NE(t_plain, nullptr);
    EXPECT_EQ(t_plain->GetReadAheadHandle(), nullptr);
    TsS_close(t_plain);
}

} // namespace
