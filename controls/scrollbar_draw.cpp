// How a scrollbar draws itself: through the current widget theme when it
// supports the scrollbar's widget type (a themed progress bar keeps itself
// animated), else as its parts through the look painter (the track, the
// arrows, the thumb or a scale's pointer, a progress bar's fill, the
// border; scrollbar_look.cpp); and the printed value and a scale's ticks
// the painters draw with.

#include "controls/scrollbar.h"

#include "controls/control_geometry.h"
#include "controls/control_look.h"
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

constexpr uint16_t kLookMotif = 2;

using control_geometry::Clamp16;
using control_geometry::Inset;
using control_geometry::IsEmpty;
using control_geometry::Rect;

void Plain(TsContext *p_context, const TsColor &p_color)
{
    p_context->setforeground(p_color);
    p_context->setfillstyle(kTsContextFillStyleSolid, nullptr, 0, 0);
}

void Line(TsContext *p_context, int64_t p_x1, int64_t p_y1, int64_t p_x2, int64_t p_y2)
{
    p_context->drawline(Clamp16(p_x1), Clamp16(p_y1), Clamp16(p_x2), Clamp16(p_y2));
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
    const TsControlLook &t_look = TsControlLookGetCurrent();
    TsScrollbarStyle t_style = getstyle();
    TsRectangle B = compute_bar();
    if (getstate(kTsObjectStateFocused) != 0 && (getextraflags() & kTsObjectExtraFlagNoFocusBorder) == 0)
        t_look.drawcontrolfocus(*this, p_context, p_dirty);
    TsRectangle I = Inset(B, t_look.getscrollbarinset(*this));
    t_look.drawscrollbartrack(*this, p_context, I);
    if (t_style == kTsScrollbarStyleScrollbar && !IsEmpty(I))
        t_look.drawscrollbararrows(*this, p_context, I);
    if (t_style == kTsScrollbarStyleProgress)
    {
        // A progress bar fills from the left.
        TsRectangle P = Inset(I, 1);
        double r = m_endvalue - m_startvalue;
        int64_t t_end = P.x;
        if (r != 0.0)
        {
            double t_fill = double(P.width) * (m_thumbpos - m_startvalue) / r;
            if (!std::isnan(t_fill))
                t_end += int64_t(std::clamp(t_fill, -65536.0, 65536.0));
        }
        t_look.drawprogressbar(*this, p_context, P, int32_t(t_end));
    }
    else
        t_look.drawscrollbarthumb(*this, p_context, B, compute_thumb(m_thumbpos));
    if ((m_flags & kTsObjectFlagShowBorder) != 0)
        t_look.drawscrollbarborder(*this, p_context, B);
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

void TsScrollbar::drawticks(TsContext *p_context, TsRectangle &x_thumb, bool p_macintosh)
{
    Plain(p_context, p_context->getblack());
    int64_t t_left = m_rect.x;
    if (p_macintosh)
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
