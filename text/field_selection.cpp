// A field's selection, caret and list hilites: selecting a range of the
// current card's text, the selected range as field indices, dropping the
// selection, the caret placed (scrolling it into view), removed and drawn,
// and the hilited lines of list fields.

#include "text/field.h"
#include "text/field_primary.h"

#include "objects/object_globals.h"
#include "objects/stack.h"
#include "script/exec_context.h"
#include "rendering/context.h"
#include "script/geometry.h"
#include "text/paragraph.h"

#include <algorithm>
#include <string>

// The caret's state is shared by all fields, as there is one caret at a time. cursorfield is the
// field that placed it last, and cursorrectp and cursorrects hold its main half and, at a change
// of direction, its second half.
bool TsField::cursoron = false;
TsField *TsField::cursorfield = nullptr;
TsRectangle TsField::cursorrectp = {0, 0, 0, 0};
TsRectangle TsField::cursorrects = {0, 0, 0, 0};
// The x of the caret as last recorded by positioncursor on request, in the paragraph's
// coordinates.
int32_t TsField::goalx = 0;
// How a selection in progress is being extended. endselection puts these flags back to their
// starting values.
bool TsField::extend = false;
bool TsField::extendwords = false;
bool TsField::extendlines = false;
bool TsField::contiguous = true;
TsField *TsField::selectingfield = nullptr;

namespace
{

constexpr uint32_t kSlotFore = 0;
constexpr uint16_t kLookMacintosh = 4;
constexpr uint16_t kLookWindows95 = 5;

bool IsEmpty(const TsRectangle &p_rect)
{
    return p_rect.width == 0 || p_rect.height == 0;
}

// Takes 64-bit values and holds them to what a rectangle can store, so a caret far outside the
// view does not wrap round into it: a y of 40000 becomes 32767. A negative width or height becomes
// 0, which IsEmpty recognises.
TsRectangle MakeRect(int64_t x, int64_t y, int64_t w, int64_t h)
{
    TsRectangle t_rect;
    t_rect.x = int16_t(std::clamp<int64_t>(x, INT16_MIN, INT16_MAX));
    t_rect.y = int16_t(std::clamp<int64_t>(y, INT16_MIN, INT16_MAX));
    t_rect.width = uint16_t(std::clamp<int64_t>(w, 0, UINT16_MAX));
    t_rect.height = uint16_t(std::clamp<int64_t>(h, 0, UINT16_MAX));
    return t_rect;
}

// The field index of [p_target]'s start: each paragraph before it counts
// its length and one line end.
int32_t OffsetOf(TsParagraph *p_head, TsParagraph *p_target)
{
    // With paragraphs of 5 and 4 characters, the third one starts at 6 + 5 = 11.
    int64_t t_offset = 0;
    for (TsParagraph *t_pg = p_head; t_pg != p_target; t_pg = t_pg->next())
    {
        t_offset += int64_t(t_pg->gettextlength()) + 1;
        // Ends the walk after one lap if the target is not in this ring.
        if (t_pg->next() == p_head)
            break;
    }
    return int32_t(std::min<int64_t>(t_offset, INT32_MAX));
}

// The paragraph holding field index [x_start], walking from [p_head], with
// [x_start] and [x_end] made relative to it; past the end, the last
// paragraph with both at its length.
TsParagraph *ParagraphAt(TsParagraph *p_head, int32_t &x_start, int32_t &x_end)
{
    TsParagraph *t_pg = p_head;
    for (;;)
    {
        int32_t t_length = t_pg->gettextlength();
        // An index equal to the length still belongs to this paragraph, as the place before its
        // line end. With lengths 5 and 4, index 5 is the end of the first paragraph and index 6 is
        // the start of the second. x_end may stay beyond the paragraph's length, which tells the
        // caller that the range runs on.
        if (x_start <= t_length || t_pg->next() == p_head)
        {
            if (x_start > t_length)
                x_start = x_end = t_length;
            return t_pg;
        }
        x_start -= t_length + 1;
        x_end -= t_length + 1;
        t_pg = t_pg->next();
    }
}

} // namespace

// The top of [p_target] as the field's y members hold it: the top margin
// less the vertical scroll, then each paragraph before it.
static int32_t ParagraphTop(TsField *p_field, TsParagraph *p_target)
{
    TsParagraph *t_head = p_field->getparagraphs();
    // The scroll is part of the sum, so the result holds for m_texty as it stands at the call.
    int64_t y = int64_t(p_field->gettopmargin()) - p_field->gettexty();
    for (TsParagraph *t_pg = t_head; t_pg != nullptr && t_pg != p_target;)
    {
        y += t_pg->getheight(p_field->getfixedheight());
        t_pg = t_pg->next();
        if (t_pg == t_head)
            break;
    }
    return int32_t(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX));
}

bool TsField::islistfield() const
{
    return (m_flags & kTsFieldFlagListBehavior) != 0;
}

// Two different anchor paragraphs are a selection in themselves, since at least a line end lies
// between them. With a single anchor paragraph, or none, it is for the paragraph to say whether it
// holds selected text.
bool TsField::hasselection() const
{
    if (m_focusedpar == nullptr)
        return false;
    if (m_firstparagraph != nullptr && m_lastparagraph != nullptr &&
        (m_firstparagraph != m_lastparagraph || m_firstparagraph->isselection()))
        return true;
    return m_focusedpar->isselection();
}

// [SECTION] Selecting a range

bool TsField::seltext(int32_t p_start, int32_t p_end, bool p_focus, bool p_update)
{
    // A field that is closed, lacks the traversal flag or has no paragraphs is left alone, and the
    // answer is true all the same.
    if (getopencount() == 0 || (m_flags & kTsObjectFlagTraversalOn) == 0 || m_paragraphs == nullptr)
        return true;
    // 1. The field holding the selection gives it up.
    if (Tsactivefield != nullptr && Tsactivefield->gettype() == kTsObjectTypeField)
    {
        TsField *t_active = static_cast<TsField *>(Tsactivefield);
        // Another field loses the keyboard focus only if this one is about to take it.
        if (t_active != this && p_focus && getstate(kTsObjectStateFocused) == 0)
            t_active->kunfocus();
        // This also clears Tsactivefield, which is why this field enters itself there only
        // afterwards.
        t_active->unselect(true, true);
        // This field's own focused paragraph is cleared too, which matters when the active field
        // was another one.
        if (m_focusedpar != nullptr)
            m_focusedpar->setselectionindex(kTsParagraphNoIndex, kTsParagraphNoIndex, false, false);
    }
    // 2. The keyboard focus.
    if (p_focus && getstate(kTsObjectStateFocused) == 0)
    {
        TsStack *t_stack = TsStackFromObject(getstack());
        if (t_stack != nullptr)
            t_stack->kfocusset(this);
        // The state is tested again because the focus may not have arrived. Without it nothing is
        // selected.
        if (getstate(kTsObjectStateFocused) == 0)
            return true;
    }
    Tsactivefield = this;

    // 3. The paragraph holding the start.
    removecursor();
    // A reversed range becomes a caret at its start: 8 to 3 is taken as 8 to 8.
    if (p_end < p_start)
        p_end = p_start;
    int32_t t_start = std::max(p_start, 0), t_end = std::max(p_end, 0);
    TsParagraph *t_pg = ParagraphAt(m_paragraphs, t_start, t_end);
    if (t_pg == nullptr)
        return true;
    bool t_list = islistfield();
    // The loop below only sets hilites, so the old ones have to go first.
    if (t_list)
        clearhilites();
    m_firstparagraph = t_pg;
    m_firsty = ParagraphTop(this, t_pg);

    // 4. Each paragraph takes its part of the range.
    TsParagraph *t_last = t_pg;
    // The end of the range, relative to the paragraph at hand. With paragraphs of 5 and 4
    // characters and the range 3 to 8, the first takes 3 to 5 and goes on. 8 - 6 = 2 remain, so
    // the second takes 0 to 2, and 2 - 5 = -3 ends the loop.
    int64_t t_remaining = t_end;
    bool t_first = true;
    do
    {
        int32_t t_length = t_pg->gettextlength();
        int32_t t_pg_end = int32_t(std::min<int64_t>(t_length, t_remaining));
        // Tells the paragraph that the selection goes on past its line end. The paragraph before
        // the ring closes has nothing after it.
        bool t_more = t_remaining > t_length && t_pg->next() != m_paragraphs;
        if (t_list)
            t_pg->sethilite(true);
        else
            t_pg->setselectionindex(t_first ? t_start : 0, t_pg_end, !t_first, t_more);
        t_last = t_pg;
        // A remainder of 0 still enters the next paragraph. The range 3 to 6 thus ends with an
        // empty part at the start of the second paragraph, and the caret goes there.
        t_remaining -= int64_t(t_length) + 1;
        t_first = false;
        t_pg = t_pg->next();
    } while (t_remaining >= 0 && t_pg != m_paragraphs);

    // 5. The end of the range holds the caret.
    m_lastparagraph = m_focusedpar = t_last;
    m_focusedy = ParagraphTop(this, t_last);

    // 6. Redraw and the caret.
    if (!p_focus && !p_update)
        return true;
    // A caller that asks for neither focus nor update has returned by now, with the members set
    // but nothing drawn, and sees to the drawing itself.
    layer_redrawall();
    if (p_focus)
        endselection();
    replacecursor(true, true);
    return true;
}

// [SECTION] The selected range

bool TsField::selectedmark(bool p_whole, int32_t &r_start, int32_t &r_end, bool p_include_cr, bool p_charsonly)
{
    // [p_include_cr]: answer the range even when this is not the active
    // field.
    if (m_paragraphs == nullptr)
        return false;
    if (islistfield())
    {
        TsParagraph *t_pg = m_paragraphs;
        int64_t t_offset = 0;
        while (!t_pg->gethilite())
        {
            t_offset += int64_t(t_pg->gettextlength()) + 1;
            t_pg = t_pg->next();
            if (t_pg == m_paragraphs)
                return false;
        }
        int64_t t_start = t_offset;
        int64_t t_end = t_offset + t_pg->gettextlength();
        // Looks at the next paragraph before stepping, so the run cannot go round from the last
        // line to the first.
        while (t_pg->next() != m_paragraphs && t_pg->next()->gethilite())
        {
            t_offset += int64_t(t_pg->gettextlength()) + 1;
            t_pg = t_pg->next();
            t_end = t_offset + t_pg->gettextlength();
        }
        r_start = int32_t(std::min<int64_t>(t_start, INT32_MAX));
        r_end = int32_t(std::min<int64_t>(t_end, INT32_MAX));
    }
    else
    {
        if (Tsactivefield != this && !p_include_cr)
            return false;
        if (m_focusedpar == nullptr)
            return false;
        // Without anchors the focused paragraph becomes both of them, so this query may change the
        // field's members.
        if (m_firstparagraph == nullptr || m_lastparagraph == nullptr)
        {
            m_firstparagraph = m_lastparagraph = m_focusedpar;
            m_firsty = m_focusedy;
        }
        if (m_firstparagraph != m_lastparagraph || m_firstparagraph->isselection())
        {
            int32_t s = 0, e = 0;
            // Each paragraph knows just its own part, so the start comes from the first and the
            // end from the last. With lengths 5 and 4, parts 3 to 5 and 0 to 2 give 0 + 3 = 3 and
            // 6 + 2 = 8, the range that seltext was given.
            m_firstparagraph->getselectionindex(s, e);
            r_start = OffsetOf(m_paragraphs, m_firstparagraph) + (p_whole ? 0 : s);
            int32_t t_last_offset = OffsetOf(m_paragraphs, m_lastparagraph);
            // The whole paragraphs run from the start of the first to behind the line end of the
            // last, and the last paragraph of the text has no line end to count.
            if (p_whole)
                r_end = t_last_offset + m_lastparagraph->gettextlength() +
                        (m_lastparagraph->next() == m_paragraphs ? 0 : 1);
            else
            {
                m_lastparagraph->getselectionindex(s, e);
                r_end = t_last_offset + e;
            }
        }
        else
        {
            int32_t s = 0, e = 0;
            m_focusedpar->getselectionindex(s, e);
            int32_t t_offset = OffsetOf(m_paragraphs, m_focusedpar);
            // With no selected text both ends are the caret's place.
            r_start = r_end = t_offset + s;
            if (p_whole)
                r_end = t_offset + m_focusedpar->gettextlength() + 1;
        }
    }
    // Turns the field indices into character numbers. Callers that go on to look up paragraphs
    // need the indices and leave this off.
    if (p_charsonly)
        unresolvechars(0, r_start, r_end);
    return true;
}

// [SECTION] Dropping the selection

void TsField::unselect(bool p_clear, bool p_internal)
{
    // [p_clear]: drop this as the active field; [p_internal]: give up the
    // selection pasteboard.
    if (selectingfield == this)
        endselection();
    // Has to come before the next step, which may clear Tsactivefield and with it the sign that
    // the selection is this field's.
    if (p_internal && Tsactivefield == this)
        TsFieldGiveUpSelection();
    // Without p_clear the field stays the active one only as long as it has the keyboard focus.
    if (Tsactivefield == this && (p_clear || getstate(kTsObjectStateFocused) == 0))
        Tsactivefield = nullptr;
    if (getopencount() == 0 || m_focusedpar == nullptr)
        return;
    bool t_list = islistfield();
    bool t_anchors = m_firstparagraph != nullptr && m_lastparagraph != nullptr;
    if (hasselection() && t_anchors)
    {
        // A list keeps its hilited lines and loses just the anchors. Taking the hilites away is
        // the work of clearhilites.
        if (!t_list)
        {
            // Read before the loop wipes the paragraphs' indices and put back after it, so that
            // dropping the selection leaves the caret where it was.
            int32_t t_caret = m_focusedpar->getfocusedindex();
            TsParagraph *t_pg = m_firstparagraph;
            for (;;)
            {
                t_pg->setselectionindex(kTsParagraphNoIndex, kTsParagraphNoIndex, false, false);
                // The second test ends the walk at the end of the text, should the last anchor not
                // come after the first.
                if (t_pg == m_lastparagraph || t_pg->next() == m_paragraphs)
                    break;
                t_pg = t_pg->next();
            }
            m_focusedpar->setfocusedindex(t_caret);
            layer_redrawall();
        }
        m_firstparagraph = m_lastparagraph = nullptr;
    }
    else if (hasselection())
    {
        // Without anchors the selection lies in the focused paragraph alone.
        if (!t_list)
        {
            m_focusedpar->setselectionindex(kTsParagraphNoIndex, kTsParagraphNoIndex, false, false);
            layer_redrawall();
        }
    }
    else
    {
        m_firstparagraph = m_lastparagraph = nullptr;
        if (!t_list && m_focusedpar->next() == m_paragraphs)
            m_focusedpar->setselectionrange(kTsParagraphNoIndex, kTsParagraphNoIndex);
    }
}

void TsField::endselection()
{
    if ((m_flags & kTsFieldFlagNoAutoHilite) != 0 || getopencount() == 0)
        return;
    // Copied first, because the shared flags are reset before the line-wise case below needs this
    // one.
    bool t_lines = extendlines;
    if (selectingfield == this)
        selectingfield = nullptr;
    extendlines = extendwords = extend = false;
    contiguous = true;
    if (hasselection())
    {
        // A line-wise selection takes in the paragraph break after it.
        if (t_lines && !islistfield() && m_lastparagraph != nullptr && m_lastparagraph->next() != m_paragraphs)
        {
            // The last paragraph is marked to its end and as going on, and the anchor and the
            // caret move to the start of the next one with an empty part. For a first line of 5
            // characters the range reported by selectedmark grows from 0 to 5 into 0 to 6, which
            // takes in the line end.
            int32_t s = 0, e = 0;
            m_lastparagraph->getselectionindex(s, e);
            m_lastparagraph->setselectionindex(s, m_lastparagraph->gettextlength(),
                                               m_lastparagraph != m_firstparagraph, true);
            m_lastparagraph = m_lastparagraph->next();
            m_lastparagraph->setselectionindex(0, 0, true, false);
            m_focusedpar = m_lastparagraph;
            m_focusedy = ParagraphTop(this, m_focusedpar);
        }
        TsFieldShowSelectionCursor(this);
        // The selected text becomes the selection pasteboard's.
        if (TsFieldHasSelectionPasteboard())
        {
            TsFieldOfferSelection(this);
            if ((m_flags & kTsObjectFlagTraversalOn) != 0)
                Tsactivefield = this;
        }
    }
    else
    {
        // With nothing selected there is nothing to offer, so the anchors go and the pasteboard is
        // given up.
        m_firstparagraph = m_lastparagraph = nullptr;
        TsFieldGiveUpSelection();
    }
}

void TsField::reverse()
{
    if (m_firstparagraph == nullptr || m_lastparagraph == nullptr)
        return;
    // Walks from the first anchor to the last and stops at the end of the text at the latest, so
    // it cannot circle the ring.
    for (TsParagraph *t_pg = m_firstparagraph;; t_pg = t_pg->next())
    {
        t_pg->reverseselection();
        if (t_pg == m_lastparagraph || t_pg->next() == m_paragraphs)
            break;
    }
}

// [SECTION] The caret

void TsField::removecursor()
{
    // Only the field that placed the caret may take it away. A list field gets past the cursoron
    // test, so its line frame is redrawn even when the caret is marked as off.
    if (getopencount() == 0 || cursorfield != this || (!cursoron && !islistfield()))
        return;
    // Cleared before the redraws are asked for, so that a painter that looks at it finds the caret
    // off. The rectangles are kept, as they say what has to be redrawn.
    cursoron = false;
    if (!IsEmpty(cursorrectp))
        layer_redrawrect(cursorrectp);
    if (!IsEmpty(cursorrects))
        layer_redrawrect(cursorrects);
}

void TsField::replacecursor(bool p_force, bool p_goal)
{
    if (getopencount() == 0 || m_focusedpar == nullptr)
        return;
    if (islistfield())
    {
        // In a list the caret is a frame round the line, so no character index is given and there
        // is no second half.
        TsRectangle t_rect = m_focusedpar->getcursorrect(-1, m_fixedheight, true);
        positioncursor(p_force, p_goal, t_rect, m_focusedy, true);
        return;
    }
    int32_t t_index = m_focusedpar->getfocusedindex();
    // While an input method composes, the caret is its own inside the
    // composed text.
    if (composing && composelength > 0 && Tsactivefield == this)
    {
        // The index is held within the composed text: with an offset of 12, a length of 5 and an
        // index of 3, the caret is at 15. It counts only if it falls in the focused paragraph, as
        // the rectangles below are asked of that one.
        int32_t t_start = composeoffset + std::clamp(composecursorindex, 0, composelength), t_end = t_start;
        if (ParagraphAt(m_paragraphs, t_start, t_end) == m_focusedpar)
            t_index = t_start;
    }
    TsRectangle t_primary = m_focusedpar->getcursorrect(t_index, m_fixedheight, true);
    TsRectangle t_secondary = {0, 0, 0, 0};
    // At a change of direction the caret splits into two halves.
    TsRectangle t_split_p = m_focusedpar->getsplitcursorrect(t_index, m_fixedheight, true, true);
    TsRectangle t_split_s = m_focusedpar->getsplitcursorrect(t_index, m_fixedheight, true, false);
    // Two different x positions mean that the writing direction changes here. If they agree
    // cursorrects is emptied, or drawcursor would go on drawing an old second half.
    if (t_split_p.x != t_split_s.x)
    {
        t_primary = t_split_p;
        t_secondary = t_split_s;
        positioncursor(p_force, p_goal, t_secondary, m_focusedy, false);
    }
    else
        cursorrects = {0, 0, 0, 0};
    // The main half is placed last, after any second half, so goalx and the final scroll position
    // are the main half's.
    positioncursor(p_force, p_goal, t_primary, m_focusedy, true);
}

void TsField::positioncursor(bool p_force, bool p_goal, TsRectangle &x_drect, int32_t p_y, bool p_primary)
{
    bool t_list = islistfield();
    // 1. The caret's room.
    int32_t t_above = t_list && Tslook != kLookWindows95 ? 2 : 1;
    // Room is added above and below: with 1 a caret at y 0 and 14 high becomes y -1 and 16 high,
    // with 2 it becomes y -2 and 18 high. The caller's rectangle is changed with it.
    x_drect = MakeRect(x_drect.x, int64_t(x_drect.y) - t_above, x_drect.width, int64_t(x_drect.height) + 2 * t_above);
    // Taken before the move to card coordinates, so the recorded x does not depend on the
    // horizontal scroll.
    if (p_goal)
        goalx = x_drect.x;
    // 2. Card coordinates.
    int64_t x = int64_t(x_drect.x) + m_border_width + m_rect.x + getleftmargin() - m_textx - 2;
    int64_t y = int64_t(m_rect.y) + p_y + m_border_width + x_drect.y - 6;
    TsRectangle F = getfrect();
    // 3. Into view.
    if (p_force)
    {
        bool t_scrolled = false;
        int32_t t_old_y = m_texty;
        // With the frame's top at 100 and the caret at 80, the text scrolls by 80 - 101 = -21. A
        // caret taller than the frame is not brought in from above and is judged by its lower edge
        // instead.
        if (y < int64_t(F.y) + 1 && x_drect.height <= F.height)
            vscroll(int32_t(y - (int64_t(F.y) + 1)), true);
        else if (y + x_drect.height > int64_t(F.y) + F.height)
            vscroll(int32_t(y + x_drect.height - (int64_t(F.y) + F.height)), true);
        if (m_texty != t_old_y)
        {
            // Corrected by how far the text really moved, not by the distance asked for.
            y -= m_texty - t_old_y;
            t_scrolled = true;
        }
        // A list's frame spans the width of the text frame, so there is nothing to bring in
        // sideways.
        if (!t_list)
        {
            int32_t t_old_x = m_textx;
            int64_t t_left = int64_t(F.x) + getleftmargin() - 2;
            int64_t t_right = int64_t(F.x) + F.width;
            if (x < t_left)
                hscroll(int32_t(x - t_left), true);
            else if (x + x_drect.width > t_right)
                hscroll(int32_t(x + x_drect.width - t_right), true);
            int64_t t_spare = int64_t(getleftmargin()) + m_rect.x + m_border_width + m_textwidth + getrightmargin() -
                              t_right - m_textx - 4;
            // A negative t_spare is empty room to the right of the text, which is closed up by
            // scrolling back, but not past the left end: with t_spare at -30 and m_textx at 12 the
            // scroll is -12.
            if (t_spare < 0 && m_textx > 0)
                hscroll(int32_t(std::max<int64_t>(t_spare, -int64_t(m_textx))), true);
            if (m_textx != t_old_x)
            {
                x -= m_textx - t_old_x;
                t_scrolled = true;
            }
        }
        if (t_scrolled)
            resetscrollbars(true);
    }
    // 4. Whether a caret is shown at all.
    bool t_focus = getstate(kTsObjectStateFocused) != 0 || getstate(kTsControlStateDragTarget) != 0;
    bool t_locked = (m_flags & kTsFieldFlagLockText) != 0;
    // Locked text shows a caret only in a list. In the Macintosh look a selection hides the caret,
    // unless the field is the target of a drag.
    bool t_hidden = !t_focus || (t_locked && !t_list) ||
                    (!t_list && getstate(kTsControlStateDragTarget) == 0 && Tslook == kLookMacintosh && hasselection());
    // 5. Clipped to the text frame.
    TsRectangle t_rect = TsU_intersect_rect(MakeRect(x, y, x_drect.width, x_drect.height), F);
    // The scrolling has been done by now, so a selection in a locked field still comes into view.
    // cursoron is cleared only by the field that placed the caret, since another field's may be
    // showing.
    if (t_hidden || IsEmpty(t_rect) || getopencount() == 0)
    {
        if (cursorfield == this)
            cursoron = false;
        return;
    }
    if (t_list)
    {
        // The list frame takes its height from the line and its width from the text frame: with a
        // frame at x 10 and 100 wide, an inset of 1 gives x 11 and a width of 98.
        int32_t t_inset = Tslook == kLookWindows95 ? 2 : 1;
        t_rect = MakeRect(int64_t(F.x) + t_inset, t_rect.y, int64_t(F.width) - 2 * t_inset, t_rect.height);
    }
    (p_primary ? cursorrectp : cursorrects) = t_rect;
    cursorfield = this;
    cursoron = true;
    layer_redrawrect(t_rect);
}

void TsField::drawcursor(TsContext *p_context, const TsRectangle &p_dirty)
{
    (void)p_dirty;
    setforeground(p_context, kSlotFore, false, false);
    if (islistfield())
    {
        // An empty focused line, the Macintosh look and menu lists show no frame.
        if (m_focusedpar == nullptr || m_focusedpar->gettextlength() == 0 || Tslook == kLookMacintosh ||
            getstate(kTsFieldStateMenuList) != 0)
            return;
        if (Tslook == kLookWindows95)
        {
            // One pixel on and one off, drawn with exclusive or, so that the frame stands out on
            // light and dark lines alike.
            static const uint8_t kDots[] = {1, 1};
            p_context->setforeground(p_context->getwhite());
            p_context->setbackground(p_context->getblack());
            p_context->setlineatts(0, kTsContextLineStyleOnOffDash, kTsContextCapStyleButt, kTsContextJoinStyleBevel);
            p_context->setdashes(0, kDots, 2);
            p_context->setfunction(kTsContextInkSrcXor);
        }
        for (const TsRectangle &t_rect : {cursorrectp, cursorrects})
            if (!IsEmpty(t_rect))
                p_context->drawrect(t_rect);
        // The line style and the ink are put back, or whatever is drawn next in this context would
        // take them over.
        p_context->setlineatts(0, kTsContextLineStyleSolid, kTsContextCapStyleButt, kTsContextJoinStyleBevel);
        p_context->setfunction(kTsContextInkSrcCopy);
        return;
    }
    // Sets the opaque mode just to learn what it was, and puts it back at once.
    bool t_opaque = p_context->changeopaque(true);
    p_context->changeopaque(t_opaque);
    if (t_opaque)
    {
        // Exclusive or with white inverts what lies below, so the caret shows on any background.
        // The group begun here is ended at the bottom under the same condition.
        p_context->begin(false);
        p_context->setforeground(p_context->getwhite());
        p_context->setfunction(kTsContextInkSrcXor);
    }
    else
        p_context->setforeground(p_context->getblack());
    // A line includes its last point, hence the - 1: a caret at y 20 and 16 high runs from 20 to
    // 35. An empty second half is passed over.
    for (const TsRectangle &t_rect : {cursorrectp, cursorrects})
        if (!IsEmpty(t_rect))
            p_context->drawline(t_rect.x, t_rect.y, t_rect.x, int16_t(int32_t(t_rect.y) + t_rect.height - 1));
    p_context->setlineatts(0, kTsContextLineStyleSolid, kTsContextCapStyleButt, kTsContextJoinStyleBevel);
    p_context->setfunction(kTsContextInkSrcCopy);
    if (t_opaque)
        p_context->end();
}

// [SECTION] List hilites

uint32_t TsField::clearhilites()
{
    // Answers how many lines were hilited and asks for no redraw, which is left to the caller.
    uint32_t t_count = 0;
    if (m_paragraphs == nullptr)
        return 0;
    TsParagraph *t_pg = m_paragraphs;
    do
    {
        if (t_pg->gethilite())
        {
            t_count++;
            t_pg->sethilite(false);
        }
        t_pg = t_pg->next();
    } while (t_pg != m_paragraphs);
    return t_count;
}

bool TsField::sethilitedlines(const uint32_t *p_lines, uint32_t p_count, bool p_scroll)
{
    if (!islistfield() || m_paragraphs == nullptr)
        return true;
    TsParagraph *t_focus = nullptr;
    TsParagraph *t_pg = m_paragraphs;
    uint32_t t_number = 1;
    do
    {
        // Each line is either set or cleared, so the given lines replace the old ones and a null
        // list clears them all. Lines count from 1, and a number past the last line matches
        // nothing.
        bool t_on = p_lines != nullptr && std::find(p_lines, p_lines + p_count, t_number) != p_lines + p_count;
        t_pg->sethilite(t_on);
        if (p_count != 0 && p_lines[0] == t_number)
            t_focus = t_pg;
        t_number++;
        t_pg = t_pg->next();
    } while (t_pg != m_paragraphs);
    if (t_focus != nullptr)
    {
        m_focusedpar = t_focus;
        m_focusedy = ParagraphTop(this, t_focus);
        // replacecursor writes the shared goalx even when no caret is shown here. In that case the
        // old value is put back, as it may belong to another field.
        int32_t t_goal = goalx;
        replacecursor(p_scroll, true);
        if (cursorfield != this || !cursoron)
            goalx = t_goal;
    }
    if (getopencount() != 0)
        layer_redrawall();
    return true;
}

int32_t TsField::hilitedline()
{
    if (m_paragraphs == nullptr)
        return 0;
    int32_t t_number = 1;
    TsParagraph *t_pg = m_paragraphs;
    do
    {
        // Stops at the first hit, so of several hilited lines the topmost is answered, counted
        // from 1.
        if (t_pg->gethilite())
            return t_number;
        t_number++;
        t_pg = t_pg->next();
    } while (t_pg != m_paragraphs);
    return t_number - 1;
}

void TsField::hilitedlines(TsValueRef &r_lines)
{
    std::string t_text;
    if (getopencount() != 0 && islistfield() && m_paragraphs != nullptr)
    {
        uint32_t t_number = 1;
        TsParagraph *t_pg = m_paragraphs;
        do
        {
            if (t_pg->gethilite())
            {
                // Separated by commas without a trailing one, as in "2,3,5". A closed field or one
                // that is not a list gives an empty text.
                if (!t_text.empty())
                    t_text += ',';
                t_text += std::to_string(t_number);
            }
            t_number++;
            t_pg = t_pg->next();
        } while (t_pg != m_paragraphs);
    }
    // Both ways the caller gets a reference of its own to release: a new string, or the shared
    // empty one retained.
    TsStringRef t_string = nullptr;
    if (!TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_text.data()), uindex_t(t_text.size()),
                                       t_string))
        t_string = TsValueRetain(kTsEmptyString);
    r_lines = t_string;
}

// [SECTION] Descriptions of the selection

namespace
{

// [p_text] as a new string; empty when memory runs out.
TsStringRef MakeString(const std::string &p_text)
{
    TsStringRef t_string = nullptr;
    if (!TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(p_text.data()), uindex_t(p_text.size()),
                                       t_string))
        t_string = TsValueRetain(kTsEmptyString);
    return t_string;
}

TsStringRef Empty()
{
    return TsValueRetain(kTsEmptyString);
}

} // namespace

// The selection described as the found text is (field_find.cpp).
void TsField::selectedchunk(TsStringRef &r_text)
{
    int32_t t_start = 0, t_end = 0;
    // Asks for character numbers, while the line and the location below work from field indices.
    if (!selectedmark(false, t_start, t_end, false, true))
    {
        r_text = Empty();
        return;
    }
    returnchunk(t_start, t_end, r_text, true);
}

void TsField::selectedline(TsStringRef &r_text)
{
    int32_t t_start = 0, t_end = 0;
    if (m_paragraphs == nullptr || !selectedmark(false, t_start, t_end, false, false))
    {
        r_text = Empty();
        return;
    }
    returnline(t_start, t_end, r_text);
}

void TsField::selectedloc(TsStringRef &r_text)
{
    int32_t t_start = 0, t_end = 0;
    if (getopencount() == 0 || m_paragraphs == nullptr || !selectedmark(false, t_start, t_end, false, false))
    {
        r_text = Empty();
        return;
    }
    // ParagraphAt changes both of its numbers, so it gets copies. Only the start matters here,
    // made relative to its paragraph.
    int32_t t_index = t_start, t_ignored = t_end;
    TsParagraph *t_pg = ParagraphAt(m_paragraphs, t_index, t_ignored);
    int32_t x = 0, y = 0;
    t_pg->indextoloc(t_index, m_fixedheight, x, y);
    int64_t t_x = int64_t(x) + getcontentx();
    // y is relative to the paragraph. Its top, with the scroll already taken off, and the origin
    // of the content are added to it.
    int64_t t_y = int64_t(y) + ParagraphTop(this, t_pg) + getcontenty();
    r_text = MakeString(std::to_string(t_x) + "," + std::to_string(t_y));
}

void TsField::selectedtext(TsStringRef &r_text)
{
    TsStringRef t_text = nullptr;
    if (m_paragraphs == nullptr || !TsStringCreateMutable(0, t_text))
    {
        r_text = Empty();
        return;
    }
    bool t_ok = true;
    if (islistfield())
    {
        // The hilited lines' texts, one a line.
        bool t_first = true;
        TsParagraph *t_pg = m_paragraphs;
        do
        {
            if (t_pg->gethilite())
            {
                // The line break goes between hilited lines and not after the last one. Once an
                // append has failed t_ok keeps further ones from being tried.
                TsStringRef t_line = t_pg->GetInternalStringRef();
                if (!t_first)
                    t_ok = t_ok && TsStringAppendChar(t_text, '\n');
                t_ok = t_ok && TsStringAppendSubstring(t_text, t_line, TsRangeMake(0, TsStringGetLength(t_line)));
                t_first = false;
            }
            t_pg = t_pg->next();
        } while (t_pg != m_paragraphs);
    }
    else
    {
        int32_t t_start = 0, t_end = 0;
        if (selectedmark(false, t_start, t_end, false, false) && t_end > t_start)
        {
            int32_t s = t_start, e = t_end;
            TsParagraph *t_pg = ParagraphAt(m_paragraphs, s, e);
            for (;;)
            {
                TsStringRef t_line = t_pg->GetInternalStringRef();
                int32_t t_length = t_pg->gettextlength();
                int32_t t_to = std::min(e, t_length);
                if (t_to > s)
                    t_ok = t_ok && TsStringAppendSubstring(t_text, t_line, TsRangeMake(uindex_t(s), uindex_t(t_to - s)));
                // Moves the end into the next paragraph's terms. With a first paragraph of 5
                // characters, an end of 5 becomes -1 and stops before a break is added. An end of
                // 6 becomes 0, so the break is added and nothing after it, just as index 5 stands
                // for the line end.
                e -= t_length + 1;
                s = 0;
                t_pg = t_pg->next();
                if (e < 0 || t_pg == m_paragraphs)
                    break;
                t_ok = t_ok && TsStringAppendChar(t_text, '\n');
            }
        }
    }
    // Gives the full text or an empty one, not a part of it, and r_text is set in each case.
    if (!t_ok)
    {
        TsValueRelease(t_text);
        r_text = Empty();
    }
    else if (!TsStringCopyAndRelease(t_text, r_text))
        r_text = Empty();
}
