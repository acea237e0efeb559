// A scoped view of the native characters of a string, for the parsers that
// work on native 8-bit text: borrowed when the string is stored natively, a
// temporary lossy copy when it is UTF-16. The text ends at its first NUL.

#ifndef TS_SCRIPT_NATIVE_TEXT_H
#define TS_SCRIPT_NATIVE_TEXT_H

#include "foundation/foundation.h"

#include <cstring>

class TsNativeText
{
public:
    // A null [p_string], or one whose copy cannot be made, reads as empty.
    explicit TsNativeText(TsStringRef p_string) : m_chars(nullptr), m_length(0), m_owned(nullptr)
    {
        if (p_string == nullptr)
            return;
        uindex_t t_length;
        const char_t *t_chars = TsStringGetNativeCharPtrAndLength(p_string, t_length);
        if (t_chars == nullptr)
        {
            t_length = TsStringGetLength(p_string);
            const unichar_t *t_units = TsStringGetCharPtr(p_string);
            void *t_block;
            if (t_units == nullptr || !TsMemoryAllocate(size_t(t_length) + 1, t_block))
                return;
            m_owned = static_cast<char_t *>(t_block);
            uindex_t t_count;
            TsUnicodeCharsMapToNative(t_units, t_length, m_owned, t_count, '?');
            m_owned[t_length] = 0;
            t_chars = m_owned;
        }
        const void *t_nul = memchr(t_chars, 0, t_length);
        if (t_nul != nullptr)
            t_length = uindex_t(static_cast<const char_t *>(t_nul) - t_chars);
        m_chars = t_chars;
        m_length = t_length;
    }
    ~TsNativeText() { TsMemoryDeallocate(m_owned); }
    TsNativeText(const TsNativeText &) = delete;
    TsNativeText &operator=(const TsNativeText &) = delete;

    const char_t *Chars() const { return m_chars != nullptr ? m_chars : reinterpret_cast<const char_t *>(""); }
    uindex_t Length() const { return m_length; }

private:
    const char_t *m_chars;
    uindex_t m_length;
    char_t *m_owned; // the UTF-16 string's native copy, else null
};

#endif
