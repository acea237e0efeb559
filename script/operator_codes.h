// The operator codes: the code of each operator row of the expression
// table ("(" is the grouping), which the operator factory turns into a node.

#ifndef TS_SCRIPT_OPERATOR_CODES_H
#define TS_SCRIPT_OPERATOR_CODES_H

#include <cstdint>

enum TsOperatorCode : uint16_t
{
    kTsOperatorGrouping = 1,
    kTsOperatorNot = 2,
    kTsOperatorBitNot = 3,
    kTsOperatorPow = 4,
    kTsOperatorThere = 5,
    kTsOperatorTimes = 6,
    kTsOperatorOver = 7,
    kTsOperatorDiv = 8,
    kTsOperatorMod = 9,
    kTsOperatorPlus = 10,
    kTsOperatorMinus = 11,
    kTsOperatorConcat = 12,
    kTsOperatorConcatSpace = 13,
    kTsOperatorLessThan = 14,
    kTsOperatorLessThanEqual = 15,
    kTsOperatorGreaterThanEqual = 16,
    kTsOperatorGreaterThan = 17,
    kTsOperatorContains = 18,
    kTsOperatorNotEqual = 19,
    kTsOperatorEqual = 20,
    kTsOperatorIs = 21,
    kTsOperatorAndBits = 22,
    kTsOperatorXorBits = 23,
    kTsOperatorOrBits = 24,
    kTsOperatorAnd = 25,
    kTsOperatorOr = 26,
    kTsOperatorWrap = 27,
    kTsOperatorBeginsWith = 28,
    kTsOperatorEndsWith = 29,
};

#endif
