// The keys of the clipboard and drag data: the names a script may ask the
// clipboardData or the dragData for, from the types the data has on offer,
// and whether a name is among them.

#include "exec/exec_pasteboard.h"

#include "objects/pasteboard.h"
#include "script/exec_context.h"
#include "startup/transfer_data.h"

// The names each type on offer gives, in order; rtf, html and styledText
// give none of their own (styles stands for them).
static const char *const *PasteboardTypeKeys(TsTransferType p_type)
{
    static const char *const kText[] = {"text", nullptr};
    static const char *const kUnicode[] = {"unicode", "text", nullptr};
    static const char *const kStyles[] = {"styles", "rtf", "unicode", "text", nullptr};
    static const char *const kImage[] = {"image", nullptr};
    static const char *const kFiles[] = {"files", "text", nullptr};
    static const char *const kPrivate[] = {"private", nullptr};
    static const char *const kObjects[] = {"objects", nullptr};
    static const char *const kNone[] = {nullptr};
    switch (p_type)
    {
    case kTsTransferTypeText: return kText;
    case kTsTransferTypeUnicode: return kUnicode;
    case kTsTransferTypeStyles: return kStyles;
    case kTsTransferTypeImage: return kImage;
    case kTsTransferTypeFiles: return kFiles;
    case kTsTransferTypePrivate: return kPrivate;
    case kTsTransferTypeObjects: return kObjects;
    default: return kNone;
    }
}

bool TsPasteboardListKeys(TsTransferData *p_data, char_t p_delimiter, TsStringRef &r_list)
{
    if (p_data == nullptr)
        return false;
    TsListRef t_list = nullptr;
    if (!TsListCreateMutable(p_delimiter, t_list))
        return false;
    if (!p_data->Lock())
    {
        TsValueRelease(t_list);
        return false;
    }
    const TsTransferType *t_types = nullptr;
    uindex_t t_count = 0;
    // A key may appear more than once: text under unicode and under files.
    bool t_ok = p_data->Query(t_types, t_count);
    for (uindex_t i = 0; t_ok && i < t_count; i++)
        for (const char *const *t_key = PasteboardTypeKeys(t_types[i]); t_ok && *t_key != nullptr; t_key++)
            t_ok = TsListAppendCString(t_list, *t_key);
    p_data->Unlock();
    t_ok = t_ok && TsListCopyAsString(t_list, r_list);
    TsValueRelease(t_list);
    return t_ok;
}

static void PasteboardEvalKeys(TsExecContext &ctxt, TsTransferData *p_data, TsStringRef &r_value)
{
    if (TsPasteboardListKeys(p_data, '\n', r_value))
        return;
    r_value = TsValueRetain(kTsEmptyString);
    ctxt.SetTheResultToStaticCString("unable to query clipboard");
}

void TsPasteboardEvalClipboardKeys(TsExecContext &ctxt, TsStringRef &r_value)
{
    PasteboardEvalKeys(ctxt, Tsclipboarddata, r_value);
}

void TsPasteboardEvalDragDropKeys(TsExecContext &ctxt, TsStringRef &r_value)
{
    PasteboardEvalKeys(ctxt, Tsdragdata, r_value);
}

// Whether the type [p_key] names is on offer, conversions allowed; a name
// of no type asks for type 0, which nothing offers.
static bool PasteboardHasKey(TsTransferData *p_data, TsNameRef p_key)
{
    if (p_data == nullptr)
        return false;
    TsTransferType t_type = TsTransferData::StringToType(TsNameGetString(p_key));
    if (t_type == kTsTransferTypeNone || !p_data->Lock())
        return false;
    bool t_has = p_data->Contains(t_type, true);
    p_data->Unlock();
    return t_has;
}

void TsPasteboardEvalIsAmongTheKeysOfTheClipboardData(TsExecContext &, TsNameRef p_key, bool &r_result)
{
    r_result = PasteboardHasKey(Tsclipboarddata, p_key);
}

void TsPasteboardEvalIsNotAmongTheKeysOfTheClipboardData(TsExecContext &, TsNameRef p_key, bool &r_result)
{
    r_result = !PasteboardHasKey(Tsclipboarddata, p_key);
}

void TsPasteboardEvalIsAmongTheKeysOfTheDragData(TsExecContext &, TsNameRef p_key, bool &r_result)
{
    r_result = PasteboardHasKey(Tsdragdata, p_key);
}

void TsPasteboardEvalIsNotAmongTheKeysOfTheDragData(TsExecContext &, TsNameRef p_key, bool &r_result)
{
    r_result = !PasteboardHasKey(Tsdragdata, p_key);
}
