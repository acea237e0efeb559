// The layer a small control draws in on its card: its blend level and ink,
// and its bitmap effects when it has any, as the other controls draw.

#ifndef TS_CONTROLS_CONTROL_LAYER_H
#define TS_CONTROLS_CONTROL_LAYER_H

#include "objects/control.h"

class TsContext;

// Opens the layer [p_control] draws in. Offscreen (a snapshot, which opens
// its own layer) nothing is opened. Otherwise, unless [p_external], the
// context takes the control's blend level and ink; with bitmap effects a
// layer carrying them is begun over the control's rectangle, and
// [x_dirty] becomes the context's clip (what the effects need drawn); else
// a plain layer. False when the effects' layer declined: nothing is to be
// drawn, and no layer is left open.
bool TsControlLayerBegin(TsControl *p_control, TsContext *p_context, TsRectangle &x_dirty, bool p_offscreen,
                         bool p_external);
// Ends the layer TsControlLayerBegin opened.
void TsControlLayerEnd(TsContext *p_context, bool p_offscreen);

#endif
