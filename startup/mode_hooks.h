// The installer environment's hooks that the lower layers ask: whether
// opening stacks must wait for the screen, whether the environment takes
// over message box output, its name, which statement a command code the
// factory does not know makes, and whether a stack may be saved.

#ifndef TS_STARTUP_MODE_HOOKS_H
#define TS_STARTUP_MODE_HOOKS_H

#include "foundation/foundation.h"

class TsExecContext;
class TsObject;
class TsStatement;

// True while the screen interface does not exist yet: stacks named by
// open-document requests are queued until it does.
bool TsModeShouldQueueOpeningStacks();
// The installer does not take over message box output: false.
bool TsModeHandleMessageBoxChanged(TsExecContext &ctxt, TsStringRef p_text);
// The environment's name, borrowed: "installer".
TsNameRef TsModeGetEnvironment();

// Code 55 ("_internal"): a new TsInternal statement; any other code: none.
// X_init installs it as the statement factory's hook.
TsStatement *TsModeNewCommand(uint16_t p_code);

// The project's main stack: the installer carries it inside its own
// executable, so it cannot be saved. Start-up records it once loaded; null
// before (and after X_close).
extern TsObject *Tsmodehomestack;
// Whether [p_stack] may be saved to [p_path]: 0, or 2 for the home stack
// with "can't save into installer" in the result.
uint32_t TsModeCheckSaveStack(TsObject *p_stack, TsStringRef p_path);

#endif
