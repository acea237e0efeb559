// How a group passes the pointer and the keys to its children: the topmost
// child under the pointer takes the move, a press and release go to that
// child, Tab walks the children and a tab group moves the focus with the
// arrow keys. The group's own scrollbars and the radio behaviour of its
// buttons come with those controls.

#include "objects/group.h"

#include "objects/card.h"
#include "objects/input_events.h"
#include "objects/names.h"
#include "objects/object_globals.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "script/tools.h"

namespace
{
// A group whose grouped controls the pointer tool does not select apart.
constexpr uint32_t kTsGroupFlagSelectGroup = 0x4000000;
// These bits go together when the pointer leaves: the group's own press and the marks of its two
// scrollbars. munfocus and clearmfocus both drop them in one step, so no part of a press stays
// behind.
constexpr uint32_t kTsGroupPressBits = kTsObjectStatePressed | kTsControlStateHScrollbar | kTsControlStateVScrollbar;

// A control without a stack counts as being under the browse tool, so it behaves as in normal use
// rather than as in editing.
uint32_t ToolOf(TsControl *p_control)
{
    TsStack *t_stack = TsStackFromObject(p_control->getstack());
    return t_stack != nullptr ? t_stack->gettool(p_control) : uint32_t(T_BROWSE);
}

bool IsGroup(TsControl *p_control)
{
    return p_control != nullptr && p_control->gettype() == kTsObjectTypeGroup;
}

// How often a search under the pointer starts again from the top child.
constexpr uint32_t kTsGroupSearchRestarts = 64;

// p_child is only compared, never read through, so the caller may ask about a child that a handler
// has already deleted. The ring has no end marker: the walk stops when it comes back to the head.
bool HasChild(TsControl *p_children, TsControl *p_child)
{
    if (p_children == nullptr)
        return false;
    TsControl *t_child = p_children;
    do
    {
        if (t_child == p_child)
            return true;
        t_child = static_cast<TsControl *>(t_child->next());
    } while (t_child != p_children);
    return false;
}
} // namespace

// Whether the pointer tool acts on the group itself rather than a child.
static bool TsGroupIsPointerTarget(TsGroup *p_group, TsControl *p_mfocused, uint32_t p_flags)
{
    if (ToolOf(p_group) != T_POINTER)
        return false;
    // A child gets the event only when one is under the pointer, grouped selection is on and the
    // flag is clear. If one of the three fails, the group itself is the target.
    return !(p_mfocused != nullptr && Tsobjectinputsettings.selectgrouped() &&
             (p_flags & kTsGroupFlagSelectGroup) == 0);
}

// Answers whether the group takes the pointer and keeps m_mfocused on the child that has it. The
// press and release methods below rely on that field and do no search of their own.
bool TsGroup::mfocus(int32_t p_x, int32_t p_y)
{
    if ((m_flags & kTsObjectFlagVisible) == 0 && !Tsshowinvisibles)
        return false;
    uint32_t t_tool = ToolOf(this);
    // Disabling shuts out the pointer only under the browse tool; with the other tools a disabled
    // group can still be hit and edited.
    if ((m_flags & kTsObjectFlagDisabled) != 0 && t_tool == T_BROWSE)
        return false;
    // While the group itself is being moved or resized its children are not searched, so the drag
    // cannot slip to a child that passes under the pointer.
    if (getstate(kTsControlStateMoving | kTsControlStateGrabbed | kTsControlStateSizeLeft | kTsControlStateSizeRight |
                 kTsControlStateSizeTop | kTsControlStateSizeBottom) != 0)
        return TsControl::mfocus(p_x, p_y);
    // Stored before the tool is looked at, because mup replays this position to the child and
    // radio tests it against the button's rectangle.
    setlastmouse(int16_t(p_x), int16_t(p_y));
    if (t_tool != T_BROWSE && t_tool != T_HELP && t_tool != T_POINTER)
        return TsControl::mfocus(p_x, p_y);
    // A child that was pressed keeps the pointer for as long as it accepts it, even with another
    // child on top. Its first refusal ends the grab and the normal search follows.
    if (m_mousegrabbed && m_mfocused != nullptr && m_mfocused->mfocus(p_x, p_y))
        return true;
    m_mousegrabbed = false;
    // Over one of the group's own scrollbars, or while one is pressed.
    if (sbfocus(p_x, p_y, m_hscrollbar, m_vscrollbar))
    {
        // The field is cleared before munfocus is called, so code run by that call finds no
        // focused child instead of the one being left.
        TsControl *t_old = m_mfocused;
        m_mfocused = nullptr;
        if (t_old != nullptr)
            t_old->munfocus();
        return true;
    }
    if (!TsControl::mfocus(p_x, p_y))
    {
        TsControl *t_old = m_mfocused;
        m_mfocused = nullptr;
        if (t_old != nullptr)
            t_old->munfocus();
        return false;
    }
    // Bounds the walk when handlers keep removing children: 64 removals each start it again, the
    // 65th ends it.
    uint32_t t_restarts = 0;
    if (m_controls != nullptr)
    {
        // The head of the ring is the bottom child, so the one before it is the topmost. The walk
        // goes down from there and ends after the head.
        TsControl *t_child = static_cast<TsControl *>(m_controls->prev());
        for (;;)
        {
            // The counter is read before the call because mfocus can run handlers. The ring is
            // searched only if the counter moved, and the walk restarts only if this child is
            // gone; other changes let it go on.
            unsigned t_changes = TsDLlist::changes;
            bool t_took = t_child->mfocus(p_x, p_y);
            // Handlers that changed the children start the walk again.
            if (TsDLlist::changes != t_changes && !HasChild(m_controls, t_child))
            {
                if (m_controls == nullptr || t_restarts++ >= kTsGroupSearchRestarts)
                    break;
                t_child = static_cast<TsControl *>(m_controls->prev());
                continue;
            }
            if (t_took)
            {
                // The new child is recorded before the old one is told to leave, so a leave
                // handler already sees the new state. If the child is the same, there is nothing
                // to enter or leave.
                TsControl *t_old = m_mfocused;
                if (t_old == t_child)
                    return true;
                m_mfocused = t_child;
                if (t_old != nullptr)
                    t_old->munfocus();
                // A nested group has run this same search on its own children, so it gets no
                // enter. For other controls enter may move the focus, hence the second test before
                // the position is sent again.
                if (!IsGroup(t_child))
                {
                    t_child->enter();
                    if (m_mfocused == t_child)
                        t_child->mfocus(p_x, p_y);
                }
                return true;
            }
            // The child that had the pointer has just refused it, so it is left before the
            // children below it are asked.
            if (t_child == m_mfocused)
            {
                m_mfocused = nullptr;
                t_child->munfocus();
            }
            if (t_child == m_controls)
                break;
            t_child = static_cast<TsControl *>(t_child->prev());
        }
    }
    // No child took the pointer. A selected group still claims it; otherwise the caller is told
    // that the group did not.
    return getstate(kTsObjectStateSelected) != 0;
}

// The leave goes to one place only: to the child that had the pointer, or as a message to the
// group when no child had it.
void TsGroup::munfocus()
{
    m_mousegrabbed = false;
    if (m_mfocused != nullptr)
    {
        TsControl *t_child = m_mfocused;
        m_mfocused = nullptr;
        setstate(false, kTsControlStateGrabbed);
        t_child->munfocus();
    }
    else
        message(TsM_mouse_leave);
    setstate(false, kTsGroupPressBits);
}

// Drops the pointer state without calling the child or sending a message, so no handler runs.
void TsGroup::clearmfocus()
{
    m_mousegrabbed = false;
    m_mfocused = nullptr;
    setstate(false, kTsGroupPressBits);
}

bool TsGroup::mdown(uint16_t p_which)
{
    if (TsGroupIsPointerTarget(this, m_mfocused, m_flags))
    {
        if (p_which == 1)
        {
            // A repeated press of button 1 before its release is swallowed without a second start.
            if (getstate(kTsObjectStatePressed) == 0)
            {
                setstate(true, kTsObjectStatePressed);
                start(true);
            }
        }
        else
            TsObjectSendButton(this, TsM_mouse_down, p_which);
        return true;
    }
    if (ToolOf(this) == T_BROWSE && sbdown(p_which, m_hscrollbar, m_vscrollbar))
        return true;
    if (m_mfocused == nullptr)
        return false;
    // The grab and the pressed bit are set before the child is called, so that they hold while its
    // handlers run. Both are taken back if the child refuses the press.
    m_mousegrabbed = true;
    setstate(true, kTsObjectStatePressed);
    if (m_mfocused->mdown(p_which))
        return true;
    m_mousegrabbed = false;
    setstate(false, kTsObjectStatePressed);
    return false;
}

bool TsGroup::mup(uint16_t p_which, bool p_release)
{
    // The group held the pointer itself, so the child may have missed the latest moves. It gets
    // the last position first, and since that call can clear m_mfocused, the field is tested again
    // before the release.
    if (getstate(kTsControlStateGrabbed) != 0)
    {
        setstate(false, kTsControlStateGrabbed | kTsObjectStatePressed);
        m_mousegrabbed = false;
        if (m_mfocused == nullptr)
            return false;
        m_mfocused->mfocus(m_last_mouse_x, m_last_mouse_y);
        return m_mfocused != nullptr && m_mfocused->mup(p_which, p_release);
    }
    if (sbup(p_which, m_hscrollbar, m_vscrollbar))
        return true;
    if (TsGroupIsPointerTarget(this, m_mfocused, m_flags))
    {
        if (p_which == 1)
        {
            // A release of button 1 counts only if the press was made here; the other buttons are
            // passed on without that check.
            bool t_was_pressed = getstate(kTsObjectStatePressed) != 0;
            setstate(false, kTsObjectStatePressed);
            if (t_was_pressed)
                end(true, p_release);
            return t_was_pressed;
        }
        TsObjectSendButton(this, p_release ? TsM_mouse_release : TsM_mouse_up, p_which);
        return true;
    }
    setstate(false, kTsObjectStatePressed);
    // While this is set, kfocusnext picks the released child at once instead of walking the ring.
    // Both ways out below must clear it, or a later Tab would land on the same child.
    m_pendingkfocused = m_mfocused;
    // The radio rule runs before the release, for the button pressed with
    // the pointer still inside, and after it, for the hilite it settled.
    bool t_radio = ToolOf(this) != T_POINTER;
    if (t_radio)
        radio(0, m_mfocused);
    m_mousegrabbed = false;
    if (m_mfocused != nullptr && !m_mfocused->mup(p_which, p_release))
    {
        m_pendingkfocused = nullptr;
        return false;
    }
    if (t_radio)
        radio(0, m_mfocused);
    m_pendingkfocused = nullptr;
    return true;
}

bool TsGroup::doubledown(uint16_t p_which)
{
    if (sbdoubledown(p_which, m_hscrollbar, m_vscrollbar))
        return true;
    if (TsGroupIsPointerTarget(this, m_mfocused, m_flags))
    {
        TsObjectSendButton(this, TsM_mouse_double_down, p_which);
        return true;
    }
    if (m_mfocused == nullptr)
        return false;
    m_mousegrabbed = true;
    setstate(true, kTsObjectStatePressed);
    // Answers with the grab rather than true: if the child's handlers made the group lose the
    // pointer meanwhile, the result is false.
    if (m_mfocused->doubledown(p_which))
        return m_mousegrabbed;
    m_mousegrabbed = false;
    setstate(false, kTsObjectStatePressed);
    return false;
}

bool TsGroup::doubleup(uint16_t p_which)
{
    if (sbdoubleup(p_which, m_hscrollbar, m_vscrollbar))
        return true;
    if (TsGroupIsPointerTarget(this, m_mfocused, m_flags))
    {
        TsObjectSendButton(this, TsM_mouse_double_up, p_which);
        return true;
    }
    m_mousegrabbed = false;
    setstate(false, kTsObjectStatePressed);
    return m_mfocused == nullptr || m_mfocused->doubleup(p_which);
}

void TsGroup::mdrag()
{
    // Drags are passed on only after a press on a child under the browse tool, and not while a
    // scrollbar is in use.
    if (!m_mousegrabbed || getstate(kTsControlStateHScrollbar | kTsControlStateVScrollbar) != 0 ||
        ToolOf(this) != T_BROWSE)
        return;
    if (m_mfocused != nullptr)
        m_mfocused->mdrag();
    else
        TsObject::mdrag();
}

// [SECTION] The keyboard focus

void TsGroup::kfocus()
{
    if (getstate(kTsObjectStateFocused) != 0)
        return;
    // A group that had the focus before gives it back to the same child instead of starting at the
    // first one.
    if (m_lastkfocused != nullptr)
    {
        m_kfocused = m_lastkfocused;
        setstate(true, kTsObjectStateFocused);
        m_kfocused->kfocus();
        return;
    }
    // If no child accepts the focus, the nearest card among the owners, or else the stack's
    // current card, is asked to move it on.
    if (!kfocusnext(true))
    {
        TsCard *t_card = nullptr;
        for (TsObject *t_owner = getparent(); t_owner != nullptr; t_owner = t_owner->getparent())
            if (t_owner->gettype() == kTsObjectTypeCard)
            {
                t_card = static_cast<TsCard *>(t_owner);
                break;
            }
        TsStack *t_stack = TsStackFromObject(getstack());
        if (t_card == nullptr && t_stack != nullptr)
            t_card = t_stack->getcurcard();
        if (t_card != nullptr)
            t_card->kfocusnext(false);
    }
}

void TsGroup::kunfocus()
{
    if (m_kfocused != nullptr)
    {
        TsControl *t_child = m_kfocused;
        m_kfocused = nullptr;
        t_child->kunfocus();
        // The child is remembered for the next kfocus unless its handlers already focused another
        // one. A second kunfocus in a row finds no focused child and forgets the remembered one
        // too.
        if (m_kfocused == nullptr)
            m_lastkfocused = t_child;
    }
    else
        m_lastkfocused = nullptr;
    setstate(false, kTsObjectStateFocused);
}

bool TsGroup::kfocusnext(bool p_top)
{
    // A tab group that has the focus refuses, which makes Tab leave it in one step. The arrow keys
    // in kdown get past this test by clearing the focused bit first.
    if ((getstate(kTsObjectStateFocused) != 0 && (m_flags & kTsGroupFlagTabGroup) != 0) ||
        (m_flags & kTsObjectFlagTraversalOn) == 0 || ((m_flags & kTsObjectFlagVisible) == 0 && !Tsshowinvisibles))
        return false;
    if (m_pendingkfocused != nullptr)
    {
        m_kfocused = m_pendingkfocused;
        return true;
    }
    if (m_controls == nullptr)
        return false;
    // The walk begins at the focused child itself, so a nested group can move on inside. With
    // children A, B, C and the focus on B it asks B, then C, and then leaves.
    TsControl *t_child = (!p_top && m_kfocused != nullptr) ? m_kfocused : m_controls;
    TsControl *t_last = static_cast<TsControl *>(m_controls->prev());
    for (;;)
    {
        if (t_child->kfocusnext(p_top))
        {
            // With no focused child the hit is only noted, for kfocus to use. If the focused child
            // itself answered, the move happened inside it; otherwise the focus passes from the
            // old child to this one.
            if (m_kfocused == nullptr)
                m_lastkfocused = t_child;
            else if (m_kfocused != t_child)
            {
                TsControl *t_old = m_kfocused;
                m_kfocused = nullptr;
                t_old->kunfocus();
                // A handler of the old child may have placed the focus elsewhere, and that choice
                // is kept.
                if (m_kfocused == nullptr)
                {
                    m_kfocused = t_child;
                    t_child->kfocus();
                    setstate(true, kTsObjectStateFocused);
                }
            }
            return true;
        }
        if (t_child == t_last)
            break;
        t_child = static_cast<TsControl *>(t_child->next());
    }
    return kfocusleave();
}

bool TsGroup::kfocusprev(bool p_bottom)
{
    if ((getstate(kTsObjectStateFocused) != 0 && (m_flags & kTsGroupFlagTabGroup) != 0) ||
        (m_flags & kTsObjectFlagTraversalOn) == 0 || ((m_flags & kTsObjectFlagVisible) == 0 && !Tsshowinvisibles))
        return false;
    if (m_controls == nullptr)
        return false;
    // The mirror of kfocusnext: from the focused or the last child back to the head. A pending
    // child plays no part here.
    TsControl *t_child = (!p_bottom && m_kfocused != nullptr) ? m_kfocused : static_cast<TsControl *>(m_controls->prev());
    for (;;)
    {
        if (t_child->kfocusprev(p_bottom))
        {
            if (m_kfocused == nullptr)
                m_lastkfocused = t_child;
            else if (m_kfocused != t_child)
            {
                TsControl *t_old = m_kfocused;
                m_kfocused = nullptr;
                t_old->kunfocus();
                if (m_kfocused == nullptr)
                {
                    m_kfocused = t_child;
                    t_child->kfocus();
                }
            }
            return true;
        }
        if (t_child == m_controls)
            break;
        t_child = static_cast<TsControl *>(t_child->prev());
    }
    return kfocusleave();
}

// The walk of Tab left the group: its focused child gives up the focus.
// True when a handler of that moved the focus to another child, which then
// keeps it; otherwise the child stays the one focus returns to.
bool TsGroup::kfocusleave()
{
    // During an arrow key the focused bit is off, so this returns at once and m_kfocused survives
    // for the second, wrapping call in kdown.
    if (getstate(kTsObjectStateFocused) == 0 || m_kfocused == nullptr)
        return false;
    TsControl *t_old = m_kfocused;
    m_kfocused = nullptr;
    t_old->kunfocus();
    if (m_kfocused != nullptr)
        return true;
    m_kfocused = t_old;
    return false;
}

bool TsGroup::kfocusset(TsControl *p_control)
{
    if (m_controls == nullptr)
        return false;
    TsControl *t_child = m_controls;
    do
    {
        // Only notes the child as the one to return to. If no child holds the control, the group
        // gives up its own focus below.
        if (t_child->kfocusset(p_control))
        {
            m_lastkfocused = t_child;
            return true;
        }
        t_child = static_cast<TsControl *>(t_child->next());
    } while (t_child != m_controls);
    kunfocus();
    return false;
}

bool TsGroup::kdown(TsStringRef p_text, uint32_t p_key)
{
    if (m_kfocused == nullptr)
        m_kfocused = m_lastkfocused;
    if (m_kfocused == nullptr)
        return false;
    if ((m_flags & kTsGroupFlagTabGroup) == 0)
        return m_kfocused->kdown(p_text, p_key);
    switch (p_key)
    {
    case kTsKeyLeft:
    case kTsKeyUp:
        setstate(false, kTsObjectStateFocused);
        // The second call wraps round. With A, B, C and the focus on A, a first call that finds
        // nothing before A is followed by one that starts at C.
        if (!kfocusprev(false))
            kfocusprev(true);
        setstate(true, kTsObjectStateFocused);
        return true;
    case kTsKeyRight:
    case kTsKeyDown:
        setstate(false, kTsObjectStateFocused);
        if (!kfocusnext(false))
            kfocusnext(true);
        setstate(true, kTsObjectStateFocused);
        return true;
    case kTsKeyTab:
    {
        // The card makes the move, and since this tab group still counts as focused it refuses to
        // take part, so the walk passes it.
        TsStack *t_stack = TsStackFromObject(getstack());
        TsCard *t_card = t_stack != nullptr ? t_stack->getcurcard() : nullptr;
        if (t_card != nullptr)
        {
            if ((Tsmodifierstate & kTsModifierShift) != 0)
                t_card->kfocusprev(false);
            else
                t_card->kfocusnext(false);
        }
        return true;
    }
    default:
        // Holds the child as the pending focus while its key handlers run. The radio rule follows
        // only if the key was taken, as only then can it have changed a hilite.
        m_pendingkfocused = m_kfocused;
        bool t_taken = m_kfocused->kdown(p_text, p_key);
        if (t_taken)
            radio(0, m_kfocused);
        m_pendingkfocused = nullptr;
        return t_taken;
    }
}

bool TsGroup::kup(TsStringRef p_text, uint32_t p_key)
{
    // Unlike kdown this does not fall back on the remembered child.
    return m_kfocused != nullptr && m_kfocused->kup(p_text, p_key);
}
