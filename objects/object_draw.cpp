// How an object finds the colour or pattern it draws a slot with: its own
// entry, the disabled gray, the white of a highlighted opaque object, the
// owners up to the stack, then the slot's default; the patterns of its
// pattern slots made from their image ids while it is open; and the
// loading of the effective value into a drawing context.

#include "objects/object.h"

#include "objects/control.h"
#include "objects/object_globals.h"
#include "rendering/context.h"
#include "rendering/pattern.h"

const TsColor *Tsobjecthilitecolor = nullptr;
const TsColor *Tsobjectaccentcolor = nullptr;

// Owner chains deeper than this are no tree the engine builds.
static constexpr uint32_t kTsObjectDrawWalkLimit = 4096;

static constexpr uint32_t kTsObjectSlotFore = 0;
static constexpr uint32_t kTsObjectSlotBack = 1;
static constexpr uint32_t kTsObjectSlotHilite = 2;
static constexpr uint32_t kTsObjectSlotTop = 4;
static constexpr uint32_t kTsObjectSlotBottom = 5;
static constexpr uint32_t kTsObjectSlotFocus = 7;
static constexpr uint32_t kTsObjectSlotCount = 8;

static constexpr uint16_t kTsLookMotif = 2;

static const TsColor kTsObjectDefaultHilite = {0, 0, 0, 0x8080, 0};
static const TsColor kTsObjectDefaultAccent = {0, 0, 0, 0, 0};

// The owner the walk goes on to: none above a stack's owner chain, and
// never the dispatcher (an object of no type at the top).
static TsObject *TsObjectDrawOwner(TsObject *p_object)
{
    TsObject *t_owner = p_object->getparent();
    if (t_owner == nullptr || t_owner->gettype() == kTsObjectTypeNone)
        return nullptr;
    return t_owner;
}

bool TsObject::getforecolor(uint32_t p_slot, bool p_reversed, bool p_hilite, TsColor &r_color, TsPattern *&r_pattern,
                            int16_t &r_x, int16_t &r_y, TsContext *p_context, TsObject *p_asker)
{
    r_pattern = nullptr;
    r_x = 0;
    r_y = 0;
    if (p_slot >= kTsObjectSlotCount)
    {
        r_color = p_context->getblack();
        return true;
    }
    TsObject *t_object = this;
    bool t_hilite = p_hilite;
    for (uint32_t t_depth = 0; t_object != nullptr && t_depth < kTsObjectDrawWalkLimit; t_depth++)
    {
        if (TsObjectColorSlots::hascolor(t_object, p_slot))
        {
            r_color = TsObjectColorSlots::color(t_object, p_slot);
            return true;
        }
        if (TsObjectColorSlots::haspattern(t_object, p_slot))
        {
            r_pattern = static_cast<TsPattern *>(TsObjectColorSlots::pattern(t_object, p_slot).pattern);
            if (t_object->gettype() != kTsObjectTypeStack)
            {
                r_x = t_object->m_rect.x;
                r_y = t_object->m_rect.y;
            }
            return false;
        }
        if (p_slot == kTsObjectSlotFore && (t_object->m_flags & kTsObjectFlagDisabled) != 0)
        {
            r_color = p_context->getgray();
            return true;
        }
        // A highlighted opaque enabled object draws on white; its other
        // slots come from its owner.
        if (t_hilite && Tslook != kTsLookMotif &&
            (t_object->m_flags & (kTsObjectFlagDisabled | kTsObjectFlagOpaque)) == kTsObjectFlagOpaque &&
            p_slot == kTsObjectSlotBack)
        {
            r_color = p_context->getwhite();
            return true;
        }
        t_hilite = false;
        t_object = TsObjectDrawOwner(t_object);
    }

    switch (p_slot)
    {
    case kTsObjectSlotBack:
        // (No theme of this platform offers a background pattern.)
        r_color = p_context->getbg();
        break;
    case kTsObjectSlotHilite:
        if (p_asker != nullptr && p_asker->gettype() == kTsObjectTypeButton)
            r_color = Tsobjectaccentcolor != nullptr ? *Tsobjectaccentcolor : kTsObjectDefaultAccent;
        else
            r_color = Tsobjecthilitecolor != nullptr ? *Tsobjecthilitecolor : kTsObjectDefaultHilite;
        break;
    case kTsObjectSlotFore:
    case kTsObjectSlotBottom:
        r_color = p_reversed ? p_context->getwhite() : p_context->getblack();
        break;
    case kTsObjectSlotTop:
        r_color = p_reversed ? p_context->getblack() : p_context->getwhite();
        break;
    case kTsObjectSlotFocus:
        r_color = Tsobjectaccentcolor != nullptr ? *Tsobjectaccentcolor : kTsObjectDefaultAccent;
        break;
    default: // border and shadow
        r_color = p_context->getblack();
        break;
    }
    return true;
}

void TsObject::setforeground(TsContext *p_context, uint32_t p_slot, bool p_reversed, bool p_hilite)
{
    uint32_t t_slot = p_slot;
    if (p_reversed)
    {
        if (p_slot == kTsObjectSlotBack)
            t_slot = kTsObjectSlotHilite;
        else if (p_slot == kTsObjectSlotTop)
            t_slot = kTsObjectSlotBottom;
        else if (p_slot == kTsObjectSlotBottom)
            t_slot = kTsObjectSlotTop;
    }
    TsColor t_color = {};
    TsPattern *t_pattern = nullptr;
    int16_t t_x = 0, t_y = 0;
    if (getforecolor(t_slot, false, p_hilite, t_color, t_pattern, t_x, t_y, p_context, this))
    {
        p_context->setforeground(t_color);
        p_context->setfillstyle(kTsContextFillStyleSolid, nullptr, 0, 0);
        return;
    }
    if (t_pattern == nullptr)
    {
        p_context->setfillstyle(kTsContextFillStyleStippled, nullptr, 0, 0);
        return;
    }
    // A control in a layer that is not static moves on its own: its
    // pattern tiles from its own top-left.
    for (TsObject *t_object = this; t_object != nullptr && t_object->gettype() >= kTsObjectTypeGroup;
         t_object = t_object->getparent())
    {
        TsControl *t_control = t_object->ascontrol();
        if (t_control == nullptr)
            break;
        if (t_control->getlayermode() != kTsLayerModeStatic)
        {
            t_x = m_rect.x;
            t_y = m_rect.y;
            break;
        }
    }
    p_context->setfillstyle(kTsContextFillStyleTiled, t_pattern, t_x, t_y);
}

// [SECTION] Patterns of the open object

void TsObject::allocpatterns()
{
    for (uint16_t i = 0; i < m_pattern_count && m_patterns != nullptr; i++)
        if (m_patterns[i].pattern == nullptr && Tspatternlist != nullptr)
            m_patterns[i].pattern = Tspatternlist->allocpat(m_patterns[i].id, this);
}

void TsObject::freepatterns()
{
    for (uint16_t i = 0; i < m_pattern_count && m_patterns != nullptr; i++)
    {
        if (m_patterns[i].pattern == nullptr)
            continue;
        TsPattern *t_pattern = static_cast<TsPattern *>(m_patterns[i].pattern);
        if (Tspatternlist != nullptr)
            Tspatternlist->freepat(t_pattern);
        m_patterns[i].pattern = nullptr;
    }
}
