// A paragraph's part of the field's selection: marking the lines a range
// covers for redraw, setting, reading and reversing the selected range, the
// whole-paragraph hilite of list fields, and the queries on the run at an
// index (visited links, link text, image source, metadata, flag states).

#include "text/paragraph.h"

#include "text/block.h"
#include "text/line.h"

namespace
{

// Keeps the paragraph's share of the selection as a start and end index plus these two state bits,
// which say that the selection comes in from the previous paragraph or goes on into the next. Both
// bits together mean that the whole paragraph is selected, whatever the indexes hold, and
// sethilite() relies on this. Changes to the range mark the lines of the old and the new range for
// redraw. The queries further down find the run at an index and read its flags or strings.
constexpr uint8_t kSelectionBits = kTsParagraphStateSelectedFromPrevious | kTsParagraphStateSelectedToNext;

// The line holding [p_index]: start <= index < end, else the last line.
TsLine *LineHolding(TsLine *p_lines, int32_t p_index)
{
    TsLine *t_line = p_lines;
    do
    {
        int32_t t_offset = 0, t_length = 0;
        t_line->GetRange(t_offset, t_length);
        if (t_offset <= p_index && p_index < t_offset + t_length)
            return t_line;
        t_line = t_line->next();
    } while (t_line != p_lines);
    return p_lines->prev();
}

} // namespace

void TsParagraph::marklines(int32_t p_start, int32_t p_end)
{
    // Stale lines hold ranges from before an edit, so indexes cannot be matched to them.
    if (m_lines == nullptr || p_start == kTsParagraphNoIndex || p_end == kTsParagraphNoIndex ||
        (m_state & kTsParagraphStateLinesStale) != 0)
        return;
    TsLine *t_first = LineHolding(m_lines, p_start);
    TsLine *t_last = LineHolding(m_lines, p_end);
    // Stops at the last line as well, so that a range whose end lies on an earlier line than its
    // start does not go round the ring.
    for (TsLine *t_line = t_first;; t_line = t_line->next())
    {
        t_line->makedirty();
        if (t_line == t_last || t_line->next() == m_lines)
            break;
    }
}

void TsParagraph::setselectionindex(int32_t p_start, int32_t p_end, bool p_from_previous, bool p_into_next)
{
    // The old range is marked before its indexes are overwritten and the new one afterwards, so
    // lines that lose the selection are redrawn too.
    marklines(m_start_index, m_end_index);
    m_start_index = m_original_index = p_start;
    m_end_index = p_end;
    // Without an end index the focused index keeps its former value, which getselectionindex()
    // reports when nothing is selected.
    if (p_end != kTsParagraphNoIndex)
        m_focused_index = p_end;
    m_state = uint8_t((m_state & ~kSelectionBits) | (p_from_previous ? kTsParagraphStateSelectedFromPrevious : 0) |
                      (p_into_next ? kTsParagraphStateSelectedToNext : 0));
    marklines(m_start_index, m_end_index);
}

void TsParagraph::getselectionindex(int32_t &r_start, int32_t &r_end) const
{
    uint8_t t_bits = m_state & kSelectionBits;
    // The stored indexes are not used here, since sethilite() leaves both at kTsParagraphNoIndex.
    if (t_bits == kSelectionBits)
    {
        r_start = 0;
        r_end = gettextlength();
    }
    else if (t_bits != 0 || m_start_index != m_end_index)
    {
        r_start = m_start_index;
        r_end = m_end_index;
    }
    else
        r_start = r_end = m_focused_index;
}

// Swaps which end is the original one, without touching the range: for 3 to 9, an original index
// of 3 becomes 9, and the next call makes it 3 again.
void TsParagraph::reverseselection()
{
    m_original_index = m_original_index == m_start_index ? m_end_index : m_start_index;
}

// The bits count by themselves, so an empty paragraph in the middle of a longer selection, whose
// indexes are equal, is still selected.
bool TsParagraph::isselection() const
{
    return m_start_index != m_end_index || (m_state & kSelectionBits) != 0;
}

void TsParagraph::sethilite(bool p_on)
{
    uint8_t t_old = m_state & kSelectionBits;
    uint8_t t_new = p_on ? kSelectionBits : 0;
    m_state = uint8_t((m_state & ~kSelectionBits) | t_new);
    // From here the bits alone carry the selection.
    m_start_index = m_end_index = kTsParagraphNoIndex;
    if (t_old != t_new && m_lines != nullptr && (m_state & kTsParagraphStateLinesStale) == 0)
        m_lines->makedirty();
}

// One bit is enough, so a paragraph where a longer selection begins or ends also counts as
// hilited.
bool TsParagraph::gethilite() const
{
    return (m_state & kSelectionBits) != 0;
}

// [SECTION] Queries on the run at an index

bool TsParagraph::getvisited(int32_t p_index)
{
    TsBlock *t_block = indextoblock(p_index, false);
    return t_block != nullptr && t_block->getflag(kTsBlockFlagVisited);
}

void TsParagraph::setvisited(int32_t p_start, int32_t p_end, bool p_visited)
{
    TsBlock *t_block = indextoblock(p_start, false);
    if (t_block == nullptr)
        return;
    // The flag belongs to a whole block and none is split here, so a range that starts or ends
    // inside a block changes all of it.
    for (;;)
    {
        t_block->setflag(p_visited, kTsBlockFlagVisited);
        if (t_block->GetOffset() + t_block->GetLength() >= p_end || t_block->next() == m_blocks)
            break;
        t_block = t_block->next();
    }
}

TsStringRef TsParagraph::getlinktext(int32_t p_index)
{
    TsBlock *t_block = indextoblock(p_index, false);
    return t_block != nullptr ? t_block->getlinktext() : nullptr;
}

TsStringRef TsParagraph::getimagesource(int32_t p_index)
{
    TsBlock *t_block = indextoblock(p_index, false);
    return t_block != nullptr ? t_block->getimagesource() : nullptr;
}

TsStringRef TsParagraph::getmetadataatindex(int32_t p_index)
{
    TsBlock *t_block = indextoblock(p_index, false);
    // No block gives the empty string here, while the link text and image source queries give
    // null.
    return t_block != nullptr ? t_block->getmetadata() : kTsEmptyString;
}

// True when the runs in the range agree on the flag. [r_state] is written only then; a mixed range
// or a missing block returns false and leaves it alone.
bool TsParagraph::getflagstate(uint32_t p_flag, int32_t p_start, int32_t p_end, bool &r_state)
{
    int32_t t_length = gettextlength();
    if (p_end > t_length)
        p_end = t_length;
    TsBlock *t_block = indextoblock(p_start, false);
    if (t_block == nullptr)
        return false;
    // An empty range at the start of a run asks about the run before it.
    if (p_start == p_end && t_block->GetOffset() == p_start && t_block->GetLength() != 0 && t_block != m_blocks)
        t_block = t_block->prev();
    bool t_state = t_block->getflag(p_flag);
    // Empty blocks have no say, and the walk ends at the range's end or when the ring comes back
    // to its head.
    for (TsBlock *t_next = t_block->next(); t_next != m_blocks && t_next->GetOffset() < p_end; t_next = t_next->next())
        if (t_next->GetLength() != 0 && t_next->getflag(p_flag) != t_state)
            return false;
    r_state = t_state;
    return true;
}
