// The hooks of the images floor: what the image representations ask of the
// floors above them (a URL's contents). Each is a plain function pointer,
// null until its owner installs it; who sets each and when is said with
// it. Nothing here includes a floor above.

#ifndef TS_IMAGES_HOOKS_H
#define TS_IMAGES_HOOKS_H

#include "foundation/foundation.h"

class TsObject;

// [SECTION] Set by TsEngineInstallHooks (commands/engine_hooks.cpp) at
// program start.

// Fetches [p_url] in a fresh execution context whose object is the default
// stack and gives its contents as data; false when the fetch failed or gave
// nothing. While null, URLs are never fetched.
typedef bool (*TsImageFetchUrlHook)(TsStringRef p_url, TsDataRef &r_data);
extern TsImageFetchUrlHook Tsimagefetchurlhook;

// Tells [p_need], an object registered with TsImage::addneed, that
// [p_image] changed its pixels or (with [p_deleting]) is going; true to
// stay registered. Installed by TsEngineInstallHooks
// (commands/engine_hooks.cpp) over the controls that show images (a
// button's icon, a field's text); null when none is, and the registrations
// are then dropped.
extern bool (*Tsimageneedhook)(TsObject *p_need, TsObject *p_image, bool p_deleting);

#endif
