// Bridges between the older text forms (pointer-and-length strings,
// zero-terminated native text) and foundation values, and the engine's own
// caseless comparison of zero-terminated strings.

#include "foundation/foundation-private.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

// [SECTION] Caseless comparison through the native lowercase table

int32_t TsU_strcasecmp(const char *p_left, const char *p_right)
{
    const char_t *t_left = reinterpret_cast<const char_t *>(p_left);
    const char_t *t_right = reinterpret_cast<const char_t *>(p_right);
    for (;; t_left++, t_right++)
    {
        char_t t_a = TsNativeCharLowercase(*t_left);
        char_t t_b = TsNativeCharLowercase(*t_right);
        // Testing for the terminator in both strings keeps either pointer from running past its
        // end. "B" against "d" compares 98 with 100 and gives -2.
        if (t_a != t_b || *t_left == 0 || *t_right == 0)
            return int32_t(t_a) - int32_t(t_b);
    }
}

int32_t TsU_strncasecmp(const char *p_left, const char *p_right, size_t p_count)
{
    const char_t *t_left = reinterpret_cast<const char_t *>(p_left);
    const char_t *t_right = reinterpret_cast<const char_t *>(p_right);
    for (size_t i = 0; i < p_count; i++)
    {
        // Identical characters need no lowercase lookup; a shared terminator ends the comparison
        // before p_count is reached.
        if (t_left[i] == t_right[i])
        {
            if (t_left[i] == 0)
                return 0;
            continue;
        }
        char_t t_a = TsNativeCharLowercase(t_left[i]);
        char_t t_b = TsNativeCharLowercase(t_right[i]);
        if (t_a != t_b || t_left[i] == 0 || t_right[i] == 0)
            return int32_t(t_a) - int32_t(t_b);
    }
    // Reached when p_count characters matched without case, or when p_count is 0.
    return 0;
}

// [SECTION] Old strings and values

bool TsStringCreateWithOldString(const TsString &p_old, TsStringRef &r_string)
{
    // Passes the stored length along, so nothing here depends on a terminating zero.
    return TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(p_old.getstring()), p_old.getlength(), r_string);
}

bool TsNameCreateWithOldString(const TsString &p_old, TsNameRef &r_name)
{
    return TsNameCreateWithNativeChars(reinterpret_cast<const char_t *>(p_old.getstring()), p_old.getlength(), r_name);
}

TsString TsStringGetOldString(TsStringRef p_string)
{
    uindex_t t_length;
    // Applied to p_string itself, whereas __TsStringGetNativeText below leaves its argument alone
    // and converts a temporary copy.
    TsStringNativize(p_string);
    const char_t *t_chars = TsStringGetNativeCharPtrAndLength(p_string, t_length);
    return TsString(reinterpret_cast<const char *>(t_chars), t_length);
}

TsString TsDataGetOldString(TsDataRef p_data)
{
    return TsString(reinterpret_cast<const char *>(TsDataGetBytePtr(p_data)), TsDataGetLength(p_data));
}

// The NUL-terminated native text of [p_string] in [x_native] (a temporary
// native copy held there when the storage is UTF-16).
static const char *__TsStringGetNativeText(TsStringRef p_string, TsAutoStringRef &x_native, uindex_t &r_length)
{
    TsStringRef t_string = p_string;
    if (!TsStringIsNative(p_string))
    {
        if (!TsStringNativeCopy(p_string, x_native.Out()))
            return nullptr;
        // The returned pointer now belongs to the copy, so the caller must keep x_native alive for
        // as long as it reads the text.
        t_string = x_native;
    }
    const char_t *t_chars = TsStringGetNativeCharPtrAndLength(t_string, r_length);
    return reinterpret_cast<const char *>(t_chars);
}

bool TsStringToInteger(TsStringRef p_string, int32_t &r_integer)
{
    TsAutoStringRef t_native;
    uindex_t t_length;
    const char *t_text = __TsStringGetNativeText(p_string, t_native, t_length);
    if (t_text == nullptr)
        return false;
    // Empty text counts as 0 and succeeds.
    if (t_length == 0)
    {
        r_integer = 0;
        return true;
    }
    // An embedded zero would end the reading early, and so is not a number.
    if (strlen(t_text) != t_length)
        return false;
    char *t_end;
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would be
    // mistaken for a new one.
    errno = 0;
    long t_value = strtol(t_text, &t_end, 10);
    // The whole text must be used up: "12abc" stops after 2 of 5 characters and fails, as does "12
    // ", while " 12" passes because strtol skips leading blanks. The explicit range is needed
    // where long is 64 bits: 2147483648 fits there without ERANGE but not in an int32_t.
    if (t_end != t_text + t_length || errno == ERANGE || t_value < INT32_MIN || t_value > INT32_MAX)
        return false;
    r_integer = int32_t(t_value);
    return true;
}

bool TsStringToDouble(TsStringRef p_string, double &r_real)
{
    TsAutoStringRef t_native;
    uindex_t t_length;
    const char *t_text = __TsStringGetNativeText(p_string, t_native, t_length);
    // The null test has to come first, as strlen would read the pointer. The length test refuses
    // text with an embedded zero.
    if (t_text == nullptr || strlen(t_text) != t_length)
        return false;
    char *t_end;
    double t_value = strtod(t_text, &t_end);
    // Empty text ends where it starts and so gives 0, while a lone blank converts nothing, leaves
    // t_end at the start and fails.
    if (t_end != t_text + t_length)
        return false;
    r_real = t_value;
    return true;
}

bool TsValueIsEmpty(TsValueRef p_value)
{
    // Both are single shared records, so comparing pointers is enough; other names reach the
    // default case and are not empty.
    if (p_value == kTsNull || p_value == kTsEmptyName)
        return true;
    switch (__TsValueGetTypeCode(p_value))
    {
    case kTsValueTypeCodeArray:
        return TsArrayIsEmpty(static_cast<TsArrayRef>(p_value));
    case kTsValueTypeCodeString:
        return TsStringIsEmpty(static_cast<TsStringRef>(p_value));
    case kTsValueTypeCodeData:
        return TsDataIsEmpty(static_cast<TsDataRef>(p_value));
    case kTsValueTypeCodeList:
        return TsListIsEmpty(static_cast<TsListRef>(p_value));
    // A number is not empty even when it is 0, nor is a boolean when it is false.
    default:
        return false;
    }
}

bool TsValueIsArray(TsValueRef p_value)
{
    return __TsValueGetTypeCode(p_value) == kTsValueTypeCodeArray;
}
