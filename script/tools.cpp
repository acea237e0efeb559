// Choosing the current tool.

#include "script/tools.h"

#include "script/error_codes.h"
#include "script/hooks.h"

const char *const Tstoolnames[kTsToolCount] = {
    "undefined", "browse", "brush",   "bucket",  "button",    "curve",           "dropper",
    "eraser",    "field",  "graphic", "help",    "image",     "lasso",           "line",
    "oval",      "pencil", "pointer", "polygon", "rectangle", "regular polygon", "rounded rectangle",
    "scrollbar", "player", "browser", "select",  "spray",     "text",
};

uint32_t Tscurtool = T_BROWSE;
uint32_t Tsoldtool = T_BROWSE;

void TsU_choose_tool(TsExecContext &ctxt, TsStringRef p_name, uint32_t p_code)
{
    Tsoldtool = Tscurtool;
    uint32_t t_code = p_code;
    TsAutoStringRef t_name;
    if (t_code == 0)
    {
        uindex_t t_length = p_name != nullptr ? TsStringGetLength(p_name) : 0;
        bool t_found = false;
        for (uint32_t i = 0; t_length >= 3 && i < kTsToolCount && !t_found; i++)
        {
            const char *t_tool = Tstoolnames[i];
            t_found = TsStringGetCharAtIndex(p_name, 0) == unichar_t(t_tool[0]) &&
                      TsStringGetCharAtIndex(p_name, 1) == unichar_t(t_tool[1]) &&
                      TsStringGetCharAtIndex(p_name, 2) == unichar_t(t_tool[2]);
            if (t_found)
                t_code = i;
        }
        if (!t_found)
        {
            ctxt.LegacyThrow(kTsExecErrorChooseTool);
            return;
        }
        t_name.Reset(TsValueRetain(p_name));
    }
    else
    {
        if (t_code >= kTsToolCount || !TsStringCreateWithCString(Tstoolnames[t_code], t_name.Out()))
            return;
    }
    if (t_code == Tscurtool)
        return;
    // (The image being edited stops drawing, the undo state and the
    // selection are discarded, the active field loses the focus, cursors are
    // reset and the menu bar updated, once those exist.)
    Tscurtool = t_code;
    // Back to browsing, the open stacks hear "idle" again from now on.
    if (Tsscripthooks.tool_changed != nullptr)
        Tsscripthooks.tool_changed(ctxt, t_code, t_name);
}
