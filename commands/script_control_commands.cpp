// The script control commands: do and debugdo run text as statements, wait
// pauses for a time, a condition or the next event, quit ends the engine,
// include and require load a server script, assert checks a condition for
// the debugger and breakpoint stops in it.

#include "commands/commands.h"
#include "commands/command_parse.h"

#include "exec/engine.h"
#include "exec/exec_debugging.h"
#include "exec/exec_legacy.h"
#include "exec/exec_scripting.h"
#include "exec/exec_server.h"
#include "script/errors.h"
#include "script/exec_context.h"
#include "script/expression.h"
#include "script/globals.h"
#include "script/keyword_codes.h"
#include "script/keywords.h"
#include "script/statement_codes.h"
#include "script/tokenizer.h"
#include "startup/engine_globals.h"

namespace
{
using TsCommandParse::Fail;
using TsCommandParse::SkipWord;

// The sugar sub-table's words the commands read.
enum : uint16_t
{
    kSugarBrowser = kTsSugarWordBrowser,
    kSugarCaller = kTsSugarWordCaller,
    kSugarTrue = kTsSugarWordTrue, // true, false, success and failure follow in order
    kSugarFailure = kTsSugarWordFailure,
};

// The repeat sub-table's codes: the kinds of wait.
enum : uint16_t
{
    kRepeatFor = kTsRepeatWordFor,
    kRepeatUntil = kTsRepeatWordUntil,
    kRepeatWhile = kTsRepeatWordWhile,
};

// "do" and "debugdo": script ["in" ("browser" | "caller") | "as" language].
class TsDo : public TsStatement
{
public:
    explicit TsDo(bool p_debug) : m_debug(p_debug) {}
    ~TsDo() override
    {
        delete m_script;
        delete m_language;
    }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        if (sp.parseexp(false, true, m_script) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorDoScript);
        // At most one of m_browser, m_caller and m_language gets set, because "in" and "as" are
        // alternatives. After "in", a word other than "browser" or "caller" is an error.
        if (sp.skip_token(factor_table, kTokenTypeIn) == kParseStatusNormal)
        {
            if (sp.skip_token(sugar_table, kTokenTypeNone, kSugarBrowser) == kParseStatusNormal)
                m_browser = true;
            else if (sp.skip_token(sugar_table, kTokenTypeNone, kSugarCaller) == kParseStatusNormal)
                m_caller = true;
            else
                return Fail(sp, kTsParseErrorDoIn);
        }
        else if (sp.skip_token(factor_table, kTokenTypePreposition, kPrepositionTypeAs) == kParseStatusNormal)
        {
            if (sp.parseexp(false, true, m_language) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorDoLanguage);
        }
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        TsAutoStringRef t_script;
        if (!ctxt.EvalExprAsStringRef(m_script, kTsExecErrorDoScript, t_script.Out()))
            return;
        // The order of these tests is the precedence: the browser and "as" forms win over debugdo,
        // so "debugdo x in browser" goes to the browser call just as "do" would.
        if (m_browser)
            TsLegacyExecDoInBrowser(ctxt, t_script);
        else if (m_language != nullptr)
        {
            TsAutoStringRef t_language;
            if (!ctxt.EvalExprAsStringRef(m_language, kTsExecErrorDoLanguage, t_language.Out()))
                return;
            TsScriptingExecDoAsAlternateLanguage(ctxt, t_script, t_language);
        }
        // debugdo runs in the debug context even when "in caller" is given.
        else if (m_debug)
            TsDebuggingExecDebugDo(ctxt, t_script, m_line, m_column);
        else if (m_caller)
            TsEngineExecDoInCaller(ctxt, t_script, m_line, m_column);
        else
            TsEngineExecDo(ctxt, t_script, m_line, m_column);
    }

private:
    TsExpression *m_script = nullptr;
    TsExpression *m_language = nullptr; // the "as" form
    bool m_browser = false;
    bool m_debug;
    bool m_caller = false;
};

// "wait" [for] duration [unit] [with messages], "wait" (until | while)
// condition [with messages], "wait" (for | with) messages.
class TsWait : public TsStatement
{
public:
    ~TsWait() override { delete m_expression; }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        Char_class t_type;
        if (sp.next(t_type) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorWaitNothing);
        const LT *t_row = nullptr;
        // If the first word is no repeat word it is put back and the wait counts as "for": in
        // "wait 5 seconds" the 5 is returned and then parsed as the duration.
        if (sp.lookup(repeat_table, t_row) == kParseStatusNormal)
            m_kind = t_row->code;
        else
        {
            sp.backup();
            m_kind = kRepeatFor;
        }
        // Covers "wait messages", "wait for messages" and the like. It returns with m_expression
        // null, which exec_ctxt takes as the sign to wait without a duration or condition.
        if (SkipWord(sp, "messages"))
        {
            m_messages = true;
            return kParseStatusNormal;
        }
        if (sp.parseexp(false, true, m_expression) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorReadTime);
        if (m_kind == kRepeatFor)
        {
            // Ticks are the default: "wait 60" waits 60 ticks and "wait 60 secs" 60 seconds. The
            // unit is set only for this kind, since conditions have none.
            m_unit = kTsEngineTimeUnitTicks;
            if (SkipWord(sp, "millisecond") || SkipWord(sp, "milliseconds") || SkipWord(sp, "millisecs") ||
                SkipWord(sp, "millisec"))
                m_unit = kTsEngineTimeUnitMilliseconds;
            else if (SkipWord(sp, "seconds") || SkipWord(sp, "second") || SkipWord(sp, "secs") || SkipWord(sp, "sec"))
                m_unit = kTsEngineTimeUnitSeconds;
            else if (!SkipWord(sp, "ticks"))
                SkipWord(sp, "tick");
        }
        if (SkipWord(sp, "with"))
        {
            // The word is optional, so "with" alone already turns messages on.
            SkipWord(sp, "messages");
            m_messages = true;
        }
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        // Must come before the switch, because the kinds below use the expression unchecked. It
        // applies to whichever kind was parsed.
        if (m_expression == nullptr)
        {
            TsEngineExecWaitFor(ctxt, Tsmaxwait, kTsEngineTimeUnitNone, m_messages);
            return;
        }
        switch (m_kind)
        {
        case kRepeatWhile:
            // The condition is handed over unevaluated, here and for "until", because its value
            // has to be tested again as the wait goes on. A duration is evaluated just once,
            // before the wait starts.
            TsEngineExecWaitWhile(ctxt, m_expression, m_messages);
            break;
        case kRepeatUntil:
            TsEngineExecWaitUntil(ctxt, m_expression, m_messages);
            break;
        case kRepeatFor:
        {
            double t_duration = 0.0;
            if (!ctxt.EvalExprAsDouble(m_expression, kTsExecErrorWaitCondition, t_duration))
                return;
            TsEngineExecWaitFor(ctxt, t_duration, m_unit, m_messages);
            break;
        }
        default:
            // "wait each x" and the like parse and do nothing.
            break;
        }
    }

private:
    TsExpression *m_expression = nullptr; // the duration or the condition
    uint16_t m_kind = 0;
    uint16_t m_unit = kTsEngineTimeUnitNone;
    bool m_messages = false;
};

// "quit" [exit code].
class TsQuit : public TsStatement
{
public:
    ~TsQuit() override { delete m_code; }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        // The exit code is optional: what does not parse is left for the
        // handler to read.
        TsScriptPoint t_saved(sp);
        // Raised only around the trial parse. Both outcomes run through to the matching decrement,
        // so the counter stays balanced.
        Tserrorlock++;
        if (sp.parseexp(false, true, m_code) != kParseStatusNormal)
        {
            // Drops whatever a failed parse left behind. The null is what makes exec_ctxt use the
            // default code, and it keeps the destructor from deleting the same expression again.
            delete m_code;
            m_code = nullptr;
            sp = t_saved;
        }
        Tserrorlock--;
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        int32_t t_code = 0;
        // "quit" alone gives 0 and "quit 3" gives 3. A code that cannot be read as an integer
        // returns here, and the engine is not told to quit.
        if (!ctxt.EvalOptionalExprAsInt(m_code, 0, kTsExecErrorUnnumbered, t_code))
            return;
        TsEngineExecQuit(ctxt, t_code);
    }

private:
    TsExpression *m_code = nullptr;
};

// "include" file and "require" file.
class TsInclude : public TsStatement
{
public:
    explicit TsInclude(bool p_require) : m_require(p_require) {}
    ~TsInclude() override { delete m_file; }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        if (sp.parseexp(false, true, m_file) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorIncludeFile);
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        TsAutoStringRef t_file;
        if (!ctxt.EvalExprAsStringRef(m_file, kTsExecErrorIncludeFile, t_file.Out()))
            return;
        // Both commands share this call, and the flag from the constructor is the sole difference
        // between them.
        TsServerExecInclude(ctxt, t_file, m_require);
    }

private:
    TsExpression *m_file = nullptr;
    bool m_require;
};

// "assert" [true | false | success | failure] condition.
class TsAssertCmd : public TsStatement
{
public:
    ~TsAssertCmd() override { delete m_condition; }

    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        // Kept for the whole method, since the position may be restored twice: when the first word
        // is no kind, and when the kind word turns out to be the condition.
        TsScriptPoint t_before_kind(sp);
        Char_class t_type;
        const LT *t_row = nullptr;
        // The kind is found by offset: "success" is the third of the four words, so it gives
        // kTsAssertKindTrue + 2. This holds only while the sugar codes and the assert kinds list
        // the four in the same order.
        if (sp.next(t_type) == kParseStatusNormal && sp.lookup(sugar_table, t_row) == kParseStatusNormal &&
            t_row->code >= kSugarTrue && t_row->code <= kSugarFailure)
            m_kind = t_row->code - kSugarTrue + kTsAssertKindTrue;
        else
            sp = t_before_kind;
        if (sp.parseexp(false, true, m_condition) == kParseStatusNormal)
            return kParseStatusNormal;
        // Cleared before the second attempt, which fills the same member. A pointer left here
        // after the delete would be freed again by the destructor if that attempt failed.
        delete m_condition;
        m_condition = nullptr;
        if (m_kind == kTsAssertKindPlain)
            return Fail(sp, kTsParseErrorAssertCondition);
        // The kind word may itself be the condition: "assert true".
        Tsperror->clear();
        // Traced for "assert true": the word is first taken as the kind, no condition follows, the
        // position goes back in front of "true", and the second parse reads it as the condition of
        // a plain assertion.
        sp = t_before_kind;
        m_kind = kTsAssertKindPlain;
        if (sp.parseexp(false, true, m_condition) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorAssertCondition);
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override
    {
        // No error number of its own: whether the condition evaluates is
        // what success and failure assertions test.
        TsExecValue t_value = {};
        t_value.type = kTsExecValueTypeNone;
        m_condition->eval_ctxt(ctxt, t_value);
        TsValueRef t_result = nullptr;
        // The value is disposed of on both paths: the conversion releases it after a good
        // evaluation, and the other branch releases it after an error.
        if (!ctxt.HasError())
            TsExecTypeConvertAndReleaseAlways(ctxt, t_value.type, &t_value, kTsExecValueTypeValueRef, &t_result);
        else
            TsExecTypeRelease(t_value);
        TsAutoStringRef t_text;
        // A result that cannot be turned into a string counts as not evaluated, just like an error
        // in the expression itself.
        bool t_evaluated = !ctxt.HasError() && ctxt.ConvertToString(t_result, t_text.Out());
        TsValueRelease(t_result);
        // Letter case is ignored, so "TRUE" passes as well. Other text counts as evaluated but not
        // true.
        bool t_true = t_evaluated && TsStringIsEqualToCString(t_text, "true", kTsUnicodeCompareOptionCaseless);
        if (!t_evaluated)
        {
            // Sets the context back to normal before the assert call, so the failure reaches it as
            // the t_evaluated flag and not as a pending error state.
            ctxt.SetExecStat(ES_NORMAL);
            // A condition expected to fail leaves no errors behind.
            if (m_kind == kTsAssertKindSuccess || m_kind == kTsAssertKindFailure)
                Tseerror->clear();
        }
        // Called for every outcome. It gets the kind and both flags, so the verdict is reached
        // there and not in this method.
        TsDebuggingExecAssert(ctxt, m_kind, t_evaluated, t_true);
    }

private:
    TsExpression *m_condition = nullptr;
    int m_kind = kTsAssertKindPlain;
};

// "breakpoint".
class TsBreakPoint : public TsStatement
{
public:
    // Takes no operands and only records the position, which exec_ctxt passes on as the place of
    // the stop.
    Parse_status parse(TsScriptPoint &sp) override
    {
        initpoint(sp);
        return kParseStatusNormal;
    }

    void exec_ctxt(TsExecContext &ctxt) override { TsDebuggingExecBreakpoint(ctxt, m_line, m_column); }
};

} // namespace

// Creates the statement for a code, or returns null if the code is not one of these commands. The
// do and include pairs each share a class and differ in the constructor flag. The caller owns the
// result.
TsStatement *TsScriptControlCommandsCreate(uint16_t p_code)
{
    switch (p_code)
    {
    case kTsStatementAssert:
        return new TsAssertCmd;
    case kTsStatementBreakpoint:
        return new TsBreakPoint;
    case kTsStatementDebugDo:
        return new TsDo(true);
    case kTsStatementDo:
        return new TsDo(false);
    case kTsStatementInclude:
        return new TsInclude(false);
    case kTsStatementQuit:
        return new TsQuit;
    case kTsStatementRequire:
        return new TsInclude(true);
    case kTsStatementWait:
        return new TsWait;
    default:
        return nullptr;
    }
}
