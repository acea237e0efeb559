// The Files module's streams and actions: opening, writing and seeking
// files with the result texts, numeric writes, writing to processes and
// killing them, the shell, URL encoding, deleting open files, and secure
// mode refusing each file, process and shell operation (one row per bit).

#include "support.h"

#include "exec/exec_files.h"
#include "script/error_codes.h"
#include "script/variable.h"
#include "startup/engine_globals.h"
#include "system/system.h"
#include "tests/support/allocation_sweep.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace exec_test;

namespace
{

// Gives the file's raw bytes, with no line-end translation, so tests can compare exact contents. A
// file that can't be opened gives an empty string rather than an error, so a missing file and an
// empty one look the same here.
std::string ReadFile(const std::string &p_path)
{
    std::ifstream t_stream(p_path, std::ios::binary);
    std::stringstream t_text;
    t_text << t_stream.rdbuf();
    return t_text.str();
}

// Gives each test a folder of its own and a fresh variable that Tsresult points at; the tests run
// a files action, then read the text it left through ResultText. Some members are public because
// the tables' functions reach them through a FilesStreams reference: a test body belongs to a
// class derived from this one, and C++ lets it use protected members only through its own type.
class FilesStreams : public ExecTest
{
public:
    // The table-driven cases build their values through these.
    using ExecTest::Name;
    using ExecTest::Str;

protected:
    void SetUp() override
    {
        ExecTest::SetUp();
        ASSERT_TRUE(TsVariable::create(m_result));
        Tsresult = m_result;
        // A writable array, not a pointer to a literal, because mkdtemp replaces the X's in place.
        char t_template[] = "/tmp/ts-streams-XXXXXX";
        ASSERT_NE(mkdtemp(t_template), nullptr);
        m_folder = t_template;
        // With a null new action this only reads the current SIGCHLD handling, which TearDown puts
        // back, so a change made while a test runs processes doesn't reach the next test.
        sigaction(SIGCHLD, nullptr, &m_child_action);
    }
    // The order matters: open files are closed and processes killed before the folder goes and the
    // SIGCHLD handling is restored, and Tsresult is cleared before the variable it points at is
    // deleted, so the global never dangles. The base class goes last, the reverse of SetUp.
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
    // No value at all reads as an empty result, which the tests take as success. A value that
    // can't be made text gives a marker instead, so that it can't pass for success.
    std::string ResultText()
    {
        TsValueRef t_value = m_result->getvalueref();
        if (t_value == nullptr)
            return "";
        TsAutoStringRef t_text;
        TsExecContext ctxt;
        if (!ctxt.ConvertToString(t_value, t_text.Out()))
            return "<not text>";
        return Text(t_text);
    }
public:
    std::string Path(const char *p_name) { return m_folder + "/" + p_name; }
    TsNameRef PathName(const char *p_name) { return Name(Path(p_name).c_str()); }

protected:

    TsVariable *m_result = nullptr;
    std::string m_folder;
    struct sigaction m_child_action;
};

// Checks the written bytes with an independent decoder instead of the module's own reads, so that
// an encoding mistake made alike in writing and reading would still show.
TEST_F(FilesStreams, WrittenTextReadsBackInItsEncoding)
{
    const struct
    {
        int encoding;
        const char *python; // the codec Python reads it with
    } t_cases[] = {{kTsFileEncodingTypeNative, "mac_roman"}, {kTsFileEncodingTypeUTF8, "utf-8"},
                   {kTsFileEncodingTypeUTF16LE, "utf-16-le"}, {kTsFileEncodingTypeUTF32BE, "utf-32-be"}};
    for (const auto &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.python);
        TsExecContext ctxt;
        TsNameRef t_name = PathName("out.txt");
        TsFilesExecOpenFile(ctxt, t_name, kTsFilesModeWrite, t_case.encoding);
        ASSERT_EQ(ResultText(), "");
        TsFilesExecWriteToFileOrDriver(ctxt, t_name, Utf16(u"caf\u00e9\nline 2\n"), kTsFilesUnitCharacter);
        EXPECT_EQ(ResultText(), "");
        TsFilesExecCloseFile(ctxt, t_name);
        // Python compares the whole text and exits with 0 only when it is equal. The empty newline
        // setting turns off its own line-end translation, so a line feed written as anything else
        // would fail. The utf-16-le and utf-32-be codecs keep a byte order mark as a character, so
        // these rows also show that none is written.
        std::string t_command = "python3 -c 'import sys; t = open(sys.argv[1], encoding=sys.argv[2], newline=\"\").read(); "
                                "sys.exit(0 if t == \"caf\\u00e9\\nline 2\\n\" else 1)' '" + Path("out.txt") + "' " + t_case.python;
        EXPECT_EQ(system(t_command.c_str()), 0);
    }
}

TEST_F(FilesStreams, OpeningForTextReadsTheMark)
{
    // FF FE is the UTF-16 little-endian byte order mark. The literal is split because a hex escape
    // takes every hex digit after it, and "A" is one.
    std::ofstream(Path("marked.txt"), std::ios::binary) << "\xFF\xFE" "A";
    TsExecContext ctxt;
    TsFilesExecOpenFile(ctxt, PathName("marked.txt"), kTsFilesModeRead, 0);
    // A name that isn't in the table gives a negative index, hence the check before the index is
    // used.
    int t_index = TsFilesFindFile(PathName("marked.txt"));
    ASSERT_GE(t_index, 0);
    EXPECT_EQ(Tsfiles[t_index].encoding, uint32_t(kTsFileEncodingTypeUTF16LE));
    // The lookup is caseless, as names have always been.
    std::string t_upper = Path("MARKED.TXT");
    EXPECT_EQ(TsFilesFindFile(Name(t_upper.c_str())), t_index);
}

TEST_F(FilesStreams, NumbersAreWrittenBigEndian)
{
    // The digit in a unit's name is its size in bytes: "1,-2" as Int8 fills 16 bytes. Integers are
    // expected highest byte first, so 258, which is 0x0102, gives 01 02. The real is expected
    // lowest byte first: 1.5 has the bits 3FF8000000000000, and F8 3F comes last. Strings with
    // zero bytes are given a length, since a plain literal would end at the first zero.
    const struct
    {
        int unit;
        const char *values;
        std::string bytes;
    } t_cases[] = {
        {kTsFilesUnitInt8, "1,-2", std::string("\0\0\0\0\0\0\0\1\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFE", 16)},
        {kTsFilesUnitUInt2, "258", "\x01\x02"},
        {kTsFilesUnitInt1, "-1,127", "\xFF\x7F"},
        {kTsFilesUnitUInt8, "5", std::string("\0\0\0\0\0\0\0\5", 8)},
        {kTsFilesUnitReal8, "1.5", std::string("\0\0\0\0\0\0\xF8\x3F", 8)},
    };
    for (const auto &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.values);
        TsExecContext ctxt;
        TsNameRef t_name = PathName("n.bin");
        // The rows share one file, and the second writes 2 bytes where the first left 16, so the
        // comparison below also shows that opening for write drops the old contents.
        TsFilesExecOpenFile(ctxt, t_name, kTsFilesModeWrite, 9);
        TsFilesExecWriteToFileOrDriver(ctxt, t_name, Str(t_case.values), t_case.unit);
        EXPECT_EQ(ResultText(), "");
        TsFilesExecCloseFile(ctxt, t_name);
        EXPECT_EQ(ReadFile(Path("n.bin")), t_case.bytes);
    }
    TsExecContext ctxt;
    TsNameRef t_name = PathName("n.bin");
    TsFilesExecOpenFile(ctxt, t_name, kTsFilesModeWrite, 9);
    // An item that isn't a number is a script error with its own code, not a result text like
    // those for bad streams.
    TsFilesExecWriteToFileOrDriver(ctxt, t_name, Str("1,x"), kTsFilesUnitInt4);
    EXPECT_EQ(LastErrorCode(), kTsExecErrorWriteNotNumber);
}

// Follows one file through its changes: "ab" at 2 makes "01ab456789", "Z" at -1 counts back from
// the end and replaces the 9, and "!" at the end makes 11 bytes. The seeks then go to 3, on by 2
// to 5, and to the end at 11.
TEST_F(FilesStreams, PositionedWritesAndSeeks)
{
    std::ofstream(Path("p.txt"), std::ios::binary) << "0123456789";
    TsExecContext ctxt;
    TsNameRef t_name = PathName("p.txt");
    TsFilesExecOpenFile(ctxt, t_name, kTsFilesModeUpdate, 1);
    TsFilesExecWriteToFileOrDriverAt(ctxt, t_name, Str("ab"), kTsFilesUnitCharacter, 2);
    TsFilesExecWriteToFileOrDriverAt(ctxt, t_name, Str("Z"), kTsFilesUnitCharacter, -1);
    TsFilesExecWriteToFileOrDriverAtEnd(ctxt, t_name, Str("!"), kTsFilesUnitCharacter);
    EXPECT_EQ(ResultText(), "");
    TsFilesExecSeekAbsoluteInFile(ctxt, 3, t_name);
    TsFilesExecSeekRelativeInFile(ctxt, 2, t_name);
    EXPECT_EQ(TsS_tell(Tsfiles[TsFilesFindFile(t_name)].ihandle), 5);
    TsFilesExecSeekToEofInFile(ctxt, t_name);
    EXPECT_EQ(TsS_tell(Tsfiles[TsFilesFindFile(t_name)].ihandle), 11);
    TsFilesExecCloseFile(ctxt, t_name);
    EXPECT_EQ(ReadFile(Path("p.txt")), "01ab45678Z!");
    // Checked before the last seek, so that the error that follows can come only from seeking in a
    // closed file.
    EXPECT_FALSE(ctxt.HasError());
    TsFilesExecSeekToEofInFile(ctxt, t_name);
    EXPECT_EQ(LastErrorCode(), kTsExecErrorSeekNotOpen);
}

// Failures of the streams themselves are reported as result texts that a script can test, and must
// leave the execution context without an error; each row checks both.
TEST_F(FilesStreams, BadStreamsGiveTheirTexts)
{
    mkdir(Path("folder").c_str(), 0755);
    std::ofstream(Path("r.txt")) << "x";
    // The order of the rows counts: "close unopened" needs r.txt closed, so it must stay before
    // "write to read", which opens that file and leaves it open until TearDown.
    const struct
    {
        const char *what;
        // A plain function pointer, which a lambda converts to only when it captures nothing; the
        // context and fixture are therefore passed in.
        void (*run)(TsExecContext &, FilesStreams &);
        const char *result;
    } t_cases[] = {
        {"missing", [](TsExecContext &c, FilesStreams &t) { TsFilesExecOpenFile(c, t.PathName("none"), kTsFilesModeRead, 1); }, "can't open that file"},
        {"folder", [](TsExecContext &c, FilesStreams &t) { TsFilesExecOpenFile(c, t.PathName("folder"), kTsFilesModeRead, 1); }, "can't open that file"},
        {"no parent", [](TsExecContext &c, FilesStreams &t) { TsFilesExecOpenFile(c, t.PathName("none/x"), kTsFilesModeWrite, 1); }, "can't open that file"},
        {"close unopened", [](TsExecContext &c, FilesStreams &t) { TsFilesExecCloseFile(c, t.PathName("r.txt")); }, "file is not open"},
        {"write to read", [](TsExecContext &c, FilesStreams &t) {
             TsFilesExecOpenFile(c, t.PathName("r.txt"), kTsFilesModeRead, 1);
             TsFilesExecWriteToFileOrDriver(c, t.PathName("r.txt"), t.Str("y"), kTsFilesUnitCharacter);
         }, "file is not open for write"},
        {"close process", [](TsExecContext &c, FilesStreams &t) { TsFilesExecCloseProcess(c, t.Name("nothing")); }, "process is not open"},
        {"write process", [](TsExecContext &c, FilesStreams &t) { TsFilesExecWriteToProcess(c, t.Name("nothing"), t.Str("y"), kTsFilesUnitCharacter); }, "process is not open for write"},
        {"no program", [](TsExecContext &c, FilesStreams &t) { TsFilesExecOpenProcess(c, t.Name("/no/such/program"), kTsFilesModeRead, 1); }, "not opened"},
        {"delete missing", [](TsExecContext &c, FilesStreams &t) { TsFilesExecDeleteFile(c, t.Str(t.Path("none").c_str())); }, "can't delete that file"},
        {"rename missing", [](TsExecContext &c, FilesStreams &t) { TsFilesExecRename(c, t.Str(t.Path("none").c_str()), t.Str(t.Path("n2").c_str())); }, "can't rename file"},
        {"folder exists", [](TsExecContext &c, FilesStreams &t) { TsFilesExecCreateFolder(c, t.Str(t.Path("folder").c_str())); }, "can't create that directory"},
    };
    for (const auto &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        // Several rows in a row expect the same text, so without this a row that set no result
        // could pass on the text of the one before.
        m_result->clear();
        TsExecContext ctxt;
        t_case.run(ctxt, *this);
        EXPECT_EQ(ResultText(), t_case.result);
        EXPECT_FALSE(ctxt.HasError());
    }
}

// POSIX lets an open file be unlinked, so the file being gone doesn't prove that it was closed;
// the count of open files falling from 1 to 0 does.
TEST_F(FilesStreams, DeletingAnOpenFileClosesItFirst)
{
    std::ofstream(Path("d.txt")) << "x";
    TsExecContext ctxt;
    TsFilesExecOpenFile(ctxt, PathName("d.txt"), kTsFilesModeRead, 1);
    ASSERT_EQ(Tsnfiles, 1);
    TsFilesExecDeleteFile(ctxt, Str(Path("d.txt").c_str()));
    EXPECT_EQ(ResultText(), "");
    EXPECT_EQ(Tsnfiles, 0);
    struct stat t_info;
    EXPECT_NE(stat(Path("d.txt").c_str(), &t_info), 0);
}

// Polls the handle, since a process's output may not be there yet: a failed or empty read waits 10
// ms and tries again, up to 200 turns, so about two seconds with no output. It may return less
// than p_count when the turns run out, or more, as each read takes up to 64 bytes.
std::string ReadProcess(TsSystemFileHandle *p_handle, size_t p_count)
{
    std::string t_text;
    for (int i = 0; i < 200 && t_text.size() < p_count; i++)
    {
        char t_buffer[64];
        uint32_t t_read = 0;
        if (!p_handle->Read(t_buffer, sizeof(t_buffer), t_read))
            t_read = 0;
        t_text.append(t_buffer, t_read);
        if (t_read == 0)
            usleep(10000);
    }
    return t_text;
}

// Character 4 in the written text marks the end of the input: "abc" before it is sent, "def" after
// it is dropped, and the output handle is closed. The entry goes from update to read mode but
// stays in the table, so what cat echoes can still be read.
TEST_F(FilesStreams, EndOfFileCharacterEndsTheProcessInput)
{
    TsExecContext ctxt;
    TsNameRef t_name = Name("/bin/cat");
    TsFilesExecOpenProcess(ctxt, t_name, kTsFilesModeUpdate, 0);
    EXPECT_EQ(ResultText(), "");
    int t_index = TsFilesFindProcess(t_name);
    ASSERT_GE(t_index, 0);
    EXPECT_EQ(Tsprocesses[t_index].encoding, uint32_t(kTsFileEncodingTypeNative));
    // The octal escape stops after three digits; a hex escape would take the "def" as part of the
    // number.
    TsFilesExecWriteToProcess(ctxt, t_name, Str("abc\004def"), kTsFilesUnitCharacter);
    EXPECT_EQ(ResultText(), "");
    EXPECT_EQ(Tsprocesses[t_index].mode, uint32_t(kTsFilesModeRead));
    EXPECT_EQ(Tsprocesses[t_index].ohandle, nullptr);
    EXPECT_EQ(ReadProcess(Tsprocesses[t_index].ihandle, 3), "abc");
}

// The process is found by the text it was opened with, and its entry must be gone as soon as the
// kill returns, with no wait for the sleep to end.
TEST_F(FilesStreams, KilledProcessLeavesTheTable)
{
    TsExecContext ctxt;
    TsNameRef t_name = Name("/bin/sleep 30");
    TsFilesExecOpenProcess(ctxt, t_name, kTsFilesModeRead, 1);
    ASSERT_GE(TsFilesFindProcess(t_name), 0);
    TsFilesExecKillProcess(ctxt, Str("/bin/sleep 30"), Str("kill"));
    EXPECT_EQ(ResultText(), "");
    EXPECT_FALSE(ctxt.HasError());
    EXPECT_LT(TsFilesFindProcess(t_name), 0);
}

TEST_F(FilesStreams, SignalNames)
{
    // Names go without "SIG" and in either case. Numbers are taken as they are, with a minus sign
    // dropped, so "-15" gives 15. Empty and unknown texts fall back to SIGTERM.
    const struct
    {
        const char *text;
        int signal;
    } t_cases[] = {{"", SIGTERM}, {"hup", SIGHUP}, {"INT", SIGINT}, {"quit", SIGQUIT}, {"kill", SIGKILL},
                   {"term", SIGTERM}, {"usr1", SIGUSR1}, {"usr2", SIGUSR2}, {"XFSZ", SIGXFSZ}, {"9", 9},
                   {"-15", 15}, {"bogus", SIGTERM}};
    for (const auto &t_case : t_cases)
        EXPECT_EQ(TsFilesSignalNumber(Str(t_case.text)), t_case.signal) << t_case.text;
}

// The output keeps its final line feed. A status of 0 leaves the result empty, and another status
// becomes its decimal text, up to 255, the highest exit status a process can report.
TEST_F(FilesStreams, ShellGivesOutputAndStatus)
{
    const struct
    {
        const char *command;
        const char *output;
        const char *result;
    } t_cases[] = {{"echo hi", "hi\n", ""}, {"exit 1", "", "1"}, {"exit 255", "", "255"}};
    for (const auto &t_case : t_cases)
    {
        TsExecContext ctxt;
        TsAutoStringRef t_output;
        TsFilesEvalShell(ctxt, Str(t_case.command), t_output.Out());
        EXPECT_EQ(Text(t_output), t_case.output) << t_case.command;
        EXPECT_EQ(ResultText(), t_case.result) << t_case.command;
    }
}

TEST_F(FilesStreams, UrlsArePercentEncoded)
{
    // A character outside ASCII is encoded from its native byte, so é gives %8E and not the UTF-8
    // pair %C3%A9. Characters with a meaning in a URL, such as ? and &, stay as they are, and a
    // "FILE:" URL is left whole, spaces included.
    const struct
    {
        std::u16string url;
        const char *encoded;
    } t_cases[] = {
        {u"http://a.org/a b", "http://a.org/a%20b"},
        {u"http://a.org/caf\u00e9?q=1&r=$", "http://a.org/caf%8E?q=1&r=$"},
        {u"FILE:/tmp/a b", "FILE:/tmp/a b"},
        {u"x\"<>", "x%22%3C%3E"},
    };
    for (const auto &t_case : t_cases)
    {
        TsAutoStringRef t_encoded;
        ASSERT_TRUE(TsFilesEncodeUrl(Utf16(t_case.url), t_encoded.Out()));
        EXPECT_EQ(Text(t_encoded), t_case.encoded);
    }
    // Short of memory anywhere, the encoding fails and leaves nothing.
    std::u16string t_long;
    // Makes 8,000 units that encode to 16,000 characters, as each group of four becomes
    // "a%20b%8E".
    for (int i = 0; i < 2000; i++)
        t_long += u"a b\u00e9";
    TsStringRef t_url = Utf16(t_long); // kept by the fixture
    {
        // A first encoding makes what lasts from one encoding to the next.
        TsAutoStringRef t_first;
        ASSERT_TRUE(TsFilesEncodeUrl(t_url, t_first.Out()));
    }
    // The function reports whether the encoding was made and releases its string itself, so that a
    // block still held afterwards is the encoder's and not the test's. The URL is built outside
    // it, to keep its allocations out of the sweep.
    ts_test::SweepAllocationFailures("a long URL", true, [&] {
        TsStringRef t_encoded = nullptr;
        bool t_made = TsFilesEncodeUrl(t_url, t_encoded);
        TsValueRelease(t_encoded);
        return t_made;
    });
}

TEST_F(FilesStreams, SecureModeRefusesEachOperation)
{
    std::ofstream(Path("s.txt")) << "x";
    const struct
    {
        uint32_t bit;
        // Not settled by the bit alone: the shell is refused under the process bit but has an
        // error code of its own.
        int error;
        const char *what;
        void (*run)(TsExecContext &, FilesStreams &);
    } t_cases[] = {
        {kTsSecureModeDisk, kTsExecErrorSecureDisk, "open file", [](TsExecContext &c, FilesStreams &t) { TsFilesExecOpenFile(c, t.PathName("s.txt"), kTsFilesModeRead, 1); }},
        {kTsSecureModeDisk, kTsExecErrorSecureDisk, "open driver", [](TsExecContext &c, FilesStreams &t) { TsFilesExecOpenDriver(c, t.PathName("s.txt"), kTsFilesModeRead, 1); }},
        {kTsSecureModeDisk, kTsExecErrorSecureDisk, "delete", [](TsExecContext &c, FilesStreams &t) { TsFilesExecDeleteFile(c, t.Str(t.Path("s.txt").c_str())); }},
        {kTsSecureModeDisk, kTsExecErrorSecureDisk, "rename", [](TsExecContext &c, FilesStreams &t) { TsFilesExecRename(c, t.Str(t.Path("s.txt").c_str()), t.Str(t.Path("t.txt").c_str())); }},
        {kTsSecureModeDisk, kTsExecErrorSecureDisk, "create folder", [](TsExecContext &c, FilesStreams &t) { TsFilesExecCreateFolder(c, t.Str(t.Path("f").c_str())); }},
        {kTsSecureModeDisk, kTsExecErrorSecureDisk, "create alias", [](TsExecContext &c, FilesStreams &t) { TsFilesExecCreateAlias(c, t.Str(t.Path("s.txt").c_str()), t.Str(t.Path("a").c_str())); }},
        {kTsSecureModeDisk, kTsExecErrorSecureDisk, "drives", [](TsExecContext &c, FilesStreams &t) { TsAutoStringRef v; TsFilesEvalDrives(c, v.Out()); }},
        {kTsSecureModeDisk, kTsExecErrorSecureDisk, "special folder", [](TsExecContext &c, FilesStreams &t) { TsAutoStringRef v; TsFilesEvalSpecialFolderPath(c, t.Str("home"), v.Out()); }},
        {kTsSecureModeDisk, kTsExecErrorSecureDisk, "long path", [](TsExecContext &c, FilesStreams &t) { TsAutoStringRef v; TsFilesEvalLongFilePath(c, t.Str("/tmp"), v.Out()); }},
        {kTsSecureModeProcess, kTsExecErrorSecureProcess, "open process", [](TsExecContext &c, FilesStreams &t) { TsFilesExecOpenProcess(c, t.Name("/bin/cat"), kTsFilesModeRead, 1); }},
        {kTsSecureModeProcess, kTsExecErrorSecureProcess, "open elevated", [](TsExecContext &c, FilesStreams &t) { TsFilesExecOpenElevatedProcess(c, t.Name("/bin/cat"), kTsFilesModeRead, 1); }},
        {kTsSecureModeProcess, kTsExecErrorSecureProcess, "kill", [](TsExecContext &c, FilesStreams &t) { TsFilesExecKillProcess(c, t.Str("1"), t.Str("0")); }},
        {kTsSecureModeProcess, kTsExecErrorSecureProcess, "launch document", [](TsExecContext &c, FilesStreams &t) { TsFilesExecLaunchDocument(c, t.Str(t.Path("s.txt").c_str())); }},
        {kTsSecureModeProcess, kTsExecErrorSecureProcess, "launch url", [](TsExecContext &c, FilesStreams &t) { TsFilesExecLaunchUrl(c, t.Str("http://a.org/")); }},
        {kTsSecureModeProcess, kTsExecErrorSecureProcess, "launch app", [](TsExecContext &c, FilesStreams &t) { TsFilesExecLaunchApp(c, t.Name("/bin/true"), nullptr); }},
        {kTsSecureModeProcess, kTsExecErrorShellSecure, "shell", [](TsExecContext &c, FilesStreams &t) { TsAutoStringRef v; TsFilesEvalShell(c, t.Str("touch x"), v.Out()); }},
    };
    for (const auto &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        // Fresh error lists for each row: neighbouring rows expect the same code, so an error left
        // from the row before could hide an operation that was not refused.
        TsErrorListsDelete();
        ASSERT_TRUE(TsErrorListsCreate());
        Tssecuremode = t_case.bit;
        TsExecContext ctxt;
        t_case.run(ctxt, *this);
        // The mode is a global, so it is reset straight after the run and before the checks;
        // nothing between setting and resetting it can leave the test early through a failed
        // assertion of this loop.
        Tssecuremode = 0;
        EXPECT_TRUE(ctxt.HasError());
        EXPECT_EQ(LastErrorCode(), t_case.error);
    }
    EXPECT_EQ(Tsnfiles, 0);
    EXPECT_EQ(ReadFile(Path("s.txt")), "x");
    struct stat t_info;
    EXPECT_NE(stat(Path("f").c_str(), &t_info), 0);
}

} // namespace
