// Ranges of a field's text as properties: the flagged runs of a card's
// text read and set as 1-based character ranges (flaggedRanges), and the
// text cut into pages of the text area's height (pageHeights, pageRanges),
// with the record type of a list of ranges, one "first,last" a line.

#include "text/field.h"

#include "script/exec_context.h"
#include "text/block.h"
#include "text/paragraph.h"

#include <vector>

// [SECTION] The ranges type

namespace
{

// A whole number of [p_text] from [x_at], white space around it skipped;
// false when there is none.
bool ParseNumber(TsStringRef p_text, uindex_t p_end, uindex_t &x_at, uint32_t &r_value)
{
    while (x_at < p_end && (TsStringGetCharAtIndex(p_text, x_at) == ' ' || TsStringGetCharAtIndex(p_text, x_at) == '\t'))
        x_at++;
    // Held in 64 bits so that one more digit cannot wrap before the range check. From 4294967295 a
    // further 9 gives 42949672959, which the check sees as too large and refuses.
    uint64_t t_value = 0;
    uindex_t t_start = x_at;
    while (x_at < p_end)
    {
        unichar_t t_char = TsStringGetCharAtIndex(p_text, x_at);
        if (t_char < '0' || t_char > '9')
            break;
        t_value = t_value * 10 + uint64_t(t_char - '0');
        if (t_value > UINT32_MAX)
            return false;
        x_at++;
    }
    // No digit was taken, so an empty field or a sign such as the one in "-3" refuses the number.
    // r_value is written only on success.
    if (x_at == t_start)
        return false;
    while (x_at < p_end && (TsStringGetCharAtIndex(p_text, x_at) == ' ' || TsStringGetCharAtIndex(p_text, x_at) == '\t'))
        x_at++;
    r_value = uint32_t(t_value);
    return true;
}

// Grows the array by one element. The record takes the new pointer only after the reallocation
// succeeded, so after a failure it still holds its old array and count, which the callers here
// then release with FreeRanges.
bool AppendRange(TsInterfaceFieldRanges &x_ranges, uint32_t p_start, uint32_t p_end)
{
    void *t_grown = nullptr;
    if (!TsMemoryReallocate(x_ranges.ranges, sizeof(TsInterfaceFieldRange) * (size_t(x_ranges.count) + 1), t_grown))
        return false;
    x_ranges.ranges = static_cast<TsInterfaceFieldRange *>(t_grown);
    x_ranges.ranges[x_ranges.count].start = p_start;
    x_ranges.ranges[x_ranges.count].end = p_end;
    x_ranges.count++;
    return true;
}

// Leaves the record as a valid empty list, so a caller that reads it after an error finds a count
// of 0 and no stale pointer.
void FreeRanges(TsInterfaceFieldRanges &x_ranges)
{
    TsMemoryDeallocate(x_ranges.ranges);
    x_ranges.ranges = nullptr;
    x_ranges.count = 0;
}

// One "first,last" a line; the list ends at the text's end or at an empty
// line. Any other line refuses the whole text.
void RangesParse(TsExecContext &ctxt, TsStringRef p_text, void *r_record)
{
    TsInterfaceFieldRanges &r_value = *static_cast<TsInterfaceFieldRanges *>(r_record);
    // The record is made an empty list before anything can fail. That is also the answer for an
    // empty text.
    r_value.count = 0;
    r_value.ranges = nullptr;
    uindex_t t_length = TsStringGetLength(p_text);
    uindex_t t_from = 0;
    while (t_from < t_length)
    {
        uindex_t t_end = t_from;
        while (t_end < t_length && TsStringGetCharAtIndex(p_text, t_end) != '\n' &&
               TsStringGetCharAtIndex(p_text, t_end) != '\r')
            t_end++;
        // An empty line ends the list without an error: "1,3", an empty line and "5,6" give just
        // the range 1 to 3.
        if (t_end == t_from)
            break;
        uindex_t t_at = t_from;
        uint32_t t_first = 0, t_last = 0;
        // The order of the tests carries the position along. For "2,5" the first number leaves
        // t_at at 1, on the comma, ++t_at steps over it and the second number leaves t_at at 3,
        // the line's end. "2,5,7" stops at the second comma, short of the end, and is refused. A
        // last number below the first is accepted here and passed over later by SetFlaggedRanges.
        bool t_ok = ParseNumber(p_text, t_end, t_at, t_first) && t_at < t_end &&
                    TsStringGetCharAtIndex(p_text, t_at) == ',' && ParseNumber(p_text, t_end, ++t_at, t_last) &&
                    t_at == t_end;
        if (!t_ok || !AppendRange(r_value, t_first, t_last))
        {
            FreeRanges(r_value);
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        t_from = t_end + 1;
        // A "\r\n" pair counts as one line end. Without this step the "\n" would look like an
        // empty line and end the list after its first range.
        if (t_end < t_length && TsStringGetCharAtIndex(p_text, t_end) == '\r' && t_from < t_length &&
            TsStringGetCharAtIndex(p_text, t_from) == '\n')
            t_from++;
    }
}

void RangesFormat(TsExecContext &ctxt, const void *p_record, TsStringRef &r_text)
{
    const TsInterfaceFieldRanges &t_value = *static_cast<const TsInterfaceFieldRanges *>(p_record);
    TsStringRef t_text = nullptr;
    if (!TsStringCreateMutable(0, t_text))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    // The line break goes before each range but the first, so the text has no trailing break and
    // RangesParse reads it back to the same list. An empty list gives an empty text.
    for (uindex_t i = 0; i < t_value.count; i++)
        if (!TsStringAppendFormat(t_text, i == 0 ? "%u,%u" : "\n%u,%u", unsigned(t_value.ranges[i].start),
                                  unsigned(t_value.ranges[i].end)))
        {
            TsValueRelease(t_text);
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
    if (!TsStringCopyAndRelease(t_text, r_text))
        ctxt.SetExecStat(ES_ERROR);
}

void RangesFree(TsExecContext &, void *p_record)
{
    FreeRanges(*static_cast<TsInterfaceFieldRanges *>(p_record));
}

// Sets the flagged mark of [p_start, p_end) of [p_pg], cutting the runs at
// both ends.
void FlagRange(TsParagraph *p_pg, int32_t p_start, int32_t p_end)
{
    TsBlock *t_head = p_pg->getblocks();
    if (t_head == nullptr || p_start >= p_end)
        return;
    TsBlock *t_block = t_head;
    do
    {
        int32_t t_offset = t_block->GetOffset(), t_block_end = t_offset + t_block->GetLength();
        // The range starts inside this block, so the block is cut and the part from p_start on is
        // looked at next. With one block of 0 to 10 and the range 3 to 6, the cut at 3 gives a
        // block that starts at 3, the cut at 6 shortens it, and only 3 to 6 is flagged.
        if (t_offset < p_start && p_start < t_block_end)
        {
            TsBlock *t_after = t_block->split(p_start);
            if (t_after == nullptr)
                return;
            t_block = t_after;
            // In a do loop this goes to the condition, which holds because the new part is not the
            // head.
            continue;
        }
        if (t_offset >= p_start && t_offset < p_end && t_block->GetLength() != 0)
        {
            // The cut comes before the mark is set, so that the text from p_end on keeps the mark
            // it had.
            if (t_block_end > p_end && t_block->split(p_end) == nullptr)
                return;
            t_block->setflag(true, kTsBlockFlagFlagged);
        }
        if (t_offset >= p_end)
            break;
        t_block = t_block->next();
    } while (t_block != t_head);
}

} // namespace

// The three callbacks cast their untyped record to TsInterfaceFieldRanges, so the size given here
// has to stay that of the same type.
const TsExecCustomTypeInfo kTsInterfaceFieldRangesTypeInfo = {"Interface.FieldRanges", sizeof(TsInterfaceFieldRanges),
                                                              RangesParse, RangesFormat, RangesFree};

// [SECTION] Flagged ranges

void TsField::GetFlaggedRanges(TsExecContext &ctxt, uint32_t p_part, TsInterfaceFieldRanges &r_ranges)
{
    r_ranges.count = 0;
    r_ranges.ranges = nullptr;
    TsParagraph *t_head = resolveparagraphs(p_part);
    if (t_head == nullptr)
        return;
    int64_t t_offset = 0;
    TsParagraph *t_pg = t_head;
    do
    {
        // t_offset is the field index at which this paragraph starts. It is kept in 64 bits and
        // checked before it is narrowed for the call. On failure the ranges gathered so far are
        // released, so the caller gets an empty list with the error.
        if (t_offset > INT32_MAX ||
            !t_pg->getflaggedranges(p_part, 0, t_pg->gettextlength(), int32_t(t_offset), r_ranges))
        {
            FreeRanges(r_ranges);
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        t_offset += int64_t(t_pg->gettextlength()) + 1;
        t_pg = t_pg->next();
    } while (t_pg != t_head);
}

void TsField::SetFlaggedRanges(TsExecContext &, uint32_t p_part, const TsInterfaceFieldRanges &p_ranges)
{
    TsParagraph *t_head = resolveparagraphs(p_part);
    if (t_head == nullptr)
        return;
    // The whole text loses its marks first.
    TsParagraph *t_pg = t_head;
    // The new ranges replace the old marks and do not add to them, so an empty list simply clears
    // the text.
    do
    {
        TsBlock *t_block = t_pg->getblocks();
        if (t_block != nullptr)
            do
            {
                t_block->setflag(false, kTsBlockFlagFlagged);
                t_block = t_block->next();
            } while (t_block != t_pg->getblocks());
        t_pg = t_pg->next();
    } while (t_pg != t_head);

    for (uindex_t i = 0; i < p_ranges.count; i++)
    {
        const TsInterfaceFieldRange &t_range = p_ranges.ranges[i];
        // Passes over reversed ranges, and starts that the casts to int32_t below could not hold.
        if (t_range.end < t_range.start || t_range.start > uint32_t(INT32_MAX))
            continue;
        int32_t s = 0, e = 0;
        // Both ends are included: the range 3,5 has 5 - 3 + 1 = 3 characters from zero-based
        // position 2. The count is taken in 64 bits because a range from 0 to the largest uint32_t
        // has one character more than that type can hold.
        int64_t t_count = int64_t(t_range.end) - t_range.start + 1;
        resolvechars(p_part, s, e, int32_t(t_range.start) - 1, int32_t(std::min<int64_t>(t_count, INT32_MAX)));
        if (s < 0)
            s = 0;
        // Each paragraph takes its part of the field index range.
        int64_t t_offset = 0;
        t_pg = t_head;
        do
        {
            int64_t t_length = t_pg->gettextlength();
            // Later paragraphs start further on still, so none of them can meet the range.
            if (e <= t_offset)
                break;
            // With paragraphs of 5 and 4 characters and s = 3, e = 8, the first paragraph takes 3
            // to 5. The second starts at 6 and takes max(3 - 6, 0) = 0 to min(8 - 6, 4) = 2. Index
            // 5 is the line end, which belongs to no block.
            if (s < t_offset + t_length)
                FlagRange(t_pg, int32_t(std::max<int64_t>(s - t_offset, 0)),
                          int32_t(std::min<int64_t>(e - t_offset, t_length)));
            t_offset += t_length + 1;
            t_pg = t_pg->next();
        } while (t_pg != t_head);
    }
    // A new layout is needed only when the text changed is the one on display, not that of another
    // card.
    if (getopencount() != 0 && t_head == m_paragraphs)
        relayout(true);
}

// [SECTION] Pages

void TsField::GetPageHeights(TsExecContext &ctxt, uindex_t &r_count, uint32_t *&r_heights)
{
    r_count = 0;
    r_heights = nullptr;
    if (getopencount() == 0 || m_paragraphs == nullptr)
        return;
    const int32_t t_page = getfheight();
    std::vector<uint32_t> t_heights;
    // The height still free on the current page. When it equals t_page no line has been placed on
    // the page yet.
    int32_t t_remaining = t_page;
    TsParagraph *t_pg = m_paragraphs;
    do
    {
        // Declared outside the inner loop, so that the repeated pageheight calls for one paragraph
        // share the line at which the last page broke.
        TsLine *t_line = nullptr;
        while (!t_pg->pageheight(m_fixedheight, t_remaining, t_line))
        {
            // Nothing was placed although the page was empty. Without this case the loop would go
            // on adding pages of height 0 for ever.
            if (t_remaining == t_page)
            {
                // Not even its first line fits a page: the paragraph is a
                // page of its own height.
                t_heights.push_back(uint32_t(t_pg->getheight(m_fixedheight)));
                break;
            }
            // The page gets the height its lines used: with a page of 100 and 12 left over, 88 is
            // stored.
            t_heights.push_back(uint32_t(t_page - t_remaining));
            t_remaining = t_page;
        }
        t_pg = t_pg->next();
    } while (t_pg != m_paragraphs);
    // The last page, begun but not filled, is listed at the full page height.
    if (t_remaining != t_page)
        t_heights.push_back(uint32_t(t_page));
    if (t_heights.empty())
        return;
    // The number of pages is known only now, so the heights are gathered in a vector and then
    // copied to an array that passes to the caller. r_count is set last and stays 0 if the
    // allocation fails.
    if (!TsMemoryNewArray(uindex_t(t_heights.size()), r_heights))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    for (size_t i = 0; i < t_heights.size(); i++)
        r_heights[i] = t_heights[i];
    r_count = uindex_t(t_heights.size());
}

void TsField::GetPageRanges(TsExecContext &ctxt, TsInterfaceFieldRanges &r_ranges)
{
    r_ranges.count = 0;
    r_ranges.ranges = nullptr;
    if (getopencount() == 0 || m_paragraphs == nullptr)
        return;
    const int32_t t_page = getfheight();
    int32_t t_remaining = t_page;
    int32_t t_count = 0;
    // Pages follow each other without a gap: a page that ends with t_count at 120 is closed as its
    // first character to 120, and the next one starts at 121.
    uint32_t t_first = 1;
    bool t_ok = true;
    TsParagraph *t_pg = m_paragraphs;
    do
    {
        TsLine *t_line = nullptr;
        // Kept because pagerange moves t_count on, and the case of a paragraph that does not fit
        // has to count again from the paragraph's start.
        int32_t t_paragraph_start = t_count;
        for (;;)
        {
            if (t_pg->pagerange(m_fixedheight, t_remaining, t_line, t_count))
            {
                // Its line end, which the last paragraph has none of.
                if (t_pg->next() != m_paragraphs)
                    t_count++;
                break;
            }
            if (t_remaining == t_page)
            {
                // The paragraph ends the page it fills.
                t_count = t_paragraph_start + t_pg->gettextlength() + (t_pg->next() != m_paragraphs ? 1 : 0);
                // Once an append has failed no more are tried, but the walk runs to its end and
                // the list is released there.
                t_ok = t_ok && AppendRange(r_ranges, t_first, uint32_t(t_count));
                t_first = uint32_t(t_count) + 1;
                break;
            }
            t_ok = t_ok && AppendRange(r_ranges, t_first, uint32_t(t_count));
            t_first = uint32_t(t_count) + 1;
            t_remaining = t_page;
        }
        t_pg = t_pg->next();
    } while (t_pg != m_paragraphs);
    if (t_remaining != t_page)
        t_ok = t_ok && AppendRange(r_ranges, t_first, uint32_t(t_count));
    if (!t_ok)
    {
        FreeRanges(r_ranges);
        ctxt.SetExecStat(ES_ERROR);
    }
}
