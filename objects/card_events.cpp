// How a card routes the pointer and the keys its stack hands it: the
// topmost control under the pointer that takes it (groups descend to their
// children), the control with the keyboard focus found by tabbing through
// the layers, and the card's own script messages when no control takes an
// event; the rubber band of the pointer tool and the idle timer that
// repeats mouseStillDown.

#include "objects/card.h"

#include "objects/control.h"
#include "objects/group.h"
#include "objects/hooks.h"
#include "objects/input_events.h"
#include "objects/names.h"
#include "objects/object_globals.h"
#include "objects/selection.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "objects/tooltip.h"
#include "script/globals.h"
#include "script/tools.h"

#include <algorithm>

namespace
{
// Card state bits: the pointer is inside the card; a rubber band is drawn.
constexpr uint32_t kTsCardStateMouseInside = 0x8000;
// The mask spans four bits: setstate writes them together, and readers compare getstate with zero,
// so a band counts as drawn if at least one bit is set.
constexpr uint32_t kTsCardStateSelecting = 0xF00;

// The rubber band: its rectangle and where it started.
TsRectangle s_selrect = {0, 0, 0, 0};
int16_t s_startx = 0;
int16_t s_starty = 0;
// Whether the rubber band has changed the selection (objectSelectionStarted
// was sent).
bool s_selectionstarted = false;

// How often a search under the pointer starts again from the top.
constexpr uint32_t kTsCardSearchRestarts = 64;

// Whether [p_entry] is still in the layer list [p_layers].
bool HasEntry(TsObjptr *p_layers, TsObjptr *p_entry)
{
    // The list is a ring, so the walk ends on coming back to its head. The entry is compared by
    // address and not dereferenced, so a pointer to an entry that has since been removed may be
    // passed in.
    if (p_layers == nullptr)
        return false;
    TsObjptr *t_entry = p_layers;
    do
    {
        if (t_entry == p_entry)
            return true;
        t_entry = t_entry->next();
    } while (t_entry != p_layers);
    return false;
}

bool ButtonDown(uint16_t p_which)
{
    // Button n lives in bit n - 1, so button 3 tests mask 4. The range check comes first to keep
    // the shift count between 0 and 15; button 0 or 17 simply reads as not down.
    return p_which >= 1 && p_which <= 16 && (Tsbuttonstate & (1u << (p_which - 1))) != 0;
}

uint32_t ToolOf(TsCard *p_card, TsObject *p_object)
{
    // A card without a stack has no tool to ask for, so it behaves as under the browse tool.
    TsStack *t_stack = p_card->getcardstack();
    return t_stack != nullptr ? t_stack->gettool(p_object) : uint32_t(T_BROWSE);
}

bool IsGroup(TsControl *p_control)
{
    return p_control != nullptr && p_control->gettype() == kTsObjectTypeGroup;
}

// The first control that is not a group down the chain of mouse-focused
// controls from [p_control].
TsControl *FirstNonGroup(TsControl *p_control)
{
    // Null is a normal result: a group with no mouse-focused child ends the loop with nullptr, so
    // callers must test for it.
    while (IsGroup(p_control))
        p_control = static_cast<TsGroup *>(p_control)->getmfocusedchild();
    return p_control;
}

// Runs [p_call] with messages locked, restoring the lock after.
template <typename F>
void WithMessagesLocked(F p_call)
{
    // The former value is put back instead of false, so a call made while messages are already
    // locked does not unlock them for its caller.
    bool t_old = Tslockmessages;
    Tslockmessages = true;
    p_call();
    Tslockmessages = t_old;
}

TsRectangle SpanRect(int32_t p_x1, int32_t p_y1, int32_t p_x2, int32_t p_y2)
{
    // The two corners may come in either order. From (50, 40) to (20, 40) gives left 20, top 40,
    // width 30, and a height of 0 that is raised to 1, so the rectangle is not empty.
    int32_t t_left = p_x1 < p_x2 ? p_x1 : p_x2;
    int32_t t_top = p_y1 < p_y2 ? p_y1 : p_y2;
    int32_t t_width = p_x1 < p_x2 ? p_x2 - p_x1 : p_x1 - p_x2;
    int32_t t_height = p_y1 < p_y2 ? p_y2 - p_y1 : p_y1 - p_y2;
    return TsRectangle{int16_t(t_left), int16_t(t_top), uint16_t(t_width == 0 ? 1 : t_width),
                       uint16_t(t_height == 0 ? 1 : t_height)};
}

bool InRect(const TsRectangle &p_rect, int32_t p_x, int32_t p_y)
{
    // The right and bottom edges are exclusive: x 10 with width 5 covers 10 to 14. The sums are
    // made in 32 bits so that an edge beyond the 16-bit range does not wrap.
    return p_x >= p_rect.x && p_x < p_rect.x + int32_t(p_rect.width) && p_y >= p_rect.y &&
           p_y < p_rect.y + int32_t(p_rect.height);
}

void TooltipMouseMove(int32_t p_x, int32_t p_y, TsCard *p_card)
{
    if (Tstooltip != nullptr)
        Tstooltip->mousemove(p_x, p_y, p_card);
}

void TooltipClear()
{
    if (Tstooltip != nullptr)
        Tstooltip->cleartip();
}

void TooltipClose()
{
    if (Tstooltip != nullptr)
        Tstooltip->closetip();
}

void FocusGained(TsCard *p_card, TsObjptr *p_entry)
{
    if (Tsobjectinputhooks.controlgainedfocus != nullptr)
        Tsobjectinputhooks.controlgainedfocus(p_card->getcardstack(), p_entry->getid());
}

void FocusLost(TsCard *p_card, TsObjptr *p_entry)
{
    if (Tsobjectinputhooks.controllostfocus != nullptr)
        Tsobjectinputhooks.controllostfocus(p_card->getcardstack(), p_entry->getid());
}
} // namespace

// [SECTION] The pointer

bool TsCard::mfocus(int32_t p_x, int32_t p_y)
{
    if (!m_mousegrabbed)
        TooltipMouseMove(p_x, p_y, this);
    // During a grab the pointer counts as inside wherever it is, so that mup still reports a
    // release made beyond the card's edge.
    setstate(m_mousegrabbed || InRect(m_rect, p_x, p_y), kTsCardStateMouseInside);

    TsNameRef t_move = TsObjectInputIsDragTarget() ? TsM_drag_move : TsM_mouse_move;
    if (m_layers == nullptr)
    {
        message_with_args(t_move, p_x, p_y);
        m_mfocused = nullptr;
        return false;
    }

    // While a button is held, the control that was pressed gets the movement first, wherever the
    // pointer is. If it declines and neither grab nor focus was dropped by its handlers, it is
    // offered the move once more; m_mfocused is read again because the first call may have changed
    // it.
    if (m_mousegrabbed && m_mfocused != nullptr)
    {
        TsControl *t_control = m_mfocused->getref();
        if (t_control != nullptr && t_control->mfocus(p_x, p_y))
            return true;
        if (m_mousegrabbed && m_mfocused != nullptr && (t_control = m_mfocused->getref()) != nullptr)
            t_control->mfocus(p_x, p_y);
    }
    else if (m_mousegrabbed)
    {
        if (getstate(kTsCardStateSelecting) != 0)
        {
            // The rubber band follows the pointer; which controls it takes
            // in is the selection's business, once there is one.
            s_selrect = SpanRect(s_startx, s_starty, p_x, p_y);
        }
        // A grab with no focused control means the card itself was pressed. Returning here keeps
        // controls the pointer passes over from taking the focus in mid-drag.
        message_with_args(TsM_mouse_move, p_x, p_y);
        return true;
    }

    // Reached without a grab, or when the grabbed control declined the move; from here on the
    // control under the pointer is searched for afresh.
    m_mousegrabbed = false;
    // The entry before the head of the ring is the last one, which is the topmost layer, so the
    // walk runs backwards from there down to m_layers.
    TsObjptr *t_entry = m_layers->prev();
    // Each declining focused control restarts the search from the top, as
    // does a layer list the handlers changed under the walk; both are
    // bounded.
    uint32_t t_restarts = 0;
    for (;;)
    {
        TsControl *t_control = t_entry->getref();
        // The change count is taken before the call because mfocus can run scripts that add or
        // remove layers. Comparing it afterwards avoids walking the list when nothing was changed.
        unsigned t_changes = TsDLlist::changes;
        bool t_took = t_control != nullptr && t_control->mfocus(p_x, p_y);
        // If the entry left the list, neither it nor its control may be used any more, even if the
        // control took the event. The search starts again at the new top, up to 64 times, and then
        // falls through to the card's own message.
        if (TsDLlist::changes != t_changes && !HasEntry(m_layers, t_entry))
        {
            if (m_layers == nullptr || t_restarts++ >= kTsCardSearchRestarts)
                break;
            t_entry = m_layers->prev();
            continue;
        }
        if (t_took)
        {
            TsObjptr *t_old = m_mfocused;
            if (t_old != t_entry)
            {
                // The new entry is stored before the old control is told it lost the pointer, so
                // handlers run by munfocus already see the new focus.
                m_mfocused = t_entry;
                TsControl *t_old_control = t_old != nullptr ? t_old->getref() : nullptr;
                if (t_old_control != nullptr)
                    t_old_control->munfocus();
            }
            else
                return true;
            // Entering applies to plain controls; a group is left out here. The handlers run by
            // enter may move the focus or replace the control, so the move is repeated only if
            // both are still as they were.
            if (!IsGroup(t_control))
            {
                t_control->enter();
                if (m_mfocused == t_entry && t_entry->getref() == t_control)
                    t_control->mfocus(p_x, p_y);
            }
            return true;
        }
        // The focused control no longer takes the pointer, so it has to be told. A group whose
        // child focus is already gone just has its mouse focus cleared; others get munfocus. Those
        // calls may alter the layers, hence the fresh start from the top. Once the restart limit
        // is used up, the walk goes on downwards instead.
        if (t_entry == m_mfocused && t_restarts++ < kTsCardSearchRestarts)
        {
            if (IsGroup(t_control) && static_cast<TsGroup *>(t_control)->getmfocusedchild() == nullptr)
                static_cast<TsGroup *>(t_control)->clearmfocus();
            else if (t_control != nullptr)
                t_control->munfocus();
            m_mfocused = nullptr;
            if (m_layers == nullptr)
                break;
            t_entry = m_layers->prev();
            continue;
        }
        // The head is tested after it has been offered the event, so the bottom layer is searched
        // as well.
        if (t_entry == m_layers)
            break;
        t_entry = t_entry->prev();
    }
    TooltipClear();
    message_with_args(t_move, p_x, p_y);
    return false;
}

bool TsCard::mdown(uint16_t p_which)
{
    TooltipClose();
    Tsclickfield = nullptr;
    // The grab is set before a handler runs, so that moves arriving meanwhile go to the pressed
    // control. It lasts until mup, or until mfocus finds that the control declines.
    m_mousegrabbed = true;
    TsControl *t_focused = m_mfocused != nullptr ? m_mfocused->getref() : nullptr;
    if (t_focused != nullptr)
    {
        // The repeat timer goes to the innermost focused control, not to the group around it, and
        // is started only if that control handles mouseStillDown.
        TsControl *t_target = FirstNonGroup(t_focused);
        if (t_target != nullptr && t_target->handlesmessage(TsM_mouse_still_down))
            TsObjectInputAddTimer(t_target, TsM_idle, Tsobjectinputsettings.idlerate());
        // The card's script gets the press when the control declines it, but under another tool
        // than browse a declined press is dropped.
        if (!t_focused->mdown(p_which) && ToolOf(this, t_focused) == T_BROWSE)
            TsObjectSendButton(this, TsM_mouse_down, 1);
        // A handler can run long enough for the user to let go. The grab would then stay on with
        // no release to end it, so the code below delivers one itself.
        if (ButtonDown(p_which))
            return true;
        // The button went up while the handlers ran: the release is taken
        // here without a second script message.
        WithMessagesLocked([&] {
            // mup passes the release to the focused control and ends the grab. If that returns
            // false, the control is tried again, with the focus looked up anew since the first
            // call may have cleared it.
            if (!mup(p_which, false) && m_mfocused != nullptr && m_mfocused->getref() != nullptr)
                m_mfocused->getref()->mup(p_which, false);
        });
        return true;
    }

    if (handlesmessage(TsM_mouse_still_down))
        TsObjectInputAddTimer(this, TsM_idle, Tsobjectinputsettings.idlerate());
    // Buttons 2 and 3 send their message whatever the tool is and return false. Buttons above 3
    // are taken without a message.
    if (p_which == 2 || p_which == 3)
    {
        TsObjectSendButton(this, TsM_mouse_down, p_which);
        return false;
    }
    if (p_which != 1)
        return true;

    switch (ToolOf(this, this))
    {
    case T_BROWSE:
    {
        TsStack *t_stack = getcardstack();
        if (Tsobjectinputhooks.ensureinputfocus != nullptr && t_stack != nullptr)
            Tsobjectinputhooks.ensureinputfocus(t_stack);
        // A click on the bare card takes the keyboard focus away from its control before the
        // script sees mouseDown. kunfocus remembers the entry, so a later kfocus can bring it
        // back.
        kunfocus();
        TsObjectSendButton(this, TsM_mouse_down, 1);
        if (!ButtonDown(1))
            WithMessagesLocked([&] { mup(1, false); });
        return true;
    }
    case T_POINTER:
    {
        Exec_stat t_stat = TsObjectSendButton(this, TsM_mouse_down, 1);
        // The rubber band starts only if the message did not end with ES_NORMAL, or if the script
        // asked to exit; a handler that finishes normally thus keeps the band from starting. The
        // exit flag is used up here so that it does not stop later scripts.
        if (t_stat != ES_NORMAL || Tsexitall)
        {
            Tsexitall = false;
            // Shift keeps the present selection, so the band can add to it.
            if ((Tsmodifierstate & kTsModifierShift) == 0)
                Tsselected->clear(false);
            setstate(true, kTsCardStateSelecting);
            s_startx = Tsmousex;
            s_starty = Tsmousey;
            s_selrect = TsRectangle{Tsmousex, Tsmousey, 1, 1};
        }
        return true;
    }
    case T_HELP:
        return true;
    case T_DROPPER:
        return pickcolor();
    case T_BUTTON:
    case T_FIELD:
    case T_GRAPHIC:
    case T_IMAGE:
    case T_SCROLLBAR:
    case T_PLAYER:
        return createcontrol(ToolOf(this, this));
    case T_BRUSH:
    case T_BUCKET:
    case T_CURVE:
    case T_LINE:
    case T_OVAL:
    case T_PENCIL:
    case T_POLYGON:
    case T_RECTANGLE:
    case T_REGULAR_POLYGON:
    case T_ROUND_RECT:
    case T_SPRAY:
    case T_TEXT:
        return createpaintimage(p_which);
    default:
        return false;
    }
}

bool TsCard::pickcolor()
{
    // The pixel under the pointer in the card's window becomes the pen (or,
    // with the command key, the brush) colour.
    TsStack *t_stack = getcardstack();
    if (Tsobjectinputhooks.dropper == nullptr || t_stack == nullptr)
        return true;
    // The pointer's y is in card coordinates while the dropper reads the window, so the scroll is
    // taken off: y 120 with a scroll of 40 reads window row 80. The clamp guards the narrowing to
    // 16 bits.
    int32_t t_y = int32_t(Tsmousey) - t_stack->getscroll();
    if (Tsobjectinputhooks.dropper(t_stack->getwindow(), Tsmousex, int16_t(std::clamp<int32_t>(t_y, INT16_MIN, INT16_MAX))))
        message(TsM_color_changed);
    return true;
}

bool TsCard::mup(uint16_t p_which, bool p_release)
{
    TsControl *t_focused = m_mfocused != nullptr ? m_mfocused->getref() : nullptr;
    if (t_focused != nullptr)
    {
        // The grab ends before the control's handlers run, so a move arriving while they run is
        // searched for normally.
        m_mousegrabbed = false;
        return t_focused->mup(p_which, p_release);
    }
    // A release outside the card is dropped without a message, unless a rubber band is being
    // drawn, which must still be ended below.
    if (getstate(kTsCardStateMouseInside) == 0 && getstate(kTsCardStateSelecting) == 0)
    {
        m_mousegrabbed = false;
        return false;
    }
    TsNameRef t_name = p_release ? TsM_mouse_release : TsM_mouse_up;
    if (p_which == 2 || p_which == 3)
        TsObjectSendButton(this, t_name, p_which);
    else if (p_which == 1)
    {
        if (getstate(kTsCardStateSelecting) != 0)
        {
            setstate(false, kTsCardStateSelecting);
            if (s_selectionstarted)
            {
                s_selectionstarted = false;
                message(TsM_object_selection_ended);
            }
        }
        // The tool is asked for only now because the message above may have changed it. Under
        // tools other than browse, pointer and help, the release sends nothing.
        uint32_t t_tool = ToolOf(this, this);
        if (t_tool == T_BROWSE || t_tool == T_POINTER)
            TsObjectSendButton(this, t_name, 1);
        else if (t_tool == T_HELP)
            help();
    }
    m_mousegrabbed = false;
    return true;
}

bool TsCard::doubledown(uint16_t p_which)
{
    TsControl *t_focused = m_mfocused != nullptr ? m_mfocused->getref() : nullptr;
    if (t_focused != nullptr)
    {
        // The grab is set only when a control has the pointer; doubleup clears it in the same
        // case, so the two must stay paired.
        m_mousegrabbed = true;
        if (!t_focused->doubledown(p_which) && ToolOf(this, t_focused) == T_BROWSE)
            TsObjectSendButton(this, TsM_mouse_double_down, 1);
        if (ButtonDown(p_which))
            return true;
        // As in mdown, a button released while the handlers ran is answered here with messages
        // locked, so the control and the grab do not wait for a release that has already happened.
        WithMessagesLocked([&] {
            if (!doubleup(p_which) && m_mfocused != nullptr && m_mfocused->getref() != nullptr)
                m_mfocused->getref()->doubleup(p_which);
        });
        return true;
    }
    if (p_which == 2 || p_which == 3)
        TsObjectSendButton(this, TsM_mouse_double_down, p_which);
    else if (p_which == 1)
    {
        uint32_t t_tool = ToolOf(this, this);
        if (t_tool == T_BROWSE || t_tool == T_POINTER)
            TsObjectSendButton(this, TsM_mouse_double_down, 1);
    }
    return true;
}

bool TsCard::doubleup(uint16_t p_which)
{
    TsControl *t_focused = m_mfocused != nullptr ? m_mfocused->getref() : nullptr;
    if (t_focused != nullptr)
    {
        m_mousegrabbed = false;
        return t_focused->doubleup(p_which);
    }
    if (p_which == 2 || p_which == 3)
        TsObjectSendButton(this, TsM_mouse_double_up, p_which);
    else if (p_which == 1)
    {
        uint32_t t_tool = ToolOf(this, this);
        if (t_tool == T_POINTER)
        {
            // Under the pointer tool a double click first drops the keyboard focus. With the
            // option key it then opens the script and sends no mouseDoubleUp; otherwise the card
            // replaces the whole selection before the message goes out.
            kfocusset(nullptr);
            if ((Tsmodifierstate & kTsModifierOption) != 0)
            {
                editscript(nullptr);
                return true;
            }
            Tsselected->clear(false);
            Tsselected->add(this, true);
            TsObjectSendButton(this, TsM_mouse_double_up, 1);
        }
        else if (t_tool == T_BROWSE)
            TsObjectSendButton(this, TsM_mouse_double_up, 1);
    }
    return true;
}

void TsCard::mdrag()
{
    // A drag exists only between a press and its release, and only for the browse tool; the tool
    // is the card's, not that of the focused control.
    if (!m_mousegrabbed || ToolOf(this, this) != T_BROWSE)
        return;
    TsControl *t_focused = m_mfocused != nullptr ? m_mfocused->getref() : nullptr;
    if (t_focused != nullptr)
        t_focused->mdrag();
    else
        TsObject::mdrag();
}

void TsCard::munfocus()
{
    TooltipClear();
    setstate(false, kTsCardStateMouseInside);
    TsControl *t_focused = m_mfocused != nullptr ? m_mfocused->getref() : nullptr;
    // Either the control or the card hears of the leave, not both. During a grab the control keeps
    // the focus, so that it still gets the release, and the card sends the message. The focus is
    // cleared before munfocus so that handlers do not find the old control still focused.
    if (t_focused != nullptr && !m_mousegrabbed)
    {
        m_mfocused = nullptr;
        t_focused->munfocus();
    }
    else
        message(TsObjectInputIsDragTarget() ? TsM_drag_leave : TsM_mouse_leave);
}

void TsCard::mfocustake(TsControl *p_control)
{
    // The control must not be null, as it is used below even if no layer entry is found for it.
    // munfocus comes before the assignment because it clears m_mfocused itself.
    TsObjptr *t_entry = getobjptrforcontrol(p_control);
    if (t_entry == nullptr)
        munfocus();
    else if (t_entry != m_mfocused)
    {
        munfocus();
        m_mfocused = t_entry;
    }
    // The control is handed the present pointer position at once, without waiting for the next
    // movement.
    p_control->mfocus(Tsmousex, Tsmousey);
}

void TsCard::timer(TsNameRef p_name, TsParameter *p_params)
{
    if (!TsNameIsEqualTo(p_name, TsM_idle, kTsUnicodeCompareOptionCaseless))
    {
        TsObject::timer(p_name, p_params);
        return;
    }
    // The timer is not renewed for a closed card, so its idle cycle ends here.
    if (getopencount() == 0)
        return;
    uint32_t t_tool = ToolOf(this, this);
    bool t_stilldown_sent = false;
    // The card repeats mouseStillDown only for a press of its own; with a focused control, mdown
    // gave the timer to that control. Any held button will do.
    if (m_mfocused == nullptr && Tsbuttonstate != 0 && t_tool == T_BROWSE)
    {
        // An error ends the cycle: the timer is not renewed, so a failing handler does not report
        // again on each tick.
        if (message(TsM_mouse_still_down, p_params, true, true, false) == ES_ERROR)
        {
            senderror();
            return;
        }
        t_stilldown_sent = true;
    }
    if ((gethandlerbits() & kTsHandlerBitIdle) != 0 && t_tool == T_BROWSE)
    {
        if (message(TsM_idle, p_params, true, true, false) != ES_ERROR)
        {
            TsObjectInputAddTimer(this, TsM_idle, Tsobjectinputsettings.idlerate());
            return;
        }
        senderror();
    }
    // Without an idle handler the timer goes on only while mouseStillDown is being sent. The first
    // tick after the release sends nothing and lets it lapse.
    if (t_stilldown_sent)
        TsObjectInputAddTimer(this, TsM_idle, Tsobjectinputsettings.idlerate());
}

TsControl *TsCard::getmfocused()
{
    return FirstNonGroup(m_mfocused != nullptr ? m_mfocused->getref() : nullptr);
}

TsControl *TsCard::getmousecontrolofmousestack()
{
    TsStack *t_stack = TsStackFromObject(Tsmousestackptr);
    TsCard *t_card = t_stack != nullptr ? t_stack->getcurcard() : nullptr;
    if (t_card == nullptr)
        return nullptr;
    TsControl *t_control = t_card->getmfocused();
    if (t_control != nullptr)
        return t_control;
    // The pointer's card may have no focused control while the global one still names a control.
    // It is accepted only if the card is among its owners or has a layer entry for it, so a
    // control of another card is not returned.
    TsControl *t_focused = TsControl::focused;
    if (t_focused == nullptr)
        return nullptr;
    // The control the pointer is over, when it lies on that card.
    for (TsObject *t_owner = t_focused->getparent(); t_owner != nullptr; t_owner = t_owner->getparent())
        if (t_owner == t_card)
            return t_focused;
    return t_card->getobjptrforcontrol(t_focused) != nullptr ? t_focused : nullptr;
}

// [SECTION] The keyboard focus

void TsCard::kfocus()
{
    // A card that regains the focus goes back to the control that had it when kunfocus ran. With
    // nothing to restore, the first control that accepts is taken.
    if (m_lastkfocused != nullptr && m_kfocused == nullptr)
    {
        m_kfocused = m_lastkfocused;
        TsControl *t_control = m_kfocused->getref();
        if (t_control != nullptr)
            t_control->kfocus();
    }
    if (m_kfocused == nullptr)
        kfocusnext(true);
}

void TsCard::kunfocus()
{
    if (m_kfocused != nullptr)
    {
        TsObjptr *t_entry = m_kfocused;
        // The entry is saved for kfocus, and m_kfocused is cleared before the control is told, so
        // its handlers see a card without a focus. If no control had the focus, the card itself
        // gets focusOut and there is nothing to restore.
        m_lastkfocused = t_entry;
        m_kfocused = nullptr;
        TsControl *t_control = t_entry->getref();
        if (t_control != nullptr)
            t_control->kunfocus();
        return;
    }
    message(TsM_focus_out);
    m_lastkfocused = nullptr;
}

// Steps 4 and 5 of Tab traversal: [p_entry] accepted the focus.
// (Settling the default button is the buttons' part.)
static bool TsCardTakeFocus(TsCard *p_card, TsObjptr *&x_kfocused, TsObjptr *&x_lastkfocused, TsObjptr *p_entry)
{
    // The two fields are passed by reference so that changes made by handlers during the calls
    // below show up here. When Tab moves within one group the entry stays the same: no loss is
    // reported, but the gain and kfocus are repeated.
    if (p_entry != x_kfocused)
    {
        TsObjptr *t_old = x_kfocused;
        x_lastkfocused = t_old;
        x_kfocused = nullptr;
        if (t_old != nullptr)
        {
            TsControl *t_old_control = t_old->getref();
            // (The active field's selection is the field's to remove.)
            FocusLost(p_card, t_old);
            if (t_old_control != nullptr)
                t_old_control->kunfocus();
            // The field was set to the old entry just above, so null means a handler changed it,
            // for instance through the card's own kunfocus, which clears it when no control is
            // focused. The focus change is then given up.
            if (x_lastkfocused == nullptr)
                return false;
        }
        // If a handler has already focused another entry, that choice stands, and the calls below
        // go to it instead of [p_entry].
        if (x_kfocused == nullptr)
            x_kfocused = p_entry;
    }
    FocusGained(p_card, x_kfocused);
    TsControl *t_control = x_kfocused->getref();
    if (t_control != nullptr)
        t_control->kfocus();
    return true;
}

bool TsCard::kfocusnext(bool p_top)
{
    if (getopencount() == 0)
        return false;
    if (m_layers == nullptr)
    {
        m_kfocused = m_lastkfocused = nullptr;
        return false;
    }
    m_defbutton = nullptr;
    // The search begins with the focused entry itself, so a group can step to its next child
    // before Tab leaves it. With layers A, B, C and the focus in B, the order is B, C, A.
    TsObjptr *t_start = (p_top || m_kfocused == nullptr) ? m_layers : m_kfocused;
    TsObjptr *t_entry = t_start;
    do
    {
        TsControl *t_control = t_entry->getref();
        if (t_control != nullptr && t_control->kfocusnext(p_top))
            return TsCardTakeFocus(this, m_kfocused, m_lastkfocused, t_entry);
        t_entry = t_entry->next();
    } while (t_entry != t_start);
    // The full circle found no taker, so the focused control is asked to begin again from its own
    // top. Failing that, the card itself takes the focus and says so with focusIn.
    if (m_kfocused != nullptr && m_kfocused->getref() != nullptr && m_kfocused->getref()->kfocusnext(true))
        return true;
    message(TsM_focus_in);
    return true;
}

bool TsCard::kfocusprev(bool p_bottom)
{
    if (getopencount() == 0)
        return false;
    if (m_layers == nullptr)
    {
        m_kfocused = m_lastkfocused = nullptr;
        return false;
    }
    m_defbutton = nullptr;
    // The mirror of kfocusnext: with layers A, B, C and the focus in B, the order is B, A, C, and
    // a fresh start begins at C, the last entry.
    TsObjptr *t_start = (p_bottom || m_kfocused == nullptr) ? m_layers->prev() : m_kfocused;
    TsObjptr *t_entry = t_start;
    do
    {
        TsControl *t_control = t_entry->getref();
        if (t_control != nullptr && t_control->kfocusprev(p_bottom))
            return TsCardTakeFocus(this, m_kfocused, m_lastkfocused, t_entry);
        t_entry = t_entry->prev();
    } while (t_entry != t_start);
    if (m_kfocused != nullptr && m_kfocused->getref() != nullptr)
        m_kfocused->getref()->kfocusprev(true);
    return true;
}

void TsCard::kfocusset(TsControl *p_control)
{
    if (m_layers == nullptr)
        return;
    if (m_kfocused != nullptr)
    {
        TsControl *t_old = m_kfocused->getref();
        // The comparison is with the layer's own control, so asking for a child of the focused
        // group counts as a change: the group loses the focus and gets it again below.
        if (t_old != p_control)
        {
            TsObjptr *t_entry = m_kfocused;
            FocusLost(this, t_entry);
            if (t_old != nullptr)
                t_old->kunfocus();
            // The focus is cleared only if the handlers left it alone. If they moved it, or if the
            // control had it already, the function returns just below and keeps what is there.
            if (m_kfocused == t_entry)
                m_kfocused = nullptr;
        }
        if (m_kfocused != nullptr)
            return;
    }
    m_defbutton = nullptr;
    TsObjptr *t_entry = m_layers;
    do
    {
        TsControl *t_control = t_entry->getref();
        // Each layer is asked in turn, so a group can accept on behalf of a child. A null control
        // matches nothing and leaves the card without a focus, which is how doubleup clears it.
        if (t_control != nullptr && p_control != nullptr && t_control->kfocusset(p_control))
        {
            m_kfocused = t_entry;
            FocusGained(this, t_entry);
            t_control->kfocus();
            return;
        }
        t_entry = t_entry->next();
    } while (t_entry != m_layers);
    m_kfocused = nullptr;
}

bool TsCard::kdown(TsStringRef p_text, uint32_t p_key)
{
    TooltipClose();
    TsControl *t_control = m_kfocused != nullptr ? m_kfocused->getref() : nullptr;
    // Keys go to the focused control only while its tool is browse; under an editing tool they go
    // to the card's own handling instead.
    if (t_control != nullptr && ToolOf(this, t_control) == T_BROWSE)
        return t_control->kdown(p_text, p_key);
    return TsObject::kdown(p_text, p_key);
}

bool TsCard::kup(TsStringRef p_text, uint32_t p_key)
{
    TsControl *t_control = m_kfocused != nullptr ? m_kfocused->getref() : nullptr;
    if (t_control != nullptr && ToolOf(this, t_control) == T_BROWSE)
        return t_control->kup(p_text, p_key);
    return TsObject::kup(p_text, p_key);
}
