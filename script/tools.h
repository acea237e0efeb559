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
    T_HELP = 10,
    T_POINTER = 16,
    T_BROWSER = 23,
    T_SELECT = 24,
    T_TEXT = 26,
};

constexpr uint32_t kTsToolCount = 27;
extern const char *const Tstoolnames[kTsToolCount];
// The current tool and the one current when a tool was last chosen (main
// thread; browse by default).
extern uint32_t Tscurtool;
extern uint32_t Tsoldtool;

// Chooses the tool [p_code], or with code 0 the tool whose name's first three
// characters equal [p_name]'s (exactly); error 61 for a name that matches
// none. A change sends "newTool" to the context's object.
void TsU_choose_tool(TsExecContext &ctxt, TsStringRef p_name, uint32_t p_code);

#endif
