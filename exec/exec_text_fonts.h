// The Text module's font files: those the engine has loaded for this
// process, loading and unloading them.

#ifndef TS_EXEC_TEXT_FONTS_H
#define TS_EXEC_TEXT_FONTS_H

#include "foundation/foundation.h"
#include "script/exec_context.h"

// The paths of the font files the engine has loaded, in load order, in a
// new array of [r_count] strings the caller releases and frees.
void TsTextGetFontfilesInUse(TsExecContext &ctxt, uindex_t &r_count, TsStringRef *&r_paths);
// Start using font: the file at [p_path] (resolved) joins the fonts of this
// process; a file already loaded is not loaded again. The result is emptied,
// or "can't load font file". [p_globally] asks for the fonts of other
// processes too, which fontconfig has no way to give: the file is loaded for
// this process either way.
void TsTextExecStartUsingFont(TsExecContext &ctxt, TsStringRef p_path, bool p_globally);
// Stop using font: the file leaves the fonts of this process. The result is
// emptied, or "can't unload font file" when it was not loaded.
void TsTextExecStopUsingFont(TsExecContext &ctxt, TsStringRef p_path);

#endif
