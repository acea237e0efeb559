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

// [SECTION] Type descriptions

static const TsExecEnumTypeElementInfo kTsServerErrorModeElements[] = {
    {"", 0, true}, {"quiet", 1, false}, {"inline", 2, false}, {"stderr", 3, false}, {"debugger", 4, true},
};
const TsExecEnumTypeInfo kTsServerErrorModeTypeInfo = {"Server.ErrorMode", 5, kTsServerErrorModeElements};

static const TsExecEnumTypeElementInfo kTsServerOutputLineEndingsElements[] = {
    {"lf", 0, false}, {"cr", 1, false}, {"crlf", 2, false},
};
const TsExecEnumTypeInfo kTsServerOutputLineEndingsTypeInfo = {"Server.OutputLineEndings", 3,
                                                               kTsServerOutputLineEndingsElements};

static const TsExecEnumTypeElementInfo kTsServerOutputTextEncodingElements[] = {
    {"windows-1252", 1, false}, {"windows", 1, false}, {"macintosh", 2, false}, {"macroman", 2, false},
    {"mac", 2, false},          {"native", 2, false},  {"iso-8859-1", 3, false}, {"linux", 3, false},
    {"utf-8", 4, false},        {"utf8", 4, false},
};
const TsExecEnumTypeInfo kTsServerOutputTextEncodingTypeInfo = {"Server.OutputTextEncoding", 10,
                                                                kTsServerOutputTextEncodingElements};
