// Segments, the parts of a laid-out line between tab positions: wrapping a
// segment into the width left on its line, ordering its blocks for display,
// the edges of its content and drawing its blocks with box edges and the
// dashed underline of flagged text.

#include "text/segment.h"

#include "text/field.h"
#include "rendering/context.h"
#include "startup/uidc.h"
#include "text/block.h"
#include "text/block_field.h"
#include "text/line.h"
#include "text/paragraph.h"

#include <cmath>

namespace
{

TsParagraph *SegmentParagraph(const TsLine *p_line)
{
    // A segment may be built without a line; null here makes the padding 0 and HasVGrid false
    // instead of dereferencing it.
    return p_line != nullptr ? p_line->getparent() : nullptr;
}

// The style a block draws with: its own, else the field's.
uint16_t BlockStyle(const TsBlock *p_block, uint16_t p_default)
{
    // The default is loaded first because the call's result is ignored: a block that writes
    // nothing leaves p_default in place.
    uint16_t t_style = p_default;
    p_block->gettextstyle(t_style);
    return t_style;
}

} // namespace

// Being noexcept, a null result makes the new expression yield null without running the
// constructor, which is why Fit can test its new segment for null.
void *TsSegment::operator new(size_t p_size) noexcept
{
    void *t_block;
    return TsMemoryNew(p_size, t_block) ? t_block : nullptr;
}

void *TsSegment::operator new(size_t p_size, const std::nothrow_t &) noexcept
{
    return operator new(p_size);
}

void TsSegment::operator delete(void *p_block) noexcept
{
    TsMemoryDelete(p_block);
}

// Padding is taken once, here, and does not follow later changes of the paragraph. The column is
// empty (0 to 0) until SetRange is called, and the edges mean nothing before that.
TsSegment::TsSegment(TsLine *p_line)
    : m_line(p_line), m_front(nullptr), m_back(nullptr), m_visual_front(nullptr), m_visual_back(nullptr), m_left(0),
      m_right(0), m_content_length(0), m_padding(0), m_alignment(kTsSegmentAlignLeft)
{
    TsParagraph *t_paragraph = SegmentParagraph(p_line);
    if (t_paragraph != nullptr && t_paragraph->getvgrid())
        m_padding = uint16_t(t_paragraph->gethpadding());
}

// Only line, padding and alignment carry over. The blocks, the column range and the measured
// length start empty, so Fit has to hand over the blocks itself.
TsSegment::TsSegment(const TsSegment *p_other)
    : m_line(p_other->m_line), m_front(nullptr), m_back(nullptr), m_visual_front(nullptr), m_visual_back(nullptr),
      m_left(0), m_right(0), m_content_length(0), m_padding(p_other->m_padding), m_alignment(p_other->m_alignment)
{
}

// The blocks are not deleted with the segment; it only points into the line's list.
TsSegment::~TsSegment() = default;

bool TsSegment::HasVGrid() const
{
    TsParagraph *t_paragraph = SegmentParagraph(m_line);
    return t_paragraph != nullptr && t_paragraph->getvgrid();
}

// Both ends must be non-null and p_last reachable from p_first by next(), since meeting p_last is
// the only way out of the loop; one block may serve as both. The cached length and the
// display-order ends are left alone.
void TsSegment::AddBlockRange(TsBlock *p_first, TsBlock *p_last)
{
    m_front = p_first;
    m_back = p_last;
    for (TsBlock *t_block = p_first;; t_block = t_block->next())
    {
        t_block->SetSegment(this);
        if (t_block == p_last)
            break;
    }
}

float TsSegment::GetContentLength()
{
    // Zero doubles as "not measured", so a segment whose blocks have no width is summed again on
    // each call. Whoever changes the blocks must reset the cache first.
    if (m_content_length != 0 || m_front == nullptr)
        return m_content_length;
    float t_length = 0;
    for (TsBlock *t_block = m_front;; t_block = t_block->next())
    {
        t_length += t_block->getwidth(nullptr);
        if (t_block == m_back)
            break;
    }
    m_content_length = t_length;
    return t_length;
}

// [SECTION] Wrapping

TsLine *TsSegment::Fit(float p_width)
{
    // Fit changes the block range but neither origins nor the display-order ends, so
    // ResolveDisplayOrder has to run after it. A segment that really wraps needs a line, as m_line
    // is used unchecked from there on.
    if (m_front == nullptr)
        return nullptr;
    // The old sum covered blocks that may now move to the next line, so the length is measured
    // afresh when next asked for.
    m_content_length = 0;

    // 1. The last acceptable break, block by block.
    float x = 0;
    TsBlock *t_break_block = nullptr;
    int32_t t_break = 0;
    for (TsBlock *t_block = m_front;; t_block = t_block->next())
    {
        t_block->reset();
        int32_t t_index = 0;
        bool t_index_fits = false;
        // Once the blocks run past the width, the room offered is 0, never negative. The loop goes
        // on in that case only while no break has been found, to pick up the first one available.
        bool t_fits = t_block->fit(int32_t(x), x > p_width ? 0 : p_width - x, t_index, t_index_fits);
        bool t_past_start = t_index > t_block->GetOffset();
        if (t_fits)
        {
            // A block that fits replaces the candidate if it has a break past its start; an empty
            // block counts when its index fits. With width 100, a block of 60 with a break and
            // then one of 70 without any, the wrap falls back to the break in the first.
            if (t_past_start || (t_block->GetLength() == 0 && t_index_fits))
            {
                t_break_block = t_block;
                t_break = t_index;
            }
            x += t_block->getwidth(nullptr);
        }
        else if (t_past_start)
        {
            // A break that does not fit is taken only when there is no earlier one: an overlong
            // word overhangs rather than leaving the line without a break.
            if (t_index_fits || t_break_block == nullptr)
            {
                t_break_block = t_block;
                t_break = t_index;
            }
            break;
        }
        else if (t_break_block != nullptr)
            break;
        else
            x += t_block->getwidth(nullptr);
        if (t_block == m_back)
            break;
    }
    if (t_break_block == nullptr)
    {
        // With no break anywhere the candidate is the very end, which, unless a vertical tab turns
        // up below, makes Fit return null and leaves the segment whole, however wide.
        t_break_block = m_back;
        t_break = m_back->GetOffset() + m_back->GetLength();
    }

    // 2. White space after the break stays on this line, across blocks.
    TsParagraph *t_paragraph = t_break_block->getparent();
    TsStringRef t_text = t_paragraph != nullptr ? t_paragraph->GetInternalStringRef() : nullptr;
    // Without a paragraph or text the length is 0, so both index tests below fail before
    // t_paragraph is dereferenced.
    int32_t t_text_length = t_text != nullptr ? int32_t(TsStringGetLength(t_text)) : 0;
    for (;;)
    {
        int32_t t_end = t_break_block->GetOffset() + t_break_block->GetLength();
        // In "ab  cd" with the break at 2, this moves it to 4, so the next line starts with "cd".
        // The step is clamped to the block end so that a break never lies outside its block.
        while (t_break < t_end && t_break < t_text_length &&
               TsParagraph::TextIsWordBreak(t_paragraph->GetCodepointAtIndex(t_break)))
            t_break = t_paragraph->IncrementIndex(t_break) > t_end ? t_end : t_paragraph->IncrementIndex(t_break);
        if (t_break < t_end || t_break_block == m_back)
            break;
        TsBlock *t_next = t_break_block->next();
        // Empty blocks are passed over to see whether the white space continues behind them, but
        // not beyond m_back.
        while (t_next->GetLength() == 0 && t_next != m_back)
            t_next = t_next->next();
        if (t_next->GetLength() == 0 || t_next->GetOffset() >= t_text_length ||
            !TsParagraph::TextIsWordBreak(t_paragraph->GetCodepointAtIndex(t_next->GetOffset())))
            break;
        t_break_block = t_next;
        t_break = t_next->GetOffset();
    }

    // 3. A vertical tab before the break forces the break after it.
    bool t_forced = false;
    for (TsBlock *t_block = m_front;; t_block = t_block->next())
    {
        int32_t t_position;
        if (t_block->GetFirstLineBreak(t_position, t_break))
        {
            // This runs after the white space step because that step can carry the break past a
            // vertical tab; the earlier position then wins, and the text behind the tab goes to
            // the next line.
            if (t_position <= t_break)
            {
                t_break = t_position;
                t_break_block = t_block;
                t_forced = true;
            }
            break;
        }
        if (t_block == t_break_block || t_block == m_back)
            break;
    }

    // 4. Split the break block where the break lies inside it.
    TsBlock *B = t_break_block;
    int32_t t_b_end = B->GetOffset() + B->GetLength();
    // False only when the break is the very end of the last block, meaning nothing is left to
    // wrap.
    bool t_more = !(B == m_back && t_break == t_b_end);
    // A forced break at the block's end still splits, leaving an empty rest: a block of offset 0
    // and length 5 with the break at 5 yields a rest starting at 5. That gives a closing vertical
    // tab its new line.
    if ((t_break > B->GetOffset() && t_break < t_b_end) || (t_break == t_b_end && t_forced))
    {
        TsBlock *t_rest = B->split(t_break);
        if (t_rest == nullptr)
            return nullptr;
        t_rest->SetSegment(this);
        // The rest becomes the new end of the range, so that step 5 moves it along with whatever
        // follows.
        if (B == m_back)
            m_back = t_rest;
    }
    else if (!t_more)
        return nullptr;

    // 5. The blocks after the break go to a new segment after this one.
    TsSegment *t_rest_segment;
    if (B == m_back)
        t_rest_segment = next();
    else
    {
        t_rest_segment = new TsSegment(this);
        if (t_rest_segment == nullptr)
            return nullptr;
        t_rest_segment->AddBlockRange(B->next(), m_back);
        append(t_rest_segment);
        // Step 6 moves segments up to the line's last one, so the new segment must be recorded as
        // last if this one was.
        if (m_line->GetLastSegment() == this)
            m_line->SetLastSegment(t_rest_segment);
        // Set only now, because AddBlockRange above needed the old end.
        m_back = B;
    }

    // 6. A new line of the same paragraph takes the rest of this line.
    TsLine *t_line = new TsLine(m_line->getparent());
    if (t_line == nullptr)
        return nullptr;
    t_line->setascentdescent(m_line->getascent(), m_line->getdescent());
    // Segments of later tab columns move too. This must come before SetLastSegment(this) below,
    // which would lose the end of the range to move.
    t_line->appendsegments(t_rest_segment, m_line->GetLastSegment());
    m_line->SetLastBlock(B);
    m_line->SetLastSegment(this);
    return t_line;
}

// [SECTION] Display order

void TsSegment::ResolveDisplayOrder()
{
    if (m_front == nullptr)
        return;
    uindex_t t_count = 0;
    for (TsBlock *t_block = m_front;; t_block = t_block->next())
    {
        t_count++;
        if (t_block == m_back)
            break;
    }
    TsBlock **t_order = nullptr;
    bool t_have_array = TsMemoryNewArray(t_count, t_order);
    uint8_t t_highest = 0, t_lowest = 0xFF;
    {
        uindex_t i = 0;
        for (TsBlock *t_block = m_front;; t_block = t_block->next(), i++)
        {
            if (t_have_array)
                t_order[i] = t_block;
            uint8_t t_level = t_block->GetDirectionLevel();
            if (t_level > t_highest)
                t_highest = t_level;
            if (t_level < t_lowest)
                t_lowest = t_level;
            if (t_block == m_back)
                break;
        }
    }

    // Without room for the order the blocks are shown in text order.
    if (t_have_array)
    {
        // Reversal stops at the lowest odd level, so a line with only level 0 is untouched: the
        // loop would run from 0 down to 1.
        uint8_t t_lowest_odd = (t_lowest & 1) != 0 ? t_lowest : uint8_t(t_lowest + 1);
        // Each pass reverses every run at level k or higher. Blocks A B C D with levels 0 1 2 2
        // become A B D C at k = 2 and A C D B at k = 1: C and D read left to right again, placed
        // before B. The signed k lets the countdown end cleanly.
        for (int32_t k = t_highest; k >= t_lowest_odd; k--)
        {
            uindex_t i = 0;
            while (i < t_count)
            {
                if (t_order[i]->GetDirectionLevel() < k)
                {
                    i++;
                    continue;
                }
                uindex_t j = i;
                while (j < t_count && t_order[j]->GetDirectionLevel() >= k)
                    j++;
                for (uindex_t a = i, b = j - 1; a < b; a++, b--)
                {
                    TsBlock *t_swap = t_order[a];
                    t_order[a] = t_order[b];
                    t_order[b] = t_swap;
                }
                i = j;
            }
        }
    }

    float x = 0;
    TsBlock *t_block = m_front;
    for (uindex_t i = 0; i < t_count; i++)
    {
        // t_block walks in text order beside the index and is used only when the array could not
        // be allocated.
        TsBlock *t_shown = t_have_array ? t_order[i] : t_block;
        if (m_line != nullptr)
            m_line->setscents(t_shown);
        // Origins count from the segment's content start, not the line's; Draw adds that start.
        t_shown->setorigin(x);
        t_shown->setvisualindex(uint16_t(i));
        x += t_shown->getwidth(nullptr);
        if (i == 0)
            m_visual_front = t_shown;
        m_visual_back = t_shown;
        t_block = t_block->next();
    }
    TsMemoryDeleteArray(t_order);
}

// [SECTION] Edges

float TsSegment::GetLeftEdge()
{
    // For a column of 0 to 100 and content of 40, centred content starts at 30 and right-aligned
    // content at 60 without a grid. Under a grid, content too wide for its cell is held at the
    // left padding instead of starting in the neighbouring cell.
    float L = m_left, R = m_right, P = m_padding, T = GetContentLength();
    bool t_grid = HasVGrid();
    switch (m_alignment)
    {
    case kTsSegmentAlignCenter:
    {
        float t_edge = L + ((R - L) - T) * 0.5f;
        return t_grid && t_edge < L + P ? L + P : t_edge;
    }
    case kTsSegmentAlignRight:
    {
        if (!t_grid)
            return R - T;
        float t_edge = R - P - T;
        return t_edge < L + P ? L + P : t_edge;
    }
    default:
        return L + P;
    }
}

float TsSegment::GetRightEdge()
{
    // Mirrors GetLeftEdge: centred content of 40 in a column of 0 to 100 ends at 70. Under a grid
    // the edge stops at the right padding, so with padding 5 content of 98 reports 95, not 99.
    float L = m_left, R = m_right, P = m_padding, T = GetContentLength();
    bool t_grid = HasVGrid();
    switch (m_alignment)
    {
    case kTsSegmentAlignCenter:
    {
        float t_edge = R - ((R - L) - T) * 0.5f;
        return t_grid && t_edge > R - P ? R - P : t_edge;
    }
    case kTsSegmentAlignRight:
        return R - P;
    default:
    {
        float t_edge = L + P + T;
        return t_grid && t_edge > R - P ? R - P : t_edge;
    }
    }
}

// [SECTION] Drawing

void TsSegment::Draw(TsContext *p_context, float p_x, int16_t p_y, int32_t p_start, int32_t p_end,
                     TsStringRef p_text, uint16_t p_style)
{
    if (m_front == nullptr)
        return;
    float L = m_left, R = m_right, T = GetContentLength();
    // The width between the paddings. Centre and right starts are measured from p_x within it, so
    // they match GetLeftEdge only if p_x already includes the left padding: column 0 to 100,
    // padding 5 and content 40 give p_x + 45 - 20, which is 30 for p_x = 5.
    int32_t t_inner = int32_t(m_right) - int32_t(m_left) - 2 * int32_t(m_padding);
    float t_start;
    switch (m_alignment)
    {
    case kTsSegmentAlignCenter:
        t_start = L + p_x + float(t_inner / 2) - T * 0.5f;
        break;
    case kTsSegmentAlignRight:
        t_start = L + p_x + float(t_inner) - T;
        break;
    default:
        t_start = L + p_x;
        break;
    }

    TsObject *t_field = TsBlockGetFieldObject(m_front);
    bool t_stretch = false;
    float t_stretch_start = 0, t_stretch_end = 0;
    for (TsBlock *t_block = m_front;; t_block = t_block->next())
    {
        uint16_t t_style = BlockStyle(t_block, p_style);
        uint32_t t_edges = 0;
        bool t_box = (t_style & kTsBlockStyleBox) != 0, t_3d = (t_style & kTsBlockStyleThreeDBox) != 0;
        if (t_box || t_3d)
        {
            uint16_t t_before = t_block != m_front ? BlockStyle(t_block->prev(), p_style) : 0;
            uint16_t t_after = t_block != m_back ? BlockStyle(t_block->next(), p_style) : 0;
            // A plain box takes precedence when both bits are set, and neighbours are compared on
            // that one bit. Adjacent boxed blocks thus share one frame: of three, the first gets
            // the left edge, the last the right and the middle neither. The segment's ends always
            // close it.
            uint16_t t_bit = t_box ? kTsBlockStyleBox : kTsBlockStyleThreeDBox;
            if (t_block == m_front || (t_before & t_bit) == 0)
                t_edges |= kTsBlockEdgeLeft;
            if (t_block == m_back || (t_after & t_bit) == 0)
                t_edges |= kTsBlockEdgeRight;
        }
        float t_x = t_start + t_block->getorigin();
        t_block->draw(p_context, t_x, L + p_x, R + p_x, p_y, p_start, p_end, p_text, p_style, t_edges);

        bool t_flagged = t_block->getflag(kTsBlockFlagFlagged);
        if (t_flagged)
        {
            if (!t_stretch)
                t_stretch_start = std::floor(t_x);
            t_stretch = true;
            // Rounding outward keeps the underline from falling short: a block at 10.4 with width
            // 20.3 is underlined from 10 to 31. Only flagged blocks move the end.
            t_stretch_end = std::ceil(t_x + t_block->getwidth(p_context));
        }
        // A stretch is drawn once, when an unflagged block or the last block ends it, so the
        // dashes run on unbroken across adjoining flagged blocks.
        if (t_stretch && (!t_flagged || t_block == m_back))
        {
            // The dashed red underline of flagged text.
            TsColor t_red = {};
            t_red.red = 0xFF00;
            TsUIDC::alloccolor(t_red);
            static const uint8_t kDashes[2] = {3, 2};
            p_context->setforeground(t_red);
            p_context->setquality(kTsContextQualityAntialiased);
            p_context->setlineatts(2, kTsContextLineStyleOnOffDash, kTsContextCapStyleButt, kTsContextJoinStyleRound);
            p_context->setdashes(0, kDashes, 2);
            p_context->drawline(int16_t(t_stretch_start), int16_t(p_y + 1), int16_t(t_stretch_end), int16_t(p_y + 1));
            // Line attributes, quality and the field's foreground are set again here because later
            // blocks draw in the same context.
            p_context->setlineatts(0, kTsContextLineStyleSolid, kTsContextCapStyleButt, kTsContextJoinStyleBevel);
            p_context->setquality(kTsContextQualityPlain);
            if (t_field != nullptr)
                t_field->setforeground(p_context, 0, false, false);
            t_stretch = false;
        }
        if (t_block == m_back)
            break;
    }
}
