// Edit-mode manipulation of a control with the pointer and the creation
// tools: a press selects it and starts a move of the selection or a resize
// by one of its eight handles, each pointer step resizes it (grid, least
// size, kept ratio, square, crossing over, centred), the release ends the
// action with its message; a creation tool draws a new control the same
// way. Selecting and the selection handles drawn belong here too.

#include "objects/control.h"

#include "objects/hooks.h"
#include "objects/input_events.h"
#include "objects/names.h"
#include "objects/object_globals.h"
#include "objects/selection.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "objects/undo_list.h"
#include "rendering/context.h"
#include "script/geometry.h"
#include "script/globals.h"
#include "script/run_flags.h"
#include "script/tools.h"

namespace
{
// A corner handle sets one horizontal and one vertical bit together, so tests against this mask
// ask whether at least one edge is being dragged.
constexpr uint32_t kTsControlStateSizeMask = kTsControlStateSizeLeft | kTsControlStateSizeRight |
                                             kTsControlStateSizeTop | kTsControlStateSizeBottom;
// The bits describing a running edit action, cleared together when it ends. The pressed bit is
// separate: mdown and create set it, mup clears it.
constexpr uint32_t kTsControlStateEditMask = kTsControlStateCreating | kTsControlStateMoving | kTsControlStateSizeMask;
// The copy ink of drawing contexts.
constexpr uint8_t kTsEditInkCopy = 3;
// The look whose clone key is Option.
constexpr uint16_t kTsLookMacintosh = 4;

// Saturates instead of wrapping: a plain cast would turn 40000 into -25536 and throw the control
// to the other side of the card.
int16_t Clamp16(int32_t p_value)
{
    return int16_t(p_value < INT16_MIN ? INT16_MIN : p_value > INT16_MAX ? INT16_MAX : p_value);
}

uint16_t ClampSize(int32_t p_value)
{
    return uint16_t(p_value < 0 ? 0 : p_value > UINT16_MAX ? UINT16_MAX : p_value);
}

// The clamp comes first because TsU_snap works in place on a 16-bit value.
int32_t Snapped(int32_t p_value)
{
    int16_t t_value = Clamp16(p_value);
    TsU_snap(t_value);
    return t_value;
}

// A control without a stack counts as being under the browse tool, which makes mdown and mup
// decline the event.
uint32_t ToolFor(TsControl *p_control)
{
    TsStack *t_stack = TsStackFromObject(p_control->getstack());
    return t_stack != nullptr ? t_stack->gettool(p_control) : uint32_t(T_BROWSE);
}

// The pointer and the creation tools.
bool IsEditTool(uint32_t p_tool)
{
    switch (p_tool)
    {
    case T_POINTER:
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

// Whether the modifiers held ask a move to duplicate the selection: the
// clone key without the blocking keys.
bool CloneKeysHeld()
{
    // With the Macintosh look Option clones, blocked by Shift or Command; with other looks Command
    // clones, blocked by Shift or Option.
    uint16_t t_clone = Tslook == kTsLookMacintosh ? kTsModifierOption : kTsModifierCommand;
    uint16_t t_block = Tslook == kTsLookMacintosh ? uint16_t(kTsModifierShift | kTsModifierCommand)
                                                  : uint16_t(kTsModifierShift | kTsModifierOption);
    return (Tsmodifierstate & t_clone) != 0 && (Tsmodifierstate & t_block) == 0;
}
} // namespace

bool TsControl::mdown(uint16_t p_which)
{
    // A control already pressed declines a second press, so one action cannot be started on top of
    // another.
    if (p_which != 1 || !IsEditTool(ToolFor(this)) || getstate(kTsObjectStatePressed) != 0)
        return false;
    setstate(true, kTsObjectStatePressed);
    start(true);
    return true;
}

bool TsControl::mup(uint16_t p_which, bool p_release)
{
    if (p_which != 1 || !IsEditTool(ToolFor(this)) || getstate(kTsObjectStatePressed) == 0)
        return false;
    // Cleared before end, whose messages may delete the control; nothing here touches the object
    // afterwards.
    setstate(false, kTsObjectStatePressed);
    end(true, p_release);
    return true;
}

void TsControl::start(bool p_canclone)
{
    // The mouseDown handler may delete this control. The handle outlives it and tells whether
    // members may still be used after the send.
    TsObjectHandle *t_self = gethandle();
    if (t_self == nullptr)
        return;
    Exec_stat t_stat = TsObjectSendButton(this, TsM_mouse_down, 1);
    bool t_alive = t_self->Exists();
    t_self->Release();
    if (!t_alive)
        return;
    // ES_NORMAL means a handler dealt with the press, so no edit action starts. If that handler
    // exited to the top, the press goes on as if unhandled and the exit flag is reset.
    if (t_stat == ES_NORMAL && !Tsexitall)
        return;
    Tsexitall = false;

    TsStack *t_stack = TsStackFromObject(getstack());
    if (t_stack != nullptr)
        t_stack->kfocusset(nullptr);
    kunfocus();

    // Computed from the last pointer position, which must therefore be current. A result of 0 (the
    // body, or a locked control) leads to a move instead of a resize.
    uint32_t t_edges = sizehandles();
    m_state |= t_edges;

    bool t_shift = (Tsmodifierstate & kTsModifierShift) != 0;
    if (getstate(kTsObjectStateSelected) != 0)
    {
        // Shift on the body of a selected control takes it out of the selection; Shift on a handle
        // falls through, since there it means a resize that keeps the ratio.
        if (t_shift && t_edges == 0)
        {
            Tsselected->remove(this, true);
            return;
        }
        Tsselected->top(this);
    }
    else if (t_shift)
        Tsselected->add(this, true);
    else
        Tsselected->replace(this);

    // The button may have come up while the handler ran. The edge bits set above are then dropped,
    // or the control would go on being sized with no button down.
    if (Tsbuttonstate == 0)
    {
        setstate(false, kTsControlStateEditMask);
        return;
    }
    if (getstate(kTsControlStateSizeMask) != 0)
        markpropertychange(kTsObjectAuxFlagResizeStarted);
    // create stops here: a control being drawn has no earlier rectangle to restore, and its edge
    // bits are already set.
    if (!p_canclone)
        return;
    if (getstate(kTsControlStateSizeMask) != 0)
    {
        // The previous undo record is discarded before the rectangle from before the resize is
        // saved.
        Tsundos->freestate();
        Ustruct t_undo = {};
        t_undo.type = kTsUndoSize;
        t_undo.ud.rect = m_rect;
        Tsundos->savestate(this, t_undo);
        // Height over width, so 200 by 100 gives 0.5; the test avoids dividing by a zero width.
        aspect = m_rect.width == 0 ? 0.0 : double(m_rect.height) / double(m_rect.width);
    }
    else
    {
        m_state |= kTsControlStateMoving;
        Tsselected->startmove(m_last_mouse_x, m_last_mouse_y, CloneKeysHeld());
    }
}

// Works from the current rectangle at each step, in 32 bits until the end. The edge opposite the
// dragged one is the anchor: moving the left or top edge changes both position and size. Left wins
// over right, and top over bottom, should both bits be set.
void TsControl::continuesize(int32_t p_x, int32_t p_y)
{
    const int32_t t_min = Tsminsize;
    int32_t t_x0 = m_rect.x, t_y0 = m_rect.y, t_w = m_rect.width, t_h = m_rect.height;
    int32_t t_left = t_x0, t_top = t_y0, t_width = t_w, t_height = t_h;
    bool t_drag_left = getstate(kTsControlStateSizeLeft) != 0;
    bool t_drag_right = !t_drag_left && getstate(kTsControlStateSizeRight) != 0;
    bool t_drag_top = getstate(kTsControlStateSizeTop) != 0;
    bool t_drag_bottom = !t_drag_top && getstate(kTsControlStateSizeBottom) != 0;

    if (t_drag_left)
    {
        int32_t t_nx = Snapped(p_x - xoffset);
        // Keeps the least width without moving the right edge: with x 100, width 50 and a least
        // size of 8, the left edge stops at 142.
        if (t_nx > t_x0 + t_w - t_min)
            t_nx = t_x0 + t_w - t_min;
        t_left = t_nx;
        t_width = t_x0 + t_w - t_nx;
    }
    else if (t_drag_right)
    {
        int32_t t_nr = Snapped(p_x + xoffset);
        t_width = t_nr - t_left;
        if (t_width < t_min)
            t_width = t_min;
    }
    if (t_drag_top)
    {
        int32_t t_ny = Snapped(p_y - yoffset);
        if (t_ny > t_y0 + t_h - t_min)
            t_ny = t_y0 + t_h - t_min;
        t_top = t_ny;
        t_height = t_y0 + t_h - t_ny;
    }
    else if (t_drag_bottom)
    {
        int32_t t_nb = Snapped(p_y + yoffset);
        t_height = t_nb - t_top;
        if (t_height < t_min)
            t_height = t_min;
    }

    if ((Tsmodifierstate & kTsModifierShift) != 0)
    {
        // The ratio at the start of the resize is kept; a zero width keeps
        // the height as it is.
        if (t_width != 0 && double(t_height) / double(t_width) > aspect)
        {
            int32_t t_new = int32_t(t_width * aspect);
            if (t_drag_top)
                t_top += t_height - t_new;
            t_height = t_new;
        }
        else if (aspect != 0.0)
        {
            int32_t t_new = int32_t(t_height / aspect);
            if (t_drag_left)
                t_left += t_width - t_new;
            t_width = t_new;
        }
    }
    else if ((Tsmodifierstate & kTsModifierOption) != 0)
    {
        // The longer side is cut to the shorter one, again keeping the undragged edge in place.
        if (t_width > t_height)
        {
            if (t_drag_left)
                t_left += t_width - t_height;
            t_width = t_height;
        }
        else if (t_height > t_width)
        {
            if (t_drag_top)
                t_top += t_height - t_width;
            t_height = t_width;
        }
    }

    setlastmouse(Clamp16(p_x), Clamp16(p_y));

    // Crossing over: the opposite edge is dragged from now on.
    if (t_drag_right && t_left > p_x)
    {
        m_state = (m_state & ~kTsControlStateSizeRight) | kTsControlStateSizeLeft;
        t_left -= t_min;
        fliph();
    }
    else if (t_drag_left && p_x > t_left + t_width)
    {
        m_state = (m_state & ~kTsControlStateSizeLeft) | kTsControlStateSizeRight;
        t_left += t_min;
        fliph();
    }
    if (t_drag_bottom && t_top > p_y)
    {
        m_state = (m_state & ~kTsControlStateSizeBottom) | kTsControlStateSizeTop;
        t_top -= t_min;
        flipv();
    }
    else if (t_drag_top && p_y > t_top + t_height)
    {
        m_state = (m_state & ~kTsControlStateSizeTop) | kTsControlStateSizeBottom;
        t_top += t_min;
        flipv();
    }

    if (Tsobjectinputsettings.iscentered())
    {
        // The undragged side moves out by the same amount. For x 100 and width 50, dragging the
        // right edge out by 10 gives x 90 and width 70, so the centre stays at 125.
        if (t_left == t_x0)
            t_left = t_x0 - (t_width - t_w);
        t_width += t_x0 - t_left;
        if (t_top == t_y0)
            t_top = t_y0 - (t_height - t_h);
        t_height += t_y0 - t_top;
    }

    TsRectangle t_rect = {Clamp16(t_left), Clamp16(t_top), ClampSize(t_width), ClampSize(t_height)};
    layer_setrect(t_rect, true);
    // Comes after the new rectangle is set, because the enclosing group fits itself to it.
    resizeparent();
}

void TsControl::end(bool p_send, bool p_release)
{
    // The action is remembered here because its bits are cleared before any message is sent, so
    // handlers find the control out of edit mode.
    uint32_t t_old = m_state;
    setstate(false, kTsControlStateEditMask);
    TsObjectHandle *t_self = gethandle();
    if (t_self == nullptr)
        return;
    if ((t_old & kTsControlStateMoving) != 0)
    {
        if (Tsselected->endmove())
            message(TsM_move_control);
    }
    else if ((t_old & kTsControlStateCreating) != 0)
        newmessage();
    else if ((t_old & kTsControlStateSizeMask) != 0)
        message(TsM_resize_control);
    bool t_alive = t_self->Exists();
    t_self->Release();
    if (!t_alive)
        return;
    layer_redrawall();
    if (p_send)
    {
        // A fresh handle guards the second send, whose handler may also delete the control.
        t_self = gethandle();
        if (t_self == nullptr)
            return;
        TsObjectSendButton(this, p_release ? TsM_mouse_release : TsM_mouse_up, 1);
        t_alive = t_self->Exists();
        t_self->Release();
        if (!t_alive)
            return;
    }
    if ((t_old & kTsControlStateSizeMask) != 0)
        markpropertychange(kTsObjectAuxFlagResizeEnded);
}

void TsControl::create(int32_t p_x, int32_t p_y)
{
    int16_t t_x = Clamp16(p_x), t_y = Clamp16(p_y);
    TsU_snap(t_x);
    TsU_snap(t_y);
    setrect(TsRectangle{t_x, t_y, Tsminsize, Tsminsize});
    // The last pixel of the new square, its bottom right corner, so that sizehandles in start can
    // pick that corner for dragging.
    setlastmouse(Clamp16(t_x + Tsminsize - 1), Clamp16(t_y + Tsminsize - 1));
    setstate(true, kTsControlStateCreating | kTsObjectStatePressed);
    TsObjectHandle *t_self = gethandle();
    if (t_self == nullptr)
        return;
    // start sends mouseDown, whose handler may delete the new control; hence the check before
    // mfocus.
    start(false);
    bool t_alive = t_self->Exists();
    t_self->Release();
    if (t_alive)
        mfocus(t_x, t_y);
}

void TsControl::select()
{
    setstate(true, kTsObjectStateSelected);
    kunfocus();
    // Set before the redraw so that the layer attributes are worked out anew for the changed
    // selection; the layer id is kept.
    m_layer_attrs |= kTsLayerAttrsRecompute;
    layer_redrawall();
}

void TsControl::deselect()
{
    // An unselected control returns early, keeping its edit bits and skipping the redraw.
    if (getstate(kTsObjectStateSelected) == 0)
        return;
    setstate(false, kTsObjectStateSelected | kTsControlStateEditMask);
    m_layer_attrs |= kTsLayerAttrsRecompute;
    layer_redrawall();
}

void TsControl::drawselected(TsContext *p_context)
{
    if (p_context == nullptr)
        return;
    bool t_locked = !moveable();
    p_context->setopacity(255);
    p_context->setfunction(kTsEditInkCopy);
    p_context->setfillstyle(t_locked ? kTsContextFillStyleStippled : kTsContextFillStyleSolid, nullptr, 0, 0);
    p_context->setforeground(Tsobjectinputsettings.selectioncolor());
    TsRectangle t_rects[8];
    sizerects(t_rects);
    for (const TsRectangle &t_rect : t_rects)
        p_context->fillrect(t_rect);
    // Puts the solid fill back so that later drawing in this context is not stippled; the ink,
    // opacity and colour stay as set here.
    if (t_locked)
        p_context->setfillstyle(kTsContextFillStyleSolid, nullptr, 0, 0);
}
