// The script floor's hooks into the floors above (script/hooks.h), set by
// their install functions.

#include "script/hooks.h"

TsScriptHooks Tsscripthooks = {};
