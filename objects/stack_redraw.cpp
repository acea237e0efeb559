// A stack's side of the redraw: dirty rectangles collected into one pending
// region of the window, the stack's tile cache and its settings, and the
// tile-cache frame the card's layers and the stack's own background make.

#include "objects/stack.h"

#include "objects/card.h"
#include "objects/control.h"
#include "objects/redraw.h"
#include "objects/stack_window.h"
#include "objects/visual_effects.h"
#include "objects/stack_list.h"
#include "rendering/graphics_context.h"
#include "rendering/stack_surface.h"
#include "script/geometry.h"

#include <algorithm>

// The cache made by acceleratedRendering, and by a compositor type alone.
constexpr uint32_t kTsStackTileSize = 32;
constexpr uint32_t kTsStackAcceleratedCacheLimit = 32 * 1024 * 1024;
constexpr uint32_t kTsStackCompositorCacheLimit = 4 * 1024 * 1024;
// The stack's backmost layer covers any view.
constexpr int32_t kTsStackBackgroundLayerSize = 8192;
// The background layer's ink: plain source-over; the card is drawn by copy.
constexpr uint32_t kTsStackInkBlendSrcOver = 29;
constexpr uint8_t kTsStackInkSrcCopy = 3;

// The integer bounds of [p_rect] under [p_transform], clamped to 16 bits.
static TsRectangle TsStackTransformRect(const TsRectangle &p_rect, const TsGAffineTransform &p_transform)
{
    TsGIntegerRectangle t_in = {p_rect.x, p_rect.y, p_rect.width, p_rect.height};
    TsGIntegerRectangle t_out = TsGIntegerRectangleGetTransformedBounds(t_in, p_transform);
    int64_t t_x = std::max<int64_t>(INT16_MIN, std::min<int64_t>(INT16_MAX, t_out.x));
    int64_t t_y = std::max<int64_t>(INT16_MIN, std::min<int64_t>(INT16_MAX, t_out.y));
    int64_t t_w = std::min<int64_t>(UINT16_MAX, std::max<int64_t>(0, int64_t(t_out.x) + t_out.width - t_x));
    int64_t t_h = std::min<int64_t>(UINT16_MAX, std::max<int64_t>(0, int64_t(t_out.y) + t_out.height - t_y));
    return TsRectangle{int16_t(t_x), int16_t(t_y), uint16_t(t_w), uint16_t(t_h)};
}

TsGAffineTransform TsStack::getdevicetransform() const
{
    // The scroll, then the view; the window's backing scale is 1 here.
    return TsGAffineTransformConcat(view_gettransform(), TsGAffineTransformMakeTranslation(0.0f, -float(m_scroll)));
}

TsRectangle TsStack::getvisiblerect() const
{
    TsRectangle t_visible = view_getvisiblerect();
    return TsStackTransformRect(t_visible, TsGAffineTransformMakeTranslation(0.0f, float(m_scroll)));
}

void TsStack::dirtyrect(const TsRectangle &p_rect)
{
    if (m_open_count == 0 || (m_flags & kTsObjectFlagVisible) == 0 || m_curcard == nullptr)
        return;
    TsRectangle t_rect = TsStackTransformRect(p_rect, TsGAffineTransform{1, 0, 0, 1, 0, -float(m_scroll)});
    t_rect = TsU_intersect_rect(t_rect, view_getvisiblerect());
    if (t_rect.width == 0 || t_rect.height == 0)
        return;
    view_dirty_rect(TsStackTransformRect(t_rect, view_gettransform()));
}

void TsStack::view_dirty_rect(const TsRectangle &p_rect)
{
    TsRectangle t_view = getviewrect();
    TsRectangle t_rect = TsU_intersect_rect(p_rect, TsRectangle{0, 0, t_view.width, t_view.height});
    if (t_rect.width == 0 || t_rect.height == 0)
        return;
    if (m_view_dirty == nullptr && !TsGRegionCreate(m_view_dirty))
    {
        // Without a region to hold it the whole view is redrawn instead.
        m_view_dirty = nullptr;
    }
    // Where the rectangle cannot be added the whole view is marked instead:
    // a region of one rectangle takes no memory, so that cannot fail.
    if (m_view_dirty != nullptr &&
        !TsGRegionAddRect(m_view_dirty, TsGIntegerRectangle{t_rect.x, t_rect.y, t_rect.width, t_rect.height}))
        (void)TsGRegionSetRect(m_view_dirty, TsGIntegerRectangle{0, 0, t_view.width, t_view.height});
    m_view_need_redraw = true;
    TsRedrawScheduleUpdateForStack(this);
}

void TsStack::view_dirty_all()
{
    TsRectangle t_view = getviewrect();
    view_dirty_rect(TsRectangle{0, 0, t_view.width, t_view.height});
    dirtyall();
}

void TsStack::dirtyall()
{
    if (m_curcard == nullptr)
        return;
    if (m_view_tilecache != nullptr)
        TsTileCacheFlush(m_view_tilecache);
    TsObjptr *t_layers = m_curcard->getlayers();
    if (t_layers != nullptr)
    {
        TsObjptr *t_entry = t_layers;
        do
        {
            TsControl *t_control = t_entry->getref();
            if (t_control != nullptr)
                t_control->layer_resetattrs();
            t_entry = t_entry->next();
        } while (t_entry != t_layers);
    }
    dirtyrect(m_curcard->getrect());
}

void TsStack::view_reset_updates()
{
    if (m_view_dirty != nullptr)
        (void)TsGRegionSetEmpty(m_view_dirty); // clearing a region cannot fail
    m_view_need_redraw = false;
}

void TsStack::applyupdates()
{
    if (Tsstackeffecthooks.snapshot_keep != nullptr)
        Tsstackeffecthooks.snapshot_keep(this, nullptr);
    // The window's title and opacity follow the stack as they change.
    view_apply_updates();
    if (getwindow() != nullptr && Tsstackwindowhooks.setopacity != nullptr)
    {
        uint8_t t_level = m_opacity <= 100 ? m_opacity : 100;
        if (t_level != m_old_blendlevel)
        {
            m_old_blendlevel = t_level;
            Tsstackwindowhooks.setopacity(getwindow(), float(uint32_t(t_level) * 255 / 100) / 255.0f);
        }
    }
}

void TsStack::view_apply_updates()
{
    if (m_view_need_geometry)
    {
        // The rectangle set under the locked screen reaches the window.
        setgeom();
        m_view_need_redraw = true;
    }
    if (!m_view_need_redraw)
        return;
    m_view_need_redraw = false;
    if (getwindow() == nullptr)
        return;
    view_updatetilecache();
    if (m_view_dirty != nullptr && !TsGRegionIsEmpty(m_view_dirty))
    {
        // Only the pending region is drawn again.
        if (Tsstackwindowhooks.invalidate != nullptr && m_open_count != 0 && (m_flags & kTsObjectFlagVisible) != 0)
            Tsstackwindowhooks.invalidate(getwindow(), m_view_dirty);
        (void)TsGRegionSetEmpty(m_view_dirty); // clearing a region cannot fail
    }
}

void TsStack::view_destroyredraw()
{
    TsTileCacheDestroy(m_view_tilecache);
    m_view_tilecache = nullptr;
    if (m_view_dirty != nullptr)
        TsGRegionDestroy(m_view_dirty);
    m_view_dirty = nullptr;
}

// [SECTION] The tile cache and its settings

// A new cache of [p_limit] bytes with its viewport set; false without memory.
static bool TsStackCreateTileCache(TsStack *p_stack, uint32_t p_limit, TsTileCacheRef &r_cache)
{
    if (!TsTileCacheCreate(kTsStackTileSize, p_limit, r_cache))
        return false;
    return true;
}

void TsStack::view_setacceleratedrendering(bool p_on)
{
    if (p_on)
    {
        if (m_view_tilecache != nullptr)
            return;
        if (!TsStackCreateTileCache(this, kTsStackAcceleratedCacheLimit, m_view_tilecache))
            m_view_tilecache = nullptr;
        else
        {
            view_updatetilecacheviewport();
            // The platform's graphics compositor: tiles drawn as images
            // through the window surface's graphics context.
            if (!TsTileCacheSetCompositor(m_view_tilecache, kTsTileCacheCompositorTypeCoreGraphics))
                TsTileCacheInvalidate(m_view_tilecache);
        }
    }
    else
    {
        TsTileCacheDestroy(m_view_tilecache);
        m_view_tilecache = nullptr;
    }
    view_dirty_all();
}

TsTileCacheCompositorType TsStack::view_getcompositortype() const
{
    return m_view_tilecache != nullptr ? TsTileCacheGetCompositor(m_view_tilecache) : kTsTileCacheCompositorTypeNone;
}

void TsStack::view_setcompositortype(TsTileCacheCompositorType p_type)
{
    if (p_type != kTsTileCacheCompositorTypeNone)
    {
        if (m_view_tilecache == nullptr)
        {
            if (!TsStackCreateTileCache(this, kTsStackCompositorCacheLimit, m_view_tilecache))
                m_view_tilecache = nullptr;
            else
                view_updatetilecacheviewport();
        }
        // The view's setter has no failure to give: the compositor is configured again at the next activation.
        if (m_view_tilecache != nullptr)
            (void)TsTileCacheSetCompositor(m_view_tilecache, p_type);
    }
    else
    {
        TsTileCacheDestroy(m_view_tilecache);
        m_view_tilecache = nullptr;
    }
    view_dirty_all();
}

uint32_t TsStack::view_getcompositorcachelimit() const
{
    return m_view_tilecache != nullptr ? TsTileCacheGetCacheLimit(m_view_tilecache) : 0;
}

void TsStack::view_setcompositorcachelimit(uint32_t p_limit)
{
    if (m_view_tilecache == nullptr)
        return;
    TsTileCacheSetCacheLimit(m_view_tilecache, p_limit);
    view_dirty_all();
}

uint32_t TsStack::view_getcompositortilesize() const
{
    return m_view_tilecache != nullptr ? TsTileCacheGetTileSize(m_view_tilecache) : 0;
}

void TsStack::view_setcompositortilesize(uint32_t p_size)
{
    if (m_view_tilecache == nullptr)
        return;
    TsTileCacheSetTileSize(m_view_tilecache, p_size);
    view_dirty_all();
}

bool TsStack::view_isvalidcompositortilesize(uint32_t p_size)
{
    return p_size >= 16 && p_size <= 256 && (p_size & (p_size - 1)) == 0;
}

void TsStack::view_updatetilecacheviewport()
{
    if (m_view_tilecache == nullptr)
        return;
    // The backing scale is 1: device pixels are the window's points.
    TsRectangle t_view = getviewrect();
    TsTileCacheSetViewport(m_view_tilecache, TsRectangle{0, 0, t_view.width, t_view.height});
}

// Fills the device rectangle with opaque black: the stack's backmost layer.
static bool TsStackRenderBackgroundLayer(void *p_context, TsGContextRef p_gcontext, const TsRectangle32 &p_rect)
{
    TsGContextSetFillRGBAColor(p_gcontext, 0.0f, 0.0f, 0.0f, 1.0f);
    TsGContextAddRectangle(p_gcontext, TsGRectangleMake(float(p_rect.x), float(p_rect.y), float(p_rect.width),
                                                        float(p_rect.height)));
    TsGContextFill(p_gcontext);
    return true;
}

void TsStack::view_updatetilecache()
{
    if (m_view_tilecache == nullptr)
        return;
    if (!TsTileCacheIsValid(m_view_tilecache))
        TsTileCacheFlush(m_view_tilecache);
    TsTileCacheBeginFrame(m_view_tilecache);
    if (m_curcard != nullptr)
        m_curcard->render();
    TsTileCacheLayer t_layer = {m_view_bg_layer_id,
                                TsRectangle32{0, 0, kTsStackBackgroundLayerSize, kTsStackBackgroundLayerSize},
                                true,
                                TsRectangle32{0, 0, kTsStackBackgroundLayerSize, kTsStackBackgroundLayerSize},
                                255,
                                kTsStackInkBlendSrcOver,
                                TsStackRenderBackgroundLayer,
                                this};
    TsTileCacheRenderScenery(m_view_tilecache, t_layer);
    m_view_bg_layer_id = t_layer.id;
    TsTileCacheEndFrame(m_view_tilecache);
}

void TsStack::view_activatetilecache()
{
    // A compositor that cannot be configured is tried again at the next activation.
    if (m_view_tilecache != nullptr)
        (void)TsTileCacheActivate(m_view_tilecache);
}

void TsStack::view_deactivatetilecache()
{
    if (m_view_tilecache != nullptr)
        TsTileCacheDeactivate(m_view_tilecache);
}

void TsStack::view_flushtilecache()
{
    if (m_view_tilecache != nullptr)
        TsTileCacheFlush(m_view_tilecache);
}

void TsStack::view_compacttilecache()
{
    if (m_view_tilecache != nullptr)
        TsTileCacheCompact(m_view_tilecache);
}

bool TsStack::view_snapshottilecache(const TsRectangle &p_rect, TsGImageRef &r_image)
{
    if (m_view_tilecache == nullptr)
        return false;
    TsRectangle t_rect = TsU_intersect_rect(p_rect, TsRectangle{0, 0, m_rect.width, m_rect.height});
    return TsTileCacheSnapshot(m_view_tilecache, t_rect, r_image);
}

// [SECTION] Drawing the window

void TsStack::view_surface_redrawwindow(TsStackSurface *p_surface, TsGRegionRef p_region)
{
    if (m_view_tilecache != nullptr && TsTileCacheIsValid(m_view_tilecache) &&
        TsTileCacheComposite(m_view_tilecache, p_surface, p_region))
        return;
    // One piece on this thread: the thread layer reports one core.
    TsGIntegerRectangle t_bounds = TsGRegionGetBounds(p_region);
    if (t_bounds.width == 0 || t_bounds.height == 0)
        return;
    TsGContextRef t_context = nullptr;
    TsGRaster t_raster;
    if (!p_surface->LockGraphics(t_bounds, t_context, t_raster))
        return;
    view_render(t_context, TsStackTransformRect(TsRectangle{int16_t(t_bounds.x), int16_t(t_bounds.y),
                                                            uint16_t(t_bounds.width), uint16_t(t_bounds.height)},
                                                TsGAffineTransformMakeIdentity()));
    p_surface->UnlockGraphics(t_bounds, t_context, t_raster);
}

void TsStack::view_render(TsGContextRef p_context, const TsRectangle &p_rect)
{
    TsGAffineTransform t_transform = view_gettransform();
    if (!TsGAffineTransformIsInvertible(t_transform))
        return;
    TsRectangle t_area = TsStackTransformRect(p_rect, TsGAffineTransformInvert(t_transform));
    TsGContextSave(p_context);
    TsGContextConcatCTM(p_context, t_transform);
    if (view_getfullscreen())
    {
        // What the window shows outside the stack is black: the bands of
        // letterbox, the border of noScale.
        TsRectangle t_visible = view_getvisiblerect();
        TsRectangle t_inside = TsU_intersect_rect(t_area, t_visible);
        if (t_inside.x != t_area.x || t_inside.y != t_area.y || t_inside.width != t_area.width ||
            t_inside.height != t_area.height)
        {
            TsGContextSetFillRGBAColor(p_context, 0.0f, 0.0f, 0.0f, 1.0f);
            TsGContextBeginPath(p_context);
            TsGContextAddRectangle(p_context, TsGRectangle{float(t_area.x), float(t_area.y), float(t_area.width),
                                                           float(t_area.height)});
            TsGContextFill(p_context);
        }
        t_area = t_inside;
        TsGContextClipToRect(p_context, TsGRectangle{float(t_area.x), float(t_area.y), float(t_area.width),
                                                      float(t_area.height)});
    }
    if (t_area.width != 0 && t_area.height != 0)
        render(p_context, t_area);
    TsGContextRestore(p_context);
}

void TsStack::render(TsGContextRef p_context, const TsRectangle &p_rect)
{
    TsGContextSave(p_context);
    TsGContextTranslateCTM(p_context, 0.0f, -float(m_scroll));
    TsRectangle t_card_rect = TsStackTransformRect(p_rect, TsGAffineTransformMakeTranslation(0.0f, float(m_scroll)));
    {
        TsGraphicsContext t_context(p_context);
        if (t_context.getgcontextref() != nullptr)
            render(&t_context, t_card_rect);
    }
    TsGContextRestore(p_context);
}

void TsStack::render(TsContext *p_context, const TsRectangle &p_rect)
{
    p_context->setfunction(kTsStackInkSrcCopy);
    p_context->setopacity(255);
    // A menu shorter than its content shows its arrow strips and draws its
    // items between them.
    TsRectangle t_rect = p_rect;
    if (ismenuclipped())
        clipmenu(p_context, t_rect);
    if (m_curcard == nullptr || t_rect.width == 0 || t_rect.height == 0)
        return;
    if (t_rect.x == p_rect.x && t_rect.y == p_rect.y && t_rect.width == p_rect.width && t_rect.height == p_rect.height)
    {
        m_curcard->draw(p_context, t_rect, false);
        return;
    }
    TsRectangle t_clip = p_context->getclip();
    p_context->setclip(TsU_intersect_rect(t_clip, t_rect));
    m_curcard->draw(p_context, t_rect, false);
    p_context->setclip(t_clip);
}
