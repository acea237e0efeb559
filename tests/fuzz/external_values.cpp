// Fuzz target: the typed conversions of external variables (Store, Fetch,
// Append) over a sequence of calls decoded from the input. Each call is an
// operation byte (bits 0-1: store, fetch, append, store then fetch back;
// bit 2: which of two variables, the other being the value of type 0), a
// type byte (any of 0-255), a format byte (the type word's number format
// and octal bits) and a length byte followed by up to that many bytes of
// contents. Type codes with no conversion must be refused with
// InvalidValueType by all three; a value stored and fetched back in the
// same type must come back equal (text that decodes as it is given).
// Seeds: a store then fetch back of "abc" as native data.

#include "fuzz_support.h"

#include "exec/external_variables.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

struct Input
{
    const uint8_t *data;
    size_t size;
    size_t at = 0;

    bool more() const { return at < size; }
    uint8_t byte() { return at < size ? data[at++] : 0; }
};

bool IsKnownType(uint32_t p_type)
{
    return p_type <= kTsExternalValueTypeUTF16String;
}

// The bytes of a fetched text or data value, freeing what the engine hands
// over for the caller to free.
std::string FetchedBytes(uint32_t p_type, void *p_value)
{
    std::string t_bytes;
    switch (p_type)
    {
        case kTsExternalValueTypeNativeData:
        {
            TsExternalData *t_data = static_cast<TsExternalData *>(p_value);
            t_bytes.assign(static_cast<const char *>(t_data->buffer), t_data->length);
            break;
        }
        case kTsExternalValueTypeNativeString:
            t_bytes = *static_cast<const char **>(p_value);
            break;
        case kTsExternalValueTypeUTF8Data:
        {
            TsExternalData *t_data = static_cast<TsExternalData *>(p_value);
            t_bytes.assign(static_cast<const char *>(t_data->buffer), t_data->length);
            free(const_cast<void *>(t_data->buffer));
            break;
        }
        case kTsExternalValueTypeUTF8String:
        {
            char *t_string = *static_cast<char **>(p_value);
            t_bytes = t_string;
            free(t_string);
            break;
        }
        case kTsExternalValueTypeUTF16Data:
        {
            TsExternalData *t_data = static_cast<TsExternalData *>(p_value);
            t_bytes.assign(static_cast<const char *>(t_data->buffer), size_t(t_data->length) * sizeof(unichar_t));
            free(const_cast<void *>(t_data->buffer));
            break;
        }
        case kTsExternalValueTypeUTF16String:
        {
            unichar_t *t_units = *static_cast<unichar_t **>(p_value);
            size_t t_count = 0;
            while (t_units[t_count] != 0)
                t_count++;
            t_bytes.assign(reinterpret_cast<const char *>(t_units), t_count * sizeof(unichar_t));
            free(t_units);
            break;
        }
        default:
            break;
    }
    return t_bytes;
}

// The record of a value of a type made from the contents: make() answers
// a pointer into this object, which outlives the call it is handed to.
struct Typed
{
    uint8_t boolean = 0;
    int32_t integer = 0;
    uint32_t cardinal = 0;
    double real = 0;
    std::string text;             // native or UTF-8 bytes, NUL-ended by std::string
    std::u16string units;         // UTF-16 units
    const char *text_pointer = nullptr;
    const char16_t *units_pointer = nullptr;
    TsExternalData data = {nullptr, 0};

    void *make(uint32_t p_type, const std::string &p_contents)
    {
        uint64_t t_raw = 0;
        memcpy(&t_raw, p_contents.data(), p_contents.size() < 8 ? p_contents.size() : 8);
        switch (p_type)
        {
            case kTsExternalValueTypeBoolean:
                boolean = uint8_t(t_raw);
                return &boolean;
            case kTsExternalValueTypeInteger:
                integer = int32_t(uint32_t(t_raw));
                return &integer;
            case kTsExternalValueTypeCardinal:
                cardinal = uint32_t(t_raw);
                return &cardinal;
            case kTsExternalValueTypeReal:
                memcpy(&real, &t_raw, sizeof real);
                return &real;
            case kTsExternalValueTypeNativeData:
            case kTsExternalValueTypeUTF8Data:
                text = p_contents;
                data = TsExternalData{text.data(), uint32_t(text.size())};
                return &data;
            case kTsExternalValueTypeNativeString:
            case kTsExternalValueTypeUTF8String:
                text = p_contents.substr(0, strnlen(p_contents.c_str(), p_contents.size()));
                text_pointer = text.c_str();
                return &text_pointer;
            case kTsExternalValueTypeUTF16Data:
            case kTsExternalValueTypeUTF16String:
                units.assign(reinterpret_cast<const char16_t *>(p_contents.data()), p_contents.size() / 2);
                if (p_type == kTsExternalValueTypeUTF16String)
                    units = units.substr(0, units.find(u'\0') == std::u16string::npos ? units.size() : units.find(u'\0'));
                data = TsExternalData{units.data(), uint32_t(units.size())};
                units_pointer = units.c_str();
                return p_type == kTsExternalValueTypeUTF16Data ? static_cast<void *>(&data)
                                                               : static_cast<void *>(&units_pointer);
            default:
                // An unknown type: any record at all must be refused.
                text = p_contents;
                data = TsExternalData{text.data(), uint32_t(text.size())};
                return &data;
        }
    }

    // The bytes a text or data type stands for.
    std::string bytes(uint32_t p_type) const
    {
        if (p_type == kTsExternalValueTypeUTF16Data || p_type == kTsExternalValueTypeUTF16String)
            return std::string(reinterpret_cast<const char *>(units.data()), units.size() * sizeof(char16_t));
        return text;
    }
};

// A broken promise: the call and its contents, then a trap the fuzzer
// reports with the input that led to it.
[[noreturn]] void Fail(uint32_t p_type, const std::string &p_contents)
{
    fprintf(stderr, "external value check failed: type %u, %zu bytes:", p_type, p_contents.size());
    for (unsigned char t_byte : p_contents)
        fprintf(stderr, " %02x", t_byte);
    fprintf(stderr, "\n");
    __builtin_trap();
}

// Well-formed UTF-8: shortest forms, no surrogates, nothing above U+10FFFF.
bool IsValidUTF8(const std::string &p_bytes)
{
    size_t i = 0;
    while (i < p_bytes.size())
    {
        uint8_t c = uint8_t(p_bytes[i]);
        size_t n;
        uint32_t cp;
        if (c < 0x80)
        {
            i++;
            continue;
        }
        if ((c & 0xE0) == 0xC0)
            n = 1, cp = c & 0x1F;
        else if ((c & 0xF0) == 0xE0)
            n = 2, cp = c & 0x0F;
        else if ((c & 0xF8) == 0xF0)
            n = 3, cp = c & 0x07;
        else
            return false;
        if (i + n >= p_bytes.size())
            return false;
        for (size_t k = 1; k <= n; k++)
        {
            uint8_t d = uint8_t(p_bytes[i + k]);
            if ((d & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

bool HasLoneSurrogate(const std::u16string &p_units)
{
    for (size_t i = 0; i < p_units.size(); i++)
    {
        char16_t u = p_units[i];
        if (u >= 0xD800 && u <= 0xDBFF)
        {
            if (i + 1 >= p_units.size() || p_units[i + 1] < 0xDC00 || p_units[i + 1] > 0xDFFF)
                return true;
            i++;
        }
        else if (u >= 0xDC00 && u <= 0xDFFF)
            return true;
    }
    return false;
}

// Fetch storage big enough for any record.
union Fetched
{
    uint8_t boolean;
    int32_t integer;
    uint32_t cardinal;
    double real;
    TsExternalData data;
    void *pointer;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size)
{
    fuzz_support::Start();
    TsExternalVariableRef t_variables[2] = {nullptr, nullptr};
    if (TsExternalVariableCreate(&t_variables[0]) != kTsExternalErrorNone ||
        TsExternalVariableCreate(&t_variables[1]) != kTsExternalErrorNone)
        abort();
    Input t_input{p_data, p_size};
    while (t_input.more())
    {
        uint8_t t_operation = t_input.byte();
        uint32_t t_type = t_input.byte();
        uint32_t t_word = t_type | (uint32_t(t_input.byte()) << 24);
        size_t t_length = t_input.byte();
        std::string t_contents;
        while (t_contents.size() < t_length && t_input.more())
            t_contents.push_back(char(t_input.byte()));
        TsExternalVariableRef t_target = t_variables[(t_operation >> 2) & 1];
        TsExternalVariableRef t_other = t_variables[((t_operation >> 2) & 1) ^ 1];

        Typed t_typed;
        void *t_record = t_type == kTsExternalValueTypeVariable ? static_cast<void *>(t_other)
                                                                              : t_typed.make(t_type, t_contents);
        Fetched t_fetched;
        memset(&t_fetched, 0, sizeof t_fetched);
        void *t_fetch_record = t_type == kTsExternalValueTypeVariable ? static_cast<void *>(t_other)
                                                                       : static_cast<void *>(&t_fetched);
        TsExternalError t_error;
        switch (t_operation & 3)
        {
            case 0:
                t_error = TsExternalVariableStore(t_target, t_word, t_record);
                break;
            case 1:
                t_error = TsExternalVariableFetch(t_target, t_word, t_fetch_record);
                if (t_error == kTsExternalErrorNone)
                    FetchedBytes(t_type, &t_fetched);
                break;
            case 2:
                t_error = TsExternalVariableAppend(t_target, t_word, t_record);
                break;
            default:
            {
                t_error = TsExternalVariableStore(t_target, t_word, t_record);
                if (t_error != kTsExternalErrorNone || t_type == kTsExternalValueTypeVariable)
                    break;
                TsExternalError t_back = TsExternalVariableFetch(t_target, t_word & 0xFF, &t_fetched);
                switch (t_type)
                {
                    case kTsExternalValueTypeBoolean:
                        if (t_back != kTsExternalErrorNone || t_fetched.boolean != (t_typed.boolean != 0 ? 1 : 0))
                            Fail(t_type, t_contents);
                        break;
                    case kTsExternalValueTypeInteger:
                        if (t_back != kTsExternalErrorNone || t_fetched.integer != t_typed.integer)
                            Fail(t_type, t_contents);
                        break;
                    case kTsExternalValueTypeCardinal:
                        if (t_back != kTsExternalErrorNone || t_fetched.cardinal != t_typed.cardinal)
                            Fail(t_type, t_contents);
                        break;
                    case kTsExternalValueTypeReal:
                        if (t_typed.real == t_typed.real &&
                            (t_back != kTsExternalErrorNone || t_fetched.real != t_typed.real))
                            Fail(t_type, t_contents);
                        break;
                    case kTsExternalValueTypeNativeData:
                    case kTsExternalValueTypeNativeString:
                    case kTsExternalValueTypeUTF8Data:
                    case kTsExternalValueTypeUTF8String:
                    case kTsExternalValueTypeUTF16Data:
                    case kTsExternalValueTypeUTF16String:
                    {
                        if (t_back != kTsExternalErrorNone)
                            Fail(t_type, t_contents);
                        std::string t_bytes = FetchedBytes(t_type, &t_fetched);
                        // Text that does not decode cannot come back as it was.
                        bool t_utf16 =
                            t_type == kTsExternalValueTypeUTF16Data || t_type == kTsExternalValueTypeUTF16String;
                        bool t_utf8 =
                            t_type == kTsExternalValueTypeUTF8Data || t_type == kTsExternalValueTypeUTF8String;
                        bool t_exact = !(t_utf16 && HasLoneSurrogate(t_typed.units)) &&
                                       !(t_utf8 && !IsValidUTF8(t_typed.text));
                        if (t_exact && t_bytes != t_typed.bytes(t_type))
                            Fail(t_type, t_contents);
                        break;
                    }
                    default:
                        break;
                }
                break;
            }
        }
        // Unknown type codes are refused, whatever the record.
        if (!IsKnownType(t_type) && t_error != kTsExternalErrorInvalidValueType)
            Fail(t_type, t_contents);
    }
    TsExternalVariableRelease(t_variables[0]);
    TsExternalVariableRelease(t_variables[1]);
    fuzz_support::Reset();
    return 0;
}
