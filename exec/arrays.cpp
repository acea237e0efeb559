// The Arrays module's operations on script arrays; so far the two tests
// behind "is an array" and "is among the keys of".

#include "exec/exec_arrays.h"

void TsArraysEvalIsAnArray(TsExecContext &ctxt, TsValueRef p_value, bool &r_result)
{
    // An empty array is just an empty value to scripts.
    r_result = TsValueIsArray(p_value) && !TsArrayIsEmpty(TsArrayRef(p_value));
}

void TsArraysEvalIsNotAnArray(TsExecContext &ctxt, TsValueRef p_value, bool &r_result)
{
    TsArraysEvalIsAnArray(ctxt, p_value, r_result);
    r_result = !r_result;
}

void TsArraysEvalIsAmongTheKeysOf(TsExecContext &ctxt, TsNameRef p_key, TsArrayRef p_array, bool &r_result)
{
    TsValueRef t_element;
    r_result = TsArrayFetchValue(p_array, ctxt.GetCaseSensitive(), p_key, t_element);
}

void TsArraysEvalIsNotAmongTheKeysOf(TsExecContext &ctxt, TsNameRef p_key, TsArrayRef p_array, bool &r_result)
{
    TsArraysEvalIsAmongTheKeysOf(ctxt, p_key, p_array, r_result);
    r_result = !r_result;
}
