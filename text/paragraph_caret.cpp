// A paragraph's caret rectangles: the one-pixel caret at an index on its
// line, and the two halves of the split caret at a change of direction.

#include "text/line.h"
#include "text/paragraph.h"

#include <cmath>

namespace
{

// The caret calls share one path: TsParagraphCaretLine settles the index, gets lines if there are
// none and walks the ring of lines adding up heights, then the caller asks for the x and truncates
// it to a whole pixel. The index goes by reference, so a negative one is swapped for the focused
// index and the x is taken at that same index. Without lines the result sits at 0, 0 with no
// height.
int32_t LineEnd(const TsLine *p_line)
{
    int32_t t_offset = 0, t_length = 0;
    p_line->GetRange(t_offset, t_length);
    return t_offset + t_length;
}

int32_t LineHeight(const TsLine *p_line, int32_t p_fixed_height)
{
    return p_fixed_height != 0 ? p_fixed_height : p_line->getheight();
}

} // namespace

// The caret's line, its top and height, with the margins of the first and
// last lines when asked; null without lines.
static TsLine *TsParagraphCaretLine(TsParagraph *p_paragraph, int32_t &x_index, int32_t p_fixed_height,
                                    bool p_with_margins, int32_t &r_y, int32_t &r_height)
{
    if (x_index < 0)
        x_index = p_paragraph->getfocusedindex();
    if (p_paragraph->getlines() == nullptr)
        p_paragraph->noflow();
    TsLine *t_lines = p_paragraph->getlines();
    if (t_lines == nullptr)
        return nullptr;
    int32_t y = p_paragraph->computetopmargin() + 1;
    TsLine *t_line = t_lines;
    // An index equal to a line's end belongs to the next line. The last line takes whatever lies
    // beyond it, because the ring would otherwise start again at the first.
    while (LineEnd(t_line) <= x_index && t_line->next() != t_lines)
    {
        y += LineHeight(t_line, p_fixed_height);
        t_line = t_line->next();
    }
    int32_t h = LineHeight(t_line, p_fixed_height) - 2;
    if (p_with_margins)
    {
        if (t_line == t_lines)
        {
            y -= p_paragraph->computetopmargin();
            h += p_paragraph->computetopmargin();
        }
        if (t_line->next() == t_lines)
            h += p_paragraph->computebottommargin();
    }
    r_y = y;
    r_height = h;
    return t_line;
}

static TsRectangle TsParagraphCaretRect(int32_t x, int32_t y, int32_t h)
{
    TsRectangle t_rect;
    t_rect.x = int16_t(x);
    t_rect.y = int16_t(y);
    t_rect.width = 1;
    // A line less than 2 high gives a negative height, which would wrap to a huge value in the
    // unsigned field.
    t_rect.height = uint16_t(h < 0 ? 0 : h);
    return t_rect;
}

TsRectangle TsParagraph::getcursorrect(int32_t p_index, int32_t p_fixed_height, bool p_with_margins)
{
    int32_t y = 0, h = 0;
    TsLine *t_line = TsParagraphCaretLine(this, p_index, p_fixed_height, p_with_margins, y, h);
    if (t_line == nullptr)
        return TsParagraphCaretRect(0, 0, 0);
    return TsParagraphCaretRect(int32_t(std::trunc(getx(p_index, t_line))), y, h);
}

TsRectangle TsParagraph::getsplitcursorrect(int32_t p_index, int32_t p_fixed_height, bool p_with_margins,
                                            bool p_primary)
{
    int32_t y = 0, h = 0;
    TsLine *t_line = TsParagraphCaretLine(this, p_index, p_fixed_height, p_with_margins, y, h);
    if (t_line == nullptr)
        return TsParagraphCaretRect(0, 0, 0);
    // The halves meet at y + t_half: a height of 18 gives 9 and 9, while 17 gives 8 and 8.
    int32_t t_half = (h < 0 ? 0 : h) / 2;
    float x = p_primary ? t_line->GetCursorXPrimary(p_index, m_cursor_affinity)
                        : t_line->GetCursorXSecondary(p_index, m_cursor_affinity);
    if (!getvgrid())
        x += float(computelineoffset(t_line));
    return TsParagraphCaretRect(int32_t(std::trunc(x)), p_primary ? y : y + t_half, t_half);
}
