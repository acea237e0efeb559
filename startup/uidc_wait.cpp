// The screen interface base's clock-driven part, as far as it exists
// without pending messages or moving objects: the wait of the main loop and
// of the wait command, the abort key and the lock-moves setting; and the
// menu bar rebuild.

#include "startup/uidc.h"

#include "objects/card.h"
#include "objects/object.h"
#include "objects/registries.h"
#include "script/parameter.h"
#include "script/variable.h"
#include "script/transient.h"
#include "startup/dispatch.h"
#include "startup/interface_globals.h"
#include "startup/notify.h"
#include "startup/startup.h"
#include "system/system.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// [SECTION] Pending messages
//
// The queue is one array in order of time. Its live records start at
// m_pending_first, so that sending the first record (the common case)
// moves nothing; an insertion finds its place by binary search (after the
// records due no later, so equal times keep their order) and shifts the
// shorter side. A record whose place lies deep inside the queue would move
// many records: it waits in a side array, in the order queued, until the
// queue is next read, when the side array is sorted and merged in at once.
// So a script that queues many messages in no order of time pays a sort,
// not a move per message.

namespace
{
// A record whose insertion moves no more records than this goes straight in.
constexpr uindex_t kPendingDirectMoves = 32;
} // namespace

static void TsUIDCFreeParams(TsParameter *p_params)
{
    while (p_params != nullptr)
    {
        TsParameter *t_next = p_params->getnext();
        delete p_params;
        p_params = t_next;
    }
}

bool TsUIDC::doaddmessage(TsObject *p_object, TsNameRef p_name, double p_time, uint32_t p_id, TsParameter *p_params)
{
    // The record knows its object through a handle, which the object may
    // have to make (and memory may not allow).
    TsObjectHandle *t_handle = p_object->gethandle();
    if (t_handle == nullptr)
        return false;
    // Once a record waits aside, later ones follow it, so that records of
    // equal times keep the order they were queued in.
    bool t_aside = m_nlate != 0;
    uindex_t t_low = 0, t_high = m_npending;
    if (!t_aside)
    {
        while (t_low < t_high)
        {
            uindex_t t_mid = t_low + (t_high - t_low) / 2;
            if (pendingat(t_mid).time <= p_time)
                t_low = t_mid + 1;
            else
                t_high = t_mid;
        }
        uindex_t t_moves = m_npending - t_low;
        if (m_pending_first > 0 && t_low < t_moves)
            t_moves = t_low;
        t_aside = t_moves > kPendingDirectMoves;
    }
    if (t_aside)
    {
        if (m_nlate == m_late_size &&
            !TsMemoryResizeArray(m_late_size == 0 ? 64 : m_late_size * 2, m_late, m_late_size))
        {
            t_handle->Release();
            return false;
        }
        m_late[m_nlate++] = TsPendingMessage{t_handle, TsValueRetain(p_name), p_params, p_time, p_id};
        return true;
    }
    if (m_pending_first + m_npending == m_pending_size)
    {
        if (m_pending_first > m_npending)
        {
            // More than half the block is spent at the front: move down.
            memmove(m_pending, m_pending + m_pending_first, sizeof(TsPendingMessage) * m_npending);
            m_pending_first = 0;
        }
        else if (!TsMemoryResizeArray(m_pending_size == 0 ? 4 : m_pending_size * 2, m_pending, m_pending_size))
        {
            t_handle->Release();
            return false;
        }
    }
    TsPendingMessage *t_base = m_pending + m_pending_first;
    if (t_low < m_npending / 2 && m_pending_first > 0)
    {
        // Cheaper to move the records before the place one down.
        memmove(t_base - 1, t_base, sizeof(TsPendingMessage) * t_low);
        m_pending_first--;
        t_base--;
    }
    else
        memmove(t_base + t_low + 1, t_base + t_low, sizeof(TsPendingMessage) * (m_npending - t_low));
    t_base[t_low] = TsPendingMessage{t_handle, TsValueRetain(p_name), p_params, p_time, p_id};
    m_npending++;
    return true;
}

void TsUIDC::settlepending() const
{
    if (m_nlate != 0)
        mergelate();
}

void TsUIDC::mergelate() const
{
    uindex_t t_total = m_npending + m_nlate;
    if (t_total > m_pending_size &&
        !TsMemoryResizeArray(t_total + t_total / 2, m_pending, m_pending_size))
        return; // no room: the records stay aside, in order, until there is
    // Stable, so that records of equal times stay in the order queued.
    std::stable_sort(m_late, m_late + m_nlate,
                     [](const TsPendingMessage &a, const TsPendingMessage &b) { return a.time < b.time; });
    if (m_pending_first != 0)
        memmove(m_pending, m_pending + m_pending_first, sizeof(TsPendingMessage) * m_npending);
    m_pending_first = 0;
    // Merged from the back into the room after the queue; among equal times
    // the records already queued stay first, as they came earlier.
    uindex_t t_old = m_npending, t_new = m_nlate, t_out = t_total;
    while (t_new != 0)
    {
        if (t_old != 0 && m_pending[t_old - 1].time > m_late[t_new - 1].time)
            m_pending[--t_out] = m_pending[--t_old];
        else
            m_pending[--t_out] = m_late[--t_new];
    }
    m_npending = t_total;
    m_nlate = 0;
}

void TsUIDC::freelate()
{
    for (uindex_t i = 0; i < m_nlate; i++)
    {
        m_late[i].object->Release();
        TsValueRelease(m_late[i].name);
        TsUIDCFreeParams(m_late[i].params);
    }
    m_nlate = 0;
    TsMemoryDeleteArray(m_late);
    m_late = nullptr;
    m_late_size = 0;
}

void TsUIDC::removepending(uindex_t p_index)
{
    TsPendingMessage *t_base = m_pending + m_pending_first;
    if (p_index < m_npending / 2)
    {
        memmove(t_base + 1, t_base, sizeof(TsPendingMessage) * p_index);
        m_pending_first++;
    }
    else
        memmove(t_base + p_index, t_base + p_index + 1, sizeof(TsPendingMessage) * (m_npending - p_index - 1));
    m_npending--;
    if (m_npending == 0)
        m_pending_first = 0;
}

void TsUIDC::addmessage(TsObject *p_object, TsNameRef p_name, double p_time, TsParameter *p_params)
{
    if (p_object == nullptr)
    {
        TsUIDCFreeParams(p_params);
        return;
    }
    // Numbers wrap past the top, skipping 0, which marks objects' timers.
    if (++m_messageid == 0)
        m_messageid = 1;
    if (!doaddmessage(p_object, p_name, p_time, m_messageid, p_params))
        TsUIDCFreeParams(p_params);
}

bool TsUIDC::addusermessage(TsObject *p_object, TsNameRef p_name, double p_time, TsParameter *p_params)
{
    if (p_object == nullptr || getpendingcount() >= kMaxUserMessages)
        return false;
    // The number is taken back when the message cannot be queued, or the
    // script cannot be told it: either way nothing was sent for later.
    uint32_t t_old_id = m_messageid;
    if (++m_messageid == 0)
        m_messageid = 1;
    char t_number[16];
    snprintf(t_number, sizeof(t_number), "%u", m_messageid);
    if (Tsresult != nullptr && !Tsresult->sets(reinterpret_cast<const char_t *>(t_number), uindex_t(strlen(t_number))))
    {
        m_messageid = t_old_id;
        return false;
    }
    if (!doaddmessage(p_object, p_name, p_time, m_messageid, p_params))
    {
        m_messageid = t_old_id;
        if (Tsresult != nullptr)
            Tsresult->clear();
        return false;
    }
    return true;
}

void TsUIDC::cancelmessageid(uint32_t p_id)
{
    settlepending();
    for (uindex_t i = 0; i < m_npending; i++)
        if (pendingat(i).id == p_id)
        {
            freepending(i);
            return;
        }
}

bool TsUIDC::haspendingwork() const
{
    settlepending();
    for (uindex_t i = 0; i < m_npending; i++)
    {
        const TsPendingMessage &t_entry = getpending(i);
        if (t_entry.id != 0 || !TsNameIsEqualTo(t_entry.name, TsNAME("idle"), kTsUnicodeCompareOptionCaseless))
            return true;
    }
    return false;
}

void TsUIDC::addtimer(TsObject *p_object, TsNameRef p_name, uint32_t p_delay)
{
    if (p_object == nullptr)
        return;
    // One timer of a name per object: what was queued under it goes.
    cancelmessageobject(p_object, p_name);
    doaddmessage(p_object, p_name, TsS_time() + p_delay / 1000.0, 0, nullptr);
}

bool TsUIDC::delaymessage(TsObject *p_object, TsNameRef p_name, TsStringRef p_first, TsStringRef p_second)
{
    if (p_object == nullptr)
        return false;
    // The second text goes only with a first, so it never takes the
    // first's place.
    TsStringRef t_values[2] = {p_first, p_first != nullptr ? p_second : nullptr};
    TsParameter *t_params = nullptr;
    for (int i = 1; i >= 0; i--)
    {
        if (t_values[i] == nullptr)
            continue;
        // A message that cannot carry all its arguments is not sent with
        // the others in their places: it is not queued at all.
        TsParameter *t_param = new TsParameter;
        if (t_param == nullptr)
        {
            TsUIDCFreeParams(t_params);
            return false;
        }
        t_param->setvalueref_argument(t_values[i]);
        t_param->setnext(t_params);
        t_params = t_param;
    }
    // As for a script's message, the number is taken back when the
    // message cannot be queued.
    uint32_t t_old_id = m_messageid;
    if (++m_messageid == 0)
        m_messageid = 1;
    if (!doaddmessage(p_object, p_name, TsS_time(), m_messageid, t_params))
    {
        m_messageid = t_old_id;
        TsUIDCFreeParams(t_params);
        return false;
    }
    return true;
}

void TsUIDC::freepending(uindex_t p_index)
{
    TsPendingMessage &t_entry = pendingat(p_index);
    t_entry.object->Release();
    TsValueRelease(t_entry.name);
    TsUIDCFreeParams(t_entry.params);
    removepending(p_index);
}

bool TsUIDC::handlepending()
{
    double t_now = TsS_time();
    double t_event = t_now;
    return handlepending(t_now, t_event, true);
}

bool TsUIDC::handlepending(double &x_now, double &x_eventtime, bool p_dispatch)
{
    settlepending();
    bool t_sent = false;
    for (uindex_t i = 0; i < m_npending; i++)
    {
        if (pendingat(i).time > x_now)
            break;
        if (!p_dispatch)
        {
            // A script's message waits for a wait that dispatches.
            if (pendingat(i).id != 0)
                continue;
            if (TsNameIsEqualTo(pendingat(i).name, TsNAME("idle"), kTsUnicodeCompareOptionCaseless))
            {
                // Put back behind what falls due before the next idle.
                double t_new = x_now + TsidleRate / 1000.0;
                uindex_t t_last = i;
                while (t_last + 1 < m_npending && pendingat(t_last + 1).time <= t_new)
                    t_last++;
                TsPendingMessage t_idle = pendingat(i);
                for (uindex_t j = i; j < t_last; j++)
                    pendingat(j) = pendingat(j + 1);
                t_idle.time = t_new;
                pendingat(t_last) = t_idle;
                continue;
            }
        }
        // Taken out of the queue before it is sent: the handler may queue
        // or cancel messages.
        TsPendingMessage t_entry = pendingat(i);
        removepending(i);
        TsObject *t_object = t_entry.object->Get();
        if (t_object != nullptr)
        {
            TsSaveprops t_props;
            TsU_saveprops(t_props);
            TsU_resetprops(false);
            t_object->timer(t_entry.name, t_entry.params);
            TsU_restoreprops(t_props);
        }
        t_entry.object->Release();
        TsValueRelease(t_entry.name);
        TsUIDCFreeParams(t_entry.params);
        x_now = TsS_time();
        // A message of an object already gone counts as nothing sent.
        t_sent = t_object != nullptr;
        break;
    }
    // A move steps every sync interval.
    if (m_moving != nullptr)
        handlemoves(x_now, x_eventtime);
    // The socket clean-up wakes the wait for its time-outs.
    double t_sockets = IO_cleansockets(x_now);
    if (t_sockets < x_eventtime)
        x_eventtime = t_sockets;
    // The next step is due when the first message this wait may send is;
    // without dispatch that is the first timer, wherever it stands. The
    // message just sent may have queued others.
    settlepending();
    for (uindex_t i = 0; i < m_npending; i++)
        if (p_dispatch || pendingat(i).id == 0)
        {
            if (pendingat(i).time < x_eventtime)
                x_eventtime = pendingat(i).time;
            break;
        }
    return t_sent;
}

void TsUIDC::cancelmessageobject(TsObject *p_object, TsNameRef p_name)
{
    settlepending();
    for (uindex_t i = m_npending; i > 0; i--)
    {
        TsPendingMessage &t_entry = pendingat(i - 1);
        // Messages of objects already gone go too.
        TsObject *t_object = t_entry.object->Get();
        if ((t_object == p_object || t_object == nullptr) &&
            (p_name == nullptr || TsNameIsEqualTo(t_entry.name, p_name, kTsUnicodeCompareOptionCaseless)))
            freepending(i - 1);
    }
}

// [SECTION] User signals

void TsUIDC::siguser()
{
    uint16_t *t_counts[2] = {&Tssiguser1, &Tssiguser2};
    for (int i = 0; i < 2; i++)
        while (*t_counts[i] != 0)
        {
            (*t_counts[i])--;
            TsCard *t_card = TsDispatchCurrentCard(Tsdefaultstackptr);
            if (t_card == nullptr)
                continue;
            TsAutoStringRef t_which;
            if (!TsStringCreateWithCString(i == 0 ? "1" : "2", t_which.Out()))
                continue;
            TsParameter t_param;
            t_param.setvalueref_argument(t_which.Get());
            t_card->message(TsNAME("signal"), &t_param, true, false, false);
        }
}

// [SECTION] Run-loop actions

bool TsUIDC::AddRunloopAction(void (*p_callback)(void *), void *p_context, _TsRunloopAction *&r_handle)
{
    _TsRunloopAction *t_action = nullptr;
    if (p_callback == nullptr || !TsMemoryNew(t_action))
        return false;
    *t_action = _TsRunloopAction{p_callback, p_context, m_runloop_actions};
    m_runloop_actions = t_action;
    r_handle = t_action;
    return true;
}

void TsUIDC::RemoveRunloopAction(_TsRunloopAction *p_handle)
{
    for (_TsRunloopAction **t_link = &m_runloop_actions; *t_link != nullptr; t_link = &(*t_link)->next)
        if (*t_link == p_handle)
        {
            *t_link = p_handle->next;
            TsMemoryDelete(p_handle);
            return;
        }
}

void TsUIDC::DoRunloopActions()
{
    for (_TsRunloopAction *t_action = m_runloop_actions; t_action != nullptr;)
    {
        // Taken first: the action may remove itself.
        _TsRunloopAction *t_next = t_action->next;
        t_action->callback(t_action->context);
        t_action = t_next;
    }
}

// [SECTION] Waiting

namespace
{
// Counts the running waits (nested ones too) for as long as one lasts,
// whichever way it ends.
struct UIDCWaitDepth
{
    UIDCWaitDepth() { Tswaitdepth++; }
    ~UIDCWaitDepth() { Tswaitdepth--; }
    UIDCWaitDepth(const UIDCWaitDepth &) = delete;
    UIDCWaitDepth &operator=(const UIDCWaitDepth &) = delete;
};
} // namespace

bool TsUIDC::wait(double p_duration, bool p_dispatch, bool p_anyevent)
{
    UIDCWaitDepth t_depth;
    double t_now = TsS_time();
    double t_end = t_now + (p_duration > 0.0 ? p_duration : 0.0);
    for (;;)
    {
        // At most one queued message a step; signals (drained by the poll)
        // and the quit flag end the wait early too.
        DoRunloopActions();
        if (Tsquit)
            return true;
        // Callbacks handed over by other threads; the safe ones only where
        // messages may be sent.
        bool t_notified = TsNotifyDispatch(p_dispatch);
        if (t_notified && p_anyevent)
            return false;
        double t_event = t_end;
        bool t_sent = handlepending(t_now, t_event, p_dispatch);
        siguser();
        if (Tsquit)
            return true;
        // Sleep until the end, or until the next queued message falls due;
        // after a message only a look at the descriptors, so that sockets
        // and signals are served on every turn, however busy the queue.
        double t_until = t_sent ? t_now : t_event;
        bool t_got_event = false;
        // A callback pushed since the dispatch above must not wait for the
        // end of the sleep.
        if (TsNotifyHasPending(p_dispatch))
            t_until = t_now;
        if (t_until > t_now || t_sent)
        {
            t_got_event = TsS_poll(t_until > t_now ? t_until - t_now : 0.0, 0);
            t_now = TsS_time();
        }
        if (Tsquit)
            return true;
        if (t_sent && p_anyevent)
            return false;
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

void TsUIDC::updatemenubar(bool p_force)
{
    // Menu bars are groups of buttons on stacks; with no stacks there is no
    // menu bar group to rebuild.
}

bool TsUIDC::listmessages(TsExecContext &ctxt, TsStringRef &r_list)
{
    TsAutoValueRef<__TsList> t_list;
    if (!TsListCreateMutable('\n', t_list.Out()))
        return false;
    settlepending();
    for (uindex_t i = 0; i < m_npending; i++)
    {
        const TsPendingMessage &t_message = pendingat(i);
        // The objects' own timers are no script's business.
        if (t_message.id == 0)
            continue;
        TsAutoStringRef t_time, t_id;
        TsNumberRef t_number = nullptr;
        bool t_ok = TsNumberCreateWithReal(t_message.time, t_number) && ctxt.ConvertToString(t_number, t_time.Out());
        TsValueRelease(t_number);
        if (!t_ok)
            return false;
        TsObject *t_object = t_message.object != nullptr ? t_message.object->Get() : nullptr;
        if (t_object != nullptr)
        {
            t_object->GetLongId(ctxt, t_id.Out());
            if (t_id.Get() == nullptr)
                return false;
        }
        if (!TsListAppendFormat(t_list.Get(), "%u,%@,%@,%@", t_message.id, t_time.Get(), t_message.name,
                                t_id.Get() != nullptr ? t_id.Get() : kTsEmptyString))
            return false;
    }
    return TsListCopyAsString(t_list.Get(), r_list);
}

void TsUIDC::pingwait()
{
    TsNotifyPing(false);
}
