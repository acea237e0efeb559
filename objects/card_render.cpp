// The card's picture described to its stack's tile cache once a frame:
// the card's border frontmost (as the card draws it after its layers, so
// the cached picture is the drawn one), then every control from the top
// layer down (scenery or sprite, with its region, clip, opacity and ink),
// then the card background; and the render callbacks that draw each layer.

#include "objects/card.h"

#include "objects/control.h"
#include "objects/object_globals.h"
#include "objects/stack.h"
#include "rendering/graphics_context.h"
#include "script/geometry.h"

#include <algorithm>

// The card's own layers composite by plain source-over; their drawing
// itself copies.
constexpr uint32_t kTsCardInkBlendSrcOver = 29;
// Set by the card's render callbacks before they draw, so that a layer's pixels replace what its
// context holds.
constexpr uint8_t kTsCardInkSrcCopy = 3;

// The bounds of [p_rect] under [p_transform] in device pixels.
static TsRectangle32 TsCardDeviceRect(const TsGAffineTransform &p_transform, const TsRectangle &p_rect)
{
    // An empty rectangle gives an empty result at 0,0 and skips the transform, so a hidden control
    // ends up with no area. The minimum further down keeps an unsigned size from turning negative
    // when it is cast to int32_t.
    if (p_rect.width == 0 || p_rect.height == 0)
        return TsRectangle32{0, 0, 0, 0};
    TsGIntegerRectangle t_bounds = TsGIntegerRectangleGetTransformedBounds(
        TsGIntegerRectangle{p_rect.x, p_rect.y, p_rect.width, p_rect.height}, p_transform);
    return TsRectangle32{t_bounds.x, t_bounds.y, int32_t(std::min<uint32_t>(t_bounds.width, INT32_MAX)),
                         int32_t(std::min<uint32_t>(t_bounds.height, INT32_MAX))};
}

// The overlap of two device rectangles. Edges are summed in 64 bits because x plus width can pass
// the 32-bit limit: 2147483000 + 1000 is 2147484000, above 2147483647. Without overlap the result
// has zero size.
static TsRectangle32 TsCardIntersect32(const TsRectangle32 &p_a, const TsRectangle32 &p_b)
{
    int64_t t_left = std::max(p_a.x, p_b.x), t_top = std::max(p_a.y, p_b.y);
    int64_t t_right = std::min(int64_t(p_a.x) + p_a.width, int64_t(p_b.x) + p_b.width);
    int64_t t_bottom = std::min(int64_t(p_a.y) + p_a.height, int64_t(p_b.y) + p_b.height);
    if (t_right <= t_left || t_bottom <= t_top)
        return TsRectangle32{int32_t(t_left), int32_t(t_top), 0, 0};
    return TsRectangle32{int32_t(t_left), int32_t(t_top), int32_t(t_right - t_left), int32_t(t_bottom - t_top)};
}

// [SECTION] Render callbacks

enum TsCardLayerKind
{
    kTsCardLayerForeground,
    kTsCardLayerBackground,
    kTsCardLayerScenery,
    kTsCardLayerSprite,
};

// The inner renderers: each draws its layer over [p_rect] (card
// coordinates; layer coordinates for a sprite) through [p_context].
static void TsCardRenderBackground(TsCard *p_card, TsContext *p_context, const TsRectangle &p_rect)
{
    // A card without a stack is drawn with the clip the context came with. Function and opacity
    // are set outright, so nothing left in the context affects the background.
    TsStack *t_stack = p_card->getcardstack();
    if (t_stack != nullptr)
        p_context->setclip(t_stack->getvisiblerect());
    p_context->setfunction(kTsCardInkSrcCopy);
    p_context->setopacity(255);
    p_card->drawbackground(p_context, p_rect);
}

static void TsCardRenderForeground(TsCard *p_card, TsContext *p_context, const TsRectangle &p_rect)
{
    TsStack *t_stack = p_card->getcardstack();
    if (t_stack != nullptr)
        p_context->setclip(t_stack->getvisiblerect());
    p_context->setfunction(kTsCardInkSrcCopy);
    p_context->setopacity(255);
    p_card->drawcardborder(p_context, p_rect);
}

// Draws a control into its own layer. The dirty rectangle arrives relative to the layer, is
// shifted into card coordinates and is cut to the control: {10,0,50,50} for bounds {100,200,40,40}
// becomes {110,200,50,50}, then {110,200,30,40}. Setting the origin to the corner of the bounds
// lets draw keep working in card coordinates.
static void TsCardRenderSprite(TsControl *p_control, TsContext *p_context, const TsRectangle &p_rect)
{
    // A scrolling control's layer covers its whole content rather than the part on show. render
    // picks the sprite's region by the same test, and the two must agree or the pixels would land
    // off their place.
    TsRectangle t_bounds = p_control->layer_isscrolling() ? p_control->layer_getcontentrect() : p_control->geteffectiverect();
    TsRectangle t_area = TsU_intersect_rect(TsU_offset_rect(p_rect, t_bounds.x, t_bounds.y), t_bounds);
    if (t_area.width == 0 || t_area.height == 0)
        return;
    p_context->setorigin(t_bounds.x, t_bounds.y);
    p_context->setclip(t_area);
    p_context->setfunction(kTsCardInkSrcCopy);
    p_context->setopacity(255);
    // Drawn as a sprite: the compositor applies its blend level and ink.
    p_control->draw(p_context, t_area, false, true);
}

// Draws one layer into the cache's graphics context: the context is
// wrapped in a drawing context under the stack's device transform (without
// its translation for a sprite, whose pixels are relative to its origin)
// and the device rectangle mapped back.
static bool TsCardDrawLayer(TsCardLayerKind p_kind, TsObject *p_object, TsGContextRef p_gcontext,
                            const TsRectangle32 &p_rect)
{
    // The stack supplies the device transform, so an object outside a stack cannot be drawn and
    // the callback reports failure.
    TsStack *t_stack = TsStackFromObject(p_object->getstack());
    if (t_stack == nullptr)
        return false;
    TsGAffineTransform t_transform = t_stack->getdevicetransform();
    if (p_kind == kTsCardLayerSprite)
        t_transform.tx = t_transform.ty = 0.0f;
    TsGContextSave(p_gcontext);
    TsGContextConcatCTM(p_gcontext, t_transform);
    bool t_success;
    {
        // The inner block ends the drawing context's life before TsGContextRestore runs, so the
        // wrapper is gone by the time the state it worked under is undone.
        TsGraphicsContext t_context(p_gcontext);
        // Mapping back uses the inverse of the same transform: at a scale of 2, the device
        // rectangle {20,40,100,60} becomes {10,20,50,30} in card units.
        TsGIntegerRectangle t_bounds =
            TsGIntegerRectangleGetTransformedBounds(TsGIntegerRectangle{p_rect.x, p_rect.y, uint32_t(p_rect.width),
                                                                        uint32_t(p_rect.height)},
                                                    TsGAffineTransformInvert(t_transform));
        // Values are clamped while still wide, then cast. A width of 70000 becomes 65535, where a
        // bare cast would wrap it to 4464 and leave most of the area undrawn.
        auto t_clamp = [](int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : v > hi ? hi : v; };
        TsRectangle t_rect = {int16_t(t_clamp(t_bounds.x, INT16_MIN, INT16_MAX)),
                              int16_t(t_clamp(t_bounds.y, INT16_MIN, INT16_MAX)),
                              uint16_t(t_clamp(t_bounds.width, 0, UINT16_MAX)),
                              uint16_t(t_clamp(t_bounds.height, 0, UINT16_MAX))};
        t_success = t_context.getgcontextref() != nullptr;
        // The casts below are unchecked: the two card kinds must come with a card and the other
        // two with a control. render keeps this by pairing each callback with its context pointer.
        if (t_success)
            switch (p_kind)
            {
            case kTsCardLayerForeground:
                TsCardRenderForeground(static_cast<TsCard *>(p_object), &t_context, t_rect);
                break;
            case kTsCardLayerBackground:
                TsCardRenderBackground(static_cast<TsCard *>(p_object), &t_context, t_rect);
                break;
            case kTsCardLayerScenery:
                // redraw does its own checks for an open and visible control, sets the clip and
                // applies blend level and ink. The sprite path calls draw directly and leaves
                // blend level and ink to the compositor.
                static_cast<TsControl *>(p_object)->redraw(&t_context, t_rect);
                break;
            case kTsCardLayerSprite:
                TsCardRenderSprite(static_cast<TsControl *>(p_object), &t_context, t_rect);
                break;
            }
    }
    TsGContextRestore(p_gcontext);
    return t_success;
}

// This and the three callbacks after it differ just in the kind they hand to TsCardDrawLayer. The
// untyped pointer is the context field of the layer that render described.
static bool TsCardDeviceRenderBackground(void *p_card, TsGContextRef p_gcontext, const TsRectangle32 &p_rect)
{
    return TsCardDrawLayer(kTsCardLayerBackground, static_cast<TsObject *>(p_card), p_gcontext, p_rect);
}

static bool TsCardDeviceRenderForeground(void *p_card, TsGContextRef p_gcontext, const TsRectangle32 &p_rect)
{
    return TsCardDrawLayer(kTsCardLayerForeground, static_cast<TsObject *>(p_card), p_gcontext, p_rect);
}

static bool TsCardDeviceRenderScenery(void *p_control, TsGContextRef p_gcontext, const TsRectangle32 &p_rect)
{
    return TsCardDrawLayer(kTsCardLayerScenery, static_cast<TsObject *>(p_control), p_gcontext, p_rect);
}

static bool TsCardDeviceRenderSprite(void *p_control, TsGContextRef p_gcontext, const TsRectangle32 &p_rect)
{
    return TsCardDrawLayer(kTsCardLayerSprite, static_cast<TsObject *>(p_control), p_gcontext, p_rect);
}

// [SECTION] The frame's layers

void TsCard::render()
{
    TsStack *t_stack = getcardstack();
    // Without a stack or a tile cache there is nothing to describe, and the layer ids stay as they
    // were.
    TsTileCacheRef t_cache = t_stack != nullptr ? t_stack->view_gettilecache() : nullptr;
    if (t_cache == nullptr)
        return;
    TsGAffineTransform t_transform = t_stack->getdevicetransform();
    TsRectangle t_visible = t_stack->getvisiblerect();
    TsRectangle32 t_visible_device = TsCardDeviceRect(t_transform, t_visible);
    // Read before any layer is submitted, because the answer has to describe the cache as this
    // frame found it.
    bool t_clean = TsTileCacheIsClean(t_cache);

    // The frontmost layer holds the card's border; no rubber-band selection
    // is drawn into the cache. Without a border the layer goes.
    if (getborderwidth() != 0)
    {
        // The layer spans the whole visible area but is marked as not opaque, since the border
        // covers just the edges and the controls must show through.
        TsTileCacheLayer t_front = {m_selection_layer_id, t_visible_device, false, t_visible_device, 255,
                                    kTsCardInkBlendSrcOver, TsCardDeviceRenderForeground, this};
        TsTileCacheRenderScenery(t_cache, t_front);
        // The id is read back after the call, so the next frame names the same layer. Zero stands
        // for no layer yet, which the branch below relies on.
        m_selection_layer_id = t_front.id;
    }
    else if (m_selection_layer_id != 0)
    {
        TsTileCacheRemoveScenery(t_cache, m_selection_layer_id, t_visible_device);
        m_selection_layer_id = 0;
    }

    if (m_layers != nullptr)
    {
        // The ring's head is the bottom layer, so the entry before it is the top one. The loop
        // handles an entry before testing for the head, so a ring of one entry is visited once.
        TsObjptr *t_entry = m_layers->prev();
        while (true)
        {
            TsControl *t_control = t_entry->getref();
            if (t_control != nullptr)
            {
                // With a clean cache the control forgets its layer id and recomputes its
                // attributes, so it is submitted as a new layer.
                if (t_clean)
                    t_control->layer_resetattrs();
                // Must be read before layer_computeattrs, which may turn a sprite into scenery or
                // the reverse. The two values together show whether the old layer has to be
                // removed.
                bool t_was_sprite = t_control->layer_issprite();
                t_control->layer_computeattrs(true);

                TsTileCacheLayer t_layer = {};
                t_layer.id = t_control->getlayerid();
                // Maps 0 to 100 onto 0 to 255, rounding down: 100 gives 255 and 50 gives 127.
                t_layer.opacity = uint32_t(t_control->getopacity()) * 255 / 100;
                t_layer.ink = t_control->getink();
                t_layer.opaque = t_control->layer_isopaque();
                t_layer.context = t_control;
                // A hidden control keeps empty rectangles but is still submitted, so it keeps its
                // place in the order and its id.
                TsRectangle t_region = {0, 0, 0, 0}, t_effective = {0, 0, 0, 0};
                if ((t_control->getflags() & kTsObjectFlagVisible) != 0 || Tsshowinvisibles)
                {
                    t_effective = t_control->geteffectiverect();
                    t_region = t_control->layer_isscrolling() ? t_control->layer_getcontentrect() : t_effective;
                }
                t_layer.region = TsCardDeviceRect(t_transform, t_region);
                // The clip is the part of the control on show, even when the region is a larger
                // scrolled content area.
                t_layer.clip = TsCardDeviceRect(t_transform, TsU_intersect_rect(t_effective, t_visible));
                if (t_control->layer_issprite())
                {
                    // An id is valid just for the kind of layer it was given for. On a change of
                    // kind the old layer is removed and the id zeroed, so the call below creates a
                    // fresh one.
                    if (!t_was_sprite && t_layer.id != 0)
                    {
                        TsTileCacheRemoveScenery(t_cache, t_layer.id, t_layer.region);
                        t_layer.id = 0;
                    }
                    t_layer.callback = TsCardDeviceRenderSprite;
                    TsTileCacheRenderSprite(t_cache, t_layer);
                }
                else
                {
                    if (t_was_sprite && t_layer.id != 0)
                    {
                        TsTileCacheRemoveSprite(t_cache, t_layer.id);
                        t_layer.id = 0;
                    }
                    // Scenery is cut to its visible part. A sprite keeps its full region with a
                    // separate clip, so its layer still covers what lies outside the clip.
                    t_layer.region = TsCardIntersect32(t_layer.region, t_layer.clip);
                    t_layer.callback = TsCardDeviceRenderScenery;
                    TsTileCacheRenderScenery(t_cache, t_layer);
                }
                t_control->setlayerid(t_layer.id);
            }
            if (t_entry == m_layers)
                break;
            t_entry = t_entry->prev();
        }
    }

    // Submitted last because layers go front to back. It is marked opaque and covers the whole
    // visible area, so no pixel there is left without a source.
    TsTileCacheLayer t_background = {m_background_layer_id, t_visible_device, true, t_visible_device, 255,
                                     kTsCardInkBlendSrcOver, TsCardDeviceRenderBackground, this};
    TsTileCacheRenderScenery(t_cache, t_background);
    m_background_layer_id = t_background.id;
}
