// The Server module's global properties. The engine runs on the desktop, so
// the server settings have nowhere to go: they read fixed values and
// setting them changes nothing.

#include "exec/exec_server.h"

void TsServerGetErrorMode(TsExecContext &ctxt, int32_t &r_value)
{
    r_value = 0;
}

void TsServerSetErrorMode(TsExecContext &ctxt, int32_t p_value)
{
}

void TsServerGetOutputTextEncoding(TsExecContext &ctxt, int32_t &r_value)
{
    r_value = 2;
}

void TsServerSetOutputTextEncoding(TsExecContext &ctxt, int32_t p_value)
{
}

void TsServerGetOutputLineEnding(TsExecContext &ctxt, int32_t &r_value)
{
    r_value = 1;
}

void TsServerSetOutputLineEnding(TsExecContext &ctxt, int32_t p_value)
{
}

void TsServerGetSessionSavePath(TsExecContext &ctxt, TsStringRef &r_value)
{
    r_value = TsValueRetain(kTsEmptyString);
}

void TsServerSetSessionSavePath(TsExecContext &ctxt, TsStringRef p_value)
{
}

void TsServerGetSessionLifetime(TsExecContext &ctxt, uint32_t &r_value)
{
    r_value = 0;
}

void TsServerSetSessionLifetime(TsExecContext &ctxt, uint32_t p_value)
{
}

void TsServerGetSessionCookieName(TsExecContext &ctxt, TsStringRef &r_value)
{
    r_value = TsValueRetain(kTsEmptyString);
}

void TsServerSetSessionCookieName(TsExecContext &ctxt, TsStringRef p_value)
{
}

void TsServerGetSessionId(TsExecContext &ctxt, TsStringRef &r_value)
{
    r_value = TsValueRetain(kTsEmptyString);
}

void TsServerSetSessionId(TsExecContext &ctxt, TsStringRef p_value)
{
}
