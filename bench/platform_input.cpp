// The platform layer's event path: the time from a key press to its KeyDown
// callback through the headless seam and, on a private Xvfb server, from an
// XTest key press to the callback through X, GDK and the GTK backend's
// wait; and the processor time the wait spends idle for ten seconds, which
// must be close to none (the wait sleeps in poll, it does not spin).

#include "bench/bench_check.h"
#include "platform/gtk/gtk.h"
#include "platform/headless/headless.h"
#include "platform/platform-private.h"
#include "tests/platform/xvfb.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <sys/resource.h>

namespace
{
int s_key_downs = 0;

void OnKeyDown(TsPlatformWindowRef, uint32_t, codepoint_t, codepoint_t)
{
    s_key_downs += 1;
}

void InstallHandlers()
{
    TsPlatformHandlers t_handlers = {};
    t_handlers.key_down = OnKeyDown;
    TsPlatformSetHandlers(&t_handlers);
}

double CpuSeconds()
{
    struct rusage t_usage;
    getrusage(RUSAGE_SELF, &t_usage);
    return double(t_usage.ru_utime.tv_sec + t_usage.ru_stime.tv_sec) +
           double(t_usage.ru_utime.tv_usec + t_usage.ru_stime.tv_usec) / 1e6;
}

TsPlatformWindowRef MakeFocusedWindow()
{
    TsPlatformWindowRef t_window = nullptr;
    BENCH_CHECK(TsPlatformCreateWindow(t_window));
    TsPlatformSetWindowContentRect(t_window, TsRectangle{50, 50, 200, 100});
    TsPlatformShowWindow(t_window);
    auto t_end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!t_window->IsFocused() && std::chrono::steady_clock::now() < t_end)
        TsPlatformWaitForEvent(0.02, false);
    BENCH_CHECK(t_window->IsFocused());
    return t_window;
}

// The X server, GTK on it, a focused window and a second connection that
// sends XTest input; made once for the program.
struct XSetup
{
    xvfb::Server server;
    Display *display = nullptr;
    TsPlatformWindowRef window = nullptr;
    KeyCode key = 0;
};

XSetup *GetXSetup()
{
    static XSetup *s_setup = nullptr;
    if (s_setup != nullptr)
    {
        // Another benchmark may have chosen the headless backend since.
        if (s_setup->display != nullptr && TsPlatformGetBackend() != TsPlatformGtkGetBackend())
        {
            BENCH_CHECK(TsPlatformSetBackend(TsPlatformGtkGetBackend()));
            InstallHandlers();
        }
        return s_setup;
    }
    s_setup = new XSetup();
    std::string t_error;
    if (!s_setup->server.Start(t_error))
    {
        fprintf(stderr, "Xvfb: %s\n", t_error.c_str());
        return s_setup;
    }
    setenv("DISPLAY", s_setup->server.Display().c_str(), 1);
    setenv("GDK_BACKEND", "x11", 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    BENCH_CHECK(TsPlatformSetBackend(TsPlatformGtkGetBackend()));
    InstallHandlers();
    s_setup->window = MakeFocusedWindow();
    s_setup->display = XOpenDisplay(s_setup->server.Display().c_str());
    BENCH_CHECK(s_setup->display != nullptr);
    s_setup->key = XKeysymToKeycode(s_setup->display, 'a');
    return s_setup;
}
}

static void BM_HeadlessKeyToCallback(benchmark::State &state)
{
    BENCH_CHECK(kTsEmptyString != nullptr || TsInitialize());
    BENCH_CHECK(TsPlatformSetBackend(TsPlatformHeadlessGetBackend()));
    InstallHandlers();
    TsPlatformWindowRef t_window = MakeFocusedWindow();
    for (auto _ : state)
    {
        int t_before = s_key_downs;
        TsPlatformHeadlessInjectKey('a', 'a', true, nullptr);
        TsPlatformWaitForEvent(0, false);
        BENCH_CHECK(s_key_downs == t_before + 1);
        state.PauseTiming();
        TsPlatformHeadlessInjectKey('a', 'a', false, nullptr);
        TsPlatformWaitForEvent(0, false);
        state.ResumeTiming();
    }
    TsPlatformReleaseWindow(t_window);
    BENCH_CHECK(TsPlatformSetBackend(nullptr));
}
BENCHMARK(BM_HeadlessKeyToCallback);

static void BM_XvfbKeyToCallback(benchmark::State &state)
{
    BENCH_CHECK(kTsEmptyString != nullptr || TsInitialize());
    XSetup *t_setup = GetXSetup();
    if (t_setup->display == nullptr)
    {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    for (auto _ : state)
    {
        int t_before = s_key_downs;
        auto t_start = std::chrono::steady_clock::now();
        XTestFakeKeyEvent(t_setup->display, t_setup->key, True, CurrentTime);
        XFlush(t_setup->display);
        while (s_key_downs == t_before)
            TsPlatformWaitForEvent(1.0, false);
        auto t_end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t_end - t_start).count());
        XTestFakeKeyEvent(t_setup->display, t_setup->key, False, CurrentTime);
        XFlush(t_setup->display);
        // The release is dispatched before the next press is timed.
        for (int i = 0; i < 3; i++)
            TsPlatformWaitForEvent(0.005, false);
    }
}
BENCHMARK(BM_XvfbKeyToCallback)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Ten seconds of nothing to do; the counter is the processor time spent.
static void BM_IdleWaitTenSeconds(benchmark::State &state)
{
    BENCH_CHECK(kTsEmptyString != nullptr || TsInitialize());
    bool t_gtk = state.range(0) == 1;
    if (t_gtk)
    {
        XSetup *t_setup = GetXSetup();
        if (t_setup->display == nullptr)
        {
            state.SkipWithError("Xvfb did not start");
            return;
        }
    }
    else
        BENCH_CHECK(TsPlatformSetBackend(TsPlatformHeadlessGetBackend()));
    double t_cpu = 0;
    for (auto _ : state)
    {
        double t_before = CpuSeconds();
        auto t_end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < t_end)
            TsPlatformWaitForEvent(std::chrono::duration<double>(t_end - std::chrono::steady_clock::now()).count(), false);
        t_cpu = CpuSeconds() - t_before;
    }
    state.counters["cpu_ms"] = t_cpu * 1000.0;
    state.SetLabel(t_gtk ? "gtk on Xvfb" : "headless");
    if (!t_gtk)
        BENCH_CHECK(TsPlatformSetBackend(nullptr));
}
BENCHMARK(BM_IdleWaitTenSeconds)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
