// The built-in visual effects: every effect and direction drawn at t = 0,
// d / 2 and d against the frames gen_effects.py composed from the effects'
// geometry; the first and last frames are the old and new pictures; the
// durations; the frame timing against a driven clock.

#include "rendering/visual_effects.h"

#include "effect_frames.h"

#include <gtest/gtest.h>

#include <vector>

using namespace effect_frames;

namespace
{
// Frames are drawn for an effect this many milliseconds long. It is even, so kDuration / 2 is
// exactly 500.
constexpr uint32_t kDuration = 1000;

struct EffectCase
{
    // Joined with "_0", "_half" or "_1" to name an expected frame: the barn_open row is checked
    // against barn_open_0, barn_open_half and barn_open_1.
    const char *name; // the expected frames' file names
    uint16_t type;
    // 0 for the effects that are drawn without a direction, such as dissolve and venetian.
    uint16_t direction;
    const char *from; // the pictures it plays between
    const char *to;
};

// A new row needs its three expected frames to exist under its name, composed from the same pair
// of pictures as the row gives. Shrink and stretch play between the column pictures and zoom
// between the solid ones, so their expected frames are not comparable with those of the other
// rows.
const EffectCase kEffects[] = {
    {"barn_open", kTsVisualWordBarn, kTsVisualWordOpen, "from", "to"},
    {"barn_close", kTsVisualWordBarn, kTsVisualWordClose, "from", "to"},
    {"checkerboard", kTsVisualWordCheckerboard, 0, "from", "to"},
    {"dissolve", kTsVisualWordDissolve, 0, "from", "to"},
    {"iris_open", kTsVisualWordIris, kTsVisualWordOpen, "from", "to"},
    {"iris_close", kTsVisualWordIris, kTsVisualWordClose, "from", "to"},
    {"push_down", kTsVisualWordPush, kTsVisualWordDown, "from", "to"},
    {"push_left", kTsVisualWordPush, kTsVisualWordLeft, "from", "to"},
    {"push_right", kTsVisualWordPush, kTsVisualWordRight, "from", "to"},
    {"push_up", kTsVisualWordPush, kTsVisualWordUp, "from", "to"},
    {"reveal_down", kTsVisualWordReveal, kTsVisualWordDown, "from", "to"},
    {"reveal_left", kTsVisualWordReveal, kTsVisualWordLeft, "from", "to"},
    {"reveal_right", kTsVisualWordReveal, kTsVisualWordRight, "from", "to"},
    {"reveal_up", kTsVisualWordReveal, kTsVisualWordUp, "from", "to"},
    {"scroll_down", kTsVisualWordScroll, kTsVisualWordDown, "from", "to"},
    {"scroll_left", kTsVisualWordScroll, kTsVisualWordLeft, "from", "to"},
    {"scroll_right", kTsVisualWordScroll, kTsVisualWordRight, "from", "to"},
    {"scroll_up", kTsVisualWordScroll, kTsVisualWordUp, "from", "to"},
    {"wipe_down", kTsVisualWordWipe, kTsVisualWordDown, "from", "to"},
    {"wipe_left", kTsVisualWordWipe, kTsVisualWordLeft, "from", "to"},
    {"wipe_right", kTsVisualWordWipe, kTsVisualWordRight, "from", "to"},
    {"wipe_up", kTsVisualWordWipe, kTsVisualWordUp, "from", "to"},
    {"shrink_top", kTsVisualWordShrink, kTsVisualWordTop, "from_columns", "to_columns"},
    {"shrink_center", kTsVisualWordShrink, kTsVisualWordCenter, "from_columns", "to_columns"},
    {"shrink_bottom", kTsVisualWordShrink, kTsVisualWordBottom, "from_columns", "to_columns"},
    {"stretch_top", kTsVisualWordStretch, kTsVisualWordTop, "from_columns", "to_columns"},
    {"stretch_center", kTsVisualWordStretch, kTsVisualWordCenter, "from_columns", "to_columns"},
    {"stretch_bottom", kTsVisualWordStretch, kTsVisualWordBottom, "from_columns", "to_columns"},
    {"venetian", kTsVisualWordVenetian, 0, "from", "to"},
    {"zoom_open", kTsVisualWordZoom, kTsVisualWordOpen, "from_solid", "to_solid"},
    {"zoom_close", kTsVisualWordZoom, kTsVisualWordClose, "from_solid", "to_solid"},
};

class VisualEffectFrames : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no picture or surface is
    // made without graphics. This runs before each test of the fixture, so the call has to succeed
    // when repeated within one process. The duration and timing tests need no graphics and use
    // plain TEST.
    void SetUp() override { ASSERT_TRUE(TsGraphicsInitialize()); }
};

// Draws [p_case] at [p_time] onto a fresh surface.
bool DrawFrame(Surface &x_surface, const EffectCase &p_case, TsGImageRef p_from, TsGImageRef p_to, uint32_t p_time)
{
    // Aggregate initialisation goes by position: old picture, new picture, type, direction, area,
    // time, duration. Reordering the struct's fields would change what is passed here.
    TsVisualEffectState t_state{p_from, p_to, p_case.type, p_case.direction, kArea, p_time, kDuration};
    return TsVisualEffectRenderStep(x_surface.context, t_state);
}
} // namespace

TEST_F(VisualEffectFrames, EachEffectMatchesItsGeometryAtTheStartMiddleAndEnd)
{
    for (const EffectCase &t_case : kEffects)
    {
        // Adds the effect's name to failures reported from inside the helpers, which would
        // otherwise not tell which row was playing.
        SCOPED_TRACE(t_case.name);
        TsGImageRef t_from = Picture(t_case.from), t_to = Picture(t_case.to);
        // A missing picture ends the whole test, not just this row, because ASSERT returns from
        // the test body.
        ASSERT_NE(t_from, nullptr);
        ASSERT_NE(t_to, nullptr);
        struct
        {
            // Spells the time as a fraction of the duration in the file name: 500 of 1000 becomes
            // "half" and 1000 becomes "1".
            const char *label;
            uint32_t time;
        } const kTimes[] = {{"0", 0}, {"half", kDuration / 2}, {"1", kDuration}};
        for (const auto &t_time : kTimes)
        {
            // A new surface for each time, so that pixels from an earlier frame cannot stand in
            // for ones this frame leaves out.
            Surface t_surface;
            ASSERT_NE(t_surface.context, nullptr);
            EXPECT_TRUE(DrawFrame(t_surface, t_case, t_from, t_to, t_time.time));
            // Dissolve blends: one step of rounding either way.
            ExpectFrame(t_surface, std::string(t_case.name) + "_" + t_time.label, t_case.type == kTsVisualWordDissolve ? 1 : 0);
        }
        // The first frame is the old picture and the last the new one.
        Surface t_first, t_last;
        // These two are compared with the pictures themselves, not with stored frames, so a
        // wrongly composed expected frame cannot hide a wrong start or end.
        EXPECT_TRUE(DrawFrame(t_first, t_case, t_from, t_to, 0));
        EXPECT_TRUE(DrawFrame(t_last, t_case, t_from, t_to, kDuration));
        EXPECT_TRUE(AreaShows(t_first, t_from));
        EXPECT_TRUE(AreaShows(t_last, t_to));
        TsGImageRelease(t_from);
        TsGImageRelease(t_to);
    }
}

TEST_F(VisualEffectFrames, TheInitialPictureIsTheOldOne)
{
    TsGImageRef t_from = Picture("from"), t_to = Picture("to");
    Surface t_surface;
    // The expected frame, dissolve_0, is also the one the render step must give at time 0, which
    // ties the initial drawing to the step's first frame.
    TsVisualEffectState t_state{t_from, t_to, kTsVisualWordDissolve, 0, kArea, 0, kDuration};
    EXPECT_TRUE(TsVisualEffectRenderInitial(t_surface.context, t_state));
    ExpectFrame(t_surface, "dissolve_0");
    TsGImageRelease(t_from);
    TsGImageRelease(t_to);
}

TEST_F(VisualEffectFrames, SlidesWithoutADirectionEnterFromTheRight)
{
    TsGImageRef t_from = Picture("from"), t_to = Picture("to");
    for (uint16_t t_type : {kTsVisualWordPush, kTsVisualWordReveal, kTsVisualWordScroll, kTsVisualWordWipe})
        for (uint16_t t_direction : {uint16_t(0), uint16_t(kTsVisualWordOpen), uint16_t(kTsVisualWordBottom)})
        {
            Surface t_left, t_other;
            // The time lies strictly between the ends on purpose: at 0 and at the full duration
            // the directions look alike, so comparing them there would prove nothing.
            TsVisualEffectState t_state{t_from, t_to, t_type, kTsVisualWordLeft, kArea, 300, kDuration};
            EXPECT_TRUE(TsVisualEffectRenderStep(t_left.context, t_state));
            // Only the direction changes between the two drawings. Open and bottom are directions
            // of other effects and must fall back to left just as 0 does.
            t_state.direction = t_direction;
            EXPECT_TRUE(TsVisualEffectRenderStep(t_other.context, t_state));
            EXPECT_EQ(t_left.pixels, t_other.pixels) << t_type << " " << t_direction;
        }
    TsGImageRelease(t_from);
    TsGImageRelease(t_to);
}

TEST_F(VisualEffectFrames, EffectsWithoutAPictureDrawNothingAndFail)
{
    TsGImageRef t_from = Picture("from"), t_to = Picture("to");
    for (uint16_t t_type : {uint16_t(0), uint16_t(kTsVisualWordPlain), uint16_t(kTsVisualWordDoor), uint16_t(kTsVisualWordBlinds),
                            uint16_t(kTsVisualWordCurl), uint16_t(kTsVisualWordFlip), uint16_t(kTsVisualEffectTypeOtherTransition),
                            uint16_t(99)})
    {
        Surface t_surface;
        TsVisualEffectState t_state{t_from, t_to, t_type, 0, kArea, 500, kDuration};
        EXPECT_FALSE(TsVisualEffectRenderStep(t_surface.context, t_state)) << t_type;
        // The failed step must leave the surface as it was made, filled with magenta. The expected
        // vector takes its size from the surface, so it holds for whatever size that has.
        EXPECT_EQ(t_surface.pixels, std::vector<uint32_t>(t_surface.pixels.size(), kMagenta)) << t_type;
    }
    // A built-in effect without its new picture (plain's missing one) fails too.
    Surface t_surface;
    TsVisualEffectState t_state{t_from, nullptr, kTsVisualWordWipe, kTsVisualWordLeft, kArea, 500, kDuration};
    EXPECT_FALSE(TsVisualEffectRenderStep(t_surface.context, t_state));
    TsGImageRelease(t_from);
    TsGImageRelease(t_to);
}

TEST_F(VisualEffectFrames, ACheckerboardOfNoWidthShowsTheOldPictureOnly)
{
    TsGImageRef t_from = Picture("from"), t_to = Picture("to");
    Surface t_surface;
    // The third number, the width, is 0. Unlike an effect that cannot be drawn, this answers true,
    // yet no pixel may change.
    TsVisualEffectState t_state{t_from, t_to, kTsVisualWordCheckerboard, 0, TsGIntegerRectangle{5, 3, 0, 72}, 500, kDuration};
    EXPECT_TRUE(TsVisualEffectRenderStep(t_surface.context, t_state));
    EXPECT_EQ(t_surface.pixels, std::vector<uint32_t>(t_surface.pixels.size(), kMagenta));
    TsGImageRelease(t_from);
    TsGImageRelease(t_to);
}

TEST(VisualEffectDuration, FollowsTheRateAndTheSpeed)
{
    struct
    {
        // The expected values follow rate / (speed - 29) in whole numbers for speeds 30 to 34, so
        // 2000 at 32 gives 2000 / 3 = 666. Other speeds count as 32. Dissolve doubles the result
        // after the division, giving 1332 and not 1333. The minimum of 1 comes before the
        // doubling, which is why rate 0 gives 2.
        uint16_t rate, type, speed;
        uint32_t duration;
    } const kCases[] = {
        {2000, kTsVisualWordWipe, 30, 2000},      // very slow
        {2000, kTsVisualWordWipe, 31, 1000},      // slow
        {2000, kTsVisualWordWipe, 32, 666},       // normal
        {2000, kTsVisualWordWipe, 33, 500},       // fast
        {2000, kTsVisualWordWipe, 34, 400},       // very fast
        {2000, kTsVisualWordDissolve, 32, 1332},  // divided, then doubled
        {2000, kTsVisualWordDissolve, 34, 800},
        {2000, kTsVisualWordWipe, 29, 666},       // "very" alone plays as normal
        {2000, kTsVisualWordWipe, 0, 666},
        {2000, kTsVisualWordWipe, 35, 666},
        {3, kTsVisualWordWipe, 34, 1},            // never less than 1
        {0, kTsVisualWordDissolve, 32, 2},
        {65535, kTsVisualWordWipe, 30, 65535},
    };
    for (const auto &t_case : kCases)
        EXPECT_EQ(TsVisualEffectGetDuration(t_case.rate, t_case.type, t_case.speed), t_case.duration)
            << t_case.rate << " " << t_case.type << " " << t_case.speed;
}

namespace
{
// A clock that tests drive: drawing a frame costs [frame_cost] seconds, a
// wait returns at its time exactly, and the wait numbered [abort_at] (from
// 1) reports an abort.
struct DrivenClock
{
    // In seconds. The start is not zero, so a wait computed from zero instead of from the clock's
    // reading would show up in wait_times.
    double now = 100.0;
    double frame_cost = 0;
    double overshoot = 0; // a wait returns this late
    int waits = 0;
    // 0 never aborts, since the count is already 1 when the first wait compares it.
    int abort_at = 0;
    // The times of the drawn frames in order, in milliseconds, while wait_times holds clock times
    // in seconds.
    std::vector<uint32_t> frames;
    std::vector<double> wait_times;
};

double DrivenNow(void *p_self)
{
    return static_cast<DrivenClock *>(p_self)->now;
}

bool DrivenWaitUntil(void *p_self, double p_time)
{
    DrivenClock *t_clock = static_cast<DrivenClock *>(p_self);
    t_clock->wait_times.push_back(p_time);
    // The clock never runs backwards: a wait for a time already past returns at once and leaves
    // the clock alone.
    if (p_time + t_clock->overshoot > t_clock->now)
        t_clock->now = p_time + t_clock->overshoot;
    // Counts the wait before comparing, so abort_at = 2 makes the second wait answer true, which
    // means abort.
    return ++t_clock->waits == t_clock->abort_at;
}

void DrivenFrame(void *p_self, uint32_t p_time)
{
    DrivenClock *t_clock = static_cast<DrivenClock *>(p_self);
    t_clock->frames.push_back(p_time);
    t_clock->now += t_clock->frame_cost;
}

// The same DrivenClock serves as context for the clock and for the frame callback, so the cost of
// drawing moves the time that the next reading sees. Frames pile up in it, so each run needs a
// fresh one. The abort flag goes in as well as out.
std::vector<uint32_t> Animate(DrivenClock &x_clock, uint32_t p_duration, bool &x_abort)
{
    TsVisualEffectClock t_clock{DrivenNow, DrivenWaitUntil, &x_clock};
    TsVisualEffectAnimate(p_duration, t_clock, DrivenFrame, &x_clock, x_abort);
    return x_clock.frames;
}
} // namespace

TEST(VisualEffectTiming, FramesFollowTheElapsedMilliseconds)
{
    // Each frame costs 2.5 ms; the clock starts after the first frame. The
    // times are whole milliseconds elapsed, rounded up: 0, then 1 (0 again
    // is not a new frame), 3.5 → 4, 6.5 → 7, 9.5 → 10 = d.
    DrivenClock t_clock;
    // With this cost the elapsed times after the first wait end in half a millisecond, well away
    // from a whole number, so floating-point error cannot change the rounding up.
    t_clock.frame_cost = 0.0025;
    bool t_abort = false;
    EXPECT_EQ(Animate(t_clock, 10, t_abort), (std::vector<uint32_t>{0, 1, 4, 7, 10}));
    EXPECT_FALSE(t_abort);
    // Each wait runs until the start (after the first frame) plus t.
    ASSERT_EQ(t_clock.wait_times.size(), 4u);
    // 100.0025 is the clock's start plus the first frame's 2.5 ms; 0.001 is frame time 1 in
    // seconds.
    EXPECT_NEAR(t_clock.wait_times[0], 100.0025 + 0.001, 1e-9);
    EXPECT_NEAR(t_clock.wait_times[1], 100.0025 + 0.004, 1e-9);
    EXPECT_NEAR(t_clock.wait_times[3], 100.0025 + 0.010, 1e-9);
}

TEST(VisualEffectTiming, AFastClockDrawsEveryMillisecondAndASlowOneSkips)
{
    // Waits that return half a millisecond late: every millisecond is drawn.
    DrivenClock t_fast;
    // Drawing is free here, so only the late waits move time on: the wait for 1 returns at 1.5,
    // which rounds up to 2, and so on until 4.5 gives 5.
    t_fast.overshoot = 0.0005;
    bool t_abort = false;
    EXPECT_EQ(Animate(t_fast, 5, t_abort), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));

    // A frame that takes longer than the effect: the next frame is the last.
    DrivenClock t_slow;
    // The first frame's cost falls before the start. Frame 1 is drawn at 1 ms and ends at 51.5 ms,
    // past the 40 ms duration, so the next time is held to 40.
    t_slow.frame_cost = 0.0505;
    EXPECT_EQ(Animate(t_slow, 40, t_abort), (std::vector<uint32_t>{0, 1, 40}));
    EXPECT_FALSE(t_abort);
}

TEST(VisualEffectTiming, AnAbortedWaitJumpsToTheLastFrame)
{
    DrivenClock t_clock;
    t_clock.frame_cost = 0.0025;
    // The second wait is the one for frame 4. Its abort drops that frame, so 10 follows 1
    // directly.
    t_clock.abort_at = 2;
    bool t_abort = false;
    EXPECT_EQ(Animate(t_clock, 10, t_abort), (std::vector<uint32_t>{0, 1, 10}));
    EXPECT_TRUE(t_abort);
}

TEST(VisualEffectTiming, AfterAnAbortOnlyTheFirstAndLastFramesAreDrawn)
{
    DrivenClock t_clock;
    t_clock.frame_cost = 0.0025;
    // The flag is set before the animation begins, as after an abort in an earlier effect.
    bool t_abort = true;
    EXPECT_EQ(Animate(t_clock, 1332, t_abort), (std::vector<uint32_t>{0, 1332}));
    EXPECT_TRUE(t_abort);
    // No wait is asked for at all, so the last frame is not held back until its time.
    EXPECT_TRUE(t_clock.wait_times.empty());
}

TEST(VisualEffectTiming, ADurationOfZeroStillEndsOnItsLastFrame)
{
    DrivenClock t_clock;
    bool t_abort = false;
    // The last frame comes at time 1, not 0, so a frame callback can be given a time greater than
    // the duration asked for.
    EXPECT_EQ(Animate(t_clock, 0, t_abort), (std::vector<uint32_t>{0, 1}));
}
