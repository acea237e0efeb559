// Lines of a laid-out paragraph: cutting a line into segments at tabs,
// placing each segment at its tab stop with its alignment, wrapping,
// mirroring for right-to-left fields, the alignment offset, drawing, and
// the x of an index and the index under an x.

#include "text/line.h"

#include "text/block.h"
#include "text/paragraph.h"
#include "text/segment.h"

#include <cmath>

namespace
{

// The field's text direction that mirrors lines.
constexpr int32_t kTextDirectionRTL = 1;

// Truncates toward zero, so 12.9 gives 12 and -12.9 gives -12. The step through int32_t matters
// because casting a float beyond the int16_t range straight to int16_t is undefined.
int16_t ToInt16(float p_value)
{
    return int16_t(int32_t(p_value));
}

} // namespace

// Being noexcept, a null return makes the new expression skip the constructor and yield null, so
// whoever creates a line has to test the pointer.
void *TsLine::operator new(size_t p_size) noexcept
{
    void *t_block;
    return TsMemoryNew(p_size, t_block) ? t_block : nullptr;
}

void *TsLine::operator new(size_t p_size, const std::nothrow_t &) noexcept
{
    return operator new(p_size);
}

void TsLine::operator delete(void *p_block) noexcept
{
    TsMemoryDelete(p_block);
}

// A new line is empty: the null block and segment pointers are what the other methods test before
// they walk. It needs appendall or appendsegments before a layout does anything.
TsLine::TsLine(TsParagraph *p_paragraph)
    : m_paragraph(p_paragraph), m_firstblock(nullptr), m_lastblock(nullptr), m_firstsegment(nullptr),
      m_lastsegment(nullptr), m_width(0), m_ascent(0), m_descent(0), m_dirtywidth(0), m_alignment_offset(0)
{
}

TsLine::~TsLine() = default;

// Takes every block from p_first to the paragraph's end and cuts the range into segments. Width,
// ascent and descent restart at zero because layout adds to the first and setscents only raises
// the other two.
void TsLine::appendall(TsBlock *p_first, bool p_wrapping)
{
    float t_old_width = m_width;
    m_firstblock = p_first;
    // The blocks form a ring, so the one before the head is the tail.
    m_lastblock = m_paragraph->getblocks()->prev();
    m_width = 0;
    m_ascent = 0;
    m_descent = 0;
    SegmentLine();
    // With wrapping, the display order is left to DoLayout, which resolves it after the segments
    // have been fitted.
    if (!p_wrapping)
        ResolveDisplayOrder();
    // The extent the line had before stays dirty, although m_width has just been reset.
    m_dirtywidth = m_width > t_old_width ? m_width : t_old_width;
}

// A tab closes its segment and belongs to it: one block holding "ab", a tab and "cd" is split at 3
// and gives two segments, the tab ending the first. Blocks without a tab gather in t_pending, so a
// segment can span several. The segments go into the paragraph's ring, and the line only marks its
// first and last.
void TsLine::SegmentLine()
{
    if (m_firstblock == nullptr)
        return;
    TsStringRef t_text = m_paragraph->GetInternalStringRef();
    int32_t t_length = t_text != nullptr ? int32_t(TsStringGetLength(t_text)) : 0;
    m_firstsegment = nullptr;
    m_lastsegment = nullptr;
    TsBlock *t_pending = m_firstblock;
    TsBlock *t_block = m_firstblock;
    for (;;)
    {
        int32_t t_end = t_block->GetOffset() + t_block->GetLength();
        int32_t t_tab = -1;
        for (int32_t i = t_block->GetOffset(); i < t_end && i < t_length; i++)
            if (TsStringGetCharAtIndex(t_text, uindex_t(i)) == 0x0009)
            {
                t_tab = i;
                break;
            }
        bool t_last = t_block == m_lastblock;
        if (t_tab >= 0)
        {
            // A tab that already ends its block needs no split.
            if (t_tab + 1 < t_end)
            {
                TsBlock *t_rest = t_block->split(t_tab + 1);
                // Splitting the last block makes the rest the new last one. Without this the loop
                // would stop here and the text after the tab would get no segment.
                if (t_rest != nullptr && t_last)
                {
                    m_lastblock = t_rest;
                    t_last = false;
                }
            }
            TsSegment *t_segment = new TsSegment(this);
            if (t_segment == nullptr)
                return;
            t_segment->AddBlockRange(t_pending, t_block);
            TsSegment *t_ring = m_paragraph->getsegments();
            if (t_ring == nullptr)
                m_paragraph->setsegments(t_segment);
            else
            {
                TsDLlist *t_list = t_ring;
                t_segment->appendto(t_list);
            }
            if (m_firstsegment == nullptr)
                m_firstsegment = t_segment;
            m_lastsegment = t_segment;
            // Null means the tab ended the line, so no empty segment is added after it.
            t_pending = t_last ? nullptr : t_block->next();
        }
        if (t_last)
            break;
        t_block = t_block->next();
    }
    // The blocks after the last tab, or the whole line if it has none.
    if (t_pending != nullptr)
    {
        TsSegment *t_segment = new TsSegment(this);
        if (t_segment == nullptr)
            return;
        t_segment->AddBlockRange(t_pending, m_lastblock);
        TsSegment *t_ring = m_paragraph->getsegments();
        if (t_ring == nullptr)
            m_paragraph->setsegments(t_segment);
        else
        {
            TsDLlist *t_list = t_ring;
            t_segment->appendto(t_list);
        }
        if (m_firstsegment == nullptr)
            m_firstsegment = t_segment;
        m_lastsegment = t_segment;
    }
}

// Takes over segments that already exist, with the line's block range read from the two end
// segments. p_last must be reachable from p_first through next(), since the walk stops only there.
void TsLine::appendsegments(TsSegment *p_first, TsSegment *p_last)
{
    m_firstsegment = p_first;
    m_lastsegment = p_last;
    m_firstblock = p_first->GetFirstBlock();
    m_lastblock = p_last->GetLastBlock();
    m_ascent = 0;
    m_descent = 0;
    m_dirtywidth = m_width > 0 ? m_width : 0;
    m_width = 0;
    for (TsSegment *t_segment = p_first;; t_segment = t_segment->next())
    {
        t_segment->SetLine(this);
        if (t_segment == p_last)
            break;
    }
}

void TsLine::ResolveDisplayOrder()
{
    if (m_firstsegment == nullptr)
        return;
    for (TsSegment *t_segment = m_firstsegment;; t_segment = t_segment->next())
    {
        t_segment->ResolveDisplayOrder();
        if (t_segment == m_lastsegment)
            break;
    }
}

// Ascent and descent are raised separately: blocks of 10 over 4 and 12 over 3 give a line of 12
// over 4.
void TsLine::setscents(TsBlock *p_block)
{
    uint16_t t_ascent = p_block->getascent(), t_descent = p_block->getdescent();
    if (t_ascent > m_ascent)
        m_ascent = t_ascent;
    if (t_descent > m_descent)
        m_descent = t_descent;
}

// [SECTION] Layout

void TsLine::NoFlowLayout()
{
    // The zero width is never used, since fitting and the alignment offset both depend on
    // wrapping.
    DoLayout(false, 0);
}

// Returns the line that a breaking segment's Fit handed back, or null if none broke.
TsLine *TsLine::Fit(float p_max_width)
{
    return DoLayout(true, p_max_width);
}

// Walks the segments with a pen that holds the end of the content so far. With stops at 100 and
// 200 and left-aligned contents 40 and 30 long, the columns become 0 to 100 and 100 to 130, and
// the width 130.
TsLine *TsLine::DoLayout(bool p_wrapping, float p_max_width)
{
    if (m_firstsegment == nullptr)
        return nullptr;
    const uint16_t *t_stops = nullptr;
    uint16_t t_stop_count = 0;
    bool t_table = false;
    m_paragraph->gettabs(t_stops, t_stop_count, t_table);
    bool t_rtl = m_paragraph->gettextdirection() == kTextDirectionRTL;

    TsLine *t_next = nullptr;
    float t_pen = 0;
    uint32_t i = 0;
    for (TsSegment *t_segment = m_firstsegment;; t_segment = t_segment->next(), i++)
    {
        int16_t t_start = CalculateTabPosition(i, int16_t(std::ceil(t_pen)));
        uint8_t t_alignment = CalculateTabAlignment(i);
        t_segment->SetAlignment(t_alignment);
        if (p_wrapping)
            t_next = t_segment->Fit(p_max_width - t_start);
        float t_length = t_segment->GetContentLength();
        // Uses the same index and x as the next segment's start will, so neighbouring columns meet
        // without a gap.
        float t_end = CalculateTabPosition(i + 1, int16_t(std::ceil(t_length + t_start)));
        bool t_last = t_segment == m_lastsegment;
        if (t_last && !t_table)
        {
            // The last column ends with its content, except where the
            // alignment holds it to its stop.
            bool t_held = (!t_rtl && t_alignment == kTsSegmentAlignRight) || (t_rtl && t_alignment == kTsSegmentAlignLeft);
            if (!t_held)
                t_end = t_start + t_length;
        }
        // Relies on m_width being zero on entry, as appendall and appendsegments leave it;
        // otherwise earlier columns would be counted again.
        m_width += t_end - t_start;
        t_segment->SetRange(t_start, int16_t(std::ceil(t_end)));
        t_pen = t_start + t_length;
        if (t_next != nullptr || t_last)
            break;
    }

    // Mirroring needs the final width, hence a second pass. Left and right swap roles: in a width
    // of 130, the column 0 to 100 becomes 30 to 130.
    if (t_rtl)
        for (TsSegment *t_segment = m_firstsegment;; t_segment = t_segment->next())
        {
            int16_t t_left = t_segment->GetLeft(), t_right = t_segment->GetRight();
            t_segment->SetRange(ToInt16(m_width - t_right), ToInt16(m_width - t_left));
            if (t_segment == m_lastsegment)
                break;
        }

    m_alignment_offset = 0;
    // Only a wrapped line has a width to align within. For a line of 130 in 300, centring gives 85
    // and right alignment 170.
    if (p_wrapping && !m_paragraph->getvgrid())
    {
        uint32_t t_align = m_paragraph->gettextalign();
        if (t_align == kTsParagraphTextAlignCenter)
            m_alignment_offset = ToInt16((p_max_width - m_width) * 0.5f);
        else if (t_align == kTsParagraphTextAlignRight)
            m_alignment_offset = ToInt16(p_max_width - m_width);
    }

    m_dirtywidth = m_width;
    ResolveDisplayOrder();
    return t_next;
}

// Gives the x where a segment starts, p_x being where the text before it ends. In a table the
// index alone picks the stop; otherwise it is the first stop beyond p_x. Past the last stop, the
// final gap repeats: with 50 and 120 the step is 70, so an x of 130 gives 190.
int16_t TsLine::CalculateTabPosition(uint32_t p_segment_index, int16_t p_x)
{
    if (p_segment_index == 0)
        return 0;
    const uint16_t *s = nullptr;
    uint16_t n = 0;
    bool t_table = false;
    m_paragraph->gettabs(s, n, t_table);
    int32_t x = p_x;
    int32_t t_result = x;
    if (n != 0)
    {
        int32_t t_last = s[n - 1];
        // A single stop serves as its own step: with 50 alone, an x of 60 gives 100.
        int32_t t_step = n >= 2 ? int32_t(s[n - 1]) - int32_t(s[n - 2]) : int32_t(s[0]);
        if (t_table)
        {
            if (p_segment_index <= n)
                t_result = s[p_segment_index - 1];
            else
                t_result = t_last + t_step * int32_t(p_segment_index - n);
        }
        else if (x >= t_last)
            t_result = t_step == 0 ? t_last : t_last + t_step * ((x - t_last) / t_step + 1);
        else
            for (uint16_t k = 0; k < n; k++)
                if (s[k] > x)
                {
                    t_result = s[k];
                    break;
                }
    }
    // A column never starts where the text before it ends.
    if (t_result == x)
        t_result++;
    return int16_t(t_result);
}

// The last alignment repeats for further segments: with two entries, segment 5 uses the second. A
// value outside the known range counts as left, and without a list the text direction decides.
uint8_t TsLine::CalculateTabAlignment(uint32_t p_segment_index)
{
    const int32_t *t_aligns = nullptr;
    uint16_t t_count = 0;
    m_paragraph->gettabaligns(t_aligns, t_count);
    if (t_count != 0 && t_aligns != nullptr)
    {
        int32_t t_align = t_aligns[p_segment_index < t_count ? p_segment_index : t_count - 1u];
        if (t_align >= kTsSegmentAlignLeft && t_align <= kTsSegmentAlignRight)
            return uint8_t(t_align);
        return kTsSegmentAlignLeft;
    }
    return m_paragraph->gettextdirection() == kTextDirectionRTL ? kTsSegmentAlignRight : kTsSegmentAlignLeft;
}

// [SECTION] Drawing

void TsLine::draw(TsContext *p_context, int16_t p_x, int16_t p_y, int32_t p_start, int32_t p_end,
                  TsStringRef p_text, uint16_t p_style)
{
    if (m_firstsegment == nullptr)
        return;
    for (TsSegment *t_segment = m_firstsegment;; t_segment = t_segment->next())
    {
        // The origin is passed on unchanged; m_alignment_offset is not added here.
        t_segment->Draw(p_context, p_x, p_y, p_start, p_end, p_text, p_style);
        if (t_segment == m_lastsegment)
            break;
    }
}

// [SECTION] Cursor positions

float TsLine::GetCursorXPrimary(int32_t p_index, bool p_affinity)
{
    // Primary and secondary differ only in which block they favour when the index lies on the
    // boundary of two.
    return GetCursorXHelper(p_index, !p_affinity);
}

float TsLine::GetCursorXSecondary(int32_t p_index, bool p_affinity)
{
    return GetCursorXHelper(p_index, p_affinity);
}

// With blocks covering 0 to 5 and 5 to 9, index 5 belongs to the second when p_after is set and
// otherwise to the first. An index past the end stays with the last block.
float TsLine::GetCursorXHelper(int32_t p_index, bool p_after)
{
    if (m_firstblock == nullptr)
        return 0;
    TsBlock *t_block = m_firstblock;
    for (;;)
    {
        int32_t t_end = t_block->GetOffset() + t_block->GetLength();
        if (t_end > p_index)
            break;
        TsSegment *t_segment = t_block->GetSegment();
        // A block that is visually last in its segment does not keep its end index, so the
        // position moves on to the next block, if the line has one.
        if (!p_after && t_end >= p_index && (t_segment == nullptr || t_segment->GetLastVisualBlock() != t_block))
            break;
        if (t_block == m_lastblock)
            break;
        t_block = t_block->next();
    }
    TsSegment *t_segment = t_block->GetSegment();
    return t_block->GetCursorX(p_index) + (t_segment != nullptr ? t_segment->GetLeftEdge() : 0);
}

int32_t TsLine::GetCursorIndex(int32_t p_x, bool p_char_mode, bool p_affinity)
{
    if (m_firstsegment == nullptr || m_firstblock == nullptr)
        return 0;
    float x = float(p_x);
    TsBlock *t_found = nullptr;
    TsSegment *t_found_segment = nullptr;
    for (TsSegment *t_segment = m_firstsegment; t_found == nullptr; t_segment = t_segment->next())
    {
        float t_segment_start = t_segment->GetLeft();
        for (TsBlock *t_block = t_segment->GetFirstBlock();; t_block = t_block->next())
        {
            float x0 = t_segment_start + t_block->getorigin();
            float w = t_block->getwidth(nullptr);
            // The range is half open, so an edge shared by two blocks does not match both. A
            // right-aligned segment also accepts its far edge, where its content ends.
            if ((x0 <= x && x < x0 + w) ||
                (t_segment->GetAlignment() == kTsSegmentAlignRight && x0 < x && x <= x0 + w))
            {
                t_found = t_block;
                t_found_segment = t_segment;
                break;
            }
            if (t_block == t_segment->GetLastBlock())
                break;
        }
        if (t_found == nullptr && t_segment->GetLeft() < x && x <= t_segment->GetRight())
        {
            // The empty room of a segment: the nearest content.
            float t_left = t_segment->GetLeftEdge();
            if (x <= t_left)
            {
                if (t_segment == m_firstsegment)
                    t_found_segment = t_segment;
                else
                {
                    // The gap is shared at its middle: if the previous content ends at 40 and this
                    // one starts at 100, an x of 60 goes to the previous segment and 80 to this
                    // one.
                    float t_mid = (t_segment->prev()->GetRightEdge() + t_left) * 0.5f;
                    t_found_segment = x < t_mid ? t_segment->prev() : t_segment;
                }
                t_found = t_found_segment == t_segment ? t_segment->GetFirstVisualBlock()
                                                       : t_found_segment->GetLastVisualBlock();
            }
            else
            {
                if (t_segment == m_lastsegment)
                    t_found_segment = t_segment;
                else
                {
                    float t_mid = (t_segment->GetRightEdge() + t_segment->next()->GetLeftEdge()) * 0.5f;
                    t_found_segment = x < t_mid ? t_segment : t_segment->next();
                }
                t_found = t_found_segment == t_segment ? t_segment->GetLastVisualBlock()
                                                       : t_found_segment->GetFirstVisualBlock();
            }
        }
        if (t_segment == m_lastsegment)
            break;
    }
    // An x that no block or segment range took falls to the line's last block.
    if (t_found == nullptr)
    {
        t_found_segment = m_lastsegment;
        t_found = m_lastsegment->GetLastBlock();
    }
    // The block expects an x relative to its segment's content, so the left edge of the segment
    // that was found, not the one last visited, is taken off.
    return t_found->GetCursorIndex(x - t_found_segment->GetLeftEdge(), p_char_mode, t_found == m_lastblock,
                                   p_affinity);
}

// [SECTION] Extents

void TsLine::GetRange(int32_t &r_offset, int32_t &r_length) const
{
    if (m_firstblock == nullptr)
    {
        r_offset = 0;
        r_length = 0;
        return;
    }
    r_offset = m_firstblock->GetOffset();
    // Blocks at 3 to 8 and 8 to 12 give offset 3 and length 9.
    r_length = m_lastblock->GetOffset() + m_lastblock->GetLength() - r_offset;
}

uint16_t TsLine::getwidth() const
{
    // Rounded up so that a fraction of a unit is not cut off: 130.2 gives 131.
    return uint16_t(int32_t(std::ceil(m_width)));
}
