// Object creation for the create command. A new control is a copy of a
// fresh control of its kind, attached to the current card or a group the
// way a pasted one is: it gets the stack's next id, joins the card's layers
// and hears "new<kind>".

#include "interface/exec_interface_objects.h"

#include "objects/control.h"
#include "objects/card.h"
#include "objects/control_kinds.h"
#include "objects/group.h"
#include "objects/stack.h"
#include "script/error_codes.h"

// The default stack when it is one, else null.
static TsStack *TsInterfaceGetDefaultStackObject()
{
    if (Tsdefaultstackptr == nullptr || Tsdefaultstackptr->gettype() != kTsObjectTypeStack)
        return nullptr;
    return static_cast<TsStack *>(Tsdefaultstackptr);
}

// A fresh, unattached control of [p_type]; null for kinds not made here.
static TsControl *TsInterfaceCreateControlOfType(uint32_t p_type)
{
    switch (p_type)
    {
    case kTsObjectTypeBackground:
    case kTsObjectTypeGroup:
        return new TsGroup();
    case kTsObjectTypeButton:
    case kTsObjectTypeField:
    case kTsObjectTypeImage:
    case kTsObjectTypeScrollbar:
    case kTsObjectTypeGraphic:
    case kTsObjectTypeEPS:
    case kTsObjectTypePlayer:
        return TsControlCreateForType(p_type);
    default:
        return nullptr;
    }
}

// Fails the statement with an unnumbered execution error whose hint is
// [p_what]: the object kinds that have no template to copy yet.
static void TsInterfaceThrowNotSupported(TsExecContext &ctxt, const char *p_what)
{
    TsAutoStringRef t_hint;
    if (TsStringCreateWithCString(p_what, t_hint.Out()))
        ctxt.LegacyThrow(kTsExecErrorUnnumbered, t_hint);
    else
        ctxt.LegacyThrow(kTsExecErrorUnnumbered);
}

void TsInterfaceExecCreateStack(TsExecContext &ctxt, TsObject *p_owner, TsStringRef p_name, bool p_invisible,
                                bool p_with_group)
{
    TsInterfaceThrowNotSupported(ctxt, "create stack: not supported");
}

void TsInterfaceExecCreateStackWithGroup(TsExecContext &ctxt, TsObject *p_group, TsStringRef p_name, bool p_invisible)
{
    TsInterfaceExecCreateStack(ctxt, p_group, p_name, p_invisible, true);
}

void TsInterfaceExecCreateScriptOnlyStack(TsExecContext &ctxt, TsStringRef p_name)
{
    TsInterfaceThrowNotSupported(ctxt, "create script only stack: not supported");
}

void TsInterfaceExecCreateCard(TsExecContext &ctxt, TsStringRef p_name, bool p_invisible)
{
    TsStack *t_stack = TsInterfaceGetDefaultStackObject();
    if (t_stack != nullptr && t_stack->islocked())
    {
        ctxt.LegacyThrow(kTsExecErrorCreateLocked);
        return;
    }
    TsInterfaceThrowNotSupported(ctxt, "create card: not supported");
}

void TsInterfaceExecCreateControl(TsExecContext &ctxt, TsStringRef p_name, uint32_t p_type, TsObject *p_group,
                                  bool p_invisible)
{
    TsStack *t_stack = TsInterfaceGetDefaultStackObject();
    if (t_stack == nullptr)
        return;
    if (t_stack->islocked())
    {
        ctxt.LegacyThrow(kTsExecErrorCreateLocked);
        return;
    }
    TsObject *t_parent = p_group != nullptr ? p_group : static_cast<TsObject *>(t_stack->getcurcard());
    if (t_parent == nullptr)
        return;

    TsControl *t_template = TsInterfaceCreateControlOfType(p_type);
    if (t_template == nullptr)
    {
        // A menu goes into the menu bar group, which does not exist here.
        if (p_type == kTsCreateTypeMenu)
            TsInterfaceThrowNotSupported(ctxt, "create menu: not supported");
        return;
    }
    t_template->setparent(t_parent);
    TsControl *t_control = t_template->clone(true, kTsAttachPositionCenter, p_invisible);
    delete t_template;
    if (t_control == nullptr)
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    if (p_name != nullptr)
        t_control->SetName(ctxt, p_name);
    TsAutoStringRef t_id;
    t_control->GetLongId(ctxt, t_id.Out());
    if (t_id.Get() != nullptr)
        ctxt.SetItToValue(t_id);
}
