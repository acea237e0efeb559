// The array functions: extents and transpose of one array, keys (of an
// array, or of the drag or clipboard data), matrixMultiply of two, and
// arrayEncode and arrayDecode.

#include "functions/functions_internal.h"

#include "exec/exec_arrays.h"
#include "exec/exec_pasteboard.h"
#include "functions/function.h"
#include "script/function_codes.h"
#include "functions/function_templates.h"
#include "interface/exec_interface.h"
#include "script/errors.h"
#include "script/keywords.h"
#include "script/property_codes.h"
#include "script/tokenizer.h"

// [SECTION] Functions of one array

class TsExtents : public TsUnaryFunctionCtxt<TsFunctionArrayType, TsFunctionStringType, TsArraysEvalExtents,
                                             kTsExecErrorExtentsOperand, kTsParseErrorExtents>
{
};

class TsTranspose : public TsUnaryFunctionCtxt<TsFunctionArrayType, TsFunctionArrayType, TsArraysEvalTransposeMatrix,
                                               kTsExecErrorTransposeOperand, kTsParseErrorTranspose>
{
};

class TsArrayDecode : public TsUnaryFunctionCtxt<TsFunctionDataType, TsFunctionArrayType, TsArraysEvalArrayDecode,
                                                 kTsExecErrorArrayDecodeOperand, kTsParseErrorArrayDecode>
{
};

// [SECTION] arrayEncode

namespace
{
// "arrayEncode(a [, version])" or "the arrayEncode of a": the version, a
// stack-file version such as "6.5", picks the legacy form below 7.0.
class TsArrayEncode : public TsFunction
{
public:
    ~TsArrayEncode() override
    {
        delete m_array;
        delete m_version;
    }

    Parse_status parse(TsScriptPoint &sp, bool p_the) override
    {
        initpoint(sp);
        if (get1or2params(sp, m_array, m_version, p_the) != kParseStatusNormal)
        {
            Tsperror->add(kTsParseErrorArrayEncode, sp);
            return kParseStatusError;
        }
        return kParseStatusNormal;
    }

    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override
    {
        TsAutoValueRef<__TsArray> t_array;
        TsAutoStringRef t_version_text;
        if (!ctxt.EvalExprAsArrayRef(m_array, kTsExecErrorArrayEncodeOperand, t_array.Out()) ||
            !ctxt.EvalOptionalExprAsNullableStringRef(m_version, kTsExecErrorArrayEncodeOperand, t_version_text.Out()))
            return;
        TsInterfaceStackFileVersion t_version = {0};
        if (t_version_text.Get() != nullptr)
        {
            TsInterfaceStackFileVersionParse(ctxt, t_version_text, &t_version);
            if (ctxt.HasError())
                return;
        }
        TsDataRef t_data = nullptr;
        TsArraysEvalArrayEncode(ctxt, t_array, t_version.version, t_data);
        if (ctxt.HasError())
        {
            if (t_data != nullptr)
                TsValueRelease(t_data);
            return;
        }
        TsFunctionDataType::Store(t_data, r_value);
    }

private:
    TsExpression *m_array = nullptr;
    TsExpression *m_version = nullptr; // null: the current form
};
} // namespace

// [SECTION] keys

namespace
{
// The property words whose keys "keys" can list instead of an array's.

// "the keys of x", "keys of x", "keys(x)" (the closing parenthesis may be
// missing) and "the keys of the dragData" / "the clipboardData". A value
// that is no array has no keys.
class TsKeys : public TsFunction
{
public:
    ~TsKeys() override { delete m_array; }

    Parse_status parse(TsScriptPoint &sp, bool p_the) override
    {
        initpoint(sp);
        bool t_paren = !p_the && sp.skip_token(factor_table, kTokenTypeLeftParen) == kParseStatusNormal;
        if (!t_paren && sp.skip_token(factor_table, kTokenTypeOf) != kParseStatusNormal)
        {
            Tsperror->add(kTsParseErrorArgumentNoOf, sp);
            return kParseStatusError;
        }
        // "the dragData" and "the clipboardData" list the keys of that
        // data; after any other "the" the factor is a property like any
        // other operand (the keys of the customProperties of an object).
        TsScriptPoint t_before_the(sp);
        if (sp.skip_token(factor_table, kTokenTypeThe) == kParseStatusNormal)
        {
            const LT *t_row = nullptr;
            Char_class t_type;
            if (sp.next(t_type) == kParseStatusNormal && sp.lookup(factor_table, t_row) == kParseStatusNormal &&
                t_row != nullptr && t_row->type == kTokenTypeProperty &&
                (t_row->code == kTsPropertyDragData || t_row->code == kTsPropertyClipboardData))
                m_property = t_row->code;
            else
                sp = t_before_the;
        }
        if (m_property == 0 && sp.parseexp(true, false, m_array) != kParseStatusNormal)
        {
            Tsperror->add(kTsParseErrorKeys, sp);
            return kParseStatusError;
        }
        if (t_paren)
            sp.skip_token(factor_table, kTokenTypeRightParen);
        return kParseStatusNormal;
    }

    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override
    {
        if (m_array == nullptr)
        {
            // The keys of the clipboard or the drag data.
            TsStringRef t_data_keys = nullptr;
            if (m_property == kTsPropertyDragData)
                TsPasteboardEvalDragDropKeys(ctxt, t_data_keys);
            else
                TsPasteboardEvalClipboardKeys(ctxt, t_data_keys);
            if (ctxt.HasError())
            {
                if (t_data_keys != nullptr)
                    TsValueRelease(t_data_keys);
                return;
            }
            TsFunctionStringType::Store(t_data_keys, r_value);
            return;
        }
        TsArrayRef t_array = nullptr;
        (void)ctxt.TryToEvalExprAsArrayRef(m_array, kTsExecErrorKeysOperand, t_array); // no array: no keys
        TsStringRef t_keys = nullptr;
        TsArraysEvalKeys(ctxt, t_array, t_keys);
        TsValueRelease(t_array);
        if (ctxt.HasError())
        {
            if (t_keys != nullptr)
                TsValueRelease(t_keys);
            return;
        }
        TsFunctionStringType::Store(t_keys, r_value);
    }

private:
    TsExpression *m_array = nullptr;
    uint16_t m_property = 0; // the drag or clipboard data's word when no array is given
};

// [SECTION] matrixMultiply
// (Named with "Function" after it: the Arrays module names its matrix
// product TsMatrixMultiply.)

// "matrixMultiply(a, b)": two arrays, each kTsExecErrorMatrixMultiplyOperand when it is none.
class TsMatrixMultiplyFunction : public TsFunction
{
public:
    ~TsMatrixMultiplyFunction() override
    {
        delete m_left;
        delete m_right;
    }

    Parse_status parse(TsScriptPoint &sp, bool) override
    {
        initpoint(sp);
        if (get2params(sp, m_left, m_right) != kParseStatusNormal)
        {
            Tsperror->add(kTsParseErrorMatrixMultiply, sp);
            return kParseStatusError;
        }
        return kParseStatusNormal;
    }

    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override
    {
        TsArrayRef t_left = nullptr;
        if (!ctxt.EvalExprAsArrayRef(m_left, kTsExecErrorMatrixMultiplyOperand, t_left))
            return;
        TsArrayRef t_right = nullptr;
        if (!ctxt.EvalExprAsArrayRef(m_right, kTsExecErrorMatrixMultiplyOperand, t_right))
        {
            TsValueRelease(t_left);
            return;
        }
        TsArrayRef t_result = nullptr;
        TsArraysEvalMatrixMultiply(ctxt, t_left, t_right, t_result);
        TsValueRelease(t_left);
        TsValueRelease(t_right);
        if (ctxt.HasError())
        {
            if (t_result != nullptr)
                TsValueRelease(t_result);
            return;
        }
        TsFunctionArrayType::Store(t_result, r_value);
    }

private:
    TsExpression *m_left = nullptr;
    TsExpression *m_right = nullptr;
};
} // namespace

// [SECTION] Factory

TsExpression *TsFunctionsCreateArrays(uint16_t p_code)
{
    switch (p_code)
    {
    case kTsFunctionArrayDecode: return new TsArrayDecode;
    case kTsFunctionArrayEncode: return new TsArrayEncode;
    case kTsFunctionExtents: return new TsExtents;
    case kTsFunctionKeys: return new TsKeys;
    case kTsFunctionMatrixMultiply: return new TsMatrixMultiplyFunction;
    case kTsFunctionTranspose: return new TsTranspose;
    default: return nullptr;
    }
}
