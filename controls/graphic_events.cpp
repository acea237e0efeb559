// How a graphic answers the pointer: moves, presses and releases go to the
// points of a graphic being drawn, then to its edit tool's handles, then
// become mouseMove, mouseDown, mouseUp and mouseRelease as for any control
// (under the graphic and pointer tools its edit-mode move or resize).

#include "controls/graphic.h"

#include "objects/input_events.h"
#include "objects/names.h"
#include "objects/object_globals.h"
#include "objects/stack.h"
#include "script/geometry.h"
#include "script/tools.h"

static uint32_t TsGraphicToolFor(TsGraphic *p_graphic)
{
    TsStack *t_stack = TsStackFromObject(p_graphic->getstack());
    return t_stack != nullptr ? t_stack->gettool(p_graphic) : uint32_t(T_BROWSE);
}

bool TsGraphic::mfocus(int32_t p_x, int32_t p_y)
{
    if ((m_flags & kTsObjectFlagVisible) == 0 && !Tsshowinvisibles)
        return false;
    if ((m_flags & kTsObjectFlagDisabled) != 0 && TsGraphicToolFor(this) == T_BROWSE)
        return false;
    // The outline of a shape being moved or sized is made again.
    if (getstate(kTsControlStateMoving | kTsControlStateSizeLeft | kTsControlStateSizeRight | kTsControlStateSizeTop |
                 kTsControlStateSizeBottom) != 0 &&
        getstyle() != kTsGraphicStyleRectangle)
        delpoints();
    if (createpoints_mfocus(p_x, p_y))
        return true;
    if (m_edit_tool != nullptr && m_edit_tool->mfocus(p_x, p_y))
    {
        setlastmouse(int16_t(p_x), int16_t(p_y));
        return true;
    }
    return TsControl::mfocus(p_x, p_y);
}

bool TsGraphic::mdown(uint16_t p_which)
{
    if (createpoints_mdown())
        return true;
    if (getstate(kTsObjectStatePressed) != 0)
        return false;
    if (getstate(kTsObjectStateMenuAttached) != 0)
        return TsObject::mdown(p_which);
    setstate(true, kTsObjectStatePressed);
    if (p_which != 1)
    {
        TsObjectSendButton(this, TsM_mouse_down, p_which);
        return true;
    }
    switch (TsGraphicToolFor(this))
    {
    case T_BROWSE:
        // A handler that takes the press keeps it from the handles.
        if (TsObjectSendButton(this, TsM_mouse_down, 1) != ES_NORMAL && m_edit_tool != nullptr)
            m_edit_tool->mdown(m_last_mouse_x, m_last_mouse_y, 1);
        return true;
    case T_GRAPHIC:
    case T_POINTER:
        // Without the handles taking it, the press moves or resizes.
        if (m_edit_tool == nullptr || !m_edit_tool->mdown(m_last_mouse_x, m_last_mouse_y, 1))
            start(true);
        return true;
    case T_HELP:
        return true;
    default:
        setstate(false, kTsObjectStatePressed);
        return false;
    }
}

bool TsGraphic::mup(uint16_t p_which, bool p_release)
{
    // A polygon being drawn gains its vertices on presses.
    if (getstate(kTsGraphicStateCreatingPoints) != 0 && getstyle() == kTsGraphicStylePolygon)
        return true;
    if (getstate(kTsObjectStatePressed) == 0)
        return false;
    if (getstate(kTsObjectStateMenuAttached) != 0)
        return TsObject::mup(p_which, p_release);
    setstate(false, kTsObjectStatePressed | kTsGraphicStateCreatingPoints);
    createpoints_finish();
    if (getstate(kTsControlStateGrabbed) != 0)
    {
        ungrab(p_which);
        return true;
    }
    bool t_inside = !p_release && TsU_point_in_rect(m_rect, m_last_mouse_x, m_last_mouse_y);
    TsNameRef t_message = t_inside ? TsM_mouse_up : TsM_mouse_release;
    if (p_which != 1)
    {
        TsObjectSendButton(this, t_message, p_which);
        return true;
    }
    switch (TsGraphicToolFor(this))
    {
    case T_BROWSE:
        if (m_edit_tool != nullptr)
            m_edit_tool->mup(m_last_mouse_x, m_last_mouse_y, 1);
        TsObjectSendButton(this, t_message, 1);
        return true;
    case T_GRAPHIC:
    case T_POINTER:
        if (m_edit_tool != nullptr)
            m_edit_tool->mup(m_last_mouse_x, m_last_mouse_y, 1);
        end(true, p_release);
        return true;
    case T_HELP:
        help();
        return true;
    default:
        return false;
    }
}

bool TsGraphic::doubleup(uint16_t p_which)
{
    if (createpoints_doubleup())
        return true;
    return TsControl::doubleup(p_which);
}
