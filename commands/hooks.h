// The hooks of the commands floor: the statement factory's way to the
// environment's own commands. Null until installed; who sets each and when
// is said with it.

#ifndef TS_COMMANDS_HOOKS_H
#define TS_COMMANDS_HOOKS_H

#include "foundation/foundation.h"

class TsStatement;

// The environment's statement for a command code the statement factory does
// not know ("_internal" in the installer): set by TsEngineInstallHooks
// (commands/engine_hooks.cpp) to start-up's TsModeNewCommand, and by tests
// that take it away; while it is null such codes make nothing. It stays
// installed across X_clear_globals.
typedef TsStatement *(*TsScriptNewCommandHook)(uint16_t p_code);
extern TsScriptNewCommandHook Tsnewcommandhook;

#endif
