// A combo box's entry: a copy of the template field that the open button
// holds over its text area. Typing goes to it, its text is the button's
// label, and what it hears passes on to the button.

#include "controls/button.h"

#include "controls/theme.h"
#include "objects/card.h"
#include "objects/object_globals.h"
#include "objects/stack.h"
#include "objects/templates.h"
#include "objects/undo_list.h"
#include "script/exec_context.h"
#include "text/field.h"

#include <climits>

namespace
{
// The engine's Macintosh look, without a widget theme: its arrow box keeps
// a gap from the text.
bool EntryEngineMac()
{
    return Tslook == 4 && Tscurtheme == nullptr;
}

bool Inside(const TsRectangle &p_rect, int32_t p_x, int32_t p_y)
{
    return p_x >= p_rect.x && p_x < p_rect.x + int32_t(p_rect.width) && p_y >= p_rect.y &&
           p_y < p_rect.y + int32_t(p_rect.height);
}
} // namespace

void TsButton::createentry()
{
    if (m_entry != nullptr || m_open_count == 0 || Tstemplatefield == nullptr)
        return;
    TsField *t_entry = dynamic_cast<TsField *>(Tstemplatefield->clone(false, 0, false));
    if (t_entry == nullptr)
        return;
    t_entry->setextraflag((m_extra_flags & kTsObjectExtraFlagCantSelect) != 0, kTsObjectExtraFlagCantSelect);
    t_entry->setupentry(this, m_label != nullptr ? m_label : kTsEmptyString);
    m_entry = t_entry;
    t_entry->open();
    setrect(m_rect);
}

void TsButton::getentrytext()
{
    if (m_entry == nullptr)
        return;
    TsStringRef t_text = nullptr;
    if (m_entry->exportasplaintext(0, 0, INT32_MAX, t_text))
    {
        if (m_label != nullptr)
            TsValueRelease(m_label);
        m_label = t_text;
    }
    m_flags |= kTsButtonFlagHasLabel;
}

void TsButton::deleteentry()
{
    if (m_entry == nullptr)
        return;
    getentrytext();
    TsField *t_entry = m_entry;
    // The entry lets go of the keyboard focus and the selection before it
    // goes.
    if (t_entry->getstate(kTsObjectStateFocused) != 0)
        t_entry->kunfocus();
    if (Tsactivefield == t_entry)
    {
        t_entry->unselect(true, true);
        if (Tsactivefield == t_entry)
            Tsactivefield = nullptr;
    }
    if (m_entry != t_entry)
        return;
    m_entry = nullptr;
    while (t_entry->getopencount() != 0)
        t_entry->close();
    // What is running on the entry's behalf may still hold it: it is freed
    // from the deletion queue, held by nothing.
    t_entry->scheduledelete();
    t_entry->setparent(nullptr);
}

bool TsButton::inentry() const
{
    return m_entry != nullptr && Inside(m_entry->getrect(), m_last_mouse_x, m_last_mouse_y);
}

void TsButton::setrect(const TsRectangle &p_rect)
{
    m_rect = p_rect;
    if (m_entry == nullptr)
        return;
    TsRectangle t_rect = p_rect;
    if (TsThemeSupports(kTsWidgetTypeComboBox))
    {
        TsWidgetInfo t_info = {};
        t_info.type = kTsWidgetTypeComboBox;
        getwidgetthemeinfo(t_info);
        t_info.part = kTsWidgetPartComboText;
        TsRectangle t_area = p_rect;
        Tscurtheme->getwidgetrect(t_info, kTsWidgetMetricPartRect, p_rect, t_area);
        t_info.type = kTsWidgetTypeComboBoxTextFrame;
        Tscurtheme->getwidgetrect(t_info, kTsWidgetMetricContentRect, t_area, t_rect);
    }
    else
    {
        int32_t t_bw = m_border_width;
        int32_t t_height = int32_t(p_rect.height) - 2 * t_bw;
        if (t_height < 0)
            t_height = 0;
        int32_t t_width = int32_t(p_rect.width) - 2 * t_bw - t_height;
        if (EntryEngineMac())
            t_width -= 5;
        t_rect = TsRectangle{int16_t(p_rect.x + t_bw), int16_t(p_rect.y + t_bw), uint16_t(t_width > 0 ? t_width : 0),
                             uint16_t(t_height)};
    }
    m_entry->setrect(t_rect);
}

bool TsButton::kfocusset(TsControl *p_control)
{
    return p_control == this || (m_entry != nullptr && p_control == m_entry);
}

// [SECTION] Setters the entry follows

void TsButton::SetTextFont(TsExecContext &ctxt, TsStringRef p_font)
{
    TsControl::SetTextFont(ctxt, p_font);
    if (!ctxt.HasError() && m_entry != nullptr)
        m_entry->SetTextFont(ctxt, p_font);
}

void TsButton::SetTextSize(TsExecContext &ctxt, uint32_t *p_size)
{
    TsControl::SetTextSize(ctxt, p_size);
    if (!ctxt.HasError() && m_entry != nullptr)
        m_entry->SetTextSize(ctxt, p_size);
}

void TsButton::SetTextStyle(TsExecContext &ctxt, const TsInterfaceTextStyle &p_style)
{
    TsControl::SetTextStyle(ctxt, p_style);
    if (!ctxt.HasError() && m_entry != nullptr)
        m_entry->SetTextStyle(ctxt, p_style);
}

void TsButton::SetTextHeight(TsExecContext &ctxt, uint32_t *p_height)
{
    TsControl::SetTextHeight(ctxt, p_height);
    if (!ctxt.HasError() && m_entry != nullptr)
        m_entry->SetTextHeight(ctxt, p_height);
}

void TsButton::SetCantSelect(TsExecContext &ctxt, bool p_value)
{
    if (m_entry != nullptr)
        m_entry->SetCantSelect(ctxt, p_value);
    TsControl::SetCantSelect(ctxt, p_value);
}

void TsButton::SetMargins(TsExecContext &ctxt, const TsInterfaceMargins &p_margins)
{
    TsControl::SetMargins(ctxt, p_margins);
    if (!ctxt.HasError() && m_entry != nullptr)
        m_entry->SetMargins(ctxt, p_margins);
}
