// A field's text through the clipboard: the selection or a range copied and
// cut as styled text, styled paragraphs pasted over the selection, and the
// paragraphs a transfer data offers a field (styles, else UTF-16, else any
// text it converts).

#include "text/field.h"

#include "objects/object_globals.h"
#include "objects/pasteboard.h"
#include "objects/rings.h"
#include "objects/redraw.h"
#include "objects/stack.h"
#include "objects/undo_list.h"
#include "startup/transfer_data.h"
#include "text/paragraph.h"
#include "text/styled_text_object.h"
#include "text/text_exchange.h"

#include <algorithm>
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
    (void)FieldStoreStyles(this, t_paragraphs); // copying reports nothing: a clipboard that refuses keeps what it held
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
    (void)FieldStoreStyles(this, t_paragraphs); // copying reports nothing: a clipboard that refuses keeps what it held
    TsFieldFreeParagraphList(t_paragraphs);
}

namespace
{

// The number of code units a ring of paragraphs makes in a field: each
// paragraph's text and a line end between two.
int32_t ListLength(TsParagraph *p_ring)
{
    if (p_ring == nullptr)
        return 0;
    int64_t t_length = -1;
    TsParagraph *t_pg = p_ring;
    do
    {
        t_length += int64_t(t_pg->gettextlength()) + 1;
        t_pg = t_pg->next();
    } while (t_pg != p_ring);
    return int32_t(std::min<int64_t>(t_length, INT32_MAX));
}

// Whether [p_field] may take edits: its text unlocked, its stack unlocked,
// and the field open.
bool MayEdit(TsField *p_field)
{
    TsStack *t_stack = TsStackFromObject(p_field->getstack());
    return (p_field->getflags() & kTsFieldFlagLockText) == 0 && p_field->getopencount() != 0 &&
           (t_stack == nullptr || !t_stack->islocked());
}

// Deletes [p_start, p_end) of [p_field] and makes the deletion the undo
// state: a record of [p_kind] at [p_start] holding a copy of what went.
void DeleteWithRecord(TsField *p_field, int32_t p_start, int32_t p_end, Undo_type p_kind)
{
    Ustruct t_record = {};
    t_record.type = p_kind;
    t_record.ud.field[TsField::kUndoIndex] = uint32_t(p_start);
    t_record.paragraphs = p_end > p_start ? p_field->clonetext(p_start, p_end) : nullptr;
    Tsundos->freestate();
    // An open field's own text always resolves, so this cannot fail.
    if (p_end > p_start)
        (void)p_field->settextindex(0, p_start, p_end, kTsEmptyString, true);
    Tsundos->savestate(p_field, t_record);
}

} // namespace

void TsField::cuttextindex(uint32_t p_part, int32_t p_start, int32_t p_end)
{
    (void)p_part;
    TsParagraph *t_paragraphs = clonetext(p_start, p_end);
    if (t_paragraphs == nullptr)
        return;
    bool t_stored = FieldStoreStyles(this, t_paragraphs);
    TsFieldFreeParagraphList(t_paragraphs);
    // What could not be put on the clipboard is not deleted.
    if (!t_stored || !MayEdit(this))
        return;
    TsRedrawLockScreen();
    removecursor();
    unselect(false, true);
    // The deletion can be undone: the record holds the text that went.
    DeleteWithRecord(this, p_start, p_end, kTsUndoTyping);
    (void)seltext(p_start, p_start, Tsactivefield == this, true); // seltext always answers true
    setstate(true, kTsFieldStateChangedSinceFocus);
    TsRedrawUnlockScreen();
    textchanged();
}

// [SECTION] Paste

// [p_list] (owned) into [p_field] at [p_index], replacing up to
// [p_end], the caret after it.
static void InsertListAt(TsField *p_field, TsParagraph *p_list, int32_t p_index, int32_t p_end)
{
    int32_t t_count = ListLength(p_list);
    TsParagraph *t_pg = p_list;
    do
    {
        t_pg->setparent(p_field);
        t_pg = t_pg->next();
    } while (t_pg != p_list);
    p_field->setparagraphs(p_list, 0, p_index, std::max(p_end, p_index));
    int32_t t_caret = int32_t(std::min<int64_t>(int64_t(p_index) + t_count, INT32_MAX));
    (void)p_field->seltext(t_caret, t_caret, Tsactivefield == p_field, true); // seltext always answers true
    p_field->setstate(true, kTsFieldStateChangedSinceFocus);
}

void TsField::insertparagraph(TsParagraph *p_list)
{
    if (p_list == nullptr)
        return;
    int32_t t_start = 0, t_end = 0;
    if (!selectedmark(false, t_start, t_end, true))
        t_start = t_end = int32_t(getpgsize(nullptr)) - 1;
    InsertListAt(this, p_list, t_start, t_end);
}

// A list of copies of [p_pgs]; null when memory runs out.
static TsParagraph *CopyList(TsParagraph *p_pgs)
{
    TsParagraph *t_list = nullptr;
    TsParagraph *t_pg = p_pgs;
    do
    {
        TsParagraph *t_copy = new TsParagraph(*t_pg);
        if (t_copy == nullptr)
        {
            TsFieldFreeParagraphList(t_list);
            return nullptr;
        }
        TsRingAppend(t_list, t_copy);
        t_pg = t_pg->next();
    } while (t_pg != p_pgs);
    return t_list;
}

void TsField::pastetext(TsParagraph *p_pgs, bool p_dodel)
{
    bool t_allowed = p_pgs != nullptr && MayEdit(this);
    TsParagraph *t_list = nullptr;
    if (t_allowed && p_dodel)
    {
        t_list = p_pgs;
        p_pgs = nullptr;
    }
    else if (t_allowed)
        t_list = CopyList(p_pgs);
    if (p_dodel)
        TsFieldFreeParagraphList(p_pgs);
    if (t_list == nullptr)
        return;

    // The pasted text replaces the selection, or goes in at the caret, or
    // at the end. The replaced text is kept for undo, and the record says
    // how much was pasted.
    int32_t t_start = 0, t_end = 0;
    if (!selectedmark(false, t_start, t_end, true))
        t_start = t_end = int32_t(getpgsize(nullptr)) - 1;
    removecursor();
    unselect(false, true);
    DeleteWithRecord(this, t_start, t_end, kTsUndoChangeText);
    Ustruct *t_record = Tsundos->getobject() == this ? Tsundos->getstate() : nullptr;
    if (t_record != nullptr)
        t_record->ud.field[kUndoCount] = uint32_t(ListLength(t_list));
    InsertListAt(this, t_list, t_start, t_start);
}

void TsField::movetext(TsParagraph *p_pgs, int32_t p_index)
{
    if (p_pgs == nullptr)
        return;
    int32_t t_start = 0, t_end = 0;
    if (!MayEdit(this) || !selectedmark(false, t_start, t_end, true))
    {
        TsFieldFreeParagraphList(p_pgs);
        return;
    }
    // The drop index, once the moved text has left.
    if (t_start < p_index)
        p_index = std::max(p_index - (t_end - t_start), t_start);
    removecursor();
    unselect(false, true);
    DeleteWithRecord(this, t_start, t_end, kTsUndoPasteText);
    Ustruct *t_record = Tsundos->getobject() == this ? Tsundos->getstate() : nullptr;
    if (t_record != nullptr)
    {
        t_record->ud.field[kUndoSecondIndex] = uint32_t(t_start);
        t_record->ud.field[kUndoIndex] = uint32_t(p_index);
        t_record->ud.field[kUndoCount] = uint32_t(ListLength(p_pgs));
    }
    InsertListAt(this, p_pgs, p_index, p_index);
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
    // A field that takes no edits takes no paste, and says so.
    if (!MayEdit(p_field))
        return false;
    TsParagraph *t_paragraphs = TsFieldFetchParagraphs(Tsclipboarddata, p_field);
    if (t_paragraphs == nullptr)
        return false;
    p_field->pastetext(t_paragraphs, true);
    p_field->textchanged();
    return true;
}
