// Counted mutexes and conditions, the single-worker thread pool and the stack
// tiles. The pool runs tasks first in, first out; stopping it wakes the
// worker and waits for it, so the lock and condition it waits on outlive it.

#include "rendering/thread_pool.h"

#include "foundation/foundation.h"

#include <pthread.h>

// The count lives beside the mutex, so a handle is just a pointer to this record and retaining it
// copies nothing.
struct __TsThreadMutex
{
    pthread_mutex_t mutex;
    uint32_t references;
};

struct __TsThreadCondition
{
    pthread_cond_t condition;
    uint32_t references;
};

// [SECTION] Mutexes and conditions

bool TsThreadMutexCreate(TsThreadMutexRef &r_mutex)
{
    r_mutex = nullptr;
    __TsThreadMutex *t_mutex = nullptr;
    if (!TsMemoryNew(t_mutex))
        return false;
    // The record is freed directly here, not through Release, because Release would destroy a
    // mutex that was never initialised.
    if (pthread_mutex_init(&t_mutex->mutex, nullptr) != 0)
    {
        TsMemoryDelete(t_mutex);
        return false;
    }
    t_mutex->references = 1;
    r_mutex = t_mutex;
    return true;
}

TsThreadMutexRef TsThreadMutexRetain(TsThreadMutexRef p_mutex)
{
    if (p_mutex != nullptr)
        p_mutex->references++;
    return p_mutex;
}

void TsThreadMutexRelease(TsThreadMutexRef p_mutex)
{
    // The null test comes first, so the count is touched only on a real handle. With two
    // references the first release takes 2 to 1 and returns; the second reaches 0 and goes on to
    // destroy. No thread may still hold the mutex then.
    if (p_mutex == nullptr || --p_mutex->references != 0)
        return;
    pthread_mutex_destroy(&p_mutex->mutex);
    TsMemoryDelete(p_mutex);
}

void TsThreadMutexLock(TsThreadMutexRef p_mutex)
{
    if (p_mutex != nullptr)
        pthread_mutex_lock(&p_mutex->mutex);
}

void TsThreadMutexUnlock(TsThreadMutexRef p_mutex)
{
    if (p_mutex != nullptr)
        pthread_mutex_unlock(&p_mutex->mutex);
}

bool TsThreadConditionCreate(TsThreadConditionRef &r_condition)
{
    r_condition = nullptr;
    __TsThreadCondition *t_condition = nullptr;
    if (!TsMemoryNew(t_condition))
        return false;
    if (pthread_cond_init(&t_condition->condition, nullptr) != 0)
    {
        TsMemoryDelete(t_condition);
        return false;
    }
    t_condition->references = 1;
    r_condition = t_condition;
    return true;
}

TsThreadConditionRef TsThreadConditionRetain(TsThreadConditionRef p_condition)
{
    if (p_condition != nullptr)
        p_condition->references++;
    return p_condition;
}

void TsThreadConditionRelease(TsThreadConditionRef p_condition)
{
    if (p_condition == nullptr || --p_condition->references != 0)
        return;
    pthread_cond_destroy(&p_condition->condition);
    TsMemoryDelete(p_condition);
}

// The caller must hold the mutex: the wait gives it up while asleep and holds it again on return.
// A return does not prove that anything changed, so callers test their condition again in a loop.
void TsThreadConditionWait(TsThreadConditionRef p_condition, TsThreadMutexRef p_mutex)
{
    if (p_condition != nullptr && p_mutex != nullptr)
        pthread_cond_wait(&p_condition->condition, &p_mutex->mutex);
}

// A signal is not remembered when nobody waits, so the state it announces must be changed under
// the mutex that the waiter holds while testing it.
void TsThreadConditionSignal(TsThreadConditionRef p_condition)
{
    if (p_condition != nullptr)
        pthread_cond_signal(&p_condition->condition);
}

// [SECTION] Global mutexes

TsThreadMutexRef Tsanimationmutex = nullptr;
TsThreadMutexRef Tspatternmutex = nullptr;
TsThreadMutexRef Tsimagerepmutex = nullptr;
TsThreadMutexRef Tsfieldmutex = nullptr;
TsThreadMutexRef Tsthememutex = nullptr;
TsThreadMutexRef Tsgraphicmutex = nullptr;

// Holds the addresses of the variables, not their values, so that the create and destroy loops can
// assign the handles themselves.
static TsThreadMutexRef *const s_global_mutexes[] = {&Tsanimationmutex, &Tspatternmutex, &Tsimagerepmutex,
                                                     &Tsfieldmutex,     &Tsthememutex,   &Tsgraphicmutex};

bool TsThreadCreateGlobalMutexes()
{
    for (TsThreadMutexRef *t_slot : s_global_mutexes)
    {
        // A mutex already made is kept, so a repeated call neither replaces nor leaks it. A
        // failure further on still releases it with the others.
        if (*t_slot != nullptr)
            continue;
        if (!TsThreadMutexCreate(*t_slot))
        {
            TsThreadDestroyGlobalMutexes();
            return false;
        }
    }
    return true;
}

void TsThreadDestroyGlobalMutexes()
{
    for (TsThreadMutexRef *t_slot : s_global_mutexes)
    {
        TsThreadMutexRelease(*t_slot);
        *t_slot = nullptr;
    }
}

// [SECTION] Thread pool

struct TsThreadPoolTask
{
    TsThreadPoolTaskFunction function;
    void *pointer;
    TsThreadPoolTask *next;
};

struct TsThreadPoolThread
{
    pthread_t thread;
    TsThreadPoolThread *next;
};

// The queue is a linked list taken from the start and extended at the end; both pointers are null
// when it is empty.
static TsThreadPoolTask *s_task_list_start = nullptr;
static TsThreadPoolTask *s_task_list_end = nullptr;
static TsThreadMutexRef s_task_mutex = nullptr;
static TsThreadConditionRef s_task_condition = nullptr;
// Read and written under s_task_mutex once the worker runs.
static bool s_thread_pool_running = false;
static TsThreadPoolThread *s_thread_pool = nullptr;

static void *TsThreadPoolThreadExecute(void *)
{
    // Linux limits thread names to 15 bytes and a terminator.
    pthread_setname_np(pthread_self(), "Thread Pool Wor");
    for (;;)
    {
        TsThreadMutexLock(s_task_mutex);
        // Tested in a loop because a wait can return with no task queued. The flag is part of the
        // test so that stopping also ends the wait.
        while (s_thread_pool_running && s_task_list_start == nullptr)
            TsThreadConditionWait(s_task_condition, s_task_mutex);
        // Checked before taking a task, so a stop wins over tasks still queued.
        if (!s_thread_pool_running)
        {
            TsThreadMutexUnlock(s_task_mutex);
            return nullptr;
        }
        TsThreadPoolTask *t_task = s_task_list_start;
        s_task_list_start = t_task->next;
        // Taking the last task must clear the end pointer too, or the next push would link its
        // task to a freed record.
        if (s_task_list_start == nullptr)
            s_task_list_end = nullptr;
        // The lock is dropped before the task runs, so other threads can push meanwhile and the
        // task may itself push without deadlock.
        TsThreadMutexUnlock(s_task_mutex);
        t_task->function(t_task->pointer);
        // Only the queue record is freed; what the task's pointer refers to remains the business
        // of whoever pushed it.
        TsMemoryDelete(t_task);
    }
}

bool TsThreadPoolInitialize()
{
    if (s_thread_pool_running)
        return true;
    s_task_list_start = s_task_list_end = nullptr;
    if (!TsThreadMutexCreate(s_task_mutex) || !TsThreadConditionCreate(s_task_condition))
    {
        // Finalize copes with a half-built pool: null handles are ignored and the thread and task
        // lists are empty.
        TsThreadPoolFinalize();
        return false;
    }
    // Set before the thread starts, since a worker that found the flag false would leave at once.
    s_thread_pool_running = true;
    TsThreadPoolThread *t_thread = nullptr;
    if (!TsMemoryNew(t_thread))
    {
        TsThreadPoolFinalize();
        return false;
    }
    if (pthread_create(&t_thread->thread, nullptr, TsThreadPoolThreadExecute, nullptr) != 0)
    {
        TsMemoryDelete(t_thread);
        TsThreadPoolFinalize();
        return false;
    }
    t_thread->next = s_thread_pool;
    s_thread_pool = t_thread;
    return true;
}

bool TsThreadPoolPushTask(TsThreadPoolTaskFunction p_function, void *p_pointer)
{
    // The mutex exists only between Initialize and Finalize, so a null one means there is no pool
    // to push to.
    if (s_task_mutex == nullptr || p_function == nullptr)
        return false;
    TsThreadPoolTask *t_task = nullptr;
    if (!TsMemoryNew(t_task))
        return false;
    t_task->function = p_function;
    t_task->pointer = p_pointer;
    t_task->next = nullptr;
    TsThreadMutexLock(s_task_mutex);
    // Tested under the lock, so a task cannot join the queue after a stop has cleared the flag.
    if (!s_thread_pool_running)
    {
        TsThreadMutexUnlock(s_task_mutex);
        TsMemoryDelete(t_task);
        return false;
    }
    // With an empty queue the task becomes both start and end; pushing B after A links A to B and
    // moves only the end.
    if (s_task_list_end == nullptr)
        s_task_list_start = t_task;
    else
        s_task_list_end->next = t_task;
    s_task_list_end = t_task;
    TsThreadConditionSignal(s_task_condition);
    TsThreadMutexUnlock(s_task_mutex);
    return true;
}

void TsThreadPoolFinalize()
{
    // Clear the flag under the lock and wake the worker, then wait for it:
    // the mutex and condition are released only when no thread waits on them.
    TsThreadMutexLock(s_task_mutex);
    s_thread_pool_running = false;
    if (s_task_condition != nullptr)
        pthread_cond_broadcast(&s_task_condition->condition);
    TsThreadMutexUnlock(s_task_mutex);
    while (s_thread_pool != nullptr)
    {
        TsThreadPoolThread *t_thread = s_thread_pool;
        s_thread_pool = t_thread->next;
        // Returns only after the task in hand has finished, so Finalize must not be called from a
        // task.
        pthread_join(t_thread->thread, nullptr);
        TsMemoryDelete(t_thread);
    }
    // The worker has ended by now, so the list is emptied without the lock.
    while (s_task_list_start != nullptr)
    {
        TsThreadPoolTask *t_task = s_task_list_start;
        s_task_list_start = t_task->next;
        TsMemoryDelete(t_task);
    }
    s_task_list_end = nullptr;
    TsThreadConditionRelease(s_task_condition);
    s_task_condition = nullptr;
    TsThreadMutexRelease(s_task_mutex);
    s_task_mutex = nullptr;
}

uint32_t TsThreadGetNumberOfCores()
{
    return 1;
}

// [SECTION] Stack tiles

struct TsStackTileNode
{
    TsStackTileNode *next;
    TsStackTile *tile;
};

// Spare nodes kept for reuse by later pushes. Push and CollectAll touch this list without a lock,
// both on the main thread.
static TsStackTileNode *s_inactive_tiles = nullptr;
static TsStackTileNode *s_waiting_tiles = nullptr; // guarded by s_main_thread_mutex
static uint32_t s_active_tile_count = 0;            // main thread only
static TsThreadMutexRef s_main_thread_mutex = nullptr;
static TsThreadConditionRef s_main_thread_condition = nullptr;

bool TsStackTileInitialize()
{
    s_inactive_tiles = s_waiting_tiles = nullptr;
    s_active_tile_count = 0;
    if (!TsThreadMutexCreate(s_main_thread_mutex) || !TsThreadConditionCreate(s_main_thread_condition))
    {
        TsStackTileFinalize();
        return false;
    }
    return true;
}

void TsStackTileFinalize()
{
    TsThreadConditionRelease(s_main_thread_condition);
    s_main_thread_condition = nullptr;
    TsThreadMutexRelease(s_main_thread_mutex);
    s_main_thread_mutex = nullptr;
    while (s_inactive_tiles != nullptr)
    {
        TsStackTileNode *t_node = s_inactive_tiles;
        s_inactive_tiles = t_node->next;
        TsMemoryDelete(t_node);
    }
    s_waiting_tiles = nullptr;
    s_active_tile_count = 0;
}

// Runs on the worker. The node is linked at the head of the waiting list, and once the lock is
// released it belongs to the main thread and may be reused at once.
static void TsStackTileRender(void *p_pointer)
{
    TsStackTileNode *t_node = static_cast<TsStackTileNode *>(p_pointer);
    t_node->tile->Render();
    TsThreadMutexLock(s_main_thread_mutex);
    t_node->next = s_waiting_tiles;
    s_waiting_tiles = t_node;
    TsThreadConditionSignal(s_main_thread_condition);
    TsThreadMutexUnlock(s_main_thread_mutex);
}

bool TsStackTilePush(TsStackTile *p_tile)
{
    if (p_tile == nullptr || s_main_thread_mutex == nullptr)
        return false;
    if (!p_tile->Lock())
        return false;
    // A spare node is preferred; memory is allocated only when none is left, so the nodes grow to
    // the largest number of tiles in flight.
    TsStackTileNode *t_node = s_inactive_tiles;
    if (t_node != nullptr)
        s_inactive_tiles = t_node->next;
    else if (!TsMemoryNew(t_node))
    {
        p_tile->Unlock();
        return false;
    }
    t_node->next = nullptr;
    t_node->tile = p_tile;
    // Counts the tile from push until collection, whether it is queued, rendering or waiting.
    s_active_tile_count++;
    if (TsThreadPoolPushTask(TsStackTileRender, t_node))
        return true;
    // Not queued: it will never come back to be collected, so it is neither
    // counted nor left locked.
    s_active_tile_count--;
    p_tile->Unlock();
    t_node->tile = nullptr;
    t_node->next = s_inactive_tiles;
    s_inactive_tiles = t_node;
    return false;
}

void TsStackTileCollectAll()
{
    if (s_main_thread_mutex == nullptr)
        return;
    TsThreadMutexLock(s_main_thread_mutex);
    // The count decides when to stop, not the list: with three tiles pushed and one finished, the
    // list runs empty after one pass while the count is still 2, so the loop waits. The pool must
    // keep running until then, because a task dropped unrun never brings its node back.
    while (s_active_tile_count > 0)
    {
        if (s_waiting_tiles == nullptr)
        {
            TsThreadConditionWait(s_main_thread_condition, s_main_thread_mutex);
            continue;
        }
        // Takes the head, so among tiles already waiting the latest finished is unlocked first.
        TsStackTileNode *t_node = s_waiting_tiles;
        s_waiting_tiles = t_node->next;
        s_active_tile_count--;
        // The lock is let go while the tile is unlocked, so the worker can hand over further tiles
        // meanwhile; it is retaken before the list is looked at again.
        TsThreadMutexUnlock(s_main_thread_mutex);
        t_node->tile->Unlock();
        t_node->tile = nullptr;
        t_node->next = s_inactive_tiles;
        s_inactive_tiles = t_node;
        TsThreadMutexLock(s_main_thread_mutex);
    }
    TsThreadMutexUnlock(s_main_thread_mutex);
}
