// The notification queue. One mutex guards both lists, the pool of wait
// events and the wake-sent flag; callbacks run with it released, so that a
// callback may push again.

#include "startup/notify.h"

#include "foundation/foundation.h"
#include "system/system.h"

#include <pthread.h>

namespace
{

struct TsNotifyWaitEvent
{
    TsNotifyWaitEvent *next;
    pthread_mutex_t mutex;
    pthread_cond_t condition;
    bool done;
};

struct TsNotification
{
    TsNotification *next;
    bool required;
    TsNotifyCallback callback;
    void *context;
    TsNotifyWaitEvent *event;
};

struct TsNotifyList
{
    TsNotification *first = nullptr;
    TsNotification *last = nullptr;
};

bool s_initialised = false;
bool s_shutting_down = false;
pthread_mutex_t s_mutex = PTHREAD_MUTEX_INITIALIZER;
// Callbacks that workers have yet to push; under the mutex.
uint32_t s_expected = 0;
pthread_t s_main_thread;
TsNotifyList s_normal;
TsNotifyList s_safe;
TsNotifyWaitEvent *s_pool = nullptr;
bool s_wake_sent = false;

} // namespace

bool TsNotifyInitialize()
{
    if (s_initialised)
        return true;
    s_initialised = true;
    s_shutting_down = false;
    s_main_thread = pthread_self();
    return true;
}

// Under the queue lock.
static void TsNotifyWakeLocked()
{
    if (s_wake_sent)
        return;
    s_wake_sent = true;
    TsS_wakewait();
}

bool TsNotifyPush(TsNotifyCallback p_callback, void *p_context, bool p_block, bool p_safe, bool p_required)
{
    if (p_callback == nullptr || !s_initialised)
        return false;
    bool t_on_main = pthread_equal(pthread_self(), s_main_thread) != 0;
    if (t_on_main && p_block)
    {
        // The main thread cannot wait for itself: a normal callback runs at
        // once, a safe one would wait for a safe point that never comes.
        if (p_safe)
            return false;
        p_callback(p_context);
        return true;
    }

    TsNotification *t_record = nullptr;
    if (!TsMemoryNew(t_record))
        return false;
    *t_record = TsNotification{nullptr, p_required, p_callback, p_context, nullptr};

    pthread_mutex_lock(&s_mutex);
    if (s_shutting_down)
    {
        pthread_mutex_unlock(&s_mutex);
        TsMemoryDelete(t_record);
        return false;
    }
    if (p_block)
    {
        TsNotifyWaitEvent *t_event = s_pool;
        if (t_event != nullptr)
            s_pool = t_event->next;
        else if (TsMemoryNew(t_event))
        {
            pthread_mutex_init(&t_event->mutex, nullptr);
            pthread_cond_init(&t_event->condition, nullptr);
        }
        else
        {
            pthread_mutex_unlock(&s_mutex);
            TsMemoryDelete(t_record);
            return false;
        }
        t_event->next = nullptr;
        t_event->done = false;
        t_record->event = t_event;
    }
    TsNotifyList &t_list = p_safe ? s_safe : s_normal;
    if (t_list.last != nullptr)
        t_list.last->next = t_record;
    else
        t_list.first = t_record;
    t_list.last = t_record;
    TsNotifyWakeLocked();
    pthread_mutex_unlock(&s_mutex);

    if (!p_block)
        return true;

    TsNotifyWaitEvent *t_event = t_record->event;
    pthread_mutex_lock(&t_event->mutex);
    while (!t_event->done)
        pthread_cond_wait(&t_event->condition, &t_event->mutex);
    pthread_mutex_unlock(&t_event->mutex);

    t_event->done = false;
    pthread_mutex_lock(&s_mutex);
    t_event->next = s_pool;
    s_pool = t_event;
    pthread_mutex_unlock(&s_mutex);
    TsMemoryDelete(t_record);
    return true;
}

void TsNotifyPing(bool p_flag)
{
    (void)p_flag;
    pthread_mutex_lock(&s_mutex);
    TsNotifyWakeLocked();
    pthread_mutex_unlock(&s_mutex);
}

static bool TsNotifyDispatchList(TsNotifyList &x_list)
{
    bool t_ran = false;
    for (;;)
    {
        pthread_mutex_lock(&s_mutex);
        s_wake_sent = false;
        TsNotification *t_record = x_list.first;
        if (t_record != nullptr)
        {
            x_list.first = t_record->next;
            if (x_list.first == nullptr)
                x_list.last = nullptr;
        }
        pthread_mutex_unlock(&s_mutex);
        if (t_record == nullptr)
            return t_ran;
        t_ran = true;

        t_record->callback(t_record->context);

        if (t_record->event != nullptr)
        {
            // The blocked pusher frees the record once it wakes.
            TsNotifyWaitEvent *t_event = t_record->event;
            pthread_mutex_lock(&t_event->mutex);
            t_event->done = true;
            pthread_cond_signal(&t_event->condition);
            pthread_mutex_unlock(&t_event->mutex);
        }
        else
            TsMemoryDelete(t_record);
    }
}

bool TsNotifyDispatch(bool p_safe)
{
    if (!s_initialised)
        return false;
    bool t_ran = TsNotifyDispatchList(s_normal);
    if (p_safe && TsNotifyDispatchList(s_safe))
        t_ran = true;
    return t_ran;
}

bool TsNotifyHasPending(bool p_safe)
{
    pthread_mutex_lock(&s_mutex);
    bool t_pending = s_normal.first != nullptr || (p_safe && s_safe.first != nullptr);
    pthread_mutex_unlock(&s_mutex);
    return t_pending;
}

void TsNotifyExpect(bool p_expecting)
{
    pthread_mutex_lock(&s_mutex);
    if (p_expecting)
        s_expected++;
    else if (s_expected != 0)
        s_expected--;
    pthread_mutex_unlock(&s_mutex);
}

bool TsNotifyIsExpecting()
{
    pthread_mutex_lock(&s_mutex);
    bool t_expecting = s_expected != 0;
    pthread_mutex_unlock(&s_mutex);
    return t_expecting;
}
