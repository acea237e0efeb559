// The tools: their names by code, the current and previous tool, and
// choosing a tool by name or code.

#ifndef TS_SCRIPT_TOOLS_H
#define TS_SCRIPT_TOOLS_H

#include "foundation/foundation.h"
#include "script/exec_context.h"

enum Tool
{
    T_UNDEFINED = 0,
    T_BROWSE = 1,
    T_BRUSH = 2,
    T_BUCKET = 3,
    T_BUTTON = 4,
    T_CURVE = 5,
    T_DROPPER = 6,
    T_ERASER = 7,
    T_FIELD = 8,
    T_GRAPHIC = 9,
    T_HELP = 10,
    T_IMAGE = 11,
    T_LASSO = 12,
    T_LINE = 13,
    T_OVAL = 14,
    T_PENCIL = 15,
    T_POINTER = 16,
    T_POLYGON = 17,
    T_RECTANGLE = 18,
    T_REGULAR_POLYGON = 19,
    T_ROUND_RECT = 20,
    T_SCROLLBAR = 21,
    T_PLAYER = 22,
    T_BROWSER = 23,
    T_SELECT = 24,
    T_SPRAY = 25,
    T_TEXT = 26,
};

constexpr uint32_t kTsToolCount = 27;
extern const char *const Tstoolnames[kTsToolCount];
// The current tool and the one current when a tool was last chosen (main
// thread; browse by default).
extern uint32_t Tscurtool;
extern uint32_t Tsoldtool;

// Chooses the tool [p_code], or with code 0 the tool whose name's first three
// characters equal [p_name]'s (exactly); kTsExecErrorChooseTool for a name that matches
// none. A change sends "newTool" to the context's object.
void TsU_choose_tool(TsExecContext &ctxt, TsStringRef p_name, uint32_t p_code);

#endif
