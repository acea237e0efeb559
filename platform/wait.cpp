// The platform event wait and what it carries: the backend in use, the
// callbacks other threads schedule onto the main thread, the wake-up that
// ends a wait from any thread (one per wait), the switch that turns event
// checking off while a window draws, the death grips that keep a window
// alive through its callbacks, and the stack of modal loops.

#include "platform/platform-private.h"

#include "system/hooks.h"
#include "system/system.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <mutex>
#include <poll.h>
#include <vector>

namespace
{
const TsPlatformBackend *s_backend = nullptr;

struct ScheduledCallback
{
    TsPlatformCallback callback;
    void *context;
};

// The callback lock guards exactly the scheduled list and the wait-broken
// flag; it is never held while a callback runs or a wake-up is posted.
std::mutex s_callback_lock;
ScheduledCallback *s_scheduled = nullptr;
uindex_t s_scheduled_count = 0;
bool s_wait_broken = false;

bool s_event_checking_disabled = false;

// Windows kept alive until the end of the current dispatch.
TsPlatformWindow **s_grips = nullptr;
uindex_t s_grip_count = 0;

struct ModalSession
{
    TsPlatformWindow *window; // one reference
    bool done;
};
ModalSession *s_sessions = nullptr;
uindex_t s_session_count = 0;

// Starts active: the process was started to be used.
bool s_active = true;
bool s_check_active = false;
}

// [SECTION] Backend

bool TsPlatformSetBackend(const TsPlatformBackend *p_backend)
{
    if (s_backend != nullptr)
    {
        TsPlatformFinalizeAbortKey();
        TsPlatformDrainDeathGrips();
        s_backend->finalize();
    }
    s_backend = nullptr;
    TsPlatformMouseReset();
    s_active = true;
    s_check_active = false;
    if (p_backend == nullptr)
        return true;
    if (!p_backend->initialize())
        return false;
    s_backend = p_backend;
    return true;
}

const TsPlatformBackend *TsPlatformGetBackend()
{
    return s_backend;
}

const char *TsPlatformGetBackendName()
{
    return s_backend != nullptr ? s_backend->name : "none";
}

double TsPlatformGetTime()
{
    return s_backend != nullptr ? s_backend->get_time() : 0.0;
}

// [SECTION] Application activation

namespace
{
bool AnyWindowFocused()
{
    for (TsPlatformWindow *t_window = TsPlatformWindow::GetFirstInOrder(); t_window != nullptr;
         t_window = t_window->GetNextInOrder())
        if (t_window->IsFocused())
            return true;
    return false;
}
}

void TsPlatformApplicationNoteFocus(bool p_focused)
{
    if (!p_focused)
    {
        s_check_active = true;
        return;
    }
    if (!s_active)
    {
        s_active = true;
        TsPlatformCallbackSendApplicationResume();
    }
}

void TsPlatformApplicationCheckActive()
{
    if (!s_check_active)
        return;
    s_check_active = false;
    if (s_active && !AnyWindowFocused())
    {
        s_active = false;
        TsPlatformCallbackSendApplicationSuspend();
    }
}

bool TsPlatformApplicationIsActive()
{
    return s_active;
}

// [SECTION] Wait

bool TsPlatformWaitForEvent(double p_duration, bool p_blocking)
{
    if (s_event_checking_disabled || s_backend == nullptr)
        return false;

    // Take the whole list under the lock; callbacks scheduled while these
    // run wait for the next platform wait.
    ScheduledCallback *t_callbacks;
    uindex_t t_count;
    {
        std::lock_guard<std::mutex> t_guard(s_callback_lock);
        s_wait_broken = false;
        t_callbacks = s_scheduled;
        t_count = s_scheduled_count;
        s_scheduled = nullptr;
        s_scheduled_count = 0;
    }
    for (uindex_t i = 0; i < t_count; i++)
        t_callbacks[i].callback(t_callbacks[i].context);
    TsMemoryDeleteArray(t_callbacks);

    bool t_dispatched = s_backend->wait_for_event(p_duration < 0.0 ? 0.0 : p_duration, p_blocking);
    TsPlatformApplicationCheckActive();
    // The event's grips end with its dispatch.
    TsPlatformDrainDeathGrips();
    return t_dispatched;
}

void TsPlatformBreakWait()
{
    {
        std::lock_guard<std::mutex> t_guard(s_callback_lock);
        if (s_wait_broken)
            return;
        s_wait_broken = true;
    }
    const TsPlatformBackend *t_backend = s_backend;
    if (t_backend != nullptr)
        t_backend->post_wake();
}

bool TsPlatformScheduleCallback(TsPlatformCallback p_callback, void *p_context)
{
    {
        std::lock_guard<std::mutex> t_guard(s_callback_lock);
        uindex_t t_count = s_scheduled_count;
        // A record that cannot be added is dropped; nothing else changes.
        if (!TsMemoryResizeArray(t_count + 1, s_scheduled, t_count))
            return false;
        s_scheduled[s_scheduled_count++] = ScheduledCallback{p_callback, p_context};
    }
    TsPlatformBreakWait();
    return true;
}

void TsPlatformEnableEventChecking()
{
    s_event_checking_disabled = false;
}

void TsPlatformDisableEventChecking()
{
    s_event_checking_disabled = true;
}

bool TsPlatformIsEventCheckingEnabled()
{
    return !s_event_checking_disabled;
}

// [SECTION] Death grips

void TsPlatformWindowDeathGrip(TsPlatformWindowRef p_window)
{
    uindex_t t_count = s_grip_count;
    // Without room for the grip the handler runs without it, as it would
    // for a window nobody else releases.
    if (!TsMemoryResizeArray(t_count + 1, s_grips, t_count))
        return;
    p_window->Retain();
    s_grips[s_grip_count++] = p_window;
}

void TsPlatformDrainDeathGrips()
{
    // A release may run a destructor that takes new grips: take the list
    // first.
    while (s_grip_count != 0)
    {
        TsPlatformWindow **t_grips = s_grips;
        uindex_t t_count = s_grip_count;
        s_grips = nullptr;
        s_grip_count = 0;
        for (uindex_t i = 0; i < t_count; i++)
            t_grips[i]->Release();
        TsMemoryDeleteArray(t_grips);
    }
}

// [SECTION] Modal loops

void TsPlatformBeginModalSession(TsPlatformWindowRef p_window)
{
    TsPlatformMouseReleaseForModal();
    uindex_t t_count = s_session_count;
    if (!TsMemoryResizeArray(t_count + 1, s_sessions, t_count))
        return;
    p_window->Retain();
    s_sessions[s_session_count++] = ModalSession{p_window, false};
}

void TsPlatformEndModalSession(TsPlatformWindowRef p_window)
{
    uindex_t t_index = 0;
    while (t_index < s_session_count && s_sessions[t_index].window != p_window)
        t_index += 1;
    if (t_index == s_session_count)
        return;
    s_sessions[t_index].done = true;
    while (s_session_count != 0 && s_sessions[s_session_count - 1].done)
    {
        s_session_count -= 1;
        s_sessions[s_session_count].window->Release();
    }
    if (s_session_count == 0)
    {
        TsMemoryDeleteArray(s_sessions);
        s_sessions = nullptr;
    }
}

uindex_t TsPlatformGetModalSessionCount()
{
    return s_session_count;
}

// [SECTION] Polling with the engine's descriptors

int TsPlatformPollWithEngine(struct pollfd *x_fds, size_t p_count, double p_delay, bool &r_engine_ready)
{
    r_engine_ready = false;
    // The caller's descriptors first, then the signal self-pipe, the shell
    // command's and the sockets'. Main thread only: kept between waits.
    static std::vector<struct pollfd> s_fds;
    size_t t_extra = TsSPollSocketSource != nullptr ? TsSPollSocketSource->count() : 0;
    if (s_fds.size() < p_count + 2 + t_extra)
        s_fds.resize(p_count + 2 + t_extra);
    struct pollfd *t_fds = s_fds.data();
    for (size_t i = 0; i < p_count; i++)
        t_fds[i] = x_fds[i];
    nfds_t t_count = nfds_t(p_count);
    int t_wake = -1;
    if (TsSignalsGetWakeDescriptor() != -1)
    {
        t_wake = int(t_count);
        t_fds[t_count++] = {TsSignalsGetWakeDescriptor(), POLLIN, 0};
    }
    if (Tsshellfd != -1)
        t_fds[t_count++] = {Tsshellfd, POLLIN, 0};
    nfds_t t_first_socket = t_count;
    double t_delay = p_delay;
    if (t_extra != 0)
        t_count += nfds_t(TsSPollSocketSource->gather(t_fds + t_count, t_extra, t_delay));

    int t_timeout = -1;
    if (t_delay >= 0.0)
    {
        double t_ms = std::ceil(t_delay * 1000.0);
        t_timeout = t_ms >= double(INT_MAX) ? INT_MAX : int(t_ms);
    }
    int t_ready = poll(t_fds, t_count, t_timeout);
    for (size_t i = 0; i < p_count; i++)
        x_fds[i].revents = t_ready > 0 ? t_fds[i].revents : 0;
    if (t_ready < 0)
    {
        // A signal ended the wait: carry it out now.
        if (errno == EINTR)
        {
            TsS_handlesignals();
            r_engine_ready = true;
        }
        return 0;
    }
    if (t_ready == 0)
        return 0;
    if (t_count > t_first_socket && TsSPollSocketSource->handle(t_fds + t_first_socket, size_t(t_count - t_first_socket)))
        r_engine_ready = true;
    for (nfds_t i = nfds_t(p_count); i < t_first_socket; i++)
        if (t_fds[i].revents != 0)
            r_engine_ready = true;
    if (t_wake != -1 && t_fds[t_wake].revents != 0)
        TsS_handlesignals();
    int t_mine = 0;
    for (size_t i = 0; i < p_count; i++)
        if (x_fds[i].revents != 0)
            t_mine += 1;
    return t_mine;
}
