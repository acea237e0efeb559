// Paragraph drawing: the background, then line by line the selection
// fill, the list label of the first line, the text, the box round found
// text and the composition underline, and after the lines the borders and
// the horizontal and vertical grid lines.

#include "text/paragraph.h"

#include "text/field.h"
#include "objects/object_globals.h"
#include "rendering/context.h"
#include "startup/uidc.h"
#include "text/block.h"
#include "text/line.h"
#include "text/paragraph_field.h"
#include "text/segment.h"

namespace
{

// Colour slots of the field.
constexpr uint32_t kSlotFore = 0;
constexpr uint32_t kSlotBack = 1;
constexpr uint32_t kSlotHilite = 2;
constexpr uint32_t kSlotBorder = 3;

// Field flags paragraph drawing reads.
constexpr uint32_t kFieldFlagListBehavior = 0x00200000;
constexpr uint32_t kFieldFlagThreeDHilite = 0x40000000;
constexpr uint32_t kFieldFlagAutoArm = 0x80000000;

// The selection bits of the paragraph state.
constexpr uint8_t kSelectedBoth = kTsParagraphStateSelectedFromPrevious | kTsParagraphStateSelectedToNext;

TsRectangle Rect(int32_t x, int32_t y, int32_t w, int32_t h)
{
    TsRectangle r;
    r.x = int16_t(x);
    r.y = int16_t(y);
    r.width = uint16_t(w < 0 ? 0 : w);
    r.height = uint16_t(h < 0 ? 0 : h);
    return r;
}

int32_t Right(const TsRectangle &r)
{
    return int32_t(r.x) + r.width;
}

int32_t Bottom(const TsRectangle &r)
{
    return int32_t(r.y) + r.height;
}

bool SameRect(const TsRectangle &a, const TsRectangle &b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

void SetFieldColour(TsField *p_field, TsContext *p_context, uint32_t p_slot)
{
    if (p_field != nullptr)
        p_field->setforeground(p_context, p_slot, false, false);
}

TsColor PixelColour(uint32_t p_pixel)
{
    TsColor t_colour = {};
    t_colour.pixel = p_pixel;
    TsUIDC::querycolor(t_colour);
    return t_colour;
}

// The field's raised hilite round [p_rect] when it asks for one, then its
// owner's text colour.
void Draw3DHilite(TsField *p_field, TsContext *p_context, const TsRectangle &p_rect)
{
    if (p_field == nullptr || (p_field->getflags() & kFieldFlagThreeDHilite) == 0)
        return;
    p_field->draw3d(p_context, p_rect, 0, p_field->getborderwidth());
    if (p_field->getparent() != nullptr)
        p_field->getparent()->setforeground(p_context, kSlotFore, false, false);
}

// Whether the fore and hilite colours of the field are the same pixel.
bool ForeIsHilite(TsField *p_field, TsContext *p_context)
{
    TsColor t_fore = {}, t_hilite = {};
    TsPattern *t_pattern = nullptr;
    int16_t x = 0, y = 0;
    bool t_a = p_field->getforecolor(kSlotFore, false, false, t_fore, t_pattern, x, y, p_context, p_field);
    bool t_b = p_field->getforecolor(kSlotHilite, false, false, t_hilite, t_pattern, x, y, p_context, p_field);
    return t_a && t_b && t_fore.pixel == t_hilite.pixel;
}

} // namespace

void TsParagraph::draw(TsContext *p_context, int32_t x, int32_t y, uint16_t p_fixed_ascent, uint16_t p_fixed_descent,
                       int32_t p_found_start, int32_t p_found_end, int32_t p_composition_start,
                       int32_t p_composition_end, int32_t p_converting_start, int32_t p_converting_end,
                       int32_t p_width, int32_t p_height, uint16_t p_style)
{
    if (m_lines == nullptr || gethidden())
        return;
    TsField *t_field = m_parent;
    uint32_t t_field_flags = TsParagraphFieldGetFlags(t_field);
    TsRectangle t_clip = p_context->getclip();
    p_context->save();

    int32_t t_offset = 0, t_paragraph_width = 0;
    computeparaoffsetandwidth(t_offset, t_paragraph_width);
    int32_t t_band_width = p_width > t_paragraph_width ? p_width : t_paragraph_width;
    int32_t t_band_x = x;
    if (t_field != nullptr && (t_field_flags & kFieldFlagListBehavior) != 0)
    {
        // A list's hilite reaches over the field's margins.
        int32_t t_border = t_field->getborderwidth();
        t_band_x = x - 2 - t_field->getleftmargin() + t_border;
        t_band_width += t_field->getleftmargin() + t_field->getrightmargin() + 4 - 2 * t_border;
    }

    TsRectangle t_box, t_content;
    computerects(x, y, p_width, t_paragraph_width, p_height, t_box, t_content);
    int32_t t_hpadding = gethpadding(), t_vpadding = getvpadding();
    TsRectangle t_padding = Rect(t_content.x - t_hpadding, t_content.y - t_vpadding,
                                 int32_t(t_content.width) + 2 * t_hpadding, int32_t(t_content.height) + 2 * t_vpadding);
    adjustrectsfortable(t_padding, t_box);

    uint32_t t_back_pixel;
    if (getbackcolor(t_back_pixel))
    {
        p_context->setforeground(PixelColour(t_back_pixel));
        p_context->fillrect(t_padding);
        SetFieldColour(t_field, p_context, kSlotFore);
    }

    // The selection the lines show: all of a hilited list line, the
    // selection, or the caret.
    int32_t t_start = m_start_index, t_end = m_end_index;
    if ((m_state & kSelectedBoth) == kSelectedBoth)
    {
        t_start = 0;
        t_end = gettextlength();
    }
    else if (t_start == t_end && (m_state & kSelectedBoth) == 0)
        t_start = t_end = m_focused_index;

    TsParagraph *t_first_paragraph = TsParagraphFieldGetParagraphs(t_field);
    int32_t t_top = t_content.y;
    TsLine *t_line = m_lines;
    do
    {
        int32_t t_ascent = p_fixed_ascent != 0 ? p_fixed_ascent : t_line->getascent();
        int32_t t_descent = p_fixed_descent != 0 ? p_fixed_descent : t_line->getdescent();
        int32_t t_height = t_ascent + t_descent;
        if (!(t_top >= Bottom(t_clip) || t_top + t_height <= t_clip.y))
        {
            int32_t t_line_x = t_content.x + computelineinneroffset(t_content.width, t_line);
            if (m_start_index != m_end_index || (m_state & kSelectedBoth) != 0)
                fillselect(p_context, t_line, t_line_x, t_top, t_height, t_band_x, t_band_width);

            uint32_t t_list_style = getliststyle();
            if (t_line == m_lines && t_list_style != kTsParagraphListStyleNone &&
                t_list_style != kTsParagraphListStyleSkip)
            {
                TsStringRef t_label = nullptr;
                bool t_made;
                if (t_list_style <= kTsParagraphListStyleSquare)
                {
                    static const unichar_t kBullets[3] = {0x2022, 0x25E6, 0x25AA};
                    t_made = TsStringCreateWithChars(&kBullets[t_list_style - 1], 1, t_label);
                }
                else
                {
                    char t_buffer[kTsParagraphListLabelBufferSize];
                    const char *t_text = nullptr;
                    uint32_t t_length = 0;
                    TsParagraph *t_last = t_first_paragraph != nullptr ? t_first_paragraph->prev() : this;
                    computeliststyleindex(t_last, t_buffer, t_text, t_length);
                    t_made = t_text != nullptr &&
                             TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_text), t_length, t_label);
                }
                bool t_recoloured = false;
                if (t_field != nullptr && (m_state & kTsParagraphStateSelectedFromPrevious) != 0 &&
                    this != t_first_paragraph)
                {
                    if (Tsnativetheme)
                        t_recoloured = (t_field_flags & kFieldFlagAutoArm) != 0 || ForeIsHilite(t_field, p_context);
                    else
                        t_recoloured = true;
                    if (t_recoloured)
                        SetFieldColour(t_field, p_context, kSlotBack);
                }
                if (t_made && t_label != nullptr)
                    p_context->drawtext(float(t_line_x - getlistlabelwidth()), int16_t(t_top + t_ascent - 1), t_label,
                                        TsParagraphFieldGetFont(t_field), false, kTsDrawTextBreakingAuto,
                                        kTsDrawTextDirectionLTR);
                TsValueRelease(t_label);
                if (t_recoloured)
                    SetFieldColour(t_field, p_context, kSlotFore);
            }

            t_line->draw(p_context, int16_t(t_line_x), int16_t(t_top + t_ascent - 1), t_start, t_end, m_text, p_style);
            if (p_found_start != p_found_end)
                drawfound(p_context, t_line, t_line_x, t_top, t_height, p_found_start, p_found_end);
            if (p_composition_start != p_composition_end)
                drawcomposition(p_context, t_line, t_line_x, t_top, t_height, p_composition_start, p_composition_end,
                                p_converting_start, p_converting_end);
        }
        t_top += t_height;
        t_line = t_line->next();
    } while (t_line != m_lines);

    p_context->restore();

    // Borders and grid lines.
    bool t_hgrid = gethgrid(), t_vgrid = getvgrid();
    if (SameRect(t_padding, t_box) && !t_hgrid && !t_vgrid)
        return;
    uint32_t t_border_pixel;
    if (getbordercolor(t_border_pixel))
        p_context->setforeground(PixelColour(t_border_pixel));
    else
        SetFieldColour(t_field, p_context, kSlotBorder);
    const TsRectangle &F = t_box, &B = t_padding;
    bool t_own_hgrid = m_attrs != nullptr && (m_attrs->flags & kTsParagraphAttrHGrid) != 0;
    bool t_field_hgrid = (t_field_flags & kTsFieldFlagHGrid) != 0;
    bool t_top_edge = t_own_hgrid || !t_field_hgrid || getborderwidth() != 0;
    if (t_top_edge)
    {
        if (t_hgrid && elidetopborder() && t_first_paragraph != nullptr && this != t_first_paragraph)
        {
            // Joined to the paragraph above: its box and this one's together.
            TsParagraph *t_previous = prev();
            int32_t t_prev_offset = 0, t_prev_width = 0;
            t_previous->computeparaoffsetandwidth(t_prev_offset, t_prev_width);
            TsRectangle t_prev_box, t_prev_content;
            t_previous->computerects(x, y, p_width, t_prev_width, p_height, t_prev_box, t_prev_content);
            int32_t t_left = F.x < t_prev_box.x ? F.x : t_prev_box.x;
            int32_t t_right = Right(F) > Right(t_prev_box) ? Right(F) : Right(t_prev_box);
            int32_t t_height = int32_t(B.y) - F.y;
            p_context->fillrect(Rect(t_left, F.y, t_right - t_left, t_height > 0 ? t_height : 1));
        }
        else
        {
            int32_t t_height = int32_t(B.y) - F.y, g = t_hgrid ? 1 : 0;
            p_context->fillrect(Rect(F.x, F.y, F.width, t_height > g ? t_height : g));
        }
    }
    p_context->fillrect(Rect(F.x, B.y, int32_t(B.x) - F.x, B.height));
    p_context->fillrect(Rect(Right(B), B.y, Right(F) - Right(B), B.height));
    if (!t_top_edge)
    {
        // The field's grid line under the paragraph, across the whole field.
        const TsRectangle &t_field_rect = t_field->getrect();
        p_context->fillrect(Rect(t_field_rect.x, Bottom(B), t_field_rect.width, 1));
    }
    else
    {
        int32_t t_height = Bottom(F) - Bottom(B);
        if (t_hgrid && t_height == 0 && !elidebottomborder())
            t_height = 1;
        p_context->fillrect(Rect(F.x, Bottom(B), F.width, t_height));
    }
    if (t_vgrid)
    {
        const uint16_t *t_stops = nullptr;
        uint16_t t_count = 0;
        bool t_table = false;
        gettabs(t_stops, t_count, t_table);
        int32_t t_field_right = t_field != nullptr ? Right(t_field->getrect()) : Right(F);
        int32_t t_base = int32_t(B.x) + computelineinneroffset(B.width, m_lines) - 1;
        if (t_count != 0 && t_base + t_stops[0] <= t_field_right)
        {
            int32_t t_step = t_count >= 2 ? int32_t(t_stops[t_count - 1]) - t_stops[t_count - 2] : t_stops[0];
            int32_t t_x = 0;
            for (uint16_t i = 0; i < t_count; i++)
            {
                t_x = t_base + t_stops[i];
                if (t_x > t_field_right)
                    break;
                p_context->drawline(int16_t(t_x), B.y, int16_t(t_x), int16_t(Bottom(B)));
            }
            // Past the last stop the lines go on at its interval.
            if (t_step > 0)
                for (t_x += t_step; t_x <= t_field_right; t_x += t_step)
                    p_context->drawline(int16_t(t_x), B.y, int16_t(t_x), int16_t(Bottom(B)));
        }
    }
    SetFieldColour(t_field, p_context, kSlotFore);
}

void TsParagraph::fillselect(TsContext *p_context, TsLine *p_line, int32_t p_line_x, int32_t p_top,
                             int32_t p_line_height, int32_t p_band_x, int32_t p_band_width)
{
    TsField *t_field = m_parent;
    uint32_t t_field_flags = TsParagraphFieldGetFlags(t_field);
    bool t_list = (t_field_flags & kFieldFlagListBehavior) != 0;
    int32_t ls = 0, t_length = 0;
    p_line->GetRange(ls, t_length);
    int32_t le = ls + t_length;
    int32_t t_sel_start = m_start_index, t_sel_end = m_end_index;
    bool t_first_line = p_line == m_lines, t_last_line = p_line == m_lines->prev();
    if (!(((m_state & kTsParagraphStateSelectedFromPrevious) != 0 && t_first_line) ||
          ((m_state & kTsParagraphStateSelectedToNext) != 0 && t_last_line) ||
          (t_sel_end >= ls && t_sel_start < le)))
        return;

    TsParagraph *t_first_paragraph = TsParagraphFieldGetParagraphs(t_field);
    TsParagraph *t_last_paragraph = t_first_paragraph != nullptr ? t_first_paragraph->prev() : nullptr;
    bool t_from_start = (m_state & kTsParagraphStateSelectedFromPrevious) != 0;
    if (t_first_line && this == t_first_paragraph && !t_list)
        t_from_start = false;
    bool t_to_end = (m_state & kTsParagraphStateSelectedToNext) != 0;
    if (t_last_line && this == t_last_paragraph && !t_list)
        t_to_end = false;
    int32_t lo = t_from_start ? ls : t_sel_start, hi = t_to_end ? le : t_sel_end;
    bool t_whole = t_from_start && t_to_end;

    int32_t t_vpadding = getvpadding();
    int32_t t_band_top = p_top, t_band_height = p_line_height;
    if (t_first_line)
    {
        t_band_top -= t_vpadding;
        t_band_height += t_vpadding;
    }
    if (t_last_line)
        t_band_height += t_vpadding;

    SetFieldColour(t_field, p_context, kSlotHilite);
    TsRectangle t_last_rect = Rect(p_band_x, t_band_top, 0, t_band_height);
    auto t_fill = [&](int32_t p_x, int32_t p_y, int32_t p_w, int32_t p_h) {
        t_last_rect = Rect(p_x, p_y, p_w, p_h);
        p_context->fillrect(t_last_rect);
    };
    if (t_from_start && t_first_line)
    {
        int32_t t_above = computetopmargin() - t_vpadding;
        t_fill(p_band_x, t_band_top - t_above, p_band_width, t_above);
    }
    if (computetopborder() == 0 && gethgrid())
    {
        // The grid line above stays visible.
        t_band_top += 1;
        t_band_height -= 1;
    }

    TsSegment *t_segment = p_line->GetFirstSegment();
    TsBlock *t_block = p_line->GetFirstBlock();
    bool t_starts_before = false;
    while (t_block != nullptr && t_segment != nullptr)
    {
        int32_t t_block_start = t_block->GetOffset(), t_block_end = t_block_start + t_block->GetLength();
        bool t_skip_segment = false;
        if (t_block == t_segment->GetFirstBlock())
        {
            t_starts_before = t_sel_start < t_block_start ||
                              (t_from_start && (t_sel_start == t_block_start || t_sel_start == kTsParagraphNoIndex));
            TsBlock *t_seg_last = t_segment->GetLastBlock();
            int32_t t_seg_end = t_seg_last->GetOffset() + t_seg_last->GetLength();
            if (t_starts_before && t_sel_end > t_block_start &&
                (t_sel_end > t_seg_end || (t_to_end && t_sel_end == t_block_end)))
            {
                t_fill(t_segment->GetLeft() + p_line_x, t_band_top, t_segment->GetRight() - t_segment->GetLeft(),
                       t_band_height);
                t_block = t_seg_last;
                t_skip_segment = true;
            }
        }
        if (!t_skip_segment && (t_whole || (t_sel_start <= t_block_end && t_sel_end >= t_block_start)))
        {
            float t_edge = t_segment->GetLeftEdge() + float(p_line_x);
            float t_padding = t_segment->GetPadding();
            int32_t a = lo > t_block_start ? lo : t_block_start, b = hi < t_block_end ? hi : t_block_end;
            float x1 = t_block->GetCursorX(a) - t_padding + t_edge, x2 = t_block->GetCursorX(b) - t_padding + t_edge;
            if (x1 > x2)
            {
                float t_swap = x1;
                x1 = x2;
                x2 = t_swap;
            }
            int32_t t_left = int32_t(x1), t_right = int32_t(x2);
            if (t_block == t_segment->GetFirstBlock() && t_starts_before)
                t_left = t_segment->GetLeft() + p_line_x;
            bool t_later_segment = t_segment != m_segments->prev();
            if (t_block == t_segment->GetLastBlock() && t_sel_start < t_block_end &&
                ((t_later_segment && t_sel_end > t_block_end) ||
                 (t_to_end && (t_sel_end == t_block_end || t_sel_end == kTsParagraphNoIndex))))
                t_right = t_segment->GetRight() + p_line_x;
            t_fill(t_left, t_band_top, t_right - t_left, t_band_height);
        }
        if (t_block == p_line->GetLastBlock())
            break;
        if (t_block == t_segment->GetLastBlock())
            t_segment = t_segment->next();
        t_block = t_block->next();
    }

    TsSegment *t_first = p_line->GetFirstSegment(), *t_last = p_line->GetLastSegment();
    if (t_from_start || t_sel_start < ls)
    {
        TsBlock *t_front = t_first->GetFirstVisualBlock();
        int32_t t_text_left =
            int32_t(t_first->GetLeftEdge() + float(p_line_x) + (t_front != nullptr ? t_front->getorigin() : 0));
        t_fill(p_band_x, t_band_top, t_text_left - p_band_x, t_band_height);
    }
    if (t_to_end || t_sel_end > le)
    {
        int32_t t_text_right = int32_t(float(p_line_x) + t_last->GetRightEdge());
        t_fill(t_text_right, t_band_top, p_band_x + p_band_width - t_text_right, t_band_height);
        if (t_to_end && t_last_line)
            t_fill(p_band_x, t_band_top + t_band_height, p_band_width, computebottommargin() - t_vpadding);
    }
    SetFieldColour(t_field, p_context, kSlotFore);
    Draw3DHilite(t_field, p_context, t_last_rect);
}

void TsParagraph::drawfound(TsContext *p_context, TsLine *p_line, int32_t p_line_x, int32_t p_top,
                            int32_t p_line_height, int32_t p_start, int32_t p_end)
{
    int32_t ls = 0, t_length = 0;
    p_line->GetRange(ls, t_length);
    int32_t le = ls + t_length;
    if (p_start >= le || ls >= p_end)
        return;
    int32_t x1 = p_start > ls ? p_line_x + int32_t(p_line->GetCursorXPrimary(p_start, m_cursor_affinity)) : p_line_x;
    int32_t w;
    if (p_end > le)
        w = p_line_x + p_line->getwidth() - x1;
    else
        w = p_line_x + int32_t(p_line->GetCursorXPrimary(p_end, m_cursor_affinity)) - x1;
    SetFieldColour(m_parent, p_context, kSlotFore);
    bool t_starts = p_start >= ls, t_ends = p_end <= le;
    if (t_starts && t_ends)
    {
        p_context->drawrect(Rect(x1, p_top, w, p_line_height));
        return;
    }
    // An open box: the sides only where the range begins and ends.
    int32_t t_right = x1 + w - 1, t_bottom = p_top + p_line_height - 1;
    p_context->drawline(int16_t(x1), int16_t(p_top), int16_t(t_right), int16_t(p_top));
    p_context->drawline(int16_t(x1), int16_t(t_bottom), int16_t(t_right), int16_t(t_bottom));
    if (t_starts)
        p_context->drawline(int16_t(x1), int16_t(p_top), int16_t(x1), int16_t(t_bottom));
    if (t_ends)
        p_context->drawline(int16_t(t_right), int16_t(p_top), int16_t(t_right), int16_t(t_bottom));
}

void TsParagraph::drawcomposition(TsContext *p_context, TsLine *p_line, int32_t p_line_x, int32_t p_top,
                                  int32_t p_line_height, int32_t p_start, int32_t p_end, int32_t p_converting_start,
                                  int32_t p_converting_end)
{
    int32_t ls = 0, t_length = 0;
    p_line->GetRange(ls, t_length);
    int32_t le = ls + t_length;
    if (ls > p_end || le < p_start)
        return;
    auto t_x = [&](int32_t p_index) {
        return p_line_x + int32_t(p_line->GetCursorXPrimary(p_index, m_cursor_affinity));
    };
    int32_t x1 = p_start > ls ? t_x(p_start) : p_line_x;
    int32_t w = p_end > le ? p_line_x + p_line->getwidth() - x1 : t_x(p_end) - x1;
    int16_t y = int16_t(p_top + p_line_height - 1);
    p_context->setforeground(p_context->getgray());
    p_context->drawline(int16_t(x1), y, int16_t(x1 + w), y);
    p_context->setforeground(p_context->getblack());
    p_context->setlineatts(2, kTsContextLineStyleSolid, kTsContextCapStyleButt, kTsContextJoinStyleBevel);
    // The clause being converted is thick; with none, only the native theme
    // (which this platform does not have) thickens the whole composition.
    if (p_converting_start != p_converting_end)
    {
        int32_t t_from = p_start + p_converting_start, t_to = p_start + p_converting_end;
        int32_t t_x1 = t_from > ls ? t_x(t_from) : p_line_x;
        int32_t t_x2 = t_to > le ? p_line_x + p_line->getwidth() : t_x(t_to);
        p_context->drawline(int16_t(t_x1), y, int16_t(t_x2), y);
    }
    p_context->setlineatts(0, kTsContextLineStyleSolid, kTsContextCapStyleButt, kTsContextJoinStyleBevel);
    SetFieldColour(m_parent, p_context, kSlotFore);
}
