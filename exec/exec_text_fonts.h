// The Text module's font file list.

#ifndef TS_EXEC_TEXT_FONTS_H
#define TS_EXEC_TEXT_FONTS_H

#include "foundation/foundation.h"
#include "script/exec_context.h"

// The paths of the font files the engine has loaded, in a new array. No
// command loads font files yet, so the list is empty.
void TsTextGetFontfilesInUse(TsExecContext &ctxt, uindex_t &r_count, TsStringRef *&r_paths);

#endif
