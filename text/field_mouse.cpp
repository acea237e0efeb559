// A field under the pointer: the caret placed at a point and the selection
// started, extended and ended by presses and drags (by words after a
// double click, by lines after a triple click, from the anchor with
// Shift), list lines hilited by clicks and by an armed pointer, pressed
// links and "linkClicked", a text drag from the selection and the drop
// caret of one coming in, the messages of the three buttons, the field's
// own scrollbars, and the caret blink and auto-scroll timers.

#include "text/field.h"
#include "text/field_drop.h"
#include "text/field_primary.h"

#include "objects/input_events.h"
#include "objects/names.h"
#include "objects/object_globals.h"
#include "objects/hooks.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "objects/undo_list.h"
#include "script/exec_context.h"
#include "script/tools.h"
#include "startup/interface_globals.h"
#include "text/block.h"
#include "text/paragraph.h"

#include <algorithm>

namespace
{

// The press of the primary button that started the current mouse action,
// in card coordinates (the click field's clickx and clicky).
int32_t s_clickx = 0;
// Both coordinates are shared by all fields. They keep the place of the press while the pointer
// moves on, so mup can set the caret there and locmark can answer for the click long after.
int32_t s_clicky = 0;

// The link run pressed with the primary button: its field, field indices,
// blocks, rectangle and whether its blocks are hilited now.
struct PressedLink
{
    // Null until mdown has found a link under the press. RefreshLink compares it with the asking
    // field, so a range that was merely tried is not taken for a pressed link.
    TsField *field = nullptr;
    // si is included and ei excluded. mdown sets them to the one character under the press, and
    // getlinkdata then stores the range of the whole run.
    int32_t si = 0;
    int32_t ei = 0;
    // first and last are both part of the run. They are borrowed pointers that a text change can
    // make stale, so RefreshLink finds them again before the blocks are walked.
    TsBlock *first = nullptr;
    TsBlock *last = nullptr;
    TsRectangle rect = {0, 0, 0, 0};
    // Compared with the pointer's place in mfocus so that a redraw happens just on a change, and
    // read by mup to tell a click from a press that slid off the link.
    bool hilited = false;
    TsParagraph *paragraph = nullptr; // holding the run, from start to end
    // start and end count from the start of paragraph, unlike si and ei, which count from the
    // start of the field.
    int32_t start = 0;
    int32_t end = 0;
};
// One pressed link is kept for all fields; mdown in another field drops it before looking for its
// own.
PressedLink s_link;

// The transient states of the field the pointer works on: a press that
// fell inside the active field's selection and may start a text drag; the
// field that asked its stack for the I-beam; the field whose press asked
// for the keyboard focus (cleared by the release).
TsField *s_pending_drag = nullptr;
// Setting and clearing this goes with one setibeam or clearibeam call on the stack. Losing that
// pairing would leave the stack's request standing after the pointer has gone.
TsField *s_ibeam = nullptr;
// mdown looks at it again after the focus change: if it is no longer this field, the button came
// up meanwhile and no selection may start.
TsField *s_focus_by_click = nullptr;

// A control without a stack counts as being under the browse tool.
uint32_t ToolFor(TsControl *p_control)
{
    TsStack *t_stack = TsStackFromObject(p_control->getstack());
    return t_stack != nullptr ? t_stack->gettool(p_control) : uint32_t(T_BROWSE);
}

// The left and top edges belong to the rectangle, the right and bottom ones do not: with x 10 and
// width 20, the points 10 to 29 are inside.
bool Contains(const TsRectangle &p_rect, int32_t p_x, int32_t p_y)
{
    return p_x >= p_rect.x && p_x < p_rect.x + int32_t(p_rect.width) && p_y >= p_rect.y &&
           p_y < p_rect.y + int32_t(p_rect.height);
}

bool CommandDown()
{
    return (Tsmodifierstate & kTsModifierCommand) != 0;
}

bool ShiftDown()
{
    return (Tsmodifierstate & kTsModifierShift) != 0;
}

// Without the hook installed no click counts as a triple click.
bool TripleClick()
{
    return Tsobjectinputhooks.istripleclick != nullptr && Tsobjectinputhooks.istripleclick();
}

// A card point over the field's text: the paragraph under it (the last
// when below the text), that paragraph's top and field index, and the
// point relative to the paragraph's top left.
struct TextPoint
{
    // Null when the field has no paragraphs, so callers test it before using the rest.
    TsParagraph *paragraph = nullptr;
    // Measured with the top margin added and the scroll taken off, the same scale as m_focusedy,
    // so dragtext can store it there directly.
    int32_t top = 0;
    int32_t offset = 0;
    int32_t x = 0;
    int32_t y = 0;
};

// Walks the paragraphs from the first, adding up heights and text lengths, and changes nothing in
// the field. A point above the text gives the first paragraph with a negative y; one below gives
// the last with a y past its height.
TextPoint LocatePoint(TsField *p_field, int32_t p_x, int32_t p_y)
{
    TextPoint t_point;
    TsParagraph *t_head = p_field->getparagraphs();
    if (t_head == nullptr)
        return t_point;
    const TsRectangle &t_rect = p_field->getrect();
    int32_t t_border = p_field->getborderwidth();
    // The inverse of getcontentx. With the field at 100, a border of 2, no scroll and a left
    // margin of 8, the point 120 gives 120 + 2 - 100 - 2 - 8 = 12.
    int32_t x = p_x + 2 - t_rect.x - t_border + p_field->gettextx() - p_field->getleftmargin();
    int32_t y = p_y + 6 - t_border - t_rect.y;
    // The scroll is taken off the paragraph tops instead of being added to y. Tops and offsets are
    // summed in 64 bits and clamped at the end, so a very long text cannot overflow them.
    int64_t t_top = int64_t(p_field->gettopmargin()) - p_field->gettexty();
    int64_t t_offset = 0;
    TsParagraph *t_pg = t_head;
    for (;;)
    {
        int32_t h = t_pg->getheight(p_field->getfixedheight());
        // The paragraphs form a ring, so the last one is known by its next being the head.
        // Stopping there also catches points below the text.
        if (y < t_top + h || t_pg->next() == t_head)
            break;
        t_top += h;
        // The one added is the break between paragraphs: after a first paragraph of 2 characters,
        // the second starts at index 3.
        t_offset += int64_t(t_pg->gettextlength()) + 1;
        t_pg = t_pg->next();
    }
    t_point.paragraph = t_pg;
    t_point.top = int32_t(std::clamp<int64_t>(t_top, INT32_MIN, INT32_MAX));
    t_point.offset = int32_t(std::min<int64_t>(t_offset, INT32_MAX));
    t_point.x = x;
    t_point.y = int32_t(std::clamp<int64_t>(int64_t(y) - t_top, INT32_MIN, INT32_MAX));
    return t_point;
}

// The character under a card point as a field index range; false when the
// point lies over no character.
bool CharacterAt(TsField *p_field, int32_t p_x, int32_t p_y, int32_t &r_start, int32_t &r_end)
{
    TextPoint t_point = LocatePoint(p_field, p_x, p_y);
    // LocatePoint answers with the nearest end paragraph for points above or below the text, so
    // these are turned away here.
    if (t_point.paragraph == nullptr || t_point.y < 0 ||
        t_point.y >= t_point.paragraph->getheight(p_field->getfixedheight()))
        return false;
    int32_t s = 0, e = 0;
    t_point.paragraph->getclickindex(t_point.x, t_point.y, p_field->getfixedheight(), s, e, false, true);
    // An empty range means the point is in the paragraph but on no character, for callers the same
    // as a miss.
    if (e <= s)
        return false;
    r_start = t_point.offset + s;
    r_end = t_point.offset + e;
    return true;
}

// Changes the blocks and the remembered state but draws nothing; callers redraw the link's
// rectangle themselves. The walk ends at last, which must be reachable from first, so the link has
// to be fresh.
void SetLinkHilite(bool p_on)
{
    if (s_link.first == nullptr)
        return;
    for (TsBlock *t_block = s_link.first;; t_block = t_block->next())
    {
        t_block->sethilite(p_on);
        if (t_block == s_link.last)
            break;
    }
    s_link.hilited = p_on;
}

// Forgets the link without touching its blocks. A caller that wants the hilite gone turns it off
// first, as the blocks can no longer be found afterwards.
void DropLink()
{
    s_link = PressedLink();
}

// The pressed run of [p_field] found again from its range: a handler may
// have changed the text under it since the press. False (and the link
// dropped) when no link lies there now.
bool RefreshLink(TsField *p_field)
{
    if (s_link.field != p_field)
        return false;
    bool t_hilited = s_link.hilited;
    TsBlock *t_first = nullptr, *t_last = nullptr;
    // Works from the stored index range, not from the old block pointers, which may no longer be
    // valid.
    TsRectangle t_rect = p_field->getlinkdata(t_first, t_last);
    if (t_first == nullptr)
    {
        DropLink();
        return false;
    }
    s_link.first = t_first;
    s_link.last = t_last;
    s_link.rect = t_rect;
    s_link.hilited = t_hilited;
    return true;
}

TsStack *StackOf(TsControl *p_control)
{
    return TsStackFromObject(p_control->getstack());
}

} // namespace

// Clears the static pointers that name this field, so that later pointer events do not reach it
// through them. It sends no messages and redraws nothing.
void TsFieldForgetMouse(TsField *p_field)
{
    TsFieldForgetTextDrag(p_field);
    // The blocks keep whatever hilite they have; going through them here would mean reading text
    // that may be on its way out.
    if (s_link.field == p_field)
        DropLink();
    if (s_pending_drag == p_field)
        s_pending_drag = nullptr;
    if (s_focus_by_click == p_field)
        s_focus_by_click = nullptr;
    if (s_ibeam == p_field)
    {
        // The field may be going with its stack: the request is dropped
        // without asking the stack to show its cursor again.
        s_ibeam = nullptr;
        // The count is lowered directly in place of the clearibeam call, and not below zero.
        if (TsStack::ibeam != 0)
            TsStack::ibeam--;
    }
    if (TsField::selectingfield == p_field)
        TsField::selectingfield = nullptr;
}

// [SECTION] The caret and selection at a point

void TsField::setfocus(int32_t p_x, int32_t p_y)
{
    // Walks from the paragraph that has the focus towards the point instead of searching from the
    // top. Each paragraph answers negative for further up, positive for further down and zero when
    // it takes the point. Callers set extend, extendwords, extendlines and contiguous beforehand.
    if (getopencount() == 0 || m_paragraphs == nullptr)
        return;
    if (m_focusedpar == nullptr)
    {
        m_focusedpar = m_paragraphs;
        m_focusedy = gettopmargin() - m_texty;
    }
    // An extension needs both ends of a range. Without one it begins as the focused paragraph
    // alone.
    if (extend && (m_firstparagraph == nullptr || m_lastparagraph == nullptr))
    {
        m_firstparagraph = m_lastparagraph = m_focusedpar;
        m_firsty = m_focusedy;
    }
    bool t_list = islistfield();
    bool t_multiple = (m_flags & kTsFieldFlagMultipleHilites) != 0;
    bool t_was_hilited = m_focusedpar->gethilite();

    // 1. Text coordinates.
    int32_t x = p_x + 2 - m_rect.x - m_border_width + m_textx - getleftmargin();
    // The top margin and the scroll are not in y; m_focusedy carries them, and y - m_focusedy is
    // then relative to the paragraph.
    int32_t y = p_y + 6 - m_border_width - m_rect.y;

    // 2. The paragraphs take the point in turn.
    int16_t t_direction = 0;
    // Guards the first paragraph against asking for an upward step without end. It is reset as
    // soon as another paragraph is asked.
    bool t_asked_first_again = false;
    for (;;)
    {
        TsParagraph *t_pg = m_focusedpar;
        bool t_first = t_pg == m_paragraphs;
        bool t_last = t_pg->next() == m_paragraphs;
        if (!t_first)
            t_asked_first_again = false;
        // Read before the paragraph handles the point, which may change it. After the walk it
        // tells whether the line finally reached was hilited before this click.
        t_was_hilited = t_pg->gethilite();
        // The last answer is handed on, so a paragraph can tell from which side the walk reached
        // it.
        t_direction = t_pg->setfocus(x, y - m_focusedy, m_fixedheight, extend, extendwords, extendlines, t_direction,
                                     t_first, t_last, contiguous);
        if (t_direction < 0)
        {
            if (t_first)
            {
                // Asked once more with the answer; a second answer of the
                // same kind ends the walk.
                if (t_asked_first_again)
                    break;
                t_asked_first_again = true;
                continue;
            }
            TsParagraph *t_prev = t_pg->prev();
            if (t_list && contiguous)
                t_pg->sethilite(t_pg == m_firstparagraph && t_multiple && extend);
            if (extend)
            {
                // Compared before the focus moves. Leaving the first paragraph upwards grows the
                // range at its start; leaving any other shrinks it at its end.
                if (m_focusedpar == m_firstparagraph)
                {
                    m_firstparagraph = t_prev;
                    m_firsty -= t_prev->getheight(m_fixedheight);
                }
                else
                    m_lastparagraph = t_prev;
            }
            // m_focusedpar and m_focusedy change together, as the second is the top of the first.
            // Going up subtracts the height of the paragraph entered: a top of 46 above which lies
            // a line of 20 becomes 26.
            m_focusedpar = t_prev;
            m_focusedy -= t_prev->getheight(m_fixedheight);
        }
        else if (t_direction > 0 && !t_last)
        {
            TsParagraph *t_next = t_pg->next();
            if (t_list && contiguous)
                t_pg->sethilite(t_pg == m_lastparagraph && t_multiple && extend);
            if (extend)
            {
                // The last paragraph is tested first, so a range of one paragraph grows downwards
                // at its end instead of losing its start.
                if (m_focusedpar == m_lastparagraph)
                    m_lastparagraph = t_next;
                else
                {
                    // The height of the old first paragraph is needed, so it is added before the
                    // pointer moves on.
                    m_firsty += m_firstparagraph->getheight(m_fixedheight);
                    m_firstparagraph = t_next;
                }
            }
            // Going down adds the height of the paragraph being left, where going up takes off
            // that of the one entered.
            m_focusedy += t_pg->getheight(m_fixedheight);
            m_focusedpar = t_next;
        }
        else
            break;
    }

    // 3. List fields settle their hilites.
    if (t_list)
    {
        // The second click on such a line takes its hilite away and ends the selection at once.
        // The shared flags go back to their resting values because no later step of the press will
        // do it.
        if (!extend && !contiguous && t_was_hilited)
        {
            // A toggle or non-contiguous click on a hilited line.
            m_focusedpar->sethilite(false);
            m_firstparagraph = m_lastparagraph = nullptr;
            bool t_was_selecting = selectingfield == this;
            // startselection looks at this after setfocus returns and stops there, so the line
            // just cleared is not made the start of a new selection.
            if (t_was_selecting)
                selectingfield = nullptr;
            extend = extendwords = extendlines = false;
            contiguous = true;
            layer_redrawall();
            // Sent last, since the handler runs script that can change or remove the field.
            // Nothing of the field is used after it.
            if (getstate(kTsObjectStatePressed) != 0)
                message(TsM_selection_changed);
            return;
        }
        // The walk above hilited nothing in between by itself, so the whole range is marked here.
        if (t_multiple && extend && m_firstparagraph != nullptr && m_lastparagraph != nullptr)
        {
            for (TsParagraph *t_pg = m_firstparagraph;; t_pg = t_pg->next())
            {
                t_pg->sethilite(true);
                // The second test ends the loop at the end of the text, should the last paragraph
                // of the range lie before the first.
                if (t_pg == m_lastparagraph || t_pg->next() == m_paragraphs)
                    break;
            }
        }
        else
        {
            // Without multiple hilites a new line replaces the old one. With them, other lines are
            // left alone here; startselection has already cleared them for a plain click.
            if (!t_multiple)
                clearhilites();
            m_firstparagraph = m_lastparagraph = m_focusedpar;
            m_firsty = m_focusedy;
            m_focusedpar->sethilite(true);
        }
    }

    // 4. A selection that leaves the composed text ends the composition.
    if ((m_flags & kTsFieldFlagLockText) == 0 && composing)
    {
        // A selection within the composed text leaves the composition running. For text composed
        // at 10 with length 4, the range 11 to 14 stays inside, while 9 to 12 or 12 to 15 ends it.
        int32_t s = 0, e = 0;
        if (selectedmark(false, s, e, true) &&
            (s < composeoffset || int64_t(e) > int64_t(composeoffset) + composelength))
            stopcomposition(false, true);
    }

    // 5. What changed is drawn again.
    layer_redrawall();
}

// Begins a selection for mdown, or by words for doubledown. It settles the shared extend flags and
// what becomes of the old selection, then lets setfocus find the point. It can return without a
// running selection: when the press may become a text drag, or when setfocus has just cleared a
// toggled line.
void TsField::startselection(int32_t p_x, int32_t p_y, bool p_words)
{
    if ((m_flags & kTsFieldFlagNoAutoHilite) != 0 || getopencount() == 0 || m_paragraphs == nullptr)
        return;
    // 1.
    removecursor();
    extendwords = p_words;
    extendlines = TripleClick();
    // Another field gives up its selection first. The type is checked because the cast is valid
    // for a field alone.
    if (Tsactivefield != nullptr && Tsactivefield != this && Tsactivefield->gettype() == kTsObjectTypeField)
        static_cast<TsField *>(Tsactivefield)->unselect(true, true);
    bool t_list = islistfield();
    bool t_multiple = (m_flags & kTsFieldFlagMultipleHilites) != 0;
    if (m_focusedpar == nullptr)
    {
        m_focusedpar = m_paragraphs;
        m_focusedy = gettopmargin() - m_texty;
    }

    // A list that allows a single hilite has no range to extend, so Shift acts there like a plain
    // click.
    if (ShiftDown() && !(t_list && !t_multiple))
    {
        // 2. Shift extends the selection from its anchor.
        extend = true;
        if (m_firstparagraph == nullptr || m_lastparagraph == nullptr)
        {
            m_firstparagraph = m_lastparagraph = m_focusedpar;
            m_firsty = m_focusedy;
        }
        int32_t y = p_y + 6 - m_border_width - m_rect.y;
        // The focus must be at the end that will move. With the last paragraph focused and the
        // press above it, the first paragraph becomes the moving end; the branch below handles the
        // opposite case.
        if (m_focusedpar == m_lastparagraph && m_lastparagraph != m_firstparagraph && y < m_focusedy)
        {
            reverse();
            m_focusedpar = m_firstparagraph;
            m_focusedy = m_firsty;
        }
        else if (m_focusedpar == m_firstparagraph && m_lastparagraph != m_firstparagraph &&
                 y >= m_focusedy + m_focusedpar->getheight(m_fixedheight))
        {
            reverse();
            // Just the top of the first paragraph is stored, so the top of the last is found by
            // adding heights: from 6, past two lines of 20, it is 46.
            int32_t t_y = m_firsty;
            for (TsParagraph *t_pg = m_firstparagraph; t_pg != m_lastparagraph; t_pg = t_pg->next())
                t_y += t_pg->getheight(m_fixedheight);
            m_focusedpar = m_lastparagraph;
            m_focusedy = t_y;
        }
        // Set before setfocus, which may clear it again.
        selectingfield = this;
        setfocus(p_x, p_y);
    }
    else
    {
        // 3.
        if (t_list)
        {
            // With contiguous off, setfocus leaves other lines hilited and treats a click on a
            // hilited line as taking it back. The other branch clears all lines first.
            if (((m_flags & kTsFieldFlagNoncontiguousHilites) != 0 && CommandDown()) ||
                (m_flags & kTsFieldFlagToggleHilites) != 0)
                contiguous = false;
            else if (clearhilites() > 1)
                layer_redrawrect(getfrect());
        }
        else
        {
            // A press inside the active field's selection may start a text
            // drag, except in a line-wise selection.
            int32_t s = 0, e = 0, cs = 0, ce = 0;
            // Tests against the character under the point, with the end excluded: for a selection
            // of 5 to 10 a press on character 9 may drag, one on 10 may not.
            if (!extendlines && Tsactivefield == this && (m_flags & kTsFieldFlagLockText) == 0 && hasselection() &&
                selectedmark(false, s, e, false) && s < e && CharacterAt(this, p_x, p_y, cs, ce) && s <= cs &&
                cs < e)
            {
                // Nothing else changes yet. mdrag turns the press into a drag, or mup places the
                // caret where the button went down.
                s_pending_drag = this;
                return;
            }
            // A line-wise selection starts afresh too: the paragraphs of the
            // old selection would otherwise stay marked outside the new one.
            unselect(false, true);
        }
        selectingfield = this;
        setfocus(p_x, p_y);
        // setfocus has taken a hilite back and finished the selection, so there is no anchor to
        // set and no timer to start.
        if (selectingfield != this)
            return;
        // The paragraph of the press becomes both ends of the range, the anchor for the drags that
        // follow.
        m_firstparagraph = m_lastparagraph = m_focusedpar;
        m_firsty = m_focusedy;
    }

    // 4., 5.
    if ((m_flags & kTsObjectFlagTraversalOn) != 0)
        Tsactivefield = this;
    // A locked field that is no list shows no caret, though its text can still be selected.
    if (t_list)
        replacecursor(true, false);
    else if ((m_flags & kTsFieldFlagLockText) == 0)
        replacecursor(true, true);
    // Starts the auto-scroll timer, which sets itself again for as long as selectingfield is this
    // field.
    TsObjectInputAddTimer(this, TsM_internal2, Tssyncrate);
}

// Moves the free end of the selection to the point. mfocus calls it as the pointer moves, and the
// timer calls it while the pointer rests outside the text frame.
void TsField::extendselection(int32_t p_x, int32_t p_y)
{
    if ((m_flags & kTsFieldFlagNoAutoHilite) != 0)
        return;
    removecursor();
    // In a list with a single hilite, extend stays as it is, so the hilite moves along with the
    // pointer instead of growing into a range.
    if (!islistfield() || (m_flags & kTsFieldFlagMultipleHilites) != 0)
        extend = true;
    setfocus(p_x, p_y);
    replacecursor(true, true);
}

// [SECTION] Armed list lines, drags and links

void TsField::hiliteline(int16_t p_x, int16_t p_y)
{
    // Leaves one line hilited, the one under the pointer. A point outside the text frame changes
    // nothing, so the last line stays hilited when the pointer leaves.
    if (getopencount() == 0 || m_paragraphs == nullptr || !Contains(getfrect(), p_x, p_y))
        return;
    // The search starts at the paragraph whose top is m_topy. Lines above it cannot be hit there
    // and merely lose their hilite, without their heights being measured.
    TsParagraph *t_top = m_toppar != nullptr ? m_toppar : m_paragraphs;
    bool t_changed = false;
    for (TsParagraph *t_pg = m_paragraphs; t_pg != t_top; t_pg = t_pg->next())
        if (t_pg->gethilite())
        {
            t_pg->sethilite(false);
            t_changed = true;
        }
    // The top paragraph's place in card coordinates, to compare directly with the point.
    int64_t y = int64_t(m_rect.y) + m_border_width + m_topy - 6;
    bool t_found = false;
    TsParagraph *t_pg = t_top;
    do
    {
        int32_t h = t_pg->getheight(m_fixedheight);
        if (!t_found && p_y >= y && p_y < y + h)
        {
            t_found = true;
            if (!t_pg->gethilite())
            {
                t_pg->sethilite(true);
                t_changed = true;
            }
            // Set even when the line was hilited already, so the focus is on the line under the
            // pointer in either case.
            m_focusedpar = t_pg;
            // Takes the field's origin off again to reach the scale of m_focusedy. With the field
            // at 100 and a border of 2, a line at 126 has the value 126 - 96 = 30.
            m_focusedy = int32_t(y - (int64_t(m_rect.y) + m_border_width - 6));
        }
        else if (t_pg->gethilite())
        {
            t_pg->sethilite(false);
            t_changed = true;
        }
        y += h;
        t_pg = t_pg->next();
    } while (t_pg != m_paragraphs);
    // This runs on pointer movement, so the field is drawn again just when a line changed.
    if (t_changed)
        layer_redrawall();
}

// Sets the cursor alone, by the same test as startselection: the arrow appears where a press could
// begin a drag of the selection.
void TsField::computedrag()
{
    TsStack *t_stack = StackOf(this);
    if (t_stack == nullptr)
        return;
    int32_t s = 0, e = 0, cs = 0, ce = 0;
    bool t_inside = selectedmark(false, s, e, false) && s < e &&
                    CharacterAt(this, getlastmousex(), getlastmousey(), cs, ce) && s <= cs && cs < e;
    t_stack->setcursor(t_inside ? kTsCursorArrow : kTsCursorIBeam, false);
}

// Does nothing for a locked field or when the pointer is outside the field, leaving the cursor to
// whatever lies there.
void TsFieldShowSelectionCursor(TsField *p_field)
{
    TsStack *t_stack = StackOf(p_field);
    if (t_stack == nullptr || (p_field->getflags() & kTsFieldFlagLockText) != 0 ||
        !Contains(p_field->getrect(), p_field->getlastmousex(), p_field->getlastmousey()))
        return;
    // Over the selection (its end included) the pointer shows that the
    // text may be dragged; elsewhere it is the I-beam.
    int32_t s = 0, e = 0, cs = 0, ce = 0;
    // Unlike computedrag, this counts the character at the end too: for a selection of 5 to 10, a
    // pointer on character 10 gets the arrow.
    bool t_over = p_field->selectedmark(false, s, e, false) &&
                  CharacterAt(p_field, p_field->getlastmousex(), p_field->getlastmousey(), cs, ce) && s <= cs &&
                  cs <= e;
    t_stack->setcursor(t_over ? kTsCursorArrow : kTsCursorIBeam, false);
}

// Shows where dropped text would go. The index is set on the paragraph directly instead of through
// setfocus, so the ends of the selection, which may be the text being dragged, are not moved by
// the search.
void TsField::dragtext()
{
    if (getopencount() == 0 || m_paragraphs == nullptr)
        return;
    removecursor();
    TextPoint t_point = LocatePoint(this, getlastmousex(), getlastmousey());
    if (t_point.paragraph == nullptr)
        return;
    int32_t s = 0, e = 0;
    t_point.paragraph->getclickindex(t_point.x, t_point.y, m_fixedheight, s, e, false, false);
    m_focusedpar = t_point.paragraph;
    // The paragraph and its top are set as a pair before replacecursor puts the caret back.
    m_focusedy = t_point.top;
    m_focusedpar->setfocusedindex(s);
    replacecursor(true, false);
    TsFieldChooseDropAction();
}

// Finds the link run around the range in s_link and returns its rectangle in card coordinates. It
// also writes the range back to s_link, so that must be filled in before the call. Both blocks
// stay null when no link lies there.
TsRectangle TsField::getlinkdata(TsBlock *&r_first, TsBlock *&r_last)
{
    r_first = r_last = nullptr;
    TsRectangle t_rect = {0, 0, 0, 0};
    if (m_paragraphs == nullptr)
        return t_rect;
    // The paragraph holding the range.
    int32_t si = std::max(s_link.si, 0);
    int64_t t_offset = 0;
    int64_t t_top = int64_t(gettopmargin()) - m_texty;
    TsParagraph *t_pg = m_paragraphs;
    // An index equal to the text length, the place of the break, still belongs to the paragraph:
    // with 5 characters, 5 stays and 6 goes on to index 0 of the next.
    while (si > t_offset + t_pg->gettextlength() && t_pg->next() != m_paragraphs)
    {
        t_offset += int64_t(t_pg->gettextlength()) + 1;
        t_top += t_pg->getheight(m_fixedheight);
        t_pg = t_pg->next();
    }
    int32_t s = int32_t(si - t_offset);
    // A link is kept within one paragraph, the break after it being the furthest its range can
    // reach.
    int32_t e = int32_t(std::min<int64_t>(int64_t(s_link.ei) - t_offset, int64_t(t_pg->gettextlength()) + 1));
    TsBlock *t_first = t_pg->indextoblock(s, false);
    uint16_t t_style = 0;
    // The range stored in s_link is untouched on this way out, and the null blocks tell the caller
    // that there is no link.
    if (t_first == nullptr || !t_first->gettextstyle(t_style) || (t_style & kTsTextStyleLink) == 0)
        return t_rect;
    // The end is excluded, so the last character is at e - 1. The maximum keeps an empty range on
    // its own start.
    TsBlock *t_last = t_pg->indextoblock(std::max(e - 1, s), false);
    t_first = t_pg->extendup(t_first, s);
    t_last = t_pg->extenddown(t_last, e);
    s_link.si = int32_t(t_offset + s);
    s_link.ei = int32_t(t_offset + e);
    s_link.paragraph = t_pg;
    s_link.start = s;
    // The range may take in the paragraph break, which is not in the paragraph's string. It is cut
    // off here because mup copies the link's text by these two indices.
    s_link.end = std::min(e, t_pg->gettextlength());
    // Copies are handed to getxextents, so s and e still hold the run for the vertical extent
    // below.
    int32_t t_min = INT32_MAX, t_max = INT32_MIN, ts = s, te = e;
    t_pg->getxextents(ts, te, t_min, t_max);
    int32_t t_x = 0, t_y = 0;
    t_pg->indextoloc(s, m_fixedheight, t_x, t_y);
    int32_t t_bottom = t_pg->getyextent(e, m_fixedheight);
    int64_t t_left = int64_t(getcontentx()) + t_min;
    // The run gets one rectangle from the top of its first line to the bottom of its last, even
    // when it wraps.
    int64_t t_rtop = int64_t(getcontenty()) + t_top + t_y;
    // The rectangle's fields have 16 bits, so far scrolled text is held at their limits: 40000
    // becomes 32767 instead of wrapping to a negative place.
    t_rect.x = int16_t(std::clamp<int64_t>(t_left, INT16_MIN, INT16_MAX));
    t_rect.y = int16_t(std::clamp<int64_t>(t_rtop, INT16_MIN, INT16_MAX));
    t_rect.width = uint16_t(std::clamp<int64_t>(int64_t(t_max) - t_min, 0, UINT16_MAX));
    t_rect.height = uint16_t(std::clamp<int64_t>(int64_t(t_bottom) - t_y, 0, UINT16_MAX));
    r_first = t_first;
    r_last = t_last;
    return t_rect;
}

// [SECTION] Pointer movement

bool TsField::mfocus(int32_t p_x, int32_t p_y)
{
    // 1.
    if (((m_flags & kTsObjectFlagVisible) == 0 && !Tsshowinvisibles) ||
        ((m_flags & kTsObjectFlagDisabled) != 0 && ToolFor(this) == T_BROWSE) ||
        getstate(kTsFieldStateImporting) != 0)
        return false;
    // 2. The field's own scrollbars.
    if (sbfocus(p_x, p_y, m_hscrollbar, m_vscrollbar))
    {
        // Over a scrollbar the field gives up its request for the I-beam, which is for text.
        if (s_ibeam == this)
        {
            s_ibeam = nullptr;
            if (TsStack *t_stack = StackOf(this))
                t_stack->clearibeam();
        }
        return true;
    }
    // Compared before the inherited mfocus is called, while the last position is still the old
    // one.
    bool t_moved = p_x != getlastmousex() || p_y != getlastmousey();
    bool t_locked = (m_flags & kTsFieldFlagLockText) != 0;
    // 3. An armed list follows the pointer.
    if ((m_flags & kTsFieldFlagAutoArm) != 0 && islistfield() && t_locked)
    {
        // The zero added to each limit makes it an int like the coordinate, as std::clamp needs
        // one type for all its arguments.
        if (t_moved)
            hiliteline(int16_t(std::clamp(p_x, INT16_MIN + 0, INT16_MAX + 0)),
                       int16_t(std::clamp(p_y, INT16_MIN + 0, INT16_MAX + 0)));
        return TsControl::mfocus(p_x, p_y);
    }
    // 4. A drag selects.
    if (selectingfield == this)
    {
        // A pointer that has not moved selects nothing new here; scrolling past the edge is the
        // timer's part.
        if (t_moved)
        {
            extendselection(p_x, p_y);
            // An editable field returns below without the inherited mfocus, so the position is
            // stored here. The auto-scroll timer reads it.
            setlastmouse(int16_t(std::clamp(p_x, INT16_MIN + 0, INT16_MAX + 0)),
                         int16_t(std::clamp(p_y, INT16_MIN + 0, INT16_MAX + 0)));
        }
        if (t_locked)
            return TsControl::mfocus(p_x, p_y);
        return true;
    }
    // 5.
    bool t_inside = TsControl::mfocus(p_x, p_y);
    uint32_t t_tool = ToolFor(this);
    if (t_tool == T_BROWSE && m_hscrollbar != nullptr && m_vscrollbar != nullptr &&
        (m_flags & (kTsFieldFlagHScrollbar | kTsFieldFlagVScrollbar)) ==
            (kTsFieldFlagHScrollbar | kTsFieldFlagVScrollbar))
    {
        // The corner square between the scrollbars is not the field's.
        int32_t t_right = m_rect.x + int32_t(m_rect.width), t_bottom = m_rect.y + int32_t(m_rect.height);
        // With both bars 16 wide on a field of 200 by 100 at the origin, the square covers x 184
        // to 199 and y 84 to 99.
        if (p_x >= t_right - m_scrollbarwidth && p_x < t_right && p_y >= t_bottom - m_scrollbarwidth &&
            p_y < t_bottom)
            t_inside = false;
    }
    if (t_locked)
    {
        if (RefreshLink(this))
        {
            // While the button is down the hilite follows the pointer on and off the link, and its
            // state at the release decides whether the link counts as clicked.
            bool t_over = Contains(s_link.rect, p_x, p_y);
            if (t_over != s_link.hilited)
            {
                SetLinkHilite(t_over);
                layer_redrawrect(s_link.rect);
            }
        }
        return t_inside;
    }
    TsStack *t_stack = StackOf(this);
    bool t_changed = false;
    // The margins, borders and scrollbars outside the text frame do not ask for the I-beam, nor do
    // the edit tools.
    bool t_wants_ibeam = t_inside && t_tool == T_BROWSE && Contains(getfrect(), p_x, p_y);
    // Asked just on entering, and given back just on leaving, so that repeated movements do not
    // pile up requests.
    if (t_wants_ibeam && s_ibeam != this)
    {
        s_ibeam = this;
        if (t_stack != nullptr)
            t_stack->setibeam();
        t_changed = true;
    }
    else if (!t_wants_ibeam && s_ibeam == this)
    {
        s_ibeam = nullptr;
        if (t_stack != nullptr)
            t_stack->clearibeam();
        t_changed = true;
    }
    if (getstate(kTsControlStateDragTarget) != 0)
        dragtext();
    else if (t_inside && Tsactivefield == this && hasselection())
    {
        // Returns straight after, as resetting the stack's cursor below would undo the choice made
        // here.
        computedrag();
        return t_inside;
    }
    if (!t_changed && t_stack != nullptr)
        t_stack->resetcursor(false);
    return t_inside;
}

// Lets go of what the pointer was doing in this field: the I-beam, a running selection, the bars
// and a pressed link. The inherited part comes last.
void TsField::munfocus()
{
    if (s_ibeam == this)
    {
        s_ibeam = nullptr;
        if (TsStack *t_stack = StackOf(this))
            t_stack->clearibeam();
    }
    if (selectingfield == this)
        selectingfield = nullptr;
    setstate(false, kTsControlStateHScrollbar | kTsControlStateVScrollbar);
    extendwords = false;
    extend = false;
    // The hilite is turned off and drawn while the blocks can still be found, before the link is
    // dropped.
    if (RefreshLink(this))
    {
        SetLinkHilite(false);
        if (getopencount() != 0)
            layer_redrawrect(s_link.rect);
    }
    if (s_link.field == this)
        DropLink();
    TsControl::munfocus();
}

// [SECTION] Presses and releases

bool TsField::mdown(uint16_t p_which)
{
    // 1., 2.
    if (getstate(kTsObjectStatePressed) != 0)
        return false;
    // A pop-up menu of the field's own takes the press.
    if (getstate(kTsObjectStateMenuAttached) != 0)
        return TsObject::mdown(p_which);
    // Stays set on most ways out, since mup ignores a release without it. The branches that answer
    // false clear it, because the press was then not taken.
    setstate(true, kTsObjectStatePressed);
    if (s_pending_drag == this)
        s_pending_drag = nullptr;
    uint32_t t_tool = ToolFor(this);
    if (t_tool == T_BROWSE && sbdown(p_which, m_hscrollbar, m_vscrollbar))
        return true;
    bool t_locked = (m_flags & kTsFieldFlagLockText) != 0;
    bool t_list = islistfield();

    // 3. The other buttons.
    if (p_which == 2 && !t_locked && t_tool == T_BROWSE)
        return true;
    // The middle button on an editable field has returned already and sends no message; its work,
    // the paste, is done on release.
    if (p_which != 1)
    {
        Tsclickfield = this;
        s_clickx = getlastmousex();
        s_clicky = getlastmousey();
        TsObjectSendButton(this, TsM_mouse_down, p_which);
        return true;
    }

    // 4. Edit tools.
    if (t_tool == T_FIELD || t_tool == T_POINTER)
    {
        if (Tsactivefield == this)
            unselect(true, true);
        else if (t_list)
            clearhilites();
        setstate(false, kTsObjectStatePressed);
        return TsControl::mdown(p_which);
    }
    // The press is just held; the release calls help.
    if (t_tool == T_HELP)
        return true;
    if (t_tool != T_BROWSE)
    {
        setstate(false, kTsObjectStatePressed);
        return false;
    }

    // 5. A press on a link.
    Tsclickfield = this;
    s_clickx = getlastmousex();
    s_clicky = getlastmousey();
    bool t_link = false;
    if (s_link.field != nullptr && s_link.field != this)
        DropLink();
    int32_t cs = 0, ce = 0;
    // In a locked field a plain press reaches a link. In an editable one it would place the caret,
    // so Command is needed.
    if ((t_locked || CommandDown()) && CharacterAt(this, s_clickx, s_clicky, cs, ce))
    {
        // getlinkdata reads its range from here, so the character goes in first. The field is
        // filled in once a link has been found.
        s_link = PressedLink();
        s_link.si = cs;
        s_link.ei = ce;
        TsBlock *t_first = nullptr, *t_last = nullptr;
        TsRectangle t_rect = getlinkdata(t_first, t_last);
        if (t_first != nullptr)
        {
            s_link.field = this;
            s_link.first = t_first;
            s_link.last = t_last;
            s_link.rect = t_rect;
            SetLinkHilite(true);
            layer_redrawrect(t_rect);
            t_link = true;
            // Outside a list the link has the whole press and no selection starts. In a list the
            // line is selected as well, further down.
            if (!t_list)
            {
                TsObjectSendButton(this, TsM_mouse_down, 1);
                return true;
            }
        }
        else
            DropLink();
    }

    // 6. A field that takes no focus.
    bool t_selecting_list = false;
    if ((m_flags & kTsObjectFlagTraversalOn) == 0)
    {
        // Such a list can still choose lines without the focus, and skips the focus step below.
        // Other fields just report the press.
        if (t_list && (t_locked || CommandDown()))
            t_selecting_list = true;
        else
        {
            TsObjectSendButton(this, TsM_mouse_down, 1);
            return true;
        }
    }

    // 7. The keyboard focus by click.
    if (!t_selecting_list && getstate(kTsObjectStateFocused) == 0 && (m_flags & kTsFieldFlagNoAutoHilite) == 0)
    {
        s_focus_by_click = this;
        // Changing the focus can run scripts that delete this field. The handle outlives it and
        // tells whether members may still be touched.
        TsObjectHandle *t_self = gethandle();
        if (t_self == nullptr)
            return true;
        if (TsStack *t_stack = StackOf(this))
            t_stack->kfocusset(this);
        bool t_alive = t_self->Exists();
        t_self->Release();
        if (!t_alive)
            return true;
        // The focus was not given, so the press is undone and refused.
        if (getstate(kTsObjectStateFocused) == 0)
        {
            if (s_focus_by_click == this)
                s_focus_by_click = nullptr;
            setstate(false, kTsObjectStatePressed);
            return false;
        }
        // The release was handled while the focus changed. Starting a selection now would leave it
        // running with no button down.
        if (s_focus_by_click != this)
            return true;
    }

    // 8. No text to select.
    bool t_empty = m_paragraphs != nullptr && m_paragraphs->next() == m_paragraphs &&
                   m_paragraphs->gettextlength() == 0;
    // Below the last line of a list there is nothing to choose. With a top margin of 6, 60 of text
    // and no scroll, that is a press more than 66 below the field's top.
    bool t_below = t_list && int64_t(s_clicky) - m_rect.y > int64_t(gettopmargin()) + m_textheight - m_texty;
    if (m_paragraphs == nullptr || t_empty || t_below)
    {
        if (t_locked || CommandDown())
            TsObjectSendButton(this, TsM_mouse_down, 1);
        return true;
    }

    // 9. A selection starts.
    startselection(s_clickx, s_clicky, false);
    // An editable field used for plain text editing sends no message for the press. The others
    // send it after the selection has started, so a handler finds the new line hilited.
    if (t_locked || t_list || CommandDown())
    {
        TsObjectHandle *t_self = gethandle();
        if (t_self == nullptr)
            return true;
        TsObjectSendButton(this, TsM_mouse_down, 1);
        bool t_alive = t_self->Exists();
        t_self->Release();
        if (!t_alive)
            return true;
    }
    // The line has been chosen, so the selection ends here and the release is left to the link.
    if (t_link)
        endselection();
    return true;
}

// Ends what mdown began, in the same order: menu, grab, scrollbars, other buttons, tools and then
// the primary button. A field that is a drop target is let through even without a press of its
// own.
bool TsField::mup(uint16_t p_which, bool p_release)
{
    // 1., 2.
    if (getstate(kTsObjectStatePressed) == 0 && getstate(kTsControlStateDragTarget) == 0)
        return false;
    if (getstate(kTsObjectStateMenuAttached) != 0)
        return TsObject::mup(p_which, p_release);
    setstate(false, kTsObjectStatePressed);
    if (s_focus_by_click == this)
        s_focus_by_click = nullptr;
    if (getstate(kTsControlStateGrabbed) != 0)
    {
        ungrab(p_which);
        return true;
    }
    uint32_t t_tool = ToolFor(this);
    bool t_locked = (m_flags & kTsFieldFlagLockText) != 0;
    bool t_list = islistfield();

    // 3. The field's own scrollbars.
    if (t_tool == T_BROWSE && sbup(p_which, m_hscrollbar, m_vscrollbar))
    {
        // Scrolling an armed list leaves its focus on a line that may be out of sight, so it is
        // moved to one near the top of the view.
        if ((m_flags & kTsFieldFlagAutoArm) != 0 && t_list && t_locked && m_paragraphs != nullptr)
        {
            int64_t t_top = int64_t(gettopmargin());
            TsParagraph *t_pg = m_paragraphs;
            int64_t y = t_top;
            // Passes the lines that are scrolled out completely. With a margin of 6, lines of 20
            // and a scroll of 30, the first ends at 26, before 36, and the second at 46 stops the
            // walk.
            while (t_pg->next() != m_paragraphs && y + t_pg->getheight(m_fixedheight) <= t_top + m_texty)
            {
                y += t_pg->getheight(m_fixedheight);
                t_pg = t_pg->next();
            }
            // The line found may be cut by the upper edge, so the next one is taken if there is
            // one: in the same case the third, at 46, whose place on the scrolled scale is 16.
            if (t_pg->next() != m_paragraphs)
            {
                y += t_pg->getheight(m_fixedheight);
                t_pg = t_pg->next();
            }
            m_focusedpar = t_pg;
            m_focusedy = int32_t(y - m_texty);
        }
        return true;
    }

    // A release forced by p_release counts as outside wherever the pointer is.
    bool t_outside = p_release || !Contains(m_rect, getlastmousex(), getlastmousey());
    // 4., 5. The other buttons. The middle button pastes the selection
    // pasteboard's text into an editable field.
    if (p_which == 2 && !t_locked && t_tool == T_BROWSE)
    {
        (void)TsFieldPasteSelection(this); // false when the selection holds no text: nothing to paste
        return true;
    }
    if (p_which != 1)
    {
        TsObjectSendButton(this, t_outside ? TsM_mouse_release : TsM_mouse_up, p_which);
        return true;
    }

    // 7. Edit tools and help.
    if (t_tool == T_FIELD || t_tool == T_POINTER)
    {
        end(true, p_release);
        return true;
    }
    if (t_tool == T_HELP)
    {
        help();
        return true;
    }
    if (t_tool != T_BROWSE)
        return false;

    // 6. The primary button in the browse tool.
    TsObjectHandle *t_self = gethandle();
    // The messages below can delete the field. From here on each return has to release the handle,
    // and t_gone is asked after a message before members are used.
    if (t_self == nullptr)
        return true;
    auto t_gone = [&]() { return !t_self->Exists(); };
    if (s_pending_drag == this)
    {
        // The press inside the selection never became a drag: the caret
        // goes where the button went down.
        s_pending_drag = nullptr;
        // Set up like a press in startselection, so that the branch below ends it and reports the
        // change as for any other selection.
        unselect(false, true);
        selectingfield = this;
        setfocus(s_clickx, s_clicky);
        replacecursor(true, true);
    }
    if (selectingfield == this)
    {
        endselection();
        Tsundos->freestate();
        message(TsM_selection_changed);
        if (t_gone())
        {
            t_self->Release();
            return true;
        }
    }
    bool t_handled = true;
    // A drop, or plain editing, ends without a mouse message, matching the press, which sent none.
    if (getstate(kTsControlStateDragTarget) != 0 || (!t_locked && !CommandDown()))
    {
        t_self->Release();
        return true;
    }
    bool t_empty = m_paragraphs == nullptr ||
                   (m_paragraphs->next() == m_paragraphs && m_paragraphs->gettextlength() == 0);
    // Uses the place of the press, so a drag that began on a line and ended below the text does
    // not count as below.
    bool t_below = t_list && int64_t(s_clicky) - m_rect.y > int64_t(gettopmargin()) + m_textheight - m_texty;
    if (t_outside || (t_list && (t_below || t_empty)))
    {
        // The hilite goes off while the link is still known, then the link is dropped without
        // being followed.
        if (RefreshLink(this))
        {
            SetLinkHilite(false);
            layer_redrawrect(s_link.rect);
        }
        if (s_link.field == this)
            DropLink();
        TsObjectSendButton(this, TsM_mouse_release, 1);
        t_self->Release();
        return t_handled;
    }
    // Looked up afresh, since the handler of the selection change may have altered the text.
    if (RefreshLink(this))
    {
        if (s_link.hilited)
        {
            for (TsBlock *t_block = s_link.first;; t_block = t_block->next())
            {
                t_block->sethilite(false);
                // Marked in the same walk that clears the hilite, before the handler gets a chance
                // to replace the blocks.
                t_block->setflag(true, kTsBlockFlagVisited);
                if (t_block == s_link.last)
                    break;
            }
            layer_redrawrect(s_link.rect);
            // The link text, or the run's own text without one; held, as
            // the handler may change the text it came from.
            TsStringRef t_text = s_link.first->getlinktext();
            TsStringRef t_own = nullptr;
            if (t_text != nullptr && TsStringGetLength(t_text) != 0)
                t_own = TsValueRetain(t_text);
            else
            {
                // start and end fit this string because they count within the paragraph. An empty
                // run or a failed copy leaves no text, and the message then carries the empty
                // string.
                TsStringRef t_whole = s_link.paragraph->GetInternalStringRef();
                if (s_link.end <= s_link.start ||
                    !TsStringCopySubstring(t_whole, TsRangeMake(uindex_t(s_link.start),
                                                                uindex_t(s_link.end - s_link.start)), t_own))
                    t_own = nullptr;
            }
            // Dropped before the message, so no pointers to blocks are kept while the handler may
            // be changing them.
            DropLink();
            Exec_stat t_stat = message_with_valueref_args(TsM_link_clicked, t_own != nullptr ? t_own : kTsEmptyString);
            if (t_own != nullptr)
                TsValueRelease(t_own);
            // When linkClicked ends with ES_NORMAL it stands in for mouseUp. Any other result goes
            // on to send mouseUp too.
            if (t_gone() || t_stat == ES_NORMAL)
            {
                t_self->Release();
                return true;
            }
        }
        else
            DropLink();
    }
    TsObjectSendButton(this, TsM_mouse_up, 1);
    t_self->Release();
    return true;
}

// Tries the scrollbars first, then chooses between a toggling list, which treats it as one more
// click, and editable text, which selects by words. Everything else goes to the inherited
// handling.
bool TsField::doubledown(uint16_t p_which)
{
    uint32_t t_tool = ToolFor(this);
    if (p_which == 1 && t_tool == T_BROWSE)
    {
        if (sbdoubledown(p_which, m_hscrollbar, m_vscrollbar))
            return true;
        Tsclickfield = this;
        if ((m_flags & kTsFieldFlagToggleHilites) != 0 && islistfield())
        {
            // Held across mdown, whose handlers may delete the field before the inherited call.
            TsObjectHandle *t_self = gethandle();
            if (t_self == nullptr)
                return true;
            mdown(1);
            bool t_alive = t_self->Exists();
            t_self->Release();
            if (!t_alive)
                return true;
            return TsControl::doubledown(p_which);
        }
        if ((m_flags & kTsFieldFlagLockText) == 0 && !CommandDown() &&
            (Tsactivefield == this || (m_flags & kTsObjectFlagTraversalOn) == 0))
        {
            // mdown is not called on this path, so the pressed state and the place of the press
            // are set here for the release.
            setstate(true, kTsObjectStatePressed);
            s_clickx = getlastmousex();
            s_clicky = getlastmousey();
            startselection(s_clickx, s_clicky, true);
            return true;
        }
    }
    else if (t_tool == T_BROWSE && sbdoubledown(p_which, m_hscrollbar, m_vscrollbar))
        return true;
    return TsControl::doubledown(p_which);
}

bool TsField::doubleup(uint16_t p_which)
{
    uint32_t t_tool = ToolFor(this);
    if (p_which == 1 && t_tool == T_BROWSE)
    {
        // A selection by words started in doubledown ends here with the same steps as in mup.
        if (selectingfield == this)
        {
            setstate(false, kTsObjectStatePressed);
            endselection();
            Tsundos->freestate();
            message(TsM_selection_changed);
            return true;
        }
        // The drop caret is taken away and the cursor reset, then the release goes on through the
        // tests below.
        if (getstate(kTsControlStateDragTarget) != 0)
        {
            removecursor();
            setstate(false, kTsControlStateDragTarget | kTsObjectStatePressed);
            if (TsStack *t_stack = StackOf(this))
                t_stack->resetcursor(true);
        }
        if (sbdoubleup(p_which, m_hscrollbar, m_vscrollbar))
            return true;
        if ((m_flags & kTsFieldFlagToggleHilites) != 0 && islistfield())
        {
            TsObjectHandle *t_self = gethandle();
            if (t_self == nullptr)
                return true;
            // Matches the mdown that doubledown made for a toggling list, so each press has its
            // release.
            mup(1, false);
            bool t_alive = t_self->Exists();
            t_self->Release();
            if (!t_alive)
                return true;
        }
    }
    else if (t_tool == T_BROWSE && sbdoubleup(p_which, m_hscrollbar, m_vscrollbar))
        return true;
    return TsControl::doubleup(p_which);
}

// [SECTION] Drag start

void TsField::mdrag()
{
    // Dragging the thumb of one of the field's bars is not a drag of text.
    if (getstate(kTsControlStateHScrollbar | kTsControlStateVScrollbar) != 0)
        return;
    // In an editable field a press outside the selection is selecting text, so no dragStart is
    // sent. A locked field sends it wherever it was pressed.
    if (s_pending_drag != this && (m_flags & kTsFieldFlagLockText) == 0)
    {
        Tsdragtargetptr = this;
        return;
    }
    TsObjectHandle *t_self = gethandle();
    if (t_self == nullptr)
        return;
    Exec_stat t_stat = message(TsM_drag_start);
    bool t_alive = t_self->Exists();
    t_self->Release();
    if (!t_alive)
        return;
    Tsdragtargetptr = this;
    // The drag has begun: the press no longer waits to become a caret,
    // whoever takes the drag on.
    bool t_pending = s_pending_drag == this;
    if (t_pending)
        s_pending_drag = nullptr;
    // A handler that ends normally has taken the drag over. Without a press inside the selection
    // there is no text to carry.
    if (t_stat == ES_NORMAL || !t_pending)
        return;
    // The selection travels as styled text.
    (void)TsFieldStartTextDrag(this);
}

// [SECTION] Timers

void TsField::timer(TsNameRef p_name, TsParameter *p_params)
{
    // Two timers are told apart by name. The blink stops by returning without setting itself
    // again, once the field is closed, loses the focus or becomes a drop target.
    if (TsNameIsEqualTo(p_name, TsM_internal, kTsUnicodeCompareOptionCaseless))
    {
        // The caret blinks while the field has the keyboard focus.
        if (getopencount() == 0 || getstate(kTsObjectStateFocused) == 0 ||
            getstate(kTsControlStateDragTarget) != 0)
            return;
        // The state of the caret decides each turn: shown, it is removed; hidden, it is put back
        // without scrolling to it.
        if (cursoron && cursorfield == this)
            removecursor();
        else
            replacecursor(false, false);
        TsObjectInputAddTimer(this, TsM_internal, Tsblinkrate);
        return;
    }
    if (TsNameIsEqualTo(p_name, TsM_internal2, kTsUnicodeCompareOptionCaseless))
    {
        // Auto-scroll while a drag selects or a drop caret follows past
        // the text.
        if (getopencount() == 0)
            return;
        TsRectangle t_frame = getfrect();
        bool t_outside = !Contains(t_frame, getlastmousex(), getlastmousey());
        if (selectingfield == this)
        {
            // A resting pointer brings no movement through mfocus, so the same point is applied
            // again on each turn to keep the selection growing.
            if (t_outside)
                extendselection(getlastmousex(), getlastmousey());
        }
        else if (getstate(kTsControlStateDragTarget) != 0)
        {
            if (t_outside)
                dragtext();
        }
        else
            return;
        // Set again even while the pointer is inside, as it may leave later. With neither a
        // selection nor a drop going on, the return above lets the timer die.
        TsObjectInputAddTimer(this, TsM_internal2, Tssyncrate);
        return;
    }
    TsControl::timer(p_name, p_params);
}

// [SECTION] The text under the click and under the pointer

namespace
{

// Hands out a reference of its own, which the caller releases like that of a found text.
void Empty(TsStringRef &r_text)
{
    r_text = TsValueRetain(kTsEmptyString);
}

} // namespace

// returntext, returnchunk and returnline are with the found text's
// descriptions (field_find.cpp).

bool TsField::locmarkpoint(TsPoint p_point, bool p_whole, bool p_words, bool p_chunk, bool p_inc_cr, int32_t &r_start,
                           int32_t &r_end)
{
    // Turns a card point into a range of field indices. False means nothing was found; the range
    // may still have been set to an empty one by then.
    r_start = r_end = 0;
    if (getopencount() == 0 || m_paragraphs == nullptr)
        return false;
    // 1. The paragraph under the point, from the top paragraph down.
    TsParagraph *t_top = m_toppar != nullptr ? m_toppar : m_paragraphs;
    int64_t t_offset = 0;
    // The paragraphs above the top one count for the index alone. Their heights are not needed, as
    // m_topy already gives the top one's place.
    for (TsParagraph *t_pg = m_paragraphs; t_pg != t_top; t_pg = t_pg->next())
        t_offset += int64_t(t_pg->gettextlength()) + 1;
    int64_t y = int64_t(p_point.y) - getcontenty() - m_topy;
    TsParagraph *t_pg = t_top;
    for (;;)
    {
        int32_t h = t_pg->getheight(m_fixedheight);
        if (y < h || t_pg->next() == m_paragraphs)
            break;
        // y is kept relative to the paragraph being looked at, ready for getclickindex.
        y -= h;
        t_offset += int64_t(t_pg->gettextlength()) + 1;
        t_pg = t_pg->next();
    }
    // 2.
    if (p_chunk && y >= t_pg->getheight(m_fixedheight))
        return false;
    // The results are 32-bit indices, so a paragraph starting beyond them is not reported.
    if (t_offset > INT32_MAX)
        return false;
    // 3. Whole lines.
    bool t_list = islistfield();
    // In a list the smallest unit of text is the line, so a request for words gives the whole line
    // too.
    if (p_whole || (p_words && t_list))
    {
        r_start = int32_t(t_offset);
        // The break is added on request, except in a list or after the last paragraph. Three
        // characters at index 4 give 4 to 7, or 4 to 8 with the break.
        r_end = int32_t(t_offset) + t_pg->gettextlength() +
                (p_inc_cr && !t_list && t_pg->next() != m_paragraphs ? 1 : 0);
        return true;
    }
    // 4. The paragraph's range under the point.
    int32_t s = 0, e = 0;
    t_pg->getclickindex(int32_t(p_point.x) - getcontentx(), int32_t(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX)),
                        m_fixedheight, s, e, p_words, p_chunk);
    r_start = int32_t(t_offset) + s;
    r_end = int32_t(t_offset) + e;
    return s != e;
}

// Chooses between the stored press and the pointer's present place. For the click it uses the
// statics, so it answers for the last press in whichever field that was.
bool TsField::locmark(bool p_whole, bool p_words, bool p_click, bool p_chunk, bool p_inc_cr, int32_t &r_start,
                      int32_t &r_end)
{
    TsPoint t_point;
    t_point.x = int16_t(std::clamp(p_click ? s_clickx : int32_t(Tsmousex), INT16_MIN + 0, INT16_MAX + 0));
    t_point.y = int16_t(std::clamp(p_click ? s_clicky : int32_t(Tsmousey), INT16_MIN + 0, INT16_MAX + 0));
    return locmarkpoint(t_point, p_whole, p_words, p_chunk, p_inc_cr, r_start, r_end);
}

// The lookups from here on share one pattern: locmark finds a range, a miss gives the empty
// string, and a return method puts the range into words. This one takes a single character.
void TsField::locchar(bool p_click, TsStringRef &r_text)
{
    int32_t s = 0, e = 0;
    if (!locmark(false, false, p_click, true, true, s, e))
        Empty(r_text);
    else
        returntext(s, e, r_text);
}

// Asks for words, which gives the whole line in a list.
void TsField::loctext(bool p_click, TsStringRef &r_text)
{
    int32_t s = 0, e = 0;
    if (!locmark(false, true, p_click, true, false, s, e))
        Empty(r_text);
    else
        returntext(s, e, r_text);
}

// The same character as locchar, described as a chunk instead of being copied.
void TsField::loccharchunk(bool p_click, TsStringRef &r_text)
{
    int32_t s = 0, e = 0;
    if (!locmark(false, false, p_click, true, true, s, e))
        Empty(r_text);
    else
        returnchunk(s, e, r_text);
}

// The same range as loctext, described as a chunk.
void TsField::locchunk(bool p_click, TsStringRef &r_text)
{
    int32_t s = 0, e = 0;
    if (!locmark(false, true, p_click, true, false, s, e))
        Empty(r_text);
    else
        returnchunk(s, e, r_text);
}

// Asks for the whole paragraph, without its break; asking for words as well makes no difference
// then.
void TsField::locline(bool p_click, TsStringRef &r_text)
{
    int32_t s = 0, e = 0;
    if (!locmark(true, true, p_click, true, false, s, e))
        Empty(r_text);
    else
        returnline(s, e, r_text);
}
