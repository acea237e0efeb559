// A field as the entry of a combo box: the button holds it, and it takes
// the button's id and name, so that what the entry hears goes on to the
// button's script.

#include "text/field.h"

#include "objects/object_globals.h"
#include "text/font.h"

namespace
{
// The look whose entry sits lower and further in.
constexpr uint16_t kTsEntryLookWindows95 = 5;
} // namespace

void TsField::setupentry(TsObject *p_button, TsStringRef p_text)
{
    setparent(p_button);
    setid(p_button->getid());
    setname(p_button->getname() != nullptr ? p_button->getname() : kTsEmptyName);
    m_border_width = 0;
    if (Tslook == kTsEntryLookWindows95)
    {
        TsFont *t_font = p_button->fetchfont();
        int32_t t_ascent = t_font != nullptr ? TsFontGetAscent(t_font) : 0;
        m_top_margin = t_ascent <= 10 ? 9 : 5;
        m_left_margin = 4;
    }
    else
        m_top_margin = 6;
    m_flags = kTsFieldFlagSharedText | kTsFieldFlagFixedHeight | kTsFieldFlagDontWrapBit | kTsFieldFlagAutoTab |
              kTsObjectFlagTraversalOn | kTsObjectFlagVisible | kTsObjectFlag3D | kTsObjectFlagOpaque |
              kTsObjectFlagShowBorder;
    settext(0, p_text != nullptr ? p_text : kTsEmptyString, false);
}
