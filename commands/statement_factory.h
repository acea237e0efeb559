// The statement factory: a statement code of the keyword tables becomes a
// new, unparsed statement node (a control structure, a declaration or a
// command). The caller owns the node and lets it parse the rest of its
// syntax.

#ifndef TS_COMMANDS_STATEMENT_FACTORY_H
#define TS_COMMANDS_STATEMENT_FACTORY_H

#include "foundation/foundation.h"

class TsStatement;

// A new statement for the command code [p_code]; codes the engine does not
// build itself go to Tsnewcommandhook. Null when nobody knows the code.
TsStatement *TsN_new_statement(uint16_t p_code);

// The environment's statement for a command code the statement factory does
// not know ("_internal" in the installer). Start-up installs it (the
// environment lives above this layer); while it is null such codes make
// nothing. It stays installed across X_clear_globals.
typedef TsStatement *(*TsScriptNewCommandHook)(uint16_t p_code);
extern TsScriptNewCommandHook Tsnewcommandhook;

#endif
