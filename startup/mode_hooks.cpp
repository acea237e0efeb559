// The installer environment's answers to the hooks of the lower layers.

#include "startup/mode_hooks.h"

#include "objects/names.h"
#include "startup/internal.h"
#include "startup/uidc.h"

#include "script/globals.h"
#include "script/statement_codes.h"
#include "script/variable.h"

// The command code of "_internal" in the command table.

TsObject *Tsmodehomestack = nullptr;

bool TsModeShouldQueueOpeningStacks()
{
    return Tsscreen == nullptr;
}

bool TsModeHandleMessageBoxChanged(TsExecContext &ctxt, TsStringRef p_text)
{
    return false;
}

TsNameRef TsModeGetEnvironment()
{
    return TsN_installer;
}

TsStatement *TsModeNewCommand(uint16_t p_code)
{
    if (p_code != kTsStatementInternal)
        return nullptr;
    return new TsInternal;
}

uint32_t TsModeCheckSaveStack(TsObject *p_stack, TsStringRef p_path)
{
    if (p_stack == nullptr || p_stack != Tsmodehomestack)
        return 0;
    TsStringRef t_text = nullptr;
    if (Tsresult != nullptr && TsStringCreateWithCString("can't save into installer", t_text))
    {
        Tsresult->setvalueref(t_text);
        TsValueRelease(t_text);
    }
    return 2;
}
