// The arrow several controls draw: the arrows of scrollbars and of popup
// and combo-box buttons, painted by the current look's painter.

#include "objects/control.h"

#include "objects/look_painter.h"

void TsControl::drawarrow(TsContext *p_context, int16_t p_x, int16_t p_y, uint16_t p_size, uint16_t p_direction,
                          bool p_border, bool p_hilite)
{
    // (No widget theme of this engine draws arrows itself.)
    TsLookPainterGetCurrent().drawarrow(*this, p_context, p_x, p_y, p_size, p_direction, p_border, p_hilite);
}
