// The installer environment's hooks that the lower layers ask: whether
// opening stacks must wait for the screen, and whether the environment
// takes over message box output, and its name.

#ifndef TS_STARTUP_MODE_HOOKS_H
#define TS_STARTUP_MODE_HOOKS_H

#include "foundation/foundation.h"

class TsExecContext;

// True while the screen interface does not exist yet: stacks named by
// open-document requests are queued until it does.
bool TsModeShouldQueueOpeningStacks();
// The installer does not take over message box output: false.
bool TsModeHandleMessageBoxChanged(TsExecContext &ctxt, TsStringRef p_text);
// The environment's name, borrowed: "installer".
TsNameRef TsModeGetEnvironment();

#endif
