// The least form of the field's geometry, layout, scrolling, drawing,
// pointer, keys and selection: the text frame is the rectangle inside the
// border, layout sums the paragraphs' heights, scrolling and the pointer
// and keys do what every control does, drawing shows the control's frame.

#include "text/field.h"

#include "objects/card_data.h"
#include "text/paragraph.h"

TsRectangle TsField::getfrect() const
{
    int32_t x = m_rect.x, y = m_rect.y, w = m_rect.width, h = m_rect.height;
    if (m_border_width != 0)
    {
        x += m_border_width;
        y += m_border_width;
        w -= 2 * m_border_width;
        h -= 2 * m_border_width;
    }
    if ((m_flags & kTsObjectFlagShadow) != 0)
    {
        int32_t t_offset = uint16_t(int16_t(m_shadow_offset));
        if (w > t_offset && h > t_offset)
        {
            w -= t_offset;
            h -= t_offset;
        }
    }
    if ((m_flags & kTsFieldFlagHScrollbar) != 0 && m_hscrollbar != nullptr && h > m_scrollbarwidth)
        h += 1 - int32_t(m_hscrollbar->getrect().height);
    if ((m_flags & kTsFieldFlagVScrollbar) != 0 && m_vscrollbar != nullptr && w > m_scrollbarwidth)
        w += 1 - int32_t(m_vscrollbar->getrect().width);
    TsRectangle t_rect;
    t_rect.x = int16_t(x);
    t_rect.y = int16_t(y);
    t_rect.width = uint16_t(w < 0 ? 0 : w);
    t_rect.height = uint16_t(h < 0 ? 0 : h);
    return t_rect;
}

int32_t TsField::getfwidth() const
{
    int32_t w = m_rect.width;
    if (m_border_width != 0)
        w += 4 - 2 * m_border_width;
    if ((m_flags & kTsObjectFlagShadow) != 0)
        w -= m_shadow_offset;
    if ((m_flags & kTsFieldFlagVScrollbar) != 0 && m_vscrollbar != nullptr)
        w -= m_vscrollbar->getrect().width;
    return w < 1 || w > 65534 ? 0 : w;
}

int32_t TsField::getfheight() const
{
    int32_t h = m_rect.height;
    if (m_border_width != 0)
        h -= 2 * m_border_width;
    if ((m_flags & kTsObjectFlagShadow) != 0)
        h -= m_shadow_offset;
    if ((m_flags & kTsFieldFlagHScrollbar) != 0 && m_hscrollbar != nullptr)
        h -= m_hscrollbar->getrect().height;
    return h < 1 || h > 65534 ? 0 : h;
}

int32_t TsField::getlayoutwidth() const
{
    int32_t t_width = getfwidth() - m_left_margin - m_right_margin;
    return t_width < 1 ? 1 : t_width;
}

int32_t TsField::getcontentx() const
{
    return m_rect.x + m_border_width - 2 - m_textx + m_left_margin;
}

int32_t TsField::getcontenty() const
{
    return m_rect.y + m_border_width - 6;
}

void TsField::do_recompute(bool p_force)
{
    if (m_open_count == 0 || m_paragraphs == nullptr)
        return;
    int32_t t_height = 0;
    int32_t t_width = 0;
    TsParagraph *t_pg = m_paragraphs;
    do
    {
        t_pg->layout(p_force);
        t_height += t_pg->getheight(m_fixedheight);
        int32_t t_pg_width = t_pg->getwidth();
        if (t_pg_width > t_width)
            t_width = t_pg_width;
        t_pg = t_pg->next();
    } while (t_pg != m_paragraphs);
    m_textheight = t_height;
    m_textwidth = uint16_t(t_width > 0xFFFF ? 0xFFFF : t_width);
}

void TsField::setrect(const TsRectangle &p_rect)
{
    bool t_width_changed = p_rect.width != m_rect.width;
    m_rect = p_rect;
    if (t_width_changed)
        do_recompute(true);
}

bool TsField::hscroll(int32_t p_delta, bool)
{
    m_textx += p_delta;
    if (m_textx < 0)
        m_textx = 0;
    return true;
}

bool TsField::vscroll(int32_t p_delta, bool)
{
    m_texty += p_delta;
    if (m_texty < 0)
        m_texty = 0;
    return true;
}

void TsField::readscrollbars() {}

void TsField::resetscrollbars(bool) {}

void TsField::setsbrects() {}

void TsField::draw(TsContext *p_context, const TsRectangle &p_dirty, bool, bool)
{
    drawframe(p_context, p_dirty);
}

void TsField::kfocus()
{
    TsControl::kfocus();
}

void TsField::kunfocus()
{
    TsControl::kunfocus();
}

bool TsField::kdown(TsStringRef p_text, uint32_t p_key)
{
    return TsControl::kdown(p_text, p_key);
}

bool TsField::mfocus(int32_t p_x, int32_t p_y)
{
    return TsControl::mfocus(p_x, p_y);
}

void TsField::munfocus()
{
    TsControl::munfocus();
}

void TsField::mdrag()
{
    TsControl::mdrag();
}

bool TsField::mdown(uint16_t p_which)
{
    return TsControl::mdown(p_which);
}

bool TsField::mup(uint16_t p_which, bool p_release)
{
    return TsControl::mup(p_which, p_release);
}

bool TsField::doubledown(uint16_t p_which)
{
    return TsControl::doubledown(p_which);
}

bool TsField::doubleup(uint16_t p_which)
{
    return TsControl::doubleup(p_which);
}

void TsField::timer(TsNameRef p_name, TsParameter *p_params)
{
    TsControl::timer(p_name, p_params);
}

void TsField::undo(Ustruct *p_undo)
{
    TsControl::undo(p_undo);
}

void TsField::unselect(bool, bool) {}
