// The Interface module's operations behind choose, reset (cursors and
// templates), resolve image and undo: the current tool, the images icon and
// pattern references mean, and the undo list.

#include "interface/exec_interface_tools.h"
#include "objects/undo_list.h"

#include "objects/object.h"
#include "objects/control.h"
#include "objects/stack.h"
#include "objects/templates.h"
#include "script/keyword_codes.h"
#include "script/parent_script.h"
#include "script/tools.h"

void TsInterfaceExecChooseTool(TsExecContext &ctxt, TsStringRef p_name, uint32_t p_code)
{
    TsU_choose_tool(ctxt, p_name, p_code);
}

void TsInterfaceExecResetCursors(TsExecContext &ctxt)
{
    (void)ctxt;
    // The cursors are the platform's own in every mode of this build: no
    // cursor was changed that could be restored.
}

void TsInterfaceExecResetTemplate(TsExecContext &ctxt, uint32_t p_target)
{
    uint32_t t_type = kTsObjectTypeNone;
    switch (p_target)
    {
    case kTsResetWordTemplateButton: t_type = kTsObjectTypeButton; break;
    case kTsResetWordTemplateCard: t_type = kTsObjectTypeCard; break;
    case kTsResetWordTemplateEPS: t_type = kTsObjectTypeEPS; break;
    case kTsResetWordTemplateField: t_type = kTsObjectTypeField; break;
    case kTsResetWordTemplateGraphic: t_type = kTsObjectTypeGraphic; break;
    case kTsResetWordTemplateGroup: t_type = kTsObjectTypeGroup; break;
    case kTsResetWordTemplateImage: t_type = kTsObjectTypeImage; break;
    case kTsResetWordTemplatePlayer: t_type = kTsObjectTypePlayer; break;
    case kTsResetWordTemplateScrollbar: t_type = kTsObjectTypeScrollbar; break;
    case kTsResetWordTemplateStack: t_type = kTsObjectTypeStack; break;
    case kTsResetWordTemplateAudioClip: t_type = kTsObjectTypeAudioClip; break;
    default: break; // the video clips keep no template here
    }
    // A kind without a template has nothing to restore: saying so keeps a
    // reset from passing for one that happened.
    if (t_type == kTsObjectTypeNone || !TsObjectsResetTemplate(t_type))
        ctxt.SetTheResultToStaticCString("not supported");
}

namespace
{

// The image control [p_id] (or named [p_name]) in the stack of [p_object],
// searched into groups; none when the object has no stack or no such image.
TsObject *InterfaceFindImageInStack(TsObject *p_object, uint32_t p_id, TsNameRef p_name, bool p_any_card)
{
    if (p_object == nullptr)
        return nullptr;
    TsObject *t_stack_object = p_object->getstack();
    if (t_stack_object == nullptr || t_stack_object->gettype() != kTsObjectTypeStack)
        return nullptr;
    TsStack *t_stack = static_cast<TsStack *>(t_stack_object);
    if (p_name == nullptr)
    {
        if (TsObject *t_control = t_stack->getcontrolid(kTsObjectTypeImage, p_id, true))
            return t_control;
        return p_any_card ? t_stack->getobjid(kTsObjectTypeImage, p_id) : nullptr;
    }
    if (TsObject *t_control = t_stack->getcontrolname(kTsObjectTypeImage, p_name))
        return t_control;
    return p_any_card ? t_stack->getobjname(kTsObjectTypeImage, TsNameGetString(p_name)) : nullptr;
}

// The image an icon or pattern reference of [p_object] means: first in the
// stacks of the behaviours of the object and of each owner up to its
// stack, then anywhere in the object's own stack.
TsObject *InterfaceResolveImage(TsObject *p_object, uint32_t p_id, TsNameRef p_name)
{
    for (TsObject *t_object = p_object; t_object != nullptr; t_object = t_object->getparent())
    {
        // A behaviour chain is short, but a broken one may loop: the walk
        // is bounded.
        uint32_t t_steps = 0;
        for (TsParentScriptUse *t_use = t_object->getparentscriptuse(); t_use != nullptr && t_steps < 64;
             t_use = t_use->GetSuper(), t_steps++)
        {
            TsParentScript *t_parent = t_use->GetParent();
            TsObject *t_behavior = t_parent != nullptr ? t_parent->GetObject() : nullptr;
            if (TsObject *t_image = InterfaceFindImageInStack(t_behavior, p_id, p_name, false))
                return t_image;
        }
        if (t_object->gettype() == kTsObjectTypeStack)
            break;
    }
    return InterfaceFindImageInStack(p_object, p_id, p_name, true);
}

void InterfaceSetItToImage(TsExecContext &ctxt, TsObject *p_image)
{
    if (p_image == nullptr)
    {
        ctxt.SetItToEmpty();
        return;
    }
    TsAutoStringRef t_id;
    p_image->GetLongId(ctxt, t_id.Out());
    if (ctxt.HasError() || t_id.Get() == nullptr)
        return;
    ctxt.SetItToValue(t_id.Get());
}

} // namespace

void TsInterfaceExecResolveImageById(TsExecContext &ctxt, TsObject *p_object, uint32_t p_id)
{
    InterfaceSetItToImage(ctxt, InterfaceResolveImage(p_object, p_id, nullptr));
}

void TsInterfaceExecResolveImageByName(TsExecContext &ctxt, TsObject *p_object, TsStringRef p_name)
{
    TsAutoNameRef t_name;
    if (!TsNameCreate(p_name, t_name.Out()))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    InterfaceSetItToImage(ctxt, InterfaceResolveImage(p_object, 0, t_name.Get()));
}

void TsInterfaceExecUndo(TsExecContext &ctxt)
{
    (void)ctxt;
    (void)Tsundos->undo(); // with nothing recorded there is nothing to undo, which is no error
}
