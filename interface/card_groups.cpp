// Taking a background group off a card: the group leaves the card's layers
// but stays among the stack's controls, so every other card that shows it
// keeps it.

#include "interface/exec_interface_objects.h"

#include "objects/card.h"
#include "objects/group.h"
#include "script/error_codes.h"

void TsInterfaceExecRemoveGroupFromCard(TsExecContext &ctxt, TsObject *p_group, TsObject *p_card)
{
    if (p_group == nullptr || p_group->gettype() != kTsObjectTypeGroup || p_card == nullptr ||
        p_card->gettype() != kTsObjectTypeCard)
        return;
    TsObject *t_owner = p_group->getparent();
    if (t_owner != nullptr && t_owner->gettype() == kTsObjectTypeGroup)
    {
        ctxt.LegacyThrow(kTsExecErrorRemoveNestedGroup);
        return;
    }
    static_cast<TsCard *>(p_card)->removecontrol(static_cast<TsGroup *>(p_group), true);
}
