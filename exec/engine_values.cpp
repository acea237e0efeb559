// The message box is the global variable "msg"; showing it goes through the
// debugger's message box, which without a user interface is the standard
// output stream.

#include "exec/exec_engine_values.h"

#include "script/debugger.h"
#include "script/error_codes.h"
#include "script/exec_context.h"
#include "script/globals.h"
#include "script/keywords.h"
#include "script/variable.h"

void TsEngineExecPutOutput(TsExecContext &ctxt, TsStringRef p_text)
{
    TsIdeExecPutIntoMessage(ctxt, p_text, kPrepositionTypeInto);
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
