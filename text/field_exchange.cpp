// A field's text in and out as HTML, RTF, styled-text arrays, plain and
// formatted text: the field's paragraphs for a card handed to the
// converters of text_exchange.h with the field's own values as the
// defaults, the results put back in place of the card's text, and the
// whole-text property accessors over them.

#include "text/field.h"

#include "objects/object_globals.h"
#include "script/exec_context.h"
#include "script/variable.h"
#include "startup/uidc.h"
#include "text/paragraph.h"
#include "text/paragraph_field.h"
#include "text/text_exchange.h"

#include <cstring>

namespace
{

// The largest int32_t, so no text index can lie beyond it; the accessors below pass it as the
// finish, with 0 as the start, to mean a card's text from end to end.
constexpr int32_t kWholeText = 2147483647;
constexpr uint32_t kSlotFore = 0;
constexpr uint32_t kSlotBorder = 3;
// The owner chain is short; this bounds a damaged one.
constexpr uint32_t kOwnerWalkLimit = 64;

// The colour of [p_slot] the object or the first owner with one sets; a
// slot nobody sets is black, as fore and border colours draw by default
// (a pattern counts as black too).
uint32_t EffectivePixel(TsObject *p_object, uint32_t p_slot)
{
    TsObject *t_object = p_object;
    // The count includes the object itself, so at most 64 objects are looked at; a chain that
    // loops back on itself ends in the default instead of hanging.
    for (uint32_t i = 0; t_object != nullptr && i < kOwnerWalkLimit; i++)
    {
        if (TsObjectColorSlots::hascolor(t_object, p_slot))
        {
            // The colour goes into a local first, and its pixel is read only after alloccolor has
            // had it.
            TsColor t_color = TsObjectColorSlots::color(t_object, p_slot);
            TsUIDC::alloccolor(t_color);
            return t_color.pixel;
        }
        // A pattern ends the walk, so a colour set further up never shows through a nearer
        // pattern. The colour is tested first: an object with both gives its colour.
        if (TsObjectColorSlots::haspattern(t_object, p_slot))
            break;
        TsObject *t_owner = t_object->getparent();
        if (t_owner == nullptr || t_owner->gettype() == kTsObjectTypeNone)
            break;
        t_object = t_owner;
    }
    return 0xFF000000;
}

} // namespace

// Gathers what the converters take as the field's own paragraph and character values. The tab
// stops and the empty strings are borrowed without a retain, so the struct is for use during one
// export, while the field stays unchanged, and those members must not be released through it.
void TsField::getexportdefaults(TsFieldExportDefaults &r_defaults)
{
    // Whatever is not set below stays zero: a field without tab stops leaves a null pointer and a
    // count of 0.
    memset(&r_defaults, 0, sizeof(r_defaults));
    TsFieldParagraphStyle &p = r_defaults.paragraph;
    uint32_t t_flags = TsParagraphFieldGetFlags(this);
    // Alignment is a number inside the flags, kept at a different shift in each set: it is brought
    // down to its plain value, then up to the paragraph's place. This assigns the flags, so it has
    // to come before the |= lines below.
    p.flags = (((t_flags & kTsFieldFlagTextAlignMask) >> kTsFieldFlagTextAlignShift)
               << kTsFieldParagraphStyleTextAlignShift);
    if ((t_flags & kTsFieldFlagVGrid) != 0)
        p.flags |= kTsFieldParagraphStyleVGrid;
    if ((t_flags & kTsFieldFlagHGrid) != 0)
        p.flags |= kTsFieldParagraphStyleHGrid;
    if ((t_flags & kTsFieldFlagDontWrap) != 0)
        p.flags |= kTsFieldParagraphStyleDontWrap;
    p.first_indent = getfirstindent();
    const uint16_t *t_stops = gettabstops();
    uint16_t t_count = 0;
    bool t_grid = false;
    if (t_stops != nullptr)
    {
        // The call needs t_grid, but the defaults do not carry it on.
        gettabs(t_stops, t_count, t_grid);
        // The cast only fits the member's type; the pointer still leads to the field's stops,
        // which must not be written through it.
        p.tab_stops = const_cast<uint16_t *>(t_stops);
        p.tab_stop_count = t_count;
    }
    p.border_color = EffectivePixel(this, kSlotBorder);
    TsFieldCharacterStyle &c = r_defaults.character;
    c.text_color = EffectivePixel(this, kSlotFore);
    c.link_text = kTsEmptyString;
    c.image_source = kTsEmptyString;
    c.metadata = kTsEmptyString;
    getfontattsnew(c.text_font, c.text_size, c.text_style);
}

// The defaults are gathered afresh on each call, so they follow the field's current flags, colours
// and font, and they live only until the converter returns.
bool TsField::exportashtmltext(uint32_t p_part, int32_t p_start, int32_t p_finish, bool p_effective, TsDataRef &r_html)
{
    TsFieldExportDefaults t_defaults;
    getexportdefaults(t_defaults);
    return TsFieldExportHtml(resolveparagraphs(p_part), p_start, p_finish, p_effective, &t_defaults, r_html);
}

bool TsField::exportasrtftext(uint32_t p_part, int32_t p_start, int32_t p_finish, TsStringRef &r_rtf)
{
    TsFieldExportDefaults t_defaults;
    getexportdefaults(t_defaults);
    return TsFieldExportRtf(resolveparagraphs(p_part), p_start, p_finish, &t_defaults, r_rtf);
}

bool TsField::exportasstyledtext(uint32_t p_part, int32_t p_start, int32_t p_finish, bool p_formatted,
                                 bool p_effective, TsArrayRef &r_array)
{
    TsFieldExportDefaults t_defaults;
    getexportdefaults(t_defaults);
    return TsFieldExportStyledText(resolveparagraphs(p_part), p_start, p_finish, p_formatted, p_effective,
                                   &t_defaults, r_array);
}

// Plain text carries no styles, so no defaults are gathered here or for the formatted text.
bool TsField::exportasplaintext(uint32_t p_part, int32_t p_start, int32_t p_finish, TsStringRef &r_text)
{
    return TsFieldExportPlainText(resolveparagraphs(p_part), p_start, p_finish, r_text);
}

bool TsField::exportasformattedtext(uint32_t p_part, int32_t p_start, int32_t p_finish, TsStringRef &r_text)
{
    return TsFieldExportFormattedText(resolveparagraphs(p_part), p_start, p_finish, r_text);
}

TsParagraph *TsField::importhtmltext(TsValueRef p_html)
{
    return TsFieldImportHtmlValue(this, p_html);
}

// The RTF reader takes bytes with a count, so the string is converted to native characters first.
// A null string is read as no bytes; a failed conversion gives null, which setrtf answers with
// false.
TsParagraph *TsField::rtftoparagraphs(TsStringRef p_rtf)
{
    char_t *t_native = nullptr;
    uindex_t t_count = 0;
    if (p_rtf == nullptr)
        return TsFieldImportRtf(this, nullptr, 0);
    if (!TsStringConvertToNative(p_rtf, t_native, t_count))
        return nullptr;
    TsParagraph *t_list = TsFieldImportRtf(this, reinterpret_cast<const char *>(t_native), t_count);
    // The native buffer belongs to this method and is freed once the list is built.
    TsMemoryDeallocate(t_native);
    return t_list;
}

TsParagraph *TsField::styledtexttoparagraphs(TsArrayRef p_array)
{
    return TsFieldImportStyledText(this, p_array);
}

// Replaces the card's text with the parsed HTML. The importing flag stays up from the parse until
// the new paragraphs are in place, and a call arriving meanwhile is refused; mfocus also turns the
// pointer away while it is up.
bool TsField::sethtml(uint32_t p_part, TsValueRef p_html)
{
    if ((m_state & kTsFieldStateImporting) != 0)
    {
        TsStringRef t_message = nullptr;
        if (Tsresult != nullptr && TsStringCreateWithCString("can't set HTMLtext while images are loading", t_message))
        {
            Tsresult->setvalueref(t_message);
            // Drops the reference made here, now that the result has been given the message.
            TsValueRelease(t_message);
        }
        return false;
    }
    m_state |= kTsFieldStateImporting;
    TsParagraph *t_list = importhtmltext(p_html);
    // With no list the card keeps the text it had.
    if (t_list != nullptr)
        setparagraphs(t_list, p_part);
    // The flag can simply be cleared, since the test at the top proved it was down on entry.
    m_state &= ~kTsFieldStateImporting;
    return t_list != nullptr;
}

bool TsField::setrtf(uint32_t p_part, TsStringRef p_rtf)
{
    // Unlike sethtml this does not refuse a call made during an import, so it remembers the flag.
    // Entered with the flag up, t_old holds the bit and the last step puts it back for the outer
    // import; entered with it down, t_old is 0 and the flag ends down.
    uint32_t t_old = m_state & kTsFieldStateImporting;
    m_state |= kTsFieldStateImporting;
    TsParagraph *t_list = rtftoparagraphs(p_rtf);
    if (t_list != nullptr)
        setparagraphs(t_list, p_part);
    m_state = (m_state & ~kTsFieldStateImporting) | t_old;
    return t_list != nullptr;
}

// Works as setrtf does, except that an array giving no paragraphs empties the card's text instead
// of leaving it; false means that not even the empty paragraph list could be made.
bool TsField::setstyledtext(uint32_t p_part, TsArrayRef p_array)
{
    uint32_t t_old = m_state & kTsFieldStateImporting;
    m_state |= kTsFieldStateImporting;
    TsParagraph *t_list = styledtexttoparagraphs(p_array);
    // An array that is not a sequence gives the empty text.
    if (t_list == nullptr)
        t_list = TsFieldTextToParagraphs(this, kTsEmptyString);
    if (t_list != nullptr)
        setparagraphs(t_list, p_part);
    m_state = (m_state & ~kTsFieldStateImporting) | t_old;
    return t_list != nullptr;
}

// [SECTION] Property accessors

void TsField::GetHtmlText(TsExecContext &ctxt, uint32_t p_part, TsValueRef &r_value)
{
    // The export fills a TsDataRef, so a local collects it; r_value is written only on success,
    // and the reference passes to the caller with it.
    TsDataRef t_data = nullptr;
    if (!exportashtmltext(p_part, 0, kWholeText, false, t_data))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    r_value = t_data;
}

void TsField::SetHtmlText(TsExecContext &ctxt, uint32_t p_part, TsValueRef p_value)
{
    // A refusal while images load reports through the result, not as an
    // error.
    sethtml(p_part, p_value);
}

void TsField::GetEffectiveHtmlText(TsExecContext &ctxt, uint32_t p_part, TsValueRef &r_value)
{
    TsDataRef t_data = nullptr;
    if (!exportashtmltext(p_part, 0, kWholeText, true, t_data))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    r_value = t_data;
}

void TsField::GetRtfText(TsExecContext &ctxt, uint32_t p_part, TsStringRef &r_value)
{
    if (!exportasrtftext(p_part, 0, kWholeText, r_value))
        ctxt.SetExecStat(ES_ERROR);
}

void TsField::SetRtfText(TsExecContext &ctxt, uint32_t p_part, TsStringRef p_value)
{
    if (!setrtf(p_part, p_value))
        ctxt.SetExecStat(ES_ERROR);
}

void TsField::GetStyledText(TsExecContext &ctxt, uint32_t p_part, TsArrayRef &r_value)
{
    // The two flags are formatted, then effective; the four styled-text getters are their four
    // combinations.
    if (!exportasstyledtext(p_part, 0, kWholeText, false, false, r_value))
        ctxt.SetExecStat(ES_ERROR);
}

void TsField::SetStyledText(TsExecContext &ctxt, uint32_t p_part, TsArrayRef p_value)
{
    if (!setstyledtext(p_part, p_value))
        ctxt.SetExecStat(ES_ERROR);
}

void TsField::GetEffectiveStyledText(TsExecContext &ctxt, uint32_t p_part, TsArrayRef &r_value)
{
    if (!exportasstyledtext(p_part, 0, kWholeText, false, true, r_value))
        ctxt.SetExecStat(ES_ERROR);
}

void TsField::GetFormattedStyledText(TsExecContext &ctxt, uint32_t p_part, TsArrayRef &r_value)
{
    if (!exportasstyledtext(p_part, 0, kWholeText, true, false, r_value))
        ctxt.SetExecStat(ES_ERROR);
}

void TsField::GetEffectiveFormattedStyledText(TsExecContext &ctxt, uint32_t p_part, TsArrayRef &r_value)
{
    if (!exportasstyledtext(p_part, 0, kWholeText, true, true, r_value))
        ctxt.SetExecStat(ES_ERROR);
}

void TsField::GetPlainText(TsExecContext &ctxt, uint32_t p_part, TsStringRef &r_value)
{
    if (!exportasplaintext(p_part, 0, kWholeText, r_value))
        ctxt.SetExecStat(ES_ERROR);
}

void TsField::GetUnicodePlainText(TsExecContext &ctxt, uint32_t p_part, TsDataRef &r_value)
{
    TsStringRef t_text = nullptr;
    // The encoder takes over t_text when it succeeds. When it fails, the string is still held here
    // and is released below; when the export itself fails, t_text may be null, hence the test.
    if (!exportasplaintext(p_part, 0, kWholeText, t_text) ||
        !TsStringEncodeAndRelease(t_text, kTsStringEncodingUTF16, false, r_value))
    {
        if (t_text != nullptr)
            TsValueRelease(t_text);
        ctxt.SetExecStat(ES_ERROR);
    }
}

void TsField::GetFormattedText(TsExecContext &ctxt, uint32_t p_part, TsStringRef &r_value)
{
    if (!exportasformattedtext(p_part, 0, kWholeText, r_value))
        ctxt.SetExecStat(ES_ERROR);
}

void TsField::SetFormattedText(TsExecContext &ctxt, uint32_t p_part, TsStringRef p_value)
{
    // Replacing the text scrolls the field; the formatted form goes back to
    // where the field was.
    int32_t t_x = m_textx, t_y = m_texty;
    // The scroll had to be read before this call, which moves it. On failure the method leaves
    // without a new layout.
    if (!settext(p_part, p_value, true))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    relayoutto(t_x, t_y);
}

void TsField::GetUnicodeFormattedText(TsExecContext &ctxt, uint32_t p_part, TsDataRef &r_value)
{
    TsStringRef t_text = nullptr;
    if (!exportasformattedtext(p_part, 0, kWholeText, t_text) ||
        !TsStringEncodeAndRelease(t_text, kTsStringEncodingUTF16, false, r_value))
    {
        if (t_text != nullptr)
            TsValueRelease(t_text);
        ctxt.SetExecStat(ES_ERROR);
    }
}

void TsField::SetUnicodeFormattedText(TsExecContext &ctxt, uint32_t p_part, TsDataRef p_value)
{
    TsStringRef t_text = nullptr;
    // A failed decode leaves the field's text untouched.
    if (!TsStringDecode(p_value, kTsStringEncodingUTF16, false, t_text))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    // Going through SetFormattedText keeps the scroll position and the error reporting the same
    // for both forms; the decoded string is released afterwards whether or not the text was set.
    SetFormattedText(ctxt, p_part, t_text);
    TsValueRelease(t_text);
}
