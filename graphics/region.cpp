// Regions of whole device pixels over pixman's 32-bit regions, and the one
// algorithm of their own: mapping a region through an affine transform,
// through its outline when the transform rotates or skews.

#include "graphics/graphics-private.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Holds a set of integer pixels as one pixman region and edits it in place. Rectangles come in as
// origin and size, are turned into edge pairs, and are merged or intersected through one shared
// helper; reads turn the edges back into sizes. Fallible calls return a bool and write their
// output reference only on success, so a caller owns a new region only after true. Transforms
// either map each rectangle directly or trace the rectangles as a path, rasterise that strip by
// strip into a mask, and rebuild a region from the covered pixels.
struct __TsGRegion
{
    pixman_region32_t region;
};

namespace
{
// Region edges are 32-bit; a rectangle whose far edge would pass INT32_MAX is
// cut at it rather than wrapped.
pixman_box32_t RectangleToBox(const TsGIntegerRectangle &p_rectangle)
{
    // The sums are 64-bit because a 32-bit origin plus an unsigned width can pass INT32_MAX. With
    // x 2147483000 and width 1000 the sum is 2147484000, which is cut to 2147483647 and leaves 647
    // columns.
    int64_t t_right = int64_t(p_rectangle.x) + p_rectangle.width;
    int64_t t_bottom = int64_t(p_rectangle.y) + p_rectangle.height;
    return pixman_box32_t{p_rectangle.x, p_rectangle.y, int32_t(t_right > INT32_MAX ? INT32_MAX : t_right),
                          int32_t(t_bottom > INT32_MAX ? INT32_MAX : t_bottom)};
}

TsGIntegerRectangle BoxToRectangle(const pixman_box32_t &p_box)
{
    // The subtraction is widened first: a box from INT32_MIN to INT32_MAX is 4294967295 wide,
    // which overflows a signed 32-bit difference but fits the unsigned width.
    return TsGIntegerRectangle{p_box.x1, p_box.y1, uint32_t(int64_t(p_box.x2) - p_box.x1), uint32_t(int64_t(p_box.y2) - p_box.y1)};
}

// pixman marks a region that failed to allocate as broken; report that as
// the out-of-memory error it is.
bool CheckRegion(TsGRegionRef, pixman_bool_t p_result)
{
    return p_result ? true : TsErrorThrow(kTsErrorCodeOutOfMemory);
}

// Combines [p_region] with one box given by its edges, so that no width
// wider than the signed 32-bit range is ever formed.
bool CombineBox(TsGRegionRef p_region, const pixman_box32_t &p_box, bool p_intersect)
{
    pixman_region32_t t_box;
    if (!TsGPixman().pixman_region32_init_rects(&t_box, &p_box, 1))
        return TsErrorThrow(kTsErrorCodeOutOfMemory);
    // The region is both operand and destination, which pixman permits. The result is kept until
    // the temporary region has been released, so success and failure both free it.
    pixman_bool_t t_result = p_intersect
                                 ? TsGPixman().pixman_region32_intersect(&p_region->region, &p_region->region, &t_box)
                                 : TsGPixman().pixman_region32_union(&p_region->region, &p_region->region, &t_box);
    TsGPixman().pixman_region32_fini(&t_box);
    return CheckRegion(p_region, t_result);
}

// Carries the region and transform through the emitter's untyped pointer. It borrows the region,
// which must outlive the rasterising call.
struct BoundaryPathContext
{
    TsGRegionRef region;
    TsGAffineTransform transform;
};

// Called once for each strip, so it must trace the same whole path every time; the mask's edges
// cut away what lies outside the strip.
void EmitBoundaryPath(void *p_context, cairo_t *p_cairo)
{
    BoundaryPathContext *t_context = static_cast<BoundaryPathContext *>(p_context);
    (void)TsGRegionGetBoundaryPath(t_context->region, t_context->transform, p_cairo); // a path cut short draws what it traced
}
} // namespace

// The pointer aims inside the region object and is good only until that region is destroyed.
// Changes made through it change the region itself.
pixman_region32_t *TsGRegionGetPixmanRegion(TsGRegionRef p_region)
{
    return p_region != nullptr ? &p_region->region : nullptr;
}

bool TsGRegionCreate(TsGRegionRef &r_region)
{
    TsGRegionRef t_region;
    if (!TsMemoryNew(t_region))
        return false;
    TsGPixman().pixman_region32_init(&t_region->region);
    r_region = t_region;
    return true;
}

void TsGRegionDestroy(TsGRegionRef p_region)
{
    if (p_region == nullptr)
        return;
    TsGPixman().pixman_region32_fini(&p_region->region);
    TsMemoryDelete(p_region);
}

// The copy has its own pixman storage, so later edits to either region leave the other alone. On
// failure the half-made copy is destroyed and r_copy is left untouched.
bool TsGRegionCopy(TsGRegionRef p_region, TsGRegionRef &r_copy)
{
    if (p_region == nullptr)
        return false;
    TsGRegionRef t_copy;
    if (!TsGRegionCreate(t_copy))
        return false;
    if (!TsGPixman().pixman_region32_copy(&t_copy->region, &p_region->region))
    {
        TsGRegionDestroy(t_copy);
        return TsErrorThrow(kTsErrorCodeOutOfMemory);
    }
    r_copy = t_copy;
    return true;
}

bool TsGRegionSetRegion(TsGRegionRef p_region, TsGRegionRef p_source)
{
    if (p_region == nullptr || p_source == nullptr)
        return false;
    if (p_region == p_source)
        return true;
    return CheckRegion(p_region, TsGPixman().pixman_region32_copy(&p_region->region, &p_source->region));
}

bool TsGRegionIsEmpty(TsGRegionRef p_region)
{
    // Null counts as empty here, which is also what lets the bounds query accept null and answer
    // with a zero rectangle.
    return p_region == nullptr || !TsGPixman().pixman_region32_not_empty(&p_region->region);
}

TsGIntegerRectangle TsGRegionGetBounds(TsGRegionRef p_region)
{
    if (TsGRegionIsEmpty(p_region))
        return TsGIntegerRectangle{0, 0, 0, 0};
    return BoxToRectangle(*TsGPixman().pixman_region32_extents(&p_region->region));
}

bool TsGRegionSetEmpty(TsGRegionRef p_region)
{
    if (p_region == nullptr)
        return false;
    TsGPixman().pixman_region32_clear(&p_region->region);
    return true;
}

// Replaces the contents by clearing and then adding one box. An empty rectangle is a success that
// leaves the region empty.
bool TsGRegionSetRect(TsGRegionRef p_region, const TsGIntegerRectangle &p_rectangle)
{
    if (p_region == nullptr)
        return false;
    TsGPixman().pixman_region32_clear(&p_region->region);
    pixman_box32_t t_box = RectangleToBox(p_rectangle);
    if (t_box.x2 <= t_box.x1 || t_box.y2 <= t_box.y1)
        return true;
    return CombineBox(p_region, t_box, false);
}

bool TsGRegionAddRect(TsGRegionRef p_region, const TsGIntegerRectangle &p_rectangle)
{
    if (p_region == nullptr)
        return false;
    pixman_box32_t t_box = RectangleToBox(p_rectangle);
    // Catches zero sizes, and also a rectangle starting at INT32_MAX, whose cut far edge equals
    // its near edge. Adding nothing leaves the region as it was.
    if (t_box.x2 <= t_box.x1 || t_box.y2 <= t_box.y1)
        return true;
    return CombineBox(p_region, t_box, false);
}

bool TsGRegionAddRegion(TsGRegionRef p_region, TsGRegionRef p_other)
{
    if (p_region == nullptr || p_other == nullptr)
        return false;
    return CheckRegion(p_region,
                       TsGPixman().pixman_region32_union(&p_region->region, &p_region->region, &p_other->region));
}

bool TsGRegionIntersectRect(TsGRegionRef p_region, const TsGIntegerRectangle &p_rectangle)
{
    if (p_region == nullptr)
        return false;
    pixman_box32_t t_box = RectangleToBox(p_rectangle);
    // An empty rectangle shares no pixel with anything, so the region must be cleared here;
    // returning early as the add does would wrongly keep its old contents.
    if (t_box.x2 <= t_box.x1 || t_box.y2 <= t_box.y1)
    {
        TsGPixman().pixman_region32_clear(&p_region->region);
        return true;
    }
    return CombineBox(p_region, t_box, true);
}

bool TsGRegionIntersectRegion(TsGRegionRef p_region, TsGRegionRef p_other)
{
    if (p_region == nullptr || p_other == nullptr)
        return false;
    return CheckRegion(p_region,
                       TsGPixman().pixman_region32_intersect(&p_region->region, &p_region->region, &p_other->region));
}

bool TsGRegionTranslate(TsGRegionRef p_region, int32_t p_dx, int32_t p_dy)
{
    if (p_region == nullptr)
        return false;
    TsGPixman().pixman_region32_translate(&p_region->region, p_dx, p_dy);
    return true;
}

bool TsGRegionContainsPoint(TsGRegionRef p_region, int32_t p_x, int32_t p_y)
{
    if (p_region == nullptr)
        return false;
    // Far edges are exclusive: a region spanning x 0 to 10 contains 9 but not 10.
    return TsGPixman().pixman_region32_contains_point(&p_region->region, p_x, p_y, nullptr);
}

// Visits the rectangles in pixman's order, top to bottom and left to right within a band. A
// callback that returns false stops the walk and makes the result false; an empty region gives
// true with no calls.
bool TsGRegionIterate(TsGRegionRef p_region, TsGRegionIterateCallback p_callback, void *p_context)
{
    if (p_region == nullptr)
        return false;
    int t_count = 0;
    // The array belongs to the region, so the callback must not modify the region being walked.
    pixman_box32_t *t_boxes = TsGPixman().pixman_region32_rectangles(&p_region->region, &t_count);
    for (int i = 0; i < t_count; i++)
        if (!p_callback(p_context, BoxToRectangle(t_boxes[i])))
            return false;
    return true;
}

bool TsGRegionCopyWithTransformIterateCallback(void *p_context, const TsGIntegerRectangle &p_rectangle)
{
    TsGRegionTransformContext *t_context = static_cast<TsGRegionTransformContext *>(p_context);
    if (t_context->destination == nullptr)
        return false;
    // Mapped rectangles may overlap or touch once reduced to whole pixels; adding them as a union
    // absorbs that.
    return TsGRegionAddRect(t_context->destination, TsGIntegerRectangleGetTransformedBounds(p_rectangle, t_context->transform));
}

// Replaces the region with the mask's pixels of 128 or more, offset by left and top. The row 0,
// 255, 255, 0, 255 at left 10 gives a run at x 11 of width 2 and one at x 14 of width 1. The
// region must not be null.
bool TsGRegionSetFromMask(TsGRegionRef p_region, const uint8_t *p_mask, size_t p_stride, int32_t p_width, int32_t p_height,
                          int32_t p_left, int32_t p_top)
{
    // Runs of covered pixels become one-row rectangles; pixman merges them
    // into bands as they are added row by row.
    TsGPixman().pixman_region32_clear(&p_region->region);
    for (int32_t y = 0; y < p_height; y++)
    {
        const uint8_t *t_row = p_mask + size_t(y) * p_stride;
        int32_t x = 0;
        while (x < p_width)
        {
            while (x < p_width && t_row[x] < 128)
                x++;
            int32_t t_start = x;
            while (x < p_width && t_row[x] >= 128)
                x++;
            // When a row ends in uncovered pixels, the first scan reaches the width and start
            // equals x, so no zero-width rectangle is added.
            if (x > t_start && !TsGRegionAddRect(p_region, TsGIntegerRectangle{p_left + t_start, p_top + y, uint32_t(x - t_start), 1}))
                return false;
        }
    }
    return true;
}

bool TsGRegionSetFromPath(TsGRegionRef p_region, const TsGIntegerRectangle &p_clip, cairo_fill_rule_t p_rule,
                          TsGPathEmitter p_emitter, void *p_context)
{
    // The path is rasterised without antialiasing (a pixel belongs to the
    // region when its centre is inside) in strips of bounded size, so that a
    // large clip never needs one large mask.
    if (p_region == nullptr)
        return false;
    // Clearing comes before anything is traced, so the emitter must not read its path from this
    // same region.
    TsGPixman().pixman_region32_clear(&p_region->region);
    if (p_clip.width == 0 || p_clip.height == 0)
        return true;
    // A mapped region larger than any surface (a huge scale) is refused
    // rather than rasterised for minutes.
    if (p_clip.width > kTsGMaximumSurfaceDimension || p_clip.height > kTsGMaximumSurfaceDimension ||
        uint64_t(p_clip.width) * p_clip.height > kTsGMaximumRasterisedRegionArea)
        return TsErrorThrow(kTsErrorCodeOutOfMemory);
    const int32_t t_width = int32_t(p_clip.width);
    // Each strip takes about 4 MiB of pixels plus at most a row: a width of 1000 gives 1 + 4194 =
    // 4195 rows. The added 1 keeps the height above zero for very wide clips.
    const int32_t t_strip_height = int32_t(1 + (4u << 20) / uint32_t(t_width));
    // Cairo demands its own row alignment for memory it is handed, so rows can be longer than the
    // width and must be stepped by this stride.
    int t_stride = TsGCairo().cairo_format_stride_for_width(CAIRO_FORMAT_A8, t_width);
    void *t_block;
    if (!TsMemoryAllocate(size_t(t_stride) * size_t(t_strip_height), t_block))
        return false;
    uint8_t *t_mask = static_cast<uint8_t *>(t_block);

    // Starts as null so that the cleanup below is harmless when creation fails.
    TsGRegionRef t_strip_region = nullptr;
    bool t_success = TsGRegionCreate(t_strip_region);
    // The row counter is 64-bit because the clip's bottom edge can lie past INT32_MAX.
    for (int64_t t_top = p_clip.y; t_success && t_top < int64_t(p_clip.y) + p_clip.height; t_top += t_strip_height)
    {
        int32_t t_height = int32_t(std::min<int64_t>(t_strip_height, int64_t(p_clip.y) + p_clip.height - t_top));
        // The block is reused for each strip and Cairo paints over what it finds, so pixels of the
        // previous strip would otherwise remain.
        memset(t_mask, 0, size_t(t_stride) * size_t(t_height));
        cairo_surface_t *t_surface =
            TsGCairo().cairo_image_surface_create_for_data(t_mask, CAIRO_FORMAT_A8, t_width, t_height, t_stride);
        cairo_t *t_cairo = TsGCairo().cairo_create(t_surface);
        // Moves the strip's top left pixel to the mask's origin: for a clip at x -20 and a strip
        // at y 30 the shift is 20, -30.
        TsGCairo().cairo_translate(t_cairo, -double(p_clip.x), -double(t_top));
        TsGCairo().cairo_set_antialias(t_cairo, CAIRO_ANTIALIAS_NONE);
        TsGCairo().cairo_set_fill_rule(t_cairo, p_rule);
        p_emitter(p_context, t_cairo);
        TsGCairo().cairo_fill(t_cairo);
        // Cairo's error status sticks to the context, so this one check also catches a failed
        // surface, context or path step.
        t_success = TsGCairo().cairo_status(t_cairo) == CAIRO_STATUS_SUCCESS || TsErrorThrow(kTsErrorCodeOutOfMemory);
        TsGCairo().cairo_destroy(t_cairo);
        // Flushing and destroying the surface completes any pending drawing before the mask bytes
        // are read directly.
        TsGCairo().cairo_surface_flush(t_surface);
        TsGCairo().cairo_surface_destroy(t_surface);
        // The strip region is refilled from scratch for each strip and then merged, so the result
        // gathers the strips while the scratch region holds just one.
        t_success = t_success && TsGRegionSetFromMask(t_strip_region, t_mask, size_t(t_stride), t_width, t_height, p_clip.x, int32_t(t_top)) &&
                    TsGRegionAddRegion(p_region, t_strip_region);
    }
    TsGRegionDestroy(t_strip_region);
    TsMemoryDeallocate(t_mask);
    return t_success;
}

bool TsGRegionGetBoundaryPath(TsGRegionRef p_region, const TsGAffineTransform &p_transform, cairo_t *p_cairo)
{
    // The outline as closed, equally wound rectangles: filled non-zero it
    // covers exactly the region's pixels, whatever the transform.
    if (p_region == nullptr)
        return false;
    int t_count = 0;
    pixman_box32_t *t_boxes = TsGPixman().pixman_region32_rectangles(&p_region->region, &t_count);
    for (int i = 0; i < t_count; i++)
    {
        TsGPoint t_corners[4] = {{float(t_boxes[i].x1), float(t_boxes[i].y1)},
                                 {float(t_boxes[i].x2), float(t_boxes[i].y1)},
                                 {float(t_boxes[i].x2), float(t_boxes[i].y2)},
                                 {float(t_boxes[i].x1), float(t_boxes[i].y2)}};
        for (int j = 0; j < 4; j++)
        {
            // The transform is applied to the points and not to the Cairo matrix, which keeps the
            // caller's own translation, such as the strip offset, in force.
            TsGPoint t_point = TsGPointApplyAffineTransform(t_corners[j], p_transform);
            if (j == 0)
                TsGCairo().cairo_move_to(p_cairo, t_point.x, t_point.y);
            else
                TsGCairo().cairo_line_to(p_cairo, t_point.x, t_point.y);
        }
        TsGCairo().cairo_close_path(p_cairo);
    }
    return true;
}

bool TsGRegionCopyWithTransform(TsGRegionRef p_region, const TsGAffineTransform &p_transform, TsGRegionRef &r_copy)
{
    if (p_region == nullptr)
        return false;
    TsGRegionRef t_copy;
    if (!TsGRegionCreate(t_copy))
        return false;

    bool t_success = true;
    // Without b and c the transform only scales, flips or shifts, so a rectangle stays a rectangle
    // and its bounds describe it. Under rotation bounds cover too much: a 10 by 10 square turned
    // 45 degrees has bounds about 14.1 on a side, twice its area. An empty region skips both
    // routes and yields an empty copy.
    if (p_transform.b == 0 && p_transform.c == 0)
    {
        TsGRegionTransformContext t_context{t_copy, p_transform};
        t_success = TsGRegionIterate(p_region, TsGRegionCopyWithTransformIterateCallback, &t_context);
    }
    else if (!TsGRegionIsEmpty(p_region))
    {
        TsGIntegerRectangle t_bounds = TsGRegionGetBounds(p_region);
        // The image of the whole bounds encloses the image of every rectangle within it, so this
        // clip is large enough for the traced path.
        TsGIntegerRectangle t_clip = TsGIntegerRectangleGetTransformedBounds(t_bounds, p_transform);
        BoundaryPathContext t_context{p_region, p_transform};
        t_success = TsGRegionSetFromPath(t_copy, t_clip, CAIRO_FILL_RULE_WINDING, EmitBoundaryPath, &t_context);
    }

    if (!t_success)
    {
        TsGRegionDestroy(t_copy);
        return false;
    }
    r_copy = t_copy;
    return true;
}
