// The least form of the field's keys, drag start, timers and undo: they do
// what every control does.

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

void TsField::mdrag()
{
    TsControl::mdrag();
}

void TsField::timer(TsNameRef p_name, TsParameter *p_params)
{
    TsControl::timer(p_name, p_params);
}

void TsField::undo(Ustruct *p_undo)
{
    TsControl::undo(p_undo);
}
