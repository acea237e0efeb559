// The screen interface base's clock-driven part, as far as it exists
// without pending messages or moving objects: the wait of the main loop and
// of the wait command, the abort key and the lock-moves setting; and the
// menu bar rebuild.

#include "startup/uidc.h"

#include "startup/startup.h"
#include "system/system.h"

bool TsUIDC::wait(double p_duration, bool p_dispatch, bool p_anyevent)
{
    double t_now = TsS_time();
    double t_end = t_now + (p_duration > 0.0 ? p_duration : 0.0);
    for (;;)
    {
        // No messages are queued yet, so there is nothing to send; only the
        // signals (drained by the poll) and the quit flag can end the wait
        // early.
        if (Tsquit)
            return true;
        bool t_got_event = false;
        if (t_end > t_now)
        {
            t_got_event = TsS_poll(t_end - t_now, 0);
            t_now = TsS_time();
        }
        if (t_end <= t_now)
            return false;
        if (p_anyevent && t_got_event)
            return false;
    }
}

bool TsUIDC::abortkey()
{
    return false;
}

void TsUIDC::setlockmoves(bool p_lock)
{
    if (p_lock == m_lockmoves)
        return;
    m_lockmoves = p_lock;
    // No object can be moving yet, so unlocking has no start times to move
    // forward by the time the lock lasted.
    if (p_lock)
        m_locktime = TsS_time();
}

void TsUIDC::updatemenubar(bool p_force)
{
    // Menu bars are groups of buttons on stacks; with no stacks there is no
    // menu bar group to rebuild.
}
