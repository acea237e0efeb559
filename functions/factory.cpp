// The built-in function factory: each family of function classes offers the
// codes it knows.

#include "functions/functions.h"

#include "functions/functions_internal.h"

TsExpression *TsFunctionsCreate(uint16_t p_code)
{
    if (TsExpression *t_node = TsFunctionsCreateMath(p_code))
        return t_node;
    if (TsExpression *t_node = TsFunctionsCreateSecurity(p_code))
        return t_node;
    if (TsExpression *t_node = TsFunctionsCreateText(p_code))
        return t_node;
    if (TsExpression *t_node = TsFunctionsCreateArrays(p_code))
        return t_node;
    if (TsExpression *t_node = TsFunctionsCreateArithmetic(p_code))
        return t_node;
    if (TsExpression *t_node = TsFunctionsCreateContext(p_code))
        return t_node;
    if (TsExpression *t_node = TsFunctionsCreateStrings(p_code))
        return t_node;
    if (TsExpression *t_node = TsFunctionsCreateEngine(p_code))
        return t_node;
    if (TsExpression *t_node = TsFunctionsCreateSystem(p_code))
        return t_node;
    if (TsExpression *t_node = TsFunctionsCreateFiles(p_code))
        return t_node;
    if (TsExpression *t_node = TsFunctionsCreateInterface(p_code))
        return t_node;
    if (TsExpression *t_node = TsFunctionsCreateServices(p_code))
        return t_node;
    return TsFunctionsCreateFilters(p_code);
}
