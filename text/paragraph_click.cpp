// A paragraph under the pointer: the caret placed at a point, or the
// selection extended to it (by characters, words or lines, and across
// paragraphs as the pointer passes over them), the range under a click
// (a character, a word or a whole link run), the run of link blocks around
// a block, and the flagged runs of a range.

#include "text/paragraph.h"

#include "text/block.h"
#include "text/field.h"
#include "text/line.h"

#include "objects/object_globals.h"
#include "objects/stack_list.h"

#include <algorithm>
#include <new>

namespace
{

// Pointer positions become character indices by finding the line at y and asking it for the index
// at x. setfocus keeps its selection between calls in the anchor m_original_index, the moving
// m_focused_index and the start and end, while two state bits say that the selection runs on into
// a neighbour. It returns -1 or 1 when the pointer lies beyond this paragraph and 0 when the
// paragraph settles it, so a caller can go from one paragraph to the next. getclickindex only
// reports a range and leaves the selection alone; getflaggedranges walks the ring of blocks and
// appends to the caller's array.
constexpr uint8_t kFromPrevious = kTsParagraphStateSelectedFromPrevious;
constexpr uint8_t kToNext = kTsParagraphStateSelectedToNext;

int32_t LineHeight(const TsLine *p_line, int32_t p_fixed_height)
{
    // A fixed height of zero stands for the line's own height.
    return p_fixed_height != 0 ? p_fixed_height : int32_t(p_line->getheight());
}

int32_t LineEnd(const TsLine *p_line)
{
    int32_t t_offset = 0, t_length = 0;
    p_line->GetRange(t_offset, t_length);
    return t_offset + t_length;
}

// The line at [p_y] (relative to the paragraph's top): the first whose
// bottom lies below [p_y] ([p_inclusive]: at or below), else the last.
TsLine *LineAtY(const TsParagraph *p_paragraph, int32_t p_y, int32_t p_fixed_height, bool p_inclusive)
{
    TsLine *t_lines = p_paragraph->getlines();
    if (t_lines == nullptr)
        return nullptr;
    int64_t t_bottom = p_paragraph->computetopmargin();
    TsLine *t_line = t_lines;
    for (;;)
    {
        t_bottom += LineHeight(t_line, p_fixed_height);
        if (p_inclusive ? p_y <= t_bottom : p_y < t_bottom)
            return t_line;
        if (t_line->next() == t_lines)
            return t_line;
        t_line = t_line->next();
    }
}

// Whether the block carries the link text style of its own.
bool IsLinkBlock(const TsBlock *p_block)
{
    uint16_t t_style = 0;
    return p_block->gettextstyle(t_style) && (t_style & kTsTextStyleLink) != 0;
}

bool SameLink(const TsBlock *p_a, const TsBlock *p_b)
{
    // Two blocks that both lack link text count as the same link; one with and one without do not.
    TsStringRef a = p_a->getlinktext(), b = p_b->getlinktext();
    if (a == nullptr || b == nullptr)
        return a == b;
    return TsStringIsEqualTo(a, b, kTsUnicodeCompareOptionExact);
}

} // namespace

// [SECTION] Placing the caret or extending the selection

int16_t TsParagraph::setfocus(int32_t x, int32_t y, int32_t p_fixed_height, bool p_extend, bool p_extend_words,
                              bool p_extend_lines, int32_t p_direction, bool p_first, bool p_last, bool p_contiguous)
{
    // The height and the line lookup below both need lines.
    if (m_lines == nullptr)
        layout(false);
    int32_t t_length = gettextlength();
    // A hidden paragraph has no height, so a y of 0 or more counts as below it and the pointer
    // passes straight over.
    int32_t t_height = gethidden() ? 0 : getheight(p_fixed_height);
    bool t_shift = (Tsmodifierstate & kTsModifierShift) != 0;

    // Drops this paragraph's part of the selection.
    auto t_drop = [&]() {
        m_state &= uint8_t(~(kFromPrevious | kToNext));
        // The old range has to be marked before the indices are cleared, or its lines would be
        // lost.
        marklines(m_start_index, m_end_index);
        m_start_index = m_end_index = m_original_index = kTsParagraphNoIndex;
    };

    // 1. Above the paragraph.
    if (y < 0)
    {
        if (!p_extend)
        {
            if (p_contiguous)
                t_drop();
            if (p_first)
            {
                m_focused_index = 0;
                return 0;
            }
            return -1;
        }
        // The selection came in from above and the pointer has gone back there, so this paragraph
        // leaves the selection.
        if ((m_state & kFromPrevious) != 0)
        {
            if (p_first)
                return 0;
            t_drop();
            return -1;
        }
        // No anchor means the pointer came up from below: the anchor goes to the end and the whole
        // paragraph is selected.
        if (m_original_index == kTsParagraphNoIndex)
        {
            m_state |= kToNext;
            m_original_index = t_length;
        }
        else if (m_original_index != t_length)
        {
            // The anchor lies inside, so the selection begins here and does not reach the next
            // paragraph. With a length of 10 and an anchor of 4, the range becomes 0 to 4.
            m_state &= uint8_t(~kToNext);
            // On turning upwards the anchor moves to the far side of what it began on, the
            // paragraph's end or the word's end, so that the first line or word stays selected.
            if (p_extend_lines)
                m_original_index = t_length;
            else if (p_extend_words && m_focused_index >= m_original_index &&
                     !TsUnicodeIsWhitespace(GetCodepointAtIndex(m_original_index)))
                m_original_index = findwordbreakafter(nullptr, m_original_index);
        }
        m_state |= kFromPrevious;
        m_focused_index = m_start_index = 0;
        m_end_index = m_original_index;
        marklines(0, m_original_index);
        return -1;
    }

    // 2. Below the paragraph.
    if (y >= t_height)
    {
        if (!p_extend)
        {
            if (p_contiguous)
            {
                m_state &= uint8_t(~(kFromPrevious | kToNext));
                marklines(m_start_index, m_end_index);
            }
            if (p_last)
            {
                if (p_contiguous)
                    m_focused_index = m_start_index = m_end_index = m_original_index = t_length;
                return 0;
            }
            if (p_contiguous)
                m_start_index = m_end_index = m_original_index = kTsParagraphNoIndex;
            return 1;
        }
        // The mirror of the case above: a selection that came from below is dropped once the
        // pointer returns there.
        if ((m_state & kToNext) != 0)
        {
            if (p_last)
                return 0;
            t_drop();
            return 1;
        }
        // Mirrors the upward case: without an anchor all of the paragraph is taken from 0, and
        // with a length of 10 and an anchor of 4 the range becomes 4 to 10.
        if (m_original_index == kTsParagraphNoIndex)
        {
            m_original_index = 0;
            m_state |= kFromPrevious;
        }
        else if (m_original_index != 0)
        {
            m_state &= uint8_t(~kFromPrevious);
            if (p_extend_lines)
                m_original_index = 0;
            else if (p_extend_words && m_focused_index < m_original_index)
                m_original_index = findwordbreakbefore(nullptr, m_original_index);
        }
        m_state |= kToNext;
        m_focused_index = m_end_index = t_length;
        m_start_index = m_original_index;
        marklines(m_original_index, t_length);
        return 1;
    }

    // 3. Inside: the index under the point.
    TsLine *t_line = LineAtY(this, y, p_fixed_height, false);
    int32_t t_cursor = 0;
    if (t_line != nullptr)
    {
        // Brings x from the paragraph's coordinates into the line's own.
        if (!getvgrid())
            x -= computelineoffset(t_line);
        t_cursor = t_line->GetCursorIndex(std::max(x, 0), false, m_cursor_affinity);
    }
    // Also keeps the index in range when there is no line, where it stays 0.
    t_cursor = std::clamp(t_cursor, 0, t_length);

    if (!p_extend)
    {
        // Marks the old range while the indices still hold it.
        marklines(m_start_index, m_end_index);
        m_focused_index = m_start_index = m_end_index = m_original_index = t_cursor;
        if (p_extend_lines)
        {
            // Extending by lines takes the whole paragraph, not just the line under the pointer;
            // the focus stays at the clicked index.
            m_start_index = m_original_index = 0;
            m_end_index = t_length;
        }
        else if (p_extend_words)
        {
            int32_t t_start = t_cursor;
            // At the text's end or on a space the search starts one character back. In "one two" a
            // click at 3, the space, starts from 2 and so finds "one".
            if (t_start == t_length || TsUnicodeIsWhitespace(GetCodepointAtIndex(t_start)))
                t_start = DecrementIndex(t_start);
            t_start = findwordbreakbefore(nullptr, t_start);
            // The break found may be the space before the word, which must not be part of the
            // selection.
            if (TsUnicodeIsWhitespace(GetCodepointAtIndex(t_start)) && t_start < t_length)
                t_start = NextChar(t_start);
            m_start_index = m_original_index = t_start;
            m_end_index = m_focused_index = findwordbreakafter(nullptr, t_cursor);
            marklines(m_start_index, m_end_index);
        }
        return 0;
    }

    if (m_original_index == kTsParagraphNoIndex)
    {
        // The selection comes in from another paragraph.
        if (p_direction < 0)
        {
            // Moving up, the pointer entered from below, so the anchor is the end: with a length
            // of 10 and the cursor at 6, the range is 6 to 10.
            m_state |= kToNext;
            m_start_index = m_focused_index = t_cursor;
            m_end_index = m_original_index = t_length;
        }
        else if (p_direction > 0)
        {
            // Moving down, the anchor is 0 and the same cursor gives 0 to 6.
            m_state |= kFromPrevious;
            m_start_index = m_original_index = 0;
            m_end_index = m_focused_index = t_cursor;
        }
        marklines(m_start_index, m_end_index);
        return 0;
    }

    // The range is marked here as it was and again at the end as it became, which covers lines
    // that leave the selection as well as those that join it.
    marklines(m_start_index, m_end_index);
    if (t_cursor < m_original_index)
    {
        if (p_extend_words)
        {
            // The cursor is before the anchor, so the anchor goes to the end of its word and the
            // cursor back to the start of its own, keeping both words whole.
            if (!TsUnicodeIsWhitespace(GetCodepointAtIndex(m_original_index)))
                m_original_index = findwordbreakafter(nullptr, m_original_index);
            t_cursor = findwordbreakbefore(nullptr, t_cursor);
        }
        if (p_direction > 0 || p_first)
            m_state &= uint8_t(~kFromPrevious);
        if (p_extend_lines)
        {
            t_cursor = 0;
            m_start_index = 0;
            m_end_index = m_original_index = t_length;
        }
        else
        {
            int32_t t_old_end = m_end_index;
            m_start_index = t_cursor;
            m_end_index = m_original_index;
            // With Shift held, an end further on is kept: from 2 to 9 with the anchor at 5, a
            // cursor at 3 gives 3 to 9 instead of 3 to 5.
            if (t_shift && t_old_end != kTsParagraphNoIndex && t_old_end > m_end_index)
                m_end_index = t_old_end;
        }
        // The link to the next paragraph survives only while the range reaches the end of the text
        // and the pointer is not moving up.
        if (!(m_end_index == t_length && p_direction >= 0))
            m_state &= uint8_t(~kToNext);
    }
    else
    {
        if (p_extend_words)
        {
            if (!TsUnicodeIsWhitespace(GetCodepointAtIndex(t_cursor)))
                t_cursor = findwordbreakafter(nullptr, t_cursor);
            // An anchor that already is the start of the range stays put; otherwise it goes back
            // to the start of its word.
            if (m_original_index != m_start_index)
                m_original_index = findwordbreakbefore(nullptr, m_original_index);
        }
        if (p_direction < 0 || p_last)
            m_state &= uint8_t(~kToNext);
        if (p_extend_lines)
        {
            t_cursor = 0;
            m_start_index = 0;
            m_end_index = t_length;
        }
        else
        {
            // Both old bounds are read first, since the lines below overwrite them.
            int32_t t_old_start = m_start_index, t_old_end = m_end_index;
            m_start_index = m_original_index;
            // With Shift held, an earlier start is kept: from 2 to 5 with the anchor at 5, a
            // cursor at 8 gives 2 to 8.
            if (t_shift && t_old_start != kTsParagraphNoIndex && t_old_start < m_start_index)
            {
                m_start_index = t_old_start;
                if (p_extend_words && (m_state & kToNext) != 0 && t_old_end != kTsParagraphNoIndex)
                    m_original_index = t_old_end;
            }
            m_end_index = t_cursor;
            // Keeps the start from passing the end after the word breaks have moved either of
            // them.
            if (m_start_index > m_end_index)
                m_start_index = m_end_index;
        }
        // The link to the previous paragraph needs a range that starts at 0 and a pointer that is
        // not moving down.
        if (m_start_index != 0 || p_direction > 0)
            m_state &= uint8_t(~kFromPrevious);
    }
    m_focused_index = std::clamp(t_cursor, 0, t_length);
    marklines(m_start_index, m_end_index);
    return 0;
}

// [SECTION] The range under a click

void TsParagraph::getclickindex(int32_t x, int32_t y, int32_t p_fixed_height, int32_t &r_start, int32_t &r_end,
                                bool p_word_mode, bool p_character_mode)
{
    if (m_lines == nullptr)
        layout(false);
    r_start = r_end = 0;
    TsLine *t_line = LineAtY(this, y, p_fixed_height, true);
    if (t_line == nullptr)
        return;
    if (!getvgrid())
        x -= computelineoffset(t_line);
    int32_t t_length = gettextlength();
    r_start = std::clamp(t_line->GetCursorIndex(x, p_character_mode, true), 0, t_length);
    // Beside the text, character mode and the left side give the empty range 0 to 0; on the right
    // the range runs from the index found to the line's end.
    if (x < 0 || x >= int32_t(t_line->getwidth()))
    {
        if (p_character_mode || x < 0)
            r_start = r_end = 0;
        else
            r_end = LineEnd(t_line);
        return;
    }
    if (p_word_mode)
    {
        TsBlock *t_block = indextoblock(r_start, false);
        // A link comes before the word rule: the range grows over the neighbouring blocks of the
        // same link, spaces included.
        if (t_block != nullptr && IsLinkBlock(t_block))
        {
            extendup(t_block, r_start);
            extenddown(t_block, r_end);
            return;
        }
        if (TsUnicodeIsWhitespace(GetCodepointAtIndex(r_start)))
        {
            // A space in word mode gives an empty range at the index.
            r_end = r_start;
            return;
        }
        int32_t t_before = findwordbreakbefore(t_block, r_start);
        // A break that falls on a space is not used, so the range then starts at the clicked
        // character.
        if (!TsUnicodeIsWhitespace(GetCodepointAtIndex(t_before)))
            r_start = t_before;
        r_end = findwordbreakafter(t_block, r_start);
        return;
    }
    r_end = NextChar(r_start);
}

TsBlock *TsParagraph::extendup(TsBlock *p_block, int32_t &x_start)
{
    TsBlock *t_block = p_block;
    // The ring's first block is the stop, since its predecessor is the last block and the run
    // would wrap round.
    while (t_block != m_blocks)
    {
        TsBlock *t_prev = t_block->prev();
        if (!IsLinkBlock(t_prev) || !SameLink(t_prev, p_block))
            break;
        t_block = t_prev;
    }
    x_start = t_block->GetOffset();
    return t_block;
}

TsBlock *TsParagraph::extenddown(TsBlock *p_block, int32_t &x_end)
{
    TsBlock *t_block = p_block;
    // The last block's successor is the first, so the run stops there. The end is exclusive: a
    // last block at offset 5 with length 4 gives 9.
    while (t_block->next() != m_blocks)
    {
        TsBlock *t_next = t_block->next();
        if (!IsLinkBlock(t_next) || !SameLink(t_next, p_block))
            break;
        t_block = t_next;
    }
    x_end = t_block->GetOffset() + t_block->GetLength();
    return t_block;
}

// [SECTION] Flagged runs

bool TsParagraph::getflaggedranges(uint32_t p_part, int32_t p_start, int32_t p_end, int32_t p_offset,
                                   TsInterfaceFieldRanges &x_ranges)
{
    int32_t t_length = gettextlength();
    if (t_length == 0 || m_blocks == nullptr)
        return true;
    if (p_end > t_length)
        p_end = t_length;
    TsBlock *t_block = indextoblock(p_start, false);
    if (t_block == nullptr)
        return true;
    if (p_start == p_end && t_block->GetOffset() == p_start && t_block->GetLength() != 0 && t_block != m_blocks)
        t_block = t_block->prev();

    bool t_ok = true;
    auto t_append = [&](int32_t p_from, int32_t p_to) {
        // Empty runs are dropped, so a call whose start equals its end adds nothing.
        if (p_to <= p_from)
            return;
        // Entries are stored with a one-based start and an inclusive end: a run from 3 to 7 with
        // an offset of 10 becomes 13 to 17 and, if the parent leaves it as it is, is stored as 14
        // to 17.
        int32_t s = p_from + p_offset, e = p_to + p_offset;
        if (m_parent != nullptr)
            m_parent->unresolvechars(p_part, s, e);
        void *t_grown = nullptr;
        // The array grows by one entry at a time, and the count rises only once the entry is
        // filled, so after a failure it covers just the finished entries.
        if (!TsMemoryReallocate(x_ranges.ranges, sizeof(TsInterfaceFieldRange) * (size_t(x_ranges.count) + 1),
                                t_grown))
        {
            t_ok = false;
            return;
        }
        x_ranges.ranges = static_cast<TsInterfaceFieldRange *>(t_grown);
        x_ranges.ranges[x_ranges.count].start = uint32_t(s + 1);
        x_ranges.ranges[x_ranges.count].end = uint32_t(e);
        x_ranges.count++;
    };

    // A value of -1 means that no run is open.
    int32_t t_run_start = -1;
    for (;;)
    {
        int32_t t_offset = t_block->GetOffset();
        if (t_offset >= p_end)
            break;
        // Empty blocks neither open nor close a run, so one between two flagged blocks does not
        // split them.
        if (t_block->GetLength() != 0)
        {
            if (t_block->getflag(kTsBlockFlagFlagged))
            {
                // Only the first flagged block sets the start, so neighbours merge: flagged blocks
                // 0 to 4 and 4 to 9 with a start of 2 give one run from 2.
                if (t_run_start < 0)
                    t_run_start = std::max(t_offset, p_start);
            }
            else if (t_run_start >= 0)
            {
                t_append(t_run_start, std::min(t_offset, p_end));
                t_run_start = -1;
            }
        }
        if (t_block->next() == m_blocks)
            break;
        t_block = t_block->next();
    }
    // A run still open when the walk ends has met no unflagged block to close it, so it is closed
    // at the range's end.
    if (t_run_start >= 0 && t_ok)
        t_append(t_run_start, p_end);
    return t_ok;
}
