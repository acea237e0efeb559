// Exec value functions: release, copy and tagging of references, and the
// conversion of an exec value from one tag to another (directly between the
// number forms and from text to numbers, otherwise through a value
// reference).

#include "script/exec_value.h"

#include "script/exec_context.h"
#include "script/globals.h"
#include "script/number_format.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>

// [SECTION] Tags and ownership

// The bytes of the storage each tag uses.
static size_t TsExecTypeGetStorageSize(TsExecValueType p_type)
{
    // Used for the plain copy between equal tags, so a tag with inline storage must be listed
    // here. One left out would be copied with the size of a pointer, as the default serves the
    // reference tags.
    switch (p_type)
    {
    case kTsExecValueTypeUInt:
    case kTsExecValueTypeInt:
        return sizeof(uint32_t);
    case kTsExecValueTypeBool:
        return sizeof(bool);
    case kTsExecValueTypeDouble:
        return sizeof(double);
    case kTsExecValueTypeFloat:
        return sizeof(float);
    case kTsExecValueTypeChar:
        return sizeof(char_t);
    case kTsExecValueTypePoint:
        return sizeof(TsPoint);
    case kTsExecValueTypeColor:
        return sizeof(TsColor);
    case kTsExecValueTypeRectangle:
        return sizeof(TsRectangle);
    default:
        return sizeof(TsValueRef);
    }
}

// Picks the tag from the kind of the value and moves the reference in without a retain, so the
// caller gives its own away. Kinds without a tag of their own stay untyped. The null value gets
// the none tag but is still stored, which TsExecMakeValueRef counts on when it releases it.
void TsExecTypeSetValueRef(TsExecValue &r_value, TsValueRef p_value)
{
    TsExecValueType t_type;
    switch (TsValueGetTypeCode(p_value))
    {
    case kTsValueTypeCodeNull:
        t_type = kTsExecValueTypeNone;
        break;
    case kTsValueTypeCodeBoolean:
        t_type = kTsExecValueTypeBooleanRef;
        break;
    case kTsValueTypeCodeNumber:
        t_type = kTsExecValueTypeNumberRef;
        break;
    case kTsValueTypeCodeName:
        t_type = kTsExecValueTypeNameRef;
        break;
    case kTsValueTypeCodeString:
        t_type = kTsExecValueTypeStringRef;
        break;
    case kTsValueTypeCodeData:
        t_type = kTsExecValueTypeDataRef;
        break;
    case kTsValueTypeCodeArray:
        t_type = kTsExecValueTypeArrayRef;
        break;
    default:
        t_type = kTsExecValueTypeValueRef;
        break;
    }
    r_value.valueref_value = p_value;
    r_value.type = t_type;
}

// [SECTION] Number forms

static bool TsExecTypeIsNumber(TsExecValueType p_type)
{
    // Booleans and characters are left out, so converting from or to them goes through a value
    // reference and the context's rules, not through the direct number path.
    return p_type == kTsExecValueTypeUInt || p_type == kTsExecValueTypeInt || p_type == kTsExecValueTypeDouble ||
           p_type == kTsExecValueTypeFloat;
}

// Truncation toward zero that stays defined out of range: a double beyond
// 32 bits (or not a number) gives the processor's "integer indefinite".
static int32_t TsExecRealTruncateToInteger(double p_real)
{
    // The lower bound is one below the smallest integer because truncation moves toward zero:
    // -2147483648.5 still becomes -2147483648. The test is negated so that a NaN, for which both
    // comparisons are false, takes the early return.
    if (!(p_real > -2147483649.0 && p_real < 2147483648.0))
        return INT32_MIN;
    return int32_t(p_real);
}

// Truncation toward zero through 64 bits, keeping the low 32.
static uint32_t TsExecRealTruncateToUnsignedInteger(double p_real)
{
    // Going through a signed 64-bit number gives negative input a defined result: -1.0 becomes
    // 4294967295, and 4294967301.0 keeps its low bits and becomes 5. Beyond 64 bits, and for a
    // NaN, the result is 0.
    if (!(p_real >= -9223372036854775808.0 && p_real < 9223372036854775808.0))
        return 0;
    return uint32_t(int64_t(p_real));
}

// Stores [p_real] into number storage of [p_type], truncating toward zero.
static void TsExecStoreTruncatedReal(double p_real, TsExecValueType p_type, void *r_to)
{
    // The last case stands for the float tag. Callers must have checked that p_type is a number
    // form, since any other tag would have a float written into its storage.
    switch (p_type)
    {
    case kTsExecValueTypeUInt:
        *static_cast<uint32_t *>(r_to) = TsExecRealTruncateToUnsignedInteger(p_real);
        break;
    case kTsExecValueTypeInt:
        *static_cast<int32_t *>(r_to) = TsExecRealTruncateToInteger(p_real);
        break;
    case kTsExecValueTypeDouble:
        *static_cast<double *>(r_to) = p_real;
        break;
    default:
        *static_cast<float *>(r_to) = float(p_real);
        break;
    }
}

static void TsExecConvertNumberToNumber(TsExecValueType p_from_type, const void *p_from, TsExecValueType p_to_type, void *r_to)
{
    switch (p_from_type)
    {
    case kTsExecValueTypeUInt:
    case kTsExecValueTypeInt:
    {
        // The 32 bits are kept between the two integer forms.
        uint32_t t_bits = *static_cast<const uint32_t *>(p_from);
        // The same bits mean different numbers for the two tags. All bits set is 4294967295 as
        // unsigned and -1 as signed, and this choice matters once the target is a real form;
        // between the integer forms the bits are copied as they are.
        double t_real = p_from_type == kTsExecValueTypeUInt ? double(t_bits) : double(int32_t(t_bits));
        if (p_to_type == kTsExecValueTypeUInt || p_to_type == kTsExecValueTypeInt)
            *static_cast<uint32_t *>(r_to) = t_bits;
        else
            TsExecStoreTruncatedReal(t_real, p_to_type, r_to);
        break;
    }
    case kTsExecValueTypeDouble:
        TsExecStoreTruncatedReal(*static_cast<const double *>(p_from), p_to_type, r_to);
        break;
    default:
        TsExecStoreTruncatedReal(double(*static_cast<const float *>(p_from)), p_to_type, r_to);
        break;
    }
}

// Text to a number form: a cached number is truncated toward zero; any other
// text goes through the number conversion and is rounded as numbers are.
static bool TsExecConvertTextToNumber(TsExecContext &ctxt, TsStringRef p_text, TsExecValueType p_to_type, void *r_to)
{
    double t_cached;
    // A string that already carries a number skips the parser. The two paths can differ for
    // fractions: a cached 2.7 is cut to 2 here, while other text is left to the number fetch
    // functions below.
    if (TsStringGetNumericValue(p_text, t_cached))
    {
        TsExecStoreTruncatedReal(t_cached, p_to_type, r_to);
        return true;
    }
    TsAutoNumberRef t_number;
    if (!ctxt.ConvertToNumber(p_text, t_number.Out()))
        return false;
    switch (p_to_type)
    {
    case kTsExecValueTypeUInt:
        *static_cast<uint32_t *>(r_to) = TsNumberFetchAsUnsignedInteger(t_number);
        break;
    case kTsExecValueTypeInt:
        *static_cast<int32_t *>(r_to) = TsNumberFetchAsInteger(t_number);
        break;
    case kTsExecValueTypeDouble:
        *static_cast<double *>(r_to) = TsNumberFetchAsReal(t_number);
        break;
    default:
        *static_cast<float *>(r_to) = float(TsNumberFetchAsReal(t_number));
        break;
    }
    return true;
}

// [SECTION] Through a value reference

static bool TsExecFormatToString(TsStringRef &r_string, const char *p_format, ...) __attribute__((format(printf, 2, 3)));
static bool TsExecFormatToString(TsStringRef &r_string, const char *p_format, ...)
{
    char t_buffer[64];
    va_list t_args;
    va_start(t_args, p_format);
    int t_length = vsnprintf(t_buffer, sizeof(t_buffer), p_format, t_args);
    va_end(t_args);
    // vsnprintf returns the length the whole text needs, so 64 or more means it was cut and is
    // refused. The longest format used here is the rectangle: four numbers of at most 11
    // characters and three commas make 47.
    if (t_length < 0 || size_t(t_length) >= sizeof(t_buffer))
        return false;
    return TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_buffer), uindex_t(t_length), r_string);
}

// Makes a value reference of the source, consuming it; false when a value
// cannot be made.
static bool TsExecMakeValueRef(TsExecValueType p_from_type, void *p_from, TsValueRef &r_value)
{
    switch (p_from_type)
    {
    case kTsExecValueTypeNone:
        // A none value still holds a reference, which is dropped before the null constant is
        // retained in its place.
        TsValueRelease(*static_cast<TsValueRef *>(p_from));
        r_value = TsValueRetain(kTsNull);
        return true;
    case kTsExecValueTypeUInt:
    {
        TsNumberRef t_number;
        if (!TsNumberCreateWithUnsignedInteger(*static_cast<uint32_t *>(p_from), t_number))
            return false;
        r_value = t_number;
        return true;
    }
    case kTsExecValueTypeInt:
    {
        TsNumberRef t_number;
        if (!TsNumberCreateWithInteger(*static_cast<int32_t *>(p_from), t_number))
            return false;
        r_value = t_number;
        return true;
    }
    case kTsExecValueTypeBool:
        // The boolean constants are shared, so one is retained to match the other cases, which
        // hand back a reference that the caller releases.
        r_value = TsValueRetain(*static_cast<bool *>(p_from) ? kTsTrue : kTsFalse);
        return true;
    case kTsExecValueTypeDouble:
    case kTsExecValueTypeFloat:
    {
        double t_real = p_from_type == kTsExecValueTypeDouble ? *static_cast<double *>(p_from) : double(*static_cast<float *>(p_from));
        TsNumberRef t_number;
        if (!TsNumberCreateWithReal(t_real, t_number))
            return false;
        r_value = t_number;
        return true;
    }
    case kTsExecValueTypeChar:
    {
        TsStringRef t_string;
        if (!TsStringCreateWithNativeChars(static_cast<char_t *>(p_from), 1, t_string))
            return false;
        r_value = t_string;
        return true;
    }
    case kTsExecValueTypePoint:
    {
        const TsPoint &t_point = *static_cast<TsPoint *>(p_from);
        TsStringRef t_string;
        if (!TsExecFormatToString(t_string, "%d,%d", t_point.x, t_point.y))
            return false;
        r_value = t_string;
        return true;
    }
    case kTsExecValueTypeColor:
    {
        const TsColor &t_color = *static_cast<TsColor *>(p_from);
        TsStringRef t_string;
        // The shift keeps the upper byte of each 16-bit part, so 65535 is written as 255 and 256
        // as 1.
        if (!TsExecFormatToString(t_string, "%u,%u,%u", unsigned(t_color.red >> 8), unsigned(t_color.green >> 8), unsigned(t_color.blue >> 8)))
            return false;
        r_value = t_string;
        return true;
    }
    case kTsExecValueTypeRectangle:
    {
        const TsRectangle &t_rect = *static_cast<TsRectangle *>(p_from);
        TsStringRef t_string;
        // The text holds the far edges, not the size: x 10, y 20, width 100 and height 50 become
        // "10,20,110,70".
        if (!TsExecFormatToString(t_string, "%d,%d,%d,%d", t_rect.x, t_rect.y, t_rect.x + t_rect.width, t_rect.y + t_rect.height))
            return false;
        r_value = t_string;
        return true;
    }
    default:
        // The remaining tags hold a reference already, and it simply moves over. Failure is thus
        // possible for inline sources alone, which leave nothing to release.
        r_value = *static_cast<TsValueRef *>(p_from);
        return true;
    }
}

// Makes the target form of [p_value] (borrowed) into [r_to].
static bool TsExecConvertFromValueRef(TsExecContext &ctxt, TsValueRef p_value, TsExecValueType p_to_type, void *r_to)
{
    // Reference targets get a reference of their own, as the caller releases p_value afterwards.
    // The untyped case shows this with its retain.
    switch (p_to_type)
    {
    case kTsExecValueTypeValueRef:
        *static_cast<TsValueRef *>(r_to) = TsValueRetain(p_value);
        return true;
    case kTsExecValueTypeBooleanRef:
        return ctxt.ConvertToBoolean(p_value, *static_cast<TsBooleanRef *>(r_to));
    case kTsExecValueTypeStringRef:
        return ctxt.ConvertToString(p_value, *static_cast<TsStringRef *>(r_to));
    case kTsExecValueTypeNameRef:
        return ctxt.ConvertToName(p_value, *static_cast<TsNameRef *>(r_to));
    case kTsExecValueTypeDataRef:
        return ctxt.ConvertToData(p_value, *static_cast<TsDataRef *>(r_to));
    case kTsExecValueTypeArrayRef:
        return ctxt.ConvertToArray(p_value, *static_cast<TsArrayRef *>(r_to), false);
    case kTsExecValueTypeNumberRef:
        return ctxt.ConvertToNumber(p_value, *static_cast<TsNumberRef *>(r_to));
    case kTsExecValueTypeUInt:
        return ctxt.ConvertToUnsignedInteger(p_value, *static_cast<uint32_t *>(r_to));
    case kTsExecValueTypeInt:
        return ctxt.ConvertToInteger(p_value, *static_cast<int32_t *>(r_to));
    case kTsExecValueTypeBool:
    {
        // The true constant can be recognised by its address, which saves a conversion. Other
        // values, false included, go through ConvertToBoolean, and the boolean that makes is
        // released once compared.
        if (p_value == kTsTrue)
        {
            *static_cast<bool *>(r_to) = true;
            return true;
        }
        TsBooleanRef t_boolean;
        if (!ctxt.ConvertToBoolean(p_value, t_boolean))
            return false;
        *static_cast<bool *>(r_to) = t_boolean == kTsTrue;
        TsValueRelease(t_boolean);
        return true;
    }
    case kTsExecValueTypeDouble:
        return ctxt.ConvertToReal(p_value, *static_cast<double *>(r_to));
    case kTsExecValueTypeChar:
    {
        TsAutoStringRef t_string;
        if (!ctxt.ConvertToString(p_value, t_string.Out()))
            return false;
        uindex_t t_length = TsStringGetLength(t_string);
        // A character takes text of at most one character. Empty text becomes the character 0,
        // while "ab" is refused.
        if (t_length > 1)
            return false;
        *static_cast<char_t *>(r_to) = t_length == 0 ? 0 : TsStringGetNativeCharAtIndex(t_string, 0);
        return true;
    }
    case kTsExecValueTypePoint:
    {
        TsAutoStringRef t_string;
        TsPoint &r_point = *static_cast<TsPoint *>(r_to);
        return ctxt.ConvertToString(p_value, t_string.Out()) && TsU_stoi2x2(t_string, r_point.x, r_point.y);
    }
    case kTsExecValueTypeColor:
    {
        TsAutoStringRef t_string;
        // The colour parser is a hook that may not be set. It is tested first, so without one the
        // conversion fails before any string is made.
        return Tsscripthooks.parse_color != nullptr && ctxt.ConvertToString(p_value, t_string.Out()) &&
               Tsscripthooks.parse_color(t_string, *static_cast<TsColor *>(r_to));
    }
    case kTsExecValueTypeRectangle:
        return ctxt.ConvertToLegacyRectangle(p_value, *static_cast<TsRectangle *>(r_to));
    default:
        return false;
    }
}

// The conversions that make or read a value; apart from the moves above
// them, so that those need no frame.
static __attribute__((noinline)) void TsExecTypeConvertGeneral(TsExecContext &ctxt, TsExecValueType p_from_type, void *p_from,
                                                               TsExecValueType p_to_type, void *r_to)
{
    if (TsExecTypeIsNumber(p_to_type))
    {
        if (TsExecTypeIsNumber(p_from_type))
        {
            TsExecConvertNumberToNumber(p_from_type, p_from, p_to_type, r_to);
            return;
        }
        if (p_from_type == kTsExecValueTypeStringRef || p_from_type == kTsExecValueTypeNameRef)
        {
            TsValueRef t_value = *static_cast<TsValueRef *>(p_from);
            // The text of a name is borrowed from the name, so the source is released after the
            // conversion has read it and not before. One release of t_value serves both tags.
            TsStringRef t_text = p_from_type == kTsExecValueTypeNameRef ? TsNameGetString(static_cast<TsNameRef>(t_value))
                                                                         : static_cast<TsStringRef>(t_value);
            if (!TsExecConvertTextToNumber(ctxt, t_text, p_to_type, r_to))
                ctxt.SetExecStat(ES_ERROR);
            TsValueRelease(t_value);
            return;
        }
    }

    TsValueRef t_value;
    // When no value can be made, the source was an inline form, so setting the error is all that
    // is left to do.
    if (!TsExecMakeValueRef(p_from_type, p_from, t_value))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    // A context already in error (a status of 10 or 11 left from before
    // counts) makes nothing of the value.
    if (ctxt.HasError())
    {
        TsValueRelease(t_value);
        return;
    }
    if (!TsExecConvertFromValueRef(ctxt, t_value, p_to_type, r_to))
        ctxt.SetExecStat(ES_ERROR);
    // Drops the reference that came from the source. The target holds its own by now, so this
    // holds whether the conversion worked or not.
    TsValueRelease(t_value);
}

// The source is consumed on every path, with failure reported through the context alone. Callers
// must check it before reading r_to, which can stay unwritten. The cases below move references
// without changing their counts where they can, and the rest goes to TsExecTypeConvertGeneral.
void TsExecTypeConvertAndReleaseAlways(TsExecContext &ctxt, TsExecValueType p_from_type, void *p_from, TsExecValueType p_to_type, void *r_to)
{
    if (p_from_type == p_to_type)
    {
        // The reference changes hands without a retain, so p_from must not be released afterwards.
        // Inline forms are copied byte by byte with the size for their tag.
        if (TsExecTypeIsValueRef(p_from_type))
            *static_cast<TsValueRef *>(r_to) = *static_cast<TsValueRef *>(p_from);
        else
            memcpy(r_to, p_from, TsExecTypeGetStorageSize(p_from_type));
        return;
    }
    // Any reference is already a value: it moves over, as the general path
    // below would retain and release it.
    if (p_to_type == kTsExecValueTypeValueRef && TsExecTypeIsValueRef(p_from_type))
    {
        TsValueRef t_value = *static_cast<TsValueRef *>(p_from);
        // In a context already in error the reference is dropped and r_to stays as it was, so the
        // source is consumed here too.
        if (ctxt.HasError())
            TsValueRelease(t_value);
        else
            *static_cast<TsValueRef *>(r_to) = t_value;
        return;
    }
    // A value reference holding a string (a constant, "it" read as any
    // value) is the string itself, a name its text: what the general path
    // makes of them, without its frame.
    if (p_to_type == kTsExecValueTypeStringRef && p_from_type == kTsExecValueTypeValueRef)
    {
        TsValueRef t_value = *static_cast<TsValueRef *>(p_from);
        TsValueTypeCode t_code = TsValueGetTypeCode(t_value);
        // The untyped tag does not tell what the value is, so its kind is asked. Numbers, arrays
        // and the other kinds fall through to the general path, with t_value not yet consumed.
        if (t_code == kTsValueTypeCodeString || t_code == kTsValueTypeCodeName)
        {
            if (ctxt.HasError())
                TsValueRelease(t_value);
            else if (t_code == kTsValueTypeCodeString)
                *static_cast<TsStringRef *>(r_to) = static_cast<TsStringRef>(t_value);
            else
            {
                *static_cast<TsStringRef *>(r_to) = TsValueRetain(TsNameGetString(static_cast<TsNameRef>(t_value)));
                // Comes after the retain of the name's text: releasing the name first could free
                // the string that is about to be handed out.
                TsValueRelease(t_value);
            }
            return;
        }
    }

    TsExecTypeConvertGeneral(ctxt, p_from_type, p_from, p_to_type, r_to);
}

// Turns an inline value into a reference inside x_value itself and returns that reference on loan.
// x_value stays the owner, so the caller must not release the result or use it after x_value is
// released. A value that already holds a reference is returned unchanged.
TsValueRef TsExecTypeBoxInPlace(TsExecValue &x_value)
{
    if (!TsExecTypeIsValueRef(x_value.type))
    {
        // A context of its own keeps a failed conversion out of the caller's error state, and
        // starts the conversion without an earlier error that would make it drop the value.
        TsExecContext t_ctxt;
        TsExecValue t_value = x_value;
        // The value is moved to a local and x_value reset to none first, so that a failure does
        // not leave the old tag on a value already consumed.
        x_value = TsExecValue();
        x_value.type = kTsExecValueTypeNone;
        TsValueRef t_boxed = nullptr;
        TsExecTypeConvertAndReleaseAlways(t_ctxt, t_value.type, &t_value, kTsExecValueTypeValueRef, &t_boxed);
        // After a failure x_value stays none, and the returned empty string is the shared constant
        // without a retain, which fits the rule that the result is only lent.
        if (t_ctxt.HasError() || t_boxed == nullptr)
            return kTsEmptyString;
        x_value.valueref_value = t_boxed;
        x_value.type = kTsExecValueTypeValueRef;
    }
    return x_value.valueref_value;
}
