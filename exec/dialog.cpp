// The Dialog module's colour dialog colours.

#include "exec/exec_dialog.h"

#include "startup/uidc.h"

// The colour dialog holds 16 custom colours.
static constexpr uindex_t kTsDialogCustomColorCount = 16;

void TsDialogGetColorDialogColors(TsExecContext &ctxt, uindex_t &r_count, TsStringRef *&r_colors)
{
    // The platform's colour dialog keeps no custom colours.
    r_count = 0;
    r_colors = nullptr;
}

void TsDialogSetColorDialogColors(TsExecContext &ctxt, uindex_t p_count, const TsStringRef *p_colors)
{
    static TsUIDC s_parser; // colour parsing before start-up makes a screen
    TsUIDC *t_screen = Tsscreen != nullptr ? Tsscreen : &s_parser;
    TsColor t_colors[kTsDialogCustomColorCount] = {};
    bool t_set[kTsDialogCustomColorCount] = {};
    for (uindex_t i = 0; i < kTsDialogCustomColorCount && i < p_count; i++)
    {
        if (p_colors[i] == nullptr || TsStringGetLength(p_colors[i]) == 0)
            continue;
        if (!t_screen->parsecolor(p_colors[i], t_colors[i]))
            break;
        t_set[i] = true;
    }
    // The platform's colour dialog ignores the colours it is given.
    (void)t_set;
}
