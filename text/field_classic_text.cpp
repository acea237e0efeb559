// A classic stack's field text with its style runs: one paragraph a line,
// each run's part of a line a block with the run's font, size and text
// style; the line feeds between the lines carry no style.

#include "objects/card_data.h"
#include "objects/hc_import.h"
#include "text/field.h"
#include "text/paragraph.h"
#include "text/styled_text_object.h"
#include "text/text_exchange.h"

#include <cstring>

namespace
{

// The character style of [p_run] (none for the parts the runs leave out).
bool ClassicRunStyle(const TsHcStyleRun *p_run, TsFieldCharacterStyle &r_style)
{
    memset(&r_style, 0, sizeof(r_style));
    if (p_run == nullptr)
        return true;
    if (p_run->font != nullptr && *p_run->font != '\0')
    {
        if (!TsNameCreateWithNativeChars(reinterpret_cast<const char_t *>(p_run->font), uindex_t(strlen(p_run->font)),
                                         r_style.text_font))
            return false;
        r_style.flags |= kTsFieldCharacterStyleHasTextFont;
    }
    if (p_run->size != 0xFFFF)
    {
        r_style.text_size = p_run->size;
        r_style.flags |= kTsFieldCharacterStyleHasTextSize;
    }
    if (p_run->text_style != 0x55)
    {
        r_style.text_style = p_run->text_style;
        r_style.flags |= kTsFieldCharacterStyleHasTextStyle;
    }
    return true;
}

// The run covering character [p_at], or null.
const TsHcStyleRun *ClassicRunAt(const TsHcStyleRun *p_runs, uindex_t p_count, uint32_t p_at)
{
    for (uindex_t i = 0; i < p_count; i++)
        if (p_runs[i].start <= p_at && p_at < p_runs[i].end)
            return &p_runs[i];
    return nullptr;
}

} // namespace

bool TsFieldBuildClassicText(TsControl *p_field, TsCdata *p_data, const char *p_text, uint32_t p_length,
                             const TsHcStyleRun *p_runs, uindex_t p_count)
{
    TsField *t_field = dynamic_cast<TsField *>(p_field);
    TsParagraph *t_list = nullptr;
    if (!TsFieldImportParagraph(t_field, t_list, nullptr))
        return false;
    TsParagraph *t_paragraph = t_list;
    bool t_ok = true;
    uint32_t t_at = 0;
    while (t_ok && t_at < p_length)
    {
        if (p_text[t_at] == '\n')
        {
            t_ok = TsFieldImportParagraph(t_field, t_list, nullptr);
            t_paragraph = t_list->prev();
            t_at += 1;
            continue;
        }
        // The longest stretch of this line under one run.
        const TsHcStyleRun *t_run = ClassicRunAt(p_runs, p_count, t_at);
        uint32_t t_end = t_at;
        while (t_end < p_length && p_text[t_end] != '\n' && ClassicRunAt(p_runs, p_count, t_end) == t_run)
            t_end += 1;
        TsFieldCharacterStyle t_style;
        t_ok = ClassicRunStyle(t_run, t_style) &&
               TsFieldImportBlock(t_paragraph, t_style, p_text + t_at, t_end - t_at, false);
        if (t_style.text_font != nullptr)
            TsValueRelease(t_style.text_font);
        t_at = t_end;
    }
    if (!t_ok)
    {
        TsFieldFreeParagraphList(t_list);
        return false;
    }
    p_data->setparagraphs(t_list);
    return true;
}
