// A field's text through the clipboard: the selection or a range copied and
// cut as styled text, styled paragraphs pasted over the selection, and the
// paragraphs a transfer data offers a field (styles, else UTF-16, else any
// text it converts).

#include "text/field.h"

#include "objects/object_globals.h"
#include "objects/pasteboard.h"
#include "objects/rings.h"
#include "objects/stack.h"
#include "startup/transfer_data.h"
#include "text/paragraph.h"
#include "text/styled_text_object.h"
#include "text/text_exchange.h"

#include <climits>

// [SECTION] Copy and cut

TsParagraph *TsField::cloneselection()
{
    int32_t t_start = 0, t_end = 0;
    if (!selectedmark(false, t_start, t_end, true) || t_end <= t_start)
        return nullptr;
    return clonetext(t_start, t_end);
}

bool TsField::pickleselection(TsDataRef &r_data)
{
    TsParagraph *t_paragraphs = cloneselection();
    bool t_pickled = TsStyledTextPickle(t_paragraphs, this, r_data);
    TsFieldFreeParagraphList(t_paragraphs);
    return t_pickled;
}

// [p_paragraphs] (kept by the caller) on the clipboard as styled text.
static bool FieldStoreStyles(TsField *p_field, TsParagraph *p_paragraphs)
{
    TsDataRef t_styles = nullptr;
    if (!TsStyledTextPickle(p_paragraphs, p_field, t_styles))
        return false;
    bool t_stored = Tsclipboarddata != nullptr && Tsclipboarddata->Store(kTsTransferTypeStyles, t_styles);
    TsValueRelease(t_styles);
    return t_stored;
}

void TsField::copytext()
{
    TsParagraph *t_paragraphs = cloneselection();
    if (t_paragraphs == nullptr)
        return;
    (void)FieldStoreStyles(this, t_paragraphs);
    TsFieldFreeParagraphList(t_paragraphs);
}

void TsField::cuttext()
{
    int32_t t_start = 0, t_end = 0;
    if (!selectedmark(false, t_start, t_end, true) || t_end <= t_start)
        return;
    cuttextindex(0, t_start, t_end);
}

void TsField::copytextindex(uint32_t p_part, int32_t p_start, int32_t p_end)
{
    (void)p_part;
    TsParagraph *t_paragraphs = clonetext(p_start, p_end);
    if (t_paragraphs == nullptr)
        return;
    (void)FieldStoreStyles(this, t_paragraphs);
    TsFieldFreeParagraphList(t_paragraphs);
}

void TsField::cuttextindex(uint32_t p_part, int32_t p_start, int32_t p_end)
{
    (void)p_part;
    TsParagraph *t_paragraphs = clonetext(p_start, p_end);
    if (t_paragraphs == nullptr)
        return;
    bool t_stored = FieldStoreStyles(this, t_paragraphs);
    TsFieldFreeParagraphList(t_paragraphs);
    // What could not be put on the clipboard is not deleted.
    if (!t_stored)
        return;
    (void)deletetext(p_start, p_end);
    if (getopencount() != 0)
        (void)seltext(p_start, p_start, false, true);
    textchanged();
}

// [SECTION] Paste

void TsField::pastetext(TsParagraph *p_pgs, bool p_dodel)
{
    TsStack *t_stack = TsStackFromObject(getstack());
    bool t_allowed = p_pgs != nullptr && (m_flags & kTsFieldFlagLockText) == 0 && getopencount() != 0 &&
                     (t_stack == nullptr || !t_stack->islocked());
    TsParagraph *t_list = nullptr;
    if (t_allowed && p_dodel)
    {
        t_list = p_pgs;
        p_pgs = nullptr;
    }
    else if (t_allowed)
    {
        TsParagraph *t_pg = p_pgs;
        do
        {
            TsParagraph *t_copy = new TsParagraph(*t_pg);
            if (t_copy == nullptr)
            {
                TsFieldFreeParagraphList(t_list);
                return;
            }
            TsRingAppend(t_list, t_copy);
            t_pg = t_pg->next();
        } while (t_pg != p_pgs);
    }
    if (p_dodel)
        TsFieldFreeParagraphList(p_pgs);
    if (t_list == nullptr)
        return;

    // The pasted text replaces the selection, or goes in at the caret, or
    // at the end.
    int32_t t_start = 0, t_end = 0;
    if (!selectedmark(false, t_start, t_end, true))
    {
        t_start = int32_t(getpgsize(nullptr)) - 1;
        t_end = t_start;
    }
    int64_t t_count = -1;
    TsParagraph *t_pg = t_list;
    do
    {
        t_pg->setparent(this);
        t_count += int64_t(t_pg->gettextlength()) + 1;
        t_pg = t_pg->next();
    } while (t_pg != t_list);
    setparagraphs(t_list, 0, t_start, t_end);
    int32_t t_caret = int32_t(std::min<int64_t>(int64_t(t_start) + t_count, INT32_MAX));
    (void)seltext(t_caret, t_caret, Tsactivefield == this, true);
}

// [SECTION] The paragraphs a transfer data offers

TsParagraph *TsFieldFetchParagraphs(TsTransferData *p_data, TsField *p_field)
{
    if (p_data == nullptr || !p_data->Lock())
        return nullptr;
    TsParagraph *t_paragraphs = nullptr;
    TsValueRef t_value = nullptr;
    if (p_data->Contains(kTsTransferTypeStyles, false))
    {
        if (p_data->Fetch(kTsTransferTypeStyles, t_value) && TsValueGetTypeCode(t_value) == kTsValueTypeCodeData)
            t_paragraphs = TsStyledTextUnpickleParagraphs(static_cast<TsDataRef>(t_value), p_field);
    }
    else if (p_data->Contains(kTsTransferTypeUnicode, false) || p_data->Contains(kTsTransferTypeText, true))
    {
        // Unicode is asked for exactly or by conversion: either way the
        // text comes as a string.
        if (p_data->Fetch(kTsTransferTypeText, t_value) && TsValueGetTypeCode(t_value) == kTsValueTypeCodeString)
            t_paragraphs = TsFieldTextToParagraphs(p_field, static_cast<TsStringRef>(t_value));
    }
    if (t_value != nullptr)
        TsValueRelease(t_value);
    p_data->Unlock();
    return t_paragraphs;
}

bool TsFieldPasteFromClipboard(TsField *p_field)
{
    TsParagraph *t_paragraphs = TsFieldFetchParagraphs(Tsclipboarddata, p_field);
    if (t_paragraphs == nullptr)
        return false;
    p_field->pastetext(t_paragraphs, true);
    p_field->textchanged();
    return true;
}
