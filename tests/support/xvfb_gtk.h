// A private Xvfb server for a test suite with the GTK backend over it: the
// server started once for the suite on a free display, the environment that
// keeps GTK on that display and away from the desktop's services, and the
// backend set for each case. A machine without Xvfb fails every case, never
// skips it, so that a missing tool cannot pass for a green run.

#ifndef TS_TESTS_SUPPORT_XVFB_GTK_H
#define TS_TESTS_SUPPORT_XVFB_GTK_H

#include "foundation/foundation.h"
#include "platform/gtk/gtk.h"
#include "platform/platform.h"
#include "tests/platform/xvfb.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace test_support
{

class XvfbGtk
{
public:
    // For SetUpTestSuite: starts the foundation and the server and points
    // GTK at it. What went wrong is kept for every case to fail on.
    static void StartSuite()
    {
        ASSERT_TRUE(kTsEmptyString != nullptr || TsInitialize());
        State &t_state = Get();
        t_state.server = new xvfb::Server();
        std::string t_error;
        if (!t_state.server->Start(t_error))
        {
            t_state.error = t_error == "missing" ? "Xvfb is not installed: the real-window tests need it" : t_error;
            return;
        }
        setenv("DISPLAY", t_state.server->Display().c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        setenv("GDK_BACKEND", "x11", 1);
        setenv("NO_AT_BRIDGE", "1", 1);
        // Settings stay in memory, not in a desktop message bus.
        setenv("GSETTINGS_BACKEND", "memory", 1);
        // Typed keys go through GTK's own input method, not a desktop's.
        setenv("GTK_IM_MODULE", "gtk-im-context-simple", 1);
    }

    // For TearDownTestSuite: stops the server (by its process id).
    static void StopSuite()
    {
        State &t_state = Get();
        delete t_state.server;
        t_state.server = nullptr;
        t_state.error.clear();
    }

    // Fails the case, saying why, when the server did not start.
    static void CheckServer() { ASSERT_TRUE(Ready()) << Get().error; }

    // For SetUp: fails the case when the server did not start, else sets
    // the GTK backend. Use it under ASSERT_NO_FATAL_FAILURE.
    static void SetBackend()
    {
        ASSERT_NO_FATAL_FAILURE(CheckServer());
        ASSERT_TRUE(TsPlatformSetBackend(TsPlatformGtkGetBackend())) << "GTK could not open " << Display();
    }

    // True when the server runs: TearDown undoes only what SetUp did.
    static bool Ready() { return Get().server != nullptr && Get().error.empty(); }

    static std::string Display() { return Get().server != nullptr ? Get().server->Display() : std::string(); }

    // Turns the event wait for [seconds], or until [done] answers true.
    static bool Turn(double p_seconds, const std::function<bool()> &p_done = nullptr)
    {
        auto t_end = std::chrono::steady_clock::now() + std::chrono::duration<double>(p_seconds);
        while (std::chrono::steady_clock::now() < t_end)
        {
            if (p_done && p_done())
                return true;
            TsPlatformWaitForEvent(0.02, false);
        }
        return p_done && p_done();
    }

    // Runs an X client while the wait keeps turning; its output, and its
    // exit status in [status] (-1 when killed or not run).
    static std::string Client(const std::vector<std::string> &p_argv, int *r_status = nullptr,
                              const std::string &p_input = "")
    {
        std::string t_output;
        int t_status = xvfb::Run(p_argv, [] { TsPlatformWaitForEvent(0.01, false); }, t_output, 10.0, p_input);
        if (r_status != nullptr)
            *r_status = t_status;
        return t_output;
    }

private:
    struct State
    {
        xvfb::Server *server = nullptr;
        std::string error; // why every case fails
    };
    static State &Get()
    {
        static State s_state;
        return s_state;
    }
};

} // namespace test_support

#endif
