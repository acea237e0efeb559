// Counted mutex and condition handles over POSIX threads, the engine's six
// global mutexes, the single-worker thread pool and the stack tiles a window
// redraw may hand to it. The processor count is taken as one, so window
// rendering stays on the main thread and the worker idles; the locks are
// taken all the same by code a tile could reach.

#ifndef TS_RENDERING_THREAD_POOL_H
#define TS_RENDERING_THREAD_POOL_H

#include <cstdint>

// A POSIX mutex with a reference count (1 at creation).
typedef struct __TsThreadMutex *TsThreadMutexRef;
// A POSIX condition variable with a reference count (1 at creation).
typedef struct __TsThreadCondition *TsThreadConditionRef;

// Every operation below accepts a null handle and then does nothing. Counts
// are plain integers: handles are retained and released on the main thread.

// Makes a mutex with default attributes into [r_mutex]; false when memory or
// the thread library fails, with [r_mutex] left null.
[[nodiscard]] bool TsThreadMutexCreate(TsThreadMutexRef &r_mutex);
// Adds a reference to [p_mutex] and answers it.
TsThreadMutexRef TsThreadMutexRetain(TsThreadMutexRef p_mutex);
// Drops a reference; the last destroys and frees the mutex.
void TsThreadMutexRelease(TsThreadMutexRef p_mutex);
void TsThreadMutexLock(TsThreadMutexRef p_mutex);
void TsThreadMutexUnlock(TsThreadMutexRef p_mutex);

// Makes a condition with default attributes into [r_condition].
[[nodiscard]] bool TsThreadConditionCreate(TsThreadConditionRef &r_condition);
TsThreadConditionRef TsThreadConditionRetain(TsThreadConditionRef p_condition);
void TsThreadConditionRelease(TsThreadConditionRef p_condition);
// Waits on [p_condition] with [p_mutex] held; only when both are given.
void TsThreadConditionWait(TsThreadConditionRef p_condition, TsThreadMutexRef p_mutex);
void TsThreadConditionSignal(TsThreadConditionRef p_condition);

// The engine's global mutexes, each null until TsThreadCreateGlobalMutexes
// has made it; owned by the start-up that calls it, used on every thread.
extern TsThreadMutexRef Tsanimationmutex;
extern TsThreadMutexRef Tspatternmutex;
extern TsThreadMutexRef Tsimagerepmutex; // also guards the patterns' rotated-image caches
extern TsThreadMutexRef Tsfieldmutex;
extern TsThreadMutexRef Tsthememutex;
extern TsThreadMutexRef Tsgraphicmutex;

// Makes the six global mutexes; on failure releases those made and answers false.
[[nodiscard]] bool TsThreadCreateGlobalMutexes();
// Releases the six global mutexes and clears them.
void TsThreadDestroyGlobalMutexes();

// A task of the pool: [p_function] called with [p_pointer] on the worker.
typedef void (*TsThreadPoolTaskFunction)(void *p_pointer);

// Starts the pool with its one worker thread, named "Thread Pool Worker".
// On failure the pool is left stopped and false is answered.
[[nodiscard]] bool TsThreadPoolInitialize();
// Queues a task; tasks run one at a time in the order pushed. False, with
// nothing queued, when the pool is not running or memory runs out.
[[nodiscard]] bool TsThreadPoolPushTask(TsThreadPoolTaskFunction p_function, void *p_pointer);
// Stops the pool: the worker leaves once it has run the task in hand, tasks
// still queued are dropped unrun, and the call waits for the worker to end.
void TsThreadPoolFinalize();
// The number of processor cores the redraw may split its work over: 1.
uint32_t TsThreadGetNumberOfCores();

// A piece of a window redraw that the pool's worker renders. Lock and
// Unlock run on the main thread, Render on the worker.
class TsStackTile
{
public:
    virtual ~TsStackTile() {}
    // Prepares the tile for rendering; false leaves it unqueued.
    virtual bool Lock() = 0;
    virtual void Unlock() = 0;
    virtual void Render() = 0;
};

// Sets up the tile bookkeeping; false when its mutex or condition cannot be made.
[[nodiscard]] bool TsStackTileInitialize();
// Releases the bookkeeping's mutex and condition and frees the spare nodes.
void TsStackTileFinalize();
// Locks [p_tile] and queues its rendering; false when the lock fails (the
// tile is then never unlocked) or the task cannot be queued (the tile is
// then unlocked at once).
[[nodiscard]] bool TsStackTilePush(TsStackTile *p_tile);
// Waits until every pushed tile has rendered, unlocking each on the calling
// (main) thread in the order they finished; returns at once with none.
void TsStackTileCollectAll();

#endif
