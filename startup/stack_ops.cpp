// The stack operations start-up uses. Until the stack record is linked in,
// the default table is empty: a project's main stack cannot be made, so
// start-up fails with "failed to read project stack".

#include "startup/stack_ops.h"

const TsStartupStackOps kTsStartupStackOpsDefault = {};
const TsStartupStackOps *Tsstartupstackops = &kTsStartupStackOpsDefault;
