// A field's text and the screen's selection pasteboard (X11's PRIMARY
// selection): the text a field selects is offered there, a selection that
// goes away gives it up, and a middle click types its text into a field.
// Nothing happens on a screen without a selection pasteboard.

#ifndef TS_TEXT_FIELD_PRIMARY_H
#define TS_TEXT_FIELD_PRIMARY_H

class TsField;

// Whether the screen offers a selection pasteboard.
bool TsFieldHasSelectionPasteboard();
// Offers [p_field]'s selected text as the selection pasteboard's text.
void TsFieldOfferSelection(TsField *p_field);
// Gives the selection pasteboard up when the engine's offer is on it.
void TsFieldGiveUpSelection();
// A middle click released over [p_field]: when the selection pasteboard
// holds text, the caret goes to the pointer and the text is typed there;
// false when there was none.
bool TsFieldPasteSelection(TsField *p_field);

#endif
