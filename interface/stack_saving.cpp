// Saving stacks to their files and reverting a stack to its file: the
// Interface module's side of the save and revert commands.

#include "interface/exec_interface_stack_files.h"

#include "objects/object.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "script/error_codes.h"
#include "script/globals.h"
#include "script/variable.h"
#include "startup/dispatch.h"
#include "system/system.h"

void TsInterfaceExecSaveStack(TsExecContext &ctxt, TsObject *p_stack)
{
    TsInterfaceExecSaveStackAs(ctxt, p_stack, kTsEmptyString);
}

void TsInterfaceExecSaveStackAs(TsExecContext &ctxt, TsObject *p_stack, TsStringRef p_path)
{
    ctxt.SetTheResultToEmpty();
    if (!ctxt.EnsureDiskAccessIsAllowed())
        return;
    TsStack *t_stack = TsStackFromObject(p_stack);
    if (t_stack == nullptr)
        return;
    // A failed save is reported through the result, not as an error.
    (void)t_stack->saveas(p_path);
}

void TsInterfaceExecRevert(TsExecContext &ctxt)
{
    TsStack *t_top = Tstopstackptr;
    if (t_top == nullptr || Tsdispatcher == nullptr)
        return;
    TsStack *t_stack = t_top->getmainstack();
    if (t_stack == TsStackFromObject(Tsdispatcher->gethome()))
    {
        ctxt.LegacyThrow(kTsExecErrorRevertHome);
        return;
    }
    TsAutoStringRef t_filename(TsValueRetain(t_stack->getfilename() != nullptr ? t_stack->getfilename()
                                                                               : kTsEmptyString));
    // Without a file to read back there is nothing to revert to: the stack
    // is kept rather than lost.
    if (TsStringIsEmpty(t_filename) || !TsS_exists(t_filename, true))
    {
        ctxt.SetTheResultToStaticCString(TsStringIsEmpty(t_filename) ? "stack does not have a filename"
                                                                    : "unable to read file");
        return;
    }
    uint32_t t_mode = t_stack->getmode();
    TsRectangle t_rect = t_stack->getrect();
    bool t_was_default = Tsdefaultstackptr == t_stack;

    bool t_old_lock_messages = Tslockmessages;
    bool t_old_lock_errors = Tslockerrors;
    Tslockmessages = true;
    Tslockerrors = true;
    bool t_deleted = t_stack->del();
    Tslockmessages = t_old_lock_messages;
    Tslockerrors = t_old_lock_errors;
    if (!t_deleted)
    {
        // The stack's own handler is running, or the stack may not go: its
        // refusal is the error.
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    Tsdispatcher->removestack(t_stack);

    TsObject *t_loaded = nullptr;
    if (Tsdispatcher->loadfile(t_filename, t_loaded) != IO_NORMAL || TsStackFromObject(t_loaded) == nullptr)
    {
        // The file did not read: the stack in memory comes back as it was.
        Tsdispatcher->appendstack(t_stack);
        if (Tsresult != nullptr && Tsresult->isclear())
            ctxt.SetTheResultToStaticCString("unable to read file");
        bool t_old_lock = Tslockmessages;
        Tslockmessages = true;
        // Best effort: the failed read is what the result reports.
        (void)t_stack->openrect(t_rect, t_mode != 0 ? t_mode : kTsStackModeTopLevel, nullptr, 0, 0);
        Tslockmessages = t_old_lock;
        if (t_was_default)
            Tsdefaultstackptr = t_stack;
        return;
    }
    // The old stack goes once nothing runs in it any more.
    t_stack->scheduledelete();
    TsStack *t_new = TsStackFromObject(t_loaded);
    t_new->setrect(t_rect);
    // A handler that refuses the open leaves its error; the stack stays
    // loaded.
    if (!t_new->openrect(t_rect, t_mode != 0 ? t_mode : kTsStackModeTopLevel, nullptr, 0, 0))
        ctxt.SetExecStat(ES_ERROR);
    if (t_was_default)
        Tsdefaultstackptr = t_new;
}
