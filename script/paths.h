// Path tidying shared by stack file names and the system layer's path
// resolution.

#ifndef TS_SCRIPT_PATHS_H
#define TS_SCRIPT_PATHS_H

#include "foundation/foundation.h"

// The copy of [p_path] with doubled separators and the components "." and
// ".." collapsed ("//a/./b/../c" gives "/a/c"; "../x" stays).
bool TsU_fix_path(TsStringRef p_path, TsStringRef &r_path);

#endif
