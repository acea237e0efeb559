// The least form of the field's drag start and timers: they do what every
// control does.

#include "text/field.h"

void TsField::mdrag()
{
    TsControl::mdrag();
}

void TsField::timer(TsNameRef p_name, TsParameter *p_params)
{
    TsControl::timer(p_name, p_params);
}
