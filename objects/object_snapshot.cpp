// An object's picture by itself in new pixels: a control as it would
// appear on its card (with its bitmap effects when asked), or a whole card
// with its layers. A closed object is opened for the drawing, with its
// closed owners, and closed again afterwards.

#include "objects/object.h"

#include "objects/bitmap_effects.h"
#include "objects/card.h"
#include "objects/control.h"
#include "objects/object_globals.h"
#include "objects/stack.h"
#include "rendering/graphics_context.h"
#include "script/geometry.h"

#include <cmath>
#include <cstring>
#include <vector>

// A snapshot larger than this many pixels is refused rather than allocated.
static constexpr uint64_t kTsObjectSnapshotMaxPixels = uint64_t(1) << 28;
// Deeper owner chains than this are no tree the engine builds.
static constexpr uint32_t kTsObjectSnapshotDepthLimit = 256;
static constexpr uint8_t kTsObjectSnapshotInkSrcOver = 29;

bool TsObject::snapshot(const TsRectangle *p_region, const TsPoint *p_size, float p_scale, bool p_with_effects,
                        TsObjectSnapshot &r_snapshot)
{
    r_snapshot = TsObjectSnapshot{0, 0, nullptr};
    uint32_t t_type = gettype();
    if (t_type == kTsObjectTypeStack || !(p_scale > 0) || !std::isfinite(p_scale))
        return false;
    bool t_card = t_type == kTsObjectTypeCard;
    TsControl *t_control = ascontrol();

    TsRectangle t_area = m_rect;
    // A card its stack has not yet sized (the stack never opened) covers
    // the stack's own area.
    TsStack *t_stack = t_card ? dynamic_cast<TsStack *>(getstack()) : nullptr;
    if (t_card && (t_area.width == 0 || t_area.height == 0) && t_stack != nullptr)
        t_area = t_stack->getvisiblerect();
    if (!t_card)
    {
        int16_t t_transient = gettransient();
        t_area = TsU_reduce_rect(t_area, int16_t(-t_transient));
        if (p_with_effects && t_control != nullptr && t_control->getbitmapeffects() != nullptr)
            t_area = TsBitmapEffectsComputeBounds(t_control->getbitmapeffects(), t_area);
    }
    if (p_region != nullptr)
        t_area = TsU_intersect_rect(t_area, *p_region);
    if (t_area.width == 0 || t_area.height == 0)
        return false;

    double t_size_width = p_size != nullptr ? p_size->x : t_area.width;
    double t_size_height = p_size != nullptr ? p_size->y : t_area.height;
    if (t_size_width <= 0 || t_size_height <= 0)
        return false;
    double t_width = std::ceil(t_size_width * p_scale), t_height = std::ceil(t_size_height * p_scale);
    if (t_width < 1 || t_height < 1 || t_width * t_height > double(kTsObjectSnapshotMaxPixels))
        return false;
    uint32_t t_pixel_width = uint32_t(t_width), t_pixel_height = uint32_t(t_height);
    void *t_block = nullptr;
    if (!TsMemoryAllocate(size_t(t_pixel_width) * t_pixel_height * 4, t_block))
        return false;
    std::memset(t_block, 0, size_t(t_pixel_width) * t_pixel_height * 4);

    TsGContextRef t_gcontext = nullptr;
    if (!TsGContextCreateWithPixels(t_pixel_width, t_pixel_height, t_pixel_width * 4, t_block, true, t_gcontext))
    {
        TsMemoryDeallocate(t_block);
        return false;
    }
    TsGContextScaleCTM(t_gcontext, p_scale, p_scale);
    if (p_size != nullptr)
        TsGContextScaleCTM(t_gcontext, float(t_size_width / t_area.width), float(t_size_height / t_area.height));
    TsGContextTranslateCTM(t_gcontext, -float(t_area.x), -float(t_area.y));
    TsOffscreenGraphicsContext *t_context = new (std::nothrow) TsOffscreenGraphicsContext(t_gcontext);
    if (t_context == nullptr)
    {
        TsGContextRelease(t_gcontext);
        TsMemoryDeallocate(t_block);
        return false;
    }
    t_context->setquality(kTsContextQualityPlain);
    t_context->cliprect(t_area);

    // Open what is closed: the object by its own opening, its closed
    // owners by the base opening, a lone object on the default stack's
    // current card for the while.
    bool t_opened = false, t_temporary_owner = false;
    std::vector<TsObject *> t_owners;
    if (m_open_count == 0)
    {
        if (m_parent == nullptr)
        {
            TsStack *t_default = dynamic_cast<TsStack *>(Tsdefaultstackptr);
            if (t_default != nullptr && t_default->getcurcard() != nullptr)
            {
                m_parent = t_default->getcurcard();
                t_temporary_owner = true;
            }
        }
        open();
        t_opened = true;
        for (TsObject *t_owner = m_parent; t_owner != nullptr && t_owner->m_open_count == 0 &&
                                           t_owners.size() < kTsObjectSnapshotDepthLimit;
             t_owner = t_owner->m_parent)
        {
            t_owner->TsObject::open();
            t_owners.push_back(t_owner);
        }
    }

    if (t_card)
        static_cast<TsCard *>(this)->draw(t_context, t_area, true);
    else
    {
        t_context->setopacity(uint8_t(uint32_t(m_opacity > 100 ? 100 : m_opacity) * 255 / 100));
        t_context->setfunction(kTsObjectSnapshotInkSrcOver);
        // The layer composites the drawing at the object's opacity.
        bool t_layer = p_with_effects && t_control != nullptr && t_control->getbitmapeffects() != nullptr &&
                       t_context->begin_with_effects(t_control->getbitmapeffects(), m_rect);
        bool t_group = !t_layer;
        if (t_group)
            t_context->begin(true);
        if (t_control != nullptr)
            t_control->draw(t_context, t_area, true, false);
        if (t_layer || t_group)
            t_context->end();
    }

    if (t_opened)
    {
        close();
        if (t_temporary_owner)
            m_parent = nullptr;
        for (TsObject *t_owner : t_owners)
            t_owner->TsObject::close();
    }
    delete t_context;
    TsGContextRelease(t_gcontext);
    r_snapshot = TsObjectSnapshot{t_pixel_width, t_pixel_height, static_cast<uint32_t *>(t_block)};
    return true;
}
