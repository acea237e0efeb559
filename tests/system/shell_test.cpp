// Shell commands through /bin/sh with their exit statuses, started programs
// reading and writing through pipes, killing them, and the privileged
// helper's argument protocol. Every wait is bounded and short.

#include "support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <csignal>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

std::string TakeResult()
{
    const char *t_text = TsS_takeresulttext();
    return t_text == nullptr ? "<none>" : t_text;
}

struct ShellRun
{
    IO_stat status;
    std::string output;
    int exit_status;
};

ShellRun RunShell(const std::string &p_command)
{
    TsAutoStringRef t_command(MakeString(p_command)), t_output;
    ShellRun t_run;
    t_run.exit_status = -99;
    t_run.status = TsS_runcmd(t_command, t_output.Out(), t_run.exit_status);
    t_run.output = t_output.Get() != nullptr ? ToStd(t_output) : "";
    return t_run;
}

// Ends every entry the test left, as the engine does at shut-down.
class Processes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tsabortscript = false;
        sigaction(SIGCHLD, nullptr, &m_child_action);
    }
    // Ending every child also stops the reaping, as at shut-down: the next
    // test gets the handler back.
    void TearDown() override
    {
        Tsabortscript = false;
        TsS_killall();
        // The emptied table's block goes as start-up's shut-down frees it.
        TsMemoryDeallocate(Tsprocesses);
        Tsprocesses = nullptr;
        sigaction(SIGCHLD, &m_child_action, nullptr);
    }
    struct sigaction m_child_action;
};

#if TS_ALLOCATION_FAILURES

// A command whose output takes several growths of its buffer, with each
// allocation of the run failing in turn: it gives all its output or fails,
// and leaves no block behind.
TEST_F(Processes, ShellOutputThatCannotBeKeptFailsTheCommandWhole)
{
    const std::string t_expected(100000, 'x');
    TsAutoStringRef t_command(MakeString("head -c 100000 /dev/zero | tr '\\0' x"));
    // A first run makes what lasts (the process table); the run with no
    // failure then counts the allocations of a run.
    uint64_t t_failed = 0;
    ShellRun t_first = RunShell("true");
    ASSERT_EQ(t_first.status, IO_NORMAL);
    TakeResult();
    uint64_t t_count = 0;
    for (uint64_t i = 0; i <= t_count; i++)
    {
        int64_t t_live = TsMemoryGetLiveBlockCount();
        {
            TsAutoStringRef t_output;
            int t_exit = -99;
            ASSERT_TRUE(TsMemorySetFailingAllocation(i));
            IO_stat t_status = TsS_runcmd(t_command, t_output.Out(), t_exit);
            if (i == 0)
                t_count = TsMemoryGetAllocationCount();
            ASSERT_TRUE(TsMemorySetFailingAllocation(0));
            if (i == 0)
                ASSERT_EQ(t_status, IO_NORMAL);
            if (t_status == IO_NORMAL)
                EXPECT_EQ(t_output.Get() != nullptr ? ToStd(t_output) : "", t_expected) << "allocation " << i;
            else
                t_failed++;
            TakeResult();
        }
        EXPECT_EQ(TsMemoryGetLiveBlockCount(), t_live) << "allocation " << i << " leaked";
    }
    EXPECT_GT(t_count, 5u);
    EXPECT_GT(t_failed, 0u);
}

#endif

TEST_F(Processes, ShellExitStatusesAndOutput)
{
    const struct
    {
        const char *command;
        const char *output;
        int exit_status;
    } t_cases[] = {
        {"echo hi", "hi\n", 0},
        {"exit 1", "", 1},
        {"exit 3", "", 3},
        {"exit 255", "", 255},
        {"echo out; echo err >&2", "out\nerr\n", 0},
        {"printf '\\216'", "\xC3\xA9", 0}, // the output is native text
        {"kill -9 $$", "", 0},             // killed: no exit status
        {"no-such-program-here 2>/dev/null", "", 127},
    };
    for (const auto &t_case : t_cases)
    {
        ShellRun t_run = RunShell(t_case.command);
        EXPECT_EQ(t_run.status, IO_NORMAL) << t_case.command;
        EXPECT_EQ(t_run.output, t_case.output) << t_case.command;
        EXPECT_EQ(t_run.exit_status, t_case.exit_status) << t_case.command;
        EXPECT_EQ(TsS_takeshellerror(), kTsShellErrorNone);
    }
}

TEST_F(Processes, ShellThatOutlivesItsOutputIsStopped)
{
    time_t t_start = time(nullptr);
    ShellRun t_run = RunShell("exec >/dev/null 2>&1; sleep 30");
    EXPECT_EQ(t_run.status, IO_NORMAL);
    EXPECT_EQ(t_run.exit_status, -1);
    EXPECT_LT(time(nullptr) - t_start, 10);
}

TEST_F(Processes, InterruptedShellIsAFailure)
{
    // The abort flag stands for the user's interrupt.
    Tsabortscript = true;
    ShellRun t_run = RunShell("sleep 30");
    EXPECT_EQ(t_run.status, IO_ERROR);
    EXPECT_EQ(TsS_takeshellerror(), kTsShellErrorInterrupted);
}

TEST_F(Processes, MissingShellCannotRun)
{
    TsStringRef t_old = Tsshellcmd;
    Tsshellcmd = MakeString("/no/such/shell");
    ShellRun t_run = RunShell("echo hi");
    TsValueRelease(Tsshellcmd);
    Tsshellcmd = t_old;
    EXPECT_EQ(t_run.status, IO_ERROR);
    EXPECT_EQ(TsS_takeshellerror(), kTsShellErrorCantRun);
}

int FindEntry(TsNameRef p_name)
{
    for (uint16_t i = 0; i < Tsnprocesses; i++)
        if (Tsprocesses[i].name == p_name)
            return i;
    return -1;
}

// Reads what the process wrote until [p_count] bytes came or about two
// seconds passed.
std::string ReadSome(TsSystemFileHandle *p_handle, size_t p_count)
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

TEST_F(Processes, CatInUpdateModeEchoesThroughBothPipes)
{
    TsAutoNameRef t_name;
    ASSERT_TRUE(TsNameCreateWithCString("/bin/cat", t_name.Out()));
    TsS_startprocess(t_name, nullptr, 5, false);
    EXPECT_EQ(TakeResult(), "");
    int t_index = FindEntry(t_name);
    ASSERT_GE(t_index, 0);
    _Streamnode &t_entry = Tsprocesses[t_index];
    ASSERT_NE(t_entry.ihandle, nullptr);
    ASSERT_NE(t_entry.ohandle, nullptr);
    EXPECT_GT(t_entry.pid, 0);
    ASSERT_TRUE(t_entry.ohandle->Write("ping\n", 5));
    EXPECT_EQ(ReadSome(t_entry.ihandle, 5), "ping\n");
    int32_t t_pid = t_entry.pid;
    TsS_kill(t_pid, SIGTERM);
    for (int i = 0; i < 200 && Tsprocesses[t_index].pid != 0; i++)
    {
        usleep(10000);
        TsS_checkprocesses();
    }
    EXPECT_EQ(Tsprocesses[t_index].pid, 0);
}

TEST_F(Processes, QuotedWordsBecomeOneArgument)
{
    char t_name[] = "/bin/echo \"a b\" c";
    char **t_argv = nullptr;
    uint32_t t_argc = 0;
    ASSERT_TRUE(TsS_split_arguments(t_name, t_argv, t_argc));
    ASSERT_EQ(t_argc, 3u);
    EXPECT_STREQ(t_argv[0], "/bin/echo");
    EXPECT_STREQ(t_argv[1], "a b");
    EXPECT_STREQ(t_argv[2], "c");
    EXPECT_EQ(t_argv[3], nullptr);
    TsMemoryDeallocate(t_argv);

    TsAutoNameRef t_program;
    ASSERT_TRUE(TsNameCreateWithCString("/bin/echo \"a b\" c", t_program.Out()));
    TsS_startprocess(t_program, nullptr, 3, false);
    EXPECT_EQ(TakeResult(), "");
    int t_index = FindEntry(t_program);
    ASSERT_GE(t_index, 0);
    ASSERT_NE(Tsprocesses[t_index].ihandle, nullptr);
    EXPECT_EQ(Tsprocesses[t_index].ohandle, nullptr);
    EXPECT_EQ(ReadSome(Tsprocesses[t_index].ihandle, 6), "a b c\n");
}

TEST_F(Processes, ProcessThatExitsEarlyLeavesItsStatus)
{
    TsAutoNameRef t_name;
    ASSERT_TRUE(TsNameCreateWithCString("/bin/sh -c \"exit 7\"", t_name.Out()));
    TsS_startprocess(t_name, nullptr, 4, false);
    EXPECT_EQ(TakeResult(), "");
    int t_index = FindEntry(t_name);
    ASSERT_GE(t_index, 0);
    for (int i = 0; i < 200 && Tsprocesses[t_index].pid != 0; i++)
    {
        usleep(10000);
        TsS_checkprocesses();
    }
    EXPECT_EQ(Tsprocesses[t_index].pid, 0);
    EXPECT_EQ(Tsprocesses[t_index].retcode, 7);
    // Writing to the ended process fails instead of ending the engine.
    ASSERT_NE(Tsprocesses[t_index].ohandle, nullptr);
    std::string t_block(70000, 'x');
    EXPECT_FALSE(Tsprocesses[t_index].ohandle->Write(t_block.data(), uint32_t(t_block.size())) &&
                 Tsprocesses[t_index].ohandle->Flush());
}

TEST_F(Processes, MissingProgramIsNotOpened)
{
    TsAutoNameRef t_name;
    ASSERT_TRUE(TsNameCreateWithCString("/no/such/program", t_name.Out()));
    TsS_startprocess(t_name, nullptr, 3, false);
    EXPECT_EQ(TakeResult(), "not opened");
    int t_index = FindEntry(t_name);
    ASSERT_GE(t_index, 0);
    EXPECT_EQ(Tsprocesses[t_index].pid, 0);

    TsAutoStringRef t_document(MakeString("/no/such/document"));
    ASSERT_TRUE(TsNameCreateWithCString("/bin/true", t_name.Out()));
    TsS_startprocess(t_name, t_document, 1, false);
    EXPECT_EQ(TakeResult(), "no such document");
    ASSERT_TRUE(TsNameCreateWithCString("/no/such.app", t_name.Out()));
    TsS_startprocess(t_name, nullptr, 1, false);
    EXPECT_EQ(TakeResult(), "no such program");
}

// Without pkexec there is no way to ask for administrator rights: an
// elevated start answers as an absent service and starts nothing.
TEST_F(Processes, ElevatedStartWithoutPkexecIsNotSupported)
{
    if (access("/usr/bin/pkexec", X_OK) == 0)
        GTEST_SKIP() << "pkexec is installed: an elevated start would ask for a password";
    TsAutoNameRef t_name;
    ASSERT_TRUE(TsNameCreateWithCString("/bin/cat", t_name.Out()));
    uint16_t t_count = Tsnprocesses;
    TsS_startprocess(t_name, nullptr, 5, true);
    EXPECT_EQ(TakeResult(), "not supported");
    EXPECT_EQ(Tsnprocesses, t_count);
    EXPECT_LT(FindEntry(t_name), 0);
}

// Documents and URLs go to xdg-open as one argument each, never through a
// shell: a stand-in xdg-open first on the search path records what it got,
// and the shell words in the URL and the document's name stay words.
TEST_F(Processes, DocumentsAndUrlsOpenThroughXdgOpenWithoutAShell)
{
    TempFolder t_folder;
    std::string t_log = t_folder.Path() + "/arguments";
    // The two openers run at once: each appends its whole line in one write,
    // so the lines cannot interleave.
    std::string t_opener = t_folder.WriteFile(
        "xdg-open", "#!/bin/sh\nline=$(printf '%s|' \"$#\" \"$@\")\nprintf '%s\\n' \"$line\" >> '" + t_log + "'\n");
    ASSERT_EQ(chmod(t_opener.c_str(), 0755), 0);
    std::string t_document = t_folder.WriteFile("a b;$(touch made).txt", "x");
    const char *t_old_path = getenv("PATH");
    std::string t_saved = t_old_path != nullptr ? t_old_path : "";
    ASSERT_EQ(setenv("PATH", (t_folder.Path() + ":" + t_saved).c_str(), 1), 0);

    TsAutoStringRef t_url(MakeString("http://a.org/x;touch made"));
    TsS_launch_url(t_url);
    EXPECT_EQ(TakeResult(), "");
    TsAutoStringRef t_path(MakeString(t_document));
    TsS_launch_document(t_path);
    EXPECT_EQ(TakeResult(), "");
    setenv("PATH", t_saved.c_str(), 1);

    // The openers run on their own; each appends one line when done.
    std::string t_lines;
    for (int i = 0; i < 400; i++)
    {
        t_lines = ReadWholeFile(t_log);
        if (std::count(t_lines.begin(), t_lines.end(), '\n') >= 2)
            break;
        usleep(10000);
    }
    EXPECT_NE(t_lines.find("1|http://a.org/x;touch made|\n"), std::string::npos) << t_lines;
    EXPECT_NE(t_lines.find("1|" + t_document + "|\n"), std::string::npos) << t_lines;
    EXPECT_NE(access((t_folder.Path() + "/made").c_str(), F_OK), 0);
    TsS_checkprocesses();
}

TEST_F(Processes, KillOfPidZeroDoesNothing)
{
    TsS_kill(0, SIGTERM);
    SUCCEED();
}

std::string Word(uint32_t p_value)
{
    uint32_t t_big = htonl(p_value);
    return std::string(reinterpret_cast<const char *>(&t_big), 4);
}

TEST_F(Processes, HelperArgumentProtocol)
{
    const struct
    {
        std::string bytes;
        bool valid;
        uint32_t count;
    } t_cases[] = {
        {Word(1) + Word(8) + std::string("/bin/ls\0", 8), true, 1},
        {Word(2) + Word(2) + std::string("a\0", 2) + Word(1) + std::string("\0", 1), true, 2},
        {Word(1) + Word(8) + std::string("/bin/ls", 7), false, 0},        // cut short
        {Word(1) + Word(3) + std::string("abc", 3), false, 0},            // no zero byte
        {Word(1) + Word(3) + std::string("a\0\0", 3), false, 0},          // zero inside
        {Word(100000), false, 0},                                          // too many
        {Word(1) + Word(0x7FFFFFFF), false, 0},                           // too long
        {Word(1) + Word(0), false, 0},
    };
    for (const auto &t_case : t_cases)
    {
        int t_pipe[2];
        ASSERT_EQ(pipe(t_pipe), 0);
        ASSERT_EQ(write(t_pipe[1], t_case.bytes.data(), t_case.bytes.size()), ssize_t(t_case.bytes.size()));
        close(t_pipe[1]);
        char **t_argv = nullptr;
        uint32_t t_argc = 0;
        EXPECT_EQ(TsS_read_elevated_arguments(t_pipe[0], t_argv, t_argc), t_case.valid);
        close(t_pipe[0]);
        if (t_case.valid)
        {
            EXPECT_EQ(t_argc, t_case.count);
            EXPECT_EQ(t_argv[t_argc], nullptr);
            if (t_case.count == 1)
                EXPECT_STREQ(t_argv[0], "/bin/ls");
            TsS_free_elevated_arguments(t_argv, t_argc);
        }
    }
}

} // namespace
