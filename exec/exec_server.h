// The exec-layer Server module: its global properties, which answer the
// fixed values of a desktop engine that serves no web pages, echo and
// include.

#ifndef TS_EXEC_SERVER_H
#define TS_EXEC_SERVER_H

#include "foundation/foundation.h"
#include "script/exec_context.h"
#include "script/property_info.h"

// Each getter gives the fixed value (error mode 0, output text encoding 2
// native, output line endings 1 cr, empty texts, lifetime 0); each setter
// succeeds and stores nothing.
void TsServerGetErrorMode(TsExecContext &ctxt, int32_t &r_value);
void TsServerSetErrorMode(TsExecContext &ctxt, int32_t p_value);
void TsServerGetOutputTextEncoding(TsExecContext &ctxt, int32_t &r_value);
void TsServerSetOutputTextEncoding(TsExecContext &ctxt, int32_t p_value);
void TsServerGetOutputLineEnding(TsExecContext &ctxt, int32_t &r_value);
void TsServerSetOutputLineEnding(TsExecContext &ctxt, int32_t p_value);
void TsServerGetSessionSavePath(TsExecContext &ctxt, TsStringRef &r_value);
void TsServerSetSessionSavePath(TsExecContext &ctxt, TsStringRef p_value);
void TsServerGetSessionLifetime(TsExecContext &ctxt, uint32_t &r_value);
void TsServerSetSessionLifetime(TsExecContext &ctxt, uint32_t p_value);
void TsServerGetSessionCookieName(TsExecContext &ctxt, TsStringRef &r_value);
void TsServerSetSessionCookieName(TsExecContext &ctxt, TsStringRef p_value);
void TsServerGetSessionId(TsExecContext &ctxt, TsStringRef &r_value);
void TsServerSetSessionId(TsExecContext &ctxt, TsStringRef p_value);

// The enumerations of the error mode, output line endings and output text
// encoding; names that only ever read (the empty error mode, "debugger")
// cannot be set.
extern const TsExecEnumTypeInfo kTsServerErrorModeTypeInfo;
extern const TsExecEnumTypeInfo kTsServerOutputLineEndingsTypeInfo;
extern const TsExecEnumTypeInfo kTsServerOutputTextEncodingTypeInfo;

// The literal text of a page: into the message box; when that fails every
// running handler stops.
void TsServerExecEcho(TsExecContext &ctxt, TsStringRef p_text);
// The page output of put: no page is being served, so each fails with kTsExecErrorPutOutput.
// [p_new] starts a new header rather than adding to one of that name. The
// unicode forms take the data as UTF-16 code units.
void TsServerExecPutHeader(TsExecContext &ctxt, TsStringRef p_text, bool p_new);
void TsServerExecPutContent(TsExecContext &ctxt, TsStringRef p_text);
void TsServerExecPutContentUnicode(TsExecContext &ctxt, TsDataRef p_data);
void TsServerExecPutMarkup(TsExecContext &ctxt, TsStringRef p_text);
void TsServerExecPutMarkupUnicode(TsExecContext &ctxt, TsDataRef p_data);
void TsServerExecPutBinaryOutput(TsExecContext &ctxt, TsDataRef p_data);
// A cookie for the page's response: with no response to carry it, nothing
// is done.
void TsServerExecPutCookie(TsExecContext &ctxt, TsStringRef p_name, TsStringRef p_value, uint32_t p_expiry,
                           TsStringRef p_path, TsStringRef p_domain, bool p_secure, bool p_http_only);

// include and require: no server includes files here, kTsExecErrorInclude and kTsExecErrorRequire.
void TsServerExecInclude(TsExecContext &ctxt, TsStringRef p_file, bool p_is_require);

#endif
