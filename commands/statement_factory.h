// The statement factory: a statement code of the keyword tables becomes a
// new, unparsed statement node (a control structure, a declaration or a
// command). The caller owns the node and lets it parse the rest of its
// syntax.

#ifndef TS_COMMANDS_STATEMENT_FACTORY_H
#define TS_COMMANDS_STATEMENT_FACTORY_H

#include "foundation/foundation.h"
#include "commands/hooks.h"

class TsStatement;

// A new statement for the command code [p_code]; codes the engine does not
// build itself go to Tsnewcommandhook. Null when nobody knows the code.
TsStatement *TsN_new_statement(uint16_t p_code);

#endif
