// Enable, disable, hilite and unhilite of an object: the object's disabled
// or hilite property set for its own part, as a script's set would.

#include "interface/exec_interface_objects.h"

#include "objects/object.h"
#include "script/property_codes.h"

// Sets the boolean property [p_which] of [p_object] to [p_value] for part 0;
// a refusal leaves the setter's error.
static void TsInterfaceSetObjectFlag(TsExecContext &ctxt, TsObject *p_object, uint32_t p_which, bool p_value)
{
    TsExecValue t_value = {};
    t_value.type = kTsExecValueTypeBool;
    t_value.bool_value = p_value;
    if (!p_object->setprop(ctxt, 0, p_which, kTsEmptyName, false, t_value) && !ctxt.HasError())
        ctxt.SetExecStat(ES_ERROR);
}

void TsInterfaceExecEnableObject(TsExecContext &ctxt, TsObject *p_object)
{
    TsInterfaceSetObjectFlag(ctxt, p_object, kTsPropertyDisabled, false);
}

void TsInterfaceExecDisableObject(TsExecContext &ctxt, TsObject *p_object)
{
    TsInterfaceSetObjectFlag(ctxt, p_object, kTsPropertyDisabled, true);
}

void TsInterfaceExecHiliteObject(TsExecContext &ctxt, TsObject *p_object)
{
    TsInterfaceSetObjectFlag(ctxt, p_object, kTsPropertyHilite, true);
}

void TsInterfaceExecUnhiliteObject(TsExecContext &ctxt, TsObject *p_object)
{
    TsInterfaceSetObjectFlag(ctxt, p_object, kTsPropertyHilite, false);
}
