// The machine stack under parsing and running script, measured against the
// calling thread's own stack bounds, so that the measure holds in every
// program that runs scripts, whatever its start-up recorded.

#include "script/machine_stack.h"

#include <pthread.h>

namespace
{
// Room kept free below the deepest check: enough for one step between two
// checks (a node's own work, the library calls it makes, an error report)
// in the largest frames the build makes. Sanitizer builds grow every frame.
#if defined(__SANITIZE_ADDRESS__)
constexpr uintptr_t kTsStackReserve = 1024 * 1024;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr uintptr_t kTsStackReserve = 1024 * 1024;
#else
constexpr uintptr_t kTsStackReserve = 256 * 1024;
#endif
#else
constexpr uintptr_t kTsStackReserve = 256 * 1024;
#endif

struct TsStackBounds
{
    bool loaded;      // the bounds were asked for on this thread
    uintptr_t low;    // the lowest usable address; 0 when unknown
    uintptr_t high;   // one past the highest address (the top)
    uintptr_t limit;  // below this address there is no more room
};

thread_local TsStackBounds s_bounds = {false, 0, 0, 0};

const TsStackBounds &TsStackGetBounds()
{
    if (s_bounds.loaded)
        return s_bounds;
    s_bounds.loaded = true;
    pthread_attr_t t_attributes;
    if (pthread_getattr_np(pthread_self(), &t_attributes) != 0)
        return s_bounds;
    void *t_address = nullptr;
    size_t t_size = 0;
    if (pthread_attr_getstack(&t_attributes, &t_address, &t_size) == 0 && t_address != nullptr && t_size != 0)
    {
        s_bounds.low = reinterpret_cast<uintptr_t>(t_address);
        s_bounds.high = s_bounds.low + t_size;
        // A small stack keeps at least three quarters of itself usable.
        uintptr_t t_reserve = kTsStackReserve < t_size / 4 ? kTsStackReserve : t_size / 4;
        s_bounds.limit = s_bounds.low + t_reserve;
    }
    pthread_attr_destroy(&t_attributes);
    return s_bounds;
}

// The caller's frame. The frame address rather than a local's, which a
// sanitizer may move off the machine stack.
inline uintptr_t TsStackHere()
{
    return reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
}
} // namespace

__thread uintptr_t Tsscriptstacklimit = 0;

bool TsScriptStackHasRoomFirst()
{
    const TsStackBounds &t_bounds = TsStackGetBounds();
    // Unknown bounds: a limit of 1 lets every check pass.
    Tsscriptstacklimit = t_bounds.low == 0 ? 1 : t_bounds.limit;
    return TsScriptStackHasRoom();
}

uintptr_t TsScriptStackInUseFromTop()
{
    const TsStackBounds &t_bounds = TsStackGetBounds();
    if (t_bounds.low == 0)
        return 0;
    uintptr_t t_here = TsStackHere();
    return t_here > t_bounds.high ? t_here - t_bounds.high : t_bounds.high - t_here;
}
