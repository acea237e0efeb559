// The selection pasteboard as a field sees it: the selected text offered
// as plain text, and the text of another program's selection (or the
// engine's own) typed where a middle click lets go.

#include "text/field_primary.h"

#include "text/field.h"

#include "objects/pasteboard.h"
#include "startup/transfer_data.h"
#include "startup/uidc.h"

bool TsFieldHasSelectionPasteboard()
{
    return Tsscreen != nullptr && Tsscreen->hasfeature(kTsUIDCFeatureSelectionPasteboard);
}

void TsFieldOfferSelection(TsField *p_field)
{
    if (!TsFieldHasSelectionPasteboard())
        return;
    int32_t t_start = 0, t_end = 0;
    if (!p_field->selectedmark(false, t_start, t_end, false) || t_end <= t_start)
        return;
    TsStringRef t_text = nullptr;
    if (!p_field->exportastext(0, t_start, t_end, t_text) || t_text == nullptr)
        return;
    // A selection the system does not take leaves the old one there.
    (void)Tsselectiondata->Store(kTsTransferTypeText, t_text);
    TsValueRelease(t_text);
}

void TsFieldGiveUpSelection()
{
    if (TsFieldHasSelectionPasteboard())
        Tsselectiondata->Relinquish();
}

bool TsFieldPasteSelection(TsField *p_field)
{
    if (!TsFieldHasSelectionPasteboard())
        return false;
    TsValueRef t_value = nullptr;
    if (!Tsselectiondata->Fetch(kTsTransferTypeText, t_value))
        return false;
    bool t_text = TsValueGetTypeCode(t_value) == kTsValueTypeCodeString &&
                  !TsStringIsEmpty(static_cast<TsStringRef>(t_value));
    if (t_text)
    {
        TsField::extend = TsField::extendwords = TsField::extendlines = false;
        TsField::contiguous = true;
        p_field->setfocus(p_field->getlastmousex(), p_field->getlastmousey());
        p_field->typetext(static_cast<TsStringRef>(t_value));
    }
    TsValueRelease(t_value);
    return t_text;
}
