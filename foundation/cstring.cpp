// Zero-terminated heap strings, the older C-string utilities and the
// pointer-and-length string class. Nothing here uses foundation values: this
// file needs only the C library and the memory helpers, so that the browser
// helper program can carry a copy of it.

#include "foundation/foundation.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <strings.h>

// [SECTION] Heap strings

bool TsCStringClone(const char *p_text, char *&r_copy)
{
    if (p_text == nullptr)
    {
        // A null source counts as success, so true does not promise a non-null copy; callers have
        // to test the pointer as well.
        r_copy = nullptr;
        return true;
    }
    return TsCStringCloneSubstring(p_text, uindex_t(strlen(p_text)), r_copy);
}

// Copies exactly p_count bytes without looking for a terminator, so that many must be readable at
// p_text and zero bytes among them are kept. On failure r_copy is left as it was.
bool TsCStringCloneSubstring(const char *p_text, uindex_t p_count, char *&r_copy)
{
    void *t_block;
    if (!TsMemoryAllocate(size_t(p_count) + 1, t_block))
        return false;
    char *t_copy = static_cast<char *>(t_block);
    // With a count of 0 the source is never touched, so p_text may then be null and the result is
    // an empty string.
    if (p_count != 0)
        memcpy(t_copy, p_text, p_count);
    t_copy[p_count] = '\0';
    r_copy = t_copy;
    return true;
}

// Formats into a new block after [p_prefix_length] bytes kept from
// [p_prefix] (which may be null when the length is 0).
static bool __TsCStringFormatAfter(const char *p_prefix, size_t p_prefix_length, const char *p_format, va_list p_args, char *&r_string)
{
    va_list t_measure;
    // Formatting runs twice, once to measure and once to write. The first pass uses up the list it
    // is given, so it works on a copy and leaves p_args for the second.
    va_copy(t_measure, p_args);
    int t_length = vsnprintf(nullptr, 0, p_format, t_measure);
    va_end(t_measure);
    if (t_length < 0)
        return false;

    void *t_block;
    if (!TsMemoryAllocate(p_prefix_length + size_t(t_length) + 1, t_block))
        return false;
    char *t_string = static_cast<char *>(t_block);
    if (p_prefix_length != 0)
        memcpy(t_string, p_prefix, p_prefix_length);
    // The size covers the formatted text and its terminator, not the prefix. With a prefix of 2
    // bytes and 3 formatted characters, the block has 6 bytes and this call writes up to 4 of them
    // from offset 2.
    vsnprintf(t_string + p_prefix_length, size_t(t_length) + 1, p_format, p_args);
    r_string = t_string;
    return true;
}

bool TsCStringFormat(char *&r_string, const char *p_format, ...)
{
    va_list t_args;
    va_start(t_args, p_format);
    bool t_done = __TsCStringFormatAfter(nullptr, 0, p_format, t_args, r_string);
    va_end(t_args);
    return t_done;
}

bool TsCStringAppendFormat(char *&x_string, const char *p_format, ...)
{
    // A fresh block rather than a reallocation, so that arguments pointing
    // into the old text stay valid while formatting.
    size_t t_length = x_string != nullptr ? strlen(x_string) : 0;
    va_list t_args;
    va_start(t_args, p_format);
    char *t_string;
    bool t_done = __TsCStringFormatAfter(x_string, t_length, p_format, t_args, t_string);
    va_end(t_args);
    // On failure x_string still holds the old text and the caller still owns it; the old block is
    // released only once the new one is complete.
    if (!t_done)
        return false;
    TsMemoryDeallocate(x_string);
    x_string = t_string;
    return true;
}

void TsCStringFree(char *p_string)
{
    TsMemoryDeallocate(p_string);
}

uindex_t TsCStringLength(const char *p_text)
{
    return p_text != nullptr ? uindex_t(strlen(p_text)) : 0;
}

// [SECTION] Comparison and search

bool TsCStringEqual(const char *p_left, const char *p_right)
{
    // Both pointers must be non-null here, unlike in strequal, which accepts null on either side.
    return strcmp(p_left, p_right) == 0;
}

bool TsCStringEqualCaseless(const char *p_left, const char *p_right)
{
    return strcasecmp(p_left, p_right) == 0;
}

bool TsCStringEqualSubstring(const char *p_left, const char *p_right, uindex_t p_count)
{
    // Comparison ends at p_count bytes or at a shared terminator, whichever comes first; a count
    // of 0 compares equal.
    return strncmp(p_left, p_right, p_count) == 0;
}

bool TsCStringEqualSubstringCaseless(const char *p_left, const char *p_right, uindex_t p_count)
{
    return strncasecmp(p_left, p_right, p_count) == 0;
}

bool TsCStringBeginsWith(const char *p_text, const char *p_prefix)
{
    size_t t_prefix = strlen(p_prefix);
    return t_prefix <= strlen(p_text) && strncmp(p_text, p_prefix, t_prefix) == 0;
}

bool TsCStringEndsWith(const char *p_text, const char *p_suffix)
{
    size_t t_text = strlen(p_text);
    size_t t_suffix = strlen(p_suffix);
    // The length test comes first so that the start of the tail cannot fall before the text. For
    // "layout" and "out" the comparison begins at offset 6 - 3 = 3. An empty suffix matches every
    // text.
    return t_suffix <= t_text && strcmp(p_text + t_text - t_suffix, p_suffix) == 0;
}

bool TsCStringEndsWithCaseless(const char *p_text, const char *p_suffix)
{
    size_t t_text = strlen(p_text);
    size_t t_suffix = strlen(p_suffix);
    return t_suffix <= t_text && strcasecmp(p_text + t_text - t_suffix, p_suffix) == 0;
}

bool TsCStringFirstIndexOf(const char *p_text, char p_char, uindex_t &r_index)
{
    if (p_text == nullptr)
        return false;
    // strchr also matches the terminator, so searching for a zero character succeeds and gives the
    // length of the text.
    const char *t_hit = strchr(p_text, p_char);
    if (t_hit == nullptr)
        return false;
    r_index = uindex_t(t_hit - p_text);
    return true;
}

bool TsCStringFirstIndexOf(const char *p_text, const char *p_pattern, uindex_t &r_index)
{
    if (p_text == nullptr)
        return false;
    const char *t_hit = strstr(p_text, p_pattern);
    if (t_hit == nullptr)
        return false;
    r_index = uindex_t(t_hit - p_text);
    return true;
}

bool TsCStringLastIndexOf(const char *p_text, const char *p_pattern, uindex_t &r_index)
{
    if (p_text == nullptr)
        return false;
    const char *t_last = nullptr;
    // Each search resumes one byte after the previous hit, not after the whole pattern, so
    // overlapping matches count: "aa" in "aaa" is found at 0 and then 1, and the result is 1.
    for (const char *t_hit = strstr(p_text, p_pattern); t_hit != nullptr; t_hit = strstr(t_hit + 1, p_pattern))
    {
        t_last = t_hit;
        // An empty pattern matches at the end; stop there.
        if (*t_hit == '\0')
            break;
    }
    if (t_last == nullptr)
        return false;
    r_index = uindex_t(t_last - p_text);
    return true;
}

bool TsCStringContains(const char *p_text, const char *p_pattern)
{
    return p_text != nullptr && strstr(p_text, p_pattern) != nullptr;
}

// [SECTION] Older utilities

void *memdup(const void *p_bytes, size_t p_count)
{
    void *t_block;
    if (!TsMemoryAllocateCopy(p_bytes, p_count, t_block))
        return nullptr;
    return t_block;
}

char *strclone(const char *p_text)
{
    if (p_text == nullptr)
        return nullptr;
    size_t t_length = strlen(p_text);
    // Keeps the length plus its terminator within 32 bits before the sum is narrowed for the
    // allocation.
    if (t_length >= UINT32_MAX)
        return nullptr;
    char *t_copy;
    if (!TsMemoryNewArray(uindex_t(t_length + 1), t_copy))
        return nullptr;
    memcpy(t_copy, p_text, t_length + 1);
    return t_copy;
}

bool strequal(const char *p_left, const char *p_right)
{
    // Also settles the case of two null pointers, which count as equal; past the next test both
    // are non-null.
    if (p_left == p_right)
        return true;
    if (p_left == nullptr || p_right == nullptr)
        return false;
    return strcmp(p_left, p_right) == 0;
}

bool strnequal(const char *p_left, const char *p_right, size_t p_count)
{
    // Null is judged before the count, so a null and a non-null string differ even when p_count is
    // 0.
    if (p_left == nullptr && p_right == nullptr)
        return true;
    if (p_left == nullptr || p_right == nullptr)
        return false;
    return strncmp(p_left, p_right, p_count) == 0;
}

// On a hit, x_chars moves to the matching unit and x_byte_count shrinks to what remains, the match
// included. A 16-bit match on the third unit of 10 bytes advances by 4 and leaves 6. A caller
// looking for the next occurrence must step over the match first. On a miss both stay unchanged.
bool TsU_strchr(const char *&x_chars, uindex_t &x_byte_count, uint16_t p_char, bool p_16bit)
{
    if (p_16bit)
    {
        // Units are read byte-wise, so the buffer need not be aligned.
        for (uindex_t t_at = 0; t_at + 2 <= x_byte_count; t_at += 2)
        {
            uint16_t t_unit;
            memcpy(&t_unit, x_chars + t_at, 2);
            if (t_unit == p_char)
            {
                x_chars += t_at;
                x_byte_count -= t_at;
                return true;
            }
        }
        return false;
    }
    for (uindex_t t_at = 0; t_at < x_byte_count; t_at++)
    {
        // The cast keeps bytes above 127 from comparing as negative where char is signed: 0xE9 is
        // compared as 233, not -23. A p_char above 255 never matches in this mode.
        if (uint8_t(x_chars[t_at]) == p_char)
        {
            x_chars += t_at;
            x_byte_count -= t_at;
            return true;
        }
    }
    return false;
}

// [SECTION] The pointer-and-length string

TsString::TsString(const char *p_text)
    : m_chars(p_text), m_length(p_text != nullptr ? uint32_t(strlen(p_text)) : 0)
{
}

TsString &TsString::operator=(const char *p_text)
{
    // Only the pointer is stored, so the text must outlive this object or its next assignment, and
    // the length is not updated if the text changes later.
    m_chars = p_text;
    m_length = p_text != nullptr ? uint32_t(strlen(p_text)) : 0;
    return *this;
}

char *TsString::clone() const
{
    // At this length, adding 1 for the terminator would wrap to 0 in 32 bits.
    if (m_length == UINT32_MAX)
        return nullptr;
    char *t_copy;
    if (!TsMemoryNewArray(m_length + 1, t_copy))
        return nullptr;
    if (m_length != 0)
        memcpy(t_copy, m_chars, m_length);
    // The terminator is added here because the source is measured by m_length alone and need not
    // have one. An empty string therefore gives an allocated "" rather than null.
    t_copy[m_length] = '\0';
    return t_copy;
}
