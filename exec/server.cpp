// The Server module. The engine runs on the desktop, so the server settings
// have nowhere to go: they read fixed values and setting them changes
// nothing; echo shows its text in the message box and include fails.

#include "exec/exec_server.h"

#include "exec/exec_engine_values.h"
#include "script/control.h"
#include "script/error_codes.h"

void TsServerGetErrorMode(TsExecContext &ctxt, int32_t &r_value)
{
    r_value = 0;
}

void TsServerSetErrorMode(TsExecContext &ctxt, int32_t p_value)
{
    // Ignored: the desktop engine has no server settings.
}

void TsServerGetOutputTextEncoding(TsExecContext &ctxt, int32_t &r_value)
{
    r_value = 2;
}

void TsServerSetOutputTextEncoding(TsExecContext &ctxt, int32_t p_value)
{
    // Ignored: the desktop engine has no server settings.
}

void TsServerGetOutputLineEnding(TsExecContext &ctxt, int32_t &r_value)
{
    r_value = 1;
}

void TsServerSetOutputLineEnding(TsExecContext &ctxt, int32_t p_value)
{
    // Ignored: the desktop engine has no server settings.
}

void TsServerGetSessionSavePath(TsExecContext &ctxt, TsStringRef &r_value)
{
    r_value = TsValueRetain(kTsEmptyString);
}

void TsServerSetSessionSavePath(TsExecContext &ctxt, TsStringRef p_value)
{
    // Ignored: the desktop engine has no server settings.
}

void TsServerGetSessionLifetime(TsExecContext &ctxt, uint32_t &r_value)
{
    r_value = 0;
}

void TsServerSetSessionLifetime(TsExecContext &ctxt, uint32_t p_value)
{
    // Ignored: the desktop engine has no server settings.
}

void TsServerGetSessionCookieName(TsExecContext &ctxt, TsStringRef &r_value)
{
    r_value = TsValueRetain(kTsEmptyString);
}

void TsServerSetSessionCookieName(TsExecContext &ctxt, TsStringRef p_value)
{
    // Ignored: the desktop engine has no server settings.
}

void TsServerGetSessionId(TsExecContext &ctxt, TsStringRef &r_value)
{
    r_value = TsValueRetain(kTsEmptyString);
}

void TsServerSetSessionId(TsExecContext &ctxt, TsStringRef p_value)
{
    // Ignored: the desktop engine has no server settings.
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

// [SECTION] Echo and include

void TsServerExecEcho(TsExecContext &ctxt, TsStringRef p_text)
{
    // The literal text of a page goes to the message box; when even that
    // cannot take it, every running handler stops.
    TsEngineExecPutOutput(ctxt, p_text);
    if (ctxt.HasError())
        Tsexitall = true;
}

// [SECTION] Page output

// No page is being served: there is no response for a header, content,
// markup or bytes to go into.
static void TsServerNoOutput(TsExecContext &ctxt)
{
    ctxt.LegacyThrow(kTsExecErrorPutOutput);
}

void TsServerExecPutHeader(TsExecContext &ctxt, TsStringRef p_text, bool p_new)
{
    (void)p_text;
    (void)p_new;
    TsServerNoOutput(ctxt);
}

void TsServerExecPutContent(TsExecContext &ctxt, TsStringRef p_text)
{
    (void)p_text;
    TsServerNoOutput(ctxt);
}

void TsServerExecPutContentUnicode(TsExecContext &ctxt, TsDataRef p_data)
{
    (void)p_data;
    TsServerNoOutput(ctxt);
}

void TsServerExecPutMarkup(TsExecContext &ctxt, TsStringRef p_text)
{
    (void)p_text;
    TsServerNoOutput(ctxt);
}

void TsServerExecPutMarkupUnicode(TsExecContext &ctxt, TsDataRef p_data)
{
    (void)p_data;
    TsServerNoOutput(ctxt);
}

void TsServerExecPutBinaryOutput(TsExecContext &ctxt, TsDataRef p_data)
{
    (void)p_data;
    TsServerNoOutput(ctxt);
}

void TsServerExecPutCookie(TsExecContext &ctxt, TsStringRef p_name, TsStringRef p_value, uint32_t p_expiry,
                           TsStringRef p_path, TsStringRef p_domain, bool p_secure, bool p_http_only)
{
    (void)ctxt, (void)p_name, (void)p_value, (void)p_expiry, (void)p_path, (void)p_domain, (void)p_secure, (void)p_http_only;
}

void TsServerExecInclude(TsExecContext &ctxt, TsStringRef p_file, bool p_is_require)
{
    // No server runs the page, so there is nothing to include into.
    ctxt.LegacyThrow(p_is_require ? kTsExecErrorRequire : kTsExecErrorInclude);
}
