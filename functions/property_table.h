// The global property table and the property forms of functions (the long
// date, the detailed files, the screenRects): the syntax of global
// properties bound to the exec layer's accessors. The script floor reaches
// them through Tsscripthooks (script/hooks.h).

#ifndef TS_FUNCTIONS_PROPERTY_TABLE_H
#define TS_FUNCTIONS_PROPERTY_TABLE_H

#include "script/property.h"

// Every global property's row, in the order the search visits them.
extern const TsPropertyInfo kTsPropertyInfoTable[];
extern const uint32_t kTsPropertyInfoTableSize;
// The syntax class of each global property id, sorted by id.
extern const TsPropertySyntaxClassRow kTsPropertySyntaxClasses[];
extern const uint32_t kTsPropertySyntaxClassCount;

// The value of the property form [p_function] of a function with the
// adjective [p_which] (long, short, abbreviated, English, system, plus
// 1000 for "the effective") and [p_effective]; an error in ctxt for a
// function without property forms.
void TsPropertyEvalFunctionForm(TsExecContext &ctxt, uint16_t p_function, uint32_t p_which, bool p_effective,
                                TsExecValue &r_value);

#endif
