// The Network module's URL commands load, unload and post: each message
// goes to the running object so that a script library can serve the URL;
// when no handler takes it the system's URL hooks run (they do nothing on
// the desktop).

#include "exec/exec_network.h"
#include "exec/exec_url.h"

#include "objects/names.h"
#include "objects/object.h"
#include "script/exec_context.h"
#include "script/globals.h"
#include "script/variable.h"
#include "startup/engine_globals.h"
#include "system/system_desktop.h"

// Sends [p_message] with its two arguments to the running object: an error
// in its handler is the statement's error; true when no handler took it
// (passed or not handled), so that the system's hook is asked.
static bool TsNetworkSendUrlMessage(TsExecContext &ctxt, TsNameRef p_message, TsValueRef p_first, TsValueRef p_second)
{
    TsObject *t_object = ctxt.GetObject();
    if (t_object == nullptr || p_message == nullptr)
        return true;
    Exec_stat t_stat = t_object->message_with_valueref_args(p_message, p_first, p_second);
    if (t_stat == ES_ERROR)
        ctxt.SetExecStat(ES_ERROR);
    return t_stat == ES_PASS || t_stat == ES_NOT_HANDLED;
}

void TsNetworkExecLoadUrl(TsExecContext &ctxt, TsStringRef p_url, TsNameRef p_message)
{
    TsStringRef t_message = p_message != nullptr ? TsNameGetString(p_message) : kTsEmptyString;
    if (TsNetworkSendUrlMessage(ctxt, TsM_load_url, p_url, t_message))
        TsS_loadurl(ctxt.GetObject(), p_url, t_message);
}

void TsNetworkExecUnloadUrl(TsExecContext &ctxt, TsStringRef p_url)
{
    if (TsNetworkSendUrlMessage(ctxt, TsM_unload_url, p_url, nullptr))
        TsS_unloadurl(ctxt.GetObject(), p_url);
}

void TsNetworkExecPostToUrl(TsExecContext &ctxt, TsDataRef p_data, TsStringRef p_url)
{
    if (!TsU_couldbeurl(p_url))
    {
        TsAutoStringRef t_text;
        if (!TsStringFormat(t_text.Out(), "invalid URL: %@", p_url))
            ctxt.SetExecStat(ES_ERROR);
        else
            ctxt.SetTheResultToValue(t_text);
        return;
    }
    if (TsNetworkSendUrlMessage(ctxt, TsM_post_url, p_data, p_url))
        TsS_posttourl(ctxt.GetObject(), p_data, p_url);
    if (ctxt.GetExecStat() == ES_ERROR)
        return;
    // What the handler (or nothing) left as the URL result.
    if (Tsurlresult != nullptr)
        ctxt.SetItToValue(Tsurlresult->getvalueref());
}
