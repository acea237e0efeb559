// The card's picture described to its stack's tile cache once a frame:
// the selection rectangle frontmost, then every control from the top
// layer down (scenery or sprite, with its region, clip, opacity and ink),
// then the card background; and the render callbacks that draw each layer.

#include "objects/card.h"

#include "objects/control.h"
#include "objects/object_globals.h"
#include "objects/stack.h"
#include "script/geometry.h"

#include <algorithm>

// The card's own layers composite by plain source-over.
constexpr uint32_t kTsCardInkBlendSrcOver = 29;

// The bounds of [p_rect] under [p_transform] in device pixels.
static TsRectangle32 TsCardDeviceRect(const TsGAffineTransform &p_transform, const TsRectangle &p_rect)
{
    if (p_rect.width == 0 || p_rect.height == 0)
        return TsRectangle32{0, 0, 0, 0};
    TsGIntegerRectangle t_bounds = TsGIntegerRectangleGetTransformedBounds(
        TsGIntegerRectangle{p_rect.x, p_rect.y, p_rect.width, p_rect.height}, p_transform);
    return TsRectangle32{t_bounds.x, t_bounds.y, int32_t(std::min<uint32_t>(t_bounds.width, INT32_MAX)),
                         int32_t(std::min<uint32_t>(t_bounds.height, INT32_MAX))};
}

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
    kTsCardLayerBackground,
    kTsCardLayerScenery,
    kTsCardLayerSprite,
};

// Draws one layer into the cache's graphics context. The layers draw
// through the drawing interface, which this build does not have over the
// graphics library yet: the callback fails, the cache becomes invalid and
// the window is drawn without it.
static bool TsCardDrawLayer(TsCardLayerKind p_kind, TsObject *p_object, TsGContextRef p_gcontext,
                            const TsRectangle32 &p_rect)
{
    return false;
}

static bool TsCardDeviceRenderBackground(void *p_card, TsGContextRef p_gcontext, const TsRectangle32 &p_rect)
{
    return TsCardDrawLayer(kTsCardLayerBackground, static_cast<TsObject *>(p_card), p_gcontext, p_rect);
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
    TsTileCacheRef t_cache = t_stack != nullptr ? t_stack->view_gettilecache() : nullptr;
    if (t_cache == nullptr)
        return;
    TsGAffineTransform t_transform = t_stack->getdevicetransform();
    TsRectangle t_visible = t_stack->getvisiblerect();
    TsRectangle32 t_visible_device = TsCardDeviceRect(t_transform, t_visible);
    bool t_clean = TsTileCacheIsClean(t_cache);

    // No rubber-band selection is drawn into the cache: the selection layer
    // is absent.
    m_selection_layer_id = 0;

    if (m_layers != nullptr)
    {
        TsObjptr *t_entry = m_layers->prev();
        while (true)
        {
            TsControl *t_control = t_entry->getref();
            if (t_control != nullptr)
            {
                if (t_clean)
                    t_control->layer_resetattrs();
                bool t_was_sprite = t_control->layer_issprite();
                t_control->layer_computeattrs(true);

                TsTileCacheLayer t_layer = {};
                t_layer.id = t_control->getlayerid();
                t_layer.opacity = uint32_t(t_control->getopacity()) * 255 / 100;
                t_layer.ink = t_control->getink();
                t_layer.opaque = t_control->layer_isopaque();
                t_layer.context = t_control;
                TsRectangle t_region = {0, 0, 0, 0}, t_effective = {0, 0, 0, 0};
                if ((t_control->getflags() & kTsObjectFlagVisible) != 0 || Tsshowinvisibles)
                {
                    t_effective = t_control->geteffectiverect();
                    t_region = t_control->layer_isscrolling() ? t_control->layer_getcontentrect() : t_effective;
                }
                t_layer.region = TsCardDeviceRect(t_transform, t_region);
                t_layer.clip = TsCardDeviceRect(t_transform, TsU_intersect_rect(t_effective, t_visible));
                if (t_control->layer_issprite())
                {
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

    TsTileCacheLayer t_background = {m_background_layer_id, t_visible_device, true, t_visible_device, 255,
                                     kTsCardInkBlendSrcOver, TsCardDeviceRenderBackground, this};
    TsTileCacheRenderScenery(t_cache, t_background);
    m_background_layer_id = t_background.id;
}
