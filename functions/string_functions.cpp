// The functions of one operand over strings, characters and bytes: length,
// case, character and byte codes, merge and the bidirectional direction,
// bound to the Strings module's evaluators.

#include "functions/functions_internal.h"

#include "exec/exec_strings.h"
#include "script/function_codes.h"
#include "functions/function_templates.h"

namespace
{
// The length as the signed count the function answers; a length past the
// signed range (a text of more than 2^31 characters) saturates.
void FunctionEvalLength(TsExecContext &ctxt, TsStringRef p_string, int32_t &r_length)
{
    uindex_t t_length = 0;
    TsStringsEvalLength(ctxt, p_string, t_length);
    r_length = t_length > uindex_t(INT32_MAX) ? INT32_MAX : int32_t(t_length);
}
} // namespace

class TsLength : public TsUnaryFunctionCtxt<TsFunctionStringType, TsFunctionIntegerType, FunctionEvalLength,
                                            kTsExecErrorLengthOperand, kTsParseErrorLength>
{
};

class TsToLower : public TsUnaryFunctionCtxt<TsFunctionStringType, TsFunctionStringType, TsStringsEvalToLower,
                                             kTsExecErrorToLowerOperand, kTsParseErrorToLower>
{
};

class TsToUpper : public TsUnaryFunctionCtxt<TsFunctionStringType, TsFunctionStringType, TsStringsEvalToUpper,
                                             kTsExecErrorToUpperOperand, kTsParseErrorToUpper>
{
};

class TsMerge : public TsUnaryFunctionCtxt<TsFunctionStringType, TsFunctionStringType, TsStringsEvalMerge,
                                           kTsExecErrorMergeOperand, kTsParseErrorMerge>
{
};

class TsBidiDirection : public TsUnaryFunctionCtxt<TsFunctionStringType, TsFunctionStringType, TsStringsEvalBidiDirection,
                                                   kTsExecErrorBidiDirectionOperand, kTsParseErrorBidiDirection>
{
};

// The operand reaches the evaluator unconverted: a string as a string, data
// as data.
class TsCharToNum : public TsUnaryFunctionCtxt<TsFunctionAnyValueType, TsFunctionAnyValueType, TsStringsEvalCharToNum,
                                               kTsExecErrorCharToNumOperand, kTsParseErrorCharToNum>
{
};

class TsUnicodeCharToNum
    : public TsUnaryFunctionCtxt<TsFunctionStringType, TsFunctionUnsignedType, TsStringsEvalUnicodeCharToNum,
                                 kTsExecErrorCharToNumOperand, kTsParseErrorCharToNum>
{
};

class TsNativeCharToNum
    : public TsUnaryFunctionCtxt<TsFunctionStringType, TsFunctionUnsignedType, TsStringsEvalNativeCharToNum,
                                 kTsExecErrorCharToNumOperand, kTsParseErrorCharToNum>
{
};

class TsByteToNum : public TsUnaryFunctionCtxt<TsFunctionStringType, TsFunctionIntegerType, TsStringsEvalByteToNum,
                                               kTsExecErrorByteToNumOperand, kTsParseErrorByteToNum>
{
};

class TsNumToChar : public TsUnaryFunctionCtxt<TsFunctionUnsignedType, TsFunctionAnyValueType, TsStringsEvalNumToChar,
                                               kTsExecErrorNumToCharOperand, kTsParseErrorNumToChar>
{
};

class TsNumToUnicodeChar
    : public TsUnaryFunctionCtxt<TsFunctionUnsignedType, TsFunctionStringType, TsStringsEvalNumToUnicodeChar,
                                 kTsExecErrorNumToCharOperand, kTsParseErrorNumToChar>
{
};

class TsNumToNativeChar
    : public TsUnaryFunctionCtxt<TsFunctionUnsignedType, TsFunctionStringType, TsStringsEvalNumToNativeChar,
                                 kTsExecErrorNumToCharOperand, kTsParseErrorNumToChar>
{
};

class TsNumToByte : public TsUnaryFunctionCtxt<TsFunctionIntegerType, TsFunctionDataType, TsStringsEvalNumToByte,
                                               kTsExecErrorNumToByteOperand, kTsParseErrorNumToByte>
{
};

TsExpression *TsFunctionsCreateStrings(uint16_t p_code)
{
    switch (p_code)
    {
    case kTsFunctionLength:
        return new TsLength;
    case kTsFunctionToLower:
        return new TsToLower;
    case kTsFunctionToUpper:
        return new TsToUpper;
    case kTsFunctionMerge:
        return new TsMerge;
    case kTsFunctionBidiDirection:
        return new TsBidiDirection;
    case kTsFunctionCharToNum:
        return new TsCharToNum;
    case kTsFunctionCodepointToNum:
        return new TsUnicodeCharToNum;
    case kTsFunctionNativeCharToNum:
        return new TsNativeCharToNum;
    case kTsFunctionByteToNum:
        return new TsByteToNum;
    case kTsFunctionNumToChar:
        return new TsNumToChar;
    case kTsFunctionNumToCodepoint:
        return new TsNumToUnicodeChar;
    case kTsFunctionNumToNativeChar:
        return new TsNumToNativeChar;
    case kTsFunctionNumToByte:
        return new TsNumToByte;
    default:
        return nullptr;
    }
}
