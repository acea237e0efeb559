// How a block draws: its image, or its text in up to three clipped passes
// for the parts before, inside and after the selection, with link colours,
// underline, strikeout, boxes and the link rectangle; and one range of its
// text, which in a table cell is clipped to its cell.

#include "text/block.h"

#include "images/image_control.h"
#include "text/field.h"
#include "objects/object_globals.h"
#include "objects/stack.h"
#include "startup/interface_globals.h"
#include "text/block_field.h"
#include "text/paragraph.h"
#include "text/segment.h"

namespace
{

// Colour slots of an object.
constexpr uint32_t kSlotFore = 0;
constexpr uint32_t kSlotBack = 1;
constexpr uint32_t kSlotHilite = 2;
constexpr uint32_t kSlotBorder = 3;

// The field flag that arms its lines as the mouse moves over them.
constexpr uint32_t kFieldFlagAutoArm = 0x80000000;

// Truncates toward zero, so 10.9 gives 10 and -0.5 gives 0. Code that adds fractions must do so
// before the call, since two truncated parts can add up to one pixel less than their truncated
// sum.
int16_t Coord(float p_value)
{
    return int16_t(int32_t(p_value));
}

// A negative width or height becomes 0 here; cast straight to the unsigned field it would turn
// into a huge one.
TsRectangle Rect(int32_t p_x, int32_t p_y, int32_t p_width, int32_t p_height)
{
    TsRectangle t_rect;
    t_rect.x = int16_t(p_x);
    t_rect.y = int16_t(p_y);
    t_rect.width = uint16_t(p_width < 0 ? 0 : p_width);
    t_rect.height = uint16_t(p_height < 0 ? 0 : p_height);
    return t_rect;
}

// The link colours in force and whether links are underlined.
struct LinkColours
{
    TsColor color;
    TsColor hilitecolor;
    TsColor visitedcolor;
    // Counts only for runs with the link style; draw turns it into the underline bit.
    bool underline;
};

// Takes the whole set from one source: the stack's own link attributes if it has them, else the
// global ones. Colours from the two are never mixed. The result is a copy, so draw can point into
// it for as long as its local lives.
LinkColours GetLinkColours(TsObject *p_field)
{
    LinkColours t_colours;
    TsObject *t_stack = p_field != nullptr ? p_field->getstack() : nullptr;
    const TsLinkAtts *t_atts = nullptr;
    // getstack answers a plain object, so the type is checked before the cast below. Without a
    // field or a stack the global colours apply.
    if (t_stack != nullptr && t_stack->gettype() == kTsObjectTypeStack)
        t_atts = static_cast<TsStack *>(t_stack)->getlinkatts();
    if (t_atts != nullptr)
    {
        t_colours.color = t_atts->color;
        t_colours.hilitecolor = t_atts->hilitecolor;
        t_colours.visitedcolor = t_atts->visitedcolor;
        t_colours.underline = t_atts->underline != 0;
    }
    else
    {
        t_colours.color = Tslinkatts.color;
        t_colours.hilitecolor = Tslinkatts.hilitecolor;
        t_colours.visitedcolor = Tslinkatts.visitedcolor;
        t_colours.underline = Tslinkatts.underline;
    }
    return t_colours;
}

// Chooses between the two ways of drawing. A block without a paragraph counts as ordinary text,
// not as a table cell.
bool ParagraphHasVGrid(const TsBlock *p_block)
{
    return p_block->getparent() != nullptr && p_block->getparent()->getvgrid();
}

// Without a field this does nothing and the context keeps the foreground it has.
void SetFieldForeground(TsObject *p_field, TsContext *p_context, uint32_t p_slot)
{
    if (p_field != nullptr)
        p_field->setforeground(p_context, p_slot, false, false);
}

} // namespace

// Settles colours and style first, then hands the text to drawstring, once or once for each part
// round the selection, and adds the box and the link rectangle last. p_y is the baseline, and the
// selection runs up to but not including p_selection_end. Colours are set directly on the context,
// so the steps at the end put the field's foreground back for the next block.
void TsBlock::draw(TsContext *p_context, float p_x, float p_segment_left, float p_segment_right, int16_t p_y,
                   int32_t p_selection_start, int32_t p_selection_end, TsStringRef, uint16_t p_style,
                   uint32_t p_edges)
{
    TsObject *t_field = TsBlockGetFieldObject(this);
    int32_t t_y = p_y;
    if ((m_flags & kTsBlockFlagHasShift) != 0 && m_atts != nullptr)
        t_y += m_atts->shift;

    // Tested before any colour is set, so leaving here has nothing to undo in the context. An
    // image block also gets no box and no link rectangle.
    TsImage *t_image = getimage();
    if (t_image != nullptr)
    {
        // The image has no drawing of its own yet: its place stays empty.
        return;
    }

    int32_t t_ascent = TsFontGetAscent(m_font), t_descent = TsFontGetDescent(m_font);
    uint16_t t_style = p_style;
    gettextstyle(t_style);

    // The text colour: the link's, replaced by the block's own.
    const TsColor *t_color = nullptr;
    LinkColours t_links = GetLinkColours(t_field);
    // The pressed state wins over the visited one, so a visited link still shows the mouse going
    // down.
    if ((t_style & kTsBlockStyleLink) != 0)
    {
        if ((m_flags & kTsBlockFlagHilite) != 0)
            t_color = &t_links.hilitecolor;
        else if ((m_flags & kTsBlockFlagVisited) != 0)
            t_color = &t_links.visitedcolor;
        else
            t_color = &t_links.color;
    }
    // Kept apart from t_color because the selected part treats the two differently: a colour of
    // the block's own survives selection, while a link colour may give way to the field's back
    // colour.
    const TsColor *t_own_color = nullptr;
    if (getcolor(t_own_color))
        t_color = t_own_color;
    const TsColor *t_backcolor = nullptr;
    bool t_has_back = getbackcolor(t_backcolor);

    if (t_has_back)
        p_context->setbackground(*t_backcolor);
    if (t_color != nullptr)
        p_context->setforeground(*t_color);

    // Reduces the style to what drawstring understands. The link bit is dropped and becomes an
    // underline where links are underlined: 0x4400 (link and box) turns into 0x1400 (underline and
    // box).
    uint16_t t_draw_style = t_style & (kTsBlockStyleStrikeout | kTsBlockStyleBox | kTsBlockStyleThreeDBox);
    if ((t_style & kTsBlockStyleUnderline) != 0 || ((t_style & kTsBlockStyleLink) != 0 && t_links.underline))
        t_draw_style |= kTsBlockStyleUnderline;

    // One pass is enough when the selection is empty or misses the block. For a block at index 10
    // of size 5, t_end is 15, so a selection of 15 to 20 does not touch it.
    int32_t t_end = m_index + m_size;
    if (p_selection_start == p_selection_end || p_selection_end <= m_index || p_selection_start >= t_end)
        drawstring(p_context, p_x, p_segment_left, p_segment_right, int16_t(t_y), m_index, m_size, t_has_back,
                   t_draw_style);
    else
    {
        TsRectangle t_clip = p_context->getclip();
        float t_width = getwidth(p_context);
        // Starts as the whole clip and is narrowed by the parts below, so a selection covering the
        // entire block leaves it as it is.
        TsRectangle t_selected = t_clip;
        // The part before the selection.
        if (m_index < p_selection_start)
        {
            // Every pass draws the complete run and lets the clip pick its part. Drawing
            // substrings instead could move or reshape glyphs at the selection edges.
            int32_t w = int32_t(getsubwidth(p_context, 0, m_index, p_selection_start - m_index));
            TsRectangle t_part;
            if (!is_rtl())
            {
                // Left to right, with p_x 100, width 60 and 20 pixels before the selection: this
                // part covers 100 to 120, and the selected part provisionally starts at 120 with
                // width 40.
                t_part = Rect(Coord(p_x), t_clip.y, w, t_clip.height);
                t_selected.x = Coord(p_x + w);
                t_selected.width = uint16_t(Coord(t_width - w) < 0 ? 0 : Coord(t_width - w));
            }
            else
            {
                // Right to left the text starts at the right edge, so with the same numbers the
                // part before the selection covers 140 to 160 and the selected part provisionally
                // runs from 100 to 140.
                t_part = Rect(Coord(p_x + t_width - w), t_clip.y, w, t_clip.height);
                t_selected.x = Coord(p_x);
                int32_t t_sel_width = Coord(p_x + t_width - w) - Coord(p_x);
                t_selected.width = uint16_t(t_sel_width < 0 ? 0 : t_sel_width);
            }
            p_context->save();
            p_context->cliprect(t_part);
            drawstring(p_context, p_x, p_segment_left, p_segment_right, int16_t(t_y), m_index, m_size, t_has_back,
                       t_draw_style);
            // The clip must be widened again before the next part, which lies outside this one.
            p_context->restore();
        }
        // The part after the selection.
        if (p_selection_end < t_end)
        {
            // Measured from the start of the block to the end of the selection, so it includes the
            // part before it.
            float w2 = getsubwidth(p_context, 0, m_index, p_selection_end - m_index);
            TsRectangle t_part;
            if (!is_rtl())
            {
                t_part = Rect(Coord(p_x + w2), t_clip.y, Coord(t_width - w2), t_clip.height);
                // Needs t_selected.x as the step above left it. With 45 pixels up to the selection
                // end, the right edge is 145 and the width becomes 145 - 120 = 25.
                int32_t t_sel_width = Coord(p_x + w2) - t_selected.x;
                t_selected.width = uint16_t(t_sel_width < 0 ? 0 : t_sel_width);
            }
            else
            {
                // Right to left the part after the selection is at the left end: 60 - 45 = 15
                // pixels, from 100 to 115. The selected part then moves to 115 and shrinks from 40
                // to 25, ending at 140 as before.
                t_part = Rect(Coord(p_x), t_clip.y, Coord(t_width - w2), t_clip.height);
                int32_t t_rest = Coord(t_width - w2);
                t_selected.x = int16_t(t_selected.x + (Coord(p_x + (t_width - w2)) - t_selected.x));
                int32_t t_sel_width = int32_t(t_selected.width) - t_rest;
                t_selected.width = uint16_t(t_sel_width < 0 ? 0 : t_sel_width);
            }
            p_context->save();
            p_context->cliprect(t_part);
            drawstring(p_context, p_x, p_segment_left, p_segment_right, int16_t(t_y), m_index, m_size, t_has_back,
                       t_draw_style);
            p_context->restore();
        }
        // The selected part, in the colour that stands out against the hilite.
        p_context->save();
        p_context->cliprect(t_selected);
        if (t_own_color == nullptr && t_field != nullptr)
        {
            bool t_autoarm = (t_field->getflags() & kFieldFlagAutoArm) != 0;
            // Under the native theme the text keeps its colour unless it
            // matches the hilite; the engine's own looks always draw it in
            // the back colour on the hilite.
            if (Tsnativetheme && !t_autoarm)
            {
                TsColor t_fore = {}, t_hilite = {};
                TsPattern *t_pattern = nullptr;
                int16_t t_px = 0, t_py = 0;
                bool t_fore_is_colour =
                    t_field->getforecolor(kSlotFore, false, false, t_fore, t_pattern, t_px, t_py, p_context, t_field);
                bool t_hilite_is_colour = t_field->getforecolor(kSlotHilite, false, false, t_hilite, t_pattern, t_px,
                                                                t_py, p_context, t_field);
                // Pixels are compared only when both slots hold plain colours; with a pattern in
                // either one the text keeps its foreground.
                if (t_fore_is_colour && t_hilite_is_colour && t_fore.pixel == t_hilite.pixel)
                    SetFieldForeground(t_field, p_context, kSlotBack);
            }
            else
                SetFieldForeground(t_field, p_context, kSlotBack);
        }
        drawstring(p_context, p_x, p_segment_left, p_segment_right, int16_t(t_y), m_index, m_size, t_has_back,
                   t_draw_style);
        p_context->restore();
        // Undoes the switch to the back colour, so that what follows does not draw in it.
        if (t_color != nullptr)
            p_context->setforeground(*t_color);
        else
            SetFieldForeground(t_field, p_context, kSlotFore);
    }

    // Boxes round the run; a table cell draws its own.
    if (!ParagraphHasVGrid(this) && (t_draw_style & (kTsBlockStyleBox | kTsBlockStyleThreeDBox)) != 0)
    {
        float t_bw = getwidth(p_context);
        TsRectangle t_clip = p_context->getclip();
        // The box reaches one pixel past the text on both sides, and the clip decides whether its
        // ends show. With p_x 100 and width 60 the box spans 99 to 161; where the run continues on
        // both sides the clip is 100 to 160, which cuts off both end lines so that neighbouring
        // blocks share one box.
        int32_t t_left = t_clip.x, t_right = int32_t(t_clip.x) + t_clip.width;
        if ((p_edges & kTsBlockEdgeLeft) == 0)
            t_left = Coord(p_x);
        if ((p_edges & kTsBlockEdgeRight) == 0)
            t_right = Coord(p_x + t_bw);
        TsRectangle t_box = Rect(Coord(p_x - 1), t_y - t_ascent, Coord(t_bw + 2), t_ascent + t_descent);
        p_context->save();
        p_context->setclip(Rect(t_left, t_clip.y, t_right - t_left, t_clip.height));
        // A plain box wins when both box bits are set.
        if ((t_draw_style & kTsBlockStyleBox) != 0)
        {
            SetFieldForeground(t_field, p_context, kSlotBorder);
            p_context->setlineatts(1, kTsContextLineStyleSolid, kTsContextCapStyleButt, kTsContextJoinStyleMiter);
            p_context->drawrect(t_box, true);
            // The line attributes are context state too, so the width of 1 is taken back before
            // other drawing.
            p_context->setlineatts(0, kTsContextLineStyleSolid, kTsContextCapStyleButt, kTsContextJoinStyleBevel);
            SetFieldForeground(t_field, p_context, kSlotFore);
        }
        else
        {
            if (t_field != nullptr)
                t_field->draw3d(p_context, t_box, 0, 1);
            SetFieldForeground(t_field, p_context, kSlotFore);
        }
        p_context->restore();
    }

    if (t_has_back)
    {
        static const TsColor kZeroColor = {};
        p_context->setbackground(kZeroColor);
    }
    // These are the two cases in which t_color was set above; otherwise the foreground is already
    // the field's.
    if (t_own_color != nullptr || (t_style & kTsBlockStyleLink) != 0)
        SetFieldForeground(t_field, p_context, kSlotFore);

    TsStringRef t_link = getlinktext();
    // Both the style bit and a link text are needed: link text without the style draws no link
    // rectangle.
    if ((t_style & kTsBlockStyleLink) != 0 && t_link != nullptr)
    {
        float t_bw = getwidth(p_context);
        p_context->drawlink(t_link, Rect(Coord(p_x - 1), t_y - t_ascent, Coord(t_bw + 3), t_ascent + t_descent));
    }
}

// Draws p_length code units from p_start with the baseline at p_y, in the colours the caller has
// set. Ordinary text and table cells take separate paths, which differ in clipping, boxes and how
// far the underline reaches.
void TsBlock::drawstring(TsContext *p_context, float p_x, float p_segment_left, float, int16_t p_y, int32_t p_start,
                         int32_t p_length, bool p_opaque, uint16_t p_style)
{
    TsStringRef t_text = TsBlockGetText(this);
    if (t_text == nullptr || m_font == nullptr || p_length <= 0)
        return;
    // Added in 64 bits, since a start near the top of the int32_t range plus the length would
    // overflow and pass the test.
    int64_t t_text_length = int64_t(TsStringGetLength(t_text));
    if (p_start < 0 || int64_t(p_start) + p_length > t_text_length)
        return;
    int32_t t_ascent = TsFontGetAscent(m_font);
    TsDrawTextDirection t_direction = is_rtl() ? kTsDrawTextDirectionRTL : kTsDrawTextDirectionLTR;
    // Needs a count of at least 1, hence the length tests before the calls that follow a
    // shortening.
    auto t_last = [&](int32_t p_count) { return TsStringGetCharAtIndex(t_text, uindex_t(p_start + p_count - 1)); };

    if (!ParagraphHasVGrid(this))
    {
        // A closing vertical tab or line separator is dropped before measuring, so it is neither
        // drawn nor underlined.
        if (t_last(p_length) == 0x000B || t_last(p_length) == 0x2028)
            p_length--;
        int32_t w = 0;
        // Measured before the tab is dropped below, so that the lines extend under it; skipped
        // when no line is wanted.
        if ((p_style & (kTsBlockStyleUnderline | kTsBlockStyleStrikeout)) != 0)
            w = int32_t(getsubwidth(p_context, 0, p_start, p_length));
        // A final tab is not drawn, though its underline is.
        if (p_length > 0 && t_last(p_length) == 0x0009)
            p_length--;
        if (p_length > 0)
            p_context->drawtext_substring(p_x, p_y, t_text, TsRangeMake(uindex_t(p_start), uindex_t(p_length)), m_font,
                                          p_opaque, kTsDrawTextBreakingAuto, t_direction);
        int16_t t_x = Coord(p_x);
        if ((p_style & kTsBlockStyleUnderline) != 0)
            p_context->drawline(t_x, int16_t(p_y + 1), int16_t(t_x + w), int16_t(p_y + 1));
        // The strikeout sits half the ascent above the baseline: 6 pixels up for an ascent of 12.
        if ((p_style & kTsBlockStyleStrikeout) != 0)
            p_context->drawline(t_x, int16_t(p_y - t_ascent / 2), int16_t(t_x + w), int16_t(p_y - t_ascent / 2));
        return;
    }

    // A table cell: clipped to its cell; only a final tab goes undrawn.
    TsRectangle t_clip = p_context->getclip();
    p_context->save();
    // Here the tab goes before the width is taken, so unlike in ordinary text the underline and
    // box stop short of it.
    if (t_last(p_length) == 0x0009)
        p_length--;
    if (p_length > 0)
    {
        float w = getsubwidth(p_context, 0, p_start, p_length);
        // A block not yet laid out has no segment and is drawn with the clip it was given.
        if (m_segment != nullptr)
        {
            // The cell: from just left of the segment to its far side less
            // its padding, measured from this block's place in it.
            float t_column = float(m_segment->GetRight() - m_segment->GetLeft());
            int32_t t_width = int32_t((t_column - 2 * float(m_segment->GetPadding())) - m_origin);
            p_context->cliprect(Rect(Coord(p_segment_left - 1), t_clip.y, t_width < 0 ? 0 : t_width, t_clip.height));
        }
        p_context->drawtext_substring(p_x, p_y, t_text, TsRangeMake(uindex_t(p_start), uindex_t(p_length)), m_font,
                                      p_opaque, kTsDrawTextBreakingAuto, t_direction);
        if ((p_style & kTsBlockStyleUnderline) != 0)
            p_context->drawline(Coord(p_x), int16_t(p_y + 1), Coord(p_x + w), int16_t(p_y + 1));
        if ((p_style & kTsBlockStyleStrikeout) != 0)
            p_context->drawline(Coord(p_x), int16_t(p_y - t_ascent / 2), Coord(p_x + w), int16_t(p_y - t_ascent / 2));
        TsObject *t_field = TsBlockGetFieldObject(this);
        int32_t t_descent = TsFontGetDescent(m_font);
        // Unlike the box in draw, this one ignores the edge bits: each block in a cell gets a
        // whole box, cut only by the clip.
        if ((p_style & kTsBlockStyleBox) != 0)
        {
            SetFieldForeground(t_field, p_context, kSlotBorder);
            p_context->drawrect(Rect(Coord(p_x - 1), p_y - t_ascent, Coord(w + 3), t_ascent + t_descent), false);
            SetFieldForeground(t_field, p_context, kSlotFore);
        }
        else if ((p_style & kTsBlockStyleThreeDBox) != 0)
        {
            if (t_field != nullptr)
                t_field->draw3d(p_context, Rect(Coord(p_x - 1), p_y - t_ascent, Coord(w + 2), t_ascent + t_descent), 0,
                                1);
            SetFieldForeground(t_field, p_context, kSlotFore);
        }
    }
    // Matches the save above on every path, including a cell that holds nothing but a tab.
    p_context->restore();
}
