// Text selections of buttons: all of a combo box's text is its entry's
// text, selected there; any other text of a button selects the menu line
// that holds it.

#include "interface/exec_interface_editing.h"

#include "controls/button.h"
#include "script/error_codes.h"
#include "script/exec_context.h"
#include "text/field.h"

namespace
{
// Open, or a template (id 0).
bool Selectable(TsObject *p_object)
{
    return p_object->getopencount() != 0 || p_object->getid() == 0;
}
} // namespace

// [p_start] counts only when [p_whole] is false; a null or an object that is no button is ignored
// without an error.
void TsInterfaceExecSelectTextOfButton(TsExecContext &ctxt, TsObject *p_button, bool p_whole, uindex_t p_start)
{
    TsButton *t_button = dynamic_cast<TsButton *>(p_button);
    if (t_button == nullptr)
        return;
    if (!Selectable(t_button))
    {
        ctxt.LegacyThrow(kTsExecErrorSelectNotOpen);
        return;
    }
    TsStringRef t_menu = t_button->getmenustring();
    if (p_whole)
    {
        TsField *t_entry = t_button->getentry();
        if (t_entry != nullptr)
        {
            // The entry is a field with its own open count and id, so the button's test does not
            // cover it.
            if (!Selectable(t_entry))
            {
                ctxt.LegacyThrow(kTsExecErrorSelectNotOpen);
                return;
            }
            TsStringRef t_text = nullptr;
            if (!TsInterfaceEvalFieldSelectableText(ctxt, t_entry, t_text))
                return;
            // Only the length is needed, so the text is released before the selection is made.
            uindex_t t_length = TsStringGetLength(t_text);
            TsValueRelease(t_text);
            TsInterfaceExecSelectTextOfField(ctxt, t_entry, 0, t_length);
            return;
        }
        if (t_menu != nullptr && !TsStringIsEmpty(t_menu))
            t_button->setmenuhistory(1);
        return;
    }
    if (t_menu == nullptr)
        return;
    uindex_t t_length = TsStringGetLength(t_menu);
    uint32_t t_line = 1;
    for (uindex_t i = 0; i < p_start && i < t_length; i++)
        if (TsStringGetCharAtIndex(t_menu, i) == '\n')
            t_line++;
    t_button->setmenuhistory(t_line);
}

TsStringRef TsInterfaceEvalButtonSelectableText(TsObject *p_button)
{
    TsButton *t_button = dynamic_cast<TsButton *>(p_button);
    TsStringRef t_menu = t_button != nullptr ? t_button->getmenustring() : nullptr;
    // The caller gets its own reference to release; no button or no menu string gives the empty
    // string, not null.
    return TsValueRetain(t_menu != nullptr ? t_menu : kTsEmptyString);
}
