// Drawing a graphic into a drawing context: the fill (colour or gradient,
// with the fill rule), the stroke (line size, dashes, caps, joins, miter
// limit, gradient), arrows, markers, the label, the border and the edit
// handles, in that order.

#include "controls/graphic.h"

#include "objects/object_globals.h"
#include "rendering/legacy_path.h"
#include "rendering/thread_pool.h"
#include "script/geometry.h"
#include "text/font.h"

#include <algorithm>
#include <cmath>

// The colour slots a graphic paints with.
enum : uint32_t
{
    // The stroke, the arrow heads and the label paint with the fore slot, the fill with the back
    // slot. Markers are outlined with the hilite slot and filled with the border slot. The bottom
    // slot is used just for the upper copy of a disabled label.
    kTsGraphicSlotFore = 0,
    kTsGraphicSlotBack = 1,
    kTsGraphicSlotHilite = 2,
    kTsGraphicSlotBorder = 3,
    kTsGraphicSlotBottom = 5,
};

// Line attributes: styles, caps and the arrow bits added to a cap.
constexpr uint16_t kTsLineStyleSolid = 0;
constexpr uint16_t kTsLineStyleDashed = 1;
// These two bits are ORed onto a cap style in the same 16-bit value, so they must not overlap the
// bits the cap styles use.
constexpr uint16_t kTsLineCapStartArrow = 4;
constexpr uint16_t kTsLineCapEndArrow = 8;
constexpr uint16_t kTsLookMotif = 2;

// 3π/4, the half-angle of an arrow head's back corners.
constexpr double kTsGraphicArrowAngle = 2.356194490192345;

// [SECTION] Helpers

// Whether the run [p_points] ([p_count]) is one point repeated.
static bool TsGraphicRunIsDot(const TsPoint *p_points, uint32_t p_count)
{
    // The loop starts at the second point, so a run of one point, or of none, also counts as a
    // dot.
    for (uint32_t i = 1; i < p_count; i++)
        if (p_points[i].x != p_points[i - 1].x || p_points[i].y != p_points[i - 1].y)
            return false;
    return true;
}

// Strokes each run between separators as its own polyline, with the line attributes the caller has
// already set. Both the graphic's points and the marker's points pass through here.
void TsGraphic::draw_lines(TsContext *p_context, const TsPoint *p_points, uint32_t p_count)
{
    bool t_antialiased = (m_flags & kTsGraphicFlagAntiAliased) != 0;
    uint32_t t_start = 0;
    // The bound is inclusive, so a list that ends in a separator, or has no points at all, makes
    // one pass with an empty run. The k test skips that run and the break below ends the loop.
    while (t_start <= p_count)
    {
        uint32_t t_end = t_start;
        while (t_end < p_count && p_points[t_end].x != kTsPointSeparator)
            t_end++;
        uint32_t k = t_end - t_start;
        const TsPoint *t_run = p_points + t_start;
        if (k != 0)
        {
            // A dot has no length, so with antialiasing it is left to the cap to show: a round or
            // square cap gets one point, a butt cap draws nothing. Without antialiasing a dot is
            // sent like any other run.
            bool t_same = TsGraphicRunIsDot(t_run, k);
            if (!t_antialiased || !t_same)
            {
                if (k < 2)
                    p_context->drawlines(t_run, 1, false);
                else
                {
                    // Equal first and last points mark the run as closed, which lets the ends meet
                    // as a join instead of two caps. The count is held to 65535 because the
                    // parameter is 16 bits wide.
                    bool t_closed = t_run[0].x == t_run[k - 1].x && t_run[0].y == t_run[k - 1].y;
                    p_context->drawlines(t_run, uint16_t(std::min<uint32_t>(k, 65535)), t_closed);
                }
            }
            else if (getcapstyle() != kTsGraphicCapStyleButt)
                p_context->drawlines(t_run, 1, false);
        }
        if (t_end >= p_count)
            break;
        t_start = t_end + 1;
    }
}

// Fills the runs either together as one path or one by one, depending on the fill rule and
// antialiasing. Colour or gradient must already be set on the context.
void TsGraphic::fill_polygons(TsContext *p_context, const TsPoint *p_points, uint32_t p_count)
{
    if (p_points == nullptr || p_count == 0)
        return;
    uint32_t t_rule = getfillrule();
    // A fill rule only has meaning when all runs are filled together, since overlapping runs can
    // then cut holes in each other. If the path can't be created nothing is filled; there is no
    // fallback to the loop below.
    if (t_rule != kTsGraphicFillRuleNone && (m_flags & kTsGraphicFlagAntiAliased) != 0)
    {
        TsPath *t_path = TsPath::create_polypolygon(p_points, uint16_t(std::min<uint32_t>(p_count, 65535)), false);
        if (t_path != nullptr)
        {
            p_context->fillpath(t_path, t_rule == kTsGraphicFillRuleEvenOdd);
            t_path->release();
        }
        return;
    }
    // Without a rule, or without antialiasing, each run is filled alone, so a run lying inside
    // another is painted over it and leaves no hole.
    uint32_t t_start = 0;
    while (t_start < p_count)
    {
        uint32_t t_end = t_start;
        while (t_end < p_count && p_points[t_end].x != kTsPointSeparator)
            t_end++;
        uint32_t k = t_end - t_start;
        const TsPoint *t_run = p_points + t_start;
        if (k > 2)
        {
            // A run whose points all share its first x, or all its first y,
            // encloses nothing.
            bool t_x_differs = false, t_y_differs = false;
            for (uint32_t i = 1; i < k; i++)
            {
                t_x_differs = t_x_differs || t_run[i].x != t_run[0].x;
                t_y_differs = t_y_differs || t_run[i].y != t_run[0].y;
            }
            if (t_x_differs && t_y_differs)
                p_context->fillpolygon(t_run, uint16_t(std::min<uint32_t>(k, 65535)));
        }
        // Steps over the separator. After the last run this gives p_count + 1, which also ends the
        // loop.
        t_start = t_end + 1;
    }
}

// Fills a triangle centred on p_tip and pointing away from p_from, in whatever colour or gradient
// the stroke left on the context.
void TsGraphic::draw_arrow(TsContext *p_context, TsPoint p_from, TsPoint p_tip)
{
    // Two equal points give no direction to aim the head in.
    if (m_arrow_size == 0 || (p_from.x == p_tip.x && p_from.y == p_tip.y))
        return;
    double t_theta = std::atan2(double(p_tip.y - p_from.y), double(p_tip.x - p_from.x));
    double E = get_arrow_size();
    // The corners lie at distance E from p_tip: one straight ahead, two turned 135 degrees to
    // either side. For a line from (0,50) to (100,50) and E = 10 they are (110,50), (92,57) and
    // (92,42), so the head reaches beyond the end of the line.
    const double t_angles[3] = {t_theta, t_theta + kTsGraphicArrowAngle, t_theta - kTsGraphicArrowAngle};
    // A head far off the tip (a huge line size read from a record) stops at
    // the 16-bit coordinate range rather than converting out of it.
    auto coordinate = [](double p_value) { return int16_t(std::clamp(std::trunc(p_value), -32768.0, 32767.0)); };
    TsPoint t_head[3];
    for (uint32_t i = 0; i < 3; i++)
    {
        t_head[i].x = coordinate(p_tip.x + E * std::cos(t_angles[i]));
        t_head[i].y = coordinate(p_tip.y + E * std::sin(t_angles[i]));
    }
    p_context->fillpolygon(t_head, 3);
}

// Draws one line of label text with p_y as its baseline, in the foreground the caller has set. The
// font is created and released on each call.
void TsGraphic::drawlabel(TsContext *p_context, int32_t p_x, int32_t p_y, uint16_t p_width, TsStringRef p_line,
                          uint16_t p_style, uint16_t p_ascent)
{
    TsNameRef t_name = nullptr;
    uint16_t t_size = 0, t_style = 0;
    getfontattsnew(t_name, t_size, t_style);
    TsFont *t_font = nullptr;
    if (t_name != nullptr && TsFontCreate(t_name, TsFontStyleFromTextStyle(t_style), t_size, t_font))
    {
        p_context->drawtext(float(p_x), int16_t(p_y), p_line, t_font, false, kTsDrawTextBreakingAuto,
                            kTsDrawTextDirectionLTR);
        TsFontRelease(t_font);
    }
    // The rules are drawn from the style bits even when no font could be made. One lies a unit
    // below the baseline, the other half the ascent above it: with p_y = 40 and p_ascent = 12 they
    // are at 41 and 34.
    if ((p_style & 0x1000) != 0)
        p_context->drawline(int16_t(p_x), int16_t(p_y + 1), int16_t(p_x + p_width), int16_t(p_y + 1));
    if ((p_style & 0x2000) != 0)
        p_context->drawline(int16_t(p_x), int16_t(p_y - p_ascent / 2), int16_t(p_x + p_width),
                            int16_t(p_y - p_ascent / 2));
}

// [SECTION] Draw

void TsGraphic::draw(TsContext *p_context, const TsRectangle &p_dirty, bool p_isoffscreen, bool p_isexternal)
{
    // A line size of zero means no stroke, and with it no arrow heads, since those are drawn
    // inside the stroke block.
    const uint32_t L = m_line_size;
    const uint32_t t_style = getstyle();
    const bool t_filled = (m_flags & kTsObjectFlagOpaque) != 0;
    p_context->setquality((m_flags & kTsGraphicFlagAntiAliased) != 0 ? 1 : 0);
    // Offscreen, the context is used as it was handed in: no opacity, ink or begin() here, and no
    // end(), selection or edit handles at the bottom. The two tests of p_isoffscreen must stay in
    // step so that begin() and end() pair up.
    if (!p_isoffscreen)
    {
        if (!p_isexternal)
        {
            // Maps a percentage to 0-255, rounding down: 50 gives 127, and values above 100 count
            // as 100.
            p_context->setopacity(uint8_t(uint32_t(m_opacity <= 100 ? m_opacity : 100) * 255 / 100));
            p_context->setfunction(m_ink);
        }
        // Either form of begin is closed by the single end() near the bottom. When
        // begin_with_effects() returns false, nothing is drawn and end() is not called.
        if (m_bitmap_effects != nullptr)
        {
            if (!p_context->begin_with_effects(m_bitmap_effects, m_rect))
                return;
        }
        else
            p_context->begin(m_stroke_gradient != nullptr ||
                             (m_fill_gradient != nullptr && p_context->gettype() == kTsContextTypePrinter));
    }

    TsRectangle r = m_rect;
    if (Tslook == kTsLookMotif && getstate(kTsObjectStateFocused) != 0 && (m_extra_flags & 0x4) == 0)
        drawfocus(p_context, p_dirty);
    // Insets r by the border width for the rectangle-based shapes and the label. The border itself
    // is later drawn on the full m_rect, and polygon, curve and line points are not inset.
    if ((m_flags & kTsObjectFlagShowBorder) != 0)
        r = TsU_reduce_rect(r, m_border_width);

    // The outline of a regular polygon is built on first use and kept. While m_outline_points is
    // not null it is drawn as it stands, so a change of shape only shows once that pointer has
    // been cleared.
    if (t_style == kTsGraphicStyleRegular && m_outline_points == nullptr)
    {
        if (m_poly_sides >= m_outline_count)
        {
            TsMemoryDeallocate(m_outline_points);
            m_outline_points = nullptr;
            m_outline_count = 0;
            void *t_block = nullptr;
            // Room for one point more than there are sides. If the allocation fails the pointer
            // stays null, and the fill and the stroke both skip the shape.
            if (TsMemoryAllocate(sizeof(TsPoint) * (uint32_t(m_poly_sides) + 1), t_block))
            {
                m_outline_points = static_cast<TsPoint *>(t_block);
                m_outline_count = uint16_t(std::min<uint32_t>(uint32_t(m_poly_sides) + 1, 65535));
            }
        }
        if (m_outline_points != nullptr)
        {
            uint32_t t_count = 0;
            // The buffer's capacity in m_outline_count is replaced by the number of points
            // actually produced, which is the count the fill and stroke pass on.
            get_points_for_regular_polygon(m_outline_points, t_count);
            m_outline_count = uint16_t(std::min<uint32_t>(t_count, 65535));
        }
    }

    // The fill.
    if (t_filled)
    {
        setforeground(p_context, kTsGraphicSlotBack, false, false);
        if (m_fill_gradient != nullptr)
            p_context->setgradient(m_fill_gradient);
        switch (t_style)
        {
        case kTsGraphicStyleRectangle:
        case kTsGraphicStyleRoundRect:
        case kTsGraphicStyleOval:
            // The fill is made with the stroke's line size in force and is told whether a stroke
            // will follow. The size goes back to zero afterwards.
            if (L != 0)
                p_context->setlineatts(uint16_t(L), kTsLineStyleSolid, kTsGraphicCapStyleButt, kTsGraphicJoinStyleBevel);
            if (t_style == kTsGraphicStyleRectangle)
                p_context->fillrect(r, L != 0);
            else if (t_style == kTsGraphicStyleRoundRect)
                p_context->fillroundrect(r, m_round_radius, L != 0);
            else
                p_context->fillarc(r, m_start_angle, m_arc_angle, L != 0);
            if (L != 0)
                p_context->setlineatts(0, kTsLineStyleSolid, kTsGraphicCapStyleButt, kTsGraphicJoinStyleBevel);
            break;
        // These fill from the stored points rather than from r. The line style has no case here,
        // so a line is never filled, even when the graphic is opaque.
        case kTsGraphicStylePolygon:
        case kTsGraphicStyleCurve:
            fill_polygons(p_context, m_points, m_point_count);
            break;
        case kTsGraphicStyleRegular:
            if (m_outline_points != nullptr)
                p_context->fillpolygon(m_outline_points, m_outline_count);
            break;
        default:
            break;
        }
        // The gradient must be dropped before the stroke, or it would carry over into parts meant
        // to be drawn in a plain colour.
        if (m_fill_gradient != nullptr)
            p_context->setgradient(nullptr);
    }

    // The stroke.
    if (L != 0)
    {
        setforeground(p_context, kTsGraphicSlotFore, false, false);
        if (m_stroke_gradient != nullptr)
            p_context->setgradient(m_stroke_gradient);
        uint16_t t_line_style = kTsLineStyleSolid;
        if ((m_flags & kTsGraphicFlagDashes) != 0 && m_dash_count != 0)
        {
            p_context->setdashes(0, m_dashes, m_dash_count);
            t_line_style = kTsLineStyleDashed;
        }
        switch (t_style)
        {
        case kTsGraphicStyleRectangle:
            p_context->setlineatts(uint16_t(L), t_line_style, kTsGraphicCapStyleButt, kTsGraphicJoinStyleMiter);
            p_context->setmiterlimit(10.0);
            p_context->drawrect(r, true);
            break;
        case kTsGraphicStyleRoundRect:
            p_context->setlineatts(uint16_t(L), t_line_style, kTsGraphicCapStyleButt, kTsGraphicJoinStyleBevel);
            p_context->drawroundrect(r, m_round_radius, true);
            break;
        case kTsGraphicStylePolygon:
        case kTsGraphicStyleCurve:
        case kTsGraphicStyleLine:
        {
            bool t_start_arrow = (m_flags & kTsGraphicFlagStartArrow) != 0;
            bool t_end_arrow = (m_flags & kTsGraphicFlagEndArrow) != 0;
            uint16_t t_cap = uint16_t(getcapstyle());
            if (t_start_arrow)
                t_cap |= kTsLineCapStartArrow;
            if (t_end_arrow)
                t_cap |= kTsLineCapEndArrow;
            // Without antialiasing, a line with any arrow falls back to a plain butt cap, which
            // also discards the arrow bits. The heads are still drawn by draw_arrow() below.
            if ((m_flags & kTsGraphicFlagAntiAliased) == 0 && (t_start_arrow || t_end_arrow))
                t_cap = kTsGraphicCapStyleButt;
            uint32_t t_join = getjoinstyle();
            p_context->setlineatts(uint16_t(L), t_line_style, t_cap, uint16_t(t_join));
            if (t_join == kTsGraphicJoinStyleMiter)
                p_context->setmiterlimit(m_miter_limit);
            draw_lines(p_context, m_points, m_point_count);
            // An arrow takes its direction from the point next to the end, so two points are
            // needed. Only the first and last points of the whole array get heads, not the ends of
            // each run.
            if (m_point_count >= 2)
            {
                if (t_start_arrow)
                    draw_arrow(p_context, m_points[1], m_points[0]);
                if (t_end_arrow)
                    draw_arrow(p_context, m_points[m_point_count - 2], m_points[m_point_count - 1]);
            }
            break;
        }
        case kTsGraphicStyleOval:
            p_context->setlineatts(uint16_t(L), t_line_style, kTsGraphicCapStyleButt, kTsGraphicJoinStyleBevel);
            // A filled partial oval is outlined as a segment; an unfilled one, or a full 360
            // degrees, is drawn as an arc.
            if (t_filled && m_arc_angle != 360)
                p_context->drawsegment(r, m_start_angle, m_arc_angle, true);
            else
                p_context->drawarc(r, m_start_angle, m_arc_angle, true);
            break;
        case kTsGraphicStyleRegular:
            p_context->setlineatts(uint16_t(L), t_line_style, kTsGraphicCapStyleButt, kTsGraphicJoinStyleRound);
            if (m_outline_points != nullptr)
                p_context->drawlines(m_outline_points, m_outline_count, true);
            break;
        default:
            break;
        }
        if (m_stroke_gradient != nullptr)
            p_context->setgradient(nullptr);
    }

    // The markers, moved to each vertex in turn.
    if ((m_flags & kTsGraphicFlagMarkerDrawn) != 0 && t_style == kTsGraphicStylePolygon && m_point_count != 0 &&
        m_marker_count != 0 && (m_marker_line_size != 0 || (m_flags & kTsGraphicFlagMarkerFilled) != 0))
    {
        setforeground(p_context, kTsGraphicSlotHilite, false, false);
        p_context->setlineatts(m_marker_line_size, kTsLineStyleSolid, kTsGraphicCapStyleRound, kTsGraphicJoinStyleRound);
        // The marker points are shifted in place while drawing, so the lock is held from the first
        // shift until they are moved back.
        if (Tsgraphicmutex != nullptr)
            TsThreadMutexLock(Tsgraphicmutex);
        TsPoint t_at = {0, 0};
        for (uint32_t i = 0; i < m_point_count; i++)
        {
            if (m_points[i].x == kTsPointSeparator)
                continue;
            // Shifts by the distance from the previous vertex, as the points already sit there.
            // For vertices (10,10) and (30,15) the shifts are (10,10), then (20,5), and (-30,-15)
            // after the loop.
            TsU_offset_points(m_marker_points, m_marker_count, int16_t(m_points[i].x - t_at.x),
                              int16_t(m_points[i].y - t_at.y));
            t_at = m_points[i];
            if ((m_flags & kTsGraphicFlagMarkerFilled) != 0)
            {
                // Fill and outline use different slots, so the hilite colour is put back for the
                // outline of this marker and the next.
                setforeground(p_context, kTsGraphicSlotBorder, false, false);
                fill_polygons(p_context, m_marker_points, m_marker_count);
                setforeground(p_context, kTsGraphicSlotHilite, false, false);
            }
            if (m_marker_line_size != 0)
                draw_lines(p_context, m_marker_points, m_marker_count);
        }
        // Returns the marker to its own origin. Without this, every redraw would start from the
        // last vertex and the markers would drift.
        TsU_offset_points(m_marker_points, m_marker_count, int16_t(-t_at.x), int16_t(-t_at.y));
        if (Tsgraphicmutex != nullptr)
            TsThreadMutexUnlock(Tsgraphicmutex);
    }

    // The label.
    TsStringRef t_text = (m_flags & kTsGraphicFlagShowName) != 0 ? getlabeltext() : nullptr;
    if (t_text != nullptr && !TsStringIsEmpty(t_text))
    {
        setforeground(p_context, kTsGraphicSlotFore, false, false);
        TsNameRef t_font_name = nullptr;
        uint16_t t_font_size = 0, t_font_style = 0;
        getfontattsnew(t_font_name, t_font_size, t_font_style);
        TsFont *t_font = nullptr;
        int32_t t_ascent = 0, t_descent = 0;
        if (t_font_name != nullptr && TsFontCreate(t_font_name, TsFontStyleFromTextStyle(t_font_style), t_font_size, t_font))
        {
            t_ascent = TsFontGetAscent(t_font);
            t_descent = TsFontGetDescent(t_font);
        }
        uint32_t t_length = TsStringGetLength(t_text);
        // One more than the number of newlines, so a trailing newline adds an empty last line that
        // still counts in the centring.
        uint32_t t_lines = 1;
        for (uint32_t i = 0; i < t_length; i++)
            if (TsStringGetCharAtIndex(t_text, i) == '\n')
                t_lines++;
        int32_t h = geteffectivetextheight();
        int32_t t_centre_y = r.y + m_top_margin + (int32_t(r.height) - m_top_margin - m_bottom_margin) / 2;
        // A single line is centred by its ascent alone, several by their total height. With the
        // centre at 100 and an ascent of 12, one line has its baseline at 106; three lines of
        // height 16 have theirs at 88, 104 and 120.
        int32_t t_block = t_lines == 1 ? t_ascent : int32_t(t_lines) * h;
        int32_t t_baseline = t_centre_y + t_ascent - t_block / 2;
        int32_t t_left_x = r.x + m_left_margin + m_border_width - 2;
        int32_t t_centre_x = r.x + m_left_margin + (int32_t(r.width) - m_left_margin - m_right_margin) / 2;
        bool t_disabled = (m_flags & kTsObjectFlagDisabled) != 0 && Tslook != kTsLookMotif;
        uint32_t t_line_start = 0;
        int32_t t_first_x = t_left_x, t_first_w = 0;
        for (uint32_t t_line = 0; t_line < t_lines; t_line++)
        {
            uint32_t t_line_end = t_line_start;
            while (t_line_end < t_length && TsStringGetCharAtIndex(t_text, t_line_end) != '\n')
                t_line_end++;
            TsStringRef t_piece = nullptr;
            if (TsStringCopySubstring(t_text, TsRangeMake(t_line_start, t_line_end - t_line_start), t_piece))
            {
                int32_t w = t_font != nullptr ? TsFontMeasureText(t_font, t_piece, TsGAffineTransformMakeIdentity()) : 0;
                int32_t x;
                if ((m_flags & kTsGraphicFlagLabelRight) != 0)
                    x = r.x + int32_t(r.width) - w - m_right_margin - m_border_width + 2;
                else if ((m_flags & kTsGraphicFlagLabelCentered) != 0)
                    x = t_centre_x - w / 2;
                else
                    x = t_left_x;
                // The first line's position and width are kept for the focus rectangle.
                if (t_line == 0)
                    t_first_x = x, t_first_w = w;
                // A disabled label is drawn twice: first in the fore colour one unit right and
                // down, then in the bottom colour at its true place, on top. The order matters,
                // since the second copy must cover the first.
                if (t_disabled)
                {
                    drawlabel(p_context, x + 1, t_baseline + 1, uint16_t(w), t_piece, t_font_style, uint16_t(t_ascent));
                    setforeground(p_context, kTsGraphicSlotBottom, false, false);
                    drawlabel(p_context, x, t_baseline, uint16_t(w), t_piece, t_font_style, uint16_t(t_ascent));
                    setforeground(p_context, kTsGraphicSlotFore, false, false);
                }
                else
                    drawlabel(p_context, x, t_baseline, uint16_t(w), t_piece, t_font_style, uint16_t(t_ascent));
                TsValueRelease(t_piece);
            }
            // Moves on even when the substring could not be copied, so later lines keep their
            // places.
            t_baseline += h;
            t_line_start = t_line_end + 1;
        }
        if (getstate(kTsObjectStateFocused) != 0)
        {
            static const uint8_t kDots[2] = {1, 1};
            // For one line the box hugs the text, a unit wider on each side. Its top is worked out
            // afresh because t_baseline has already moved past the last line. Several lines get r
            // reduced by 3 instead.
            TsRectangle t_focus = t_lines == 1
                                      ? TsRectangle{int16_t(t_first_x - 1), int16_t(t_centre_y + t_ascent - t_block / 2 - t_ascent),
                                                    uint16_t(t_first_w + 2), uint16_t(t_ascent + t_descent)}
                                      : TsU_reduce_rect(r, 3);
            p_context->setlineatts(0, kTsLineStyleDashed, kTsGraphicCapStyleButt, kTsGraphicJoinStyleBevel);
            p_context->setdashes(0, kDots, 2);
            p_context->drawrect(t_focus, false);
            // Back to solid, so that the dots don't carry over into later drawing.
            p_context->setlineatts(0, kTsLineStyleSolid, kTsGraphicCapStyleButt, kTsGraphicJoinStyleBevel);
        }
        TsFontRelease(t_font);
    }
    if (t_text != nullptr)
        TsValueRelease(t_text);

    p_context->setlineatts(0, kTsLineStyleSolid, kTsGraphicCapStyleButt, kTsGraphicJoinStyleBevel);
    p_context->setquality(0);

    if ((m_flags & kTsObjectFlagShowBorder) != 0)
    {
        if ((m_flags & kTsObjectFlag3D) != 0)
            draw3d(p_context, m_rect, 0, m_border_width);
        else
            drawborder(p_context, m_rect, m_border_width);
    }

    if (!p_isoffscreen)
    {
        // Selection and edit handles are drawn after end(), so they are not part of the group that
        // begin() opened for the graphic.
        p_context->end();
        if (getstate(kTsObjectStateSelected) != 0)
            drawselected(p_context);
        if (m_edit_tool != nullptr)
            m_edit_tool->drawhandles(p_context);
    }
    p_context->setquality(0);
}
