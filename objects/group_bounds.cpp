// A group's geometry: the bounds of its children (minrect), the rectangle
// of a group that follows its children, grown for its label and
// scrollbars, or kept for a group that clips them; the inner rectangle the
// children are seen in, the scrollbars' places, the two scroll offsets and
// the group's own rectangle setter.

#include "objects/group.h"

#include "objects/hooks.h"
#include "objects/names.h"
#include "objects/rings.h"
#include "objects/object_globals.h"
#include "script/geometry.h"

#include <algorithm>

// Keeps three things in step: the rectangles of a group's children, the rectangle that bounds them
// (minrect) and the two scroll offsets. A child whose geometry changes calls resizeparent, which
// runs computeminrect on its group; that in turn calls resizeparent for the group itself, so a
// change climbs through nested groups until one keeps its rectangle or has its updates locked.
// Scrolling moves the children and minrect together, because resetscrollbars works the offset of a
// direction with a scrollbar out again from where minrect lies against the inner rectangle. Code
// that assigns the group's rectangle must therefore place the scrollbars afterwards, as setrect
// and computeminrect do through setsbrects.
TsObjectFontMetricsHook Tsobjectfontmetricshook = nullptr;

// The state bit of a group whose resizeControl is being sent.
constexpr uint32_t kTsGroupStateResizing = 0x10000;
// The state bits of a control moved or resized with the pointer tool.
constexpr uint32_t kTsGroupStateDragged = 0xF80;
// These are the bits above without 0x80. setrect takes any of them as a resize, in which the
// children stay put.
constexpr uint32_t kTsGroupStateSizing = 0xF00;

// The ascent and descent of the group's font.
static void TsGroupFontMetrics(TsGroup *p_group, int32_t &r_ascent, int32_t &r_descent)
{
    if (Tsobjectfontmetricshook != nullptr)
    {
        Tsobjectfontmetricshook(p_group, r_ascent, r_descent);
        return;
    }
    // A font the platform cannot give is laid out by its size alone.
    int32_t t_size = p_group->gettextsize();
    // Text size 14 gives an ascent of 13 and a descent of 14 / 7 + 1 = 3, so a label 16 pixels
    // high.
    r_ascent = t_size - 1;
    r_descent = t_size / 7 + 1;
}

static TsRectangle TsGroupMakeRect(int32_t p_x, int32_t p_y, int32_t p_width, int32_t p_height)
{
    // Callers calculate in 32 bits, but a rectangle stores 16-bit fields. Clamping before the
    // casts keeps a width of -4, as from borders wider than the group, at 0; the bare cast would
    // make it 65532.
    auto t_clamp = [](int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; };
    return TsRectangle{int16_t(t_clamp(p_x, INT16_MIN, INT16_MAX)), int16_t(t_clamp(p_y, INT16_MIN, INT16_MAX)),
                       uint16_t(t_clamp(p_width, 0, UINT16_MAX)), uint16_t(t_clamp(p_height, 0, UINT16_MAX))};
}

static bool TsGroupRectsEqual(const TsRectangle &p_a, const TsRectangle &p_b)
{
    return p_a.x == p_b.x && p_a.y == p_b.y && p_a.width == p_b.width && p_a.height == p_b.height;
}

// Moves every child of [p_group] by ([p_dx], [p_dy]); a child that reports
// property changes is marked changed when [p_mark].
static void TsGroupMoveChildren(TsControl *p_children, int32_t p_dx, int32_t p_dy, bool p_mark)
{
    if (p_children == nullptr)
        return;
    TsControl *t_child = p_children;
    do
    {
        const TsRectangle &t_rect = t_child->getrect();
        // setrect is virtual, so a child that is itself a group carries its own children along
        // with it.
        t_child->setrect(TsGroupMakeRect(t_rect.x + p_dx, t_rect.y + p_dy, t_rect.width, t_rect.height));
        if (p_mark)
            t_child->markpropertychange(kTsObjectAuxFlagChanged);
        t_child = TsRingNext(t_child);
    } while (t_child != p_children);
}

// Answers true when the parent group redrew itself whole, so the caller need not redraw. It does
// nothing for a control whose parent is no group, or while that group locks updates.
bool TsControl::resizeparent()
{
    TsGroup *t_group = TsGroupFromObject(m_parent);
    if (t_group == nullptr || t_group->getlockupdates())
        return false;
    bool t_changed = t_group->computeminrect(getstate(kTsGroupStateDragged) != 0);
    if (t_changed)
        t_group->markpropertychange(kTsObjectAuxFlagChanged);
    return t_changed;
}

// Works in three steps: measure the children, fit the group's rectangle to them or keep it, then
// tell the layer and the enclosing group what changed. Both old rectangles are saved first because
// the last step compares against them.
bool TsGroup::computeminrect(bool p_scrolling)
{
    TsRectangle t_old_rect = m_rect;
    TsRectangle t_old_min = m_minrect;
    bool t_border = (m_flags & kTsObjectFlagShowBorder) != 0;

    if ((m_flags & kTsGroupFlagBoundingRect) == 0)
    {
        // Zero width stands for no visible child found yet, so the first visible child replaces
        // this placeholder instead of being united with it. A fixed bounding rectangle skips the
        // measuring and keeps minrect as it is.
        m_minrect = TsGroupMakeRect(m_rect.x + m_left_margin, m_rect.y + m_top_margin, 0, 0);
        if (m_controls != nullptr)
        {
            TsControl *t_child = m_controls;
            do
            {
                if ((t_child->getflags() & kTsObjectFlagVisible) != 0)
                    m_minrect = m_minrect.width == 0 ? t_child->getrect() : TsU_union_rect(m_minrect, t_child->getrect());
                t_child = TsRingNext(t_child);
            } while (t_child != m_controls);
        }
        // The margins, and then a shown border, are added on both sides. A child at x 20 that is
        // 100 wide, with margins of 4 and a border of 2, gives x 16 and width 108, then x 14 and
        // width 112.
        m_minrect = TsGroupMakeRect(m_minrect.x - m_left_margin, m_minrect.y - m_top_margin,
                                    m_minrect.width + m_left_margin + m_right_margin,
                                    m_minrect.height + m_top_margin + m_bottom_margin);
        if (t_border)
            m_minrect = TsGroupMakeRect(m_minrect.x - m_border_width, m_minrect.y - m_border_width,
                                        m_minrect.width + 2 * m_border_width, m_minrect.height + 2 * m_border_width);
    }

    if ((m_flags & kTsObjectFlagLockLocation) != 0 || m_clipstorect)
    {
        // Here the group keeps its own rectangle, and the content is adjusted to it instead.
        boundcontrols();
        if (p_scrolling && (m_flags & kTsGroupFlagBoundingRect) != 0)
        {
            // Towards a pointer that is outside: half the distance a step
            // (an arithmetic shift, so -3 gives -2).
            TsRectangle t_inner = getgrect();
            // The shift rounds down, so the two sides differ: one pixel past the left edge scrolls
            // by -1, while one pixel past x + width gives 1 >> 1 = 0 and does not scroll.
            int32_t t_x = m_last_mouse_x, t_y = m_last_mouse_y;
            if (t_x < t_inner.x)
                hscroll((t_x - t_inner.x) >> 1, false);
            else if (t_x > t_inner.x + t_inner.width)
                hscroll((t_x - t_inner.x - t_inner.width) >> 1, false);
            if (t_y < t_inner.y)
                vscroll((t_y - t_inner.y) >> 1, false);
            else if (t_y > t_inner.y + t_inner.height)
                vscroll((t_y - t_inner.y - t_inner.height) >> 1, false);
        }
        // minrect may have been measured anew or scrolled above, so the offsets and thumbs are
        // derived from it again.
        resetscrollbars(false);
    }
    else
    {
        int32_t t_x = m_minrect.x, t_y = m_minrect.y, t_w = m_minrect.width, t_h = m_minrect.height;
        if ((m_flags & kTsGroupFlagShowName) != 0)
        {
            int32_t t_ascent, t_descent;
            TsGroupFontMetrics(this, t_ascent, t_descent);
            // Room for the label is added above the children, less the border width. With ascent
            // 13, descent 3 and border 2 the group starts 14 pixels higher and is 14 taller, so
            // its bottom edge stays in place.
            int32_t t_grow = t_ascent + t_descent - m_border_width;
            t_y -= t_grow;
            t_h += t_grow;
        }
        if ((m_flags & kTsGroupFlagHScrollbar) != 0)
            t_h += m_scrollbarwidth;
        if ((m_flags & kTsGroupFlagVScrollbar) != 0)
            t_w += m_scrollbarwidth;
        m_rect = TsGroupMakeRect(t_x, t_y, t_w, t_h);
        // The rectangle now fits the content, so there is nothing scrolled away. The bars are
        // placed from m_rect and must wait until it is assigned.
        m_hscrollpos = m_vscrollpos = 0;
        setsbrects();
    }

    // The layer is given old minus new: content whose left edge goes from 0 to -10 is reported as
    // +10.
    if (layer_isscrolling() && (m_minrect.x != t_old_min.x || m_minrect.y != t_old_min.y))
        layer_contentoriginchanged(int16_t(t_old_min.x - m_minrect.x), int16_t(t_old_min.y - m_minrect.y));

    if (TsGroupRectsEqual(m_rect, t_old_rect))
    {
        // The size of the content shows in the thumbs, so a group with scrollbars is redrawn even
        // though its own rectangle stayed the same. Enclosing groups are not affected and the
        // climb ends here.
        if ((m_flags & (kTsGroupFlagHScrollbar | kTsGroupFlagVScrollbar)) != 0 && !TsGroupRectsEqual(m_minrect, t_old_min))
            layer_redrawall();
        return false;
    }

    // Dragging inside: an enclosing group computes with the scrolling flag too.
    uint32_t t_saved_state = m_state;
    // resizeparent takes the scrolling flag from the state bits and not from an argument, so the
    // flag is passed upwards through this bit.
    if (p_scrolling)
        m_state |= kTsControlStateMoving;
    bool t_parent_changed = resizeparent();
    // Restores the moving bit alone; other state bits that changed during the call keep their new
    // values.
    m_state = (m_state & ~kTsControlStateMoving) | (t_saved_state & kTsControlStateMoving);
    // The enclosing group has redrawn itself whole, this group included.
    if (t_parent_changed)
        return true;

    if (layer_isscrolling())
    {
        // A scrolling layer keeps its content, so just the strips between the union and the
        // overlap are marked dirty. Growing from x 0..100 to 0..120 leaves a strip 20 wide at the
        // right.
        TsRectangle t_union = TsU_union_rect(t_old_rect, m_rect);
        TsRectangle t_inter = TsU_intersect_rect(t_old_rect, m_rect);
        int32_t t_ul = t_union.x, t_ut = t_union.y, t_ur = t_union.x + t_union.width, t_ub = t_union.y + t_union.height;
        int32_t t_il = t_inter.x, t_it = t_inter.y, t_ir = t_inter.x + t_inter.width, t_ib = t_inter.y + t_inter.height;
        if (t_inter.width == 0 || t_inter.height == 0)
        {
            // No overlap: the whole union is new.
            t_il = t_ir = t_ul;
            t_it = t_ib = t_ut;
        }
        if (t_il > t_ul)
            layer_dirtycontentrect(TsGroupMakeRect(t_ul, t_ut, t_il - t_ul, t_union.height), false);
        if (t_ur > t_ir)
            layer_dirtycontentrect(TsGroupMakeRect(t_ir, m_rect.y, t_ur - t_ir, t_union.height), false);
        if (t_it > t_ut)
            layer_dirtycontentrect(TsGroupMakeRect(t_ul, t_ut, t_union.width, t_it - t_ut), false);
        if (t_ub > t_ib)
            layer_dirtycontentrect(TsGroupMakeRect(t_ul, t_ib, t_union.width, t_ub - t_ib), false);
        // No full redraw was asked for, so the result is false and the caller still redraws what
        // it changed.
        layer_rectchanged(t_old_rect, false);
        return false;
    }
    layer_rectchanged(t_old_rect, true);
    return true;
}

// Takes the label's ascent, the scrollbars and the border off the group's rectangle. A height of
// 100 with ascent 13, a horizontal bar of 16 and a border of 2 leaves 100 - 13 - 16 - 4 = 67,
// starting 15 pixels down. A group too small for these parts gets a size of 0.
TsRectangle TsGroup::getgrect()
{
    int32_t t_x = m_rect.x, t_y = m_rect.y, t_w = m_rect.width, t_h = m_rect.height;
    if ((m_flags & kTsGroupFlagShowName) != 0)
    {
        int32_t t_ascent, t_descent;
        TsGroupFontMetrics(this, t_ascent, t_descent);
        t_y += t_ascent;
        t_h -= t_ascent;
    }
    if ((m_flags & kTsGroupFlagHScrollbar) != 0)
        t_h -= m_scrollbarwidth;
    if ((m_flags & kTsGroupFlagVScrollbar) != 0)
        t_w -= m_scrollbarwidth;
    if ((m_flags & kTsObjectFlagShowBorder) != 0)
    {
        t_x += m_border_width;
        t_y += m_border_width;
        t_w -= 2 * m_border_width;
        t_h -= 2 * m_border_width;
    }
    return TsGroupMakeRect(t_x, t_y, t_w, t_h);
}

// Overwrites minrect even when the bounding rectangle is fixed, and neither lays out the group nor
// redraws it. Without a visible child minrect is left empty at the corner inside the margins.
void TsGroup::computecrect()
{
    m_minrect = TsGroupMakeRect(m_rect.x + m_left_margin, m_rect.y + m_top_margin, 0, 0);
    if (m_controls == nullptr)
        return;
    TsControl *t_child = m_controls;
    do
    {
        if ((t_child->getflags() & kTsObjectFlagVisible) != 0)
            m_minrect = m_minrect.width == 0 ? t_child->getrect() : TsU_union_rect(m_minrect, t_child->getrect());
        t_child = TsRingNext(t_child);
    } while (t_child != m_controls);
}

void TsGroup::setsbrects()
{
    int32_t t_x = m_rect.x, t_y = m_rect.y, t_w = m_rect.width, t_h = m_rect.height;
    if ((m_flags & kTsObjectFlagShowBorder) != 0)
    {
        t_x += m_border_width;
        t_y += m_border_width;
        t_w -= 2 * m_border_width;
        t_h -= 2 * m_border_width;
    }
    if ((m_flags & kTsGroupFlagShowName) != 0)
    {
        int32_t t_ascent, t_descent;
        TsGroupFontMetrics(this, t_ascent, t_descent);
        // The bars start half the label's height down: 8 pixels for ascent 13 and descent 3.
        int32_t t_shift = (t_ascent + t_descent) / 2;
        t_y += t_shift;
        t_h -= t_shift;
    }
    // In an area 200 wide with bars of 16, the horizontal bar is 200 - 16 + 1 = 185 wide and ends
    // on the column where the vertical one begins.
    bool t_h_bar = (m_flags & kTsGroupFlagHScrollbar) != 0, t_v_bar = (m_flags & kTsGroupFlagVScrollbar) != 0;
    // With both, the two overlap by one pixel at the corner.
    if (t_h_bar && m_hscrollbar != nullptr)
        m_hscrollbar->setrect(TsGroupMakeRect(t_x, t_y + t_h - m_scrollbarwidth,
                                              t_v_bar ? t_w - m_scrollbarwidth + 1 : t_w, m_scrollbarwidth));
    if (t_v_bar && m_vscrollbar != nullptr)
        m_vscrollbar->setrect(TsGroupMakeRect(t_x + t_w - m_scrollbarwidth, t_y, m_scrollbarwidth,
                                              t_h_bar ? t_h - m_scrollbarwidth + 1 : t_h));
    // The thumbs depend on the inner rectangle, which may have changed along with the bars'
    // places.
    resetscrollbars(false);
}

void TsGroup::resetscrollbars(bool p_move)
{
    if ((m_flags & (kTsGroupFlagHScrollbar | kTsGroupFlagVScrollbar)) == 0)
        return;
    TsRectangle t_inner = getgrect();
    // computeminrect includes a shown border in minrect, so the border is added back here before
    // the two are compared.
    if ((m_flags & kTsObjectFlagShowBorder) != 0)
        t_inner = TsGroupMakeRect(t_inner.x - m_border_width, t_inner.y - m_border_width,
                                  t_inner.width + 2 * m_border_width, t_inner.height + 2 * m_border_width);
    double t_line = m_text_height != 0 ? m_text_height : 8;
    // With the move flag the thumb only moves; otherwise it is set with its
    // size, the line step and the end of the scrolled range.
    auto t_thumb = [&](TsControl *p_bar, int32_t p_position, int32_t p_size, int64_t p_reach) {
        // A missing bar or hook leaves out just the thumb; the group's own offset is still updated
        // below.
        if (p_bar == nullptr)
            return;
        if (p_move)
        {
            if (Tsgroupscrollbarhooks.movethumb != nullptr)
                Tsgroupscrollbarhooks.movethumb(p_bar, p_position);
        }
        else if (Tsgroupscrollbarhooks.setthumb != nullptr)
            Tsgroupscrollbarhooks.setthumb(p_bar, p_position, p_size, t_line,
                                           double(p_position) + double(std::max<int64_t>(p_size, p_reach)));
    };
    if ((m_flags & kTsGroupFlagHScrollbar) != 0)
    {
        // With the inner x at 20 and minrect at -30 the offset is 50. For a view 100 wide and
        // content 300 wide the reach is -30 + 300 - 20 = 250, so the range ends at 50 + 250 = 300.
        // Content that starts right of the view counts as offset 0.
        m_hscrollpos = std::max<int32_t>(0, t_inner.x - m_minrect.x);
        t_thumb(m_hscrollbar, m_hscrollpos, t_inner.width, int64_t(m_minrect.x) + m_minrect.width - t_inner.x);
    }
    if ((m_flags & kTsGroupFlagVScrollbar) != 0)
    {
        m_vscrollpos = std::max<int32_t>(0, t_inner.y - m_minrect.y);
            t_thumb(m_vscrollbar, m_vscrollpos, t_inner.height, int64_t(m_minrect.y) + m_minrect.height - t_inner.y);
    }
}

void TsGroup::readscrollbars()
{
    if (Tsgroupscrollbarhooks.getthumb == nullptr)
        return;
    // The thumb's position becomes a delta from the current offset: a thumb at 70 with an offset
    // of 50 scrolls by 20. hscroll and vscroll then clamp it like any other scroll.
    if ((m_flags & kTsGroupFlagHScrollbar) != 0 && m_hscrollbar != nullptr)
        hscroll(int32_t(Tsgroupscrollbarhooks.getthumb(m_hscrollbar)) - m_hscrollpos, true);
    if ((m_flags & kTsGroupFlagVScrollbar) != 0 && m_vscrollbar != nullptr)
        vscroll(int32_t(Tsgroupscrollbarhooks.getthumb(m_vscrollbar)) - m_vscrollpos, true);
}

// The new scroll position after [p_delta], clamped unless the direction is
// unbounded without a scrollbar.
static int32_t TsGroupClampScroll(int32_t p_position, bool p_unbounded, int32_t p_content, int32_t p_inner)
{
    // An unbounded direction may go past either end of the content, negative positions included.
    if (p_unbounded)
        return p_position;
    if (p_position < 0 || p_content < p_inner)
        return 0;
    // Content of 300 in a view of 100 stops at 200, where its far edge meets the view's.
    return std::min(p_position, p_content - p_inner);
}

bool TsGroup::hscroll(int32_t p_delta, bool p_redraw)
{
    int32_t t_old = m_hscrollpos;
    // A scrollbar overrides unbounded scrolling, so a direction that has one is clamped in any
    // case.
    bool t_unbounded = (m_flags & kTsGroupFlagUnboundedHScroll) != 0 && (m_flags & kTsGroupFlagHScrollbar) == 0;
    m_hscrollpos = TsGroupClampScroll(int32_t(int64_t(m_hscrollpos) + p_delta), t_unbounded, m_minrect.width,
                                      getgrect().width);
    // This is the distance left after clamping, which may be shorter than the one asked for.
    // Scrolling against an end gives 0, and then nothing moves and no message is sent.
    int32_t t_d = m_hscrollpos - t_old;
    if (t_d == 0)
        return true;
    // Children move against the offset: from 50 to 70 they go 20 to the left. They are not marked
    // changed, since scrolling alters the view and not the layout.
    TsGroupMoveChildren(m_controls, -t_d, 0, false);
    // minrect has to follow the children, or resetscrollbars would derive the old offset from it.
    m_minrect = TsGroupMakeRect(m_minrect.x - t_d, m_minrect.y, m_minrect.width, m_minrect.height);
    if (m_open_count != 0)
    {
        if (p_redraw)
            layer_scrolled();
        // Sent for an open group even when the caller asked for no redraw.
        message_with_args(TsM_scrollbar_drag, m_hscrollpos);
    }
    return true;
}

bool TsGroup::vscroll(int32_t p_delta, bool p_redraw)
{
    int32_t t_old = m_vscrollpos;
    bool t_unbounded = (m_flags & kTsGroupFlagUnboundedVScroll) != 0 && (m_flags & kTsGroupFlagVScrollbar) == 0;
    // The view's height already excludes the label and the horizontal bar, so showing either
    // lengthens the vertical range.
    m_vscrollpos = TsGroupClampScroll(int32_t(int64_t(m_vscrollpos) + p_delta), t_unbounded, m_minrect.height,
                                      getgrect().height);
    int32_t t_d = m_vscrollpos - t_old;
    if (t_d == 0)
        return true;
    // As in hscroll, the children and minrect move by the same clamped distance.
    TsGroupMoveChildren(m_controls, 0, -t_d, false);
    m_minrect = TsGroupMakeRect(m_minrect.x, m_minrect.y - t_d, m_minrect.width, m_minrect.height);
    if (m_open_count != 0)
    {
        if (p_redraw)
            layer_scrolled();
        message_with_args(TsM_scrollbar_drag, m_vscrollpos);
    }
    return true;
}

void TsGroup::boundcontrols()
{
    if ((m_flags & (kTsGroupFlagHScrollbar | kTsGroupFlagVScrollbar)) == 0 || (m_flags & kTsGroupFlagBoundingRect) != 0)
        return;
    // Just a gap before the content counts: minrect at x 30 in a group at x 20 gives 10, while
    // content that starts further left gives 0 and stays scrolled.
    int32_t t_dx = std::max<int32_t>(0, m_minrect.x - m_rect.x);
    int32_t t_dy = std::max<int32_t>(0, m_minrect.y - m_rect.y);
    if (t_dx == 0 && t_dy == 0)
        return;
    // Unlike scrolling, this marks the children as changed.
    TsGroupMoveChildren(m_controls, -t_dx, -t_dy, true);
    m_minrect = TsGroupMakeRect(m_minrect.x - t_dx, m_minrect.y - t_dy, m_minrect.width, m_minrect.height);
}

void TsGroup::setrect(const TsRectangle &p_rect)
{
    TsRectangle t_old = m_rect;
    // Decides at the end whether resizeControl is sent; a plain move sends nothing.
    bool t_same_size = p_rect.width == t_old.width && p_rect.height == t_old.height;
    if (m_controls == nullptr)
    {
        m_rect = p_rect;
        setsbrects();
    }
    else if (getstate(kTsGroupStateSizing) != 0 ||
             (p_rect.x + p_rect.width == t_old.x + t_old.width && p_rect.y + p_rect.height == t_old.y + t_old.height))
    {
        // The children stay where they are; the view moves over them.
        if ((m_flags & (kTsGroupFlagHScrollbar | kTsGroupFlagVScrollbar)) != 0)
        {
            m_hscrollpos += t_old.x - p_rect.x;
            m_vscrollpos += t_old.y - p_rect.y;
        }
        m_rect = p_rect;
        setsbrects();
        boundcontrols();
    }
    else
    {
        // Nothing is redrawn and no message is sent meanwhile.
        uint32_t t_open = m_open_count;
        // hscroll and vscroll test this count before they redraw or send a message. Every path
        // through this branch must reach the line that restores it.
        m_open_count = 0;
        int32_t t_h = m_hscrollpos, t_v = m_vscrollpos;
        // Scrolling back to 0 while the old rectangle still applies puts the children at their
        // unscrolled places, so the move below is a plain shift.
        hscroll(-m_hscrollpos, false);
        vscroll(-m_vscrollpos, false);
        int32_t t_dx = p_rect.x - t_old.x, t_dy = p_rect.y - t_old.y;
        TsGroupMoveChildren(m_controls, t_dx, t_dy, true);
        m_minrect = TsGroupMakeRect(m_minrect.x + t_dx, m_minrect.y + t_dy, m_minrect.width, m_minrect.height);
        m_rect = p_rect;
        setsbrects();
        // The saved offsets are applied against the new size and may come out smaller: 200 in
        // content of 300 becomes 150 when the view grows from 100 to 150.
        hscroll(t_h, false);
        vscroll(t_v, false);
        // setsbrects set the thumbs while the offsets were 0, so they are set once more for the
        // restored ones.
        resetscrollbars(false);
        // Has to be restored before the test below, which would otherwise take the group for a
        // closed one.
        m_open_count = t_open;
    }

    // A group being built or read (not open) sends nothing.
    if (t_same_size || getstate(kTsGroupStateResizing) != 0 || m_open_count == 0)
        return;
    // The bit keeps a resize made by the handler from sending it again.
    m_state |= kTsGroupStateResizing;
    // Sent last, when the rectangle, children and scrollbars are all in place for a handler that
    // reads them.
    conditionalmessage(kTsHandlerBitResizeControl, TsM_resize_control);
    m_state &= ~kTsGroupStateResizing;
}
