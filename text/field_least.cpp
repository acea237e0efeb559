// The least form of the field's keys and undo: they do what every control
// does.

#include "text/field.h"

void TsField::kfocus()
{
    TsControl::kfocus();
}

void TsField::kunfocus()
{
    TsControl::kunfocus();
}

bool TsField::kdown(TsStringRef p_text, uint32_t p_key)
{
    return TsControl::kdown(p_text, p_key);
}

void TsField::undo(Ustruct *p_undo)
{
    TsControl::undo(p_undo);
}
