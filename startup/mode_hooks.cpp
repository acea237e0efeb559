// The installer environment's answers to the hooks of the lower layers.

#include "startup/mode_hooks.h"

#include "objects/names.h"
#include "startup/uidc.h"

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
