// The expression parser: an operator-precedence parser that turns the tokens
// at a script point into one tree of expression nodes (TsScriptPoint::
// parseexp), and the name lookups it shares with the statement parsers.

#ifndef TS_SCRIPT_EXPRESSION_PARSER_H
#define TS_SCRIPT_EXPRESSION_PARSER_H

#include "script/expression.h"
#include "script/tokenizer.h"

class TsVarref;

// Set while every variable must be declared (the explicitVariables
// setting); main thread.
extern bool Tsexplicitvariables;

// The variable that [p_name] names where [sp] parses: the handler's, else
// the handler list's (unquoted-literal script locals included); normal or
// no match.
Parse_status TsScriptPointFindVar(TsScriptPoint &sp, TsNameRef p_name, TsVarref *&r_varref);
// As TsScriptPointFindVar; when nothing is found, declares a new local of
// the handler (or, at script level, a script local) holding [p_initial]
// (null: none, which makes an unquoted literal).
Parse_status TsScriptPointFindNewVar(TsScriptPoint &sp, TsNameRef p_name, TsValueRef p_initial, TsVarref *&r_varref);
// As TsScriptPointFindNewVar without an initial value: a new variable is an
// unquoted literal, whose value is its own name until something is stored.
Parse_status TsScriptPointFindUqlVar(TsScriptPoint &sp, TsNameRef p_name, TsVarref *&r_varref);
// Whether the current token names a constant: the handler's, the script's
// or a built-in one.
bool TsScriptPointTokenIsConstant(TsScriptPoint &sp);

#endif
