// External variables and their value conversions: the three variable
// classes, the text, number and boolean rules of Store, Fetch and Append,
// and the variable functions of the version-1 interface record. Values the
// library owns afterwards (UTF-8 and UTF-16 fetches) are C allocator blocks
// it frees with free().
//
// Index
// [SECTION] Variable classes
// [SECTION] Reading values
// [SECTION] Interface functions

#include "exec/external_variables.h"

#include "script/control.h"
#include "script/exec_context.h"
#include "script/number_format.h"
#include "script/variable.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// [SECTION] Variable classes

void *TsExternalVariable::operator new(size_t p_size) noexcept
{
    void *t_block;
    return TsMemoryNew(p_size, t_block) ? t_block : nullptr;
}

void TsExternalVariable::operator delete(void *p_block) noexcept
{
    TsMemoryDelete(p_block);
}

TsExternalVariable::~TsExternalVariable()
{
    TsMemoryDeallocate(m_buffer);
}

void TsExternalVariable::Release()
{
    if (m_references == 0)
        return;
    if (--m_references == 0 && !m_engine_owned)
        delete this;
}

bool TsTransientExternalVariable::SetValueRef(TsValueRef p_value)
{
    // A copy, so that a value still changing elsewhere stays as it was set.
    TsValueRef t_copy;
    if (!TsValueCopy(p_value, t_copy))
        return false;
    TsValueRelease(m_value);
    m_value = t_copy;
    return true;
}

TsValueRef TsReferenceExternalVariable::GetValueRef()
{
    return m_variable->getvalueref();
}

bool TsReferenceExternalVariable::SetValueRef(TsValueRef p_value)
{
    return m_variable->setvalueref(p_value);
}

// [SECTION] Reading values

static bool TsExternalIsSpace(char_t p_char)
{
    return p_char == ' ' || p_char == '\t' || p_char == '\n' || p_char == '\v' || p_char == '\f' || p_char == '\r';
}

// Whether octal reading is on: by the type word, else by the running
// handler's setting.
static bool TsExternalReadsOctals(uint32_t p_options)
{
    switch (p_options & TS_EXTERNAL_OCTAL_MASK)
    {
        case 0:
            return TsECptr != nullptr && TsECptr->GetConvertOctals();
        case TS_EXTERNAL_OCTAL_ON:
            return true;
        default:
            return false;
    }
}

static bool TsExternalNumberToString(uint32_t p_options, double p_number, TsStringRef &r_string)
{
    switch (p_options & TS_EXTERNAL_NUMBER_FORMAT_MASK)
    {
        case TS_EXTERNAL_NUMBER_FORMAT_DECIMAL:
            return TsStringFormat(r_string, "%f", p_number);
        case TS_EXTERNAL_NUMBER_FORMAT_SCIENTIFIC:
            return TsStringFormat(r_string, "%e", p_number);
        case TS_EXTERNAL_NUMBER_FORMAT_COMPACT:
            return TsStringFormat(r_string, "%0.16g", p_number);
        default:
            break;
    }
    TsExecContext t_default;
    const TsExecContext &t_ctxt = TsECptr != nullptr ? *TsECptr : t_default;
    return TsU_r8tos(p_number, t_ctxt.GetNumberFormatWidth(), t_ctxt.GetNumberFormatTrailing(),
                     t_ctxt.GetNumberFormatForce(), r_string);
}

TsExternalError TsExternalVariable::GetString(uint32_t p_options, TsStringRef &r_string)
{
    TsValueRef t_value = GetValueRef();
    bool t_done;
    switch (TsValueGetTypeCode(t_value))
    {
        case kTsValueTypeCodeNull:
            r_string = TsValueRetain(kTsEmptyString);
            return kTsExternalErrorNone;
        case kTsValueTypeCodeBoolean:
            t_done = TsStringCreateWithCString(t_value == kTsTrue ? "true" : "false", r_string);
            break;
        case kTsValueTypeCodeNumber:
            t_done = TsExternalNumberToString(p_options, TsNumberFetchAsReal(static_cast<TsNumberRef>(t_value)), r_string);
            break;
        case kTsValueTypeCodeName:
            r_string = TsValueRetain(TsNameGetString(static_cast<TsNameRef>(t_value)));
            return kTsExternalErrorNone;
        case kTsValueTypeCodeString:
            t_done = TsStringCopy(static_cast<TsStringRef>(t_value), r_string);
            break;
        case kTsValueTypeCodeData:
        {
            TsDataRef t_data = static_cast<TsDataRef>(t_value);
            t_done = TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(TsDataGetBytePtr(t_data)),
                                                   TsDataGetLength(t_data), r_string);
            break;
        }
        default:
            return kTsExternalErrorNotAString;
    }
    return t_done ? kTsExternalErrorNone : kTsExternalErrorOutOfMemory;
}

TsExternalError TsExternalVariable::GetBoolean(uint32_t p_options, bool &r_value)
{
    TsValueRef t_value = GetValueRef();
    if (TsValueGetTypeCode(t_value) == kTsValueTypeCodeBoolean)
    {
        r_value = t_value == kTsTrue;
        return kTsExternalErrorNone;
    }
    TsAutoStringRef t_text;
    TsExternalError t_error = GetString(p_options, t_text.Out());
    if (t_error != kTsExternalErrorNone)
        return t_error;
    TsAutoStringRef t_true, t_false;
    if (!TsStringCreateWithCString("true", t_true.Out()) || !TsStringCreateWithCString("false", t_false.Out()))
        return kTsExternalErrorOutOfMemory;
    if (TsStringIsEqualTo(t_text, t_true, kTsUnicodeCompareOptionCaseless))
        r_value = true;
    else if (TsStringIsEqualTo(t_text, t_false, kTsUnicodeCompareOptionCaseless))
        r_value = false;
    else
        return kTsExternalErrorNotABoolean;
    return kTsExternalErrorNone;
}

// Reads an unsigned magnitude from [p_chars] at [x_at] (after any sign), by
// the text-to-integer rule; [r_negative] is the sign read before it.
static TsExternalError TsExternalReadInteger(const char_t *p_chars, uindex_t p_count, bool p_octals, uindex_t &x_at,
                                             uint64_t &r_magnitude)
{
    uindex_t i = x_at;
    uint64_t t_value = 0;
    auto t_add = [&](uint32_t p_base, uint32_t p_digit) {
        t_value = t_value * p_base + p_digit;
        return t_value <= 4294967295u;
    };
    if (i < p_count && p_chars[i] == '0' && i + 1 < p_count && (p_chars[i + 1] == 'x' || p_chars[i + 1] == 'X'))
    {
        i += 2;
        for (; i < p_count; i++)
        {
            char_t c = p_chars[i];
            uint32_t t_digit;
            if (c >= '0' && c <= '9')
                t_digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                t_digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                t_digit = c - 'A' + 10;
            else
                break;
            if (!t_add(16, t_digit))
                return kTsExternalErrorNumericOverflow;
        }
    }
    else if (i < p_count && p_chars[i] == '0' && p_octals)
    {
        for (i++; i < p_count && p_chars[i] >= '0' && p_chars[i] <= '7'; i++)
            if (!t_add(8, p_chars[i] - '0'))
                return kTsExternalErrorNumericOverflow;
    }
    else
    {
        uindex_t t_start = i;
        for (; i < p_count && p_chars[i] >= '0' && p_chars[i] <= '9'; i++)
            if (!t_add(10, p_chars[i] - '0'))
                return kTsExternalErrorNumericOverflow;
        if (i < p_count && p_chars[i] == '.')
        {
            // A lone point is no number; digits after it must all be 0.
            if (i == t_start && i + 1 == p_count)
                return kTsExternalErrorNotANumber;
            bool t_fraction = false;
            for (i++; i < p_count && p_chars[i] >= '0' && p_chars[i] <= '9'; i++)
                if (p_chars[i] != '0')
                    t_fraction = true;
            for (uindex_t j = i; j < p_count; j++)
                if (!TsExternalIsSpace(p_chars[j]))
                    return kTsExternalErrorNotANumber;
            if (t_fraction)
                return kTsExternalErrorNotAnInteger;
        }
        else if (i == t_start)
            return kTsExternalErrorNotANumber;
    }
    for (uindex_t j = i; j < p_count; j++)
        if (!TsExternalIsSpace(p_chars[j]))
            return kTsExternalErrorNotANumber;
    x_at = p_count;
    r_magnitude = t_value;
    return kTsExternalErrorNone;
}

// The native characters of [p_text] after leading white space and an
// optional sign; kTsExternalErrorNotANumber when nothing is left.
static TsExternalError TsExternalSplitNumberText(TsStringRef p_text, char_t *&r_chars, uindex_t &r_count,
                                                 uindex_t &r_at, bool &r_negative)
{
    if (!TsStringConvertToNative(p_text, r_chars, r_count))
        return kTsExternalErrorOutOfMemory;
    uindex_t i = 0;
    while (i < r_count && TsExternalIsSpace(r_chars[i]))
        i++;
    if (i == r_count)
        return kTsExternalErrorNotANumber;
    r_negative = false;
    if (r_chars[i] == '+' || r_chars[i] == '-')
    {
        r_negative = r_chars[i] == '-';
        i++;
        if (i == r_count)
            return kTsExternalErrorNotANumber;
    }
    r_at = i;
    return kTsExternalErrorNone;
}

static TsExternalError TsExternalRangeInteger(bool p_signed, bool p_negative, uint64_t p_magnitude, int64_t &r_value)
{
    if (p_signed)
    {
        if ((p_negative && p_magnitude > 2147483648u) || (!p_negative && p_magnitude > 2147483647u))
            return kTsExternalErrorNumericOverflow;
    }
    else if ((p_negative && p_magnitude != 0) || p_magnitude > 4294967295u)
        return kTsExternalErrorNumericOverflow;
    r_value = p_negative ? -int64_t(p_magnitude) : int64_t(p_magnitude);
    return kTsExternalErrorNone;
}

TsExternalError TsExternalVariable::GetInteger(uint32_t p_options, int64_t &r_value)
{
    bool t_signed = (p_options & 0x0F) == kTsExternalValueTypeInteger;
    TsValueRef t_value = GetValueRef();
    if (TsValueGetTypeCode(t_value) == kTsValueTypeCodeNumber)
    {
        double t_real = TsNumberFetchAsReal(static_cast<TsNumberRef>(t_value));
        if (std::isnan(t_real))
            return kTsExternalErrorNotAnInteger;
        bool t_negative = t_real < 0;
        double t_magnitude = std::fabs(t_real);
        double t_integral;
        double t_fraction = std::modf(t_magnitude, &t_integral);
        const double kEpsilon = 2.220446049250313e-15;
        if (t_fraction < kEpsilon)
            t_magnitude = t_integral;
        else if (1.0 - t_fraction < kEpsilon)
            t_magnitude = t_integral + 1.0;
        else
            return kTsExternalErrorNotAnInteger;
        if (t_signed ? (t_negative ? t_magnitude > 2147483648.0 : t_magnitude > 2147483647.0)
                     : (t_negative || t_magnitude > 4294967295.0))
            return kTsExternalErrorNumericOverflow;
        r_value = t_negative ? -int64_t(t_magnitude) : int64_t(t_magnitude);
        return kTsExternalErrorNone;
    }
    TsAutoStringRef t_text;
    TsExternalError t_error = GetString(p_options, t_text.Out());
    if (t_error != kTsExternalErrorNone)
        return t_error;
    char_t *t_chars = nullptr;
    uindex_t t_count = 0, t_at = 0;
    bool t_negative = false;
    uint64_t t_magnitude = 0;
    t_error = TsExternalSplitNumberText(t_text, t_chars, t_count, t_at, t_negative);
    if (t_error == kTsExternalErrorNone)
        t_error = TsExternalReadInteger(t_chars, t_count, TsExternalReadsOctals(p_options), t_at, t_magnitude);
    TsMemoryDeallocate(t_chars);
    if (t_error != kTsExternalErrorNone)
        return t_error;
    return TsExternalRangeInteger(t_signed, t_negative, t_magnitude, r_value);
}

TsExternalError TsExternalVariable::GetReal(uint32_t p_options, double &r_value)
{
    TsValueRef t_value = GetValueRef();
    if (TsValueGetTypeCode(t_value) == kTsValueTypeCodeNumber)
    {
        r_value = TsNumberFetchAsReal(static_cast<TsNumberRef>(t_value));
        return kTsExternalErrorNone;
    }
    TsAutoStringRef t_text;
    TsExternalError t_error = GetString(p_options, t_text.Out());
    if (t_error != kTsExternalErrorNone)
        return t_error;
    char_t *t_chars = nullptr;
    uindex_t t_count = 0, t_at = 0;
    bool t_negative = false;
    t_error = TsExternalSplitNumberText(t_text, t_chars, t_count, t_at, t_negative);
    if (t_error == kTsExternalErrorNone)
    {
        bool t_hex = t_at + 1 < t_count && t_chars[t_at] == '0' && (t_chars[t_at + 1] == 'x' || t_chars[t_at + 1] == 'X');
        if (t_hex || TsExternalReadsOctals(p_options))
        {
            uint64_t t_magnitude = 0;
            t_error = TsExternalReadInteger(t_chars, t_count, TsExternalReadsOctals(p_options), t_at, t_magnitude);
            if (t_error == kTsExternalErrorNone)
                r_value = t_negative ? -double(t_magnitude) : double(t_magnitude);
        }
        else
        {
            // At most 383 characters are read as a decimal real.
            char t_buffer[384];
            uindex_t t_length = t_count - t_at < 383 ? t_count - t_at : 383;
            memcpy(t_buffer, t_chars + t_at, t_length);
            t_buffer[t_length] = '\0';
            char *t_end = nullptr;
            double t_real = strtod(t_buffer, &t_end);
            if (t_end == t_buffer)
                t_error = kTsExternalErrorNotANumber;
            for (const char *t_rest = t_end; t_error == kTsExternalErrorNone && *t_rest != '\0'; t_rest++)
                if (!TsExternalIsSpace(char_t(*t_rest)))
                    t_error = kTsExternalErrorNotANumber;
            if (t_error == kTsExternalErrorNone)
                r_value = t_negative ? -t_real : t_real;
        }
    }
    TsMemoryDeallocate(t_chars);
    return t_error;
}

TsExternalError TsExternalVariable::GetNativeText(uint32_t p_options, bool p_nul_ok, const char *&r_chars,
                                                  uint32_t &r_length)
{
    TsAutoStringRef t_text;
    TsExternalError t_error = GetString(p_options, t_text.Out());
    if (t_error != kTsExternalErrorNone)
        return t_error;
    char_t *t_chars = nullptr;
    uindex_t t_count = 0;
    if (!TsStringNormalizeAndConvertToNative(t_text, t_chars, t_count))
        return kTsExternalErrorOutOfMemory;
    // One more byte for the NUL that ends the text.
    void *t_block = nullptr;
    if (!TsMemoryAllocate(size_t(t_count) + 1, t_block))
    {
        TsMemoryDeallocate(t_chars);
        return kTsExternalErrorOutOfMemory;
    }
    memcpy(t_block, t_chars, t_count);
    static_cast<char *>(t_block)[t_count] = '\0';
    TsMemoryDeallocate(t_chars);
    TsMemoryDeallocate(m_buffer);
    m_buffer = static_cast<char *>(t_block);
    if (!p_nul_ok && memchr(m_buffer, '\0', t_count) != nullptr)
    {
        TsMemoryDeallocate(m_buffer);
        m_buffer = nullptr;
        return kTsExternalErrorNotACString;
    }
    r_chars = m_buffer;
    r_length = uint32_t(t_count);
    return kTsExternalErrorNone;
}

TsExternalError TsExternalVariable::AppendString(uint32_t p_options, TsStringRef p_text)
{
    TsAutoStringRef t_text;
    TsExternalError t_error = GetString(p_options, t_text.Out());
    if (t_error != kTsExternalErrorNone)
        return t_error;
    TsAutoStringRef t_joined;
    if (!TsStringCreateMutable(0, t_joined.Out()) || !TsStringAppend(t_joined, t_text) ||
        !TsStringAppend(t_joined, p_text) || !SetValueRef(t_joined))
        return kTsExternalErrorOutOfMemory;
    return kTsExternalErrorNone;
}

// [SECTION] Interface functions

TsExternalError TsExternalVariableCreate(TsExternalVariableRef *r_variable)
{
    if (r_variable == nullptr)
        return kTsExternalErrorNoValue;
    TsExternalVariable *t_variable = new TsTemporaryExternalVariable();
    if (t_variable == nullptr)
        return kTsExternalErrorOutOfMemory;
    *r_variable = TsExternalVariableToRef(t_variable);
    return kTsExternalErrorNone;
}

TsExternalError TsExternalVariableRetain(TsExternalVariableRef p_variable)
{
    if (p_variable == nullptr)
        return kTsExternalErrorNoVariable;
    TsExternalVariableFromRef(p_variable)->Retain();
    return kTsExternalErrorNone;
}

TsExternalError TsExternalVariableRelease(TsExternalVariableRef p_variable)
{
    if (p_variable == nullptr)
        return kTsExternalErrorNoVariable;
    TsExternalVariableFromRef(p_variable)->Release();
    return kTsExternalErrorNone;
}

TsExternalError TsExternalVariableQuery(TsExternalVariableRef p_variable, uint32_t p_tag, void *r_answer)
{
    if (p_variable == nullptr)
        return kTsExternalErrorNoVariable;
    if (r_answer == nullptr)
        return kTsExternalErrorNoValue;
    TsExternalVariable *t_variable = TsExternalVariableFromRef(p_variable);
    TsValueRef t_value = t_variable->GetValueRef();
    bool t_is_array = TsValueGetTypeCode(t_value) == kTsValueTypeCodeArray;
    bool t_is_empty = TsValueIsEmpty(t_value);
    switch (p_tag)
    {
        case 1: // is temporary
            *static_cast<bool *>(r_answer) = t_variable->IsTemporary();
            break;
        case 2: // is transient
            *static_cast<bool *>(r_answer) = t_variable->IsTransient();
            break;
        case 3: // value kind: 1 text, 2 number, 4 array, 0 other
        {
            uint32_t t_kind = 0;
            switch (TsValueGetTypeCode(t_value))
            {
                case kTsValueTypeCodeNull:
                case kTsValueTypeCodeBoolean:
                case kTsValueTypeCodeName:
                case kTsValueTypeCodeString:
                case kTsValueTypeCodeData:
                    t_kind = 1;
                    break;
                case kTsValueTypeCodeNumber:
                    t_kind = 2;
                    break;
                case kTsValueTypeCodeArray:
                    t_kind = 4;
                    break;
                default:
                    break;
            }
            *static_cast<uint32_t *>(r_answer) = t_kind;
            break;
        }
        case 4: // references of a temporary
            *static_cast<uint32_t *>(r_answer) = t_variable->IsTemporary() ? t_variable->GetReferences() : 0;
            break;
        case 5: // an array or empty
            *static_cast<bool *>(r_answer) = t_is_array || t_is_empty;
            break;
        case 6: // empty, or an array with keys 1 to n
            *static_cast<bool *>(r_answer) =
                t_is_empty || (t_is_array && TsArrayIsSequence(static_cast<TsArrayRef>(t_value)));
            break;
        case 7: // empty
            *static_cast<bool *>(r_answer) = t_is_empty;
            break;
        default:
            return kTsExternalErrorInvalidVariableQuery;
    }
    return kTsExternalErrorNone;
}

TsExternalError TsExternalVariableClear(TsExternalVariableRef p_variable)
{
    if (p_variable == nullptr)
        return kTsExternalErrorNoVariable;
    return TsExternalVariableFromRef(p_variable)->SetValueRef(kTsEmptyString) ? kTsExternalErrorNone
                                                                               : kTsExternalErrorOutOfMemory;
}

TsExternalError TsExternalVariableExchange(TsExternalVariableRef p_left, TsExternalVariableRef p_right)
{
    if (p_left == nullptr || p_right == nullptr)
        return kTsExternalErrorNoVariable;
    TsExternalVariable *t_left = TsExternalVariableFromRef(p_left);
    TsExternalVariable *t_right = TsExternalVariableFromRef(p_right);
    TsAutoValue t_old_left(TsValueRetain(t_left->GetValueRef()));
    if (!t_left->SetValueRef(t_right->GetValueRef()) || !t_right->SetValueRef(t_old_left))
        return kTsExternalErrorOutOfMemory;
    return kTsExternalErrorNone;
}

// The text of a typed value for Store and Append (types 5 to 10); the value
// pointer is not null.
static TsExternalError TsExternalTextFromTyped(uint32_t p_type, void *p_value, TsStringRef &r_text)
{
    bool t_done;
    switch (p_type)
    {
        case kTsExternalValueTypeNativeData:
        {
            const TsExternalData *t_data = static_cast<const TsExternalData *>(p_value);
            if (t_data->buffer == nullptr && t_data->length != 0)
                return kTsExternalErrorNoValue;
            t_done = TsStringCreateWithNativeChars(static_cast<const char_t *>(t_data->buffer), t_data->length, r_text);
            break;
        }
        case kTsExternalValueTypeNativeString:
        {
            const char *t_string = *static_cast<const char *const *>(p_value);
            if (t_string == nullptr)
                return kTsExternalErrorNoValue;
            t_done = TsStringCreateWithCString(t_string, r_text);
            break;
        }
        case kTsExternalValueTypeUTF8Data:
        case kTsExternalValueTypeUTF8String:
        {
            const uint8_t *t_bytes;
            size_t t_length;
            if (p_type == kTsExternalValueTypeUTF8Data)
            {
                const TsExternalData *t_data = static_cast<const TsExternalData *>(p_value);
                t_bytes = static_cast<const uint8_t *>(t_data->buffer);
                t_length = t_data->length;
            }
            else
            {
                t_bytes = *static_cast<const uint8_t *const *>(p_value);
                t_length = t_bytes != nullptr ? strlen(reinterpret_cast<const char *>(t_bytes)) : 0;
            }
            if (t_bytes == nullptr && (t_length != 0 || p_type == kTsExternalValueTypeUTF8String))
                return kTsExternalErrorNoValue;
            t_done = TsStringCreateWithBytes(t_bytes, uindex_t(t_length), kTsStringEncodingUTF8, false, r_text);
            if (!t_done)
                return kTsExternalErrorNotAString;
            break;
        }
        case kTsExternalValueTypeUTF16Data:
        case kTsExternalValueTypeUTF16String:
        {
            const unichar_t *t_units;
            size_t t_count = 0;
            if (p_type == kTsExternalValueTypeUTF16Data)
            {
                const TsExternalData *t_data = static_cast<const TsExternalData *>(p_value);
                t_units = static_cast<const unichar_t *>(t_data->buffer);
                t_count = t_data->length;
            }
            else
            {
                t_units = *static_cast<const unichar_t *const *>(p_value);
                while (t_units != nullptr && t_units[t_count] != 0)
                    t_count++;
            }
            if (t_units == nullptr && (t_count != 0 || p_type == kTsExternalValueTypeUTF16String))
                return kTsExternalErrorNoValue;
            t_done = TsStringCreateWithChars(t_units, uindex_t(t_count), r_text);
            break;
        }
        default:
            return kTsExternalErrorInvalidValueType;
    }
    return t_done ? kTsExternalErrorNone : kTsExternalErrorOutOfMemory;
}

TsExternalError TsExternalVariableStore(TsExternalVariableRef p_variable, uint32_t p_type, void *p_value)
{
    if (p_variable == nullptr)
        return kTsExternalErrorNoVariable;
    if (p_value == nullptr)
        return kTsExternalErrorNoValue;
    TsExternalVariable *t_variable = TsExternalVariableFromRef(p_variable);
    uint32_t t_type = p_type & 0xFF;
    TsAutoValue t_value;
    switch (t_type)
    {
        case kTsExternalValueTypeVariable:
            t_value.Reset(TsValueRetain(TsExternalVariableFromRef(static_cast<TsExternalVariableRef>(p_value))->GetValueRef()));
            break;
        case kTsExternalValueTypeBoolean:
            t_value.Reset(TsValueRetain(*static_cast<const uint8_t *>(p_value) != 0 ? kTsTrue : kTsFalse));
            break;
        case kTsExternalValueTypeInteger:
        case kTsExternalValueTypeCardinal:
        case kTsExternalValueTypeReal:
        {
            double t_number = t_type == kTsExternalValueTypeInteger    ? double(*static_cast<const int32_t *>(p_value))
                              : t_type == kTsExternalValueTypeCardinal ? double(*static_cast<const uint32_t *>(p_value))
                                                                       : *static_cast<const double *>(p_value);
            TsNumberRef t_number_value;
            if (!TsNumberCreateWithReal(t_number, t_number_value))
                return kTsExternalErrorOutOfMemory;
            t_value.Reset(t_number_value);
            break;
        }
        case kTsExternalValueTypeNativeData:
        case kTsExternalValueTypeNativeString:
        case kTsExternalValueTypeUTF8Data:
        case kTsExternalValueTypeUTF8String:
        case kTsExternalValueTypeUTF16Data:
        case kTsExternalValueTypeUTF16String:
        {
            TsStringRef t_text = nullptr;
            TsExternalError t_error = TsExternalTextFromTyped(t_type, p_value, t_text);
            if (t_error != kTsExternalErrorNone)
                return t_error;
            t_value.Reset(t_text);
            break;
        }
        default:
            // Types 17 to 26 carry Foundation objects, which this platform
            // does not have.
            return kTsExternalErrorInvalidValueType;
    }
    return t_variable->SetValueRef(t_value) ? kTsExternalErrorNone : kTsExternalErrorOutOfMemory;
}

TsExternalError TsExternalVariableFetch(TsExternalVariableRef p_variable, uint32_t p_type, void *r_value)
{
    if (p_variable == nullptr)
        return kTsExternalErrorNoVariable;
    if (r_value == nullptr)
        return kTsExternalErrorNoValue;
    TsExternalVariable *t_variable = TsExternalVariableFromRef(p_variable);
    uint32_t t_type = p_type & 0xFF;
    switch (t_type)
    {
        case kTsExternalValueTypeVariable:
        {
            TsExternalVariable *t_other = TsExternalVariableFromRef(static_cast<TsExternalVariableRef>(r_value));
            return t_other->SetValueRef(t_variable->GetValueRef()) ? kTsExternalErrorNone : kTsExternalErrorOutOfMemory;
        }
        case kTsExternalValueTypeBoolean:
        {
            bool t_bool = false;
            TsExternalError t_error = t_variable->GetBoolean(p_type, t_bool);
            if (t_error == kTsExternalErrorNone)
                *static_cast<uint8_t *>(r_value) = t_bool ? 1 : 0;
            return t_error;
        }
        case kTsExternalValueTypeInteger:
        case kTsExternalValueTypeCardinal:
        {
            int64_t t_integer = 0;
            TsExternalError t_error = t_variable->GetInteger(p_type, t_integer);
            if (t_error != kTsExternalErrorNone)
                return t_error;
            if (t_type == kTsExternalValueTypeInteger)
                *static_cast<int32_t *>(r_value) = int32_t(t_integer);
            else
                *static_cast<uint32_t *>(r_value) = uint32_t(t_integer);
            return kTsExternalErrorNone;
        }
        case kTsExternalValueTypeReal:
            return t_variable->GetReal(p_type, *static_cast<double *>(r_value));
        case kTsExternalValueTypeNativeData:
        case kTsExternalValueTypeNativeString:
        {
            const char *t_chars = nullptr;
            uint32_t t_length = 0;
            TsExternalError t_error =
                t_variable->GetNativeText(p_type, t_type == kTsExternalValueTypeNativeData, t_chars, t_length);
            if (t_error != kTsExternalErrorNone)
                return t_error;
            if (t_type == kTsExternalValueTypeNativeData)
                *static_cast<TsExternalData *>(r_value) = TsExternalData{t_chars, t_length};
            else
                *static_cast<const char **>(r_value) = t_chars;
            return kTsExternalErrorNone;
        }
        case kTsExternalValueTypeUTF8Data:
        case kTsExternalValueTypeUTF8String:
        case kTsExternalValueTypeUTF16Data:
        case kTsExternalValueTypeUTF16String:
        {
            TsAutoStringRef t_text;
            TsExternalError t_error = t_variable->GetString(p_type, t_text.Out());
            if (t_error != kTsExternalErrorNone)
                return t_error;
            bool t_utf8 = t_type == kTsExternalValueTypeUTF8Data || t_type == kTsExternalValueTypeUTF8String;
            void *t_engine_block = nullptr;
            uindex_t t_count = 0;
            size_t t_unit = t_utf8 ? 1 : sizeof(unichar_t);
            bool t_done;
            if (t_utf8)
            {
                char *t_bytes = nullptr;
                t_done = TsStringConvertToUTF8(t_text, t_bytes, t_count);
                t_engine_block = t_bytes;
            }
            else
            {
                unichar_t *t_units = nullptr;
                t_done = TsStringConvertToUnicode(t_text, t_units, t_count);
                t_engine_block = t_units;
            }
            if (!t_done)
                return kTsExternalErrorOutOfMemory;
            // The library frees the block with free(): a C allocator copy,
            // ended by a 0 unit in every form.
            void *t_block = malloc((size_t(t_count) + 1) * t_unit);
            if (t_block == nullptr)
            {
                TsMemoryDeallocate(t_engine_block);
                return kTsExternalErrorOutOfMemory;
            }
            memcpy(t_block, t_engine_block, size_t(t_count) * t_unit);
            memset(static_cast<char *>(t_block) + size_t(t_count) * t_unit, 0, t_unit);
            TsMemoryDeallocate(t_engine_block);
            if (t_type == kTsExternalValueTypeUTF8Data || t_type == kTsExternalValueTypeUTF16Data)
                *static_cast<TsExternalData *>(r_value) = TsExternalData{t_block, uint32_t(t_count)};
            else
                *static_cast<void **>(r_value) = t_block;
            return kTsExternalErrorNone;
        }
        default:
            return kTsExternalErrorInvalidValueType;
    }
}

TsExternalError TsExternalVariableAppend(TsExternalVariableRef p_variable, uint32_t p_type, void *p_value)
{
    if (p_variable == nullptr)
        return kTsExternalErrorNoVariable;
    if (p_value == nullptr)
        return kTsExternalErrorNoValue;
    TsExternalVariable *t_variable = TsExternalVariableFromRef(p_variable);
    uint32_t t_type = p_type & 0xFF;
    TsAutoStringRef t_text;
    bool t_done = true;
    switch (t_type)
    {
        case kTsExternalValueTypeVariable:
        {
            TsExternalError t_error =
                TsExternalVariableFromRef(static_cast<TsExternalVariableRef>(p_value))->GetString(p_type, t_text.Out());
            if (t_error != kTsExternalErrorNone)
                return t_error;
            break;
        }
        case kTsExternalValueTypeBoolean:
            t_done = TsStringCreateWithCString(*static_cast<const uint8_t *>(p_value) != 0 ? "true" : "false", t_text.Out());
            break;
        case kTsExternalValueTypeInteger:
            t_done = TsStringFormat(t_text.Out(), "%d", *static_cast<const int32_t *>(p_value));
            break;
        case kTsExternalValueTypeCardinal:
            t_done = TsStringFormat(t_text.Out(), "%u", *static_cast<const uint32_t *>(p_value));
            break;
        case kTsExternalValueTypeReal:
            t_done = TsExternalNumberToString(p_type, *static_cast<const double *>(p_value), t_text.Out());
            break;
        case kTsExternalValueTypeNativeData:
        case kTsExternalValueTypeNativeString:
        case kTsExternalValueTypeUTF8Data:
        case kTsExternalValueTypeUTF8String:
        case kTsExternalValueTypeUTF16Data:
        case kTsExternalValueTypeUTF16String:
        {
            TsExternalError t_error = TsExternalTextFromTyped(t_type, p_value, t_text.Out());
            if (t_error != kTsExternalErrorNone)
                return t_error;
            break;
        }
        default:
            return kTsExternalErrorInvalidValueType;
    }
    if (!t_done)
        return kTsExternalErrorOutOfMemory;
    return t_variable->AppendString(p_type, t_text);
}

TsExternalError TsExternalVariablePrepend(TsExternalVariableRef, uint32_t, void *)
{
    return kTsExternalErrorNotSupported;
}

TsExternalError TsExternalVariableEdit(TsExternalVariableRef, uint32_t, uint32_t, void **, uint32_t *)
{
    return kTsExternalErrorNotSupported;
}

TsExternalError TsExternalVariableCountKeys(TsExternalVariableRef, uint32_t *)
{
    return kTsExternalErrorNotSupported;
}

TsExternalError TsExternalVariableIterateKeys(TsExternalVariableRef, uintptr_t *, uint32_t, void *, TsExternalVariableRef *)
{
    return kTsExternalErrorNotSupported;
}

TsExternalError TsExternalVariableRemoveKey(TsExternalVariableRef, uint32_t, void *)
{
    return kTsExternalErrorNotSupported;
}

TsExternalError TsExternalVariableLookupKey(TsExternalVariableRef, uint32_t, void *, bool, TsExternalVariableRef *)
{
    return kTsExternalErrorNotSupported;
}
