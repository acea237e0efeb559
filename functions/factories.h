// The expression factories: a keyword row's code becomes a new, unparsed
// node (a built-in function, a chunk or an operator). The caller owns the
// node and lets it parse the rest of its syntax. Statements come from the
// statement factory of the commands floor (commands/statement_factory.h).

#ifndef TS_SCRIPT_FACTORIES_H
#define TS_SCRIPT_FACTORIES_H

#include "foundation/foundation.h"

class TsExpression;

// A new built-in function node for [p_code]; codes the engine does not build
// itself go to TsModeNewFunction. Null when nobody knows the code.
TsExpression *TsN_new_function(uint16_t p_code);
// A new, unparsed chunk expression; [p_destination] makes one that names a
// place to store into, where a bare word is a variable.
TsExpression *TsN_new_chunk(bool p_destination);
// A new operator node for the operator code [p_code] (1 to 29) with its
// precedence rank set; null for any other code.
TsExpression *TsN_new_operator(uint16_t p_code);

// The environment's node for a function code the function factory does not
// know: none in this environment.
TsExpression *TsModeNewFunction(uint16_t p_code);

#endif
