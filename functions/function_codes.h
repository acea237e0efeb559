// The function codes of the expression table's function rows: the code the
// function factory makes a node for. Only the codes of functions built so
// far are named.

#ifndef TS_FUNCTIONS_FUNCTION_CODES_H
#define TS_FUNCTIONS_FUNCTION_CODES_H

#include <cstdint>

// Gives each function a fixed number by which a factory such as TsFunctionsCreateFilters picks the
// node to create. The values are written out because they have to agree with the rows of the
// expression table: changing one would make a keyword create another function's node. Gaps are
// therefore normal, and a new entry must take its row's number and not simply the next free one.
enum Functions : uint16_t
{
    kTsFunctionAbs = 1,
    kTsFunctionAcos = 2,
    kTsFunctionAnnuity = 5,
    // Keywords that mean the same share one code, so they all lead to the same node class.
    kTsFunctionArithmeticMean = 6, // also "average", "avg", "mean"
    kTsFunctionAsin = 7,
    kTsFunctionAtan = 8,
    kTsFunctionAtan2 = 9,
    kTsFunctionAverageDeviation = 10, // also "avgdev"
    kTsFunctionBaseConvert = 12,
    // The codes of one factory do not form a block: those for filters run from 13 to 260 with
    // others between, so the factory names each one and cannot test a range.
    kTsFunctionBase64Decode = 13,
    kTsFunctionBase64Encode = 14,
    kTsFunctionBinaryDecode = 16,
    kTsFunctionBinaryEncode = 17,
    kTsFunctionByteOffset = 19,
    kTsFunctionCipherNames = 24,
    kTsFunctionCodepointOffset = 36,
    kTsFunctionCodeunitOffset = 37,
    kTsFunctionCompound = 41,
    kTsFunctionCompress = 42,
    kTsFunctionCos = 46,
    kTsFunctionDecompress = 49,
    kTsFunctionExp = 62,
    kTsFunctionExp1 = 63,
    kTsFunctionExp10 = 64,
    kTsFunctionExp2 = 65,
    kTsFunctionExtents = 66,
    kTsFunctionFormat = 74,
    kTsFunctionGeometricMean = 84,
    kTsFunctionHarmonicMean = 87,
    kTsFunctionIsoToMac = 97,
    kTsFunctionItemOffset = 98,
    kTsFunctionKeys = 99,
    kTsFunctionLineOffset = 103,
    kTsFunctionLn = 104,
    kTsFunctionLn1 = 105,
    kTsFunctionLog10 = 108,
    kTsFunctionLog2 = 109,
    kTsFunctionMacToIso = 111,
    kTsFunctionMatchChunk = 114,
    kTsFunctionMatchText = 115,
    kTsFunctionMatrixMultiply = 116,
    kTsFunctionMax = 117,
    kTsFunctionMD5Digest = 119,
    kTsFunctionMedian = 121,
    kTsFunctionMin = 126,
    kTsFunctionOffset = 148,
    kTsFunctionParagraphOffset = 157,
    kTsFunctionPopulationStdDev = 163,
    kTsFunctionPopulationVariance = 164,
    // Out of numeric order, which is harmless as each value is explicit.
    kTsFunctionParams = 159,
    kTsFunctionParamCount = 160,
    kTsFunctionRandom = 171,
    kTsFunctionReplaceText = 174,
    kTsFunctionRound = 176,
    kTsFunctionSentenceOffset = 196,
    kTsFunctionSin = 202,
    kTsFunctionSampleStdDev = 203,
    kTsFunctionSampleVariance = 204,
    kTsFunctionSqrt = 207,
    kTsFunctionStatRound = 210,
    kTsFunctionSum = 211,
    kTsFunctionTan = 214,
    kTsFunctionTextDecode = 229,
    kTsFunctionTextEncode = 230,
    kTsFunctionTranspose = 237,
    kTsFunctionTrueWordOffset = 238,
    kTsFunctionTrunc = 239,
    kTsFunctionUrlDecode = 243,
    kTsFunctionUrlEncode = 244,
    kTsFunctionWordOffset = 253, // also "segmentoffset"
    // From here on the values exceed 255, so a code does not fit in one byte.
    kTsFunctionRandomBytes = 259,
    kTsFunctionSHA1Digest = 260,
    kTsFunctionNormalizeText = 266,
    kTsFunctionCodepointProperty = 267,
};

#endif
