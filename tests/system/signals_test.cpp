// Signals: the handlers only record; TsS_handlesignals carries the records
// out on the main thread (counts, abort, termination, domain errors, reaped
// children), the self-pipe wakes a poll, and faults and hang-ups without a
// user interface end the process.

#include "support.h"
#include "system/system.h"
#include "startup/startup.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <poll.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

class Signals : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TsS_handlesignals();
        Tssiguser1 = Tssiguser2 = 0;
        Tsabortscript = Tsalarm = Tsquit = false;
    }
    void TearDown() override
    {
        Tssiguser1 = Tssiguser2 = 0;
        Tsabortscript = Tsalarm = Tsquit = false;
        Tsnoui = false;
    }
};

// True once [p_pid] has ended (gone, or a zombie nobody reaped yet).
bool ProcessHasEnded(pid_t p_pid)
{
    std::string t_stat = ReadWholeFile("/proc/" + std::to_string(p_pid) + "/stat");
    size_t t_paren = t_stat.rfind(')');
    return t_stat == "<missing>" || (t_paren != std::string::npos && t_paren + 2 < t_stat.size() && t_stat[t_paren + 2] == 'Z');
}

// Waits up to two seconds for [p_pid] to end.
bool ProcessEnds(pid_t p_pid)
{
    for (int i = 0; i < 200; i++)
    {
        if (ProcessHasEnded(p_pid))
            return true;
        usleep(10000);
    }
    return false;
}

bool WakeIsReadable()
{
    struct pollfd t_fd = {TsSignalsGetWakeDescriptor(), POLLIN, 0};
    return poll(&t_fd, 1, 0) == 1;
}

TEST_F(Signals, UserSignalsAreCountedOnTheMainThread)
{
    raise(SIGUSR1);
    raise(SIGUSR1);
    raise(SIGUSR2);
    EXPECT_TRUE(WakeIsReadable());
    EXPECT_EQ(Tssiguser1, 0);
    TsS_handlesignals();
    EXPECT_FALSE(WakeIsReadable());
    EXPECT_EQ(Tssiguser1, 2);
    EXPECT_EQ(Tssiguser2, 1);

    // The counters saturate rather than wrap.
    Tssiguser1 = 65535;
    raise(SIGUSR1);
    TsS_handlesignals();
    EXPECT_EQ(Tssiguser1, 65535);
}

TEST_F(Signals, InterruptAndAlarmSetTheirFlags)
{
    raise(SIGINT);
    EXPECT_TRUE(Tsabortscript);
    raise(SIGALRM);
    EXPECT_TRUE(Tsalarm);
    raise(SIGPIPE);
}

TEST_F(Signals, UnansweredTerminationRequestEndsTheMainLoop)
{
    raise(SIGTERM);
    EXPECT_FALSE(Tsquit);
    TsS_handlesignals();
    EXPECT_TRUE(Tsquit);
}

// A run that SIGTERM or SIGINT ends, with a user interface or without, is known as
// ending from the signal's arrival (long operations look at it), and the
// main thread stops it through start-up's hook; a SIGTERM the scripts refuse
// leaves the run going.
int g_run_end_signal = 0;
uint32_t g_shutdown_answer = 10;

TEST_F(Signals, TerminationAndInterruptEndTheRunAndRecordTheirSignal)
{
    Tsrunendhook = [](int p_signal) { g_run_end_signal = p_signal; };
    Tsshutdownmessagehook = [](bool) { return g_shutdown_answer; };
    struct Case
    {
        int signal;
        bool noui;
        uint32_t answer;     // of the shutDownRequest
        bool ends;
    } t_cases[] = {
        {SIGTERM, false, 10, true}, {SIGTERM, true, 8, true}, {SIGTERM, true, 0, true},
        {SIGTERM, true, 1, false},  {SIGINT, true, 1, true},    {SIGINT, false, 1, true},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.signal);
        TsSignalsResetEnding();
        Tsquit = Tsabortscript = false;
        g_run_end_signal = 0;
        g_shutdown_answer = t_case.answer;
        Tsnoui = t_case.noui;
        EXPECT_FALSE(TsSignalsRunIsEnding());
        raise(t_case.signal);
        EXPECT_TRUE(TsSignalsRunIsEnding());
        EXPECT_TRUE(TsSignalsTerminationPending());
        TsS_handlesignals();
        EXPECT_FALSE(TsSignalsTerminationPending());
        EXPECT_EQ(Tsquit, t_case.ends);
        EXPECT_EQ(TsSignalsRunIsEnding(), t_case.ends);
        EXPECT_EQ(TsSignalsGetEndingSignal(), t_case.ends ? t_case.signal : 0);
        EXPECT_EQ(g_run_end_signal, t_case.ends ? t_case.signal : 0);
        EXPECT_EQ(Tsabortscript, t_case.ends);
    }
    TsSignalsResetEnding();
    Tsrunendhook = nullptr;
    Tsshutdownmessagehook = nullptr;
    // A failed request killed the children, which takes the child handler
    // down: put it back for the tests that follow.
    ASSERT_TRUE(TsSignalsInstall());
}

// Under a file-size limit the write past it fails with EFBIG, and the
// process goes on.
TEST_F(Signals, AWritePastTheFileSizeLimitFailsInsteadOfEndingTheProcess)
{
    TempFolder t_folder;
    struct rlimit t_old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &t_old), 0);
    struct rlimit t_limit = t_old;
    t_limit.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &t_limit), 0);
    int t_fd = open((t_folder.Path() + "/big").c_str(), O_WRONLY | O_CREAT, 0600);
    char t_bytes[64] = {};
    ssize_t t_written = write(t_fd, t_bytes, sizeof(t_bytes));
    ssize_t t_past = write(t_fd, t_bytes, sizeof(t_bytes));
    int t_error = errno;
    close(t_fd);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &t_old), 0);
    EXPECT_EQ(t_written, 16);
    EXPECT_EQ(t_past, -1);
    EXPECT_EQ(t_error, EFBIG);
}

TEST_F(Signals, SentArithmeticSignalIsADomainErrorAndTheHandlerStays)
{
    for (int i = 0; i < 2; i++)
    {
        raise(SIGFPE);
        errno = 0;
        TsS_handlesignals();
        EXPECT_EQ(errno, EDOM);
    }
}

TEST_F(Signals, PollWakesForASignalAndOtherwiseWaits)
{
    EXPECT_FALSE(TsS_poll(0.0, 0));
    raise(SIGUSR2);
    EXPECT_TRUE(TsS_poll(5.0, 0));
    EXPECT_EQ(Tssiguser2, 1);

    // Input on the extra descriptor counts only with a user interface.
    int t_pipe[2];
    ASSERT_EQ(pipe(t_pipe), 0);
    ASSERT_EQ(write(t_pipe[1], "x", 1), 1);
    EXPECT_TRUE(TsS_poll(5.0, t_pipe[0]));
    Tsnoui = true;
    EXPECT_FALSE(TsS_poll(0.0, t_pipe[0]));
    Tsnoui = false;
    close(t_pipe[0]);
    close(t_pipe[1]);
}

TEST_F(Signals, EndedChildrenAreReapedIntoTheProcessTable)
{
    pid_t t_child = fork();
    ASSERT_GE(t_child, 0);
    if (t_child == 0)
        _exit(7);

    // A memory handle stands where a pipe would be: reaping must not treat
    // its block as a stream.
    char t_block[32] = "unchanged";
    _Streamnode t_entry = {};
    t_entry.name = nullptr;
    t_entry.mode = 1;
    t_entry.pid = t_child;
    t_entry.ihandle = TsS_fakeopen(t_block, sizeof(t_block));
    Tsprocesses = &t_entry;
    Tsnprocesses = 1;

    // Wait for SIGCHLD to arrive, then let the main thread reap.
    for (int i = 0; i < 500 && t_entry.pid != 0; i++)
    {
        TsS_poll(0.01, 0);
        TsS_handlesignals();
    }
    EXPECT_EQ(t_entry.pid, 0);
    EXPECT_EQ(t_entry.retcode, 7);
    EXPECT_STREQ(t_block, "unchanged");
    TsS_close(t_entry.ihandle);

    Tsprocesses = nullptr;
    Tsnprocesses = 0;
}

TEST_F(Signals, KillAllKillsChildrenWithPipesAndEmptiesTheTable)
{
    int t_pipe[2];
    ASSERT_EQ(pipe(t_pipe), 0);
    pid_t t_child = fork();
    ASSERT_GE(t_child, 0);
    if (t_child == 0)
    {
        pause();
        _exit(0);
    }
    close(t_pipe[1]);

    _Streamnode t_entry = {};
    ASSERT_TRUE(TsNameCreateWithCString("child", t_entry.name));
    t_entry.mode = 3;
    t_entry.pid = t_child;
    t_entry.ihandle = Tssystem->OpenFd(uint32_t(t_pipe[0]), kTsOpenModeRead);
    Tsprocesses = &t_entry;
    Tsnprocesses = 1;

    TsS_killall();
    EXPECT_EQ(Tsnprocesses, 0);
    EXPECT_EQ(t_entry.ihandle, nullptr);
    EXPECT_TRUE(ProcessEnds(t_child));
    Tsprocesses = nullptr;

    // Put the child handler back for the tests that follow.
    ASSERT_TRUE(TsSignalsInstall());
}

TEST(SignalsDeathTest, HangUpWithoutUserInterfaceExitsWithStatusOne)
{
    EXPECT_EXIT({ Tsnoui = true; raise(SIGHUP); }, ::testing::ExitedWithCode(1), "");
}

TEST(SignalsDeathTest, SecondFaultMeetsTheDefaultActionAfterTheMessage)
{
    EXPECT_EXIT({ raise(SIGSEGV); raise(SIGSEGV); }, ::testing::KilledBySignal(SIGSEGV), "exiting on signal 11");
}

TEST(SignalsDeathTest, AFaultKillsTheChildrenWithPipes)
{
    TempFolder t_folder;
    std::string t_pid_file = t_folder.Path() + "/pid";
    EXPECT_EXIT({
        pid_t t_child = fork();
        if (t_child == 0)
        {
            // Holds no pipe of the death test open, and gives up by itself
            // should the kill not come.
            close_range(3, ~0u, 0);
            signal(SIGALRM, SIG_DFL);
            alarm(10);
            for (;;)
                pause();
        }
        FILE *t_file = fopen(t_pid_file.c_str(), "w");
        fprintf(t_file, "%d", int(t_child));
        fclose(t_file);
        static _Streamnode s_entry = {};
        s_entry.pid = t_child;
        s_entry.ihandle = TsS_fakeopen("", 0);
        Tsprocesses = &s_entry;
        Tsnprocesses = 1;
        raise(SIGSEGV);
        raise(SIGSEGV);
    }, ::testing::KilledBySignal(SIGSEGV), "exiting on signal 11");

    pid_t t_child = pid_t(atoi(ReadWholeFile(t_pid_file).c_str()));
    ASSERT_GT(t_child, 0);
    bool t_ended = ProcessEnds(t_child);
    EXPECT_TRUE(t_ended);
    if (!t_ended)
        kill(t_child, SIGKILL);
}

// The processor's own division fault, built without the sanitizer's check
// so that a sanitizer build raises the real signal too.
__attribute__((noinline, no_sanitize("integer-divide-by-zero"))) int DivideByZero()
{
    volatile int t_zero = 0;
    volatile int t_numerator = 7;
    return t_numerator / t_zero;
}

TEST(SignalsDeathTest, RealArithmeticFaultEndsTheProcess)
{
    EXPECT_EXIT({
        volatile int t_value = DivideByZero();
        (void)t_value;
    }, ::testing::KilledBySignal(SIGFPE), "exiting on signal 8");
}

} // namespace
