// The hook X_open runs in place of the dispatcher's start-up, for programs
// that bring their own stacks (null runs the dispatcher's).

#include "startup/lifecycle.h"

TsStartupHook TsStartupProjectHook = nullptr;
