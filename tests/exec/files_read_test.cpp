// The Files module's reads: counts of bytes, numbers and Unicode units,
// reads until a delimiter with the line-end rules, words, the end-of-file
// character, short time-outs on processes, and a huge count on a small file.

#include "support.h"

#include "exec/exec_files.h"
#include "script/variable.h"
#include "system/system.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <unistd.h>
#include <vector>

using namespace exec_test;

namespace
{

class FilesRead : public ExecTest
{
protected:
    void SetUp() override
    {
        ExecTest::SetUp();
        ASSERT_TRUE(TsVariable::create(m_result));
        Tsresult = m_result;
        char t_template[] = "/tmp/ts-read-XXXXXX";
        ASSERT_NE(mkdtemp(t_template), nullptr);
        m_folder = t_template;
        sigaction(SIGCHLD, nullptr, &m_child_action);
    }
    void TearDown() override
    {
        TsFilesCloseAllFiles();
        TsS_killall();
        sigaction(SIGCHLD, &m_child_action, nullptr);
        std::string t_command = "rm -rf '" + m_folder + "'";
        EXPECT_EQ(system(t_command.c_str()), 0);
        Tsresult = nullptr;
        delete m_result;
        ExecTest::TearDown();
    }
    std::string ResultText()
    {
        TsValueRef t_value = m_result->getvalueref();
        TsAutoStringRef t_text;
        TsExecContext ctxt;
        if (t_value == nullptr || !ctxt.ConvertToString(t_value, t_text.Out()))
            return "";
        return Text(t_text);
    }
    // Opens a file holding [p_bytes] for reading with [p_encoding].
    TsNameRef Open(const std::string &p_bytes, int p_encoding)
    {
        std::string t_path = m_folder + "/f" + std::to_string(m_next++);
        std::ofstream(t_path, std::ios::binary) << p_bytes;
        TsNameRef t_name = Name(t_path.c_str());
        TsExecContext ctxt;
        TsFilesExecOpenFile(ctxt, t_name, kTsFilesModeRead, p_encoding);
        EXPECT_EQ(Tsfiles[Tsnfiles - 1].name, t_name);
        return t_name;
    }
    // Reads and gives "it" as UTF-8 (bytes for data) and the result.
    std::string Read(TsFilesReadRequest p_request, std::string &r_result)
    {
        TsExecContext ctxt;
        TsValueRef t_value = nullptr;
        TsFilesPerformRead(ctxt, p_request, t_value);
        r_result = ResultText();
        std::string t_text;
        if (t_value != nullptr && TsValueGetTypeCode(t_value) == kTsValueTypeCodeData)
            t_text.assign(reinterpret_cast<const char *>(TsDataGetBytePtr(static_cast<TsDataRef>(t_value))), TsDataGetLength(static_cast<TsDataRef>(t_value)));
        else if (t_value != nullptr)
        {
            char *t_utf8 = nullptr;
            EXPECT_TRUE(TsStringConvertToUTF8String(static_cast<TsStringRef>(t_value), t_utf8));
            t_text = t_utf8 != nullptr ? t_utf8 : "";
            TsMemoryDeallocate(t_utf8);
        }
        TsValueRelease(t_value);
        return t_text;
    }
    TsFilesReadRequest For(TsNameRef p_name, uint32_t p_count, int p_unit)
    {
        return {kTsFilesReadFromFile, p_name, kTsFilesReadHere, 0, false, p_count, p_unit, nullptr, 0.5, 187};
    }
    TsFilesReadRequest Until(TsNameRef p_name, const char *p_delimiter)
    {
        return {kTsFilesReadFromFile, p_name, kTsFilesReadHere, 0, true, 1, 0, p_delimiter ? Str(p_delimiter) : nullptr, 0.5, 187};
    }

    TsVariable *m_result = nullptr;
    std::string m_folder;
    int m_next = 0;
    struct sigaction m_child_action;
};

TEST_F(FilesRead, CountsOfUnits)
{
    const struct
    {
        std::string bytes;
        int encoding;
        uint32_t count;
        int unit;
        const char *it;
        const char *result;
    } t_cases[] = {
        {"\xEF\xBB\xBF" "ab", 0, 1, kTsFilesUnitCharacter, "\xEF\xBB\xBF", ""}, // the mark is the first character
        {std::string("\x01\x00", 2), 9, 2, kTsFilesUnitInt2, "1,0", "eof"},
        {"\xFF\xFE", 9, 2, kTsFilesUnitUInt1, "255,254", ""},
        {"\xFF\xFF\xFF\xFF", 9, 1, kTsFilesUnitUInt4, "-1", ""},
        {"  a b c d", 1, 3, kTsFilesUnitWord, "  a b c ", ""},
        {"a,b,c", 1, 2, kTsFilesUnitItem, "a,b,", ""},
        {"x\ny\nz", 1, 2, kTsFilesUnitLine, "x\ny\n", ""},
        {"caf\xC3\xA9!", 2, 4, kTsFilesUnitCodepoint, "caf\xC3\xA9", ""},
        {"caf\xC3\xA9", 2, 4, kTsFilesUnitCodeunit, "", "error reading file"},
        {"\xC3(a", 2, 2, kTsFilesUnitCodepoint, "\xEF\xBF\xBD(", ""}, // a cut sequence
        {"\xE2\x82\xAC\xF0\x9F\x98\x80", 2, 2, kTsFilesUnitCodepoint, "\xE2\x82\xAC\xF0\x9F\x98\x80", ""},
        {"\x8E\x8F", 1, 2, kTsFilesUnitCharacter, "\xC3\xA9\xC3\xA8", ""},
        {"abc", 1, 0xFFFFFFFF, kTsFilesUnitByte, "abc", "eof"}, // a huge count on a small file
    };
    for (const auto &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.it);
        std::string t_result;
        EXPECT_EQ(Read(For(Open(t_case.bytes, t_case.encoding), t_case.count, t_case.unit), t_result), t_case.it);
        EXPECT_EQ(t_result, t_case.result);
    }
}

TEST_F(FilesRead, UntilDelimiters)
{
    TsNameRef t_crlf = Open("l1\r\nl2", 1);
    std::string t_result;
    EXPECT_EQ(Read(Until(t_crlf, "\n"), t_result), "l1\n");
    EXPECT_EQ(t_result, "");
    EXPECT_EQ(Read(Until(t_crlf, "\n"), t_result), "l2");
    EXPECT_EQ(t_result, "eof");

    TsNameRef t_cr = Open("a\rb", 1);
    EXPECT_EQ(Read(Until(t_cr, "\n"), t_result), "a\n");
    EXPECT_EQ(Read(Until(t_cr, "\n"), t_result), "b");

    TsNameRef t_rest = Open("one\ntwo\n", 1);
    EXPECT_EQ(Read(Until(t_rest, "\n"), t_result), "one\n");
    EXPECT_EQ(Read(Until(t_rest, "\004"), t_result), "two\n");
    EXPECT_EQ(t_result, "eof");

    TsNameRef t_end = Open("xxendyy", 1);
    EXPECT_EQ(Read(Until(t_end, nullptr), t_result), "xxend");

    TsNameRef t_binary = Open("ab::cd", 9);
    EXPECT_EQ(Read(Until(t_binary, "::"), t_result), "ab::");

    TsNameRef t_utf16 = Open(std::string("\xFF\xFE" "a\0\n\0b\0", 8), 0);
    EXPECT_EQ(Read(Until(t_utf16, "\n"), t_result), "\xEF\xBB\xBF" "a\n");
}

TEST_F(FilesRead, PythonWrittenLinesReadBack)
{
    std::string t_path = m_folder + "/py.txt";
    std::string t_command = "python3 -c 'open(\"" + t_path + "\", \"w\", encoding=\"utf-8\", newline=\"\\r\\n\").write(\"\\u00e9t\\u00e9\\nhiver\\n\")'";
    ASSERT_EQ(system(t_command.c_str()), 0);
    TsNameRef t_name = Name(t_path.c_str());
    TsExecContext ctxt;
    TsFilesExecOpenFile(ctxt, t_name, kTsFilesModeRead, kTsFileEncodingTypeUTF8);
    std::string t_result;
    EXPECT_EQ(Read(Until(t_name, "\n"), t_result), "\xC3\xA9t\xC3\xA9\n");
    EXPECT_EQ(Read(Until(t_name, "\n"), t_result), "hiver\n");
}

TEST_F(FilesRead, NotOpenStreams)
{
    std::string t_result;
    EXPECT_EQ(Read(For(Name("/no/such"), 1, kTsFilesUnitByte), t_result), "");
    EXPECT_EQ(t_result, "file is not open for read");
    TsFilesReadRequest t_process = {kTsFilesReadFromProcess, Name("nothing"), kTsFilesReadHere, 0, false, 1, kTsFilesUnitByte, nullptr, 0.5, 187};
    Read(t_process, t_result);
    EXPECT_EQ(t_result, "process is not open for read");
}

TEST_F(FilesRead, ProcessesAndShortTimeouts)
{
    TsExecContext ctxt;
    TsNameRef t_echo = Name("/bin/echo hi there");
    TsFilesExecOpenProcess(ctxt, t_echo, kTsFilesModeRead, 0);
    std::string t_result;
    TsFilesReadRequest t_line = {kTsFilesReadFromProcess, t_echo, kTsFilesReadHere, 0, true, 1, 0, Str("\n"), 2, 187};
    EXPECT_EQ(Read(t_line, t_result), "hi there\n");
    EXPECT_EQ(t_result, "");

    TsNameRef t_sleep = Name("/bin/sleep 30");
    TsFilesExecOpenProcess(ctxt, t_sleep, kTsFilesModeRead, 0);
    // 30 ticks: half a second.
    TsFilesReadRequest t_wait = {kTsFilesReadFromProcess, t_sleep, kTsFilesReadHere, 0, false, 1, kTsFilesUnitByte, nullptr, 30, 232};
    EXPECT_EQ(Read(t_wait, t_result), "");
    EXPECT_EQ(t_result, "timed out");

    // A process that ended early: what it wrote, then the end.
    TsNameRef t_short = Name("/bin/sh -c \"printf ab\"");
    TsFilesExecOpenProcess(ctxt, t_short, kTsFilesModeRead, 0);
    TsFilesReadRequest t_more = {kTsFilesReadFromProcess, t_short, kTsFilesReadHere, 0, false, 5, kTsFilesUnitCharacter, nullptr, 2, 187};
    EXPECT_EQ(Read(t_more, t_result), "ab");
    EXPECT_EQ(t_result, "eof");
}

// Line by line over more than one read-ahead block: multi-byte characters
// and CR LF pairs that straddle the blocks' edges read as they would byte by
// byte, and the end answers "eof" once.
TEST_F(FilesRead, LinesAcrossReadAheadBlocks)
{
    std::string t_bytes;
    std::vector<std::string> t_lines;
    for (int i = 0; t_bytes.size() < 200000; i++)
    {
        std::string t_line = std::string(size_t(i % 53), 'a' + char(i % 26)) + "\xC3\xA9\xE2\x82\xAC" + std::to_string(i);
        t_bytes += t_line + (i % 3 == 0 ? "\r\n" : "\n");
        t_lines.push_back(t_line + "\n");
    }
    t_bytes += "last";
    t_lines.push_back("last");
    TsNameRef t_name = Open(t_bytes, kTsFileEncodingTypeUTF8);
    std::string t_result;
    for (size_t i = 0; i < t_lines.size(); i++)
    {
        ASSERT_EQ(Read(Until(t_name, "\n"), t_result), t_lines[i]) << i;
        ASSERT_EQ(t_result, i + 1 == t_lines.size() ? "eof" : "") << i;
    }
    EXPECT_EQ(Read(Until(t_name, "\n"), t_result), "");
    EXPECT_EQ(t_result, "eof");
}

// The same in native text: lines longer than a block, native characters
// above ASCII, CR LF pairs and lone returns, on both sides of the blocks'
// edges, and a last line without its end.
TEST_F(FilesRead, NativeLinesAcrossReadAheadBlocks)
{
    std::string t_bytes;
    std::vector<std::string> t_lines;
    for (int i = 0; t_bytes.size() < 300000; i++)
    {
        size_t t_length = i % 17 == 0 ? 70000 + size_t(i) : size_t(i % 61);
        std::string t_line(t_length, char('a' + i % 26));
        // 0x8E is e with an acute accent in the native character set.
        t_line += "\x8E" + std::to_string(i);
        const char *t_end = i % 5 == 0 ? "\r\n" : (i % 7 == 0 ? "\r" : "\n");
        t_bytes += t_line + t_end;
        std::string t_utf8(t_length, char('a' + i % 26));
        t_lines.push_back(t_utf8 + "\xC3\xA9" + std::to_string(i) + "\n");
    }
    t_bytes += "last";
    t_lines.push_back("last");
    TsNameRef t_name = Open(t_bytes, kTsFileEncodingTypeNative);
    std::string t_result;
    for (size_t i = 0; i < t_lines.size(); i++)
    {
        ASSERT_EQ(Read(Until(t_name, "\n"), t_result), t_lines[i]) << i;
        ASSERT_EQ(t_result, i + 1 == t_lines.size() ? "eof" : "") << i;
    }
    EXPECT_EQ(Read(Until(t_name, "\n"), t_result), "");
    EXPECT_EQ(t_result, "eof");
}

// Line ends exactly at the edges of the read-ahead's 64 KB blocks, in native
// text and UTF-8: a return as the last byte of a block with its line feed
// the first of the next, a lone return there, a line feed as a block's last
// byte, a line longer than a block, a return ending the file; then reads
// past the end.
TEST_F(FilesRead, LineEndsAtReadAheadEdges)
{
    const std::string t_block(65535, 'a'); // one byte short of a block
    const struct
    {
        const char *name;
        std::string bytes;
        std::vector<std::string> lines; // "it" of each read; the last one answers "eof"
    } t_cases[] = {
        {"CR LF across the edge", t_block + "\r\nb\n", {t_block + "\n", "b\n", ""}},
        {"lone CR at the edge", t_block + "\rd\n", {t_block + "\n", "d\n", ""}},
        {"LF last in the block", t_block + "\nc", {t_block + "\n", "c"}},
        {"a line longer than a block", t_block + "aa\n\n", {t_block + "aa\n", "\n", ""}},
        {"a return ending the file", "x\r", {"x\n", ""}},
        {"empty lines and CR LF", "\n\r\n\ry", {"\n", "\n", "\n", "y"}},
    };
    for (const auto &t_case : t_cases)
        for (int t_encoding : {int(kTsFileEncodingTypeNative), int(kTsFileEncodingTypeUTF8)})
        {
            SCOPED_TRACE(std::string(t_case.name) + " " + std::to_string(t_encoding));
            TsNameRef t_name = Open(t_case.bytes, t_encoding);
            std::string t_result;
            for (size_t i = 0; i < t_case.lines.size(); i++)
            {
                EXPECT_EQ(Read(Until(t_name, "\n"), t_result), t_case.lines[i]) << i;
                EXPECT_EQ(t_result, i + 1 == t_case.lines.size() ? "eof" : "") << i;
            }
            // Past the end: nothing more, and "eof" again.
            EXPECT_EQ(Read(Until(t_name, "\n"), t_result), "");
            EXPECT_EQ(t_result, "eof");
        }
}

// A file open for update: a write after a line read lands at the read's
// position, not where the read-ahead left the file, and the next read goes
// on after it.
TEST_F(FilesRead, WritesAfterReadsOnAFileOpenForUpdate)
{
    std::string t_path = m_folder + "/update.txt";
    std::ofstream(t_path, std::ios::binary) << "one\ntwo\nthree\n";
    TsNameRef t_name = Name(t_path.c_str());
    TsExecContext ctxt;
    TsFilesExecOpenFile(ctxt, t_name, kTsFilesModeUpdate, kTsFileEncodingTypeNative);
    std::string t_result;
    EXPECT_EQ(Read(Until(t_name, "\n"), t_result), "one\n");
    TsFilesExecWriteToFileOrDriver(ctxt, t_name, Str("TWO"), kTsFilesUnitCharacter);
    EXPECT_EQ(Read(Until(t_name, "\n"), t_result), "\n");
    EXPECT_EQ(Read(For(t_name, 2, kTsFilesUnitCharacter), t_result), "th");
    // A write at a place leaves the position after what it wrote.
    TsFilesExecWriteToFileOrDriverAt(ctxt, t_name, Str("!"), kTsFilesUnitCharacter, 0);
    EXPECT_EQ(Read(Until(t_name, "\n"), t_result), "ne\n");
    TsFilesExecCloseFile(ctxt, t_name);
    std::ifstream t_in(t_path, std::ios::binary);
    std::string t_after((std::istreambuf_iterator<char>(t_in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(t_after, "!ne\nTWO\nthree\n");
}

// Reads until a one-character delimiter take runs of plain bytes from the
// read-ahead at once; the pieces must be what reading unit by unit gives:
// native text and UTF-8, a return, a comma and a letter outside ASCII as
// the delimiter, with every kind of line end, across many blocks.
TEST_F(FilesRead, UntilDelimitersOverLongTexts)
{
    std::mt19937 t_random(42);
    const char *const t_pieces[] = {"a", "b", "z", " ", ",", "\xC3\xA9", "\xC3\xA8"}; // é and è
    const char *const t_ends[] = {"\n", "\r\n", "\r"};
    std::string t_utf8;
    while (t_utf8.size() < 150000)
    {
        // Each line holds a character before its end, so that no line feed
        // is ever followed by a return.
        for (uint32_t n = 1 + t_random() % 80; n > 0; n--)
            t_utf8 += t_pieces[t_random() % 7];
        t_utf8 += t_ends[t_random() % 3];
    }
    t_utf8 += "end";
    std::string t_native;
    for (size_t i = 0; i < t_utf8.size(); i++)
    {
        if (t_utf8.compare(i, 2, "\xC3\xA9") == 0 || t_utf8.compare(i, 2, "\xC3\xA8") == 0)
            t_native += t_utf8[++i] == '\xA9' ? '\x8E' : '\x8F';
        else
            t_native += t_utf8[i];
    }
    // What reading unit by unit gives: pieces cut after each delimiter (a
    // return, or a return and a line feed, ends a line), their line ends
    // made line feeds.
    auto t_expected = [&](const std::string &p_delimiter) {
        std::vector<std::string> t_result(1);
        for (size_t i = 0; i < t_utf8.size(); i++)
        {
            bool t_end = false;
            if (p_delimiter == "\n" && (t_utf8[i] == '\r' || t_utf8[i] == '\n'))
            {
                if (t_utf8[i] == '\r' && i + 1 < t_utf8.size() && t_utf8[i + 1] == '\n')
                    i++;
                t_result.back() += '\n';
                t_end = true;
            }
            else if (t_utf8[i] == '\r')
            {
                if (i + 1 < t_utf8.size() && t_utf8[i + 1] == '\n')
                    i++;
                t_result.back() += '\n';
            }
            else
            {
                t_result.back() += t_utf8[i];
                t_end = t_result.back().size() >= p_delimiter.size() &&
                        t_result.back().compare(t_result.back().size() - p_delimiter.size(), p_delimiter.size(), p_delimiter) == 0;
            }
            if (t_end)
                t_result.emplace_back();
        }
        return t_result;
    };
    for (int t_encoding : {int(kTsFileEncodingTypeNative), int(kTsFileEncodingTypeUTF8)})
        for (const char *t_delimiter : {"\n", ",", "\xC3\xA9"})
        {
            SCOPED_TRACE(std::to_string(t_encoding) + " " + t_delimiter);
            std::vector<std::string> t_want = t_expected(t_delimiter);
            TsNameRef t_name = Open(t_encoding == kTsFileEncodingTypeNative ? t_native : t_utf8, t_encoding);
            TsFilesReadRequest t_request = Until(t_name, t_delimiter);
            if (t_delimiter[0] == '\xC3')
                t_request.delimiter = Utf16(u"\u00e9");
            std::string t_result;
            for (size_t i = 0; i < t_want.size(); i++)
            {
                ASSERT_EQ(Read(t_request, t_result), t_want[i]) << i;
                ASSERT_EQ(t_result, i + 1 == t_want.size() ? "eof" : "") << i;
            }
        }
}

} // namespace

namespace
{

#if TS_ALLOCATION_FAILURES

// Reads that gather more than one read step (a whole file, a count of
// numbers, bytes up to a delimiter; in text, a native line, a UTF-8 line
// ending in a return and line feed, words, and UTF-16 characters) with each
// of their allocations failing in turn: each gives all its data, or none
// with "error reading file"; never a crash, a part of the data, or a block
// left behind.
TEST_F(FilesRead, ReadsThatRunOutOfMemoryFailWholeAndLeaveNothingBehind)
{
    std::string t_bytes;
    for (uint32_t i = 0; i < 100000; i++)
        t_bytes += char('a' + i % 26);
    std::string t_numbers;
    for (uint32_t i = 0; i + 1 < 4000; i += 2)
        t_numbers += (i == 0 ? "" : ",") + std::to_string(uint8_t(t_bytes[i]) | (uint8_t(t_bytes[i + 1]) << 8));
    std::string t_utf16;
    for (char t_char : t_bytes.substr(0, 5000))
        t_utf16 += std::string{t_char, '\0'};
    std::string t_words = t_bytes.substr(0, 60000) + " " + t_bytes.substr(60000, 30000) + " rest";
    const struct
    {
        const char *what;
        std::string bytes;
        int encoding;
        std::function<TsFilesReadRequest(TsNameRef)> request;
        std::string it;
        const char *result;
    } t_cases[] = {
        {"to the end", t_bytes, 9, [this](TsNameRef n) { return Until(n, "\x04"); }, t_bytes, "eof"},
        {"numbers", t_bytes, 9, [this](TsNameRef n) { return For(n, 2000, kTsFilesUnitUInt2); }, t_numbers, ""},
        {"until a delimiter", t_bytes, 9, [this](TsNameRef n) { return Until(n, "xyz"); },
         t_bytes.substr(0, t_bytes.find("xyz") + 3), ""},
        {"a native line", t_bytes + "\nnext", kTsFileEncodingTypeNative,
         [this](TsNameRef n) { return Until(n, "\n"); }, t_bytes + "\n", ""},
        {"a UTF-8 line ending in a return and line feed", t_bytes + "\r\nnext", kTsFileEncodingTypeUTF8,
         [this](TsNameRef n) { return Until(n, "\n"); }, t_bytes + "\n", ""},
        {"words", t_words, kTsFileEncodingTypeNative, [this](TsNameRef n) { return For(n, 2, kTsFilesUnitWord); },
         t_words.substr(0, 90001) + " ", ""},
        {"UTF-16 characters", t_utf16, kTsFileEncodingTypeUTF16LE,
         [this](TsNameRef n) { return For(n, 3000, kTsFilesUnitCharacter); }, t_bytes.substr(0, 3000), ""},
    };
    for (const auto &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        std::string t_result;
        // Each read starts from the beginning of the one open file.
        TsFilesReadRequest t_request = t_case.request(Open(t_case.bytes, t_case.encoding));
        t_request.position = kTsFilesReadAt;
        t_request.offset = 0;
        EXPECT_EQ(Read(t_request, t_result), t_case.it);
        ASSERT_TRUE(TsMemorySetFailingAllocation(0));
        EXPECT_EQ(Read(t_request, t_result), t_case.it);
        uint64_t t_count = TsMemoryGetAllocationCount();
        EXPECT_EQ(t_result, t_case.result);
        ASSERT_GT(t_count, 0u);
        uint64_t t_failed = 0;
        m_result->clear();
        int64_t t_live = TsMemoryGetLiveBlockCount();
        // One read with allocation [p_failing] failing: its data and result
        // checked; false when it gave the error.
        auto t_read = [&](uint64_t p_failing) {
            TsExecContext ctxt;
            TsValueRef t_value = nullptr;
            EXPECT_TRUE(TsMemorySetFailingAllocation(p_failing));
            TsFilesPerformRead(ctxt, t_request, t_value);
            EXPECT_TRUE(TsMemorySetFailingAllocation(0));
            std::string t_text = ResultText();
            std::string t_it;
            if (t_value != nullptr && TsValueGetTypeCode(t_value) == kTsValueTypeCodeData)
                t_it.assign(reinterpret_cast<const char *>(TsDataGetBytePtr(static_cast<TsDataRef>(t_value))),
                            TsDataGetLength(static_cast<TsDataRef>(t_value)));
            else if (t_value != nullptr)
                t_it = Text(static_cast<TsStringRef>(t_value));
            TsValueRelease(t_value);
            m_result->clear();
            Tseerror->clear();
            // A result that could not be set is a script error.
            if (ctxt.GetExecStat() == ES_ERROR)
                return false;
            if (t_text == "error reading file")
            {
                EXPECT_EQ(t_it, "") << "allocation " << p_failing;
                return false;
            }
            EXPECT_EQ(t_it, t_case.it) << "allocation " << p_failing;
            EXPECT_EQ(t_text, t_case.result) << "allocation " << p_failing;
            return true;
        };
        for (uint64_t i = 1; i <= t_count; i++)
        {
            if (!t_read(i))
                t_failed++;
            int64_t t_after = TsMemoryGetLiveBlockCount();
            if (t_after != t_live)
            {
                // A failure may be the first to make a lasting value: the
                // same failure again must leave the count where it is.
                t_read(i);
                EXPECT_EQ(TsMemoryGetLiveBlockCount(), t_after) << "allocation " << i << " leaked";
                t_live = t_after;
            }
        }
        EXPECT_GT(t_failed, 0u);
    }
}

#endif

} // namespace
