// Control structures and declarations: how each parses, and how each runs
// through the statement-list runners, which read the context's status after
// every statement and set it back to normal. The runner of script command
// and function calls, which goes up the message path of objects, is
// objects/handler_calls.cpp.
//
// [SECTION] Globals and the debugger's hooks
// [SECTION] Statement lists
// [SECTION] Shared parse helpers
// [SECTION] if
// [SECTION] repeat
// [SECTION] switch
// [SECTION] try and throw
// [SECTION] exit, next, pass, break, return
// [SECTION] Declarations

#include "script/control.h"

#include <cmath>
#include <cstdio>

#include "foundation/foundation-array.h"
#include "foundation/foundation-unicode.h"
#include "script/text_chunk_iterator.h"
#include "script/comparison.h"
#include "script/container.h"
#include "script/error_codes.h"
#include "script/errors.h"
#include "script/expression_parser.h"
#include "script/globals.h"
#include "script/hooks.h"
#include "script/handler.h"
#include "script/handler_call.h"
#include "script/inserted_scripts.h"
#include "script/handlerlist.h"
#include "script/keyword_codes.h"
#include "script/machine_stack.h"
#include "script/operator_codes.h"
#include "script/parameter.h"
#include "script/parent_script.h"
#include "script/statement_codes.h"
#include "script/variable.h"
#include "script/varref.h"
#include "script/declarations.h"
#include "system/system.h"

// [SECTION] Globals and the debugger's hooks

TsRunFlags Tsrunflags = {};
uint16_t Tstrylock = 0;
TsExecContext *Tsexecutioncontexts[kTsExecutionContextLimit];
uint16_t Tsnexecutioncontexts = 0;
TsExecContext *TsECptr = nullptr;


// [SECTION] Statement lists

// Runs [p_statement] once more after a failure for as long as the debugger
// asks; true when a rerun ended normally. Once tracing is off (breakpoints
// alone, or the debugger stopped tracing) or an exit to top unwinds, the
// first failure stands.
static bool TsControlRetryFailure(TsExecContext &ctxt, TsStatement *p_statement, Exec_errors p_error)
{
    while (TsDebuggerIsActive() && Tstrylock == 0 && !Tslockerrors &&
           TsB_error(ctxt, p_statement->getline(), p_statement->getcolumn(), p_error))
    {
        ctxt.SetExecStat(ES_NORMAL);
        p_statement->exec_ctxt(ctxt);
        Exec_stat t_stat = ctxt.GetExecStat();
        ctxt.SetExecStat(ES_NORMAL);
        if (!Tstrace || Tsexitall)
            return false;
        if (t_stat == ES_NORMAL)
            return true;
    }
    return false;
}

// The statements from [p_first] run as a list, for a caller that has made
// sure of the machine stack at this depth. Inline, so that a loop's passes
// run their body without a call of their own.
static inline __attribute__((always_inline)) Exec_stat TsControlRunStatements(TsExecContext &ctxt, TsStatement *p_first,
                                                                              Exec_errors p_error)
{
    TsStatement *t_statement = p_first;
    if (t_statement == nullptr)
        return ES_NORMAL;
    if (__builtin_expect(TsDebuggerIsActive(), 0))
    {
        TsB_trace(ctxt, t_statement->getline(), t_statement->getcolumn());
        if (Tsexitall)
            return ES_NORMAL;
        ctxt.SetExecStat(ES_NORMAL);
    }
    // The status is normal before each statement (the caller's, then each
    // statement's own that ended normally, or set back after one that did
    // not).
    for (;;)
    {
        ctxt.SetLineAndColumn(t_statement->getline(), t_statement->getcolumn());
        t_statement->exec_ctxt(ctxt);
        Exec_stat t_stat = ctxt.GetExecStat();
        if (__builtin_expect(t_stat != ES_NORMAL, 0))
        {
            ctxt.SetExecStat(ES_NORMAL);
            if (t_stat != ES_ERROR)
                return t_stat;
            if (!TsControlRetryFailure(ctxt, t_statement, p_error))
            {
                if (Tsexitall)
                    return ES_NORMAL;
                ctxt.LegacyThrow(p_error);
                return ES_ERROR;
            }
        }
        t_statement = t_statement->getnext();
        if (t_statement == nullptr)
            return ES_NORMAL;
        // An exit to top ends the list after the statement that made it; the
        // debugger is told of the next statement. One test for both.
        if (__builtin_expect((TsRunFlagsWord() & kTsRunFlagsDebuggerOrExitMask) != 0, 0))
        {
            if (Tsexitall)
                return ES_NORMAL;
            if (TsDebuggerIsActive())
            {
                TsB_trace(ctxt, t_statement->getline(), t_statement->getcolumn());
                if (Tsexitall)
                    return ES_NORMAL;
                ctxt.SetExecStat(ES_NORMAL);
            }
        }
    }
}

Exec_stat TsKeywordsExecuteStatements(TsExecContext &ctxt, TsStatement *p_first, Exec_errors p_error)
{
    // Structures run their bodies through here, so nesting ends here.
    if (!ctxt.HasStackRoom())
    {
        ctxt.LegacyThrow(p_error);
        return ES_ERROR;
    }
    return TsControlRunStatements(ctxt, p_first, p_error);
}

bool TsKeywordsHandlerStatementFailed(TsExecContext &ctxt, TsStatement *p_statement, TsNameRef p_name, Exec_stat &r_stat)
{
    ctxt.SetExecStat(ES_NORMAL);
    if (TsControlRetryFailure(ctxt, p_statement, kTsExecErrorHandlerStatement))
        return true;
    ctxt.SetLineAndColumn(p_statement->getline(), p_statement->getcolumn());
    ctxt.LegacyThrow(kTsExecErrorHandlerStatement, p_name);
    r_stat = Tsexitall ? ES_NORMAL : ES_ERROR;
    return false;
}

std::atomic<uint32_t> Tscontrolabortkeypasses(0);
// The signal handlers find the count from the start.
[[maybe_unused]] static const bool s_prompt_counter_set = (TsSignalsSetPromptCounter(&Tscontrolabortkeypasses), true);

__attribute__((noinline, cold)) bool TsControlCheckPeriodNow(TsExecContext &ctxt, Exec_errors p_error)
{
    // A count beyond the period, which a signal made, looks at both at once.
    Tscontrolabortkeypasses.store(0, std::memory_order_relaxed);
    if (TsControlAbortKeyIsDown())
    {
        ctxt.LegacyThrow(p_error);
        return true;
    }
    return TsSignalsTerminationPending() && TsControlShutDownStopsTheRun();
}

// The checks after a pass that did not end its loop, in the order a pass
// makes them: the abort key and a SIGTERM waiting (TsControlCheckPeriod),
// the debugger's step. True when the loop must stop.
static inline __attribute__((always_inline)) bool TsControlCheckAfterPass(TsExecContext &ctxt, uint16_t p_line,
                                                                          uint16_t p_column)
{
    if (TsControlCheckPeriod(ctxt, kTsExecErrorRepeatAbort))
        return true;
    if (__builtin_expect(TsDebuggerIsActive(), 0))
    {
        TsB_trace(ctxt, p_line, p_column);
        return Tsexitall;
    }
    return false;
}

// The end of a pass whose body ended otherwise than normally, or while the
// debugger is on or an exit to top unwinds: true when the loop must stop.
// Apart: the usual pass ends with the period's count alone.
__attribute__((noinline)) static bool TsControlEndPassSpecially(TsExecContext &ctxt, Exec_stat p_stat, uint16_t p_line,
                                                                uint16_t p_column)
{
    if ((p_stat == ES_NORMAL && Tsexitall) || (p_stat != ES_NORMAL && p_stat != ES_NEXT_REPEAT))
    {
        ctxt.SetExecStat(p_stat == ES_EXIT_REPEAT ? ES_NORMAL : p_stat);
        return true;
    }
    ctxt.SetExecStat(ES_NORMAL);
    return TsControlCheckAfterPass(ctxt, p_line, p_column);
}

// One pass of a loop body, for a loop that made sure of the machine stack
// before its first pass: every pass starts at the same depth. True when the
// loop must stop. A body that ends normally leaves the status normal.
static inline __attribute__((always_inline)) bool TsControlRunRepeatPass(TsExecContext &ctxt, TsStatement *p_body,
                                                                         uint16_t p_line, uint16_t p_column)
{
    Exec_stat t_stat = TsControlRunStatements(ctxt, p_body, kTsExecErrorRepeatStatements);
    if (__builtin_expect(t_stat != ES_NORMAL || (TsRunFlagsWord() & kTsRunFlagsDebuggerOrExitMask) != 0, 0))
        return TsControlEndPassSpecially(ctxt, t_stat, p_line, p_column);
    return TsControlCheckPeriod(ctxt, kTsExecErrorRepeatAbort);
}

void TsKeywordsExecuteRepeatStatements(TsExecContext &ctxt, TsStatement *p_body, uint16_t p_line, uint16_t p_column, bool &r_done)
{
    Exec_stat t_stat = TsKeywordsExecuteStatements(ctxt, p_body, kTsExecErrorRepeatStatements);
    if ((t_stat == ES_NORMAL && Tsexitall) || (t_stat != ES_NORMAL && t_stat != ES_NEXT_REPEAT))
    {
        r_done = true;
        ctxt.SetExecStat(t_stat == ES_EXIT_REPEAT ? ES_NORMAL : t_stat);
        return;
    }
    ctxt.SetExecStat(ES_NORMAL);
    if (TsControlCheckAfterPass(ctxt, p_line, p_column))
        r_done = true;
}

// One pass of a loop whose passes all start at the depth where [p_room]
// was found: with room the body runs inline, without it the pass fails as
// any body list does. True when the loop must stop.
static inline __attribute__((always_inline)) bool TsControlRepeatPass(TsExecContext &ctxt, bool p_room, TsStatement *p_body,
                                                                      uint16_t p_line, uint16_t p_column)
{
    if (__builtin_expect(p_room, 1))
        return TsControlRunRepeatPass(ctxt, p_body, p_line, p_column);
    bool t_done = false;
    TsKeywordsExecuteRepeatStatements(ctxt, p_body, p_line, p_column, t_done);
    return t_done;
}

// [SECTION] Shared parse helpers

// Appends [p_statement] to the chain [x_first] .. [x_last].
static void TsControlAppend(TsStatement *&x_first, TsStatement *&x_last, TsStatement *p_statement)
{
    if (x_last == nullptr)
        x_first = p_statement;
    else
        x_last->setnext(p_statement);
    x_last = p_statement;
}

// The command-table row of the current token, or null.
static const LT *TsControlCommandRow(TsScriptPoint &sp)
{
    const LT *t_row;
    return sp.lookup(command_table, t_row) == kParseStatusNormal ? t_row : nullptr;
}

// True when the next token is the command word of [p_code] ("end if").
static bool TsControlNextIsCommand(TsScriptPoint &sp, uint16_t p_code)
{
    Char_class t_type;
    if (sp.next(t_type) != kParseStatusNormal)
        return false;
    const LT *t_row = TsControlCommandRow(sp);
    return t_row != nullptr && t_row->type == kTokenTypeCommand && t_row->code == p_code;
}

// True when the current token names a constant: the handler's, the script's
// or a built-in one.
static bool TsControlTokenIsConstant(TsScriptPoint &sp)
{
    return TsScriptPointTokenIsConstant(sp);
}

// True when the current token is a word of the expression table.
static bool TsControlTokenIsFactor(TsScriptPoint &sp)
{
    const LT *t_row;
    return sp.lookup(factor_table, t_row) == kParseStatusNormal;
}

// One line of a structure's body: the outcome of reading its first token.
enum TsControlLine
{
    kTsControlLineStatement, // r_statement is parsed and must be appended
    kTsControlLineSkipped,   // a line end was skipped
    kTsControlLineKeyword,   // a command-table word that starts no statement: r_row
    kTsControlLineEnd,       // the end of the text
    kTsControlLineError,     // an error was added
};

// The error codes one structure reports for its body lines.
struct TsControlBodyErrors
{
    uint16_t eol;       // a line end that cannot be skipped
    uint16_t scanner;   // a scanner error
    uint16_t bad_token; // a line starting with another token kind
    uint16_t statement; // a statement that fails to parse
};

// Reads one line start of a structure body by the handler body's rules.
static TsControlLine TsControlReadLine(TsScriptPoint &sp, const TsControlBodyErrors &p_errors, TsStatement *&r_statement, const LT *&r_row)
{
    Char_class t_type;
    Parse_status t_status = sp.next(t_type);
    if (t_status == kParseStatusEndOfLine)
    {
        if (sp.skip_eol() != kParseStatusNormal)
        {
            Tsperror->add(p_errors.eol, sp);
            return kTsControlLineError;
        }
        return kTsControlLineSkipped;
    }
    if (t_status == kParseStatusEndOfFile)
        return kTsControlLineEnd;
    if (t_status != kParseStatusNormal)
    {
        Tsperror->add(p_errors.scanner, sp);
        return kTsControlLineError;
    }
    r_row = TsControlCommandRow(sp);
    if (r_row != nullptr && r_row->type != kTokenTypeCommand)
        return kTsControlLineKeyword;
    bool t_not_statement;
    r_statement = TsHandlerNewStatementForToken(sp, t_type, t_not_statement);
    if (r_statement == nullptr)
    {
        Tsperror->add(t_type == kCharClassIdentifier ? p_errors.statement : p_errors.bad_token, sp);
        return kTsControlLineError;
    }
    if (!TsHandlerParseStatement(sp, r_statement))
    {
        Tsperror->add(p_errors.statement, sp);
        delete r_statement;
        r_statement = nullptr;
        return kTsControlLineError;
    }
    return kTsControlLineStatement;
}

// [SECTION] if

TsIf::TsIf() : m_condition(nullptr), m_then(nullptr), m_else(nullptr)
{
}

TsIf::~TsIf()
{
    delete m_condition;
    deletestatements(m_then);
    deletestatements(m_else);
}

Parse_status TsIf::parse(TsScriptPoint &sp)
{
    initpoint(sp);
    // "then" straight after "if" leaves the condition out; it is no
    // unquoted literal standing for one.
    TsScriptPoint t_start(sp);
    Char_class t_first;
    bool t_no_condition = sp.next(t_first) == kParseStatusNormal && t_first == kCharClassIdentifier && sp.token_is_cstring("then");
    if (!t_no_condition)
        sp = t_start;
    if (t_no_condition || sp.parseexp(false, true, m_condition) != kParseStatusNormal)
    {
        Tsperror->add(kTsParseErrorIfCondition, sp);
        return kParseStatusError;
    }

    enum
    {
        kPartNone,
        kPartThen,
        kPartElse
    } t_part = kPartNone;
    // 0 start, 1 a then-statement on the header line, 2 waiting on a
    // following line, 3 inside a then block, 4 inside an else block.
    int t_mode = 0;
    bool t_expecting = false;
    TsStatement *t_then_last = nullptr, *t_else_last = nullptr;
    for (;;)
    {
        Char_class t_type;
        Parse_status t_status = sp.next(t_type);
        if (t_status == kParseStatusEndOfFile)
            return kParseStatusNormal;
        if (t_status == kParseStatusEndOfLine)
        {
            if (t_mode == 0)
                t_mode = t_part != kPartNone ? 3 : 2;
            else if (t_mode == 1)
            {
                if (t_part == kPartElse)
                    return kParseStatusNormal;
                t_mode = 2;
                t_expecting = false;
            }
            else if (t_mode == 2 || t_mode == 3)
                t_mode = t_part == kPartElse ? 4 : 3;
            if (sp.skip_eol() != kParseStatusNormal)
            {
                Tsperror->add(kTsParseErrorIfEol, sp);
                return kParseStatusError;
            }
            continue;
        }
        if (t_status != kParseStatusNormal)
        {
            Tsperror->add(kTsParseErrorIfScanner, sp);
            return kParseStatusError;
        }

        const LT *t_row = TsControlCommandRow(sp);
        if (t_row != nullptr && t_row->type == kTokenTypeThen)
        {
            t_part = kPartThen;
            t_expecting = true;
            continue;
        }
        if (t_row != nullptr && t_row->type == kTokenTypeElse)
        {
            t_part = kPartElse;
            t_expecting = true;
            continue;
        }
        if (t_row != nullptr && t_row->type == kTokenTypeEnd)
        {
            if (!t_expecting)
            {
                sp.backup();
                return kParseStatusNormal;
            }
            if (!TsControlNextIsCommand(sp, kTsStatementIf))
            {
                Tsperror->add(kTsParseErrorIfEnd, sp);
                return kParseStatusError;
            }
            return kParseStatusNormal;
        }
        if (t_row != nullptr && t_row->type != kTokenTypeCommand)
        {
            if (!t_expecting)
            {
                sp.backup();
                return kParseStatusNormal;
            }
            Tsperror->add(kTsParseErrorIfEnd, sp);
            return kParseStatusError;
        }

        if (!t_expecting)
        {
            if (t_part != kPartNone)
            {
                sp.backup();
                return kParseStatusNormal;
            }
            Tsperror->add(kTsParseErrorIfNoThen, sp);
            return kParseStatusError;
        }
        if (t_part == kPartNone)
        {
            Tsperror->add(kTsParseErrorIfNoThen, sp);
            return kParseStatusError;
        }
        bool t_not_statement;
        TsStatement *t_statement = TsHandlerNewStatementForToken(sp, t_type, t_not_statement);
        if (t_statement == nullptr)
        {
            Tsperror->add(kTsParseErrorIfNotStatement, sp);
            return kParseStatusError;
        }
        if (!TsHandlerParseStatement(sp, t_statement))
        {
            delete t_statement;
            Tsperror->add(kTsParseErrorIfStatement, sp);
            return kParseStatusError;
        }
        if (t_part == kPartElse)
        {
            TsControlAppend(m_else, t_else_last, t_statement);
            bool t_block = t_mode == 4;
            t_mode = 4;
            if (!t_block)
                return kParseStatusNormal;
            continue;
        }
        TsControlAppend(m_then, t_then_last, t_statement);
        if (t_mode == 0)
        {
            t_mode = 1;
            t_expecting = false;
        }
        else if (t_mode == 2)
            t_expecting = false;
        else if (t_mode != 3)
        {
            // A second statement after a one-line then part has no place.
            Tsperror->add(kTsParseErrorIfStatement, sp);
            return kParseStatusError;
        }
    }
}

// The condition of "if", "repeat until" and "repeat while", as
// TryToEvaluateExpressionAsNonStrictBool evaluates it, with the usual
// answer, a comparison's unboxed true or false, taken inline. [r_room] tells
// whether the machine stack's room was found enough (in the caller's own
// machine frame, this being inline).
static inline __attribute__((always_inline)) bool TsControlEvalCondition(TsExecContext &ctxt, TsExpression *p_condition,
                                                                         uint16_t p_line, uint16_t p_column,
                                                                         Exec_errors p_error, bool &r_condition,
                                                                         bool &r_room)
{
    r_room = TsScriptStackHasRoom();
    if (__builtin_expect(!r_room, 0))
        return ctxt.TryToEvaluateExpressionAsNonStrictBool(p_condition, p_line, p_column, p_error, r_condition);
    // A comparison of numbers read directly answers without being
    // evaluated, as its node would answer.
    if (p_condition->getcomparisonanswers() != 0 && TsComparisonAnswerDirectly(ctxt, p_condition, r_condition, true))
        return true;
    TsExecValue t_value = {};
    t_value.type = kTsExecValueTypeNone;
    p_condition->eval_ctxt(ctxt, t_value);
    if (__builtin_expect(t_value.type == kTsExecValueTypeBool && !ctxt.HasError(), 1))
    {
        r_condition = t_value.bool_value;
        return true;
    }
    return ctxt.FinishEvaluatingAsNonStrictBool(p_condition, p_line, p_column, p_error, t_value, r_condition);
}

void TsIf::exec_ctxt(TsExecContext &ctxt)
{
    bool t_condition = false;
    bool t_room = false;
    if (!TsControlEvalCondition(ctxt, m_condition, m_line, m_column, kTsExecErrorIfCondition, t_condition, t_room))
        return;
    // An empty branch (the usual missing "else") ends the statement at once,
    // normally, as running its empty list would.
    TsStatement *t_list = t_condition ? m_then : m_else;
    if (t_list == nullptr)
    {
        ctxt.SetExecStat(ES_NORMAL);
        return;
    }
    // The branch runs as TsKeywordsExecuteStatements runs it, without the
    // call (the room found for the condition holds in this machine frame).
    if (__builtin_expect(!t_room, 0) && !ctxt.HasStackRoom())
    {
        ctxt.LegacyThrow(kTsExecErrorIfStatements);
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    ctxt.SetExecStat(TsControlRunStatements(ctxt, t_list, kTsExecErrorIfStatements));
}

// [SECTION] repeat

TsRepeat::TsRepeat()
    : m_form(kTsRepeatFormForever), m_start(nullptr), m_end(nullptr), m_loopvar(nullptr), m_step_value(1), m_step(nullptr),
      m_statements(nullptr), m_each(0)
{
}

TsRepeat::~TsRepeat()
{
    delete m_start;
    delete m_end;
    delete m_loopvar;
    delete m_step;
    deletestatements(m_statements);
}

// Reads the loop variable's name: an identifier that names no constant.
Parse_status TsRepeat::parseloopvariable(TsScriptPoint &sp, uint16_t p_missing_error)
{
    Char_class t_type;
    if (sp.next(t_type) != kParseStatusNormal || t_type != kCharClassIdentifier)
    {
        Tsperror->add(p_missing_error, sp);
        return kParseStatusError;
    }
    if (TsControlTokenIsConstant(sp))
    {
        Tsperror->add(kTsParseErrorRepeatConstant, sp);
        return kParseStatusError;
    }
    TsAutoNameRef t_name(TsValueRetain(sp.gettoken_nameref()));
    if (TsScriptPointFindNewVar(sp, t_name, kTsEmptyString, m_loopvar) != kParseStatusNormal)
    {
        Tsperror->add(p_missing_error, sp);
        return kParseStatusError;
    }
    return kParseStatusNormal;
}

Parse_status TsRepeat::parsewith(TsScriptPoint &sp)
{
    if (parseloopvariable(sp, kTsParseErrorRepeatNoVariable) != kParseStatusNormal)
        return kParseStatusError;
    Char_class t_type;
    if (sp.next(t_type) != kParseStatusNormal)
    {
        Tsperror->add(kTsParseErrorRepeatNoEquals, sp);
        return kParseStatusError;
    }
    const LT *t_row;
    if (sp.lookup(factor_table, t_row) != kParseStatusNormal || t_row->type != kTokenTypeBinaryOperator ||
        t_row->code != kTsOperatorEqual)
    {
        Tsperror->add(kTsParseErrorRepeatBadEquals, sp);
        return kParseStatusError;
    }
    if (sp.parseexp(false, true, m_start) != kParseStatusNormal)
    {
        Tsperror->add(kTsParseErrorRepeatWithStart, sp);
        return kParseStatusError;
    }
    if (sp.next(t_type) != kParseStatusNormal)
    {
        Tsperror->add(kTsParseErrorRepeatNoTo, sp);
        return kParseStatusError;
    }
    if (sp.lookup(factor_table, t_row) == kParseStatusNormal && t_row->type == kTokenTypeTo)
        m_step_value = 1;
    else if (sp.token_is_cstring("down"))
    {
        if (sp.skip_token(factor_table, kTokenTypeTo) != kParseStatusNormal)
        {
            Tsperror->add(kTsParseErrorRepeatDownTo, sp);
            return kParseStatusError;
        }
        m_step_value = -1;
    }
    else
    {
        Tsperror->add(TsControlTokenIsFactor(sp) ? kTsParseErrorRepeatBadTo : kTsParseErrorRepeatNoTo, sp);
        return kParseStatusError;
    }
    if (sp.parseexp(false, true, m_end) != kParseStatusNormal)
    {
        Tsperror->add(kTsParseErrorRepeatWithEnd, sp);
        return kParseStatusError;
    }
    if (sp.skip_token(repeat_table, kTokenTypeNone, kTsRepeatWordStep) == kParseStatusNormal &&
        sp.parseexp(false, true, m_step) != kParseStatusNormal)
    {
        Tsperror->add(kTsParseErrorRepeatWithStart, sp);
        return kParseStatusError;
    }
    m_form = kTsRepeatFormWith;
    return kParseStatusNormal;
}

Parse_status TsRepeat::parse(TsScriptPoint &sp)
{
    initpoint(sp);
    Char_class t_type;
    Parse_status t_status = sp.next(t_type);
    if (t_status == kParseStatusError)
    {
        Tsperror->add(kTsParseErrorRepeatScanner, sp);
        return kParseStatusError;
    }
    if (t_status == kParseStatusNormal)
    {
        const LT *t_row;
        if (t_type != kCharClassIdentifier || sp.lookup(repeat_table, t_row) != kParseStatusNormal)
        {
            sp.backup();
            m_form = kTsRepeatFormFor;
            if (sp.parseexp(false, true, m_end) != kParseStatusNormal)
            {
                Tsperror->add(kTsParseErrorRepeatForm, sp);
                return kParseStatusError;
            }
        }
        else
            switch (t_row->code)
            {
            case kTsRepeatWordFor:
                m_form = kTsRepeatFormFor;
                if (sp.skip_token(repeat_table, kTokenTypeNone, kTsRepeatWordEach) == kParseStatusNormal)
                {
                    const LT *t_unit;
                    if (sp.next(t_type) != kParseStatusNormal || sp.lookup(unit_table, t_unit) != kParseStatusNormal)
                    {
                        Tsperror->add(kTsParseErrorRepeatForm, sp);
                        return kParseStatusError;
                    }
                    m_each = t_unit->code;
                    if (parseloopvariable(sp, kTsParseErrorRepeatForm) != kParseStatusNormal)
                        return kParseStatusError;
                    if (sp.skip_token(factor_table, kTokenTypeIn) != kParseStatusNormal)
                    {
                        Tsperror->add(kTsParseErrorRepeatNoIn, sp);
                        return kParseStatusError;
                    }
                }
                if (sp.parseexp(false, true, m_end) != kParseStatusNormal)
                {
                    Tsperror->add(kTsParseErrorRepeatForm, sp);
                    return kParseStatusError;
                }
                break;
            case kTsRepeatWordUntil:
            case kTsRepeatWordWhile:
                m_form = t_row->code == kTsRepeatWordUntil ? kTsRepeatFormUntil : kTsRepeatFormWhile;
                if (sp.parseexp(false, true, m_end) != kParseStatusNormal)
                {
                    Tsperror->add(kTsParseErrorRepeatForm, sp);
                    return kParseStatusError;
                }
                break;
            case kTsRepeatWordForever:
                m_form = kTsRepeatFormForever;
                break;
            case kTsRepeatWordWith:
                if (parsewith(sp) != kParseStatusNormal)
                    return kParseStatusError;
                break;
            default:
                fprintf(stderr, "Repeat: ERROR bad control form\n");
                return kParseStatusError;
            }
    }
    // Anything else on the header line ("times") is ignored.
    if (sp.skip_eol() != kParseStatusNormal)
    {
        Tsperror->add(t_status == kParseStatusEndOfLine ? kTsParseErrorRepeatEol : kTsParseErrorRepeatHeader, sp);
        return kParseStatusError;
    }

    static const TsControlBodyErrors s_errors = {kTsParseErrorRepeatEnd, kTsParseErrorRepeatNoEnd,
                                                 kTsParseErrorRepeatBadToken, kTsParseErrorRepeatStatement};
    TsStatement *t_last = nullptr;
    for (;;)
    {
        TsStatement *t_statement = nullptr;
        const LT *t_row = nullptr;
        switch (TsControlReadLine(sp, s_errors, t_statement, t_row))
        {
        case kTsControlLineStatement:
            TsControlAppend(m_statements, t_last, t_statement);
            break;
        case kTsControlLineSkipped:
            break;
        case kTsControlLineKeyword:
            if (t_row->type == kTokenTypeEnd)
            {
                if (!TsControlNextIsCommand(sp, kTsStatementRepeat))
                {
                    Tsperror->add(kTsParseErrorRepeatEnd, sp);
                    return kParseStatusError;
                }
                return kParseStatusNormal;
            }
            Tsperror->add(kTsParseErrorRepeatNotStatement, sp);
            return kParseStatusError;
        case kTsControlLineEnd:
            Tsperror->add(kTsParseErrorRepeatNoEnd, sp);
            return kParseStatusError;
        case kTsControlLineError:
            return kParseStatusError;
        }
    }
}

// Stores [p_value] into the loop variable; false after adding [p_error].
static bool TsRepeatSetDouble(TsExecContext &ctxt, TsVarref *p_var, double p_value, Exec_errors p_error)
{
    TsExecValue t_value;
    t_value.double_value = p_value;
    t_value.type = kTsExecValueTypeDouble;
    if (p_var->give_value(ctxt, t_value, kTsVariableSettingStyleReplace) && !ctxt.HasError())
        return true;
    ctxt.LegacyThrow(p_error);
    return false;
}

void TsRepeat::execfor(TsExecContext &ctxt)
{
    TsAutoValue t_value;
    if (!ctxt.TryToEvaluateExpression(m_end, m_line, m_column, kTsExecErrorRepeatCount, t_value.Out()))
        return;
    int32_t t_count;
    if (!ctxt.ConvertToInteger(t_value, t_count))
        return;
    bool t_room = TsScriptStackHasRoom();
    bool t_done = false;
    for (int32_t i = 0; i < t_count && !t_done; i++)
        t_done = TsControlRepeatPass(ctxt, t_room, m_statements, m_line, m_column);
}

// The text level a "for each" unit walks: the chunk levels of the text
// chunk iterator.
static TsTextChunkLevel TsRepeatUnitLevel(uint16_t p_unit)
{
    switch (p_unit)
    {
    case kTsUnitWordCodePoint:
        return kTsChunkCodepoint;
    case kTsUnitWordCodeUnit:
        return kTsChunkCodeunit;
    case kTsUnitWordItem:
        return kTsChunkItem;
    case kTsUnitWordLine:
        return kTsChunkLine;
    case kTsUnitWordParagraph:
        return kTsChunkParagraph;
    case kTsUnitWordToken:
        return kTsChunkToken;
    case kTsUnitWordSentence:
        return kTsChunkSentence;
    case kTsUnitWordWord:
        return kTsChunkWord;
    case kTsUnitWordTrueWord:
        return kTsChunkTrueword;
    default:
        return kTsChunkCharacter;
    }
}

// The loop variable set to [p_value] for a pass: a number, a name or an
// immutable string (a key, most elements, a chunk) into a plain variable
// inline, as the variable's set stores it; anything else through the
// reference.
static inline __attribute__((always_inline)) bool TsRepeatSetLoopValue(TsExecContext &ctxt, TsVarref *p_loopvar,
                                                                        TsValueRef p_value)
{
    TsValueTypeCode t_code = TsValueGetTypeCode(p_value);
    TsVariable *t_variable;
    if ((t_code == kTsValueTypeCodeNumber || t_code == kTsValueTypeCodeName ||
         (t_code == kTsValueTypeCodeString && !TsStringIsMutable(static_cast<TsStringRef>(p_value)))) &&
        (t_variable = p_loopvar->plainvar(ctxt)) != nullptr)
        return t_variable->setimmutable(ctxt, p_value);
    return p_loopvar->set(ctxt, p_value, kTsVariableSettingStyleReplace);
}

void TsRepeat::execforeach(TsExecContext &ctxt)
{
    TsAutoValue t_container;
    if (!ctxt.TryToEvaluateExpression(m_end, m_line, m_column, kTsExecErrorRepeatCount, t_container.Out()))
        return;
    bool t_room = TsScriptStackHasRoom();
    bool t_done = false;

    if (m_each == kTsUnitWordByte)
    {
        TsAutoValueRef<__TsData> t_data;
        if (!ctxt.ConvertToData(t_container, t_data.Out()))
            return;
        uindex_t t_count = TsDataGetLength(t_data);
        for (uindex_t i = 0; i < t_count && !t_done; i++)
        {
            TsAutoValueRef<__TsData> t_byte;
            if (!TsDataCopyRange(t_data, TsRangeMake(i, 1), t_byte.Out()) ||
                !m_loopvar->set(ctxt, t_byte, kTsVariableSettingStyleReplace))
                return;
            t_done = TsControlRepeatPass(ctxt, t_room, m_statements, m_line, m_column);
            if (!t_done && i + 1 == t_count)
                m_loopvar->set(ctxt, t_byte, kTsVariableSettingStyleReplace);
        }
        return;
    }

    if (m_each == kTsUnitWordElement || m_each == kTsUnitWordKey)
    {
        TsAutoValueRef<__TsArray> t_array;
        if (!ctxt.ConvertToArray(t_container, t_array.Out()))
            return;
        if (m_each == kTsUnitWordElement && TsArrayIsSequence(t_array))
        {
            for (index_t i = 1; !t_done; i++)
            {
                TsValueRef t_element;
                if (!TsArrayFetchValueAtIndex(t_array, i, t_element) || !TsRepeatSetLoopValue(ctxt, m_loopvar, t_element))
                    return;
                t_done = TsControlRepeatPass(ctxt, t_room, m_statements, m_line, m_column);
            }
            return;
        }
        uintptr_t t_position = 0;
        TsNameRef t_key;
        TsValueRef t_element;
        while (!t_done && TsArrayIterate(t_array, t_position, t_key, t_element))
        {
            if (!TsRepeatSetLoopValue(ctxt, m_loopvar, m_each == kTsUnitWordKey ? static_cast<TsValueRef>(t_key) : t_element))
                return;
            t_done = TsControlRepeatPass(ctxt, t_room, m_statements, m_line, m_column);
        }
        return;
    }

    // The binary units have no chunk type of their own: they walk characters.
    TsAutoStringRef t_text;
    if (!ctxt.ConvertToString(t_container, t_text.Out()))
        return;
    TsTextChunkIterator t_walk(TsRepeatUnitLevel(m_each), t_text);
    for (;;)
    {
        TsAutoStringRef t_chunk;
        if (!t_walk.next(ctxt))
        {
            m_loopvar->set(ctxt, kTsEmptyString, kTsVariableSettingStyleReplace);
            return;
        }
        if (!t_walk.copystring(t_chunk.Out()) || !TsRepeatSetLoopValue(ctxt, m_loopvar, t_chunk))
            return;
        bool t_last = t_walk.islast();
        t_done = TsControlRepeatPass(ctxt, t_room, m_statements, m_line, m_column);
        if (t_done)
            return;
        if (t_last)
        {
            // A change the body made to the variable does not outlive the loop.
            m_loopvar->set(ctxt, t_chunk, kTsVariableSettingStyleReplace);
            return;
        }
    }
}

// The usual passes of a "repeat with" loop whose variable [p_variable] is
// a handler's plain local that nothing mirrors, with the machine stack's
// room found: while the variable holds a number whose next value is within
// the end and nobody watches it, a pass stores that value in place and runs
// the body, with nothing else live. False as soon as a pass is not of that
// kind, before it has changed anything, so that the general passes go on
// from there; true when the loop is over. (A pass that ends otherwise than
// normally and lets the loop go on, a next repeat, is of that kind.) Apart, so that the few values it
// needs stay in registers.
template <bool t_up>
__attribute__((noinline)) static bool TsRepeatRunWithLocal(TsExecContext &ctxt, TsVariable *p_variable,
                                                           TsStatement *p_body, uint16_t p_line, uint16_t p_column,
                                                           double p_step, double p_end)
{
    for (;;)
    {
        double t_value;
        if (__builtin_expect(!p_variable->getdouble(t_value), 0))
            return false;
        double t_next = t_value + p_step;
        if (__builtin_expect(!(t_up ? t_next <= p_end && t_next > t_value : t_next >= p_end && t_next < t_value), 0) ||
            __builtin_expect(!p_variable->replacedoubleunwatched(t_next), 0))
            return false;
        Exec_stat t_stat = TsControlRunStatements(ctxt, p_body, kTsExecErrorRepeatStatements);
        if (__builtin_expect(t_stat != ES_NORMAL || (TsRunFlagsWord() & kTsRunFlagsDebuggerOrExitMask) != 0, 0))
        {
            if (TsControlEndPassSpecially(ctxt, t_stat, p_line, p_column))
                return true;
            continue;
        }
        if (TsControlCheckPeriod(ctxt, kTsExecErrorRepeatAbort))
            return true;
    }
}

// The passes of a "repeat with" loop counting up ([t_up]) or down by
// [p_step] to [p_end], apart for each direction so that neither pass
// compares the direction.
template <bool t_up>
static void TsRepeatRunWith(TsExecContext &ctxt, TsVarref *p_loopvar, TsStatement *p_body, uint16_t p_line,
                            uint16_t p_column, double p_step, double p_end)
{
    bool t_room = TsScriptStackHasRoom();
    bool t_done = false;
    // A handler's plain local is the same variable through the whole loop:
    // it is found once.
    bool t_local = p_loopvar->isplainlocal();
    TsVariable *t_local_variable = t_local ? p_loopvar->plainvar(ctxt) : nullptr;
    // The usual passes run apart; the general ones below take over at the
    // first pass that is not usual, and carry on when the loop goes on
    // after a pass that was not.
    bool t_usual = t_room && t_local_variable != nullptr && !t_local_variable->ismirrored();
    if (t_usual && TsRepeatRunWithLocal<t_up>(ctxt, t_local_variable, p_body, p_line, p_column, p_step, p_end))
        return;
    while (!t_done)
    {
        // The variable is read afresh each pass, so the body may move it; a
        // plain variable still holding the number the last pass stored is
        // read directly.
        double t_value;
        TsVariable *t_variable = t_local ? t_local_variable : p_loopvar->plainvar(ctxt);
        if (__builtin_expect(t_variable == nullptr || !t_variable->getdouble(t_value), 0) &&
            !ctxt.TryToEvaluateExpressionAsDouble(p_loopvar, p_line, p_column, kTsExecErrorRepeatWithVariable, t_value))
            return;
        // A pass runs only with a value within the end, so a step that does
        // not divide the range never overshoots it. The usual pass, a value
        // that is a number and moves towards the end, takes two tests: the
        // next value within the end and beyond this one (neither holds for a
        // NaN).
        double t_next = t_value + p_step;
        if (__builtin_expect(!(t_up ? t_next <= p_end && t_next > t_value : t_next >= p_end && t_next < t_value), 0))
        {
            if (std::isnan(t_value))
            {
                ctxt.LegacyThrow(kTsExecErrorRepeatWithVariable);
                return;
            }
            if (t_up ? t_next > p_end : t_next < p_end)
                break;
            // A step too small for the value's magnitude (or an infinite
            // value) leaves it where it is: the end would never be passed.
            ctxt.LegacyThrow(kTsExecErrorRepeatWithStep);
            return;
        }
        if (__builtin_expect(t_variable != nullptr, 1))
        {
            if (!t_variable->setdoubleplainly(t_next) && (!t_variable->setdouble(ctxt, t_next) || ctxt.HasError()))
            {
                ctxt.LegacyThrow(kTsExecErrorRepeatWithVariable);
                return;
            }
        }
        else if (!TsRepeatSetDouble(ctxt, p_loopvar, t_next, kTsExecErrorRepeatWithVariable))
            return;
        t_done = TsControlRepeatPass(ctxt, t_room, p_body, p_line, p_column);
    }
}

void TsRepeat::execwith(TsExecContext &ctxt)
{
    // A NaN bound or step would never pass the end: like a step of 0, each
    // is the loop's bad-value error rather than an endless loop.
    double t_step = m_step_value;
    if (m_step != nullptr)
    {
        if (!ctxt.TryToEvaluateExpressionAsDouble(m_step, m_line, m_column, kTsExecErrorRepeatWithStep, t_step))
            return;
        if (t_step == 0 || std::isnan(t_step))
        {
            ctxt.LegacyThrow(kTsExecErrorRepeatWithStep);
            return;
        }
    }
    double t_start, t_end;
    if (!ctxt.TryToEvaluateExpressionAsDouble(m_start, m_line, m_column, kTsExecErrorRepeatWithStart, t_start))
        return;
    if (std::isnan(t_start))
    {
        ctxt.LegacyThrow(kTsExecErrorRepeatWithStart);
        return;
    }
    if (!TsRepeatSetDouble(ctxt, m_loopvar, t_start - t_step, kTsExecErrorRepeatWithVariable))
        return;
    if (!ctxt.TryToEvaluateExpressionAsDouble(m_end, m_line, m_column, kTsExecErrorRepeatWithStart, t_end))
        return;
    if (std::isnan(t_end))
    {
        ctxt.LegacyThrow(kTsExecErrorRepeatWithStart);
        return;
    }

    if (t_step > 0)
        TsRepeatRunWith<true>(ctxt, m_loopvar, m_statements, m_line, m_column, t_step, t_end);
    else
        TsRepeatRunWith<false>(ctxt, m_loopvar, m_statements, m_line, m_column, t_step, t_end);
}

void TsRepeat::exec_ctxt(TsExecContext &ctxt)
{
    // Every pass of a loop starts at the depth of its run, so the machine
    // stack is looked at once for all of them.
    bool t_room = TsScriptStackHasRoom();
    bool t_done = false;
    switch (m_form)
    {
    case kTsRepeatFormForever:
        while (!t_done)
            t_done = TsControlRepeatPass(ctxt, t_room, m_statements, m_line, m_column);
        break;
    case kTsRepeatFormUntil:
    case kTsRepeatFormWhile:
        while (!t_done)
        {
            bool t_condition = false;
            bool t_condition_room = false;
            if (!TsControlEvalCondition(ctxt, m_end, m_line, m_column, kTsExecErrorRepeatCondition, t_condition,
                                        t_condition_room))
                return;
            if (t_condition == (m_form == kTsRepeatFormUntil))
                break;
            t_done = TsControlRepeatPass(ctxt, t_room, m_statements, m_line, m_column);
        }
        break;
    case kTsRepeatFormFor:
        if (m_loopvar != nullptr)
            execforeach(ctxt);
        else
            execfor(ctxt);
        break;
    case kTsRepeatFormWith:
        execwith(ctxt);
        break;
    }
}

// [SECTION] switch

TsSwitch::TsSwitch()
    : m_condition(nullptr), m_cases(nullptr), m_statements(nullptr), m_case_offsets(nullptr), m_default(-1), m_ncases(0)
{
}

TsSwitch::~TsSwitch()
{
    delete m_condition;
    for (uint16_t i = 0; i < m_ncases; i++)
        delete m_cases[i];
    TsMemoryDeleteArray(m_cases);
    TsMemoryDeleteArray(m_case_offsets);
    deletestatements(m_statements);
}

Parse_status TsSwitch::parse(TsScriptPoint &sp)
{
    initpoint(sp);
    Char_class t_type;
    Parse_status t_status = sp.next(t_type);
    if (t_status == kParseStatusError)
    {
        Tsperror->add(kTsParseErrorSwitchExpression, sp);
        return kParseStatusError;
    }
    if (t_status == kParseStatusNormal)
    {
        sp.backup();
        if (sp.parseexp(false, true, m_condition) != kParseStatusNormal)
        {
            Tsperror->add(kTsParseErrorSwitchExpression, sp);
            return kParseStatusError;
        }
    }
    if (sp.skip_eol() != kParseStatusNormal)
    {
        Tsperror->add(kTsParseErrorSwitchEnd, sp);
        return kParseStatusError;
    }

    static const TsControlBodyErrors s_errors = {kTsParseErrorSwitchEnd, kTsParseErrorSwitchScanner,
                                                 kTsParseErrorSwitchBadToken, kTsParseErrorSwitchStatement};
    TsStatement *t_last = nullptr;
    uint16_t t_count = 0;
    for (;;)
    {
        TsStatement *t_statement = nullptr;
        const LT *t_row = nullptr;
        switch (TsControlReadLine(sp, s_errors, t_statement, t_row))
        {
        case kTsControlLineStatement:
            TsControlAppend(m_statements, t_last, t_statement);
            if (t_count < INT16_MAX)
                t_count++;
            break;
        case kTsControlLineSkipped:
            break;
        case kTsControlLineKeyword:
            if (t_row->type == kTokenTypeCase)
            {
                TsExpression *t_case = nullptr;
                if (sp.parseexp(false, true, t_case) != kParseStatusNormal)
                {
                    delete t_case;
                    Tsperror->add(kTsParseErrorSwitchCase, sp);
                    return kParseStatusError;
                }
                uint16_t t_count_before = m_ncases;
                if (!TsScriptArrayAppend(m_cases, t_count_before, t_case))
                {
                    delete t_case;
                    return kParseStatusError;
                }
                t_count_before = m_ncases;
                if (!TsScriptArrayAppend(m_case_offsets, t_count_before, t_count))
                {
                    delete t_case;
                    return kParseStatusError;
                }
                m_ncases++;
            }
            else if (t_row->type == kTokenTypeDefault)
                m_default = static_cast<int16_t>(t_count);
            else if (t_row->type == kTokenTypeEnd)
            {
                if (!TsControlNextIsCommand(sp, kTsStatementSwitch))
                {
                    Tsperror->add(kTsParseErrorSwitchEnd, sp);
                    return kParseStatusError;
                }
                return kParseStatusNormal;
            }
            else
            {
                Tsperror->add(kTsParseErrorSwitchCase, sp);
                return kParseStatusError;
            }
            break;
        case kTsControlLineEnd:
            return kParseStatusNormal;
        case kTsControlLineError:
            return kParseStatusError;
        }
    }
}

// The case or switch value as text; false when the context is in error.
static bool TsSwitchEvalText(TsExecContext &ctxt, TsExpression *p_expression, uint16_t p_line, uint16_t p_column,
                             Exec_errors p_error, TsStringRef &r_text)
{
    TsAutoValue t_value;
    if (!ctxt.TryToEvaluateExpression(p_expression, p_line, p_column, p_error, t_value.Out()))
        return false;
    if (!ctxt.ConvertToString(t_value, r_text))
    {
        ctxt.LegacyThrow(p_error);
        return false;
    }
    return true;
}

void TsSwitch::exec_ctxt(TsExecContext &ctxt)
{
    TsAutoStringRef t_value;
    if (m_condition != nullptr)
    {
        if (!TsSwitchEvalText(ctxt, m_condition, m_line, m_column, kTsExecErrorSwitchValue, t_value.Out()))
            return;
    }
    else
        t_value.Reset(TsValueRetain(kTsTrueString));

    int32_t t_start = -1;
    for (uint16_t i = 0; i < m_ncases && t_start < 0; i++)
    {
        TsAutoStringRef t_case;
        if (!TsSwitchEvalText(ctxt, m_cases[i], m_line, m_column, kTsExecErrorSwitchCase, t_case.Out()))
            return;
        if (TsStringIsEqualTo(t_value, t_case, ctxt.GetStringComparisonType()))
            t_start = m_case_offsets[i];
    }
    if (t_start < 0)
        t_start = m_default;
    if (t_start < 0)
        return;

    TsStatement *t_first = m_statements;
    for (int32_t i = 0; i < t_start && t_first != nullptr; i++)
        t_first = t_first->getnext();
    Exec_stat t_stat = TsKeywordsExecuteStatements(ctxt, t_first, kTsExecErrorSwitchStatements);
    ctxt.SetExecStat(t_stat == ES_EXIT_SWITCH ? ES_NORMAL : t_stat);
}

// [SECTION] try and throw

TsTry::TsTry() : m_try(nullptr), m_catch(nullptr), m_finally(nullptr), m_errorvar(nullptr)
{
}

TsTry::~TsTry()
{
    deletestatements(m_try);
    deletestatements(m_catch);
    deletestatements(m_finally);
    delete m_errorvar;
}

Parse_status TsTry::parse(TsScriptPoint &sp)
{
    initpoint(sp);
    if (sp.skip_eol() != kParseStatusNormal)
    {
        Tsperror->add(kTsParseErrorTryEnd, sp);
        return kParseStatusError;
    }

    static const TsControlBodyErrors s_errors = {kTsParseErrorTryEnd, kTsParseErrorTryScanner, kTsParseErrorTryBadToken,
                                                 kTsParseErrorTryStatement};
    TsStatement **t_part = &m_try;
    TsStatement *t_last = nullptr;
    for (;;)
    {
        TsStatement *t_statement = nullptr;
        const LT *t_row = nullptr;
        switch (TsControlReadLine(sp, s_errors, t_statement, t_row))
        {
        case kTsControlLineStatement:
            TsControlAppend(*t_part, t_last, t_statement);
            break;
        case kTsControlLineSkipped:
            break;
        case kTsControlLineKeyword:
            if (t_row->type == kTokenTypeCatch)
            {
                Char_class t_type;
                if (m_errorvar != nullptr || sp.next(t_type) != kParseStatusNormal || t_type != kCharClassIdentifier ||
                    TsControlTokenIsFactor(sp) || TsControlTokenIsConstant(sp))
                {
                    Tsperror->add(kTsParseErrorBadVariableName, sp);
                    return kParseStatusError;
                }
                TsAutoNameRef t_name(TsValueRetain(sp.gettoken_nameref()));
                if (TsScriptPointFindNewVar(sp, t_name, kTsEmptyString, m_errorvar) != kParseStatusNormal)
                {
                    Tsperror->add(kTsParseErrorBadVariableName, sp);
                    return kParseStatusError;
                }
                t_part = &m_catch;
                t_last = nullptr;
            }
            else if (t_row->type == kTokenTypeFinally)
            {
                // A second "finally" continues the first one's statements
                // rather than dropping them.
                t_part = &m_finally;
                t_last = m_finally;
                while (t_last != nullptr && t_last->getnext() != nullptr)
                    t_last = t_last->getnext();
            }
            else if (t_row->type == kTokenTypeEnd)
            {
                if (!TsControlNextIsCommand(sp, kTsStatementTry))
                {
                    Tsperror->add(kTsParseErrorTryEnd, sp);
                    return kParseStatusError;
                }
                return kParseStatusNormal;
            }
            else
            {
                Tsperror->add(kTsParseErrorTryStatement, sp);
                return kParseStatusError;
            }
            break;
        case kTsControlLineEnd:
            return kParseStatusNormal;
        case kTsControlLineError:
            return kParseStatusError;
        }
    }
}

void TsTry::exec_ctxt(TsExecContext &ctxt)
{
    enum
    {
        kPartTry,
        kPartCatch,
        kPartFinally,
        kPartDone
    } t_part = kPartTry;
    Tstrylock++;
    Exec_stat t_result = ES_NORMAL;
    TsStatement *t_statement = m_try;

    while (t_part != kPartDone)
    {
        if (t_statement == nullptr)
        {
            if (t_part == kPartCatch)
                Tseerror->clear();
            if (t_part == kPartFinally)
                t_part = kPartDone;
            else
            {
                t_part = kPartFinally;
                t_statement = m_finally;
            }
            continue;
        }
        if (TsDebuggerIsActive())
        {
            TsB_trace(ctxt, t_statement->getline(), t_statement->getcolumn());
            if (Tsexitall)
                break;
        }
        ctxt.SetLineAndColumn(t_statement->getline(), t_statement->getcolumn());
        ctxt.SetExecStat(ES_NORMAL);
        t_statement->exec_ctxt(ctxt);
        Exec_stat t_stat = ctxt.GetExecStat();
        ctxt.SetExecStat(ES_NORMAL);

        if (t_stat == ES_NORMAL)
        {
            if (!Tsexitall)
            {
                t_statement = t_statement->getnext();
                continue;
            }
            // An exit to top cuts the part short; the finally part still runs
            // its first statement.
            t_result = ES_NORMAL;
            if (t_part == kPartFinally)
                t_part = kPartDone;
            else
            {
                t_part = kPartFinally;
                t_statement = m_finally;
            }
            continue;
        }

        if (t_stat == ES_ERROR)
        {
            if (t_part != kPartTry)
            {
                // A failure in catch or finally ends the try; its errors stay.
                t_result = ES_ERROR;
                t_part = kPartDone;
                continue;
            }
            if (Tsexitall)
            {
                t_result = ES_NORMAL;
                t_part = kPartDone;
                continue;
            }
            if (m_errorvar != nullptr)
            {
                TsAutoStringRef t_text;
                if (Tseerror->copyasstringref(t_text.Out()))
                    m_errorvar->set(ctxt, t_text, kTsVariableSettingStyleReplace);
                ctxt.SetExecStat(ES_NORMAL);
            }
            Tseerror->clear();
            Tsperror->clear();
            if (m_catch != nullptr)
            {
                t_part = kPartCatch;
                t_statement = m_catch;
            }
            else
            {
                t_part = kPartFinally;
                t_statement = m_finally;
            }
            continue;
        }

        if (t_part == kPartFinally)
        {
            Tseerror->clear();
            t_result = ES_NORMAL;
            t_part = kPartDone;
            continue;
        }

        if (t_stat == ES_PASS && t_part == kPartCatch)
        {
            // A pass in catch throws the caught error on.
            TsAutoStringRef t_text;
            if (m_errorvar != nullptr)
            {
                TsExecValue t_value = {};
                t_value.type = kTsExecValueTypeNone;
                m_errorvar->eval_ctxt(ctxt, t_value);
                TsValueRef t_ref = nullptr;
                if (!ctxt.HasError() && TsExecTypeIsValueRef(t_value.type))
                    t_ref = t_value.valueref_value;
                if (t_ref != nullptr && ctxt.ConvertToString(t_ref, t_text.Out()))
                    Tseerror->copystringref(t_text, false);
                TsExecTypeRelease(t_value);
                ctxt.SetExecStat(ES_NORMAL);
            }
            ctxt.SetLineAndColumn(m_line, m_column);
            ctxt.LegacyThrow(kTsExecErrorTry);
            ctxt.SetExecStat(ES_NORMAL);
            t_result = ES_ERROR;
        }
        else
            t_result = t_stat;
        t_part = kPartFinally;
        t_statement = m_finally;
    }

    Tstrylock--;
    ctxt.SetExecStat(t_result);
}

TsThrowKeyword::TsThrowKeyword() : m_error(nullptr)
{
}

TsThrowKeyword::~TsThrowKeyword()
{
    delete m_error;
}

Parse_status TsThrowKeyword::parse(TsScriptPoint &sp)
{
    initpoint(sp);
    if (sp.parseexp(false, true, m_error) != kParseStatusNormal)
    {
        Tsperror->add(kTsParseErrorThrow, sp);
        return kParseStatusError;
    }
    return kParseStatusNormal;
}

void TsThrowKeyword::exec_ctxt(TsExecContext &ctxt)
{
    TsAutoStringRef t_text;
    if (!ctxt.EvalExprAsStringRef(m_error, kTsExecErrorThrow, t_text.Out()))
        return;
    ctxt.UserThrow(t_text);
}

// [SECTION] exit, next, pass, break, return

TsExit::TsExit() : m_exit(ES_EXIT_HANDLER)
{
}

// True when the current token is the name of the handler being parsed.
static bool TsControlTokenIsHandlerName(TsScriptPoint &sp)
{
    return sp.gethandler() != nullptr && sp.getlasttokenclass() == kCharClassIdentifier &&
           TsNameIsEqualTo(sp.gettoken_nameref(), sp.gethandler()->getname(), kTsUnicodeCompareOptionCaseless);
}

Parse_status TsExit::parse(TsScriptPoint &sp)
{
    initpoint(sp);
    Char_class t_type;
    if (sp.next(t_type) != kParseStatusNormal)
    {
        Tsperror->add(kTsParseErrorExitBad, sp);
        return kParseStatusError;
    }
    const LT *t_row;
    if (sp.lookup(exit_table, t_row) == kParseStatusNormal)
    {
        switch (t_row->code)
        {
        case kTsExitWordRepeat:
            m_exit = ES_EXIT_REPEAT;
            return kParseStatusNormal;
        case kTsExitWordSwitch:
            m_exit = ES_EXIT_SWITCH;
            return kParseStatusNormal;
        case kTsExitWordTop:
            m_exit = ES_EXIT_ALL;
            return kParseStatusNormal;
        case kTsExitWordTo:
            if (sp.next(t_type) != kParseStatusNormal)
            {
                Tsperror->add(kTsParseErrorExitNoTop, sp);
                return kParseStatusError;
            }
            if (sp.lookup(exit_table, t_row) != kParseStatusNormal || t_row->code != kTsExitWordTop)
            {
                Tsperror->add(kTsParseErrorExitBad, sp);
                return kParseStatusError;
            }
            m_exit = ES_EXIT_ALL;
            return kParseStatusNormal;
        default:
            break;
        }
    }
    if (!TsControlTokenIsHandlerName(sp))
    {
        Tsperror->add(kTsParseErrorExitBad, sp);
        return kParseStatusError;
    }
    m_exit = ES_EXIT_HANDLER;
    return kParseStatusNormal;
}

void TsExit::exec_ctxt(TsExecContext &ctxt)
{
    if (m_exit == ES_EXIT_ALL)
    {
        Tsexitall = true;
        ctxt.SetExecStat(ES_NORMAL);
        return;
    }
    ctxt.SetExecStat(m_exit);
}

Parse_status TsNext::parse(TsScriptPoint &sp)
{
    initpoint(sp);
    Char_class t_type;
    if (sp.next(t_type) != kParseStatusNormal)
    {
        Tsperror->add(kTsParseErrorNextNothing, sp);
        return kParseStatusError;
    }
    const LT *t_row = TsControlCommandRow(sp);
    if (t_row == nullptr || t_row->type != kTokenTypeCommand || t_row->code != kTsStatementRepeat)
    {
        Tsperror->add(kTsParseErrorNextBad, sp);
        return kParseStatusError;
    }
    return kParseStatusNormal;
}

void TsNext::exec_ctxt(TsExecContext &ctxt)
{
    ctxt.SetExecStat(ES_NEXT_REPEAT);
}

TsPass::TsPass() : m_all(false)
{
}

Parse_status TsPass::parse(TsScriptPoint &sp)
{
    initpoint(sp);
    Char_class t_type;
    if (sp.next(t_type) != kParseStatusNormal || !TsControlTokenIsHandlerName(sp))
    {
        Tsperror->add(kTsParseErrorPassBad, sp);
        return kParseStatusError;
    }
    if (sp.skip_token(factor_table, kTokenTypeTo) == kParseStatusNormal)
    {
        if (sp.next(t_type) != kParseStatusNormal)
        {
            Tsperror->add(kTsParseErrorPassBad, sp);
            return kParseStatusError;
        }
        m_all = true;
    }
    if (sp.gethandler()->isprivate())
    {
        Tsperror->add(kTsParseErrorPassPrivate, sp);
        return kParseStatusError;
    }
    sp.gethandler()->notepass();
    return kParseStatusNormal;
}

void TsPass::exec_ctxt(TsExecContext &ctxt)
{
    TsHandler::gotpass = true;
    ctxt.SetExecStat(m_all ? ES_PASS_ALL : ES_PASS);
}

void TsBreak::exec_ctxt(TsExecContext &ctxt)
{
    ctxt.SetExecStat(ES_EXIT_SWITCH);
}

TsReturn::TsReturn() : m_value(nullptr), m_url_result(nullptr), m_url_var(nullptr)
{
}

TsReturn::~TsReturn()
{
    delete m_value;
    delete m_url_result;
    delete m_url_var;
}

Parse_status TsReturn::parse(TsScriptPoint &sp)
{
    initpoint(sp);
    Char_class t_type;
    // The value is needed: a line end in its place fails as a bad value.
    if (sp.parseexp(false, true, m_value) != kParseStatusNormal)
    {
        Tsperror->add(kTsParseErrorReturn, sp);
        return kParseStatusError;
    }
    // "with [url]" and the URL result: a variable's name (with any
    // subscripts) names the variable, anything else is an expression.
    if (sp.next(t_type) != kParseStatusNormal)
        return kParseStatusNormal;
    if (t_type != kCharClassIdentifier || !sp.token_is_cstring("with"))
    {
        sp.backup();
        return kParseStatusNormal;
    }
    if (sp.next(t_type) == kParseStatusNormal && !(t_type == kCharClassIdentifier && sp.token_is_cstring("url")))
        sp.backup();
    TsScriptPoint t_before(sp);
    if (sp.next(t_type) == kParseStatusNormal && t_type == kCharClassIdentifier &&
        TsScriptPointFindVar(sp, sp.gettoken_nameref(), m_url_var) == kParseStatusNormal && m_url_var != nullptr)
    {
        if (!m_url_var->parsearray(sp))
        {
            Tsperror->add(kTsParseErrorReturn, sp);
            return kParseStatusError;
        }
        return kParseStatusNormal;
    }
    delete m_url_var;
    m_url_var = nullptr;
    sp = t_before;
    if (sp.parseexp(false, true, m_url_result) != kParseStatusNormal)
    {
        Tsperror->add(kTsParseErrorReturn, sp);
        return kParseStatusError;
    }
    return kParseStatusNormal;
}

void TsReturn::exec_ctxt(TsExecContext &ctxt)
{
    // The result variable exists from start-up on.
    if (Tsresult == nullptr)
    {
        ctxt.LegacyThrow(kTsExecErrorReturnValue);
        return;
    }
    if (m_url_result != nullptr || m_url_var != nullptr)
    {
        TsAutoValue t_value;
        if (!ctxt.EvalExprAsValueRef(m_value, kTsExecErrorReturnValue, t_value.Out()))
            return;
        if (m_url_result != nullptr)
        {
            TsAutoValue t_url_result;
            if (!ctxt.EvalExprAsValueRef(m_url_result, kTsExecErrorReturnValue, t_url_result.Out()))
                return;
            Tsscripthooks.return_value_and_url_result(ctxt, t_value.Get(), t_url_result.Get());
        }
        else
            Tsscripthooks.return_value_and_url_result_from_var(ctxt, t_value.Get(), m_url_var);
    }
    else if (m_value == nullptr)
        Tsresult->clear();
    else
    {
        TsExecValue t_value = {};
        t_value.type = kTsExecValueTypeNone;
        // A variable holding a number unboxed gives that number; anything
        // else is evaluated as EvaluateExpression does, inline.
        if (__builtin_expect(!TsScriptStackHasRoom(), 0))
        {
            if (!ctxt.EvaluateExpression(m_value, kTsExecErrorReturnValue, t_value))
                return;
        }
        else if (m_value->getnumberform() == kTsExpressionNumberFormVarref &&
                 static_cast<TsVarref *>(m_value)->evalnumberinline(ctxt, t_value.double_value))
            t_value.type = kTsExecValueTypeDouble;
        else
        {
            m_value->eval_ctxt(ctxt, t_value);
            if (ctxt.HasError())
            {
                ctxt.LegacyThrow(kTsExecErrorReturnValue);
                return;
            }
        }
        if (!Tsresult->give_value(ctxt, t_value))
        {
            ctxt.LegacyThrow(kTsExecErrorReturnValue);
            return;
        }
    }
    if (!ctxt.HasError())
        ctxt.SetExecStat(ES_RETURN_HANDLER);
}

// [SECTION] Declarations

// True when [p_name] names a variable visible where [sp] parses (a local,
// parameter, handler global or "$" name of the handler, or anything the
// handler list finds).
static bool TsControlVariableExists(TsScriptPoint &sp, TsNameRef p_name)
{
    TsVarref *t_varref = nullptr;
    bool t_found = TsScriptPointFindVar(sp, p_name, t_varref) == kParseStatusNormal;
    delete t_varref;
    if (!t_found && Tsexplicitvariables)
        t_found = TsVariable::lookupglobal(p_name) != nullptr;
    return t_found;
}

Parse_status TsGlobal::parse(TsScriptPoint &sp)
{
    initpoint(sp);
    for (;;)
    {
        Char_class t_type;
        Parse_status t_name_status = sp.next(t_type);
        if (t_name_status == kParseStatusError)
        {
            Tsperror->add(kTsParseErrorGlobalName, sp);
            return kParseStatusError;
        }
        if (t_name_status != kParseStatusNormal)
            return kParseStatusNormal;
        if (t_type != kCharClassIdentifier || TsControlTokenIsFactor(sp) || TsControlTokenIsConstant(sp))
        {
            Tsperror->add(kTsParseErrorGlobalName, sp);
            return kParseStatusError;
        }
        bool t_declared = sp.gethandler() != nullptr ? sp.gethandler()->newglobal(sp.gettoken_nameref())
                          : sp.gethandlerlist() != nullptr ? sp.gethandlerlist()->newglobal(sp.gettoken_nameref())
                                                           : false;
        if (!t_declared)
        {
            Tsperror->add(kTsParseErrorGlobalName, sp);
            return kParseStatusError;
        }
        Parse_status t_status = sp.next(t_type);
        if (t_status == kParseStatusError)
        {
            Tsperror->add(kTsParseErrorBadListEnd, sp);
            return kParseStatusError;
        }
        if (t_status != kParseStatusNormal)
            return kParseStatusNormal;
        if (t_type != kCharClassSeparator)
        {
            Tsperror->add(kTsParseErrorBadListEnd, sp);
            return kParseStatusError;
        }
    }
}

void TsGlobal::exec_ctxt(TsExecContext &ctxt)
{
    // Nothing to run: the declaration took effect when it was parsed.
}

// Words a declaration may give as an initial value when variables must be
// declared: the constants whose value is the word itself.
static bool TsLocalIsSelfConstant(TsScriptPoint &sp)
{
    static const char *const s_words[] = {"true", "false", "up", "down", "left", "right", "done"};
    for (const char *t_word : s_words)
        if (sp.token_is_cstring(t_word))
            return true;
    return false;
}

Parse_status TsLocaltoken::parse(TsScriptPoint &sp)
{
    initpoint(sp);
    uint16_t t_value_error = m_constant ? kTsParseErrorConstantValue : kTsParseErrorLocalValue;
    for (;;)
    {
        Char_class t_type;
        if (sp.next(t_type) != kParseStatusNormal || t_type != kCharClassIdentifier || TsControlTokenIsFactor(sp) ||
            TsControlTokenIsConstant(sp))
        {
            Tsperror->add(kTsParseErrorBadVariableName, sp);
            return kParseStatusError;
        }
        TsAutoNameRef t_name(TsValueRetain(sp.gettoken_nameref()));
        if (!TsNameIsEqualToCString(t_name, "it", kTsUnicodeCompareOptionCaseless))
        {
            bool t_exists;
            if (m_constant)
            {
                TsExpression *t_constant = nullptr;
                t_exists = (sp.gethandler() != nullptr ? sp.gethandler()->findconstant(t_name, t_constant)
                            : sp.gethandlerlist() != nullptr ? sp.gethandlerlist()->findconstant(t_name, t_constant)
                                                             : kParseStatusNoMatch) == kParseStatusNormal;
                delete t_constant;
            }
            else
                t_exists = TsControlVariableExists(sp, t_name);
            if (t_exists)
            {
                Tsperror->add(kTsParseErrorLocalExists, sp);
                return kParseStatusError;
            }
        }

        TsAutoValue t_initial;
        Parse_status t_equals = sp.skip_token(factor_table, kTokenTypeBinaryOperator, kTsOperatorEqual);
        if (t_equals == kParseStatusError)
        {
            Tsperror->add(kTsParseErrorBadListEnd, sp);
            return kParseStatusError;
        }
        bool t_has_value = t_equals == kParseStatusNormal;
        if (t_has_value)
        {
            if (sp.next(t_type) != kParseStatusNormal)
            {
                Tsperror->add(t_value_error, sp);
                return kParseStatusError;
            }
            bool t_negative = false;
            if (t_type == kCharClassMinus || (t_type == kCharClassOperator && sp.token_is_cstring("+")))
            {
                t_negative = t_type == kCharClassMinus;
                if (sp.next(t_type) != kParseStatusNormal || t_type != kCharClassNumber)
                {
                    Tsperror->add(t_value_error, sp);
                    return kParseStatusError;
                }
            }
            if (t_type == kCharClassNumber || t_type == kCharClassQuote ||
                (t_type == kCharClassIdentifier && (!Tsexplicitvariables || TsLocalIsSelfConstant(sp))) ||
                (!Tsexplicitvariables && t_type != kCharClassEndOfLine))
            {
                TsStringRef t_text = sp.gettoken_stringref();
                if (t_negative)
                {
                    TsAutoStringRef t_signed, t_copy;
                    if (!TsStringCreateMutable(0, t_signed.Out()) || !TsStringAppendNativeChar(t_signed, '-') ||
                        !TsStringAppend(t_signed, t_text) || !TsStringCopy(t_signed, t_copy.Out()))
                        return kParseStatusError;
                    t_initial.Reset(t_copy.Take());
                }
                else
                    t_initial.Reset(TsValueRetain(t_text));
            }
            else
            {
                Tsperror->add(t_value_error, sp);
                return kParseStatusError;
            }
        }
        else if (m_constant)
        {
            Tsperror->add(kTsParseErrorConstantNoValue, sp);
            return kParseStatusError;
        }
        else
            // A declared local starts empty, unlike an implicit one, which
            // holds its own name.
            t_initial.Reset(TsValueRetain(kTsNull));

        bool t_declared = true;
        if (m_constant)
        {
            if (sp.gethandler() != nullptr)
                sp.gethandler()->newconstant(t_name, t_initial);
            else if (sp.gethandlerlist() != nullptr)
                sp.gethandlerlist()->newconstant(t_name, t_initial);
            else
                t_declared = false;
        }
        else
        {
            TsVarref *t_varref = nullptr;
            if (sp.gethandler() != nullptr)
                t_declared = sp.gethandler()->newvar(t_name, t_initial, t_varref) == kParseStatusNormal;
            else if (sp.gethandlerlist() != nullptr)
                t_declared = sp.gethandlerlist()->newvar(t_name, t_initial, t_varref, t_has_value) == kParseStatusNormal;
            else
                t_declared = false;
            delete t_varref;
        }
        if (!t_declared)
        {
            Tsperror->add(kTsParseErrorBadVariableName, sp);
            return kParseStatusError;
        }

        Parse_status t_status = sp.next(t_type);
        if (t_status == kParseStatusError)
        {
            Tsperror->add(kTsParseErrorBadListEnd, sp);
            return kParseStatusError;
        }
        if (t_status != kParseStatusNormal)
            return kParseStatusNormal;
        if (t_type != kCharClassSeparator)
        {
            Tsperror->add(kTsParseErrorBadListEnd, sp);
            return kParseStatusError;
        }
    }
}

void TsLocaltoken::exec_ctxt(TsExecContext &ctxt)
{
    // Nothing to run: the declaration took effect when it was parsed.
}
