// Helpers shared by the modules' getters and setters of settings held in
// engine globals: a string setting reads as empty while unset, and a new
// value replaces the old one only once its copy is made.

#ifndef TS_EXEC_SETTINGS_H
#define TS_EXEC_SETTINGS_H

#include "foundation/foundation.h"
#include "script/exec_context.h"

// Gives a new reference to the setting [p_global], or to the empty string
// when it is unset.
inline void TsExecCopySettingString(TsStringRef p_global, TsStringRef &r_value)
{
    r_value = TsValueRetain(p_global != nullptr ? p_global : kTsEmptyString);
}

// Gives a new string of the C-string setting [p_global], or the empty
// string when it is unset; when the string cannot be made the context's
// status is error.
inline void TsExecCopySettingCString(TsExecContext &ctxt, const char *p_global, TsStringRef &r_value)
{
    if (p_global == nullptr)
        r_value = TsValueRetain(kTsEmptyString);
    else if (!TsStringCreateWithCString(p_global, r_value))
        ctxt.SetExecStat(ES_ERROR);
}

// Replaces the setting [x_global] by an immutable copy of [p_value]; when the
// copy cannot be made the setting stays and the context's status is error.
inline void TsExecStoreSettingString(TsExecContext &ctxt, TsStringRef &x_global, TsStringRef p_value)
{
    TsStringRef t_copy = nullptr;
    if (!TsStringCopy(p_value, t_copy))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    TsValueRelease(x_global);
    x_global = t_copy;
}

#endif
