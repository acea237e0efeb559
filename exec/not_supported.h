// The one failure of an operation this build has no service for: an
// unnumbered execution error whose hint names what was asked for.

#ifndef TS_EXEC_NOT_SUPPORTED_H
#define TS_EXEC_NOT_SUPPORTED_H

#include "script/exec_context.h"

// Fails [ctxt] with an unnumbered execution error hinted [p_what], for
// example "create menu: not supported".
void TsExecThrowNotSupported(TsExecContext &ctxt, const char *p_what);

#endif
