// What a paragraph reads of its field. The field's flag word and margins
// are those of its control record; the field's own settings (first indent,
// text direction, stops, layout width, paragraph list) answer a new
// field's values until the field keeps them itself.

#include "text/paragraph_field.h"

#include "objects/control_kinds.h"

uint32_t TsParagraphFieldGetFlags(const TsField *p_field)
{
    return p_field != nullptr ? p_field->getflags() : 0;
}

int32_t TsParagraphFieldGetLeftMargin(const TsField *p_field)
{
    return p_field != nullptr ? p_field->getleftmargin() : 0;
}

int32_t TsParagraphFieldGetFirstIndent(const TsField *p_field)
{
    (void)p_field;
    return 0;
}

int32_t TsParagraphFieldGetTextDirection(const TsField *p_field)
{
    (void)p_field;
    return -1;
}

void TsParagraphFieldGetTabs(const TsField *p_field, const uint16_t *&r_stops, uint16_t &r_count)
{
    (void)p_field;
    // One default stop, shared by every field, as the field keeps it.
    static uint16_t s_default_stop = kTsFieldDefaultTabStop;
    r_stops = &s_default_stop;
    r_count = 1;
}

void TsParagraphFieldGetTabAligns(const TsField *p_field, const int32_t *&r_alignments, uint16_t &r_count)
{
    (void)p_field;
    r_alignments = nullptr;
    r_count = 0;
}

int32_t TsParagraphFieldGetLayoutWidth(const TsField *p_field)
{
    if (p_field == nullptr)
        return 1;
    const TsRectangle &t_rect = p_field->getrect();
    int32_t t_width = int32_t(t_rect.width) - p_field->getleftmargin() - p_field->getrightmargin();
    return t_width < 1 ? 1 : t_width;
}

int32_t TsParagraphFieldGetSpaceWidth(const TsField *p_field)
{
    (void)p_field;
    return 0;
}

TsParagraph *TsParagraphFieldGetParagraphs(const TsField *p_field)
{
    (void)p_field;
    return nullptr;
}

TsFont *TsParagraphFieldGetFont(const TsField *p_field)
{
    (void)p_field;
    return nullptr;
}
