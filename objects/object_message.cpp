// Message delivery: sending a message to an object (refusal rules, front
// scripts, the object and its owners), the object's own handling with its
// behaviour chain, targeted and conditional delivery, pending messages, the
// message watcher, error reports ("errorDialog", the standard-error line),
// and text run as statements or evaluated as an expression in an object's
// context.

#include "objects/object.h"

#include <cstdio>

#include "script/control.h"
#include "script/debugger.h"
#include "script/error_codes.h"
#include "script/errors.h"
#include "script/globals.h"
#include "system/system.h"
#include "script/handlerlist.h"
#include "script/inserted_scripts.h"
#include "objects/error_report.h"
#include "script/parameter.h"
#include "script/parent_script.h"
#include "script/tools.h"
#include "script/transient.h"
#include "script/variable.h"

// A disabled object gets no engine messages under the browse tool.
constexpr uint32_t kTsToolBrowse = T_BROWSE;

// [SECTION] Sending

// The tool in effect for the object: the current tool (stacks may keep
// their own once they exist).
static uint32_t TsObjectGetTool(TsObject *)
{
    return Tscurtool;
}

Exec_stat TsObject::message(TsNameRef p_name, TsParameter *p_params, bool p_changedefault, bool p_send, bool p_force)
{
    if (Tsexitall || Tslockmessages || getstate(kTsObjectStateNoMessages) != 0 || m_parent == nullptr)
        return ES_NOT_HANDLED;
    if ((m_flags & kTsObjectFlagDisabled) != 0 && TsObjectGetTool(this) == kTsToolBrowse && !p_send && !p_force)
        return ES_NOT_HANDLED;

    // (The stack's window drawing is flushed here once windows exist.)
    TsObject *t_old_default = Tsdefaultstackptr;
    TsObject *t_old_target = Tstargetptr;
    TsObject *t_set_default = Tsdefaultstackptr;
    if (p_changedefault)
    {
        t_set_default = getstack();
        Tsdefaultstackptr = t_set_default;
        Tstargetptr = this;
    }
    bool t_old_dynamic = Tsdynamicpath;
    Tsdynamicpath = false;

    // How many messages run under this one: an error is reported once, at
    // the innermost level it ends.
    static uint32_t s_depth = 0;
    TsObjectErrorReportMessageStarted(s_depth);
    s_depth++;

    // The object may go while its message runs; a weak handle tells.
    Exec_stat t_stat;
    if (Tsscripthooks.abort_key != nullptr && Tsscripthooks.abort_key())
    {
        Tserrorptr = this;
        t_stat = ES_ERROR;
    }
    else
    {
        TsS_alarm(0.5);
        Tsdebugcontext = 0xFFFF;
        Exec_stat t_front = TsU_dofrontscripts(HT_MESSAGE, p_name, p_params);
        t_stat = t_front;
        // (A message to the trace window's stack goes no further than the
        // front scripts once stacks have windows.)
        if (t_front == ES_PASS || t_front == ES_NOT_HANDLED)
        {
            t_stat = handle(HT_MESSAGE, p_name, p_params, this);
            if (t_front == ES_PASS && t_stat == ES_NOT_HANDLED)
                t_stat = ES_PASS;
        }
    }

    // A handler that moved the default stack elsewhere, in a message from
    // send that changed the default, keeps the new one.
    if (!(p_send && p_changedefault && Tsdefaultstackptr != t_set_default))
        Tsdefaultstackptr = t_old_default;
    Tstargetptr = t_old_target;
    Tsdynamicpath = t_old_dynamic;
    s_depth--;

    if (t_stat != ES_ERROR || Tstrylock != 0 || Tserrorlock != 0)
    {
        if (!p_send && Tsresult != nullptr)
            Tsresult->clear();
        return t_stat;
    }

    // An error ends here, at the top of the message path: on the standard
    // error stream without a user interface (once, however many messages
    // it goes on ending).
    if (Tsnoui)
        TsObjectReportExecutionError(this);
    else if (!p_send)
        senderror();
    return ES_ERROR;
}

// A chain of parameters holding [p_values] (up to the first null).
static TsParameter *TsObjectMakeParams(const TsValueRef *p_values, uindex_t p_count)
{
    TsParameter *t_first = nullptr, *t_last = nullptr;
    for (uindex_t i = 0; i < p_count && p_values[i] != nullptr; i++)
    {
        TsParameter *t_param = new TsParameter;
        if (t_param == nullptr)
            break;
        t_param->setvalueref_argument(p_values[i]);
        if (t_last == nullptr)
            t_first = t_param;
        else
            t_last->setnext(t_param);
        t_last = t_param;
    }
    return t_first;
}

static void TsObjectFreeParams(TsParameter *p_params)
{
    while (p_params != nullptr)
    {
        TsParameter *t_next = p_params->getnext();
        delete p_params;
        p_params = t_next;
    }
}

Exec_stat TsObject::message_with_valueref_args(TsNameRef p_name, TsValueRef p_value, TsValueRef p_value2,
                                               TsValueRef p_value3, TsValueRef p_value4)
{
    TsValueRef t_values[4] = {p_value, p_value2, p_value3, p_value4};
    TsParameter *t_params = TsObjectMakeParams(t_values, 4);
    if (t_params == nullptr && p_value != nullptr)
        return ES_ERROR;
    Exec_stat t_stat = message(p_name, t_params, true, false, false);
    TsObjectFreeParams(t_params);
    return t_stat;
}

Exec_stat TsObject::message_with_args(TsNameRef p_name, int32_t p_value)
{
    TsAutoNumberRef t_number;
    if (!TsNumberCreateWithInteger(p_value, t_number.Out()))
        return ES_ERROR;
    return message_with_valueref_args(p_name, t_number);
}

Exec_stat TsObject::message_with_args(TsNameRef p_name, int32_t p_value, int32_t p_value2)
{
    TsAutoNumberRef t_number, t_number2;
    if (!TsNumberCreateWithInteger(p_value, t_number.Out()) || !TsNumberCreateWithInteger(p_value2, t_number2.Out()))
        return ES_ERROR;
    return message_with_valueref_args(p_name, t_number, t_number2);
}

Exec_stat TsObject::dispatch(Handler_type p_type, TsNameRef p_name, TsParameter *p_params)
{
    TsObject *t_old_default = Tsdefaultstackptr;
    TsObject *t_old_target = Tstargetptr;
    TsObject *t_stack = getstack();
    Tsdefaultstackptr = t_stack;
    Tstargetptr = this;
    Exec_stat t_stat = TsU_dofrontscripts(p_type, p_name, p_params);
    bool t_old_dynamic = Tsdynamicpath;
    if (Tsdynamiccard != nullptr)
        Tsdynamicpath = true;
    if (t_stat == ES_PASS || t_stat == ES_NOT_HANDLED)
        t_stat = handle(p_type, p_name, p_params, this);
    if (Tsdefaultstackptr == t_stack)
        Tsdefaultstackptr = t_old_default;
    Tstargetptr = t_old_target;
    Tsdynamicpath = t_old_dynamic;
    return t_stat;
}

Exec_stat TsObject::conditionalmessage(uint8_t p_mask, TsNameRef p_name)
{
    TsObject *t_object = this;
    TsParentScriptUse *t_use = m_behavior;
    uint32_t t_depth = 0;
    while (t_object != nullptr && t_depth++ <= kTsParentScriptMaxDepth)
    {
        t_object->parsescript(true, false);
        if ((t_object->m_handler_bits & p_mask) != 0)
            return message(p_name, nullptr, true, false, false);
        t_object = t_use != nullptr ? t_use->GetParent()->GetObject() : nullptr;
        t_use = t_use != nullptr ? t_use->GetSuper() : nullptr;
    }
    return ES_NORMAL;
}

// [SECTION] Handling

// The base handling. The containers above an object override it to extend
// the path: a card offers its background groups, a stack its own script,
// and the dispatcher at the top the library stacks and back scripts.
Exec_stat TsObject::handle(Handler_type p_type, TsNameRef p_name, TsParameter *p_params, TsObject *p_passing)
{
    return handleowners(p_type, p_name, p_params, p_passing, handleself(p_type, p_name, p_params));
}

Exec_stat TsObject::handleowners(Handler_type p_type, TsNameRef p_name, TsParameter *p_params, TsObject *p_passing,
                                 Exec_stat p_stat)
{
    Exec_stat t_stat = p_stat;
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
    bool t_hooks = p_type == HT_MESSAGE && m_behavior != nullptr;
    if (t_hooks)
    {
        // An exit to top ends the handler normally with Tsexitall set: it
        // stops the message as a status of 6 would.
        Exec_stat t_before = handleparent(HT_BEFORE, p_name, p_params);
        if (t_before == ES_ERROR || t_before == ES_EXIT_ALL || Tsexitall)
            return t_before;
    }

    Exec_stat t_stat = ES_NOT_HANDLED;
    TsHandler *t_handler = nullptr;
    if (m_handlers != nullptr && m_handlers->findhandler(p_type, p_name, t_handler) == ES_NORMAL &&
        !t_handler->isprivate())
        t_stat = exechandler(t_handler, p_params);

    if (m_behavior != nullptr && (t_stat == ES_PASS || t_stat == ES_NOT_HANDLED))
    {
        Exec_stat t_parent = handleparent(p_type, p_name, p_params);
        if (t_parent == ES_ERROR)
            return ES_ERROR;
        // The object's own pass stands when no behaviour took the message.
        if (!(t_stat == ES_PASS && t_parent == ES_NOT_HANDLED))
            t_stat = t_parent;
    }

    if (t_hooks)
    {
        Exec_stat t_after = handleparent(HT_AFTER, p_name, p_params);
        if (t_after == ES_ERROR || t_after == ES_EXIT_ALL || Tsexitall)
            return t_after;
    }
    return t_stat;
}

Exec_stat TsObject::handleparent(Handler_type p_type, TsNameRef p_name, TsParameter *p_params)
{
    Exec_stat t_stat = ES_NOT_HANDLED;
    uint32_t t_depth = 0;
    for (TsParentScriptUse *t_use = m_behavior; t_use != nullptr && t_depth++ < kTsParentScriptMaxDepth;
         t_use = t_use->GetSuper())
    {
        TsObject *t_behavior = t_use->GetParent()->GetObject();
        if (t_behavior == nullptr)
            break;
        t_behavior->parsescript(true, false);
        TsHandler *t_handler = nullptr;
        if (t_behavior->m_handlers == nullptr ||
            t_behavior->m_handlers->findhandler(p_type, p_name, t_handler) != ES_NORMAL || t_handler->isprivate())
            continue;
        t_stat = execparenthandler(t_handler, p_params, t_use);
        if (t_stat != ES_PASS && t_stat != ES_NOT_HANDLED)
            return t_stat;
    }
    return t_stat;
}

bool TsObject::hashandler(Handler_type p_type, TsNameRef p_name)
{
    return findhandler(p_type, p_name) != nullptr;
}

// Whether [p_list] has a public message handler, or a "before" or "after"
// handler, named [p_name].
static bool TsObjectListHandlesName(TsHandlerlist *p_list, TsNameRef p_name)
{
    if (p_list == nullptr)
        return false;
    TsHandler *t_handler = nullptr;
    if (p_list->findhandler(HT_MESSAGE, p_name, t_handler) == ES_NORMAL && !t_handler->isprivate())
        return true;
    return p_list->findhandler(HT_BEFORE, p_name, t_handler) == ES_NORMAL ||
           p_list->findhandler(HT_AFTER, p_name, t_handler) == ES_NORMAL;
}

bool TsObject::handlesmessage(TsNameRef p_name)
{
    if (TsObjectListHandlesName(m_handlers, p_name))
        return true;
    uint32_t t_depth = 0;
    for (TsParentScriptUse *t_use = m_behavior; t_use != nullptr && t_depth++ < kTsParentScriptMaxDepth;
         t_use = t_use->GetSuper())
    {
        TsObject *t_behavior = t_use->GetParent()->GetObject();
        if (t_behavior == nullptr)
            break;
        if (TsObjectListHandlesName(t_behavior->m_handlers, p_name))
            return true;
    }
    return false;
}

// [SECTION] Pending messages

// Whether [p_name] can stand as a command word: a run of letters, digits and
// underscores, so that the statement built from it is that command alone.
static bool TsObjectNameIsCommandWord(TsNameRef p_name)
{
    TsStringRef t_text = TsNameGetString(p_name);
    uindex_t t_length = TsStringGetLength(t_text);
    if (t_length == 0)
        return false;
    for (uindex_t i = 0; i < t_length; i++)
    {
        unichar_t t_char = TsStringGetCharAtIndex(t_text, i);
        bool t_word = (t_char >= 'a' && t_char <= 'z') || (t_char >= 'A' && t_char <= 'Z') || t_char == '_' ||
                      (i != 0 && t_char >= '0' && t_char <= '9');
        if (!t_word)
            return false;
    }
    return true;
}

bool TsObject::domess(TsNameRef p_name, TsParameter *p_params)
{
    if (!TsObjectNameIsCommandWord(p_name))
        return false;
    uindex_t t_count = 0;
    for (TsParameter *t_param = p_params; t_param != nullptr; t_param = t_param->getnext())
        t_count++;
    TsAutoStringRef t_list;
    if (!TsStringCreateMutable(0, t_list.Out()))
        return false;
    for (uindex_t i = 0; i < t_count; i++)
        if (!TsStringAppendFormat(t_list, i == 0 ? "pPending%u" : ",pPending%u", unsigned(i + 1)))
            return false;
    TsAutoStringRef t_script;
    if (!TsStringFormat(t_script.Out(), "on message %@\n%@ %@\nend message\n", static_cast<TsStringRef>(t_list),
                        TsNameGetString(p_name), static_cast<TsStringRef>(t_list)))
        return false;
    TsHandlerlist *t_list_of_handlers = new TsHandlerlist;
    if (t_list_of_handlers == nullptr)
        return false;
    Tserrorlock++;
    bool t_parsed = t_list_of_handlers->parse(this, t_script);
    Tserrorlock--;
    TsHandler *t_handler = nullptr;
    Exec_stat t_stat = ES_ERROR;
    if (t_parsed && t_list_of_handlers->findhandler(HT_MESSAGE, TsNAME("message"), t_handler) == ES_NORMAL)
    {
        TsObject *t_old_target = Tstargetptr;
        Tstargetptr = this;
        bool t_old_lock = Tslockerrors;
        Tslockerrors = true;
        TsExecContext t_ctxt(this, t_list_of_handlers, t_handler);
        t_ctxt.SetExecStat(ES_NORMAL);
        t_stat = t_handler->exec(t_ctxt, p_params);
        Tslockerrors = t_old_lock;
        Tstargetptr = t_old_target;
    }
    delete t_list_of_handlers;
    if (t_stat != ES_NORMAL)
    {
        Tseerror->clear();
        return false;
    }
    return true;
}

// The text of argument [p_param] (empty when absent or not text).
static void TsObjectParamText(TsParameter *p_param, TsStringRef &r_text)
{
    TsValueRef t_value = p_param != nullptr ? p_param->getvalueref_argument() : nullptr;
    if (t_value != nullptr && TsValueGetTypeCode(t_value) == kTsValueTypeCodeString)
        r_text = TsValueRetain(static_cast<TsStringRef>(t_value));
    else
        r_text = TsValueRetain(kTsEmptyString);
}

void TsObject::timer(TsNameRef p_name, TsParameter *p_params)
{
    if (TsNameIsEqualToCString(p_name, "idle", kTsUnicodeCompareOptionCaseless))
    {
        if (m_open_count == 0 || (m_handler_bits & kTsHandlerBitIdle) == 0 || TsObjectGetTool(this) != kTsToolBrowse)
            return;
        // Without a handle nothing could tell whether the handler deleted
        // the object: when memory allows none, idle is not sent this time
        // and the timer is set again.
        TsObjectHandle *t_handle = gethandle();
        if (t_handle == nullptr)
        {
            if (Tsscripthooks.schedule_idle != nullptr)
                Tsscripthooks.schedule_idle(this);
            return;
        }
        Exec_stat t_stat = message(p_name, p_params, true, true, false);
        bool t_alive = t_handle->Exists();
        t_handle->Release();
        if (!t_alive)
            return;
        if (t_stat == ES_ERROR)
            senderror();
        else if (Tsscripthooks.schedule_idle != nullptr)
            Tsscripthooks.schedule_idle(this);
        return;
    }

    TsHandler::gotpass = false;
    // A message that could not be followed through its handler (memory
    // allows no handle) is not sent.
    TsObjectHandle *t_handle = gethandle();
    if (t_handle == nullptr)
        return;
    Exec_stat t_stat = message(p_name, p_params, true, true, false);
    bool t_alive = t_handle->Exists();
    t_handle->Release();
    if (!t_alive)
        return;
    bool t_error_dialog = TsNameIsEqualToCString(p_name, "errorDialog", kTsUnicodeCompareOptionCaseless);
    if (t_stat == ES_ERROR)
    {
        if (!t_error_dialog)
            senderror();
        return;
    }
    // With windows an error report no handler took would show nowhere: it
    // goes to the standard error stream, as in a run without a user
    // interface (which wrote it as the error ended its message).
    if (t_error_dialog && !Tsnoui && (t_stat == ES_NOT_HANDLED || t_stat == ES_PASS))
    {
        TsParameter *t_second = p_params != nullptr ? p_params->getnext() : nullptr;
        TsAutoStringRef t_exec, t_parse;
        TsObjectParamText(p_params, t_exec.Out());
        TsObjectParamText(t_second, t_parse.Out());
        TsObjectReportErrorDialog(this, t_exec, t_parse);
    }
    if (t_stat == ES_NOT_HANDLED && !TsHandler::gotpass)
    {
        TsHandler *t_own = findhandler(HT_MESSAGE, p_name);
        if (t_own != nullptr && t_own->isprivate())
            return;
        domess(p_name, p_params);
    }
}

void TsObject::help()
{
    message(TsNAME("help"), nullptr, true, false, false);
    Tscurtool = Tsoldtool;
    // (The stack's cursor is reset here once stacks keep cursors.)
}

// [SECTION] Watcher and error reports

void TsObject::sendmessage(Handler_type p_type, TsNameRef p_name, bool p_handled)
{
    static const char *const kTypeNames[] = {"undefined", "message", "function", "getprop",
                                             "setprop",   "before",  "after",    "private"};
    Tsmessagemessages = false;
    TsValueRef t_saved = nullptr;
    if (Tsresult != nullptr)
        Tsresult->copyasvalueref(t_saved);
    TsAutoStringRef t_type;
    if (TsStringCreateWithCString(kTypeNames[p_type < 8 ? p_type : 0], t_type.Out()))
        message_with_valueref_args(TsNAME(p_handled ? "messageHandled" : "messageNotHandled"), t_type,
                                   TsNameGetString(p_name));
    if (Tsresult != nullptr && t_saved != nullptr)
        Tsresult->setvalueref(t_saved);
    TsValueRelease(t_saved);
    Tsmessagemessages = true;
}

void TsObject::senderror()
{
    TsAutoStringRef t_parse_text;
    if (!Tsperror->isempty())
    {
        TsObject *t_object = Tserrorptr != nullptr ? Tserrorptr : this;
        TsValueRef t_long_id = nullptr;
        if (t_object->names(kTsPropertyLongId, t_long_id))
            Tsperror->add(kTsParseErrorObject, 0, 0, t_long_id);
        TsValueRelease(t_long_id);
        Tsperror->copyasstringref(t_parse_text.Out());
        Tsperror->clear();
    }
    if (Tserrorptr == nullptr)
        Tserrorptr = this;
    TsAutoStringRef t_exec_text;
    Tseerror->copyasstringref(t_exec_text.Out());
    TsObjectErrorReportPosted();
    TsObject *t_to = Tserrorlockptr != nullptr ? Tserrorlockptr : Tserrorptr;
    if (Tsscripthooks.delay_message != nullptr)
        Tsscripthooks.delay_message(t_to, TsNAME("errorDialog"),
                               t_exec_text != nullptr ? static_cast<TsStringRef>(t_exec_text) : kTsEmptyString,
                               t_parse_text != nullptr ? static_cast<TsStringRef>(t_parse_text) : kTsEmptyString);
    Tseerror->clear();
    Tserrorptr = nullptr;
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
        TsObject *t_old_target = Tstargetptr;
        Tstargetptr = this;
        bool t_old_lock = Tslockerrors;
        Tslockerrors = true;
        TsExecContext t_ctxt(this, t_list, t_handler);
        t_ctxt.SetExecStat(ES_NORMAL);
        t_stat = t_handler->exec(t_ctxt, nullptr);
        Tslockerrors = t_old_lock;
        Tstargetptr = t_old_target;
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
        TsObject *t_old_target = Tstargetptr;
        bool t_old_lock = Tslockerrors;
        Tstargetptr = this;
        ctxt.SetObject(this);
        ctxt.SetHandlerList(t_list);
        ctxt.SetHandler(t_handler);
        Tslockerrors = true;
        Exec_stat t_stat = t_handler->exec(ctxt, nullptr);
        Tslockerrors = t_old_lock;
        Tstargetptr = t_old_target;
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
