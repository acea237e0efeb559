// The exec-layer operations that move values for the value commands: the
// output of a put with no container, the message box and "it".

#ifndef TS_EXEC_EXEC_ENGINE_VALUES_H
#define TS_EXEC_EXEC_ENGINE_VALUES_H

#include "foundation/foundation.h"

class TsExecContext;
class TsObject;

// The put with no container: the message box's text becomes [p_text].
void TsEngineExecPutOutput(TsExecContext &ctxt, TsStringRef p_text);
// The same for text given as native-endian UTF-16 code units (an odd last
// byte is no code unit); kTsExecErrorPutOutput when the text cannot be made.
void TsEngineExecPutOutputUnicode(TsExecContext &ctxt, TsDataRef p_data);
// Puts [p_text] into, before or after (the preposition codes 7, 4, 1) the
// message box, which then shows its new text.
void TsIdeExecPutIntoMessage(TsExecContext &ctxt, TsStringRef p_text, uint16_t p_preposition);
// "edit the script of": the object's "editScript" request goes out with
// messages unlocked for it; [p_at] is the position, or null.
void TsIdeExecEditScriptOfObject(TsExecContext &ctxt, TsObject *p_object, TsStringRef p_at);
// Opens the stack named "Message Box" (found from the running object's
// stack) as a palette, or closes it; nothing when no stack has the name.
void TsIdeExecShowMessageBox(TsExecContext &ctxt);
void TsIdeExecHideMessageBox(TsExecContext &ctxt);
// With windows: the stack named "Message Box" (found from the running
// object's stack) opens modeless (or in its user level's mode) or comes to
// the front, and the first field of its card shows [p_text]; false when no
// stack has the name.
bool TsIdeShowInMessageBoxStack(TsExecContext &ctxt, TsStringRef p_text);
// "get": [p_value] into "it".
void TsEngineExecGet(TsExecContext &ctxt, TsValueRef p_value);

#endif
