// The functions of one operand over strings, characters and bytes: length,
// case, character and byte codes, merge and the bidirectional direction,
// bound to the Strings module's evaluators.

#include "functions/functions_internal.h"

#include "exec/exec_strings.h"
#include "script/function_codes.h"
#include "functions/function_templates.h"
#include "script/varref.h"
#include "script/variable.h"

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
public:
    // The length of a plain variable holding text ("add the length of it to
    // tChars"), read without evaluating: reading such a variable has no
    // effect and its text is the operand evaluating would give, so the
    // number is the one eval_ctxt answers. Anything else (another operand,
    // a number, an array, an environment or message box variable) answers
    // false and is evaluated.
    bool evalnumber(TsExecContext &ctxt, double &r_number) override
    {
        if (m_param == nullptr || m_param->getnumberform() != kTsExpressionNumberFormVarref)
            return false;
        TsVariable *t_variable = static_cast<TsVarref *>(m_param)->plainvar(ctxt);
        if (t_variable == nullptr || t_variable->isenvironment() || t_variable->ismessagebox())
            return false;
        TsValueRef t_value = t_variable->peekvalueref();
        if (t_value == nullptr || TsValueGetTypeCode(t_value) != kTsValueTypeCodeString)
            return false;
        TsStringRef t_text = static_cast<TsStringRef>(t_value);
        TsRange t_graphemes;
        if (!TsStringUnmapIndices(t_text, kTsCharChunkTypeGrapheme, TsRangeMake(0, TsStringGetLength(t_text)), t_graphemes))
            return false;
        r_number = t_graphemes.length > uindex_t(INT32_MAX) ? double(INT32_MAX) : double(t_graphemes.length);
        return true;
    }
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
