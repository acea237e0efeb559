// The exec-layer Dialog module: so far the colour dialog's custom colours.

#ifndef TS_EXEC_DIALOG_H
#define TS_EXEC_DIALOG_H

#include "foundation/foundation.h"
#include "script/exec_context.h"

// The custom colours of the colour dialog, "red,green,blue" each (empty
// for an unset one). This platform's colour dialog keeps none, so the list
// reads empty; setting parses up to 16 colours (stopping at the first text
// that is no colour, without an error) and hands them to a dialog that
// ignores them.
void TsDialogGetColorDialogColors(TsExecContext &ctxt, uindex_t &r_count, TsStringRef *&r_colors);
void TsDialogSetColorDialogColors(TsExecContext &ctxt, uindex_t p_count, const TsStringRef *p_colors);

#endif
