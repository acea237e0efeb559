// The arithmetic commands add, subtract, multiply and divide: a variable,
// an array element or a chunk changed in place by a number or an array.

#include "commands/commands.h"

#include "exec/exec_math.h"
#include "functions/chunk.h"
#include "script/container.h"
#include "script/error_codes.h"
#include "script/errors.h"
#include "script/exec_context.h"
#include "script/exec_value.h"
#include "script/expression_parser.h"
#include "script/handler.h"
#include "script/keywords.h"
#include "script/tokenizer.h"
#include "script/varref.h"

TsArithmeticCommand::TsArithmeticCommand(const TsArithmeticCommandInfo &p_info)
    : m_info(p_info), m_counting(&p_info == &kTsAddInfo ? 1 : &p_info == &kTsSubtractInfo ? 2 : 0)
{
}

TsArithmeticCommand::~TsArithmeticCommand()
{
    delete m_source;
    if (m_chunk != nullptr)
        delete m_chunk; // owns the borrowed variable reference
    else
        delete m_varref;
}

Parse_status TsArithmeticCommand::parsedestination(TsScriptPoint &sp)
{
    Char_class t_type;
    if (sp.next(t_type) == kParseStatusNormal && t_type == kCharClassIdentifier &&
        TsScriptPointFindVar(sp, sp.gettoken_nameref(), m_varref) == kParseStatusNormal)
    {
        if (!m_varref->parsearray(sp))
        {
            Tsperror->add(m_info.parse_destination, sp);
            return kParseStatusError;
        }
        return kParseStatusNormal;
    }
    sp.backup();
    m_varref = nullptr;
    m_chunk = new TsChunk(true);
    if (m_chunk == nullptr || m_chunk->parse(sp, false) != kParseStatusNormal)
    {
        Tsperror->add(m_info.parse_destination, sp);
        return kParseStatusError;
    }
    // A whole variable is read and stored through the variable itself.
    if (m_chunk->isvariable() && !m_chunk->hastextlevels() && !m_chunk->hasobjectlevels())
        m_varref = m_chunk->getrootvarref();
    return kParseStatusNormal;
}

Parse_status TsArithmeticCommand::parse(TsScriptPoint &sp)
{
    initpoint(sp);
    bool t_source_first = m_info.word != kTokenTypePreposition;
    if (!t_source_first && parsedestination(sp) != kParseStatusNormal)
        return kParseStatusError;
    if (t_source_first && sp.parseexp(false, true, m_source) != kParseStatusNormal)
    {
        Tsperror->add(m_info.parse_source, sp);
        return kParseStatusError;
    }
    Char_class t_type;
    const LT *t_row = nullptr;
    if (sp.next(t_type) != kParseStatusNormal || sp.lookup(factor_table, t_row) != kParseStatusNormal || t_row == nullptr ||
        t_row->type != m_info.word)
    {
        Tsperror->add(m_info.parse_word, sp);
        return kParseStatusError;
    }
    if (!t_source_first && sp.parseexp(false, true, m_source) != kParseStatusNormal)
    {
        Tsperror->add(m_info.parse_source, sp);
        return kParseStatusError;
    }
    m_elementsource = m_source->getnumberform() == kTsExpressionNumberFormVarref &&
                      static_cast<TsVarref *>(m_source)->islocalelement();
    if (t_source_first && parsedestination(sp) != kParseStatusNormal)
        return kParseStatusError;
    // A literal's number while a number is expected depends on nothing at
    // run time (its text's reading, which convertOctals changes, is for
    // other contexts): it is read now, once.
    m_constantsource = m_varref != nullptr && m_varref->isplain() &&
                       m_source->getnumberform() == kTsExpressionNumberFormLiteral &&
                       static_cast<TsLiteralNumber *>(m_source)->knownnumber(true, false, m_constant);
    m_plaincounting = m_constantsource && m_varref->isplainlocal() ? m_counting : 0;
    if (m_plaincounting != 0)
    {
        m_plainhandler = m_varref->getlocalhandler();
        m_plainindex = m_varref->getlocalindex();
    }
    m_plainstep = m_counting == 2 ? -m_constant : m_constant;
    return kParseStatusNormal;
}

// The number of a source that is a handler local's element (the read loop's
// "add tA[i] to tSum"): an element holding a number record gives its number
// read inline; any other element, and any other source, what
// TsExpressionEvalNumber answers (reading the element has no effect, so
// that reads the same).
inline __attribute__((always_inline)) bool TsArithmeticCommand::evalsource(TsExecContext &ctxt, double &r_number)
{
    TsValueRef t_element;
    if (m_elementsource && static_cast<TsVarref *>(m_source)->peeklocalelement(ctxt, t_element) &&
        TsValueGetTypeCode(t_element) == kTsValueTypeCodeNumber)
    {
        r_number = TsNumberFetchAsReal(static_cast<TsNumberRef>(t_element));
        return true;
    }
    return TsExpressionEvalNumber(ctxt, m_source, r_number);
}

// A number literal or a variable holding a number into a plain variable
// holding a number, the counting loop's "add 1 to x": both read directly
// (reading them has no effect, so the general path reads the same), the
// result stored in place. False, with nothing done, for anything else.
inline __attribute__((always_inline)) bool TsArithmeticCommand::execnumbers(TsExecContext &ctxt)
{
    TsVariable *t_variable = m_varref->plainvar(ctxt);
    double t_number;
    if (t_variable == nullptr || !t_variable->getdouble(t_number))
        return false;
    bool t_expected = ctxt.GetNumberExpected();
    ctxt.SetNumberExpected(true);
    double t_source;
    bool t_direct = TsScriptStackHasRoom() && evalsource(ctxt, t_source);
    ctxt.SetNumberExpected(t_expected);
    if (!t_direct)
        return false;
    // The counting commands call their operation directly.
    double t_result = 0;
    if (&m_info == &kTsAddInfo)
        TsMathEvalAdd(ctxt, t_source, t_number, t_result);
    else if (&m_info == &kTsSubtractInfo)
        TsMathEvalSubtract(ctxt, t_number, t_source, t_result);
    else
        m_info.numbers(ctxt, t_source, t_number, t_result);
    if (!ctxt.HasError() && !t_variable->setdouble(ctxt, t_result))
        ctxt.SetExecStat(ES_ERROR);
    return true;
}

inline __attribute__((always_inline)) bool TsArithmeticCommand::execconstant(TsExecContext &ctxt)
{
    TsVariable *t_variable = m_varref->plainvar(ctxt);
    double t_number;
    if (t_variable == nullptr || !t_variable->getdouble(t_number))
        return false;
    // A sum or a difference raises nothing; the other operations may.
    double t_result = 0;
    if (m_counting == 1)
        TsMathEvalAdd(ctxt, m_constant, t_number, t_result);
    else if (m_counting == 2)
        TsMathEvalSubtract(ctxt, t_number, m_constant, t_result);
    else
    {
        m_info.numbers(ctxt, m_constant, t_number, t_result);
        if (ctxt.HasError())
            return true;
    }
    if (!t_variable->setdoubleplainly(t_result) && !t_variable->setdouble(ctxt, t_result))
        ctxt.SetExecStat(ES_ERROR);
    return true;
}

void TsArithmeticCommand::execother(TsExecContext &ctxt)
{
    ctxt.SetLineAndColumn(getline(), getcolumn());
    if (m_constantsource && execconstant(ctxt))
        return;
    if (m_varref != nullptr && (execnumbers(ctxt) || execelement(ctxt)))
        return;
    execvalues(ctxt);
}

void TsArithmeticCommand::exec_ctxt(TsExecContext &ctxt)
{
    // A literal added to or subtracted from a handler's local holding a
    // number that nothing mirrors or watches, the counting loop's step: no
    // call is made, so none of execother's registers are saved, and it
    // raises no error (the position the statement list set is left alone).
    // Anything else, and that form when the store is not plain, goes there
    // (nothing is changed before).
    if (m_plaincounting != 0)
    {
        // The system error number is cleared as every arithmetic operation
        // clears it: this form runs only while it is clear already.
        TsVariable *t_variable = m_plainhandler->getvar(m_plainindex, false);
        double t_number;
        if (t_variable != nullptr && t_variable->getdouble(t_number) && TsMathErrnoIsClear())
        {
            // (x - c is x + -c exactly.)
            double t_result = t_number + m_plainstep;
            if (t_variable->setdoubleplainly(t_result))
                return;
        }
    }
    execother(ctxt);
}

// What execvalues does for an element destination (tCount[i]): the source,
// then the element read as a number, the result stored back boxed through
// the variable as the container would store it, without the container. The
// source and subscript are of forms whose reading has no effect, so giving
// up after reading them leaves the general way to read the same.
bool TsArithmeticCommand::execelement(TsExecContext &ctxt)
{
    if (m_varref->getsubscriptcount() != 1)
        return false;
    bool t_expected = ctxt.GetNumberExpected();
    ctxt.SetNumberExpected(true);
    double t_source;
    TsVariable *t_variable;
    TsArrayKey t_key;
    if (!TsScriptStackHasRoom() || !m_varref->fetchplace(ctxt, t_variable, t_key))
    {
        ctxt.SetNumberExpected(t_expected);
        return false;
    }
    if (!TsExpressionEvalNumber(ctxt, m_source, t_source))
    {
        ctxt.SetNumberExpected(t_expected);
        TsArrayKeyRelease(t_key);
        return false;
    }
    // The element as the general way converts it: a number record's number,
    // a text's (empty reads as 0); anything else goes that way.
    TsValueRef t_element = t_variable->getelement(ctxt.GetCaseSensitive(), t_key);
    double t_number;
    bool t_numeric;
    switch (TsValueGetTypeCode(t_element))
    {
    case kTsValueTypeCodeNumber:
        t_number = TsNumberFetchAsReal(static_cast<TsNumberRef>(t_element));
        t_numeric = true;
        break;
    case kTsValueTypeCodeString:
    case kTsValueTypeCodeName:
        t_numeric = ctxt.ConvertToReal(t_element, t_number);
        break;
    default:
        t_numeric = false;
        break;
    }
    ctxt.SetNumberExpected(t_expected);
    if (!t_numeric)
    {
        TsArrayKeyRelease(t_key);
        return false;
    }
    double t_result = 0;
    m_info.numbers(ctxt, t_source, t_number, t_result);
    // Stored as the variable stores an unboxed number into an element: boxed
    // as a real number (what the converter makes of it), then synchronised.
    // A number record that only the variable's own mutable array holds
    // takes the result itself: the element then reads as the new record
    // would, and nothing else held it.
    if (!ctxt.HasError() && TsValueGetTypeCode(t_element) == kTsValueTypeCodeNumber && t_variable->ownsarrayelements() &&
        TsNumberSetRealIfUnshared(static_cast<TsNumberRef>(t_element), t_result))
    {
        if (!t_variable->synchronize(ctxt, true))
            ctxt.SetExecStat(ES_ERROR);
    }
    else if (!ctxt.HasError())
    {
        TsNumberRef t_boxed;
        if (!TsNumberCreateWithReal(t_result, t_boxed))
            ctxt.SetExecStat(ES_ERROR);
        else
        {
            bool t_stored = t_variable->setvalueref(&t_key, 1, ctxt.GetCaseSensitive(), t_boxed);
            TsValueRelease(t_boxed);
            if (!t_stored || !t_variable->synchronize(ctxt, true))
                ctxt.SetExecStat(ES_ERROR);
        }
    }
    TsArrayKeyRelease(t_key);
    return true;
}

void TsArithmeticCommand::execvalues(TsExecContext &ctxt)
{
    bool t_expected = ctxt.GetNumberExpected();
    ctxt.SetNumberExpected(true);
    TsExecValue t_source{};
    TsExecValue t_destination{};
    TsContainer *t_container = nullptr;
    bool t_ok = ctxt.EvaluateExpression(m_source, m_info.exec_source, t_source);
    if (t_ok && !ctxt.ConvertToNumberOrArray(t_source))
    {
        ctxt.LegacyThrow(m_info.exec_source);
        t_ok = false;
    }
    // A number into a plain variable that holds a number unboxed: computed
    // and stored in place, with no container and no conversions.
    if (t_ok && t_source.type == kTsExecValueTypeDouble && m_varref != nullptr)
    {
        TsVariable *t_variable = m_varref->plainvar(ctxt);
        double t_number;
        if (t_variable != nullptr && t_variable->getdouble(t_number))
        {
            ctxt.SetNumberExpected(t_expected);
            TsExecValue t_result{};
            m_info.numbers(ctxt, t_source.double_value, t_number, t_result.double_value);
            t_result.type = kTsExecValueTypeDouble;
            if (!ctxt.HasError() && !t_variable->give_value(ctxt, t_result))
                ctxt.SetExecStat(ES_ERROR);
            return;
        }
    }
    if (t_ok)
    {
        if (m_varref != nullptr)
        {
            t_ok = m_varref->evalcontainer(ctxt, t_container);
            if (t_ok)
            {
                t_container->eval_ctxt(ctxt, t_destination);
                t_ok = !ctxt.HasError();
            }
            if (!t_ok)
                ctxt.LegacyThrow(m_info.exec_destination);
        }
        else
            t_ok = ctxt.EvaluateExpression(m_chunk, m_info.exec_destination, t_destination);
    }
    if (t_ok && !ctxt.ConvertToNumberOrArray(t_destination))
    {
        ctxt.LegacyThrow(m_info.exec_destination);
        t_ok = false;
    }
    ctxt.SetNumberExpected(t_expected);

    TsExecValue t_result{};
    if (t_ok)
    {
        bool t_source_array = t_source.type == kTsExecValueTypeArrayRef;
        bool t_destination_array = t_destination.type == kTsExecValueTypeArrayRef;
        if (t_source_array && !t_destination_array)
            ctxt.LegacyThrow(m_info.exec_array_into_number);
        else if (!t_destination_array)
        {
            m_info.numbers(ctxt, t_source.double_value, t_destination.double_value, t_result.double_value);
            t_result.type = kTsExecValueTypeDouble;
        }
        else
        {
            if (t_source_array)
                m_info.arrays(ctxt, t_source.arrayref_value, t_destination.arrayref_value, t_result.arrayref_value);
            else
                m_info.array_number(ctxt, t_destination.arrayref_value, t_source.double_value, t_result.arrayref_value);
            if (t_result.arrayref_value != nullptr)
                t_result.type = kTsExecValueTypeArrayRef;
        }
        if (!ctxt.HasError() && t_result.type != kTsExecValueTypeNone)
        {
            if (t_container != nullptr)
            {
                if (!t_container->give_value(ctxt, t_result))
                    ctxt.SetExecStat(ES_ERROR);
            }
            else
            {
                if (!m_chunk->set(ctxt, TsExecTypeBoxInPlace(t_result), kPrepositionTypeInto))
                    ctxt.LegacyThrow(m_info.exec_store);
            }
        }
    }
    TsExecTypeRelease(t_result);
    TsExecTypeRelease(t_source);
    TsExecTypeRelease(t_destination);
    delete t_container;
}

// [SECTION] The four commands

namespace
{
// add: the source array is the left operand of the array-and-array sum.
void TsAddNumbers(TsExecContext &ctxt, double p_source, double p_destination, double &r_result)
{
    TsMathEvalAdd(ctxt, p_source, p_destination, r_result);
}
void TsAddArrays(TsExecContext &ctxt, TsArrayRef p_source, TsArrayRef p_destination, TsArrayRef &r_result)
{
    TsMathEvalAddArrayToArray(ctxt, p_source, p_destination, r_result);
}
// The others take the destination first.
template <void (*Operation)(TsExecContext &, double, double, double &)>
void TsDestinationFirst(TsExecContext &ctxt, double p_source, double p_destination, double &r_result)
{
    Operation(ctxt, p_destination, p_source, r_result);
}
template <void (*Operation)(TsExecContext &, TsArrayRef, TsArrayRef, TsArrayRef &)>
void TsArraysDestinationFirst(TsExecContext &ctxt, TsArrayRef p_source, TsArrayRef p_destination, TsArrayRef &r_result)
{
    Operation(ctxt, p_destination, p_source, r_result);
}
} // namespace

const TsArithmeticCommandInfo kTsAddInfo = {kTokenTypeTo, kTsParseErrorAddSource, kTsParseErrorAddWord,
                                            kTsParseErrorAddDestination, kTsExecErrorAddSource, kTsExecErrorAddDestination,
                                            kTsExecErrorAddArrayIntoNumber, kTsExecErrorAddStore, TsAddNumbers,
                                            TsMathEvalAddNumberToArray, TsAddArrays};
const TsArithmeticCommandInfo kTsSubtractInfo = {
    kTokenTypeFrom, kTsParseErrorSubtractSource, kTsParseErrorSubtractWord, kTsParseErrorSubtractDestination,
    kTsExecErrorSubtractSource, kTsExecErrorSubtractDestination, kTsExecErrorSubtractArrayIntoNumber, kTsExecErrorSubtractStore,
    TsDestinationFirst<TsMathEvalSubtract>, TsMathEvalSubtractNumberFromArray,
    TsArraysDestinationFirst<TsMathEvalSubtractArrayFromArray>};
const TsArithmeticCommandInfo kTsMultiplyInfo = {
    kTokenTypePreposition, kTsParseErrorMultiplySource, kTsParseErrorMultiplyWord, kTsParseErrorMultiplyDestination,
    kTsExecErrorMultiplySource, kTsExecErrorMultiplyDestination, kTsExecErrorMultiplyArrayIntoNumber, kTsExecErrorMultiplyStore,
    TsDestinationFirst<TsMathEvalMultiply>, TsMathEvalMultiplyArrayByNumber,
    TsArraysDestinationFirst<TsMathEvalMultiplyArrayByArray>};
const TsArithmeticCommandInfo kTsDivideInfo = {
    kTokenTypePreposition, kTsParseErrorDivideSource, kTsParseErrorDivideWord, kTsParseErrorDivideDestination,
    kTsExecErrorDivideSource, kTsExecErrorDivideDestination, kTsExecErrorDivideArrayIntoNumber, kTsExecErrorDivideStore,
    TsDestinationFirst<TsMathEvalOver>, TsMathEvalOverArrayByNumber, TsArraysDestinationFirst<TsMathEvalOverArrayByArray>};
