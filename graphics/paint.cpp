// Paints: the fill and stroke colour, pattern, gradient and paint style of a
// graphics state, image patterns and dash patterns, and the paint a draw is
// made with (gradient before pattern before colour).

#include "graphics/graphics-private.h"

#include <cmath>
#include <cstring>

namespace
{
// Keeps the fill and stroke paint of a graphics state and turns it into a Cairo source when
// something is drawn. The setters do nothing on a context that cannot draw; those for colour,
// pattern, gradient and style first release the side's old pattern and gradient, so a side holds
// at most one of the two. TsGContextSetupPaint then builds a TsGPaint from what is left, and
// TsGPaintFinalize frees its Cairo objects and pixels after the draw. Patterns and dashes are
// reference counted, and a setter that fails to create its object marks the context invalid.
uint32_t ComponentToByte(float p_value)
{
    if (p_value > 1)
        return 255;
    if (!(p_value >= 0))
        return 0; // negative or NaN
    // Truncates rather than rounds: 0.5 gives 127.
    return uint32_t(p_value * 255);
}

// Alpha sits in the top byte, then red, green and blue, not premultiplied: red at alpha 0.5 packs
// to 0x7FFF0000. TsGContextSetupPaint reads the alpha back from those top bits.
uint32_t PackColour(float p_red, float p_green, float p_blue, float p_alpha)
{
    return (ComponentToByte(p_alpha) << 24) | (ComponentToByte(p_red) << 16) | (ComponentToByte(p_green) << 8) | ComponentToByte(p_blue);
}

float ClampUnit(float p_value)
{
    // NaN fails both comparisons and becomes 0.
    return p_value > 1 ? 1 : (p_value >= 0 ? p_value : 0);
}

// Takes the references by address so that the state is left with nulls, not pointers to objects
// that may be gone.
void ReleaseSide(TsGPatternRef &x_pattern, TsGGradientRef &x_gradient)
{
    TsGPatternRelease(x_pattern);
    x_pattern = nullptr;
    TsGGradientRelease(x_gradient);
    x_gradient = nullptr;
}

void SetPattern(TsGContextRef p_context, TsGPatternRef &x_pattern, TsGGradientRef &x_gradient, TsGImageRef p_image,
                const TsGAffineTransform &p_transform, TsGImageFilter p_filter)
{
    if (!TsGContextCanDraw(p_context))
        return;
    ReleaseSide(x_pattern, x_gradient);
    // An invalid image just leaves the side without a pattern, so draws fall back to the colour
    // and the context stays valid. If creation fails, the pattern stays null, as TsGPatternCreate
    // writes its result only on success.
    if (TsGImageIsValid(p_image))
        p_context->valid = TsGPatternCreate(p_image, p_transform, p_filter, x_pattern);
}
} // namespace

cairo_filter_t TsGImageFilterToCairoFilter(TsGImageFilter p_filter)
{
    switch (p_filter)
    {
    case kTsGImageFilterNone:
        return CAIRO_FILTER_NEAREST;
    case kTsGImageFilterLow:
        return CAIRO_FILTER_BILINEAR;
    case kTsGImageFilterMedium:
        return CAIRO_FILTER_GOOD;
    case kTsGImageFilterHigh:
        return CAIRO_FILTER_BEST;
    }
    // Any other value keeps the paint's default: no resampling.
    return CAIRO_FILTER_NEAREST;
}

void TsGContextSetFillRGBAColor(TsGContextRef p_context, float p_red, float p_green, float p_blue, float p_alpha)
{
    if (!TsGContextCanDraw(p_context))
        return;
    __TsGContextState *t_state = p_context->state;
    // A pattern or gradient left in place would win over the new colour at the next draw.
    ReleaseSide(t_state->fill_pattern, t_state->fill_gradient);
    t_state->fill_colour = PackColour(p_red, p_green, p_blue, p_alpha);
}

void TsGContextSetStrokeRGBAColor(TsGContextRef p_context, float p_red, float p_green, float p_blue, float p_alpha)
{
    if (!TsGContextCanDraw(p_context))
        return;
    __TsGContextState *t_state = p_context->state;
    ReleaseSide(t_state->stroke_pattern, t_state->stroke_gradient);
    t_state->stroke_colour = PackColour(p_red, p_green, p_blue, p_alpha);
}

void TsGContextSetFillPattern(TsGContextRef p_context, TsGImageRef p_image, const TsGAffineTransform &p_transform, TsGImageFilter p_filter)
{
    // Checked here as well as in SetPattern, because the arguments already reach through the
    // context's state.
    if (TsGContextCanDraw(p_context))
        SetPattern(p_context, p_context->state->fill_pattern, p_context->state->fill_gradient, p_image, p_transform, p_filter);
}

void TsGContextSetStrokePattern(TsGContextRef p_context, TsGImageRef p_image, const TsGAffineTransform &p_transform, TsGImageFilter p_filter)
{
    if (TsGContextCanDraw(p_context))
        SetPattern(p_context, p_context->state->stroke_pattern, p_context->state->stroke_gradient, p_image, p_transform, p_filter);
}

void TsGContextSetFillPaintStyle(TsGContextRef p_context, TsGPaintStyle p_style)
{
    if (!TsGContextCanDraw(p_context))
        return;
    // The style is only consulted for a plain colour, so a remaining pattern or gradient would
    // hide it.
    ReleaseSide(p_context->state->fill_pattern, p_context->state->fill_gradient);
    p_context->state->fill_paint_style = p_style;
}

void TsGContextSetStrokePaintStyle(TsGContextRef p_context, TsGPaintStyle p_style)
{
    if (!TsGContextCanDraw(p_context))
        return;
    ReleaseSide(p_context->state->stroke_pattern, p_context->state->stroke_gradient);
    p_context->state->stroke_paint_style = p_style;
}

void TsGContextSetFillOpacity(TsGContextRef p_context, float p_opacity)
{
    // Kept apart from the colour's own alpha, so setting a new colour does not reset the opacity.
    if (TsGContextCanDraw(p_context))
        p_context->state->fill_opacity = ClampUnit(p_opacity);
}

void TsGContextSetStrokeOpacity(TsGContextRef p_context, float p_opacity)
{
    if (TsGContextCanDraw(p_context))
        p_context->state->stroke_opacity = ClampUnit(p_opacity);
}

void TsGContextSetStrokeDashes(TsGContextRef p_context, float p_phase, const float *p_lengths, uindex_t p_count)
{
    if (!TsGContextCanDraw(p_context))
        return;
    TsGStrokeAttr &t_attr = p_context->state->stroke_attr;
    // The old pattern goes before the new one is looked at, so a count of 0 means solid lines, and
    // a failed creation leaves the state with none.
    TsGDashesRelease(t_attr.dashes);
    t_attr.dashes = nullptr;
    if (p_count == 0)
        return;
    // A null array with a non-zero count counts as a failure and marks the context invalid.
    p_context->valid = p_lengths != nullptr && TsGDashesCreate(p_phase, p_lengths, p_count, t_attr.dashes);
}

// On success the caller owns the one reference; on failure [r_pattern] is not written.
bool TsGPatternCreate(TsGImageRef p_image, const TsGAffineTransform &p_transform, TsGImageFilter p_filter, TsGPatternRef &r_pattern)
{
    TsGPatternRef t_pattern;
    if (!TsMemoryNew(t_pattern))
        return false;
    // The pattern holds its own reference to the image, so the caller may release theirs while the
    // pattern is still in use.
    t_pattern->image = TsGImageRetain(p_image);
    t_pattern->transform = p_transform;
    t_pattern->filter = p_filter;
    t_pattern->references = 1;
    r_pattern = t_pattern;
    return true;
}

TsGPatternRef TsGPatternRetain(TsGPatternRef p_pattern)
{
    if (p_pattern != nullptr)
        p_pattern->references++;
    return p_pattern;
}

void TsGPatternRelease(TsGPatternRef p_pattern)
{
    if (p_pattern == nullptr || --p_pattern->references > 0)
        return;
    // Only the last release gets here; the image reference has to be dropped while the pattern
    // that stores it still exists.
    TsGImageRelease(p_pattern->image);
    TsMemoryDelete(p_pattern);
}

bool TsGDashesCreate(float p_phase, const float *p_lengths, uindex_t p_count, TsGDashesRef &r_dashes)
{
    TsGDashesRef t_dashes;
    if (!TsMemoryNew(t_dashes))
        return false;
    if (!TsMemoryNewArray(p_count, t_dashes->lengths))
    {
        TsMemoryDelete(t_dashes);
        return false;
    }
    // The lengths are copied, so the caller's array need not outlive the call.
    memcpy(t_dashes->lengths, p_lengths, sizeof(float) * p_count);
    t_dashes->phase = p_phase;
    t_dashes->count = p_count;
    t_dashes->references = 1;
    r_dashes = t_dashes;
    return true;
}

TsGDashesRef TsGDashesRetain(TsGDashesRef p_dashes)
{
    if (p_dashes != nullptr)
        p_dashes->references++;
    return p_dashes;
}

void TsGDashesRelease(TsGDashesRef p_dashes)
{
    if (p_dashes == nullptr || --p_dashes->references > 0)
        return;
    TsMemoryDeleteArray(p_dashes->lengths);
    TsMemoryDelete(p_dashes);
}

// Cairo puts a context into an error state for a negative length or for lengths that are all 0, so
// such patterns are caught beforehand: {4, 0} passes, {0, 0} does not. No dashes at all counts as
// drawable, meaning a solid line.
bool TsGDashesAreDrawable(TsGDashesRef p_dashes)
{
    if (p_dashes == nullptr || p_dashes->count == 0)
        return true;
    double t_total = 0;
    for (uindex_t i = 0; i < p_dashes->count; i++)
    {
        // The negated comparison also catches NaN; infinity passes it and needs the second test.
        if (!(p_dashes->lengths[i] >= 0) || !std::isfinite(p_dashes->lengths[i]))
            return false;
        t_total += p_dashes->lengths[i];
    }
    return t_total > 0 && std::isfinite(p_dashes->phase);
}

// False means only that memory ran out. A pattern that cannot be drawn gives a solid line and
// true.
bool TsGDashesApply(TsGDashesRef p_dashes, double p_scale, cairo_t *p_cairo)
{
    if (p_dashes == nullptr || p_dashes->count == 0 || !TsGDashesAreDrawable(p_dashes))
    {
        // Clears whatever dash an earlier stroke left on this Cairo context.
        TsGCairo().cairo_set_dash(p_cairo, nullptr, 0, 0);
        return true;
    }
    // Short patterns, the common case, need no allocation.
    double t_local[16];
    double *t_lengths = t_local;
    if (p_dashes->count > 16 && !TsMemoryNewArray(p_dashes->count, t_lengths))
        return false;
    // Lengths and phase take the same factor, so the pattern keeps its place along the line: {4,
    // 2} with phase 1 at scale 2 becomes {8, 4} with phase 2.
    for (uindex_t i = 0; i < p_dashes->count; i++)
        t_lengths[i] = p_dashes->lengths[i] * p_scale;
    // Cairo copies the array, so it can be freed straight after.
    TsGCairo().cairo_set_dash(p_cairo, t_lengths, int(p_dashes->count), p_dashes->phase * p_scale);
    if (t_lengths != t_local)
        TsMemoryDeleteArray(t_lengths);
    return true;
}

TsGPaintSetupResult TsGContextSetupPaint(TsGContextRef p_context, uint32_t p_colour, TsGPatternRef p_pattern, TsGGradientRef p_gradient,
                                         TsGPaintStyle p_style, const TsGShape *p_shape, TsGPaint &r_paint)
{
    // Overwrites without releasing, so [r_paint] must not still hold an earlier paint's objects.
    // After a ready result the caller has to pass it to TsGPaintFinalize.
    r_paint = TsGPaint{};
    r_paint.source.colour = p_colour;
    // A solid colour carries its own alpha; for a gradient or pattern the
    // colour's alpha scales the shading.
    r_paint.source.alpha = 1;
    // The top byte as a fraction: 0x80 gives 128 / 255, about 0.502.
    const double t_colour_alpha = (p_colour >> 24) / 255.0;
    const TsGAffineTransform &t_transform = p_context->layer->canvas->transform;

    if (p_gradient != nullptr)
    {
        r_paint.source.alpha = t_colour_alpha;
        TsGPaintSetupResult t_result = TsGGradientSetupPaint(p_context, p_gradient, p_shape, r_paint);
        // TsGGradientSetupPaint may return with a bitmap or surface already made; they are freed
        // here, in one place.
        if (t_result != kTsGPaintSetupReady)
            TsGPaintFinalize(r_paint);
        return t_result;
    }

    if (p_pattern != nullptr)
    {
        // The pattern maps pattern space to user space, the transform user
        // space to device pixels; a pure translation lands image pixels on
        // device pixels unchanged, so it is never resampled.
        TsGAffineTransform t_combined = TsGAffineTransformConcat(t_transform, p_pattern->transform);
        // A transform that flattens the pattern to a line or point has no inverse for Cairo to
        // sample with, so nothing is drawn. No Cairo object exists yet at this point, so there is
        // nothing to free.
        if (!TsGAffineTransformIsInvertible(t_combined))
            return kTsGPaintSetupEmpty;
        bool t_translation = t_combined.a == 1 && t_combined.b == 0 && t_combined.c == 0 && t_combined.d == 1;
        r_paint.surface = TsGBitmapCreateSurface(p_pattern->image->bitmap);
        if (r_paint.surface == nullptr)
            return kTsGPaintSetupFailed;
        r_paint.pattern = TsGCairo().cairo_pattern_create_for_surface(r_paint.surface);
        cairo_matrix_t t_matrix;
        // Cairo's pattern matrix goes from the drawing to the image, the opposite of the combined
        // transform: an image moved by (10, 20) needs a matrix that moves by (-10, -20).
        TsGAffineTransformToCairoMatrix(TsGAffineTransformInvert(t_combined), t_matrix);
        TsGCairo().cairo_pattern_set_matrix(r_paint.pattern, &t_matrix);
        // The image tiles the plane; by default Cairo would paint it once and leave the rest
        // transparent.
        TsGCairo().cairo_pattern_set_extend(r_paint.pattern, CAIRO_EXTEND_REPEAT);
        TsGCairo().cairo_pattern_set_filter(
            r_paint.pattern, t_translation ? CAIRO_FILTER_NEAREST : TsGImageFilterToCairoFilter(p_pattern->filter));
        // On failure Cairo returns an error object rather than null, so the status has to be asked
        // for.
        if (TsGCairo().cairo_pattern_status(r_paint.pattern) != CAIRO_STATUS_SUCCESS)
        {
            TsGPaintFinalize(r_paint);
            return kTsGPaintSetupFailed;
        }
        r_paint.source.pattern = r_paint.pattern;
        r_paint.source.alpha = t_colour_alpha;
        return kTsGPaintSetupReady;
    }

    // Only a plain colour can be stippled; gradients and patterns have returned above.
    r_paint.stipple = p_style == kTsGPaintStyleStippled;
    return kTsGPaintSetupReady;
}

void TsGPaintFinalize(TsGPaint &x_paint)
{
    // The pattern goes first, as it holds a reference to the surface.
    if (x_paint.pattern != nullptr)
        TsGCairo().cairo_pattern_destroy(x_paint.pattern);
    if (x_paint.surface != nullptr)
    {
        // Finishing cuts the surface off from its pixels even if something still refers to it, so
        // this has to come before the bitmap is finalized.
        TsGCairo().cairo_surface_finish(x_paint.surface);
        TsGCairo().cairo_surface_destroy(x_paint.surface);
    }
    TsGBitmapFinalize(x_paint.bitmap);
    // Cleared so that a second call finds no Cairo objects to destroy again.
    x_paint = TsGPaint{};
}

// May leave a partly built [r_paint] behind when it fails; TsGContextSetupPaint finalizes it for
// any result but ready.
TsGPaintSetupResult TsGGradientSetupPaint(TsGContextRef p_context, TsGGradientRef p_gradient, const TsGShape *p_shape, TsGPaint &r_paint)
{
    // A gradient without a combiner skips the shape; the context stays valid.
    if (!TsGGradientIsDrawable(p_gradient))
        return kTsGPaintSetupEmpty;
    // On a vector surface (a PDF page) a ramp Cairo draws alike becomes a
    // shading of the file, not pixels at the page's resolution.
    if (p_context->layer->canvas->vector &&
        TsGGradientCreateVectorPattern(p_gradient, p_context->layer->canvas->transform, r_paint.pattern))
    {
        // The vector pattern needs neither bitmap nor surface, so those stay empty.
        r_paint.source.pattern = r_paint.pattern;
        return kTsGPaintSetupReady;
    }
    // The gradient is shaded over the part of the device clip the draw can
    // reach, and drawn from there pixel for pixel; its rows count from the
    // clip bounds, so a shape shades alike wherever it sits.
    TsGCanvas *t_canvas = p_context->layer->canvas;
    TsGIRectangle t_clip = TsGIRectangleIntersect(
        TsGCanvasGetDeviceClipBounds(t_canvas), TsGIRectangle{0, 0, int32_t(t_canvas->bitmap.width), int32_t(t_canvas->bitmap.height)});
    if (p_shape != nullptr)
        t_clip = TsGIRectangleIntersect(t_clip, TsGShapeGetDeviceBounds(t_canvas, *p_shape));
    // The emptiness test also guards the unsigned width and height below, which would turn huge if
    // an edge were reversed.
    if (TsGIRectangleIsEmpty(t_clip) || !TsGAffineTransformIsInvertible(t_canvas->transform))
        return kTsGPaintSetupEmpty;
    uint32_t t_width = uint32_t(t_clip.right - t_clip.left), t_height = uint32_t(t_clip.bottom - t_clip.top);
    // Shading writes every pixel, so the bitmap starts uncleared. An opaque
    // ramp gives an opaque bitmap, which Cairo copies instead of blending.
    TsGBitmapKind t_kind = TsGGradientIsOpaque(p_gradient) ? kTsGBitmapKindOpaque : kTsGBitmapKindPremultiplied;
    if (!TsGBitmapAllocate(t_kind, t_width, t_height, false, r_paint.bitmap))
        return kTsGPaintSetupFailed;
    bool t_one_row;
    if (!TsGGradientShadeArea(p_gradient, t_canvas->transform, TsGContextGetClipBounds(p_context), t_clip.left, t_clip.top, t_width,
                              t_height, static_cast<uint32_t *>(r_paint.bitmap.pixels), int32_t(r_paint.bitmap.stride), &t_one_row))
        return kTsGPaintSetupFailed;
    // Rows shaded alike are drawn from the first row, repeated down: the
    // rest of the bitmap is never written (nor, untouched, paged in).
    if (t_one_row)
        r_paint.bitmap.height = 1;
    r_paint.surface = TsGBitmapCreateSurface(r_paint.bitmap);
    if (r_paint.surface == nullptr)
        return kTsGPaintSetupFailed;
    r_paint.pattern = TsGCairo().cairo_pattern_create_for_surface(r_paint.surface);
    cairo_matrix_t t_matrix;
    // Moves the clip's corner to the bitmap's origin: with a clip starting at (30, 40), device
    // pixel (30, 40) reads bitmap pixel (0, 0).
    TsGCairo().cairo_matrix_init_translate(&t_matrix, -double(t_clip.left), -double(t_clip.top));
    TsGCairo().cairo_pattern_set_matrix(r_paint.pattern, &t_matrix);
    // Bitmap and device pixels match one to one, so there is nothing to interpolate.
    TsGCairo().cairo_pattern_set_filter(r_paint.pattern, CAIRO_FILTER_NEAREST);
    // Without repeating, everything below the single kept row would come out transparent.
    if (t_one_row)
        TsGCairo().cairo_pattern_set_extend(r_paint.pattern, CAIRO_EXTEND_REPEAT);
    if (TsGCairo().cairo_pattern_status(r_paint.pattern) != CAIRO_STATUS_SUCCESS)
        return kTsGPaintSetupFailed;
    r_paint.source.pattern = r_paint.pattern;
    return kTsGPaintSetupReady;
}

namespace
{
void SetGradient(TsGContextRef p_context, TsGPatternRef &x_pattern, TsGGradientRef &x_gradient, TsGGradientFunction p_function,
                 const float *p_stops, const uint32_t *p_colours, uint32_t p_count, bool p_mirror, bool p_wrap, uint32_t p_repeats,
                 const TsGAffineTransform &p_transform, TsGImageFilter p_filter)
{
    if (!TsGContextCanDraw(p_context))
        return;
    ReleaseSide(x_pattern, x_gradient);
    // Missing stops or colours leave the side with its plain colour and do not invalidate the
    // context, whereas a failed creation does.
    if (p_stops != nullptr && p_colours != nullptr)
        p_context->valid = TsGGradientCreate(p_function, p_stops, p_colours, p_count, p_mirror, p_wrap, p_repeats, p_transform, p_filter, x_gradient);
}
} // namespace

void TsGContextSetFillGradient(TsGContextRef p_context, TsGGradientFunction p_function, const float *p_stops, const uint32_t *p_colours,
                               uint32_t p_count, bool p_mirror, bool p_wrap, uint32_t p_repeats, const TsGAffineTransform &p_transform,
                               TsGImageFilter p_filter)
{
    // The check comes before the state is dereferenced for the arguments; the one inside
    // SetGradient would be too late for that.
    if (TsGContextCanDraw(p_context))
        SetGradient(p_context, p_context->state->fill_pattern, p_context->state->fill_gradient, p_function, p_stops, p_colours, p_count,
                    p_mirror, p_wrap, p_repeats, p_transform, p_filter);
}

void TsGContextSetStrokeGradient(TsGContextRef p_context, TsGGradientFunction p_function, const float *p_stops, const uint32_t *p_colours,
                                 uint32_t p_count, bool p_mirror, bool p_wrap, uint32_t p_repeats, const TsGAffineTransform &p_transform,
                                 TsGImageFilter p_filter)
{
    if (TsGContextCanDraw(p_context))
        SetGradient(p_context, p_context->state->stroke_pattern, p_context->state->stroke_gradient, p_function, p_stops, p_colours,
                    p_count, p_mirror, p_wrap, p_repeats, p_transform, p_filter);
}
