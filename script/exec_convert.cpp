// Conversions of foundation values offered by the execution context: to
// strings under the context's number format, booleans, numbers (with the
// number cache of strings), names, rectangles, points and colours, and the
// arithmetic destination form. None of them adds an error entry: callers
// record their own error code.

#include "script/exec_context.h"

#include "script/globals.h"
#include "script/number_format.h"

#include <cstdio>

// [SECTION] Text forms

// A new string of the decimal digits of [p_integer].
static bool TsExecFormatInteger(const char *p_format, int64_t p_integer, TsStringRef &r_string)
{
    char t_buffer[24];
    int t_length = snprintf(t_buffer, sizeof(t_buffer), p_format, p_integer);
    return TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_buffer), uindex_t(t_length), r_string);
}

bool TsExecContext::FormatReal(double p_real, TsStringRef &r_string)
{
    return TsU_r8tos(p_real, m_number_format_width, m_number_format_trailing, m_number_format_force, r_string);
}

bool TsExecContext::FormatUnsignedInteger(uint32_t p_integer, TsStringRef &r_string)
{
    return TsExecFormatInteger("%lld", int64_t(p_integer), r_string);
}

bool TsExecContext::FormatLegacyColor(const TsColor &p_color, TsStringRef &r_string)
{
    char t_buffer[16];
    int t_length = snprintf(t_buffer, sizeof(t_buffer), "%d,%d,%d", p_color.red >> 8, p_color.green >> 8, p_color.blue >> 8);
    return TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_buffer), uindex_t(t_length), r_string);
}

bool TsExecContext::ConvertToString(TsValueRef p_value, TsStringRef &r_string)
{
    switch (TsValueGetTypeCode(p_value))
    {
    case kTsValueTypeCodeNull:
    case kTsValueTypeCodeArray:
        r_string = TsValueRetain(kTsEmptyString);
        return true;
    case kTsValueTypeCodeBoolean:
        r_string = TsValueRetain(p_value == kTsTrue ? kTsTrueString : kTsFalseString);
        return true;
    case kTsValueTypeCodeNumber:
    {
        TsNumberRef t_number = static_cast<TsNumberRef>(p_value);
        TsStringRef t_string;
        if (TsNumberIsInteger(t_number))
        {
            if (!TsExecFormatInteger("%lld", TsNumberFetchAsInteger(t_number), t_string))
                return false;
        }
        else if (!FormatReal(TsNumberFetchAsReal(t_number), t_string))
            return false;
        // The exact number rides along, so that the text reads back as the
        // number it came from rather than as its shortened digits.
        TsStringSetNumericValue(t_string, TsNumberFetchAsReal(t_number));
        r_string = t_string;
        return true;
    }
    case kTsValueTypeCodeName:
        r_string = TsValueRetain(TsNameGetString(static_cast<TsNameRef>(p_value)));
        return true;
    case kTsValueTypeCodeString:
        r_string = TsValueRetain(static_cast<TsStringRef>(p_value));
        return true;
    case kTsValueTypeCodeData:
    {
        TsDataRef t_data = static_cast<TsDataRef>(p_value);
        return TsStringCreateWithNativeChars(TsDataGetBytePtr(t_data), TsDataGetLength(t_data), r_string);
    }
    case kTsValueTypeCodeList:
        return TsListCopyAsString(static_cast<TsListRef>(p_value), r_string);
    default:
        return false;
    }
}

bool TsExecContext::ForceToString(TsValueRef p_value, TsStringRef &r_string)
{
    return ConvertToString(p_value, r_string);
}

// [SECTION] Booleans

// The text of a data value read as native characters.
static bool TsExecDecodeNative(TsDataRef p_data, TsStringRef &r_string)
{
    return TsStringCreateWithNativeChars(TsDataGetBytePtr(p_data), TsDataGetLength(p_data), r_string);
}

static bool TsExecStringToBoolean(TsStringRef p_string, TsBooleanRef &r_boolean)
{
    if (TsStringIsEqualTo(p_string, kTsTrueString, kTsUnicodeCompareOptionCaseless))
        r_boolean = TsValueRetain(kTsTrue);
    else if (TsStringIsEqualTo(p_string, kTsFalseString, kTsUnicodeCompareOptionCaseless))
        r_boolean = TsValueRetain(kTsFalse);
    else
        return false;
    return true;
}

bool TsExecContext::ConvertToBoolean(TsValueRef p_value, TsBooleanRef &r_boolean)
{
    switch (TsValueGetTypeCode(p_value))
    {
    case kTsValueTypeCodeBoolean:
        r_boolean = TsValueRetain(static_cast<TsBooleanRef>(p_value));
        return true;
    case kTsValueTypeCodeString:
        return TsExecStringToBoolean(static_cast<TsStringRef>(p_value), r_boolean);
    case kTsValueTypeCodeName:
        return TsExecStringToBoolean(TsNameGetString(static_cast<TsNameRef>(p_value)), r_boolean);
    case kTsValueTypeCodeData:
    {
        TsAutoStringRef t_string;
        if (!TsExecDecodeNative(static_cast<TsDataRef>(p_value), t_string.Out()))
            return false;
        return TsExecStringToBoolean(t_string, r_boolean);
    }
    default:
        return false;
    }
}

// [SECTION] Numbers

// The number a string reads as: 0 when empty, its cached number when it has
// one, else what TsU_stor8 reads, cached on the string unless octals are
// converted (an octal reading must not stick to the text).
static bool TsExecStringToReal(TsStringRef p_string, bool p_convert_octals, double &r_real)
{
    if (TsStringIsEmpty(p_string))
    {
        r_real = 0;
        return true;
    }
    if (TsStringGetNumericValue(p_string, r_real))
        return true;
    if (!TsU_stor8(p_string, r_real, p_convert_octals))
        return false;
    if (!p_convert_octals)
        TsStringSetNumericValue(p_string, r_real);
    return true;
}

bool TsExecContext::ConvertStringToNumber(TsStringRef p_string, TsNumberRef &r_number)
{
    if (TsStringIsEmpty(p_string))
        return TsNumberCreateWithInteger(0, r_number);
    double t_real;
    if (!TsExecStringToReal(p_string, m_convert_octals, t_real))
        return false;
    return TsNumberCreateWithReal(t_real, r_number);
}

bool TsExecContext::ConvertToNumber(TsValueRef p_value, TsNumberRef &r_number)
{
    switch (TsValueGetTypeCode(p_value))
    {
    case kTsValueTypeCodeNull:
        return TsNumberCreateWithInteger(0, r_number);
    case kTsValueTypeCodeNumber:
        r_number = TsValueRetain(static_cast<TsNumberRef>(p_value));
        return true;
    case kTsValueTypeCodeString:
        return ConvertStringToNumber(static_cast<TsStringRef>(p_value), r_number);
    case kTsValueTypeCodeName:
        return ConvertStringToNumber(TsNameGetString(static_cast<TsNameRef>(p_value)), r_number);
    case kTsValueTypeCodeData:
    {
        TsAutoStringRef t_string;
        if (!TsExecDecodeNative(static_cast<TsDataRef>(p_value), t_string.Out()))
            return false;
        return ConvertStringToNumber(t_string, r_number);
    }
    default:
        return false;
    }
}

bool TsExecContext::ConvertToReal(TsValueRef p_value, double &r_real)
{
    // Texts and numbers, the common cases of arithmetic, make no number value.
    switch (TsValueGetTypeCode(p_value))
    {
    case kTsValueTypeCodeNumber:
        r_real = TsNumberFetchAsReal(static_cast<TsNumberRef>(p_value));
        return true;
    case kTsValueTypeCodeString:
        return TsExecStringToReal(static_cast<TsStringRef>(p_value), m_convert_octals, r_real);
    case kTsValueTypeCodeName:
        return TsExecStringToReal(TsNameGetString(static_cast<TsNameRef>(p_value)), m_convert_octals, r_real);
    default:
        break;
    }
    TsAutoNumberRef t_number;
    if (!ConvertToNumber(p_value, t_number.Out()))
        return false;
    r_real = TsNumberFetchAsReal(t_number);
    return true;
}

bool TsExecContext::ConvertToInteger(TsValueRef p_value, int32_t &r_integer)
{
    TsAutoNumberRef t_number;
    if (!ConvertToNumber(p_value, t_number.Out()))
        return false;
    r_integer = TsNumberFetchAsInteger(t_number);
    return true;
}

bool TsExecContext::ConvertToUnsignedInteger(TsValueRef p_value, uint32_t &r_integer)
{
    TsAutoNumberRef t_number;
    if (!ConvertToNumber(p_value, t_number.Out()))
        return false;
    r_integer = TsNumberFetchAsUnsignedInteger(t_number);
    return true;
}

bool TsExecContext::TryToConvertToReal(TsValueRef p_value, bool &r_converted, double &r_real)
{
    r_converted = ConvertToReal(p_value, r_real);
    return true;
}

bool TsExecContext::TryToConvertToUnsignedInteger(TsValueRef p_value, bool &r_converted, uint32_t &r_integer)
{
    r_converted = ConvertToUnsignedInteger(p_value, r_integer);
    return true;
}

// [SECTION] Data, names and arrays

bool TsExecContext::ConvertToData(TsValueRef p_value, TsDataRef &r_data)
{
    if (TsValueGetTypeCode(p_value) == kTsValueTypeCodeData)
    {
        r_data = TsValueRetain(static_cast<TsDataRef>(p_value));
        return true;
    }
    TsAutoStringRef t_string;
    if (!ConvertToString(p_value, t_string.Out()))
        return false;
    return TsDataConvertStringToData(t_string, r_data);
}

// The length of the decimal text of [p_value], "-" included.
static int TsExecPlainIntegerLength(int64_t p_value)
{
    uint64_t t_magnitude = p_value < 0 ? 0 - uint64_t(p_value) : uint64_t(p_value);
    int t_length = p_value < 0 ? 2 : 1;
    while (t_magnitude >= 10)
    {
        t_magnitude /= 10;
        t_length++;
    }
    return t_length;
}

// The existing name of the text a number converts to, found without making
// a string: by number when that text is the plain digits of a whole number,
// else by the text written on the stack as ConvertToString would write it.
// [r_plain] tells whether a name made for the number may be remembered by
// [r_integer].
TsNameRef TsExecContext::FindNumberName(bool p_is_integer, int64_t p_integer, double p_real, bool &r_plain, int64_t &r_integer)
{
    char t_text[384];
    int t_length = -1;
    r_plain = p_is_integer;
    r_integer = p_integer;
    if (!p_is_integer)
    {
        t_length = TsNativeCharsFormatWholeReal(t_text, p_real, m_number_format_width, m_number_format_trailing,
                                                m_number_format_force);
        if (t_length < 0)
            return nullptr;
        // Without padding or a fraction the text is the plain digits.
        r_integer = int64_t(p_real);
        r_plain = t_length == TsExecPlainIntegerLength(r_integer);
    }
    if (r_plain)
    {
        TsNameRef t_found = TsNameFindRememberedInteger(r_integer);
        if (t_found != nullptr)
            return t_found;
        if (p_is_integer)
            t_length = snprintf(t_text, sizeof(t_text), "%lld", (long long)r_integer);
    }
    TsNameRef t_found = TsNameFindWithNativeChars(reinterpret_cast<const char_t *>(t_text), uindex_t(t_length));
    if (t_found != nullptr && r_plain)
        TsNameRememberInteger(t_found, r_integer);
    return t_found;
}

bool TsExecContext::ConvertRealToName(double p_real, TsNameRef &r_name)
{
    bool t_plain;
    int64_t t_integer;
    TsNameRef t_found = FindNumberName(false, 0, p_real, t_plain, t_integer);
    if (t_found != nullptr)
    {
        r_name = TsValueRetain(t_found);
        return true;
    }
    TsAutoValueRef<__TsNumber> t_number;
    return TsNumberCreateWithReal(p_real, t_number.Out()) && ConvertToName(t_number, r_name);
}

bool TsExecContext::ConvertToName(TsValueRef p_value, TsNameRef &r_name)
{
    if (TsValueGetTypeCode(p_value) == kTsValueTypeCodeName)
    {
        r_name = TsValueRetain(static_cast<TsNameRef>(p_value));
        return true;
    }
    bool t_plain = false;
    int64_t t_integer = 0;
    if (TsValueGetTypeCode(p_value) == kTsValueTypeCodeNumber)
    {
        // A whole number's key (an index, most often) is looked for without
        // a string; one is made only for a key that does not exist yet.
        TsNumberRef t_number = static_cast<TsNumberRef>(p_value);
        bool t_is_integer = TsNumberIsInteger(t_number);
        TsNameRef t_found = FindNumberName(t_is_integer, t_is_integer ? TsNumberFetchAsInteger(t_number) : 0,
                                           t_is_integer ? 0.0 : TsNumberFetchAsReal(t_number), t_plain, t_integer);
        if (t_found != nullptr)
        {
            r_name = TsValueRetain(t_found);
            return true;
        }
    }
    TsAutoStringRef t_string;
    if (!ConvertToString(p_value, t_string.Out()) || !TsNameCreate(t_string, r_name))
        return false;
    if (t_plain)
        TsNameRememberInteger(r_name, t_integer);
    return true;
}

// True, with the number in [r_integer], when the text [p_real] converts to
// under the number format is the plain digits of a whole number.
bool TsExecContext::IsPlainWholeReal(double p_real, int64_t &r_integer)
{
    return TsNumberIsPlainWhole(p_real, m_number_format_width, m_number_format_trailing, m_number_format_force, r_integer);
}

// A whole number keys an array as itself, without the name of its text
// being looked for or made: the array treats the two as the same key.
bool TsExecContext::ConvertRealToArrayKeyGeneral(double p_real, TsArrayKey &r_key)
{
    int64_t t_integer;
    if (IsPlainWholeReal(p_real, t_integer) && TsArrayKeyFromInteger(t_integer, r_key))
        return true;
    TsNameRef t_name;
    if (!ConvertRealToName(p_real, t_name))
        return false;
    r_key = TsArrayKeyFromName(t_name);
    return true;
}

bool TsExecContext::ConvertToArrayKey(TsValueRef p_value, TsArrayKey &r_key)
{
    if (TsValueGetTypeCode(p_value) == kTsValueTypeCodeNumber)
    {
        TsNumberRef t_number = static_cast<TsNumberRef>(p_value);
        if (!TsNumberIsInteger(t_number))
            return ConvertRealToArrayKey(TsNumberFetchAsReal(t_number), r_key);
        // An integer number's text is its digits whatever the number format.
        if (TsArrayKeyFromInteger(TsNumberFetchAsInteger(t_number), r_key))
            return true;
    }
    TsNameRef t_name;
    if (!ConvertToName(p_value, t_name))
        return false;
    r_key = TsArrayKeyFromName(t_name);
    return true;
}

bool TsExecContext::ConvertToArray(TsValueRef p_value, TsArrayRef &r_array, bool p_strict)
{
    if (TsValueGetTypeCode(p_value) == kTsValueTypeCodeArray)
    {
        r_array = TsValueRetain(static_cast<TsArrayRef>(p_value));
        return true;
    }
    if (!TsValueIsEmpty(p_value))
    {
        if (p_strict)
            return false;
        // A value that is not an array still has to have a text form.
        TsAutoStringRef t_string;
        if (!ConvertToString(p_value, t_string.Out()))
            return false;
    }
    r_array = TsValueRetain(kTsEmptyArray);
    return true;
}

bool TsExecContext::CopyElementAsBoolean(TsArrayRef p_array, TsNameRef p_key, bool p_case_sensitive, TsBooleanRef &r_boolean)
{
    TsValueRef t_value;
    return TsArrayFetchValue(p_array, p_case_sensitive, p_key, t_value) && ConvertToBoolean(t_value, r_boolean);
}

bool TsExecContext::CopyElementAsString(TsArrayRef p_array, TsNameRef p_key, bool p_case_sensitive, TsStringRef &r_string)
{
    TsValueRef t_value;
    return TsArrayFetchValue(p_array, p_case_sensitive, p_key, t_value) && ConvertToString(t_value, r_string);
}

bool TsExecContext::CopyElementAsInteger(TsArrayRef p_array, TsNameRef p_key, bool p_case_sensitive, int32_t &r_integer)
{
    TsValueRef t_value;
    return TsArrayFetchValue(p_array, p_case_sensitive, p_key, t_value) && ConvertToInteger(t_value, r_integer);
}

bool TsExecContext::CopyElementAsUnsignedInteger(TsArrayRef p_array, TsNameRef p_key, bool p_case_sensitive, uint32_t &r_integer)
{
    TsValueRef t_value;
    return TsArrayFetchValue(p_array, p_case_sensitive, p_key, t_value) && ConvertToUnsignedInteger(t_value, r_integer);
}

// [SECTION] Geometry and colours

// Reads "left,top,right,bottom"; [p_minimum_one] gives a size that is not
// positive the size 1, otherwise the differences are cut to 16 bits.
static bool TsExecStringToRectangle(TsStringRef p_string, bool p_minimum_one, TsRectangle &r_rectangle)
{
    int16_t t_left, t_top, t_right, t_bottom;
    if (!TsU_stoi2x4(p_string, t_left, t_top, t_right, t_bottom))
        return false;
    r_rectangle.x = t_left;
    r_rectangle.y = t_top;
    if (p_minimum_one)
    {
        r_rectangle.width = t_right > t_left ? uint16_t(t_right - t_left) : 1;
        r_rectangle.height = t_bottom > t_top ? uint16_t(t_bottom - t_top) : 1;
    }
    else
    {
        r_rectangle.width = uint16_t(t_right - t_left);
        r_rectangle.height = uint16_t(t_bottom - t_top);
    }
    return true;
}

bool TsExecContext::ConvertToLegacyRectangle(TsValueRef p_value, TsRectangle &r_rectangle)
{
    TsAutoStringRef t_string;
    if (!ConvertToString(p_value, t_string.Out()))
        return false;
    return TsExecStringToRectangle(t_string, true, r_rectangle);
}

bool TsExecContext::TryToConvertToLegacyRectangle(TsValueRef p_value, bool &r_converted, TsRectangle &r_rectangle)
{
    TsAutoStringRef t_string;
    r_converted = ConvertToString(p_value, t_string.Out()) && TsExecStringToRectangle(t_string, false, r_rectangle);
    return true;
}

bool TsExecContext::TryToConvertToLegacyPoint(TsValueRef p_value, bool &r_converted, TsPoint &r_point)
{
    TsAutoStringRef t_string;
    r_converted = ConvertToString(p_value, t_string.Out()) && TsU_stoi2x2(t_string, r_point.x, r_point.y);
    return true;
}

bool TsExecContext::TryToConvertToLegacyColor(TsValueRef p_value, bool &r_converted, TsColor &r_color)
{
    TsAutoStringRef t_string;
    r_converted = Tsscripthooks.parse_color != nullptr && ConvertToString(p_value, t_string.Out()) && Tsscripthooks.parse_color(t_string, r_color);
    return true;
}

// [SECTION] Arithmetic destinations

bool TsExecContext::ConvertToNumberOrArray(TsExecValue &x_value)
{
    switch (x_value.type)
    {
    case kTsExecValueTypeNone:
        TsExecTypeRelease(x_value);
        x_value.double_value = 0;
        x_value.type = kTsExecValueTypeDouble;
        return true;
    case kTsExecValueTypeValueRef:
    case kTsExecValueTypeBooleanRef:
    case kTsExecValueTypeStringRef:
    case kTsExecValueTypeNameRef:
    case kTsExecValueTypeDataRef:
    case kTsExecValueTypeNumberRef:
    {
        TsValueRef t_value = x_value.valueref_value;
        double t_real;
        if (ConvertToReal(t_value, t_real))
        {
            TsValueRelease(t_value);
            x_value.double_value = t_real;
            x_value.type = kTsExecValueTypeDouble;
            return true;
        }
        if (TsValueGetTypeCode(t_value) == kTsValueTypeCodeArray)
        {
            x_value.type = kTsExecValueTypeArrayRef;
            return true;
        }
        if (TsValueIsEmpty(t_value))
        {
            TsValueRelease(t_value);
            x_value.arrayref_value = TsValueRetain(kTsEmptyArray);
            x_value.type = kTsExecValueTypeArrayRef;
            return true;
        }
        return false;
    }
    case kTsExecValueTypeArrayRef:
    case kTsExecValueTypeDouble:
        return true;
    case kTsExecValueTypeUInt:
        x_value.double_value = double(x_value.uint_value);
        x_value.type = kTsExecValueTypeDouble;
        return true;
    case kTsExecValueTypeInt:
        x_value.double_value = double(x_value.int_value);
        x_value.type = kTsExecValueTypeDouble;
        return true;
    case kTsExecValueTypeFloat:
        x_value.double_value = double(x_value.float_value);
        x_value.type = kTsExecValueTypeDouble;
        return true;
    default:
        return false;
    }
}
