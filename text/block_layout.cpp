// How a block measures its text, where its text may break when a line is
// wrapped, its ascent and descent, the x of an index and the index under
// an x, and the neighbouring blocks in display order.

#include "text/block.h"

#include "images/image_control.h"
#include "text/field.h"
#include "objects/stack.h"
#include "text/block_field.h"
#include "text/paragraph.h"
#include "text/segment.h"

#include <cmath>

namespace
{

// Look-ahead values of fitting: past the paragraph's end, and an empty
// next block (neither white space nor ideographic, no break-class bits).
constexpr int32_t kLookAheadEnd = -1;
// Both markers are negative, so the helpers below, which test the code point's range first, answer
// false or 0 for them without a table lookup.
constexpr int32_t kLookAheadEmpty = -2;

// Break-class bits: no break before, no break after the character.
constexpr uint32_t kBreakClassNoBreakBefore = 1;
constexpr uint32_t kBreakClassNoBreakAfter = 2;

bool IsWhiteSpace(int32_t p_codepoint)
{
    return p_codepoint >= 0 && TsParagraph::TextIsWordBreak(codepoint_t(p_codepoint));
}

bool IsIdeographic(int32_t p_codepoint)
{
    // The table starts at Thai; nothing below it is ideographic.
    return p_codepoint >= 0x0E01 && TsUnicodeCodepointIsIdeographicLookup(codepoint_t(p_codepoint));
}

uint32_t BreakClass(int32_t p_codepoint)
{
    return p_codepoint >= 0 ? TsUnicodeCodepointGetBreakClass(codepoint_t(p_codepoint)) : 0;
}

// The type is tested before the cast because getstack() answers a plain object. A block with no
// field, or a field with no stack, is measured with the identity transform.
TsGAffineTransform DeviceTransform(const TsBlock *p_block)
{
    TsObject *t_field = TsBlockGetFieldObject(p_block);
    TsObject *t_stack = t_field != nullptr ? t_field->getstack() : nullptr;
    if (t_stack == nullptr || t_stack->gettype() != kTsObjectTypeStack)
        return TsGAffineTransformMakeIdentity();
    return static_cast<TsStack *>(t_stack)->getdevicetransform();
}

// The code point at [p_index] of [p_text], a valid surrogate pair as one;
// [r_next] the index after it.
codepoint_t CodepointAt(TsStringRef p_text, int32_t p_index, int32_t &r_next)
{
    uindex_t t_length = TsStringGetLength(p_text);
    unichar_t t_unit = TsStringGetCharAtIndex(p_text, uindex_t(p_index));
    r_next = p_index + 1;
    // The low unit is read only when it lies inside the text. With D83D DE00 at index 4 the answer
    // is 0x1F600 and r_next is 6; a high surrogate standing alone is returned as it is, with
    // r_next 5.
    if (t_unit >= 0xD800 && t_unit < 0xDC00 && uindex_t(p_index) + 1 < t_length)
    {
        unichar_t t_low = TsStringGetCharAtIndex(p_text, uindex_t(p_index) + 1);
        if (t_low >= 0xDC00 && t_low < 0xE000)
        {
            r_next = p_index + 2;
            return TsUnicodeSurrogatesToCodepoint(t_unit, t_low);
        }
    }
    return t_unit;
}

bool IsLastBlock(const TsBlock *p_block)
{
    // Blocks form a ring, so the one before the first is the last. A block without a paragraph
    // counts as last too, which keeps fit() from following next() for it.
    TsParagraph *t_paragraph = p_block->getparent();
    return t_paragraph == nullptr || t_paragraph->getblocks() == nullptr ||
           p_block == t_paragraph->getblocks()->prev();
}

} // namespace

// [SECTION] Widths

static int32_t ImageWidth(const TsImage *p_image)
{
    return static_cast<const TsObject *>(p_image)->getrect().width;
}

static int32_t ImageHeight(const TsImage *p_image)
{
    return static_cast<const TsObject *>(p_image)->getrect().height;
}

// p_index counts from the start of the paragraph's text, not of the block. An image block answers
// its full width for any positive length.
float TsBlock::getsubwidth(TsContext *, int32_t, int32_t p_index, int32_t p_length)
{
    if (p_length <= 0)
        return 0;
    if (getimage() != nullptr)
        return float(ImageWidth(getimage()));
    TsStringRef t_text = TsBlockGetText(this);
    if (t_text == nullptr || m_font == nullptr)
        return 0;
    int64_t t_length = int64_t(TsStringGetLength(t_text));
    if (p_index < 0 || p_index >= t_length)
        return 0;
    // The sum is made in 64 bits so that a huge p_length cannot overflow. Index 8 with length 5 in
    // a text of 10 units is cut to length 2.
    if (int64_t(p_index) + p_length > t_length)
        p_length = int32_t(t_length - p_index);
    // A final line break, then a final tab, take no room.
    unichar_t t_last = TsStringGetCharAtIndex(t_text, uindex_t(p_index + p_length - 1));
    // The order matters: a tab is looked for after the line break has gone, so "a", tab, break
    // measures just "a". At most one of each is dropped, so of two final tabs the first still
    // counts.
    if (t_last == 0x000B || t_last == 0x2028)
        p_length--;
    if (p_length > 0 && TsStringGetCharAtIndex(t_text, uindex_t(p_index + p_length - 1)) == 0x0009)
        p_length--;
    if (p_length <= 0)
        return 0;
    return TsFontMeasureTextSubstringFloat(m_font, t_text, TsRangeMake(uindex_t(p_index), uindex_t(p_length)),
                                           DeviceTransform(this), is_rtl());
}

float TsBlock::getwidth(TsContext *p_context, int32_t)
{
    if (getimage() != nullptr)
        return float(ImageWidth(getimage()));
    // Printing measures afresh so that printer metrics apply.
    if (p_context != nullptr && p_context->gettype() == kTsContextTypePrinter)
        return getsubwidth(p_context, 0, m_index, m_size);
    // A zero m_width means not measured yet. A block whose real width is 0 is therefore measured
    // again at each call, while any other value is reused until m_width is set back to 0.
    if (m_width == 0)
        m_width = getsubwidth(p_context, 0, m_index, m_size);
    return m_width;
}

uint16_t TsBlock::getascent() const
{
    int32_t t_shift = 0;
    if ((m_flags & kTsBlockFlagHasShift) != 0 && m_atts != nullptr)
        t_shift = m_atts->shift;
    int32_t t_ascent;
    if (getimage() != nullptr)
        t_ascent = ImageHeight(getimage()) - t_shift + 2;
    else
    {
        int32_t t_font_ascent = TsFontGetAscent(m_font), t_font_descent = TsFontGetDescent(m_font);
        // A positive shift lowers the text: it reduces the ascent here and adds to the descent
        // below. With font ascent 12, descent 3 and shift 0 this gives 16 - 3 = 13; a shift of -4
        // gives 17.
        t_ascent = int32_t(std::floor(4.0 * t_font_ascent / 3.0)) - t_font_descent - t_shift;
    }
    // Clamped before the conversion, since -1 would otherwise become 65535.
    return t_ascent < 0 ? 0 : uint16_t(t_ascent);
}

uint16_t TsBlock::getdescent() const
{
    int32_t t_shift = 0;
    if ((m_flags & kTsBlockFlagHasShift) != 0 && m_atts != nullptr)
        t_shift = m_atts->shift;
    if (getimage() != nullptr)
        return t_shift > 0 ? uint16_t(t_shift) : 0;
    int32_t t_descent = TsFontGetDescent(m_font) + t_shift;
    return t_descent < 0 ? 0 : uint16_t(t_descent);
}

// [SECTION] Fitting

bool TsBlock::fit(int32_t, float p_width, int32_t &r_break_index, bool &r_break_fits)
{
    // An empty block always fits, but it offers a usable break only as the last block of its
    // paragraph.
    if (m_size == 0)
    {
        r_break_index = m_index;
        r_break_fits = IsLastBlock(this);
        return true;
    }
    if (getimage() != nullptr)
    {
        // An image cannot be split, so the break lies after it even when it is too wide;
        // r_break_fits tells the two cases apart.
        bool t_fits = p_width >= float(ImageWidth(getimage()));
        r_break_index = m_index + m_size;
        r_break_fits = t_fits;
        return t_fits;
    }

    TsStringRef t_text = TsBlockGetText(this);
    int32_t t_end = m_index + m_size;
    if (t_text == nullptr || int64_t(t_end) > int64_t(TsStringGetLength(t_text)))
    {
        r_break_index = m_index;
        r_break_fits = false;
        return false;
    }

    // Whether a line may break after this block's last character depends on the character that
    // follows, which belongs to the next block. It is fetched once here and stands in for n when
    // the scan reaches t_end.
    int32_t t_look_ahead;
    if (IsLastBlock(this))
        t_look_ahead = kLookAheadEnd;
    else if (next()->m_size == 0)
        t_look_ahead = kLookAheadEmpty;
    else
        t_look_ahead = int32_t(next()->GetCodepointAtIndex(0));

    TsGAffineTransform t_transform = DeviceTransform(this);
    int32_t t_position = m_index;
    float t_total = 0;
    // t_break is the last break opportunity accepted, t_break_fits whether any run fitted, and
    // t_answer whether the whole block did. A block can fit entirely and still report an earlier
    // break, when its last word runs on into the next block.
    int32_t t_break = m_index;
    bool t_break_fits = false;
    bool t_answer = false;
    bool t_fitted = false;
    for (;;)
    {
        // One run: the spaces before a word and the word, up to the next
        // break opportunity or the block's end.
        int32_t t_start = t_position;
        bool t_opportunity = false;
        while (t_position < t_end)
        {
            int32_t t_after;
            int32_t c = int32_t(CodepointAt(t_text, t_position, t_after));
            t_position = t_after;
            int32_t n = t_position < t_end ? int32_t(CodepointAt(t_text, t_position, t_after)) : t_look_ahead;
            bool t_c_space = IsWhiteSpace(c);
            bool t_n_space = IsWhiteSpace(n) && n != 0x00A0;
            // A break is allowed after a tab, at the paragraph's end, between a word and the space
            // after it, and beside an ideograph unless the break classes forbid it. "to be" thus
            // splits into the runs "to" and " be". A no-break space as n does not count as a
            // space.
            if (c == 0x0009 || n == kLookAheadEnd || (t_n_space && !t_c_space) ||
                (!t_n_space && (IsIdeographic(c) || IsIdeographic(n)) &&
                 (BreakClass(c) & kBreakClassNoBreakAfter) == 0 && (BreakClass(n) & kBreakClassNoBreakBefore) == 0))
            {
                t_opportunity = true;
                break;
            }
        }
        t_total += m_font != nullptr
                       ? TsFontMeasureTextSubstringFloat(
                             m_font, t_text, TsRangeMake(uindex_t(t_start), uindex_t(t_position - t_start)), t_transform,
                             is_rtl())
                       : 0;
        // Once something has fitted, the first run that overflows ends the search and t_break
        // keeps its earlier value. With "to" 10 wide, " be" 14 and p_width 20, the total goes 10,
        // 24; the break stays at 2 and then moves past the space to 3. If nothing has fitted, the
        // first opportunity is still recorded, with r_break_fits false.
        if (t_fitted && t_total > p_width)
            break;
        if (t_opportunity)
            t_break = t_position;
        if (t_total <= p_width)
        {
            t_break_fits = true;
            t_fitted = true;
            t_answer = t_position == t_end;
        }
        if (!(t_total < p_width && t_position < t_end))
            break;
    }

    // Spaces after the break stay on this line.
    while (t_break < t_end)
    {
        int32_t t_after;
        if (!TsParagraph::TextIsWordBreak(CodepointAt(t_text, t_break, t_after)))
            break;
        // A surrogate pair may reach past the block's end, so the break is held at t_end.
        t_break = t_after > t_end ? t_end : t_after;
    }
    r_break_index = t_break;
    r_break_fits = t_break_fits;
    return t_answer;
}

// [SECTION] Cursor

float TsBlock::GetCursorX(int32_t p_index)
{
    // An index outside the block is clamped to its nearer end, so the answer is an edge of the
    // block.
    int32_t n = p_index - m_index;
    if (n > m_size)
        n = m_size;
    if (n < 0)
        n = 0;
    if (m_size != 0 && n == m_size && p_index > 0 && m_segment != nullptr && m_segment->GetLastBlock() == this)
    {
        TsStringRef t_text = TsBlockGetText(this);
        // A final tab reaches to the end of its column.
        if (t_text != nullptr && uindex_t(p_index) <= TsStringGetLength(t_text) &&
            TsStringGetCharAtIndex(t_text, uindex_t(p_index - 1)) == 0x0009)
            return float(int16_t(m_segment->GetRight() - m_segment->GetLeft())) - m_origin;
    }
    float t_sub = getsubwidth(nullptr, 0, m_index, n);
    if (!is_rtl())
        return m_origin + t_sub;
    // Right-to-left text starts at the right edge: in a block 50 wide whose first n units take 20,
    // the caret stands at m_origin + 30.
    return m_origin + getwidth(nullptr) - t_sub;
}

int32_t TsBlock::GetCursorIndex(float p_x, bool p_by_character, bool p_last_in_line, bool p_forward)
{
    float t_x = p_x - m_origin;
    if (getimage() != nullptr)
    {
        if (p_by_character || t_x < float(ImageWidth(getimage())) / 2)
            return m_index;
        return m_index + 1;
    }
    if (m_paragraph == nullptr)
        return m_index;

    int32_t t_end = m_index + m_size;
    bool t_rtl = is_rtl();
    // The scan starts at the leading edge, which is 0 for left-to-right text and the full width
    // for right-to-left.
    float t_previous_x = t_rtl ? getwidth(nullptr) : 0;
    float t_previous_boundary = t_previous_x;
    int32_t t_position = m_index;
    bool t_hit = false;
    float t_cx = 0;
    while (t_position < t_end)
    {
        int32_t t_next = m_paragraph->NextChar(t_position);
        // Forces progress, so the loop ends even if NextChar() does not advance.
        if (t_next <= t_position)
            t_next = t_position + 1;
        t_cx = GetCursorX(t_next) - m_origin;
        // By character the boundary is the far edge, otherwise the middle. With edges 0, 10 and
        // 18, x = 7 gives the first character by character, but the second by middles 5 and 14. A
        // character of no width reuses the previous boundary.
        float t_boundary;
        if (p_by_character)
            t_boundary = t_cx;
        else if (t_previous_x != t_cx)
            t_boundary = (t_previous_x + t_cx) / 2;
        else
            t_boundary = t_previous_boundary;
        if (t_rtl ? t_x >= t_boundary : t_x < t_boundary)
        {
            t_hit = true;
            break;
        }
        t_previous_x = t_cx;
        t_previous_boundary = t_boundary;
        t_position = t_next;
    }

    if (t_hit)
    {
        // Several indices can share one x, as around a character of no width. Forward moves past
        // those at the far edge's x; otherwise the position goes back to the first index sharing
        // the near edge's x.
        if (p_forward)
        {
            while (t_position < t_end && GetCursorX(t_position) - m_origin == t_cx)
                t_position++;
        }
        else
        {
            while (t_position > m_index && GetCursorX(t_position - 1) - m_origin == t_previous_x)
                t_position--;
        }
    }
    else
        t_position = t_end;

    TsStringRef t_text = TsBlockGetText(this);
    int32_t t_text_length = t_text != nullptr ? int32_t(TsStringGetLength(t_text)) : 0;
    // The end of a wrapped line is also the start of the next one, so the position steps back one
    // character to stay on this line. At the end of the text there is no next line and it stays.
    if (t_position == t_end && p_last_in_line && t_position != t_text_length)
        t_position = m_paragraph->PrevChar(t_position);
    return t_position;
}

// [SECTION] Display order

TsBlock *TsBlock::GetNextBlockVisualOrder()
{
    if (m_segment == nullptr)
        return nullptr;
    TsBlock *t_front = m_segment->GetFirstBlock(), *t_back = m_segment->GetLastBlock();
    if (t_front != t_back)
    {
        for (TsBlock *t_block = t_front;; t_block = t_block->next())
        {
            // The list is not in display order, so the segment is searched by visual index. An
            // empty block is passed over here.
            if (t_block->m_visual_index == m_visual_index + 1 && t_block->m_size != 0)
                return t_block;
            if (t_block == t_back)
                break;
        }
    }
    TsSegment *t_segments = m_paragraph != nullptr ? m_paragraph->getsegments() : nullptr;
    // Segments form a ring, so without this test the last segment would lead back to the first.
    if (t_segments == nullptr || m_segment == t_segments->prev())
        return nullptr;
    TsBlock *t_first = m_segment->next()->GetFirstVisualBlock();
    return t_first != nullptr && t_first->m_size != 0 ? t_first : nullptr;
}

TsBlock *TsBlock::GetPrevBlockVisualOrder()
{
    if (m_segment == nullptr)
        return nullptr;
    TsBlock *t_front = m_segment->GetFirstBlock(), *t_back = m_segment->GetLastBlock();
    if (t_front != t_back)
    {
        for (TsBlock *t_block = t_front;; t_block = t_block->next())
        {
            // Unlike the forward search, this one also returns an empty block.
            if (t_block->m_visual_index + 1 == m_visual_index)
                return t_block;
            if (t_block == t_back)
                break;
        }
    }
    TsSegment *t_segments = m_paragraph != nullptr ? m_paragraph->getsegments() : nullptr;
    if (t_segments == nullptr || m_segment == t_segments)
        return nullptr;
    return m_segment->prev()->GetLastVisualBlock();
}
