// The expression factories: every built-in function (arriving with the
// function modules; codes nobody here builds go to the environment's hook),
// the chunk expression and the operators. The statement factory is the
// commands floor's (commands/statement_factory.cpp).

#include "functions/factories.h"

#include "functions/chunk.h"
#include "functions/functions.h"

#include "script/errors.h"
#include "script/globals.h"
#include "functions/is_there.h"
#include "functions/operators.h"

TsExpression *TsN_new_function(uint16_t p_code)
{
    TsExpression *t_function = TsFunctionsCreate(p_code);
    return t_function != nullptr ? t_function : TsModeNewFunction(p_code);
}

TsExpression *TsN_new_chunk(bool p_destination)
{
    return new TsChunk(p_destination);
}

TsExpression *TsN_new_operator(uint16_t p_code)
{
    switch (p_code)
    {
    case kTsOperatorIs:
        return new TsIs;
    case kTsOperatorThere:
        return new TsThere;
    default:
        return TsOperatorNew(p_code);
    }
}

TsExpression *TsModeNewFunction(uint16_t p_code)
{
    return nullptr;
}
