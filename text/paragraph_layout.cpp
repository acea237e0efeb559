// Paragraph layout: wrapping the blocks into lines (or one line that does
// not wrap), dropping lines and segments, and the geometry the field asks
// of a laid-out paragraph: widths and heights with a fixed line height, the
// line of an index and its position, the extents of a range, the area to
// redraw after edits, the x offset of each line, and fitting onto pages.

#include "text/paragraph.h"

#include "text/block.h"
#include "text/line.h"
#include "text/paragraph_field.h"
#include "text/segment.h"

#include <cmath>

namespace
{

// Turns a paragraph's blocks into a ring of lines and answers geometry questions by walking that
// ring. layout() is the entry: it resolves text directions, then flow() fits line after line to
// the layout widths, or noflow() puts all the blocks on one line; both drop the old lines and
// segments first. m_needs_layout says that the lines are out of date, and deletelines() sets it
// again. The measuring methods read the lines as they stand, so they need a layout first;
// getdirty() alone runs one itself, when no lines exist. Line ranges are half-open, and a fixed
// height of 0 means that lines use their own heights.
template <typename T>
void DeleteRing(T *&x_head)
{
    while (x_head != nullptr)
    {
        // remove() takes the ring's head by reference as a TsDLlist, so a copy of that type is
        // passed and cast back. The head has moved on before the node is deleted, and becomes null
        // after the last one.
        TsDLlist *t_list = x_head;
        T *t_node = static_cast<T *>(x_head->remove(t_list));
        x_head = static_cast<T *>(t_list);
        delete t_node;
    }
}

// The height a line takes: the fixed height, or its own when 0.
int32_t LineHeight(const TsLine *p_line, int32_t p_fixed_height)
{
    return p_fixed_height != 0 ? p_fixed_height : int32_t(p_line->getheight());
}

int32_t LineStart(const TsLine *p_line)
{
    int32_t t_offset = 0, t_length = 0;
    p_line->GetRange(t_offset, t_length);
    return t_offset;
}

// The end is exclusive: offset 10 with length 5 gives 15, which is also where the next line
// starts.
int32_t LineEnd(const TsLine *p_line)
{
    int32_t t_offset = 0, t_length = 0;
    p_line->GetRange(t_offset, t_length);
    return t_offset + t_length;
}

} // namespace

// [SECTION] Lines and segments

void TsParagraph::deletesegments()
{
    DeleteRing(m_segments);
    // The blocks no longer lie in any segment.
    if (m_blocks != nullptr)
    {
        TsBlock *t_block = m_blocks;
        do
        {
            t_block->SetSegment(nullptr);
            t_block = t_block->next();
        } while (t_block != m_blocks);
    }
}

void TsParagraph::deletelines()
{
    // Clears the blocks' segment pointers too, so that no block is left pointing at a deleted
    // segment while the paragraph has no lines.
    deletesegments();
    DeleteRing(m_lines);
    m_needs_layout = true;
}

int32_t TsParagraph::countlines() const
{
    if (m_lines == nullptr)
        return 0;
    int32_t t_count = 0;
    const TsLine *t_line = m_lines;
    do
    {
        t_count++;
        t_line = t_line->next();
    } while (t_line != m_lines);
    return t_count;
}

// [SECTION] Layout

bool TsParagraph::layout(bool p_force, bool p_report_line_count)
{
    // A false result covers two cases: nothing was laid out, or the line count was not asked for
    // or did not change.
    if (!m_needs_layout && !p_force)
        return false;
    // Counted before flow() or noflow() deletes the old lines, and only on request because it
    // walks the whole ring.
    int32_t t_old_count = p_report_line_count ? countlines() : 0;
    resolvetextdirections();
    if (getdontwrap())
        noflow();
    else
        flow();
    m_needs_layout = false;
    // Measures kept from the former lines no longer hold.
    m_measures.valid = false;
    return p_report_line_count && countlines() != t_old_count;
}

void TsParagraph::noflow()
{
    defrag();
    deletelines();
    // A paragraph without blocks gets its first one here; the second test covers the case where
    // there is still none.
    if (m_blocks == nullptr)
        inittext();
    if (m_blocks == nullptr)
        return;
    TsLine *t_line = new TsLine(this);
    if (t_line == nullptr)
        return;
    t_line->appendall(m_blocks, false);
    // Starting from a null ring makes this line the sole member, so it can be stored as the head
    // directly.
    TsDLlist *t_ring = nullptr;
    t_line->appendto(t_ring);
    m_lines = t_line;
    t_line->NoFlowLayout();
    // Set after NoFlowLayout() so that a non-zero table width is the width that stays on the line.
    int32_t t_table_width = gettablewidth();
    if (t_table_width != 0)
        t_line->setwidth(float(t_table_width));
    // The lines match the text again; marklines() ignores them while this flag is set.
    m_state &= ~kTsParagraphStateLinesStale;
}

void TsParagraph::flow()
{
    defrag();
    int32_t t_other_width = 1, t_first_width = 1;
    computelayoutwidths(t_other_width, t_first_width);
    deletelines();
    if (m_blocks == nullptr)
        inittext();
    if (m_blocks == nullptr)
        return;
    TsLine *t_line = new TsLine(this);
    if (t_line == nullptr)
        return;
    t_line->appendall(m_blocks, true);
    bool t_first = true;
    // Each fit hands back the line holding the rest of the text; the walk
    // ends when the rest fits, and at most once per code unit, so that a
    // fit that cannot make progress still ends.
    int64_t t_guard = int64_t(gettextlength()) + 1;
    // With 10 code units the guard starts at 11, so the twelfth fit is the first that is cut off
    // if it still hands back a rest.
    while (t_line != nullptr)
    {
        // The line joins the ring before it is fitted. On the first pass the ring is null and this
        // line becomes the head, which the measuring methods take as the first line.
        TsDLlist *t_ring = m_lines;
        t_line->appendto(t_ring);
        m_lines = static_cast<TsLine *>(t_ring);
        TsLine *t_next = t_line->Fit(float(t_first ? t_first_width : t_other_width));
        t_first = false;
        if (--t_guard < 0 && t_next != nullptr)
        {
            // The rest has not joined the ring, so nothing else would delete it.
            delete t_next;
            break;
        }
        t_line = t_next;
    }
    m_state &= ~kTsParagraphStateLinesStale;
}

// [SECTION] Widths and heights

int32_t TsParagraph::getwidth() const
{
    int32_t t_margins = computeleftmargin() + computerightmargin();
    if (m_lines == nullptr)
        return int32_t(uint16_t(t_margins));
    // A positive first indent widens the first line, a negative one all the others: with -20, a
    // second line of 80 counts as 100 while the first keeps its own width.
    int32_t t_first_indent = getfirstindent();
    int32_t t_widest = 0;
    const TsLine *t_line = m_lines;
    do
    {
        int32_t t_width = t_line->getwidth();
        if (t_line == m_lines)
        {
            if (t_first_indent > 0)
                t_width += t_first_indent;
        }
        else if (t_first_indent < 0)
            t_width -= t_first_indent;
        if (t_width > t_widest)
            t_widest = t_width;
        t_line = t_line->next();
    } while (t_line != m_lines);
    // The sum is cut to 16 bits, as are the results of getheight() and getyextent().
    return int32_t(uint16_t(t_widest + t_margins));
}

// Ascent and descent are separate maxima and may come from different lines: lines of 12 and 3 and
// of 10 and 5 give 12 and 5. The width is that of getwidth(), margins included.
void TsParagraph::getmaxline(int32_t &r_width, int32_t &r_ascent, int32_t &r_descent) const
{
    r_width = getwidth();
    r_ascent = 0;
    r_descent = 0;
    if (m_lines == nullptr)
        return;
    const TsLine *t_line = m_lines;
    do
    {
        if (t_line->getascent() > r_ascent)
            r_ascent = t_line->getascent();
        if (t_line->getdescent() > r_descent)
            r_descent = t_line->getdescent();
        t_line = t_line->next();
    } while (t_line != m_lines);
}

// Hidden paragraphs take no height, not even their margins. Three lines at a fixed height of 15
// with margins of 4 and 6 give 55; without lines the margins alone remain.
int32_t TsParagraph::getheight(int32_t p_fixed_height) const
{
    if (gethidden())
        return 0;
    int32_t t_height = computetopmargin();
    if (m_lines != nullptr)
    {
        const TsLine *t_line = m_lines;
        do
        {
            t_height += LineHeight(t_line, p_fixed_height);
            t_line = t_line->next();
        } while (t_line != m_lines);
    }
    return int32_t(uint16_t(t_height + computebottommargin()));
}

// Gives the bottom of the index's line, where indextoloc() gives the top. An index at a line's end
// counts to that line: with a top margin of 5 and lines [0,10) and [10,20) of height 12, index 10
// gives 17 and index 11 gives 29. An index past the last line gives the full height with the
// bottom margin.
int32_t TsParagraph::getyextent(int32_t p_index, int32_t p_fixed_height) const
{
    int32_t t_y = computetopmargin();
    if (m_lines != nullptr)
    {
        const TsLine *t_line = m_lines;
        do
        {
            t_y += LineHeight(t_line, p_fixed_height);
            if (LineEnd(t_line) >= p_index)
                return int32_t(uint16_t(t_y));
            t_line = t_line->next();
        } while (t_line != m_lines);
    }
    return int32_t(uint16_t(t_y + computebottommargin()));
}

// An index on a boundary belongs to the line that starts there. The end of the text lies in no
// half-open range and falls through to the last line, which is the one before the head in the
// ring.
TsLine *TsParagraph::indextoline(int32_t p_index) const
{
    if (m_lines == nullptr)
        return nullptr;
    TsLine *t_line = m_lines;
    do
    {
        if (LineStart(t_line) <= p_index && p_index < LineEnd(t_line))
            return t_line;
        t_line = t_line->next();
    } while (t_line != m_lines);
    return m_lines->prev();
}

// Has no fallback to the last line as indextoline() has: without a fixed height, an index at the
// end of the text gives 0.
int32_t TsParagraph::heightoflinewithindex(int32_t p_index, int32_t p_fixed_height) const
{
    if (p_fixed_height != 0)
        return p_fixed_height;
    if (m_lines == nullptr)
        return 0;
    const TsLine *t_line = m_lines;
    do
    {
        if (LineStart(t_line) <= p_index && p_index < LineEnd(t_line))
            return t_line->getheight();
        t_line = t_line->next();
    } while (t_line != m_lines);
    return 0;
}

// The start alone picks the line; the incoming end is ignored and overwritten. When no line holds
// the start, both become 0.
void TsParagraph::restricttoline(int32_t &x_start, int32_t &x_end) const
{
    if (m_lines != nullptr)
    {
        const TsLine *t_line = m_lines;
        do
        {
            if (LineStart(t_line) <= x_start && x_start < LineEnd(t_line))
            {
                x_start = LineStart(t_line);
                x_end = LineEnd(t_line);
                return;
            }
            t_line = t_line->next();
        } while (t_line != m_lines);
    }
    x_start = 0;
    x_end = 0;
}

// [SECTION] Positions

float TsParagraph::getx(int32_t p_index, TsLine *p_line) const
{
    // [p_line] must not be null and should be the line that holds the index, as indextoloc()
    // passes it.
    float t_x = p_line->GetCursorXPrimary(p_index, m_cursor_affinity);
    if (!getvgrid())
        t_x += float(computelineoffset(p_line));
    return t_x;
}

void TsParagraph::indextoloc(int32_t p_index, int32_t p_fixed_height, int32_t &r_x, int32_t &r_y) const
{
    r_y = computetopmargin();
    r_x = 0;
    if (m_lines == nullptr)
        return;
    TsLine *t_line = m_lines;
    for (;;)
    {
        // An index at a line's end moves on to the next line, but the last line takes whatever
        // lies at or beyond its end.
        if (LineEnd(t_line) > p_index || t_line->next() == m_lines)
            break;
        r_y += LineHeight(t_line, p_fixed_height);
        t_line = t_line->next();
    }
    r_x = int32_t(getx(p_index, t_line));
}

// The leftmost and rightmost x that the text [p_from, p_to) of [p_line]
// covers, widened into [x_min_x] and [x_max_x]: each block the range meets
// adds the stretch between the cursor positions of its part of the range,
// so that a right-to-left run, whose start lies at its right, counts whole.
static void TsParagraphLineExtent(TsLine *p_line, int32_t p_from, int32_t p_to, float p_offset, int32_t &x_min_x,
                                  int32_t &x_max_x)
{
    if (p_from >= p_to || p_line->GetFirstBlock() == nullptr)
        return;
    for (TsBlock *t_block = p_line->GetFirstBlock();; t_block = t_block->next())
    {
        int32_t t_start = t_block->GetOffset(), t_end = t_start + t_block->GetLength();
        // The part of the range inside this block: [5,12) over blocks [0,8) and [8,20) gives [5,8)
        // and then [8,12). Blocks outside the range give an empty part and add nothing.
        int32_t a = p_from > t_start ? p_from : t_start;
        int32_t b = p_to < t_end ? p_to : t_end;
        if (a < b)
        {
            TsSegment *t_segment = t_block->GetSegment();
            float t_left = (t_segment != nullptr ? t_segment->GetLeftEdge() : 0) + p_offset;
            float x1 = t_left + t_block->GetCursorX(a), x2 = t_left + t_block->GetCursorX(b);
            int32_t t_low = int32_t(x1 < x2 ? x1 : x2);
            int32_t t_high = int32_t(x1 < x2 ? x2 : x1);
            if (t_low < x_min_x)
                x_min_x = t_low;
            if (t_high > x_max_x)
                x_max_x = t_high;
        }
        // The blocks' ring runs through the whole paragraph, so the walk has to stop at this
        // line's last block rather than at the head.
        if (t_block == p_line->GetLastBlock())
            break;
    }
}

// Widens the given minimum and maximum, so one pair can gather the extents of several paragraphs.
// The range is moved on for the next paragraph at the end.
void TsParagraph::getxextents(int32_t &x_start, int32_t &x_end, int32_t &x_min_x, int32_t &x_max_x) const
{
    if (m_lines == nullptr)
    {
        x_min_x = x_max_x = 0;
        return;
    }
    bool t_list = islistitem();
    TsLine *t_line = m_lines;
    do
    {
        int32_t t_line_start = LineStart(t_line);
        int32_t t_line_end = LineEnd(t_line);
        if (t_line_end > x_start)
        {
            int32_t t_from = x_start < t_line_start ? t_line_start : x_start;
            int32_t t_right = x_end;
            if (x_end > t_line_end)
            {
                // The line's end less its trailing white space.
                t_right = t_line_end;
                // Stops at the start of the range, so a line that holds nothing but white space
                // there leaves an empty range and adds no extent.
                while (t_right > t_from)
                {
                    int32_t t_before = DecrementIndex(t_right);
                    if (!TextIsWordBreak(GetCodepointAtIndex(t_before)))
                        break;
                    t_right = t_before;
                }
            }
            float t_offset = getvgrid() ? 0.0f : float(computelineoffset(t_line));
            // Kept to see whether this line moved the left edge; the label's width is taken off
            // only if it did.
            int32_t t_min = x_min_x;
            TsParagraphLineExtent(t_line, t_from, t_right, t_offset, x_min_x, x_max_x);
            // A range from the paragraph's start takes in its list label.
            if (t_list && t_line == m_lines && t_from == 0 && x_min_x < t_min)
                x_min_x -= getlistlabelwidth();
            if (t_line_end >= x_end)
                break;
        }
        t_line = t_line->next();
    } while (t_line != m_lines);
    // The extra one stands for the paragraph break. With a text length of 10, the range [4,20)
    // leaves as [-7,9), and the next paragraph reads a negative start as its own beginning.
    int32_t t_consumed = gettextlength() + 1;
    x_start -= t_consumed;
    x_end -= t_consumed;
}

// [SECTION] Line offsets

int32_t TsParagraph::computelineinneroffset(int32_t p_width, TsLine *p_line) const
{
    int32_t t_offset = 0;
    int32_t w = p_width;
    // A list label takes the place of the first indent: a list item shifts all its lines by the
    // label's width.
    if (islistitem())
    {
        t_offset = getlistlabelwidth();
        w -= t_offset;
    }
    else if (!getvgrid())
    {
        int32_t f = (m_attrs != nullptr && (m_attrs->flags & kTsParagraphAttrFirstIndent) != 0)
                        ? int32_t(m_attrs->first_indent)
                        : TsParagraphFieldGetFirstIndent(m_parent);
        bool t_first = p_line == m_lines;
        // An indent of -20 in a width of 200 moves the lines after the first by 20 and leaves them
        // 180; an indent of 20 does the same to the first line alone.
        if (f < 0 && !t_first)
        {
            t_offset = -f;
            w += f;
        }
        else if (f > 0 && t_first)
        {
            t_offset = f;
            w -= f;
        }
    }
    // A wrapped line brings its own alignment offset, so the room left in w matters only to a
    // paragraph that does not wrap.
    if (!getdontwrap())
        return t_offset + (p_line != nullptr ? p_line->getalignmentoffset() : 0);
    int32_t t_line_width = p_line != nullptr ? int32_t(p_line->getwidth()) : 0;
    // The paragraph's alignment when it sets one, else the field's; none
    // without a field.
    bool t_has_align = (m_attrs != nullptr && (m_attrs->flags & kTsParagraphAttrTextAlign) != 0) || m_parent != nullptr;
    // A line wider than its room is not shifted, which keeps its start in view. With room for 180
    // and a line of 100, right alignment adds 80 and centring adds 40.
    if (w > t_line_width && t_has_align)
    {
        switch (gettextalign())
        {
        case kTsParagraphTextAlignRight:
            t_offset += w - t_line_width;
            break;
        case kTsParagraphTextAlignCenter:
            t_offset += (w - t_line_width) / 2;
            break;
        default:
            break;
        }
    }
    return t_offset;
}

int32_t TsParagraph::computelineoffset(TsLine *p_line) const
{
    int32_t t_offset = 0, t_width = 0;
    computeboxoffsetandwidth(t_offset, t_width);
    return t_offset + computelineinneroffset(t_width, p_line);
}

// Fits both rectangles to the table's width, moves them by the first line's offset and returns
// that offset; 0 with both left alone when there is no table width.
int32_t TsParagraph::adjustrectsfortable(TsRectangle &x_inner, TsRectangle &x_box) const
{
    int32_t t_table = gettablewidth();
    if (t_table == 0)
        return 0;
    int32_t t_offset = computelineinneroffset(x_inner.width, m_lines);
    // Has to come before the inner width is replaced, as it keeps the difference between the two:
    // a box of 120 around 100 becomes 320 for a table of 300.
    x_box.width = uint16_t(int32_t(x_box.width) + t_table - int32_t(x_inner.width));
    x_box.x = int16_t(x_box.x + t_offset);
    x_inner.x = int16_t(x_inner.x + t_offset);
    x_inner.width = uint16_t(t_table);
    return t_offset;
}

// [SECTION] Redraw

TsRectangle TsParagraph::getdirty(int32_t p_fixed_height)
{
    if (m_lines == nullptr && m_needs_layout)
        layout(false);
    TsRectangle t_result = {0, 0, 0, 0};
    if (m_lines == nullptr)
        return t_result;
    int32_t t_box_offset = 0, t_box_width = 0;
    computeboxoffsetandwidth(t_box_offset, t_box_width);
    int32_t t_y = computetopmargin();
    // The reversed limits let the first dirty line set both sides; the top is set through t_any
    // instead.
    int32_t t_left = INT32_MAX, t_right = INT32_MIN, t_top = 0, t_bottom = 0;
    bool t_any = false;
    TsLine *t_line = m_lines;
    do
    {
        int32_t t_height = LineHeight(t_line, p_fixed_height);
        int32_t t_dirty = t_line->getdirtywidth();
        if (t_dirty != 0)
        {
            int32_t x = t_box_offset + computelineinneroffset(t_box_width, t_line);
            if (x < t_left)
                t_left = x;
            if (x + t_dirty > t_right)
                t_right = x + t_dirty;
            int32_t t_line_top = t_y;
            // A line taller than the fixed height reaches above its slot.
            if (p_fixed_height != 0 && t_line->getheight() > p_fixed_height)
                t_line_top -= t_line->getheight() - p_fixed_height;
            // A dirty first line takes in the top margin, and a dirty last line the bottom one.
            // With a top margin of 5, two lines of 12 and a bottom margin of 3, the second line
            // alone gives y 17 and height 15.
            if (!t_any)
                t_top = t_line == m_lines ? 0 : t_line_top;
            else if (t_line_top < t_top)
                t_top = t_line_top;
            t_bottom = t_y + t_height;
            if (t_line->next() == m_lines)
                t_bottom += computebottommargin();
            t_any = true;
        }
        // Clean lines move y on too, or the dirty ones below them would be placed too high.
        t_y += t_height;
        t_line = t_line->next();
    } while (t_line != m_lines);
    if (!t_any)
        return t_result;
    t_result.x = int16_t(t_left);
    t_result.y = int16_t(t_top);
    t_result.width = uint16_t(t_right - t_left);
    t_result.height = uint16_t(t_bottom - t_top);
    return t_result;
}

void TsParagraph::clean()
{
    if (m_lines == nullptr)
        return;
    TsLine *t_line = m_lines;
    do
    {
        t_line->clean();
        t_line = t_line->next();
    } while (t_line != m_lines);
}

// [SECTION] Printing

bool TsParagraph::pagerange(int32_t p_fixed_height, int32_t &x_remaining, TsLine *&x_line, int32_t &x_count) const
{
    // A hidden paragraph is finished at once and uses none of the page.
    if (gethidden())
    {
        x_line = nullptr;
        return true;
    }
    if (m_attrs != nullptr)
    {
        x_remaining -= computetopmargin();
        if (x_remaining < 0)
            x_remaining = 0;
    }
    // A null line means starting at the first; otherwise the line left over by an earlier call is
    // resumed.
    TsLine *t_line = x_line != nullptr ? x_line : m_lines;
    if (t_line != nullptr)
        for (;;)
        {
            int32_t t_height = LineHeight(t_line, p_fixed_height);
            // The first line that does not fit is handed back as the place to resume. With 30 left
            // and lines of 12, two are taken, 6 remain and the third is returned. A line that
            // fills the page exactly still fits.
            if (x_remaining < t_height)
            {
                x_line = t_line;
                return false;
            }
            x_remaining -= t_height;
            int32_t t_offset = 0, t_length = 0;
            t_line->GetRange(t_offset, t_length);
            // Added to the caller's count, which is not reset here.
            x_count += t_length;
            t_line = t_line->next();
            if (t_line == m_lines)
                break;
        }
    x_line = nullptr;
    if (m_attrs != nullptr)
    {
        // A bottom margin that does not fit is cut off at the page's end and does not make the
        // paragraph unfinished.
        x_remaining -= computebottommargin();
        if (x_remaining < 0)
            x_remaining = 0;
    }
    return true;
}

bool TsParagraph::pageheight(int32_t p_fixed_height, int32_t &x_remaining, TsLine *&x_line) const
{
    int32_t t_count = 0;
    return pagerange(p_fixed_height, x_remaining, x_line, t_count);
}
