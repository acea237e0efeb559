// Small helpers shared by the Unicode, comparison, encoding and index tests:
// strings from literals in either storage, and their text back.

#ifndef TS_TESTS_UNICODE_SUPPORT_H
#define TS_TESTS_UNICODE_SUPPORT_H

#include "foundation/foundation-private.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace unicode_test
{
// A native string of NUL-terminated MacRoman text.
inline TsStringRef Native(const char *p_text)
{
    TsStringRef t_string = nullptr;
    EXPECT_TRUE(TsStringCreateWithCString(p_text, t_string));
    return t_string;
}

// A string of UTF-16 text (stored natively when it can be).
inline TsStringRef Units(const std::u16string &p_text)
{
    TsStringRef t_string = nullptr;
    EXPECT_TRUE(TsStringCreateWithChars(p_text.data(), uindex_t(p_text.size()), t_string));
    return t_string;
}

// A string of UTF-16 text that is always stored as UTF-16.
inline TsStringRef Wide(const std::u16string &p_text)
{
    TsStringRef t_string = Units(p_text);
    EXPECT_TRUE(__TsStringUnnativize(t_string));
    EXPECT_FALSE(TsStringIsNative(t_string));
    return t_string;
}

// A mutable string holding [p_text] in the storage [p_wide] asks for.
inline TsStringRef Mutable(const std::u16string &p_text, bool p_wide)
{
    TsStringRef t_string = nullptr;
    EXPECT_TRUE(TsStringCreateMutable(0, t_string));
    if (p_wide)
    {
        EXPECT_TRUE(__TsStringUnnativize(t_string));
    }
    EXPECT_TRUE(TsStringAppendChars(t_string, p_text.data(), uindex_t(p_text.size())));
    return t_string;
}

inline std::u16string Text(TsStringRef p_string)
{
    std::u16string t_text(TsStringGetLength(p_string), u'\0');
    TsStringGetChars(p_string, TsRangeMake(0, UINT32_MAX), t_text.data());
    return t_text;
}

// UTF-16 of a sequence of codepoints.
inline std::u16string FromCodepoints(const std::vector<uint32_t> &p_codepoints)
{
    std::u16string t_text;
    for (uint32_t t_codepoint : p_codepoints)
    {
        unichar_t t_units[2];
        if (TsUnicodeCodepointToSurrogates(t_codepoint, t_units))
        {
            t_text.push_back(t_units[0]);
            t_text.push_back(t_units[1]);
        }
        else
            t_text.push_back(t_units[0]);
    }
    return t_text;
}

// Space-separated hexadecimal codepoints, as the Unicode data files write them.
inline std::vector<uint32_t> ParseCodepoints(const std::string &p_field)
{
    std::vector<uint32_t> t_codepoints;
    size_t i = 0;
    while (i < p_field.size())
    {
        while (i < p_field.size() && !isxdigit(static_cast<unsigned char>(p_field[i])))
            i++;
        if (i >= p_field.size())
            break;
        size_t t_end = i;
        while (t_end < p_field.size() && isxdigit(static_cast<unsigned char>(p_field[t_end])))
            t_end++;
        t_codepoints.push_back(uint32_t(std::stoul(p_field.substr(i, t_end - i), nullptr, 16)));
        i = t_end;
    }
    return t_codepoints;
}

// Where the Unicode conformance files of the unicode-data package live.
inline std::string UnicodeDataPath(const char *p_name)
{
    return std::string("/usr/share/unicode/") + p_name;
}
} // namespace unicode_test

#endif
