// The scrollbar's geometry and behaviour: the widget type, the bar's
// thickness, the bar and thumb rectangles, the rule that stores and
// reports a value, and presses, drags, hover, releases, keys and the
// auto-repeat timer with the messages they send. No widget theme is drawn
// by this engine, so the engine looks' geometry always holds.

#include "controls/scrollbar.h"

#include "controls/control_geometry.h"
#include "controls/theme.h"
#include "startup/dispatch.h"

#include "objects/input_events.h"
#include "objects/names.h"
#include "objects/object_globals.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "startup/interface_globals.h"
#include "text/font.h"

#include <cmath>

namespace
{
constexpr uint16_t kTsLookMotif = 2;
constexpr uint16_t kTsLookMacintosh = 4;

// The least length of a proportional thumb outside the engine Macintosh
// look, and the length of a thumb that is not proportional.
constexpr int32_t kTsThumbMinimum = 8;
constexpr int32_t kTsThumbFixed = 17;

// The type of a card, the owner whose scrolling a step does not ask for.
constexpr uint32_t kTsTypeCard = 45;

// The key codes the keyboard scrolls with.
constexpr uint32_t kTsKeyHome = 0xFF50;
constexpr uint32_t kTsKeyPageUp = 0xFF55;
constexpr uint32_t kTsKeyPageDown = 0xFF56;
constexpr uint32_t kTsKeyEnd = 0xFF57;

using control_geometry::Clamp16;

// The wide argument lets callers pass a difference that went below zero: 10 - 14 gives 0 and does
// not wrap to 65532.
uint16_t ClampU16(int64_t p_value)
{
    return uint16_t(p_value < 0 ? 0 : p_value > 65535 ? 65535 : p_value);
}

bool Contains(const TsRectangle &p_rect, int32_t p_x, int32_t p_y)
{
    // The far edges are excluded: an x of 10 with a width of 5 holds 10 to 14. An empty rectangle
    // holds no point.
    return p_x >= p_rect.x && p_x < p_rect.x + int32_t(p_rect.width) && p_y >= p_rect.y &&
           p_y < p_rect.y + int32_t(p_rect.height);
}

// A double converted to an integer, truncated; values beyond 32 bits (and
// not-a-number) are held at the ends so that no conversion is undefined.
int64_t Truncate(double p_value)
{
    // Both comparisons below are false for not-a-number, so it has to be caught before the
    // conversion.
    if (std::isnan(p_value))
        return 0;
    if (p_value > 2147483647.0)
        return 2147483647;
    if (p_value < -2147483648.0)
        return -2147483648LL;
    return int64_t(p_value);
}
} // namespace

// The values of the theme's request (start, thumb, end, thumb size, page
// and line steps), shared by every scrollbar: one request is made and used
// at a time, on the main thread.
static double s_theme_values[6];

// [SECTION] Geometry

uint32_t TsScrollbar::getwidgetthemetype() const
{
    // Style alone settles progress bars and scales. A plain scrollbar is then sorted into small or
    // normal by its rectangle.
    switch (getstyle())
    {
    case kTsScrollbarStyleProgress:
        return kTsScrollbarWidgetProgressBar;
    case kTsScrollbarStyleScale:
        return kTsScrollbarWidgetSlider;
    default:
        break;
    }
    int32_t m = TsThemeIsNative() ? 14 : 10;
    int32_t w = m_rect.width, h = m_rect.height;
    // A zero width is tested before the division. The ratio is a whole number, so 40 by 100 gives
    // 2 and counts as small, while 16 by 200 gives 12 and is normal with either minimum.
    if ((w > h && h < m) || (h > w && (w == 0 || h / w < 3)) || w < m)
        return kTsScrollbarWidgetSmallScrollbar;
    return kTsScrollbarWidgetScrollbar;
}

void TsScrollbar::compute_barsize()
{
    bool t_horizontal = ishorizontal();
    // This is the opposite of the test in compute_bar(), and the two must stay in step: here the
    // value takes no room and the bar fills the whole thickness.
    if ((m_flags & kTsScrollbarFlagShowValue) == 0 || (Tslook != kTsLookMotif && t_horizontal))
    {
        m_barsize = t_horizontal ? m_rect.height : m_rect.width;
        return;
    }
    if (t_horizontal)
    {
        // The value takes one line of text above the bar: a height of 50 with text 14 high leaves
        // 36. Text taller than the control leaves 0.
        m_barsize = ClampU16(int32_t(m_rect.height) - int32_t(gettextheight()));
        return;
    }
    // The value is printed right of a vertical bar: room for its digits.
    int64_t n = m_numberformat_width > 1 ? m_numberformat_width : 1;
    // The count is the largest of the format's width and the lengths of the two end texts, with at
    // least one character. An empty end text counts as five.
    uindex_t t_start_length = TsStringGetLength(m_startvalue_text);
    uindex_t t_end_length = TsStringGetLength(m_endvalue_text);
    if (int64_t(t_start_length) > n)
        n = t_start_length;
    if (t_end_length == 0)
        n = n > 5 ? n : 5;
    else if (int64_t(t_end_length) > n)
        n = t_end_length;
    // If the font or the string cannot be made this stays 0, and the formula below then gives the
    // bar the full width.
    int64_t c = 0;
    TsFont *t_font = nullptr;
    uint16_t t_style = gettextstyle();
    if (TsFontCreate(gettextfont(), TsFontStyleFromTextStyle(t_style), gettextsize(), t_font))
    {
        TsAutoStringRef t_zero;
        if (TsStringCreateWithCString("0", t_zero.Out()))
            c = TsFontMeasureText(t_font, t_zero, TsGAffineTransformMakeIdentity());
        TsFontRelease(t_font);
    }
    int64_t t = uint16_t(n * c);
    int64_t W = m_rect.width;
    // The formula divides by the width, so a zero width is answered here.
    if (W == 0)
    {
        m_barsize = 0;
        return;
    }
    // Besides the text itself, a share of the remaining room is given up. A width of 100 with 5
    // digits of 8 gives a text width of 40, a share of 60 * 40 / 100 = 24, and a bar of 36.
    m_barsize = ClampU16(W - (W - t) * t / W - n * c);
}

TsRectangle TsScrollbar::compute_bar() const
{
    TsRectangle t_bar = m_rect;
    // m_barsize is read in this case alone, so compute_barsize() must have run since the size, the
    // font, the texts or the flag last changed.
    if ((m_flags & kTsScrollbarFlagShowValue) != 0 && (Tslook == kTsLookMotif || !ishorizontal()))
    {
        if (ishorizontal())
        {
            // A horizontal bar sits at the bottom, under its value. A vertical bar keeps its left
            // edge and only becomes narrower.
            t_bar.y = Clamp16(int32_t(m_rect.y) + int32_t(m_rect.height) - int32_t(m_barsize));
            t_bar.height = m_barsize;
        }
        else
            t_bar.width = m_barsize;
    }
    return t_bar;
}

bool TsScrollbar::isthemed() const
{
    return Tscurtheme != nullptr && Tscurtheme->iswidgetsupported(TsWidgetType(getwidgetthemetype()));
}

TsRectangle TsScrollbar::compute_thumb(double p_value) const
{
    if (isthemed())
    {
        // The theme places the thumb of the request's value; what it does
        // not know it leaves as the engine's looks would have it.
        TsRectangle t_thumb = compute_thumb_engine(p_value);
        // The request is filled with the current thumb position first, and the part and the value
        // are replaced after it. In the other order, getwidgetthemeinfo() would overwrite p_value
        // with m_thumbpos.
        TsWidgetInfo t_info = {};
        const_cast<TsScrollbar *>(this)->getwidgetthemeinfo(t_info);
        t_info.part = kTsWidgetPartThumb;
        s_theme_values[1] = p_value;
        Tscurtheme->getwidgetrect(t_info, kTsWidgetMetricPartRect, m_rect, t_thumb);
        return t_thumb;
    }
    return compute_thumb_engine(p_value);
}

TsRectangle TsScrollbar::compute_thumb_engine(double p_value) const
{
    TsScrollbarStyle t_style = getstyle();
    bool t_horizontal = ishorizontal();
    bool t_mac = Tslook == kTsLookMacintosh;
    // The range keeps its sign, so a descending one needs no separate case in the fractions below:
    // the value 75 in a range of 100 to 0 gives -25 / -100, a quarter of the way.
    double r = m_endvalue - m_startvalue;
    TsRectangle B = compute_bar();
    // The border is taken off both sides before the thumb is placed, except for a horizontal scale
    // outside the Motif look. The Macintosh look takes one pixel whatever the border width is.
    if ((m_flags & kTsObjectFlagShowBorder) != 0 &&
        !(Tslook != kTsLookMotif && t_horizontal && t_style == kTsScrollbarStyleScale))
    {
        int32_t d = t_mac ? 1 : m_border_width;
        B.x = Clamp16(int32_t(B.x) + d);
        B.y = Clamp16(int32_t(B.y) + d);
        B.width = ClampU16(int32_t(B.width) - 2 * d);
        B.height = ClampU16(int32_t(B.height) - 2 * d);
    }
    // An empty rectangle is what callers get when there is no thumb to show.
    TsRectangle T = {0, 0, 0, 0};
    if (t_style == kTsScrollbarStyleScale && t_horizontal)
    {
        T.y = B.y;
        T.height = B.height;
        int64_t t_start, t_length, t_width;
        if (t_mac)
        {
            t_width = 15;
            T.height = 16;
            // The track is inset unevenly. With a bar at 0 and a width of 200 the track starts at
            // 7 and is 189 long, the thumb travels 174, and at the end value it covers 181 to 195.
            t_start = int64_t(B.x) + 7;
            t_length = int64_t(B.width) - 11;
        }
        else
        {
            t_start = B.x;
            t_length = B.width;
            if (Tslook == kTsLookMotif)
                t_width = 30;
            else
            {
                // Bars lower than 26 shrink the thumb in proportion: a height of 20 gives a width
                // of 220 / 26 = 8 and a height of 14.
                t_width = B.height > 25 ? 11 : int64_t(B.height) * 11 / 26;
                T.height = B.height >= 26 ? 20 : ClampU16(int32_t(B.height) - 6);
            }
        }
        T.width = ClampU16(t_width);
        int64_t t_left = t_start;
        // Equal ends would divide by zero, so the thumb rests at the start. Otherwise it travels
        // the track less its own width: a length of 200, a thumb of 30 and the value 50 in 0 to
        // 100 move it 85.
        if (r != 0.0)
            t_left += Truncate(double(t_length - t_width) * (p_value - m_startvalue) / r);
        T.x = Clamp16(t_left);
        return T;
    }
    // A vertical scale has a thumb 30 high in each look and travels the height less 30: with a
    // height of 130, the value 25 in 0 to 100 sits 25 down.
    if (t_style == kTsScrollbarStyleScale)
    {
        T.x = B.x;
        T.width = B.width;
        T.height = 30;
        int64_t t_top = B.y;
        if (r != 0.0)
            t_top += Truncate(double(int64_t(B.height) - 30) * (p_value - m_startvalue) / r);
        T.y = Clamp16(t_top);
        return T;
    }
    // A scroll bar (a progress bar has no thumb but is laid out the same).
    if (m_thumbsize == 0.0)
        return T;
    // A bar has to be more than three times as long as it is thick to have a thumb: one 16 thick
    // gets none at a length of 48 and has one at 49. The outer rectangle is measured, before the
    // border comes off.
    if (t_horizontal ? m_rect.width <= 3 * int32_t(m_rect.height) : m_rect.height <= 3 * int32_t(m_rect.width))
        return T;
    // The arrows at the ends are squares with the bar's thickness as their side, so the track
    // starts one side in and loses two sides of its length.
    int64_t a = t_horizontal ? B.height : B.width;
    int64_t t_bar_start = t_horizontal ? B.x : B.y;
    int64_t t_bar_length = t_horizontal ? B.width : B.height;
    int64_t s = t_bar_start + a;
    int64_t t_thumb_start, t_thumb_length;
    double t_size = std::fabs(r);
    if (Tsproportionalthumbs)
    {
        // One is added so that truncated positions still reach the end. A bar 200 long and 16
        // thick has a track of 168 and a length here of 169.
        double L = double(t_bar_length + 1 - 2 * a);
        if (r == 0.0 || t_size == m_thumbsize)
        {
            // With no range, or a thumb as large as the range, the thumb fills the track exactly:
            // 169 - 1 = 168. This also keeps a zero range out of the divisions below.
            t_thumb_start = s;
            t_thumb_length = Truncate(L) - 1;
        }
        else
        {
            // With that length of 169, a range of 0 to 100 and a thumb size of 25, the value 75
            // starts the thumb 126 into the track. Its length is 42, so it ends at 168.
            t_thumb_start = s + Truncate((p_value - m_startvalue) * L / r);
            int64_t n = Truncate(L * m_thumbsize / t_size);
            int64_t m = t_mac ? a : kTsThumbMinimum;
            t_thumb_length = n;
            if (n < m)
            {
                t_thumb_length = m;
                // A thumb stretched to the minimum is pulled back in proportion to its far edge,
                // or it would run over the end arrow. For a size of 10 at 990 in 0 to 1000, the
                // length grows from 1 to 8 and the start moves from 167 to 160, so it still ends
                // at 168.
                t_thumb_start -= Truncate((m_thumbsize + p_value - m_startvalue) * double(m - n) / t_size);
                if (t_thumb_start < s)
                    t_thumb_start = s;
            }
        }
    }
    else
    {
        t_thumb_length = kTsThumbFixed;
        double L = double(t_bar_length - kTsThumbFixed - 2 * a);
        // The largest position a plain scrollbar can hold is the end less the thumb size, so the
        // travel is divided over that shorter range. In 0 to 100 with a size of 20, the value 80
        // puts the thumb at the end of its travel.
        double rr = r >= 0 ? r - m_thumbsize : r + m_thumbsize;
        t_thumb_start = s;
        // Zero means the thumb size equals the range: there is nowhere to travel and the thumb
        // stays at the start of the track.
        if (rr != 0.0)
            t_thumb_start += Truncate((p_value - m_startvalue) * L / rr);
    }
    if (t_horizontal)
    {
        T.x = Clamp16(t_thumb_start);
        T.width = ClampU16(t_thumb_length);
        T.y = B.y;
        T.height = B.height;
    }
    else
    {
        T.y = Clamp16(t_thumb_start);
        T.height = ClampU16(t_thumb_length);
        T.x = B.x;
        T.width = B.width;
    }
    return T;
}

bool TsScrollbar::issbdisabled() const
{
    if ((m_flags & kTsObjectFlagDisabled) != 0)
        return true;
    // A thumb as large as the range leaves nothing to scroll, so outside the Motif look a plain
    // scrollbar counts as disabled. mfocus() makes the same test.
    return Tslook != kTsLookMotif && getstyle() == kTsScrollbarStyleScrollbar &&
           std::fabs(m_endvalue - m_startvalue) == m_thumbsize;
}

// [SECTION] The value

Exec_stat TsScrollbar::sendmessage(TsNameRef p_message, TsStringRef p_argument)
{
    return send(this, p_message, p_argument);
}

Exec_stat TsScrollbar::sendbutton(TsNameRef p_message, uint16_t p_which)
{
    TsAutoStringRef t_text;
    // Room for the five digits of 65535 and the terminator.
    char t_digits[8];
    snprintf(t_digits, sizeof(t_digits), "%u", unsigned(p_which));
    if (!TsStringCreateWithCString(t_digits, t_text.Out()))
        return ES_ERROR;
    return sendmessage(p_message, t_text);
}

void TsScrollbar::update(double p_value, TsNameRef p_message)
{
    // The setters, the pointer, the keys and the timer pass their values through here. The value
    // is held inside the range and stored first. Drawing and messages follow, and are skipped if
    // the scrollbar is closed or hidden.
    double r = m_endvalue - m_startvalue;
    // The thumb is cut before the limits are worked out. If it were longer than the range, the
    // limits below would cross.
    if (m_thumbsize > std::fabs(r))
        m_thumbsize = std::fabs(r);
    TsScrollbarStyle t_style = getstyle();
    // A plain scrollbar's position is the near edge of its thumb, so it stops one thumb size short
    // of the end: at 75 in 0 to 100 with a size of 25. The other styles reach 100.
    double t = t_style == kTsScrollbarStyleScrollbar ? m_thumbsize : 0.0;
    double t_new;
    // The second branch mirrors the limits for a descending range: in 100 to 0 with a size of 25,
    // the value 10 is held at 25. Equal ends also go there and give the start value.
    if (m_endvalue > m_startvalue)
        t_new = p_value < m_startvalue ? m_startvalue : p_value + t > m_endvalue ? m_endvalue - t : p_value;
    else
        t_new = p_value > m_startvalue ? m_startvalue : p_value - t < m_endvalue ? m_endvalue + t : p_value;
    // A value that is not a number stays where the thumb was.
    if (std::isnan(t_new))
        t_new = m_thumbpos;
    bool t_changed = t_new != m_thumbpos;
    m_thumbpos = t_new;
    if (t_changed)
        markpropertychange(kTsObjectAuxFlagChanged);
    // Line steps are reported even when the position cannot move, so a script still hears an arrow
    // pressed at the end of the range. Other modes stay quiet without a change.
    if (!t_changed && mode != kTsScrollbarModeLineDec && mode != kTsScrollbarModeLineInc)
        return;
    if (getopencount() == 0 || ((m_flags & kTsObjectFlagVisible) == 0 && !Tsshowinvisibles))
        return;
    if (t_changed)
        redrawall();
    TsAutoStringRef t_text;
    if (!formatvalue(m_thumbpos, t_text.Out()))
        return;
    // The handler of a message may delete this scrollbar. The handle outlives it and is asked
    // before members are used again.
    TsObjectHandle *t_self = gethandle();
    if (t_self == nullptr)
        return;
    Exec_stat t_stat = sendmessage(p_message, t_text);
    // A specific message that no handler took is followed by the drag message, so a script that
    // handles just the drag hears of steps and pages too. The name test keeps a drag from being
    // sent twice.
    if (t_self->Exists() && (t_stat == ES_PASS || t_stat == ES_NOT_HANDLED) &&
        !TsNameIsEqualTo(p_message, TsM_scrollbar_drag, kTsUnicodeCompareOptionCaseless))
        sendmessage(TsM_scrollbar_drag, t_text);
    // The linked control reads the new position after the messages, and its pointer may be looked
    // at only while the scrollbar still exists.
    if (t_self->Exists() && m_linked_control != nullptr)
        m_linked_control->readscrollbars();
    t_self->Release();
}

// [SECTION] Pointer

uint16_t TsScrollbar::gettool()
{
    // With messages turned off the tool of the stack is ignored, and the scrollbar works as under
    // the browse tool.
    if (getstate(kTsObjectStateNoMessages) != 0)
        return T_BROWSE;
    TsStack *t_stack = TsStackFromObject(getstack());
    return t_stack != nullptr ? uint16_t(t_stack->gettool(this)) : uint16_t(T_BROWSE);
}

bool TsScrollbar::mdown(uint16_t p_which)
{
    // One press is tracked at a time: a second button going down before the first is released is
    // refused.
    if (getstate(kTsObjectStatePressed) != 0)
        return false;
    if (getstate(kTsObjectStateMenuAttached) != 0)
        return TsObject::mdown(p_which);
    setstate(true, kTsObjectStatePressed);
    // A click takes the keyboard focus when the scrollbar accepts it and does not have it yet. The
    // Macintosh look leaves the focus where it is.
    if (Tslook != kTsLookMacintosh && (m_flags & kTsObjectFlagTraversalOn) != 0 &&
        getstate(kTsObjectStateFocused) == 0)
    {
        TsStack *t_stack = TsStackFromObject(getstack());
        if (t_stack != nullptr)
            t_stack->kfocusset(this);
    }
    uint16_t t_tool = gettool();
    bool t_horizontal = ishorizontal();
    TsScrollbarStyle t_style = getstyle();
    TsRectangle B = compute_bar();
    int32_t t_start = t_horizontal ? B.x : B.y;
    int32_t t_length = t_horizontal ? B.width : B.height;
    // The length of an arrow at each end, less one pixel. A scale has no arrows, so its whole
    // length is track.
    int32_t e = t_style == kTsScrollbarStyleScale ? 0 : (t_horizontal ? B.height : B.width) - 1;
    int32_t m = t_horizontal ? getlastmousex() : getlastmousey();
    double r = m_endvalue - m_startvalue;

    if (p_which == 3)
    {
        sendbutton(TsM_mouse_down, 3);
        return true;
    }
    if (p_which == 2)
    {
        // A handler that deals with the message keeps the thumb from jumping. For button 1 the
        // result of the same message is not looked at.
        if (sendbutton(TsM_mouse_down, 2) == ES_NORMAL)
            return true;
        // The thumb's centre jumps under the pointer and a drag begins.
        setstate(true, kTsScrollbarStateDragging);
        // These are the inset of the track from each end and the value that belongs to it. With a
        // proportional thumb the value starts half a thumb early, to put the centre under the
        // pointer. For a length of 200, an inset of 20, a range of 0 to 100 and a size of 20, a
        // pointer at 100 gives -10 + 100 * 80 / 160 = 40, a thumb over 40 to 60.
        int32_t u;
        double v;
        if (t_style == kTsScrollbarStyleScale)
            u = 15, v = m_startvalue;
        else if (!Tsproportionalthumbs)
            u = kTsThumbMinimum, v = m_startvalue;
        else
            u = e, v = m_startvalue <= m_endvalue ? m_startvalue - m_thumbsize / 2 : m_startvalue + m_thumbsize / 2;
        int32_t t_span = t_length - 2 * u;
        double t_value = t_span == 0 ? v : v + r * double(m - (t_start + u)) / double(t_span);
        update(t_value, TsM_scrollbar_drag);
        // mfocus() measures the drag from this position, so it is taken after update() has held
        // the value inside the range.
        markpos = m_thumbpos;
        return true;
    }
    if (p_which != 1)
        return true;
    // The pointer and scrollbar tools edit the control, so the press goes to start() and does not
    // scroll.
    switch (t_tool)
    {
    case T_BROWSE:
        break;
    case T_HELP:
        return true;
    case T_POINTER:
    case T_SCROLLBAR:
        start(true);
        return true;
    default:
        return false;
    }
    // The script's handler may delete the scrollbar, so the handle is taken before the message and
    // asked after it.
    TsObjectHandle *t_self = gethandle();
    if (t_self == nullptr)
        return false;
    sendbutton(TsM_mouse_down, 1);
    bool t_alive = t_self->Exists();
    t_self->Release();
    // The style was copied before the message, so testing it touches no member. A progress bar
    // sends its message and does nothing more.
    if (!t_alive || t_style == kTsScrollbarStyleProgress)
        return false;

    // With shift held, an arrow goes to the end of the range on its side and does not step.
    bool t_shift = (Tsmodifierstate & kTsModifierShift) != 0;
    bool t_themed = isthemed();
    if (t_themed)
    {
        TsWidgetInfo t_info = {};
        getwidgetthemeinfo(t_info);
        switch (Tscurtheme->hittest(t_info, getlastmousex(), getlastmousey(), m_rect))
        {
        case kTsWidgetPartDecArrow:
            mode = t_shift ? kTsScrollbarModeBeginning : kTsScrollbarModeLineDec;
            break;
        case kTsWidgetPartIncArrow:
            mode = t_shift ? kTsScrollbarModeEnd : kTsScrollbarModeLineInc;
            break;
        case kTsWidgetPartDecTrack:
            mode = kTsScrollbarModePageDec;
            break;
        case kTsWidgetPartIncTrack:
            mode = kTsScrollbarModePageInc;
            break;
        default:
            // A part that is neither arrow nor track counts as the thumb and starts a drag.
            mode = kTsScrollbarModeNone;
            break;
        }
    }
    else if (m < t_start + e)
        mode = t_shift ? kTsScrollbarModeBeginning : kTsScrollbarModeLineDec;
    else if (m > t_start + t_length - e)
        mode = t_shift ? kTsScrollbarModeEnd : kTsScrollbarModeLineInc;
    else
    {
        // Between the arrows, the place of the pointer relative to the current thumb decides:
        // before it pages back, after it pages forward, on it drags.
        TsRectangle T = compute_thumb(m_thumbpos);
        int32_t t_thumb_start = t_horizontal ? T.x : T.y;
        int32_t t_thumb_length = t_horizontal ? T.width : T.height;
        if (m < t_thumb_start)
            mode = kTsScrollbarModePageDec;
        else if (m > t_thumb_start + t_thumb_length)
            mode = kTsScrollbarModePageInc;
        else
            mode = kTsScrollbarModeNone;
    }
    switch (mode)
    {
    case kTsScrollbarModeNone:
        // The dragging state makes mfocus() turn pointer moves into values, measured from the
        // position marked here.
        setstate(true, kTsScrollbarStateDragging);
        markpos = m_thumbpos;
        if (Tscurtheme != nullptr || Tslook == kTsLookMacintosh)
            redrawall();
        break;
    case kTsScrollbarModeBeginning:
        update(0.0, TsM_scrollbar_beginning);
        break;
    case kTsScrollbarModeEnd:
        update(m_endvalue, TsM_scrollbar_end);
        break;
    case kTsScrollbarModeLineDec:
    case kTsScrollbarModeLineInc:
    {
        t_self = gethandle();
        if (t_self == nullptr)
            break;
        // The timer routine is called directly, which makes the first step at once and queues the
        // repeats. Its messages may delete the scrollbar, hence the handle around the redraw.
        timer(TsM_internal, nullptr);
        if (t_self->Exists())
            redrawall();
        t_self->Release();
        break;
    }
    default:
        timer(TsM_internal, nullptr);
        break;
    }
    return true;
}

bool TsScrollbar::mfocus(int32_t p_x, int32_t p_y)
{
    if ((m_flags & kTsObjectFlagVisible) == 0 && !Tsshowinvisibles)
        return false;
    double r = m_endvalue - m_startvalue;
    // Under the browse tool a disabled scrollbar, or one with nothing to scroll, ignores the
    // pointer. Under the editing tools it goes on, so that it can still be handled.
    if (((m_flags & kTsObjectFlagDisabled) != 0 ||
         (Tslook != kTsLookMotif && getstyle() == kTsScrollbarStyleScrollbar && std::fabs(r) == m_thumbsize)) &&
        gettool() == T_BROWSE)
        return false;
    if (getstate(kTsScrollbarStateDragging) == 0)
    {
        // A theme that tracks hover learns the part under the pointer.
        if (Tscurtheme != nullptr && !(Tsdispatcher != nullptr && Tsdispatcher->isdragtarget()) &&
            Tscurtheme->getthemepropbool(kTsWidgetThemePropHover) && Contains(m_rect, p_x, p_y) &&
            getstate(kTsObjectStateSelected | kTsObjectStatePressed) == 0 && isthemed())
        {
            TsWidgetInfo t_info = {};
            getwidgetthemeinfo(t_info);
            uint32_t t_part = Tscurtheme->hittest(t_info, Clamp16(p_x), Clamp16(p_y), m_rect);
            // The part is remembered so that moving about within it causes no redraw.
            if (t_part != m_hover_part)
            {
                m_hover_part = uint8_t(t_part);
                redrawall();
            }
        }
        return TsControl::mfocus(p_x, p_y);
    }
    // With no range there is no value to drag to, but the move still belongs to this scrollbar.
    if (m_startvalue == m_endvalue)
        return true;
    bool t_horizontal = ishorizontal();
    // The part of the range the thumb covers, as in update(), so that the two extreme thumbs below
    // match the positions the value can take.
    double t = getstyle() == kTsScrollbarStyleScale ? 0.0 : std::fmin(std::fabs(r), m_thumbsize);
    // The track is measured by asking for the thumb at both extremes, so dragging follows a
    // theme's geometry as well as the engine's own.
    TsRectangle T0 = compute_thumb(m_startvalue);
    TsRectangle T1 = compute_thumb(m_endvalue > m_startvalue ? m_endvalue - t : m_endvalue + t);
    TsRectangle Tm = compute_thumb(markpos);
    int64_t t_t0_start = t_horizontal ? T0.x : T0.y;
    int64_t t_t1_start = t_horizontal ? T1.x : T1.y, t_t1_length = t_horizontal ? T1.width : T1.height;
    int64_t t_tm_start = t_horizontal ? Tm.x : Tm.y, t_tm_length = t_horizontal ? Tm.width : Tm.height;
    int64_t d = t_horizontal ? int64_t(p_x) - getlastmousex() : int64_t(p_y) - getlastmousey();
    // The drag works on the thumb's centre. With extreme thumbs starting at 16 and 142, each 42
    // long, the lowest centre is 37 and the centre can travel 126.
    int64_t lo = t_t0_start + t_tm_length / 2;
    int64_t t_span = t_t1_start + t_t1_length - t_t0_start - t_tm_length;
    // Keeps the division below defined when the thumb has nowhere to travel.
    if (t_span == 0)
        t_span = 1;
    // The pointer's movement is added to the centre of the marked thumb, so the thumb keeps its
    // place under the pointer and does not jump to it.
    int64_t c = t_tm_start + t_tm_length / 2 + d;
    // A span that comes out negative (a thumb longer than its track) holds
    // the centre at the low end.
    int64_t t_high = t_span > 0 ? lo + t_span : lo;
    c = c < lo ? lo : c > t_high ? t_high : c;
    // Continuing the numbers above with a range of 0 to 100 and a size of 25, a centre at 100
    // gives 75 * 63 / 126 = 37.5.
    double t_offset = (std::fabs(r) - t) * double(c - lo) / double(t_span);
    // In a descending range the offset counts down from the start: 37.5 in 100 to 0 becomes 62.5.
    double t_value = m_endvalue > m_startvalue ? m_startvalue + t_offset : m_startvalue - t_offset;
    update(t_value, TsM_scrollbar_drag);
    return true;
}

void TsScrollbar::munfocus()
{
    if (Tscurtheme != nullptr && m_hover_part != 0 && Tscurtheme->getthemepropbool(kTsWidgetThemePropHover))
    {
        // Cleared before the redraw, so that the theme's request no longer names a part under the
        // pointer.
        m_hover_part = 0;
        redrawall();
    }
    m_hover_part = 0;
    TsControl::munfocus();
}

bool TsScrollbar::mup(uint16_t p_which, bool p_release)
{
    // A release without a tracked press is refused. This also covers one that arrives after
    // timer() has already ended the press.
    if (getstate(kTsObjectStatePressed) == 0)
        return false;
    if (getstate(kTsObjectStateMenuAttached) != 0)
        return TsObject::mup(p_which, p_release);
    setstate(false, kTsObjectStatePressed);
    // A grabbed control ends the grab and sends no mouse message.
    if (getstate(kTsControlStateGrabbed) != 0)
    {
        ungrab(p_which);
        return true;
    }
    uint16_t t_tool = gettool();
    // A release counts as a mouse-up only inside the rectangle and when the caller did not ask for
    // a plain release.
    TsNameRef t_message = !p_release && Contains(m_rect, getlastmousex(), getlastmousey()) ? TsM_mouse_up
                                                                                           : TsM_mouse_release;
    switch (p_which)
    {
    case 1:
        switch (t_tool)
        {
        case T_BROWSE:
            if (getstate(kTsScrollbarStateDragging) != 0)
            {
                setstate(false, kTsScrollbarStateDragging);
                if (Tscurtheme != nullptr || Tslook == kTsLookMacintosh)
                    redrawall();
            }
            else
            {
                uint16_t t_mode = mode;
                // Clearing the mode is what stops the auto-repeat: timer() returns without queuing
                // another call. The old mode is kept for the test below, which redraws a released
                // arrow.
                mode = kTsScrollbarModeNone;
                if (Tscurtheme != nullptr || t_mode == kTsScrollbarModeLineDec || t_mode == kTsScrollbarModeLineInc)
                    redrawall();
            }
            // Sent after the state is cleared, so the handler finds the press already finished.
            sendbutton(t_message, 1);
            break;
        case T_HELP:
            help();
            break;
        case T_POINTER:
        case T_SCROLLBAR:
            end(true, p_release);
            break;
        default:
            return false;
        }
        break;
    case 2:
        // Ends the drag that mdown() starts for button 2 when no handler took the press.
        if (getstate(kTsScrollbarStateDragging) != 0)
        {
            setstate(false, kTsScrollbarStateDragging);
            redrawall();
        }
        sendbutton(t_message, 2);
        break;
    case 3:
        sendbutton(t_message, 3);
        break;
    default:
        break;
    }
    return true;
}

bool TsScrollbar::doubledown(uint16_t p_which)
{
    // The second click of a quick pair is an ordinary press, so fast clicking on an arrow steps
    // with each click.
    if (p_which == 1 && gettool() == T_BROWSE)
        return mdown(1);
    return TsControl::doubledown(p_which);
}

bool TsScrollbar::doubleup(uint16_t p_which)
{
    // Matches doubledown(): the press it passed to mdown() has to be ended by mup().
    if (p_which == 1 && gettool() == T_BROWSE)
        return mup(1, false);
    return TsControl::doubleup(p_which);
}

// [SECTION] Timers and keys

void TsScrollbar::timer(TsNameRef p_name, TsParameter *p_params)
{
    if (TsNameIsEqualTo(p_name, TsM_internal3, kTsUnicodeCompareOptionCaseless))
    {
        if (getstyle() == kTsScrollbarStyleProgress)
        {
            // The pending mark is dropped before the redraw, which leaves the drawing free to see
            // that no timer is waiting.
            m_progress_timer_pending = false;
            redrawall();
        }
        return;
    }
    // The first name comes from mdown() and the second from the timer queued below. They differ
    // only in how long the next wait is.
    bool t_first = TsNameIsEqualTo(p_name, TsM_internal, kTsUnicodeCompareOptionCaseless);
    if (!t_first && !TsNameIsEqualTo(p_name, TsM_internal2, kTsUnicodeCompareOptionCaseless))
    {
        TsControl::timer(p_name, p_params);
        return;
    }
    if (getstate(kTsObjectStatePressed) != 0 && Tsbuttonstate == 0)
    {
        // The release was missed: the press ends here.
        mup(1, false);
        return;
    }
    // Returning before the timer is queued ends the repetition.
    if (mode == kTsScrollbarModeNone)
        return;
    // The next call is queued before the step, since update() runs handlers that may delete this
    // object. The first wait is the longer-lived repeat delay, later ones use the repeat rate.
    TsObjectInputAddTimer(this, TsM_internal2, t_first ? Tsrepeatdelay : Tsrepeatrate);
    // Paging a plain scrollbar keeps one line of the old page in view: a page step of 100 and a
    // line step of 10 move it by 90. A scale moves by the full page step.
    double t_step = getstyle() == kTsScrollbarStyleScale ? m_pageinc : m_pageinc - m_lineinc;
    bool t_horizontal = ishorizontal();
    int32_t t_pointer = t_horizontal ? getlastmousex() : getlastmousey();
    TsObjectHandle *t_self = gethandle();
    if (t_self == nullptr)
        return;
    switch (mode)
    {
    case kTsScrollbarModeLineDec:
        // The line step carries the sign of the range, so subtracting it goes towards the start in
        // a descending range too.
        update(m_thumbpos - m_lineinc, TsM_scrollbar_line_dec);
        break;
    case kTsScrollbarModeLineInc:
        update(m_thumbpos + m_lineinc, TsM_scrollbar_line_inc);
        break;
    case kTsScrollbarModePageDec:
    case kTsScrollbarModePageInc:
    {
        bool t_dec = mode == kTsScrollbarModePageDec;
        update(t_dec ? m_thumbpos - t_step : m_thumbpos + t_step,
               t_dec ? TsM_scrollbar_page_dec : TsM_scrollbar_page_inc);
        if (!t_self->Exists())
            break;
        // Paging stops once the thumb has passed the pointer.
        TsRectangle T = compute_thumb(m_thumbpos);
        int32_t t_start = t_horizontal ? T.x : T.y;
        int32_t t_end = t_start + (t_horizontal ? T.width : T.height);
        // Going back with the pointer at 50, a thumb that lands on 20 to 40 ends before it, so the
        // mode is cleared and the next timer call does nothing.
        if (t_dec ? t_end < t_pointer : t_start > t_pointer)
            mode = kTsScrollbarModeNone;
        break;
    }
    default:
        break;
    }
    // Existence is tested first because the other operands read members. A parent that is a
    // control other than a card then picks up the new position.
    if (t_self->Exists() && m_parent != nullptr && m_parent->gettype() != kTsTypeCard && m_parent->ascontrol() != nullptr)
        m_parent->ascontrol()->readscrollbars();
    t_self->Release();
}

bool TsScrollbar::kdown(TsStringRef p_text, uint32_t p_key)
{
    // The object's own key handling comes first, and a key it takes does not scroll. With messages
    // turned off it is skipped.
    if (getstate(kTsObjectStateNoMessages) == 0 && TsObject::kdown(p_text, p_key))
        return true;
    switch (p_key)
    {
    case kTsKeyHome:
        update(0.0, TsM_scrollbar_beginning);
        break;
    // Both arrow pairs work whatever the orientation is.
    case kTsKeyLeft:
    case kTsKeyUp:
        update(m_thumbpos - m_lineinc, TsM_scrollbar_line_dec);
        break;
    case kTsKeyRight:
    case kTsKeyDown:
        update(m_thumbpos + m_lineinc, TsM_scrollbar_line_inc);
        break;
    case kTsKeyPageUp:
        // The keyboard moves by the whole page step, without the line of overlap that timer()
        // leaves.
        update(m_thumbpos - m_pageinc, TsM_scrollbar_page_dec);
        break;
    case kTsKeyPageDown:
        update(m_thumbpos + m_pageinc, TsM_scrollbar_page_inc);
        break;
    case kTsKeyEnd:
        update(m_endvalue, TsM_scrollbar_end);
        break;
    default:
        // An unknown key is left to the caller, and no mouse-up is sent for it.
        return false;
    }
    // A key that scrolled ends with the same message as a click with button 1, so a script waiting
    // for the mouse-up also learns of keyboard changes.
    sendbutton(TsM_mouse_up, 1);
    return true;
}

// [SECTION] The theme's request

void TsScrollbar::getwidgetthemeinfo(TsWidgetInfo &x_info)
{
    // The base class fills the request first and the fields below replace its answers, so this
    // call has to stay at the top.
    TsControl::getwidgetthemeinfo(x_info);
    x_info.type = getwidgetthemetype();
    x_info.attributes = 0;
    if ((m_flags & kTsScrollbarFlagShowValue) != 0)
        x_info.attributes |= kTsWidgetAttributeTickMarks;
    // A square control is described as horizontal.
    if (m_rect.height > m_rect.width)
        x_info.attributes |= kTsWidgetAttributeVertical;
    bool t_selected = getstate(kTsObjectStateSelected) != 0;
    uint32_t t_state = 0;
    if (issbdisabled())
        t_state |= kTsWidgetStateDisabled;
    // A selected scrollbar is being edited, so it is not shown as pressed.
    if (getstate(kTsObjectStatePressed) != 0 && !t_selected)
        t_state |= kTsWidgetStatePressed;
    if (getstate(kTsObjectStateFocused) != 0)
        t_state |= kTsWidgetStateFocus;
    if (getstate(kTsScrollbarStateThemeHilite) != 0)
        t_state |= kTsWidgetStateHilited;
    // The active part is chosen in order: a drag names the thumb, a held arrow or track names its
    // own part, and otherwise the part under the pointer is used.
    if (getstate(kTsScrollbarStateDragging) != 0)
    {
        x_info.part = kTsWidgetPartThumb;
        t_state |= kTsWidgetStateHover;
    }
    else if (getstate(kTsObjectStatePressed) != 0 && mode != kTsScrollbarModeNone)
    {
        // The subtraction relies on the step modes being numbered one above the matching widget
        // parts, so neither list can be reordered alone.
        x_info.part = mode >= kTsScrollbarModeLineDec ? uint32_t(mode) - 1 : kTsWidgetPartThumb;
        t_state |= kTsWidgetStateHover;
    }
    else
    {
        x_info.part = m_hover_part;
        if (m_hover_part != 0)
            t_state |= kTsWidgetStateHover;
    }
    if (!t_selected && m_hover_part != 0)
        t_state |= kTsWidgetStatePartHover;
    x_info.state = t_state;
    // The order of the six slots is fixed, and compute_thumb() replaces the second one to ask
    // about another value.
    s_theme_values[0] = m_startvalue;
    s_theme_values[1] = m_thumbpos;
    s_theme_values[2] = m_endvalue;
    s_theme_values[3] = m_thumbsize;
    s_theme_values[4] = m_pageinc;
    s_theme_values[5] = m_lineinc;
    x_info.data_kind = kTsWidgetDataScrollbarValues;
    // The request points at the shared array and holds no copy, so its values last until the next
    // scrollbar fills in a request.
    x_info.data = s_theme_values;
}
