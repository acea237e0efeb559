// Layers: grouping drawing into its own bitmap so that it composites as a
// whole, with an opacity and blend mode or with the five bitmap effects
// (drop shadow, outer glow, inner shadow, inner glow, colour overlay). A
// begin that would change nothing only counts.

#include "graphics/graphics-private.h"

#include <cmath>
#include <cstring>

namespace
{
// Effect sizes and offsets past 2^30 pixels reach beyond any layer; they are
// held there so that negating and adding them cannot overflow.
constexpr double kReachLimit = double(1 << 30);

// Converts towards minus infinity, so -2.3 gives -3 where CeilToInt gives -2.
// TsGContextBeginWithEffects uses the pair to bracket a fractional offset.
int32_t FloorToInt(double p_value)
{
    // The clamp has to come before the conversion, since a huge double does not fit an int32. A
    // NaN comes out as 2^30, because fmin returns its other argument.
    return TsGFloatToInt32(fmax(-kReachLimit, fmin(kReachLimit, floor(p_value))));
}

int32_t CeilToInt(double p_value)
{
    return TsGFloatToInt32(fmax(-kReachLimit, fmin(kReachLimit, ceil(p_value))));
}

TsGIRectangle Move(const TsGIRectangle &r, int32_t p_dx, int32_t p_dy)
{
    return TsGIRectangleOffset(r, p_dx, p_dy);
}

// Pushes the marked state and the new layer over [p_bitmap] at ([p_x], [p_y]).
void PushLayer(TsGContextRef p_context, TsGBitmap &p_bitmap, int32_t p_x, int32_t p_y, const TsGAffineTransform &p_transform,
               bool p_copy_clip, const TsGBitmapEffects *p_effects)
{
    // The new canvas and the pushed state have to appear together, so each failure below undoes
    // what was already made and marks the context invalid.
    TsGCanvas *t_below = p_context->layer->canvas;
    TsGCanvas *t_canvas;
    if (!TsGCanvasCreate(p_bitmap, t_canvas))
    {
        TsGContextInvalidate(p_context);
        return;
    }
    // Shifts the drawing transform so that device pixel (p_x, p_y) becomes the layer's pixel (0,
    // 0). With an origin of (40, 10), a point that maps to (45, 12) below lands on (5, 2) here.
    // TsGContextEnd adds the origin back when it draws the layer.
    t_canvas->transform = TsGAffineTransformConcat(TsGAffineTransformMakeTranslation(-float(p_x), -float(p_y)), p_transform);
    if ((p_copy_clip && !TsGCanvasCopyClip(t_below, t_canvas, -float(p_x), -float(p_y))) || !TsGCanvasSaveState(t_canvas))
    {
        TsGCanvasDestroy(t_canvas);
        TsGContextInvalidate(p_context);
        return;
    }

    // The mark goes on the state that is current at the begin, before the push. TsGContextEnd pops
    // down to this mark and then reads that state's opacity and blend mode for compositing.
    p_context->state->layer_mark = true;
    if (!TsGContextPushState(p_context))
    {
        // Without a pushed state there is no layer to end, and a mark left behind would stop a
        // later TsGContextEnd at the wrong state.
        p_context->state->layer_mark = false;
        TsGCanvasDestroy(t_canvas);
        TsGContextInvalidate(p_context);
        return;
    }
    // Drawing inside the layer starts at full opacity with plain source-over. The marked state
    // below keeps the real values, which are applied once to the whole layer; leaving them here
    // would apply them to the contents as well.
    p_context->state->opacity = 1.0f;
    p_context->state->blend_mode = kTsGBlendModeSourceOver;

    __TsGContextLayer *t_layer;
    if (!TsMemoryNew(t_layer))
    {
        // The pushed state stays; the context is unusable from here on.
        TsGCanvasDestroy(t_canvas);
        TsGContextInvalidate(p_context);
        return;
    }
    // A plain layer assigns neither flags nor nesting, yet TsGContextEnd reads both, so they
    // depend on the initial values that TsMemoryNew gives.
    t_layer->canvas = t_canvas;
    t_layer->origin_x = p_x;
    t_layer->origin_y = p_y;
    if (p_effects != nullptr)
    {
        // Bit 0 tells TsGContextEnd to render effects. The effects are assigned into the layer, so
        // the caller's structure is not consulted again at the end.
        t_layer->flags = 1;
        t_layer->effects = *p_effects;
    }
    t_layer->next = p_context->layer;
    p_context->layer = t_layer;
}

// The coverage of [p_mask] combined with the blurred [r_blur] per [p_type]
// and scaled by the effect's alpha; may replace [r_blur] with a new image.
bool CombineEffectMask(const TsGBlurMask &p_mask, TsGBlurMask &x_blur, TsGBlurType p_type, uint32_t p_alpha)
{
    // Adding one lets a shift by 8 stand in for a division by 255: alpha 255 gives 256 and leaves
    // coverage unchanged, alpha 0 gives 1 and turns every byte into 0. Coverage 200 at alpha 127
    // becomes (200 * 128) >> 8 = 100.
    uint32_t t_scale = p_alpha + 1;
    TsGIRectangle t_m{p_mask.left, p_mask.top, p_mask.right, p_mask.bottom};
    TsGIRectangle t_b{x_blur.left, x_blur.top, x_blur.right, x_blur.bottom};
    TsGIRectangle t_x = TsGIRectangleIntersect(t_m, t_b);
    // The intersection is only used for indexing when this holds, so no case below reads either
    // image outside its own rectangle.
    bool t_overlap = !TsGIRectangleIsEmpty(t_m) && !TsGIRectangleIsEmpty(t_b) && !TsGIRectangleIsEmpty(t_x);
    // With no overlap the shape covers none of the blur, so there is nothing to cut out. This also
    // means that the knockout case can use the intersection without testing it again.
    if (p_type == kTsGBlurTypeKnockout && !t_overlap)
        p_type = kTsGBlurTypeNormal;
    // Both accessors take coordinates in the space of the rectangles and do no bounds check. The
    // blur accessor reads the image pointer and edges of x_blur at each call, so those fields must
    // not change until a loop has finished.
    auto t_mask_at = [&](int32_t x, int32_t y) { return uint32_t(p_mask.image[size_t(y - p_mask.top) * p_mask.row_bytes + size_t(x - p_mask.left)]); };
    auto t_blur_at = [&](int32_t x, int32_t y) -> uint8_t & { return x_blur.image[size_t(y - x_blur.top) * x_blur.row_bytes + size_t(x - x_blur.left)]; };

    switch (p_type)
    {
    case kTsGBlurTypeNormal:
        for (int32_t y = t_b.top; y < t_b.bottom; y++)
            for (int32_t x = t_b.left; x < t_b.right; x++)
                t_blur_at(x, y) = uint8_t((t_blur_at(x, y) * t_scale) >> 8);
        return true;
    // Keeps the blur only where the shape is: the product of both coverages, then the alpha. Mask
    // 255 and blur 200 give (256 * 200) >> 8 = 200 before the alpha is applied.
    case kTsGBlurTypeInside:
    {
        if (!t_overlap)
        {
            // An empty rectangle tells TsGContextRenderEffect that there is nothing to draw. The
            // image pointer stays, as the block still has to be freed.
            x_blur.right = x_blur.left;
            x_blur.bottom = x_blur.top;
            return true;
        }
        for (int32_t y = t_x.top; y < t_x.bottom; y++)
            for (int32_t x = t_x.left; x < t_x.right; x++)
                t_blur_at(x, y) = uint8_t(((((t_mask_at(x, y) + 1) * t_blur_at(x, y)) >> 8) * t_scale) >> 8);
        // Cut down to the overlap, keeping the row stride.
        x_blur.image += size_t(t_x.top - x_blur.top) * x_blur.row_bytes + size_t(t_x.left - x_blur.left);
        // The pointer step above needs the old left and top, so the edges change only afterwards.
        // The image now points inside its block and can no longer be passed to the deallocator;
        // the caller keeps the original pointer for that.
        x_blur.left = t_x.left, x_blur.top = t_x.top, x_blur.right = t_x.right, x_blur.bottom = t_x.bottom;
        return true;
    }
    // Covers the shape where the blur is weak, which gives shading that grows in from the edges.
    // The result spans the whole mask, and the blur may not, so it needs an image of its own. With
    // mask 255, blur 0 gives 255, blur 64 gives (192 * 255) >> 8 = 191 and blur 255 gives 0.
    case kTsGBlurTypeInvertedInside:
    {
        uint32_t t_width = uint32_t(t_m.right - t_m.left), t_height = uint32_t(t_m.bottom - t_m.top);
        void *t_block;
        if (!TsMemoryAllocate(size_t(t_width) * t_height, t_block))
            return false;
        uint8_t *t_image = static_cast<uint8_t *>(t_block);
        for (int32_t y = t_m.top; y < t_m.bottom; y++)
            for (int32_t x = t_m.left; x < t_m.right; x++)
            {
                uint32_t m = t_mask_at(x, y);
                // Outside the overlap there is no blur pixel to read. The blur counts as zero
                // there, so the mask passes through with only the alpha applied.
                bool t_inside = t_overlap && x >= t_x.left && x < t_x.right && y >= t_x.top && y < t_x.bottom;
                uint32_t t_value = t_inside ? ((((256 - t_blur_at(x, y)) * m) >> 8) * t_scale) >> 8 : (m * t_scale) >> 8;
                t_image[size_t(y - t_m.top) * t_width + size_t(x - t_m.left)] = uint8_t(t_value);
            }
        x_blur.image = t_image;
        x_blur.left = t_m.left, x_blur.top = t_m.top, x_blur.right = t_m.right, x_blur.bottom = t_m.bottom;
        // The new image is packed without padding, so the stride of the old blur no longer
        // applies.
        x_blur.row_bytes = t_width;
        return true;
    }
    // Removes the shape from the blur, so that a shadow does not show through a translucent shape.
    // Mask 255 leaves nothing, mask 128 halves a blur of 200 to (128 * 200) >> 8 = 100, and pixels
    // beyond the mask keep their blur.
    case kTsGBlurTypeKnockout:
        for (int32_t y = t_b.top; y < t_b.bottom; y++)
            for (int32_t x = t_b.left; x < t_b.right; x++)
            {
                bool t_inside = x >= t_x.left && x < t_x.right && y >= t_x.top && y < t_x.bottom;
                uint32_t b = t_blur_at(x, y);
                t_blur_at(x, y) = uint8_t(t_inside ? ((((256 - t_mask_at(x, y)) * b) >> 8) * t_scale) >> 8 : (b * t_scale) >> 8);
            }
        return true;
    }
    return true;
}

} // namespace

// Draws one effect in four steps: blur the mask, shift the result by the offset, combine it with
// the unshifted mask, and paint the remaining coverage in the effect's colour. The mask's edges
// are in the target's pixels and its image is left unchanged, so one mask serves several effects.
bool TsGContextRenderEffect(TsGCanvas *p_target, const TsGBlurMask &p_mask, TsGSize p_size, TsGSize p_offset, float p_spread, TsGBlurType p_type,
                  uint32_t p_colour, TsGBlendMode p_blend_mode, const TsGAffineTransform &p_transform)
{
    // Rotations can turn mapped sizes negative; the reach is their magnitude.
    TsGSize t_size = TsGSizeApplyAffineTransform(p_size, p_transform);
    TsGSize t_offset = TsGSizeApplyAffineTransform(p_offset, p_transform);
    TsGBlurMask t_blur{};
    // A blur that fails or yields no image leaves out this effect and still reports success, so
    // the remaining effects and the content are drawn.
    if (!TsGBlurBox(p_mask, fabsf(t_size.width), fabsf(t_size.height), p_spread, p_spread, t_blur) || t_blur.image == nullptr)
        return true;
    // Kept because CombineEffectMask may advance the image pointer or replace it, while the block
    // from the blur must be freed from its start.
    uint8_t *t_owned = t_blur.image;
    int32_t t_dx = TsGFloatToInt32(fmax(-kReachLimit, fmin(kReachLimit, double(t_offset.width))));
    int32_t t_dy = TsGFloatToInt32(fmax(-kReachLimit, fmin(kReachLimit, double(t_offset.height))));
    // Only the edges move, not the pixels. This has to precede the combination, which matches blur
    // and mask by these coordinates.
    t_blur.left += t_dx, t_blur.right += t_dx, t_blur.top += t_dy, t_blur.bottom += t_dy;
    bool t_success = CombineEffectMask(p_mask, t_blur, p_type, p_colour >> 24);
    if (t_success && t_blur.right > t_blur.left && t_blur.bottom > t_blur.top)
        t_success = TsGCanvasDrawCoverage(p_target, t_blur.image, t_blur.row_bytes, uint32_t(t_blur.right - t_blur.left),
                                          uint32_t(t_blur.bottom - t_blur.top), t_blur.left, t_blur.top, p_colour, p_blend_mode, false);
    // The inverted-inside combination replaces the image with one of its own.
    if (p_type == kTsGBlurTypeInvertedInside && t_blur.image != t_owned)
        TsMemoryDeallocate(t_blur.image);
    // Reached on success and failure alike, once nothing reads the blur any more.
    TsMemoryDeallocate(t_owned);
    return t_success;
}

// Paints a finished layer with its effects from back to front: drop shadow, outer glow, the
// content, inner shadow, inner glow, colour overlay. The point (p_dx, p_dy) is where the target's
// own origin lies in the layer's device space. The first failure skips the remaining steps, but
// the mask is still freed.
bool TsGContextRenderEffects(TsGCanvas *p_target, int32_t p_dx, int32_t p_dy, const __TsGContextLayer *p_layer, const TsGAffineTransform &p_transform)
{
    const TsGBitmap &t_bitmap = p_layer->canvas->bitmap;
    const TsGBitmapEffects &e = p_layer->effects;
    // Cairo may hold back drawing, and the loop below reads the pixels directly from memory.
    TsGCairo().cairo_surface_flush(p_layer->canvas->surface);

    TsGBlurMask t_mask{};
    void *t_block;
    // The extra byte keeps the request above zero for an empty bitmap.
    if (!TsMemoryAllocate(size_t(t_bitmap.width) * t_bitmap.height + 1, t_block))
        return false;
    t_mask.image = static_cast<uint8_t *>(t_block);
    // A layer at x = 50 drawn into a group that starts at x = 20 gets a mask starting at 30.
    t_mask.left = p_layer->origin_x - p_dx;
    t_mask.top = p_layer->origin_y - p_dy;
    t_mask.right = t_mask.left + int32_t(t_bitmap.width);
    t_mask.bottom = t_mask.top + int32_t(t_bitmap.height);
    t_mask.row_bytes = t_bitmap.width;
    for (uint32_t y = 0; y < t_bitmap.height; y++)
    {
        // Bitmap rows are a stride in bytes apart, while the mask is packed at one byte per pixel.
        // The mask takes the top byte of each pixel, its alpha.
        const uint32_t *t_row = reinterpret_cast<const uint32_t *>(static_cast<const uint8_t *>(t_bitmap.pixels) + y * t_bitmap.stride);
        for (uint32_t x = 0; x < t_bitmap.width; x++)
            t_mask.image[y * t_bitmap.width + x] = uint8_t(t_row[x] >> 24);
    }

    bool t_success = true;
    if (e.flags & kTsGBitmapEffectsDropShadow)
        t_success = TsGContextRenderEffect(p_target, t_mask, TsGSize{e.drop_shadow.size, e.drop_shadow.size},
                                 TsGSize{e.drop_shadow.x_offset, e.drop_shadow.y_offset}, e.drop_shadow.spread,
                                 e.drop_shadow.knockout ? kTsGBlurTypeKnockout : kTsGBlurTypeNormal, e.drop_shadow.colour,
                                 e.drop_shadow.blend_mode, p_transform);
    if (t_success && (e.flags & kTsGBitmapEffectsOuterGlow))
        t_success = TsGContextRenderEffect(p_target, t_mask, TsGSize{e.outer_glow.size, e.outer_glow.size}, TsGSize{0, 0}, e.outer_glow.spread,
                                 kTsGBlurTypeNormal, e.outer_glow.colour, e.outer_glow.blend_mode, p_transform);
    // Drawn between the two groups of effects, so it hides the shadow and glow beneath it and is
    // itself shaded by the inner ones.
    if (t_success)
        t_success = TsGCanvasDrawSprite(p_target, t_bitmap, t_mask.left, t_mask.top, 255, kTsGBlendModeSourceOver);
    if (t_success && (e.flags & kTsGBitmapEffectsInnerShadow))
        t_success = TsGContextRenderEffect(p_target, t_mask, TsGSize{e.inner_shadow.size, e.inner_shadow.size},
                                 TsGSize{e.inner_shadow.x_offset, e.inner_shadow.y_offset}, e.inner_shadow.spread,
                                 kTsGBlurTypeInvertedInside, e.inner_shadow.colour, e.inner_shadow.blend_mode, p_transform);
    if (t_success && (e.flags & kTsGBitmapEffectsInnerGlow))
        t_success = TsGContextRenderEffect(p_target, t_mask, TsGSize{e.inner_glow.size, e.inner_glow.size}, TsGSize{0, 0}, e.inner_glow.spread,
                                 e.inner_glow.inverted ? kTsGBlurTypeInvertedInside : kTsGBlurTypeInside, e.inner_glow.colour,
                                 e.inner_glow.blend_mode, p_transform);
    if (t_success && (e.flags & kTsGBitmapEffectsColorOverlay))
    {
        // Scales the shared mask in place instead of copying it. This is possible only because the
        // overlay is the last user; an effect rendered after it would start from weakened
        // coverage.
        uint32_t t_scale = (e.color_overlay.colour >> 24) + 1;
        for (size_t i = 0; i < size_t(t_bitmap.width) * t_bitmap.height; i++)
            t_mask.image[i] = uint8_t((t_scale * t_mask.image[i]) >> 8);
        t_success = TsGCanvasDrawCoverage(p_target, t_mask.image, t_mask.row_bytes, t_bitmap.width, t_bitmap.height, t_mask.left,
                                          t_mask.top, e.color_overlay.colour, e.color_overlay.blend_mode, false);
    }
    TsMemoryDeallocate(t_mask.image);
    return t_success;
}

// Starts a group the size of the current clip, to be closed by TsGContextEnd. With p_need_layer
// set, a layer is made even at full opacity and source-over, unless the clip is empty.
void TsGContextBegin(TsGContextRef p_context, bool p_need_layer)
{
    if (!TsGContextCanDraw(p_context))
        return;
    __TsGContextLayer *t_layer = p_context->layer;
    __TsGContextState *t_state = p_context->state;
    TsGIRectangle t_clip = TsGCanvasGetDeviceClipBounds(t_layer->canvas);
    if ((!p_need_layer && t_state->blend_mode == kTsGBlendModeSourceOver && t_state->opacity == 1.0f) || TsGIRectangleIsEmpty(t_clip))
    {
        // A counted begin pushes no state, so its matching end restores none either.
        t_layer->nesting++;
        return;
    }
    TsGBitmap t_bitmap;
    if (!TsGBitmapAllocate(kTsGBitmapKindPremultiplied, uint32_t(t_clip.right - t_clip.left), uint32_t(t_clip.bottom - t_clip.top), true, t_bitmap))
    {
        TsGContextInvalidate(p_context);
        return;
    }
    PushLayer(p_context, t_bitmap, t_clip.left, t_clip.top, t_layer->canvas->transform, true, nullptr);
}

// Starts a layer that holds just the part of the shape needed for the visible result. Pixels
// outside the clip can still cast a shadow or glow into it, so the area starts as the visible part
// and grows with each effect.
void TsGContextBeginWithEffects(TsGContextRef p_context, const TsGRectangle &p_bounds, const TsGBitmapEffects &p_effects)
{
    if (!TsGContextCanDraw(p_context))
        return;
    __TsGContextLayer *t_layer = p_context->layer;
    const TsGAffineTransform t_transform = t_layer->canvas->transform;
    TsGIRectangle t_clip = TsGCanvasGetDeviceClipBounds(t_layer->canvas);
    TsGRectangle t_mapped = TsGRectangleApplyAffineTransform(p_bounds, t_transform);
    // A flip or rotation can make the mapped extents negative. The rectangle is turned round to
    // the same area: x 10 with width -4 becomes x 6 with width 4.
    if (t_mapped.width < 0)
        t_mapped = TsGRectangle{t_mapped.x + t_mapped.width, t_mapped.y, -t_mapped.width, t_mapped.height};
    if (t_mapped.height < 0)
        t_mapped = TsGRectangle{t_mapped.x, t_mapped.y + t_mapped.height, t_mapped.width, -t_mapped.height};
    TsGIRectangle t_shape = TsGRectangleComputeHull(t_mapped);
    TsGIRectangle t_l0 = TsGIRectangleIntersect(t_shape, t_clip);
    TsGIRectangle t_l = t_l0;

    // Gives how far a blur of this size spreads in device pixels, rounded up so that no
    // contributing pixel is lost.
    auto t_reach = [&](float p_size, int32_t &r_x, int32_t &r_y) {
        TsGSize t_size = TsGSizeApplyAffineTransform(TsGSize{p_size, p_size}, t_transform);
        r_x = CeilToInt(fabsf(t_size.width));
        r_y = CeilToInt(fabsf(t_size.height));
    };
    int32_t t_zx, t_zy;
    if (p_effects.flags & kTsGBitmapEffectsDropShadow)
    {
        const TsGShadowEffect &s = p_effects.drop_shadow;
        t_reach(s.size, t_zx, t_zy);
        TsGSize o = TsGSizeApplyAffineTransform(TsGSize{s.x_offset, s.y_offset}, t_transform);
        // Rendering moves the shadow by whole pixels, so both neighbours of a fractional offset
        // are covered. An offset of 2.5 is tried as 2 and as 3.
        int32_t fx = FloorToInt(o.width), fy = FloorToInt(o.height), cx = CeilToInt(o.width), cy = CeilToInt(o.height);
        // Works back from where the shadow is seen to the pixels that cast it. For a shape over x
        // 0 to 100, a clip from 90 to 200 and an offset of 20, the shadow covers 20 to 120 and
        // shows from 90 to 120, so its source is 70 to 100. A blur size of 5 widens that to 65 to
        // 105, and the shape cuts it to 65 to 100.
        TsGIRectangle a = Move(TsGIRectangleIntersect(Move(t_shape, fx, fy), t_clip), -fx, -fy);
        TsGIRectangle b = Move(TsGIRectangleIntersect(Move(t_shape, cx, cy), t_clip), -cx, -cy);
        t_l = TsGIRectangleUnion(t_l, TsGIRectangleIntersect(t_shape, TsGIRectangleExpand(TsGIRectangleUnion(a, b), t_zx, t_zy)));
    }
    if (p_effects.flags & kTsGBitmapEffectsInnerShadow)
    {
        const TsGShadowEffect &s = p_effects.inner_shadow;
        t_reach(s.size, t_zx, t_zy);
        TsGSize o = TsGSizeApplyAffineTransform(TsGSize{s.x_offset, s.y_offset}, t_transform);
        // An inner shadow shows only on the shape itself, so the search starts from the visible
        // part of the shape, moved back by the offset.
        TsGIRectangle u = TsGIRectangleUnion(Move(t_l0, -FloorToInt(o.width), -FloorToInt(o.height)),
                                             Move(t_l0, -CeilToInt(o.width), -CeilToInt(o.height)));
        t_l = TsGIRectangleUnion(t_l, TsGIRectangleIntersect(t_shape, TsGIRectangleExpand(u, t_zx, t_zy)));
    }
    if (p_effects.flags & kTsGBitmapEffectsOuterGlow)
    {
        t_reach(p_effects.outer_glow.size, t_zx, t_zy);
        t_l = TsGIRectangleUnion(t_l, TsGIRectangleIntersect(t_shape, TsGIRectangleExpand(t_l0, t_zx, t_zy)));
    }
    if (p_effects.flags & kTsGBitmapEffectsInnerGlow)
    {
        t_reach(p_effects.inner_glow.size, t_zx, t_zy);
        t_l = TsGIRectangleUnion(t_l, TsGIRectangleIntersect(t_shape, TsGIRectangleExpand(t_l0, t_zx, t_zy)));
    }
    // The layer stores source pixels only. A shadow or glow that spills past the shape is drawn
    // directly on the target when the layer ends, so it needs no room here.
    t_l = TsGIRectangleIntersect(t_l, t_shape);
    if (TsGIRectangleIsEmpty(t_l))
    {
        t_layer->nesting++;
        return;
    }
    TsGBitmap t_bitmap;
    // The area follows the shape and can extend far beyond the clip, so the widths are subtracted
    // in 64 bits, where they cannot overflow.
    if (!TsGBitmapAllocate(kTsGBitmapKindPremultiplied, uint32_t(int64_t(t_l.right) - t_l.left), uint32_t(int64_t(t_l.bottom) - t_l.top), true,
                           t_bitmap))
    {
        TsGContextInvalidate(p_context);
        return;
    }
    // No clip is copied: the layer holds the unclipped shape that casts the
    // shadows and glows.
    PushLayer(p_context, t_bitmap, t_l.left, t_l.top, t_transform, false, &p_effects);
}

// Closes the latest begin: it either undoes a count or restores the state of that begin and
// composites its layer on the canvas below.
void TsGContextEnd(TsGContextRef p_context)
{
    if (!TsGContextCanDraw(p_context))
        return;
    __TsGContextLayer *t_layer = p_context->layer;
    // Counts belong to the top layer, so begins that were only counted inside it are matched
    // before the layer itself ends.
    if (t_layer->nesting > 0)
    {
        t_layer->nesting--;
        return;
    }
    // The bottom layer has no canvas below it, so a surplus end does nothing.
    if (t_layer->next == nullptr)
        return;

    // Drops states that were saved inside the layer and not restored, down to the one current at
    // its begin. The mark is then cleared, so that the end of an outer layer does not stop there.
    while (!p_context->state->layer_mark && p_context->state->next != nullptr)
    {
        __TsGContextState *t_state = p_context->state;
        p_context->state = t_state->next;
        TsGContextStateDestroy(t_state);
    }
    p_context->state->layer_mark = false;
    p_context->layer = t_layer->next;

    __TsGContextState *t_state = p_context->state;
    TsGCanvas *t_below = p_context->layer->canvas;
    // The fraction is cut off: opacity 0.5 gives 127, and only 1.0 reaches the 255 that the direct
    // effects path below tests for.
    uint32_t t_alpha = uint32_t(t_state->opacity * 255);
    TsGCairo().cairo_surface_flush(t_layer->canvas->surface);
    bool t_success = true;
    if ((t_layer->flags & 1) == 0)
        t_success = TsGCanvasDrawSprite(t_below, t_layer->canvas->bitmap, t_layer->origin_x, t_layer->origin_y, t_alpha, t_state->blend_mode);
    else if (t_alpha == 255 && t_state->blend_mode == kTsGBlendModeSourceOver)
        t_success = TsGContextRenderEffects(t_below, 0, 0, t_layer, t_below->transform);
    else
    {
        // Shadows, content and inner effects composite together: they are
        // rendered into a group over the clip, which then goes down with the
        // opacity and blend mode.
        TsGIRectangle t_clip = TsGCanvasGetDeviceClipBounds(t_below);
        // With nothing visible below, the drawing is skipped and still counts as success; the
        // layer is destroyed as usual.
        if (!TsGIRectangleIsEmpty(t_clip))
        {
            TsGBitmap t_bitmap;
            TsGCanvas *t_group = nullptr;
            t_success = TsGBitmapAllocate(kTsGBitmapKindPremultiplied, uint32_t(t_clip.right - t_clip.left),
                                          uint32_t(t_clip.bottom - t_clip.top), true, t_bitmap) &&
                        TsGCanvasCreate(t_bitmap, t_group);
            // The group's pixel (0, 0) is the corner of the clip, hence the clip's left and top as
            // the shift. Effects go in without the state's opacity, which is applied once when the
            // group is drawn.
            t_success = t_success && TsGContextRenderEffects(t_group, t_clip.left, t_clip.top, t_layer, t_below->transform);
            if (t_success)
            {
                TsGCairo().cairo_surface_flush(t_group->surface);
                t_success = TsGCanvasDrawSprite(t_below, t_group->bitmap, t_clip.left, t_clip.top, t_alpha, t_state->blend_mode);
            }
            TsGCanvasDestroy(t_group);
        }
    }
    // The layer was unlinked above, so it must be destroyed here whether or not the drawing
    // succeeded.
    TsGContextLayerDestroy(t_layer);
    if (!t_success)
        TsGContextInvalidate(p_context);
}
