// What a paragraph reads of its field: its flags, margins, first indent,
// text direction, tab stops and alignments, layout width, font and
// paragraph list, each the new-field value for a paragraph without one.

#include "text/paragraph_field.h"

#include "text/field.h"


// Lets paragraph code read layout settings from its field without testing the pointer first: each
// reader forwards to the field, or answers a fixed value when the pointer is null. The readers
// hold no state apart from one static default tab stop. Some cast away const because the field
// methods they call are not const, so a const field here does not promise an untouched one.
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
    return p_field != nullptr ? p_field->getfirstindent() : 0;
}

int32_t TsParagraphFieldGetTextDirection(const TsField *p_field)
{
    return p_field != nullptr ? p_field->gettextdirection() : kTsFieldTextDirectionAuto;
}

void TsParagraphFieldGetTabs(const TsField *p_field, const uint16_t *&r_stops, uint16_t &r_count)
{
    if (p_field != nullptr)
    {
        bool t_grid = false;
        // The grid answer is dropped; the variable is there because the call requires it.
        const_cast<TsField *>(p_field)->gettabs(r_stops, r_count, t_grid);
        return;
    }
    // Static, so that the pointer handed out stays valid after the return.
    static uint16_t s_default_stop = kTsFieldDefaultTabStop;
    r_stops = &s_default_stop;
    r_count = 1;
}

void TsParagraphFieldGetTabAligns(const TsField *p_field, const int32_t *&r_alignments, uint16_t &r_count)
{
    if (p_field != nullptr)
    {
        p_field->gettabaligns(r_alignments, r_count);
        return;
    }
    r_alignments = nullptr;
    r_count = 0;
}

int32_t TsParagraphFieldGetLayoutWidth(const TsField *p_field)
{
    // Margins taken from this 1 can still go below it, so computelayoutwidths clamps again.
    return p_field != nullptr ? p_field->getlayoutwidth() : 1;
}

int32_t TsParagraphFieldGetSpaceWidth(const TsField *p_field)
{
    return p_field != nullptr ? const_cast<TsField *>(p_field)->measurespace() : 0;
}

TsParagraph *TsParagraphFieldGetParagraphs(const TsField *p_field)
{
    return p_field != nullptr ? p_field->getparagraphs() : nullptr;
}

TsFont *TsParagraphFieldGetFont(const TsField *p_field)
{
    return p_field != nullptr ? const_cast<TsField *>(p_field)->getfont() : nullptr;
}
