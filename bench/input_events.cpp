// Input through the whole engine: the time from a key press to the card
// script's keyDown handler, through the headless seam and, on a private
// Xvfb server, from an XTest key press through X, GDK, the GTK backend,
// the platform handlers, the stack and the card; and 10,000 pointer moves,
// each waited for with the engine idle in between, every one of them
// reaching the card's mouseMove handler, with the processor time the idle
// waits spent.

#include "bench/bench_check.h"
#include "bench/engine_scope.h"
#include "objects/card.h"
#include "objects/names.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "platform/gtk/gtk.h"
#include "platform/headless/headless.h"
#include "platform/input_handlers.h"
#include "platform/platform-private.h"
#include "startup/dispatch.h"
#include "tests/platform/xvfb.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <sys/resource.h>

namespace
{
EngineScope s_scope;

// Counts the calls of "keyNoted" and "moveNoted" that reach it.
class CountingDispatch : public TsDispatch
{
public:
    Exec_stat handle(Handler_type, TsNameRef p_name, TsParameter *, TsObject *) override
    {
        if (TsNameIsEqualToCString(p_name, "keyNoted", kTsUnicodeCompareOptionCaseless))
            keys += 1;
        else if (TsNameIsEqualToCString(p_name, "moveNoted", kTsUnicodeCompareOptionCaseless))
            moves += 1;
        else
            return ES_NOT_HANDLED;
        return ES_NORMAL;
    }
    long keys = 0;
    long moves = 0;
};

// A main stack with one card whose script notes keys and moves, open, and
// a window of the current backend that is its window.
struct EngineStack
{
    CountingDispatch *dispatch = nullptr;
    TsStack *stack = nullptr;
    TsPlatformWindowRef window = nullptr;
};
EngineStack s_engine;

TsStack *StackOfWindow(TsPlatformWindowRef p_window)
{
    return p_window == s_engine.window ? s_engine.stack : nullptr;
}

double CpuSeconds()
{
    struct rusage t_usage;
    getrusage(RUSAGE_SELF, &t_usage);
    return double(t_usage.ru_utime.tv_sec + t_usage.ru_stime.tv_sec) +
           double(t_usage.ru_utime.tv_usec + t_usage.ru_stime.tv_usec) / 1e6;
}

void MakeEngineStack()
{
    if (s_engine.stack != nullptr)
        return;
    if (TsM_close_card == nullptr)
        TsU_initialize_names();
    if (Tsstacks == nullptr)
        Tsstacks = new TsStacklist;
    s_engine.dispatch = new CountingDispatch;
    Tsdispatcher = s_engine.dispatch;
    s_engine.stack = new TsStack;
    s_engine.stack->setparent(s_engine.dispatch);
    s_engine.stack->setname_cstring("bench");
    s_engine.stack->setrectangle(TsRectangle{50, 50, 200, 100});
    TsCard *t_card = new TsCard;
    t_card->setid(s_engine.stack->newid());
    t_card->resize(200, 100);
    s_engine.stack->appendcard(t_card);
    TsStringRef t_script = nullptr;
    BENCH_CHECK(TsStringCreateWithCString("on keyDown k\nkeyNoted k\nend keyDown\n"
                                          "on mouseMove x, y\nmoveNoted x, y\nend mouseMove\n",
                                          t_script));
    t_card->setscript(t_script);
    TsValueRelease(t_script);
    Tsdefaultstackptr = s_engine.stack;
    s_engine.stack->open();
    TsPlatformInputSetStackLookup(TsPlatformInputStackLookup{StackOfWindow, nullptr});
}

void InstallHandlers()
{
    TsPlatformHandlers t_handlers = {};
    TsPlatformInputFillHandlers(t_handlers);
    TsPlatformSetHandlers(&t_handlers);
}

// A shown, focused window of the current backend, the stack's window.
void MakeStackWindow()
{
    if (s_engine.window != nullptr)
        TsPlatformReleaseWindow(s_engine.window);
    BENCH_CHECK(TsPlatformCreateWindow(s_engine.window));
    TsPlatformSetWindowContentRect(s_engine.window, TsRectangle{50, 50, 200, 100});
    TsPlatformShowWindow(s_engine.window);
    auto t_end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!s_engine.window->IsFocused() && std::chrono::steady_clock::now() < t_end)
        TsPlatformWaitForEvent(0.02, false);
    BENCH_CHECK(s_engine.window->IsFocused());
}

// The X server, GTK on it and a second connection that sends XTest input.
struct XSetup
{
    xvfb::Server server;
    Display *display = nullptr;
    KeyCode key = 0;
};

XSetup *GetXSetup()
{
    static XSetup *s_setup = nullptr;
    if (s_setup != nullptr)
        return s_setup;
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
    s_setup->display = XOpenDisplay(s_setup->server.Display().c_str());
    BENCH_CHECK(s_setup->display != nullptr);
    s_setup->key = XKeysymToKeycode(s_setup->display, 'a');
    return s_setup;
}

// Chooses the backend ([p_gtk] the GTK one on Xvfb) with the stack's
// window on it; false when Xvfb did not start.
bool UseBackend(bool p_gtk)
{
    MakeEngineStack();
    if (p_gtk)
    {
        if (GetXSetup()->display == nullptr)
            return false;
        if (TsPlatformGetBackend() != TsPlatformGtkGetBackend())
        {
            BENCH_CHECK(TsPlatformSetBackend(TsPlatformGtkGetBackend()));
            MakeStackWindow();
        }
    }
    else if (TsPlatformGetBackend() != TsPlatformHeadlessGetBackend())
    {
        BENCH_CHECK(TsPlatformSetBackend(TsPlatformHeadlessGetBackend()));
        MakeStackWindow();
    }
    InstallHandlers();
    return true;
}
} // namespace

static void BM_HeadlessKeyToKeyDownHandler(benchmark::State &state)
{
    UseBackend(false);
    for (auto _ : state)
    {
        long t_before = s_engine.dispatch->keys;
        TsPlatformHeadlessInjectKey('a', 'a', true, nullptr);
        while (TsPlatformHeadlessGetPendingEventCount() != 0)
            TsPlatformWaitForEvent(0, false);
        BENCH_CHECK(s_engine.dispatch->keys == t_before + 1);
        state.PauseTiming();
        TsPlatformHeadlessInjectKey('a', 'a', false, nullptr);
        TsPlatformWaitForEvent(0, false);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HeadlessKeyToKeyDownHandler)->Unit(benchmark::kMicrosecond);

static void BM_XvfbKeyToKeyDownHandler(benchmark::State &state)
{
    if (!UseBackend(true))
    {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    XSetup *t_setup = GetXSetup();
    for (auto _ : state)
    {
        long t_before = s_engine.dispatch->keys;
        auto t_start = std::chrono::steady_clock::now();
        XTestFakeKeyEvent(t_setup->display, t_setup->key, True, CurrentTime);
        XFlush(t_setup->display);
        while (s_engine.dispatch->keys == t_before)
            TsPlatformWaitForEvent(1.0, false);
        auto t_end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t_end - t_start).count());
        XTestFakeKeyEvent(t_setup->display, t_setup->key, False, CurrentTime);
        XFlush(t_setup->display);
        for (int i = 0; i < 3; i++)
            TsPlatformWaitForEvent(0.005, false);
    }
}
BENCHMARK(BM_XvfbKeyToKeyDownHandler)->UseManualTime()->Unit(benchmark::kMicrosecond);

// 10,000 moves, each waited for, with 1 ms of idle wait after each; then
// two seconds with nothing to do. The counters: the moves that reached the
// handler, and the processor time of the two idle seconds.
static void BM_TenThousandMouseMoves(benchmark::State &state)
{
    bool t_gtk = state.range(0) == 1;
    if (!UseBackend(t_gtk))
    {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    constexpr long kMoves = 10000;
    long t_reached = 0;
    double t_idle_cpu = 0;
    for (auto _ : state)
    {
        long t_before = s_engine.dispatch->moves;
        for (long i = 0; i < kMoves; i++)
        {
            long t_expected = s_engine.dispatch->moves + 1;
            // Inside the window, never the same point twice in a row.
            int t_x = 60 + int(i % 100), t_y = 60 + int((i / 100) % 2) * 10 + int(i % 7);
            if (t_gtk)
            {
                XTestFakeMotionEvent(GetXSetup()->display, -1, t_x, t_y, CurrentTime);
                XFlush(GetXSetup()->display);
            }
            else
                TsPlatformHeadlessInjectMouseMove(TsPoint{int16_t(t_x), int16_t(t_y)});
            auto t_limit = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            while (s_engine.dispatch->moves < t_expected && std::chrono::steady_clock::now() < t_limit)
                TsPlatformWaitForEvent(t_gtk ? 0.5 : 0, false);
            // The engine idle in between.
            TsPlatformWaitForEvent(0.001, false);
        }
        t_reached = s_engine.dispatch->moves - t_before;
        double t_cpu = CpuSeconds();
        auto t_end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::chrono::steady_clock::now() < t_end)
            TsPlatformWaitForEvent(std::chrono::duration<double>(t_end - std::chrono::steady_clock::now()).count(),
                                   false);
        t_idle_cpu = CpuSeconds() - t_cpu;
    }
    state.counters["moves_reached"] = double(t_reached);
    state.counters["idle_2s_cpu_ms"] = t_idle_cpu * 1000.0;
    state.SetLabel(t_gtk ? "gtk on Xvfb" : "headless");
    BENCH_CHECK(t_reached == kMoves);
}
BENCHMARK(BM_TenThousandMouseMoves)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
