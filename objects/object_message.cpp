// Message delivery: sending a message to an object, its own handling and
// the walk up the owner chain, the standard-error line of a failed message
// without user interface, and text run as statements or evaluated as an
// expression in an object's context.

#include "objects/object.h"

#include <cstdio>

#include "script/control.h"
#include "script/errors.h"
#include "script/globals.h"
#include "system/system.h"
#include "script/handlerlist.h"
#include "script/parameter.h"
#include "script/variable.h"

// [SECTION] Sending

Exec_stat TsObject::message(TsNameRef p_name, TsParameter *p_params, bool p_changedefault, bool p_send, bool p_force)
{
    // A template (no owner) and an object refusing messages get none.
    // (A disabled object under the browse tool is refused too, unless sent
    // or forced, once tools exist.)
    if (Tsexitall || Tslockmessages || getstate(kTsObjectStateNoMessages) != 0 || m_parent == nullptr)
        return ES_NOT_HANDLED;

    // (Once stacks and the screen exist: the stack's window is flushed, and
    // with [p_changedefault] the object's stack becomes the default stack
    // and the object the target for the message; the abort key is checked
    // and front scripts are offered the message before the object.)
    Exec_stat t_stat = handle(HT_MESSAGE, p_name, p_params, this);

    if (t_stat != ES_ERROR || Tstrylock != 0 || Tserrorlock != 0)
    {
        if (!p_send && Tsresult != nullptr)
            Tsresult->clear();
        return t_stat;
    }

    // An error ends here, at the top of the message path.
    if (Tsnoui)
    {
        uint16_t t_line = 0, t_column = 0;
        Tseerror->geterrorloc(t_line, t_column);
        const char *t_cmd = Tscmd != nullptr ? TsStringGetCString(Tscmd) : "";
        fprintf(stderr, "%s: Script execution error at line %d, column %d\n", t_cmd, int(t_line), int(t_column));
    }
    // (With a user interface, unless sent, the errors are posted as
    // "errorDialog" once the pending-message queue exists; until then they
    // stay in the error lists.)
    return ES_ERROR;
}

Exec_stat TsObject::message_with_valueref_args(TsNameRef p_name, TsValueRef p_value)
{
    TsParameter *t_param = new TsParameter;
    if (t_param == nullptr)
        return ES_ERROR;
    t_param->setvalueref_argument(p_value);
    Exec_stat t_stat = message(p_name, t_param, true, false, false);
    delete t_param;
    return t_stat;
}

// [SECTION] Handling

// The base handling. The containers above an object override it to extend
// the path: a card offers its background groups, a stack its own script,
// and the dispatcher at the top the library stacks and back scripts.
Exec_stat TsObject::handle(Handler_type p_type, TsNameRef p_name, TsParameter *p_params, TsObject *p_passing)
{
    Exec_stat t_stat = handleself(p_type, p_name, p_params);
    if (p_passing != nullptr && m_parent != nullptr && (t_stat == ES_PASS || t_stat == ES_NOT_HANDLED))
    {
        Exec_stat t_parent_stat = m_parent->handle(p_type, p_name, p_params, this);
        t_stat = (t_stat == ES_PASS && t_parent_stat == ES_NOT_HANDLED) ? ES_PASS : t_parent_stat;
    }
    if (t_stat == ES_ERROR && Tserrorptr == nullptr)
        Tserrorptr = this;
    return t_stat;
}

Exec_stat TsObject::handleself(Handler_type p_type, TsNameRef p_name, TsParameter *p_params)
{
    parsescript(true, false);
    // (Behaviours come in here once they exist: their "before" handlers
    // first, the behaviour's own handler when this script passes or has
    // none, their "after" handlers last.)
    TsHandler *t_handler = nullptr;
    if (m_handlers == nullptr || m_handlers->findhandler(p_type, p_name, t_handler) != ES_NORMAL ||
        t_handler->isprivate())
        return ES_NOT_HANDLED;
    return exechandler(t_handler, p_params);
}

// [SECTION] Text in the object's context

// A handler list of [p_object] parsed from [p_format] around [p_text], with
// [p_name]'s message or function handler; false when it does not parse.
static bool TsObjectParseWrapped(TsObject *p_object, const char *p_format, TsStringRef p_text, TsHandlerlist *&r_list)
{
    TsAutoStringRef t_script;
    if (!TsStringFormat(t_script.Out(), p_format, p_text))
        return false;
    TsHandlerlist *t_list = new TsHandlerlist;
    if (t_list == nullptr)
        return false;
    if (!t_list->parse(p_object, t_script))
    {
        delete t_list;
        return false;
    }
    r_list = t_list;
    return true;
}

bool TsObject::domess(TsStringRef p_text)
{
    TsHandlerlist *t_list = nullptr;
    Tserrorlock++;
    bool t_parsed = TsObjectParseWrapped(this, "on message\n%@\nend message\n", p_text, t_list);
    Tserrorlock--;
    if (!t_parsed)
        return false;

    TsHandler *t_handler = nullptr;
    Exec_stat t_stat = ES_ERROR;
    if (t_list->findhandler(HT_MESSAGE, TsNAME("message"), t_handler) == ES_NORMAL)
    {
        // (The object becomes the target for the run once targets exist.)
        bool t_old_lock = Tslockerrors;
        Tslockerrors = true;
        TsExecContext t_ctxt(this, t_list, t_handler);
        t_ctxt.SetExecStat(ES_NORMAL);
        t_stat = t_handler->exec(t_ctxt, nullptr);
        Tslockerrors = t_old_lock;
    }
    delete t_list;
    if (t_stat != ES_NORMAL)
    {
        Tseerror->clear();
        return false;
    }
    return true;
}

void TsObject::eval(TsExecContext &ctxt, TsStringRef p_text, TsValueRef &r_value)
{
    TsHandlerlist *t_list = nullptr;
    TsHandler *t_handler = nullptr;
    bool t_done = false;
    if (TsObjectParseWrapped(this, "on eval\nreturn %@\nend eval\n", p_text, t_list) &&
        t_list->findhandler(HT_MESSAGE, TsNAME("eval"), t_handler) == ES_NORMAL)
    {
        TsObject *t_old_object = ctxt.GetObject();
        TsHandlerlist *t_old_list = ctxt.GetHandlerList();
        TsHandler *t_old_handler = ctxt.GetHandler();
        bool t_old_lock = Tslockerrors;
        ctxt.SetObject(this);
        ctxt.SetHandlerList(t_list);
        ctxt.SetHandler(t_handler);
        Tslockerrors = true;
        Exec_stat t_stat = t_handler->exec(ctxt, nullptr);
        Tslockerrors = t_old_lock;
        ctxt.SetObject(t_old_object);
        ctxt.SetHandlerList(t_old_list);
        ctxt.SetHandler(t_old_handler);
        if (t_stat == ES_NORMAL && Tsresult != nullptr && Tsresult->copyasvalueref(r_value))
        {
            ctxt.SetExecStat(ES_NORMAL);
            t_done = true;
        }
    }
    delete t_list;
    if (t_done)
        return;
    TsStringRef t_failed = nullptr;
    r_value = TsStringCreateWithCString("Error parsing expression\n", t_failed) ? t_failed : TsValueRetain(kTsEmptyString);
    ctxt.SetExecStat(ES_ERROR);
}
