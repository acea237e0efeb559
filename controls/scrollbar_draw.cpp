// How a scrollbar draws itself: through the current widget theme when it
// supports the scrollbar's widget type (a themed progress bar keeps itself
// animated), else in the engine's own looks (Motif, the engine Macintosh
// look and Windows 95): the bar, border and focus border, the track, the
// arrows, the thumb, scales with their ticks and printed value, and
// progress bars.

#include "controls/scrollbar.h"

#include "controls/theme.h"
#include "objects/names.h"
#include "rendering/thread_pool.h"
#include "startup/uidc.h"

#include "objects/object_globals.h"
#include "rendering/context.h"
#include "startup/interface_globals.h"
#include "text/font.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
constexpr uint32_t kSlotFore = 0;
constexpr uint32_t kSlotBack = 1;
constexpr uint32_t kSlotHilite = 2;
constexpr uint32_t kSlotTop = 4;
constexpr uint32_t kSlotBottom = 5;
constexpr uint32_t kSlotShadow = 6;

constexpr uint16_t kLookMotif = 2;
constexpr uint16_t kLookMacintosh = 4;
constexpr uint16_t kLookWindows95 = 5;

constexpr uint32_t kTypeField = 58;

// The engine Macintosh look's colours: edge grey, the blues from light to
// dark, and the disabled track.
constexpr TsColor MacColor(uint16_t p_red, uint16_t p_green, uint16_t p_blue)
{
    return TsColor{0xFF000000u | uint32_t(p_red >> 8) << 16 | uint32_t(p_green >> 8) << 8 | uint32_t(p_blue >> 8), p_red,
                   p_green, p_blue, 0};
}
const TsColor kMacColors[7] = {
    MacColor(0x7070, 0x7070, 0x7070), MacColor(0xCCCC, 0xCCCC, 0xFFFF), MacColor(0x9999, 0x9999, 0xFFFF),
    MacColor(0x6666, 0x6666, 0xCCCC), MacColor(0x3333, 0x3333, 0x9999), MacColor(0x0000, 0x0000, 0x5555),
    MacColor(0xE8E8, 0xE8E8, 0xE8E8),
};

int16_t Clamp16(int64_t p_value)
{
    return int16_t(std::clamp<int64_t>(p_value, INT16_MIN, INT16_MAX));
}

TsRectangle Rect(int64_t p_x, int64_t p_y, int64_t p_width, int64_t p_height)
{
    return TsRectangle{Clamp16(p_x), Clamp16(p_y), uint16_t(std::clamp<int64_t>(p_width, 0, 65535)),
                       uint16_t(std::clamp<int64_t>(p_height, 0, 65535))};
}

TsRectangle Inset(const TsRectangle &p_rect, int64_t p_by)
{
    return Rect(int64_t(p_rect.x) + p_by, int64_t(p_rect.y) + p_by, int64_t(p_rect.width) - 2 * p_by,
                int64_t(p_rect.height) - 2 * p_by);
}

bool IsEmpty(const TsRectangle &p_rect)
{
    return p_rect.width == 0 || p_rect.height == 0;
}

// Whether [p_object] or one of its owners sets colour slot [p_slot].
bool ChainSetsSlot(const TsObject *p_object, uint32_t p_slot)
{
    for (uint32_t t_depth = 0; p_object != nullptr && t_depth < 4096; t_depth++, p_object = p_object->getparent())
        if (TsObjectColorSlots::hascolor(p_object, p_slot) || TsObjectColorSlots::haspattern(p_object, p_slot))
            return true;
    return false;
}

void Plain(TsContext *p_context, const TsColor &p_color)
{
    p_context->setforeground(p_color);
    p_context->setfillstyle(kTsContextFillStyleSolid, nullptr, 0, 0);
}

void Line(TsContext *p_context, int64_t p_x1, int64_t p_y1, int64_t p_x2, int64_t p_y2)
{
    p_context->drawline(Clamp16(p_x1), Clamp16(p_y1), Clamp16(p_x2), Clamp16(p_y2));
}

// A closed one-pixel frame through the outermost pixels of [p_rect].
void Frame(TsContext *p_context, const TsRectangle &p_rect)
{
    if (IsEmpty(p_rect))
        return;
    int64_t l = p_rect.x, t = p_rect.y, r = l + p_rect.width - 1, b = t + p_rect.height - 1;
    Line(p_context, l, t, r, t);
    Line(p_context, l, b, r, b);
    Line(p_context, l, t, l, b);
    Line(p_context, r, t, r, b);
}

// The effective font of [p_object] for its printed value; null when the
// font cannot be made.
TsFont *FontFor(TsObject *p_object)
{
    TsFont *t_font = nullptr;
    if (!TsFontCreate(p_object->gettextfont(), TsFontStyleFromTextStyle(p_object->gettextstyle()),
                      p_object->gettextsize(), t_font))
        return nullptr;
    return t_font;
}
} // namespace

// [SECTION] The frame of every draw

void TsScrollbar::draw(TsContext *p_context, const TsRectangle &p_dirty, bool p_isoffscreen, bool p_isexternal)
{
    // The orientation follows the rectangle.
    m_flags &= ~kTsScrollbarFlagOrientation;
    if (m_rect.height < m_rect.width)
        m_flags |= kTsScrollbarFlagHorizontal;
    if (!p_isoffscreen)
    {
        if (!p_isexternal)
        {
            p_context->setfunction(m_ink);
            p_context->setopacity(uint8_t(uint32_t(m_opacity) * 255 / 100));
        }
        if (m_bitmap_effects == nullptr)
            p_context->begin(false);
        else if (!p_context->begin_with_effects(m_bitmap_effects, m_rect))
            return;
    }
    if (isthemed())
        drawthemed(p_context);
    else
        drawengine(p_context, p_dirty);
    if (!p_isoffscreen)
    {
        if (getstate(kTsObjectStateSelected) != 0)
            drawselected(p_context);
        p_context->end();
    }
}

// [SECTION] Through the theme

void TsScrollbar::drawthemed(TsContext *p_context)
{
    TsWidgetInfo t_info = {};
    getwidgetthemeinfo(t_info);
    Tscurtheme->drawwidget(p_context, t_info, m_rect);
    if (getstyle() == kTsScrollbarStyleProgress)
    {
        // One animation timer at a time; its step redraws, which queues the
        // next.
        bool t_queue = false;
        TsThreadMutexLock(Tsanimationmutex);
        if (!m_progress_timer_pending)
        {
            m_progress_timer_pending = true;
            t_queue = true;
        }
        TsThreadMutexUnlock(Tsanimationmutex);
        if (t_queue && Tsscreen != nullptr)
            Tsscreen->addtimer(this, TsM_internal3, kTsScrollbarProgressFrame);
    }
    if ((m_flags & kTsScrollbarFlagShowValue) != 0)
        drawvalue(p_context, compute_thumb(m_thumbpos));
}

// [SECTION] The engine's drawing

void TsScrollbar::drawengine(TsContext *p_context, const TsRectangle &p_dirty)
{
    bool t_mac = Tslook == kLookMacintosh;
    bool t_motif = Tslook == kLookMotif;
    bool t_win = Tslook == kLookWindows95;
    bool t_horizontal = ishorizontal();
    bool t_opaque = (m_flags & kTsObjectFlagOpaque) != 0;
    bool t_disabled = issbdisabled();
    TsScrollbarStyle t_style = getstyle();

    // 1. The bar and its inner rectangle.
    TsRectangle B = compute_bar();
    if (t_motif && getstate(kTsObjectStateFocused) != 0 && (getextraflags() & kTsObjectExtraFlagNoFocusBorder) == 0)
        drawfocus(p_context, p_dirty);
    int32_t d = t_mac ? 1 : m_border_width;
    TsRectangle I = Inset(B, d);

    // 2, 3. The track.
    if (t_mac && t_disabled && t_style != kTsScrollbarStyleScale)
    {
        Plain(p_context, kMacColors[6]);
        p_context->fillrect(I);
    }
    if (t_win && t_style == kTsScrollbarStyleScrollbar)
    {
        p_context->setforeground(p_context->getgray());
        p_context->setbackground(p_context->getwhite());
        p_context->setfillstyle(kTsContextFillStyleOpaqueStippled, nullptr, 0, 0);
        p_context->fillrect(I);
        p_context->setbackground(TsColor{0, 0, 0, 0, 0});
        p_context->setfillstyle(kTsContextFillStyleSolid, nullptr, 0, 0);
    }
    else if (!t_disabled && t_opaque &&
             (t_style == kTsScrollbarStyleProgress || t_motif || !t_horizontal ||
              (t_style == kTsScrollbarStyleScrollbar && t_mac)))
    {
        // The shadow colour's default is black: a progress bar's track is
        // shown in its back colour unless it or an owner sets a shadow.
        bool t_track_back = t_style == kTsScrollbarStyleProgress && !ChainSetsSlot(this, kSlotShadow);
        setforeground(p_context, t_track_back ? kSlotBack : kSlotShadow, false, false);
        p_context->fillrect(I);
        if (t_mac && t_style == kTsScrollbarStyleScrollbar)
        {
            Plain(p_context, p_context->getblack());
            int64_t a = t_horizontal ? I.height : I.width;
            if (t_horizontal)
            {
                int64_t t_lo = int64_t(I.x) + a, t_hi = int64_t(I.x) + I.width - a - 1;
                Line(p_context, t_lo, I.y, t_lo, int64_t(I.y) + I.height - 1);
                Line(p_context, t_hi, I.y, t_hi, int64_t(I.y) + I.height - 1);
                draw3d(p_context, Rect(t_lo + 1, I.y, t_hi - t_lo - 1, I.height), 2, 1);
            }
            else
            {
                int64_t t_lo = int64_t(I.y) + a, t_hi = int64_t(I.y) + I.height - a - 1;
                Line(p_context, I.x, t_lo, int64_t(I.x) + I.width - 1, t_lo);
                Line(p_context, I.x, t_hi, int64_t(I.x) + I.width - 1, t_hi);
                draw3d(p_context, Rect(I.x, t_lo + 1, I.width, t_hi - t_lo - 1), 2, 1);
            }
        }
    }

    // 4. The arrows of a scroll bar.
    if (t_style == kTsScrollbarStyleScrollbar && !IsEmpty(I))
    {
        bool t_enabled = t_mac ? !t_disabled : true;
        bool t_pressed = getstate(kTsObjectStatePressed) != 0;
        bool t_dec_pressed = t_pressed && mode == kTsScrollbarModeLineDec;
        bool t_inc_pressed = t_pressed && mode == kTsScrollbarModeLineInc;
        if (t_horizontal)
        {
            uint16_t a = I.height;
            int64_t t_right = int64_t(I.x) + I.width - a;
            drawarrow(p_context, I.x, I.y, a, 2, true, t_dec_pressed);
            drawarrow(p_context, Clamp16(t_right), I.y, a, 3, true, t_inc_pressed);
            if (!t_enabled)
            {
                Plain(p_context, p_context->getgray());
                Line(p_context, int64_t(I.x) + a, I.y, int64_t(I.x) + a, int64_t(I.y) + a - 1);
                Line(p_context, t_right - 1, I.y, t_right - 1, int64_t(I.y) + a - 1);
            }
        }
        else
        {
            uint16_t a = I.width;
            int64_t t_bottom = int64_t(I.y) + I.height - a;
            drawarrow(p_context, I.x, I.y, a, 0, true, t_dec_pressed);
            drawarrow(p_context, I.x, Clamp16(t_bottom), a, 1, true, t_inc_pressed);
            if (!t_enabled)
            {
                Plain(p_context, p_context->getgray());
                Line(p_context, I.x, int64_t(I.y) + a, int64_t(I.x) + a - 1, int64_t(I.y) + a);
                Line(p_context, I.x, t_bottom - 1, int64_t(I.x) + a - 1, t_bottom - 1);
            }
        }
    }

    if (t_style == kTsScrollbarStyleProgress)
    {
        // 5. A progress bar fills from the left.
        TsRectangle P = Inset(I, 1);
        double r = m_endvalue - m_startvalue;
        int64_t t_end = P.x;
        if (r != 0.0)
        {
            double t_fill = double(P.width) * (m_thumbpos - m_startvalue) / r;
            if (!std::isnan(t_fill))
                t_end += int64_t(std::clamp(t_fill, -65536.0, 65536.0));
        }
        if (t_mac && t_horizontal)
            DrawMacProgressBar(p_context, P, int32_t(t_end));
        else
            DrawWinProgressBar(p_context, P, int32_t(t_end));
    }
    else
    {
        // 6, 7. The thumb.
        TsRectangle T = compute_thumb(m_thumbpos);
        if (t_style == kTsScrollbarStyleScale && t_horizontal && !t_motif)
        {
            if (t_mac)
                DrawMacScale(p_context, B, T);
            else
                DrawWinScale(p_context, B, T);
        }
        else if (!t_disabled)
        {
            if (!IsEmpty(T))
            {
                if (t_motif || !t_opaque)
                    setforeground(p_context, kSlotBack, false, false);
                else if (t_mac)
                    Plain(p_context, kMacColors[getstate(kTsScrollbarStateDragging) != 0 ? 3 : 2]);
                else if (t_style == kTsScrollbarStyleScrollbar && m_parent != nullptr &&
                         m_parent->gettype() == kTypeField && m_parent->getparent() != nullptr)
                    m_parent->getparent()->setforeground(p_context, kSlotBack, false, false);
                else
                    setforeground(p_context, kSlotBack, false, false);
                p_context->fillrect(T);
                if (p_context->getdepth() != 1)
                {
                    if (t_mac && t_style == kTsScrollbarStyleScrollbar)
                        drawmacthumb(p_context, T);
                    else if ((m_flags & kTsObjectFlag3D) != 0)
                        draw3d(p_context, T, 1, 2);
                    else
                        drawborder(p_context, T, 2);
                }
                if (t_style == kTsScrollbarStyleScale && (!t_horizontal || t_motif))
                {
                    // The centre notch across the thumb.
                    TsRectangle N = Inset(T, 2);
                    if (t_horizontal)
                    {
                        int64_t cx = int64_t(N.x) + N.width / 2;
                        setforeground(p_context, kSlotTop, false, false);
                        Line(p_context, cx, int64_t(N.y) - 1, cx, int64_t(N.y) + N.height - 1);
                        setforeground(p_context, kSlotBottom, false, false);
                        Line(p_context, cx - 1, int64_t(N.y) - 1, cx - 1, int64_t(N.y) + N.height - 1);
                    }
                    else
                    {
                        int64_t cy = int64_t(N.y) + N.height / 2;
                        setforeground(p_context, kSlotTop, false, false);
                        Line(p_context, int64_t(N.x) - 1, cy, int64_t(N.x) + N.width - 1, cy);
                        setforeground(p_context, kSlotBottom, false, false);
                        Line(p_context, int64_t(N.x) - 1, cy - 1, int64_t(N.x) + N.width - 1, cy - 1);
                    }
                }
            }
            if ((m_flags & kTsScrollbarFlagShowValue) != 0)
                drawvalue(p_context, IsEmpty(T) ? T : Inset(T, 2));
        }
    }

    // 8. The border.
    if ((m_flags & kTsObjectFlagShowBorder) != 0)
    {
        if (!t_mac)
        {
            if (!(t_win && t_style == kTsScrollbarStyleScale && t_horizontal))
            {
                if ((m_flags & kTsObjectFlag3D) != 0)
                    draw3d(p_context, B, 2, m_border_width);
                else
                    drawborder(p_context, B, m_border_width);
            }
        }
        else if (t_style == kTsScrollbarStyleProgress)
        {
            int64_t l = B.x, t = B.y, r = l + B.width - 1, b = t + B.height - 1;
            if (t_disabled)
            {
                setforeground(p_context, kSlotTop, false, false);
                Frame(p_context, B);
                setforeground(p_context, kSlotFore, false, false);
                Frame(p_context, Inset(B, 1));
            }
            else if (!IsEmpty(B))
            {
                Plain(p_context, kMacColors[0]);
                Line(p_context, l, t, r, t);
                Line(p_context, l, t, l, b);
                setforeground(p_context, kSlotTop, false, false);
                Line(p_context, l, b, r, b);
                Line(p_context, r, t, r, b);
                Plain(p_context, p_context->getblack());
                Frame(p_context, Inset(B, 1));
            }
        }
        else if (t_style == kTsScrollbarStyleScrollbar || !t_horizontal)
            drawborder(p_context, B, 1);
    }
}

// [SECTION] Parts

void TsScrollbar::drawvalue(TsContext *p_context, const TsRectangle &p_thumb)
{
    TsFont *t_font = FontFor(this);
    if (t_font == nullptr)
        return;
    int32_t t_ascent = TsFontGetAscent(t_font), t_descent = TsFontGetDescent(t_font);
    TsAutoStringRef t_text;
    if (t_ascent >= int32_t(m_rect.height) - int32_t(p_thumb.height) || !formatvalue(m_thumbpos, t_text.Out()))
    {
        TsFontRelease(t_font);
        return;
    }
    int64_t t_width = TsFontMeasureText(t_font, t_text, TsGAffineTransformMakeIdentity());
    int64_t x, y;
    if (ishorizontal())
    {
        x = int64_t(p_thumb.x) + (int64_t(p_thumb.width) - t_width) / 2;
        int64_t t_right = int64_t(m_rect.x) + m_rect.width;
        if (x + t_width > t_right)
            x = t_right - t_width;
        if (x < m_rect.x)
            x = m_rect.x;
        y = Tslook == kLookMotif ? int64_t(m_rect.y) + t_ascent : int64_t(m_rect.y) + m_rect.height - t_descent;
    }
    else
    {
        x = int64_t(p_thumb.x) + p_thumb.width +
            (int64_t(m_rect.width) - int64_t(p_thumb.width) - t_width) / 2;
        y = int64_t(p_thumb.y) + (int64_t(p_thumb.height) + t_ascent) / 2;
    }
    setforeground(p_context, kSlotFore, false, false);
    p_context->drawtext(float(x), Clamp16(y), t_text, t_font, false, kTsDrawTextBreakingNone, kTsDrawTextDirectionLTR);
    TsFontRelease(t_font);
}

void TsScrollbar::drawticks(TsContext *p_context, TsRectangle &x_thumb)
{
    Plain(p_context, p_context->getblack());
    int64_t t_left = m_rect.x;
    if (Tslook == kLookMacintosh)
    {
        x_thumb.width = 27;
        t_left += 1;
    }
    int64_t a = x_thumb.width;
    double t_step = m_pageinc - m_lineinc;
    double t_count = t_step == 0.0 ? 0.0 : std::fabs(m_endvalue - m_startvalue) / t_step;
    // A step that does not divide the range sensibly gives no inner ticks;
    // the count is held to what fits the control.
    int64_t n = t_count >= 1.0 ? int64_t(std::min(t_count, double(m_rect.width) + 1.0)) : 0;
    int64_t y0 = int64_t(x_thumb.y) + x_thumb.height + 2;
    int64_t W = m_rect.width;
    for (int64_t k = 1; k <= n; k++)
    {
        int64_t x = t_left + a / 2 + k * (W + 1 - a) / (n + 1);
        Line(p_context, x, y0, x, int64_t(x_thumb.y) + x_thumb.height + 5);
    }
    int64_t t_end = int64_t(x_thumb.y) + x_thumb.height + 6;
    Line(p_context, t_left + a / 2, y0, t_left + a / 2, t_end);
    Line(p_context, t_left - a / 2 + W, y0, t_left - a / 2 + W, t_end);
}

void TsScrollbar::DrawWinProgressBar(TsContext *p_context, const TsRectangle &p_bar, int32_t p_end)
{
    if (TsObjectColorSlots::haspattern(this, kSlotHilite))
    {
        setforeground(p_context, kSlotHilite, false, false);
        p_context->fillrect(Rect(p_bar.x, p_bar.y, int64_t(p_end) - p_bar.x, p_bar.height));
        return;
    }
    if (TsObjectColorSlots::hascolor(this, kSlotHilite))
        setforeground(p_context, kSlotHilite, false, false);
    else
        Plain(p_context, Tsaccentcolor);
    int64_t t_block = 2 * int64_t(p_bar.height) / 3;
    if (t_block <= 0)
        return;
    for (int64_t x = p_bar.x; x < p_end; x += t_block + 2)
        p_context->fillrect(Rect(x, p_bar.y, t_block, p_bar.height));
}

void TsScrollbar::DrawMacProgressBar(TsContext *p_context, const TsRectangle &p_bar, int32_t p_end)
{
    bool t_disabled = issbdisabled();
    TsRectangle F = Rect(int64_t(p_bar.x) - 1, int64_t(p_bar.y) - 1, int64_t(p_end) - (int64_t(p_bar.x) - 1),
                         int64_t(p_bar.height) + 2);
    int64_t t_right = int64_t(F.x) + F.width;
    if (t_disabled)
    {
        Plain(p_context, kMacColors[2]);
        p_context->fillrect(F);
        setforeground(p_context, kSlotFore, false, false);
    }
    else
        Plain(p_context, p_context->getblack());
    Line(p_context, t_right, F.y, t_right, int64_t(F.y) + F.height - 1);
    if (t_disabled || F.width < 2)
        return;
    // The unfilled track's shading.
    Plain(p_context, kMacColors[0]);
    Line(p_context, t_right + 1, F.y, t_right + 1, int64_t(F.y) + F.height - 1);
    int64_t t_track_right = int64_t(p_bar.x) + p_bar.width - 1;
    int64_t t_top = p_bar.y, t_bottom = int64_t(p_bar.y) + p_bar.height - 1;
    if (t_right + 2 <= t_track_right)
    {
        Plain(p_context, p_context->getgray());
        Line(p_context, t_right + 2, t_top, t_track_right, t_top);
        Line(p_context, t_right + 2, t_top, t_right + 2, t_bottom);
        setforeground(p_context, kSlotTop, false, false);
        if (t_right + 3 <= t_track_right && t_top + 1 <= t_bottom)
        {
            Line(p_context, t_right + 3, t_top + 1, t_track_right, t_top + 1);
            Line(p_context, t_right + 3, t_top + 1, t_right + 3, t_bottom);
        }
    }
    // Rings from dark at the edge to light in the middle.
    int64_t h = F.height;
    int64_t t_half = h / 2 - 1;
    TsRectangle t_ring = F;
    for (int64_t k = 0; !IsEmpty(t_ring); k++)
    {
        int64_t t_index = t_half > 0 ? 5 - (5 * k) / t_half : 1;
        Plain(p_context, kMacColors[std::clamp<int64_t>(t_index, 1, 5)]);
        Frame(p_context, t_ring);
        t_ring = Inset(t_ring, 1);
    }
    // The stripes.
    int64_t n = h / 8;
    int64_t t_mid_top = int64_t(F.y) + h / 4, t_mid_bottom = int64_t(F.y) + h - h / 4 - 1;
    for (int64_t i = 0; i < n; i++)
    {
        Plain(p_context, kMacColors[3]);
        Line(p_context, int64_t(F.x) + 1 + i, int64_t(F.y) + 1, int64_t(F.x) + 1 + i, int64_t(F.y) + h - 2);
        Plain(p_context, kMacColors[2]);
        Line(p_context, int64_t(F.x) + 1 + n + i, t_mid_top, int64_t(F.x) + 1 + n + i, t_mid_bottom);
    }
    if (F.width >= h)
    {
        setforeground(p_context, kSlotTop, false, false);
        for (int64_t i = 0; i < n; i++)
            Line(p_context, t_right - 1 - i, t_mid_top, t_right - 1 - i, t_mid_bottom);
    }
}

void TsScrollbar::DrawWinScale(TsContext *p_context, const TsRectangle &p_bar, TsRectangle &x_thumb)
{
    TsRectangle T = x_thumb;
    double t_factor = p_bar.height > 25 ? 1.0 : double(p_bar.height) / 26.0;
    int64_t t = int64_t(double(m_rect.height) * 0.25 * t_factor);
    int64_t g = t < 7 ? t + 1 : 8;
    int64_t l = m_rect.x, r = int64_t(m_rect.x) + m_rect.width - 1, y = m_rect.y;
    Plain(p_context, p_context->getgray());
    Line(p_context, l, y + g, r, y + g);
    Plain(p_context, p_context->getblack());
    Line(p_context, l, y + g + 1, r, y + g + 1);
    setforeground(p_context, kSlotTop, false, false);
    Line(p_context, l, y + g + 2, r, y + g + 2);
    Line(p_context, l, y + g + 3, r, y + g + 3);

    int64_t x0 = T.x, y0 = T.y, w = T.width, hh = T.height;
    TsPoint P[5] = {{Clamp16(x0 + 2), Clamp16(y0 + 2)},
                    {Clamp16(x0 + w - 2), Clamp16(y0 + 2)},
                    {Clamp16(x0 + w - 2), Clamp16(y0 + hh - w / 2 - 1)},
                    {Clamp16(x0 + w / 2), Clamp16(y0 + hh - 2)},
                    {Clamp16(x0 + 2), Clamp16(y0 + hh - w / 2 - 1)}};
    if (issbdisabled())
        setforeground(p_context, kSlotBack, false, false);
    else
        setforeground(p_context, kSlotShadow, false, false);
    p_context->fillpolygon(P, 5);
    // Upper left edges light, lower right dark.
    setforeground(p_context, kSlotTop, false, false);
    TsPoint t_upper[3] = {P[4], P[0], P[1]};
    p_context->drawlines(t_upper, 3);
    Plain(p_context, p_context->getblack());
    TsPoint t_lower[4] = {P[1], P[2], P[3], P[4]};
    p_context->drawlines(t_lower, 4);
    if ((m_flags & kTsScrollbarFlagShowValue) != 0)
        drawvalue(p_context, T);
    else
        drawticks(p_context, x_thumb);
}

void TsScrollbar::DrawMacScale(TsContext *p_context, const TsRectangle &p_bar, TsRectangle &x_thumb)
{
    bool t_disabled = issbdisabled();
    TsRectangle G = Rect(int64_t(p_bar.x) + 2, int64_t(p_bar.y) + 4, int64_t(p_bar.width) - 2, 3);
    setforeground(p_context, kSlotShadow, false, false);
    p_context->fillrect(G);
    Plain(p_context, t_disabled ? p_context->getgray() : p_context->getblack());
    Frame(p_context, G);
    int64_t x = x_thumb.x, gy = int64_t(p_bar.y) + 4;
    TsPoint P[11] = {{Clamp16(x), Clamp16(gy - 2)},      {Clamp16(x), Clamp16(gy - 4)},
                     {Clamp16(x + 1), Clamp16(gy - 5)},  {Clamp16(x + 13), Clamp16(gy - 5)},
                     {Clamp16(x + 14), Clamp16(gy - 4)}, {Clamp16(x + 14), Clamp16(gy + 4)},
                     {Clamp16(x + 8), Clamp16(gy + 10)}, {Clamp16(x + 6), Clamp16(gy + 10)},
                     {Clamp16(x + 1), Clamp16(gy + 5)},  {Clamp16(x), Clamp16(gy + 4)},
                     {Clamp16(x), Clamp16(gy - 2)}};
    if (t_disabled)
        setforeground(p_context, kSlotBack, false, false);
    else
        Plain(p_context, kMacColors[getstate(kTsScrollbarStateDragging) != 0 ? 3 : 2]);
    p_context->fillpolygon(P, 11);
    Plain(p_context, t_disabled ? p_context->getgray() : p_context->getblack());
    p_context->drawlines(P, 11);
    if (!t_disabled)
    {
        // Highlights and the two grip lines.
        Plain(p_context, kMacColors[1]);
        Line(p_context, x + 2, gy - 4, x + 12, gy - 4);
        Line(p_context, x + 1, gy - 3, x + 1, gy + 3);
        Plain(p_context, kMacColors[4]);
        Line(p_context, x + 13, gy - 3, x + 13, gy + 3);
        Plain(p_context, kMacColors[1]);
        Line(p_context, x + 6, gy - 2, x + 6, gy + 2);
        Plain(p_context, kMacColors[4]);
        Line(p_context, x + 8, gy - 2, x + 8, gy + 2);
    }
    if ((m_flags & kTsScrollbarFlagShowValue) != 0)
        drawvalue(p_context, x_thumb);
    else
        drawticks(p_context, x_thumb);
}

void TsScrollbar::drawmacthumb(TsContext *p_context, const TsRectangle &p_thumb)
{
    bool t_horizontal = ishorizontal();
    if (t_horizontal ? p_thumb.height < 7 : p_thumb.width < 5)
        return;
    bool t_drag = getstate(kTsScrollbarStateDragging) != 0;
    int64_t X = p_thumb.x, Y = p_thumb.y, W = p_thumb.width, H = p_thumb.height;
    if (t_horizontal)
    {
        int64_t o = W < 16 ? W - 6 : 10;
        int64_t c = o / 2;
        int64_t t_first = X + (W - (c > 0 ? 2 * (c - 1) + 1 : 0)) / 2;
        for (int64_t i = 0; i < c; i++)
        {
            int64_t gx = t_first + 2 * i;
            Plain(p_context, kMacColors[t_drag ? 2 : 1]);
            Line(p_context, gx, Y + H / 4, gx, Y + H - H / 4 - 2);
            Plain(p_context, kMacColors[t_drag ? 5 : 4]);
            Line(p_context, gx + 1, Y + H / 4 + 1, gx + 1, Y + H - H / 4 - 1);
        }
        Plain(p_context, p_context->getblack());
        Line(p_context, X, Y, X, Y + H - 1);
        Line(p_context, X + W - 1, Y, X + W - 1, Y + H - 1);
        Plain(p_context, kMacColors[t_drag ? 2 : 1]);
        Line(p_context, X + 1, Y, X + W - 2, Y);
        Line(p_context, X + 1, Y, X + 1, Y + H - 1);
        Plain(p_context, kMacColors[t_drag ? 4 : 3]);
        Line(p_context, X + 1, Y + H - 1, X + W - 2, Y + H - 1);
        Line(p_context, X + W - 2, Y, X + W - 2, Y + H - 1);
    }
    else
    {
        int64_t o = H < 14 ? H - 4 : 10;
        int64_t c = o / 2;
        int64_t t_first = Y + (H - (c > 0 ? 2 * (c - 1) + 1 : 0)) / 2;
        for (int64_t i = 0; i < c; i++)
        {
            int64_t gy = t_first + 2 * i;
            Plain(p_context, kMacColors[t_drag ? 2 : 1]);
            Line(p_context, X + W / 4, gy, X + W - W / 4 - 2, gy);
            Plain(p_context, kMacColors[t_drag ? 5 : 4]);
            Line(p_context, X + W / 4 + 1, gy + 1, X + W - W / 4 - 1, gy + 1);
        }
        Plain(p_context, p_context->getblack());
        Line(p_context, X, Y, X + W - 1, Y);
        Line(p_context, X, Y + H - 1, X + W - 1, Y + H - 1);
        Plain(p_context, kMacColors[t_drag ? 2 : 1]);
        Line(p_context, X, Y + 1, X, Y + H - 2);
        Line(p_context, X, Y + 1, X + W - 1, Y + 1);
        Plain(p_context, kMacColors[t_drag ? 4 : 3]);
        Line(p_context, X + W - 1, Y + 1, X + W - 1, Y + H - 2);
        Line(p_context, X, Y + H - 2, X + W - 1, Y + H - 2);
    }
}
