// A field's pointer events on its own scrollbars: the pointer over a bar
// or while one is pressed goes to that bar, and presses, releases and
// double clicks on a bar are the bar's, the field reading the scroll back
// from its thumb. Everything else is what every control does.

#include "text/field.h"

#include "objects/object_globals.h"
#include "objects/stack.h"

namespace
{

uint32_t ToolFor(TsControl *p_control)
{
    TsStack *t_stack = TsStackFromObject(p_control->getstack());
    return t_stack != nullptr ? t_stack->gettool(p_control) : uint32_t(T_BROWSE);
}

} // namespace

bool TsField::mfocus(int32_t p_x, int32_t p_y)
{
    if (((m_flags & kTsObjectFlagVisible) == 0 && !Tsshowinvisibles) ||
        ((m_flags & kTsObjectFlagDisabled) != 0 && ToolFor(this) == T_BROWSE) ||
        getstate(kTsFieldStateImporting) != 0)
        return false;
    if (sbfocus(p_x, p_y, m_hscrollbar, m_vscrollbar))
        return true;
    return TsControl::mfocus(p_x, p_y);
}

void TsField::munfocus()
{
    if (selectingfield == this)
        selectingfield = nullptr;
    setstate(false, kTsControlStateHScrollbar | kTsControlStateVScrollbar);
    extendwords = false;
    extend = false;
    TsControl::munfocus();
}

bool TsField::mdown(uint16_t p_which)
{
    if (ToolFor(this) == T_BROWSE && sbdown(p_which, m_hscrollbar, m_vscrollbar))
        return true;
    return TsControl::mdown(p_which);
}

bool TsField::mup(uint16_t p_which, bool p_release)
{
    if (ToolFor(this) == T_BROWSE && sbup(p_which, m_hscrollbar, m_vscrollbar))
        return true;
    return TsControl::mup(p_which, p_release);
}

bool TsField::doubledown(uint16_t p_which)
{
    if (ToolFor(this) == T_BROWSE && sbdoubledown(p_which, m_hscrollbar, m_vscrollbar))
        return true;
    return TsControl::doubledown(p_which);
}

bool TsField::doubleup(uint16_t p_which)
{
    if (ToolFor(this) == T_BROWSE && sbdoubleup(p_which, m_hscrollbar, m_vscrollbar))
        return true;
    return TsControl::doubleup(p_which);
}
