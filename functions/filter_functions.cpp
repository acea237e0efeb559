// The functions over the Filters module: the encodings, compression and
// digests of one operand, bound to their evaluators, and binaryEncode and
// binaryDecode, which read a parameter list and, for decoding, store into
// the variables that list names.

#include "functions/functions_internal.h"

#include "exec/exec_filters.h"
#include "script/function_codes.h"
#include "functions/function_templates.h"
#include "script/parameter.h"

// [SECTION] Functions of one operand

#define TS_FILTER_UNARY_FUNCTION(Class, Operand, Result, Evaluator, EvalError, ParseError) \
    class Class : public TsUnaryFunctionCtxt<Operand, Result, Evaluator, EvalError, ParseError> \
    {                                                                                      \
    }

// Makes the expression nodes for the encoding, compression and digest functions. The one-operand
// nodes take parsing and evaluation from TsUnaryFunctionCtxt and differ just in operand type,
// result type, evaluator and error codes. binaryEncode and binaryDecode share a parse that demands
// a parameter list, read its first parameter as the format, and size an array from the parameters
// that follow. The factory at the end turns a function code into an empty node, and parse has to
// succeed on that node before it is evaluated, because evaluation counts on the operand or first
// parameter being there.
TS_FILTER_UNARY_FUNCTION(TsBase64Decode, TsFunctionStringType, TsFunctionDataType, TsFiltersEvalBase64Decode,
                         kTsExecErrorBase64DecodeOperand, kTsParseErrorBase64Decode);
// The types are those of the decoder swapped: the operand is read as data and the result stored as
// a string. The two type arguments alone decide which conversion and which result tag the template
// uses.
TS_FILTER_UNARY_FUNCTION(TsBase64Encode, TsFunctionDataType, TsFunctionStringType, TsFiltersEvalBase64Encode,
                         kTsExecErrorBase64EncodeOperand, kTsParseErrorBase64Encode);
TS_FILTER_UNARY_FUNCTION(TsCompress, TsFunctionDataType, TsFunctionDataType, TsFiltersEvalCompress,
                         kTsExecErrorCompressOperand, kTsParseErrorCompress);
TS_FILTER_UNARY_FUNCTION(TsDecompress, TsFunctionDataType, TsFunctionDataType, TsFiltersEvalDecompress,
                         kTsExecErrorDecompressOperand, kTsParseErrorDecompress);
TS_FILTER_UNARY_FUNCTION(TsIsoToMac, TsFunctionDataType, TsFunctionDataType, TsFiltersEvalIsoToMac,
                         kTsExecErrorIsoToMacOperand, kTsParseErrorIsoToMac);
TS_FILTER_UNARY_FUNCTION(TsMacToIso, TsFunctionDataType, TsFunctionDataType, TsFiltersEvalMacToIso,
                         kTsExecErrorMacToIsoOperand, kTsParseErrorMacToIso);
TS_FILTER_UNARY_FUNCTION(TsMD5Digest, TsFunctionDataType, TsFunctionDataType, TsFiltersEvalMD5Digest,
                         kTsExecErrorMD5DigestOperand, kTsParseErrorMD5Digest);
TS_FILTER_UNARY_FUNCTION(TsSHA1Digest, TsFunctionDataType, TsFunctionDataType, TsFiltersEvalSHA1Digest,
                         kTsExecErrorSHA1DigestOperand, kTsParseErrorSHA1Digest);
TS_FILTER_UNARY_FUNCTION(TsUrlDecode, TsFunctionStringType, TsFunctionStringType, TsFiltersEvalUrlDecode,
                         kTsExecErrorUrlDecodeOperand, kTsParseErrorUrlDecode);
TS_FILTER_UNARY_FUNCTION(TsUrlEncode, TsFunctionStringType, TsFunctionStringType, TsFiltersEvalUrlEncode,
                         kTsExecErrorUrlEncodeOperand, kTsParseErrorUrlEncode);

// [SECTION] binaryEncode and binaryDecode

// A parameter list of at least one parameter, parentheses always; its parse
// error goes at the function's own position.
template <Parse_errors ParseError>
class TsFilterParamFunction : public TsParamFunction
{
public:
    // p_the plays no part, so the parentheses are needed after "the" as well.
    Parse_status parse(TsScriptPoint &sp, bool p_the) override
    {
        // Has to run before getparams moves the reader on, since the error below is reported at
        // this starting position and not where reading stopped.
        initpoint(sp);
        // An empty "()" can be read without an error and still leave m_params null. Refusing it
        // here is what lets both eval_ctxt methods use m_params, and call getnext on it, without a
        // test.
        if (getparams(sp, m_params) != kParseStatusNormal || m_params == nullptr)
        {
            Tsperror->add(ParseError, m_line, m_column);
            return kParseStatusError;
        }
        return kParseStatusNormal;
    }

protected:
    // The parameter's value as a string; [p_error] after the parameter's own
    // entries when it fails.
    static bool EvalString(TsExecContext &ctxt, TsParameter *p_param, Exec_errors p_error, TsStringRef &r_string)
    {
        // Starts as null so that the release below can tell whether there is a value. Evaluation
        // can succeed and the conversion still fail, and the value must be released then too.
        TsValueRef t_value = nullptr;
        bool t_success = p_param->eval(ctxt, t_value) && ctxt.ConvertToString(t_value, r_string);
        if (t_value != nullptr)
            TsValueRelease(t_value);
        if (!t_success)
            ctxt.LegacyThrow(p_error);
        return t_success;
    }
};

// Evaluates the format, then each further parameter unconverted into an array, and passes both to
// the evaluator. The array and the values in it belong to eval_ctxt and are given up on success
// and failure alike.
class TsBinaryEncode : public TsFilterParamFunction<kTsParseErrorBinaryEncode>
{
public:
    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override
    {
        TsAutoStringRef t_format;
        if (!EvalString(ctxt, m_params, kTsExecErrorBinaryEncodeFormat, t_format.Out()))
            return;
        uindex_t t_count = 0;
        // Counting starts after the format: with a format and two values, t_count is 2. The list
        // is walked twice because the array needs its size before the first value is evaluated.
        for (TsParameter *t_param = m_params->getnext(); t_param != nullptr; t_param = t_param->getnext())
            t_count++;
        TsValueRef *t_values = nullptr;
        if (!TsMemoryNewArray(t_count, t_values))
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        // The number of slots that hold a value, which is also the next slot to fill. If the third
        // value fails, t_made is 2 and the release loop below touches slots 0 and 1 only.
        uindex_t t_made = 0;
        bool t_success = true;
        for (TsParameter *t_param = m_params->getnext(); t_param != nullptr; t_param = t_param->getnext())
        {
            if (!t_param->eval(ctxt, t_values[t_made]))
            {
                ctxt.LegacyThrow(kTsExecErrorBinaryEncodeNoValue);
                t_success = false;
                break;
            }
            t_made++;
        }
        TsDataRef t_data = nullptr;
        // Skipped after a failed parameter, as the slots from t_made onward were not filled while
        // t_count still counts them.
        if (t_success)
            TsFiltersEvalBinaryEncode(ctxt, t_format, t_values, t_count, t_data);
        for (uindex_t i = 0; i < t_made; i++)
            TsValueRelease(t_values[i]);
        TsMemoryDeleteArray(t_values);
        // The evaluator's outcome is read from the context, so this test must come before t_data
        // is stored. It stands after the clean-up so that an error does not skip the releases.
        if (!t_success || ctxt.HasError())
            return;
        // The evaluator's reference passes to r_value with no further retain, so it must not be
        // released here.
        r_value.dataref_value = t_data;
        r_value.type = kTsExecValueTypeDataRef;
    }
};

// Takes the format, then the data, then the variables to fill. Decoding goes into temporary slots
// first, and variables are written only once the evaluator has finished without an error.
class TsBinaryDecode : public TsFilterParamFunction<kTsParseErrorBinaryDecode>
{
public:
    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override
    {
        TsAutoStringRef t_format;
        if (!EvalString(ctxt, m_params, kTsExecErrorBinaryDecodeFormat, t_format.Out()))
            return;
        // With the format alone there is neither data nor a variable.
        TsParameter *t_data_param = m_params->getnext();
        TsAutoValueRef<__TsData> t_data;
        // With the format alone, t_data stays unset, the variable list is empty, and the evaluator
        // is still called with a count of 0.
        if (t_data_param != nullptr)
        {
            TsValueRef t_value = nullptr;
            bool t_success = t_data_param->eval(ctxt, t_value) && ctxt.ConvertToData(t_value, t_data.Out());
            if (t_value != nullptr)
                TsValueRelease(t_value);
            if (!t_success)
            {
                ctxt.LegacyThrow(kTsExecErrorBinaryDecodeData);
                return;
            }
        }
        // Variables begin at the third parameter: a format, data and two variables give a t_count
        // of 2.
        TsParameter *t_variables = t_data_param != nullptr ? t_data_param->getnext() : nullptr;
        uindex_t t_count = 0;
        for (TsParameter *t_param = t_variables; t_param != nullptr; t_param = t_param->getnext())
            t_count++;
        TsValueRef *t_slots = nullptr;
        if (!TsMemoryNewArray(t_count, t_slots))
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        uindex_t t_decoded = 0;
        // The evaluator fills t_slots by position, so slot 0 belongs to the first variable. The
        // loops below take a null slot as one with no value.
        TsFiltersEvalBinaryDecode(ctxt, t_format, t_data.Get(), t_slots, t_count, t_decoded);
        uindex_t t_stored = 0;
        if (!ctxt.HasError())
        {
            // Slots and variables side by side; an empty slot (a field the
            // data was too short for, or one an x entry skipped) leaves its
            // variable alone. Every slot is walked, not only as many as were
            // decoded: a field cut short before a value that was decoded
            // would otherwise drop that value.
            TsParameter *t_param = t_variables;
            // t_param advances in the loop header so that the continue for an empty slot still
            // moves both on together. Advancing it in the body after a store would shift later
            // values onto the wrong variables.
            for (uindex_t i = 0; i < t_count; i++, t_param = t_param->getnext())
            {
                if (t_slots[i] == nullptr)
                    continue;
                // A failed store ends the walk, but variables set before it keep their new values.
                // The remaining slots are still released below.
                if (!TsFunctionStoreIntoParameter(ctxt, t_param, t_slots[i], kTsExecErrorBinaryDecodeNoVariable))
                    break;
                t_stored++;
            }
        }
        // Storing does not give up this function's reference, so stored and unstored slots are
        // both released here.
        for (uindex_t i = 0; i < t_count; i++)
            if (t_slots[i] != nullptr)
                TsValueRelease(t_slots[i]);
        TsMemoryDeleteArray(t_slots);
        if (ctxt.HasError())
            return;
        // The number of variables set.
        r_value.int_value = int32_t(t_stored);
        r_value.type = kTsExecValueTypeInt;
    }
};

// [SECTION] Factory

TsExpression *TsFunctionsCreateFilters(uint16_t p_code)
{
    // The node comes back unparsed and belongs to the caller. A code that is not one of these
    // cases gives null, not an error.
    switch (p_code)
    {
    case kTsFunctionBase64Decode:
        return new TsBase64Decode;
    case kTsFunctionBase64Encode:
        return new TsBase64Encode;
    case kTsFunctionBinaryDecode:
        return new TsBinaryDecode;
    case kTsFunctionBinaryEncode:
        return new TsBinaryEncode;
    case kTsFunctionCompress:
        return new TsCompress;
    case kTsFunctionDecompress:
        return new TsDecompress;
    case kTsFunctionIsoToMac:
        return new TsIsoToMac;
    case kTsFunctionMacToIso:
        return new TsMacToIso;
    case kTsFunctionMD5Digest:
        return new TsMD5Digest;
    case kTsFunctionSHA1Digest:
        return new TsSHA1Digest;
    case kTsFunctionUrlDecode:
        return new TsUrlDecode;
    case kTsFunctionUrlEncode:
        return new TsUrlEncode;
    default:
        return nullptr;
    }
}
