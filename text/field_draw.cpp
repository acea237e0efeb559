// Drawing a field on its card: the layer with its blend level, ink and
// bitmap effects, the deferred layout of an interactive resize, the
// border, the background (a pattern anchored to the scrolled text), the
// dotted line guides, the paragraphs from the top paragraph with the found
// text, the grid lines below and across the text, the caret, the
// scrollbars, the shadow and the focus border; and a paragraph's top y,
// walked from the top paragraph.

#include "text/field.h"

#include "objects/bitmap_effects.h"
#include "objects/object_globals.h"
#include "rendering/context.h"
#include "rendering/pattern.h"
#include "rendering/thread_pool.h"
#include "script/geometry.h"
#include "text/field_geometry.h"
#include "text/paragraph.h"

#include <algorithm>

namespace
{

// Colour slots as setforeground and adjustpixmapoffset take them. The latter tests bit 8 + slot of
// the colour bits, so the back slot, 1, is looked up at bit 9.
constexpr uint32_t kSlotFore = 0;
constexpr uint32_t kSlotBack = 1;
constexpr uint32_t kSlotBorder = 3;
constexpr uint16_t kLookMotif = 2;
constexpr uint16_t kLookWindows95 = 5;
// A mask of four bits, 8 to 11; getstate(mask) != 0 holds as soon as one of them is set.
constexpr uint32_t kStateResizing = 0xF00;
constexpr uint32_t kStateMoving = 0x80;
// Bevel etches: 0 raised, 2 sunken.
constexpr uint32_t kEtchRaised = 0;
constexpr uint32_t kEtchSunken = 2;

// Takes 64-bit values so that callers can add and subtract freely, then clamps to the 16-bit
// fields instead of wrapping: a width of -4 becomes 0 and an x of 40000 becomes 32767. Position
// and size are clamped separately, so clamping x moves the right edge too.
TsRectangle MakeRect(int64_t x, int64_t y, int64_t w, int64_t h)
{
    TsRectangle t_rect;
    t_rect.x = int16_t(std::clamp<int64_t>(x, INT16_MIN, INT16_MAX));
    t_rect.y = int16_t(std::clamp<int64_t>(y, INT16_MIN, INT16_MAX));
    t_rect.width = uint16_t(std::clamp<int64_t>(w, 0, UINT16_MAX));
    t_rect.height = uint16_t(std::clamp<int64_t>(h, 0, UINT16_MAX));
    return t_rect;
}

// Moves the four edges outward by p_by, or inward when it is negative: 10,10 sized 100 by 20 grown
// by 2 gives 8,8 sized 104 by 24.
TsRectangle Grow(const TsRectangle &p_rect, int32_t p_by)
{
    return MakeRect(int64_t(p_rect.x) - p_by, int64_t(p_rect.y) - p_by, int64_t(p_rect.width) + 2 * int64_t(p_by),
                    int64_t(p_rect.height) + 2 * int64_t(p_by));
}

bool IsEmpty(const TsRectangle &p_rect)
{
    return p_rect.width == 0 || p_rect.height == 0;
}

int16_t Coord(int64_t p_value)
{
    return int16_t(std::clamp<int64_t>(p_value, INT16_MIN, INT16_MAX));
}

// The paragraph holding field index [x_start], walking from [p_head], with
// [x_start] and [x_end] made relative to it; past the end, the last
// paragraph with both at its length.
TsParagraph *ParagraphAt(TsParagraph *p_head, int32_t &x_start, int32_t &x_end)
{
    // With paragraphs of 5 and 3 units, the range 7 to 9 passes the first paragraph, loses 6, and
    // comes back as 1 to 3 in the second. p_head must not be null.
    TsParagraph *t_pg = p_head;
    for (;;)
    {
        int32_t t_length = t_pg->gettextlength();
        // An index equal to the length is the position just before the line end and still belongs
        // to this paragraph. The second test stops the walk at the last one, as the list is a
        // ring.
        if (x_start <= t_length || t_pg->next() == p_head)
        {
            if (x_start > t_length)
                x_start = x_end = t_length;
            return t_pg;
        }
        // One more than the length, for the line end between two paragraphs.
        x_start -= t_length + 1;
        x_end -= t_length + 1;
        t_pg = t_pg->next();
    }
}

} // namespace

// Paints back to front, so the order of the steps matters: later ones cover earlier ones. An
// offscreen caller supplies the layer itself, so both begin and end are skipped; an external one
// only keeps its own opacity and ink.
void TsField::draw(TsContext *p_context, const TsRectangle &p_dirty, bool p_isoffscreen, bool p_isexternal)
{
    TsRectangle t_dirty = p_dirty;
    // 1. The layer.
    if (!p_isoffscreen)
    {
        if (!p_isexternal)
        {
            // Percent to 0..255, with values above 100 capped: 50 gives 127 and 100 gives 255.
            p_context->setopacity(uint8_t(uint32_t(std::min<uint8_t>(m_opacity, 100)) * 255 / 100));
            p_context->setfunction(m_ink);
        }
        if (getbitmapeffects() != nullptr)
        {
            // On false the draw stops here, without the end call that otherwise closes the layer.
            if (!p_context->begin_with_effects(getbitmapeffects(), Grow(m_rect, gettransient())))
                return;
            // From here on the area to repaint is the clip of the effects layer rather than the
            // caller's rectangle.
            t_dirty = p_context->getclip();
        }
        else
            p_context->begin(false);
    }

    // 2. Scrollbars follow an interactive move or resize.
    if (getstate(kStateMoving | kStateResizing) != 0 && (m_flags & (kTsFieldFlagHScrollbar | kTsFieldFlagVScrollbar)) != 0)
        setsbrects();

    // 3. The layout an interactive resize left pending.
    if (m_recompute)
    {
        if (Tsfieldmutex != nullptr)
            TsThreadMutexLock(Tsfieldmutex);
        // Tested again under the lock, because another holder of the mutex may have done the
        // layout and cleared the flag since the first test.
        if (m_recompute)
        {
            if (getstate(kStateResizing) != 0)
            {
                resetparagraphs();
                do_recompute(true);
            }
            else if (getstate(kTsObjectStateSelected) != 0 && (m_textx != 0 || m_texty != 0))
            {
                // Outside a resize, only a selected field that is scrolled away from the origin is
                // laid out again. In the remaining cases the flag is just cleared.
                resetparagraphs();
                do_recompute(false);
            }
            m_recompute = false;
        }
        if (Tsfieldmutex != nullptr)
            TsThreadMutexUnlock(Tsfieldmutex);
    }

    // The rest of a layout that a signal cut short, once the run goes on.
    finishcutshortlayout();

    // 4. The border.
    p_context->save();
    p_context->cliprect(t_dirty);
    if ((m_flags & kTsObjectFlagShowBorder) != 0 && m_border_width != 0)
    {
        // The border lies outside the frame rectangle, and the scrollbars are added to it below.
        // With a bar 16 wide the border grows by 15, sharing one pixel with the bar, or by the
        // full 16 in the Motif look.
        TsRectangle t_rect = Grow(getfrect(), m_border_width);
        int32_t t_overlap = Tslook == kLookMotif ? 0 : 1;
        int64_t w = t_rect.width, h = t_rect.height;
        if ((m_flags & kTsFieldFlagHScrollbar) != 0 && t_rect.height > m_scrollbarwidth)
            h += int64_t(m_scrollbarwidth) - t_overlap;
        if ((m_flags & kTsFieldFlagVScrollbar) != 0 && t_rect.width > m_scrollbarwidth)
            w += int64_t(m_scrollbarwidth) - t_overlap;
        t_rect = MakeRect(t_rect.x, t_rect.y, w, h);
        // (No theme of this platform draws a text-field frame itself.)
        if ((m_flags & kTsObjectFlag3D) != 0)
            draw3d(p_context, t_rect, kEtchSunken, m_border_width);
        else
            drawborder(p_context, t_rect, m_border_width);
    }
    p_context->restore();

    // 5. The text, over an opaque background for an opaque field.
    if ((m_flags & kTsObjectFlagOpaque) != 0)
    {
        // changeopaque hands back the previous setting, which is restored once the text is drawn
        // so that the shadow and focus border are not affected.
        bool t_was_opaque = p_context->changeopaque(true);
        drawrect(p_context, t_dirty);
        p_context->changeopaque(t_was_opaque);
    }
    else
        drawrect(p_context, t_dirty);

    // 6. The shadow.
    if ((m_flags & kTsObjectFlagShadow) != 0)
        drawshadow(p_context, m_rect, m_shadow_offset);

    // 7. The focus border.
    if (getstate(kTsObjectStateFocused) != 0 && m_border_width != 0 &&
        (getextraflags() & kTsObjectExtraFlagNoFocusBorder) == 0)
        drawfocus(p_context, t_dirty);

    // 8.
    if (!p_isoffscreen)
        p_context->end();
}

void TsField::drawrect(TsContext *p_context, const TsRectangle &p_dirty)
{
    bool t_border = (m_flags & kTsObjectFlagShowBorder) != 0;
    TsRectangle F = getfrect();
    // A field without a border also repaints 2 pixels around its frame.
    TsRectangle D = TsU_intersect_rect(t_border ? F : Grow(F, 2), p_dirty);
    int32_t t_bottom_edge = int32_t(F.y) + F.height;
    if (!IsEmpty(D))
    {
        p_context->save();
        p_context->cliprect(D);

        // The background.
        if ((m_flags & kTsObjectFlagOpaque) != 0)
        {
            bool t_white_default = t_border && ((m_flags & kTsFieldFlagAutoArm) == 0 || Tslook == kLookWindows95);
            setforeground(p_context, kSlotBack, false, t_white_default);
            // Must follow setforeground, since it reads the fill style now in the context and
            // shifts it by the scroll.
            adjustpixmapoffset(p_context, kSlotBack, 0);
            p_context->fillrect(D);
        }

        // The text area: the frame less the margins.
        TsRectangle T = MakeRect(int64_t(F.x) + getleftmargin(), F.y,
                                 std::max<int64_t>(0, int64_t(F.width) - getleftmargin() - getrightmargin()), F.height);
        // Kept for the caret, before the drawing area is narrowed by the margins.
        TsRectangle t_clip = D;
        D = TsU_intersect_rect(D, T);
        int32_t t_dbottom = int32_t(D.y) + D.height;

        // Dotted line guides.
        if ((m_flags & kTsFieldFlagFixedHeight) != 0 && getshowlines() && !IsEmpty(D))
        {
            p_context->setforeground(p_context->getgray());
            p_context->setlineatts(1, kTsContextLineStyleOnOffDash, kTsContextCapStyleButt, kTsContextJoinStyleBevel);
            static const uint8_t kDashes[] = {1, 1};
            p_context->setdashes(0, kDashes, 2);
            int64_t x1 = int64_t(T.x) - 2 - m_textx;
            int64_t x2 = x1 + std::max<int64_t>(int64_t(T.width) + 4, m_textwidth);
            for (int32_t y : TsFieldLineRows(int32_t(F.y) + m_topy + m_fixeda - 6, m_fixedheight, D.y, t_dbottom, true))
                p_context->drawline(Coord(x1), Coord(y), Coord(x2), Coord(y));
            // Back to solid lines, or the grid lines further down would be dashed as well.
            p_context->setlineatts(0, kTsContextLineStyleSolid, kTsContextCapStyleButt, kTsContextJoinStyleBevel);
        }

        uint16_t t_style = gettextstyle();
        setforeground(p_context, kSlotFore, false, false);

        // The paragraphs.
        TsParagraph *t_found = nullptr;
        int32_t t_found_start = 0, t_found_end = 0;
        if (m_foundlength != 0 && m_paragraphs != nullptr)
        {
            // ParagraphAt rewrites both ends in place, so it works on copies and the field keeps
            // its own offsets.
            t_found_start = m_foundoffset;
            t_found_end = m_foundoffset + m_foundlength;
            t_found = ParagraphAt(m_paragraphs, t_found_start, t_found_end);
        }
        // The text an input method is composing is underlined.
        TsParagraph *t_composed = nullptr;
        int32_t t_composed_start = 0, t_composed_end = 0;
        if (composing && composelength > 0 && Tsactivefield == this && m_paragraphs != nullptr)
        {
            t_composed_start = composeoffset;
            t_composed_end = composeoffset + composelength;
            t_composed = ParagraphAt(m_paragraphs, t_composed_start, t_composed_end);
        }
        TsParagraph *t_pg = m_toppar != nullptr ? m_toppar : m_paragraphs;
        if (t_pg != nullptr && !IsEmpty(D))
        {
            bool t_fixed = (m_flags & kTsFieldFlagFixedHeight) != 0;
            // The top of the top paragraph. The same 6 is taken off in the guides' first row and
            // in the text bottom, so the three must change together.
            int64_t y = int64_t(m_rect.y) + m_border_width + m_topy - 6;
            int32_t x = getcontentx();
            int32_t t_width = getlayoutwidth();
            do
            {
                // The height the last layout measured, while it holds.
                const TsParagraph::Measures &t_m = t_pg->getmeasures();
                // The stored height counts only if it was measured with the current fixed height
                // and no layout is pending; otherwise the paragraph is asked for it.
                int32_t h = t_m.valid && t_m.fixed_height == int32_t(m_fixedheight) && !t_pg->getneedslayout()
                                ? t_m.height
                                : t_pg->getheight(m_fixedheight);
                if (y + h >= D.y && y <= t_dbottom)
                {
                    bool t_is_found = t_pg == t_found;
                    bool t_is_composed = t_pg == t_composed;
                    t_pg->draw(p_context, x, int32_t(y), t_fixed ? m_fixeda : 0, t_fixed ? m_fixedd : 0,
                               t_is_found ? t_found_start : 0, t_is_found ? t_found_end : 0,
                               t_is_composed ? t_composed_start : 0, t_is_composed ? t_composed_end : 0,
                               t_is_composed ? composeconvertingsi : 0, t_is_composed ? composeconvertingei : 0,
                               t_width, h, t_style);
                }
                // Added for skipped paragraphs as well, because the next one's position depends on
                // it. The walk ends at the bottom of the drawing area or when the ring comes round
                // to the first paragraph.
                y += h;
                if (y >= t_dbottom)
                    break;
                t_pg = t_pg->next();
            } while (t_pg != m_paragraphs);
        }

        // Grid lines below the text, and the columns of the tab stops.
        int64_t t_text_bottom =
            int64_t(m_rect.y) + m_border_width - 6 + gettopmargin() - m_texty + int64_t(m_textheight);
        if ((m_flags & kTsFieldFlagHGridBit) != 0 && m_paragraphs != nullptr)
        {
            setforeground(p_context, kSlotBorder, false, false);
            // The head's prev is the last paragraph, whose height sets the spacing of the empty
            // rows. With the text ending at 100 and a step of 16, the first line is at 116. If no
            // positive step is found, no lines are drawn.
            int32_t t_step = m_paragraphs->prev()->getheight(m_fixedheight);
            if (t_step == 0)
                t_step = m_fixedheight;
            if (t_step > 0 && t_text_bottom + t_step < t_bottom_edge)
                for (int32_t y : TsFieldLineRows(int32_t(t_text_bottom + t_step), t_step, INT32_MIN, t_bottom_edge,
                                                 false))
                    p_context->drawline(F.x, Coord(y), Coord(int64_t(F.x) + F.width), Coord(y));
        }
        if ((m_flags & kTsFieldFlagVGridBit) != 0 && t_text_bottom < t_bottom_edge)
        {
            const uint16_t *t_stops = nullptr;
            uint16_t t_count = 0;
            bool t_grid = false;
            gettabs(t_stops, t_count, t_grid);
            setforeground(p_context, kSlotBorder, false, false);
            // The scroll offset is subtracted so that the columns stay with the tab stops as the
            // text moves sideways.
            int32_t t_base = int32_t(m_rect.x) + m_border_width - 3 + getleftmargin() - m_textx;
            for (int32_t x : TsFieldGridColumns(t_stops, t_count, t_base, F.x, int32_t(F.x) + F.width))
                p_context->drawline(Coord(x), F.y, Coord(x), Coord(t_bottom_edge));
        }

        // The caret.
        if (cursorfield == this && cursoron)
            drawcursor(p_context, t_clip);
        // Drops the clip to the frame before the scrollbars are drawn, each under a clip of its
        // own.
        p_context->restore();
    }

    // The scrollbars.
    TsRectangle t_part = TsU_intersect_rect(m_rect, p_dirty);
    TsControl *t_bars[2] = {(m_flags & kTsFieldFlagHScrollbar) != 0 ? m_hscrollbar : nullptr,
                            (m_flags & kTsFieldFlagVScrollbar) != 0 ? m_vscrollbar : nullptr};
    for (TsControl *t_bar : t_bars)
    {
        if (t_bar == nullptr)
            continue;
        TsRectangle t_meet = TsU_intersect_rect(t_bar->getrect(), t_part);
        if (IsEmpty(t_meet))
            continue;
        p_context->save();
        p_context->cliprect(t_meet);
        t_bar->draw(p_context, t_meet, false, false);
        p_context->restore();
    }
}

void TsField::adjustpixmapoffset(TsContext *p_context, uint32_t p_slot, int32_t p_yoffset)
{
    // The field's own pattern slots are bits 8 to 15 of its colour bits.
    if (p_slot >= 8 || (getcolorbits() & (1u << (8 + p_slot))) == 0)
        return;
    uint16_t t_style = 0;
    TsPattern *t_pattern = nullptr;
    int16_t t_x = 0, t_y = 0;
    p_context->getfillstyle(t_style, t_pattern, t_x, t_y);
    if (t_pattern == nullptr)
        return;
    // Subtracting the scroll position makes the pattern travel with the text.
    int64_t x = int64_t(t_x) - m_textx;
    int64_t y = int64_t(t_y) - m_texty + p_yoffset;
    if (x > 32767 || x < -32767 || y > 32767 || y < -32767)
    {
        uint32_t t_width = 0, t_height = 0;
        if (TsPatternGetGeometry(t_pattern, t_width, t_height) && t_width != 0 && t_height != 0)
        {
            // The offset has to fit 16 bits, and shifting by whole tiles leaves the picture
            // unchanged. For a tile 48 wide, -40000 leaves remainder -16, and adding 48 gives 32;
            // the addition is needed because % keeps the sign of a negative offset.
            x = ((x % int64_t(t_width)) + t_width) % int64_t(t_width);
            y = ((y % int64_t(t_height)) + t_height) % int64_t(t_height);
        }
        else
        {
            // Without a usable tile size the offset cannot be reduced, so the pattern starts at
            // the origin.
            x = 0;
            y = 0;
        }
    }
    p_context->setfillstyle(t_style, t_pattern, int16_t(x), int16_t(y));
}

void TsField::draw3dhilite(TsContext *p_context, const TsRectangle &p_rect)
{
    if ((m_flags & kTsFieldFlagThreeDHilite) == 0)
        return;
    draw3d(p_context, p_rect, kEtchRaised, m_border_width);
    // After the bevel the foreground is set to the parent's fore colour, or the field's own when
    // it has no parent.
    TsObject *t_owner = getparent();
    (t_owner != nullptr ? t_owner : this)->setforeground(p_context, kSlotFore, false, false);
}

// The result is on the scale of m_topy. With m_topy 0, a top paragraph 16 high and paragraphs of
// 20 and 30 above it, the one after the top is at 16, the one just above at -30 and the first at
// -50.
int32_t TsField::paragraphtoy(TsParagraph *p_target)
{
    // Forward from the top paragraph to the end of the list, then backward
    // from it to the first paragraph.
    TsParagraph *t_top = m_toppar != nullptr ? m_toppar : m_paragraphs;
    if (t_top == nullptr || p_target == nullptr)
        return m_topy;
    int64_t y = m_topy;
    TsParagraph *t_pg = t_top;
    do
    {
        // Tested before the height is added, as a paragraph's own height does not count towards
        // its top.
        if (t_pg == p_target)
            return int32_t(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX));
        y += t_pg->getheight(m_fixedheight);
        t_pg = t_pg->next();
    } while (t_pg != m_paragraphs);
    y = m_topy;
    for (t_pg = t_top; t_pg != m_paragraphs;)
    {
        // Going backward, the step and the subtraction come before the test: y is then the top of
        // the paragraph just reached. If the top paragraph is the first, this loop does not run.
        t_pg = t_pg->prev();
        y -= t_pg->getheight(m_fixedheight);
        if (t_pg == p_target)
            return int32_t(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX));
    }
    // Not a paragraph of this field's list.
    return m_topy;
}
