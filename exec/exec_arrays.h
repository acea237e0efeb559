// The exec-layer Arrays module. So far the operations the script operators
// call: is-an-array and is-among-the-keys-of.

#ifndef TS_EXEC_ARRAYS_H
#define TS_EXEC_ARRAYS_H

#include "foundation/foundation.h"
#include "foundation/foundation-array.h"
#include "script/exec_context.h"

// Whether [p_value] is an array with at least one element.
void TsArraysEvalIsAnArray(TsExecContext &ctxt, TsValueRef p_value, bool &r_result);
void TsArraysEvalIsNotAnArray(TsExecContext &ctxt, TsValueRef p_value, bool &r_result);
// Whether [p_array] has an element under [p_key], keys matched exactly when
// the context is case-sensitive and caselessly otherwise.
void TsArraysEvalIsAmongTheKeysOf(TsExecContext &ctxt, TsNameRef p_key, TsArrayRef p_array, bool &r_result);
void TsArraysEvalIsNotAmongTheKeysOf(TsExecContext &ctxt, TsNameRef p_key, TsArrayRef p_array, bool &r_result);

#endif
