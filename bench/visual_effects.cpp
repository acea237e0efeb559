// A full-window 800x600 dissolve: one frame composited from the old and new
// pictures, and the whole effect (1332 ms, the normal speed) played at 60
// frames a second against the real clock, counting the frames that missed
// their 16.7 ms slot. Also a wipe frame and a named transition frame.

#include "rendering/core_image.h"
#include "rendering/visual_effects.h"

#include "bench_check.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace
{
// Renders transitions between two generated pictures into a memory surface, either as single
// frames at stepped times or as a whole effect paced by a real clock. A scene object owns the
// pixels, the drawing context and both pictures for the length of one benchmark. For the paced
// run, the animation is given clock callbacks and a drawing callback, each with an untyped pointer
// to its own state. The drawing callback gathers frame costs and late frames, which the benchmark
// totals and reports as counters.
constexpr uint32_t kWidth = 800, kHeight = 600;
constexpr double kFrameSeconds = 1.0 / 60.0;

// Builds an opaque picture whose red and green depend on the seed, while blue is x ^ y for any
// seed. At x = 10, y = 2, seed 5 gives red 50, green 11, blue 8, and seed 11 gives 110, 17, 8, so
// the two pictures really differ.
TsGImageRef Picture(uint32_t p_seed)
{
    std::vector<uint32_t> t_pixels(size_t(kWidth) * kHeight);
    for (uint32_t y = 0; y < kHeight; y++)
        for (uint32_t x = 0; x < kWidth; x++)
            t_pixels[size_t(y) * kWidth + x] = 0xFF000000u | ((x * p_seed) & 0xFF) << 16 | ((y * 3 + p_seed) & 0xFF) << 8 | ((x ^ y) & 0xFF);
    TsGRaster t_raster{kTsGRasterFormatARGB, kWidth, kHeight, kWidth * 4, t_pixels.data()};
    TsGImageRef t_image = nullptr;
    // The image must take a copy, because t_pixels is destroyed when this function returns.
    BENCH_CHECK(TsGImageCreateWithRaster(t_raster, kTsGPixelOwnershipTypeCopy, t_image));
    return t_image;
}

// The window's surface and the two pictures.
struct Scene
{
    // The surface draws straight into this buffer, so the vector must not be resized while the
    // surface exists. The destructor body releases the surface before the members are destroyed.
    std::vector<uint32_t> pixels = std::vector<uint32_t>(size_t(kWidth) * kHeight, 0xFFFFFFFF);
    TsGContextRef surface = nullptr;
    TsGImageRef from = nullptr, to = nullptr;
    Scene()
    {
        // Graphics has to be initialised before the context and the pictures are created.
        BENCH_CHECK(TsGraphicsInitialize());
        BENCH_CHECK(TsGContextCreateWithPixels(kWidth, kHeight, kWidth * 4, pixels.data(), false, surface));
        from = Picture(5);
        to = Picture(11);
    }
    ~Scene()
    {
        TsGContextRelease(surface);
        TsGImageRelease(from);
        TsGImageRelease(to);
    }
};

void StepFrames(benchmark::State &state, uint16_t p_type, uint16_t p_direction)
{
    Scene t_scene;
    uint32_t t_duration = TsVisualEffectGetDuration(2000, p_type, kTsVisualWordNormal);
    TsVisualEffectState t_state{t_scene.from, t_scene.to, p_type, p_direction, TsGIntegerRectangle{0, 0, kWidth, kHeight}, 0, t_duration};
    uint32_t t_step = 0;
    for (auto _ : state)
    {
        // Steps about one 60 Hz frame at a time and wraps, so the samples cover the whole effect.
        // Adding 1 makes the end time reachable and keeps the divisor above zero. With a duration
        // of 1332, step 78 is at 1326 and step 79 wraps from 1343 to 10.
        t_state.time = (t_step++ * 17) % (t_duration + 1);
        BENCH_CHECK(TsVisualEffectRenderStep(t_scene.surface, t_state));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_DissolveFrame800x600(benchmark::State &state)
{
    StepFrames(state, kTsVisualWordDissolve, 0);
}
BENCHMARK(BM_DissolveFrame800x600)->Unit(benchmark::kMillisecond);

void BM_WipeFrame800x600(benchmark::State &state)
{
    StepFrames(state, kTsVisualWordWipe, kTsVisualWordLeft);
}
BENCHMARK(BM_WipeFrame800x600)->Unit(benchmark::kMillisecond);

void BM_IrisTransitionFrame800x600(benchmark::State &state)
{
    Scene t_scene;
    // Registration comes before the effect is begun. The effect is ended while the scene, whose
    // pictures it was given, still exists.
    TsCoreImageRegister();
    BENCH_CHECK(TsCoreImageEffectBegin("IrisTransition", t_scene.from, t_scene.to, TsGIntegerRectangle{0, 0, kWidth, kHeight},
                                       float(kHeight), nullptr, TsCoreImageResolvers{nullptr, nullptr}));
    uint32_t t_step = 0;
    for (auto _ : state)
        BENCH_CHECK(TsCoreImageEffectStep(t_scene.surface, float((t_step++ * 17) % 1001) / 1000.0f));
    TsCoreImageEffectEnd();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IrisTransitionFrame800x600)->Unit(benchmark::kMillisecond);

// The real clock, waiting by sleeping until the frame's slot.
struct SixtyHertz
{
    // Times are seconds since this object was made, so a new clock for each playback starts near
    // zero. The steady clock isn't moved by changes to the system time.
    std::chrono::steady_clock::time_point origin = std::chrono::steady_clock::now();
    double Now() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin).count(); }
};

double ClockNow(void *p_self)
{
    return static_cast<SixtyHertz *>(p_self)->Now();
}

bool ClockWaitUntil(void *p_self, double p_time)
{
    // The window shows a frame a display refresh: wait for the next slot at
    // or after the time asked for.
    SixtyHertz *t_clock = static_cast<SixtyHertz *>(p_self);
    // Rounds up to a whole slot: a request for 0.020 s is 1.2 slots, so it waits for slot 2 at
    // about 0.0333 s. A slot already past gives a remaining time of zero or less and no sleep.
    double t_slot = std::ceil(p_time / kFrameSeconds) * kFrameSeconds;
    double t_remaining = t_slot - t_clock->Now();
    if (t_remaining > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(t_remaining));
    return false;
}

struct Playback
{
    Scene *scene;
    SixtyHertz *clock;
    TsVisualEffectState state;
    // A negative value means no frame has been drawn yet, so the first frame has no gap to be
    // judged by.
    double last_frame = -1;
    double worst_frame = 0, total_frame = 0;
    uint32_t frames = 0, dropped = 0;
};

// Draws the frame for p_time and records its cost. The gap is measured from the end of one frame
// to the end of the next and counts when it exceeds two slots, about 33.3 ms. A gap of 30 ms isn't
// counted, and one of 100 ms adds a single drop.
void DrawPlaybackFrame(void *p_playback, uint32_t p_time)
{
    Playback *t_playback = static_cast<Playback *>(p_playback);
    double t_start = t_playback->clock->Now();
    t_playback->state.time = p_time;
    BENCH_CHECK(TsVisualEffectRenderStep(t_playback->scene->surface, t_playback->state));
    double t_end = t_playback->clock->Now();
    double t_cost = t_end - t_start;
    t_playback->total_frame += t_cost;
    if (t_cost > t_playback->worst_frame)
        t_playback->worst_frame = t_cost;
    // A frame is dropped when it comes more than one slot after the last.
    if (t_playback->last_frame >= 0 && t_end - t_playback->last_frame > 2 * kFrameSeconds)
        t_playback->dropped++;
    t_playback->last_frame = t_end;
    t_playback->frames++;
}

void BM_DissolvePlayedAt60Hz(benchmark::State &state)
{
    Scene t_scene;
    uint32_t t_duration = TsVisualEffectGetDuration(2000, kTsVisualWordDissolve, kTsVisualWordNormal);
    // Used only to add up results. Its scene and clock pointers stay null, so it must not be
    // handed to the drawing callback.
    Playback t_total{};
    for (auto _ : state)
    {
        // The clock and the playback are passed on by address, so both must live until the
        // animation call returns.
        SixtyHertz t_clock;
        Playback t_playback{&t_scene, &t_clock,
                            TsVisualEffectState{t_scene.from, t_scene.to, kTsVisualWordDissolve, 0, TsGIntegerRectangle{0, 0, kWidth, kHeight}, 0, t_duration}};
        TsVisualEffectClock t_effect_clock{ClockNow, ClockWaitUntil, &t_clock};
        bool t_abort = false;
        TsVisualEffectAnimate(t_duration, t_effect_clock, DrawPlaybackFrame, &t_playback, t_abort);
        t_total.frames += t_playback.frames;
        t_total.dropped += t_playback.dropped;
        t_total.total_frame += t_playback.total_frame;
        if (t_playback.worst_frame > t_total.worst_frame)
            t_total.worst_frame = t_playback.worst_frame;
    }
    // kAvgIterations divides by the iteration count, so 240 frames over three iterations show as
    // 80. The mean and worst costs are computed over all the iterations together.
    state.counters["frames"] = benchmark::Counter(t_total.frames, benchmark::Counter::kAvgIterations);
    state.counters["dropped"] = benchmark::Counter(t_total.dropped, benchmark::Counter::kAvgIterations);
    state.counters["mean_frame_ms"] = t_total.frames != 0 ? 1000.0 * t_total.total_frame / t_total.frames : 0;
    state.counters["worst_frame_ms"] = 1000.0 * t_total.worst_frame;
}
// Real time is used because the playback spends much of its time asleep, which CPU time would
// leave out.
BENCHMARK(BM_DissolvePlayedAt60Hz)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
} // namespace
