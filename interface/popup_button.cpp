// popup button: a button's menu opened as a pop-up at the pointer, or at a
// point of the card.

#include "interface/exec_interface_navigation.h"

#include "controls/button.h"
#include "objects/object_globals.h"
#include "script/error_codes.h"
#include "script/exec_context.h"

void TsInterfaceExecPopupButton(TsExecContext &ctxt, TsObject *p_object, const TsPoint *p_at)
{
    if (p_object == nullptr || p_object->gettype() != kTsObjectTypeButton)
    {
        ctxt.LegacyThrow(kTsExecErrorSubwindowButton);
        return;
    }
    TsButton *t_button = static_cast<TsButton *>(p_object);
    if (Tsmousestackptr == nullptr)
    {
        ctxt.LegacyThrow(kTsExecErrorSubwindowButton);
        return;
    }
    if (p_at != nullptr)
    {
        Tsmousex = p_at->x;
        Tsmousey = p_at->y;
    }
    // The menu opens where the pointer is, as the button last saw it.
    t_button->setlastmouse(Tsmousex, Tsmousey);
    if (t_button->getmenumode() != kTsButtonMenuPopup)
        t_button->SetMenuMode(ctxt, kTsButtonMenuPopup);
    if (t_button->findmenu(false))
        t_button->openmenu(false);
}
