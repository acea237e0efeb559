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
