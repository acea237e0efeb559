// Paragraph geometry and list labels: the margins, the top and bottom
// borders (shared between neighbouring grid rows), the widths the lines
// wrap to, the box and content rectangles, and the number and label of a
// list item.

#include "text/paragraph.h"

#include "text/paragraph_field.h"

#include <cstdio>

// [SECTION] Margins and borders

int32_t TsParagraph::computeleftmargin() const
{
    // The margin is where the leftmost line starts, not where the body of the text starts. A left
    // indent of 30 with a first indent of -20 gives 10 before border and padding;
    // computelayoutwidths then takes the 20 off the other lines.
    int32_t t_indent = getleftindent();
    if (islistitem())
    {
        // A first indent set on the list item itself replaces the indent by depth, and moves the
        // margin only when negative. Without one, depth 2 at a list indent of 24 adds 48.
        if (m_attrs != nullptr && (m_attrs->flags & kTsParagraphAttrFirstIndent) != 0)
            t_indent += m_attrs->first_indent < 0 ? m_attrs->first_indent : 0;
        else
            t_indent += int32_t(getlistdepth()) * getlistindent();
    }
    else
    {
        int32_t t_first = getfirstindent();
        if (t_first < 0)
            t_indent += t_first;
    }
    return t_indent + getborderwidth() + gethpadding();
}

int32_t TsParagraph::computerightmargin() const
{
    return getrightindent() + getborderwidth() + gethpadding();
}

namespace
{

bool FieldHasFixedHeight(const TsField *p_field)
{
    return (TsParagraphFieldGetFlags(p_field) & kTsFieldFlagFixedLineHeight) != 0;
}

// The hGrid a neighbour's border follows: its own flag's value when it
// has one, else its field's.
bool BorderHGrid(const TsParagraph *p_paragraph)
{
    const TsParagraphAttrs *t_attrs = p_paragraph->getattrs();
    // The first bit tells whether the paragraph has its own setting and the second holds it.
    // Testing the first bit lets a paragraph turn the grid off in a field that has it on.
    if (t_attrs != nullptr && (t_attrs->flags & kTsParagraphAttrHGrid) != 0)
        return (t_attrs->flags & kTsParagraphAttrHGridValue) != 0;
    return (TsParagraphFieldGetFlags(p_paragraph->getparent()) & kTsFieldFlagHGrid) != 0;
}

bool SpaceSet(const TsParagraph *p_paragraph, uint32_t p_flag)
{
    // A space that is set but zero counts as not set, since it puts no gap between the neighbours.
    // Any flag other than the one for space above reads the space below.
    const TsParagraphAttrs *t_attrs = p_paragraph->getattrs();
    if (t_attrs == nullptr || (t_attrs->flags & p_flag) == 0)
        return false;
    return (p_flag == kTsParagraphAttrSpaceAbove ? t_attrs->space_above : t_attrs->space_below) != 0;
}

} // namespace

// True when the previous paragraph's bottom border serves as this one's top border. That needs no
// space between the two, equal border widths and a previous paragraph with hGrid.
bool TsParagraph::elidetopborder() const
{
    TsParagraph *t_first = TsParagraphFieldGetParagraphs(m_parent);
    // The paragraphs form a ring, so the first one's prev() is the last. The test against the
    // first must come before prev() is used, or the top row would be compared with the bottom one.
    if (SpaceSet(this, kTsParagraphAttrSpaceAbove) || t_first == nullptr || t_first == this)
        return false;
    const TsParagraph *t_prev = prev();
    if (SpaceSet(t_prev, kTsParagraphAttrSpaceBelow) || t_prev->getborderwidth() != getborderwidth())
        return false;
    return BorderHGrid(t_prev);
}

bool TsParagraph::elidebottomborder() const
{
    TsParagraph *t_first = TsParagraphFieldGetParagraphs(m_parent);
    // In the ring, the first paragraph's prev() is the last one, which has no neighbour below it.
    if (SpaceSet(this, kTsParagraphAttrSpaceBelow) || t_first == nullptr || t_first->prev() == this)
        return false;
    const TsParagraph *t_next = next();
    if (SpaceSet(t_next, kTsParagraphAttrSpaceAbove) || t_next->getborderwidth() != getborderwidth())
        return false;
    // With hGrid on in the field itself the answer is false, so the bottom border is then kept and
    // only the top one of the next row can give way.
    return BorderHGrid(t_next) && (TsParagraphFieldGetFlags(m_parent) & kTsFieldFlagHGrid) == 0;
}

int32_t TsParagraph::computetopborder() const
{
    int32_t t_width = getborderwidth();
    // Only a grid row shares or adds border lines; any other paragraph keeps its plain border
    // width.
    if (!BorderHGrid(this))
        return t_width;
    if (elidetopborder())
        return FieldHasFixedHeight(m_parent) ? 0 : 1;
    // A grid row without a border still gets a line of 1, unless the field has a fixed line
    // height, where the extra 1 would change the row's height.
    return (t_width != 0 || FieldHasFixedHeight(m_parent)) ? t_width : 1;
}

int32_t TsParagraph::computebottomborder() const
{
    int32_t t_width = getborderwidth();
    if (!BorderHGrid(this))
        return t_width;
    if (elidebottomborder())
        return 0;
    return (t_width != 0 || FieldHasFixedHeight(m_parent)) ? t_width : 1;
}

// Takes the border as computetopborder settles it, so a row's height depends on its neighbour. A
// change to one paragraph's border, spacing or hGrid can change the margins of the next or the
// previous one.
int32_t TsParagraph::computetopmargin() const
{
    return computetopborder() + getspaceabove() + getvpadding();
}

int32_t TsParagraph::computebottommargin() const
{
    return computebottomborder() + getspacebelow() + getvpadding();
}

// [SECTION] Widths and rectangles

int32_t TsParagraph::getfieldlayoutwidth() const
{
    return TsParagraphFieldGetLayoutWidth(m_parent);
}

// Gives the wrap width of the first line and of the others, each at least 1. The width for the
// other lines is the first argument, and both are int32_t, so swapped arguments would still
// compile.
void TsParagraph::computelayoutwidths(int32_t &r_other_width, int32_t &r_first_width) const
{
    int32_t t_width = getfieldlayoutwidth() - computeleftmargin() - computerightmargin();
    if (islistitem())
    {
        // The label takes its width from every line of a list item, so both widths are the same
        // and the first indent plays no part here.
        int32_t t_list = t_width - getlistlabelwidth();
        r_other_width = r_first_width = t_list < 1 ? 1 : t_list;
        return;
    }
    int32_t t_first = getfirstindent();
    // Only one of the two widths is narrowed. With a layout width of 200 and no border, padding or
    // right indent, a first indent of 20 gives 180 for the first line and 200 for the others. A
    // left indent of 30 with a first indent of -20 leaves 190 after the margin, so the first line
    // gets 190 and the others 170.
    int32_t t_first_width = t_first > 0 ? t_width - t_first : t_width;
    int32_t t_other_width = t_first < 0 ? t_width + t_first : t_width;
    r_first_width = t_first_width < 1 ? 1 : t_first_width;
    r_other_width = t_other_width < 1 ? 1 : t_other_width;
}

namespace
{

// The alignment a paragraph moves by: its own when set, else its
// field's; none (left) without a field.
uint32_t EffectiveAlign(const TsParagraph *p_paragraph)
{
    const TsParagraphAttrs *t_attrs = p_paragraph->getattrs();
    if (t_attrs != nullptr && (t_attrs->flags & kTsParagraphAttrTextAlign) != 0)
        return p_paragraph->gettextalign();
    if (p_paragraph->getparent() == nullptr)
        return kTsParagraphTextAlignLeft;
    return p_paragraph->gettextalign();
}

} // namespace

// Works out the content rectangle first, then grows it by padding and border into the box, so
// indents and the space above and below stay outside the box. The height passed in covers the
// whole paragraph, margins included.
void TsParagraph::computerects(int32_t x, int32_t y, int32_t p_layout_width, int32_t p_paragraph_width,
                               int32_t p_height, TsRectangle &r_box, TsRectangle &r_content) const
{
    int32_t t_left = computeleftmargin();
    int32_t t_right = computerightmargin();
    int32_t t_top = computetopmargin();
    int32_t t_bottom = computebottommargin();
    int32_t t_bw = getborderwidth();
    int32_t t_hpad = gethpadding();
    int32_t t_vpad = getvpadding();
    int32_t t_top_border = computetopborder();
    int32_t t_bottom_border = computebottomborder();

    int32_t t_content_x = x + t_left;
    // The box fills the layout width even when the text is narrower, and widens with text that is
    // wider. With margins of 10 on each side and a layout width of 200, a paragraph of 150 gives
    // 180 and one of 260 gives 240.
    int32_t t_content_width = (p_paragraph_width > p_layout_width ? p_paragraph_width : p_layout_width) - t_left - t_right;
    int32_t t_content_y = y + t_top;
    int32_t t_content_height = p_height - t_top - t_bottom;

    int32_t t_box_x = t_content_x - t_bw - t_hpad;
    int32_t t_box_width = t_content_width + 2 * t_bw + 2 * t_hpad;
    // The top uses the computed grid border rather than the plain border width, as
    // computetopmargin does, so the box starts exactly below the space above.
    int32_t t_box_y = t_content_y - t_vpad - t_top_border;
    int32_t t_box_height = t_content_height + t_top_border + t_bottom_border + 2 * t_vpad;

    int32_t t_total = t_left + t_right + t_content_width;
    // The total equals the wider of the two widths, so this holds only for a paragraph wider than
    // the layout. The shift is negative: a width of 260 in 200 moves by -60 when right aligned and
    // by -30 when centred. Left alignment overflows to the right and needs no shift.
    if (t_total > p_layout_width)
    {
        int32_t t_shift = 0;
        switch (EffectiveAlign(this))
        {
        case kTsParagraphTextAlignRight:
            t_shift = p_layout_width - t_total;
            break;
        case kTsParagraphTextAlignCenter:
            t_shift = (p_layout_width - t_total) / 2;
            break;
        default:
            break;
        }
        t_content_x += t_shift;
        t_box_x += t_shift;
    }
    r_content = TsRectangle{int16_t(t_content_x), int16_t(t_content_y), uint16_t(t_content_width),
                             uint16_t(t_content_height)};
    r_box = TsRectangle{int16_t(t_box_x), int16_t(t_box_y), uint16_t(t_box_width), uint16_t(t_box_height)};
}

// Only a paragraph that does not wrap is moved by its alignment here; a wrapped one keeps offset
// 0. The offset goes negative when the paragraph is wider than the layout, as with 260 in 200,
// centred, which gives -30.
void TsParagraph::computeparaoffsetandwidth(int32_t &r_offset, int32_t &r_width) const
{
    r_width = getwidth();
    r_offset = 0;
    if (!getdontwrap())
        return;
    int32_t t_layout = getfieldlayoutwidth();
    switch (gettextalign())
    {
    case kTsParagraphTextAlignRight:
        r_offset = t_layout - r_width;
        break;
    case kTsParagraphTextAlignCenter:
        r_offset = (t_layout - r_width) / 2;
        break;
    default:
        break;
    }
}

void TsParagraph::computeboxoffsetandwidth(int32_t &r_offset, int32_t &r_width) const
{
    TsRectangle t_box, t_content;
    // The height is passed as 0 because only the horizontal values are read back; the heights in
    // these two rectangles mean nothing.
    computerects(0, 0, getfieldlayoutwidth(), getwidth(), 0, t_box, t_content);
    r_offset = t_content.x;
    r_width = t_content.width;
}

// [SECTION] List numbers and labels

void TsParagraph::computelistindex(TsParagraph *p_stop, uint32_t &r_index) const
{
    // An index set on the paragraph itself wins and ends the search at once.
    if (haslistindex())
    {
        r_index = getlistindex();
        return;
    }
    uint32_t t_style = getliststyle();
    uint32_t t_depth = getlistdepth();
    uint32_t n = 1;
    // The walk goes back through the ring and ends before the stop
    // paragraph; without a field it ends where the ring comes round.
    const TsParagraph *t_paragraph = prev();
    while (t_paragraph != this && t_paragraph != p_stop)
    {
        const TsParagraphAttrs *t_attrs = t_paragraph->getattrs();
        // A paragraph without a list style breaks the list, so numbering starts afresh after it.
        if (t_attrs == nullptr || (t_attrs->flags & kTsParagraphAttrListStyle) == 0 ||
            t_paragraph->getliststyle() == 0)
            break;
        uint32_t t_other_style = t_paragraph->getliststyle();
        uint32_t t_other_depth = t_paragraph->getlistdepth();
        // Deeper items belong to a nested list and are stepped over without being counted. Skip
        // items are also stepped over at the same depth, so an unnumbered entry does not end the
        // count.
        bool t_passed = t_other_style == kTsParagraphListStyleSkip ? t_other_depth >= t_depth : t_other_depth > t_depth;
        if (!t_passed)
        {
            if (t_other_style != t_style || t_other_depth < t_depth)
                break;
            if (t_paragraph->haslistindex())
            {
                // The count so far already includes this paragraph. If the item just before has a
                // set index of 5, the result is 1 + 5 = 6; with one plain item between them it is
                // 7.
                n += t_paragraph->getlistindex();
                break;
            }
            n++;
        }
        t_paragraph = t_paragraph->prev();
    }
    r_index = n;
}

// The label is written into the caller's buffer and r_text may point inside it, so the buffer must
// outlive any use of the text.
uint32_t TsParagraph::computeliststyleindex(TsParagraph *p_stop, char *p_buffer, const char *&r_text,
                                            uint32_t &r_length) const
{
    uint32_t t_index = 0;
    computelistindex(p_stop, t_index);
    return formatliststyleindex(getliststyle(), t_index, p_buffer, r_text, r_length);
}

// Returns the label's length without the closing null, the same value as r_length. The buffer must
// hold kTsParagraphListLabelBufferSize characters. Read the label from r_text, not from the start
// of the buffer, because the Latin labels are built at its far end.
uint32_t TsParagraph::formatliststyleindex(uint32_t p_style, uint32_t p_index, char *p_buffer, const char *&r_text,
                                           uint32_t &r_length)
{
    switch (p_style)
    {
    case kTsParagraphListStyleDecimal:
    {
        int t_count = snprintf(p_buffer, kTsParagraphListLabelBufferSize, "%d.", int32_t(p_index));
        r_text = p_buffer;
        r_length = t_count < 0 ? 0 : uint32_t(t_count);
        break;
    }
    case kTsParagraphListStyleLowerLatin:
    case kTsParagraphListStyleUpperLatin:
    {
        // Bijective base 26, built backwards so that "." stands at 16.
        char t_base = p_style == kTsParagraphListStyleLowerLatin ? 'a' : 'A';
        p_buffer[17] = '\0';
        p_buffer[16] = '.';
        uint32_t t_at = 16;
        uint32_t n = p_index;
        while (n > 0 && t_at > 0)
        {
            // This numbering has no zero digit, so 1 is taken off before each division. For 28, n
            // becomes 27 and gives "b", then 27 / 26 = 1 becomes 0 and gives "a", which makes
            // "ab." with length 3. Without the step, 26 would not come out as "z". An index of 0
            // gives only the full stop.
            n--;
            p_buffer[--t_at] = char(t_base + n % 26);
            n /= 26;
        }
        r_text = p_buffer + t_at;
        r_length = 17 - t_at;
        break;
    }
    default:
    {
        // The subtractive pairs stand in the table as entries of their own, so taking the largest
        // value that fits is enough: 1994 goes through 1000, 900, 90 and 4 to "MCMXCIV". The three
        // tables must keep the same order and length.
        static const uint32_t kValues[] = {1000, 900, 500, 400, 100, 90, 50, 40, 10, 9, 5, 4, 1};
        static const char *const kLower[] = {"m", "cm", "d", "cd", "c", "xc", "l", "xl", "x", "ix", "v", "iv", "i"};
        static const char *const kUpper[] = {"M", "CM", "D", "CD", "C", "XC", "L", "XL", "X", "IX", "V", "IV", "I"};
        const char *const *t_words = p_style == kTsParagraphListStyleLowerRoman ? kLower : kUpper;
        // Larger numbers all share the label of 4000, which keeps the text short.
        uint32_t n = p_index > 4000 ? 4000 : p_index;
        uint32_t t_at = 0;
        // The longest label below 4000 (3888) has 15 letters; 4000 has four.
        for (uint32_t i = 0; i < 13 && n > 0; i++)
            while (n >= kValues[i] && t_at + 2 < kTsParagraphListLabelBufferSize - 1)
            {
                for (const char *c = t_words[i]; *c != '\0'; c++)
                    p_buffer[t_at++] = *c;
                n -= kValues[i];
            }
        p_buffer[t_at++] = '.';
        p_buffer[t_at] = '\0';
        r_text = p_buffer;
        r_length = t_at;
        break;
    }
    }
    return r_length;
}

// Without Unicode each style gets the same character. With it, a style other than disc or circle
// gets the small black square.
codepoint_t TsParagraph::getliststylebullet(uint32_t p_style, bool p_unicode)
{
    if (!p_unicode)
        return 0xA5;
    switch (p_style)
    {
    case kTsParagraphListStyleDisc:
        return 0x2022;
    case kTsParagraphListStyleCircle:
        return 0x25E6;
    default:
        return 0x25AA;
    }
}
