// The Pasteboard module's queries, drag settings and clipboard and drag
// data properties over the engine's clipboard and drag data (styled text
// read and written through the template field). No drag or drop has a
// source, a destination or a field yet.

#include "exec/exec_pasteboard.h"

#include "objects/object_globals.h"
#include "objects/templates.h"
#include "startup/transfer_data.h"
#include "text/field.h"
#include "text/styled_text_object.h"
#include "text/text_exchange.h"

#include <climits>

// Holds a single action by its value in the table below: 0 none, 1 move, 2 copy, 4 link.
// Tsallowabledragactions can join several of these bits, so move and copy together are 3.
int32_t Tsdragaction = 0;
uint32_t Tsallowabledragactions = 0;
// 0 means that there is no drag image, and the offset is then not reported.
uint32_t Tsdragimageid = 0;
TsPoint Tsdragimageoffset = {0, 0};

// [SECTION] Type descriptions

static const TsExecEnumTypeElementInfo kTsPasteboardDragActionElements[] = {
    {"none", 0, false}, {"move", 1, false}, {"copy", 2, false}, {"link", 4, false},
};
// The 4 is the number of elements above and must change together with the table.
const TsExecEnumTypeInfo kTsPasteboardDragActionTypeInfo = {"Pasteboard.DragAction", 4, kTsPasteboardDragActionElements};

// The bits are the drag action values: move 1, copy 2, link 4.
static const TsExecSetTypeElementInfo kTsPasteboardAllowableDragActionsElements[] = {
    {"move", 0}, {"copy", 1}, {"link", 2},
};
// The elements give bit positions, not values: link at position 2 stands for 1 << 2 = 4, so copy
// and link together are 2 + 4 = 6. The 3 is the element count.
const TsExecSetTypeInfo kTsPasteboardAllowableDragActionsTypeInfo = {"Pasteboard.AllowableDragActions", 3,
                                                                     kTsPasteboardAllowableDragActionsElements};

// [SECTION] Drag settings

void TsPasteboardGetAcceptDrop(TsExecContext &ctxt, bool &r_value)
{
    // There is no separate flag for accepting a drop; any action other than none counts as
    // accepting.
    r_value = Tsdragaction != 0;
}

void TsPasteboardSetAcceptDrop(TsExecContext &ctxt, bool p_value)
{
    // Accepting always means copy, so setting this to true after choosing link turns 4 into 2, and
    // setting it to false drops the chosen action.
    Tsdragaction = p_value ? 2 : 0;
}

void TsPasteboardGetDragAction(TsExecContext &ctxt, int32_t &r_value)
{
    r_value = Tsdragaction;
}

void TsPasteboardSetDragAction(TsExecContext &ctxt, int32_t p_value)
{
    Tsdragaction = p_value;
}

void TsPasteboardGetDragImage(TsExecContext &ctxt, uint32_t &r_value)
{
    r_value = Tsdragimageid;
}

void TsPasteboardSetDragImage(TsExecContext &ctxt, uint32_t p_value)
{
    Tsdragimageid = p_value;
}

void TsPasteboardGetDragImageOffset(TsExecContext &ctxt, TsPoint *&r_value)
{
    // Without an image the pointer itself is set to null, which tells the caller that there is no
    // value. Otherwise the offset is written through the pointer, so on entry it must point at
    // storage of the caller's.
    if (Tsdragimageid == 0)
        r_value = nullptr;
    else
        *r_value = Tsdragimageoffset;
}

void TsPasteboardSetDragImageOffset(TsExecContext &ctxt, TsPoint *p_value)
{
    // A null value leaves the old offset in place and does not reset it.
    if (p_value != nullptr)
        Tsdragimageoffset = *p_value;
}

void TsPasteboardGetAllowableDragActions(TsExecContext &ctxt, uint32_t &r_value)
{
    r_value = Tsallowabledragactions;
}

void TsPasteboardSetAllowableDragActions(TsExecContext &ctxt, uint32_t p_value)
{
    Tsallowabledragactions = p_value;
}

// [SECTION] Clipboard and drag data

static TsTransferData *PasteboardTransferData(bool p_is_clipboard)
{
    // The cast gives both branches of the conditional the same base pointer type.
    return p_is_clipboard ? static_cast<TsTransferData *>(Tsclipboarddata) : Tsdragdata;
}

// Answers the empty data (with [p_result] in the result when given).
static void PasteboardAnswerEmpty(TsExecContext &ctxt, const char *p_result, TsValueRef &r_value)
{
    TsDataRef t_empty = nullptr;
    if (!TsDataCreateWithBytes(nullptr, 0, t_empty))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    // The reference just made passes to the caller, so it is not released here.
    r_value = t_empty;
    if (p_result != nullptr)
        ctxt.SetTheResultToStaticCString(p_result);
}

// Styles as a styled-text array (empty when they hold no paragraphs);
// false when they do not read as styled text.
static bool PasteboardStylesToArray(TsDataRef p_styles, TsArrayRef &r_array)
{
    TsField *t_field = dynamic_cast<TsField *>(Tstemplatefield);
    TsParagraph *t_paragraphs = TsStyledTextUnpickleParagraphs(p_styles, t_field);
    // No paragraphs is treated as an empty text and gives an empty array, not a failure.
    if (t_paragraphs == nullptr)
        return TsArrayCreateMutable(r_array);
    // The range from 0 to INT32_MAX covers the whole text, however long. The paragraphs belong to
    // this function and are freed whether or not the export worked.
    bool t_made = TsFieldExportStyledText(t_paragraphs, 0, INT32_MAX, false, false, nullptr, r_array);
    TsFieldFreeParagraphList(t_paragraphs);
    return t_made;
}

// A styled-text array as styles.
static bool PasteboardArrayToStyles(TsArrayRef p_array, TsDataRef &r_styles)
{
    TsField *t_field = dynamic_cast<TsField *>(Tstemplatefield);
    TsParagraph *t_paragraphs = TsFieldImportStyledText(t_field, p_array);
    // An array that yields no paragraphs is replaced by the paragraphs of an empty text, so that
    // there is something to pickle.
    if (t_paragraphs == nullptr)
        t_paragraphs = TsFieldTextToParagraphs(t_field, kTsEmptyString);
    if (t_paragraphs == nullptr)
        return false;
    bool t_made = TsStyledTextPickle(t_paragraphs, t_field, r_styles);
    TsFieldFreeParagraphList(t_paragraphs);
    return t_made;
}

// Reads one format between Lock and Unlock; each way out after a successful lock must unlock
// first. Failures give empty data with the reason in the result, and the status becomes an error
// only if even the empty data cannot be made.
void TsPasteboardGetClipboardOrDragData(TsExecContext &ctxt, TsNameRef p_key, bool p_is_clipboard, TsValueRef &r_value)
{
    TsTransferData *t_data = PasteboardTransferData(p_is_clipboard);
    if (!t_data->Lock())
    {
        PasteboardAnswerEmpty(ctxt, "unable to query clipboard", r_value);
        return;
    }
    TsTransferType t_type =
        p_key == nullptr ? kTsTransferTypeText : TsTransferData::StringToType(TsNameGetString(p_key));
    // The styled-text array form is made from styles.
    TsTransferType t_fetch_type = t_type == kTsTransferTypeStyledText ? kTsTransferTypeStyles : t_type;
    if (t_type == kTsTransferTypeNone || !t_data->Contains(t_fetch_type, true))
    {
        t_data->Unlock();
        PasteboardAnswerEmpty(ctxt, "format not available", r_value);
        return;
    }
    TsValueRef t_value = nullptr;
    bool t_fetched = t_data->Fetch(t_fetch_type, t_value);
    if (t_fetched && t_type == kTsTransferTypeStyledText)
    {
        TsArrayRef t_array = nullptr;
        // The type code is checked before the cast, since the cast itself checks nothing. The
        // fetched styles are released in either case and the array takes their place; if the
        // conversion failed, t_fetched is false and the empty answer follows.
        t_fetched = TsValueGetTypeCode(t_value) == kTsValueTypeCodeData &&
                    PasteboardStylesToArray(static_cast<TsDataRef>(t_value), t_array);
        TsValueRelease(t_value);
        t_value = t_array;
    }
    t_data->Unlock();
    if (!t_fetched)
    {
        PasteboardAnswerEmpty(ctxt, "unable to query clipboard", r_value);
        return;
    }
    r_value = t_value;
}

// The counterpart of the getter. An unknown key or a null value is ignored without an error, and
// what is stored stays as it was.
void TsPasteboardSetClipboardOrDragData(TsExecContext &ctxt, TsNameRef p_key, bool p_is_clipboard, TsValueRef p_value)
{
    TsTransferType t_type =
        p_key == nullptr ? kTsTransferTypeUnicode : TsTransferData::StringToType(TsNameGetString(p_key));
    if (t_type == kTsTransferTypeNone || p_value == nullptr)
        return;
    // A styled-text array is stored as styles.
    TsAutoValue t_styles;
    if (t_type == kTsTransferTypeStyledText)
    {
        TsDataRef t_data = nullptr;
        // Only an array is accepted for the styled-text key; another kind of value, or an array
        // that does not convert, is an execution error and nothing is stored.
        if (TsValueGetTypeCode(p_value) != kTsValueTypeCodeArray ||
            !PasteboardArrayToStyles(static_cast<TsArrayRef>(p_value), t_data))
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        // t_styles takes over the new data and keeps it alive until the store below is done. The
        // type changes along with the value, so that the array form itself is never stored; the
        // getter builds it again from the styles.
        t_styles.Reset(t_data);
        t_type = kTsTransferTypeStyles;
        p_value = t_styles;
    }
    if (!PasteboardTransferData(p_is_clipboard)->Store(t_type, p_value))
        ctxt.SetExecStat(ES_ERROR);
}

void TsPasteboardGetClipboardData(TsExecContext &ctxt, TsNameRef p_key, TsValueRef &r_value)
{
    TsPasteboardGetClipboardOrDragData(ctxt, p_key, true, r_value);
}

void TsPasteboardSetClipboardData(TsExecContext &ctxt, TsNameRef p_key, TsValueRef p_value)
{
    TsPasteboardSetClipboardOrDragData(ctxt, p_key, true, p_value);
}

void TsPasteboardGetDragData(TsExecContext &ctxt, TsNameRef p_key, TsValueRef &r_value)
{
    TsPasteboardGetClipboardOrDragData(ctxt, p_key, false, r_value);
}

void TsPasteboardSetDragData(TsExecContext &ctxt, TsNameRef p_key, TsValueRef p_value)
{
    TsPasteboardSetClipboardOrDragData(ctxt, p_key, false, p_value);
}

// The null key makes the getter fall back to plain text.
void TsPasteboardGetClipboardTextData(TsExecContext &ctxt, TsValueRef &r_value)
{
    TsPasteboardGetClipboardOrDragData(ctxt, nullptr, true, r_value);
}

// The null key makes the setter store Unicode text.
void TsPasteboardSetClipboardTextData(TsExecContext &ctxt, TsValueRef p_value)
{
    TsPasteboardSetClipboardOrDragData(ctxt, nullptr, true, p_value);
}

// As for the clipboard text, but the false flag chooses the drag data.
void TsPasteboardGetDragTextData(TsExecContext &ctxt, TsValueRef &r_value)
{
    TsPasteboardGetClipboardOrDragData(ctxt, nullptr, false, r_value);
}

void TsPasteboardSetDragTextData(TsExecContext &ctxt, TsValueRef p_value)
{
    TsPasteboardSetClipboardOrDragData(ctxt, nullptr, false, p_value);
}

// [SECTION] Queries

void TsPasteboardEvalClipboard(TsExecContext &ctxt, TsNameRef &r_value)
{
    // When the lock fails the answer is the empty name, which differs from the name "empty" given
    // for a clipboard that holds none of the kinds below.
    if (!Tsclipboarddata->Lock())
    {
        r_value = TsValueRetain(kTsEmptyName);
        ctxt.SetTheResultToStaticCString("unable to access clipboard");
        return;
    }
    // The kinds are tried in a fixed order and the first match wins, so a clipboard holding both
    // files and text answers "files". Text comes last for that reason, and "empty" stays when
    // nothing matches.
    const char *t_kind = "empty";
    if (Tsclipboarddata->Contains(kTsTransferTypeFiles, false))
        t_kind = "files";
    else if (Tsclipboarddata->Contains(kTsTransferTypeObjects, false))
        t_kind = "objects";
    else if (Tsclipboarddata->Contains(kTsTransferTypeImage, true))
        t_kind = "image";
    else if (Tsclipboarddata->Contains(kTsTransferTypePrivate, false))
        t_kind = "private";
    else if (Tsclipboarddata->Contains(kTsTransferTypeText, true))
        t_kind = "text";
    // Unlocked before the name is made, so a failure there needs no further clean-up.
    Tsclipboarddata->Unlock();
    if (!TsNameCreateWithCString(t_kind, r_value))
        ctxt.SetExecStat(ES_ERROR);
}

void TsPasteboardEvalDropChunk(TsExecContext &ctxt, TsStringRef &r_value)
{
    // The caller receives a reference of its own to the shared empty string, hence the retain; the
    // two queries below do the same.
    r_value = TsValueRetain(kTsEmptyString);
}

void TsPasteboardEvalDragDestination(TsExecContext &ctxt, TsStringRef &r_value)
{
    r_value = TsValueRetain(kTsEmptyString);
}

void TsPasteboardEvalDragSource(TsExecContext &ctxt, TsStringRef &r_value)
{
    r_value = TsValueRetain(kTsEmptyString);
}
