// Placing a background group on a card and editing a background: the
// checks the commands make before the stack rearranges its rings.

#include "interface/exec_interface_objects.h"

#include "objects/card.h"
#include "objects/group.h"
#include "objects/object_globals.h"
#include "objects/stack.h"
#include "script/error_codes.h"
#include "script/exec_context.h"

// Puts a group on another card of its stack, and opens or closes group editing on a stack. Placing
// and starting check their operands before changing anything: an object of the wrong kind is
// ignored without a word, while a refused request is thrown through the context. Starting refuses
// a locked stack; stopping makes no such test and falls back on the default stack when the group
// leads to none.
void TsInterfaceExecPlaceGroupOnCard(TsExecContext &ctxt, TsObject *p_group, TsObject *p_card)
{
    if (p_group == nullptr || p_group->gettype() != kTsObjectTypeGroup || p_card == nullptr ||
        p_card->gettype() != kTsObjectTypeCard)
        return;
    TsGroup *t_group = static_cast<TsGroup *>(p_group);
    TsCard *t_card = static_cast<TsCard *>(p_card);
    TsObject *t_owner = t_group->getparent();
    if (t_owner == nullptr ||
        (t_owner->gettype() != kTsObjectTypeCard && t_owner->gettype() != kTsObjectTypeStack))
    {
        ctxt.LegacyThrow(kTsExecErrorPlaceNotGroup);
        return;
    }
    // A group stays within its own stack, and a card that already counts this group's id is
    // refused too, so the same group is not added to one card twice. Both cases give the same
    // error.
    if (t_group->getstack() != t_card->getstack() || t_card->countme(t_group->getid(), false))
    {
        ctxt.LegacyThrow(kTsExecErrorPlaceAlready);
        return;
    }
    if (!t_group->isshared())
        t_group->setflag(false, kTsGroupFlagGroupOnly);
    t_group->setflag(true, kTsGroupFlagShared);
    t_card->newcontrol(t_group);
}

void TsInterfaceExecStartEditingGroup(TsExecContext &ctxt, TsObject *p_group)
{
    if (p_group == nullptr || p_group->gettype() != kTsObjectTypeGroup)
        return;
    TsStack *t_stack = TsStackFromObject(p_group->getstack());
    if (t_stack == nullptr)
        return;
    if (t_stack->islocked())
    {
        ctxt.LegacyThrow(kTsExecErrorStartEditingLocked);
        return;
    }
    t_stack->startedit(static_cast<TsGroup *>(p_group));
}

void TsInterfaceExecStopEditingGroup(TsExecContext &ctxt, TsObject *p_group)
{
    TsStack *t_stack = p_group != nullptr ? TsStackFromObject(p_group->getstack()) : nullptr;
    if (t_stack == nullptr)
    {
        TsInterfaceExecStopEditingDefaultStack(ctxt);
        return;
    }
    t_stack->stopedit();
}

void TsInterfaceExecStopEditingDefaultStack(TsExecContext &)
{
    TsStack *t_stack = TsStackFromObject(Tsdefaultstackptr);
    if (t_stack != nullptr)
        t_stack->stopedit();
}
