// Card and group drawing through the drawing context: a card draws its
// background and then its layers from the bottom up; a group its
// background when opaque and its children clipped to its inner rectangle.
// Backgrounds are filled with the object's effective back colour.

#include "objects/card.h"

#include "objects/control.h"
#include "objects/group.h"
#include "objects/object_value_types.h"
#include "objects/rings.h"
#include "rendering/context.h"
#include "script/exec_context.h"
#include "script/geometry.h"

// The back colour slot and the copy ink.
constexpr uint32_t kTsDrawColorSlotBack = 1;
constexpr uint8_t kTsDrawInkSrcCopy = 3;

// Fills [p_rect] with [p_object]'s effective back colour.
static void TsDrawFillBack(TsObject *p_object, TsContext *p_context, const TsRectangle &p_rect)
{
    TsExecContext t_ctxt;
    TsInterfaceNamedColor t_color = {};
    p_object->GetColor(t_ctxt, kTsDrawColorSlotBack, true, t_color);
    if (t_color.name != nullptr)
        TsValueRelease(t_color.name);
    p_context->setforeground(t_color.color);
    p_context->setfillstyle(kTsContextFillStyleSolid, nullptr, 0, 0);
    p_context->fillrect(p_rect);
}

void TsCard::drawbackground(TsContext *p_context, const TsRectangle &p_dirty)
{
    TsDrawFillBack(this, p_context, p_dirty);
}

void TsCard::draw(TsContext *p_context, const TsRectangle &p_dirty, bool p_isoffscreen)
{
    drawbackground(p_context, p_dirty);
    if (m_layers != nullptr)
    {
        TsObjptr *t_entry = m_layers;
        do
        {
            TsControl *t_control = t_entry->getref();
            if (t_control != nullptr)
                t_control->redraw(p_context, p_dirty);
            t_entry = t_entry->next();
        } while (t_entry != m_layers);
    }
    p_context->setopacity(255);
    p_context->setfunction(kTsDrawInkSrcCopy);
}

void TsGroup::draw(TsContext *p_context, const TsRectangle &p_dirty, bool p_isoffscreen, bool p_isexternal)
{
    if (!p_isoffscreen)
    {
        if (!p_isexternal)
        {
            p_context->setopacity(uint8_t(uint32_t(m_opacity <= 100 ? m_opacity : 100) * 255 / 100));
            p_context->setfunction(m_ink);
        }
        if (m_bitmap_effects != nullptr)
        {
            if (!p_context->begin_with_effects(m_bitmap_effects, m_rect))
                return;
        }
        else
            p_context->begin(!p_isexternal && m_ink != kTsDrawInkSrcCopy);
    }
    TsRectangle t_dirty = m_bitmap_effects != nullptr && !p_isoffscreen ? p_context->getclip() : p_dirty;

    bool t_was_opaque = false;
    bool t_changed_opaque = false;
    if ((m_flags & kTsObjectFlagOpaque) != 0)
    {
        TsDrawFillBack(this, p_context, p_isexternal ? t_dirty : m_rect);
        t_was_opaque = p_context->changeopaque(true);
        t_changed_opaque = true;
    }

    TsRectangle t_clip = p_isexternal ? t_dirty : TsU_intersect_rect(t_dirty, getgrect());
    if (t_clip.width != 0 && t_clip.height != 0 && m_controls != nullptr)
    {
        TsControl *t_child = m_controls;
        do
        {
            t_child->redraw(p_context, t_clip);
            t_child = TsRingNext(t_child);
        } while (t_child != m_controls);
    }
    if (t_changed_opaque)
        p_context->changeopaque(t_was_opaque);

    p_context->setopacity(255);
    p_context->setfunction(kTsDrawInkSrcCopy);
    if (!p_isoffscreen)
        p_context->end();
}
