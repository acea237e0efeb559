// The Engine module's queries: what the engine says about itself and its
// platform, the names it knows, the running handler's parameters, the
// result, the pending messages, the objects a reference starts from and
// uuids.

#ifndef TS_EXEC_EXEC_ENGINE_QUERIES_H
#define TS_EXEC_EXEC_ENGINE_QUERIES_H

#include "foundation/foundation.h"

#include <cstdint>

class TsExecContext;
class TsObject;

// The build number the engine reports.
constexpr int32_t kTsEngineBuildNumber = 10023;

// [SECTION] Engine facts

void TsEngineEvalVersion(TsExecContext &ctxt, TsNameRef &r_name);       // "7.0.1"
void TsEngineEvalBuildNumber(TsExecContext &ctxt, int32_t &r_number);
void TsEngineEvalPlatform(TsExecContext &ctxt, TsNameRef &r_name);      // "MacOS"
void TsEngineEvalEnvironment(TsExecContext &ctxt, TsNameRef &r_name);   // the running mode's
void TsEngineEvalMachine(TsExecContext &ctxt, TsStringRef &r_string);
void TsEngineEvalProcessor(TsExecContext &ctxt, TsNameRef &r_name);
void TsEngineEvalSystemVersion(TsExecContext &ctxt, TsStringRef &r_string);
void TsEngineEvalSysError(TsExecContext &ctxt, uint32_t &r_error);
void TsEngineEvalInterrupt(TsExecContext &ctxt, bool &r_interrupt);

// [SECTION] Names lists

// The command keywords, one a line, in table order.
void TsEngineEvalCommandNames(TsExecContext &ctxt, TsStringRef &r_string);
// The named constants, one a line, in table order.
void TsEngineEvalConstantNames(TsExecContext &ctxt, TsStringRef &r_string);
// The function keywords, one a line.
void TsEngineEvalFunctionNames(TsExecContext &ctxt, TsStringRef &r_string);
// The property keywords, one a line.
void TsEngineEvalPropertyNames(TsExecContext &ctxt, TsStringRef &r_string);
// The globals that hold something, separated by commas.
void TsEngineEvalGlobalNames(TsExecContext &ctxt, TsStringRef &r_string);

// [SECTION] Parameters, result and messages

// A copy of the running handler's parameter [p_index] (0 the handler's name,
// past the count empty); empty with no handler running.
void TsEngineEvalParam(TsExecContext &ctxt, int32_t p_index, TsValueRef &r_value);
// A copy of the result's value, of whatever kind it is.
void TsEngineEvalResult(TsExecContext &ctxt, TsValueRef &r_value);
// One line a queued script message: number, fire time (under the context's
// number format), message name and the receiver's long id, by commas.
void TsEngineEvalPendingMessages(TsExecContext &ctxt, TsStringRef &r_string);

// The owner property of [p_object] (its card part [p_part]).
void TsEngineEvalOwner(TsExecContext &ctxt, TsObject *p_object, uint32_t p_part, TsStringRef &r_owner);

// [SECTION] Objects a reference starts from (part id 0; kTsExecErrorNoObject when none)

struct TsObjectPtr;

// The owner of [p_object]: none for a main stack (its owner is the
// dispatcher or the home stack, neither of which a script may reach).
void TsEngineEvalOwnerAsObject(TsExecContext &ctxt, TsObject *p_object, TsObjectPtr &r_object);
// The special codes of the templates in object references, in the order
// of their function words.
enum TsEngineTemplateKind : uint32_t
{
    kTsEngineTemplateButton = 7,
    kTsEngineTemplateCard = 8,
    kTsEngineTemplateField = 9,
    kTsEngineTemplateGroup = 10,
    kTsEngineTemplateImage = 11,
    kTsEngineTemplateGraphic = 12,
    kTsEngineTemplateEPS = 13,
    kTsEngineTemplateScrollbar = 14,
    kTsEngineTemplateAudioClip = 15,
    kTsEngineTemplateVideoClip = 16,
    kTsEngineTemplatePlayer = 17,
    kTsEngineTemplateStack = 18,
};
// The template object of the special code [p_type]; kTsExecErrorNoObject
// for the video clips, which have none here, and for any other code.
void TsEngineEvalTemplateAsObject(TsExecContext &ctxt, uint32_t p_type, TsObjectPtr &r_object);
// The object whose menu is in use: this build has no menus.
void TsEngineEvalMenuObjectAsObject(TsExecContext &ctxt, TsObjectPtr &r_object);
void TsEngineEvalTargetAsObject(TsExecContext &ctxt, TsObjectPtr &r_object);
// The object where the last execution error arose.
void TsEngineEvalErrorObjectAsObject(TsExecContext &ctxt, TsObjectPtr &r_object);

// [SECTION] Uuids

// A version 4 uuid; kTsExecErrorUuidNoRandomBytes without random bytes.
void TsEngineEvalRandomUuid(TsExecContext &ctxt, TsStringRef &r_uuid);
// Version 3 and version 5 uuids of [p_name] (its native characters) in
// [p_namespace], which must be a uuid's 36-character text (kTsExecErrorUuidBadNamespace).
void TsEngineEvalMD5Uuid(TsExecContext &ctxt, TsStringRef p_namespace, TsStringRef p_name, TsStringRef &r_uuid);
void TsEngineEvalSHA1Uuid(TsExecContext &ctxt, TsStringRef p_namespace, TsStringRef p_name, TsStringRef &r_uuid);

#endif
