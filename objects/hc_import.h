// Opening a classic card-stack file (raw, MacBinary or BinHex) as a new
// engine stack: what the stack-file reader and the import command call
// for a file that is not a stack file of this engine.

#ifndef TS_OBJECTS_HC_IMPORT_H
#define TS_OBJECTS_HC_IMPORT_H

#include "foundation/foundation.h"
#include "system/system.h"
#include "objects/hooks.h"

class TsCdata;
class TsControl;
class TsStack;

// Imports the classic stack file read from [p_handle] (from its current
// position to its end); [p_path] names the stack when the container holds
// no name. On success answers IO_NORMAL and [r_stack], a new stack of no
// parent that the caller owns; otherwise IO_ERROR and no stack. [r_log]
// becomes the import log either way (owned by the caller): a "Loading
// stack" line and a line for each thing not converted or refused.
[[nodiscard]] IO_stat TsHcImport(TsStringRef p_path, TsSystemFileHandle *p_handle, TsStack *&r_stack,
                                 TsStringRef &r_log);
// As TsHcImport, for the file's bytes held in memory.
[[nodiscard]] IO_stat TsHcImportBytes(TsStringRef p_path, const uint8_t *p_bytes, uint32_t p_length,
                                      TsStack *&r_stack, TsStringRef &r_log);

// When the import logged more than its "Loading stack" line and a stack
// named "HyperCard Import Status" is found, opens [p_imported] (unless it is
// open) and then that stack, modeless, at the default stack's rectangle, so
// that it can show the log. Nothing while errors are locked. The callers
// call it once the imported stack has its owner.
void TsHcOpenImportStatus(TsStack *p_imported, TsStringRef p_log);

// One style run of a classic field's text: characters [start, end) of the
// whole text (line feeds counted) take the font (none: null), size (none:
// 0xFFFF) and text style (none: 0x55) of the stack's style table.
struct TsHcStyleRun
{
    uint32_t start;
    uint32_t end;
    const char *font;
    uint16_t size;
    uint16_t text_style;
};

#endif
