// The function codes of the expression table's function rows: the code the
// function factory makes a node for. Only the codes of functions built so
// far are named.

#ifndef TS_FUNCTIONS_FUNCTION_CODES_H
#define TS_FUNCTIONS_FUNCTION_CODES_H

#include <cstdint>

enum Functions : uint16_t
{
    kTsFunctionAbs = 1,
    kTsFunctionAcos = 2,
    kTsFunctionArithmeticMean = 6, // also "average", "avg", "mean"
    kTsFunctionAsin = 7,
    kTsFunctionAtan = 8,
    kTsFunctionAverageDeviation = 10, // also "avgdev"
    kTsFunctionCipherNames = 24,
    kTsFunctionCos = 46,
    kTsFunctionExp = 62,
    kTsFunctionExp1 = 63,
    kTsFunctionExp10 = 64,
    kTsFunctionExp2 = 65,
    kTsFunctionGeometricMean = 84,
    kTsFunctionHarmonicMean = 87,
    kTsFunctionLn = 104,
    kTsFunctionLn1 = 105,
    kTsFunctionLog10 = 108,
    kTsFunctionLog2 = 109,
    kTsFunctionMax = 117,
    kTsFunctionMedian = 121,
    kTsFunctionMin = 126,
    kTsFunctionPopulationStdDev = 163,
    kTsFunctionPopulationVariance = 164,
    kTsFunctionRandom = 171,
    kTsFunctionSin = 202,
    kTsFunctionSampleStdDev = 203,
    kTsFunctionSampleVariance = 204,
    kTsFunctionSqrt = 207,
    kTsFunctionSum = 211,
    kTsFunctionTan = 214,
    kTsFunctionTrunc = 239,
    kTsFunctionRandomBytes = 259,
};

#endif
