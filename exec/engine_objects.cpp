// The Engine module's objects an object reference starts from: the owner of
// an object, the target, the object of the last error, and the menu object
// and the templates, which this build does not keep.

#include "exec/exec_engine_queries.h"

#include "objects/object.h"
#include "objects/object_globals.h"
#include "objects/templates.h"
#include "script/error_codes.h"
#include "script/exec_context.h"
#include "script/globals.h"
#include "startup/dispatch.h"

namespace
{

// [p_object] with part id 0 into [r_object]; kTsExecErrorNoObject when it is null.
void Answer(TsExecContext &ctxt, TsObject *p_object, TsObjectPtr &r_object)
{
    if (p_object == nullptr)
    {
        ctxt.LegacyThrow(kTsExecErrorNoObject);
        return;
    }
    r_object.object = p_object;
    r_object.part_id = 0;
}

} // namespace

void TsEngineEvalOwnerAsObject(TsExecContext &ctxt, TsObject *p_object, TsObjectPtr &r_object)
{
    TsObject *t_owner = nullptr;
    bool t_main = Tsdispatcher != nullptr && Tsdispatcher->ismainstack(p_object);
    if (p_object != nullptr && !t_main)
        t_owner = p_object->getparent();
    // Only the objects of stacks are a script's: not the dispatcher above a
    // stack that was never made a main stack.
    if (t_owner != nullptr &&
        (t_owner->gettype() < kTsObjectTypeStack || t_owner->gettype() > kTsObjectTypeField))
        t_owner = nullptr;
    Answer(ctxt, t_owner, r_object);
}

void TsEngineEvalTemplateAsObject(TsExecContext &ctxt, uint32_t p_type, TsObjectPtr &r_object)
{
    // The video clips have no template here.
    TsObject *t_template = nullptr;
    switch (p_type)
    {
    case kTsEngineTemplateButton: t_template = TsObjectsGetTemplate(kTsObjectTypeButton); break;
    case kTsEngineTemplateCard: t_template = TsObjectsGetTemplate(kTsObjectTypeCard); break;
    case kTsEngineTemplateField: t_template = TsObjectsGetTemplate(kTsObjectTypeField); break;
    case kTsEngineTemplateGroup: t_template = TsObjectsGetTemplate(kTsObjectTypeGroup); break;
    case kTsEngineTemplateImage: t_template = TsObjectsGetTemplate(kTsObjectTypeImage); break;
    case kTsEngineTemplateGraphic: t_template = TsObjectsGetTemplate(kTsObjectTypeGraphic); break;
    case kTsEngineTemplateEPS: t_template = TsObjectsGetTemplate(kTsObjectTypeEPS); break;
    case kTsEngineTemplateScrollbar: t_template = TsObjectsGetTemplate(kTsObjectTypeScrollbar); break;
    case kTsEngineTemplatePlayer: t_template = TsObjectsGetTemplate(kTsObjectTypePlayer); break;
    case kTsEngineTemplateStack: t_template = TsObjectsGetTemplate(kTsObjectTypeStack); break;
    case kTsEngineTemplateAudioClip: t_template = TsObjectsGetTemplate(kTsObjectTypeAudioClip); break;
    default: break;
    }
    Answer(ctxt, t_template, r_object);
}

void TsEngineEvalMenuObjectAsObject(TsExecContext &ctxt, TsObjectPtr &r_object)
{
    Answer(ctxt, Tsmenuobjectptr, r_object);
}

void TsEngineEvalTargetAsObject(TsExecContext &ctxt, TsObjectPtr &r_object)
{
    Answer(ctxt, Tstargetptr, r_object);
}

void TsEngineEvalErrorObjectAsObject(TsExecContext &ctxt, TsObjectPtr &r_object)
{
    Answer(ctxt, Tserrorptr, r_object);
}
