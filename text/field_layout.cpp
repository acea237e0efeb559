// A field's layout and scrolling: the text frame and the widths layout
// uses, laying out every paragraph of the current card's text, the text
// extents, horizontal and vertical scrolling within their limits with the
// "scrollbarDrag" message, and the places and thumbs of the field's
// scrollbars.

#include "text/field.h"

#include "objects/names.h"
#include "objects/object_globals.h"
#include "system/system.h"
#include "text/field_geometry.h"
#include "text/paragraph.h"

#include <algorithm>

namespace
{

constexpr uint16_t kLookMotif = 2;
constexpr uint16_t kLookMacintosh = 4;
constexpr uint16_t kLookWindows95 = 5;
// Being resized by one of the four handles.
constexpr uint32_t kStateResizing = 0xF00;

TsFieldFrame FrameOf(const TsField *p_field)
{
    TsFieldFrame t_frame;
    t_frame.rect = p_field->getrect();
    t_frame.flags = p_field->getflags();
    t_frame.border_width = p_field->getborderwidth();
    t_frame.shadow_offset = p_field->getshadowoffset();
    t_frame.scrollbar_width = p_field->getscrollbarwidth();
    TsControl *t_hbar = p_field->gethscrollbar();
    TsControl *t_vbar = p_field->getvscrollbar();
    t_frame.hbar_height = t_hbar != nullptr ? t_hbar->getrect().height : 0;
    t_frame.vbar_width = t_vbar != nullptr ? t_vbar->getrect().width : 0;
    t_frame.left_margin = p_field->getleftmargin();
    t_frame.top_margin = p_field->gettopmargin();
    t_frame.right_margin = p_field->getrightmargin();
    t_frame.bottom_margin = p_field->getbottommargin();
    return t_frame;
}

bool Shows(const TsField *p_field, uint32_t p_flag, uint32_t p_linked_state)
{
    return (p_field->getflags() & p_flag) != 0 || p_field->getstate(p_linked_state) != 0;
}

void ApplyThumb(TsControl *p_bar, const TsFieldThumb &p_thumb, bool p_move_only)
{
    if (p_bar == nullptr)
        return;
    if (p_move_only)
    {
        if (Tsfieldscrollbarhooks.movethumb != nullptr)
            Tsfieldscrollbarhooks.movethumb(p_bar, p_thumb.position);
    }
    else if (Tsfieldscrollbarhooks.setthumb != nullptr)
        Tsfieldscrollbarhooks.setthumb(p_bar, p_thumb.position, p_thumb.size, p_thumb.line, p_thumb.end);
}

} // namespace

// [SECTION] Geometry

TsRectangle TsField::getfrect() const
{
    return TsFieldFrameRect(FrameOf(this));
}

int32_t TsField::getfwidth() const
{
    return TsFieldFrameWidth(FrameOf(this));
}

int32_t TsField::getfheight() const
{
    return TsFieldFrameHeight(FrameOf(this));
}

int32_t TsField::getlayoutwidth() const
{
    return TsFieldFrameLayoutWidth(FrameOf(this));
}

int32_t TsField::getcontentx() const
{
    return int32_t(m_rect.x) + m_border_width - 2 - m_textx + getleftmargin();
}

int32_t TsField::getcontenty() const
{
    return int32_t(m_rect.y) + m_border_width - 6;
}

// [SECTION] Layout

void TsField::do_recompute(bool p_force)
{
    relayout(p_force, false);
}

void TsField::recomputechanged()
{
    relayout(false, true);
}

void TsField::finishcutshortlayout()
{
    if (!m_layout_cut_short || TsSignalsRunIsEnding())
        return;
    m_layout_cut_short = false;
    recomputechanged();
}

void TsField::relayout(bool p_force, bool p_changed_only)
{
    if (getopencount() == 0 || m_paragraphs == nullptr)
        return;
    int32_t t_line_height = geteffectivetextheight();
    int32_t t_width = 0, t_ascent = 0, t_descent = 0;
    // Laying out only changes, the heights are summed in the same walk at
    // the fixed height as it was; a second walk follows when it changes.
    const int32_t t_old_fixed = m_fixedheight;
    int64_t t_height = 0;
    TsParagraph *t_pg = m_paragraphs;
    // A run a signal is ending (a field of a million lines takes seconds)
    // lays out no more: the paragraphs not reached keep their old lines and
    // are marked for layout, which the field's next drawing takes up should
    // the scripts refuse to end.
    bool t_cut_short = false;
    uint32_t t_count = 0;
    do
    {
        if ((++t_count & 1023) == 0 && !t_cut_short && TsSignalsRunIsEnding())
        {
            t_cut_short = true;
            m_layout_cut_short = true;
        }
        // A paragraph laid out again drops its measures; one that was not
        // keeps those of the last pass when only changes are laid out.
        if (!t_cut_short)
            t_pg->layout(p_force);
        else if (p_force)
            t_pg->setneedslayout();
        TsParagraph::Measures &t_m = t_pg->getmeasures();
        if (!p_changed_only || !t_m.valid)
        {
            t_pg->getmaxline(t_m.width, t_m.ascent, t_m.descent);
            t_m.fixed_height = -1;
            t_m.valid = true;
        }
        t_width = std::max(t_width, t_m.width);
        t_ascent = std::max(t_ascent, t_m.ascent);
        t_descent = std::max(t_descent, t_m.descent);
        if (p_changed_only)
        {
            if (t_m.fixed_height != t_old_fixed)
            {
                t_m.height = t_pg->getheight(t_old_fixed);
                t_m.fixed_height = t_old_fixed;
            }
            t_height += t_m.height;
        }
        t_pg = t_pg->next();
    } while (t_pg != m_paragraphs);
    m_textwidth = uint16_t(std::clamp(t_width, 0, 65535));
    m_fixedd = uint16_t(std::clamp(t_descent, 0, 65535));
    if ((m_flags & kTsFieldFlagFixedHeight) != 0)
    {
        m_fixedheight = uint16_t(std::clamp(t_line_height, 0, 65535));
        m_fixeda = uint16_t(std::clamp(t_line_height - t_descent, 0, 65535));
    }
    else
    {
        m_fixedheight = 0;
        m_fixeda = uint16_t(std::clamp(t_ascent, 0, 65535));
    }
    if (!p_changed_only || int32_t(m_fixedheight) != t_old_fixed)
    {
        t_height = 0;
        t_pg = m_paragraphs;
        do
        {
            TsParagraph::Measures &t_m = t_pg->getmeasures();
            if (!p_changed_only || t_m.fixed_height != int32_t(m_fixedheight))
            {
                t_m.height = t_pg->getheight(m_fixedheight);
                t_m.fixed_height = m_fixedheight;
            }
            t_height += t_m.height;
            t_pg = t_pg->next();
        } while (t_pg != m_paragraphs);
    }
    m_textheight = int32_t(std::min<int64_t>(t_height, INT32_MAX));
    resetscrollbars(false);
    if (Tsclickfield == this)
        Tsclickfield = nullptr;
    if (cursorfield == this)
        replacecursor(false, false);
}

void TsField::setrect(const TsRectangle &p_rect)
{
    uint16_t t_old_width = m_rect.width;
    TsControl::setrect(p_rect);
    setsbrects();
    if (cursorfield == this && cursoron)
        replacecursor(false, false);
    if (m_rect.width != t_old_width)
        do_recompute(true);
    if (getstate(kStateResizing) != 0)
        m_recompute = true;
}

// [SECTION] Scrolling

bool TsField::hscroll(int32_t p_delta, bool p_redraw)
{
    int32_t t_old = m_textx;
    TsFieldFrame t_frame = FrameOf(this);
    TsRectangle t_rect = TsFieldScrollRect(t_frame, false, false);
    m_textx = TsFieldClampScroll(int64_t(t_old) + p_delta, TsFieldHScrollLimit(t_frame, m_textwidth, t_rect));
    if (m_textx == t_old)
        return true;
    if (cursorfield == this)
        replacecursor(false, false);
    if (getopencount() != 0 && p_redraw)
        layer_redrawrect(t_rect);
    message_with_args(TsM_scrollbar_drag, m_textx);
    return true;
}

bool TsField::vscroll(int32_t p_delta, bool p_redraw)
{
    int32_t t_old = m_texty;
    TsFieldFrame t_frame = FrameOf(this);
    // A field with the keyboard focus showing its focus border keeps it out
    // of the scrolled area under the Macintosh look.
    bool t_focus_inset = getstate(kTsObjectStateFocused) != 0 &&
                         (getextraflags() & kTsObjectExtraFlagNoFocusBorder) == 0 && Tslook == kLookMacintosh;
    TsRectangle t_rect = TsFieldScrollRect(t_frame, true, t_focus_inset);
    m_texty = TsFieldClampScroll(int64_t(t_old) + p_delta, TsFieldVScrollLimit(t_frame, m_textheight, t_rect));
    if (m_texty == t_old)
        return true;
    int32_t t_change = m_texty - t_old;
    m_topy -= t_change;
    m_focusedy -= t_change;
    m_firsty -= t_change;
    if (cursorfield == this)
        replacecursor(false, false);
    if (getopencount() != 0 && p_redraw)
        layer_redrawrect(t_rect);
    message_with_args(TsM_scrollbar_drag, m_texty);
    return true;
}

void TsField::readscrollbars()
{
    removecursor();
    if (Tsfieldscrollbarhooks.getthumb != nullptr)
    {
        if (m_hscrollbar != nullptr && Shows(this, kTsFieldFlagHScrollbar, kTsFieldStateLinkedHScrollbar))
            hscroll(int32_t(Tsfieldscrollbarhooks.getthumb(m_hscrollbar)) - m_textx, true);
        if (m_vscrollbar != nullptr && Shows(this, kTsFieldFlagVScrollbar, kTsFieldStateLinkedVScrollbar))
            vscroll(int32_t(Tsfieldscrollbarhooks.getthumb(m_vscrollbar)) - m_texty, true);
    }
    // The caret goes back where it was without scrolling to it: that would
    // undo the scroll the bar asked for.
    replacecursor(false, false);
}

void TsField::resetscrollbars(bool p_move)
{
    bool t_h = Shows(this, kTsFieldFlagHScrollbar, kTsFieldStateLinkedHScrollbar);
    bool t_v = Shows(this, kTsFieldFlagVScrollbar, kTsFieldStateLinkedVScrollbar);
    if (!t_h && !t_v)
        return;
    TsRectangle t_frame = getfrect();
    int32_t t_line_height = geteffectivetextheight();
    double t_line = 0;
    if (t_h)
    {
        hscroll(0, true);
        int32_t t_content = std::max(0, getleftmargin() + getrightmargin() + int32_t(m_textwidth) - 8);
        TsFieldThumb t_thumb = TsFieldComputeThumb(t_content, t_frame.width, m_textx, t_line_height, false, 0);
        t_line = t_thumb.line;
        ApplyThumb(m_hscrollbar, t_thumb, p_move);
        if (m_hscrollbar != nullptr && getstate(kTsFieldStateLinkedHScrollbar) != 0)
            m_hscrollbar->layer_redrawall();
    }
    if (t_v)
    {
        vscroll(0, true);
        int64_t t_sum = int64_t(gettopmargin()) + m_textheight + getbottommargin() - 12;
        int32_t t_content = int32_t(std::clamp<int64_t>(t_sum, 0, INT32_MAX));
        TsFieldThumb t_thumb = TsFieldComputeThumb(t_content, t_frame.height, m_texty, t_line_height, true, t_line);
        ApplyThumb(m_vscrollbar, t_thumb, p_move);
        if (m_vscrollbar != nullptr && getstate(kTsFieldStateLinkedVScrollbar) != 0)
            m_vscrollbar->layer_redrawall();
    }
}

void TsField::setsbrects()
{
    for (int t_pass = 0; t_pass < 2; t_pass++)
    {
        bool t_vertical = t_pass == 1;
        TsControl *t_bar = t_vertical ? m_vscrollbar : m_hscrollbar;
        if ((m_flags & (t_vertical ? kTsFieldFlagVScrollbar : kTsFieldFlagHScrollbar)) == 0 || t_bar == nullptr)
            continue;
        if (Tsfieldscrollbarhooks.setborderwidth != nullptr)
            Tsfieldscrollbarhooks.setborderwidth(t_bar, Tslook == kLookWindows95 ? 0 : 2);
        // The standard widths follow a bar that has the other standard
        // thickness.
        uint16_t t_thickness = t_vertical ? t_bar->getrect().width : t_bar->getrect().height;
        if ((m_scrollbarwidth == 16 || m_scrollbarwidth == 20) && (t_thickness == 16 || t_thickness == 20))
            m_scrollbarwidth = t_thickness;
        t_bar->setrect(TsFieldScrollbarRect(FrameOf(this), t_vertical));
    }
    resetscrollbars(false);
}

