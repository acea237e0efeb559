// The bases of every built-in function node: the default syntax of a
// function without operands, the one-operand and parameter-list bases, and
// the turning of a parameter list into numbers for the statistics.

#ifndef TS_FUNCTIONS_FUNCTION_H
#define TS_FUNCTIONS_FUNCTION_H

#include "foundation/foundation.h"
#include "script/error_codes.h"
#include "script/exec_context.h"
#include "script/expression.h"

class TsChunk;
class TsParameter;

// A built-in function: an expression node that reads its own operands and
// is never a container or a variable.
class TsFunction : public TsExpression
{
public:
    // The default syntax: after "the" nothing more ("the ticks"); without
    // it an empty "()" ("ticks()"), else kTsParseErrorFunctionNoArguments after the reader's
    // entries.
    Parse_status parse(TsScriptPoint &sp, bool p_the) override;

protected:
    // An object reference into [r_chunk], which the function then owns
    // (also after a failure): "of" (or "on") and a chunk; with the object
    // optional, nothing after "the", or "()"; else "(" (kTsParseErrorArgumentNoLeftParen), a chunk (kTsParseErrorFunctionObject)
    // and ")" (kTsParseErrorArgumentBadEnd).
    Parse_status parsetarget(TsScriptPoint &sp, bool p_the, bool p_required, TsChunk *&r_chunk);
};

// A function without operands.
class TsConstantFunction : public TsFunction
{
};

// A function of one operand, which it owns.
class TsUnaryFunction : public TsFunction
{
public:
    TsUnaryFunction() : m_param(nullptr) {}
    ~TsUnaryFunction() override;

protected:
    TsExpression *m_param;
};

// A function of a parameter list, whose chain it owns.
class TsParamFunction : public TsFunction
{
public:
    TsParamFunction() : m_params(nullptr) {}
    ~TsParamFunction() override;

protected:
    // The parameters as numbers, into a new block of the memory helpers
    // (null for none) that the caller frees. Two or more parameters give one
    // number each; a single array gives its elements' numbers; any other
    // single value is split at every comma, an empty piece counting as 0.
    // A parameter or piece that is no number raises kTsExecErrorFunctionArgument and fails, with
    // nothing handed back.
    bool params_to_doubles(TsExecContext &ctxt, double *&r_values, uindex_t &r_count);

    TsParameter *m_params; // the first of the chain, in script order
};

#endif
