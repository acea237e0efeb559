// The abort key: a thread that looks every quarter second whether the
// backend sees Control and the key that types a full stop held down, and
// a flag the main thread reads and clears. The two share only that flag.

#include "platform/platform-private.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace
{
std::atomic<bool> s_pressed{false};
std::thread s_thread;
std::mutex s_lock; // guards s_stop for the condition variable
std::condition_variable s_stopped;
bool s_stop = false;

void Watch(bool (*p_keys_down)())
{
    std::unique_lock<std::mutex> t_guard(s_lock);
    while (!s_stop)
    {
        t_guard.unlock();
        if (p_keys_down())
            s_pressed.store(true, std::memory_order_relaxed);
        t_guard.lock();
        s_stopped.wait_for(t_guard, std::chrono::milliseconds(250), [] { return s_stop; });
    }
}
}

bool TsPlatformInitializeAbortKey()
{
    const TsPlatformBackend *t_backend = TsPlatformGetBackend();
    if (t_backend == nullptr || s_thread.joinable())
        return true;
    s_stop = false;
    s_pressed.store(false, std::memory_order_relaxed);
    try
    {
        s_thread = std::thread(Watch, t_backend->abort_keys_down);
    }
    catch (...)
    {
        // Without the thread the abort key is never seen; scripts still run.
    }
    return true;
}

void TsPlatformFinalizeAbortKey()
{
    if (!s_thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> t_guard(s_lock);
        s_stop = true;
    }
    s_stopped.notify_all();
    s_thread.join();
}

bool TsPlatformGetAbortKeyPressed()
{
    return s_pressed.exchange(false, std::memory_order_relaxed);
}
