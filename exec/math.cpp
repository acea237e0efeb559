// The Math module's arithmetic: the scalar operations of the arithmetic and
// bitwise operators, the two array workers behind array arithmetic, the
// rounding functions, baseconvert and the number type tests.

#include "exec/exec_math.h"
#include "script/error_codes.h"

#include "foundation/foundation-array.h"
#include "system/system.h"

#include <cmath>

// [SECTION] Scalar arithmetic

void TsMathThrowRange(TsExecContext &ctxt, Exec_errors p_code)
{
    // The error number is cleared along with the throw, so that a later check does not take this
    // failure for its own.
    TsS_seterrno(0);
    ctxt.LegacyThrow(p_code);
}

namespace
{
// The wrap of [p_left] into 1 .. |[p_right]|, [p_right] not zero.
double MathWrap(double p_left, double p_right)
{
    // The divisor's sign is dropped, so 7 wrap -3 gives the same as 7 wrap 3.
    double t_right = p_right > 0 ? p_right : -p_right;
    // Taking 1 off before fmod and adding it back makes a multiple of the divisor give the divisor
    // itself rather than 0: 3 wrap 3 is fmod(2, 3) + 1 = 3, and 7 wrap 3 is fmod(6, 3) + 1 = 1.
    if (p_left >= 0)
        return fmod(p_left - 1, t_right) + 1;
    // A negative value is wrapped by its magnitude and the sign put back, so -7 wrap 3 is
    // -(fmod(6, 3) + 1) = -1, the mirror of 7 wrap 3.
    return -(fmod(-1 - p_left, t_right) + 1);
}
} // namespace

// Leaves r_result untouched when the divisor is zero, but on a range error the quotient has
// already been written. Callers therefore have to look at the context's error state and not at the
// result.
void TsMathEvalOver(TsExecContext &ctxt, double p_left, double p_right, double &r_result)
{
    // This comparison also catches negative zero, which equals 0.0.
    if (p_right == 0.0)
    {
        ctxt.LegacyThrow(kTsExecErrorOverZero);
        return;
    }
    // The error number is sticky: without this, a value left by an earlier, unrelated call would
    // make the check after the division throw.
    TsS_clearerrno();
    r_result = p_left / p_right;
    if (TsS_geterrno() != 0)
        TsMathThrowRange(ctxt, kTsExecErrorOverRange);
}

// Unlike TsMathEvalOver, this works in a local quotient and writes r_result only once the range
// check has passed.
void TsMathEvalDiv(TsExecContext &ctxt, double p_left, double p_right, double &r_result)
{
    if (p_right == 0.0)
    {
        ctxt.LegacyThrow(kTsExecErrorDivZero);
        return;
    }
    TsS_clearerrno();
    double t_quotient = p_left / p_right;
    if (t_quotient == Tsinfinity || TsS_geterrno() != 0)
    {
        TsMathThrowRange(ctxt, kTsExecErrorDivRange);
        return;
    }
    // Rounds toward zero: 7 div 2 is floor(3.5) = 3 and -7 div 2 is ceil(-3.5) = -3. Using floor
    // for both signs would give -4 and break the match with mod, where the quotient times the
    // divisor plus the remainder gives back the dividend.
    r_result = t_quotient < 0 ? ceil(t_quotient) : floor(t_quotient);
}

void TsMathEvalMod(TsExecContext &ctxt, double p_left, double p_right, double &r_result)
{
    if (p_right == 0.0)
    {
        ctxt.LegacyThrow(kTsExecErrorModZero);
        return;
    }
    TsS_clearerrno();
    // Volatile keeps the compiler from dropping a division whose value nobody reads.
    volatile double t_trial = p_left / p_right; // only its effect on the system error number counts
    (void)t_trial;
    if (TsS_geterrno() != 0)
    {
        TsMathThrowRange(ctxt, kTsExecErrorModRange);
        return;
    }
    // fmod takes its sign from the dividend, whatever the divisor's sign: -7 mod 3 is -1 and 7 mod
    // -3 is 1.
    r_result = fmod(p_left, p_right);
}

void TsMathEvalWrap(TsExecContext &ctxt, double p_left, double p_right, double &r_result)
{
    // MathWrap relies on this test, because fmod by zero yields NaN instead of an error.
    if (p_right == 0.0)
    {
        ctxt.LegacyThrow(kTsExecErrorWrapZero);
        return;
    }
    TsS_clearerrno();
    volatile double t_trial = p_left / p_right; // only its effect on the system error number counts
    (void)t_trial;
    if (TsS_geterrno() != 0)
    {
        TsMathThrowRange(ctxt, kTsExecErrorWrapRange);
        return;
    }
    r_result = MathWrap(p_left, p_right);
}

// An infinite result is tested for as well as the error number, since the maths library need not
// report every overflow through that number. The result is written before the check, so after an
// error it holds the failed value.
void TsMathEvalPower(TsExecContext &ctxt, double p_left, double p_right, double &r_result)
{
    TsS_clearerrno();
    r_result = pow(p_left, p_right);
    if (r_result == Tsinfinity || TsS_geterrno() != 0)
        TsMathThrowRange(ctxt, kTsExecErrorPowerRange);
}

void TsMathEvalBitwiseAnd(TsExecContext &ctxt, uint32_t p_left, uint32_t p_right, uint32_t &r_result)
{
    r_result = p_left & p_right;
}

void TsMathEvalBitwiseOr(TsExecContext &ctxt, uint32_t p_left, uint32_t p_right, uint32_t &r_result)
{
    r_result = p_left | p_right;
}

void TsMathEvalBitwiseXor(TsExecContext &ctxt, uint32_t p_left, uint32_t p_right, uint32_t &r_result)
{
    r_result = p_left ^ p_right;
}

// Works on all 32 bits with no sign, so the complement of 0 is 4294967295 and not -1.
void TsMathEvalBitwiseNot(TsExecContext &ctxt, uint32_t p_operand, uint32_t &r_result)
{
    r_result = ~p_operand;
}

// [SECTION] Array arithmetic

namespace
{
// Applies [p_operation] through the scalar operation, so that array elements
// raise the same errors as the operators on numbers.
void MathApplyOperation(TsExecContext &ctxt, TsMathOperation p_operation, double p_left, double p_right, double &r_result)
{
    // There is no default branch: an operation outside this list would leave r_result unwritten
    // with no error raised. A new operation needs a case here and one in MathArrayError.
    switch (p_operation)
    {
    case kTsMathOperationTimes:
        TsMathEvalMultiply(ctxt, p_left, p_right, r_result);
        break;
    case kTsMathOperationOver:
        TsMathEvalOver(ctxt, p_left, p_right, r_result);
        break;
    case kTsMathOperationDiv:
        TsMathEvalDiv(ctxt, p_left, p_right, r_result);
        break;
    case kTsMathOperationMod:
        TsMathEvalMod(ctxt, p_left, p_right, r_result);
        break;
    case kTsMathOperationPlus:
        TsMathEvalAdd(ctxt, p_left, p_right, r_result);
        break;
    case kTsMathOperationMinus:
        TsMathEvalSubtract(ctxt, p_left, p_right, r_result);
        break;
    case kTsMathOperationWrap:
        TsMathEvalWrap(ctxt, p_left, p_right, r_result);
        break;
    }
}

// The error of the array forms of [p_operation], raised when the worker
// itself fails (an element that is no number, a result that cannot be built).
Exec_errors MathArrayError(TsMathOperation p_operation)
{
    switch (p_operation)
    {
    case kTsMathOperationTimes:
        return kTsExecErrorMultiplyArrays;
    case kTsMathOperationOver:
        return kTsExecErrorOverArrays;
    case kTsMathOperationDiv:
        return kTsExecErrorDivArrays;
    case kTsMathOperationMod:
        return kTsExecErrorModArrays;
    case kTsMathOperationPlus:
        return kTsExecErrorAddArrays;
    case kTsMathOperationMinus:
        return kTsExecErrorSubtractArrays;
    case kTsMathOperationWrap:
        return kTsExecErrorWrapArrays;
    }
    // Reached only by a value that has no case above; it keeps the function from ending without a
    // return value.
    return kTsExecErrorAddArrays;
}

// Stores [p_real] as a number under [p_key] of the mutable [p_array].
bool MathStoreReal(TsExecContext &ctxt, TsArrayRef p_array, TsNameRef p_key, double p_real)
{
    TsNumberRef t_number;
    if (!TsNumberCreateWithReal(p_real, t_number))
        return false;
    // The local reference to the number is given up whether or not the store succeeded, so neither
    // path leaks it.
    bool t_stored = TsArrayStoreValue(p_array, ctxt.GetCaseSensitive(), p_key, t_number);
    TsValueRelease(t_number);
    return t_stored;
}
} // namespace

// Builds a new array with the same keys, each element being the left operand and p_number the
// right. The work stops at the first failure and drops the partial result, so r_result is set only
// on success. An element that is no number sets just the error status, while a failure to create,
// store or finish the result throws the code from MathArrayError.
void TsMathArrayApplyOperationWithNumber(TsExecContext &ctxt, TsArrayRef p_array, TsMathOperation p_operation, double p_number,
                                         TsArrayRef &r_result)
{
    // The empty case returns before p_number is looked at, so an empty array divided by zero gives
    // an empty array and no error. The shared empty array is retained because the caller receives
    // a reference of its own.
    if (TsArrayIsEmpty(p_array))
    {
        r_result = TsValueRetain(kTsEmptyArray);
        return;
    }

    TsArrayRef t_result;
    if (!TsArrayCreateMutable(t_result))
    {
        ctxt.LegacyThrow(MathArrayError(p_operation));
        return;
    }
    TsS_seterrno(0);

    uintptr_t t_position = 0;
    TsNameRef t_key;
    TsValueRef t_element;
    while (TsArrayIterate(p_array, t_position, t_key, t_element))
    {
        double t_left;
        if (!ctxt.ConvertToReal(t_element, t_left))
        {
            // An element that is no number fails the operation with no
            // error of its own: the statement reports it.
            ctxt.SetExecStat(ES_ERROR);
            TsValueRelease(t_result);
            return;
        }
        double t_value;
        MathApplyOperation(ctxt, p_operation, t_left, p_number, t_value);
        // This must come before the store: after an error such as division by zero, t_value may
        // never have been written. The scalar operation has already thrown its own code, so no
        // array error is added.
        if (ctxt.HasError())
        {
            TsValueRelease(t_result);
            return;
        }
        if (!MathStoreReal(ctxt, t_result, t_key, t_value))
        {
            ctxt.LegacyThrow(MathArrayError(p_operation));
            TsValueRelease(t_result);
            return;
        }
    }

    // Success hands the mutable array over to r_result; on failure it still belongs to this
    // function and has to be released here.
    if (!TsArrayCopyAndRelease(t_result, r_result))
    {
        TsValueRelease(t_result);
        ctxt.LegacyThrow(MathArrayError(p_operation));
    }
}

// Starts from a copy of the left array and overwrites the keys found in the right one. A key only
// in the left keeps its element as it was, not even converted to a number, while a key only in the
// right is an error. With plus, {a: 1, b: 2} and {a: 10} give {a: 11, b: 2}, but swapping the two
// operands throws p_error because of b.
void TsMathArrayApplyOperationWithArray(TsExecContext &ctxt, TsArrayRef p_left, TsMathOperation p_operation, TsArrayRef p_right,
                                        Exec_errors p_error, TsArrayRef &r_result)
{
    // An empty left array wins over anything in the right one: the missing-key error below is
    // never reached. An empty right array, by contrast, yields a plain copy of the left.
    if (TsArrayIsEmpty(p_left))
    {
        r_result = TsValueRetain(kTsEmptyArray);
        return;
    }

    TsArrayRef t_result;
    if (!TsArrayMutableCopy(p_left, t_result))
    {
        ctxt.LegacyThrow(p_error);
        return;
    }

    uintptr_t t_position = 0;
    TsNameRef t_key;
    TsValueRef t_right_element;
    // The loop runs over p_right and reads operands from p_left, while writes go only to t_result,
    // so no array is changed while it is being iterated.
    while (TsArrayIterate(p_right, t_position, t_key, t_right_element))
    {
        TsValueRef t_left_element;
        double t_left, t_right;
        // The order of the tests matters: t_left_element has a value only once the fetch has
        // succeeded. A missing key and an element that is no number, on either side, end in the
        // same p_error.
        if (!TsArrayFetchValue(p_left, ctxt.GetCaseSensitive(), t_key, t_left_element) ||
            !ctxt.ConvertToReal(t_left_element, t_left) || !ctxt.ConvertToReal(t_right_element, t_right))
        {
            ctxt.LegacyThrow(p_error);
            TsValueRelease(t_result);
            return;
        }
        double t_value;
        MathApplyOperation(ctxt, p_operation, t_left, t_right, t_value);
        // Here too the scalar operation's own error stands and p_error is not thrown on top of it.
        if (ctxt.HasError())
        {
            TsValueRelease(t_result);
            return;
        }
        if (!MathStoreReal(ctxt, t_result, t_key, t_value))
        {
            ctxt.LegacyThrow(p_error);
            TsValueRelease(t_result);
            return;
        }
    }

    if (!TsArrayCopyAndRelease(t_result, r_result))
    {
        TsValueRelease(t_result);
        ctxt.LegacyThrow(p_error);
    }
}

// The forms with a number pass no error code, because the worker derives it from the operation;
// the forms with two arrays have to pass the matching code themselves.
void TsMathEvalAddNumberToArray(TsExecContext &ctxt, TsArrayRef p_array, double p_number, TsArrayRef &r_result)
{
    TsMathArrayApplyOperationWithNumber(ctxt, p_array, kTsMathOperationPlus, p_number, r_result);
}

void TsMathEvalAddArrayToArray(TsExecContext &ctxt, TsArrayRef p_left, TsArrayRef p_right, TsArrayRef &r_result)
{
    TsMathArrayApplyOperationWithArray(ctxt, p_left, kTsMathOperationPlus, p_right, kTsExecErrorAddArrays, r_result);
}

void TsMathEvalSubtractNumberFromArray(TsExecContext &ctxt, TsArrayRef p_array, double p_number, TsArrayRef &r_result)
{
    TsMathArrayApplyOperationWithNumber(ctxt, p_array, kTsMathOperationMinus, p_number, r_result);
}

void TsMathEvalSubtractArrayFromArray(TsExecContext &ctxt, TsArrayRef p_left, TsArrayRef p_right, TsArrayRef &r_result)
{
    TsMathArrayApplyOperationWithArray(ctxt, p_left, kTsMathOperationMinus, p_right, kTsExecErrorSubtractArrays, r_result);
}

void TsMathEvalMultiplyArrayByNumber(TsExecContext &ctxt, TsArrayRef p_array, double p_number, TsArrayRef &r_result)
{
    TsMathArrayApplyOperationWithNumber(ctxt, p_array, kTsMathOperationTimes, p_number, r_result);
}

void TsMathEvalMultiplyArrayByArray(TsExecContext &ctxt, TsArrayRef p_left, TsArrayRef p_right, TsArrayRef &r_result)
{
    TsMathArrayApplyOperationWithArray(ctxt, p_left, kTsMathOperationTimes, p_right, kTsExecErrorMultiplyArrays, r_result);
}

void TsMathEvalOverArrayByNumber(TsExecContext &ctxt, TsArrayRef p_array, double p_number, TsArrayRef &r_result)
{
    TsMathArrayApplyOperationWithNumber(ctxt, p_array, kTsMathOperationOver, p_number, r_result);
}

void TsMathEvalOverArrayByArray(TsExecContext &ctxt, TsArrayRef p_left, TsArrayRef p_right, TsArrayRef &r_result)
{
    TsMathArrayApplyOperationWithArray(ctxt, p_left, kTsMathOperationOver, p_right, kTsExecErrorOverArrays, r_result);
}

// A zero divisor is noticed element by element: the first one makes TsMathEvalDiv throw, and the
// whole result is dropped.
void TsMathEvalDivArrayByNumber(TsExecContext &ctxt, TsArrayRef p_array, double p_number, TsArrayRef &r_result)
{
    TsMathArrayApplyOperationWithNumber(ctxt, p_array, kTsMathOperationDiv, p_number, r_result);
}

void TsMathEvalDivArrayByArray(TsExecContext &ctxt, TsArrayRef p_left, TsArrayRef p_right, TsArrayRef &r_result)
{
    TsMathArrayApplyOperationWithArray(ctxt, p_left, kTsMathOperationDiv, p_right, kTsExecErrorDivArrays, r_result);
}

void TsMathEvalModArrayByNumber(TsExecContext &ctxt, TsArrayRef p_array, double p_number, TsArrayRef &r_result)
{
    TsMathArrayApplyOperationWithNumber(ctxt, p_array, kTsMathOperationMod, p_number, r_result);
}

void TsMathEvalModArrayByArray(TsExecContext &ctxt, TsArrayRef p_left, TsArrayRef p_right, TsArrayRef &r_result)
{
    TsMathArrayApplyOperationWithArray(ctxt, p_left, kTsMathOperationMod, p_right, kTsExecErrorModArrays, r_result);
}

void TsMathEvalWrapArrayByNumber(TsExecContext &ctxt, TsArrayRef p_array, double p_number, TsArrayRef &r_result)
{
    TsMathArrayApplyOperationWithNumber(ctxt, p_array, kTsMathOperationWrap, p_number, r_result);
}

void TsMathEvalWrapArrayByArray(TsExecContext &ctxt, TsArrayRef p_left, TsArrayRef p_right, TsArrayRef &r_result)
{
    TsMathArrayApplyOperationWithArray(ctxt, p_left, kTsMathOperationWrap, p_right, kTsExecErrorWrapArrays, r_result);
}

// [SECTION] Rounding and conversion

namespace
{
// The scale of rounding at a decimal place is a power of the double just
// above 10, not of 10 itself: it nudges products such as 1.005 * 100 that
// fall a hair below the half over it, so that they round up as written.
constexpr double kMathRoundingBase = 10.000000000000002;

// Halves move away from zero on both sides: 2.5 gives floor(3.0) = 3 and -2.5 gives ceil(-3.0) =
// -3.
double MathRoundHalfAway(double p_value)
{
    return p_value < 0 ? ceil(p_value - 0.5) : floor(p_value + 0.5);
}

// Rounds to the nearest whole number, with exact halves going to the even neighbour.
double MathRoundHalfEven(double p_value)
{
    if (p_value < 0)
    {
        double t_shifted = p_value - 0.5;
        // The mirror of the positive case; fmod keeps the negative sign, hence the test against
        // -1. So -2.5 shifts to -3 and is moved back to -2, while -1.5 shifts to -2 and stays.
        return fmod(t_shifted, 2.0) == -1.0 ? t_shifted + 1 : ceil(t_shifted);
    }
    double t_shifted = p_value + 0.5;
    // The shifted value is an exact odd integer only when the input was a half below an odd
    // number. 2.5 shifts to 3, whose remainder is 1, and steps back to 2; 3.5 shifts to 4 and
    // stays; 2.4 shifts to 2.9 and is floored to 2.
    return fmod(t_shifted, 2.0) == 1.0 ? t_shifted - 1 : floor(t_shifted);
}
} // namespace

void TsMathEvalRound(TsExecContext &ctxt, double p_value, double &r_result)
{
    r_result = MathRoundHalfAway(p_value);
}

void TsMathEvalRoundToPrecision(TsExecContext &ctxt, double p_value, double p_precision, double &r_result)
{
    // Precision 0 gives a scale of exactly 1, the same as plain rounding. A negative precision
    // rounds to the left of the decimal point: with -2 the scale is about 0.01, so 1234 becomes
    // about 12.34, then 12, then about 1200.
    double t_scale = pow(kMathRoundingBase, p_precision);
    r_result = MathRoundHalfAway(p_value * t_scale) / t_scale;
}

void TsMathEvalStatRound(TsExecContext &ctxt, double p_value, double &r_result)
{
    r_result = MathRoundHalfEven(p_value);
}

void TsMathEvalStatRoundToPrecision(TsExecContext &ctxt, double p_value, double p_precision, double &r_result)
{
    double t_scale = pow(kMathRoundingBase, p_precision);
    r_result = MathRoundHalfEven(p_value * t_scale) / t_scale;
}

void TsMathEvalTrunc(TsExecContext &ctxt, double p_value, double &r_result)
{
    r_result = trunc(p_value);
}

void TsMathEvalAbs(TsExecContext &ctxt, double p_value, double &r_result)
{
    r_result = fabs(p_value);
}

// Reads the text into a 32-bit magnitude in the source base, then writes that magnitude in the
// destination base, with the sign carried separately. "-ff" from 16 to 2 therefore gives
// "-11111111" and not a two's complement pattern.
void TsMathEvalBaseConvert(TsExecContext &ctxt, TsStringRef p_string, int32_t p_source_base, int32_t p_destination_base,
                           TsStringRef &r_result)
{
    // The upper limit of 36 is the ten decimal digits plus the 26 letters. The lower limit also
    // protects the output loop, which would divide by zero for base 0 and never end for base 1.
    if (p_source_base < 2 || p_source_base > 36)
    {
        ctxt.LegacyThrow(kTsExecErrorBaseConvertSource);
        return;
    }
    if (p_destination_base < 2 || p_destination_base > 36)
    {
        ctxt.LegacyThrow(kTsExecErrorBaseConvertDestination);
        return;
    }

    uindex_t t_length = TsStringGetLength(p_string);
    // Has to come before the sign is looked at, since that reads the character at index 0.
    if (t_length == 0)
    {
        ctxt.LegacyThrow(kTsExecErrorBaseConvertDigits, p_string);
        return;
    }

    uindex_t t_index = 0;
    bool t_negative = false;
    char_t t_first = TsStringGetNativeCharAtIndex(p_string, 0);
    if (t_first == '+' || t_first == '-')
    {
        t_negative = t_first == '-';
        t_index = 1;
    }

    // The value wraps modulo 2^32, as the engine has always read it.
    uint32_t t_value = 0;
    // Each digit shifts the value up by one place: "ff" in base 16 goes from 0 to 15 and then to
    // 15 * 16 + 15 = 255.
    for (; t_index < t_length; t_index++)
    {
        // Uppercasing first lets a single letter range below serve both cases.
        char_t t_char = Tsuppercasingtable[TsStringGetNativeCharAtIndex(p_string, t_index)];
        uint32_t t_digit;
        if (t_char >= '0' && t_char <= '9')
            t_digit = uint32_t(t_char - '0');
        else if (t_char >= 'A' && t_char <= 'Z')
            t_digit = uint32_t(t_char - 'A') + 10;
        else
            t_digit = 36;
        // A character that is neither digit nor letter was given 36, which no permitted base
        // exceeds, so this one test rejects both foreign characters and digits too large for the
        // base, such as 2 in base 2.
        if (t_digit >= uint32_t(p_source_base))
        {
            ctxt.LegacyThrow(kTsExecErrorBaseConvertDigits, p_string);
            return;
        }
        t_value = t_value * uint32_t(p_source_base) + t_digit;
    }

    // 32 binary digits and a sign at most.
    char_t t_digits[34];
    // The buffer is filled from its end, because the remainders come out lowest digit first. Using
    // sizeof as an element count holds only while char_t is one byte wide.
    uindex_t t_start = sizeof(t_digits);
    // The body runs before the test so that a value of 0 still produces the digit "0".
    do
    {
        uint32_t t_digit = t_value % uint32_t(p_destination_base);
        t_digits[--t_start] = char_t(t_digit < 10 ? '0' + t_digit : 'A' + (t_digit - 10));
        t_value /= uint32_t(p_destination_base);
    } while (t_value != 0);
    if (t_negative)
        t_digits[--t_start] = '-';

    // Failing to build the string sets only the error status, without an error code.
    if (!TsStringCreateWithNativeChars(t_digits + t_start, uindex_t(sizeof(t_digits) - t_start), r_result))
        ctxt.SetExecStat(ES_ERROR);
}

// [SECTION] Number tests

void TsMathEvalIsANumber(TsExecContext &ctxt, TsValueRef p_value, bool &r_result)
{
    // Emptiness is settled before any conversion, so an empty value is no number whatever the
    // conversion would make of it.
    if (TsValueIsEmpty(p_value))
    {
        r_result = false;
        return;
    }
    TsNumberRef t_number;
    r_result = ctxt.ConvertToNumber(p_value, t_number);
    // Only a successful conversion leaves a number to release.
    if (r_result)
        TsValueRelease(t_number);
}

void TsMathEvalIsNotANumber(TsExecContext &ctxt, TsValueRef p_value, bool &r_result)
{
    TsMathEvalIsANumber(ctxt, p_value, r_result);
    // Negating is sound because TsMathEvalIsANumber writes its result on every path.
    r_result = !r_result;
}

void TsMathEvalIsAnInteger(TsExecContext &ctxt, TsValueRef p_value, bool &r_result)
{
    TsNumberRef t_number;
    // The conversion is skipped for an empty value, and neither way into this branch leaves
    // t_number holding anything to release.
    if (TsValueIsEmpty(p_value) || !ctxt.ConvertToNumber(p_value, t_number))
    {
        r_result = false;
        return;
    }
    if (TsNumberIsInteger(t_number))
        r_result = true;
    else
    {
        // A number stored as a real still counts when it has no fractional part: 3.0 equals its
        // floor, whereas -2.5 has the floor -3 and does not.
        double t_real = TsNumberFetchAsReal(t_number);
        r_result = t_real == floor(t_real);
    }
    TsValueRelease(t_number);
}

void TsMathEvalIsNotAnInteger(TsExecContext &ctxt, TsValueRef p_value, bool &r_result)
{
    TsMathEvalIsAnInteger(ctxt, p_value, r_result);
    // Values that are no numbers at all end up true here, since the positive test gives false for
    // them.
    r_result = !r_result;
}
