// The public header of the built-in functions: the factory the script
// layer's function factory asks for the node of a function code.

#ifndef TS_FUNCTIONS_FUNCTIONS_H
#define TS_FUNCTIONS_FUNCTIONS_H

#include <cstdint>

class TsExpression;

// A new, unparsed node of the built-in function class bound to [p_code] (a
// function code of the expression table), owned by the caller; null for a
// code no class is built for here.
TsExpression *TsFunctionsCreate(uint16_t p_code);

#endif
