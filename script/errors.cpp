// The error list: entries of code, line, column and an optional hint, one a
// line, with the first location that had a line, the entry limit and the
// thrown state of a script's own error text.

#include "script/errors.h"

#include <cstdio>
#include <cstring>
#include <new>

TsError::TsError()
    : m_text(nullptr), m_first_line(0), m_first_column(0), m_count(0), m_thrown(false), m_reported(false)
{
}

TsError::~TsError()
{
    TsValueRelease(m_text);
}

bool TsError::accepts() const
{
    return Tserrorlock == 0 && !m_thrown;
}

void TsError::doadd(uint16_t p_code, uint16_t p_line, uint16_t p_column, const char_t *p_hint, uindex_t p_hint_length)
{
    if (p_line != 0 && m_first_line == 0)
    {
        m_first_line = p_line;
        m_first_column = p_column;
    }
    if (m_count > kTsErrorListEntryLimit)
        return;

    if (m_text == nullptr && !TsStringCreateMutable(0, m_text))
        return;

    // Only the hint's first line goes into the entry.
    const void *t_line_end = p_hint_length != 0 ? memchr(p_hint, '\n', p_hint_length) : nullptr;
    if (t_line_end != nullptr)
        p_hint_length = uindex_t(static_cast<const char_t *>(t_line_end) - p_hint);

    // An empty hint gives the entry without a hint.
    char t_prefix[40];
    int t_length = snprintf(t_prefix, sizeof(t_prefix), "%s%u,%u,%u%s", TsStringIsEmpty(m_text) ? "" : "\n",
                            unsigned(p_code), unsigned(p_line), unsigned(p_column), p_hint_length != 0 ? "," : "");
    if (!TsStringAppendNativeChars(m_text, reinterpret_cast<const char_t *>(t_prefix), uindex_t(t_length)))
        return;
    // Without memory for its hint the entry still names the error.
    if (p_hint_length != 0)
        (void)TsStringAppendNativeChars(m_text, p_hint, p_hint_length);
    m_count++;
}

void TsError::add(uint16_t p_code, uint16_t p_line, uint16_t p_column)
{
    if (!accepts())
        return;
    doadd(p_code, p_line, p_column, nullptr, 0);
}

void TsError::add(uint16_t p_code, uint16_t p_line, uint16_t p_column, TsValueRef p_hint)
{
    if (!accepts())
        return;
    if (p_hint == nullptr)
    {
        doadd(p_code, p_line, p_column, nullptr, 0);
        return;
    }

    TsAutoStringRef t_text;
    // A value hint reads as the value does when saved in flat form.
    if (!TsValueConvertToStringForSave(p_hint, t_text.Out()))
    {
        doadd(p_code, p_line, p_column, nullptr, 0);
        return;
    }
    TsAutoStringRef t_native;
    if (!TsStringNativeCopy(t_text, t_native.Out()))
    {
        doadd(p_code, p_line, p_column, nullptr, 0);
        return;
    }
    uindex_t t_length;
    const char_t *t_chars = TsStringGetNativeCharPtrAndLength(t_native, t_length);
    doadd(p_code, p_line, p_column, t_chars != nullptr ? t_chars : reinterpret_cast<const char_t *>(""), t_chars != nullptr ? t_length : 0);
}

void TsError::add(uint16_t p_code, uint16_t p_line, uint16_t p_column, const char *p_hint)
{
    if (!accepts())
        return;
    if (p_hint == nullptr)
        p_hint = "";
    doadd(p_code, p_line, p_column, reinterpret_cast<const char_t *>(p_hint), uindex_t(strlen(p_hint)));
}

void TsError::add(uint16_t p_code, uint16_t p_line, uint16_t p_column, uint32_t p_hint)
{
    if (!accepts())
        return;
    char t_hint[16];
    int t_length = snprintf(t_hint, sizeof(t_hint), "%u", unsigned(p_hint));
    doadd(p_code, p_line, p_column, reinterpret_cast<const char_t *>(t_hint), uindex_t(t_length));
}

void TsError::append(TsError &p_other)
{
    // An empty list adds nothing: a line feed alone would leave an empty
    // entry in the middle of this list.
    if (p_other.isempty())
        return;
    if (m_text == nullptr && !TsStringCreateMutable(0, m_text))
        return;
    // The line feed between the lists and the other list's entries go in
    // together, so that a failure leaves no empty entry after the list's own.
    const char_t t_line_feed = '\n';
    const TsStringPiece t_pieces[2] = {{nullptr, &t_line_feed, TsStringIsEmpty(m_text) ? 0u : 1u},
                                       {p_other.m_text, nullptr, 0}};
    (void)TsStringAppendPieces(m_text, t_pieces, 2); // without memory the list keeps its own entries as they were
}

void TsError::copystringref(TsStringRef p_text, bool p_thrown)
{
    TsStringRef t_copy;
    if (!TsStringMutableCopy(p_text, t_copy))
        return;
    TsValueRelease(m_text);
    m_text = t_copy;
    m_thrown = p_thrown;
    m_reported = false;
}

bool TsError::copyasstringref(TsStringRef &r_text) const
{
    if (m_text == nullptr)
    {
        r_text = TsValueRetain(kTsEmptyString);
        return true;
    }
    return TsStringCopy(m_text, r_text);
}

void TsError::clear()
{
    TsValueRelease(m_text);
    m_text = nullptr;
    m_first_line = 0;
    m_first_column = 0;
    m_count = 0;
    m_thrown = false;
    m_reported = false;
    if (this == Tseerror)
        Tserrorptr = nullptr;
}

void TsError::geterrorloc(uint16_t &r_line, uint16_t &r_column) const
{
    r_line = m_first_line;
    r_column = m_first_column;
}

bool TsError::isempty() const
{
    return m_text == nullptr || TsStringIsEmpty(m_text);
}

static bool TsErrorListCreate(TsError *&r_list)
{
    void *t_block;
    if (!TsMemoryNew(sizeof(TsError), t_block))
        return false;
    r_list = new (t_block) TsError;
    return true;
}

static void TsErrorListDelete(TsError *&x_list)
{
    if (x_list == nullptr)
        return;
    x_list->~TsError();
    TsMemoryDelete(x_list);
    x_list = nullptr;
}

bool TsErrorListsCreate()
{
    TsErrorListsDelete();
    if (!TsErrorListCreate(Tsperror) || !TsErrorListCreate(Tseerror))
    {
        TsErrorListsDelete();
        return false;
    }
    return true;
}

void TsErrorListsDelete()
{
    TsErrorListDelete(Tsperror);
    TsErrorListDelete(Tseerror);
    Tserrorptr = nullptr;
}
