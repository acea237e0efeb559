// The script operators as expression nodes: each evaluates its operands
// through the execution context, left first, and hands them to one exec-layer
// operation. The classes live in operators.cpp; the factory and the
// expression parser only need to make them.

#ifndef TS_SCRIPT_OPERATORS_H
#define TS_SCRIPT_OPERATORS_H

#include "foundation/foundation.h"

class TsExpression;

// The operator codes of the expression table's operator rows.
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

// A new operator node for one of the codes 1 to 29 other than "is" (21) and
// "there" (5), with its precedence rank set; null for any other code or when
// memory runs out.
TsExpression *TsOperatorNew(uint16_t p_code);

// A new node for the comma of an item list (rank 9): both operands as text,
// joined with one comma.
TsExpression *TsItemNew();

#endif
