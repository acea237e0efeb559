// The machine stack under parsing and running script, measured against the
// calling thread's own stack bounds, so that the measure holds in every
// program that runs scripts, whatever its start-up recorded.

#include "script/machine_stack.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/auxv.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstring>


// The main thread's first stack frame, as the C library's loader records it.
extern "C" void *__libc_stack_end;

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

// Whether the page at [p_page] is mapped.
bool TsStackPageIsMapped(uintptr_t p_page)
{
    unsigned char t_resident;
    return mincore(reinterpret_cast<void *>(p_page), 1, &t_resident) == 0;
}

// The end of the main thread's stack mapping without reading the memory
// map: the kernel copies the program's file name (AT_EXECFN) first, ending
// one pointer below the mapping's end. Zero when that does not hold here
// (the page below that end unmapped, or the page at it mapped, as under a
// loader that builds the stack itself).
uintptr_t TsStackMainThreadMappingEnd(uintptr_t p_first, uintptr_t p_page)
{
    const char *t_name = reinterpret_cast<const char *>(getauxval(AT_EXECFN));
    if (t_name == nullptr || uintptr_t(t_name) <= p_first)
        return 0;
    uintptr_t t_end = uintptr_t(t_name) + strlen(t_name) + 1 + sizeof(void *);
    if ((t_end & (p_page - 1)) != 0 || !TsStackPageIsMapped(t_end - p_page) || TsStackPageIsMapped(t_end))
        return 0;
    return t_end;
}

// The main thread's stack as the C library's pthread_getattr_np gives it,
// without its line-by-line stdio and scanf over the memory map (a tenth of a
// small project's start): the mapping that holds the first frame, the stack
// limit's worth of it below the first frame's page (less what lies above
// that page), in whole pages, and never reaching into the mapping below.
// False when the map cannot be read or has no such mapping.
bool TsStackMainThreadBounds(uintptr_t &r_low, size_t &r_size)
{
    struct rlimit t_limit;
    if (getrlimit(RLIMIT_STACK, &t_limit) != 0)
        return false;
    const uintptr_t t_page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t t_first = reinterpret_cast<uintptr_t>(__libc_stack_end);
    const uintptr_t t_top = (t_first & -t_page) + t_page;

    // A limited stack's mapping end found without the map. The kernel keeps
    // the other mappings at least the limit (as it was at the program's
    // start) and a guard gap below the stack's end, so the mapping below is
    // out of reach; the bottom page is looked at all the same.
    if (t_limit.rlim_cur != RLIM_INFINITY && t_limit.rlim_cur <= (rlim_t(1) << 30))
    {
        uintptr_t t_end = TsStackMainThreadMappingEnd(t_first, t_page);
        if (t_end != 0 && t_end - t_top < size_t(t_limit.rlim_cur))
        {
            size_t t_size = (size_t(t_limit.rlim_cur) - size_t(t_end - t_top)) & -t_page;
            if (t_size != 0 && t_size <= t_top && !TsStackPageIsMapped(t_top - t_size))
            {
                r_low = t_top - t_size;
                r_size = t_size;
                return true;
            }
        }
    }

    int t_fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (t_fd < 0)
        return false;

    // Each line begins "from-to " in hexadecimal; the rest is passed over.
    enum
    {
        kFrom,
        kTo,
        kRest
    } t_state = kFrom;
    uintptr_t t_from = 0, t_to = 0, t_last_to = 0;
    unsigned t_digits = 0;
    bool t_found = false, t_ended = false;
    // A line is read from its start to its end, or to the end of the map.
    auto t_line_read = [&]() {
        if (t_state != kTo || t_digits == 0)
            return;
        if (t_from <= t_first && t_first < t_to)
        {
            size_t t_size = size_t(t_limit.rlim_cur) - size_t(t_to - t_top);
            t_size &= -t_page;
            if (t_size > t_top - t_last_to)
                t_size = t_top - t_last_to;
            r_low = t_top - t_size;
            r_size = t_size;
            t_found = true;
        }
        t_last_to = t_to;
    };
    char t_buffer[4096];
    while (!t_found && !t_ended)
    {
        ssize_t t_count = read(t_fd, t_buffer, sizeof(t_buffer));
        if (t_count <= 0)
        {
            t_ended = true;
            if (t_count == 0)
                t_line_read();
            break;
        }
        for (ssize_t i = 0; i < t_count && !t_found; i++)
        {
            if (t_state == kRest)
            {
                // Straight to the end of the line.
                const void *t_end = memchr(t_buffer + i, '\n', size_t(t_count - i));
                if (t_end == nullptr)
                    break;
                i = static_cast<const char *>(t_end) - t_buffer;
            }
            char c = t_buffer[i];
            if (c == '\n')
            {
                t_line_read();
                t_state = kFrom;
                t_from = t_to = 0;
                t_digits = 0;
                continue;
            }
            unsigned t_digit = 16;
            if (c >= '0' && c <= '9')
                t_digit = unsigned(c - '0');
            else if (c >= 'a' && c <= 'f')
                t_digit = unsigned(c - 'a' + 10);
            if (t_digit < 16)
            {
                uintptr_t &t_value = t_state == kFrom ? t_from : t_to;
                t_value = t_value * 16 + t_digit;
                t_digits++;
            }
            else if (t_state == kFrom && c == '-' && t_digits > 0)
            {
                t_state = kTo;
                t_digits = 0;
            }
            else
            {
                // The line's numbers end here: read, the rest passed over.
                t_line_read();
                t_state = kRest;
            }
        }
    }
    close(t_fd);
    return t_found;
}

const TsStackBounds &TsStackGetBounds()
{
    if (s_bounds.loaded)
        return s_bounds;
    s_bounds.loaded = true;
    uintptr_t t_low = 0;
    size_t t_size = 0;
    // Another thread's bounds are in its own record; the main thread's are
    // read from the map.
    if (getpid() != gettid() || !TsStackMainThreadBounds(t_low, t_size))
    {
        pthread_attr_t t_attributes;
        if (pthread_getattr_np(pthread_self(), &t_attributes) != 0)
            return s_bounds;
        void *t_address = nullptr;
        if (pthread_attr_getstack(&t_attributes, &t_address, &t_size) != 0)
            t_address = nullptr;
        pthread_attr_destroy(&t_attributes);
        t_low = reinterpret_cast<uintptr_t>(t_address);
    }
    if (t_low != 0 && t_size != 0)
    {
        s_bounds.low = t_low;
        s_bounds.high = s_bounds.low + t_size;
        // A small stack keeps at least three quarters of itself usable.
        uintptr_t t_reserve = kTsStackReserve < t_size / 4 ? kTsStackReserve : t_size / 4;
        s_bounds.limit = s_bounds.low + t_reserve;
    }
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
