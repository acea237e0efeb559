// The built-in visual effects: each frame composited from the old and the
// new picture through the graphics library, and the loop that times the
// frames. Integer quantities use unsigned 32-bit products and truncating
// division, so that a frame's geometry depends on nothing but t and d.

#include "rendering/visual_effects.h"

#include "rendering/core_image.h"

#include <cmath>

namespace
{
// Where source rectangles of an image land: every rectangle here is in
// whole pixels.
TsGRectangle Rect(int64_t p_x, int64_t p_y, int64_t p_width, int64_t p_height)
{
    // A float holds whole numbers exactly up to 16777216, so pixel coordinates within that range
    // pass through unrounded.
    return TsGRectangle{float(p_x), float(p_y), float(p_width), float(p_height)};
}

// Lays [p_source] of [p_image] over [p_destination]; the default is the
// surface's replacing composite, alpha 1.
void Composite(TsGContextRef p_surface, TsGImageRef p_image, const TsGRectangle &p_source, const TsGRectangle &p_destination,
               float p_alpha = 1.0f, TsGBlendMode p_mode = kTsGBlendModeCopy)
{
    // Steps call this with strips that are empty at one end of the effect, such as a width of 0 at
    // t = 0, and those draw nothing. The test is written as a negated "greater than" so that a NaN
    // size is turned away as well.
    if (!(p_source.width > 0 && p_source.height > 0 && p_destination.width > 0 && p_destination.height > 0))
        return;
    // Clip, opacity and blend mode are all part of the saved state. Restoring it afterwards keeps
    // this rectangle's clip from narrowing the next one and its alpha from carrying over.
    TsGContextSave(p_surface);
    // A replacing composite changes the destination rectangle only.
    TsGContextClipToRect(p_surface, p_destination);
    TsGContextSetOpacity(p_surface, p_alpha);
    TsGContextSetBlendMode(p_surface, p_mode);
    TsGContextDrawRectOfImage(p_surface, p_image, p_source, p_destination, kTsGImageFilterNone);
    TsGContextRestore(p_surface);
}

// The whole image at ([p_x], [p_y]), unscaled.
void CompositeWhole(TsGContextRef p_surface, TsGImageRef p_image, const TsGIntegerRectangle &p_area, int64_t p_x, int64_t p_y)
{
    Composite(p_surface, p_image, Rect(0, 0, p_area.width, p_area.height), Rect(p_x, p_y, p_area.width, p_area.height));
}

// The whole image squeezed into [p_destination].
void CompositeSqueezed(TsGContextRef p_surface, TsGImageRef p_image, const TsGIntegerRectangle &p_area, const TsGRectangle &p_destination)
{
    Composite(p_surface, p_image, Rect(0, 0, p_area.width, p_area.height), p_destination);
}

// The directions that slide a picture: push, reveal, scroll and wipe with
// any other direction (or none) slide as left, the new picture entering
// from the right edge.
uint16_t SlideDirection(uint16_t p_direction)
{
    // Callers rely on getting one of these four codes back: their switches name down, left and
    // right and treat the default as up.
    switch (p_direction)
    {
    case kTsVisualWordDown:
    case kTsVisualWordLeft:
    case kTsVisualWordRight:
    case kTsVisualWordUp:
        return p_direction;
    default:
        return kTsVisualWordLeft;
    }
}

// Neither picture moves; a full-height slot in the middle shows one over the other. Closing
// narrows a slot of the old picture over the new one, and any other direction widens a slot of the
// new picture over the old one.
void StepBarnDoor(TsGContextRef s, const TsVisualEffectState &p, int64_t x, int64_t y, uint32_t w, uint32_t h, uint32_t t, uint32_t d)
{
    if (p.direction == kTsVisualWordClose)
    {
        uint32_t P = (w / 2) * t / d, Q = (d - t) * w / d;
        CompositeWhole(s, p.to, p.area, x, y);
        // Source and destination share the offset P, which keeps the slot's content in register
        // with the whole picture. With w = 100, t = 250 and d = 1000, P is 50 * 250 / 1000 = 12
        // and Q is 75, so columns 12 to 86 still show the old picture.
        Composite(s, p.from, Rect(P, 0, Q, h), Rect(x + P, y, Q, h));
    }
    else
    {
        // The same sizes while opening give P = 50 * 750 / 1000 = 37 and Q = 25. At t = d, P is 0
        // and Q is w, so the new picture covers everything.
        uint32_t P = (w / 2) * (d - t) / d, Q = t * w / d;
        CompositeWhole(s, p.from, p.area, x, y);
        Composite(s, p.to, Rect(P, 0, Q, h), Rect(x + P, y, Q, h));
    }
}

// Columns are 64 pixels wide and hold tiles 128 rows apart, with every second column starting 64
// rows higher. Each tile grows downwards from its top edge, so halfway through the tiles form a
// checkerboard and at the end they meet. Tiles may run past the picture's edges, where the clip
// set by TsVisualEffectRenderStep cuts them off.
void StepCheckerboard(TsGContextRef s, const TsVisualEffectState &p, int64_t x, int64_t y, uint32_t w, uint32_t h, uint32_t t, uint32_t d)
{
    CompositeWhole(s, p.from, p.area, x, y);
    if (w == 0)
        return;
    // The tile height runs from 0 to 128, the full spacing between tiles in a column: a quarter of
    // the way through it is 32, and at t = d it closes the last gap.
    int16_t S = int16_t(t * 128 / d);
    bool t_even = true;
    for (int64_t c = 0; c < int64_t(w); c += 64, t_even = !t_even)
        for (int64_t r = t_even ? 0 : -64; r < int64_t(h); r += 128)
            Composite(s, p.to, Rect(c, r, 64, S), Rect(x + c, y + r, 64, S));
}

// A centred window onto an unmoving picture, cropped rather than scaled as in StepZoom. Closing
// shrinks a window of the old picture over the new one; every other direction grows a window of
// the new picture over the old one.
void StepIris(TsGContextRef s, const TsVisualEffectState &p, int64_t x, int64_t y, uint32_t w, uint32_t h, float t_p)
{
    bool t_close = p.direction == kTsVisualWordClose;
    float t_size = t_close ? 1.0f - t_p : t_p;
    float t_margin = t_close ? t_p : 1.0f - t_p;
    // Size and margin are truncated separately. With w = 100 and t_p = 0.25 an opening window has
    // W = 25 and u = trunc(50 * 0.75) = 37. When t_size reaches 0 the window is empty and
    // Composite skips it, leaving just the background picture.
    int64_t W = int64_t(truncf(float(w) * t_size)), H = int64_t(truncf(float(h) * t_size));
    int64_t u = int64_t(truncf(float(w / 2) * t_margin)), v = int64_t(truncf(float(h / 2) * t_margin));
    CompositeWhole(s, t_close ? p.to : p.from, p.area, x, y);
    Composite(s, t_close ? p.from : p.to, Rect(u, v, W, H), Rect(x + u, y + v, W, H));
}

// Both pictures travel together, the new one joined to the trailing edge of the old one, so
// between them they fill the area at each offset.
void StepPush(TsGContextRef s, const TsVisualEffectState &p, int64_t x, int64_t y, uint32_t w, uint32_t h, uint32_t t, uint32_t d)
{
    uint16_t t_direction = SlideDirection(p.direction);
    bool t_vertical = t_direction == kTsVisualWordDown || t_direction == kTsVisualWordUp;
    // The distance travelled so far along the axis of movement. With w = 320, t = 250 and d = 1000
    // it is 80: going left, the old picture sits at x - 80 and the new one at x + 240.
    int64_t o = uint16_t((t_vertical ? h : w) * t / d);
    switch (t_direction)
    {
    case kTsVisualWordDown:
        CompositeWhole(s, p.from, p.area, x, y + o);
        // The 64-bit signed coordinates let the new picture start above the area, at y - h when o
        // is 0, without the unsigned h wrapping the result.
        CompositeWhole(s, p.to, p.area, x, y + o - h);
        break;
    case kTsVisualWordLeft:
        CompositeWhole(s, p.from, p.area, x - o, y);
        CompositeWhole(s, p.to, p.area, x - o + w, y);
        break;
    case kTsVisualWordRight:
        CompositeWhole(s, p.from, p.area, x + o, y);
        CompositeWhole(s, p.to, p.area, x + o - w, y);
        break;
    default: // up
        CompositeWhole(s, p.from, p.area, x, y - o);
        CompositeWhole(s, p.to, p.area, x, y - o + h);
        break;
    }
}

// The old picture slides away as in StepPush, but the new one stays put and shows in the strip
// left behind.
void StepReveal(TsGContextRef s, const TsVisualEffectState &p, int64_t x, int64_t y, uint32_t w, uint32_t h, uint32_t t, uint32_t d)
{
    uint16_t t_direction = SlideDirection(p.direction);
    bool t_vertical = t_direction == kTsVisualWordDown || t_direction == kTsVisualWordUp;
    int64_t o = uint16_t((t_vertical ? h : w) * t / d);
    switch (t_direction)
    {
    case kTsVisualWordDown:
        CompositeWhole(s, p.from, p.area, x, y + o);
        Composite(s, p.to, Rect(0, 0, w, o), Rect(x, y, w, o));
        break;
    case kTsVisualWordLeft:
        CompositeWhole(s, p.from, p.area, x - o, y);
        // The strip is taken from the same place in the new picture as it is drawn to. With w =
        // 320 and o = 80, source columns 240 to 319 land at x + 240, exactly where the old picture
        // has moved out.
        Composite(s, p.to, Rect(w - o, 0, o, h), Rect(x + w - o, y, o, h));
        break;
    case kTsVisualWordRight:
        CompositeWhole(s, p.from, p.area, x + o, y);
        Composite(s, p.to, Rect(0, 0, o, h), Rect(x, y, o, h));
        break;
    default: // up
        CompositeWhole(s, p.from, p.area, x, y - o);
        Composite(s, p.to, Rect(0, h - o, w, o), Rect(x, y + h - o, w, o));
        break;
    }
}

// The old picture stays still while the new one slides in over it. The offset starts one full
// width or height away and ends at 0.
void StepScroll(TsGContextRef s, const TsVisualEffectState &p, int64_t x, int64_t y, uint32_t w, uint32_t h, float t_p)
{
    int64_t dx = 0, dy = 0;
    switch (SlideDirection(p.direction))
    {
    case kTsVisualWordDown:
        // Entering from above, the offset is negative: with h = 200 and t_p = 0.25 it is 50 - 200
        // = -150, so the lowest 50 rows of the new picture are showing.
        dy = int64_t(truncf(t_p * float(h))) - h;
        break;
    case kTsVisualWordLeft:
        dx = int64_t(w) - int64_t(truncf(t_p * float(w)));
        break;
    case kTsVisualWordRight:
        dx = int64_t(truncf(t_p * float(w))) - w;
        break;
    default: // up
        dy = int64_t(h) - int64_t(truncf(t_p * float(h)));
        break;
    }
    CompositeWhole(s, p.from, p.area, x, y);
    CompositeWhole(s, p.to, p.area, x + dx, y + dy);
}

// The offset of a band of [p_size] rows inside [p_height] rows for the
// direction: at the bottom, centred, or at the top.
int64_t BandOffset(uint16_t p_direction, uint32_t p_height, uint32_t p_size)
{
    if (p_direction == kTsVisualWordBottom)
        return int64_t(p_height) - p_size;
    // An odd remainder leaves the spare row below the band: 50 rows inside 101 start at 25, with
    // 26 rows beneath.
    if (p_direction == kTsVisualWordCenter)
        return (int64_t(p_height) - p_size) / 2;
    // Top lands here, and so does any direction that is neither bottom nor centre, including none.
    return 0;
}

// The whole old picture is squeezed into a band of r rows, and the new picture, unscaled and in
// place, fills the rows the band has given up.
void StepShrink(TsGContextRef s, const TsVisualEffectState &p, int64_t x, int64_t y, uint32_t w, uint32_t h, uint32_t t, uint32_t d)
{
    uint32_t t_s = t * h / d;
    // With h = 200, t = 250 and d = 1000 the band keeps 150 rows. It starts at row 50 for bottom,
    // 25 for centre and 0 for top.
    uint16_t r = uint16_t(h - t_s);
    int64_t f = BandOffset(p.direction, h, r);
    CompositeSqueezed(s, p.from, p.area, Rect(x, y + f, w, r));
    // The rows above and below the band are filled separately, because a centred band leaves both.
    // At t = d the band is empty and the two strips meet, or one of them covers the full height.
    if (f > 0)
        Composite(s, p.to, Rect(0, 0, w, f), Rect(x, y, w, f));
    if (f + r < int64_t(h))
        Composite(s, p.to, Rect(0, f + r, w, h - f - r), Rect(x, y + f + r, w, h - f - r));
}

// The reverse of StepShrink: the whole new picture, squeezed into a growing band, is laid over an
// old picture that stays as it is. At t = 0 the band has no rows and just the old picture shows.
void StepStretch(TsGContextRef s, const TsVisualEffectState &p, int64_t x, int64_t y, uint32_t w, uint32_t h, uint32_t t, uint32_t d)
{
    uint16_t t_s = uint16_t(t * h / d);
    int64_t f = BandOffset(p.direction, h, t_s);
    CompositeWhole(s, p.from, p.area, x, y);
    CompositeSqueezed(s, p.to, p.area, Rect(x, y + f, w, t_s));
}

void StepVenetian(TsGContextRef s, const TsVisualEffectState &p, int64_t x, int64_t y, uint32_t w, uint32_t h, uint32_t t, uint32_t d)
{
    // The rows uncovered in each 64-row band, from its top down: 16 a quarter of the way through,
    // and 64 at t = d, when the bands join. A band starting at the height itself lies outside the
    // caller's clip.
    uint32_t b = t * 64 / d;
    CompositeWhole(s, p.from, p.area, x, y);
    // Bands start at every multiple of 64 up to and including the height.
    for (int64_t r = 0; r <= int64_t(h); r += 64)
        Composite(s, p.to, Rect(0, r, w, b), Rect(x, y + r, w, b));
}

// Neither picture moves; a straight edge crosses the area, with the old picture on one side and
// the new one on the other. The two rectangles of each case share that edge and together cover the
// area, so no full background is drawn first.
void StepWipe(TsGContextRef s, const TsVisualEffectState &p, int64_t x, int64_t y, uint32_t w, uint32_t h, uint32_t t, uint32_t d)
{
    uint16_t t_direction = SlideDirection(p.direction);
    bool t_vertical = t_direction == kTsVisualWordDown || t_direction == kTsVisualWordUp;
    int64_t o = int16_t((t_vertical ? h : w) * t / d);
    switch (t_direction)
    {
    case kTsVisualWordDown:
        Composite(s, p.from, Rect(0, o, w, h - o), Rect(x, y + o, w, h - o));
        Composite(s, p.to, Rect(0, 0, w, o), Rect(x, y, w, o));
        break;
    case kTsVisualWordLeft:
        Composite(s, p.from, Rect(0, 0, w - o, h), Rect(x, y, w - o, h));
        Composite(s, p.to, Rect(w - o, 0, o, h), Rect(x + w - o, y, o, h));
        break;
    case kTsVisualWordRight:
        // With w = 320 and o = 80 the old picture keeps columns 80 to 319 and the new one takes 0
        // to 79. Changing one rectangle means changing its partner, or a gap or an overlap
        // appears.
        Composite(s, p.from, Rect(o, 0, w - o, h), Rect(x + o, y, w - o, h));
        Composite(s, p.to, Rect(0, 0, o, h), Rect(x, y, o, h));
        break;
    default: // up
        Composite(s, p.from, Rect(0, 0, w, h - o), Rect(x, y, w, h - o));
        Composite(s, p.to, Rect(0, h - o, w, o), Rect(x, y + h - o, w, o));
        break;
    }
}

// Scales a whole picture about the centre of the area. Open and out grow the new picture over the
// old one; any other direction shrinks the old picture to nothing over the new one.
void StepZoom(TsGContextRef s, const TsVisualEffectState &p, int64_t x, int64_t y, uint32_t w, uint32_t h, float t_p)
{
    bool t_opening = p.direction == kTsVisualWordOpen || p.direction == kTsVisualWordOut;
    float t_size = t_opening ? t_p : 1.0f - t_p;
    int64_t W = int64_t(truncf(float(w) * t_size)), H = int64_t(truncf(float(h) * t_size));
    // Centring uses the truncated size: w = 100 with W = 25 gives a left margin of 75 / 2 = 37,
    // leaving 38 columns on the right.
    TsGRectangle t_centred = Rect(x + (int64_t(w) - W) / 2, y + (int64_t(h) - H) / 2, W, H);
    CompositeWhole(s, t_opening ? p.from : p.to, p.area, x, y);
    CompositeSqueezed(s, t_opening ? p.to : p.from, p.area, t_centred);
}
} // namespace

uint32_t TsVisualEffectGetDuration(uint16_t p_rate, uint16_t p_type, uint16_t p_speed)
{
    // "very" alone (29) and anything outside the five speeds play as normal.
    if (p_speed < 30 || p_speed > 34)
        p_speed = kTsVisualWordNormal;
    // A speed code from 30 to 34 becomes a divisor from 1 to 5, so a rate of 2000 gives 2000 ms at
    // 30 and 400 ms at 34.
    uint32_t t_duration = uint32_t(p_rate) / uint32_t(p_speed - 29);
    // A rate below the divisor truncates to 0, for example 3 / 5. Raising it to 1 before the
    // doubling means a dissolve lasts at least 2 ms.
    if (t_duration == 0)
        t_duration = 1;
    if (p_type == kTsVisualWordDissolve)
        t_duration *= 2;
    return t_duration;
}

bool TsVisualEffectRenderInitial(TsGContextRef p_surface, const TsVisualEffectState &p_state)
{
    // Without an old picture the surface is left as it was, and the result still reports the state
    // of the context.
    if (p_state.from != nullptr)
        Composite(p_surface, p_state.from, Rect(0, 0, p_state.area.width, p_state.area.height),
                  Rect(p_state.area.x, p_state.area.y, p_state.area.width, p_state.area.height));
    return TsGContextIsValid(p_surface);
}

bool TsVisualEffectRenderStep(TsGContextRef p_surface, const TsVisualEffectState &p_state)
{
    // Handled ahead of the image checks because this call passes on just the surface and the
    // fraction of time; the pictures in the state are not used here. A duration of 0 is divided as
    // 1.
    if (p_state.type == kTsVisualEffectTypeNamedTransition)
        return TsCoreImageEffectStep(p_surface, float(p_state.time) / float(p_state.duration == 0 ? 1 : p_state.duration));

    // The steps below divide by the duration and draw from both images, so all three are settled
    // here once.
    if (p_state.from == nullptr || p_state.to == nullptr || p_state.duration == 0)
        return false;
    int64_t x = p_state.area.x, y = p_state.area.y;
    uint32_t w = p_state.area.width, h = p_state.area.height;
    uint32_t d = p_state.duration;
    // Time past the end is held at d. Steps compute d - t in unsigned arithmetic, which would wrap
    // to a huge value if t were larger.
    uint32_t t = p_state.time > d ? d : p_state.time;
    float t_p = float(t) / float(d);

    // Steps may draw beyond the area, as sliding pictures and checkerboard tiles do, and this
    // outer clip is what confines them.
    TsGContextSave(p_surface);
    TsGContextClipToRect(p_surface, Rect(x, y, w, h));
    bool t_drawn = true;
    switch (p_state.type)
    {
    case kTsVisualWordBarn:
        StepBarnDoor(p_surface, p_state, x, y, w, h, t, d);
        break;
    case kTsVisualWordCheckerboard:
        StepCheckerboard(p_surface, p_state, x, y, w, h, t, d);
        break;
    case kTsVisualWordDissolve:
        // The old picture goes down at full strength and the new one over it with alpha t_p. For
        // opaque pictures at t_p = 0.25 each pixel is a quarter new and three quarters old.
        Composite(p_surface, p_state.from, Rect(0, 0, w, h), Rect(x, y, w, h), 1.0f, kTsGBlendModeSourceOver);
        Composite(p_surface, p_state.to, Rect(0, 0, w, h), Rect(x, y, w, h), t_p, kTsGBlendModeSourceOver);
        break;
    case kTsVisualWordIris:
        StepIris(p_surface, p_state, x, y, w, h, t_p);
        break;
    case kTsVisualWordPush:
        StepPush(p_surface, p_state, x, y, w, h, t, d);
        break;
    case kTsVisualWordReveal:
        StepReveal(p_surface, p_state, x, y, w, h, t, d);
        break;
    case kTsVisualWordScroll:
        StepScroll(p_surface, p_state, x, y, w, h, t_p);
        break;
    case kTsVisualWordShrink:
        StepShrink(p_surface, p_state, x, y, w, h, t, d);
        break;
    case kTsVisualWordStretch:
        StepStretch(p_surface, p_state, x, y, w, h, t, d);
        break;
    case kTsVisualWordVenetian:
        StepVenetian(p_surface, p_state, x, y, w, h, t, d);
        break;
    case kTsVisualWordWipe:
        StepWipe(p_surface, p_state, x, y, w, h, t, d);
        break;
    case kTsVisualWordZoom:
        StepZoom(p_surface, p_state, x, y, w, h, t_p);
        break;
    default:
        // Plain, door, blinds, curl, flip and the other platform's
        // transitions have no picture of their own.
        t_drawn = false;
        break;
    }
    // Reached for undrawn types too, which keeps the save above balanced.
    TsGContextRestore(p_surface);
    return t_drawn && TsGContextIsValid(p_surface);
}

void TsVisualEffectAnimate(uint32_t p_duration, const TsVisualEffectClock &p_clock, TsVisualEffectFrameCallback p_frame,
                           void *p_context, bool &x_abort)
{
    // A duration of 0 runs as 1, so that the frame at 0 and a separate last frame are both drawn.
    uint32_t d = p_duration == 0 ? 1 : p_duration;
    uint32_t t = 0;
    bool t_started = false;
    double t_start = 0;
    for (;;)
    {
        p_frame(p_context, t);
        // The clock starts after the first frame has been drawn, so the time that frame took to
        // prepare does not eat into the effect.
        if (!t_started)
        {
            t_start = p_clock.now(p_clock.self);
            t_started = true;
        }
        // This has to come before the abort test. With x_abort set and t already at d, testing the
        // abort first would redraw the last frame without end.
        if (t == d)
            break;
        if (x_abort)
        {
            // After an abort an effect shows only its last picture.
            t = d;
            continue;
        }
        // Elapsed time is rounded up to a whole millisecond: 16.2 ms gives frame 17, which is then
        // waited for. A slow frame makes the next value jump ahead, so frames are dropped instead
        // of the effect running long.
        double t_elapsed = ceil((p_clock.now(p_clock.self) - t_start) * 1000.0);
        // Each frame is later than the one before, and none after the last.
        uint32_t t_next = t_elapsed <= double(t) ? t + 1 : (t_elapsed >= double(d) ? d : uint32_t(t_elapsed));
        if (t_next > d)
            t_next = d;
        t = t_next;
        // The wait is for a time measured from t_start, not for an interval since the last frame,
        // so small delays do not add up.
        if (p_clock.waituntil(p_clock.self, t_start + double(t) / 1000.0))
        {
            // The loop goes round once more to draw the frame at d and then leaves at the end
            // test; the caller sees the abort through x_abort.
            x_abort = true;
            t = d;
        }
    }
}
