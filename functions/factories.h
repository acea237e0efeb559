// The three syntax factories: a keyword row's code becomes a new, unparsed
// node (a statement, a built-in function or an operator). The caller owns
// the node and lets it parse the rest of its syntax.

#ifndef TS_SCRIPT_FACTORIES_H
#define TS_SCRIPT_FACTORIES_H

#include "foundation/foundation.h"

class TsStatement;
class TsExpression;

// A new statement for the command code [p_code]; codes the engine does not
// build itself go to TsModeNewCommand. Null when nobody knows the code.
TsStatement *TsN_new_statement(uint16_t p_code);
// A new built-in function node for [p_code]; codes the engine does not build
// itself go to TsModeNewFunction. Null when nobody knows the code.
TsExpression *TsN_new_function(uint16_t p_code);
// A new, unparsed chunk expression; [p_destination] makes one that names a
// place to store into, where a bare word is a variable.
TsExpression *TsN_new_chunk(bool p_destination);
// A new operator node for the operator code [p_code] (1 to 29) with its
// precedence rank set; null for any other code.
TsExpression *TsN_new_operator(uint16_t p_code);

// The environment's statement for a command code the statement factory does
// not know ("_internal" in the installer). Start-up installs it (the
// environment lives above this layer); while it is null such codes make
// nothing. It stays installed across X_clear_globals.
typedef TsStatement *(*TsScriptNewCommandHook)(uint16_t p_code);
extern TsScriptNewCommandHook Tsnewcommandhook;
// The environment's node for a function code the function factory does not
// know: none in this environment.
TsExpression *TsModeNewFunction(uint16_t p_code);

#endif
