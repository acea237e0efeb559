// Signal handling. The handlers run in signal context and so do only what is
// safe there: set flags, count signals, write one byte to a self-pipe that
// wakes the main loop, write a fault message, or end the process with _exit.
// The main thread carries out the rest in TsS_handlesignals. A run that a
// signal ends (SIGTERM or SIGINT) goes out through
// the engine's normal shut-down, so that its temporary files go, and ends
// with status 128 plus the signal's number.

#include "system/system-private.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

static int s_wake_pipe[2] = {-1, -1};
static std::atomic<bool> s_child_pending(false);
std::atomic<bool> Tssigtermpending(false);
// Which of the two requests wait behind Tssigtermpending.
static std::atomic<bool> s_terminate_pending(false);
static std::atomic<bool> s_interrupt_pending(false);
// The signal that is ending the run, 0 while none is.
static std::atomic<int> s_ending_signal(0);
static std::atomic<bool> s_domain_error_pending(false);
static std::atomic<uint32_t> s_user1_count(0);
static std::atomic<uint32_t> s_user2_count(0);
// The counter TsSignalsSetPromptCounter gave, or null.
static std::atomic<std::atomic<uint32_t> *> s_prompt_counter(nullptr);

// Makes the counter of loop passes reach its period at once.
static void TsSignalPromptCounter()
{
    std::atomic<uint32_t> *t_counter = s_prompt_counter.load(std::memory_order_relaxed);
    if (t_counter != nullptr)
        t_counter->store(UINT32_MAX / 2, std::memory_order_relaxed);
}

// "<engine path> exiting on signal ", made before any fault can happen, since
// nothing may be allocated or converted in signal context.
static char s_fault_prefix[1200];
static size_t s_fault_prefix_length = 0;

static void TsSignalHandle(int p_signal, siginfo_t *p_info, void *p_context);

static void TsSignalWriteAll(int p_fd, const char *p_bytes, size_t p_length)
{
    while (p_length > 0)
    {
        ssize_t t_written = write(p_fd, p_bytes, p_length);
        if (t_written < 0 && errno == EINTR)
            continue;
        if (t_written <= 0)
            return;
        p_bytes += t_written;
        p_length -= size_t(t_written);
    }
}

static void TsSignalWriteFaultMessage(int p_signal)
{
    char t_number[16];
    size_t t_digits = 0;
    unsigned t_value = unsigned(p_signal);
    do
    {
        t_number[sizeof(t_number) - 1 - t_digits] = char('0' + t_value % 10);
        t_value /= 10;
        t_digits++;
    } while (t_value != 0 && t_digits < sizeof(t_number) - 1);
    TsSignalWriteAll(2, s_fault_prefix, s_fault_prefix_length);
    TsSignalWriteAll(2, t_number + sizeof(t_number) - t_digits, t_digits);
    TsSignalWriteAll(2, "\n", 1);
}

// Kills the children that have pipes to the engine, reading the process
// table only: kill is safe in signal context, and a table caught in the
// middle of a change can at worst fault again into the default action.
static void TsSignalKillChildren()
{
    uint16_t t_count = Tsnprocesses;
    _Streamnode *t_table = Tsprocesses;
    for (uint16_t i = 0; t_table != nullptr && i < t_count; i++)
        if (t_table[i].pid > 0 && (t_table[i].ihandle != nullptr || t_table[i].ohandle != nullptr))
            kill(t_table[i].pid, SIGKILL);
}

static void TsSignalWake()
{
    if (s_wake_pipe[1] != -1)
    {
        // The pipe is non-blocking: when it is full the main loop is already
        // due to wake, so a failed write loses nothing.
        ssize_t t_ignored = write(s_wake_pipe[1], "s", 1);
        (void)t_ignored;
    }
}

static bool TsSignalInstallOne(int p_signal, int p_flags)
{
    struct sigaction t_action;
    memset(&t_action, 0, sizeof(t_action));
    t_action.sa_sigaction = TsSignalHandle;
    sigemptyset(&t_action.sa_mask);
    t_action.sa_flags = p_flags | SA_SIGINFO;
    return sigaction(p_signal, &t_action, nullptr) == 0;
}

static void TsSignalHandle(int p_signal, siginfo_t *p_info, void *p_context)
{
    int t_saved_errno = errno;
    bool t_wake = true;
    switch (p_signal)
    {
    case SIGINT:
        // An interrupt ends the run, with or without a user interface (a
        // window's own abort is the abort key): the main thread takes it
        // down, at the next statement, in the wait or in a modal loop.
        __atomic_store_n(&Tsabortscript, true, __ATOMIC_RELAXED);
        s_ending_signal.store(SIGINT);
        s_interrupt_pending.store(true);
        Tssigtermpending.store(true);
        TsSignalPromptCounter();
        break;

    case SIGHUP:
    case SIGQUIT:
    case SIGABRT:
        if (Tsnoui)
            _exit(1);
        __atomic_store_n(&Tsabortscript, true, __ATOMIC_RELAXED);
        break;

    case SIGILL:
    case SIGBUS:
    case SIGSEGV:
        // The handler was reset to the default action on entry: the fault
        // repeats when this returns and ends the process.
        TsSignalWriteFaultMessage(p_signal);
        TsSignalKillChildren();
        t_wake = false;
        break;

    case SIGFPE:
        if (p_info != nullptr && p_info->si_code > 0)
        {
            // A real arithmetic fault: returning re-runs the instruction,
            // which now meets the default action.
            TsSignalWriteFaultMessage(p_signal);
            TsSignalKillChildren();
            t_wake = false;
        }
        else
        {
            // Sent by a process: a domain error, and the handler stays.
            s_domain_error_pending.store(true);
            TsSignalInstallOne(SIGFPE, SA_RESTART | SA_RESETHAND);
        }
        break;

    case SIGALRM:
        __atomic_store_n(&Tsalarm, true, __ATOMIC_RELAXED);
        break;

    case SIGTERM:
        s_ending_signal.store(SIGTERM);
        s_terminate_pending.store(true);
        Tssigtermpending.store(true);
        TsSignalPromptCounter();
        break;

    case SIGCHLD:
        s_child_pending.store(true);
        break;

    case SIGUSR1:
        s_user1_count.fetch_add(1);
        break;

    case SIGUSR2:
        s_user2_count.fetch_add(1);
        break;

    default: // SIGPIPE, SIGXFSZ: the write that caused it fails (EPIPE, EFBIG)
        t_wake = false;
        break;
    }
    if (t_wake)
        TsSignalWake();
    errno = t_saved_errno;
}

static void TsSignalMakeFaultPrefix()
{
    s_fault_prefix_length = 0;
    char *t_engine = nullptr;
    if (Tscmd != nullptr && TsSystemStringToUTF8(Tscmd, t_engine))
    {
        size_t t_length = strlen(t_engine);
        const size_t t_room = sizeof(s_fault_prefix) - 32;
        if (t_length > t_room)
            t_length = t_room;
        memcpy(s_fault_prefix, t_engine, t_length);
        s_fault_prefix_length = t_length;
        TsMemoryDeallocate(t_engine);
    }
    static const char s_text[] = " exiting on signal ";
    memcpy(s_fault_prefix + s_fault_prefix_length, s_text, sizeof(s_text) - 1);
    s_fault_prefix_length += sizeof(s_text) - 1;
}

bool TsSignalsInstall()
{
    TsSignalMakeFaultPrefix();

    if (s_wake_pipe[0] == -1 && pipe2(s_wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0)
    {
        s_wake_pipe[0] = s_wake_pipe[1] = -1;
        return false;
    }

    // SIGXFSZ is caught rather than ignored, so that a write past a file-size
    // limit fails with its error and children still start with the default.
    static const int s_restarting[] = {SIGHUP, SIGINT,  SIGQUIT, SIGABRT, SIGPIPE,
                                       SIGALRM, SIGTERM, SIGUSR1, SIGUSR2, SIGXFSZ};
    bool t_success = true;
    for (int t_signal : s_restarting)
        t_success = t_success && TsSignalInstallOne(t_signal, SA_RESTART);
    t_success = t_success && TsSignalInstallOne(SIGFPE, SA_RESTART | SA_RESETHAND);
    t_success = t_success && TsSignalInstallOne(SIGCHLD, SA_RESTART | SA_NOCLDSTOP);
    t_success = t_success && TsSignalInstallOne(SIGSEGV, SA_RESETHAND);
    t_success = t_success && TsSignalInstallOne(SIGILL, SA_RESETHAND);
    t_success = t_success && TsSignalInstallOne(SIGBUS, SA_RESETHAND);
    return t_success;
}

void TsS_wakewait()
{
    TsSignalWake();
}

int TsSignalsGetWakeDescriptor()
{
    return s_wake_pipe[0];
}

// The shut-down message through start-up's hook; not handled without one.
static uint32_t TsSignalSendShutdownMessage(bool p_request)
{
    return Tsshutdownmessagehook != nullptr ? Tsshutdownmessagehook(p_request) : 10;
}

// The run ends: the main loop stops, what the scripts wait on (shell
// commands, reads) gives up, and start-up's hook stops every running handler.
static void TsSignalEndRun(int p_signal)
{
    Tsquit = true;
    Tsabortscript = true;
    if (Tsrunendhook != nullptr)
        Tsrunendhook(p_signal);
}

static void TsSignalAddCount(uint16_t &x_counter, uint32_t p_count)
{
    uint32_t t_total = uint32_t(x_counter) + p_count;
    x_counter = uint16_t(t_total > UINT16_MAX ? UINT16_MAX : t_total);
}

void TsS_handlesignals()
{
    if (s_wake_pipe[0] != -1)
    {
        char t_bytes[64];
        while (read(s_wake_pipe[0], t_bytes, sizeof(t_bytes)) > 0)
            ;
    }

    if (s_domain_error_pending.exchange(false) && Tssystem != nullptr)
        Tssystem->SetErrno(EDOM);

    if (s_child_pending.exchange(false) && Tssystem != nullptr)
        TsS_checkprocesses();

    TsSignalAddCount(Tssiguser1, s_user1_count.exchange(0));
    TsSignalAddCount(Tssiguser2, s_user2_count.exchange(0));

    if (Tssigtermpending.exchange(false))
    {
        bool t_interrupt = s_interrupt_pending.exchange(false);
        bool t_terminate = s_terminate_pending.exchange(false);
        if (t_interrupt)
        {
            // An interrupt is not asked about: no script runs any more.
            TsSignalEndRun(SIGINT);
            return;
        }
        if (!t_terminate)
            return;
        uint32_t t_status = TsSignalSendShutdownMessage(true);
        if (t_status == 1)
        {
            // The scripts refused: the run goes on, unless an interrupt came
            // meanwhile.
            int t_expected = SIGTERM;
            s_ending_signal.compare_exchange_strong(t_expected, 0);
            return;
        }
        if (t_status == 8 || t_status == 10)
            TsSignalSendShutdownMessage(false);
        else if (Tssystem != nullptr)
            TsS_killall();
        TsSignalEndRun(SIGTERM);
    }
}

bool TsSignalsRunIsEnding()
{
    return s_ending_signal.load(std::memory_order_relaxed) != 0;
}

int TsSignalsGetEndingSignal()
{
    return s_ending_signal.load();
}

void TsSignalsSetPromptCounter(std::atomic<uint32_t> *p_counter)
{
    s_prompt_counter.store(p_counter, std::memory_order_relaxed);
}

void TsSignalsResetEnding()
{
    s_ending_signal.store(0);
    s_interrupt_pending.store(false);
    s_terminate_pending.store(false);
    Tssigtermpending.store(false);
}
