// The services this system has no counterpart for, and the small desktop
// helpers: program-to-program events, alternate script languages and
// resource forks answer "not supported" (with empty outputs); the settings
// and sessions that only a web-serving engine uses take and give fixed
// values; the network interfaces and the localised comparison are real.
//
// As elsewhere in this layer, a call that reports through the script's
// result leaves its text for TsS_takeresulttext; the ones with an error
// string of their own fill that instead.

#ifndef TS_SYSTEM_SYSTEM_DESKTOP_H
#define TS_SYSTEM_SYSTEM_DESKTOP_H

#include "foundation/foundation.h"

#include <cstdint>

// [SECTION] Events to and from other programs, alternate languages

// What a script asks of the event being handled (TsS_request_ae).
enum TsRequestAEKind : uint16_t
{
    kTsRequestAEClass = 2,
    kTsRequestAEData = 3,
    kTsRequestAEId = 4,
    kTsRequestAEReturnId = 6,
    kTsRequestAESender = 7,
};

// Each leaves "not supported" for the result; the out texts are empty.
void TsS_send(TsStringRef p_message, TsStringRef p_program, TsStringRef p_event_type, bool p_wait);
void TsS_reply(TsStringRef p_message, TsStringRef p_keyword, bool p_error);
void TsS_request_ae(TsStringRef p_keyword, uint16_t p_what, TsStringRef &r_text);
bool TsS_request_program(TsStringRef p_expression, TsStringRef p_program, TsStringRef &r_text);
void TsS_doalternatelanguage(TsStringRef p_script, TsStringRef p_language);
// The installed alternate languages, one per line: none here.
[[nodiscard]] bool TsS_alternatelanguages(TsListRef &r_list);

// [SECTION] Resource forks
// Files here have no resource fork. The operations with an error string put
// "not supported" into it and give true (their outputs empty); the two
// whole-fork transfers leave "not supported" for the result.

[[nodiscard]] bool TsS_setresource(TsStringRef p_file, TsStringRef p_type, TsStringRef p_id, TsStringRef p_name, TsStringRef p_flags, TsStringRef p_data, TsStringRef &r_error);
bool TsS_getresource(TsStringRef p_file, TsStringRef p_type, TsStringRef p_id_or_name, TsStringRef &r_data, TsStringRef &r_error);
// [r_list] is null.
bool TsS_getresources(TsStringRef p_file, TsStringRef p_type, TsListRef &r_list, TsStringRef &r_error);
[[nodiscard]] bool TsS_copyresource(TsStringRef p_source, TsStringRef p_destination, TsStringRef p_type, TsStringRef p_id_or_name, TsStringRef p_new_id, TsStringRef &r_error);
[[nodiscard]] bool TsS_deleteresource(TsStringRef p_file, TsStringRef p_type, TsStringRef p_id_or_name, TsStringRef &r_error);
void TsS_copyresourcefork(TsStringRef p_source, TsStringRef p_destination);
void TsS_loadresfile(TsStringRef p_path, TsStringRef &r_data);
void TsS_saveresfile(TsStringRef p_path, TsDataRef p_data);

// [SECTION] Settings of the web-serving engine, on the desktop

// Binary output has nowhere to go on the desktop: always false.
[[nodiscard]] bool TsS_put_binary(uint32_t p_kind, TsDataRef p_data);
void TsS_set_errormode(uint32_t p_mode);
uint32_t TsS_get_errormode();                 // 0
void TsS_set_outputtextencoding(uint32_t p_encoding);
uint32_t TsS_get_outputtextencoding();        // 2
void TsS_set_outputlineendings(uint32_t p_endings);
uint32_t TsS_get_outputlineendings();         // 1
bool TsS_set_session_save_path(TsStringRef p_path);
bool TsS_set_session_name(TsStringRef p_name);
bool TsS_set_session_id(TsStringRef p_id);
bool TsS_set_session_lifetime(uint32_t p_lifetime);
bool TsS_get_session_save_path(TsStringRef &r_path);  // empty
bool TsS_get_session_name(TsStringRef &r_name);       // empty
bool TsS_get_session_id(TsStringRef &r_id);           // empty
uint32_t TsS_get_session_lifetime();                  // 0

// The URL commands are served by script handlers on the desktop: these do
// nothing.
void TsS_deleteurl(void *p_object, TsStringRef p_url);
void TsS_unloadurl(void *p_object, TsStringRef p_url);
void TsS_geturl(void *p_object, TsStringRef p_url);
void TsS_loadurl(void *p_object, TsStringRef p_url, TsStringRef p_message);
void TsS_posttourl(void *p_object, TsDataRef p_data, TsStringRef p_url);
void TsS_putintourl(void *p_object, TsDataRef p_data, TsStringRef p_url);

// [SECTION] Helpers

// -1, 0 or 1: [p_left] against [p_right] by the collation of the user's
// language (the environment's locale), differences of case counting last.
int32_t TsSystemCompareInternational(TsStringRef p_left, TsStringRef p_right);
// The IPv4 address (dotted) of every interface that has one, one per line,
// in the order the system lists them.
[[nodiscard]] bool TsS_getnetworkinterfaces(TsStringRef &r_list);

#endif
