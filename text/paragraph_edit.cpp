// Paragraph structure edits: splitting at a line break, joining with the
// next paragraph, deleting and copying ranges with their style runs, and
// inserting text at the cursor with or without line breaks.

#include "text/paragraph.h"

#include "text/block.h"
#include "text/line.h"

#include <vector>

namespace
{

bool IsLineSeparator(unichar_t p_unit)
{
    return p_unit == 0x000B || p_unit == 0x2028;
}

void AppendBlock(TsBlock *&x_ring, TsBlock *p_block)
{
    TsDLlist *t_list = x_ring;
    p_block->appendto(t_list);
    x_ring = static_cast<TsBlock *>(t_list);
}

} // namespace

TsParagraph *TsParagraph::split(int32_t p_index, bool p_drop_separator)
{
    int32_t t_length = gettextlength();
    if (p_index < 0 || p_index > t_length)
        return nullptr;
    if (m_blocks == nullptr)
        inittext();
    if (m_blocks == nullptr)
        return nullptr;
    // A vertical tab or line separator at the cut ends this paragraph and
    // is dropped.
    int32_t t_drop = p_drop_separator && p_index < t_length && IsLineSeparator(GetCodeunitAtIndex(p_index)) ? 1 : 0;
    int32_t t_rest = p_index + t_drop;

    TsParagraph *t_new = new TsParagraph;
    if (t_new == nullptr)
        return nullptr;
    t_new->m_parent = m_parent;
    t_new->copyattrs(*this);
    t_new->setlistindex(0);
    TsStringRef t_tail = nullptr;
    if (!TsStringMutableCopySubstring(m_text, TsRangeMake(uindex_t(t_rest), uindex_t(t_length - t_rest)), t_tail))
    {
        delete t_new;
        return nullptr;
    }
    TsBlock *t_cut = indextoblock(p_index, false);
    TsBlock *t_copy = new TsBlock(*t_cut);
    if (t_copy == nullptr || !TsStringRemove(m_text, TsRangeMake(uindex_t(p_index), uindex_t(t_length - p_index))))
    {
        delete t_copy;
        TsValueRelease(t_tail);
        delete t_new;
        return nullptr;
    }
    TsValueRelease(t_new->m_text);
    t_new->m_text = t_tail;

    // The cut block keeps what lies before the cut; its copy takes the rest
    // from offset 0, and the blocks after it follow into the new paragraph.
    int32_t t_cut_end = t_cut->GetOffset() + t_cut->GetLength();
    int32_t t_copy_length = t_cut_end - t_rest;
    t_copy->setparent(t_new);
    t_copy->SetRange(0, t_copy_length < 0 ? 0 : t_copy_length);
    int32_t t_kept = p_index - t_cut->GetOffset();
    t_cut->SetRange(t_cut->GetOffset(), t_kept < 0 ? 0 : t_kept);
    AppendBlock(t_new->m_blocks, t_copy);
    while (t_cut->next() != m_blocks)
    {
        TsBlock *t_block = t_cut->next();
        TsDLlist *t_list = m_blocks;
        t_block->remove(t_list);
        // Opened again below, once, with the new paragraph.
        if (m_opened > 0)
            t_block->close();
        t_block->setparent(t_new);
        // The dropped separator may lie in a later run than the cut one
        // (after an empty run there): what lies before the rest goes.
        int32_t t_start = t_block->GetOffset() - t_rest;
        int32_t t_end = t_block->GetOffset() + t_block->GetLength() - t_rest;
        t_start = t_start < 0 ? 0 : t_start;
        t_end = t_end < t_start ? t_start : t_end;
        t_block->SetRange(t_start, t_end - t_start);
        AppendBlock(t_new->m_blocks, t_block);
    }

    if (m_focused_index >= p_index)
    {
        int32_t t_cursor = m_focused_index - t_rest;
        t_new->m_focused_index = t_cursor < 0 ? 0 : t_cursor;
        m_focused_index = 0;
    }
    if (m_opened > 0)
        t_new->open(fieldfont());
    append(t_new);
    m_state |= kTsParagraphStateLinesStale;
    deletelines();
    m_needs_layout = true;
    return t_new;
}

void TsParagraph::join(bool p_keep_attributes)
{
    TsParagraph *t_next = next();
    if (t_next == this)
        return;
    int64_t t_length = gettextlength();
    int64_t t_next_length = t_next->gettextlength();
    // The joined text must stay well inside the index range.
    if (t_length + t_next_length + 1 >= 2147483615)
        return;
    if (!TsStringAppend(m_text, t_next->m_text))
        return;
    if (!p_keep_attributes && t_length == 0)
        copyattrs(*t_next);
    m_focused_index = int32_t(t_length);
    if (m_blocks == nullptr)
        inittext();
    while (t_next->m_blocks != nullptr)
    {
        TsDLlist *t_list = t_next->m_blocks;
        TsBlock *t_block = static_cast<TsBlock *>(t_next->m_blocks->remove(t_list));
        t_next->m_blocks = static_cast<TsBlock *>(t_list);
        // The block keeps the open it had with the next paragraph only when
        // this one is open too.
        if (t_next->m_opened > 0 && m_opened == 0)
            t_block->close();
        else if (t_next->m_opened == 0 && m_opened > 0)
            t_block->open(fieldfont());
        t_block->setparent(this);
        t_block->SetRange(t_block->GetOffset() + int32_t(t_length), t_block->GetLength());
        AppendBlock(m_blocks, t_block);
    }
    delete t_next;
    clearzeros();
    m_state |= kTsParagraphStateLinesStale;
    deletelines();
    m_needs_layout = true;
}

void TsParagraph::deletestring(int32_t p_start, int32_t p_end)
{
    int32_t t_length = gettextlength();
    if (p_end > t_length || p_start < 0 || p_start >= p_end)
        return;
    if (m_blocks == nullptr)
        inittext();
    if (m_blocks == nullptr)
        return;
    int32_t t_count = p_end - p_start;
    if (m_focused_index >= p_end)
        m_focused_index -= t_count;
    else if (m_focused_index > p_start)
        m_focused_index = p_start;
    m_start_index = m_end_index = m_original_index = m_focused_index;

    TsBlock *t_at_end = indextoblock(p_end, false);
    std::vector<TsBlock *> t_blocks;
    TsBlock *t_block = m_blocks;
    do
    {
        t_blocks.push_back(t_block);
        t_block = t_block->next();
    } while (t_block != m_blocks);
    for (TsBlock *t_each : t_blocks)
    {
        int32_t o = t_each->GetOffset();
        int32_t e = o + t_each->GetLength();
        if (e <= p_start)
            continue; // wholly before
        if (o >= p_end && t_each != t_at_end)
            t_each->SetRange(o - t_count, t_each->GetLength());
        else if (o >= p_start && e <= p_end && t_each != t_at_end && m_blocks->next() != m_blocks)
        {
            // Wholly inside the range.
            TsDLlist *t_list = m_blocks;
            t_each->remove(t_list);
            m_blocks = static_cast<TsBlock *>(t_list);
            delete t_each;
        }
        else
        {
            // Overlapping: what lay before the start and after the end.
            int32_t t_before = o < p_start ? p_start - o : 0;
            int32_t t_after = e > p_end ? e - p_end : 0;
            t_each->SetRange(o < p_start ? o : p_start, t_before + t_after);
        }
    }

    if (!TsStringRemove(m_text, TsRangeMake(uindex_t(p_start), uindex_t(t_count))))
        return;
    clearzeros();
    m_state |= kTsParagraphStateLinesStale;
    m_needs_layout = true;
}

TsParagraph *TsParagraph::copystring(int32_t p_start, int32_t p_end)
{
    TsParagraph *t_copy = new TsParagraph(*this);
    if (t_copy == nullptr)
        return nullptr;
    if (p_end < t_copy->gettextlength())
    {
        TsParagraph *t_after = t_copy->split(p_end);
        delete t_after;
    }
    if (p_start > 0)
    {
        // A separator at the start of the range is part of the copy.
        TsParagraph *t_rest = t_copy->split(p_start, false);
        delete t_copy;
        return t_rest;
    }
    return t_copy;
}

void TsParagraph::deleteselection()
{
    if (m_start_index != m_end_index && m_start_index != kTsParagraphNoIndex && m_end_index != kTsParagraphNoIndex)
    {
        int32_t t_start = m_start_index < m_end_index ? m_start_index : m_end_index;
        int32_t t_end = m_start_index < m_end_index ? m_end_index : m_start_index;
        m_focused_index = t_start;
        deletestring(t_start, t_end);
    }
    m_start_index = m_end_index = m_original_index = kTsParagraphNoIndex;
    m_state &= ~uint8_t(kTsParagraphStateSelectedFromPrevious | kTsParagraphStateSelectedToNext);
}

TsParagraph *TsParagraph::cutline()
{
    if (m_focused_index >= gettextlength())
        return nullptr;
    TsParagraph *t_rest = split(m_focused_index);
    if (t_rest == nullptr)
        return nullptr;
    TsDLlist *t_ring = this;
    t_rest->remove(t_ring);
    return t_rest;
}

void TsParagraph::replacetextwithparagraphs(int32_t p_start, int32_t p_end, TsParagraph *p_paragraphs)
{
    deletestring(p_start, p_end);
    if (p_start < gettextlength())
        split(p_start);
    if (p_paragraphs != nullptr)
        append(p_paragraphs);
}

void TsParagraph::finsertnobreak(TsStringRef p_string, TsRange p_range)
{
    m_needs_layout = true;
    int64_t t_count = p_range.length;
    int64_t t_length = gettextlength();
    if (t_length + t_count > kTsParagraphMaxLength)
        t_count = kTsParagraphMaxLength - t_length;
    if (t_count <= 0)
        return;
    TsBlock *t_target = indextoblock(m_focused_index, true);
    if (t_target == nullptr ||
        !TsStringInsertSubstring(m_text, uindex_t(m_focused_index), p_string,
                                 TsRangeMake(p_range.offset, uindex_t(t_count))))
        return;
    t_target->SetRange(t_target->GetOffset(), t_target->GetLength() + int32_t(t_count));
    for (TsBlock *t_block = t_target->next(); t_block != m_blocks; t_block = t_block->next())
        t_block->SetRange(t_block->GetOffset() + int32_t(t_count), t_block->GetLength());
    m_focused_index += int32_t(t_count);
    m_state |= kTsParagraphStateLinesStale;
}

bool TsParagraph::finsertnew(TsStringRef p_string)
{
    // Lines already stale may name blocks that are gone: they are neither
    // read nor declared fresh here.
    bool t_was_stale = (m_state & kTsParagraphStateLinesStale) != 0;
    int32_t t_cursor = m_focused_index;
    uindex_t t_length = TsStringGetLength(p_string);
    TsParagraph *t_current = this;
    bool t_split = false;
    uindex_t t_from = 0;
    while (t_from <= t_length)
    {
        uindex_t t_next = 0;
        bool t_break = TextFindNextParagraph(p_string, t_from, t_next);
        uindex_t t_end = t_break ? t_next - 1 : t_length;
        t_current->finsertnobreak(p_string, TsRangeMake(t_from, t_end - t_from));
        if (!t_break)
            break;
        // The text after the cursor stays whole: a separator there is the
        // text's own, not the break being inserted.
        TsParagraph *t_new = t_current->split(t_current->m_focused_index, false);
        if (t_new == nullptr)
            break;
        t_current = t_new;
        t_split = true;
        t_from = t_next;
    }
    if (m_lines != nullptr && !t_was_stale)
    {
        TsLine *t_line = m_lines;
        do
        {
            int32_t t_offset = 0, t_line_length = 0;
            t_line->GetRange(t_offset, t_line_length);
            if (t_offset <= t_cursor + int32_t(t_length) && t_offset + t_line_length >= t_cursor)
                t_line->setwidth(0);
            t_line = t_line->next();
        } while (t_line != m_lines);
    }
    t_current->m_start_index = t_current->m_end_index = t_current->m_original_index = t_current->m_focused_index;
    if (t_split)
    {
        m_start_index = m_end_index = m_original_index = kTsParagraphNoIndex;
        m_focused_index = 0;
    }
    if (!t_was_stale)
        m_state &= ~kTsParagraphStateLinesStale;
    return t_split;
}
