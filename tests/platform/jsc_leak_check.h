// Programs built under the address sanitizer that load JavaScriptCore end
// without the leak check at exit: JavaScriptCore's threads keep their
// allocations in thread-local storage that the check fails to read (its
// tracer faults), and what it would report are JavaScriptCore's and GLib's
// own blocks. Memory errors are still caught as they happen; the tests'
// result is the exit status.

#ifndef TS_TESTS_PLATFORM_JSC_LEAK_CHECK_H
#define TS_TESTS_PLATFORM_JSC_LEAK_CHECK_H

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <cstdio>
#include <dlfcn.h>
#include <unistd.h>

namespace jsc_leak_check
{

class EndWithoutLeakCheck : public ::testing::Environment
{
public:
    void TearDown() override
    {
        void *t_loaded = dlopen("libjavascriptcoregtk-4.1.so.0", RTLD_NOW | RTLD_NOLOAD);
        if (t_loaded == nullptr)
            return;
        bool t_passed = ::testing::UnitTest::GetInstance()->Passed();
        printf("[ %s ] (ended without the leak check: JavaScriptCore is loaded)\n", t_passed ? "PASSED" : "FAILED");
        fflush(stdout);
        fflush(stderr);
        _exit(t_passed ? 0 : 1);
    }
};

inline ::testing::Environment *const s_environment = ::testing::AddGlobalTestEnvironment(new EndWithoutLeakCheck);

}
#endif

#endif
