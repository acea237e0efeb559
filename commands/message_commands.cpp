// The message commands: send and call deliver a message string to an object
// now or later (or to another program), dispatch delivers a name with bound
// parameters and reports whether it was handled, insert script puts an
// object's script in front of or behind every message path and remove takes
// it out again (or takes a background group off a card), and cancel drops a
// queued message.

#include "commands/commands.h"
#include "commands/command_parse.h"

#include "exec/engine.h"
#include "exec/exec_printing.h"
#include "exec/exec_scripting.h"
#include "functions/chunk.h"
#include "interface/exec_interface_objects.h"
#include "objects/object.h"
#include "script/control.h"
#include "script/errors.h"
#include "script/exec_context.h"
#include "script/expression.h"
#include "script/globals.h"
#include "script/handler.h"
#include "script/keyword_codes.h"
#include "script/keywords.h"
#include "script/parameter.h"
#include "script/statement_codes.h"
#include "script/tokenizer.h"

namespace
{
using TsCommandParse::Fail;
using TsCommandParse::SkipWord;

// The insert sub-table's places.
enum : uint16_t
{
    // Both values are the row codes that insert_table carries, so a row found there can be
    // compared with them directly. The insert and remove commands share them.
    kInsertBack = kTsInsertWordBack,
    kInsertFront = kTsInsertWordFront,
};

// Reads "to", "of", "on", "rel" or "relative", the words that introduce a
// target.
bool SkipTargetWord(TsScriptPoint &sp)
{
    // The two token types are tried one after the other, because the words are filed under
    // different types in factor_table. Dispatch and move test kTokenTypeTo by themselves and so do
    // not take "of".
    return sp.skip_token(factor_table, kTokenTypeTo) == kParseStatusNormal ||
           sp.skip_token(factor_table, kTokenTypeOf) == kParseStatusNormal;
}

// The object [p_chunk] names; [p_error] when it names none.
bool ResolveTarget(TsExecContext &ctxt, TsChunk *p_chunk, Exec_errors p_error, TsObject *&r_object)
{
    // Cleared first, so a caller sees null and not an old pointer when there is no chunk or the
    // lookup fails.
    r_object = nullptr;
    // No chunk is a success with a null object, which send, call and dispatch pass on to mean the
    // running object. A caller that needs a real object must make sure its chunk was parsed.
    if (p_chunk == nullptr)
        return true;
    uint32_t t_part = 0;
    // A lookup that succeeds but yields no object counts as a failure too, so with a chunk given,
    // a true result means r_object is set.
    if (!p_chunk->getobj(ctxt, r_object, t_part, true) || r_object == nullptr)
    {
        // The caller picks the error code and has only to return when this function gives false.
        ctxt.LegacyThrow(p_error);
        return false;
    }
    return true;
}

// "send" and "call": message [to object [in delay [unit]]], and send's
// message to (program | application | process) program [with event type]
// [without [reply] [waiting]].
class TsMessage : public TsStatement
{
public:
    // The flag matters only at the end of exec_ctxt, where the message is delivered at once;
    // parsing is the same for both commands.
    explicit TsMessage(bool p_send) : m_send(p_send) {}
    ~TsMessage() override
    {
        // Operands that were not parsed are still null, and deleting null does nothing, so a
        // statement whose parse stopped halfway can be destroyed as well.
        delete m_message;
        delete m_event_type;
        delete m_target;
        delete m_program_or_delay;
    }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        if (sp.parseexp(false, true, m_message) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorSendMessage);
        // Without a target the message goes to the object whose script runs.
        if (!SkipTargetWord(sp))
            return kParseStatusNormal;

        // These words have to be tested before the chunk is parsed, since they select a form whose
        // target is an expression and not an object.
        if (SkipWord(sp, "program") || SkipWord(sp, "application") || SkipWord(sp, "process"))
        {
            // Tells exec_ctxt that m_program_or_delay holds the program and not a delay.
            m_program = true;
            if (sp.parseexp(false, true, m_program_or_delay) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorSendTarget);
            TsScriptPoint t_before_with(sp);
            if (SkipWord(sp, "with"))
            {
                // "with reply" is accepted and changes nothing.
                if (!SkipWord(sp, "reply") && sp.parseexp(false, true, m_event_type) != kParseStatusNormal)
                    return Fail(sp, kTsParseErrorSendEventType);
            }
            // The word "without" clears the reply flag by itself; "reply" and "waiting" after it
            // are both optional and are just read past.
            if (sp.skip_token(sugar_table, kTokenTypePreposition, kPrepositionTypeWithout) == kParseStatusNormal)
            {
                SkipWord(sp, "reply");
                SkipWord(sp, "waiting");
                m_reply = false;
            }
            // The program form ends here, so m_target stays null and no delay is read.
            return kParseStatusNormal;
        }

        m_target = new TsChunk(false);
        if (m_target == nullptr || m_target->parse(sp, false) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorSendTarget);
        // The delay goes into the member that the program form uses for its program. It stays null
        // when no delay is written, and exec_ctxt takes that as an order to deliver at once.
        return gettime(sp, m_program_or_delay, m_units);
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        // This has to come before the test for a delay, because m_program_or_delay is set in this
        // form too and would otherwise be evaluated as a number.
        if (m_program)
        {
            TsAutoStringRef t_message, t_program, t_event_type;
            // The operands are evaluated in this order and the first failure stops the rest, so
            // nothing is sent unless they all have values. A missing event type is allowed and
            // stays null.
            if (!ctxt.EvalExprAsStringRef(m_message, kTsExecErrorSendMessage, t_message.Out()) ||
                !ctxt.EvalExprAsStringRef(m_program_or_delay, kTsExecErrorSendProgram, t_program.Out()) ||
                !ctxt.EvalOptionalExprAsNullableStringRef(m_event_type, kTsExecErrorSendMessage, t_event_type.Out()))
                return;
            TsScriptingExecSendToProgram(ctxt, t_message, t_program, t_event_type, m_reply);
            return;
        }
        TsAutoStringRef t_message;
        if (!ctxt.EvalExprAsStringRef(m_message, kTsExecErrorSendMessage, t_message.Out()))
            return;
        TsObject *t_target = nullptr;
        // Without a target this succeeds and leaves t_target null, which the engine calls below
        // receive as it is.
        if (!ResolveTarget(ctxt, m_target, kTsExecErrorSendTarget, t_target))
            return;
        // A delay decides the path before m_send is looked at: the message is handed over with its
        // delay and unit, and the statement ends without delivering it here.
        if (m_program_or_delay != nullptr)
        {
            double t_delay = 0.0;
            if (!ctxt.EvalExprAsDouble(m_program_or_delay, kTsExecErrorSendDelay, t_delay))
                return;
            TsEngineExecSendInTime(ctxt, t_message, t_target, t_delay, m_units);
            return;
        }
        // Set after the operands have been evaluated, so the position in the context is that of
        // this statement when the message's own script starts to run.
        ctxt.SetLineAndColumn(m_line, m_column);
        if (m_send)
            TsEngineExecSend(ctxt, t_message, t_target);
        else
            TsEngineExecCall(ctxt, t_message, t_target);
    }

private:
    TsExpression *m_message = nullptr;
    TsExpression *m_event_type = nullptr;       // send to program "with"
    TsChunk *m_target = nullptr;                // none: the running object
    TsExpression *m_program_or_delay = nullptr; // the program, else the delay
    // Read only together with a delay. It goes to gettime with ticks as its starting value.
    uint16_t m_units = kTsEngineTimeUnitTicks;
    bool m_program = false;
    bool m_reply = true;
    // It has no default here because the constructor always sets it: true for send, false for
    // call.
    bool m_send;
};

// "dispatch" [function | command | on] message [to object] [with
// parameter, ...].
class TsDispatchCmd : public TsStatement
{
public:
    ~TsDispatchCmd() override
    {
        delete m_message;
        delete m_target;
        // The parameters form a linked chain, so they are released through the engine's function
        // for a whole chain and not with a single delete.
        TsEngineFreeParameters(m_params);
    }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        // Only "function" changes the kind of handler looked for. "command", "on" or no word at
        // all leave m_function false, and exec_ctxt then dispatches with HT_MESSAGE.
        if (SkipWord(sp, "function"))
            m_function = true;
        else if (!SkipWord(sp, "command"))
            SkipWord(sp, "on");
        if (sp.parseexp(false, true, m_message) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorDispatchMessage);
        if (sp.skip_token(factor_table, kTokenTypeTo) == kParseStatusNormal)
        {
            m_target = new TsChunk(false);
            if (m_target == nullptr || m_target->parse(sp, false) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorDispatchTarget);
        }
        // Parameters are read only after "with"; otherwise m_params stays null and the loops over
        // the chain do nothing.
        if (SkipWord(sp, "with") && getparams(sp, m_params) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorDispatchParameters);
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        TsAutoNameRef t_message;
        // The message is wanted as a name and not as a string to be run, so parameters cannot be
        // written inside it; they come from the "with" list.
        if (!ctxt.EvalExprAsNameRef(m_message, kTsExecErrorDispatchMessage, t_message.Out()))
            return;
        TsObject *t_target = nullptr;
        if (!ResolveTarget(ctxt, m_target, kTsExecErrorDispatchTarget, t_target))
            return;
        // Containers go by reference, so that the handler can change them;
        // anything else by value.
        for (TsParameter *t_param = m_params; t_param != nullptr; t_param = t_param->getnext())
        {
            // The container is tried first, and an expression that is not one falls through to
            // evaluation by value. Swapping the two would pass a variable by value and lose the
            // handler's changes to it.
            TsContainer *t_container = nullptr;
            if (t_param->evalcontainer(ctxt, t_container))
                t_param->set_argument_container(t_container);
            else
            {
                // Empties whatever the parameter still holds before a fresh value is put in.
                t_param->clear_argument();
                TsExecValue t_value = {};
                t_value.type = kTsExecValueTypeNone;
                if (!ctxt.TryToEvaluateParameter(t_param, m_line, m_column, kTsExecErrorCommandArgument, t_value))
                {
                    // Parameters earlier in the chain may already hold values or containers, so
                    // the whole chain is emptied before leaving, not just the one that failed.
                    ClearArguments();
                    return;
                }
                t_param->give_exec_argument(t_value);
            }
            // Puts the status back to normal after each parameter, so that a container attempt
            // that did not succeed is not taken for a failure of the dispatch.
            ctxt.SetExecStat(ES_NORMAL);
        }
        ctxt.SetLineAndColumn(m_line, m_column);
        TsEngineExecDispatch(ctxt, m_function ? HT_FUNCTION : HT_MESSAGE, t_message, t_target, m_params);
        // The chain belongs to the statement and lives on to its next execution, so arguments from
        // this run must not stay in it.
        ClearArguments();
    }

private:
    // Walks the whole chain whether or not each parameter was filled, which lets the failure path
    // in exec_ctxt use it halfway through.
    void ClearArguments()
    {
        for (TsParameter *t_param = m_params; t_param != nullptr; t_param = t_param->getnext())
            t_param->clear_argument();
    }

    TsExpression *m_message = nullptr;
    TsChunk *m_target = nullptr;     // none: the running object
    TsParameter *m_params = nullptr; // owned chain
    bool m_function = false;
};

// "insert" [the] script of object (into | onto) (front | back).
class TsInsert : public TsStatement
{
public:
    ~TsInsert() override { delete m_object; }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        // The article is optional, so the result is ignored.
        sp.skip_token(factor_table, kTokenTypeThe);
        // Both words are required here, whereas remove lets "of" be left out.
        if (!SkipWord(sp, "script") || sp.skip_token(factor_table, kTokenTypeOf) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorInsertScriptOf);
        m_object = new TsChunk(false);
        if (m_object == nullptr || m_object->parse(sp, false) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorInsertObject);
        if (sp.skip_token(factor_table, kTokenTypePreposition, kPrepositionTypeInto) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorInsertInto);
        Char_class t_type;
        const LT *t_row = nullptr;
        // next reads the word and lookup then searches insert_table for that same token, so the
        // two calls must stay in this order.
        if (sp.next(t_type) != kParseStatusNormal || sp.lookup(insert_table, t_row) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorInsertPlace);
        // The table row is already known to be valid; a row with any code but the front one means
        // the back.
        m_front = t_row->code == kInsertFront;
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        TsObject *t_object = nullptr;
        // A successful parse always leaves m_object set, so t_object is not null once this returns
        // true.
        if (!ResolveTarget(ctxt, m_object, kTsExecErrorInsertObject, t_object))
            return;
        TsEngineExecInsertScriptOfObjectInto(ctxt, t_object, m_front);
    }

private:
    TsChunk *m_object = nullptr;
    bool m_front = false;
};

// "remove" [the] script [of] object from (front | back), "remove" [the]
// all scripts from (front | back), and "remove" group from card.
class TsRemove : public TsStatement
{
public:
    ~TsRemove() override
    {
        delete m_object;
        delete m_card;
    }

    Parse_status parse(TsScriptPoint &sp) override
    {
        // The word after the optional "the" chooses the form: "script", "all", or else the
        // beginning of a group. Each form sets its own flag, and the group form sets none.
        initpoint(sp);
        sp.skip_token(factor_table, kTokenTypeThe);
        if (SkipWord(sp, "script"))
        {
            m_script = true;
            sp.skip_token(factor_table, kTokenTypeOf);
            m_object = new TsChunk(false);
            if (m_object == nullptr || m_object->parse(sp, false) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorRemove);
            return ParsePlace(sp);
        }
        if (SkipWord(sp, "all"))
        {
            // The word after "all" ("scripts") is taken as it stands.
            Char_class t_type;
            if (sp.next(t_type) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorRemove);
            m_all = true;
            // m_object stays null in this form, and exec_ctxt relies on m_all to avoid using it.
            return ParsePlace(sp);
        }
        m_object = new TsChunk(false);
        if (m_object == nullptr || m_object->parse(sp, false) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorRemove);
        while (sp.skip_token(factor_table, kTokenTypeFrom) == kParseStatusNormal)
        {
        }
        m_card = new TsChunk(false);
        if (m_card == nullptr || m_card->parse(sp, false) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorRemove);
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        // Must be tested first. This form has no object, so ResolveTarget would succeed with null
        // and the type check further down would then read through it.
        if (m_all)
        {
            TsEngineExecRemoveAllScriptsFrom(ctxt, m_front);
            return;
        }
        TsObject *t_object = nullptr;
        if (!ResolveTarget(ctxt, m_object, kTsExecErrorRemoveObject, t_object))
            return;
        // The script form leaves before the type checks, so the script may belong to an object of
        // any type; the checks below apply to the group form.
        if (m_script)
        {
            TsEngineExecRemoveScriptOfObjectFrom(ctxt, t_object, m_front);
            return;
        }
        // The type of the first object is checked before the card is resolved, so a wrong group is
        // reported ahead of a wrong card.
        if (t_object->gettype() != kTsObjectTypeGroup)
        {
            ctxt.LegacyThrow(kTsExecErrorRemoveGroup);
            return;
        }
        TsObject *t_card = nullptr;
        if (!ResolveTarget(ctxt, m_card, kTsExecErrorRemoveObject, t_card))
            return;
        if (t_card->gettype() != kTsObjectTypeCard)
        {
            ctxt.LegacyThrow(kTsExecErrorRemoveCard);
            return;
        }
        TsInterfaceExecRemoveGroupFromCard(ctxt, t_object, t_card);
    }

private:
    // "from" and then "front" or "back".
    Parse_status ParsePlace(TsScriptPoint &sp)
    {
        // Shared by the two script forms. "from" is required, and the place word is looked up in
        // the same table that insert uses.
        if (sp.skip_token(factor_table, kTokenTypeFrom) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorRemoveFrom);
        Char_class t_type;
        const LT *t_row = nullptr;
        if (sp.next(t_type) != kParseStatusNormal || sp.lookup(insert_table, t_row) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorRemovePlace);
        m_front = t_row->code == kInsertFront;
        return kParseStatusNormal;
    }

    TsChunk *m_object = nullptr; // the script's object, or the group
    TsChunk *m_card = nullptr;   // the group form's card
    // At most one of this and m_all is true; when both are false the statement is the group form
    // and m_card is set.
    bool m_script = false;
    bool m_all = false;
    bool m_front = false; // the front scripts, else the back ones
};

// "cancel" id, and "cancel printing".
class TsCancel : public TsStatement
{
public:
    ~TsCancel() override { delete m_id; }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        // Leaving m_id null is what marks the printing form for exec_ctxt, so no separate flag is
        // kept.
        if (SkipWord(sp, "printing"))
            return kParseStatusNormal;
        if (sp.parseexp(false, true, m_id) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorCancelId);
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        if (m_id == nullptr)
        {
            TsPrintingExecCancelPrinting(ctxt);
            return;
        }
        int32_t t_id = 0;
        // The id must convert to an integer; if it does not, the error is raised here and no
        // message is cancelled.
        if (!ctxt.EvalExprAsInt(m_id, kTsExecErrorCancelId, t_id))
            return;
        TsEngineExecCancelMessage(ctxt, t_id);
    }

private:
    TsExpression *m_id = nullptr; // none for "cancel printing"
};

} // namespace

// Makes an empty statement for the code, which the caller then owns and must parse before running.
// A code that belongs to none of these commands gives null.
TsStatement *TsMessageCommandsCreate(uint16_t p_code)
{
    switch (p_code)
    {
    // Call and send share one class and differ only in the flag.
    case kTsStatementCall:
        return new TsMessage(false);
    case kTsStatementCancel:
        return new TsCancel;
    case kTsStatementDispatch:
        return new TsDispatchCmd;
    case kTsStatementInsert:
        return new TsInsert;
    case kTsStatementRemove:
        return new TsRemove;
    case kTsStatementSend:
        return new TsMessage(true);
    default:
        return nullptr;
    }
}
