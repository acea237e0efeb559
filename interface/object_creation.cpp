// Object creation and cloning for the create and clone commands. A new
// object is a copy of the template of its kind (objects/templates.h), so
// the template's properties become its defaults; a control is attached to
// the current card or a group the way a pasted one is: it gets the stack's
// next id, joins the card's layers and hears "new<kind>". Each operation
// leaves the new object's long id in "it".

#include "interface/exec_interface_objects.h"

#include "controls/button.h"

#include "objects/card.h"
#include "objects/control.h"
#include "objects/control_kinds.h"
#include "objects/group.h"
#include "objects/names.h"
#include "objects/object_globals.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "objects/templates.h"
#include "script/error_codes.h"
#include "script/exec_context.h"
#include "script/property_codes.h"

// The default stack when it is one, else null.
static TsStack *TsInterfaceGetDefaultStackObject()
{
    if (Tsdefaultstackptr == nullptr || Tsdefaultstackptr->gettype() != kTsObjectTypeStack)
        return nullptr;
    return static_cast<TsStack *>(Tsdefaultstackptr);
}

// Names [p_object] [p_name] when one is given, then puts its long id into
// "it".
static void TsInterfaceFinishNewObject(TsExecContext &ctxt, TsObject *p_object, TsStringRef p_name)
{
    if (p_name != nullptr)
        p_object->SetName(ctxt, p_name);
    TsAutoStringRef t_id;
    p_object->GetLongId(ctxt, t_id.Out());
    if (t_id.Get() != nullptr)
        ctxt.SetItToValue(t_id);
}

// [SECTION] Create

void TsInterfaceExecCreateStack(TsExecContext &ctxt, TsObject *p_owner, TsStringRef p_name, bool p_invisible,
                                bool p_with_group)
{
    if (Tstemplatestack == nullptr)
        return;
    TsObject *t_old_default = Tsdefaultstackptr;
    bool t_template_visible = (Tstemplatestack->getflags() & kTsObjectFlagVisible) != 0;
    if (p_invisible)
        Tstemplatestack->setflag(false, kTsObjectFlagVisible);
    TsStack *t_stack = Tstemplatestack->clone();
    Tstemplatestack->setflag(t_template_visible, kTsObjectFlagVisible);
    if (t_stack == nullptr || !t_stack->ensurecard())
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    Tsdefaultstackptr = t_stack;

    if (p_with_group && p_owner != nullptr && p_owner->gettype() == kTsObjectTypeGroup)
    {
        // The stack takes the size of the group's stack and a copy of the
        // group on its card.
        TsGroup *t_group = static_cast<TsGroup *>(p_owner);
        TsObject *t_group_stack = t_group->getstack();
        if (t_group_stack != nullptr)
            t_stack->setrectangle(t_group_stack->getrect());
        TsControl *t_copy = t_group->clone(false, 0, false);
        if (t_copy != nullptr)
        {
            t_copy->setparent(t_stack->getcurcard());
            t_copy->setid(0);
            t_copy->attach(0, false);
        }
    }
    else if (p_owner != nullptr)
    {
        // A stack given as the owner makes the new stack its substack.
        TsStringRef t_owner_name = nullptr;
        p_owner->GetName(ctxt, t_owner_name);
        bool t_set = !ctxt.HasError() && t_owner_name != nullptr;
        if (t_set)
        {
            // The setter takes the name's reference.
            TsExecValue t_value = {};
            t_value.type = kTsExecValueTypeStringRef;
            t_value.stringref_value = t_owner_name;
            t_set = t_stack->setprop(ctxt, 0, kTsPropertyMainStack, kTsEmptyName, false, t_value) &&
                    !ctxt.HasError();
        }
        else
            TsValueRelease(t_owner_name);
        if (!t_set)
        {
            ctxt.SetExecStat(ES_NORMAL);
            Tsdefaultstackptr = t_old_default;
            if (t_stack->del())
                t_stack->scheduledelete();
            ctxt.LegacyThrow(kTsExecErrorTargetObject);
            return;
        }
    }

    Tsdefaultstackptr = t_old_default;
    TsInterfaceFinishNewObject(ctxt, t_stack, p_name);
}

void TsInterfaceExecCreateStackWithGroup(TsExecContext &ctxt, TsObject *p_group, TsStringRef p_name, bool p_invisible)
{
    TsInterfaceExecCreateStack(ctxt, p_group, p_name, p_invisible, true);
}

void TsInterfaceExecCreateScriptOnlyStack(TsExecContext &ctxt, TsStringRef p_name)
{
    TsStack *t_stack = new TsStack();
    if (t_stack == nullptr)
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    if (TsStackDispatcher.appendstack != nullptr)
        TsStackDispatcher.appendstack(t_stack);
    t_stack->setparent(TsStackDispatcher.gethome != nullptr ? TsStackDispatcher.gethome() : nullptr);
    t_stack->message(TsM_new_stack);
    t_stack->setflag(false, kTsObjectFlagVisible);
    t_stack->setasscriptonly(kTsEmptyString);
    TsInterfaceFinishNewObject(ctxt, t_stack, p_name);
}

void TsInterfaceExecCreateCard(TsExecContext &ctxt, TsStringRef p_name, bool p_invisible)
{
    (void)p_invisible; // a card is never hidden
    TsStack *t_stack = TsInterfaceGetDefaultStackObject();
    if (t_stack == nullptr || Tstemplatecard == nullptr)
        return;
    if (t_stack->islocked())
    {
        ctxt.LegacyThrow(kTsExecErrorCreateLocked);
        return;
    }
    // The copy shows the backgrounds of the current card and goes after it.
    TsCard *t_card = Tstemplatecard->clone(true, false);
    if (t_card == nullptr)
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    TsInterfaceFinishNewObject(ctxt, t_card, p_name);
}

void TsInterfaceExecCreateControlGetObject(uint32_t p_type, TsObject *&x_container, TsControl *&r_template)
{
    r_template = nullptr;
    switch (p_type)
    {
    case kTsObjectTypeBackground:
    case kTsObjectTypeGroup:
        r_template = Tstemplategroup;
        break;
    case kTsObjectTypeButton:
        r_template = Tstemplatebutton;
        break;
    case kTsCreateTypeMenu:
        // A menu is a button of the menu bar group, whatever container was
        // named.
        r_template = Tstemplatebutton;
        x_container = Tsmenubar != nullptr ? Tsmenubar : Tsdefaultmenubar;
        break;
    case kTsObjectTypeScrollbar:
        r_template = Tstemplatescrollbar;
        break;
    case kTsObjectTypePlayer:
        r_template = Tstemplateplayer;
        break;
    case kTsObjectTypeImage:
        r_template = Tstemplateimage;
        break;
    case kTsObjectTypeGraphic:
        r_template = Tstemplategraphic;
        break;
    case kTsObjectTypeEPS:
        r_template = Tstemplateeps;
        break;
    case kTsObjectTypeField:
        r_template = Tstemplatefield;
        break;
    default:
        break;
    }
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
    TsObject *t_container = p_group;
    TsControl *t_template = nullptr;
    TsInterfaceExecCreateControlGetObject(p_type, t_container, t_template);
    if (t_template == nullptr)
        return;
    TsObject *t_parent = t_container != nullptr ? t_container : static_cast<TsObject *>(t_stack->getcurcard());
    if (t_parent == nullptr)
        return;

    bool t_visible = (t_template->getflags() & kTsObjectFlagVisible) != 0;
    if (p_invisible)
        t_template->setflag(false, kTsObjectFlagVisible);
    t_template->setparent(t_parent);
    TsControl *t_control = t_template->clone(true, kTsAttachPositionCenter, false);
    // A handler of the creation message may have reset the template: only
    // the same template gets its owner and visibility back.
    if (t_template == TsObjectsGetTemplate(p_type == kTsCreateTypeMenu ? kTsObjectTypeButton : p_type))
    {
        t_template->setparent(nullptr);
        t_template->setflag(t_visible, kTsObjectFlagVisible);
    }
    if (t_control == nullptr)
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    if (p_type == kTsCreateTypeMenu && t_control->gettype() == kTsObjectTypeButton)
        static_cast<TsButton *>(t_control)->setupmenu();
    TsInterfaceFinishNewObject(ctxt, t_control, p_name);
}

// [SECTION] Clone

void TsInterfaceExecClone(TsExecContext &ctxt, TsObject *p_object, TsStringRef p_name, bool p_invisible)
{
    TsObject *t_old_default = Tsdefaultstackptr;
    TsObject *t_copy = nullptr;
    uint32_t t_type = p_object->gettype();
    switch (t_type)
    {
    case kTsObjectTypeStack:
    {
        TsStack *t_stack = static_cast<TsStack *>(p_object)->clone();
        if (t_stack == nullptr)
            break;
        if (p_name == nullptr && Tscopystring != nullptr)
        {
            // "Copy of " and the source's short name.
            TsAutoStringRef t_short, t_name;
            p_object->GetShortName(ctxt, t_short.Out());
            if (t_short.Get() != nullptr && TsStringFormat(t_name.Out(), "%@%@", Tscopystring, t_short.Get()))
                t_stack->SetName(ctxt, t_name);
        }
        Tsdefaultstackptr = t_stack;
        if (p_invisible)
            t_stack->setflag(false, kTsObjectFlagVisible);
        t_copy = t_stack;
        break;
    }
    case kTsObjectTypeCard:
    {
        // The copy goes into the default stack, whether or not the card is
        // of that stack: that stack must take it.
        TsStack *t_default = TsInterfaceGetDefaultStackObject();
        if (t_default == nullptr)
            break;
        if (t_default->islocked())
        {
            ctxt.LegacyThrow(kTsExecErrorCloneLocked);
            return;
        }
        t_copy = static_cast<TsCard *>(p_object)->clone(true, true);
        break;
    }
    case kTsObjectTypeGroup:
    case kTsObjectTypeButton:
    case kTsObjectTypeScrollbar:
    case kTsObjectTypePlayer:
    case kTsObjectTypeImage:
    case kTsObjectTypeGraphic:
    case kTsObjectTypeEPS:
    case kTsObjectTypeMagnify:
    case kTsObjectTypeColorPalette:
    case kTsObjectTypeField:
    {
        TsStack *t_stack = TsStackFromObject(p_object->getstack());
        if (t_type == kTsObjectTypeGroup && t_stack != nullptr && t_stack->getediting() == p_object)
            break;
        if (t_stack == nullptr || p_object->getparent() == nullptr)
            break;
        if (t_stack->islocked())
        {
            ctxt.LegacyThrow(kTsExecErrorCloneLocked);
            return;
        }
        t_copy = static_cast<TsControl *>(p_object)->clone(true, kTsAttachPositionOffset, p_invisible);
        break;
    }
    default:
        break;
    }
    if (t_copy == nullptr)
    {
        Tsdefaultstackptr = t_old_default;
        ctxt.LegacyThrow(kTsExecErrorCloneFailed);
        return;
    }
    TsInterfaceFinishNewObject(ctxt, t_copy, p_name);
    Tsdefaultstackptr = t_old_default;
}
