// The array commands: combine and split turn an array variable into
// delimited text and back; union and intersect merge or filter its keys
// with another array's.

#include "commands/commands.h"

#include "exec/exec_arrays.h"
#include "script/container.h"
#include "script/error_codes.h"
#include "script/errors.h"
#include "script/exec_context.h"
#include "script/expression_parser.h"
#include "script/keyword_codes.h"
#include "script/keywords.h"
#include "script/operator_codes.h"
#include "script/statement_codes.h"
#include "script/tokenizer.h"
#include "script/varref.h"

namespace
{
// A variable name with its subscripts; kTsParseErrorArrayOpVariable when the next token names no
// variable known here.
Parse_status TsArrayCommandParseVariable(TsScriptPoint &sp, TsVarref *&r_varref)
{
    Char_class t_type;
    // The three tests run in order: an identifier, then a variable of that name, then its
    // subscripts. When the subscripts fail to parse, r_varref has already been set. Both callers
    // pass their own m_varref, so the statement's destructor frees it and nothing needs deleting
    // here.
    if (sp.next(t_type) != kParseStatusNormal || t_type != kCharClassIdentifier ||
        TsScriptPointFindVar(sp, sp.gettoken_nameref(), r_varref) != kParseStatusNormal || !r_varref->parsearray(sp))
    {
        Tsperror->add(kTsParseErrorArrayOpVariable, sp);
        return kParseStatusError;
    }
    return kParseStatusNormal;
}

// Tries the joining words in turn and answers true at the first that matches: "with", then "by",
// then "using" if p_using is set. Combine and split pass true, while union and intersect pass
// false and so do not take "using".
bool TsArrayCommandSkipWith(TsScriptPoint &sp, bool p_using)
{
    return sp.skip_token(repeat_table, kTokenTypeNone, kTsRepeatWordWith) == kParseStatusNormal ||
           sp.skip_token(factor_table, kTokenTypePreposition, kPrepositionTypeBy) == kParseStatusNormal ||
           (p_using && sp.skip_token(start_table, kTokenTypeNone, kTsStartWordUsing) == kParseStatusNormal);
}

// The variable's value through its container, which [r_container] keeps
// for the store.
bool TsArrayCommandRead(TsExecContext &ctxt, TsVarref *p_varref, TsContainer *&r_container, TsValueRef &r_value)
{
    // Both results are cleared before anything can fail, so the caller may test and release them
    // whatever the answer.
    r_container = nullptr;
    r_value = nullptr;
    if (!p_varref->evalcontainer(ctxt, r_container))
    {
        ctxt.LegacyThrow(kTsExecErrorArrayOp);
        return false;
    }
    // If this read fails the container already exists and stays with the caller, which deletes it
    // on success and failure alike.
    return r_container->eval(ctxt, r_value);
}
} // namespace

// [SECTION] combine and split

TsArrayOp::TsArrayOp(bool p_combine) : m_varref(nullptr), m_element(nullptr), m_key(nullptr), m_flags(p_combine ? kTsArrayOpCombine : 0)
{
}

TsArrayOp::~TsArrayOp()
{
    // Any of these may be null: a row or column form has no expressions, and a failed parse stops
    // part way. Deleting null does nothing.
    delete m_varref;
    delete m_element;
    delete m_key;
}

Parse_status TsArrayOp::parse(TsScriptPoint &sp)
{
    initpoint(sp);
    if (TsArrayCommandParseVariable(sp, m_varref) != kParseStatusNormal)
        return kParseStatusError;
    if (!TsArrayCommandSkipWith(sp, true))
    {
        Tsperror->add(kTsParseErrorArrayOpWith, sp);
        return kParseStatusError;
    }
    Char_class t_type;
    // The bare words "row" and "column" are taken here before any expression is tried, so a
    // variable with one of those names cannot start the delimiter. The choice goes into the flags
    // at kTsArrayOpSourceShift, and m_element and m_key stay null.
    if (sp.next(t_type) == kParseStatusNormal && t_type == kCharClassIdentifier &&
        (sp.token_is_cstring("row") || sp.token_is_cstring("column")))
        m_flags |= (sp.token_is_cstring("row") ? kTsArrayOpRow : kTsArrayOpColumn) << kTsArrayOpSourceShift;
    else
    {
        // The token just read belongs to the delimiter expression, so it is handed back before
        // parseexp starts.
        sp.backup();
        if (sp.parseexp(true, false, m_element) != kParseStatusNormal)
        {
            Tsperror->add(kTsParseErrorArrayOpExpression, sp);
            return kParseStatusError;
        }
        // The second delimiter is optional. Without "and", m_key stays null and is evaluated later
        // as an absent key.
        if (sp.skip_token(factor_table, kTokenTypeBinaryOperator, kTsOperatorAnd) == kParseStatusNormal &&
            sp.parseexp(true, false, m_key) != kParseStatusNormal)
        {
            Tsperror->add(kTsParseErrorArrayOpExpression, sp);
            return kParseStatusError;
        }
    }
    if (sp.skip_token(factor_table, kTokenTypePreposition, kPrepositionTypeAs) == kParseStatusNormal)
    {
        // "set" is looked up as the command word it also is. A set has no second delimiter, so
        // "split tA by comma and colon as set" is refused here, while "split tA by comma as set"
        // passes.
        if (sp.skip_token(command_table, kTokenTypeCommand, kTsStatementSet) != kParseStatusNormal || m_key != nullptr)
        {
            Tsperror->add(kTsParseErrorArrayOpAsSet, sp);
            return kParseStatusError;
        }
        m_flags |= kTsArrayOpAsSet << kTsArrayOpFormShift;
    }
    return kParseStatusNormal;
}

void TsArrayOp::exec_ctxt(TsExecContext &ctxt)
{
    ctxt.SetLineAndColumn(getline(), getcolumn());
    // Source and form each sit in a four-bit field of m_flags, so they are shifted down and masked
    // with 0xF before being compared.
    uint16_t t_source = (m_flags >> kTsArrayOpSourceShift) & 0xF;
    bool t_as_set = ((m_flags >> kTsArrayOpFormShift) & 0xF) == kTsArrayOpAsSet;
    TsStringRef t_element = nullptr, t_key = nullptr;
    // The context's delimiter is retained so that the one release at the end of the method is
    // right for all three sources. Combining by row or column does not pass it on, but the "as
    // set" form and split by row do.
    if (t_source == kTsArrayOpRow)
        t_element = TsValueRetain(ctxt.GetRowDelimiter());
    else if (t_source == kTsArrayOpColumn)
        t_element = TsValueRetain(ctxt.GetColumnDelimiter());
    else if (!ctxt.EvalExprAsStringRef(m_element, kTsExecErrorArrayOp, t_element) ||
             !ctxt.EvalOptionalExprAsNullableStringRef(m_key, kTsExecErrorArrayOp, t_key))
    {
        // The first expression may have succeeded before the key's failed, so its string can
        // already be held at this point.
        if (t_element != nullptr)
            TsValueRelease(t_element);
        return;
    }

    TsContainer *t_container = nullptr;
    TsValueRef t_value = nullptr;
    TsValueRef t_result = nullptr;
    // The delimiters are evaluated before the variable is opened. On failure t_result stays null,
    // which skips the store but still runs the releases below.
    if (!TsArrayCommandRead(ctxt, m_varref, t_container, t_value))
        ctxt.SetExecStat(ES_ERROR);
    else if ((m_flags & kTsArrayOpCombine) != 0)
    {
        TsArrayRef t_array = nullptr;
        TsStringRef t_string = nullptr;
        // A value that cannot become an array is combined as an empty one instead of raising an
        // error.
        if (!ctxt.ConvertToArray(t_value, t_array))
            t_array = TsValueRetain(kTsEmptyArray);
        // The set form is tested before the source, so "combine tA with row as set" goes this way
        // with the row delimiter in t_element.
        if (t_as_set)
            TsArraysExecCombineAsSet(ctxt, t_array, t_element, t_string);
        else if (t_source == kTsArrayOpRow)
            TsArraysExecCombineByRow(ctxt, t_array, t_string);
        else if (t_source == kTsArrayOpColumn)
            TsArraysExecCombineByColumn(ctxt, t_array, t_string);
        else
            TsArraysExecCombine(ctxt, t_array, t_element, t_key, t_string);
        TsValueRelease(t_array);
        t_result = t_string;
    }
    else
    {
        TsStringRef t_string = nullptr;
        TsArrayRef t_array = nullptr;
        // An array is never turned into text for splitting: it counts as the empty string, as does
        // a value whose conversion fails.
        if (TsValueGetTypeCode(t_value) == kTsValueTypeCodeArray || !ctxt.ConvertToString(t_value, t_string))
            t_string = TsValueRetain(kTsEmptyString);
        // Row has no branch of its own. Its delimiter is already in t_element and t_key is null,
        // so "split tA by row" runs through the general split at the end.
        if (t_as_set)
            TsArraysExecSplitAsSet(ctxt, t_string, t_element, t_array);
        else if (t_source == kTsArrayOpColumn)
            TsArraysExecSplitByColumn(ctxt, t_string, t_array);
        else
            TsArraysExecSplit(ctxt, t_string, t_element, t_key, t_array);
        TsValueRelease(t_string);
        t_result = t_array;
    }
    // On an error nothing is stored, so the variable keeps the value it had. The result is
    // released below whether or not it was stored.
    if (t_result != nullptr && !ctxt.HasError())
        t_container->set(ctxt, t_result);
    if (t_result != nullptr)
        TsValueRelease(t_result);
    if (t_value != nullptr)
        TsValueRelease(t_value);
    delete t_container;
    TsValueRelease(t_element);
    if (t_key != nullptr)
        TsValueRelease(t_key);
}

// [SECTION] union and intersect

TsSetOp::TsSetOp(bool p_intersect) : m_varref(nullptr), m_source(nullptr), m_flags(p_intersect ? kTsSetOpIntersect : 0)
{
}

TsSetOp::~TsSetOp()
{
    delete m_varref;
    delete m_source;
}

Parse_status TsSetOp::parse(TsScriptPoint &sp)
{
    initpoint(sp);
    if (TsArrayCommandParseVariable(sp, m_varref) != kParseStatusNormal)
        return kParseStatusError;
    if (!TsArrayCommandSkipWith(sp, false))
    {
        Tsperror->add(kTsParseErrorArrayOpWith, sp);
        return kParseStatusError;
    }
    if (sp.parseexp(false, true, m_source) != kParseStatusNormal)
    {
        Tsperror->add(kTsParseErrorArrayOpExpression, sp);
        return kParseStatusError;
    }
    // The trailing "recursively" is optional, and its absence is not an error.
    if (sp.skip_token(sugar_table, kTokenTypeNone, kTsSugarWordRecursively) == kParseStatusNormal)
        m_flags |= kTsSetOpRecursive;
    return kParseStatusNormal;
}

void TsSetOp::exec_ctxt(TsExecContext &ctxt)
{
    ctxt.SetLineAndColumn(getline(), getcolumn());
    TsValueRef t_source_value = nullptr;
    // The source is evaluated before the destination is opened, so a failing source leaves the
    // variable untouched and nothing to release.
    if (!ctxt.EvalExprAsValueRef(m_source, kTsExecErrorArrayOp, t_source_value))
        return;
    // A source that is no array counts as the empty array.
    TsArrayRef t_source = TsValueGetTypeCode(t_source_value) == kTsValueTypeCodeArray
                              ? static_cast<TsArrayRef>(TsValueRetain(t_source_value))
                              : TsValueRetain(kTsEmptyArray);
    // t_source holds its own reference, either to this same value or to the empty array, so the
    // evaluated value can go now.
    TsValueRelease(t_source_value);

    TsContainer *t_container = nullptr;
    if (!m_varref->evalcontainer(ctxt, t_container))
    {
        ctxt.LegacyThrow(kTsExecErrorArrayOp);
        TsValueRelease(t_source);
        return;
    }
    TsValueRef t_value = nullptr;
    TsArrayRef t_destination = nullptr;
    if (t_container->eval(ctxt, t_value))
    {
        TsArrayRef t_array = nullptr;
        // A destination that holds no array starts as an empty one, so a union into a plain text
        // variable begins with no keys.
        if (!ctxt.ConvertToArray(t_value, t_array))
            t_array = TsValueRetain(kTsEmptyArray);
        // The operations change t_destination in place, so they are given a mutable copy. The
        // variable's own array is replaced only by the store below, and an error half way through
        // leaves it whole.
        if (TsArrayMutableCopy(t_array, t_destination))
        {
            bool t_recursive = (m_flags & kTsSetOpRecursive) != 0;
            // The two flags pick one of four functions with the same parameters: "union tA with tB
            // recursively" calls TsArraysExecUnionRecursive, and plain "intersect tA with tB"
            // calls TsArraysExecIntersect.
            if ((m_flags & kTsSetOpIntersect) != 0)
                (t_recursive ? TsArraysExecIntersectRecursive : TsArraysExecIntersect)(ctxt, t_destination, t_source);
            else
                (t_recursive ? TsArraysExecUnionRecursive : TsArraysExecUnion)(ctxt, t_destination, t_source);
            if (!ctxt.HasError())
                t_container->set(ctxt, t_destination);
            TsValueRelease(t_destination);
        }
        else
            ctxt.SetExecStat(ES_ERROR);
        // Reached whether or not the copy could be made, since t_array is held in both cases.
        TsValueRelease(t_array);
    }
    if (t_value != nullptr)
        TsValueRelease(t_value);
    delete t_container;
    TsValueRelease(t_source);
}
