// The Engine module's messages: send and call of a message string (its name
// and parameters cut from one text), messages queued for later, dispatch of
// a name with bound parameters, cancelling queued messages, the locks on
// messages and error dialogs, and the front and back scripts every message
// passes.

#include "exec/engine.h"

#include "objects/object.h"
#include "script/control.h"
#include "script/error_codes.h"
#include "script/errors.h"
#include "script/globals.h"
#include "script/handler.h"
#include "script/handlerlist.h"
#include "script/inserted_scripts.h"
#include "script/parameter.h"
#include "startup/uidc.h"
#include "system/system.h"

// [SECTION] The execution-context stack

namespace
{

// Records [ctxt] among the running contexts while a message or text runs
// from it; beyond the limit it runs unrecorded.
class TsEngineContextPush
{
public:
    explicit TsEngineContextPush(TsExecContext &ctxt) : m_pushed(Tsnexecutioncontexts < kTsExecutionContextLimit)
    {
        if (m_pushed)
            Tsexecutioncontexts[Tsnexecutioncontexts++] = &ctxt;
    }
    ~TsEngineContextPush()
    {
        if (m_pushed)
            Tsnexecutioncontexts--;
    }
    TsEngineContextPush(const TsEngineContextPush &) = delete;
    TsEngineContextPush &operator=(const TsEngineContextPush &) = delete;

private:
    bool m_pushed;
};

// White space ends a message name: the POSIX space class of the ASCII
// characters (characters above 127 are letters of the name here).
bool TsEngineIsMessageSpace(unichar_t p_char)
{
    return p_char == ' ' || (p_char >= '\t' && p_char <= '\r');
}

// Appends to the chain [x_first] .. [x_last] a parameter for the piece
// [p_range] of [p_text]: its value when it evaluates as one expression in
// the running scope, else its own text. False when memory allows no
// parameter: the pieces after it must not take its place.
bool TsEngineAddPiece(TsExecContext &ctxt, TsStringRef p_text, TsRange p_range, TsParameter *&x_first,
                      TsParameter *&x_last)
{
    TsAutoStringRef t_piece;
    if (!TsStringCopySubstring(p_text, p_range, t_piece.Out()))
        return false;
    TsParameter *t_param = new TsParameter;
    if (t_param == nullptr)
        return false;
    TsExecValue t_value = {};
    t_value.type = kTsExecValueTypeNone;
    bool t_evaluated = false;
    if (ctxt.GetHandler() != nullptr)
        t_evaluated = ctxt.GetHandler()->eval_ctxt(ctxt, t_piece, t_value);
    else if (ctxt.GetHandlerList() != nullptr)
    {
        TsValueRef t_result = nullptr;
        t_evaluated = ctxt.GetHandlerList()->eval(ctxt, t_piece, t_result);
        if (t_evaluated)
        {
            t_value.valueref_value = t_result;
            t_value.type = kTsExecValueTypeValueRef;
        }
    }
    if (t_evaluated && !ctxt.HasError())
        t_param->give_exec_argument(t_value);
    else
    {
        TsExecTypeRelease(t_value);
        t_param->setvalueref_argument(t_piece);
    }
    ctxt.SetExecStat(ES_NORMAL);
    if (x_last == nullptr)
        x_first = t_param;
    else
        x_last->setnext(t_param);
    x_last = t_param;
    return true;
}

} // namespace

// [SECTION] Message strings

bool TsEngineSplitScriptIntoMessageAndParameters(TsExecContext &ctxt, TsStringRef p_script, TsNameRef &r_name,
                                                 TsParameter *&r_params)
{
    r_name = nullptr;
    r_params = nullptr;
    uindex_t t_length = TsStringGetLength(p_script);
    uindex_t t_space = 0;
    while (t_space < t_length && !TsEngineIsMessageSpace(TsStringGetCharAtIndex(p_script, t_space)))
        t_space++;

    TsAutoStringRef t_name_text;
    if (!TsStringCopySubstring(p_script, TsRangeMake(0, t_space), t_name_text.Out()) ||
        !TsNameCreate(t_name_text, r_name))
    {
        r_name = TsValueRetain(kTsEmptyName);
        return false;
    }
    if (t_space >= t_length)
        return true;

    // Evaluation errors of the pieces are not errors of the send.
    Tserrorlock++;
    TsParameter *t_last = nullptr;
    bool t_made = true;
    uindex_t t_start = t_space + 1;
    while (t_start < t_length)
    {
        uindex_t t_end = t_start;
        bool t_quoted = false;
        while (t_end < t_length)
        {
            unichar_t t_char = TsStringGetCharAtIndex(p_script, t_end);
            if (t_char == '"')
                t_quoted = !t_quoted;
            else if (t_char == ',' && !t_quoted)
                break;
            t_end++;
        }
        // A quote that never closes takes its piece with it.
        if (t_quoted)
            break;
        if (!TsEngineAddPiece(ctxt, p_script, TsRangeMake(t_start, t_end - t_start), r_params, t_last))
        {
            t_made = false;
            break;
        }
        t_start = t_end + 1;
    }
    Tserrorlock--;
    return t_made;
}

void TsEngineFreeParameters(TsParameter *p_params)
{
    while (p_params != nullptr)
    {
        TsParameter *t_next = p_params->getnext();
        delete p_params;
        p_params = t_next;
    }
}

// [SECTION] Send and call

void TsEngineExecSend(TsExecContext &ctxt, TsStringRef p_script, TsObject *p_target)
{
    TsEngineSendOrCall(ctxt, p_script, p_target, true);
}

void TsEngineExecCall(TsExecContext &ctxt, TsStringRef p_script, TsObject *p_target)
{
    TsEngineSendOrCall(ctxt, p_script, p_target, false);
}

void TsEngineSendOrCall(TsExecContext &ctxt, TsStringRef p_script, TsObject *p_target, bool p_is_send)
{
    TsObject *t_receiver = p_target != nullptr ? p_target : ctxt.GetObject();
    if (t_receiver == nullptr)
    {
        ctxt.LegacyThrow(kTsExecErrorSendTarget);
        return;
    }
    TsNameRef t_name = nullptr;
    TsParameter *t_params = nullptr;
    // A message that cannot carry all its parameters is not sent.
    if (!TsEngineSplitScriptIntoMessageAndParameters(ctxt, p_script, t_name, t_params))
    {
        TsEngineFreeParameters(t_params);
        ctxt.LegacyThrow(kTsExecErrorSendMessage, t_name);
        TsValueRelease(t_name);
        return;
    }

    // A message a script sends goes even while messages are locked.
    bool t_old_lock = Tslockmessages;
    Tslockmessages = false;
    {
        TsEngineContextPush t_push(ctxt);
        Exec_stat t_stat = t_receiver->message(t_name, t_params, p_is_send, true, false);
        if (t_stat == ES_ERROR)
            ctxt.LegacyThrow(kTsExecErrorSendMessage, t_name);
        else if (t_stat == ES_NOT_HANDLED)
        {
            TsHandler *t_own = t_receiver->findhandler(HT_MESSAGE, t_name);
            if (t_own != nullptr && t_own->isprivate())
                ctxt.LegacyThrow(kTsExecErrorSendMessage, t_name);
            // No handler took it: the name runs as a command with the
            // parameters' values as its arguments.
            else if (!t_receiver->domess(t_name, t_params))
                ctxt.LegacyThrow(kTsExecErrorCommandHandler, t_name);
        }
    }
    TsEngineFreeParameters(t_params);
    Tslockmessages = t_old_lock;
    TsValueRelease(t_name);
}

// [SECTION] Messages for later

void TsEngineExecSendInTime(TsExecContext &ctxt, TsStringRef p_script, TsObject *p_target, double p_delay,
                            uint16_t p_units)
{
    TsNameRef t_name = nullptr;
    TsParameter *t_params = nullptr;
    // A message that cannot carry all its parameters is refused as the
    // queue refuses one.
    bool t_made = TsEngineSplitScriptIntoMessageAndParameters(ctxt, p_script, t_name, t_params);
    double t_seconds = p_units == kTsEngineTimeUnitTicks          ? p_delay / 60.0
                       : p_units == kTsEngineTimeUnitMilliseconds ? p_delay / 1000.0
                                                                  : p_delay;
    // A delay that is no number falls due at once.
    if (t_seconds != t_seconds)
        t_seconds = 0.0;
    TsObject *t_receiver = p_target != nullptr ? p_target : ctxt.GetObject();
    if (!t_made || t_receiver == nullptr || Tsscreen == nullptr ||
        !Tsscreen->addusermessage(t_receiver, t_name, TsS_time() + t_seconds, t_params))
    {
        TsEngineFreeParameters(t_params);
        ctxt.LegacyThrow(kTsExecErrorSendInTimeQueue, t_name);
    }
    TsValueRelease(t_name);
}

void TsEngineExecCancelMessage(TsExecContext &ctxt, int32_t p_id)
{
    if (p_id == 0 || Tsscreen == nullptr)
        return;
    Tsscreen->cancelmessageid(uint32_t(p_id));
}

// [SECTION] Dispatch

void TsEngineExecDispatch(TsExecContext &ctxt, int p_type, TsNameRef p_message, TsObject *p_target,
                          TsParameter *p_params)
{
    if (Tsscripthooks.abort_key != nullptr && Tsscripthooks.abort_key())
    {
        ctxt.LegacyThrow(kTsExecErrorCallAbort);
        return;
    }
    TsObject *t_receiver = p_target != nullptr ? p_target : ctxt.GetObject();
    if (t_receiver == nullptr)
    {
        ctxt.LegacyThrow(kTsExecErrorDispatchTarget);
        return;
    }
    Handler_type t_type = p_type == HT_FUNCTION ? HT_FUNCTION : HT_MESSAGE;

    TsObject *t_old_default = Tsdefaultstackptr;
    TsObject *t_old_target = Tstargetptr;
    bool t_old_lock = Tslockmessages;
    TsExecContext *t_old_ecptr = TsECptr;
    TsObject *t_stack = t_receiver->getstack();
    Tsdefaultstackptr = t_stack;
    Tstargetptr = t_receiver;
    Tslockmessages = false;
    TsECptr = &ctxt;
    Exec_stat t_stat;
    {
        TsEngineContextPush t_push(ctxt);
        t_stat = TsU_dofrontscripts(t_type, p_message, p_params);
        bool t_old_dynamic = Tsdynamicpath;
        if (Tsdynamiccard != nullptr)
            Tsdynamicpath = true;
        if (t_stat == ES_PASS || t_stat == ES_NOT_HANDLED)
        {
            Exec_stat t_handled = t_receiver->handle(t_type, p_message, p_params, t_receiver);
            // A pass in front that nothing behind took stays a pass.
            t_stat = (t_stat == ES_PASS && t_handled == ES_NOT_HANDLED) ? ES_PASS : t_handled;
        }
        Tsdynamicpath = t_old_dynamic;
    }
    // A handler that moved the default stack elsewhere keeps its change.
    if (Tsdefaultstackptr == t_stack)
        Tsdefaultstackptr = t_old_default;
    Tstargetptr = t_old_target;
    TsECptr = t_old_ecptr;
    Tslockmessages = t_old_lock;

    const char *t_outcome = "";
    if (t_stat == ES_NORMAL || t_stat == ES_EXIT_HANDLER)
        t_outcome = "handled";
    else if (t_stat == ES_PASS)
        t_outcome = "passed";
    else if (t_stat == ES_NOT_HANDLED || t_stat == ES_NOT_FOUND)
        t_outcome = "unhandled";
    TsAutoStringRef t_it;
    if (TsStringCreateWithCString(t_outcome, t_it.Out()))
        ctxt.SetItToValue(t_it);
    if (t_stat == ES_ERROR)
        ctxt.LegacyThrow(kTsExecErrorDispatchHandler, p_message);
}

// [SECTION] Inserted scripts

void TsEngineExecInsertScriptOfObjectInto(TsExecContext &ctxt, TsObject *p_object, bool p_front)
{
    if (p_object == nullptr || !p_object->parsescript(true, false))
    {
        ctxt.LegacyThrow(kTsExecErrorInsertObject);
        return;
    }
    if (!TsU_insertscript(p_front ? Tsfrontscripts : Tsbackscripts, p_object))
        ctxt.SetExecStat(ES_ERROR);
}

void TsEngineExecRemoveScriptOfObjectFrom(TsExecContext &ctxt, TsObject *p_object, bool p_front)
{
    if (p_object != nullptr)
        TsU_removescript(p_front ? Tsfrontscripts : Tsbackscripts, p_object);
}

void TsEngineExecRemoveAllScriptsFrom(TsExecContext &ctxt, bool p_front)
{
    TsObjectList *t_list = p_front ? Tsfrontscripts : Tsbackscripts;
    if (t_list == nullptr)
        return;
    TsObjectList *t_entry = t_list;
    do
    {
        t_entry->removed = 1;
        t_entry = t_entry->next;
    } while (t_entry != t_list);
}

// [SECTION] Locks

void TsEngineExecLockMessages(TsExecContext &ctxt)
{
    Tslockmessages = true;
}

void TsEngineExecUnlockMessages(TsExecContext &ctxt)
{
    Tslockmessages = false;
}

void TsEngineExecLockErrors(TsExecContext &ctxt)
{
    Tslockerrors = true;
    Tserrorlockptr = ctxt.GetObject();
}

void TsEngineExecUnlockErrors(TsExecContext &ctxt)
{
    Tslockerrors = false;
}
