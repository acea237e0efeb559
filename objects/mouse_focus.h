// What a change of an object's place or visibility asks of the pointer:
// whether the object lies on the card under the pointer, and whether it
// holds that card's mouse focus, so that the card can look for the
// pointer's control again after the change and send enter and leave
// messages.

#ifndef TS_OBJECTS_MOUSE_FOCUS_H
#define TS_OBJECTS_MOUSE_FOCUS_H

#include "objects/card.h"
#include "objects/object_globals.h"
#include "objects/stack.h"

// The current card of the stack under the pointer when [p_object] is a
// control open on that stack (its rectangle is in that card's
// coordinates, as the pointer's is); null otherwise.
inline TsCard *TsObjectMouseCard(TsObject *p_object)
{
    if (p_object->gettype() < kTsObjectTypeGroup || p_object->getopencount() == 0 || Tsmousestackptr == nullptr ||
        p_object->getstack() != Tsmousestackptr)
        return nullptr;
    TsStack *t_stack = TsStackFromObject(Tsmousestackptr);
    return t_stack != nullptr ? t_stack->getcurcard() : nullptr;
}

// Whether [p_card]'s mouse-focused control is [p_object] or lies inside it
// (walking up through the groups to the card).
inline bool TsObjectHoldsMouseFocus(TsObject *p_object, TsCard *p_card)
{
    for (TsObject *t_object = p_card->getmfocused(); t_object != nullptr && t_object->gettype() != kTsObjectTypeCard;
         t_object = t_object->getparent())
        if (t_object == p_object)
            return true;
    return false;
}

#endif
