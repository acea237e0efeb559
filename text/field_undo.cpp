// A field's edits and their undo: deleting the selection with its undo
// record, laying out the focused paragraph again, joining paragraphs, and
// undoing (and redoing) deleted, restored, typed and moved text.

#include "text/field.h"

#include "objects/names.h"
#include "objects/object_globals.h"
#include "objects/redraw.h"
#include "objects/stack.h"
#include "objects/undo_list.h"
#include "script/geometry.h"
#include "text/paragraph.h"

#include <algorithm>

namespace
{

// The number of code units a ring of paragraphs makes in a field: each
// paragraph's text and a line end between two.
int32_t RingLength(TsParagraph *p_ring)
{
    // An empty ring counts as 0 units, so it has to leave before the count starts at -1.
    if (p_ring == nullptr)
        return 0;
    // Starting at -1 takes off the line end the loop adds after the last paragraph: "ab" and "c"
    // give -1 + 3 + 2 = 4, which is three letters and one line end. The sum is 64-bit and capped
    // on return, so it can't wrap.
    int64_t t_length = -1;
    TsParagraph *t_pg = p_ring;
    do
    {
        t_length += int64_t(t_pg->gettextlength()) + 1;
        t_pg = t_pg->next();
    } while (t_pg != p_ring);
    return int32_t(std::min<int64_t>(t_length, INT32_MAX));
}

// A copy of the ring [p_ring], its paragraphs owned by [p_field]; null when
// memory runs out.
TsParagraph *CopyRing(TsParagraph *p_ring, TsField *p_field)
{
    if (p_ring == nullptr)
        return nullptr;
    TsParagraph *t_copies = nullptr;
    TsParagraph *t_pg = p_ring;
    do
    {
        TsParagraph *t_copy = new TsParagraph(*t_pg);
        if (t_copy == nullptr)
        {
            TsField::FreeUndoParagraphs(t_copies);
            return nullptr;
        }
        t_copy->setparent(p_field);
        if (t_copies == nullptr)
            t_copies = t_copy;
        else
            t_copies->prev()->append(t_copy);
        t_pg = t_pg->next();
    } while (t_pg != p_ring);
    return t_copies;
}

} // namespace

// Takes the ring apart from its tail, unlinking and deleting the last paragraph until one is left,
// which is deleted outright. Null does nothing. Nothing may use the ring afterwards.
void TsField::FreeUndoParagraphs(void *p_paragraphs)
{
    TsParagraph *t_ring = static_cast<TsParagraph *>(p_paragraphs);
    while (t_ring != nullptr)
    {
        TsParagraph *t_pg = t_ring->prev();
        if (t_pg == t_ring)
        {
            delete t_pg;
            break;
        }
        // The head is passed through a pointer of the list's base type and read back, so that
        // t_ring follows whatever remove makes of it.
        TsDLlist *t_list = t_ring;
        t_pg->remove(t_list);
        t_ring = static_cast<TsParagraph *>(t_list);
        delete t_pg;
    }
}

// Only the text undo types hold paragraphs, so a record of another type is left alone. The pointer
// is cleared after the free, so a second call on the same record frees nothing.
void TsField::freeundo(Ustruct *p_undo)
{
    if (p_undo == nullptr || p_undo->type < kTsUndoTyping || p_undo->type > kTsUndoPasteText)
        return;
    FreeUndoParagraphs(p_undo->paragraphs);
    p_undo->paragraphs = nullptr;
}

// [SECTION] Helpers over the shown text

int32_t TsField::ParagraphTopOf(TsParagraph *p_pg)
{
    // Sums the heights above p_pg, starting from the top margin less the scroll offset: margin 4,
    // scroll 10 and two paragraphs of 20 above give 4 - 10 + 40 = 34. A paragraph that isn't in
    // the ring gives the bottom of the text.
    int64_t y = int64_t(gettopmargin()) - m_texty;
    for (TsParagraph *t_pg = m_paragraphs; t_pg != nullptr && t_pg != p_pg;)
    {
        y += t_pg->getheight(m_fixedheight);
        t_pg = t_pg->next();
        if (t_pg == m_paragraphs)
            break;
    }
    return int32_t(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX));
}

void TsField::ClearZeros(TsParagraph *p_pg)
{
    // The lines are made again at once: they may name the runs that went,
    // and the text, so its height, is the same.
    if (p_pg->clearzeros())
        p_pg->layout(true);
}

// The focused paragraph and its top must change together, since updateparagraph places its redraw
// band by m_focusedy.
void TsField::MoveFocusedTo(TsParagraph *p_pg)
{
    m_focusedpar = p_pg;
    m_focusedy = ParagraphTopOf(p_pg);
}

// Puts the focus at a field index. A negative index counts as 0. indextoparagraph gets t_start as
// a field index, and what it leaves there is used as the index inside the paragraph found.
void TsField::FocusIndex(int32_t p_index)
{
    if (m_paragraphs == nullptr)
        return;
    int32_t t_start = std::max(p_index, 0), t_end = t_start;
    TsParagraph *t_pg = indextoparagraph(m_paragraphs, t_start, t_end);
    if (t_pg == nullptr)
        return;
    t_pg->setfocusedindex(t_start);
    MoveFocusedTo(t_pg);
}

// An empty or reversed range does nothing and leaves the focus where it was, so a caller that
// needs the focus moved in that case must call FocusIndex itself.
void TsField::RemoveRange(int32_t p_start, int32_t p_end)
{
    if (p_end <= p_start)
        return;
    settextindex(0, p_start, p_end, kTsEmptyString, true);
    FocusIndex(p_start);
}

// [SECTION] The selection deleted

bool TsField::deleteselection(bool p_force)
{
    // False means there was nothing to do: no focused paragraph, or no selection and no force.
    // With force and no selection the text stays as it is, but the selection state is still reset
    // and the result is true.
    if (m_focusedpar == nullptr || (!hasselection() && !p_force))
        return false;
    if (selectingfield == this)
        endselection();
    if (hasselection())
    {
        int32_t t_start = 0, t_end = 0;
        // A selection that gives no range or an empty one is dropped without an undo record.
        if (!selectedmark(false, t_start, t_end, true) || t_end <= t_start)
        {
            unselect(false, true);
            return true;
        }
        if (m_firstparagraph != nullptr)
            MoveFocusedTo(m_firstparagraph);
        ClearZeros(m_focusedpar);
        if (Tsundos != nullptr)
        {
            // The record holds the start index and a copy of the text, which must be cloned before
            // RemoveRange takes the text away. Despite the type's name, undo reads this type as
            // deleted text to put back.
            Ustruct t_record = {};
            t_record.type = kTsUndoTyping;
            t_record.ud.field[kUndoIndex] = uint32_t(t_start);
            t_record.paragraphs = clonetext(t_start, t_end);
            Tsundos->freestate();
            Tsundos->savestate(this, t_record);
        }
        RemoveRange(t_start, t_end);
        if (m_focusedpar != nullptr)
            updateparagraph(true, true);
    }
    // These may name paragraphs that went with the range, so they are cleared before unselect
    // runs.
    m_firstparagraph = m_lastparagraph = nullptr;
    unselect(false, true);
    return true;
}

// [SECTION] The focused paragraph laid out again

void TsField::updateparagraph(bool p_flow, bool p_all, bool p_dodraw)
{
    if (getopencount() == 0 || m_focusedpar == nullptr)
        return;
    if (p_flow)
    {
        // A paragraph with no lines yet counts as 0 high, so its whole new height is added to the
        // text's height below.
        int32_t t_old = m_focusedpar->getlines() != nullptr ? m_focusedpar->getheight(m_fixedheight) : 0;
        m_focusedpar->layout(p_all);
        int32_t t_new = m_focusedpar->getheight(m_fixedheight);
        if (t_new != t_old)
        {
            // Only the difference is added: going from 36 to 54 adds 18. Everything beneath the
            // paragraph then moves, so its own band is not enough to redraw.
            m_textheight += t_new - t_old;
            p_all = true;
        }
        int32_t t_width = m_focusedpar->getwidth();
        // The text width only grows here; a paragraph that gets narrower leaves it as it was.
        if (t_width > m_textwidth)
        {
            m_textwidth = uint16_t(std::clamp(t_width, 0, 65535));
            if (t_width > getfwidth())
            {
                resetscrollbars(true);
                m_focusedpar->clean();
                if (p_dodraw)
                    layer_redrawall();
                return;
            }
        }
    }
    if (p_all)
    {
        resetscrollbars(true);
        if (p_dodraw)
            layer_redrawall();
    }
    else if (p_dodraw)
    {
        // The paragraph's band across the text frame.
        TsRectangle t_frame = getfrect();
        // The band reaches 6 above the paragraph and 6 below it, hence 12 more in height. With the
        // field at 100, a border of 2 and m_focusedy 40, a paragraph 18 high gives a band from 136
        // to 166.
        int64_t t_top = int64_t(m_rect.y) + m_border_width + m_focusedy - 6;
        int64_t t_height = m_focusedpar->getheight(m_fixedheight) + 12;
        TsRectangle t_band;
        t_band.x = t_frame.x;
        t_band.width = t_frame.width;
        t_band.y = int16_t(std::clamp<int64_t>(t_top, INT16_MIN, INT16_MAX));
        t_band.height = uint16_t(std::clamp<int64_t>(t_height, 0, UINT16_MAX));
        TsRectangle t_dirty = TsU_intersect_rect(t_band, t_frame);
        if (t_dirty.width != 0 && t_dirty.height != 0)
            layer_redrawrect(t_dirty);
    }
    m_focusedpar->clean();
}

void TsField::joinparagraphs()
{
    // In a ring the last paragraph's next is the first, so the last paragraph, or a single one,
    // has nothing to join.
    if (m_focusedpar == nullptr || m_focusedpar->next() == m_paragraphs)
        return;
    TsParagraph *t_next = m_focusedpar->next();
    // Both heights come off while both paragraphs still exist; the joined one's height is added
    // back once it is laid out again.
    m_textheight -= m_focusedpar->getheight(m_fixedheight) + t_next->getheight(m_fixedheight);
    // Nothing may go on naming the paragraph that goes.
    if (m_toppar == t_next)
    {
        m_toppar = m_focusedpar;
        m_topy = m_focusedy;
    }
    if (m_firstparagraph == t_next || m_lastparagraph == t_next)
        m_firstparagraph = m_lastparagraph = nullptr;
    if (Tsclickfield == this)
        Tsclickfield = nullptr;
    m_focusedpar->join();
    m_focusedpar->layout(false);
    m_textheight += m_focusedpar->getheight(m_fixedheight);
    resetscrollbars(true);
    layer_redrawall();
}

// [SECTION] Undo

void TsField::undo(Ustruct *p_undo)
{
    // Each text record works both ways: undoing it rewrites it so that the next call does the
    // reverse. Deleted and restored text swap the record's type, while changed and moved text swap
    // its contents.
    if (p_undo == nullptr || p_undo->type < kTsUndoTyping || p_undo->type > kTsUndoPasteText)
    {
        TsControl::undo(p_undo);
        return;
    }
    if (getopencount() == 0 || m_paragraphs == nullptr)
        return;
    TsRedrawLockScreen();
    if (getstate(kTsObjectStateFocused) == 0)
    {
        TsStack *t_stack = TsStackFromObject(getstack());
        if (t_stack != nullptr)
            t_stack->kfocusset(this);
    }
    unselect(false, true);
    int32_t t_index = int32_t(p_undo->ud.field[kUndoIndex]);
    TsParagraph *t_saved = static_cast<TsParagraph *>(p_undo->paragraphs);
    bool t_join = p_undo->ud.field[kUndoJoin] != 0;
    switch (p_undo->type)
    {
    case kTsUndoTyping:
        // The deleted text comes back.
        FocusIndex(t_index);
        if (t_saved != nullptr)
        {
            // The record keeps its own ring for later calls, so the field is given a copy. If the
            // copy fails, the type stays unchanged and the record still stands for deleted text.
            TsParagraph *t_copy = CopyRing(t_saved, this);
            if (t_copy != nullptr)
            {
                setparagraphs(t_copy, 0, t_index, t_index);
                seltext(t_index, t_index + RingLength(t_saved), true);
                p_undo->type = kTsUndoDeleteText;
            }
        }
        else if (t_join && m_focusedpar != nullptr)
        {
            // With no saved text and the join flag set, what was deleted is a single line end, so
            // splitting the paragraph brings it back as a range of 1.
            TsParagraph *t_new = m_focusedpar->split(m_focusedpar->getfocusedindex(), false);
            if (t_new != nullptr)
            {
                t_new->setparent(this);
                // updateparagraph at the end lays out only the focused paragraph, so the field is
                // recomputed here for the new one.
                do_recompute(true);
                seltext(t_index, t_index + 1, true);
                p_undo->type = kTsUndoDeleteText;
            }
        }
        break;
    case kTsUndoDeleteText:
    {
        // The restored text goes again.
        int32_t t_length = t_saved != nullptr ? RingLength(t_saved) : (t_join ? 1 : 0);
        RemoveRange(t_index, t_index + t_length);
        // RemoveRange doesn't move the focus when the length is 0, so it is set here in any case.
        FocusIndex(t_index);
        p_undo->type = kTsUndoTyping;
        break;
    }
    case kTsUndoChangeText:
    {
        // The inserted text and the text it replaced change places.
        int32_t t_count = int32_t(p_undo->ud.field[kUndoCount]);
        // The text now in place is cloned before it is removed. If "horse" replaced "cat" at 10,
        // the count is 5: units 10 to 15 are cloned and removed, "cat" goes in and is selected as
        // 10 to 13, and the record then holds "horse" with a count of 3.
        TsParagraph *t_removed = t_count > 0 ? clonetext(t_index, t_index + t_count) : nullptr;
        RemoveRange(t_index, t_index + t_count);
        int32_t t_restored = 0;
        if (t_saved != nullptr)
        {
            // The length is read first, because the saved ring itself, not a copy, goes into the
            // field. The record then takes t_removed in its place.
            t_restored = RingLength(t_saved);
            setparagraphs(t_saved, 0, t_index, t_index);
            seltext(t_index, t_index + t_restored, true);
        }
        else
            FocusIndex(t_index);
        p_undo->ud.field[kUndoCount] = uint32_t(t_restored);
        p_undo->paragraphs = t_removed;
        break;
    }
    case kTsUndoPasteText:
    {
        // The moved text goes back to where it came from.
        int32_t t_count = int32_t(p_undo->ud.field[kUndoCount]);
        int32_t t_from = int32_t(p_undo->ud.field[kUndoSecondIndex]);
        TsParagraph *t_removed = t_count > 0 ? clonetext(t_index, t_index + t_count) : nullptr;
        RemoveRange(t_index, t_index + t_count);
        if (t_saved != nullptr)
        {
            t_count = RingLength(t_saved);
            FocusIndex(t_from);
            setparagraphs(t_saved, 0, t_from, t_from);
            seltext(t_from, t_from + t_count, true);
        }
        p_undo->ud.field[kUndoCount] = uint32_t(t_count);
        // The two indexes change places, so the next call moves the text the other way. Text of 4
        // units moved from 5 to 20 is removed at 20, put back at 5, and recorded with index 5 and
        // second index 20.
        p_undo->ud.field[kUndoSecondIndex] = uint32_t(t_index);
        p_undo->ud.field[kUndoIndex] = uint32_t(t_from);
        p_undo->paragraphs = t_removed;
        break;
    }
    default:
        break;
    }
    if (m_focusedpar != nullptr)
        updateparagraph(true, true);
    replacecursor(true, true);
    TsRedrawUnlockScreen();
    textchanged();
}
