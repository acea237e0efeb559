// A stack in a real window on a private Xvfb server, through the whole
// engine and the GTK backend: a card change with a dissolve over a card of
// 200 controls, its frames timed against the display's 60 a second (a frame
// is dropped when it comes more than one slot after the one before); and
// one control's colour changed and brought to the screen, without a tile
// cache, with acceleratedRendering and with each compositorType: the time
// from the property set until the X server has the window's new pixels
// (the update, the tile-cache frame, the window's redraw of the changed
// area and the round trip that ends a window update).

#include "bench/bench_check.h"
#include "objects/card.h"
#include "objects/control.h"
#include "objects/object_value_types.h"
#include "objects/redraw.h"
#include "objects/stack.h"
#include "objects/visual_effects.h"
#include "platform/gtk/gtk.h"
#include "platform/platform-private.h"
#include "platform/screen_dc.h"
#include "script/exec_context.h"
#include "startup/dispatch.h"
#include "startup/hooks.h"
#include "startup/lifecycle.h"
#include "tests/platform/xvfb.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

constexpr double kFrameSeconds = 1.0 / 60.0;

// Two cards of 800 x 600, each with 200 filled rectangles of 40 x 30 in a
// grid, card 1 in reds and card 2 in blues.
const char *const kScript = R"(script "Redraw"
on setUp
  set the rect of this stack to 50,50,850,650
  set the showBorder of card 1 to false
  set the backgroundColor of card 1 to "255,255,255"
  create card
  set the showBorder of card 2 to false
  set the backgroundColor of card 2 to "0,0,0"
  repeat with c = 1 to 2
    go card c
    repeat with i = 0 to 199
      create graphic ("g" & i)
      set the rect of graphic ("g" & i) to (i mod 20) * 40, (i div 20) * 60, (i mod 20) * 40 + 36, (i div 20) * 60 + 50
      set the filled of graphic ("g" & i) to true
      set the lineSize of graphic ("g" & i) to 0
      if c = 1 then set the backgroundColor of graphic ("g" & i) to (i mod 256) & ",0,0"
      else set the backgroundColor of graphic ("g" & i) to "0,0," & (i mod 256)
    end repeat
  end repeat
  go card 1
end setUp
on playDissolve
  go card 1
  visual effect dissolve
  go card 2
end playDissolve
)";

struct Playback
{
    std::vector<double> ends;     // each frame's end, seconds
    std::vector<double> costs;    // each frame's engine time
};
Playback *s_playback = nullptr;
bool (*s_real_update)(TsStack *, const TsGIntegerRectangle &, bool (*)(TsGContextRef, void *), void *) = nullptr;

double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool TimedUpdate(TsStack *p_stack, const TsGIntegerRectangle &p_region, bool (*p_render)(TsGContextRef, void *),
                 void *p_state)
{
    double t_start = Now();
    bool t_drawn = s_real_update(p_stack, p_region, p_render, p_state);
    double t_end = Now();
    if (s_playback != nullptr)
    {
        s_playback->ends.push_back(t_end);
        s_playback->costs.push_back(t_end - t_start);
    }
    return t_drawn;
}

struct Engine
{
    xvfb::Server server;
    std::string path;
    TsStack *stack = nullptr;
};

void Send(TsObject *p_object, const char *p_message)
{
    TsAutoNameRef t_name;
    BENCH_CHECK(TsNameCreateWithCString(p_message, t_name.Out()));
    p_object->message(t_name);
}

// The engine up on the GTK backend on its own Xvfb, the stack open and
// shown; null when Xvfb did not start.
Engine *GetEngine()
{
    static Engine *s_engine = nullptr;
    static bool s_tried = false;
    if (s_tried)
        return s_engine;
    s_tried = true;
    Engine *t_engine = new Engine;
    std::string t_error;
    if (!t_engine->server.Start(t_error))
    {
        fprintf(stderr, "Xvfb: %s\n", t_error.c_str());
        return nullptr;
    }
    setenv("DISPLAY", t_engine->server.Display().c_str(), 1);
    setenv("GDK_BACKEND", "x11", 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    BENCH_CHECK(TsInitialize());
    BENCH_CHECK(TsPlatformSetBackend(TsPlatformGtkGetBackend()));
    TsStartupCreateScreen = []() { return TsCreateScreenDC(); };
    TsStartupProjectHook = []() -> uint32_t { return 0; };
    static char t_arg0[] = "/opt/engine";
    static char *t_argv[] = {t_arg0, nullptr};
    static char *t_env[] = {nullptr};
    BENCH_CHECK(X_init(1, t_argv, t_env));
    BENCH_CHECK(Tsstackeffecthooks.window_update != nullptr);
    s_real_update = Tsstackeffecthooks.window_update;
    Tsstackeffecthooks.window_update = TimedUpdate;
    t_engine->path = "/tmp/bench_window_redraw_" + std::to_string(getpid()) + ".ts";
    std::ofstream(t_engine->path) << kScript;
    TsAutoStringRef t_path;
    BENCH_CHECK(TsStringCreateWithCString(t_engine->path.c_str(), t_path.Out()));
    TsObject *t_object = nullptr;
    BENCH_CHECK(Tsdispatcher->loadfile(t_path.Get(), t_object) == IO_NORMAL);
    unlink(t_engine->path.c_str());
    t_engine->stack = TsStackFromObject(t_object);
    BENCH_CHECK(t_engine->stack != nullptr);
    t_engine->stack->setflag(true, kTsObjectFlagVisible);
    Send(t_engine->stack, "setUp");
    BENCH_CHECK(t_engine->stack->openrect(t_engine->stack->getrect(), kTsStackModeTopLevel, nullptr, 0, 0));
    // The window mapped and drawn once.
    double t_end = Now() + 5;
    while (Now() < t_end)
    {
        TsRedrawDoUpdateScreen();
        TsPlatformWaitForEvent(0.02, false);
    }
    s_engine = t_engine;
    return s_engine;
}

// Turns the event wait until nothing is pending for a while.
void Settle(double p_seconds)
{
    double t_end = Now() + p_seconds;
    while (Now() < t_end)
    {
        TsRedrawDoUpdateScreen();
        TsPlatformWaitForEvent(0.005, false);
    }
}

} // namespace

// The change of card with a dissolve at normal speed (1,332 ms): the
// frames the window showed, those dropped, each frame's engine time, and
// the time of the change before its first frame.
static void BM_DissolveOverTwoHundredControlsInAWindow(benchmark::State &state)
{
    Engine *t_engine = GetEngine();
    if (t_engine == nullptr)
    {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    uint32_t t_frames = 0, t_dropped = 0;
    double t_worst = 0, t_total = 0, t_before_first = 0;
    for (auto _ : state)
    {
        Playback t_playback;
        s_playback = &t_playback;
        double t_start = Now();
        Send(t_engine->stack, "playDissolve");
        s_playback = nullptr;
        state.PauseTiming();
        BENCH_CHECK(!t_playback.ends.empty());
        t_before_first += t_playback.ends.front() - t_playback.costs.front() - t_start;
        for (size_t i = 0; i < t_playback.ends.size(); i++)
        {
            t_frames++;
            t_total += t_playback.costs[i];
            if (t_playback.costs[i] > t_worst)
                t_worst = t_playback.costs[i];
            if (i != 0 && t_playback.ends[i] - t_playback.ends[i - 1] > 2 * kFrameSeconds)
                t_dropped++;
        }
        Settle(0.3);
        state.ResumeTiming();
    }
    double t_runs = double(state.iterations());
    state.counters["frames"] = t_frames / t_runs;
    state.counters["dropped"] = t_dropped / t_runs;
    state.counters["mean_frame_ms"] = t_frames != 0 ? 1000.0 * t_total / t_frames : 0;
    state.counters["worst_frame_ms"] = 1000.0 * t_worst;
    state.counters["change_ms"] = 1000.0 * t_before_first / t_runs;
}
BENCHMARK(BM_DissolveOverTwoHundredControlsInAWindow)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// One graphic's colour changed and brought to the window: the set, the
// screen update (the tile-cache frame) and the window's redraw of what it
// invalidated, timed from the set until the server has the pixels.
// 0: no tile cache, 1: acceleratedRendering, 2: "Software", 3: "CoreGraphics".
static void BM_PropertyChangeToTheWindow(benchmark::State &state)
{
    Engine *t_engine = GetEngine();
    if (t_engine == nullptr)
    {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    TsStack *t_stack = t_engine->stack;
    Send(t_stack, "playDissolve");
    t_stack->view_setcompositortype(kTsTileCacheCompositorTypeNone);
    t_stack->view_setacceleratedrendering(false);
    static const char *const kLabels[] = {"no cache", "acceleratedRendering", "Software", "CoreGraphics"};
    switch (state.range(0))
    {
    case 1: t_stack->view_setacceleratedrendering(true); break;
    case 2: t_stack->view_setcompositortype(kTsTileCacheCompositorTypeSoftware); break;
    case 3: t_stack->view_setcompositortype(kTsTileCacheCompositorTypeCoreGraphics); break;
    default: break;
    }
    Settle(0.5);
    TsCard *t_card = t_stack->getcurcard();
    TsControl *t_control = t_card->getnumberedchild(100, kTsObjectTypeGraphic, 0);
    BENCH_CHECK(t_control != nullptr);
    BENCH_CHECK(t_stack->getwindow() != nullptr);
    uint32_t t_step = 0;
    for (auto _ : state)
    {
        TsColor t_rgb = {};
        uint8_t t_red = uint8_t(t_step++ & 0xFF);
        t_rgb.pixel = 0xFF000000u | uint32_t(t_red) << 16;
        t_rgb.red = uint16_t(t_red * 257);
        t_rgb.flags = 7;
        TsExecContext t_ctxt;
        TsInterfaceNamedColor t_color = {nullptr, t_rgb};
        t_control->SetBackColor(t_ctxt, t_color);
        // The update invalidates the window and has it drawn at once.
        TsRedrawDoUpdateScreen();
    }
    state.SetLabel(kLabels[state.range(0)]);
    t_stack->view_setcompositortype(kTsTileCacheCompositorTypeNone);
    Settle(0.2);
}
BENCHMARK(BM_PropertyChangeToTheWindow)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
