// The two interfaces of external libraries (version 0 over strings,
// version 1 over external variables) behind the module records of
// network/external.h, and their install at program start.

#ifndef TS_EXEC_EXTERNALS_H
#define TS_EXEC_EXTERNALS_H

#include "network/external.h"

// A new, empty version-0 record; null when memory runs out.
TsExternal *TsExternalCreateV0();
// A new version-1 record with no description; null when memory runs out.
TsExternal *TsExternalCreateV1();

// Installs the two record makers into Tsexternalfactories. Called by the
// hook install of the engine's programs (TsFunctionsInstallHooks).
void TsExternalsInstall();

#endif
