// A field as the list of a menu: made one by setupmenu (its flags, line
// height, margins and text, and the menu-list state that lets keys reach it
// without the focus), and the pick it gives as the item of a menu stack:
// its selected text and its hilited line.

#include "text/field.h"

#include "objects/object.h"
#include "script/exec_context.h"

void TsField::setupmenu(TsStringRef p_text, uint16_t p_line_height, bool p_scrollbar)
{
    // Nothing but these.
    m_flags = kTsFieldFlagAutoArm | kTsFieldFlagListBehavior | kTsFieldFlagSharedText | kTsFieldFlagLockText |
              kTsFieldFlagFixedHeight | kTsFieldFlagDontWrapBit | kTsObjectFlagTraversalOn | kTsObjectFlagVisible |
              kTsObjectFlag3D | kTsObjectFlagOpaque | kTsObjectFlagShowBorder;
    if (p_scrollbar)
    {
        TsExecContext t_ctxt;
        SetVScrollbar(t_ctxt, true);
    }
    settextheight(p_line_height);
    m_top_margin = 6;
    m_bottom_margin = 6;
    setborderwidth(0);
    settext(0, p_text != nullptr ? p_text : kTsEmptyString, false);
    m_state |= kTsFieldStateMenuList;
}

bool TsField::getmenupick(bool p_by_key, TsStringRef &r_pick, uint16_t &r_line)
{
    (void)p_by_key;
    TsStringRef t_text = nullptr;
    selectedtext(t_text);
    r_pick = t_text != nullptr ? t_text : TsValueRetain(kTsEmptyString);
    int32_t t_line = hilitedline();
    r_line = uint16_t(t_line < 0 ? 0 : t_line > UINT16_MAX ? UINT16_MAX : t_line);
    return true;
}
