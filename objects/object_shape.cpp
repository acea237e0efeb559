// Object shapes and the intersection of two objects: each object locks its
// outline (a plain rectangle, a mask bitmap, or complex: the object drawn
// by itself into new pixels, its alpha the outline), and two objects that
// may sit in different stacks with different view transforms are compared
// on the grid of screen pixels they share, each sampled in its own
// coordinates. A rectangle samples as fully opaque inside it, so a
// rectangle against a mask is the same test as two masks.

#include "objects/object.h"

#include "objects/card.h"
#include "objects/control.h"
#include "objects/object_globals.h"
#include "objects/stack.h"
#include "rendering/graphics_context.h"
#include "script/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

// A complex shape's pixels above this count are not made: the test fails.
static constexpr uint64_t kTsObjectShapeMaxPixels = uint64_t(1) << 26;
// Deeper owner chains than this are no tree the engine builds.
static constexpr uint32_t kTsObjectShapeDepthLimit = 256;
static constexpr uint32_t kTsObjectShapeThresholdLimit = 256;

bool TsObject::lockshape(TsObjectShape &r_shape)
{
    r_shape = TsObjectShape{};
    r_shape.type = kTsObjectShapeTypeComplex;
    r_shape.bounds = m_rect;
    return true;
}

void TsObject::unlockshape(TsObjectShape &p_shape)
{
}

// [SECTION] Masks

// A shape ready for sampling: pixels with their scale and origin (owned
// when made here), or a rectangle that samples as opaque.
struct TsObjectMask
{
    const uint32_t *pixels;
    uint32_t width, height, stride;
    float scale;
    TsPoint origin;
    bool solid;                    // a rectangle: opaque over width x height at the origin
    std::vector<uint32_t> owned;   // the pixels drawn for a complex shape
};

// The area [p_shape] can cover.
static TsRectangle TsObjectShapeRect(const TsObjectShape &p_shape)
{
    switch (p_shape.type)
    {
    case kTsObjectShapeTypeRectangle:
        return TsU_intersect_rect(p_shape.rectangle, p_shape.bounds);
    case kTsObjectShapeTypeMask:
    {
        double t_scale = p_shape.mask_scale > 0 ? p_shape.mask_scale : 1.0;
        double t_width = std::ceil(p_shape.mask_width / t_scale), t_height = std::ceil(p_shape.mask_height / t_scale);
        TsRectangle t_rect = {p_shape.mask_origin.x, p_shape.mask_origin.y, uint16_t(std::min(t_width, 65535.0)),
                              uint16_t(std::min(t_height, 65535.0))};
        return TsU_intersect_rect(t_rect, p_shape.bounds);
    }
    case kTsObjectShapeTypeComplex:
        return p_shape.bounds;
    default:
        return TsRectangle{0, 0, 0, 0};
    }
}

// Draws [p_object] by itself into [x_mask] over [p_rect] (card
// coordinates), opening it and its closed owners for the while.
static bool TsObjectShapeDraw(TsObject *p_object, const TsRectangle &p_rect, TsObjectMask &x_mask)
{
    uint64_t t_count = uint64_t(p_rect.width) * p_rect.height;
    if (t_count == 0 || t_count > kTsObjectShapeMaxPixels)
        return false;
    x_mask.owned.assign(size_t(t_count), 0);
    TsGContextRef t_gcontext = nullptr;
    if (!TsGContextCreateWithPixels(p_rect.width, p_rect.height, p_rect.width * 4, x_mask.owned.data(), true, t_gcontext))
        return false;
    TsGContextTranslateCTM(t_gcontext, -float(p_rect.x), -float(p_rect.y));
    {
        TsOffscreenGraphicsContext t_context(t_gcontext);
        t_context.setquality(kTsContextQualityPlain);
        t_context.cliprect(p_rect);

        std::vector<TsObject *> t_owners;
        bool t_opened = p_object->getopencount() == 0;
        if (t_opened)
        {
            p_object->open();
            for (TsObject *t_owner = p_object->getparent();
                 t_owner != nullptr && t_owner->getopencount() == 0 && t_owners.size() < kTsObjectShapeDepthLimit;
                 t_owner = t_owner->getparent())
            {
                t_owner->TsObject::open();
                t_owners.push_back(t_owner);
            }
        }
        if (p_object->gettype() == kTsObjectTypeCard)
            static_cast<TsCard *>(p_object)->draw(&t_context, p_rect, true);
        else if (TsControl *t_control = p_object->ascontrol())
            t_control->draw(&t_context, p_rect, true, false);
        if (t_opened)
        {
            p_object->close();
            for (TsObject *t_owner : t_owners)
                t_owner->TsObject::close();
        }
    }
    TsGContextRelease(t_gcontext);
    x_mask.pixels = x_mask.owned.data();
    x_mask.width = p_rect.width;
    x_mask.height = p_rect.height;
    x_mask.stride = p_rect.width * 4;
    x_mask.scale = 1.0f;
    x_mask.origin = TsPoint{p_rect.x, p_rect.y};
    return true;
}

// The mask of [p_shape] for the area [p_rect] of [p_object].
static bool TsObjectShapeMask(TsObject *p_object, const TsObjectShape &p_shape, const TsRectangle &p_rect,
                              TsObjectMask &r_mask)
{
    r_mask.pixels = nullptr;
    r_mask.width = r_mask.height = r_mask.stride = 0;
    r_mask.scale = 1.0f;
    r_mask.origin = TsPoint{0, 0};
    r_mask.solid = false;
    switch (p_shape.type)
    {
    case kTsObjectShapeTypeRectangle:
    {
        TsRectangle t_rect = TsObjectShapeRect(p_shape);
        r_mask.solid = true;
        r_mask.width = t_rect.width;
        r_mask.height = t_rect.height;
        r_mask.origin = TsPoint{t_rect.x, t_rect.y};
        return true;
    }
    case kTsObjectShapeTypeMask:
        r_mask.pixels = p_shape.mask_pixels;
        r_mask.width = p_shape.mask_pixels != nullptr ? p_shape.mask_width : 0;
        r_mask.height = p_shape.mask_pixels != nullptr ? p_shape.mask_height : 0;
        r_mask.stride = p_shape.mask_stride;
        r_mask.scale = p_shape.mask_scale > 0 ? p_shape.mask_scale : 1.0f;
        r_mask.origin = p_shape.mask_origin;
        return true;
    case kTsObjectShapeTypeComplex:
        return TsObjectShapeDraw(p_object, TsU_intersect_rect(p_rect, p_object->getrect()), r_mask);
    default:
        return true;
    }
}

// The alpha of the mask's pixel ([p_x], [p_y]); nothing outside it.
static uint32_t TsObjectMaskAlpha(const TsObjectMask &p_mask, int64_t p_x, int64_t p_y)
{
    if (p_x < 0 || p_y < 0 || p_x >= int64_t(p_mask.width) || p_y >= int64_t(p_mask.height))
        return 0;
    if (p_mask.solid)
        return 255;
    const uint8_t *t_row = reinterpret_cast<const uint8_t *>(p_mask.pixels) + size_t(p_y) * p_mask.stride;
    return reinterpret_cast<const uint32_t *>(t_row)[p_x] >> 24;
}

// Samples [p_count] pixels of row [p_row] from [p_first_x] by [p_step]:
// bit i set when the pixel at floor(first + i × step) reaches
// [p_threshold]; eight bits a byte, the most significant first.
static void TsObjectMaskFillScanline(const TsObjectMask &p_mask, uint32_t p_threshold, int64_t p_row, double p_first_x,
                                     double p_step, uint32_t p_count, uint8_t *r_bits)
{
    std::memset(r_bits, 0, (p_count + 7) / 8);
    double t_whole = std::floor(p_first_x), t_fraction = p_first_x - t_whole;
    for (uint32_t i = 0; i < p_count; i++)
    {
        int64_t t_x = int64_t(t_whole) + int64_t(std::floor(t_fraction + i * p_step));
        if (TsObjectMaskAlpha(p_mask, t_x, p_row) >= p_threshold)
            r_bits[i >> 3] |= uint8_t(0x80 >> (i & 7));
    }
}

// [SECTION] Intersection

static TsGAffineTransform TsObjectRootTransform(TsObject *p_object)
{
    TsStack *t_stack = TsStackFromObject(p_object->getstack());
    return t_stack != nullptr ? t_stack->getroottransform() : TsGAffineTransformMakeIdentity();
}

// The object's rectangle in its card's coordinates (a stack's: its size).
static TsRectangle TsObjectCardRect(TsObject *p_object)
{
    if (TsStack *t_stack = TsStackFromObject(p_object))
    {
        const TsRectangle &t_rect = t_stack->getrect();
        return TsRectangle{0, int16_t(std::clamp<int32_t>(t_stack->getscroll(), INT16_MIN, INT16_MAX)), t_rect.width,
                           t_rect.height};
    }
    return p_object->getrect();
}

static TsGRectangle TsObjectToRoot(const TsRectangle &p_rect, const TsGAffineTransform &p_root)
{
    return TsGRectangleApplyAffineTransform(
        TsGRectangle{float(p_rect.x), float(p_rect.y), float(p_rect.width), float(p_rect.height)}, p_root);
}

static bool TsObjectRectIsEmpty(const TsGRectangle &p_rect)
{
    return !(p_rect.width > 0) || !(p_rect.height > 0);
}

// The whole pixels inside [p_rect] mapped back by [p_root]: left and top
// rounded up, right and bottom down.
static TsRectangle TsObjectFromRoot(const TsGRectangle &p_rect, const TsGAffineTransform &p_root)
{
    TsGRectangle t_local = TsGRectangleApplyAffineTransform(p_rect, TsGAffineTransformInvert(p_root));
    double t_left = std::ceil(t_local.x), t_top = std::ceil(t_local.y);
    double t_right = std::floor(double(t_local.x) + t_local.width), t_bottom = std::floor(double(t_local.y) + t_local.height);
    auto t_clamp = [](double v, double lo, double hi) { return v < lo ? lo : v > hi ? hi : v; };
    t_left = t_clamp(t_left, INT16_MIN, INT16_MAX);
    t_top = t_clamp(t_top, INT16_MIN, INT16_MAX);
    return TsRectangle{int16_t(t_left), int16_t(t_top), uint16_t(t_clamp(t_right - t_left, 0, UINT16_MAX)),
                       uint16_t(t_clamp(t_bottom - t_top, 0, UINT16_MAX))};
}

// Both masks sampled on the grid of [p_width] x [p_height] screen pixels,
// each over its own area [p_area]: true at the first pixel both cover.
static bool TsObjectMasksMeet(const TsObjectMask *p_masks[2], const TsRectangle p_areas[2], uint32_t p_width,
                              uint32_t p_height, uint32_t p_threshold)
{
    std::vector<uint8_t> t_rows[2];
    double t_x[2], t_x_step[2], t_row[2], t_row_step[2];
    for (int k = 0; k < 2; k++)
    {
        const TsObjectMask &t_mask = *p_masks[k];
        t_rows[k].assign((p_width + 7) / 8, 0);
        t_x[k] = (double(p_areas[k].x) - t_mask.origin.x) * t_mask.scale;
        t_x_step[k] = double(p_areas[k].width) / p_width * t_mask.scale;
        t_row[k] = (double(p_areas[k].y) - t_mask.origin.y) * t_mask.scale;
        t_row_step[k] = double(p_areas[k].height) / p_height * t_mask.scale;
    }
    for (uint32_t y = 0; y < p_height; y++)
    {
        for (int k = 0; k < 2; k++)
            TsObjectMaskFillScanline(*p_masks[k], p_threshold, int64_t(std::floor(t_row[k] + y * t_row_step[k])), t_x[k],
                                     t_x_step[k], p_width, t_rows[k].data());
        for (size_t i = 0; i < t_rows[0].size(); i++)
            if ((t_rows[0][i] & t_rows[1][i]) != 0)
                return true;
    }
    return false;
}

bool TsObject::intersects(TsObject *p_other, uint32_t p_threshold)
{
    if (p_other == nullptr || p_threshold >= kTsObjectShapeThresholdLimit)
        return false;
    TsGAffineTransform t_roots[2] = {TsObjectRootTransform(this), TsObjectRootTransform(p_other)};
    TsGRectangle t_overlap = TsGRectangleIntersection(TsObjectToRoot(TsObjectCardRect(this), t_roots[0]),
                                                      TsObjectToRoot(TsObjectCardRect(p_other), t_roots[1]));
    if (TsObjectRectIsEmpty(t_overlap))
        return false;
    if (p_threshold == 0)
        return true;

    TsObject *t_objects[2] = {this, p_other};
    TsObjectShape t_shapes[2];
    bool t_locked[2] = {false, false};
    bool t_meet = false;
    for (int k = 0; k < 2; k++)
        t_locked[k] = t_objects[k]->lockshape(t_shapes[k]);
    if (t_locked[0] && t_locked[1])
    {
        TsGRectangle t_common = TsGRectangleIntersection(TsObjectToRoot(TsObjectShapeRect(t_shapes[0]), t_roots[0]),
                                                         TsObjectToRoot(TsObjectShapeRect(t_shapes[1]), t_roots[1]));
        if (TsObjectRectIsEmpty(t_common))
            t_meet = false;
        else if (t_shapes[0].type == kTsObjectShapeTypeRectangle && t_shapes[1].type == kTsObjectShapeTypeRectangle)
            t_meet = true;
        else
        {
            double t_width = std::floor(double(t_common.x) + t_common.width) - std::ceil(t_common.x);
            double t_height = std::floor(double(t_common.y) + t_common.height) - std::ceil(t_common.y);
            if (t_width >= 1 && t_height >= 1 && t_width <= UINT16_MAX && t_height <= UINT16_MAX)
            {
                TsRectangle t_areas[2];
                TsObjectMask t_masks[2];
                bool t_made = true;
                for (int k = 0; k < 2 && t_made; k++)
                {
                    t_areas[k] = TsObjectFromRoot(t_common, t_roots[k]);
                    t_made = t_areas[k].width != 0 && t_areas[k].height != 0 &&
                             TsObjectShapeMask(t_objects[k], t_shapes[k], t_areas[k], t_masks[k]);
                }
                const TsObjectMask *t_mask_refs[2] = {&t_masks[0], &t_masks[1]};
                t_meet = t_made && TsObjectMasksMeet(t_mask_refs, t_areas, uint32_t(t_width), uint32_t(t_height), p_threshold);
            }
        }
    }
    for (int k = 1; k >= 0; k--)
        if (t_locked[k])
            t_objects[k]->unlockshape(t_shapes[k]);
    return t_meet;
}
