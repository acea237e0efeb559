// The Text module's list of loaded font files.

#include "exec/exec_text_fonts.h"

void TsTextGetFontfilesInUse(TsExecContext &ctxt, uindex_t &r_count, TsStringRef *&r_paths)
{
    r_count = 0;
    r_paths = nullptr;
}
