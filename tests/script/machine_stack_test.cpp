// The machine-stack check: the main thread's bounds (read from the memory
// map) are the C library's, and a thread's checks pass until its frames come
// within the reserve of its bottom, and then fail.

#include <gtest/gtest.h>

#include <pthread.h>
#include <sys/resource.h>

#include <cstdint>

#include "script/machine_stack.h"

namespace
{

struct Bounds
{
    uintptr_t low = 0;
    size_t size = 0;
};

Bounds LibraryBounds()
{
    Bounds t_bounds;
    pthread_attr_t t_attributes;
    EXPECT_EQ(pthread_getattr_np(pthread_self(), &t_attributes), 0);
    void *t_address = nullptr;
    EXPECT_EQ(pthread_attr_getstack(&t_attributes, &t_address, &t_bounds.size), 0);
    pthread_attr_destroy(&t_attributes);
    t_bounds.low = reinterpret_cast<uintptr_t>(t_address);
    return t_bounds;
}

// The limit the check keeps for a stack of [p_bounds]: the bottom and the
// reserve (256 KB, 1 MB under the address sanitizer, at most a quarter).
bool IsLimitOf(uintptr_t p_limit, const Bounds &p_bounds)
{
    for (size_t t_reserve : {size_t(256) << 10, size_t(1) << 20})
        if (p_limit == p_bounds.low + (t_reserve < p_bounds.size / 4 ? t_reserve : p_bounds.size / 4))
            return true;
    return false;
}

// Goes down in frames of about 4 KB until a check fails; answers the frame.
__attribute__((noinline)) uintptr_t GoDown(unsigned p_depth)
{
    volatile char t_room[4096];
    t_room[0] = char(p_depth);
    if (!TsScriptStackHasRoom())
        return reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    // Past the bottom of any stack a test thread has: the check never failed.
    uintptr_t t_stopped = p_depth < 1000000 ? GoDown(p_depth + 1) : 0;
    t_room[1] = t_room[0];
    return t_stopped;
}

void ExpectBoundsAndDescent()
{
    const Bounds t_bounds = LibraryBounds();
    ASSERT_NE(t_bounds.low, 0u);
    // The check's top of the stack is the library's, give or take this
    // frame (whose locals the address sanitizer spreads apart).
#if defined(__SANITIZE_ADDRESS__)
    const uintptr_t t_frame_room = 4096;
#else
    const uintptr_t t_frame_room = 1024;
#endif
    uintptr_t t_here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    uintptr_t t_top = t_here + TsScriptStackInUseFromTop();
    EXPECT_LT(t_top > t_bounds.low + t_bounds.size ? t_top - (t_bounds.low + t_bounds.size)
                                                   : t_bounds.low + t_bounds.size - t_top,
              t_frame_room);
    EXPECT_TRUE(TsScriptStackHasRoom());
    EXPECT_TRUE(IsLimitOf(Tsscriptstacklimit, t_bounds)) << std::hex << Tsscriptstacklimit << " " << t_bounds.low;
    // An unlimited stack is not walked to its end.
    if (t_bounds.size > (size_t(1) << 30))
        return;
    uintptr_t t_stopped = GoDown(0);
    ASSERT_NE(t_stopped, 0u);
    EXPECT_LE(t_stopped, Tsscriptstacklimit);
    EXPECT_GT(t_stopped + (64u << 10), Tsscriptstacklimit);
}

TEST(MachineStack, TheMainThreadHasTheLibrarysBounds)
{
    ExpectBoundsAndDescent();
}

TEST(MachineStack, AnotherThreadHasTheLibrarysBounds)
{
    pthread_attr_t t_attributes;
    ASSERT_EQ(pthread_attr_init(&t_attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&t_attributes, size_t(8) << 20), 0);
    pthread_t t_thread;
    auto t_run = [](void *) -> void * {
        ExpectBoundsAndDescent();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&t_thread, &t_attributes, t_run, nullptr), 0);
    pthread_join(t_thread, nullptr);
    pthread_attr_destroy(&t_attributes);
}

} // namespace
