// The least form of the field's pointer, keys and undo: they do what every
// control does.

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

bool TsField::mfocus(int32_t p_x, int32_t p_y)
{
    return TsControl::mfocus(p_x, p_y);
}

void TsField::munfocus()
{
    TsControl::munfocus();
}

void TsField::mdrag()
{
    TsControl::mdrag();
}

bool TsField::mdown(uint16_t p_which)
{
    return TsControl::mdown(p_which);
}

bool TsField::mup(uint16_t p_which, bool p_release)
{
    return TsControl::mup(p_which, p_release);
}

bool TsField::doubledown(uint16_t p_which)
{
    return TsControl::doubledown(p_which);
}

bool TsField::doubleup(uint16_t p_which)
{
    return TsControl::doubleup(p_which);
}

void TsField::timer(TsNameRef p_name, TsParameter *p_params)
{
    TsControl::timer(p_name, p_params);
}

void TsField::undo(Ustruct *p_undo)
{
    TsControl::undo(p_undo);
}
