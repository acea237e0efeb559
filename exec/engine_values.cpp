// The message box is the global variable "msg"; showing it goes through the
// debugger's message box, which without a user interface is the standard
// output stream.

#include "exec/exec_engine_values.h"

#include "objects/object.h"
#include "script/debugger.h"
#include "script/error_codes.h"
#include "script/exec_context.h"
#include "script/globals.h"
#include "script/keywords.h"
#include "script/variable.h"

#include <cstring>

void TsEngineExecPutOutput(TsExecContext &ctxt, TsStringRef p_text)
{
    TsIdeExecPutIntoMessage(ctxt, p_text, kPrepositionTypeInto);
}

void TsEngineExecPutOutputUnicode(TsExecContext &ctxt, TsDataRef p_data)
{
    uindex_t t_units = TsDataGetLength(p_data) / 2;
    unichar_t *t_chars = nullptr;
    TsStringRef t_text = nullptr;
    // The bytes may sit at any address: copied into code units first.
    bool t_made;
    if (t_units == 0)
    {
        t_text = TsValueRetain(kTsEmptyString);
        t_made = true;
    }
    else
    {
        t_made = TsMemoryNewArray(t_units, t_chars);
        if (t_made)
        {
            memcpy(t_chars, TsDataGetBytePtr(p_data), size_t(t_units) * 2);
            t_made = TsStringCreateWithChars(t_chars, t_units, t_text);
        }
    }
    TsMemoryDeleteArray(t_chars);
    if (!t_made)
    {
        ctxt.LegacyThrow(kTsExecErrorPutOutput);
        return;
    }
    TsEngineExecPutOutput(ctxt, t_text);
    TsValueRelease(t_text);
}

void TsIdeExecEditScriptOfObject(TsExecContext &ctxt, TsObject *p_object, TsStringRef p_at)
{
    (void)ctxt;
    bool t_locked = Tslockmessages;
    Tslockmessages = false;
    p_object->editscript(p_at);
    Tslockmessages = t_locked;
}

void TsIdeExecPutIntoMessage(TsExecContext &ctxt, TsStringRef p_text, uint16_t p_preposition)
{
    if (Tsmb == nullptr)
    {
        ctxt.LegacyThrow(kTsExecErrorChunkPutValue);
        return;
    }
    TsVariableSettingStyle t_style = p_preposition == kPrepositionTypeAfter    ? kTsVariableSettingStyleAfter
                                     : p_preposition == kPrepositionTypeBefore ? kTsVariableSettingStyleBefore
                                                                                : kTsVariableSettingStyleReplace;
    if (!Tsmb->set(ctxt, p_text, t_style))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    // The message box variable shows its new text itself when it is set.
    if (Tsmb->ismessagebox())
        return;
    TsAutoStringRef t_shown;
    if (!ctxt.ConvertToString(Tsmb->getvalueref(), t_shown.Out()))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    TsB_setmsg(ctxt, t_shown);
}

void TsEngineExecGet(TsExecContext &ctxt, TsValueRef p_value)
{
    ctxt.SetItToValue(p_value);
}
