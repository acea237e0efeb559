// The hooks of the network floor: what the loading of externals asks of the
// exec floor above it (the records of each library interface). Null until
// their owner installs them; who sets each and when is said with it.

#ifndef TS_NETWORK_HOOKS_H
#define TS_NETWORK_HOOKS_H

#include "foundation/foundation.h"

class TsExternal;

// The interfaces' record makers, which live on the exec floor: installed by
// TsExternalsInstall (exec/externals.h) at program start. While one is null
// a library of that interface is not loaded.
struct TsExternalFactories
{
    TsExternal *(*create_v0)(); // for a library exporting "getXtable"
    TsExternal *(*create_v1)(); // for a library exporting "TsExternalDescribe"
};
extern TsExternalFactories Tsexternalfactories;

#endif
