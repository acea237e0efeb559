/*
 * Raises the unnumbered execution error, without a hint when the hint string cannot be made.
 */
#include "exec/not_supported.h"

#include "script/error_codes.h"

void TsExecThrowNotSupported(TsExecContext &ctxt, const char *p_what)
{
    TsAutoStringRef t_hint;
    if (TsStringCreateWithCString(p_what, t_hint.Out()))
        ctxt.LegacyThrow(kTsExecErrorUnnumbered, t_hint);
    else
        ctxt.LegacyThrow(kTsExecErrorUnnumbered);
}
