// The Scripting module: secure-mode and argument checks around the system
// layer's alternate languages and program-to-program events, and the hand-off
// of what the system layer answers into the result and "it".

#include "exec/exec_scripting.h"

#include "foundation/foundation-array.h"
#include "script/error_codes.h"
#include "script/securemode_checks.h"
#include "script/variable.h"
#include "system/system.h"
#include "system/system_desktop.h"

// An event type names the event class and the event id, four characters each.
static constexpr uindex_t kTsScriptingEventTypeLength = 8;

// Gives a string the caller owns. Refusal by secure mode is not an error here: the caller gets an
// empty string and execution goes on, whereas TsScriptingExecDoAsAlternateLanguage raises
// ES_ERROR.
void TsScriptingEvalAlternateLanguages(TsExecContext &ctxt, TsStringRef &r_languages)
{
    if (!TsSecureModeCanAccessDoAlternate())
    {
        r_languages = TsValueRetain(kTsEmptyString);
        return;
    }
    TsListRef t_list = nullptr;
    if (!TsS_alternatelanguages(t_list) || !TsListCopyAsStringAndRelease(t_list, r_languages))
    {
        if (t_list != nullptr)
            TsValueRelease(t_list);
        // On failure the out value is null, not empty, so a caller must check the error state
        // before using it.
        r_languages = nullptr;
        ctxt.SetExecStat(ES_ERROR);
    }
}

void TsScriptingExecDoAsAlternateLanguage(TsExecContext &ctxt, TsStringRef p_script, TsStringRef p_language)
{
    if (!TsSecureModeCheckDoAlternate(ctxt.GetLine(), ctxt.GetColumn()))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    TsS_doalternatelanguage(p_script, p_language);
    TsScriptResultSetFromSystem();
}

// The event type is optional: null skips the length test and is sent as an empty string. One that
// is given must have exactly eight characters, so "miscdosc" (class misc, id dosc) passes, while
// "misc" or a non-null empty string throws. The test comes before the secure-mode check, so a
// malformed type gives the same error in either mode.
void TsScriptingExecSendToProgram(TsExecContext &ctxt, TsStringRef p_message, TsStringRef p_program,
                                  TsStringRef p_event_type, bool p_wait_for_reply)
{
    if (p_event_type != nullptr && TsStringGetLength(p_event_type) != kTsScriptingEventTypeLength)
    {
        ctxt.LegacyThrow(kTsExecErrorSendMessage);
        return;
    }
    if (!TsSecureModeCheckProcess(ctxt.GetLine(), ctxt.GetColumn()))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    TsS_send(p_message, p_program, p_event_type != nullptr ? p_event_type : kTsEmptyString, p_wait_for_reply);
    TsScriptResultSetFromSystem();
}

void TsScriptingExecReply(TsExecContext &ctxt, TsStringRef p_reply, TsStringRef p_keyword)
{
    // The last argument marks an ordinary reply; TsScriptingExecReplyError passes true there, with
    // an empty keyword.
    TsS_reply(p_reply, p_keyword != nullptr ? p_keyword : kTsEmptyString, false);
    TsScriptResultSetFromSystem();
}

void TsScriptingExecReplyError(TsExecContext &ctxt, TsStringRef p_message)
{
    TsS_reply(p_message, kTsEmptyString, true);
    TsScriptResultSetFromSystem();
}

void TsScriptingExecRequestAppleEvent(TsExecContext &ctxt, uint16_t p_item, TsStringRef p_keyword)
{
    TsAutoStringRef t_answer;
    TsS_request_ae(p_keyword != nullptr ? p_keyword : kTsEmptyString, p_item, t_answer.Out());
    TsScriptResultSetFromSystem();
    // A null answer becomes an empty string, so "it" does not keep an older value.
    ctxt.SetItToValue(t_answer.Get() != nullptr ? static_cast<TsValueRef>(t_answer.Get()) : static_cast<TsValueRef>(kTsEmptyString));
}

void TsScriptingExecRequestFromProgram(TsExecContext &ctxt, TsStringRef p_item, TsStringRef p_program)
{
    TsAutoStringRef t_answer;
    bool t_sent = TsS_request_program(p_item, p_program, t_answer.Out());
    // Set before the outcome is tested, so that a failed request updates the result too. "It" is
    // then left alone, as only the success path reaches SetItToValue.
    TsScriptResultSetFromSystem();
    if (!t_sent)
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    ctxt.SetItToValue(t_answer.Get() != nullptr ? static_cast<TsValueRef>(t_answer.Get()) : static_cast<TsValueRef>(kTsEmptyString));
}
