// What a chunk of a field's text needs to know of it without joining the
// text into one string.

#include "text/field.h"

#include "text/paragraph.h"

bool TsField::nativetextlength(uint32_t p_part, uindex_t &r_length)
{
    // The text of a card is its paragraphs with a line end between each two
    // (as exportastext joins them); it is native when every paragraph's
    // storage is.
    TsParagraph *t_list = resolveparagraphs(p_part);
    if (t_list == nullptr)
        return false;
    uint64_t t_total = 0;
    TsParagraph *t_pg = t_list;
    do
    {
        TsStringRef t_text = t_pg->GetInternalStringRef();
        uindex_t t_length = t_text != nullptr ? TsStringGetLength(t_text) : 0;
        if (t_length != 0 && TsStringGetNativeCharPtr(t_text) == nullptr)
            return false;
        t_total += t_length;
        t_pg = t_pg->next();
        if (t_pg != t_list)
            t_total++;
    } while (t_pg != t_list);
    // An empty text, and one too long for a joined string, are left to the
    // joined form.
    if (t_total == 0 || t_total + 64 > UINT32_MAX)
        return false;
    r_length = uindex_t(t_total);
    return true;
}

bool TsField::nativelinerange(uint32_t p_part, uindex_t p_first, uindex_t p_last, uindex_t &r_start, uindex_t &r_finish)
{
    // Lines [p_first, p_last] (0-based) of a native text whose lines are its
    // paragraphs: from the start of the first to the end of the last, with
    // no line end. The last paragraph is a line only when it has text.
    TsParagraph *t_list = resolveparagraphs(p_part);
    if (t_list == nullptr || p_last < p_first)
        return false;
    uint64_t t_at = 0, t_start = 0, t_finish = 0;
    uindex_t t_index = 0;
    bool t_last_empty = true;
    TsParagraph *t_pg = t_list;
    do
    {
        TsStringRef t_text = t_pg->GetInternalStringRef();
        uindex_t t_length = t_text != nullptr ? TsStringGetLength(t_text) : 0;
        if (t_length != 0 && TsStringGetNativeCharPtr(t_text) == nullptr)
            return false;
        if (t_index == p_first)
            t_start = t_at;
        if (t_index == p_last)
            t_finish = t_at + t_length;
        t_at += t_length;
        t_last_empty = t_length == 0;
        t_pg = t_pg->next();
        if (t_pg != t_list)
            t_at++;
        t_index++;
    } while (t_pg != t_list);
    uindex_t t_lines = t_last_empty ? t_index - 1 : t_index;
    if (p_last >= t_lines || t_at + 64 > UINT32_MAX)
        return false;
    r_start = uindex_t(t_start);
    r_finish = uindex_t(t_finish);
    return true;
}

bool TsField::nativeline(uint32_t p_part, uindex_t p_index, TsStringRef &r_text, uindex_t &r_offset)
{
    r_text = nullptr;
    uindex_t t_start = 0, t_finish = 0;
    if (!nativelinerange(p_part, p_index, p_index, t_start, t_finish))
        return false;
    TsParagraph *t_list = resolveparagraphs(p_part);
    TsParagraph *t_pg = t_list;
    for (uindex_t i = 0; i < p_index; i++)
        t_pg = t_pg->next();
    TsStringRef t_text = t_pg->GetInternalStringRef();
    if (t_text == nullptr)
        t_text = kTsEmptyString;
    if (TsStringGetLength(t_text) != t_finish - t_start || !TsStringCopy(t_text, r_text))
        return false;
    r_offset = t_start;
    return true;
}
