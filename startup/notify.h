// The main-thread notification queue: other threads hand callbacks to the
// main thread, which runs them from its event wait. The normal list runs at
// every wait; the safe list only at a wait that may send script messages, so
// that callbacks that run scripts never run where messages must not be sent.

#ifndef TS_STARTUP_NOTIFY_H
#define TS_STARTUP_NOTIFY_H

typedef void (*TsNotifyCallback)(void *p_context);

// Makes the queue's lock and records the calling thread as the main thread;
// a second call does nothing.
[[nodiscard]] bool TsNotifyInitialize();
// Queues [p_callback] for the main thread and wakes its wait. With
// [p_block] the push returns only once the callback has run (on the main
// thread itself a normal one runs at once, a safe one is refused). False
// when nothing could be queued.
[[nodiscard]] bool TsNotifyPush(TsNotifyCallback p_callback, void *p_context, bool p_block, bool p_safe, bool p_required);
// Wakes the event wait unless a wake-up is already pending.
void TsNotifyPing(bool p_flag);
// Main thread: runs the normal list, then with [p_safe] the safe list;
// true when any callback ran.
bool TsNotifyDispatch(bool p_safe);
// Whether any callback waits in the normal list (or in the safe list too,
// with [p_safe]); tested under the lock.
bool TsNotifyHasPending(bool p_safe);
// Counts a callback another thread has yet to push (with [p_expecting]), or
// ends the count of one (without): a worker started for a script's request
// is counted before it starts; the count ends when its callback runs on the
// main thread, or on the worker (which then wakes the wait) when nothing
// could be pushed. Callable on any thread.
void TsNotifyExpect(bool p_expecting);
// Whether a counted callback has yet to run.
bool TsNotifyIsExpecting();

#endif
