// The stack operations start-up uses, over the stack object and its
// record.

#include "startup/stack_ops.h"

#include "objects/card.h"
#include "objects/stack.h"
#include "startup/stack_files_list.h"
#include "system/system.h"

namespace
{

TsStack *AsStack(TsObject *p_object)
{
    return TsStackFromObject(p_object);
}

TsObject *StackCreate(TsObject *p_parent, TsStringRef p_filename)
{
    TsStack *t_stack = new TsStack;
    if (t_stack == nullptr)
        return nullptr;
    t_stack->setparent(p_parent);
    // File names are kept tidied ("//", "." and ".." collapsed).
    TsAutoStringRef t_fixed;
    if (p_filename != nullptr && TsU_fix_path(p_filename, t_fixed.Out()))
        t_stack->setfilename(t_fixed.Get());
    else
        t_stack->setfilename(p_filename);
    return t_stack;
}

void StackCheckSharedGroups(TsObject *p_stack)
{
    AsStack(p_stack)->checksharedgroups();
}

void StackResolveParentScripts(TsObject *p_stack)
{
    AsStack(p_stack)->resolveparentscript();
}

TsObject *StackGetCurCard(TsObject *p_stack)
{
    TsStack *t_stack = AsStack(p_stack);
    if (t_stack == nullptr)
        return nullptr;
    return t_stack->getcurcard() != nullptr ? t_stack->getcurcard() : t_stack->getcards();
}

void StackExtraOpen(TsObject *p_stack, bool p_force)
{
    AsStack(p_stack)->extraopen(p_force);
}

void StackOpen(TsObject *p_stack)
{
    p_stack->open();
}

bool StackSetAsScriptOnly(TsObject *p_stack, TsStringRef p_name, TsStringRef p_script)
{
    TsAutoNameRef t_name;
    if (!TsNameCreate(p_name, t_name.Out()))
        return false;
    TsStack *t_stack = AsStack(p_stack);
    t_stack->setname(t_name.Get());
    t_stack->setflag(false, kTsObjectFlagVisible);
    t_stack->setasscriptonly(p_script);
    return t_stack->getcards() != nullptr;
}

bool StackIsScriptOnly(TsObject *p_stack)
{
    return AsStack(p_stack)->isscriptonly();
}

bool StackSetScriptFromCommandLine(TsObject *p_stack, TsStringRef p_script)
{
    // A script to run is a script-only stack whose script the engine runs.
    TsStack *t_stack = AsStack(p_stack);
    t_stack->setasscriptonly(p_script);
    return t_stack->getcards() != nullptr && t_stack->parsescript(true, true);
}

TsStringRef StackGetFileName(TsObject *p_stack)
{
    return AsStack(p_stack)->getfilename();
}

void StackSetFileName(TsObject *p_stack, TsStringRef p_path)
{
    TsAutoStringRef t_fixed;
    if (p_path != nullptr && TsU_fix_path(p_path, t_fixed.Out()))
        AsStack(p_stack)->setfilename(t_fixed.Get());
    else
        AsStack(p_stack)->setfilename(p_path);
}

TsObject *StackFindSubstackName(TsObject *p_stack, TsStringRef p_name)
{
    TsAutoNameRef t_name;
    if (!TsNameCreate(p_name, t_name.Out()))
        return nullptr;
    return AsStack(p_stack)->findsubstackname(t_name.Get());
}

TsObject *StackFindSubstackId(TsObject *p_stack, uint32_t p_id)
{
    return AsStack(p_stack)->findsubstackid(p_id);
}

TsObject *StackGetSubstackObjName(TsObject *p_stack, uint32_t p_type, TsStringRef p_name)
{
    TsAutoNameRef t_name;
    if (!TsNameCreate(p_name, t_name.Out()))
        return nullptr;
    return AsStack(p_stack)->getsubstackobjname(p_type, t_name.Get());
}

TsObject *StackGetSubstackObjId(TsObject *p_stack, uint32_t p_type, uint32_t p_id)
{
    return AsStack(p_stack)->getsubstackobjid(p_type, p_id);
}

TsObject *StackFindStackWindowId(TsObject *p_stack, uint32_t p_window)
{
    return AsStack(p_stack)->findstackwindowid(p_window);
}

IO_stat StackLoad(TsObject *p_stack, TsSystemFileHandle *p_stream, uint32_t p_version, uint8_t p_tag)
{
    return AsStack(p_stack)->load(p_stream, p_version, p_tag);
}

IO_stat StackLoadSubstacks(TsObject *p_stack, TsSystemFileHandle *p_stream, uint32_t p_version)
{
    return AsStack(p_stack)->load_substacks(p_stream, p_version);
}

IO_stat StackSave(TsObject *p_stack, TsSystemFileHandle *p_stream, uint32_t p_part)
{
    return AsStack(p_stack)->save(p_stream, p_part, false);
}

bool StackGetStackFile(TsObject *p_stack, TsStringRef p_name, TsStringRef &r_path)
{
    TsStack *t_stack = AsStack(p_stack);
    return TsStackFilesGetPath(t_stack->getstackfiles(), t_stack->getfilename(), p_name, r_path);
}

uint32_t StackGetTool(TsObject *p_stack, TsObject *p_object)
{
    return AsStack(p_stack)->gettool(p_object);
}

} // namespace

const TsStartupStackOps kTsStartupStackOpsDefault = {
    StackCreate,
    StackLoad,
    StackLoadSubstacks,
    StackCheckSharedGroups,
    StackSave,
    StackResolveParentScripts,
    StackGetCurCard,
    StackExtraOpen,
    StackOpen,
    StackSetAsScriptOnly,
    StackIsScriptOnly,
    StackSetScriptFromCommandLine,
    StackGetFileName,
    StackSetFileName,
    StackFindSubstackName,
    StackFindSubstackId,
    StackGetStackFile,
    StackGetSubstackObjName,
    StackGetSubstackObjId,
    StackFindStackWindowId,
    // Stacks show no cursor of their own yet.
    /* clearcursor */ nullptr,
    StackGetTool,
};
const TsStartupStackOps *Tsstartupstackops = &kTsStartupStackOpsDefault;
