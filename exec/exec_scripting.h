// The exec-layer Scripting module: the alternate script languages and the
// events sent to, answered for and asked of other programs. The system layer
// does the work (here it has none to do and answers "not supported"); these
// add the secure-mode and argument checks and hand answers to "it".

#ifndef TS_EXEC_SCRIPTING_H
#define TS_EXEC_SCRIPTING_H

#include "foundation/foundation.h"
#include "script/exec_context.h"

#include <cstdint>

// The installed alternate languages, one per line; empty when secure mode
// bars them.
void TsScriptingEvalAlternateLanguages(TsExecContext &ctxt, TsStringRef &r_languages);
// do ... as language: kTsExecErrorSecureDoAlternate when secure mode bars it.
void TsScriptingExecDoAsAlternateLanguage(TsExecContext &ctxt, TsStringRef p_script, TsStringRef p_language);
// send ... to program: [p_event_type] (null: none) must be 8 characters
// (kTsExecErrorSendMessage); secure mode's process bar gives kTsExecErrorSecureProcess.
void TsScriptingExecSendToProgram(TsExecContext &ctxt, TsStringRef p_message, TsStringRef p_program,
                                  TsStringRef p_event_type, bool p_wait_for_reply);
// reply: [p_keyword] may be null.
void TsScriptingExecReply(TsExecContext &ctxt, TsStringRef p_reply, TsStringRef p_keyword);
void TsScriptingExecReplyError(TsExecContext &ctxt, TsStringRef p_message);
// request: the item codes of TsRequestAEKind (1 the whole event); a null
// keyword reads as empty. The answer goes into "it".
void TsScriptingExecRequestAppleEvent(TsExecContext &ctxt, uint16_t p_item, TsStringRef p_keyword);
void TsScriptingExecRequestFromProgram(TsExecContext &ctxt, TsStringRef p_item, TsStringRef p_program);

#endif
