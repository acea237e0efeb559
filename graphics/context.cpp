// Graphics contexts: creation over pixel buffers, lifetime, the stack of
// graphics states, the validity rule, clipping and the current transform.
// The transform and clip live in the current layer's canvas, which keeps its
// own save stack beside the state stack.

#include "graphics/graphics-private.h"

#include <cmath>
#include <cstring>

namespace
{
// On failure r_state is left unwritten and nothing stays allocated, which
// TsGContextCreateWithCanvas relies on when it cleans up.
bool StateCreateDefault(__TsGContextState *&r_state)
{
    __TsGContextState *t_state;
    if (!TsMemoryNew(t_state))
        return false;
    t_state->opacity = 1.0f;
    t_state->blend_mode = kTsGBlendModeSourceOver;
    // Colours carry their alpha in the top byte, so both defaults are opaque black; a plain 0 here
    // would be fully transparent.
    t_state->fill_colour = 0xFF000000;
    t_state->stroke_colour = 0xFF000000;
    r_state = t_state;
    return true;
}

bool ContextCreateWithBitmap(TsGBitmap &p_bitmap, TsGContextRef &r_context)
{
    TsGCanvas *t_canvas;
    if (!TsGCanvasCreate(p_bitmap, t_canvas))
        return false;
    // The canvas is handed over whatever the result: the callee destroys it on failure, so
    // destroying it here as well would free it twice.
    return TsGContextCreateWithCanvas(t_canvas, r_context);
}
} // namespace

// Takes ownership of t_canvas. On success it belongs to the context's first layer; on failure it
// is already destroyed when this returns false. The caller gets the single initial reference and
// gives it up with TsGContextRelease.
bool TsGContextCreateWithCanvas(TsGCanvas *t_canvas, TsGContextRef &r_context)
{
    TsGContextRef t_context = nullptr;
    __TsGContextLayer *t_layer = nullptr;
    __TsGContextState *t_state = nullptr;
    // The state is allocated last on purpose: if that step fails there is no state to free, so the
    // cleanup below deals only with the context, the layer and the canvas.
    if (!TsMemoryNew(t_context) || !TsMemoryNew(t_layer) || !StateCreateDefault(t_state))
    {
        TsMemoryDelete(t_context);
        TsMemoryDelete(t_layer);
        TsGCanvasDestroy(t_canvas);
        return false;
    }
    t_layer->canvas = t_canvas;
    t_context->layer = t_layer;
    t_context->state = t_state;
    t_context->references = 1;
    t_context->valid = true;
    r_context = t_context;
    return true;
}

namespace
{

TsGCanvas *ContextCanvas(TsGContextRef p_context)
{
    return p_context->layer->canvas;
}

TsGRectangle IRectangleToRectangle(const TsGIRectangle &r)
{
    // The subtraction runs in 64 bits because the extent of an int32 rectangle may not fit in 32:
    // from -2147483648 to 2147483647 is 4294967295 wide.
    return TsGRectangle{float(r.left), float(r.top), float(int64_t(r.right) - r.left), float(int64_t(r.bottom) - r.top)};
}

// Maps the corners to device space before clipping, so a later change of the transform does not
// move a clip already set. A failure to build or apply the clip invalidates the context, so that
// drawing does not go on under the wrong clip.
void ClipToUserRect(TsGContextRef p_context, const TsGRectangle &p_rectangle, bool p_replace)
{
    if (!TsGContextCanDraw(p_context))
        return;
    TsGCanvas *t_canvas = ContextCanvas(p_context);
    TsGPathRef t_outline;
    if (!TsGPathCreateMutable(t_outline))
    {
        TsGContextInvalidate(p_context);
        return;
    }
    // The rectangle's edges mapped through the transform: a rotated clip is
    // the rotated rectangle, not its bounding box.
    TsGPoint t_corners[4] = {{p_rectangle.x, p_rectangle.y},
                             {p_rectangle.x + p_rectangle.width, p_rectangle.y},
                             {p_rectangle.x + p_rectangle.width, p_rectangle.y + p_rectangle.height},
                             {p_rectangle.x, p_rectangle.y + p_rectangle.height}};
    for (TsGPoint &t_corner : t_corners)
        t_corner = TsGPointApplyAffineTransform(t_corner, t_canvas->transform);
    TsGPathAddPolygon(t_outline, t_corners, 4);
    // A mirrored rectangle (negative size) clips to the area it spans; only a
    // zero size or a singular transform clips to nothing.
    bool t_empty = !(p_rectangle.width != 0 && p_rectangle.height != 0) || !TsGAffineTransformIsInvertible(t_canvas->transform);
    // Validity is tested once, after the polygon is added, and a failed outline never reaches the
    // canvas. A null path stands for the empty clip. The outline is released below on success and
    // failure alike.
    if (!TsGPathIsValid(t_outline) ||
        !TsGCanvasClipPath(t_canvas, t_empty ? nullptr : t_outline, CAIRO_FILL_RULE_WINDING, p_context->state->should_antialias, p_replace))
        TsGContextInvalidate(p_context);
    TsGPathRelease(t_outline);
}

void ClipToDeviceRegion(TsGContextRef p_context, TsGRegionRef p_region, bool p_replace)
{
    // A null region is ignored without invalidating the context, even when replacing: it leaves
    // the current clip alone rather than removing it.
    if (!TsGContextCanDraw(p_context) || p_region == nullptr)
        return;
    if (!TsGCanvasClipRegion(ContextCanvas(p_context), p_region, p_replace))
        TsGContextInvalidate(p_context);
}
} // namespace

void TsGContextLayerDestroy(__TsGContextLayer *p_layer)
{
    TsGCanvasDestroy(p_layer->canvas);
    TsMemoryDelete(p_layer);
}

// Gives up the five references a state holds. The list must match the retains in
// TsGContextPushState: a counted field added to one and not the other leaks or is freed too early.
void TsGContextStateDestroy(__TsGContextState *p_state)
{
    TsGPatternRelease(p_state->fill_pattern);
    TsGGradientRelease(p_state->fill_gradient);
    TsGDashesRelease(p_state->stroke_attr.dashes);
    TsGPatternRelease(p_state->stroke_pattern);
    TsGGradientRelease(p_state->stroke_gradient);
    TsMemoryDelete(p_state);
}

// Leaves the context untouched on failure and does not invalidate it; that is left to the caller,
// as TsGContextSave does.
bool TsGContextPushState(TsGContextRef p_context)
{
    __TsGContextState *t_state;
    if (!TsMemoryNew(t_state))
        return false;
    *t_state = *p_context->state;
    // The structure copy duplicated bare pointers, so the new state needs references of its own
    // before either state can be destroyed independently.
    TsGPatternRetain(t_state->fill_pattern);
    TsGGradientRetain(t_state->fill_gradient);
    TsGDashesRetain(t_state->stroke_attr.dashes);
    TsGPatternRetain(t_state->stroke_pattern);
    TsGGradientRetain(t_state->stroke_gradient);
    // The mark belongs to one state only. Were it copied, a Restore back to this state would take
    // it for a layer's begin and refuse to pop.
    t_state->layer_mark = false;
    t_state->next = p_context->state;
    p_context->state = t_state;
    return true;
}

bool TsGContextCreate(uint32_t p_width, uint32_t p_height, bool p_has_alpha, TsGContextRef &r_context)
{
    TsGBitmap t_bitmap;
    // With alpha the pixels start transparent, as the drawing contexts that
    // make such a context for a layer or a snapshot expect.
    if (!TsGBitmapAllocate(p_has_alpha ? kTsGBitmapKindPremultiplied : kTsGBitmapKindOpaque, p_width, p_height, p_has_alpha,
                           t_bitmap))
        return false;
    return ContextCreateWithBitmap(t_bitmap, r_context);
}

bool TsGContextCreateWithPixels(uint32_t p_width, uint32_t p_height, uint32_t p_stride, void *p_pixels, bool p_has_alpha,
                                TsGContextRef &r_context)
{
    // The context draws into these pixels in place, so their stride must be
    // one Cairo can draw with.
    size_t t_stride, t_size;
    // The products are taken in 64 bits so that a huge width or height cannot wrap past the
    // checks. For a width of 100 the stride must be at least 400: 402 fails as no multiple of 4,
    // 404 passes.
    if (p_pixels == nullptr || !TsGBitmapComputeSize(p_width, p_height, 4, t_stride, t_size) || p_stride < uint64_t(p_width) * 4 ||
        p_stride % 4 != 0 || uint64_t(p_stride) * p_height > uint64_t(INT32_MAX))
        return false;
    TsGBitmap t_bitmap{p_has_alpha ? kTsGBitmapKindPremultiplied : kTsGBitmapKindOpaque, p_width, p_height, p_stride, p_pixels, false};
    return ContextCreateWithBitmap(t_bitmap, r_context);
}

bool TsGContextCreateWithRaster(const TsGRaster &p_raster, TsGContextRef &r_context)
{
    // Checked before the conversion, so a refused raster leaves nothing to release.
    if (p_raster.format == kTsGRasterFormatA8 || p_raster.stride % 4 != 0)
        return false;
    TsGBitmap t_bitmap;
    if (!TsGRasterToBitmap(p_raster, kTsGPixelOwnershipTypeReference, t_bitmap))
        return false;
    return ContextCreateWithBitmap(t_bitmap, r_context);
}

TsGContextRef TsGContextRetain(TsGContextRef p_context)
{
    if (p_context != nullptr)
        p_context->references++;
    return p_context;
}

void TsGContextRelease(TsGContextRef p_context)
{
    // Creation sets the count to 1, so the release that balances it falls through to the teardown,
    // while a context retained once survives its first release.
    if (p_context == nullptr || --p_context->references > 0)
        return;
    // Frees states from unmatched saves too, not just the bottom one. The next pointer is read
    // first because destroying a state frees the node that holds it; the layer loop does the same.
    while (p_context->state != nullptr)
    {
        __TsGContextState *t_next = p_context->state->next;
        TsGContextStateDestroy(p_context->state);
        p_context->state = t_next;
    }
    while (p_context->layer != nullptr)
    {
        __TsGContextLayer *t_next = p_context->layer->next;
        TsGContextLayerDestroy(p_context->layer);
        p_context->layer = t_next;
    }
    TsGPathRelease(p_context->path);
    TsMemoryDelete(p_context);
}

bool TsGContextIsValid(TsGContextRef p_context)
{
    return p_context != nullptr && p_context->valid;
}

void TsGContextSave(TsGContextRef p_context)
{
    if (!TsGContextCanDraw(p_context))
        return;
    // The canvas saves first because its save can be undone. If the state push then fails, the
    // canvas is restored, so both stacks keep the same depth.
    if (!TsGCanvasSaveState(ContextCanvas(p_context)))
    {
        TsGContextInvalidate(p_context);
        return;
    }
    if (!TsGContextPushState(p_context))
    {
        TsGCanvasRestoreState(ContextCanvas(p_context));
        TsGContextInvalidate(p_context);
    }
}

void TsGContextRestore(TsGContextRef p_context)
{
    if (!TsGContextCanDraw(p_context))
        return;
    __TsGContextState *t_state = p_context->state;
    // The bottom state must stay, since the setters write through p_context->state without a null
    // check. After one Save the first Restore succeeds and a second one invalidates the context.
    if (t_state->next == nullptr)
    {
        TsGContextInvalidate(p_context);
        return;
    }
    // The state saved by a layer's begin stays: the layer's end needs it.
    if (!t_state->next->layer_mark)
    {
        // Unlinked before it is destroyed, so the context never points at a freed state.
        p_context->state = t_state->next;
        TsGContextStateDestroy(t_state);
    }
    TsGCanvasRestoreState(ContextCanvas(p_context));
}

void TsGContextSetFlatness(TsGContextRef p_context, float p_flatness)
{
    if (TsGContextCanDraw(p_context))
        p_context->state->flatness = p_flatness;
}

void TsGContextSetShouldAntialias(TsGContextRef p_context, bool p_should_antialias)
{
    if (TsGContextCanDraw(p_context))
        p_context->state->should_antialias = p_should_antialias;
}

void TsGContextSetOpacity(TsGContextRef p_context, float p_opacity)
{
    // Clamps to 0 through 1: 1.5 becomes 1 and -0.2 becomes 0. NaN fails both comparisons and also
    // becomes 0.
    if (TsGContextCanDraw(p_context))
        p_context->state->opacity = p_opacity > 1 ? 1 : (p_opacity >= 0 ? p_opacity : 0);
}

void TsGContextSetBlendMode(TsGContextRef p_context, TsGBlendMode p_blend_mode)
{
    if (TsGContextCanDraw(p_context))
        p_context->state->blend_mode = p_blend_mode;
}

void TsGContextSetClipToRect(TsGContextRef p_context, const TsGRectangle &p_rectangle)
{
    ClipToUserRect(p_context, p_rectangle, true);
}

void TsGContextClipToRect(TsGContextRef p_context, const TsGRectangle &p_rectangle)
{
    ClipToUserRect(p_context, p_rectangle, false);
}

void TsGContextSetClipToDeviceRegion(TsGContextRef p_context, TsGRegionRef p_region)
{
    ClipToDeviceRegion(p_context, p_region, true);
}

void TsGContextClipToDeviceRegion(TsGContextRef p_context, TsGRegionRef p_region)
{
    ClipToDeviceRegion(p_context, p_region, false);
}

// Takes the region in user space, unlike the device variants. Under an identity transform the two
// spaces agree and no copy is made; otherwise a mapped copy is used, owned here and destroyed
// after the clip.
void TsGContextClipToRegion(TsGContextRef p_context, TsGRegionRef p_region)
{
    if (!TsGContextCanDraw(p_context) || p_region == nullptr)
        return;
    const TsGAffineTransform &t_transform = ContextCanvas(p_context)->transform;
    if (TsGAffineTransformIsIdentity(t_transform))
    {
        ClipToDeviceRegion(p_context, p_region, false);
        return;
    }
    TsGRegionRef t_mapped;
    if (!TsGRegionCopyWithTransform(p_region, t_transform, t_mapped))
    {
        TsGContextInvalidate(p_context);
        return;
    }
    ClipToDeviceRegion(p_context, t_mapped, false);
    TsGRegionDestroy(t_mapped);
}

TsGRectangle TsGContextGetClipBounds(TsGContextRef p_context)
{
    TsGCanvas *t_canvas = ContextCanvas(p_context);
    // A singular transform has no inverse to carry the device bounds back to user space, so the
    // answer is an empty rectangle. Under a scale of 2, a device clip 200 by 100 at the origin
    // gives 100 by 50.
    if (!TsGAffineTransformIsInvertible(t_canvas->transform))
        return TsGRectangle{0, 0, 0, 0};
    TsGRectangle t_device = IRectangleToRectangle(TsGCanvasGetDeviceClipBounds(t_canvas));
    return TsGRectangleApplyAffineTransform(t_device, TsGAffineTransformInvert(t_canvas->transform));
}

TsGRectangle TsGContextGetDeviceClipBounds(TsGContextRef p_context)
{
    return IRectangleToRectangle(TsGCanvasGetDeviceClipBounds(ContextCanvas(p_context)));
}

void TsGContextConcatCTM(TsGContextRef p_context, const TsGAffineTransform &p_transform)
{
    if (!TsGContextCanDraw(p_context))
        return;
    TsGCanvas *t_canvas = ContextCanvas(p_context);
    // The argument order matters: scaling by 2 and moving by 10 gives 2x + 10 one way round and 2x
    // + 20 the other. The rotate, translate and scale calls all come through here and share its
    // order and drawing check.
    t_canvas->transform = TsGAffineTransformConcat(t_canvas->transform, p_transform);
}

void TsGContextRotateCTM(TsGContextRef p_context, float p_degrees)
{
    TsGContextConcatCTM(p_context, TsGAffineTransformMakeRotation(p_degrees));
}

void TsGContextTranslateCTM(TsGContextRef p_context, float p_dx, float p_dy)
{
    TsGContextConcatCTM(p_context, TsGAffineTransformMakeTranslation(p_dx, p_dy));
}

void TsGContextScaleCTM(TsGContextRef p_context, float p_sx, float p_sy)
{
    TsGContextConcatCTM(p_context, TsGAffineTransformMakeScale(p_sx, p_sy));
}

void TsGContextResetCTM(TsGContextRef p_context)
{
    // Sets identity outright, neither a saved transform nor one the canvas began with. The clip
    // stays where it is on the device.
    if (TsGContextCanDraw(p_context))
        ContextCanvas(p_context)->transform = TsGAffineTransformMakeIdentity();
}

TsGAffineTransform TsGContextGetDeviceTransform(TsGContextRef p_context)
{
    // Returned by value, so the caller's copy does not follow later changes. Like the clip bounds
    // queries, this does not check the context, which must not be null.
    return ContextCanvas(p_context)->transform;
}
