// The scrollbars a field or group owns: routing the pointer to them while
// it is over them or one is pressed, and making or removing them when the
// owner's hScrollbar or vScrollbar property changes. The owner keeps the
// two scrollbars and their width and passes them in.

#include "objects/control.h"

#include "objects/input_events.h"
#include "objects/names.h"
#include "objects/object_globals.h"
#include "objects/stack.h"
#include "objects/templates.h"
#include "script/property_codes.h"

namespace
{
// The owner's flags that show its scrollbars.
constexpr uint32_t kFlagHScrollbar = 0x400000;
constexpr uint32_t kFlagVScrollbar = 0x800000;

bool Contains(const TsRectangle &p_rect, int32_t p_x, int32_t p_y)
{
    return p_x >= p_rect.x && p_x < p_rect.x + int32_t(p_rect.width) && p_y >= p_rect.y &&
           p_y < p_rect.y + int32_t(p_rect.height);
}

uint32_t ToolFor(TsControl *p_control)
{
    TsStack *t_stack = TsStackFromObject(p_control->getstack());
    return t_stack != nullptr ? t_stack->gettool(p_control) : uint32_t(T_BROWSE);
}

// The card [p_object] lies on: the first card up its owners.
TsObject *CardOf(TsObject *p_object)
{
    for (TsObject *t_object = p_object->getparent(); t_object != nullptr; t_object = t_object->getparent())
        if (t_object->gettype() == kTsObjectTypeCard)
            return t_object;
    return nullptr;
}
} // namespace

bool TsControl::sbfocus(int32_t p_x, int32_t p_y, TsControl *p_hscrollbar, TsControl *p_vscrollbar)
{
    TsControl *t_pressed = getstate(kTsControlStateHScrollbar) != 0   ? p_hscrollbar
                           : getstate(kTsControlStateVScrollbar) != 0 ? p_vscrollbar
                                                                      : nullptr;
    if (getstate(kTsControlStateHScrollbar | kTsControlStateVScrollbar) != 0)
    {
        if (t_pressed != nullptr)
            t_pressed->mfocus(p_x, p_y);
        readscrollbars();
        setlastmouse(int16_t(p_x), int16_t(p_y));
        message_with_args(TsM_mouse_move, p_x, p_y);
        return true;
    }
    bool t_over = ((m_flags & kFlagHScrollbar) != 0 && p_hscrollbar != nullptr &&
                   Contains(p_hscrollbar->getrect(), p_x, p_y)) ||
                  ((m_flags & kFlagVScrollbar) != 0 && p_vscrollbar != nullptr &&
                   Contains(p_vscrollbar->getrect(), p_x, p_y));
    bool t_group = gettype() == kTsObjectTypeGroup;
    if (getstate(kTsObjectStateSelected) == 0 && t_over && (t_group || ToolFor(this) == T_BROWSE))
    {
        setlastmouse(int16_t(p_x), int16_t(p_y));
        TsObject *t_target = t_group ? CardOf(this) : this;
        if (t_target != nullptr)
            t_target->message_with_args(TsObjectInputIsDragTarget() ? TsM_drag_move : TsM_mouse_move, p_x, p_y);
        return true;
    }
    if (p_hscrollbar != nullptr)
        p_hscrollbar->munfocus();
    if (p_vscrollbar != nullptr)
        p_vscrollbar->munfocus();
    return false;
}

// The scrollbar under the last pointer position, with the state bit that
// marks it pressed; null when none is.
static TsControl *TsControlScrollbarUnder(TsControl *p_owner, TsControl *p_hscrollbar, TsControl *p_vscrollbar,
                                          uint32_t &r_bit)
{
    uint32_t t_flags = p_owner->getflags();
    int32_t x = p_owner->getlastmousex(), y = p_owner->getlastmousey();
    if ((t_flags & kFlagHScrollbar) != 0 && p_hscrollbar != nullptr && Contains(p_hscrollbar->getrect(), x, y))
    {
        r_bit = kTsControlStateHScrollbar;
        return p_hscrollbar;
    }
    if ((t_flags & kFlagVScrollbar) != 0 && p_vscrollbar != nullptr && Contains(p_vscrollbar->getrect(), x, y))
    {
        r_bit = kTsControlStateVScrollbar;
        return p_vscrollbar;
    }
    return nullptr;
}

bool TsControl::sbdown(uint16_t p_which, TsControl *p_hscrollbar, TsControl *p_vscrollbar)
{
    uint32_t t_bit = 0;
    TsControl *t_scrollbar = TsControlScrollbarUnder(this, p_hscrollbar, p_vscrollbar, t_bit);
    if (t_scrollbar == nullptr)
        return false;
    setstate(true, t_bit);
    t_scrollbar->mfocus(m_last_mouse_x, m_last_mouse_y);
    t_scrollbar->mdown(p_which);
    readscrollbars();
    return true;
}

bool TsControl::sbdoubledown(uint16_t p_which, TsControl *p_hscrollbar, TsControl *p_vscrollbar)
{
    uint32_t t_bit = 0;
    TsControl *t_scrollbar = TsControlScrollbarUnder(this, p_hscrollbar, p_vscrollbar, t_bit);
    if (t_scrollbar == nullptr)
        return false;
    setstate(true, t_bit);
    t_scrollbar->doubledown(p_which);
    readscrollbars();
    return true;
}

// The pressed scrollbar's bit cleared; false when none was pressed.
static bool TsControlScrollbarRelease(TsControl *p_owner, TsControl *p_hscrollbar, TsControl *p_vscrollbar,
                                      TsControl *&r_scrollbar)
{
    if (p_owner->getstate(kTsControlStateHScrollbar) != 0)
    {
        p_owner->setstate(false, kTsControlStateHScrollbar);
        r_scrollbar = p_hscrollbar;
        return true;
    }
    if (p_owner->getstate(kTsControlStateVScrollbar) != 0)
    {
        p_owner->setstate(false, kTsControlStateVScrollbar);
        r_scrollbar = p_vscrollbar;
        return true;
    }
    return false;
}

bool TsControl::sbup(uint16_t p_which, TsControl *p_hscrollbar, TsControl *p_vscrollbar)
{
    TsControl *t_scrollbar = nullptr;
    if (!TsControlScrollbarRelease(this, p_hscrollbar, p_vscrollbar, t_scrollbar))
        return false;
    if (t_scrollbar != nullptr)
        t_scrollbar->mup(p_which, false);
    readscrollbars();
    return true;
}

bool TsControl::sbdoubleup(uint16_t p_which, TsControl *p_hscrollbar, TsControl *p_vscrollbar)
{
    TsControl *t_scrollbar = nullptr;
    if (!TsControlScrollbarRelease(this, p_hscrollbar, p_vscrollbar, t_scrollbar))
        return false;
    if (t_scrollbar != nullptr)
        t_scrollbar->doubleup(p_which);
    readscrollbars();
    return true;
}

bool TsControl::setsbprop(uint32_t p_property, bool p_value, int32_t, int32_t, uint16_t &x_width,
                          TsControl *&x_hscrollbar, TsControl *&x_vscrollbar, bool &r_changed)
{
    r_changed = false;
    bool t_horizontal;
    if (p_property == kTsPropertyHScrollbar)
        t_horizontal = true;
    else if (p_property == kTsPropertyVScrollbar)
        t_horizontal = false;
    else
        return true;
    uint32_t t_flag = t_horizontal ? kFlagHScrollbar : kFlagVScrollbar;
    r_changed = ((m_flags & t_flag) != 0) != p_value;
    setflag(p_value, t_flag);
    if (!r_changed)
        return true;
    TsControl *&x_slot = t_horizontal ? x_hscrollbar : x_vscrollbar;
    if (!p_value)
    {
        if (x_slot != nullptr)
            x_slot->destroy();
        x_slot = nullptr;
        if (getopencount() != 0)
            setsbrects();
    }
    else if (Tstemplatescrollbar != nullptr)
    {
        if (x_slot != nullptr)
            x_slot->destroy();
        x_slot = Tstemplatescrollbar->clone(false, 0, false);
        if (x_slot != nullptr)
        {
            x_slot->setparent(this);
            x_slot->setflag(false, kTsObjectFlagTraversalOn);
            x_slot->setflag((m_flags & kTsObjectFlag3D) != 0, kTsObjectFlag3D);
            x_slot->setflag((m_flags & kTsObjectFlagDisabled) != 0, kTsObjectFlagDisabled);
            if (getopencount() != 0)
            {
                if (t_horizontal)
                    hscroll(0, true);
                else
                    vscroll(0, true);
                x_slot->open();
                TsRectangle t_rect = x_slot->getrect();
                if (t_horizontal)
                {
                    x_width = t_rect.height;
                    // Wider than high: the scrollbar is horizontal.
                    t_rect.width = uint16_t(t_rect.height + 1);
                    x_slot->setrect(t_rect);
                }
                else
                    x_width = t_rect.width;
                setsbrects();
            }
            x_slot->allowmessages(false);
        }
    }
    m_layer_attrs |= kTsLayerAttrsRecompute;
    return true;
}
