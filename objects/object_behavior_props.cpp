// The behaviour of an object as a property: the button whose script the
// object uses after its own, read as a reference and set from one.

#include "objects/object.h"

#include "script/error_codes.h"
#include "script/parent_script.h"

TsObjectResolveReferenceHook Tsobjectresolvereferencehook = nullptr;

void TsObject::GetParentScript(TsExecContext &ctxt, TsStringRef &r_reference)
{
    r_reference = nullptr;
    if (m_behavior == nullptr)
        return;
    TsParentScript *t_parent = m_behavior->GetParent();
    if (!TsStringFormat(r_reference, "button id %u of stack \"%@\"", t_parent->GetObjectId(),
                        t_parent->GetObjectStack() != nullptr ? t_parent->GetObjectStack() : kTsEmptyName))
        ctxt.SetExecStat(ES_ERROR);
}

void TsObject::SetParentScript(TsExecContext &ctxt, TsStringRef p_reference)
{
    if (p_reference == nullptr || TsStringGetLength(p_reference) == 0)
    {
        setparentscriptuse(nullptr);
        return;
    }
    // Only a literal reference is taken: no part of the value runs.
    TsObject *t_button = nullptr;
    if (Tsobjectresolvereferencehook == nullptr || !Tsobjectresolvereferencehook(ctxt, p_reference, t_button) ||
        t_button == nullptr || t_button->gettype() != kTsObjectTypeButton)
    {
        ctxt.LegacyThrow(kTsExecErrorBehaviorNotButton);
        return;
    }
    // The chain above the button must not lead back here.
    TsObject *t_link = t_button;
    for (uint32_t t_depth = 0; t_link != nullptr && t_depth <= kTsParentScriptMaxDepth; t_depth++)
    {
        if (t_link == this)
        {
            ctxt.LegacyThrow(kTsExecErrorBehaviorLoop);
            return;
        }
        TsParentScriptUse *t_use = t_link->getparentscriptuse();
        t_link = t_use != nullptr ? t_use->GetParent()->GetObject() : nullptr;
    }
    if (m_behavior != nullptr && m_behavior->GetParent()->GetObject() == t_button)
        return;
    TsObject *t_stack = t_button->getstack();
    TsParentScriptUse *t_use =
        TsParentScript::Acquire(this, t_button->getid(), t_stack != nullptr ? t_stack->getname() : kTsEmptyName);
    if (t_use == nullptr)
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    t_use->GetParent()->Resolve(t_button);
    setparentscriptuse(t_use);
    bool t_ok = t_use->Inherit();
    if (t_ok && getstate(kTsObjectStateBehavior) != 0)
    {
        TsParentScript *t_own = TsParentScript::Lookup(this);
        t_ok = t_own == nullptr || t_own->Reinherit();
    }
    if (!t_ok)
        ctxt.SetExecStat(ES_ERROR);
}
