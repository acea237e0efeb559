// How a control follows the pointer: entering and leaving (mouseEnter,
// mouseLeave and their drag forms), moving over it, double clicks, the
// idle timer that repeats mouseWithin and mouseStillDown, the grabbed state
// in which it follows the pointer and its selection handles; the steps of
// an edit-mode move or resize (control_edit.cpp) while one runs.

#include "objects/control.h"

#include "objects/hooks.h"
#include "objects/input_events.h"
#include "objects/names.h"
#include "objects/object_globals.h"
#include "objects/selection.h"
#include "objects/stack.h"
#include "objects/tooltip.h"
#include "script/tools.h"

namespace
{
constexpr uint32_t kTsControlStateSizeMask = kTsControlStateSizeLeft | kTsControlStateSizeRight |
                                             kTsControlStateSizeTop | kTsControlStateSizeBottom;
// The side of a selection handle, unless the control is too small for it.
constexpr uint32_t kTsSizeWidth = 8;

uint32_t ToolFor(TsControl *p_control)
{
    // A control without a stack is treated as being under the browse tool.
    TsStack *t_stack = TsStackFromObject(p_control->getstack());
    return t_stack != nullptr ? t_stack->gettool(p_control) : uint32_t(T_BROWSE);
}

// These are the same six tools that TypeOfTool() in control_edit_create.cpp turns into object
// types; a tool added to one list belongs in the other.
bool IsCreationTool(uint32_t p_tool)
{
    switch (p_tool)
    {
    case T_BUTTON:
    case T_FIELD:
    case T_GRAPHIC:
    case T_IMAGE:
    case T_SCROLLBAR:
    case T_PLAYER:
        return true;
    default:
        return false;
    }
}

// The left and top edges are inside, the right and bottom ones are not: x 10 with width 8 holds 10
// to 17, and a width of 0 holds nothing. The 32-bit sums keep an edge beyond 32767 from wrapping.
bool Contains(const TsRectangle &p_rect, int32_t p_x, int32_t p_y)
{
    return p_x >= p_rect.x && p_x < p_rect.x + int32_t(p_rect.width) && p_y >= p_rect.y &&
           p_y < p_rect.y + int32_t(p_rect.height);
}

int16_t Clamp16(int32_t p_value)
{
    return int16_t(p_value < INT16_MIN ? INT16_MIN : p_value > INT16_MAX ? INT16_MAX : p_value);
}
} // namespace

void TsControl::enter()
{
    // leave() works on the shared focused pointer, not on its own object. Calling it first sends
    // the old control its leave message before this one hears of the entry.
    if (focused != nullptr && focused != this)
        focused->leave();
    // The control is not entered when memory allows no handle to follow it
    // through the messages.
    TsObjectHandle *t_self = gethandle();
    if (t_self == nullptr)
        return;
    if (TsObjectInputIsDragTarget())
    {
        // A field taking a text drop comes with fields; any control hears
        // of the drag.
        if (Tsobjectinputhooks.cleardragaction != nullptr)
            Tsobjectinputhooks.cleardragaction();
        Tsdragdest = this;
        Exec_stat t_stat = message(TsM_drag_enter);
        // The message may have freed this control, so the hook gets it only while the handle still
        // finds it; the same test comes again below before any member is read.
        if (t_self->Exists() && Tsobjectinputhooks.dragentered != nullptr)
            Tsobjectinputhooks.dragentered(this, t_stat != ES_NORMAL);
    }
    else
        message(TsM_mouse_enter);
    bool t_alive = t_self->Exists();
    t_self->Release();
    if (!t_alive)
        return;
    // The first idle timer is added here only when mouseWithin is handled and the idle bit is off;
    // from then on timer() sets itself again.
    if (handlesmessage(TsM_mouse_within) && (gethandlerbits() & kTsHandlerBitIdle) == 0)
        TsObjectInputAddTimer(this, TsM_idle, Tsobjectinputsettings.idlerate());
    if (ToolFor(this) == T_BROWSE && Tstooltip != nullptr)
        Tstooltip->settip(gettooltip() != nullptr ? gettooltip() : kTsEmptyString);
    // Set last: while the enter message runs, focused does not name this control yet.
    focused = this;
}

void TsControl::leave()
{
    TsControl *t_focused = focused;
    if (t_focused == nullptr)
        return;
    // The message may free the control: it is forgotten first.
    focused = nullptr;
    if (TsObjectInputIsDragTarget())
    {
        if (Tsobjectinputhooks.dragleaving != nullptr)
            Tsobjectinputhooks.dragleaving(t_focused);
        t_focused->message(TsM_drag_leave);
        if (Tsobjectinputhooks.cleardragaction != nullptr)
            Tsobjectinputhooks.cleardragaction();
        Tsdragdest = nullptr;
    }
    else
        t_focused->message(TsM_mouse_leave);
}

bool TsControl::mfocus(int32_t p_x, int32_t p_y)
{
    // (An attached menu would take the pointer first; none is attached.)
    if ((m_flags & kTsObjectFlagVisible) == 0 && !Tsshowinvisibles)
        return false;
    uint32_t t_tool = ToolFor(this);
    // Disabling keeps the pointer away under the browse tool only, so the editing tools still
    // reach a disabled control.
    if ((m_flags & kTsObjectFlagDisabled) != 0 && t_tool == T_BROWSE)
        return false;

    if (getstate(kTsControlStateGrabbed) != 0)
    {
        TsRectangle t_rect = m_rect;
        t_rect.x = Clamp16(p_x - xoffset);
        t_rect.y = Clamp16(p_y - yoffset);
        setlastmouse(Clamp16(p_x), Clamp16(p_y));
        if (t_rect.x != m_rect.x || t_rect.y != m_rect.y)
        {
            layer_setrect(t_rect, false);
        }
        message_with_args(TsM_mouse_move, p_x, p_y);
        return true;
    }

    if (getstate(kTsControlStateMoving) != 0)
    {
        setlastmouse(Clamp16(p_x), Clamp16(p_y));
        // One dragged control moves the whole selection, since the step goes to the shared
        // Tsselected and not to this control's rectangle.
        Tsselected->continuemove(Clamp16(p_x), Clamp16(p_y));
        markpropertychange(kTsObjectAuxFlagChanged);
        message_with_args(TsM_mouse_move, p_x, p_y);
        return true;
    }
    if (getstate(kTsControlStateSizeMask) != 0)
    {
        continuesize(p_x, p_y);
        markpropertychange(kTsObjectAuxFlagChanged);
        message_with_args(TsM_mouse_move, p_x, p_y);
        return true;
    }

    bool t_hit = maskrect(TsRectangle{Clamp16(p_x), Clamp16(p_y), 1, 1});
    // A selected control is hit on its handles too, tested at the point of
    // the previous movement.
    if (!t_hit && getstate(kTsObjectStateSelected) != 0 && Contains(m_rect, p_x, p_y))
        t_hit = sizehandles() != 0;
    // Stored only now, because sizehandles() above reads the previous point. That call also
    // overwrites xoffset and yoffset; a running grab has returned earlier, so the offsets it
    // follows stay as grab() set them.
    setlastmouse(Clamp16(p_x), Clamp16(p_y));

    bool t_pressed = getstate(kTsObjectStatePressed) != 0;
    if ((t_hit || t_pressed) && (focused == this || t_tool == T_POINTER))
        message_with_args(TsObjectInputIsDragTarget() ? TsM_drag_move : TsM_mouse_move, p_x, p_y);

    // Under a creation tool a control takes the pointer when it is selected and hit, or while it
    // is pressed; one that is merely under the pointer answers false.
    if (IsCreationTool(t_tool))
        return getstate(kTsObjectStateSelected) != 0 && t_hit ? true : t_pressed;
    if (t_tool == T_BROWSE || t_tool == T_HELP || t_tool == T_POINTER)
        return t_pressed || t_hit;
    return false;
}

void TsControl::munfocus()
{
    // The owner of a popped-up menu keeps its press until the menu's
    // release: the pointer is the menu's meanwhile.
    if (getstate(kTsObjectStateMenuAttached) != 0)
        return;
    if (focused == this)
    {
        if (getstate(kTsObjectStatePressed) != 0)
        {
            // A pressed control gets a last step at its stored point and then mouseRelease in
            // place of a leave message. The bits are cleared first, so a handler already finds the
            // control released.
            mfocus(m_last_mouse_x, m_last_mouse_y);
            setstate(false, kTsControlStateGrabbed | kTsObjectStatePressed);
            message_with_args(TsM_mouse_release, 1);
        }
        else
            leave();
    }
    // This point lies just outside the top left corner, so sizehandles() and the mouseWithin test
    // in timer() no longer work with a point inside the rectangle.
    setlastmouse(int16_t(m_rect.x - 1), int16_t(m_rect.y - 1));
}

bool TsControl::doubledown(uint16_t p_which)
{
    if (p_which == 2 || p_which == 3)
    {
        TsObjectSendButton(this, TsM_mouse_double_down, p_which);
        return true;
    }
    // Buttons other than 1, 2 and 3 are taken without a message.
    if (p_which != 1)
        return true;
    uint32_t t_tool = ToolFor(this);
    if (t_tool != T_BROWSE && t_tool != T_POINTER && !IsCreationTool(t_tool))
        return false;
    TsObjectSendButton(this, TsM_mouse_double_down, 1);
    return true;
}

bool TsControl::doubleup(uint16_t p_which)
{
    if (p_which == 2 || p_which == 3)
    {
        TsObjectSendButton(this, TsM_mouse_double_up, p_which);
        return true;
    }
    if (p_which != 1)
        return true;
    uint32_t t_tool = ToolFor(this);
    if (t_tool == T_POINTER || IsCreationTool(t_tool))
    {
        // The editing action is ended before the message, so the handler runs after it.
        end(false, false);
        TsObjectSendButton(this, TsM_mouse_double_up, 1);
        return true;
    }
    if (t_tool != T_BROWSE)
        return false;
    TsObjectSendButton(this, TsM_mouse_double_up, 1);
    return true;
}

void TsControl::timer(TsNameRef p_name, TsParameter *p_params)
{
    if (!TsNameIsEqualTo(p_name, TsM_idle, kTsUnicodeCompareOptionCaseless))
    {
        TsObject::timer(p_name, p_params);
        return;
    }
    // Returning without a new timer ends the repetition when the control is closed or another tool
    // is chosen.
    if (getopencount() == 0 || ToolFor(this) != T_BROWSE)
        return;
    // Without a handle (memory allows none) nothing is sent this time and
    // the timer is set again.
    TsObjectHandle *t_self = gethandle();
    if (t_self == nullptr)
    {
        TsObjectInputAddTimer(this, TsM_idle, Tsobjectinputsettings.idlerate());
        return;
    }
    // Another round is asked for by any of the three steps below that applies and returns no
    // error. If none does, for instance with the pointer gone, no press and no idle handler, the
    // timer lapses.
    bool t_rearm = false;
    if (maskrect(TsRectangle{m_last_mouse_x, m_last_mouse_y, 1, 1}))
    {
        Exec_stat t_stat = conditionalmessage(kTsHandlerBitMouseWithin, TsM_mouse_within);
        if (t_stat == ES_ERROR)
            senderror();
        else
            t_rearm = true;
    }
    if (t_self->Exists() && getstate(kTsObjectStatePressed) != 0)
    {
        Exec_stat t_stat = conditionalmessage(kTsHandlerBitMouseStillDown, TsM_mouse_still_down);
        if (t_stat == ES_ERROR)
            senderror();
        else
            t_rearm = true;
    }
    if (t_self->Exists() && (gethandlerbits() & kTsHandlerBitIdle) != 0)
    {
        Exec_stat t_stat = message(TsM_idle, p_params, true, true, false);
        if (t_stat == ES_ERROR)
            senderror();
        else
            t_rearm = true;
    }
    bool t_alive = t_self->Exists();
    t_self->Release();
    if (t_alive && t_rearm)
        TsObjectInputAddTimer(this, TsM_idle, Tsobjectinputsettings.idlerate());
}

// Fills the handles row by row: 0 to 2 along the top, 3 and 4 at the left and right middle, 5 to 7
// along the bottom; sizehandles() relies on this order. The side is 8, or a third of a shorter
// dimension below 24, and never under 3: 24 gives 8, 12 gives 4, 11 gives 3.
void TsControl::sizerects(TsRectangle r_rects[8]) const
{
    int32_t t_x = m_rect.x, t_y = m_rect.y, t_w = m_rect.width, t_h = m_rect.height;
    int32_t t_side = kTsSizeWidth;
    int32_t t_smaller = t_w < t_h ? t_w : t_h;
    if (t_smaller / 3 < t_side)
        t_side = t_smaller > 11 ? t_smaller / 3 : 3;
    const int32_t t_lefts[8] = {t_x, t_x + (t_w - t_side) / 2, t_x + t_w - t_side, t_x, t_x + t_w - t_side,
                                t_x, t_x + (t_w - t_side) / 2, t_x + t_w - t_side};
    const int32_t t_tops[8] = {t_y, t_y, t_y, t_y + (t_h - t_side) / 2, t_y + (t_h - t_side) / 2,
                               t_y + t_h - t_side, t_y + t_h - t_side, t_y + t_h - t_side};
    for (int i = 0; i < 8; i++)
        r_rects[i] = TsRectangle{Clamp16(t_lefts[i]), Clamp16(t_tops[i]), uint16_t(t_side), uint16_t(t_side)};
}

uint32_t TsControl::sizehandles()
{
    if ((m_flags & kTsObjectFlagLockLocation) != 0)
        return 0;
    TsRectangle t_rects[8];
    sizerects(t_rects);
    // Counting down settles overlaps in favour of the bottom right. In a 3 by 3 control the eight
    // handles coincide and number 7 is found, so the control can still be enlarged from that
    // corner.
    for (int i = 7; i >= 0; i--)
    {
        if (!Contains(t_rects[i], m_last_mouse_x, m_last_mouse_y))
            continue;
        uint32_t t_edges = 0;
        if (i <= 2)
        {
            t_edges |= kTsControlStateSizeTop;
            yoffset = int16_t(m_last_mouse_y - m_rect.y);
        }
        else if (i >= 5)
        {
            t_edges |= kTsControlStateSizeBottom;
            // Each offset is the pointer's distance from the edge being dragged, here the bottom:
            // with y 20, height 40 and the pointer at 57 it is 3. A middle handle sets one offset
            // and leaves the other as it was.
            yoffset = int16_t(m_rect.y + m_rect.height - m_last_mouse_y);
        }
        if (i == 0 || i == 3 || i == 5)
        {
            t_edges |= kTsControlStateSizeLeft;
            xoffset = int16_t(m_last_mouse_x - m_rect.x);
        }
        else if (i == 2 || i == 4 || i == 7)
        {
            t_edges |= kTsControlStateSizeRight;
            xoffset = int16_t(m_rect.x + m_rect.width - m_last_mouse_x);
        }
        return t_edges;
    }
    return 0;
}

void TsControl::grab()
{
    if (getstate(kTsObjectStatePressed) == 0)
        return;
    setstate(true, kTsControlStateGrabbed);
    // Remembers where inside the control it is held. With the left edge at 100 and the pointer at
    // 130 the offset is 30, so a movement to 150 makes mfocus() place the edge at 120.
    xoffset = int16_t(m_last_mouse_x - m_rect.x);
    yoffset = int16_t(m_last_mouse_y - m_rect.y);
}

void TsControl::ungrab(uint16_t p_which)
{
    setstate(false, kTsControlStateGrabbed);
    layer_redrawall();
    TsObjectSendButton(this, TsM_mouse_up, p_which);
}
