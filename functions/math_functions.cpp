// The mathematical and statistical functions: classes bound to the Math
// module's evaluators, eighteen of one number and twelve of a list of
// numbers, and the factory that makes them from their function codes.

#include "functions/functions_internal.h"

#include "exec/exec_math.h"
#include "script/function_codes.h"
#include "functions/function_templates.h"

// [SECTION] Functions of one number

#define TS_MATH_UNARY_FUNCTION(Class, Evaluator, EvalError, ParseError) \
    class Class : public TsUnaryFunctionCtxt<TsFunctionDoubleType, TsFunctionDoubleType, Evaluator, EvalError, ParseError> \
    {                                                                                                                      \
    }

// The semicolon here ends the class definition, since the macro stops at the closing brace. The
// class adds no members, so it behaves as the template base does with these four arguments. The
// evaluator is a template argument and so is fixed at compile time: swapping it for another of the
// same signature still compiles, and only the result shows the mistake.
TS_MATH_UNARY_FUNCTION(TsAbsFunction, TsMathEvalAbs, kTsExecErrorAbsOperand, kTsParseErrorAbs);
TS_MATH_UNARY_FUNCTION(TsAcos, TsMathEvalAcos, kTsExecErrorAcosOperand, kTsParseErrorAcos);
TS_MATH_UNARY_FUNCTION(TsAsin, TsMathEvalAsin, kTsExecErrorAsinOperand, kTsParseErrorAsin);
TS_MATH_UNARY_FUNCTION(TsAtan, TsMathEvalAtan, kTsExecErrorAtanOperand, kTsParseErrorAtan);
TS_MATH_UNARY_FUNCTION(TsCos, TsMathEvalCos, kTsExecErrorCosOperand, kTsParseErrorCos);
// The exponential and logarithm variants are separate classes, not one class with a base
// parameter, so each keeps its own evaluation and parse errors.
TS_MATH_UNARY_FUNCTION(TsExp, TsMathEvalExp, kTsExecErrorExpOperand, kTsParseErrorExp);
TS_MATH_UNARY_FUNCTION(TsExp1, TsMathEvalExp1, kTsExecErrorExp1Operand, kTsParseErrorExp1);
TS_MATH_UNARY_FUNCTION(TsExp10, TsMathEvalExp10, kTsExecErrorExp10Operand, kTsParseErrorExp10);
TS_MATH_UNARY_FUNCTION(TsExp2, TsMathEvalExp2, kTsExecErrorExp2Operand, kTsParseErrorExp2);
TS_MATH_UNARY_FUNCTION(TsLn, TsMathEvalLn, kTsExecErrorLnOperand, kTsParseErrorLn);
TS_MATH_UNARY_FUNCTION(TsLn1, TsMathEvalLn1, kTsExecErrorLn1Operand, kTsParseErrorLn1);
TS_MATH_UNARY_FUNCTION(TsLog10, TsMathEvalLog10, kTsExecErrorLog10Operand, kTsParseErrorLog10);
TS_MATH_UNARY_FUNCTION(TsLog2, TsMathEvalLog2, kTsExecErrorLog2Operand, kTsParseErrorLog2);
// Built like its neighbours: one double in, one double out. Its evaluation error is named for a
// range, where the others in this group name an operand.
TS_MATH_UNARY_FUNCTION(TsRandom, TsMathEvalRandom, kTsExecErrorRandomRange, kTsParseErrorRandom);
TS_MATH_UNARY_FUNCTION(TsSin, TsMathEvalSin, kTsExecErrorSinOperand, kTsParseErrorSin);
TS_MATH_UNARY_FUNCTION(TsSqrt, TsMathEvalSqrt, kTsExecErrorSqrtOperand, kTsParseErrorSqrt);
TS_MATH_UNARY_FUNCTION(TsTan, TsMathEvalTan, kTsExecErrorTanOperand, kTsParseErrorTan);
// The result type is the same double type as the operand, so a truncated number is still handed on
// as a double, not as an integer type.
TS_MATH_UNARY_FUNCTION(TsTrunc, TsMathEvalTrunc, kTsExecErrorTruncOperand, kTsParseErrorTrunc);

// [SECTION] Functions of a list of numbers

#define TS_MATH_LIST_FUNCTION(Class, Evaluator, EvalError, ParseError)             \
    class Class : public TsParamFunctionCtxt<Evaluator, EvalError, ParseError> \
    {                                                                              \
    }

// List functions take no operand or result type here; the base gets just the evaluator and the two
// errors.
TS_MATH_LIST_FUNCTION(TsArithmeticMean, TsMathEvalArithmeticMean, kTsExecErrorAverageList, kTsParseErrorAverage);
// Shares both error numbers with TsArithmeticMean, so a recorded error alone does not tell which
// of the two functions failed. Changing what either number means affects both.
TS_MATH_LIST_FUNCTION(TsAvgDev, TsMathEvalAverageDeviation, kTsExecErrorAverageList, kTsParseErrorAverage);
TS_MATH_LIST_FUNCTION(TsGeometricMean, TsMathEvalGeometricMean, kTsExecErrorGeometricMeanList, kTsParseErrorGeometricMean);
TS_MATH_LIST_FUNCTION(TsHarmonicMean, TsMathEvalHarmonicMean, kTsExecErrorHarmonicMeanList, kTsParseErrorHarmonicMean);
TS_MATH_LIST_FUNCTION(TsMaxFunction, TsMathEvalMax, kTsExecErrorMaxList, kTsParseErrorMax);
TS_MATH_LIST_FUNCTION(TsMedian, TsMathEvalMedian, kTsExecErrorMedianList, kTsParseErrorMedian);
TS_MATH_LIST_FUNCTION(TsMinFunction, TsMathEvalMin, kTsExecErrorMinList, kTsParseErrorMin);
// The population and sample forms differ by evaluator and errors, so keep each pair matched. By
// the usual definitions, 2 and 4 have mean 3 and squared deviations summing to 2: the population
// variance is 2 / 2 = 1, the sample variance 2 / (2 - 1) = 2.
TS_MATH_LIST_FUNCTION(TsPopulationStdDev, TsMathEvalPopulationStdDev, kTsExecErrorPopulationStdDevList,
                      kTsParseErrorPopulationStdDev);
TS_MATH_LIST_FUNCTION(TsPopulationVariance, TsMathEvalPopulationVariance, kTsExecErrorPopulationVarianceList,
                      kTsParseErrorPopulationVariance);
TS_MATH_LIST_FUNCTION(TsSampleStdDev, TsMathEvalSampleStdDev, kTsExecErrorSampleStdDevList, kTsParseErrorSampleStdDev);
TS_MATH_LIST_FUNCTION(TsSampleVariance, TsMathEvalSampleVariance, kTsExecErrorSampleVarianceList, kTsParseErrorSampleVariance);
TS_MATH_LIST_FUNCTION(TsSum, TsMathEvalSum, kTsExecErrorSumList, kTsParseErrorSum);

// [SECTION] Factory

TsExpression *TsFunctionsCreateMath(uint16_t p_code)
{
    // Codes map one to one to classes, and each call allocates a fresh node that is returned as a
    // plain pointer, so nothing here keeps or frees it. A new function needs both a class line
    // above and a case here; with the class alone the file still compiles, but this factory cannot
    // make it.
    switch (p_code)
    {
    case kTsFunctionAbs: return new TsAbsFunction;
    case kTsFunctionAcos: return new TsAcos;
    case kTsFunctionAsin: return new TsAsin;
    case kTsFunctionAtan: return new TsAtan;
    case kTsFunctionCos: return new TsCos;
    case kTsFunctionExp: return new TsExp;
    case kTsFunctionExp1: return new TsExp1;
    case kTsFunctionExp10: return new TsExp10;
    case kTsFunctionExp2: return new TsExp2;
    case kTsFunctionLn: return new TsLn;
    case kTsFunctionLn1: return new TsLn1;
    case kTsFunctionLog10: return new TsLog10;
    case kTsFunctionLog2: return new TsLog2;
    case kTsFunctionRandom: return new TsRandom;
    case kTsFunctionSin: return new TsSin;
    case kTsFunctionSqrt: return new TsSqrt;
    case kTsFunctionTan: return new TsTan;
    case kTsFunctionTrunc: return new TsTrunc;
    // From here on the nodes are list functions. They return through the same TsExpression
    // pointer, so the caller cannot tell the two families apart by the return type.
    case kTsFunctionArithmeticMean: return new TsArithmeticMean;
    case kTsFunctionAverageDeviation: return new TsAvgDev;
    case kTsFunctionGeometricMean: return new TsGeometricMean;
    case kTsFunctionHarmonicMean: return new TsHarmonicMean;
    case kTsFunctionMax: return new TsMaxFunction;
    case kTsFunctionMedian: return new TsMedian;
    case kTsFunctionMin: return new TsMinFunction;
    case kTsFunctionPopulationStdDev: return new TsPopulationStdDev;
    case kTsFunctionPopulationVariance: return new TsPopulationVariance;
    case kTsFunctionSampleStdDev: return new TsSampleStdDev;
    case kTsFunctionSampleVariance: return new TsSampleVariance;
    case kTsFunctionSum: return new TsSum;
    // Null means the code is not one of those above. It does not signal lack of memory, because
    // plain new throws in that case.
    default: return nullptr;
    }
}
