// The security functions: the cipher names and random bytes, bound to the
// Security module's evaluators.

#include "functions/functions_internal.h"

#include "exec/exec_security.h"
#include "script/function_codes.h"
#include "functions/function_templates.h"

// Binds two script functions to the Security module through template arguments alone, so the
// classes hold no parsing or evaluation code of their own; the factory below them turns a function
// code into a new object and answers null for codes outside this group.
class TsCipherNames : public TsConstantFunctionCtxt<TsFunctionStringType, TsSecurityEvalCipherNames>
{
};

class TsRandomBytes : public TsUnaryFunctionCtxt<TsFunctionUnsignedType, TsFunctionDataType, TsSecurityEvalRandomBytes,
                                                 kTsExecErrorRandomBytesCount, kTsParseErrorRandomBytes>
{
};

TsExpression *TsFunctionsCreateSecurity(uint16_t p_code)
{
    switch (p_code)
    {
    case kTsFunctionCipherNames:
        return new TsCipherNames;
    case kTsFunctionRandomBytes:
        return new TsRandomBytes;
    default:
        return nullptr;
    }
}
