// The hooks of the images floor: what the image representations ask of the
// floors above them (a URL's contents). Each is a plain function pointer,
// null until its owner installs it; who sets each and when is said with
// it. Nothing here includes a floor above.

#ifndef TS_IMAGES_HOOKS_H
#define TS_IMAGES_HOOKS_H

#include "foundation/foundation.h"

// [SECTION] Set by TsEngineInstallHooks (commands/engine_hooks.cpp) at
// program start.

// Fetches [p_url] in a fresh execution context whose object is the default
// stack and gives its contents as data; false when the fetch failed or gave
// nothing. While null, URLs are never fetched.
typedef bool (*TsImageFetchUrlHook)(TsStringRef p_url, TsDataRef &r_data);
extern TsImageFetchUrlHook Tsimagefetchurlhook;

#endif
