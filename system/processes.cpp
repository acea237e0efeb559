// The system object's process operations that the rest of the system layer
// relies on: checking and reaping the children of the process table, killing
// them, and waiting for input with poll(), which also wakes on signals.

#include "system/system-private.h"

#include <cerrno>
#include <cstring>
#include <climits>
#include <cmath>
#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <ctime>
#include <unistd.h>

void TsLinuxDesktop::CheckProcesses()
{
    TsSystemReapLaunchers();
    for (uint16_t i = 0; i < Tsnprocesses; i++)
    {
        _Streamnode &t_entry = Tsprocesses[i];
        if (t_entry.pid == 0 || t_entry.pid == -1)
            continue;
        int t_status = 0;
        pid_t t_reaped = waitpid(t_entry.pid, &t_status, WNOHANG);
        if (t_reaped == -1 && errno == ECHILD)
        {
            // Reaped elsewhere or never ours: it has ended all the same.
            t_entry.pid = 0;
            continue;
        }
        if (t_reaped != t_entry.pid)
            continue;
        // The process has ended; what it wrote can still be read.
        // Only a stream has a state to clear; the file pointer of any other
        // kind of handle is no stream.
        TsStdioFileHandle *t_stdio = dynamic_cast<TsStdioFileHandle *>(t_entry.ihandle);
        if (t_stdio != nullptr && t_stdio->GetFilePointer() != nullptr)
            clearerr(static_cast<FILE *>(t_stdio->GetFilePointer()));
        t_entry.pid = 0;
        t_entry.retcode = (t_status >> 8) & 0xFF;
    }
}

void TsLinuxDesktop::CloseProcess(uint16_t p_index)
{
    if (p_index >= Tsnprocesses)
        return;
    _Streamnode &t_entry = Tsprocesses[p_index];
    if (t_entry.ihandle != nullptr)
        t_entry.ihandle->Close();
    if (t_entry.ohandle != nullptr && t_entry.ohandle != t_entry.ihandle)
        t_entry.ohandle->Close();
    t_entry.ihandle = nullptr;
    t_entry.ohandle = nullptr;
    t_entry.mode = 1; // neither reading nor writing
}

void TsLinuxDesktop::Kill(int32_t p_pid, int32_t p_signal)
{
    if (p_pid == 0)
        return;
    // A launched application is asked to quit through its real process id,
    // which its entry keeps in place of a serial number.
    for (uint16_t i = 0; i < Tsnprocesses; i++)
    {
        int32_t t_real = 0;
        memcpy(&t_real, Tsprocesses[i].sn, sizeof(t_real));
        if (Tsprocesses[i].pid == p_pid && t_real > 0)
        {
            kill(pid_t(t_real), SIGTERM);
            return;
        }
    }
    kill(pid_t(p_pid), p_signal);
}

void TsLinuxDesktop::KillAll()
{
    struct sigaction t_action = {};
    t_action.sa_handler = SIG_IGN;
    sigemptyset(&t_action.sa_mask);
    sigaction(SIGCHLD, &t_action, nullptr);

    while (Tsnprocesses > 0)
    {
        uint16_t t_index = Tsnprocesses - 1;
        _Streamnode &t_entry = Tsprocesses[t_index];
        TsValueRelease(t_entry.name);
        t_entry.name = nullptr;
        if (t_entry.pid > 0 && (t_entry.ihandle != nullptr || t_entry.ohandle != nullptr))
        {
            kill(t_entry.pid, SIGKILL);
            while (waitpid(t_entry.pid, nullptr, 0) < 0 && errno == EINTR)
                ;
        }
        // Nothing will read or write these pipes again.
        CloseProcess(t_index);
        Tsnprocesses = t_index;
    }
}

bool TsLinuxDesktop::Poll(double p_delay, int p_fd)
{
    struct pollfd t_fds[3];
    nfds_t t_count = 0;
    int t_wake = -1;
    // The extra descriptor counts only with a user interface.
    if (!Tsnoui && p_fd > 0)
        t_fds[t_count++] = {p_fd, POLLIN, 0};
    if (Tsshellfd != -1)
        t_fds[t_count++] = {Tsshellfd, POLLIN, 0};
    if (TsSignalsGetWakeDescriptor() != -1)
    {
        t_wake = int(t_count);
        t_fds[t_count++] = {TsSignalsGetWakeDescriptor(), POLLIN, 0};
    }

    int t_timeout = 0;
    if (p_delay > 0.0)
    {
        double t_ms = std::ceil(p_delay * 1000.0);
        t_timeout = t_ms >= double(INT_MAX) ? INT_MAX : int(t_ms);
    }

    int t_ready = poll(t_fds, t_count, t_timeout);
    if (t_ready <= 0)
    {
        // An interrupted wait was ended by a signal: carry it out now.
        if (t_ready < 0 && errno == EINTR)
        {
            TsS_handlesignals();
            return true;
        }
        return false;
    }
    // Sockets join the wait when the network layer exists; for now any ready
    // descriptor ends it.
    if (t_wake != -1 && t_fds[t_wake].revents != 0)
        TsS_handlesignals();
    return true;
}

void TsLinuxDesktop::Alarm(double p_when)
{
    // Nothing to arm: the engine reads no alarm, so none is set or cancelled.
}

void TsLinuxDesktop::Sleep(double p_when)
{
    // Whole seconds only, as the engine has always waited here.
    if (p_when >= 1.0)
    {
        struct timespec t_wait = {time_t(p_when), 0};
        while (nanosleep(&t_wait, &t_wait) != 0 && errno == EINTR)
            ;
    }
}

bool TsLinuxDesktop::ProcessTypeIsForeground()
{
    return true;
}

bool TsLinuxDesktop::ChangeProcessType(bool p_foreground)
{
    // Always a foreground process: asking for background fails.
    return p_foreground;
}

// [SECTION] Function layer

void TsS_checkprocesses()
{
    Tssystem->CheckProcesses();
}

void TsS_killall()
{
    Tssystem->KillAll();
}

void TsS_kill(int32_t p_pid, int32_t p_signal)
{
    Tssystem->Kill(p_pid, p_signal);
}

bool TsS_poll(double p_delay, int p_fd)
{
    return Tssystem->Poll(p_delay, p_fd);
}

void TsS_alarm(double p_when)
{
    Tssystem->Alarm(p_when);
}
