// A wrapped paragraph laid out again after text was typed into it: the
// lines that end well before the typing keep their breaks, and only the
// lines from the one before the typing's line on are fitted again.

#include "text/paragraph.h"

#include "text/block.h"
#include "text/line.h"
#include "text/segment.h"

#include <algorithm>

bool TsParagraph::reflowafterinsert(int32_t p_index)
{
    if (m_needs_layout == false || getdontwrap() || m_lines == nullptr || m_blocks == nullptr ||
        m_segments == nullptr || gettextdirection() == 1)
        return false;
    // A right-to-left run reorders its line: the whole paragraph is laid
    // out as before. A native text holds no right-to-left character nor
    // any embedding, so with a left-to-right base every level stays 0, as
    // its blocks have it from the last layout.
    if (m_text == nullptr || TsStringGetNativeCharPtr(m_text) == nullptr)
        resolvetextdirections();
    TsBlock *t_block = m_blocks;
    do
    {
        if (t_block->is_rtl())
            return false;
        t_block = t_block->next();
    } while (t_block != m_blocks);

    // The line holding the character before the insertion. Its start, and
    // every earlier line's, lies before the inserted text, so their blocks
    // kept their places; the line before it may now take a part of its
    // first word, so fitting starts there.
    int32_t t_at = std::max(p_index - 1, 0);
    TsLine *t_line = m_lines;
    TsLine *t_before = nullptr;
    while (t_line->next() != m_lines && t_line->next()->GetFirstBlock() != nullptr &&
           t_line->next()->GetFirstBlock()->GetOffset() <= t_at)
    {
        t_before = t_line;
        t_line = t_line->next();
    }
    TsLine *t_restart = t_before;
    if (t_restart == nullptr || t_restart == m_lines || t_restart->GetFirstBlock() == nullptr ||
        t_restart->GetFirstSegment() == nullptr)
        return false;
    TsBlock *t_first = t_restart->GetFirstBlock();
    TsSegment *t_first_segment = t_restart->GetFirstSegment();

    // The segments and lines from the restart on go, the earlier ones stay.
    for (;;)
    {
        TsSegment *t_last = m_segments->prev();
        TsDLlist *t_list = m_segments;
        t_last->remove(t_list);
        m_segments = static_cast<TsSegment *>(t_list);
        delete t_last;
        if (t_last == t_first_segment || m_segments == nullptr)
            break;
    }
    for (;;)
    {
        TsLine *t_last = m_lines->prev();
        TsDLlist *t_list = m_lines;
        t_last->remove(t_list);
        m_lines = static_cast<TsLine *>(t_list);
        delete t_last;
        if (t_last == t_restart || m_lines == nullptr)
            break;
    }
    // The blocks from the restart on lie in no segment and join again where
    // the last layout cut them.
    t_block = t_first;
    for (;;)
    {
        t_block->SetSegment(nullptr);
        while (t_block->next() != m_blocks && t_block->sameatts(t_block->next(), false))
        {
            TsBlock *t_next = t_block->next();
            TsDLlist *t_list = m_blocks;
            t_next->remove(t_list);
            int32_t t_length = t_next->GetLength();
            delete t_next;
            t_block->SetRange(t_block->GetOffset(), t_block->GetLength() + t_length);
        }
        t_block = t_block->next();
        if (t_block == m_blocks)
            break;
    }

    int32_t t_other_width = 1, t_first_width = 1;
    computelayoutwidths(t_other_width, t_first_width);
    TsLine *t_new = new TsLine(this);
    if (t_new == nullptr)
    {
        deletelines();
        return false;
    }
    t_new->appendall(t_first, true);
    int64_t t_guard = int64_t(gettextlength()) + 1;
    while (t_new != nullptr)
    {
        TsDLlist *t_ring = m_lines;
        t_new->appendto(t_ring);
        m_lines = static_cast<TsLine *>(t_ring);
        TsLine *t_next = t_new->Fit(float(t_other_width));
        if (--t_guard < 0 && t_next != nullptr)
        {
            delete t_next;
            break;
        }
        t_new = t_next;
    }
    m_state &= ~kTsParagraphStateLinesStale;
    m_needs_layout = false;
    m_measures.valid = false;
    return true;
}
